// The data-aware controls over a real query: they follow the record and the
// data set's state, store typed input on exit or when the record is posted,
// and an exit handler can refuse the exit and keep the focus.

#include "Beep.h"
#include "DataSource.h"
#include "Database.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbLookupComboBox.h"
#include "Guard.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using data::Query;

namespace {

// Statements run in order by init, so each table exists before its inserts. Item 1 has a value in
// every field while item 2 leaves valor and data null, so one step of the query takes the controls
// from filled to empty. The ctl_tipo rows give the codes A and B the texts the lookup shows.
const char *const setup[] = {
    "create table ctl_item (id numeric primary key, nome varchar(40), valor numeric(12,2), data timestamp(0),"
    " tipo varchar(2), ativo numeric(1))",
    "insert into ctl_item values (1, 'Alcatra', 10.5, '2024-01-31', 'A', 1), (2, 'Picanha', null, null, 'B', 0)",
    "create table ctl_tipo (codigo varchar(2), descricao varchar(30))",
    "insert into ctl_tipo values ('A', 'Tipo A'), ('B', 'Tipo B')",
};

// Member order matters. The controls are children of window, which owns and deletes them, and
// window is declared after the queries and data sources. On destruction the window goes first, so
// the controls are gone before the sources they are bound to.
struct Form {
    data::Database database{QStringLiteral("Data_Base")};
    Query query;
    data::DataSource source{&query};
    Query types;
    data::DataSource typeSource{&types};
    QWidget window;
    ui::DbEdit *nome = new ui::DbEdit(&window);
    ui::DbEdit *valor = new ui::DbEdit(&window);
    ui::DbLabel *label = new ui::DbLabel(&window);
    ui::DbDateEdit *data = new ui::DbDateEdit(&window);
    ui::DbComboBox *combo = new ui::DbComboBox(&window);
    ui::DbLookupComboBox *lookup = new ui::DbLookupComboBox(&window);
    ui::DbCheckBox *check = new ui::DbCheckBox(&window);
    // Bound to no field. Moving the focus here is how the tests make a data control lose the focus
    // and run its exit.
    QLineEdit *other = new QLineEdit(&window);

    // Wires everything while both queries are still closed, so a test can look at the controls
    // without data before it calls open().
    Form()
    {
        database.attach(QSqlDatabase::database());
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(QStringLiteral("select id, nome, valor, data, tipo, ativo from ctl_item order by id"));
        // This makes the query editable here. lockedEditsRefuseTyping turns it off again to get a
        // read-only query.
        query.setCachedUpdates(true);
        types.setDatabaseName(QStringLiteral("Data_Base"));
        types.setSqlText(QStringLiteral("select codigo, descricao from ctl_tipo order by codigo"));
        // A generic lambda, because the controls are of different classes that share only the
        // names of these two setters.
        auto bind = [this](auto *control, const char *field) {
            control->setDataSource(&source);
            control->setDataField(QString::fromLatin1(field));
        };
        bind(nome, "NOME");
        bind(valor, "VALOR");
        bind(label, "NOME");
        bind(data, "DATA");
        combo->setItems({QStringLiteral("A"), QStringLiteral("B")});
        bind(combo, "TIPO");
        // The lookup stores CODIGO in TIPO but shows DESCRICAO, so the value A appears as "Tipo
        // A". The combo is bound to the same field, which lets a test change one control and watch
        // the other.
        lookup->setListSource(&typeSource);
        lookup->setKeyField(QStringLiteral("CODIGO"));
        lookup->setListField(QStringLiteral("DESCRICAO"));
        bind(lookup, "TIPO");
        bind(check, "ATIVO");
        auto *layout = new QVBoxLayout(&window);
        // Direct children only: inner widgets, such as the line edit of the date control, stay in
        // the layout of their own control.
        for (QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
    }

    // Opens the lookup's list before the records that refer to it. The result is false if the
    // window does not become active in time. Callers must check it, because the focus changes and
    // typed keys in the tests need an active window.
    bool open()
    {
        types.open();
        query.open();
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Reads the stored value, not the shown one. Numbers come back with a point, so VALOR reads
    // "10.5" here while its control shows "10,5".
    QString field(const char *name) const { return query.fieldByName(QString::fromLatin1(name)).asString(); }
};

} // namespace

class tst_Controls : public QObject {
    Q_OBJECT

