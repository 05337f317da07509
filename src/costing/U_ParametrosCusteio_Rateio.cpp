// TF_ParametrosCusteio, continued: the "Grupos de Rateio", "Objetos de Custo"
// and "Plano de Contas" pages and the copy command.
#include "U_ParametrosCusteio.h"

#include "C_PesquisaGlobal5.h"
#include "CostingWrites.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Field.h"
#include "FormParts.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "SpeedButtons.h"
#include "U_ParametrosCusteioCopiar.h"
#include "U_ParametrosCusteioDetalhesGrupo.h"
#include "U_VELQA.h"
#include "UpdateSql.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using speedbuttons::Glyph;
using speedbuttons::speedButton;

using formparts::isEditing;
using formparts::makeQuery;
using formparts::sqlNumber;

namespace {

//! The background of the cells the user edits on these pages.
const QColor EditableCell(255, 255, 168);

data::DataSource *makeSource(const char *name, data::Query *query, QObject *parent)
{
    auto *source = new data::DataSource(query, parent);
    source->setObjectName(QLatin1String(name));
    return source;
}

//! A description indented by four spaces per level of its classification, cut to 120 characters.
QString indented(const QString &description, const QString &classification)
{
    return QStringLiteral("substr(lpad(%1, length(%1) + 4 * VELQA_FIS.PKG_CONTA_CONTABIL.NIVEL(%2)), 1, 120)")
        .arg(description, classification);
}

//! A page holding a grid with a column of buttons at its right.
QVBoxLayout *gridWithButtons(QWidget *page, ui::DataGrid *grid)
{
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(grid, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    layout->addLayout(buttons);
    return buttons;
}

ui::DataGrid *makeGrid(const char *name, data::DataSource *source, QWidget *parent)
{
    auto *grid = new ui::DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setAllowInsert(false);
    grid->setAllowDelete(false);
    grid->setAutoWidth(true);
    grid->setDataSource(source);
    return grid;
}

ui::GridColumn *readOnlyColumn(ui::DataGrid *grid, const char *name, const QString &field, int width)
{
    ui::GridColumn *column = grid->addColumn(QLatin1String(name), field, QString(), width);
    column->setReadOnly(true);
    return column;
}

//! A drop-down list column keyed on CODIGO (or another key) of a list query.
ui::GridColumn *listColumn(ui::DataGrid *grid, const char *name, const char *field, int width,
                           data::DataSource *list, const char *key, const char *text)
{
    ui::GridColumn *column = grid->addColumn(QLatin1String(name), QLatin1String(field), QString(), width);
    column->setEditor(ui::GridColumn::Editor::LookupList);
    column->setLookup(list, QLatin1String(key), QLatin1String(text));
    column->setColor(EditableCell);
    return column;
}

[[noreturn]] void refuse(const QString &text, ui::MessageBox::Icon icon)
{
    ui::MessageBox::show(text, icon);
    throw data::Abort();
}

} // namespace

// --- Construction --------------------------------------------------------------------------------

void TF_ParametrosCusteio::buildGroupQueries()
{
    Q_GrupoRateio = makeQuery("Q_GrupoRateio", {
        QStringLiteral("select g.*, cc.DESCRICAO DESCRICAO_CONTA, cc.CONTA,"),
        QStringLiteral("       case when g.SITUACAO = 'F' then 'Fechado' else 'Pendente' end DESCRICAO_SITUACAO"),
        QStringLiteral("  from VELQA_CST.GRUPO_RATEIO g"),
        QStringLiteral(" inner join VELQA_FIS.CONTA_CONTABIL cc on g.CODIGO_CONTA_CONTABIL = cc.CODIGO_CONTA_CONTABIL"),
        QStringLiteral(" order by g.ORDEM_CALCULO, g.ID_GRUPO_RATEIO")}, this);
    uptGrupoRateio = costing::writesTable(
        Q_GrupoRateio, "uptGrupoRateio", QStringLiteral("VELQA_CST.GRUPO_RATEIO"), QStringLiteral("ID_GRUPO_RATEIO"),
        {QStringLiteral("ID_GRUPO_RATEIO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_CONTA_CONTABIL"),
         QStringLiteral("METODO_RATEIO"), QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("ORDEM_CALCULO"),
         QStringLiteral("SITUACAO"), QStringLiteral("USUARIO_FECHAMENTO"), QStringLiteral("PERCENTUAL_DISTRIBUIR")});
    dsGrupoRateio = makeSource("dsGrupoRateio", Q_GrupoRateio, this);
    Q_GrupoRateio->afterInsert = [this](data::Query &) { Q_GrupoRateioAfterInsert(); };
    Q_GrupoRateio->beforePost = [this](data::Query &) { Q_GrupoRateioBeforePost(); };
    Q_GrupoRateio->afterPost = [this](data::Query &) { Q_GrupoRateioAfterPost(); };
    Q_GrupoRateio->afterDelete = [this](data::Query &) { Q_GrupoRateioAfterDelete(); };

    Q_ObjetoCusto = makeQuery("Q_ObjetoCusto", {
        QStringLiteral("select o.CODIGO_OBJETO_CUSTO, o.DESCRICAO, o.CLASSIFICACAO, o.TIPO_CUSTO, o.ID_GRUPO_RATEIO,"),
        QStringLiteral("       g.DESCRICAO DESCRICAO_GRUPO,"),
        QStringLiteral("       case o.TIPO_CUSTO when 'D' then 'Despesas' when 'C' then 'Custo' end DESCRICAO_TIPO_CUSTO,"),
        QStringLiteral("       ") + indented(QStringLiteral("o.DESCRICAO"), QStringLiteral("o.CLASSIFICACAO"))
            + QStringLiteral(" DESCRICAO_CLASSIFICACAO,"),
        QStringLiteral("       VELQA_GER.PKG_OBJETO_CUSTO.POSSUI_FILHOS(o.CODIGO_OBJETO_CUSTO) POSSUI_FILHOS"),
        QStringLiteral("  from VELQA_GER.OBJETO_CUSTO o"),
        QStringLiteral("  left join VELQA_CST.GRUPO_RATEIO g on g.ID_GRUPO_RATEIO = o.ID_GRUPO_RATEIO"),
        QStringLiteral(" where o.ATIVO = 1"),
        QStringLiteral(" order by o.CLASSIFICACAO")}, this);
    // Only the cost type and the group of a cost object are the module's to change.
    updObjetoCusto = costing::writesTable(
        Q_ObjetoCusto, "updObjetoCusto", QStringLiteral("VELQA_GER.OBJETO_CUSTO"),
        QStringLiteral("CODIGO_OBJETO_CUSTO"),
        {QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("TIPO_CUSTO"), QStringLiteral("ID_GRUPO_RATEIO")});
    dsObjetoCusto = makeSource("dsObjetoCusto", Q_ObjetoCusto, this);
    Q_ObjetoCusto->beforePost = [this](data::Query &) { Q_ObjetoCustoBeforePost(); };
    Q_ObjetoCusto->afterPost = [this](data::Query &) { Q_ObjetoCustoAfterPost(); };

    Q_DescricaoTipo = makeQuery("Q_DescricaoTipo", {
        QStringLiteral("select 'C' CODIGO, 'Custo' DESCRICAO from dual"),
        QStringLiteral("union all"),
        QStringLiteral("select 'D' CODIGO, 'Despesas' DESCRICAO from dual")}, this);
    dsDescricaoTipo = makeSource("dsDescricaoTipo", Q_DescricaoTipo, this);
    Q_DescricaoGrupo = makeQuery("Q_DescricaoGrupo", {
        QStringLiteral("select ID_GRUPO_RATEIO, DESCRICAO from VELQA_CST.GRUPO_RATEIO order by DESCRICAO")}, this);
    dsDescricaoGrupo = makeSource("dsDescricaoGrupo", Q_DescricaoGrupo, this);

    Q_PlanoContas = makeQuery("Q_PlanoContas", {
        QStringLiteral("select cc.CODIGO_CONTA_CONTABIL,"),
        QStringLiteral("       cc.CONTA \"Código Reduzido\","),
        QStringLiteral("       cc.DESCRICAO \"Descrição\","),
        QStringLiteral("       cc.CLASSIFICACAO \"Classificação\","),
        QStringLiteral("       ") + indented(QStringLiteral("cc.DESCRICAO"), QStringLiteral("cc.CLASSIFICACAO"))
            + QStringLiteral(" \"Descrição Conta\","),
        QStringLiteral("       cc.TIPO_CLASSIFICACAO,"),
        QStringLiteral("       case cc.TIPO_CLASSIFICACAO when 'R' then 'Receitas' when 'D' then 'Despesas'"),
        QStringLiteral("            when 'C' then 'Custo' when 'A' then 'Ativo' when 'P' then 'Passivo'"),
        QStringLiteral("       end TIPO_CLASSIFICACAO_DESCRICAO2,"),
        QStringLiteral("       cc.NATUREZA_CUSTO,"),
        QStringLiteral("       case cc.NATUREZA_CUSTO when 'D' then 'Direto' when 'I' then 'Indireto'"),
        QStringLiteral("       end DESCRICAO_NATUREZA_CUSTO,"),
        QStringLiteral("       VELQA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(cc.CODIGO_CONTA_CONTABIL) POSSUI_FILHOS,"),
        QStringLiteral("       case when VELQA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(cc.CODIGO_CONTA_CONTABIL) = 0 then"),
        QStringLiteral("            case cc.TIPO_CLASSIFICACAO when 'R' then 'Receitas' when 'D' then 'Despesas'"),
        QStringLiteral("                 when 'C' then 'Custo' when 'A' then 'Ativo' when 'P' then 'Passivo' end"),
        QStringLiteral("       end TIPO_CLASSIFICACAO_DESCRICAO"),
        QStringLiteral("  from VELQA_FIS.CONTA_CONTABIL cc"),
        QStringLiteral("  left join VELQA_FIS.CONTA_CONTABIL resultado"),
        QStringLiteral("         on resultado.CODIGO_CONTA_CONTABIL = cc.CODIGO_CONTA_RESULTADO"),
        QStringLiteral("  left join VELQA_GER.GRUPO_EMPENHO ge on ge.CODIGO_GRUPO_EMPENHO = cc.CODIGO_GRUPO_EMPENHO"),
        QStringLiteral("  left join VELQA_FIS.CONTA_CONTABIL destino"),
        QStringLiteral("         on destino.CODIGO_CONTA_CONTABIL = cc.CODIGO_CONTA_DESTINO"),
        QStringLiteral("  left join VELQA_FIS.PLANO_CONTAS_REFERENCIAL pcr"),
        QStringLiteral("         on pcr.ID_PLANO_CONTAS_REFERENCIAL = cc.ID_PLANO_CONTAS_REFERENCIAL"),
        QStringLiteral(" where cc.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   and cc.ATIVA = 1"),
        QStringLiteral(" order by cc.CLASSIFICACAO")}, this);
    Q_PlanoContas->paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(data::ParamType::Float);
    // Accounts belong to the chart of accounts: only their cost nature is written here.
    UpdateSQLPlanoContas = costing::writesTable(
        Q_PlanoContas, "UpdateSQLPlanoContas", QStringLiteral("VELQA_FIS.CONTA_CONTABIL"),
        QStringLiteral("CODIGO_CONTA_CONTABIL"), {QStringLiteral("CODIGO_CONTA_CONTABIL"), QStringLiteral("NATUREZA_CUSTO")});
    dsPlanoContas = makeSource("dsPlanoContas", Q_PlanoContas, this);
    Q_PlanoContas->beforePost = [this](data::Query &) { Q_PlanoContasBeforePost(); };
    Q_PlanoContas->afterPost = [this](data::Query &) { Q_PlanoContasAfterPost(); };

    Q_DescricaoNaturezaConta = makeQuery("Q_DescricaoNaturezaConta", {
        QStringLiteral("select 'D' CODIGO, 'Direto' DESCRICAO from VELQA.CONFIG_VELQA"),
        QStringLiteral("union all"),
        QStringLiteral("select 'I' CODIGO, 'Indireto' DESCRICAO from VELQA.CONFIG_VELQA"),
        QStringLiteral("order by 1")}, this);
    dsDescricaoNaturezaConta = makeSource("dsDescricaoNaturezaConta", Q_DescricaoNaturezaConta, this);
}

void TF_ParametrosCusteio::buildGroupPages()
{
    // Allocation groups
    cxGrid2DBTableView1 = makeGrid("cxGrid2DBTableView1", dsGrupoRateio, tbGrupoRateio);
    cxGrid2DBTableView1->setReadOnly(true);
    {
        ui::DataGrid *g = cxGrid2DBTableView1;
        readOnlyColumn(g, "cxGrid2DBTableView1ORDEM_CALCULO", QStringLiteral("ORDEM_CALCULO"), 50);
        readOnlyColumn(g, "cxGrid2DBTableView1ID_GRUPO_RATEIO", QStringLiteral("ID_GRUPO_RATEIO"), 50);
        readOnlyColumn(g, "cxGrid2DBTableView1DESCRICAO", QStringLiteral("DESCRICAO"), 250);
        cxGrid2DBTableView1Column4 = g->addColumn(QStringLiteral("cxGrid2DBTableView1Column4"), QStringLiteral("CONTA"),
                                                  QString(), 90);
        cxGrid2DBTableView1Column4->setEditor(ui::GridColumn::Editor::Button);
        cxGrid2DBTableView1Column4->setAlignment(Qt::AlignLeft);
        readOnlyColumn(g, "cxGrid2DBTableView1DESCRICAO_CONTA", QStringLiteral("DESCRICAO_CONTA"), 250);
        readOnlyColumn(g, "cxGrid2DBTableView1DESCRICAO_SITUACAO", QStringLiteral("DESCRICAO_SITUACAO"), 80);
    }
    btnAddGruposRateio = speedButton("btnAddGruposRateio", Glyph::Add, tbGrupoRateio);
    btnModGruposRateio = speedButton("btnModGruposRateio", Glyph::Modify, tbGrupoRateio);
    btnExcGruposRateio = speedButton("btnExcGruposRateio", Glyph::Delete, tbGrupoRateio);
    btnAdiantaOrdem = speedButton("btnAdiantaOrdem", Glyph::Up, tbGrupoRateio);
    btnAtrasaOrdem = speedButton("btnAtrasaOrdem", Glyph::Down, tbGrupoRateio);
    QVBoxLayout *groupButtons = gridWithButtons(tbGrupoRateio, cxGrid2DBTableView1);
    for (QToolButton *b : {btnAddGruposRateio, btnModGruposRateio, btnExcGruposRateio})
        groupButtons->addWidget(b);
    groupButtons->addStretch();
    groupButtons->addWidget(btnAdiantaOrdem);
    groupButtons->addWidget(btnAtrasaOrdem);

    // Cost objects
    cxGridDBTableView1 = makeGrid("cxGridDBTableView1", dsObjetoCusto, tbObjetoCusto);
    cxGridDBTableView1->setNavigation(ui::DataGrid::Navigation::Cells);
    {
        ui::DataGrid *g = cxGridDBTableView1;
        readOnlyColumn(g, "cxGridDBTableView1CLASSIFICACAO", QStringLiteral("CLASSIFICACAO"), 90);
        readOnlyColumn(g, "cxGridDBTableView1CODIGO_OBJETO_CUSTO", QStringLiteral("CODIGO_OBJETO_CUSTO"), 60);
        readOnlyColumn(g, "cxGridDBTableView1DESCRICAO_CLASSIFICACAO", QStringLiteral("DESCRICAO_CLASSIFICACAO"), 330);
        listColumn(g, "cxGridDBTableView1TIPO_CUSTO", "TIPO_CUSTO", 90, dsDescricaoTipo, "CODIGO", "DESCRICAO")
            ->setPostOnChoose(true);
        listColumn(g, "cxGridDBTableView1ID_GRUPO_RATEIO", "ID_GRUPO_RATEIO", 200, dsDescricaoGrupo,
                   "ID_GRUPO_RATEIO", "DESCRICAO")
            ->setPostOnChoose(true);
    }
    btnAlterarObjetoCustos = speedButton("btnAlterarObjetoCustos", Glyph::Modify, tbObjetoCusto);
    QVBoxLayout *objectButtons = gridWithButtons(tbObjetoCusto, cxGridDBTableView1);
    objectButtons->addWidget(btnAlterarObjetoCustos);
    objectButtons->addStretch();

    // Chart of accounts
    cxGridDBTableViewPlanoContas = makeGrid("cxGridDBTableViewPlanoContas", dsPlanoContas, TabSheetPlanoContas);
    cxGridDBTableViewPlanoContas->setNavigation(ui::DataGrid::Navigation::Cells);
    {
        ui::DataGrid *g = cxGridDBTableViewPlanoContas;
        readOnlyColumn(g, "cxGridDBTableViewPlanoContasCodigoReduzido", QStringLiteral("Código Reduzido"), 60)
            ->setAlignment(Qt::AlignLeft);
        readOnlyColumn(g, "cxGridDBTableViewPlanoContasClassificacao", QStringLiteral("Classificação"), 100);
        readOnlyColumn(g, "cxGridDBTableViewPlanoContasDescricaoConta", QStringLiteral("Descrição Conta"), 330);
        readOnlyColumn(g, "cxGridDBTableViewPlanoContasTIPO_CLASSIFICACAO_DESCRICAO",
                       QStringLiteral("TIPO_CLASSIFICACAO_DESCRICAO"), 80);
        listColumn(g, "cxGridDBTableViewPlanoContasNATUREZA_CUSTO", "NATUREZA_CUSTO", 90, dsDescricaoNaturezaConta,
                   "CODIGO", "DESCRICAO");
    }
    SpeedButton1 = speedButton("SpeedButton1", Glyph::Modify, TabSheetPlanoContas);
    QVBoxLayout *accountButtons = gridWithButtons(TabSheetPlanoContas, cxGridDBTableViewPlanoContas);
    accountButtons->addWidget(SpeedButton1);
    accountButtons->addStretch();

    using Self = TF_ParametrosCusteio;
    const auto on = [this](auto *sender, auto signal, void (Self::*handler)()) {
        connect(sender, signal, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    on(btnAddGruposRateio, &QToolButton::clicked, &Self::btnAddGruposRateioClick);
    on(btnModGruposRateio, &QToolButton::clicked, &Self::btnModGruposRateioClick);
    on(btnExcGruposRateio, &QToolButton::clicked, &Self::btnExcGruposRateioClick);
    on(btnAdiantaOrdem, &QToolButton::clicked, &Self::btnAdiantaOrdemClick);
    on(btnAtrasaOrdem, &QToolButton::clicked, &Self::btnAtrasaOrdemClick);
    on(cxGrid2DBTableView1, &ui::DataGrid::doubleClicked, &Self::cxGrid2DBTableView1DblClick);
    on(btnCopiar, &QToolButton::clicked, &Self::btnCopiarClick);
    connect(pgParametros, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { postGrupoRateio(true); }); });
    cxGrid2DBTableView1Column4->onButtonClick = [this] {
        ui::guarded([this] { cxGrid2DBTableView1Column4PropertiesButtonClick(); });
    };
    cxGrid2DBTableView1Column4->onValidate = [this](QVariant &value) {
        QString text;
        bool error = false;
        cxGrid2DBTableView1Column4PropertiesValidate(value, text, error);
        return error ? text : QString();
    };
}

void TF_ParametrosCusteio::retranslateGroupPages()
{
    const struct { ui::DataGrid *grid; const char *column; const char *caption; } columns[] = {
        {cxGrid2DBTableView1, "cxGrid2DBTableView1ORDEM_CALCULO", QT_TR_NOOP("Ordem")},
        {cxGrid2DBTableView1, "cxGrid2DBTableView1ID_GRUPO_RATEIO", QT_TR_NOOP("Grupo")},
        {cxGrid2DBTableView1, "cxGrid2DBTableView1DESCRICAO", QT_TR_NOOP("Descrição")},
        {cxGrid2DBTableView1, "cxGrid2DBTableView1Column4", QT_TR_NOOP("Conta Contábil")},
        {cxGrid2DBTableView1, "cxGrid2DBTableView1DESCRICAO_CONTA", QT_TR_NOOP("Descrição")},
        {cxGrid2DBTableView1, "cxGrid2DBTableView1DESCRICAO_SITUACAO", QT_TR_NOOP("Situação")},
        {cxGridDBTableView1, "cxGridDBTableView1CLASSIFICACAO", QT_TR_NOOP("Classificação")},
        {cxGridDBTableView1, "cxGridDBTableView1CODIGO_OBJETO_CUSTO", QT_TR_NOOP("Código")},
        {cxGridDBTableView1, "cxGridDBTableView1DESCRICAO_CLASSIFICACAO", QT_TR_NOOP("Descrição")},
        {cxGridDBTableView1, "cxGridDBTableView1TIPO_CUSTO", QT_TR_NOOP("Tipo")},
        {cxGridDBTableView1, "cxGridDBTableView1ID_GRUPO_RATEIO", QT_TR_NOOP("Grupo Rateio")},
        {cxGridDBTableViewPlanoContas, "cxGridDBTableViewPlanoContasCodigoReduzido", QT_TR_NOOP("Código")},
        {cxGridDBTableViewPlanoContas, "cxGridDBTableViewPlanoContasClassificacao", QT_TR_NOOP("Classificação")},
        {cxGridDBTableViewPlanoContas, "cxGridDBTableViewPlanoContasDescricaoConta", QT_TR_NOOP("Descrição Conta")},
        {cxGridDBTableViewPlanoContas, "cxGridDBTableViewPlanoContasTIPO_CLASSIFICACAO_DESCRICAO", QT_TR_NOOP("Tipo")},
        {cxGridDBTableViewPlanoContas, "cxGridDBTableViewPlanoContasNATUREZA_CUSTO", QT_TR_NOOP("Natureza")},
    };
    for (const auto &c : columns)
        c.grid->columnByName(QLatin1String(c.column))->setCaption(tr(c.caption));
    btnAddGruposRateio->setToolTip(tr("Incluir grupo de rateio"));
    btnModGruposRateio->setToolTip(tr("Alterar grupo de rateio"));
    btnExcGruposRateio->setToolTip(tr("Excluir grupo de rateio"));
    btnAdiantaOrdem->setToolTip(tr("Adiantar na ordem de cálculo"));
    btnAtrasaOrdem->setToolTip(tr("Atrasar na ordem de cálculo"));
}

// --- Showing and refreshing --------------------------------------------------------------------

void TF_ParametrosCusteio::openGroupLookups()
{
    Q_DescricaoTipo->close();
    Q_DescricaoTipo->open();
    Q_DescricaoGrupo->close();
    Q_DescricaoGrupo->open();
    Q_PlanoContas->close();
    Q_PlanoContas->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Q_Empresa->isActive() && !Q_Empresa->isEmpty()
                      ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                      : QVariant());
    Q_PlanoContas->open();
    Q_DescricaoNaturezaConta->close();
    Q_DescricaoNaturezaConta->open();
}

