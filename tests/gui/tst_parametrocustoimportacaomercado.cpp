// The market reference-price import over the main window's period 223 on the
// demo data: the question and the operation of each option, the rows it
// skips and converts, a code that no product has (the rows before it stay
// staged, nothing is merged), a sheet of titles only, answering No, a missing
// file, a failing merge, Conferir writing nothing, and the unit-period
// window's command.
#include "C_PesquisaGlobal5.h"
#include "FileDialog.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_ConferenciaImportacaoMercado.h"
#include "U_Datamodule_Library.h"
#include "U_ParametroCustoImportacaoMercado.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"
#include "Database.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

//! Runs act on the next modal window other than the given one, polling
//! without blocking (a dialog may process events while it is being built).
template <typename Act>
void whenModal(QWidget *over, Act act)
{
    // The window is the timer's parent and also the context of the connection, so a poll that
    // never finds a modal window ends with it.
    auto *poll = new QTimer(over);
    QObject::connect(poll, &QTimer::timeout, over, [over, act, poll] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == over || !modal->isVisible())
            return;
        // The timer stops before act runs, because act may open another modal window whose event
        // loop would fire it again. It is released with deleteLater since its own signal is still
        // being delivered.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}

void screenshot(QWidget *window, const QString &name)
{
    // Images are written only when the environment variable names a folder, so an ordinary run
    // leaves no files behind.
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

// Folds all prices of the period into one text ordered by product, so a single comparison before
// and after shows any added, removed or changed price.
const QString PricesOf223 = QStringLiteral(
    "select string_agg(id_produto || '=' || preco_unitario, ' ' order by id_produto)"
    "  from velqa_cst.base_custo_referencia where id_base_custo = 223");

} // namespace

// Drives the import dialog through its own buttons while hooks answer the message boxes and
// collect the errors. Two database sessions are in play: the module's, which does the import and
// holds the staged rows, and a second one that checks what was stored.
class TestImportacaoMercado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void importsWithEachOption_data();
    void importsWithEachOption();
    void unknownCodeStopsBeforeTheMerge_data();
    void unknownCodeStopsBeforeTheMerge();
    void titlesOnlyStillMerges();
    void demoSheetInEachFormat_data();
    void demoSheetInEachFormat();
    void refusalsTouchNothing_data();
    void refusalsTouchNothing();
    void failedMergeReachesTheErrorWindow();
    void checkWritesNothing();
    void chooserAndCommand();

private:
    //! A sheet file of the given lines (';' between cells).
    QString sheetFile(const QStringList &lines)
    {
        // The counter gives each sheet a name of its own, so a test never reads the sheet of an
        // earlier one.
        const QString path = m_dir.filePath(QStringLiteral("planilha%1.csv").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(lines.join(u'\n').toUtf8() + '\n');
        return path;
    }
    std::unique_ptr<TF_ParametroCustoImportacaoMercado> dialog(const QString &path)
    {
        // The dialog is shown without a modal loop, so a click on Importar returns when the import
        // is over. The unique_ptr deletes it at the end of the test, before cleanup deletes its
        // parent m_main.
        auto d = std::make_unique<TF_ParametroCustoImportacaoMercado>(m_main);
        d->show();
        d->ed_Arquivo->setText(path);
        return d;
    }
    //! The module session's staged rows (the staging is private to each session).
    QString staged() const
    {
        // string_agg gives null when there are no rows, and coalesce turns that into an empty
        // text. The query has to use m_db, because another session would not see these rows.
        return scalar(m_db, QStringLiteral("select coalesce(string_agg(id_produto || '=' || preco_unitario, ' '),"
                                           " '') from velqa_cst.base_custo_referencia_tmp"))
            .toString();
    }
    // Reads through the second session, which sees only committed data, so a merge left
    // uncommitted would not pass as stored.
    QVariant stored(const QString &sql) const { return scalar(m_checker, sql); }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const auto &request : m_asked)
            texts << request.text;
        return texts;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    QSqlDatabase m_db;
    QSqlDatabase m_checker;
    TF_ParametrosCusteio *m_main = nullptr;
    QList<ui::MessageBox::Request> m_asked;
    // The reply to Yes/No questions. Other boxes are answered with OK, and a test sets this before
    // it clicks.
    int m_answer = ui::mrYes;
    QStringList m_errors;
};

void TestImportacaoMercado::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
}