    QStringList m_errors;
    // The hook in force before this class set its own, kept so that cleanupTestCase can put it
    // back.
    ui::ErrorHook m_previousHook;
    int m_beeps = 0;

private Q_SLOTS:
    // The Brazilian locale makes the comma the decimal sign that the typed and expected texts rely
    // on. Reported errors and beeps are collected in members so that the tests can count them.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_previousHook = ui::setErrorHook([this](const std::exception &e) { m_errors << QString::fromUtf8(e.what()); });
        ui::Beep::setHandler([this] { ++m_beeps; });
    }
    void cleanupTestCase()
    {
        ui::setErrorHook(m_previousHook);
        ui::Beep::setHandler({});
    }
    // QtTest calls this before each test function and again before each data row, so the counts of
    // errors and beeps start from zero and edits stored by one row do not reach the next.
    void init()
    {
        testsupport::TestDatabase::fresh(testsupport::Template::Schema);
        for (const char *statement : setup)
            testsupport::exec(QSqlDatabase::database(), QString::fromUtf8(statement));
        m_errors.clear();
        m_beeps = 0;
    }
    // Runs after the test function has returned, when its local Form and the queries in it are
    // already destroyed.
    void cleanup() { testsupport::TestDatabase::dropAll(); }

    // Walks one form through closed, first record, second record, edit, cancel and closed again,
    // checking after each step what the controls show.
    void controlsFollowTheRecord()
    {
        Form f;
        QCOMPARE(f.nome->text(), QString());
        QVERIFY(f.open());
        QCOMPARE(f.nome->text(), QStringLiteral("Alcatra"));
        QCOMPARE(f.valor->text(), QStringLiteral("10,5"));
        QCOMPARE(f.label->text(), QStringLiteral("Alcatra"));
        QCOMPARE(f.data->lineEdit()->text(), QStringLiteral("31/01/2024"));
        QCOMPARE(f.combo->currentText(), QStringLiteral("A"));
        QCOMPARE(f.lookup->currentText(), QStringLiteral("Tipo A"));
        QVERIFY(f.check->isChecked());
        f.query.next();
        QCOMPARE(f.nome->text(), QStringLiteral("Picanha"));
        // Item 2 has null in VALOR and DATA; a null shows as empty text, not as zero or a default
        // date.
        QCOMPARE(f.valor->text(), QString());
        QCOMPARE(f.data->lineEdit()->text(), QString());
        QCOMPARE(f.lookup->currentText(), QStringLiteral("Tipo B"));
        QVERIFY(!f.check->isChecked());
        f.query.edit();                                               // values set in code show at once
        f.query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Maminha"));
        QCOMPARE(f.label->text(), QStringLiteral("Maminha"));
        f.query.cancel();                                             // and cancelling brings the old ones back
        QCOMPARE(f.nome->text(), QStringLiteral("Picanha"));
        f.query.close();
        QCOMPARE(f.nome->text(), QString());
        // With no record there is no key to look up, so the list has no current entry.
        QCOMPARE(f.lookup->currentIndex(), -1);
    }

    void editStoresOnExit()
    {
        Form f;
        QVERIFY(f.open());
        int exits = 0;
        // Counts how often the exit handler runs, to show that one loss of focus calls it once.
        f.nome->onExit = [&] { ++exits; };
        f.nome->setFocus();
        f.nome->selectAll();
        QTest::keyClicks(f.nome, QStringLiteral("Fraldinha"));
        QCOMPARE(f.query.state(), Query::State::Edit);                // typing started the edit
        QCOMPARE(f.field("NOME"), QStringLiteral("Alcatra"));         // not stored while typing
        // Leaving the control stores its text first and then calls onExit.
        f.other->setFocus();
        QCOMPARE(f.field("NOME"), QStringLiteral("Fraldinha"));
        QCOMPARE(exits, 1);

        f.valor->setFocus();
        f.valor->selectAll();
        QTest::keyClicks(f.valor, QStringLiteral("1234,56"));
        f.other->setFocus();
        // The comma typed as decimal sign is read by the locale, so "1234,56" is stored as the
        // number 1234.56.
        QCOMPARE(f.query.fieldByName(QStringLiteral("VALOR")).asFloat(), 1234.56);
        QVERIFY(m_errors.isEmpty());
    }