void TF_ParametrosCusteio::reopenGroupLists()
{
    Q_GrupoRateio->close();
    Q_GrupoRateio->open();
    Q_ObjetoCusto->close();
    Q_ObjetoCusto->open();
}

void TF_ParametrosCusteio::postGrupoRateio(bool inserting)
{
    const data::Query::State state = Q_GrupoRateio->state();
    if (state == data::Query::State::Edit || (inserting && state == data::Query::State::Insert))
        Q_GrupoRateio->post();
}

void TF_ParametrosCusteio::FormClose()
{
    postGrupoRateio(false);
    TF_EntryGrid5::FormClose();
}

// --- Allocation groups ---------------------------------------------------------------------------

void TF_ParametrosCusteio::btnAddGruposRateioClick()
{
    F_ParametrosCusteioDetalhesGrupo->NovoRegistro(Q_GrupoRateio);
    // The new groups take their place at the end of the calculation order.
    const QVariant current = Q_GrupoRateio->isEmpty()
                                 ? QVariant()
                                 : Q_GrupoRateio->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).value();
    Q_GrupoRateio->close();
    Q_GrupoRateio->open();
    if (!current.isNull())
        Q_GrupoRateio->locate(QStringLiteral("ID_GRUPO_RATEIO"), current);
}

void TF_ParametrosCusteio::btnModGruposRateioClick()
{
    if (Q_GrupoRateio->isEmpty())
        return;
    F_ParametrosCusteioDetalhesGrupo->AlteraRegistro(Q_GrupoRateio);
}