void TestImportacaoMercado::init()
{
    // Each data row gets its own database, so merged prices, emptied periods and the failing
    // trigger do not reach the next one.
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    m_asked.clear();
    m_errors.clear();
    m_answer = ui::mrYes;
    // Message boxes are recorded and answered here instead of being shown, so no test waits for a
    // user.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return request.buttons == ui::MessageBox::YesNo ? m_answer : int(ui::mrOk);
    });
    // Errors that reach the application's handler are collected as text. Most tests end by
    // checking that the list is empty.
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    DataModule_Library->SetEmpresa(2);
    m_main = new TF_ParametrosCusteio;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // The import works on the current record of MainTable, so this choice decides which period
    // receives the prices.
    QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 223.0));
}

void TestImportacaoMercado::cleanup()
{
    // Teardown runs against the order of init: the windows go first and the data module they work
    // with goes last.
    delete m_main;
    m_main = nullptr;
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    ui::MessageBox::setAnswerer({});
    ui::FileDialog::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    // Both handles are released before the drop, because PostgreSQL does not drop a database that
    // still has sessions connected.
    m_db = m_checker = QSqlDatabase();
    TestDatabase::dropAll();
}

void TestImportacaoMercado::importsWithEachOption_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("pricesAfter");

    // 'A' keeps the period's other 58 prices and adds product 5; 'S' keeps only the sheet's.
    QTest::newRow("Atualizar (A)") << false << QStringLiteral("Confirma a Atualização da Planinha?") << 61;
    QTest::newRow("Sobrepor (S)") << true << QStringLiteral("Confirma a Sobreposição da Planinha?") << 3;
}

void TestImportacaoMercado::importsWithEachOption()
{
    QFETCH(bool, overwrite);
    QFETCH(QString, question);
    QFETCH(int, pricesAfter);

    // Of the six data rows three are staged. The empty code, the code in letters and the code 0
    // are passed over without a message.
    const QString path = sheetFile({
        QStringLiteral("CODIGO;PRODUTO;PRECO"),
        QStringLiteral("100001;Pernil;12,50"),   // a price typed with the user's decimal comma
        QStringLiteral(";sem código;1,00"),      // skipped without a message
        QStringLiteral("abc;código em texto;2,00"),
        QStringLiteral("0;código zero;3,00"),
        QStringLiteral("100005;preço em texto;abc"), // staged as 0
        QStringLiteral(" 100003 ;código com brancos;9,50"),
    });
    auto d = dialog(path);
    // Atualizar is the option set when the dialog opens, so the one that deletes prices has to be
    // chosen on purpose.
    QVERIFY(d->RbAtualizar->isChecked());
    (overwrite ? d->RbSobrepor : d->RbAtualizar)->setChecked(true);
    d->btnImportar->click();

    QCOMPARE(askedTexts(), QStringList{question});
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Question);
    QCOMPARE(m_asked.first().buttons, ui::MessageBox::YesNo);
    QVERIFY(!d->isVisible());
    // The staged rows are still there after the merge. The price in letters became 0, and the
    // blanks around 100003 did not prevent the match.
    QCOMPARE(staged(), QStringLiteral("1=12.5000 5=0.0000 3=9.5000"));
    // With A the total is 58 untouched prices, products 1 and 3 replaced and product 5 added, so
    // 61. With S only the three from the sheet remain.
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_referencia where id_base_custo = 223"))
                 .toInt(),
             pricesAfter);
    QCOMPARE(stored(QStringLiteral("select preco_unitario from velqa_cst.base_custo_referencia"
                                   " where id_base_custo = 223 and id_produto = 1"))
                 .toDouble(),
             12.5);
    // The price staged as 0 is merged like any other; it does not mean that the row is left out.
    QCOMPARE(stored(QStringLiteral("select preco_unitario from velqa_cst.base_custo_referencia"
                                   " where id_base_custo = 223 and id_produto = 5"))
                 .toDouble(),
             0.0);
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestImportacaoMercado::unknownCodeStopsBeforeTheMerge_data()
{
    QTest::addColumn<QStringList>("lines");

    const QStringList rows{QStringLiteral("CODIGO;PRODUTO;PRECO"), QStringLiteral("100001;Pernil;12,50"),
                           QStringLiteral("100002;Paleta;13,50"), QStringLiteral("999999;não existe;1,00"),
                           QStringLiteral("100051;Paleta Suína;14,00")};
    QTest::newRow("used range at A1") << rows;
    // Row and column numbers count from the used range: here it starts at B2.
    QStringList shifted{QString()};
    // The empty first line and the leading separator move every cell one row down and one column
    // to the right.
    for (const QString &row : rows)
        shifted << u';' + row;
    QTest::newRow("used range at B2") << shifted;
}

