// The message box (its answerer, its captions, the real dialog's buttons and
// results), the file-open dialog's answerer, the handler guard with its error
// hook, and the hourglass guard.

#include "CursorGuard.h"
#include "FileDialog.h"
#include "Guard.h"
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using ui::MessageBox;

namespace {

// Acts on the modal message box as soon as it shows: clicks the button with
// this caption, or presses Esc when the caption is empty. Collects the captions.
struct Clicker {
    QString button;
    QStringList captions;
    QString title;

    void arm()
    {
        // show() blocks in the dialog's own event loop, so the action is queued before it and runs
        // from inside. If the box is not up yet, the timer is set again until it is. The lambda
        // holds this object's address, so the Clicker must outlive the dialog.
        QTimer::singleShot(0, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                arm();
                return;
            }
            title = box->windowTitle();
            for (QAbstractButton *b : box->buttons())
                captions << b->text();
            if (button.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The button is compared with its mnemonic sign, so "&Sim" matches and "Sim" would
            // not. With no match nothing is pressed and the dialog stays open.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
    }
};

} // namespace

class tst_MessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answererSeesWhatIsAsked_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("caption");
        QTest::newRow("warning") << int(MessageBox::Warning) << "Advertência";
        QTest::newRow("error") << int(MessageBox::Error) << "Erro";
        QTest::newRow("information") << int(MessageBox::Information) << "Informação";
        QTest::newRow("question") << int(MessageBox::Question) << "Confirmação";
    }
    void answererSeesWhatIsAsked()
    {
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QList<MessageBox::Request> asked;
        auto previous = MessageBox::setAnswerer([&](const MessageBox::Request &r) {
            asked << r;
            return ui::mrNo;
        });
        const int result = MessageBox::show(QStringLiteral("Deseja excluir o registro?"), MessageBox::Icon(icon),
                                            MessageBox::YesNo);
        // Put back before the first check: a failed QCOMPARE leaves the function at once, and the
        // answerer would stay behind with a reference to a list that is gone.
        MessageBox::setAnswerer(previous);
        QCOMPARE(result, int(ui::mrNo));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("Deseja excluir o registro?"));
        // The caption was not passed to show(); it follows from the icon.
        QCOMPARE(asked[0].caption, caption);
        QCOMPARE(int(asked[0].icon), icon);
        QCOMPARE(asked[0].buttons, MessageBox::YesNo);
    }

    void dialogButtonsAndResults_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");   // empty: Esc
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("result");
        const QStringList ok{QStringLiteral("OK")};
        const QStringList yesNo{QStringLiteral("&Sim"), QStringLiteral("&Não")};
        const QStringList yesNoCancel{QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("Cancela")};
        QTest::newRow("OK") << int(MessageBox::Ok) << "OK" << ok << int(ui::mrOk);
        QTest::newRow("Esc on OK") << int(MessageBox::Ok) << "" << ok << int(ui::mrOk);
        QTest::newRow("Yes") << int(MessageBox::YesNo) << "&Sim" << yesNo << int(ui::mrYes);
        QTest::newRow("No") << int(MessageBox::YesNo) << "&Não" << yesNo << int(ui::mrNo);
        QTest::newRow("Esc on Yes/No is No") << int(MessageBox::YesNo) << "" << yesNo << int(ui::mrNo);
        QTest::newRow("Cancel") << int(MessageBox::YesNoCancel) << "Cancela" << yesNoCancel << int(ui::mrCancel);
        QTest::newRow("Esc on Yes/No/Cancel") << int(MessageBox::YesNoCancel) << "" << yesNoCancel << int(ui::mrCancel);
    }
    void dialogButtonsAndResults()
    {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(QStringList, captions);
        QFETCH(int, result);
        Clicker clicker{press, {}, {}};
        // Must come before show(), which returns only after the box has been answered.
        clicker.arm();
        QCOMPARE(MessageBox::show(QStringLiteral("Texto"), MessageBox::Question, MessageBox::Buttons(buttons)), result);
        // Equal sizes and each expected caption found: the order is left out, since Qt arranges
        // the buttons by the platform's custom.
        QCOMPARE(clicker.captions.size(), captions.size());
        for (const QString &caption : captions)
            QVERIFY2(clicker.captions.contains(caption), qPrintable(caption));
        QCOMPARE(clicker.title, QStringLiteral("Confirmação"));
    }

    void fileDialogAnswerer()
    {
        QList<ui::FileDialog::Request> asked;
        auto previous = ui::FileDialog::setAnswerer([&](const ui::FileDialog::Request &r) {
            asked << r;
            return QStringLiteral("/tmp/precos.xls");
        });
        // The answerer's path comes back unchanged, with no dialog on screen and no need for the
        // file to exist.
        const QString chosen = ui::FileDialog::getOpenFileName(nullptr, QStringLiteral("Abrir"), QStringLiteral("/tmp"),
                                                               QStringLiteral("Planilhas (*.xls)"));
        ui::FileDialog::setAnswerer(previous);
        QCOMPARE(chosen, QStringLiteral("/tmp/precos.xls"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].caption, QStringLiteral("Abrir"));
        QCOMPARE(asked[0].filter, QStringLiteral("Planilhas (*.xls)"));
    }

    void guardRoutesExceptions_data()
    {
        QTest::addColumn<int>("kind");       // 0 silent cancel, 1 runtime error, 2 not a std::exception, 3 none
        QTest::addColumn<QStringList>("hooked");
        QTest::addColumn<bool>("completed");
        QTest::newRow("silent cancel shows nothing") << 0 << QStringList() << false;
        QTest::newRow("error reaches the hook") << 1 << QStringList{QStringLiteral("Falhou: ação")} << false;
        QTest::newRow("anything else too") << 2 << QStringList{QStringLiteral("Unknown error")} << false;
        QTest::newRow("no exception") << 3 << QStringList() << true;
    }
    void guardRoutesExceptions()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, hooked);
        QFETCH(bool, completed);
        QStringList seen;
        auto previous = ui::setErrorHook([&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
        // A slot that throws, connected to a signal as the windows do it.
        QObject sender;
        bool result = true;
        // An exception must not escape from a slot into Qt's signal code, so the guard sits inside
        // the slot. It returns false for whatever was thrown and true when the action ran to its
        // end.
        connect(&sender, &QObject::objectNameChanged, &sender, [&] {
            result = ui::guarded([&] {
                switch (kind) {
                case 0: throw data::Abort();
                case 1: throw std::runtime_error("Falhou: ação");
                // Not derived from std::exception, so it has no text of its own; the hook still
                // gets one, reading "Unknown error".
                case 2: throw 42;
                default: break;
                }
            });
        });
        // The name really changes here, so the signal is emitted and the slot has run by the time
        // this line is done.
        sender.setObjectName(QStringLiteral("disparo"));
        ui::setErrorHook(previous);
        QCOMPARE(seen, hooked);
        QCOMPARE(result, completed);
    }

    void defaultHookShowsAPlainErrorBox()
    {
        QList<MessageBox::Request> asked;
        auto previous = MessageBox::setAnswerer([&](const MessageBox::Request &r) {
            asked << r;
            return ui::mrOk;
        });
        ui::guarded([] { throw std::runtime_error("Conexão perdida"); });
        // A hook that fails itself falls back to the plain box with the original text.
        auto hook = ui::setErrorHook([](const std::exception &) { throw std::runtime_error("sem tradução"); });
        // The hook throws "sem tradução", yet the box must show the first error: the hook's own
        // failure may neither replace the message nor leave the guard.
        ui::guarded([] { throw std::runtime_error("Erro original"); });
        ui::setErrorHook(hook);
        MessageBox::setAnswerer(previous);
        // One box for each guarded call. A third would mean that the failure of the hook had been
        // shown as well.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text, QStringLiteral("Conexão perdida"));
        QCOMPARE(asked[0].icon, MessageBox::Error);
        QCOMPARE(asked[0].buttons, MessageBox::Ok);
        QCOMPARE(asked[1].text, QStringLiteral("Erro original"));
    }

    void cursorGuardRestoresOnFailure()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            // Declared inside the try block, so unwinding destroys the guard before the handler is
            // entered. The check after the block then finds the override cursor gone again.
            ui::CursorGuard busy;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw std::runtime_error("falha");
        } catch (const std::exception &) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Makes the QApplication that the dialogs need. The class with Q_OBJECT is defined in this source
// file, so its generated code is included after it.
QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
