/*
 * Lists the costing periods of a parent company and its branches and keeps the dates of
 * neighbouring periods consistent when one is saved. The company combo moves the cursor of
 * Q_Empresa, and B_LocalizaClick() binds the company under that cursor to MainTable and reopens
 * it. Editing and deleting are handed to a detail dialog that works on the same MainTable, whose
 * insert and post hooks lead back here to assign the key and check the dates. Other windows reach
 * the current period through the global F_ParametrosCusteio.
 */
#include "U_ParametrosCusteio.h"

#include "DataGrid.h"
#include "DataSource.h"
#include "DbLookupComboBox.h"
#include "Field.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"
#include "U_ParametrosCusteioDetalhesGrupo.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"
#include "U_VELQA.h"
#include "UpdateSql.h"

#include <QEvent>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Set first thing in the constructor and cleared in the destructor. Users must test it for null,
// as the price import does.
TF_ParametrosCusteio *F_ParametrosCusteio = nullptr;
// Created in FormCreate() and deleted with the main window, so it is valid only while that window
// exists.
TF_ParametrosCusteioUnidadesDetalhe *F_ParametrosCusteioUnidadesDetalhe = nullptr;

namespace {

//! The period columns written back to BASE_CUSTO (the computation stamp is never written).
const QStringList kBaseCustoColumns = {
    QStringLiteral("ID_BASE_CUSTO"), QStringLiteral("ID_UNIDADE"), QStringLiteral("ID_UNIDADE_ABATE"),
    QStringLiteral("PERIODO"), QStringLiteral("DIAS_PRODUCAO"), QStringLiteral("MOD_ABATE"),
    QStringLiteral("CIF_ABATE"), QStringLiteral("MOD_MIUDOS"), QStringLiteral("CIF_MIUDOS"),
    QStringLiteral("MOD_DESOSSA"), QStringLiteral("CIF_DESOSSA"), QStringLiteral("FRETE"),
    QStringLiteral("FRETE_EXPORTACAO"), QStringLiteral("DESPESA_EXPORTACAO"), QStringLiteral("ADMINISTRATIVO"),
    QStringLiteral("MARGEM_SEGURANCA"), QStringLiteral("FRETE_COMPRA"), QStringLiteral("COMISSAO_COMPRA"),
    QStringLiteral("APROVEITAMENTO_ABATE"), QStringLiteral("APROVEITAMENTO_DESOSSA"),
    QStringLiteral("RASTREABILIDADE"), QStringLiteral("MOD_TENDAL"), QStringLiteral("CIF_TENDAL"),
    QStringLiteral("MOD_SUBPRODUTO"), QStringLiteral("CIF_SUBPRODUTO"), QStringLiteral("SEGURO_CARGA"),
    QStringLiteral("PROCESSO_EXPORTACAO"), QStringLiteral("DATA_INICIAL"), QStringLiteral("DATA_FINAL"),
    QStringLiteral("MOD_INDUSTRIALIZADO"), QStringLiteral("CIF_INDUSTRIALIZADO"),
    QStringLiteral("PRECO_MEDIO_INICIAL"), QStringLiteral("PRECO_MEDIO_FINAL"), QStringLiteral("MOD_REVENDA"),
    QStringLiteral("CIF_REVENDA"), QStringLiteral("CRITERIO_MP"), QStringLiteral("CRITERIO_MOD"),
    QStringLiteral("CRITERIO_CIF"), QStringLiteral("CRITERIO_DATA_OP"), QStringLiteral("CRITERIO_RATEIO"),
    QStringLiteral("CRITERIO_RECEITA"), QStringLiteral("CRITERIO_MIUDOS"),
    QStringLiteral("CRITERIO_APURACAO_ABATE"), QStringLiteral("VALIDACAO_ACERTO_PENDENTE"),
    QStringLiteral("MODO_CUSTO_INDIRETO"), QStringLiteral("DIAS_PRODUCAO_ABATE"),
    QStringLiteral("DIAS_PRODUCAO_REVENDA"), QStringLiteral("EXIBE_RENDIMENTO_ABATE"),
    QStringLiteral("CUSTO_EMBALAGEM"), QStringLiteral("TIPO_FECHAMENTO"),
};

//! The rate fields shown with two decimals.
const QStringList kRateFields = {
    QStringLiteral("MOD_ABATE"), QStringLiteral("CIF_ABATE"), QStringLiteral("MOD_MIUDOS"),
    QStringLiteral("CIF_MIUDOS"), QStringLiteral("MOD_DESOSSA"), QStringLiteral("CIF_DESOSSA"),
    QStringLiteral("FRETE"), QStringLiteral("FRETE_EXPORTACAO"), QStringLiteral("DESPESA_EXPORTACAO"),
    QStringLiteral("ADMINISTRATIVO"), QStringLiteral("MARGEM_SEGURANCA"), QStringLiteral("FRETE_COMPRA"),
    QStringLiteral("COMISSAO_COMPRA"), QStringLiteral("APROVEITAMENTO_ABATE"),
    QStringLiteral("APROVEITAMENTO_DESOSSA"), QStringLiteral("RASTREABILIDADE"), QStringLiteral("MOD_TENDAL"),
    QStringLiteral("CIF_TENDAL"), QStringLiteral("MOD_SUBPRODUTO"), QStringLiteral("CIF_SUBPRODUTO"),
    QStringLiteral("SEGURO_CARGA"), QStringLiteral("PROCESSO_EXPORTACAO"), QStringLiteral("MOD_INDUSTRIALIZADO"),
    QStringLiteral("CIF_INDUSTRIALIZADO"), QStringLiteral("MOD_REVENDA"), QStringLiteral("CIF_REVENDA"),
    QStringLiteral("CRITERIO_MP"), QStringLiteral("CRITERIO_MOD"), QStringLiteral("CRITERIO_CIF"),
};

// Drops the time of day. Used for the dates quoted in messages.
QString shortDate(const QVariant &value)
{
    return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

//! Another open period of the unit (no end date), other than this row.
void findOtherOpenPeriod(data::Query &query, const data::Query &period)
{
    // The caller's query is opened here and left on its first row; an empty result means that no
    // other period is open. The period's own key is excluded because, while its end date is being
    // changed, its stored row may still be the open one.
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql({
        QStringLiteral("select b.data_inicial, b.id_base_custo"),
        QStringLiteral("  from VELQA_CST.BASE_CUSTO b"),
        QStringLiteral(" inner join VELQA_CST.UNIDADE u on u.id_unidade = b.id_unidade"),
        QStringLiteral(" inner join VELQA_CST.PARAMETROS p on u.id_unidade = p.id_unidade"),
        QStringLiteral(" where b.data_final is null"),
        QStringLiteral("   and b.id_base_custo <> :id_base_custo"),
        QStringLiteral("   and b.id_unidade = :id_unidade"),
    });
    // Both values come from the row being edited, so the period query must be positioned on that
    // row.
    query.paramByName(QStringLiteral("id_base_custo"))
        .setAsFloat(period.fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat());
    query.paramByName(QStringLiteral("id_unidade"))
        .setAsFloat(period.fieldByName(QStringLiteral("ID_UNIDADE")).asFloat());
    query.open();
}

} // namespace

// The global pointer is set before anything is built, so code run during construction can already
// use it. Queries come before controls because the combo and the grid bind to data sources, and
// retranslate() comes after both build steps because it sets texts on the finished pages.
TF_ParametrosCusteio::TF_ParametrosCusteio(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    F_ParametrosCusteio = this;
    setObjectName(QStringLiteral("F_ParametrosCusteio"));
    buildQueries();
    buildGroupQueries();
    buildControls();
    buildGroupPages();
    retranslate();
    setClientSize(934, 650);
    // Called from the constructor, so this class's version runs and creates the two detail
    // dialogs.
    FormCreate();
}

// The order matters: handlers are ended first, then the table is closed while the fields and
// dialogs it may notify still exist, and only then are the dialogs deleted.
TF_ParametrosCusteio::~TF_ParametrosCusteio()
{
    ui::endHandlers(this);
    // Closing a dataset can throw, and an exception leaving a destructor would end the program,
    // hence the guard.
    ui::guarded([this] { MainTable->close(); });
    // These dialogs are children of this window and Qt would delete them anyway, but only in the
    // base destructor, after this class's members are gone. Deleting them here also lets the
    // globals be nulled; Qt removes a deleted child from its parent, so nothing is freed twice.
    delete F_ParametrosCusteioUnidadesDetalhe;
    F_ParametrosCusteioUnidadesDetalhe = nullptr;
    delete F_ParametrosCusteioDetalhesGrupo;
    F_ParametrosCusteioDetalhesGrupo = nullptr;
    // The test keeps the pointer intact if another instance has taken it over in the meantime.
    if (F_ParametrosCusteio == this)
        F_ParametrosCusteio = nullptr;
}

// Prepares statements and hooks without opening anything; FormShow() opens the company list, and
// B_LocalizaClick() opens the periods.
void TF_ParametrosCusteio::buildQueries()
{
    Q_Empresa = new data::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    // Offers only companies that are not the branch of a different company through a FILIAL row
    // with COLIGADA = 0. The code is selected twice: the quoted name is the combo's key field,
    // while CODIGO_EMPRESA is what locate() and the period query use.
    Q_Empresa->setSql({
        QStringLiteral("select e.CODIGO_EMPRESA \"Codigo Empresa\","),
        QStringLiteral("       e.RAZAO_SOCIAL \"Razão Social\","),
        QStringLiteral("       e.CODIGO_EMPRESA || ' - ' || e.RAZAO_SOCIAL EMPRESA,"),
        QStringLiteral("       e.USA_PLANO_CONTAS_ESPELHO,"),
        QStringLiteral("       e.CODIGO_EMPRESA"),
        QStringLiteral("  from VELQA_FIS.EMPRESA e"),
        QStringLiteral(" where not exists (select 1 from VELQA_FIS.FILIAL f"),
        QStringLiteral("                    where f.CODIGO_EMPRESA_FILIAL = e.CODIGO_EMPRESA"),
        QStringLiteral("                      and f.CODIGO_EMPRESA <> f.CODIGO_EMPRESA_FILIAL"),
        QStringLiteral("                      and f.COLIGADA = 0)"),
    });
    DSEmpresa = new data::DataSource(Q_Empresa, this);
    DSEmpresa->setObjectName(QStringLiteral("DSEmpresa"));

    // The written columns get the prefix b. because names such as ID_UNIDADE also exist in the
    // joined tables. Reusing the list keeps the columns read and the columns saved the same.
    QStringList columns;
    for (const QString &column : kBaseCustoColumns)
        columns << QStringLiteral("b.") + column;
    // These come from joins or calculations, or are the computation stamp. They can be read from
    // MainTable but are not in the list given to UPD_MainTable, so changes to them are not saved.
    columns << QStringLiteral("b.DATA_APURACAO") << QStringLiteral("b.USUARIO_APURACAO")
            << QStringLiteral("p.ID_PRODUTO_SEBO") << QStringLiteral("p.ID_PRODUTO_OSSO")
            << QStringLiteral("p.APROVEITAMENTO") << QStringLiteral("p.APROVEITAMENTO_RATEIO")
            << QStringLiteral("p.PRECO_MEDIO_METODO") << QStringLiteral("p.DATA_INICIO_SISTEMA")
            << QStringLiteral("p.ANALISE_CONDENACOES") << QStringLiteral("u.DESCRICAO DESCRICAO_UNIDADE")
            << QStringLiteral("u.TNSNAMES") << QStringLiteral("u.DBLINK") << QStringLiteral("u.U_ABATE_SUINO")
            << QStringLiteral("u.U_ABATE_BOVINO") << QStringLiteral("u.U_INDUSTRIALIZADO")
            << QStringLiteral("u.U_REVENDA") << QStringLiteral("emp_f.RAZAO_SOCIAL")
            << QStringLiteral("trunc(b.DATA_INICIAL, 'MM') DATA_INICIAL_MES")
            << QStringLiteral("custeios.GERADOS QUANTIDADE_GERADOS")
            << QStringLiteral("custeios.FECHADOS QUANTIDADE_FECHADAS");
    // The query is wrapped as a derived table so that clauses placed after it can name output
    // columns such as DATA_INICIAL_MES or QUANTIDADE_GERADOS, which exist only as aliases inside.
    QStringList sql{QStringLiteral("select * from ("), QStringLiteral("select ") + columns.join(QStringLiteral(",\n       "))};
    // The inner joins also filter: a period is listed only if its unit has a row in PARAMETROS and
    // one in EMPRESA. The union covers both kinds of unit, namely active branches of the chosen
    // company that are not COLIGADA, and the company itself when no FILIAL row names it as a
    // branch.
    sql << QStringLiteral("  from VELQA_CST.BASE_CUSTO b")
        << QStringLiteral(" inner join VELQA_CST.UNIDADE u on u.ID_UNIDADE = b.ID_UNIDADE")
        << QStringLiteral(" inner join VELQA_CST.PARAMETROS p on u.ID_UNIDADE = p.ID_UNIDADE")
        << QStringLiteral(" inner join VELQA_FIS.EMPRESA emp_f on emp_f.CODIGO_EMPRESA = u.ID_UNIDADE")
        // Both counts of QTDE_CUSTEIO ('G' and 'F') in one set-based read per
        // period, instead of two routine calls per row.
        << QStringLiteral(" cross join VELQA_CST.PKG_BASE_CUSTO.QUANTIDADES_CUSTEIO(b.ID_UNIDADE, b.DATA_INICIAL, "
                          "b.DATA_FINAL) custeios")
        << QStringLiteral(" where b.ID_UNIDADE in (")
        << QStringLiteral("       select f.CODIGO_FILIAL from VELQA_FIS.FILIAL f")
        << QStringLiteral("        inner join VELQA_FIS.EMPRESA e on f.CODIGO_EMPRESA_FILIAL = e.CODIGO_EMPRESA")
        << QStringLiteral("        where f.CODIGO_EMPRESA = :codigo_matriz and f.ATIVO = 1 and f.COLIGADA = 0")
        << QStringLiteral("       union")
        << QStringLiteral("       select e.CODIGO_EMPRESA from VELQA_FIS.EMPRESA e")
        << QStringLiteral("        where e.CODIGO_EMPRESA = :codigo_matriz")
        << QStringLiteral("          and not exists (select 1 from VELQA_FIS.FILIAL f")
        << QStringLiteral("                           where f.CODIGO_EMPRESA_FILIAL = e.CODIGO_EMPRESA))")
        << QStringLiteral(") periodos")
        << ClausulaWhere
        << ClausulaOrderBy
        << QStringLiteral(" order by DATA_INICIAL desc, ID_UNIDADE");
    MainTable->setSql(sql);
    // The company code appears twice in the statement under one name. Looping over the parameters
    // covers it whether the query class counts it once or twice; B_LocalizaClick() binds values
    // the same way.
    for (int i = 0; i < MainTable->paramCount(); ++i)
        MainTable->param(i).setDataType(data::ParamType::Float);

    // ID_BASE_CUSTO identifies the row to write, so it must be filled before a new row is posted;
    // MainTableAfterInsert() does that.
    UPD_MainTable->setTable(QStringLiteral("VELQA_CST.BASE_CUSTO"), QStringLiteral("ID_BASE_CUSTO"), kBaseCustoColumns);

    // The hooks capture this, and MainTable may fire them during any edit, including those made by
    // the detail dialog. The rules below therefore hold whichever window changes the row.
    MainTable->afterInsert = [this](data::Query &) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](data::Query &) { MainTableBeforePost(); };
}