void TestImportacaoMercado::unknownCodeStopsBeforeTheMerge()
{
    QFETCH(QStringList, lines);

    const QVariant before = stored(PricesOf223);
    auto d = dialog(sheetFile(lines));
    d->btnImportar->click();

    QCOMPARE(askedTexts(), (QStringList{QStringLiteral("Confirma a Atualização da Planinha?"),
                                        QStringLiteral("Produto da linha 4 não cadastrado no sistema! Verifique!")}));
    QCOMPARE(m_asked.last().icon, ui::MessageBox::Error);
    QVERIFY(!d->isVisible());
    // The two rows read before the unknown code stay staged. Product 100051 comes after it and is
    // never reached.
    QCOMPARE(staged(), QStringLiteral("1=12.5000 2=13.5000"));
    QCOMPARE(stored(PricesOf223), before);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestImportacaoMercado::titlesOnlyStillMerges()
{
    // Rows staged by an earlier import are emptied first.
    exec(m_db, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (1, 1)"));
    auto d = dialog(sheetFile({QStringLiteral("CODIGO;PRODUTO;PRECO")}));
    d->RbSobrepor->setChecked(true);
    d->btnImportar->click();

    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Confirma a Sobreposição da Planinha?")});
    QVERIFY(!d->isVisible());
    // The row put in by hand is gone although the sheet had none to replace it, so the emptying
    // does not depend on finding data rows.
    QCOMPARE(staged(), QString());
    // The merge ran with 'S': the period has no prices left.
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_referencia where id_base_custo = 223"))
                 .toInt(),
             0);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestImportacaoMercado::demoSheetInEachFormat_data()
{
    QTest::addColumn<QString>("file");
    // The four files should hold the same sheet, since each of them is compared with the prices of
    // the csv one.
    for (const char *format : {"csv", "xls", "xlsx", "ods"})
        QTest::newRow(format) << QStringLiteral(VELQA_SOURCE_DIR "/db/demo/precos_referencia.") + QLatin1String(format);
}

void TestImportacaoMercado::demoSheetInEachFormat()
{
    QFETCH(QString, file);

    // The demo sheet raises period 224's 60 prices by 4% and adds 30 products.
    QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 224.0));
    auto d = dialog(file);
    d->btnImportar->click();

    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Confirma a Atualização da Planinha?")});
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // Every price of the sheet, as its csv form lists them, and no other.
    QFile csv(QStringLiteral(VELQA_SOURCE_DIR "/db/demo/precos_referencia.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // mid(1) drops the title row, leaving one line for each product.
    QStringList expected = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts).mid(1);
    for (QString &line : expected) {
        const QStringList cells = line.split(u';');
        // Reads the price with the decimal comma and writes it with a point and two decimals, the
        // same form the query below returns.
        line = cells[0] + u'=' + QString::number(QLocale().toDouble(cells[2]), 'f', 2);
    }
    // Both lists are sorted as text, so the order of the rows in the sheet does not matter.
    expected.sort();
    QSqlQuery q(m_checker);
    QVERIFY(q.exec(QStringLiteral("select p.codigo_produto || '=' || round(r.preco_unitario, 2)"
                                  "  from velqa_cst.base_custo_referencia r"
                                  "  join velqa_ven.produto p on p.sequencial_produto = r.id_produto"
                                  " where r.id_base_custo = 224 order by 1")));
    QStringList prices;
    while (q.next())
        prices << q.value(0).toString();
    // The 60 prices of the period plus 30 new products. The fixed count also keeps a shortened csv
    // from passing just because both sides shrank.
    QCOMPARE(expected.size(), 90);
    QCOMPARE(prices, expected);
}

void TestImportacaoMercado::refusalsTouchNothing_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");

    // The file is looked for before the question is asked, so the only message is the missing file
    // and the Yes set here is never used.
    QTest::newRow("no file at the path") << false << int(ui::mrYes)
                                         << QStringList{QStringLiteral("Planilha não encontrada!")};
    QTest::newRow("answered No") << true << int(ui::mrNo)
                                 << QStringList{QStringLiteral("Confirma a Atualização da Planinha?")};
}

