// The preview window: generating the pages once on opening, paging and
// scrolling from the page number box, zoom, printing, saving and closing.

#include "Guard.h"
#include "NumEdit.h"
#include "Report.h"
#include "RowSource.h"
#include "U_Preview.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QStyleOptionComboBox>
#include <QtTest>

using namespace report;

namespace {

//! Numbered rows; counts how often the report asked for them (once per rendering).
class CountingRows : public RowSource
{
public:
    // The count is fixed for the life of the object, so every rendering sees the same rows.
    explicit CountingRows(int count) : m_count(count) {}
    int rowCount() const override
    {
        // Counting here relies on the report asking for the row count once per rendering;
        // opening() uses it to prove that the pages are generated a single time.
        ++renderings;
        return m_count;
    }
    QVariant value(int row, const QString &column) const override
    {
        // Any column other than NUMERO gets the text, so the NOME field of the report needs no
        // case of its own. Row 0 gives the number 1 and "Linha de detalhe 1".
        return column == QLatin1String("NUMERO") ? QVariant(double(row + 1))
                                                 : QVariant(QStringLiteral("Linha de detalhe %1").arg(row + 1));
    }
    // Mutable because rowCount() is const and still has to count.
    mutable int renderings = 0;

private:
    int m_count;
};

//! 24 rows a page: 100 rows make 5 pages.
Report fivePages(const RowSource *rows)
{
    const QFont font(QStringLiteral("Arial"), 9);
    Report r;
    r.setTitle(QStringLiteral("Relatório de teste"));
    // Only a pointer is handed over, so the source has to outlive the rendering; whileShown()
    // declares it ahead of the report for that reason.
    r.setRows(rows);
    Band &header = r.band(Band::Kind::PageHeader);
    header.height = 27;
    header.add(Element::label({0, 6, 0, 0}, QStringLiteral("Relatório de teste"),
                              QFont(QStringLiteral("Arial"), 14, QFont::Bold), Qt::AlignRight));
    header.add(Element::hLine(0, 18));
    header.add(Element::label({0, 21, 20, 5}, QStringLiteral("Número"), font, Qt::AlignRight));
    header.add(Element::label({30, 21, 100, 5}, QStringLiteral("Descrição"), font));
    header.add(Element::hLine(0, 26.5));
    Band &detail = r.band(Band::Kind::Detail);
    // The band heights fix the page count: 27 for the header, 24 rows of 10 and 10 for the footer
    // make 277, and 100 rows fill four pages and put the last 4 rows on a fifth. The tests expect
    // 5 pages throughout, so changing a height here can break all of them.
    detail.height = 10;
    detail.add(Element::field({0, 2, 20, 5}, QStringLiteral("NUMERO"), font, Qt::AlignRight));
    detail.add(Element::field({30, 2, 100, 5}, QStringLiteral("NOME"), font));
    Band &footer = r.band(Band::Kind::PageFooter);
    footer.height = 10;
    footer.add(Element::hLine(0, 0));
    footer.add(Element::systemText({0, 2, 0, 0}, Element::System::PageOfPages, font, Qt::AlignRight));
    return r;
}

// Counts the pages with the external pdfinfo program, which must be installed. When it cannot run
// or cannot read the file, the pattern finds nothing and the result is 0, which makes the
// comparison in the calling test fail.
int pdfPageCount(const QString &fileName)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {fileName});
    pdfinfo.waitForFinished();
    // The multiline option lets ^ match at the start of the "Pages:" line, which need not be the
    // first line of the output.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s*(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(pdfinfo.readAllStandardOutput())).captured(1).toInt();
}

} // namespace

// Each test passes its body to whileShown(), which opens a new window on a five-page report and
// runs the body while the window is up. The static dialog hooks of PageViewer and the error hook
// stand in for boxes that would wait for a user. Errors gather in m_errors, and a test that
// expects one has to clear it before cleanup() checks the list.
class TestPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opening();
    void pageKeys_data();
    void pageKeys();
    void typedPage_data();
    void typedPage();
    void pageNumberNotWhole();
    void zoom_data();
    void zoom();
    void buttonsAndShortcuts();
    void printing_data();
    void printing();
    void savingPdf_data();
    void savingPdf();