void TF_ParametrosCusteio::btnExcGruposRateioClick()
{
    if (Q_GrupoRateio->isEmpty())
        return;
    F_ParametrosCusteioDetalhesGrupo->ExcluiRegistro(Q_GrupoRateio, true, 0);
}

void TF_ParametrosCusteio::cxGrid2DBTableView1DblClick()
{
    btnModGruposRateioClick();
}

void TF_ParametrosCusteio::Q_GrupoRateioAfterInsert()
{
    data::Query &g = *Q_GrupoRateio;
    g.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).setAsFloat(ProximaSequencia(QStringLiteral("VELQA_CST.SQ_GRUPO_RATEIO")));
    g.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).setValue(QStringLiteral("P"));
    g.fieldByName(QStringLiteral("METODO_RATEIO")).setValue(QStringLiteral("DF"));
    g.fieldByName(QStringLiteral("SITUACAO")).setValue(QStringLiteral("P"));
    g.fieldByName(QStringLiteral("PERCENTUAL_DISTRIBUIR")).setAsFloat(100);
    data::Query last;
    last.setDatabaseName(QStringLiteral("data_base"));
    last.setSql({QStringLiteral("select max(ordem_calculo) ordem from velqa_cst.grupo_rateio g")});
    last.open();
    // No group at all: the maximum is empty and counts as 0.
    g.fieldByName(QStringLiteral("ORDEM_CALCULO")).setAsFloat(last.fieldByName(QStringLiteral("ORDEM")).asFloat() + 1);
}

