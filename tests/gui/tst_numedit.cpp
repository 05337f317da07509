// TNumEdit: typing as tables of keystrokes and resulting texts (pt_BR: decimal
// comma, thousands point), the text forms, focus and the range check.

#include "Beep.h"
#include "NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

// A window with the edit and a second control to move the focus to.
struct Window {
    // The layout and both controls take the address of this member, so it must stay declared
    // first. It is their parent and deletes them when the struct goes out of scope.
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        // Activation is only requested here. Tests that depend on focus wait with
        // qWaitForWindowActive before they touch the controls.
        window.activateWindow();
    }
};

// Runs the control through real key and mouse events and counts its beeps with a handler, so a
// refused key shows up both as unchanged text and as a number. The handler is shared by the whole
// run, while the counter starts again for each data row.
class tst_NumEdit : public QObject {
    Q_OBJECT

private:
    int m_beeps = 0;
    std::function<void()> m_previousBeep;

    // Types a sequence; '\b' stands for Backspace.
    static void type(QWidget *w, const QString &keys)
    {
        // Keys go out one at a time, so each one meets the text and caret left by the one before
        // it. The row "--" depends on this: the second minus undoes the first.
        for (QChar c : keys) {
            if (c == u'\b')
                QTest::keyClick(w, Qt::Key_Backspace);
            else
                QTest::keyClicks(w, QString(c));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts are in Brazilian form, so the default locale is fixed before an edit
        // is created, and the machine's own settings do not matter.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The handler captures this object, so the one it replaces is kept and put back in
        // cleanupTestCase.
        m_previousBeep = ui::Beep::setHandler([this] { ++m_beeps; });
    }
    void cleanupTestCase() { ui::Beep::setHandler(m_previousBeep); }
    // Qt Test calls init before every data row, so a count never carries over from the previous
    // row.
    void init() { m_beeps = 0; }

    void typing_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");      // -1: the whole text selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret"); // -1: not checked
        QTest::addColumn<int>("beeps");