private:
    //! Opens the window on the report and runs the body while it is shown;
    //! closes it afterwards unless the body did.
    void whileShown(const std::function<void()> &body);

    // This and m_rows point to locals of whileShown(), so they are valid only inside a body and
    // null outside it.
    TF_Preview *m_preview = nullptr;
    CountingRows *m_rows = nullptr;
    // Texts of the errors reported since init().
    QStringList m_errors;
    // One folder for the whole run, so files written by one data row are still there for the next.
    QTemporaryDir m_dir;
};

void TestPreview::initTestCase()
{
    // The Brazilian locale has the comma as decimal separator, which makes "2,5" a number with a
    // decimal part in pageNumberNotWhole().
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
}

void TestPreview::init()
{
    // Errors are collected instead of shown in a box nobody would close.
    m_errors.clear();
    ui::setErrorHook([this](const std::exception &e) { m_errors << QString::fromUtf8(e.what()); });
}

void TestPreview::cleanup()
{
    // The hooks are static and the tests' lambdas capture local variables by reference, so they
    // must be gone before another test runs.
    PageViewer::setPrintDialog({});
    PageViewer::setPdfFileDialog({});
    ui::setErrorHook({});
    // Last, because a failing comparison returns at once and would leave the hooks set. An error
    // that a test did not expect and clear fails it here.
    QCOMPARE(m_errors, QStringList());
}

// Execute() does not return until the window is closed, so the body is started by a zero timer
// from within its event loop. A failed check in the body returns only from the body; the window is
// still closed and the test goes on after this call.
void TestPreview::whileShown(const std::function<void()> &body)
{
    TF_Preview preview;
    CountingRows source(100);
    Report report = fivePages(&source);
    m_preview = &preview;
    m_rows = &source;
    QTimer::singleShot(0, &preview, [&] {
        preview.activateWindow();
        // The key tests need the window active to have focus in the box, and Executed tells that
        // the pages have been generated; before that there is nothing to page through.
        if (QTest::qWaitForWindowActive(&preview) && QTest::qWaitFor([&] { return preview.Executed; }))
            body();
        else
            QTest::qFail("the pages were not generated on opening", __FILE__, __LINE__);
        // Also runs when the body has closed the window itself, as the Escape test does.
        preview.close();
    });
    preview.Execute(report);
    // The objects are about to be destroyed, so no pointer to them is kept.
    m_preview = nullptr;
    m_rows = nullptr;
}

void TestPreview::opening()
{
    whileShown([this] {
        TF_Preview &p = *m_preview;
        QCOMPARE(p.windowTitle(), QStringLiteral("Visualização"));
        QVERIFY(p.windowState() & Qt::WindowMaximized);
        QVERIFY(p.NumEdit1->hasFocus());
        QCOMPARE(p.ppViewer1->pageCount(), 5);
        QCOMPARE(p.ppViewer1->currentPage(), 1);
        QCOMPARE(p.NumEdit1->text(), QStringLiteral("1"));
        QCOMPARE(p.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        // The style is asked for the part of the list box that holds the text, without the arrow,
        // and that width has to fit the current choice.
        QStyleOptionComboBox zoomBox;
        zoomBox.initFrom(p.AdrockComboBox1);
        const QRect zoomText = p.AdrockComboBox1->style()->subControlRect(QStyle::CC_ComboBox, &zoomBox,
                                                                          QStyle::SC_ComboBoxEditField,
                                                                          p.AdrockComboBox1);
        QVERIFY2(zoomText.width() >= p.AdrockComboBox1->fontMetrics().horizontalAdvance(p.AdrockComboBox1->currentText()),
                 "the zoom list cuts its choice");
        QCOMPARE(p.ppViewer1->zoom(), PageViewer::Zoom::PageWidth);
        QCOMPARE(p.L_Status->text(), QStringLiteral("Página 1 de 5"));

        // Entering the box again generates nothing new.
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        // Focus is waited for, as it may change only after events have been processed.
        QTRY_VERIFY(p.AdrockComboBox1->hasFocus());
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(p.NumEdit1->hasFocus());
        // One rendering after leaving the box and coming back shows that gaining focus generates
        // the pages only the first time.
        QCOMPARE(m_rows->renderings, 1);

        // Takes a picture only when the variable is set; an ordinary run writes nothing.
        if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
            p.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/preview.png"));
    });
}

// Scroll positions in steps of the vertical scroll bar; -1 stands for the
// bottom of the page.
void TestPreview::pageKeys_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<int>("expectedPosition");

    // Plain ints, since the columns are declared as int and the << operator must be given the
    // column's exact type.
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Page Down at the bottom shows the next page from its top") << 2 << -1 << int(Qt::Key_PageDown) << none << 3 << 0;
    QTest::newRow("Page Down within the page scrolls 10 steps") << 2 << 0 << int(Qt::Key_PageDown) << none << 2 << 10;
    // There is no sixth page, so the page stays 5 while the position still goes back to 0.
    QTest::newRow("Page Down at the last page's bottom goes to its top") << 5 << -1 << int(Qt::Key_PageDown) << none << 5 << 0;
    QTest::newRow("Page Up at the top shows the previous page from its bottom") << 3 << 0 << int(Qt::Key_PageUp) << none << 2 << -1;
    // Starting at step 12 leaves room for the whole move: 12 - 10 = 2.
    QTest::newRow("Page Up within the page scrolls 10 steps") << 3 << 12 << int(Qt::Key_PageUp) << none << 3 << 2;
    QTest::newRow("Ctrl+Home goes to the first page") << 3 << 12 << int(Qt::Key_Home) << ctrl << 1 << 0;
    QTest::newRow("Ctrl+End goes to the last page") << 2 << 12 << int(Qt::Key_End) << ctrl << 5 << 0;
    QTest::newRow("Home scrolls to the top only") << 3 << -1 << int(Qt::Key_Home) << none << 3 << 0;
    QTest::newRow("End scrolls to the bottom only") << 3 << 0 << int(Qt::Key_End) << none << 3 << -1;
    // Expects what plain Home does: to the top of page 3, and not to page 1.
    QTest::newRow("Ctrl+Shift+Home is not Ctrl alone") << 3 << -1 << int(Qt::Key_Home) << int(Qt::ControlModifier | Qt::ShiftModifier) << 3 << 0;
    QTest::newRow("Down scrolls one step") << 2 << 0 << int(Qt::Key_Down) << none << 2 << 1;
    QTest::newRow("Up scrolls one step") << 2 << 6 << int(Qt::Key_Up) << none << 2 << 5;
}

