// The main window at scale: creating it, showing it and painting its period
// list on the scale data's head office 1, once with the periods as loaded
// (5,000 and the demo's) and once with four times as many (the loaded units
// copied three times under new codes, removed again at the end). Each run is
// paired with the statements the window sent, replayed bare on the same
// connection: the window may cost at most 1.3 times its SQL alone.

#include "BenchSupport.h"

#include "Database.h"
#include "DataGrid.h"
#include "GridView.h"
#include "U_Datamodule_Library.h"
#include "U_ParametrosCusteio.h"

#include <QApplication>
#include <QLocale>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr int runs = 5;

//! Notes the first paint of the period list's rows.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget *viewport) : m_viewport(viewport) { viewport->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    QWidget *m_viewport;
};

//! Seconds from creating the window to the first paint of its period list.
double created = 0;   // seconds the last window took to construct

double openWindow(int expectedRows, QStringList *sent = nullptr)
{
    bench::StatementLog log;
    const bench::Stopwatch watch;
    auto *window = new TF_ParametrosCusteio;
    created = watch.seconds();
    FirstPaint paint(window->cxGrid1DBBandedTableView1->view()->viewport());
    window->show();
    while (!paint.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double seconds = watch.seconds();
    if (window->MainTable->recordCount() != expectedRows) {
        std::fprintf(stderr, "bench: the window lists %d periods, not %d\n", window->MainTable->recordCount(),
                     expectedRows);
        std::exit(1);
    }
    if (sent)
        *sent = log.statements();
    delete window;
    QCoreApplication::processEvents();
    return seconds;
}

int periodsOfHeadOffice1(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("select count(*) from velqa_cst.base_custo b join velqa_fis.filial f "
                          "on f.codigo_filial = b.id_unidade and f.codigo_empresa = 1 and f.ativo = 1 and f.coligada = 0"));
    q.next();
    return q.value(0).toInt();
}

void measure(QSqlDatabase &db, double limit)
{
    const int periods = periodsOfHeadOffice1(db);
    QStringList statements;
    openWindow(periods, &statements);   // warms the server's caches and records the statements
    const auto pairs = bench::paired(
        runs, [&] { return bench::replay(db, statements); }, [&] { return openWindow(periods); });
    const QByteArray name = "mainwindow_" + QByteArray::number(periods) + "_periods";
    bench::figure(name + "_sql", bench::medianBaseline(pairs), "s");
    bench::figure(name + "_construction", created, "s");
    bench::target(name, bench::medianSubject(pairs), "s", limit, 3, "open + first paint");
    bench::target(name + "_vs_sql", bench::medianRatio(pairs), "x", 1.3, 2, "median of paired runs");
}

//! Three more copies of the scale units 1001-1200 (their periods and cost
//! calculations) as units 1201-1800 of head office 1; period keys move by a
//! million per copy.
void quadruple(QSqlDatabase &db)
{
    const QString copies = QStringLiteral(
        "create temp table bench_copia as"
        " select u.id_unidade as original, u.id_unidade + 200 * c as unidade, c"
        " from velqa_cst.unidade u cross join generate_series(1, 3) c where u.id_unidade between 1001 and 1200");
    bench::exec(db, copies);
    const char *statements[] = {
        "insert into velqa_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cidade, uf, usa_plano_contas_espelho)"
        " select k.unidade, 'Velqa Alimentos S.A. - Unidade ' || k.unidade, 'Velqa ' || k.unidade, e.cidade, e.uf,"
        " e.usa_plano_contas_espelho from bench_copia k join velqa_fis.empresa e on e.codigo_empresa = k.original",
        "insert into velqa_fis.filial (codigo_empresa, codigo_empresa_filial, codigo_filial, ativo, coligada)"
        " select 1, unidade, unidade, 1, 0 from bench_copia",
        "insert into velqa_cst.unidade (id_unidade, codigo_unidade, descricao, u_abate_suino, u_abate_bovino,"
        " u_industrializado, u_revenda) select k.unidade, k.unidade, 'Unidade ' || k.unidade, u.u_abate_suino,"
        " u.u_abate_bovino, u.u_industrializado, u.u_revenda from bench_copia k join velqa_cst.unidade u"
        " on u.id_unidade = k.original",
        "insert into velqa_cst.parametros (id_unidade, aproveitamento, aproveitamento_rateio, preco_medio_metodo,"
        " data_inicio_sistema) select k.unidade, p.aproveitamento, p.aproveitamento_rateio, p.preco_medio_metodo,"
        " p.data_inicio_sistema from bench_copia k join velqa_cst.parametros p on p.id_unidade = k.original",
        "insert into velqa_cst.base_custo select (jsonb_populate_record(b, jsonb_build_object("
        " 'id_base_custo', b.id_base_custo + 1000000 * k.c, 'id_unidade', k.unidade))).*"
        " from bench_copia k join velqa_cst.base_custo b on b.id_unidade = k.original",
        "insert into velqa_cst.custeio (id_custeio, id_unidade, data_custeio, data_geracao, usuario_geracao,"
        " data_fechamento, usuario_fechamento, quantidade_kg, custo_total)"
        " select nextval('velqa_cst.sq_custeio'), k.unidade, c.data_custeio, c.data_geracao, c.usuario_geracao,"
        " c.data_fechamento, c.usuario_fechamento, c.quantidade_kg, c.custo_total"
        " from bench_copia k join velqa_cst.custeio c on c.id_unidade = k.original",
    };
    for (const char *sql : statements)
        bench::exec(db, QString::fromUtf8(sql));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QSqlDatabase db = bench::connect();
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(db);
    DataModule_Library->SetEmpresa(2);   // a branch of head office 1, which the window preselects

    measure(db, 0.4);

    quadruple(db);
    bench::exec(db, QStringLiteral("vacuum analyze velqa_cst.base_custo, velqa_cst.custeio, velqa_cst.unidade, "
                                   "velqa_cst.parametros, velqa_fis.empresa, velqa_fis.filial"));
    measure(db, 1.2);

    for (const char *sql : {"delete from velqa_cst.custeio where id_unidade in (select unidade from bench_copia)",
                            "delete from velqa_cst.base_custo where id_unidade in (select unidade from bench_copia)",
                            "delete from velqa_cst.parametros where id_unidade in (select unidade from bench_copia)",
                            "delete from velqa_cst.unidade where id_unidade in (select unidade from bench_copia)",
                            "delete from velqa_fis.filial where codigo_filial in (select unidade from bench_copia)",
                            "delete from velqa_fis.empresa where codigo_empresa in (select unidade from bench_copia)"})
        bench::exec(db, QString::fromUtf8(sql));
    delete DataModule_Library;
    DataModule_Library = nullptr;
    return 0;
}
