// Locking and enabling the controls of a window with HabilitaControles.
#include "NumEdit.h"
#include "U_VELQA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

// Checks which controls of a window HabilitaControles changes when it locks and unlocks them, and
// how. One window holds every kind of control, some directly, some in a panel and some on a tab
// page, and is locked and then unlocked. Line edits become read-only, the other listed kinds are
// disabled, and the rest stay as they were.
class TestHabilitaControles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void locksAndUnlocks()
    {
        QWidget window;
        auto *panel = new QWidget(&window);
        auto *edit = new QLineEdit(panel);
        auto *num = new TNumEdit(panel);
        auto *memo = new QPlainTextEdit(panel);
        auto *button = new QPushButton(panel);
        auto *tool = new QToolButton(&window);
        auto *check = new QCheckBox(&window);
        auto *date = new QDateEdit(&window);
        auto *pages = new QTabWidget(&window);
        auto *page = new QWidget;
        pages->addTab(page, "Abate");
        auto *nested = new QLineEdit(page);
        auto *radio = new QRadioButton(page);
        auto *combo = new QComboBox(panel);
        // An editable combo box contains a line edit of its own, which a plain search through all
        // children would also find.
        combo->setEditable(true);

        HabilitaControles(&window, false);
        QVERIFY(edit->isReadOnly() && edit->isEnabled());     // stays selectable
        QVERIFY(nested->isReadOnly() && nested->isEnabled()); // reached through the page control
        for (QWidget *w : QList<QWidget *>{num, memo, button, tool, check, date})
            QVERIFY2(!w->isEnabled(), w->metaObject()->className());
        // In Qt a disabled parent disables its children too, so the line edits could not stay
        // enabled if their containers were locked.
        QVERIFY(panel->isEnabled() && pages->isEnabled() && page->isEnabled()); // containers unchanged
        QVERIFY(radio->isEnabled()); // a lone radio button is no listed kind
        QVERIFY(!combo->lineEdit()->isReadOnly() && combo->isEnabled()); // inner parts of a control are left alone

        HabilitaControles(&window, true);
        QVERIFY(!edit->isReadOnly() && !nested->isReadOnly());
        for (QWidget *w : QList<QWidget *>{num, memo, button, tool, check, date})
            QVERIFY2(w->isEnabled(), w->metaObject()->className());
    }
};

QTEST_MAIN(TestHabilitaControles)
#include "tst_habilitacontroles.moc"