    void exitCanBeRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("failure");     // 0 silent cancel, 1 error, 2 none
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("stored");
        // The value is stored before the handler runs, so a handler that throws keeps the focus
        // but does not undo the store: the field already holds 12. Abort is the silent kind, hence
        // no error in the list.
        QTest::newRow("silent cancel keeps the focus") << "12" << 0 << true << 0 << "12";
        QTest::newRow("an error is reported and keeps it") << "13" << 1 << true << 1 << "13";
        // Here the store itself fails. The text cannot become a number, the field keeps its 10.5,
        // one error is reported, and the exit handler is not reached.
        QTest::newRow("a value that is no number") << "abc" << 2 << true << 1 << "10.5";
        QTest::newRow("accepted") << "14" << 2 << false << 0 << "14";
    }
    void exitCanBeRefused()
    {
        QFETCH(QString, typed);
        QFETCH(int, failure);
        QFETCH(bool, kept);
        QFETCH(int, errors);
        QFETCH(QString, stored);
        Form f;
        QVERIFY(f.open());
        int exits = 0;
        // The exception is what refuses the exit. Abort refuses without a message, while another
        // exception also reaches the error hook.
        f.valor->onExit = [&] {
            ++exits;
            if (failure == 0)
                throw data::Abort();
            if (failure == 1)
                throw std::runtime_error("Valor inválido");
        };
        f.valor->setFocus();
        f.valor->selectAll();
        QTest::keyClicks(f.valor, typed);
        // Tries to leave. In the refused rows the focus is back on valor when the checks below
        // run.
        f.other->setFocus();
        QCOMPARE(f.valor->hasFocus(), kept);
        QCOMPARE(m_errors.size(), errors);
        QCOMPARE(f.field("VALOR"), stored);
        QCOMPARE(exits, typed == QLatin1String("abc") ? 0 : 1);       // a refused store runs no exit handler
    }

    // Posting must first collect text still waiting in the focused control, since no exit has
    // stored it.
    void postStoresPendingText()
    {
        Form f;
        QVERIFY(f.open());
        f.nome->setFocus();
        f.nome->selectAll();
        QTest::keyClicks(f.nome, QStringLiteral("Cupim"));
        f.query.post();                                               // a toolbar button takes no focus
        QCOMPARE(f.field("NOME"), QStringLiteral("Cupim"));
        QCOMPARE(f.query.state(), Query::State::Browse);
    }

    // Tries three separate locks in turn: a read-only control, a source without automatic editing,
    // and a query that cannot be edited. The focus stays on nome throughout, so each key press
    // goes to the same control.
    void lockedEditsRefuseTyping()
    {
        Form f;
        QVERIFY(f.open());
        f.nome->setReadOnly(true);
        f.nome->setFocus();
        QTest::keyClicks(f.nome, QStringLiteral("x"));
        QCOMPARE(f.query.state(), Query::State::Browse);
        QCOMPARE(f.nome->text(), QStringLiteral("Alcatra"));
        // Each lock is lifted before the next is set, so a refusal can come only from the lock
        // being tested.
        f.nome->setReadOnly(false);
        f.source.setAutoEdit(false);                                  // no automatic editing
        QTest::keyClicks(f.nome, QStringLiteral("x"));
        QCOMPARE(f.query.state(), Query::State::Browse);
        f.source.setAutoEdit(true);
        f.query.setCachedUpdates(false);                              // a read-only query
        f.query.open();
        QTest::keyClicks(f.nome, QStringLiteral("x"));
        QCOMPARE(f.nome->text(), QStringLiteral("Alcatra"));
        QVERIFY(m_errors.isEmpty());
    }