void TF_ParametrosCusteio::Q_GrupoRateioBeforePost()
{
    const data::Field &conta = Q_GrupoRateio->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"));
    if (conta.isNull() || conta.asFloat() == 0)
        refuse(QStringLiteral("Atenção! Informe a conta contábil!"), ui::MessageBox::Error);
}

void TF_ParametrosCusteio::Q_GrupoRateioAfterPost()
{
    if (!v_reordenando)
        costing::writeAtOnce(*Q_GrupoRateio);
}

void TF_ParametrosCusteio::Q_GrupoRateioAfterDelete()
{
    costing::writeAtOnce(*Q_GrupoRateio);
}

void TF_ParametrosCusteio::btnAdiantaOrdemClick()
{
    swapOrder(true);
}

void TF_ParametrosCusteio::btnAtrasaOrdemClick()
{
    swapOrder(false);
}

void TF_ParametrosCusteio::swapOrder(bool earlier)
{
    v_reordenando = true;
    const auto done = qScopeGuard([this] { v_reordenando = false; });
    data::Query &g = *Q_GrupoRateio;
    if (!g.isActive() || g.isEmpty())
        return;
    const QVariant moved = g.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).value();
    postGrupoRateio(true); // stays in the cache: the swap writes it
    const auto order = [&g] { return g.fieldByName(QStringLiteral("ORDEM_CALCULO")).asFloat(); };
    const double a = order();
    earlier ? g.prior() : g.next(); // at either end the cursor stays
    const double b = order();
    if (a == b)
        refuse(earlier ? QStringLiteral("Atenção! Ordem atual igual a anterior!")
                       : QStringLiteral("Atenção! Ordem atual igual a próxima!"),
               ui::MessageBox::Error);
    earlier ? g.next() : g.prior();
    g.edit();
    g.fieldByName(QStringLiteral("ORDEM_CALCULO")).setAsFloat(b);
    g.post();
    earlier ? g.prior() : g.next();
    g.edit();
    g.fieldByName(QStringLiteral("ORDEM_CALCULO")).setAsFloat(a);
    g.post();
    // Both rows in one write; a swap that fails is dropped, not left to be
    // written by whatever saves a group next.
    try {
        g.applyUpdates();
    } catch (...) {
        g.cancelUpdates();
        throw;
    }
    g.commitUpdates();
    g.close();
    g.open();
    g.locate(QStringLiteral("ID_GRUPO_RATEIO"), moved);
}