void TF_ParametrosCusteio::buildControls()
{
    // This window edits periods only from its own buttons.
    for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print,
                                                       Template_Separator1, Template_Separator2})
        w->hide();
    // The copy command follows the refresh.
    btnCopiar = templateparts::toolButton(QStringLiteral("btnCopiar"), QStyle::SP_FileDialogNewFolder, ToolBar1);
    // The cast is unchecked and relies on ToolBar1 having a QHBoxLayout. The button is placed by
    // the position of B_Localiza, not by a fixed index, so it stays next to it if other buttons
    // are added.
    auto *toolBar = static_cast<QHBoxLayout *>(ToolBar1->layout());
    toolBar->insertWidget(toolBar->indexOf(B_Localiza) + 1, btnCopiar);

    auto *layout = new QVBoxLayout(body());
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(body());
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbEmpresa = new ui::DbLookupComboBox(body());
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    // The list source makes the combo show the rows of Q_Empresa. Its key field is the quoted
    // alias from that query, so renaming the alias there breaks the lookup here.
    cmbEmpresa->setListSource(DSEmpresa);
    cmbEmpresa->setKeyField(QStringLiteral("Codigo Empresa"));
    cmbEmpresa->setListField(QStringLiteral("EMPRESA"));
    cmbEmpresa->setMinimumWidth(420);
    Label1->setBuddy(cmbEmpresa);
    top->addWidget(Label1);
    top->addWidget(cmbEmpresa);
    top->addStretch();
    layout->addLayout(top);

    pgParametros = new QTabWidget(body());
    pgParametros->setObjectName(QStringLiteral("pgParametros"));
    layout->addWidget(pgParametros, 1);
    // Adds a tab without text and returns its page. The order of the calls fixes the tab indexes
    // by which retranslate() sets the titles, and FormShow() selects index 0.
    const auto page = [this](const char *name) {
        auto *w = new QWidget(pgParametros);
        w->setObjectName(QLatin1String(name));
        pgParametros->addTab(w, QString());
        return w;
    };
    tbPeriodo = page("tbPeriodo");
    // Allocation groups, cost objects and the chart of accounts come with their own commands.
    tbGrupoRateio = page("tbGrupoRateio");
    tbObjetoCusto = page("tbObjetoCusto");
    TabSheetPlanoContas = page("TabSheetPlanoContas");

    auto *periodLayout = new QHBoxLayout(tbPeriodo);
    cxGrid1DBBandedTableView1 = new ui::DataGrid(tbPeriodo);
    cxGrid1DBBandedTableView1->setObjectName(QStringLiteral("cxGrid1DBBandedTableView1"));
    cxGrid1DBBandedTableView1->setDataSource(DS_MainTable);
    // The grid only displays; changes go through the detail dialog, so every edit follows one
    // path.
    cxGrid1DBBandedTableView1->setReadOnly(true);
    cxGrid1DBBandedTableView1->setAllowInsert(false);
    cxGrid1DBBandedTableView1->setAllowDelete(false);
    cxGrid1DBBandedTableView1->setAutoWidth(true);
    // The returned numbers tie columns to bands. retranslate() titles bands 1 and 2 by number and
    // leaves band 0 blank, so the order of these three calls must stay.
    const int unitBand = cxGrid1DBBandedTableView1->addBand(QString());
    const int validityBand = cxGrid1DBBandedTableView1->addBand(QString());
    const int costingBand = cxGrid1DBBandedTableView1->addBand(QString());
    // The order of rows here must match the captions array in retranslate(), which is paired by
    // position. Each field name must be an output column of the period query, aliases included.
    const struct { const char *name; const char *field; int band; int width; } columns[] = {
        {"cxGrid1DBBandedTableView1ID_UNIDADE", "ID_UNIDADE", unitBand, 60},
        {"cxGrid1DBBandedTableView1DESCRICAO_UNIDADE", "DESCRICAO_UNIDADE", unitBand, 280},
        {"cxGrid1DBBandedTableView1PERIODO", "PERIODO", unitBand, 120},
        {"cxGrid1DBBandedTableView1DATA_INICIAL", "DATA_INICIAL", validityBand, 90},
        {"cxGrid1DBBandedTableView1DATA_FINAL", "DATA_FINAL", validityBand, 90},
        {"cxGrid1DBBandedTableView1QUANTIDADE_GERADOS", "QUANTIDADE_GERADOS", costingBand, 80},
        {"cxGrid1DBBandedTableView1QUANTIDADE_FECHADAS", "QUANTIDADE_FECHADAS", costingBand, 80},
    };
    for (const auto &c : columns) {
        ui::GridColumn *column = cxGrid1DBBandedTableView1->addColumn(QLatin1String(c.name), QLatin1String(c.field),
                                                                       QString(), c.width);
        column->setBand(c.band);
        column->setHeaderAlignment(Qt::AlignCenter);
    }
    periodLayout->addWidget(cxGrid1DBBandedTableView1, 1);
    cxGridBandTV = cxGrid1DBBandedTableView1; // listed by the print command

    auto *buttons = new QVBoxLayout;
    B_ModPeriodo = new QToolButton(tbPeriodo);
    B_ModPeriodo->setObjectName(QStringLiteral("B_ModPeriodo"));
    B_ModPeriodo->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    B_ExcluiPeriodo = new QToolButton(tbPeriodo);
    B_ExcluiPeriodo->setObjectName(QStringLiteral("B_ExcluiPeriodo"));
    B_ExcluiPeriodo->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    buttons->addWidget(B_ModPeriodo);
    buttons->addWidget(B_ExcluiPeriodo);
    buttons->addStretch();
    periodLayout->addLayout(buttons);

    // Wraps the connection so that each handler runs guarded. Handlers may throw data::Abort to
    // stop, and that must not escape into Qt's event delivery.
    const auto on = [this](auto *sender, auto signal, void (TF_ParametrosCusteio::*handler)()) {
        ui::connectGuarded(sender, signal, this, handler);
    };
    on(B_ModPeriodo, &QToolButton::clicked, &TF_ParametrosCusteio::B_ModPeriodoClick);
    on(B_ExcluiPeriodo, &QToolButton::clicked, &TF_ParametrosCusteio::B_ExcluiPeriodoClick);
    // A double click opens the same dialog as the button, including the check for an empty list.
    on(cxGrid1DBBandedTableView1, &ui::DataGrid::doubleClicked, &TF_ParametrosCusteio::B_ModPeriodoClick);
    on(cmbEmpresa, &ui::DbLookupComboBox::closeUp, &TF_ParametrosCusteio::cmbEmpresaCloseUp);
}