        QTest::newRow("digits, point becomes comma") << 2 << "" << -1 << "12.5" << "12,5" << 4 << 0;
        QTest::newRow("comma typed as is") << 2 << "" << -1 << "3,25" << "3,25" << 4 << 0;
        // Caret 4 stands between the 3 and the 4. With both decimals taken, the typed 9 replaces
        // the 4 and the caret moves on to 5.
        QTest::newRow("full decimals: digit inside keeps length") << 2 << "12,34" << 4 << "9" << "12,39" << 5 << 0;
        // At the end there is no digit to replace, so the key is refused with a beep.
        QTest::newRow("full decimals: digit at the end beeps") << 2 << "12,34" << 5 << "9" << "12,34" << 5 << 1;
        QTest::newRow("third decimal refused") << 2 << "" << -1 << "1,555" << "1,55" << 4 << 1;
        QTest::newRow("backspace in full decimals") << 2 << "12,34" << 5 << "\b" << "12,3" << 4 << 0;
        // The sign adds a character on the left, so the caret goes from 2 to 3 and stays between
        // the same two digits.
        QTest::newRow("minus makes negative, caret follows") << 2 << "12,50" << 2 << "-" << "-12,50" << 3 << 0;
        QTest::newRow("minus twice gives the number back") << 2 << "12,50" << 2 << "--" << "12,50" << 2 << 0;
        // The key is ignored without a beep, unlike a refused character.
        QTest::newRow("minus on zero does nothing") << 2 << "0,00" << 1 << "-" << "0,00" << 1 << 0;
        // With everything selected the minus starts a new entry instead of changing the sign of
        // 12,50.
        QTest::newRow("minus with all selected replaces") << 2 << "12,50" << -1 << "-" << "-" << 1 << 0;
        QTest::newRow("minus then digits on empty text") << 2 << "" << -1 << "-7" << "-7" << 2 << 0;
        // A digit here would land to the left of the sign. The next row shows that a minus is
        // still accepted at the same caret position.
        QTest::newRow("before the minus sign refused") << 2 << "-12" << 0 << "5" << "-12" << 0 << 1;
        QTest::newRow("minus at the start toggles") << 2 << "-12" << 0 << "-" << "12" << 0 << 0;
        QTest::newRow("separator with 0 decimals beeps") << 0 << "12" << 2 << "," << "12" << 2 << 1;
        // The text already has its comma at index 2, so the key only moves the caret to 3, just
        // behind it. In the next row the 7 then replaces the 5 there.
        QTest::newRow("second separator moves the caret") << 2 << "12,50" << 1 << "," << "12,50" << 3 << 0;
        QTest::newRow("then a digit replaces in the decimals") << 2 << "12,50" << 1 << ",7" << "12,75" << 4 << 0;
        // A comma after the 1 would give 1,2345. Only two decimals fit, so 45 is dropped and 1,23
        // remains, with the caret behind the comma.
        QTest::newRow("separator cuts to the decimals") << 2 << "12345" << 1 << "," << "1,23" << 2 << 0;
        QTest::newRow("separator with all selected replaces") << 2 << "12,50" << -1 << ",5" << ",5" << 2 << 0;
        QTest::newRow("letter beeps") << 2 << "12" << 2 << "a" << "12" << 2 << 1;
        // Three keys are refused one by one, hence three beeps.
        QTest::newRow("space and symbols beep") << 2 << "12" << 2 << " +*" << "12" << 2 << 3;
    }
    void typing()
    {
        QFETCH(int, decimals);
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        QFETCH(int, beeps);

        TNumEdit edit;
        edit.resize(200, 24);
        // The decimals come before the text because setDecimals rewrites what the edit shows, as
        // settingValueAndDecimals checks.
        edit.setDecimals(decimals);
        edit.setText(start);
        if (caret < 0)
            edit.selectAll();
        else
            edit.setCursorPosition(caret);
        type(&edit, keys);
        QCOMPARE(edit.text(), expected);
        if (expectedCaret >= 0)
            QCOMPARE(edit.cursorPosition(), expectedCaret);
        QCOMPARE(m_beeps, beeps);
    }

    void pasteIsNotFiltered()
    {
        TNumEdit edit;
        edit.resize(200, 24);
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab3"));
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        // The letters stay in the text, and value() skips them when it reads the number, giving
        // 123.
        QCOMPARE(edit.text(), QStringLiteral("12ab3"));
        QCOMPARE(double(edit.value()), 123.0);
        QCOMPARE(m_beeps, 0);
    }

    // A paste the control cannot hold as a number is refused, never shown as
    // another number; within range the letters still drop out as usual.
    void pasteOutOfRange_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("beeps");
        QTest::newRow("5,000 nines") << QString(5000, u'9') << "12,50" << 12.5 << 1;
        // 400 nines are close to 1e400, while a double ends near 1.8e308. The edit keeps its
        // earlier text and value and beeps once.
        QTest::newRow("beyond a double") << QString(400, u'9') << "12,50" << 12.5 << 1;
        // The e is dropped like any other letter, so 1 and 400 join to 1400. That is in range, and
        // the pasted text stays as it is.
        QTest::newRow("1e400 reads as 1400") << "1e400" << "1e400" << 1400.0 << 0;
        QTest::newRow("an ordinary number") << "1.234,5" << "1.234,5" << 1234.5 << 0;
    }
    void pasteOutOfRange()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, beeps);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Gives the refused rows a known text, 12,50, to fall back on.
        w.edit->setValue(12.5L);
        w.edit->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), text);
        QCOMPARE(double(w.edit->value()), value);
        QCOMPARE(m_beeps, beeps);
        w.other->setFocus();                         // painted as the number it holds
        w.edit->setFocus();                          // and rewritten in the fixed form
        QCOMPARE(double(w.edit->value()), value);
        // Entering the edit again replaces the pasted text with the fixed form: 1e400 becomes
        // 1400,00 and 1.234,5 becomes 1234,50.
        QCOMPARE(w.edit->text(), TNumEdit::fixedText(value, 2));
    }

    void settingAnInfiniteValueIsIgnored()
    {
        TNumEdit edit;
        // A finite value goes in first, so the check can tell an ignored call from one that resets
        // the edit to zero.
        edit.setValue(3.5L);
        edit.setValue(std::numeric_limits<long double>::infinity());
        edit.setValue(std::numeric_limits<long double>::quiet_NaN());
        QCOMPARE(edit.text(), QStringLiteral("3,50"));
    }

    void typingStopsAtTheRightEdge()
    {
        TNumEdit edit;
        edit.resize(60, 24);
        edit.setDecimals(0);
        edit.selectAll();
        type(&edit, QStringLiteral("12345678901234567890"));
        // How many digits fit depends on the font, so the test sets bounds instead of an exact
        // length: some digits were taken, some were refused with a beep, and the text is narrower
        // than the edit.
        QVERIFY(edit.text().size() < 20);
        QVERIFY(!edit.text().isEmpty());
        QVERIFY(m_beeps > 0);
        QVERIFY(edit.fontMetrics().horizontalAdvance(edit.text()) < edit.width());
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands and decimals") << "1.234,56" << 1234.56;
        QTest::newRow("negative") << "-12" << -12.0;
        QTest::newRow("letters ignored") << "12ab3" << 123.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        // The first comma starts the decimals. The second is skipped and the digits continue, so
        // 1,2,3 reads as 1.23.
        QTest::newRow("second separator ignored") << "1,2,3" << 1.23;
        // A minus counts only at the start, so the 5 and the 2 join to 52.
        QTest::newRow("minus elsewhere ignored") << "5-2" << 52.0;
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(double(TNumEdit::parse(text)), value);
    }

    void textForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("number");
        QTest::newRow("example") << 1234.5 << 2 << "1234,50" << "1.234,50";
        QTest::newRow("millions negative") << -1234567.891 << 2 << "-1234567,89" << "-1.234.567,89";
        QTest::newRow("half rounds up") << 0.005 << 2 << "0,01" << "0,01";
        // A value that rounds to zero also loses its sign, so -0,00 never appears.
        QTest::newRow("negative rounding to zero") << -0.001 << 2 << "0,00" << "0,00";
        QTest::newRow("no decimals") << 2.5 << 0 << "3" << "3";
        // The rounding carries into a new digit, and the grouping has to follow it: 1.000,00.
        QTest::newRow("under a thousand") << 999.999 << 2 << "1000,00" << "1.000,00";
        QTest::newRow("large") << 1e15 << 0 << "1000000000000000" << "1.000.000.000.000.000";
        QTest::newRow("more decimals than digits") << 0.1 << 25 << "0,1000000000000000000000000"
                                                   << "0,1000000000000000000000000";
    }
    void textForms()
    {
        // toString may put in thousands points, which parse skips. The fifteen decimals are enough
        // to carry 0.005 and 0.1 as written into the extended type.
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, fixed);
        QFETCH(QString, number);
        // Values arrive as the extended type; 0.1 and 0.005 as typed, not as a double.
        const long double v = TNumEdit::parse(QLocale().toString(value, 'f', 15));
        QCOMPARE(TNumEdit::fixedText(v, decimals), fixed);
        QCOMPARE(TNumEdit::numberText(v, decimals), number);
    }

    void settingValueAndDecimals()
    {
        TNumEdit edit;
        QCOMPARE(edit.text(), QStringLiteral("0,00"));
        edit.setValue(12.345L);
        QCOMPARE(edit.text(), QStringLiteral("12,35"));
        edit.setDecimals(1);
        // The value was already rounded to 12,35, and that is what gets rounded again, giving
        // 12,4. Rounding 12,345 directly would give 12,3.
        QCOMPARE(edit.text(), QStringLiteral("12,4"));
        edit.setDecimals(3);
        // Adding decimals does not bring back the digits lost before, so the new places are zeros.
        QCOMPARE(edit.text(), QStringLiteral("12,400"));
        QCOMPARE(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void focusRewritesAndSelects()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setFocus();
        // The caret goes to the end so that the four backspaces remove exactly the initial 0,00
        // before 12.5 is typed.
        w.edit->setCursorPosition(w.edit->text().size());
        type(w.edit, QStringLiteral("\b\b\b\b12.5"));
        QCOMPARE(w.edit->text(), QStringLiteral("12,5"));
        QSignalSpy exited(w.edit, &TNumEdit::exited);
        w.other->setFocus();
        QCOMPARE(exited.size(), 1);
        QCOMPARE(w.edit->text(), QStringLiteral("12,5")); // not reformatted on leaving
        // Without focus the edit paints its number form, while text() still returns what was
        // typed.
        QCOMPARE(w.edit->paintedText(), QStringLiteral("12,50"));
        w.edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.edit->text(), QStringLiteral("12,50"));
        QCOMPARE(w.edit->selectedText(), QStringLiteral("12,50"));
    }

    void mouseFocusSelectsAll()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setValue(345);
        w.other->setFocus();
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() / 2, w.edit->height() / 2));
        QVERIFY(w.edit->hasFocus());
        QCOMPARE(w.edit->selectedText(), QStringLiteral("345,00"));
        // The edit already has focus, so this second click only places the caret and clears the
        // selection.
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() - 3, w.edit->height() / 2));
        QVERIFY(!w.edit->hasSelectedText());
    }

    void rangeCheck_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("beeps");
        QTest::newRow("above, with handler") << 11.0 << true << true << 0;
        // With nothing connected to outOfRange the control beeps itself. With a handler connected
        // it stays silent and leaves the message to the handler.
        QTest::newRow("above, no handler beeps") << 11.0 << false << true << 1;
        QTest::newRow("below") << 0.5 << true << true << 0;
        QTest::newRow("ends are inside") << 10.0 << true << false << 0;
        QTest::newRow("inside") << 5.0 << false << false << 0;
    }
    void rangeCheck()
    {
        QFETCH(double, value);
        QFETCH(bool, handler);
        QFETCH(bool, kept);
        QFETCH(int, beeps);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setMinValue(1);
        w.edit->setMaxValue(10);
        int calls = 0;
        if (handler)
            connect(w.edit, &TNumEdit::outOfRange, this, [&] { ++calls; });
        QSignalSpy exited(w.edit, &TNumEdit::exited);
        w.edit->setFocus();
        // 11 is accepted although the maximum is 10, because the range is checked only when the
        // focus leaves.
        w.edit->setValue(value);
        w.other->setFocus();
        QCOMPARE(w.edit->hasFocus(), kept);
        // exited is emitted only when the focus really leaves, so a value out of range produces
        // none.
        QCOMPARE(exited.size(), kept ? 0 : 1);
        QCOMPARE(calls, handler && kept ? 1 : 0);
        QCOMPARE(m_beeps, beeps);
        if (kept)
            QCOMPARE(w.edit->selectedText(), w.edit->text());
    }

    void paintingUsesTheNumberForm()
    {
        QWidget window;
        auto *edit = new TNumEdit(&window);
        // A fixed width gives the grabbed images the same size, so they differ only in what is
        // painted.
        edit->setFixedWidth(160);
        edit->setValue(123456.5L);
        QCOMPARE(edit->paintedText(), QStringLiteral("123.456,50"));
        const QImage grouped = edit->grab().toImage();
        edit->setShowSeparator(false);
        QCOMPARE(edit->paintedText(), QStringLiteral("123456,50"));
        QVERIFY(edit->grab().toImage() != grouped);
        edit->setEnabled(false);
        QVERIFY(edit->grab().toImage() != grouped);
    }
};

QTEST_MAIN(tst_NumEdit)
#include "tst_numedit.moc"