void TestImportacaoMercado::refusalsTouchNothing()
{
    QFETCH(bool, fileExists);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);

    m_answer = answer;
    // A row staged beforehand shows whether a refused import empties the staging. It must still be
    // there at the end.
    exec(m_db, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (1, 1)"));
    const QVariant before = stored(PricesOf223);
    const QString path = fileExists ? sheetFile({QStringLiteral("CODIGO;PRODUTO;PRECO"),
                                                 QStringLiteral("100001;Pernil;12,50")})
                                    : m_dir.filePath(QStringLiteral("nao-existe.xls"));
    auto d = dialog(path);
    QApplication::setActiveWindow(d.get());
    // The focus starts on another control, so the check after No can tell that the dialog moved it
    // back to the path.
    d->RbAtualizar->setFocus();
    d->btnImportar->click();

    QCOMPARE(askedTexts(), messages);
    QVERIFY(d->isVisible());
    if (answer == ui::mrNo)
        QCOMPARE(d->focusWidget(), d->ed_Arquivo);
    QCOMPARE(staged(), QStringLiteral("1=1.0000"));
    QCOMPARE(stored(PricesOf223), before);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestImportacaoMercado::failedMergeReachesTheErrorWindow()
{
    // The function and its trigger are created through the second session. The trigger fires on
    // updates, and product 1 already has a price in period 223, so merging the sheet's single row
    // runs into it.
    exec(m_checker, QStringLiteral("create function public.falha_teste() returns trigger language plpgsql as"
                                   " $$ begin raise exception 'preço recusado pelo teste'; end $$"));
    exec(m_checker, QStringLiteral("create trigger tg_falha before update on velqa_cst.base_custo_referencia"
                                   " for each row execute function public.falha_teste()"));
    const QVariant before = stored(PricesOf223);
    auto d = dialog(sheetFile({QStringLiteral("CODIGO;PRODUTO;PRECO"), QStringLiteral("100001;Pernil;12,50")}));
    d->btnImportar->click();

    // The dialog closes although the merge failed, and the message raised by the database arrives
    // through the error hook.
    QVERIFY(!d->isVisible());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(QStringLiteral("preço recusado pelo teste")), qPrintable(m_errors.first()));
    QCOMPARE(stored(PricesOf223), before);
    // The staged rows stay until the next import.
    QCOMPARE(staged(), QStringLiteral("1=12.5000"));
    // The failed merge must not leave its transaction open, or later work in the same session
    // would fall inside it.
    QVERIFY(!DataModule_Library->Database1->inTransaction());
}