void TestPreview::pageKeys()
{
    QFETCH(int, page);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedPage);
    QFETCH(int, expectedPosition);

    whileShown([&] {
        TF_Preview &p = *m_preview;
        QScrollBar *bar = p.ppViewer1->verticalScrollBar();
        // Turns steps into scroll bar values: 10 becomes ten single steps, and a negative number
        // becomes the maximum, which depends on the window size and cannot be written in the
        // table.
        const auto pixels = [bar](int steps) { return steps < 0 ? bar->maximum() : steps * bar->singleStep(); };
        // The page has to overhang by more than 12 steps, the deepest start in the table;
        // otherwise the bar would cut the value short and the expected positions would be wrong.
        QVERIFY(bar->maximum() > pixels(12));
        // Page first, position second, so that the position set is the one in force when the key
        // arrives, whatever the page change did to the bar.
        p.ppViewer1->setCurrentPage(page);
        bar->setValue(pixels(position));

        // Keys go to the page number box, which keeps the focus and passes the movement on to the
        // viewer.
        QTest::keyClick(p.NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.ppViewer1->currentPage(), expectedPage);
        QCOMPARE(bar->value(), pixels(expectedPosition));
        // The box follows the viewer's page; it keeps the focus.
        QCOMPARE(p.NumEdit1->text(), QString::number(expectedPage));
        QVERIFY(p.NumEdit1->hasFocus());
    });
}

void TestPreview::typedPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expectedPage");

    QTest::newRow("a page") << "4" << 4;
    // Numbers out of range are brought to the nearest page, 9 to 5 and 0 to 1, and the box then
    // shows the page reached.
    QTest::newRow("beyond the last page") << "9" << 5;
    QTest::newRow("page 0") << "0" << 1;
}

void TestPreview::typedPage()
{
    QFETCH(QString, typed);
    QFETCH(int, expectedPage);

    whileShown([&] {
        TF_Preview &p = *m_preview;
        p.ppViewer1->setCurrentPage(2);
        // Selecting the text makes the typed digits replace the old number; they would otherwise
        // be added to it.
        p.NumEdit1->selectAll();
        // Typed digits reach the box; Right scrolls (nothing to scroll at page width).
        QTest::keyClicks(p.NumEdit1, typed);
        QTest::keyClick(p.NumEdit1, Qt::Key_Right);
        // Typing alone, even followed by a scroll key, changes neither page nor text; the number
        // counts only on Return or on leaving the box.
        QCOMPARE(p.NumEdit1->text(), typed);
        QCOMPARE(p.ppViewer1->currentPage(), 2);

        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        QCOMPARE(p.ppViewer1->currentPage(), expectedPage);
        QCOMPARE(p.NumEdit1->text(), QString::number(expectedPage));

        // Leaving the box goes to the page typed, too.
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, QStringLiteral("3"));
        // The shortcut moves the focus to the zoom list, and losing focus is what applies the 3.
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(p.AdrockComboBox1->hasFocus());
        QCOMPARE(p.ppViewer1->currentPage(), 3);
    });
}