// Runs at the end of construction and again on each language change, so it may only set texts and
// must not create anything.
void TF_ParametrosCusteio::retranslate()
{
    setWindowTitle(tr("Parâmetros Custeio"));
    btnCopiar->setText(tr("&Copiar"));
    Label1->setText(tr("Empresa (Matriz)"));
    pgParametros->setTabText(0, tr("Período"));
    pgParametros->setTabText(1, tr("Grupos de Rateio"));
    pgParametros->setTabText(2, tr("Objetos de Custo"));
    pgParametros->setTabText(3, tr("Plano de Contas"));
    ui::DataGrid *grid = cxGrid1DBBandedTableView1;
    // QT_TR_NOOP only marks the texts for translation; tr() in the loop looks them up in the
    // current language. The loop runs over the grid's columns, so this array needs at least as
    // many entries as there are columns.
    const char *captions[] = {QT_TR_NOOP("Código"), QT_TR_NOOP("Empresa"), QT_TR_NOOP("Mês Referência"),
                              QT_TR_NOOP("Inicial"), QT_TR_NOOP("Final"), QT_TR_NOOP("Gerados"),
                              QT_TR_NOOP("Fechados")};
    for (int i = 0; i < grid->columns().size(); ++i)
        grid->columns().at(i)->setCaption(tr(captions[i]));
    grid->setBandCaption(1, tr("Vigência"));
    grid->setBandCaption(2, tr("Custeios"));
    retranslateGroupPages();
}