void TF_ParametrosCusteio::cxGrid2DBTableView1Column4PropertiesButtonClick()
{
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("select cc.conta \"Código\", cc.descricao \"Descrição\", cc.classificacao \"Classificação\"\n"
                       "  from VELQA_FIS.CONTA_CONTABIL cc\n"
                       " where codigo_empresa = %1\n"
                       " order by cc.classificacao")
            .arg(sqlNumber(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat())),
        1, 2, 3, pgWordSearch, QString());
    if (result.isNull())
        return;
    if (!isEditing(Q_GrupoRateio))
        Q_GrupoRateio->edit();
    Q_GrupoRateio->fieldByName(QStringLiteral("CONTA")).setValue(result);
    QVariant value = Q_GrupoRateio->fieldByName(QStringLiteral("CONTA")).value();
    QString text;
    bool error = false;
    cxGrid2DBTableView1Column4PropertiesValidate(value, text, error);
}

void TF_ParametrosCusteio::cxGrid2DBTableView1Column4PropertiesValidate(QVariant &DisplayValue, QString &, bool &)
{
    const QString conta = DisplayValue.toString().trimmed();
    if (conta.isEmpty() || conta == QLatin1String("0"))
        return;
    data::Query &g = *Q_GrupoRateio;
    const auto account = BuscaRegistro(
        QStringLiteral("VELQA_FIS.CONTA_CONTABIL"), QStringLiteral("DESCRICAO, CODIGO_CONTA_CONTABIL"),
        QStringLiteral("CONTA"),
        QStringLiteral("CODIGO_EMPRESA = ") + sqlNumber(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()),
        conta);
    if (!isEditing(&g))
        g.edit();
    if (!account) {
        ui::MessageBox::show(QStringLiteral("ATENÇÃO! Conta não cadastrada para essa empresa."),
                             ui::MessageBox::Warning);
        for (const char *field : {"CONTA", "CODIGO_CONTA_CONTABIL", "DESCRICAO_CONTA"})
            g.fieldByName(QLatin1String(field)).clear();
        throw data::Abort();
    }
    g.fieldByName(QStringLiteral("DESCRICAO_CONTA")).setValue(account->at(0).value());
    g.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).setValue(account->at(1).value());
}

