// The small-window templates: TF_Single_Form5's Enter (next control, wrapping;
// a grid and a multi-line box keep it) and Esc, TF_Global_Form5's defaults,
// and the shared wait window of nested operations.

#include "C_Form5.h"
#include "DataGrid.h"
#include "U_Wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Members are created in declaration order after the base is built, so body() already exists. That
// order is also Qt's default tab order: first, memo, grid, last.
struct Dialog : TF_Single_Form5 {
    QLineEdit *first = new QLineEdit(body());
    QPlainTextEdit *memo = new QPlainTextEdit(body());
    ui::DataGrid *grid = new ui::DataGrid(body());
    QLineEdit *last = new QLineEdit(body());
    Dialog()
    {
        auto *layout = new QVBoxLayout(body());
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(memo),
                           static_cast<QWidget *>(grid), static_cast<QWidget *>(last)})
            layout->addWidget(w);
        setClientSize(400, 360);
        FormCreate();
    }
};

} // namespace

class tst_Form5 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void globalFormDefaults()
    {
        TF_Global_Form5 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(form.size(), QSize(398, 210));
        // Equal minimum and maximum sizes mean the user cannot resize the form.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.Panel_ToolBar->height(), 37);
        TF_Single_Form5 single;
        QVERIFY(single.minimumSize() != single.maximumSize());       // resizable
        QCOMPARE(single.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    }

    // Each row names the control that starts with the focus and the one expected to hold it after
    // Return. The memo has no row as a start, because there Return edits the text.
    void enterMovesToTheNextControl_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("next control") << "first" << "memo";
        QTest::newRow("last wraps to the first") << "last" << "first";
        QTest::newRow("a grid keeps the key") << "grid" << "grid";
    }
    void enterMovesToTheNextControl()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Dialog dialog;
        dialog.first->setObjectName(QStringLiteral("first"));
        dialog.memo->setObjectName(QStringLiteral("memo"));
        dialog.grid->setObjectName(QStringLiteral("grid"));
        dialog.last->setObjectName(QStringLiteral("last"));
        dialog.show();
        // Keyboard focus is only granted in an active window, so setFocus() below depends on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *start = dialog.findChild<QWidget *>(from);
        start->setFocus();
        // The key goes to whatever really holds the focus, which for a composite control may be an
        // inner child and not the widget that was named.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget());
        QWidget *now = QApplication::focusWidget();
        // Climbs from an unnamed inner widget to the nearest ancestor that has a name.
        while (now && now->objectName().isEmpty())
            now = now->parentWidget();
        // The grid is asked first, since a named widget inside it would end the climb before it
        // reached "grid".
        QCOMPARE(ui::DataGrid::owning(QApplication::focusWidget()) ? QStringLiteral("grid") : now->objectName(), to);
    }

    void enterInAMemoStartsALine()
    {
        Dialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.memo->setFocus();
        QTest::keyClicks(dialog.memo, QStringLiteral("a"));
        QTest::keyClick(dialog.memo, Qt::Key_Return);
        QTest::keyClicks(dialog.memo, QStringLiteral("b"));
        QCOMPARE(dialog.memo->toPlainText(), QStringLiteral("a\nb"));
        QVERIFY(dialog.memo->hasFocus());
    }

    void escAndSairClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc in a field") << true;
        QTest::newRow("B_Sair") << false;
    }
    void escAndSairClose()
    {
        QFETCH(bool, escape);
        Dialog dialog;
        // exec() blocks, so the input is queued beforehand and runs once the dialog's own event
        // loop starts.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.first->setFocus();
            if (escape)
                QTest::keyClick(dialog.first, Qt::Key_Escape);
            else
                dialog.B_Sair->click();
        });
        // Both ways out must end as a rejection, so a caller of exec() cannot take them for an
        // acceptance.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void waitWindowIsSharedByNestedOperations()
    {
        QWidget covered;
        covered.setGeometry(100, 100, 600, 400);
        covered.show();
        QVERIFY(!F_Wait);
        {
            // The extra block ends the outer guard's life before the last check, while the covered
            // widget still exists.
            WaitGuard outer(&covered);
            TF_Wait *shown = F_Wait;
            QVERIFY(shown && shown->isVisible());
            QCOMPARE(shown->Label1->text(), QStringLiteral("Aguarde..."));
            // The wait window starts 20 below the frame's top and is 20 shorter, so both end at
            // the same bottom edge. With a frame at top 100 and height 400, it has top 120 and
            // height 380.
            QCOMPARE(shown->geometry().top(), covered.frameGeometry().top() + 20);
            QCOMPARE(shown->height(), covered.frameGeometry().height() - 20);
            QCOMPARE(shown->Label1->width(), shown->width());
            // Unwinding destroys the inner guard before the handler runs, so the check after it
            // sees the state left by an operation that failed.
            try {
                WaitGuard inner(&covered);
                QCOMPARE(F_Wait, shown);                              // not created again
                throw std::runtime_error("falha da operação interna");
            } catch (const std::exception &) {
            }
            QCOMPARE(F_Wait, shown);                                  // nor freed by the inner one
        }
        QVERIFY(!F_Wait);                                             // freed once, by its creator
    }
};

QTEST_MAIN(tst_Form5)
#include "tst_form5.moc"
