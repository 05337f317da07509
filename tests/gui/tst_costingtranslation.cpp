// The costing windows in Spanish and English on the demo data: switching the
// language retranslates the open main window and the unit-period window shown
// over it (title, pages, band and column captions, labels, buttons, the
// import-layout page) and back to Portuguese, while the windows' own messages
// stay Portuguese; a unit-period window first shown after the switch comes in
// the new language.
#include "C_DetailGrid5.h"
#include "DataGrid.h"
#include "Database.h"
#include "Field.h"
#include "GridColumn.h"
#include "Guard.h"
#include "LanguageDispatcher.h"
#include "MessageBox.h"
#include "Query.h"
#include "Report.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"

#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

//! The captions checked, main window first, then the unit-period window.
QStringList captions(const TF_ParametrosCusteio &main, const TF_ParametrosCusteioUnidadesDetalhe &unit)
{
    const ui::DataGrid *periods = main.cxGrid1DBBandedTableView1;
    const QTabWidget *lines = unit.pgLinhas;
    // The order is a contract with the Portuguese, Spanish and English lists, which are compared
    // position by position; a caption added here needs an entry in each. The unit-period window
    // must have been shown before, because its controls do not exist until then.
    return {
        main.windowTitle(),
        main.pgParametros->tabText(0),
        periods->bandCaption(1),
        periods->columns().at(2)->caption(),
        main.B_Localiza->text(),
        unit.windowTitle(),
        unit.GroupBox1->title(),
        lines->tabText(lines->indexOf(unit.tbAbate)),
        unit.tbAbate->findChild<QLabel *>(QStringLiteral("Label5"))->text(),
        unit.pgOutrosParametros->tabText(1),
        unit.grdOutrosParametrosMercado->columnByName(QStringLiteral("grdOutrosParametrosMercadoFRETE"))->caption(),
        unit.grdOutrosParametrosGrupoExecoes
            ->columnByName(QStringLiteral("grdOutrosParametrosGrupoExecoesCRITERIO_RATEIO"))
            ->caption(),
        unit.B_Sair->text(),
        unit.ppRelLayout->element(QStringLiteral("ppLabelTitulo"))->text,
        unit.ppRelLayout->element(QStringLiteral("letterheadMotto"))->text,
    };
}

const QStringList Portuguese = {
    QStringLiteral("Parâmetros Custeio"), QStringLiteral("Período"), QStringLiteral("Vigência"),
    QStringLiteral("Mês Referência"), QStringLiteral("&Localiza"),
    QStringLiteral("Parametrização Unidades - Detalhes"), QStringLiteral("Linhas Produção"),
    QStringLiteral("Abate"), QStringLiteral("Mão de Obra"), QStringLiteral("Crédido ICMS"),
    QStringLiteral("Frete"), QStringLiteral("Critério Rateio"), QStringLiteral("&Sair"),
    QStringLiteral("Leiaute Importação Referência de Mercado"), QStringLiteral("Gestão para a indústria de carnes"),
};

} // namespace

// The checks of the unit-period window run while AlteraRegistro is keeping it open. They are
// therefore queued before that call and report back through a flag.
class TestCostingTranslation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void openWindowsFollowTheLanguage_data();
    void openWindowsFollowTheLanguage();
    void periodRuleMessageStaysPortuguese();

private:
    // Leaves m_window showing with its list on period 223, the record both tests work on.
    void open();

    QSqlDatabase m_db;
    TF_ParametrosCusteio *m_window = nullptr;
    QList<ui::MessageBox::Request> m_asked;
};

// Gives each row its own database and data module, and records the message boxes while answering
// them with Ok so that none of them waits for a user.
void TestCostingTranslation::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_asked.clear();
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return int(ui::mrOk);
    });
}

// The window is deleted before the data module, whose database its queries use, and the hook is
// removed because it points to this object.
void TestCostingTranslation::cleanup()
{
    delete m_window;
    m_window = nullptr;
    ui::MessageBox::setAnswerer({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

void TestCostingTranslation::open()
{
    // The unit is chosen before the window is built, and period 223, located below, is one of that
    // unit's.
    DataModule_Library->SetEmpresa(2);
    m_window = new TF_ParametrosCusteio;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 223));
}

// The numbers 2 and 3 are the dispatcher's languages, with 1 for Portuguese. The expected lists
// hold the texts in the order of captions(), with the ampersand of a shortcut as part of the text.
void TestCostingTranslation::openWindowsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("beforeFirstShow");
    QTest::addColumn<QStringList>("expected");
    const QStringList spanish{QStringLiteral("Parámetros de Costeo"), QStringLiteral("Período"),
                              QStringLiteral("Vigencia"), QStringLiteral("Mes de Referencia"),
                              QStringLiteral("En&contra"), QStringLiteral("Parametrización de Unidades - Detalles"),
                              QStringLiteral("Líneas de Producción"), QStringLiteral("Faena"),
                              QStringLiteral("Mano de Obra"), QStringLiteral("Crédito ICMS"),
                              QStringLiteral("Flete"), QStringLiteral("Criterio de Prorrateo"),
                              QStringLiteral("&Salir"),
                              QStringLiteral("Formato de Importación de Referencia de Mercado"),
                              QStringLiteral("Gestión para la industria cárnica")};
    const QStringList english{QStringLiteral("Costing Parameters"), QStringLiteral("Period"),
                              QStringLiteral("Validity"), QStringLiteral("Reference Month"),
                              QStringLiteral("&Find"), QStringLiteral("Unit Parameters - Details"),
                              QStringLiteral("Production Lines"), QStringLiteral("Slaughter"),
                              QStringLiteral("Labour"), QStringLiteral("ICMS Credit"),
                              QStringLiteral("Freight"), QStringLiteral("Allocation Criterion"),
                              QStringLiteral("E&xit"), QStringLiteral("Market Reference Import Layout"),
                              QStringLiteral("Management for the meat industry")};
    QTest::newRow("Spanish") << 2 << false << spanish;
    QTest::newRow("English") << 3 << false << english;
    // The unit-period window builds its controls when first shown: then in
    // the language of that moment.
    QTest::newRow("English before the unit window is first shown") << 3 << true << english;
}