    void dateEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("a date") << "15/08/2023" << "15/08/2023" << "15/08/2023" << 0;
        QTest::newRow("empty is no date") << "" << "" << "" << 0;
        // There is no day 32 and no month 13, so on exit the control goes back to the stored
        // 31/01/2024 with one beep and leaves the field alone.
        QTest::newRow("not a date comes back") << "32/13/2023" << "31/01/2024" << "31/01/2024" << 1;
    }
    void dateEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        Form f;
        QVERIFY(f.open());
        f.data->setFocus();
        f.data->lineEdit()->selectAll();
        // Clears the selected text explicitly. The empty row types nothing afterwards, so without
        // this key the old date would stay in the control.
        QTest::keyClick(f.data->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(f.data->lineEdit(), typed);
        f.other->setFocus();
        const QDateTime value = f.query.fieldByName(QStringLiteral("DATA")).asDateTime();
        // A null field gives an invalid date, turned into an empty string here to match the empty
        // row.
        QCOMPARE(value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString(), stored);
        QCOMPARE(f.data->lineEdit()->text(), shown);
        QCOMPARE(m_beeps, beeps);
    }

    // Picks today's date from the calendar, then opens it again and clears the field.
    void calendarPicksADate()
    {
        Form f;
        QVERIFY(f.open());
        f.data->showCalendar();
        // The calendar is not reachable through the control, so the test takes whatever popup is
        // active and finds its buttons by their captions.
        auto *popup = qobject_cast<QWidget *>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QPushButton *today = nullptr, *clear = nullptr;
        for (QPushButton *button : popup->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Today"))
                today = button;
            if (button->text() == QLatin1String("Clear"))
                clear = button;
        }
        QVERIFY(today && clear);
        today->click();
        // A choice closes the popup by itself.
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(f.query.fieldByName(QStringLiteral("DATA")).asDateTime().date(), QDate::currentDate());
        QCOMPARE(f.data->lineEdit()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        f.data->showCalendar();
        // The buttons are looked up again in the popup now open, not taken from the pointers found
        // in the first one.
        for (QPushButton *button : QApplication::activePopupWidget()->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Clear"))
                button->click();
        QVERIFY(f.query.fieldByName(QStringLiteral("DATA")).isNull());
    }

    void listsAndCheckWriteTheField()
    {
        Form f;
        QVERIFY(f.open());
        QSignalSpy changed(f.combo, &ui::DbComboBox::changed);
        f.combo->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. The test
        // emits it by hand to act as that user; the control writes the field in answer.
        Q_EMIT f.combo->activated(1);
        QCOMPARE(f.field("TIPO"), QStringLiteral("B"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.lookup->currentText(), QStringLiteral("Tipo B"));  // the other control follows
        f.lookup->setCurrentIndex(0);
        Q_EMIT f.lookup->activated(0);
        QCOMPARE(f.field("TIPO"), QStringLiteral("A"));
        QCOMPARE(f.combo->currentText(), QStringLiteral("A"));
        // Record 1 starts with ATIVO at 1, so the first click stores 0 and the second stores 1
        // again.
        f.check->click();
        QCOMPARE(f.field("ATIVO"), QStringLiteral("0"));
        f.check->click();
        QCOMPARE(f.field("ATIVO"), QStringLiteral("1"));
    }

    // A lookup without data source and data field just holds the key picked from its list, read
    // and set through keyValue.
    void unboundLookupIsASelector()
    {
        Form f;
        // Declared after the form and so destroyed before it, while the list source it uses still
        // exists.
        ui::DbLookupComboBox selector;
        selector.setListSource(&f.typeSource);
        selector.setKeyField(QStringLiteral("CODIGO"));
        selector.setListField(QStringLiteral("DESCRICAO"));
        QVERIFY(f.open());
        QCOMPARE(selector.count(), 2);
        QVERIFY(selector.keyValue().isNull());
        selector.setKeyValue(QStringLiteral("B"));
        QCOMPARE(selector.currentText(), QStringLiteral("Tipo B"));
        f.types.close();                                              // reloading keeps the choice
        f.types.open();
        QCOMPARE(selector.keyValue().toString(), QStringLiteral("B"));
        QSignalSpy closed(&selector, &ui::DbLookupComboBox::closeUp);
        selector.showPopup();
        selector.hidePopup();                                         // closed without a choice
        // Waits for the signal instead of checking at once, because it may come only after the
        // event loop has run.
        QTRY_COMPARE(closed.size(), 1);
        selector.hidePopup();                                         // no list was open: no close-up
        // Gives a late signal the chance to arrive. Without this, the count below could still be 1
        // merely because nothing had been delivered yet.
        QCoreApplication::processEvents();
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