// The texts are updated before the base class handles the event, and the event is passed on in
// every case.
void TF_ParametrosCusteio::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_EntryGrid5::changeEvent(event);
}

// Both dialogs get this window as parent and are reached through globals; the destructor deletes
// them.
void TF_ParametrosCusteio::FormCreate()
{
    // Their controls are built when the user first opens a period or a group.
    F_ParametrosCusteioUnidadesDetalhe = new TF_ParametrosCusteioUnidadesDetalhe(this, ui::Build::OnFirstUse);
    F_ParametrosCusteioDetalhesGrupo = new TF_ParametrosCusteioDetalhesGrupo(this, ui::Build::OnFirstUse);
    v_reordenando = false;
}

// The order is fixed: the company list opens, its cursor is put on the parent of the connected
// company, the combo is set to match, and only then are the periods loaded, because
// B_LocalizaClick() reads that cursor.
void TF_ParametrosCusteio::FormShow()
{
    TF_EntryGrid5::FormShow();
    Q_Empresa->close();
    Q_Empresa->open();
    {
        // Looks up which company the connected one is a branch of. Without a row the cursor stays
        // where open() left it; with a parent that the combo does not offer, locate() fails and
        // the first company is taken.
        data::Query matriz;
        matriz.setDatabaseName(QStringLiteral("data_base"));
        matriz.setSql({QStringLiteral("select codigo_empresa from VELQA_FIS.FILIAL"),
                       QStringLiteral(" where codigo_empresa_filial = :codigo_empresa_conectada")});
        matriz.paramByName(QStringLiteral("codigo_empresa_conectada")).setAsFloat(EmpresaAtual().toDouble());
        matriz.open();
        if (!matriz.isEmpty()
            && !Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"),
                                  matriz.fieldByName(QStringLiteral("codigo_empresa")).value()))
            Q_Empresa->first();
    }
    // Copies the cursor's company into the combo. An empty list gives an invalid key, so nothing
    // is selected.
    cmbEmpresa->setKeyValue(Q_Empresa->isEmpty() ? QVariant()
                                                 : Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    B_LocalizaClick();
    pgParametros->setCurrentIndex(0);
    openGroupLookups();
}