void TestPreview::pageNumberNotWhole()
{
    // Pasted text with a decimal part is not a page number: the error is
    // reported and the viewer stays where it was.
    whileShown([&] {
        TF_Preview &p = *m_preview;
        p.ppViewer1->setCurrentPage(2);
        // The text is set directly, since the case is about pasted content and not about which
        // keys the box lets through.
        p.NumEdit1->setText(QStringLiteral("2,5"));
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(QStringLiteral("2,5")), qPrintable(m_errors.first()));
        QCOMPARE(p.ppViewer1->currentPage(), 2);
    });
    // The expected error is removed after the window has closed; cleanup() would fail the test
    // otherwise.
    m_errors.clear();
}

void TestPreview::zoom_data()
{
    QTest::addColumn<QString>("choice");
    // Zero also marks the rows for which zoom() has to check the fit of the page and cannot
    // compare with a fixed scale.
    QTest::addColumn<int>("percentage");  // 0: a fitting zoom

    QTest::newRow("normal size") << "Tamanho Normal" << 100;
    QTest::newRow("100%") << "100%" << 100;
    QTest::newRow("10%") << "10%" << 10;
    QTest::newRow("150%") << "150%" << 150;
    QTest::newRow("whole page") << "Página Inteira" << 0;
    QTest::newRow("page width") << "Largura da Página" << 0;
}

void TestPreview::zoom()
{
    QFETCH(QString, choice);
    QFETCH(int, percentage);

    whileShown([&] {
        TF_Preview &p = *m_preview;
        PageViewer &viewer = *p.ppViewer1;
        p.AdrockComboBox1->setFocus();
        const int index = p.AdrockComboBox1->findText(choice);
        QVERIFY(index >= 0);
        if (index == 0)  // start elsewhere, so that the choice changes something
            viewer.setZoomPercentage(50);
        p.AdrockComboBox1->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), which Qt sends only for a choice
        // made by the user, so it is emitted by hand.
        Q_EMIT p.AdrockComboBox1->activated(index);
        // Choosing a zoom gives the focus back to the page number box, which the key presses at
        // the end depend on.
        QTRY_VERIFY(p.NumEdit1->hasFocus());

        // The room left for the page once the gap on both sides is taken off the visible area.
        const QSize area = viewer.viewport()->size() - QSize(2 * PageViewer::Gap, 2 * PageViewer::Gap);
        const QSizeF page = viewer.document().pageSize() * viewer.scale();
        if (percentage) {
            // The scale is in pixels per millimetre: at 96 dpi, 100% is 96 / 25.4, about 3.78, and
            // 10% is about 0.378.
            QCOMPARE(viewer.scale(), percentage / 100.0 * viewer.logicalDpiX() / 25.4);
        } else if (choice == u"Página Inteira") {
            // Neither side may stick out, and at least one must fill the area, or the zoom would
            // be smaller than it has to be. Half a pixel is allowed for rounding.
            QVERIFY(page.width() <= area.width() + 0.5 && page.height() <= area.height() + 0.5);
            QVERIFY(qAbs(page.height() - area.height()) < 0.5 || qAbs(page.width() - area.width()) < 0.5);
            QCOMPARE(viewer.verticalScrollBar()->maximum(), 0);
        } else {
            QCOMPARE(qRound(page.width()), area.width());
            QCOMPARE(viewer.horizontalScrollBar()->maximum(), 0);
        }

        // From real size on the page is wider than the window: Left and
        // Right in the box scroll sideways.
        QScrollBar *sideways = viewer.horizontalScrollBar();
        // Covers 10% and the two fitting zooms, whose percentage is 0: the page is no wider than
        // the window and the test ends here.
        if (percentage < 100) {
            QCOMPARE(sideways->maximum(), 0);
            return;
        }
        // More than one step of travel is needed, so that Right moves by a full step and is not
        // stopped by the end of the bar.
        QVERIFY(sideways->maximum() > sideways->singleStep());
        QTest::keyClick(p.NumEdit1, Qt::Key_Right);
        QCOMPARE(sideways->value(), sideways->singleStep());
        QTest::keyClick(p.NumEdit1, Qt::Key_Left);
        QCOMPARE(sideways->value(), 0);
    });
}