void TestImportacaoMercado::checkWritesNothing()
{
    exec(m_db, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (1, 1)"));
    const QVariant before = stored(PricesOf223);
    auto d = dialog(sheetFile({
        QStringLiteral("CODIGO;PRODUTO;PRECO"),
        QStringLiteral("100001;Pernil;7,00"),
        QStringLiteral("999998;não existe;1,00"),
        QStringLiteral(";sem código;1,00"),
        QStringLiteral("100002;Paleta;x"),
        QStringLiteral("100005;novo;5,25"),
        QStringLiteral("100001;Pernil de novo;8,10"),
        QStringLiteral("999999;também não existe;1,00"),
    }));
    d->RbSobrepor->setChecked(true);
    // This has to be set up before the click on Conferir, which does not return until the check
    // window is closed.
    whenModal(d.get(), [](QWidget *modal) {
        auto *check = qobject_cast<TF_ConferenciaImportacaoMercado *>(modal);
        QVERIFY(check);
        QTableWidget *imported = check->grdImportadas;
        const auto text = [](QTableWidget *grid, int row, int column) { return grid->item(row, column)->text(); };
        // Product 1 counts once, with the price of its last row; product 2's text price becomes 0.
        QCOMPARE(imported->rowCount(), 3);
        QCOMPARE(text(imported, 0, 0), QStringLiteral("5"));
        QCOMPARE(text(imported, 0, 3), QStringLiteral("7,95"));
        QCOMPARE(text(imported, 0, 4), QStringLiteral("0,00"));
        QCOMPARE(text(imported, 0, 5), QStringLiteral("-7,95"));
        QCOMPARE(text(imported, 1, 1), QStringLiteral("100005"));
        // Product 100005 has no price in the period yet, so the current price is left blank
        // instead of showing zero.
        QVERIFY(text(imported, 1, 3).isEmpty());
        QCOMPARE(text(imported, 2, 0), QStringLiteral("7"));
        QCOMPARE(text(imported, 2, 2), QStringLiteral("Pernil Suíno sem Osso Congelado"));
        QCOMPARE(text(imported, 2, 3), QStringLiteral("7,10"));
        QCOMPARE(text(imported, 2, 4), QStringLiteral("8,10"));
        QCOMPARE(text(imported, 2, 5), QStringLiteral("1,00"));
        QTableWidget *skipped = check->grdIgnoradas;
        QCOMPARE(skipped->rowCount(), 2);
        QCOMPARE(text(skipped, 0, 0) + u' ' + text(skipped, 0, 2),
                 QStringLiteral("2 Produto repetido: vale o preço da linha 7"));
        QCOMPARE(text(skipped, 1, 0) + u' ' + text(skipped, 1, 2), QStringLiteral("4 Código vazio"));
        // Every unknown code, not just the first.
        QTableWidget *unknown = check->grdNaoCadastrados;
        QCOMPARE(unknown->rowCount(), 2);
        QCOMPARE(text(unknown, 0, 1) + u' ' + text(unknown, 1, 1), QStringLiteral("999998 999999"));
        // The unknown codes are the page in front, since they are what would stop the import.
        QCOMPARE(check->pgConferencia->currentWidget(), unknown);
        QVERIFY2(check->lblResumo->text().contains(QStringLiteral("pararia na linha 3")),
                 qPrintable(check->lblResumo->text()));
        // Of the 60 prices in the period, products 1 and 2 are in the sheet, so overwriting would
        // remove the other 58. Product 5 is new and does not count.
        QVERIFY2(check->lblResumo->text().contains(QStringLiteral("Sobrepor apagaria 58 preços")),
                 qPrintable(check->lblResumo->text()));
        screenshot(check, QStringLiteral("conferencia"));
        check->B_Sair->click();
    });
    d->btnConferir->click();

    QVERIFY(askedTexts().isEmpty());
    QVERIFY(d->isVisible());
    // The row staged beforehand is untouched: the check does not use the session's staging to work
    // out its result.
    QCOMPARE(staged(), QStringLiteral("1=1.0000"));
    QCOMPARE(stored(PricesOf223), before);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestImportacaoMercado::chooserAndCommand()
{
    QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 223.0));
    TF_ParametrosCusteioUnidadesDetalhe *window = F_ParametrosCusteioUnidadesDetalhe;
    // AlteraRegistro at the end blocks while its window is open, so the steps inside are set up
    // first, from the outside in. Each one closes its own window, which lets the call below it
    // return.
    whenModal(m_main, [&](QWidget *) {
        // The import command opens the dialog over the unit-period window.
        whenModal(window, [&](QWidget *modal) {
            auto *d = qobject_cast<TF_ParametroCustoImportacaoMercado *>(modal);
            QVERIFY(d);
            // The dialog belongs to the window it was opened from, not to the main window.
            QCOMPARE(d->parent(), window);
            QCOMPARE(d->windowTitle(), QStringLiteral("Importação Referência Mercado"));
            screenshot(d, QStringLiteral("importacaomercado"));

            QList<ui::FileDialog::Request> asked;
            ui::FileDialog::setAnswerer([&](const ui::FileDialog::Request &request) {
                asked << request;
                return m_dir.filePath(QStringLiteral("precos.xls"));
            });
            d->SpeedButton1->click();
            QCOMPARE(asked.size(), 1);
            // Filters are separated by two semicolons, as Qt writes them. The first is the one
            // offered by default and the last accepts any file.
            const QStringList filters = asked.first().filter.split(QStringLiteral(";;"));
            QCOMPARE(filters.first(), QStringLiteral("*.xls (*.xls)"));
            QCOMPARE(filters.last(), QStringLiteral("*.* (*)"));
            QVERIFY(filters.contains(QStringLiteral("*.xlsx (*.xlsx)")));
            QVERIFY(filters.contains(QStringLiteral("*.ods (*.ods)")));
            // The chosen path goes into the edit as it is. No such file was created, so choosing
            // does not check that it exists.
            QCOMPARE(d->ed_Arquivo->text(), m_dir.filePath(QStringLiteral("precos.xls")));
            // Closing the dialog lets the click on btnImportar return, and only then can the
            // window itself be closed.
            d->B_Sair->click();
        });
        window->pgOutrosParametros->setCurrentWidget(window->TabSheet3);
        window->btnImportar->click();
        window->B_Sair->click();
    });
    window->AlteraRegistro(m_main->MainTable);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

QTEST_MAIN(TestImportacaoMercado)
#include "tst_parametrocustoimportacaomercado.moc"