// Switches the language before or during the first showing of the unit-period window, compares the
// captions, then switches back and expects the Portuguese list again.
void TestCostingTranslation::openWindowsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(bool, beforeFirstShow);
    QFETCH(QStringList, expected);
    open();
    TF_ParametrosCusteioUnidadesDetalhe *unit = F_ParametrosCusteioUnidadesDetalhe;
    ui::LanguageDispatcher &dispatcher = *DataModule_Library->siLangDispatcher_Main;
    // Puts Portuguese back when the function ends, also after a failed check. This happens before
    // cleanup() deletes the data module that the dispatcher is reached through.
    const auto portugueseAtEnd = qScopeGuard([&dispatcher] { dispatcher.setActiveLanguage(1); });
    // Confirms the premise of the third row: the window object exists, but its grids have not been
    // built.
    QVERIFY(unit->findChildren<ui::DataGrid *>().isEmpty());
    if (beforeFirstShow)
        dispatcher.setActiveLanguage(language);

    bool checked = false;
    // AlteraRegistro below returns only when the unit-period window is hidden, so this is queued
    // first and runs from the event loop while that call waits. Capturing the locals by reference
    // works because the function cannot end before then.
    QTimer::singleShot(0, m_window, [&] {
        // Hiding the window is what lets AlteraRegistro return. A failed check leaves only this
        // lambda, so the guard is needed to keep the test from hanging there.
        const auto hideAtEnd = qScopeGuard([unit] { unit->hide(); });
        QTRY_VERIFY(unit->isVisible());
        // In the third row the window was built in English, so there is no Portuguese state to
        // compare first.
        if (!beforeFirstShow) {
            QCOMPARE(captions(*m_window, *unit), Portuguese);
            dispatcher.setActiveLanguage(language);
        }
        // Tries again while events are processed, because the texts may change only after the
        // switching call has returned.
        QTRY_COMPARE(captions(*m_window, *unit), expected);
        // Optional pictures, taken only when the variable names a directory. The row's name goes
        // into the file name, as in unidadesdetalhe-Spanish.png.
        if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty() && !beforeFirstShow) {
            QTest::qWait(50);   // let the layouts take the new texts
            unit->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/unidadesdetalhe-%1.png").arg(QTest::currentDataTag()));
        }
        dispatcher.setActiveLanguage(ui::LanguageDispatcher::Portuguese);
        QTRY_COMPARE(captions(*m_window, *unit), Portuguese);
        // Reached only if every check above has passed, since a failed one returns from the lambda
        // early.
        checked = true;
    });
    // Blocks until the window is hidden again; the queued checks run during this call.
    unit->AlteraRegistro(m_window->MainTable);
    // Catches the case where the queued checks did not run to their end.
    QVERIFY(checked);
}

// Breaks a rule of the period record while English is active, and expects the message in
// Portuguese all the same.
void TestCostingTranslation::periodRuleMessageStaysPortuguese()
{
    open();
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ui::LanguageDispatcher::English);
    // Restores the language even if one of the checks below ends the function.
    const auto backToPortuguese = qScopeGuard(
        [] { DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ui::LanguageDispatcher::Portuguese); });
    data::Query &periods = *m_window->MainTable;
    periods.edit();
    const QDate start = periods.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date();
    // One day before the start is the smallest violation: a period starting on the 1st would end
    // on the last day of the month before. The null time makes it midnight of that day.
    periods.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(start.addDays(-1), QTime()));
    // post() throws when the rule refuses the record. guarded() catches this, has the message
    // shown and returns false, so the test goes on.
    QVERIFY(!ui::guarded([&periods] { periods.post(); }));

    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().text,
             QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial do período!"));
    QCOMPARE(m_asked.first().caption, QStringLiteral("Error"));
    // The refused record is still being edited; cancelling drops the wrong end date before the
    // window is deleted.
    periods.cancel();
}

QTEST_MAIN(TestCostingTranslation)
#include "tst_costingtranslation.moc"