// --- Cost objects -----------------------------------------------------------------------------------

void TF_ParametrosCusteio::Q_ObjetoCustoBeforePost()
{
    if (Q_ObjetoCusto->fieldByName(QStringLiteral("POSSUI_FILHOS")).asFloat() != 1)
        return;
    ui::MessageBox::show(QStringLiteral("Atenção! Este Objeto de Custo não é Analítico!"), ui::MessageBox::Error);
    Q_ObjetoCusto->cancel();
    Q_ObjetoCusto->cancelUpdates();
    throw data::Abort();
}

void TF_ParametrosCusteio::Q_ObjetoCustoAfterPost()
{
    costing::writeAtOnce(*Q_ObjetoCusto);
}

// --- Cost nature of accounts --------------------------------------------------------------------------

void TF_ParametrosCusteio::Q_PlanoContasBeforePost()
{
    data::Query &contas = *Q_PlanoContas;
    data::Field &natureza = contas.fieldByName(QStringLiteral("NATUREZA_CUSTO"));
    const auto restore = [&](const QString &text) {
        ui::MessageBox::show(text, ui::MessageBox::Warning);
        natureza.setValue(natureza.oldValue());
        contas.cancel();
        contas.cancelUpdates();
        throw data::Abort();
    };
    const bool editing = contas.state() == data::Query::State::Edit;
    if (contas.fieldByName(QStringLiteral("TIPO_CLASSIFICACAO")).asString() != QLatin1String("C") && editing) {
        // An empty nature against a value counts as a change.
        if (natureza.value().toString() != natureza.oldValue().toString())
            restore(QStringLiteral("Atenção! Informe Natureza em Contas Contábies do tipo \"Custo\""));
    } else if (contas.fieldByName(QStringLiteral("POSSUI_FILHOS")).asFloat() == 1) {
        restore(QStringLiteral("Atenção! Esta Conta Contábil não é Analítica!"));
    }
}

void TF_ParametrosCusteio::Q_PlanoContasAfterPost()
{
    costing::writeAtOnce(*Q_PlanoContas);
}

// --- Copy ---------------------------------------------------------------------------------------------

void TF_ParametrosCusteio::btnCopiarClick()
{
    postGrupoRateio(false);
    const auto dialog = std::make_unique<TF_ParametrosCusteioCopiar>(this);
    dialog->exec();
}