void TestPreview::buttonsAndShortcuts()
{
    // Set as the last act of the body, so it stays false when a check before it fails and the body
    // returns early.
    bool closed = false;
    whileShown([&] {
        TF_Preview &p = *m_preview;
        const auto pageAfter = [&](QToolButton *button) {
            button->click();
            return p.ppViewer1->currentPage();
        };
        // Each click starts from the page the one before left: last 5, previous 4, first 1,
        // previous again 1, next 2. The second 1 shows that going back from the first page stays
        // there.
        QCOMPARE(pageAfter(p.SpeedButton6), 5);
        QCOMPARE(pageAfter(p.SpeedButton4), 4);
        QCOMPARE(pageAfter(p.SpeedButton3), 1);
        QCOMPARE(pageAfter(p.SpeedButton4), 1);
        QCOMPARE(pageAfter(p.SpeedButton5), 2);
        QCOMPARE(p.NumEdit1->text(), QStringLiteral("2"));

        QTest::keyClick(p.NumEdit1, Qt::Key_Escape);
        QTRY_VERIFY(!p.isVisible());
        closed = true;
    });
    QVERIFY(closed);
}

void TestPreview::printing_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("printed");

    QTest::newRow("all pages") << true << QString() << 5;
    QTest::newRow("pages chosen in the dialog") << true << "2-3" << 2;
    QTest::newRow("dialog cancelled") << false << QString() << 0;
}

void TestPreview::printing()
{
    QFETCH(bool, accept);
    QFETCH(QString, pages);
    QFETCH(int, printed);

    const QString file = m_dir.filePath(QStringLiteral("printed.pdf"));
    // The data rows share this file name; without removing it, a file from an earlier row would
    // make the cancelled case look printed.
    QFile::remove(file);
    int offered = 0;
    // Takes the place of the system dialog: it sends the output to a PDF file, so no printer is
    // needed, and returns the user's answer. An empty range prints all pages. The file is set even
    // when the answer is no, so its absence shows that cancelling printed nothing.
    PageViewer::setPrintDialog([&](QPrinter &printer, int pageCount, QWidget *) {
        offered = pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageRanges(QPageRanges::fromString(pages));
        return accept;
    });
    whileShown([&] {
        QTest::keyClick(m_preview->NumEdit1, Qt::Key_P, Qt::ControlModifier);
        // Starts at 0, so 5 proves both that the shortcut reached the dialog and that it was told
        // the number of pages.
        QCOMPARE(offered, 5);
    });
    QCOMPARE(QFile::exists(file), accept);
    if (accept)
        QCOMPARE(pdfPageCount(file), printed);
}

void TestPreview::savingPdf_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");  // empty: nothing written, an error reported

    QTest::newRow("the suffix is added") << "saved" << "saved.pdf";
    QTest::newRow("a name with its suffix") << "other.pdf" << "other.pdf";
    // The folder is never created, so opening the file fails; an empty written name selects the
    // error checks in savingPdf().
    QTest::newRow("a folder that does not exist") << "missing/saved.pdf" << QString();
}

void TestPreview::savingPdf()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);

    // Qt prints this warning when the file cannot be opened. It has to be announced before the
    // save, and QTest also fails the test if the warning does not come.
    if (written.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QString suggested;
    // Keeps the name the viewer proposes and answers with the row's path inside the temporary
    // folder.
    PageViewer::setPdfFileDialog([&](const QString &name, QWidget *) {
        suggested = name;
        return m_dir.filePath(answer);
    });
    whileShown([&] { QTest::keyClick(m_preview->NumEdit1, Qt::Key_S, Qt::ControlModifier); });
    // The proposal is the report title with the PDF suffix, and is the same whatever name is then
    // chosen.
    QCOMPARE(suggested, QStringLiteral("Relatório de teste.pdf"));
    if (written.isEmpty()) {
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(answer), qPrintable(m_errors.first()));
        // This error was expected, so it is taken off the list that cleanup() requires to be
        // empty.
        m_errors.clear();
    } else {
        QCOMPARE(pdfPageCount(m_dir.filePath(written)), 5);
    }
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