// Reloads the periods and the group lists for the company under the cursor of Q_Empresa. The group
// post comes before MainTable closes, because the current period is lost at that point, and the
// button states are set last, when the new row count is known.
void TF_ParametrosCusteio::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    postGrupoRateio(false);
    MainTable->close();
    const QVariant matriz = Q_Empresa->isActive() && !Q_Empresa->isEmpty()
        ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
        : QVariant();
    // Without a company an invalid value is bound in place of a code, so the statement does not
    // keep the company of the previous search.
    for (int i = 0; i < MainTable->paramCount(); ++i)
        MainTable->param(i).setValue(matriz);
    MainTable->open();
    reopenGroupLists();
    Ativa_Desativa_Botoes();
}

// Moving the cursor is the essential step: the reload takes the company from Q_Empresa and not
// from the combo. Without a chosen key the cursor stays, and the same company is loaded again.
void TF_ParametrosCusteio::cmbEmpresaCloseUp()
{
    const QVariant key = cmbEmpresa->keyValue();
    if (key.isValid())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), key);
    B_LocalizaClick();
}

// The dialog receives MainTable itself, so its save passes through MainTableBeforePost(). An empty
// list is ignored silently.
void TF_ParametrosCusteio::B_ModPeriodoClick()
{
    if (MainTable->isEmpty())
        return;
    F_ParametrosCusteioUnidadesDetalhe->AlteraRegistro(MainTable);
}

void TF_ParametrosCusteio::B_ExcluiPeriodoClick()
{
    if (MainTable->isEmpty())
        return;
    F_ParametrosCusteioUnidadesDetalhe->ExcluiRegistro(MainTable, true, 0);
}

// The key is taken from the sequence as soon as the row is inserted, before the user fills it in.
// A cancelled insert therefore leaves a gap in the numbers, which does no harm.
void TF_ParametrosCusteio::MainTableAfterInsert()
{
    MainTable->fieldByName(QStringLiteral("ID_BASE_CUSTO"))
        .setAsFloat(ProximaSequencia(QStringLiteral("VELQA_CST.SQ_BASE_CUSTO")));
}

// Sets how rates are displayed, not the stored values: 1234.5 shows with two decimals and a
// thousands separator. Each name must be a column of the period query, because it is looked up as
// a field.
void TF_ParametrosCusteio::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    for (const QString &name : kRateFields)
        MainTable->fieldByName(name).setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Applies the date rules before a period is saved; returning normally lets the post go on, and
// throwing stops it. The checks run from cheap to costly: first the dates of the row itself, then
// other open periods, then the following period. Last of all, an open neighbour may be moved,
// which writes to the database and so must come after every refusal.
void TF_ParametrosCusteio::MainTableBeforePost()
{
    // Never returns: after the message it throws data::Abort, so the code after each call can rely
    // on the rule being met.
    const auto refuse = [](const QString &text) {
        ui::MessageBox::show(text, ui::MessageBox::Error);
        throw data::Abort();
    };
    const data::Field &inicial = MainTable->fieldByName(QStringLiteral("DATA_INICIAL"));
    const data::Field &final = MainTable->fieldByName(QStringLiteral("DATA_FINAL"));
    // The old value is the one before this edit and the new value is the one about to be saved.
    // Comparing them separates closing, reopening and moving the end date.
    const QVariant oldFinal = final.oldValue();
    const QVariant newFinal = final.value();

    // Equal dates pass, so a period of a single day is allowed. An open period has no end to
    // compare and skips the test.
    if (!final.isNull() && inicial.asDateTime() > final.asDateTime())
        refuse(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial do período!"));

    // Reopening means that an end date existed and is now cleared. It is refused if the unit
    // already has another open period, which keeps two from being open at once through this path.
    if (!oldFinal.isNull() && newFinal.isNull()) {
        data::Query aberto;
        findOtherOpenPeriod(aberto, *MainTable);
        if (!aberto.isEmpty())
            refuse(QStringLiteral("Atenção! Não é permitido reabrir este período, pois existe o período iniciado "
                                  "em %1 aberto.")
                       .arg(shortDate(aberto.fieldByName(QStringLiteral("DATA_INICIAL")).value())));
    }

    // True when the end date is set, cleared or moved. From none to none and from 31 January to 31
    // January give false; from none to 31 January and from 31 January to 15 February give true.
    // Any other edit of the row ends here without touching its neighbours.
    const bool changed = oldFinal.isNull() != newFinal.isNull()
        || (!newFinal.isNull() && oldFinal.toDateTime() != newFinal.toDateTime());
    if (!changed)
        return;

    {
        // Only the first row matters: sorted by start date, it is the next period of the same
        // unit. If that one already has an end date, moving this end would leave a gap or an
        // overlap beside a closed period. No later period, or one still open, passes.
        data::Query seguinte;
        seguinte.setDatabaseName(QStringLiteral("data_base"));
        seguinte.setSql({QStringLiteral("select * from VELQA_CST.BASE_CUSTO"),
                         QStringLiteral(" where DATA_INICIAL > :DATA"),
                         QStringLiteral("   and ID_UNIDADE = :ID_UNIDADE"),
                         QStringLiteral(" order by DATA_INICIAL")});
        // An invalid QTime makes QDateTime use midnight, so the comparison starts from the
        // beginning of the day.
        seguinte.paramByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(inicial.asDateTime().date(), QTime()));
        seguinte.paramByName(QStringLiteral("ID_UNIDADE"))
            .setAsFloat(MainTable->fieldByName(QStringLiteral("ID_UNIDADE")).asFloat());
        seguinte.open();
        if (!seguinte.isEmpty() && !seguinte.fieldByName(QStringLiteral("DATA_FINAL")).isNull())
            refuse(QStringLiteral("Atenção! Não é possivel alterar a Data Final, pois existe Período posterior "
                                  "com Data Final informada!"));
    }

    // The new end date cannot be empty beyond the next test: clearing it was already refused above
    // when another period is open, and without one the method returns. The date arithmetic below
    // relies on this.
    data::Query aberto;
    findOtherOpenPeriod(aberto, *MainTable);
    if (aberto.isEmpty())
        return;
    // The open period is to start the day after this one ends, so an end of 31 January gives a
    // start of 1 February, with neither gap nor overlap.
    const QDate novoInicio = final.asDateTime().date().addDays(1);
    // Answering no cancels the whole save and not just the shift, because saving the new end alone
    // would leave the two periods out of step.
    if (ui::MessageBox::show(QStringLiteral("A data inicial do próximo período aberto %1 será alterada para %2. "
                                            "Confirma a operação ?")
                                 .arg(shortDate(aberto.fieldByName(QStringLiteral("DATA_INICIAL")).value()),
                                      novoInicio.toString(QStringLiteral("dd/MM/yyyy"))),
                             ui::MessageBox::Question, ui::MessageBox::YesNo)
        != ui::mrYes)
        throw data::Abort();
    // Writes the neighbour's start straight to the table, outside MainTable, so this hook does not
    // run again for that row. It happens before the edited row itself is posted, and the unit is
    // matched besides the key.
    data::Query ajuste;
    ajuste.setDatabaseName(QStringLiteral("data_base"));
    ajuste.setSql({QStringLiteral("begin"),
                   QStringLiteral("  update VELQA_CST.BASE_CUSTO set data_inicial = :data_inicial"),
                   QStringLiteral("   where id_base_custo = :id_base_custo and id_unidade = :id_unidade;"),
                   QStringLiteral("end;")});
    // Midnight again, so the stored start carries no time of day.
    ajuste.paramByName(QStringLiteral("data_inicial")).setAsDateTime(QDateTime(novoInicio, QTime()));
    ajuste.paramByName(QStringLiteral("id_base_custo"))
        .setAsFloat(aberto.fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat());
    ajuste.paramByName(QStringLiteral("id_unidade"))
        .setAsFloat(MainTable->fieldByName(QStringLiteral("ID_UNIDADE")).asFloat());
    ajuste.execSql();
    // the list shows the moved start once the save is committed
    MainTable->touchRow(aberto.fieldByName(QStringLiteral("ID_BASE_CUSTO")).value());
}
