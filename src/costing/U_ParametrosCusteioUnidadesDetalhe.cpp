/*
 * Edits one costing period of a unit: the header and the slaughter and resale pages are bound to
 * the caller's row in MainTable, while production lines, markets, exceptions, ICMS credits and
 * reference prices are detail queries with grids. The queries exist from construction; the
 * controls and the query event handlers come with ensureBuilt(), and FormShow() then binds the
 * period and opens the details. Inserting a detail row gives it a sequence key and the period, and
 * posting or deleting it writes and commits that row at once. Product and group exceptions follow
 * the current market row through reopenExceptions() and closeExceptions(). Lookup columns share
 * setter methods between their button and their validation, and text that is no code is signalled
 * by std::invalid_argument.
 */
#include "U_ParametrosCusteioUnidadesDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "FormParts.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "Query.h"
#include "Report.h"
#include "RowSource.h"
#include "SpeedButtons.h"
#include "U_VELQA.h"
#include "U_ParametroCustoImportacaoMercado.h"
#include "U_ParametrosCusteioInfICMS.h"
#include "UpdateSql.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <stdexcept>
#include <tuple>

using speedbuttons::Glyph;
using speedbuttons::speedButton;

namespace {

// The connection alias for the queries that the validation and lookup methods create locally.
const QString DataBase = QStringLiteral("Data_Base");
// The format of amounts per kilogram, with three decimals. It is used where the period does not
// work in the "CF" mode, and for freight and export costs of the exceptions in either mode.
const QString KgFormat = QStringLiteral("#,0.000 /Kg");

//! The value columns the product and the group exceptions share (field, caption).
const std::array<std::pair<const char *, const char *>, 12> kExceptionValues{{
    {"MOD", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "M.O.")},
    {"CIF", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "C.I.")},
    {"ICMS_DEB", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "ICMS")},
    {"PIS_COFINS", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Pis / Cofins")},
    {"OUTROS_TRIBUTOS", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Outros Tributos")},
    {"FRETE", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Frete")},
    {"COMISSAO", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Comissão")},
    {"DESPESA_EXPORTACAO", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Despesas Exp.")},
    {"PROCESSO_EXPORTACAO", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Processo Exp.")},
    {"ADMINISTRATIVO", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Administrativo")},
    {"CRITERIO_RATEIO", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Critério Rateio")},
    {"CRITERIO_RECEITA", QT_TRANSLATE_NOOP("TF_ParametrosCusteioUnidadesDetalhe", "Critério Receita")},
}};

//! Columns of the exception grids too narrow for the word the other texts
//! use in some languages: they have translations of their own.
struct NarrowCaption {
    // Compared with the field names of kExceptionValues in retranslate(); an entry whose field is
    // not in that list has no effect.
    const char *field;
    // Two strings in this order, because QT_TRANSLATE_NOOP3 expands to a braced pair of source
    // text and comment.
    struct {
        const char *source;
        // Passed to tr() as the disambiguation, so a translator can give this column a shorter
        // word than the same source text has elsewhere.
        const char *comment;
    } text;
};
// The source texts are the same as in kExceptionValues; what differs is the comment, and with it
// the translation that is found.
const NarrowCaption kExceptionNarrow[] = {
    {"ADMINISTRATIVO", QT_TRANSLATE_NOOP3("TF_ParametrosCusteioUnidadesDetalhe", "Administrativo",
                                          "narrow column of the exception grids")},
    {"COMISSAO", QT_TRANSLATE_NOOP3("TF_ParametrosCusteioUnidadesDetalhe", "Comissão",
                                    "narrow column of the exception grids")},
};

//! A code typed or looked up, as a number; text that is not one (the empty
//! text included) is an error.
double toNumber(const QVariant &value)
{
    // Values that are numbers already skip the text parsing, so no locale can change them on the
    // way.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    const QString text = value.toString().trimmed();
    // The default parse is tried first and the plain C notation second; the first one that
    // succeeds gives the result.
    std::optional<double> number = data::parseNumber(text);
    if (!number)
        number = data::parseNumber(text, QLocale::c());
    // The exception type is part of the contract: the validation methods catch
    // std::invalid_argument and turn it into a cell error, while database errors pass through
    // them.
    if (!number)
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor numérico válido").arg(text).toStdString());
    return *number;
}

} // namespace

using namespace formparts;

TF_ParametrosCusteioUnidadesDetalhe::TF_ParametrosCusteioUnidadesDetalhe(QWidget *parent, ui::Build build)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_ParametrosCusteioUnidadesDetalhe"));
    B_Novo->setVisible(false);
    // The detail queries exist at once: the save and the ICMS dialog reach them.
    buildQueries();
    setClientSize(920, 671);
    // With OnFirstUse the control pointers are not usable yet; setVisible() or a call of
    // ensureBuilt() has to come before anything touches them.
    if (build == ui::Build::Now)
        ensureBuilt();
}

// Builds everything that needs widgets, once. The steps depend on each other: the panels must
// exist before the layout, all buttons and columns before the handlers, and all of it before the
// texts.
void TF_ParametrosCusteioUnidadesDetalhe::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the building starts, so that a call arriving while the controls are being made
    // does not build them a second time.
    m_built = true;

    // These three create the widgets that the layout below places and that connectHandlers() and
    // retranslate() reach through member pointers.
    buildHeader();
    buildLinhas();
    buildOutrosParametros();

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(GroupBox1);
    // The stretch gives this box all the height that is left; the other two have fixed heights of
    // 116 and 184 pixels.
    layout->addWidget(gpbOutrosParametros, 1);

    // Comes before retranslate(), which also sets the texts of the layout report.
    buildLayoutReport();
    // Also installs the event handlers of the queries. A detail query opened before this point
    // would get no display formats, and a row inserted into it no key.
    connectHandlers();
    retranslate();
    edtPeriodoInicial->setFocus();
    FormCreate();
}

void TF_ParametrosCusteioUnidadesDetalhe::setVisible(bool visible)
{
    // Building comes before the base class shows the window, so it appears complete. Hiding a
    // window that was never shown builds nothing.
    if (visible)
        ensureBuilt();
    TF_DetailGrid5::setVisible(visible);
}

TF_ParametrosCusteioUnidadesDetalhe::~TF_ParametrosCusteioUnidadesDetalhe()
{
    // Ends the handlers while the queries and grids still exist; these are children and are
    // destroyed later by the base class.
    ui::endHandlers(this);
}

// --- Construction --------------------------------------------------------------------------------

void TF_ParametrosCusteioUnidadesDetalhe::buildQueries()
{
    // Reads the lines of the unit's period that contains :data, or today when :data is null. A
    // period without a final date is treated as ending on the date asked for: one that starts on 1
    // March, asked for 15 March, is tested as 1 to 15 March and matches.
    Q_Producao = makeQuery("Q_Producao", {
        QStringLiteral("select bl.id_base_custo_linha, bl.id_base_custo, bl.id_linha, bl.mod_linha, bl.cif_linha,"),
        QStringLiteral("       bl.dias_producao_linha, bl.administrativo, lp.descricao"),
        QStringLiteral("  from velqa_cst.base_custo_linha bl, velqa_pcp.linha_producao lp,"),
        QStringLiteral("       velqa_cst.unidade u, velqa_cst.base_custo b"),
        QStringLiteral(" where lp.id_linha_producao = bl.id_linha"),
        QStringLiteral("   and bl.id_base_custo = b.id_base_custo"),
        QStringLiteral("   and u.id_unidade = b.id_unidade"),
        QStringLiteral("   and lp.codigo_empresa = u.id_unidade"),
        QStringLiteral("   and b.id_unidade = :id_unidade"),
        QStringLiteral("   and trunc(nvl(:data, sysdate)) between trunc(b.data_inicial)"),
        QStringLiteral("       and trunc(nvl(b.data_final, nvl(:data, sysdate)))"),
        QStringLiteral(" order by bl.id_linha")}, this);
    // The types are declared by hand because the date may be null, and a null value tells nothing
    // about its type.
    Q_Producao->paramByName(QStringLiteral("id_unidade")).setDataType(data::ParamType::Float);
    Q_Producao->paramByName(QStringLiteral("data")).setDataType(data::ParamType::DateTime);
    // The rows come from a join, so the updates name the one table to write and its columns.
    // DESCRICAO belongs to the joined table and is left out; it is for display.
    updProducao = makeUpdates("updProducao", Q_Producao, QStringLiteral("velqa_cst.base_custo_linha"),
                              QStringLiteral("ID_BASE_CUSTO_LINHA"),
                              {QStringLiteral("ID_BASE_CUSTO_LINHA"), QStringLiteral("ID_BASE_CUSTO"),
                               QStringLiteral("ID_LINHA"), QStringLiteral("MOD_LINHA"), QStringLiteral("CIF_LINHA"),
                               QStringLiteral("DIAS_PRODUCAO_LINHA"), QStringLiteral("ADMINISTRATIVO")});

    // One row per market of the period. The current row of this query decides which exceptions the
    // two queries below show, and the ICMS dialog reads its market and period from it.
    Q_BaseCustoMercado = makeQuery("Q_BaseCustoMercado", {
        QStringLiteral("select * from velqa_cst.base_custo_mercado"),
        QStringLiteral(" where id_base_custo = :id_base_custo"),
        QStringLiteral(" order by id_mercado")}, this);
    updBaseCustoMercado = makeUpdates(
        "updBaseCustoMercado", Q_BaseCustoMercado, QStringLiteral("velqa_cst.base_custo_mercado"),
        QStringLiteral("ID_BASE_CUSTO_MERCADO"),
        {QStringLiteral("ID_MERCADO"), QStringLiteral("ID_BASE_CUSTO"), QStringLiteral("ID_BASE_CUSTO_MERCADO"),
         QStringLiteral("ICMS"), QStringLiteral("PIS_COFINS"), QStringLiteral("OUTROS_TRIBUTOS"),
         QStringLiteral("FRETE"), QStringLiteral("SEGURO_CARGA"), QStringLiteral("DESPESA_EXPORTACAO"),
         QStringLiteral("PROCESSO_EXPORTACAO"), QStringLiteral("COMISSAO")});

    // The exceptions for single products, limited to one period and one market. Code and name are
    // joined in because the table itself holds the product's key.
    Q_ProdutoMercado = makeQuery("Q_ProdutoMercado", {
        QStringLiteral("select b.*, p.codigo_produto, p.descricao as nome_produto"),
        QStringLiteral("  from velqa_cst.produto_mercado b, velqa_ven.produto p"),
        QStringLiteral(" where p.sequencial_produto = b.id_produto"),
        QStringLiteral("   and b.id_base_custo = :id_base_custo"),
        QStringLiteral("   and b.id_mercado = :id_mercado"),
        QStringLiteral(" order by p.codigo_produto")}, this);
    // CODIGO_PRODUTO and NOME_PRODUTO are missing here on purpose: setProduct() fills them for the
    // grid, but ID_PRODUTO is what gets stored.
    updProdutoMercado = makeUpdates(
        "updProdutoMercado", Q_ProdutoMercado, QStringLiteral("velqa_cst.produto_mercado"),
        QStringLiteral("ID_PRODUTO_MERCADO"),
        {QStringLiteral("ID_PRODUTO_MERCADO"), QStringLiteral("ID_PRODUTO"), QStringLiteral("ID_MERCADO"),
         QStringLiteral("ICMS_DEB"), QStringLiteral("ICMS_CRE"), QStringLiteral("COMISSAO"),
         QStringLiteral("PIS_COFINS"), QStringLiteral("INCLUIR_FRETE"), QStringLiteral("INCLUIR_ADMINISTRACAO"),
         QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("RENDIMENTO_PADRAO"), QStringLiteral("OUTROS_TRIBUTOS"),
         QStringLiteral("FRETE"), QStringLiteral("ID_BASE_CUSTO"), QStringLiteral("DESPESA_EXPORTACAO"),
         QStringLiteral("PROCESSO_EXPORTACAO"), QStringLiteral("MOD"), QStringLiteral("CIF"),
         QStringLiteral("ADMINISTRATIVO"), QStringLiteral("CRITERIO_RECEITA"), QStringLiteral("CRITERIO_RATEIO")});

    // The left joins keep an exception visible when its family or group has no master row. A group
    // is matched by family and group code together, as the group code alone does not identify it.
    Q_BaseGrupo = makeQuery("Q_BaseGrupo", {
        QStringLiteral("select b.*, f.nome as nome_familia, g.nome as nome_grupo"),
        QStringLiteral("  from velqa_cst.base_custo_grupo b"),
        QStringLiteral("  left join velqa_mat.familia f on f.codigo_familia = b.codigo_familia"),
        QStringLiteral("  left join velqa_mat.grupo g on g.codigo_familia = b.codigo_familia"),
        QStringLiteral("                             and g.codigo_grupo = b.codigo_grupo"),
        QStringLiteral(" where b.id_base_custo = :id_base_custo"),
        QStringLiteral("   and b.id_mercado = :id_mercado"),
        QStringLiteral(" order by b.codigo_familia, b.codigo_grupo")}, this);
    // The two joined names are not among the columns, so filling them in setFamily() and
    // setGroup() changes the display and not the table.
    updBaseGrupo = makeUpdates(
        "updBaseGrupo", Q_BaseGrupo, QStringLiteral("velqa_cst.base_custo_grupo"),
        QStringLiteral("ID_BASE_CUSTO_GRUPO"),
        {QStringLiteral("ID_BASE_CUSTO_GRUPO"), QStringLiteral("ID_BASE_CUSTO"), QStringLiteral("ID_MERCADO"),
         QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("CODIGO_GRUPO"), QStringLiteral("ICMS_DEB"),
         QStringLiteral("ICMS_CRE"), QStringLiteral("PIS_COFINS"), QStringLiteral("OUTROS_TRIBUTOS"),
         QStringLiteral("FRETE"), QStringLiteral("DESPESA_EXPORTACAO"), QStringLiteral("PROCESSO_EXPORTACAO"),
         QStringLiteral("COMISSAO"), QStringLiteral("MOD"), QStringLiteral("CIF"), QStringLiteral("ADMINISTRATIVO"),
         QStringLiteral("CRITERIO_RATEIO"), QStringLiteral("CRITERIO_RECEITA")});
    // Both exception queries take the same two keys, which lets reopenExceptions() treat them in
    // one loop.
    for (data::Query *exceptions : {Q_ProdutoMercado, Q_BaseGrupo}) {
        exceptions->paramByName(QStringLiteral("id_base_custo")).setDataType(data::ParamType::Float);
        exceptions->paramByName(QStringLiteral("id_mercado")).setDataType(data::ParamType::Float);
    }

    // The share of ICMS credit used per state of origin, one list per period and independent of
    // the market.
    Q_BaseUF = makeQuery("Q_BaseUF", {
        QStringLiteral("select * from velqa_cst.base_custo_uf"),
        QStringLiteral(" where id_base_custo = :id_base_custo"),
        QStringLiteral(" order by uf")}, this);
    updBaseUF = makeUpdates("updBaseUF", Q_BaseUF, QStringLiteral("velqa_cst.base_custo_uf"),
                            QStringLiteral("ID_BASE_CUSTO_UF"),
                            {QStringLiteral("ID_BASE_CUSTO_UF"), QStringLiteral("ID_BASE_CUSTO"),
                             QStringLiteral("UF"), QStringLiteral("APROVEITAMENTO_CREDITO")});

    // Family and group are left-joined through the product, so a product without a group still
    // appears, with both names null. The grid groups its rows by these two names.
    Q_BaseCustoReferencia = makeQuery("Q_BaseCustoReferencia", {
        QStringLiteral("select b.*, p.codigo_produto, f.descricao as familia, g.descricao as grupo,"),
        QStringLiteral("       p.descricao as nome_produto"),
        QStringLiteral("  from velqa_cst.base_custo_referencia b"),
        QStringLiteral("  join velqa_ven.produto p on b.id_produto = p.sequencial_produto"),
        QStringLiteral("  left join velqa_pcp.grupo g on g.id_grupo = p.id_grupo"),
        QStringLiteral("  left join velqa_pcp.familia f on f.id_familia = g.id_familia"),
        QStringLiteral(" where b.id_base_custo = :id_base_custo"),
        QStringLiteral(" order by p.codigo_produto")}, this);
    // The price and the keys are stored; code, names, family and group are there for display.
    updBaseCustoReferencia = makeUpdates(
        "updBaseCustoReferencia", Q_BaseCustoReferencia, QStringLiteral("velqa_cst.base_custo_referencia"),
        QStringLiteral("ID_BASE_CUSTO_REFERENCIA"),
        {QStringLiteral("ID_BASE_CUSTO_REFERENCIA"), QStringLiteral("ID_BASE_CUSTO"), QStringLiteral("ID_PRODUTO"),
         QStringLiteral("PRECO_UNITARIO")});
    // These three depend on the period alone, so FormShow() can open them in one loop with a
    // single parameter.
    for (data::Query *detail : {Q_BaseCustoMercado, Q_BaseUF, Q_BaseCustoReferencia})
        detail->paramByName(QStringLiteral("id_base_custo")).setDataType(data::ParamType::Float);

    // The list of all markets, from which the market column of the grid takes its choices and
    // descriptions.
    Q_Mercado = makeQuery("Q_Mercado", {QStringLiteral("Select * from velqa_cst.mercado")}, this);
    q_layout = makeQuery("q_layout", {QStringLiteral("select 1 as campo from dual")}, this);

    // Makes a named data source owned by the window. The sources exist as early as the queries, so
    // the build methods can bind controls to them at any time.
    const auto source = [this](const char *name, data::Query *query) {
        auto *ds = new data::DataSource(query, this);
        ds->setObjectName(QLatin1String(name));
        return ds;
    };
    dsProducao = source("dsProducao", Q_Producao);
    dsBaseCustoMercado = source("dsBaseCustoMercado", Q_BaseCustoMercado);
    dsProdutoMercado = source("dsProdutoMercado", Q_ProdutoMercado);
    dsBaseGrupo = source("dsBaseGrupo", Q_BaseGrupo);
    dsBaseUF = source("dsBaseUF", Q_BaseUF);
    dsBaseCustoReferencia = source("dsBaseCustoReferencia", Q_BaseCustoReferencia);
    dsMercado = source("dsMercado", Q_Mercado);
    // The header controls edit the caller's period row: bound when the window shows.
    dsPeriodo = source("dsPeriodo", nullptr);
}

// Builds the header. The controls are bound to dsPeriodo, which has no data set until FormShow()
// gives it MainTable, so they stay empty when the window is built early.
void TF_ParametrosCusteioUnidadesDetalhe::buildHeader()
{
    data::DataSource *period = dsPeriodo;

    Panel1 = new QFrame(body());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(116);

    Label1 = label("Label1", Panel1);
    Label1->setGeometry(12, 8, 120, 16);
    edtEmpresa = dbEdit("edtEmpresa", "ID_UNIDADE", period, Panel1);
    edtEmpresa->setGeometry(12, 25, 80, 22);
    // Unit and month are shown for reference and are disabled here; the two dates are the header
    // fields that can be edited.
    edtEmpresa->setEnabled(false);
    btnEmpresa = speedButton("btnEmpresa", Glyph::Lookup, Panel1);
    btnEmpresa->setGeometry(94, 23, 26, 26);
    // The button is disabled together with its field. edtEmpresaKeyDown() works through this
    // button, so F3 follows its state.
    btnEmpresa->setEnabled(false);
    txtEmpresa = dbText("txtEmpresa", "DESCRICAO_UNIDADE", period, Panel1, {128, 27, 600, 18});

    Label2 = label("Label2", Panel1);
    Label2->setGeometry(12, 60, 112, 16);
    edtMesVigencia = dbEdit("edtMesVigencia", "PERIODO", period, Panel1);
    edtMesVigencia->setGeometry(12, 77, 80, 22);
    edtMesVigencia->setEnabled(false);

    Label3 = label("Label3", Panel1);
    Label3->setGeometry(128, 60, 90, 16);
    edtPeriodoInicial = new ui::DbDateEdit(Panel1);
    edtPeriodoInicial->setObjectName(QStringLiteral("edtPeriodoInicial"));
    edtPeriodoInicial->setDataSource(period);
    edtPeriodoInicial->setDataField(QStringLiteral("DATA_INICIAL"));
    edtPeriodoInicial->setGeometry(128, 77, 110, 22);
    edtPeriodoFinal = new ui::DbDateEdit(Panel1);
    edtPeriodoFinal->setObjectName(QStringLiteral("edtPeriodoFinal"));
    edtPeriodoFinal->setDataSource(period);
    edtPeriodoFinal->setDataField(QStringLiteral("DATA_FINAL"));
    edtPeriodoFinal->setGeometry(244, 77, 110, 22);
}

// Builds the three pages of the production box. The slaughter and resale pages edit columns of the
// period row itself, while the middle page is a grid over Q_Producao.
void TF_ParametrosCusteioUnidadesDetalhe::buildLinhas()
{
    data::DataSource *period = dsPeriodo;

    GroupBox1 = new QGroupBox(body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedHeight(184);
    // The selector names this box by its object name, so the bold style is written for the title
    // and not for other group boxes inside it.
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { font-weight: bold; }"));
    pgLinhas = new QTabWidget(GroupBox1);
    pgLinhas->setObjectName(QStringLiteral("pgLinhas"));
    // The group box's bold title must not reach the pages.
    pgLinhas->setFont(font());
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->setContentsMargins(6, 4, 6, 6);
    groupLayout->addWidget(pgLinhas);

    // Slaughter
    tbAbate = new QWidget(pgLinhas);
    tbAbate->setObjectName(QStringLiteral("tbAbate"));
    edtAbateDiasProducao = dbEdit("edtAbateDiasProducao", "DIAS_PRODUCAO_ABATE", period, tbAbate);
    edtAbateMO = dbEdit("edtAbateMO", "MOD_MIUDOS", period, tbAbate);
    edtAbateCI2 = dbEdit("edtAbateCI2", "CIF_MIUDOS", period, tbAbate);
    edtAbateADM = dbEdit("edtAbateADM", "ADMINISTRATIVO", period, tbAbate);
    lblCustoMaoObraAbate = label("lblCustoMaoObraAbate", tbAbate);
    lblCustoIndiretoAbate = label("lblCustoIndiretoAbate", tbAbate);
    lblCustoAdministrativoAbate = label("lblCustoAdministrativoAbate", tbAbate);
    auto *abate = new QGridLayout(tbAbate);
    abate->setContentsMargins(10, 8, 10, 8);
    abate->setVerticalSpacing(4);
    // One entry per row of the page: the label's object name, the edit and the unit label beside
    // it, which is null for the production days because they are no amount per kilogram.
    const std::array<std::tuple<const char *, ui::DbEdit *, QLabel *>, 4> abateRows{{
        {"Label4", edtAbateDiasProducao, nullptr},
        {"Label5", edtAbateMO, lblCustoMaoObraAbate},
        {"Label6", edtAbateCI2, lblCustoIndiretoAbate},
        {"Label7", edtAbateADM, lblCustoAdministrativoAbate},
    }};
    for (int row = 0; row < int(abateRows.size()); ++row) {
        const auto &[name, edit, unit] = abateRows[size_t(row)];
        edit->setFixedWidth(100);
        edit->setAlignment(Qt::AlignRight);
        abate->addWidget(label(name, tbAbate, Qt::AlignRight), row, 0);
        abate->addWidget(edit, row, 1);
        // A row without a unit label leaves its third cell empty.
        if (unit)
            abate->addWidget(unit, row, 2);
    }
    abate->setColumnMinimumWidth(0, 110);
    // The empty fourth column takes the spare width, so labels, edits and units stay together on
    // the left.
    abate->setColumnStretch(3, 1);
    // Kept while the edit still has its normal colours. lockComputedValues() and eventFilter()
    // both restore from this copy, so it must be taken before either of them recolours anything.
    m_editPalette = edtAbateDiasProducao->palette();

    // Production lines
    grdProducao = makeGrid("grdProducao", dsProducao, nullptr);
    grdProducao->setAutoWidth(true);
    // The column carries ID_BASE_CUSTO in its name but shows ID_LINHA. retranslate() finds it by
    // this name and the grid fills it by the field, so the two must not be mixed up.
    grdProducaoID_BASE_CUSTO = grdProducao->addColumn(QStringLiteral("grdProducaoID_BASE_CUSTO"),
                                                      QStringLiteral("ID_LINHA"), {}, 60);
    // A typed code is validated and the button, or F3, opens the lookup; both ways end by filling
    // the line's code and description.
    grdProducaoID_BASE_CUSTO->setEditor(ui::GridColumn::Editor::Button);
    grdProducaoID_BASE_CUSTO->setButtonOnF3(true);
    // Read-only because the description follows from the line's code and is not stored with the
    // row.
    readOnlyColumn(grdProducao, QStringLiteral("grdProducaoDESCRICAO"), "DESCRICAO", 220);
    numberColumn(grdProducao, QStringLiteral("grdProducaoMOD_LINHA"), "MOD_LINHA", 80);
    numberColumn(grdProducao, QStringLiteral("grdProducaoCIF_LINHA"), "CIF_LINHA", 80);
    numberColumn(grdProducao, QStringLiteral("grdProducaoADMINISTRATIVO"), "ADMINISTRATIVO", 80);
    numberColumn(grdProducao, QStringLiteral("grdProducaoDIAS_PRODUCAO_LINHA"), "DIAS_PRODUCAO_LINHA", 80);
    B_AddProducao = speedButton("B_AddProducao", Glyph::Add, nullptr);
    B_ExcluiProducao = speedButton("B_ExcluiProducao", Glyph::Delete, nullptr);
    PNL_BotoesM010 = buttonPanel("PNL_BotoesM010", {B_AddProducao, B_ExcluiProducao}, nullptr);
    tbProducao = gridPage("tbProducao", grdProducao, PNL_BotoesM010, pgLinhas);

    // Resale
    tbRevenda = new QWidget(pgLinhas);
    tbRevenda->setObjectName(QStringLiteral("tbRevenda"));
    edtDiasProducaoRevenda = dbEdit("edtDiasProducaoRevenda", "DIAS_PRODUCAO_REVENDA", period, tbRevenda);
    edtCustosRevenda = dbEdit("edtCustosRevenda", "CIF_REVENDA", period, tbRevenda);
    edtMORevenda = dbEdit("edtMORevenda", "MOD_REVENDA", period, tbRevenda);
    auto *revenda = new QGridLayout(tbRevenda);
    revenda->setContentsMargins(10, 8, 10, 8);
    revenda->setVerticalSpacing(4);
    // The same scheme as on the slaughter page, with no unit labels.
    const std::array<std::pair<const char *, ui::DbEdit *>, 3> revendaRows{{
        {"Label8", edtDiasProducaoRevenda},
        {"Label9", edtCustosRevenda},
        {"Label10", edtMORevenda},
    }};
    for (int row = 0; row < int(revendaRows.size()); ++row) {
        const auto &[name, edit] = revendaRows[size_t(row)];
        edit->setFixedWidth(100);
        edit->setAlignment(Qt::AlignRight);
        revenda->addWidget(label(name, tbRevenda, Qt::AlignRight), row, 0);
        revenda->addWidget(edit, row, 1);
    }
    revenda->setColumnMinimumWidth(0, 110);
    revenda->setColumnStretch(2, 1);
    // The row below the last edit takes the spare height, which keeps the three rows at the top of
    // the page.
    revenda->setRowStretch(3, 1);

    // The tabs get no text here. retranslate() looks each page up by its widget, so the order can
    // change without touching the captions.
    pgLinhas->addTab(tbAbate, QString());
    pgLinhas->addTab(tbProducao, QString());
    pgLinhas->addTab(tbRevenda, QString());
}

// Builds the lower box: markets with their exceptions on the first page, ICMS credits on the
// second and reference prices on the third.
void TF_ParametrosCusteioUnidadesDetalhe::buildOutrosParametros()
{
    gpbOutrosParametros = new QGroupBox(body());
    gpbOutrosParametros->setObjectName(QStringLiteral("gpbOutrosParametros"));
    pgOutrosParametros = new QTabWidget(gpbOutrosParametros);
    pgOutrosParametros->setObjectName(QStringLiteral("pgOutrosParametros"));
    auto *groupLayout = new QVBoxLayout(gpbOutrosParametros);
    groupLayout->setContentsMargins(3, 4, 3, 6);
    groupLayout->addWidget(pgOutrosParametros);

    // Markets
    grdOutrosParametrosMercado = makeGrid("grdOutrosParametrosMercado", dsBaseCustoMercado, nullptr);
    grdOutrosParametrosMercado->setAutoWidth(true);
    {
        ui::DataGrid *g = grdOutrosParametrosMercado;
        ui::GridColumn *mercado = g->addColumn(QStringLiteral("grdOutrosParametrosMercadoID_MERCADO"),
                                               QStringLiteral("ID_MERCADO"), {}, 180);
        // The user picks a market by its description while the row stores ID_MERCADO; Q_Mercado
        // supplies the pairs.
        mercado->setEditor(ui::GridColumn::Editor::LookupList);
        mercado->setLookup(dsMercado, QStringLiteral("ID_MERCADO"), QStringLiteral("DESCRICAO"));
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoICMS"), "ICMS");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoPIS_COFINS"), "PIS_COFINS");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoOUTROS_TRIBUTOS"), "OUTROS_TRIBUTOS");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoFRETE"), "FRETE");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoSEGURO_CARGA"), "SEGURO_CARGA");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoDESPESA_EXPORTACAO"), "DESPESA_EXPORTACAO");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoPROCESSO_EXPORTACAO"), "PROCESSO_EXPORTACAO");
        numberColumn(g, QStringLiteral("grdOutrosParametrosMercadoCOMISSAO"), "COMISSAO");
        // A second column on the same field, without the lookup.
        // grdOutrosParametrosMercadoCanFocusRecord() reads the market's key through it for a
        // record that is about to be focused.
        grdOutrosParametrosMercadoID = g->addColumn(QStringLiteral("grdOutrosParametrosMercadoID"),
                                                    QStringLiteral("ID_MERCADO"), QStringLiteral("ID_MERCADO"));
        // Hidden, as the user sees the market in the lookup column already; its values can still
        // be read by code.
        grdOutrosParametrosMercadoID->setVisible(false);
    }
    btnOutrosParametrosAddMercado = speedButton("btnOutrosParametrosAddMercado", Glyph::Add, nullptr);
    btnOutrosParametrosModMercado = speedButton("btnOutrosParametrosModMercado", Glyph::Modify, nullptr);
    btnOutrosParametrosExcMercado = speedButton("btnOutrosParametrosExcMercado", Glyph::Delete, nullptr);
    QWidget *mercados = gridPage("pnlMercado", grdOutrosParametrosMercado,
                                 buttonPanel("pnlBotoesMercado",
                                             {btnOutrosParametrosAddMercado, btnOutrosParametrosModMercado,
                                              btnOutrosParametrosExcMercado},
                                             nullptr),
                                 nullptr);

    // The twelve value columns the product and group exceptions share.
    const auto exceptionValues = [](ui::DataGrid *g) {
        // Column names are the grid's name followed by the field, for example
        // grdOutrosParametrosExcecoesMOD. retranslate() puts the names together in the same way,
        // so a change of the scheme has to be made in both places.
        const QString prefix = g->objectName();
        for (const auto &[field, caption] : kExceptionValues) {
            // The nine compared characters are the prefix "CRITERIO_". The two fields that start
            // with it get a plain column, the other ten a number column.
            if (qstrncmp(field, "CRITERIO_", 9) == 0)
                g->addColumn(prefix + QLatin1String(field), QLatin1String(field), {}, 90);
            else
                numberColumn(g, prefix + QLatin1String(field), field);
        }
    };

    // Created without a parent because its page does not exist yet; it is handed to TabSheet1
    // further down.
    pgExcecoes = new QTabWidget(nullptr);
    pgExcecoes->setObjectName(QStringLiteral("pgExcecoes"));

    // Product exceptions of the current market
    grdOutrosParametrosExcecoes = makeGrid("grdOutrosParametrosExcecoes", dsProdutoMercado, nullptr);
    grdOutrosParametrosExcecoes->setAutoWidth(true);   // every column in sight
    // Named after ID_PRODUTO but bound to CODIGO_PRODUTO: the user works with the product's code,
    // and setProduct() finds the key that is stored.
    grdOutrosParametrosExcecoesID_PRODUTO =
        grdOutrosParametrosExcecoes->addColumn(QStringLiteral("grdOutrosParametrosExcecoesID_PRODUTO"),
                                               QStringLiteral("CODIGO_PRODUTO"), {}, 80);
    grdOutrosParametrosExcecoesID_PRODUTO->setEditor(ui::GridColumn::Editor::Button);
    grdOutrosParametrosExcecoesID_PRODUTO->setButtonOnF3(true);
    readOnlyColumn(grdOutrosParametrosExcecoes, QStringLiteral("grdOutrosParametrosExcecoesNOME_PRODUTO"),
                   "NOME_PRODUTO", 220);
    exceptionValues(grdOutrosParametrosExcecoes);
    btnOutrosParametrosAddProdExcecoes = speedButton("btnOutrosParametrosAddProdExcecoes", Glyph::Add, nullptr);
    btnOutrosParametrosModProdExcecoes =
        speedButton("btnOutrosParametrosModProdExcecoes", Glyph::Modify, nullptr);
    btnOutrosParametrosExcProdExcecoes =
        speedButton("btnOutrosParametrosExcProdExcecoes", Glyph::Delete, nullptr);
    TabSheet4 = gridPage("TabSheet4", grdOutrosParametrosExcecoes,
                         buttonPanel("pnlBotoesProdExcecoes",
                                     {btnOutrosParametrosAddProdExcecoes, btnOutrosParametrosModProdExcecoes,
                                      btnOutrosParametrosExcProdExcecoes},
                                     nullptr),
                         pgExcecoes);

    // Family and group exceptions of the current market
    grdOutrosParametrosGrupoExecoes = makeGrid("grdOutrosParametrosGrupoExecoes", dsBaseGrupo, nullptr);
    grdOutrosParametrosGrupoExecoes->setAutoWidth(true);
    {
        ui::DataGrid *g = grdOutrosParametrosGrupoExecoes;
        // Family and group are entered by code, and each has a read-only name column beside it
        // that setFamily() or setGroup() fills.
        grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA = g->addColumn(
            QStringLiteral("grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA"), QStringLiteral("CODIGO_FAMILIA"), {}, 60);
        readOnlyColumn(g, QStringLiteral("grdOutrosParametrosGrupoExecoesNOME_FAMILIA"), "NOME_FAMILIA", 150);
        grdOutrosParametrosGrupoExecoesCODIGO_GRUPO = g->addColumn(
            QStringLiteral("grdOutrosParametrosGrupoExecoesCODIGO_GRUPO"), QStringLiteral("CODIGO_GRUPO"), {}, 60);
        readOnlyColumn(g, QStringLiteral("grdOutrosParametrosGrupoExecoesNOME_GRUPO"), "NOME_GRUPO", 150);
        // Both codes behave alike in the grid: they can be typed and validated, or picked with the
        // button or F3.
        for (ui::GridColumn *code : {grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA,
                                     grdOutrosParametrosGrupoExecoesCODIGO_GRUPO}) {
            code->setEditor(ui::GridColumn::Editor::Button);
            code->setButtonOnF3(true);
        }
        exceptionValues(g);
    }
    btnOutrosParametrosAddGrupoExcecoes = speedButton("btnOutrosParametrosAddGrupoExcecoes", Glyph::Add, nullptr);
    btnOutrosParametrosModGrupoExcecoes =
        speedButton("btnOutrosParametrosModGrupoExcecoes", Glyph::Modify, nullptr);
    btnOutrosParametrosExcGrupoExcecoes =
        speedButton("btnOutrosParametrosExcGrupoExcecoes", Glyph::Delete, nullptr);
    // Stands with the group exceptions but fills product exceptions as well; the handler therefore
    // reloads both lists.
    btnGrupoObterInfICMS = speedButton("btnGrupoObterInfICMS", Glyph::Info, nullptr);
    TabSheet5 = gridPage("TabSheet5", grdOutrosParametrosGrupoExecoes,
                         buttonPanel("pnlBotoesGrupoExcecoes",
                                     {btnOutrosParametrosAddGrupoExcecoes, btnOutrosParametrosModGrupoExcecoes,
                                      btnOutrosParametrosExcGrupoExcecoes, btnGrupoObterInfICMS},
                                     nullptr),
                         pgExcecoes);
    pgExcecoes->addTab(TabSheet4, QString());
    pgExcecoes->addTab(TabSheet5, QString());

    TabSheet1 = new QWidget(pgOutrosParametros);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // The market panel and the exception pages were built without a parent; from here on the page
    // owns them.
    mercados->setParent(TabSheet1);
    pgExcecoes->setParent(TabSheet1);
    auto *mercadoLayout = new QVBoxLayout(TabSheet1);
    mercadoLayout->setContentsMargins(0, 0, 0, 4);
    mercadoLayout->setSpacing(2);
    // The stretch factors 2 and 3 share the height: of every 100 spare pixels the markets get 40
    // and the exceptions 60.
    mercadoLayout->addWidget(mercados, 2);
    mercadoLayout->addWidget(pgExcecoes, 3);

    // ICMS credit by state of origin
    grdOutrosParametrosCredito = makeGrid("grdOutrosParametrosCredito", dsBaseUF, nullptr);
    grdOutrosParametrosCredito->setAutoWidth(true);
    // State codes are turned into capitals while typing, so that the same state is not entered in
    // two spellings.
    grdOutrosParametrosCredito->addColumn(QStringLiteral("grdOutrosParametrosCreditoUF"), QStringLiteral("UF"), {}, 90)
        ->setUpperCase(true);
    numberColumn(grdOutrosParametrosCredito, QStringLiteral("grdOutrosParametrosCreditoAPROVEITAMENTO_CREDITO"),
                 "APROVEITAMENTO_CREDITO", 150);
    btnOutrosParametrosAddCredito = speedButton("btnOutrosParametrosAddCredito", Glyph::Add, nullptr);
    btnOutrosParametrosModCredito = speedButton("btnOutrosParametrosModCredito", Glyph::Modify, nullptr);
    btnOutrosParametrosExcCredito = speedButton("btnOutrosParametrosExcCredito", Glyph::Delete, nullptr);
    TabSheet2 = gridPage("TabSheet2", grdOutrosParametrosCredito,
                         buttonPanel("pnlBotoesCredito",
                                     {btnOutrosParametrosAddCredito, btnOutrosParametrosModCredito,
                                      btnOutrosParametrosExcCredito},
                                     nullptr),
                         pgOutrosParametros);

    // Reference prices, grouped by family and group
    grdOutrosParametrosReferencia = makeGrid("grdOutrosParametrosReferencia", dsBaseCustoReferencia, nullptr);
    grdOutrosParametrosReferencia->setAutoWidth(true);
    {
        ui::DataGrid *g = grdOutrosParametrosReferencia;
        cxGridDBColumn3 = g->addColumn(QStringLiteral("cxGridDBColumn3"), QStringLiteral("CODIGO_PRODUTO"), {}, 130);
        // Bound to the product's code; validation and button both go through
        // setReferenceProduct(), which also finds the family and group for the grouping.
        cxGridDBColumn3->setEditor(ui::GridColumn::Editor::Button);
        readOnlyColumn(g, QStringLiteral("grdOutrosParametrosReferenciaNOME_PRODUTO"), "NOME_PRODUTO", 360);
        numberColumn(g, QStringLiteral("grdOutrosParametrosReferenciaPRECO_UNITARIO"), "PRECO_UNITARIO", 100);
        // The grouping columns come last: a group row shows its title in the first column.
        ui::GridColumn *familia = g->addColumn(QStringLiteral("grdOutrosParametrosReferenciaFAMILIA"),
                                               QStringLiteral("FAMILIA"), {}, 150);
        ui::GridColumn *grupo = g->addColumn(QStringLiteral("grdOutrosParametrosReferenciaGRUPO"),
                                             QStringLiteral("GRUPO"), {}, 150);
        // The two columns stay hidden and read-only because their values appear as the titles of
        // the group rows.
        for (ui::GridColumn *level : {familia, grupo}) {
            level->setVisible(false);
            level->setReadOnly(true);
        }
        // Level 0 is the outer level: rows are collected by family first and by group within it.
        familia->setGroupIndex(0);
        grupo->setGroupIndex(1);
    }
    btnOutrosParametrosAddRef = speedButton("btnOutrosParametrosAddRef", Glyph::Add, nullptr);
    btnOutrosParametrosModRef = speedButton("btnOutrosParametrosModRef", Glyph::Modify, nullptr);
    btnOutrosParametrosExcRef = speedButton("btnOutrosParametrosExcRef", Glyph::Delete, nullptr);
    btnImportar = speedButton("btnImportar", Glyph::Import, nullptr);
    b_leiauteImportacao = speedButton("b_leiauteImportacao", Glyph::Layout, nullptr);
    TabSheet3 = gridPage("TabSheet3", grdOutrosParametrosReferencia,
                         buttonPanel("pnlBotoesReferencia",
                                     {btnOutrosParametrosAddRef, btnOutrosParametrosModRef, btnOutrosParametrosExcRef,
                                      btnImportar, b_leiauteImportacao},
                                     nullptr),
                         pgOutrosParametros);

    pgOutrosParametros->addTab(TabSheet1, QString());
    pgOutrosParametros->addTab(TabSheet2, QString());
    pgOutrosParametros->addTab(TabSheet3, QString());
}

// Sets every caption of the window from tables that name controls, pages and columns. It runs once
// at the end of the build and again on each language change, so the build methods leave the texts
// empty.
void TF_ParametrosCusteioUnidadesDetalhe::retranslate()
{
    setWindowTitle(tr("Parametrização Unidades - Detalhes"));

    // QT_TR_NOOP marks a text for the translation files without translating it; the tr() call in
    // the loop does that at run time, in the language that is active then.
    const struct { QWidget *page; const char *name; const char *text; } labels[] = {
        {Panel1, "Label1", QT_TR_NOOP("Empresa")},
        {Panel1, "Label2", QT_TR_NOOP("Mês Vigência")},
        {Panel1, "Label3", QT_TR_NOOP("Período")},
        {tbAbate, "Label4", QT_TR_NOOP("Dias Produção")},
        {tbAbate, "Label5", QT_TR_NOOP("Mão de Obra")},
        {tbAbate, "Label6", QT_TR_NOOP("Custos Indiretos")},
        {tbAbate, "Label7", QT_TR_NOOP("Administrativo")},
        {tbAbate, "lblCustoMaoObraAbate", QT_TR_NOOP("/ Kg")},
        {tbAbate, "lblCustoIndiretoAbate", QT_TR_NOOP("/ Kg")},
        {tbAbate, "lblCustoAdministrativoAbate", QT_TR_NOOP("/ Kg")},
        {tbRevenda, "Label8", QT_TR_NOOP("Dias de Produção")},
        {tbRevenda, "Label9", QT_TR_NOOP("Custos Indiretos")},
        {tbRevenda, "Label10", QT_TR_NOOP("Mão de Obra")},
    };
    // The result of findChild() is used without a test, so each name in the table must be that of
    // a label lying directly on the page given with it. Renaming a label in a build method means
    // changing it here too.
    for (const auto &l : labels)
        l.page->findChild<QLabel *>(QLatin1String(l.name), Qt::FindDirectChildrenOnly)->setText(tr(l.text));

    GroupBox1->setTitle(tr("Linhas Produção"));
    gpbOutrosParametros->setTitle(tr("Outros Parâmetros"));
    const struct { QTabWidget *pages; QWidget *page; const char *text; } tabs[] = {
        {pgLinhas, tbAbate, QT_TR_NOOP("Abate")},
        {pgLinhas, tbProducao, QT_TR_NOOP("Produção")},
        {pgLinhas, tbRevenda, QT_TR_NOOP("Revenda")},
        {pgOutrosParametros, TabSheet1, QT_TR_NOOP("Mercado")},
        {pgOutrosParametros, TabSheet2, QT_TR_NOOP("Crédido ICMS")},
        {pgOutrosParametros, TabSheet3, QT_TR_NOOP("Referência Mercado")},
        {pgExcecoes, TabSheet4, QT_TR_NOOP("Produto (Exceções)")},
        {pgExcecoes, TabSheet5, QT_TR_NOOP("Grupo (Exceções)")},
    };
    // The index is taken from the page widget, so hidden pages or another tab order do not shift
    // the captions.
    for (const auto &t : tabs)
        t.pages->setTabText(t.pages->indexOf(t.page), tr(t.text));

    btnGrupoObterInfICMS->setToolTip(tr("Obter Informações de ICMS"));
    btnImportar->setToolTip(tr("Importar Excel"));
    b_leiauteImportacao->setToolTip(tr("Leiaute Importação Excel"));

    // Captions are assigned by column name, not by field, because two columns may show the same
    // field, as ID_MERCADO does in the market grid. The shared value columns of the exceptions are
    // handled by a loop of their own below.
    const struct { ui::DataGrid *grid; const char *column; const char *caption; } columns[] = {
        {grdProducao, "grdProducaoID_BASE_CUSTO", QT_TR_NOOP("Código")},
        {grdProducao, "grdProducaoDESCRICAO", QT_TR_NOOP("Nome")},
        {grdProducao, "grdProducaoMOD_LINHA", QT_TR_NOOP("M.O.")},
        {grdProducao, "grdProducaoCIF_LINHA", QT_TR_NOOP("C.I.")},
        {grdProducao, "grdProducaoADMINISTRATIVO", QT_TR_NOOP("Administrativo")},
        {grdProducao, "grdProducaoDIAS_PRODUCAO_LINHA", QT_TR_NOOP("Dias Produção")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoID_MERCADO", QT_TR_NOOP("Mercado")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoICMS", QT_TR_NOOP("ICMS")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoPIS_COFINS", QT_TR_NOOP("Pis / Cofins")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoOUTROS_TRIBUTOS", QT_TR_NOOP("Outros Tributos")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoFRETE", QT_TR_NOOP("Frete")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoSEGURO_CARGA", QT_TR_NOOP("Seguro Carga")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoDESPESA_EXPORTACAO", QT_TR_NOOP("Despesas Exp.")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoPROCESSO_EXPORTACAO", QT_TR_NOOP("Processo Exp.")},
        {grdOutrosParametrosMercado, "grdOutrosParametrosMercadoCOMISSAO", QT_TR_NOOP("Comissão")},
        {grdOutrosParametrosExcecoes, "grdOutrosParametrosExcecoesID_PRODUTO", QT_TR_NOOP("Produto")},
        {grdOutrosParametrosExcecoes, "grdOutrosParametrosExcecoesNOME_PRODUTO", QT_TR_NOOP("Descrição")},
        {grdOutrosParametrosGrupoExecoes, "grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA", QT_TR_NOOP("Familia")},
        {grdOutrosParametrosGrupoExecoes, "grdOutrosParametrosGrupoExecoesNOME_FAMILIA", QT_TR_NOOP("Descrição")},
        {grdOutrosParametrosGrupoExecoes, "grdOutrosParametrosGrupoExecoesCODIGO_GRUPO", QT_TR_NOOP("Grupo")},
        {grdOutrosParametrosGrupoExecoes, "grdOutrosParametrosGrupoExecoesNOME_GRUPO", QT_TR_NOOP("Descrição")},
        {grdOutrosParametrosCredito, "grdOutrosParametrosCreditoUF", QT_TR_NOOP("UF Origem")},
        {grdOutrosParametrosCredito, "grdOutrosParametrosCreditoAPROVEITAMENTO_CREDITO",
         QT_TR_NOOP("Aproveitamento Crédito")},
        {grdOutrosParametrosReferencia, "cxGridDBColumn3", QT_TR_NOOP("Produto")},
        {grdOutrosParametrosReferencia, "grdOutrosParametrosReferenciaNOME_PRODUTO", QT_TR_NOOP("Descrição")},
        {grdOutrosParametrosReferencia, "grdOutrosParametrosReferenciaPRECO_UNITARIO", QT_TR_NOOP("Preço")},
        {grdOutrosParametrosReferencia, "grdOutrosParametrosReferenciaFAMILIA", QT_TR_NOOP("Família:")},
        {grdOutrosParametrosReferencia, "grdOutrosParametrosReferenciaGRUPO", QT_TR_NOOP("Grupo:")},
    };
    // As with the labels, the column is used without a test, so a name that no build method
    // created must not appear in the table.
    for (const auto &c : columns)
        c.grid->columnByName(QLatin1String(c.column))->setCaption(tr(c.caption));
    // Both exception grids take their value captions from kExceptionValues, so one entry there
    // serves two columns.
    for (ui::DataGrid *exceptions : {grdOutrosParametrosExcecoes, grdOutrosParametrosGrupoExecoes})
        for (const auto &[field, caption] : kExceptionValues) {
            QString text = tr(caption);
            // A narrow entry replaces the general caption: COMISSAO first gets the common
            // translation of "Comissão" and then the one made for the narrow columns.
            for (const NarrowCaption &narrow : kExceptionNarrow)
                if (qstrcmp(field, narrow.field) == 0)
                    text = tr(narrow.text.source, narrow.text.comment);
            exceptions->columnByName(exceptions->objectName() + QLatin1String(field))->setCaption(text);
        }
    retranslateLayoutReport();
}

void TF_ParametrosCusteioUnidadesDetalhe::changeEvent(QEvent *event)
{
    // A language change may arrive before the controls exist, and retranslate() would then follow
    // pointers to nothing. Skipping it loses nothing, as ensureBuilt() sets the texts in the
    // language of that moment.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslate();
    TF_DetailGrid5::changeEvent(event);
}

// Connects buttons, query events, the market grid and the lookup columns with their methods. It
// expects every control to be built and is called once, since a second run would connect each
// button twice.
void TF_ParametrosCusteioUnidadesDetalhe::connectHandlers()
{
    using Self = TF_ParametrosCusteioUnidadesDetalhe;
    // Routes a button's click to a method through the guard, so that a refusal thrown as
    // data::Abort ends the handler and does not reach the Qt event loop.
    const auto click = [this](QToolButton *button, void (Self::*handler)()) {
        ui::connectGuarded(button, &QToolButton::clicked, this, handler);
    };
    click(btnEmpresa, &Self::btnEmpresaClick);
    click(b_leiauteImportacao, &Self::b_leiauteImportacaoClick);
    click(B_AddProducao, &Self::B_AddProducaoClick);
    click(B_ExcluiProducao, &Self::B_ExcluiProducaoClick);
    click(btnOutrosParametrosAddMercado, &Self::btnOutrosParametrosAddMercadoClick);
    click(btnOutrosParametrosModMercado, &Self::btnOutrosParametrosModMercadoClick);
    click(btnOutrosParametrosExcMercado, &Self::btnOutrosParametrosExcMercadoClick);
    click(btnOutrosParametrosAddProdExcecoes, &Self::btnOutrosParametrosAddProdExcecoesClick);
    click(btnOutrosParametrosModProdExcecoes, &Self::btnOutrosParametrosModProdExcecoesClick);
    click(btnOutrosParametrosExcProdExcecoes, &Self::btnOutrosParametrosExcProdExcecoesClick);
    click(btnOutrosParametrosAddGrupoExcecoes, &Self::btnOutrosParametrosAddGrupoExcecoesClick);
    click(btnOutrosParametrosModGrupoExcecoes, &Self::btnOutrosParametrosModGrupoExcecoesClick);
    click(btnOutrosParametrosExcGrupoExcecoes, &Self::btnOutrosParametrosExcGrupoExcecoesClick);
    click(btnOutrosParametrosAddCredito, &Self::btnOutrosParametrosAddCreditoClick);
    click(btnOutrosParametrosModCredito, &Self::btnOutrosParametrosModCreditoClick);
    click(btnOutrosParametrosExcCredito, &Self::btnOutrosParametrosExcCreditoClick);
    click(btnOutrosParametrosAddRef, &Self::btnOutrosParametrosAddRefClick);
    click(btnOutrosParametrosModRef, &Self::btnOutrosParametrosModRefClick);
    click(btnOutrosParametrosExcRef, &Self::btnOutrosParametrosExcRefClick);
    click(btnGrupoObterInfICMS, &Self::btnGrupoObterInfICMSClick);
    click(btnImportar, &Self::btnImportarClick);

    edtEmpresa->onExit = [this] { edtEmpresaExit(); };

    // Gives a query its four event methods. Taking them together makes sure no detail misses one:
    // the insert handler sets the keys, and the post and delete handlers do the writing.
    const auto events = [this](data::Query *query, void (Self::*afterOpen)(data::Query &),
                               void (Self::*afterInsert)(data::Query &), void (Self::*afterPost)(data::Query &),
                               void (Self::*afterDelete)(data::Query &)) {
        // The member pointer is captured by value because the lambda is kept by the query long
        // after this helper has returned.
        query->afterOpen = [this, afterOpen](data::Query &q) { (this->*afterOpen)(q); };
        query->afterInsert = [this, afterInsert](data::Query &q) { (this->*afterInsert)(q); };
        query->afterPost = [this, afterPost](data::Query &q) { (this->*afterPost)(q); };
        query->afterDelete = [this, afterDelete](data::Query &q) { (this->*afterDelete)(q); };
    };
    events(Q_Producao, &Self::Q_ProducaoAfterOpen, &Self::Q_ProducaoAfterInsert, &Self::Q_ProducaoAfterPost,
           &Self::Q_ProducaoAfterDelete);
    events(Q_BaseCustoMercado, &Self::Q_BaseCustoMercadoAfterOpen, &Self::Q_BaseCustoMercadoAfterInsert,
           &Self::Q_BaseCustoMercadoAfterPost, &Self::Q_BaseCustoMercadoAfterDelete);
    events(Q_ProdutoMercado, &Self::Q_ProdutoMercadoAfterOpen, &Self::Q_ProdutoMercadoAfterInsert,
           &Self::Q_ProdutoMercadoAfterPost, &Self::Q_ProdutoMercadoAfterDelete);
    events(Q_BaseGrupo, &Self::Q_BaseGrupoAfterOpen, &Self::Q_BaseGrupoAfterInsert, &Self::Q_BaseGrupoAfterPost,
           &Self::Q_BaseGrupoAfterDelete);
    events(Q_BaseUF, &Self::Q_BaseUFAfterOpen, &Self::Q_BaseUFAfterInsert, &Self::Q_BaseUFAfterPost,
           &Self::Q_BaseUFAfterDelete);
    events(Q_BaseCustoReferencia, &Self::Q_BaseCustoReferenciaAfterOpen, &Self::Q_BaseCustoReferenciaAfterInsert,
           &Self::Q_BaseCustoReferenciaAfterPost, &Self::Q_BaseCustoReferenciaAfterDelete);

    // The grid asks this before it moves to another record, and the answer method uses the moment
    // to load that market's exceptions.
    grdOutrosParametrosMercado->canFocusRecord = [this](int record) {
        return grdOutrosParametrosMercadoCanFocusRecord(record);
    };

    // Ties a lookup column to its pair of methods. Both end in the same setter, so a picked code
    // and a typed one fill the row alike.
    const auto button = [this](ui::GridColumn *column, void (Self::*lookup)(),
                               void (Self::*validate)(QVariant &, QString &, bool &)) {
        column->onButtonClick = [this, lookup] { ui::guarded([&] { (this->*lookup)(); }); };
        // Translates the three output values of the validation method into what the grid expects:
        // the error text when the value is refused, an empty string when it is accepted. A
        // database error is not caught here and goes on to the caller.
        column->onValidate = [this, validate](QVariant &value) {
            QString text;
            bool error = false;
            (this->*validate)(value, text, error);
            return error ? text : QString();
        };
    };
    button(grdProducaoID_BASE_CUSTO, &Self::grdProducaoID_BASE_CUSTOPropertiesButtonClick,
           &Self::grdProducaoID_BASE_CUSTOPropertiesValidate);
    button(grdOutrosParametrosExcecoesID_PRODUTO, &Self::grdOutrosParametrosExcecoesID_PRODUTOPropertiesButtonClick,
           &Self::grdOutrosParametrosExcecoesID_PRODUTOPropertiesValidate);
    button(grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA,
           &Self::grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesButtonClick,
           &Self::grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesValidate);
    button(grdOutrosParametrosGrupoExecoesCODIGO_GRUPO,
           &Self::grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesButtonClick,
           &Self::grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesValidate);
    button(cxGridDBColumn3, &Self::cxGridDBColumn3PropertiesButtonClick, &Self::cxGridDBColumn3PropertiesValidate);
}

bool TF_ParametrosCusteioUnidadesDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    // The template's key preview filters the application's events, so this
    // sees the events of the controls too, and from before they exist.
    if (!edtPeriodoFinal || !edtEmpresa)
        return TF_DetailGrid5::eventFilter(watched, event);
    // The period dates turn light yellow while they have the focus.
    if (watched == edtPeriodoInicial->lineEdit() || watched == edtPeriodoFinal->lineEdit()) {
        // Only the two focus events change the colour; all of them still go on to the base filter
        // at the end.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto *edit = static_cast<QLineEdit *>(watched);
            QPalette palette = edit->palette();
            // The background is taken from m_editPalette when the focus leaves, not from the edit,
            // whose own palette holds the yellow by then.
            palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn
                                                 ? QColor(255, 255, 128)
                                                 : m_editPalette.color(QPalette::Base));
            edit->setPalette(palette);
        }
    } else if (watched == edtEmpresa && event->type() == QEvent::KeyPress) {
        // Stays false when the handler throws, and the key press is then passed on as if it had
        // not been used.
        bool used = false;
        ui::guarded([&] { used = edtEmpresaKeyDown(static_cast<QKeyEvent *>(event)); });
        if (used)
            return true;
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// --- Period row -----------------------------------------------------------------------------------

double TF_ParametrosCusteioUnidadesDetalhe::periodKey() const
{
    // The key that ties all details to the period. It is read from the caller's row each time, so
    // it follows that row instead of a copy.
    return MainTable->fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat();
}

double TF_ParametrosCusteioUnidadesDetalhe::periodUnit() const
{
    // The unit of the period, which limits the production lines that can be shown, picked or
    // typed.
    return MainTable->fieldByName(QStringLiteral("ID_UNIDADE")).asFloat();
}

void TF_ParametrosCusteioUnidadesDetalhe::FormCreate()
{
    TF_DetailGrid5::FormCreate();
}

// Prepares the window for the caller's current period: binds the header, chooses the visible
// pages, opens the details and sets what may be edited. The controls must be built, which
// setVisible() sees to.
void TF_ParametrosCusteioUnidadesDetalhe::FormShow()
{
    // Binding comes before the base class's work, so the header controls already show the period
    // there.
    dsPeriodo->setDataSet(MainTable);
    TF_DetailGrid5::FormShow();
    const data::Query &period = *MainTable;
    // A flag column counts as set when it is exactly 1; null and other values count as not set.
    const auto flag = [&period](const char *name) {
        const data::Field &field = period.fieldByName(QLatin1String(name));
        return !field.isNull() && field.asFloat() == 1;
    };
    // The slaughter page is shown when at least one of the two slaughter flags of the unit is set;
    // the production page is always left visible.
    pgLinhas->setTabVisible(pgLinhas->indexOf(tbAbate), flag("U_ABATE_SUINO") || flag("U_ABATE_BOVINO"));
    pgLinhas->setTabVisible(pgLinhas->indexOf(tbRevenda), flag("U_REVENDA"));

    // The query is closed first so that the new unit and date take effect on opening; a window
    // shown again for another period would otherwise keep the old rows.
    Q_Producao->close();
    Q_Producao->paramByName(QStringLiteral("id_unidade")).setAsFloat(periodUnit());
    // Passes the start date as it is, null included; the statement then uses the current date
    // instead.
    Q_Producao->paramByName(QStringLiteral("data")).setValue(period.fieldByName(QStringLiteral("DATA_INICIAL")).value());
    Q_Producao->open();

    // Opening the markets has a further effect: Q_BaseCustoMercadoAfterOpen() opens both exception
    // queries for the first market, which is why they are not in this list.
    for (data::Query *detail : {Q_BaseCustoMercado, Q_BaseUF, Q_BaseCustoReferencia}) {
        detail->close();
        detail->paramByName(QStringLiteral("id_base_custo")).setAsFloat(periodKey());
        detail->open();
    }
    // Reopened at each showing, so markets added since the last time appear in the choice list.
    Q_Mercado->close();
    Q_Mercado->open();

    // The first page of each page control (the slaughter page may be hidden).
    for (QTabWidget *pages : {pgLinhas, pgOutrosParametros, pgExcecoes}) {
        // Takes the first page that is visible: with the slaughter page at index 0 hidden,
        // pgLinhas starts at index 1, the production page. Setting index 0 blindly would select a
        // hidden page.
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->isTabVisible(i)) {
                pages->setCurrentIndex(i);
                break;
            }
        }
    }

    const data::Field &apuracao = period.fieldByName(QStringLiteral("DATA_APURACAO"));
    // 30 December 1899 at midnight is the zero value of the OLE date format. A calculation date
    // counts when it is later than that, so null and zero both leave the period open for editing.
    lockComputedValues(!apuracao.isNull()
                       && apuracao.asDateTime() > QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    // In the "CF" mode the amounts are not per kilogram and the "/ Kg" labels disappear. The query
    // handlers make the same test for their display formats, so a change of the rule has to reach
    // them too.
    const bool perKg = period.fieldByName(QStringLiteral("MODO_CUSTO_INDIRETO")).asString() != QLatin1String("CF");
    for (QLabel *unit : {lblCustoMaoObraAbate, lblCustoIndiretoAbate, lblCustoAdministrativoAbate})
        unit->setVisible(perKg);
}

// Locks the values that the calculation fills, or frees them again when computed is false. It
// works in both directions because the same window may be shown for a calculated and then for an
// open period.
void TF_ParametrosCusteioUnidadesDetalhe::lockComputedValues(bool computed)
{
    // The locked look is the normal palette with the button colour as background, so it follows
    // the active style.
    QPalette grey = m_editPalette;
    grey.setColor(QPalette::Base, m_editPalette.color(QPalette::Button));
    for (ui::DbEdit *edit : {edtAbateDiasProducao, edtAbateMO, edtAbateCI2}) {
        edit->setReadOnly(computed);
        edit->setPalette(computed ? grey : m_editPalette);
    }
    edtAbateADM->setReadOnly(computed);
    // New and deleted lines are blocked at the buttons and, below, in the grid itself, since the
    // grid could otherwise still insert or delete from the keyboard.
    B_AddProducao->setEnabled(!computed);
    B_ExcluiProducao->setEnabled(!computed);
    grdProducao->setAllowInsert(!computed);
    grdProducao->setAllowDelete(!computed);
    // The columns are found by their field here, not by name as in retranslate().
    for (const char *field : {"MOD_LINHA", "CIF_LINHA", "DIAS_PRODUCAO_LINHA"})
        grdProducao->columnByField(QLatin1String(field))->setReadOnly(computed);
}

// Posts the detail rows still being edited and then lets the base class save the period. Each post
// writes and commits its row through the after-post handler; if one throws, the period itself is
// not saved, while rows posted earlier in the list are already stored.
void TF_ParametrosCusteioUnidadesDetalhe::B_GravaClick()
{
    for (data::Query *detail :
         {Q_Producao, Q_BaseGrupo, Q_ProdutoMercado, Q_BaseCustoMercado, Q_BaseCustoReferencia, Q_BaseUF})
        if (isEditing(detail))
            detail->post();
    TF_DetailGrid5::B_GravaClick();
}

// Asks about unsaved detail rows before the window closes. The period row is left to the base
// class, which is called after the details are settled.
void TF_ParametrosCusteioUnidadesDetalhe::FormClose(bool &CanClose)
{
    QList<data::Query *> pending;
    // A row counts when it is being edited and was really changed, so opening a row for editing
    // without touching it raises no question.
    for (data::Query *detail :
         {Q_Producao, Q_BaseGrupo, Q_ProdutoMercado, Q_BaseCustoMercado, Q_BaseCustoReferencia, Q_BaseUF})
        if (isEditing(detail) && detail->isModified())
            pending << detail;
    if (!pending.isEmpty()) {
        switch (ui::MessageBox::show(IDS_1(), ui::MessageBox::Question, ui::MessageBox::YesNoCancel)) {
        case ui::mrYes:
            // as_const keeps the loop from detaching, that is copying, the shared QList.
            for (data::Query *detail : std::as_const(pending))
                detail->post();   // written at once; a failure keeps the window open
            break;
        case ui::mrNo:
            // Drops the edits of the details alone; rows posted earlier were committed at that
            // time and are not taken back.
            for (data::Query *detail : std::as_const(pending))
                detail->cancel();
            break;
        default:
            // Cancel, or closing the question without an answer, keeps the window open with all
            // edits untouched. The base class is not called in that case.
            CanClose = false;
            return;
        }
    }
    TF_DetailGrid5::FormClose(CanClose);
}

// --- Unit lookup ---------------------------------------------------------------------------------

bool TF_ParametrosCusteioUnidadesDetalhe::edtEmpresaKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F3)
        return false;
    // Goes through the button instead of calling the handler, because click() does nothing on a
    // disabled button. F3 is therefore blocked whenever the button is, and still counts as used.
    btnEmpresa->click();
    return true;
}

// Lets the user choose a company and puts its code into the period row; the description then comes
// from edtEmpresaExit().
void TF_ParametrosCusteioUnidadesDetalhe::btnEmpresaClick()
{
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT CODIGO_EMPRESA \"Codigo Empresa\", RAZAO_SOCIAL \"Razão Social\",\n"
                       "       CODIGO_EMPRESA || '-' || RAZAO_SOCIAL EMPRESA, USA_PLANO_CONTAS_ESPELHO\n"
                       "  FROM VELQA_FIS.EMPRESA\n"
                       " WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA_FILIAL FROM VELQA_FIS.FILIAL\n"
                       "                           WHERE COLIGADA = 0)"),
        1, 2, 3, pgWordSearch, QString());
    // A null result means nothing was chosen, and the period row is not even put into edit mode.
    if (result.isNull())
        return;
    // The row has to be in edit mode before a field can be set; a period that was merely viewed is
    // not.
    startEditing(*MainTable);
    // The lookup may return the code as text, so it is converted; text that is no number throws.
    MainTable->fieldByName(QStringLiteral("ID_UNIDADE")).setAsFloat(toNumber(result));
    edtEmpresaExit();
}

void TF_ParametrosCusteioUnidadesDetalhe::edtEmpresaExit()
{
    data::Field &unit = MainTable->fieldByName(QStringLiteral("ID_UNIDADE"));
    if (unit.isNull() || unit.asFloat() == 0) {
        MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL")).clear();
        return;
    }
    // The company must also be registered as a costing unit. The lookup above lists companies of
    // another table, so a picked code can still fail here.
    const QVariant description = BuscaCampo(QStringLiteral("VELQA_CST.UNIDADE"), QStringLiteral("DESCRICAO"),
                                            QStringLiteral("CODIGO_UNIDADE"), QString(), unit.value());
    data::Field &name = MainTable->fieldByName(QStringLiteral("DESCRICAO_UNIDADE"));
    // The description is cleared before the message appears, so that the old name is not shown
    // next to the unknown code. The Abort then ends the exit handler.
    if (description.isNull()) {
        name.clear();
        ui::MessageBox::show(QStringLiteral("Empresa (Unidade) não cadastrada no Custeio!"), ui::MessageBox::Error);
        throw data::Abort();
    }
    name.setValue(description);
}

// --- Detail tables: buttons -------------------------------------------------------------------------

namespace {

//! Inserts a row into a grid's query; the new row starts in its first cell.
void insertInto(ui::DataGrid *grid)
{
    // Runs the query's after-insert handler, which gives the row its key and period before the
    // user types anything.
    grid->query()->insert();
    // Looks for the first visible column, as hidden ones such as the grouping columns cannot take
    // the cell focus.
    for (ui::GridColumn *column : grid->columns()) {
        if (column->isVisible()) {
            grid->setFocusedColumn(column);
            break;
        }
    }
    // The button that was clicked may hold the focus; typing should go into the new row at once.
    grid->setFocus();
}

//! Asks before deleting the current row; the after-delete handler writes the deletion.
void confirmAndDelete(data::Query &query)
{
    // Without a current row there is nothing to delete, so no question is asked.
    if (!query.isActive() || query.isEmpty())
        return;
    if (ui::MessageBox::show(QStringLiteral("Deseja excluir o registro?"),
                             ui::MessageBox::Question, ui::MessageBox::YesNo)
        == ui::mrYes)
        query.remove();
}

} // namespace

void TF_ParametrosCusteioUnidadesDetalhe::B_AddProducaoClick()
{
    // The line itself is left to the user; Q_ProducaoAfterInsert() sets key and period only.
    insertInto(grdProducao);
}

void TF_ParametrosCusteioUnidadesDetalhe::B_ExcluiProducaoClick()
{
    // On a yes, the removal triggers Q_ProducaoAfterDelete(), which commits the deletion at once.
    // Cancelling the window later does not bring the line back.
    confirmAndDelete(*Q_Producao);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosAddMercadoClick()
{
    // The new row has no market yet, so exceptions cannot be added to it until one is chosen;
    // requireMarket() sees to that.
    insertInto(grdOutrosParametrosMercado);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosModMercadoClick()
{
    Q_BaseCustoMercado->edit();
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosExcMercadoClick()
{
    // The exceptions follow the market row that is current afterwards, whatever the answer.
    const auto follow = [this] {
        reopenExceptions(Q_BaseCustoMercado->fieldByName(QStringLiteral("ID_MERCADO")).asFloat());
    };
    // The exceptions are reloaded on both ways out. Without the catch, a deletion that failed in
    // the database would leave the lists of exceptions out of step with the market row; the error
    // itself is passed on.
    try {
        confirmAndDelete(*Q_BaseCustoMercado);
    } catch (...) {
        follow();
        throw;
    }
    follow();
}

// Returns the current market's key, never 0 and never null; without a market it shows the message
// and throws, so callers can use the result without a test.
double TF_ParametrosCusteioUnidadesDetalhe::requireMarket() const
{
    // The field is looked up in an open query only; a closed one counts as having no market.
    const data::Field *market =
        Q_BaseCustoMercado->isActive() ? Q_BaseCustoMercado->findField(QStringLiteral("ID_MERCADO")) : nullptr;
    // Covers a new market row in which nothing is chosen yet as well as an empty list.
    if (!market || market->isNull() || market->asFloat() == 0) {
        ui::MessageBox::show(QStringLiteral("Informe o Mercado!"), ui::MessageBox::Error);
        throw data::Abort();
    }
    return market->asFloat();
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosAddProdExcecoesClick()
{
    // Comes first because the after-insert handler copies the market into the new exception;
    // without a market the row would belong to none.
    const double market = requireMarket();
    // A market row that got its market after the exceptions were emptied: show its exceptions first.
    if (!Q_ProdutoMercado->isActive())
        reopenExceptions(market);
    // Q_ProdutoMercadoAfterInsert() fills key, period and market; the user enters the product and
    // the values that differ.
    insertInto(grdOutrosParametrosExcecoes);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosModProdExcecoesClick()
{
    const double market = requireMarket();
    // The query is closed when the focus last went to a row without a market. It is opened for the
    // market the row has now, as a closed query cannot be edited.
    if (!Q_ProdutoMercado->isActive())
        reopenExceptions(market);
    Q_ProdutoMercado->edit();
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosExcProdExcecoesClick()
{
    // Needs no market check: a closed or empty list is passed over silently by confirmAndDelete().
    confirmAndDelete(*Q_ProdutoMercado);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosAddGrupoExcecoesClick()
{
    // The same order as for products: market first, then an open query, then the new row.
    const double market = requireMarket();
    if (!Q_BaseGrupo->isActive())
        reopenExceptions(market);
    insertInto(grdOutrosParametrosGrupoExecoes);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosModGrupoExcecoesClick()
{
    const double market = requireMarket();
    // One call reopens both exception queries, so the product page is brought up to date with it.
    if (!Q_BaseGrupo->isActive())
        reopenExceptions(market);
    Q_BaseGrupo->edit();
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosExcGrupoExcecoesClick()
{
    // Deletes the exception of the family and group; exceptions for single products of that group
    // are separate rows and stay.
    confirmAndDelete(*Q_BaseGrupo);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosAddCreditoClick()
{
    // Credits belong to the period and not to a market, so no market is required here.
    insertInto(grdOutrosParametrosCredito);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosModCreditoClick()
{
    Q_BaseUF->edit();
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosExcCreditoClick()
{
    confirmAndDelete(*Q_BaseUF);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosAddRefClick()
{
    // The new price starts in the product column, the first visible one; its family and group come
    // with the product.
    insertInto(grdOutrosParametrosReferencia);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosModRefClick()
{
    Q_BaseCustoReferencia->edit();
}

void TF_ParametrosCusteioUnidadesDetalhe::btnOutrosParametrosExcRefClick()
{
    confirmAndDelete(*Q_BaseCustoReferencia);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnGrupoObterInfICMSClick()
{
    // Tested before the dialog opens, so the user does not fill it in for nothing. The key is also
    // kept for the reload afterwards.
    const double market = requireMarket();
    // The dialog writes the exceptions by itself; they show whatever it did.
    try {
        // The dialog has this window as its parent, but the unique_ptr destroys it at the end of
        // the block, also after an exception. Otherwise each use would leave a dialog behind until
        // the window is closed.
        const std::unique_ptr<TF_ParametrosCusteioInfICMS> dialog(new TF_ParametrosCusteioInfICMS(this));
        dialog->exec();
    } catch (...) {
        // The dialog writes with its own commit, so rows may have changed even if it ended with an
        // error; the lists are reloaded before the error goes on.
        reopenExceptions(market);
        throw;
    }
    // The result of exec() is not needed: after a cancel the reload simply shows the same rows.
    reopenExceptions(market);
}

void TF_ParametrosCusteioUnidadesDetalhe::btnImportarClick()
{
    // Owned by the unique_ptr in the same way as the ICMS dialog above.
    const std::unique_ptr<TF_ParametroCustoImportacaoMercado> dialog(new TF_ParametroCustoImportacaoMercado(this));
    dialog->exec();
}

// --- Detail tables: writing rows --------------------------------------------------------------------

namespace {

//! Writes a posted or deleted row at once, committed on its own.
void writeRow(data::Query &query)
{
    // Because every row is committed here, a detail change does not wait for the window's save and
    // is not undone by cancelling the window.
    query.applyAndCommitUpdates();
}

//! A new row's key from its table's sequence, and its period.
void newRow(data::Query &query, const char *key, const char *sequence, double period)
{
    // The number is drawn from the sequence as soon as the row is inserted. If the user cancels
    // the row, that number stays unused, so gaps in the keys are normal.
    query.fieldByName(QLatin1String(key)).setAsFloat(ProximaSequencia(QLatin1String(sequence)));
    // All detail tables share this column, and the period key in it is what makes the row appear
    // again when the window is reopened.
    query.fieldByName(QStringLiteral("ID_BASE_CUSTO")).setAsFloat(period);
}

} // namespace

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProducaoAfterOpen(data::Query &DataSet)
{
    // The cost mode belongs to the period row, so the test is made again on each opening and the
    // formats fit the period shown.
    const bool plain = MainTable->fieldByName(QStringLiteral("MODO_CUSTO_INDIRETO")).asString() == QLatin1String("CF");
    setFormat(DataSet, {QStringLiteral("CIF_LINHA"), QStringLiteral("MOD_LINHA")},
              plain ? QStringLiteral("#,0.000") : KgFormat);
    // The administrative value has a pattern of its own, but it follows the same rule: the "/Kg"
    // ending is left out in the "CF" mode.
    setFormat(DataSet, {QStringLiteral("ADMINISTRATIVO")},
              plain ? QStringLiteral("#,##0.000") : QStringLiteral("#,##0.000 /Kg"));
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProducaoAfterInsert(data::Query &DataSet)
{
    // The key is set here, at insertion, and so exists when validation compares the row with the
    // other lines of the period.
    newRow(DataSet, "ID_BASE_CUSTO_LINHA", "VELQA_CST.SQ_BASE_CUSTO_LINHA", periodKey());
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProducaoAfterPost(data::Query &DataSet)
{
    // Called after each successful post, whether it came from the grid, the save or the closing
    // question, so all three write in the same way.
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProducaoAfterDelete(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoMercadoAfterOpen(data::Query &DataSet)
{
    // The first market decides which exceptions are shown. With no market at all the key 0 is
    // used, which requireMarket() also treats as no market; the exception queries are then open
    // and ready instead of closed.
    reopenExceptions(DataSet.isEmpty() ? 0 : DataSet.fieldByName(QStringLiteral("ID_MERCADO")).asFloat());
    // Taxes, cargo insurance and commission are percentages of the price; the other values are
    // amounts and get their formats below.
    setFormat(DataSet,
              {QStringLiteral("ICMS"), QStringLiteral("PIS_COFINS"), QStringLiteral("OUTROS_TRIBUTOS"),
               QStringLiteral("SEGURO_CARGA"), QStringLiteral("COMISSAO")},
              QStringLiteral("#,##0.00 %"));
    setFormat(DataSet, {QStringLiteral("FRETE")}, QStringLiteral("#,##0.000 /Kg"));
    setFormat(DataSet, {QStringLiteral("DESPESA_EXPORTACAO")}, QStringLiteral("#,##0.000 / Kg"));
    setFormat(DataSet, {QStringLiteral("PROCESSO_EXPORTACAO")}, QStringLiteral("#,##0.00"));
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoMercadoAfterInsert(data::Query &DataSet)
{
    // ID_MERCADO is not set, since the choice of the market is the first thing the user does in
    // the new row.
    newRow(DataSet, "ID_BASE_CUSTO_MERCADO", "VELQA_CST.SQ_BASE_CUSTO_MERCADO", periodKey());
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoMercadoAfterPost(data::Query &DataSet)
{
    // The market row is committed before any exception can be added to it through a new opening of
    // the lists.
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoMercadoAfterDelete(data::Query &DataSet)
{
    writeRow(DataSet);
}

namespace {

//! Formats of the values the product and group exceptions share.
void exceptionFormats(data::Query &query, const QString &percent, bool plain)
{
    // ICMS_CRE is formatted although the exception grids have no column for it; the query still
    // reads and writes the field.
    setFormat(query,
              {QStringLiteral("ICMS_DEB"), QStringLiteral("ICMS_CRE"), QStringLiteral("COMISSAO"),
               QStringLiteral("PIS_COFINS"), QStringLiteral("OUTROS_TRIBUTOS")},
              percent);
    // Freight and export costs are shown per kilogram in either mode; plain affects the two
    // formats below.
    setFormat(query,
              {QStringLiteral("FRETE"), QStringLiteral("DESPESA_EXPORTACAO"), QStringLiteral("PROCESSO_EXPORTACAO")},
              KgFormat);
    // Labour and indirect costs follow the period's cost mode, as they do in the production grid.
    setFormat(query, {QStringLiteral("CIF"), QStringLiteral("MOD")}, plain ? QStringLiteral("#,0.000") : KgFormat);
    setFormat(query, {QStringLiteral("ADMINISTRATIVO")},
              plain ? QStringLiteral("#,##0.000") : QStringLiteral("#,##0.000 /Kg"));
}

} // namespace

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProdutoMercadoAfterOpen(data::Query &DataSet)
{
    // The percent pattern is handed in because the two kinds of exceptions use slightly different
    // ones; the remaining formats are common.
    exceptionFormats(DataSet, QStringLiteral("#,0.00 %"),
                     MainTable->fieldByName(QStringLiteral("MODO_CUSTO_INDIRETO")).asString() == QLatin1String("CF"));
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProdutoMercadoAfterInsert(data::Query &DataSet)
{
    newRow(DataSet, "ID_PRODUTO_MERCADO", "VELQA_CST.SQ_PRODUTO_MERCADO", periodKey());
    // The new exception takes the market of the row that is current in the market grid. This ties
    // it to the list it was added to, since that list is filtered by the same market.
    DataSet.fieldByName(QStringLiteral("ID_MERCADO"))
        .setValue(Q_BaseCustoMercado->fieldByName(QStringLiteral("ID_MERCADO")).value());
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProdutoMercadoAfterPost(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_ProdutoMercadoAfterDelete(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseGrupoAfterOpen(data::Query &DataSet)
{
    // Runs on each change of market too, as reopenExceptions() opens the query anew every time.
    exceptionFormats(DataSet, QStringLiteral("#,##0.00 %"),
                     MainTable->fieldByName(QStringLiteral("MODO_CUSTO_INDIRETO")).asString() == QLatin1String("CF"));
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseGrupoAfterInsert(data::Query &DataSet)
{
    // Works like the product exception: key and period first, then the market of the current
    // market row. Family and group are left for the user to enter.
    newRow(DataSet, "ID_BASE_CUSTO_GRUPO", "VELQA_CST.SQ_BASE_CUSTO_GRUPO", periodKey());
    DataSet.fieldByName(QStringLiteral("ID_MERCADO"))
        .setValue(Q_BaseCustoMercado->fieldByName(QStringLiteral("ID_MERCADO")).value());
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseGrupoAfterPost(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseGrupoAfterDelete(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseUFAfterOpen(data::Query &DataSet)
{
    setFormat(DataSet, {QStringLiteral("APROVEITAMENTO_CREDITO")}, QStringLiteral("#,##0.00 %"));
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseUFAfterInsert(data::Query &DataSet)
{
    // State and share are entered by the user; the row is complete for writing once it is posted.
    newRow(DataSet, "ID_BASE_CUSTO_UF", "VELQA_CST.SQ_BASE_CUSTO_UF", periodKey());
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseUFAfterPost(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseUFAfterDelete(data::Query &DataSet)
{
    writeRow(DataSet);
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoReferenciaAfterOpen(data::Query &DataSet)
{
    setFormat(DataSet, {QStringLiteral("PRECO_UNITARIO")}, QStringLiteral("#,##0.00"));
    // Opening builds the groups again, so they are expanded to show the prices without a click on
    // each family and group.
    grdOutrosParametrosReferencia->fullExpand();
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoReferenciaAfterInsert(data::Query &DataSet)
{
    newRow(DataSet, "ID_BASE_CUSTO_REFERENCIA", "VELQA_CST.SQ_BASE_CUSTO_REFERENCIA", periodKey());
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoReferenciaAfterPost(data::Query &DataSet)
{
    writeRow(DataSet);
    // A new or changed product can put the row under another family and group, whose rows might be
    // collapsed; expanding keeps the row just saved in sight.
    grdOutrosParametrosReferencia->fullExpand();
}

void TF_ParametrosCusteioUnidadesDetalhe::Q_BaseCustoReferenciaAfterDelete(data::Query &DataSet)
{
    writeRow(DataSet);
}

// --- Following the current market ------------------------------------------------------------------

void TF_ParametrosCusteioUnidadesDetalhe::reopenExceptions(double idMercado)
{
    // Loads both exception lists for one market of the current period. Closing, setting the keys
    // and opening again is needed because new parameter values take effect on opening; the
    // after-open handlers then restore the formats.
    for (data::Query *exceptions : {Q_ProdutoMercado, Q_BaseGrupo}) {
        exceptions->close();
        exceptions->paramByName(QStringLiteral("id_base_custo")).setAsFloat(periodKey());
        exceptions->paramByName(QStringLiteral("id_mercado")).setAsFloat(idMercado);
        exceptions->open();
    }
}

// Empties both lists for a market row that has no market. The queries stay closed, and the add and
// edit buttons recognise this by isActive() and reopen them once a market is there.
void TF_ParametrosCusteioUnidadesDetalhe::closeExceptions()
{
    Q_ProdutoMercado->close();
    Q_BaseGrupo->close();
}

bool TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosMercadoCanFocusRecord(int Record)
{
    // Reads the market from the record the grid asks about, through the hidden key column. The
    // query's current row may still be the one being left.
    const QVariant market = grdOutrosParametrosMercado->value(Record, grdOutrosParametrosMercadoID);
    // A row without a market can be recognised by a null or an empty value; it must not go to
    // toNumber(), which throws for empty text.
    if (market.isNull() || market.toString().isEmpty())
        closeExceptions();
    else
        reopenExceptions(toNumber(market));
    // The focus is never refused; the question is used as the signal that the market changes.
    return true;
}

// --- Button columns ----------------------------------------------------------------------------------

namespace {

//! The lookup every button column opens: result and search column 1, "Contendo".
QVariant lookup(const QString &sql)
{
    return F_PesquisaGlobal5->Open(sql, 1, 1, 3, pgWordSearch, QString());
}

// Used for the product exceptions and the reference prices. It returns the product's code, from
// which setProduct() finds the key.
const QString ProductLookup = QStringLiteral(
    "select codigo_produto \"Código\", descricao \"Descrição\" from velqa_ven.produto");

} // namespace

void TF_ParametrosCusteioUnidadesDetalhe::setProductionLine(const QVariant &idLinha)
{
    Q_Producao->fieldByName(QStringLiteral("ID_LINHA")).setValue(idLinha);
    // The description is looked up by the line's key and put into the row for display; it is not
    // written with it.
    Q_Producao->fieldByName(QStringLiteral("DESCRICAO"))
        .setValue(BuscaCampo(QStringLiteral("velqa_pcp.linha_producao"), QStringLiteral("descricao"),
                             QStringLiteral("id_linha_producao"), QString(), idLinha));
}

void TF_ParametrosCusteioUnidadesDetalhe::grdProducaoID_BASE_CUSTOPropertiesButtonClick()
{
    // Offers the industrial lines of the period's unit that the period does not have yet. The
    // statement is put together as text, with both keys passed through sqlNumber().
    const QVariant result = lookup(
        QStringLiteral("select l.id_linha \"Código\", lp.descricao \"Descrição\"\n"
                       "  from velqa_cst.linha_industrial l, velqa_pcp.linha_producao lp\n"
                       " where l.id_linha = lp.id_linha_producao\n"
                       "   and lp.codigo_empresa = %1\n"
                       "   and l.id_linha not in (select bcl.id_linha from velqa_cst.base_custo_linha bcl\n"
                       "                           where bcl.id_base_custo = %2)")
            .arg(sqlNumber(periodUnit()), sqlNumber(periodKey())));
    if (result.isNull())
        return;
    // Nothing is changed until a line was picked; the row is then put into edit mode, which
    // setting the fields requires.
    startEditing(*Q_Producao);
    setProductionLine(result);
}

void TF_ParametrosCusteioUnidadesDetalhe::grdProducaoID_BASE_CUSTOPropertiesValidate(QVariant &DisplayValue,
                                                                                    QString &ErrorText, bool &Error)
{
    try {
        // The rule is tested by one statement: the line must be an industrial line of this unit
        // and must not be used by another row of the period.
        data::Query check;
        check.setDatabaseName(DataBase);
        check.setSql({QStringLiteral("select l.id_linha, lp.descricao"),
                      QStringLiteral("  from velqa_cst.linha_industrial l, velqa_pcp.linha_producao lp"),
                      QStringLiteral(" where l.id_linha = lp.id_linha_producao"),
                      QStringLiteral("   and lp.codigo_empresa = :id_unidade"),
                      QStringLiteral("   and l.id_linha = :id_linha"),
                      QStringLiteral("   and not exists (select 1 from velqa_cst.base_custo_linha bcl"),
                      QStringLiteral("                    where bcl.id_linha = l.id_linha"),
                      QStringLiteral("                      and bcl.id_base_custo = :id_base_custo"),
                      QStringLiteral("                      and bcl.id_base_custo_linha <> :id_base_custo_linha)")});
        check.paramByName(QStringLiteral("id_unidade")).setAsFloat(periodUnit());
        // Throws std::invalid_argument for text that is no number, and the catch below turns this
        // into the same cell error as an unknown line.
        check.paramByName(QStringLiteral("id_linha")).setAsFloat(toNumber(DisplayValue));
        check.paramByName(QStringLiteral("id_base_custo")).setAsFloat(periodKey());
        // The type is declared before the value is set, because the value is copied as it stands
        // in the row and could be null.
        data::Param &row = check.paramByName(QStringLiteral("id_base_custo_linha"));
        row.setDataType(data::ParamType::Float);
        row.setValue(Q_Producao->fieldByName(QStringLiteral("ID_BASE_CUSTO_LINHA")).value());
        check.open();
        if (check.isEmpty()) {
            Error = true;
        } else {
            // The cell takes the code as the database holds it, so a number typed in another
            // notation is shown and stored in one form.
            DisplayValue = check.fieldByName(QStringLiteral("ID_LINHA")).value();
            Q_Producao->fieldByName(QStringLiteral("ID_LINHA")).setValue(DisplayValue);
            Q_Producao->fieldByName(QStringLiteral("DESCRICAO"))
                .setValue(check.fieldByName(QStringLiteral("DESCRICAO")).value());
        }
    } catch (const std::invalid_argument &) {   // not a code; a database failure goes on to the error window
        Error = true;
    }
    // One message serves an unknown line, a line of another unit, a line used twice and text that
    // is no code.
    if (Error)
        ErrorText = QStringLiteral("Linha de Produção não encontrada ou já cadastrada para a unidade selecionada!");
}

// Fills the product's code, key and name in a row of the given query. A code without a product
// throws std::invalid_argument, which the validation methods report as an unknown product. The
// exceptions and the reference prices share this method, as both have the same three fields.
void TF_ParametrosCusteioUnidadesDetalhe::setProduct(data::Query &query, const QVariant &code)
{
    query.fieldByName(QStringLiteral("CODIGO_PRODUTO")).setValue(code);
    // The table stores the product's key while the user works with its code, so the key has to be
    // found first.
    const QVariant key = BuscaCampo(QStringLiteral("velqa_ven.produto"), QStringLiteral("sequencial_produto"),
                                    QStringLiteral("codigo_produto"), QString(), code);
    // No product gives the empty text, which is no number.
    query.fieldByName(QStringLiteral("ID_PRODUTO")).setAsFloat(toNumber(key.toString()));
    // Reached when the product exists; the name is for display and not among the columns that are
    // written.
    query.fieldByName(QStringLiteral("NOME_PRODUTO"))
        .setValue(BuscaCampo(QStringLiteral("velqa_ven.produto"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_produto"), QString(), code));
}

void TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosExcecoesID_PRODUTOPropertiesButtonClick()
{
    const QVariant result = lookup(ProductLookup);
    // Leaving the lookup without a choice changes nothing and starts no edit.
    if (result.isNull())
        return;
    startEditing(*Q_ProdutoMercado);
    setProduct(*Q_ProdutoMercado, result);
}

void TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosExcecoesID_PRODUTOPropertiesValidate(
    QVariant &DisplayValue, QString &ErrorText, bool &Error)
{
    try {
        // The setter itself is the check: it fills the row, and an exception for the missing key
        // marks the code as unknown.
        setProduct(*Q_ProdutoMercado, DisplayValue);
    } catch (const std::invalid_argument &) {   // not a code; a database failure goes on to the error window
        Error = true;
        ErrorText = QStringLiteral("Produto não cadastrado!");
    }
}

void TF_ParametrosCusteioUnidadesDetalhe::setFamily(const QVariant &code)
{
    // The conversion comes first, so text that is no number throws before any field of the row has
    // changed.
    Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_FAMILIA")).setAsFloat(toNumber(code));
    Q_BaseGrupo->fieldByName(QStringLiteral("NOME_FAMILIA"))
        .setValue(BuscaCampo(QStringLiteral("velqa_mat.familia"), QStringLiteral("nome"),
                             QStringLiteral("codigo_familia"), QString(), code));
    // A group code has a meaning within its family only. Keeping it after a change of family would
    // point to another group or to none, so the user has to choose it again.
    Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_GRUPO")).clear();
    Q_BaseGrupo->fieldByName(QStringLiteral("NOME_GRUPO")).clear();
}

void TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesButtonClick()
{
    const QVariant result = lookup(
        QStringLiteral("select codigo_familia \"Código\", nome \"Nome\" from velqa_mat.familia"));
    if (result.isNull())
        return;
    // The same steps as in the other lookups: a choice first, then edit mode, then the shared
    // setter.
    startEditing(*Q_BaseGrupo);
    setFamily(result);
}

void TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesValidate(
    QVariant &DisplayValue, QString &ErrorText, bool &Error)
{
    try {
        setFamily(DisplayValue);
        // An unknown family does not throw but leaves the name empty, so the name is what tells
        // whether the code exists.
        Error = Q_BaseGrupo->fieldByName(QStringLiteral("NOME_FAMILIA")).asString().isEmpty();
    } catch (const std::invalid_argument &) {   // not a code; a database failure goes on to the error window
        Error = true;
    }
    if (Error)
        ErrorText = QStringLiteral("Familia não cadastrada!");
}

// Sets the group within the family already entered in the row, so the family has to come first.
void TF_ParametrosCusteioUnidadesDetalhe::setGroup(const QVariant &code)
{
    const double family = Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_FAMILIA")).asFloat();
    Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_GRUPO")).setAsFloat(toNumber(code));
    // The search is limited to the row's family: code 3 can exist in family 1 and in family 2 with
    // different names. Without the condition the name of the wrong group could be shown.
    Q_BaseGrupo->fieldByName(QStringLiteral("NOME_GRUPO"))
        .setValue(BuscaCampo(QStringLiteral("velqa_mat.grupo"), QStringLiteral("nome"), QStringLiteral("codigo_grupo"),
                             QStringLiteral("codigo_familia = ") + sqlNumber(family), code));
}

void TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesButtonClick()
{
    // The query may be closed when the current market row has no market; the field is not read
    // then and 0 stands for no family.
    const double family = Q_BaseGrupo->isActive()
                              ? Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_FAMILIA")).asFloat()
                              : 0;
    // Lists the groups of the row's family, the same limit that setGroup() applies when it looks
    // for the name.
    const QVariant result = lookup(
        QStringLiteral("select codigo_grupo \"Código\", nome \"Nome\" from velqa_mat.grupo where codigo_familia = ")
        + sqlNumber(family));
    if (result.isNull())
        return;
    startEditing(*Q_BaseGrupo);
    setGroup(result);
}

void TF_ParametrosCusteioUnidadesDetalhe::grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesValidate(
    QVariant &DisplayValue, QString &ErrorText, bool &Error)
{
    try {
        setGroup(DisplayValue);
        // As for the family, an empty name means that the code is unknown, here within the family
        // of the row. A valid code of another family is refused too.
        Error = Q_BaseGrupo->fieldByName(QStringLiteral("NOME_GRUPO")).asString().isEmpty();
    } catch (const std::invalid_argument &) {   // not a code; a database failure goes on to the error window
        Error = true;
    }
    if (Error)
        ErrorText = QStringLiteral("Grupo não cadastrado!");
}

// Sets the product as setProduct() does and adds the family and group by which the grid collects
// its rows.
void TF_ParametrosCusteioUnidadesDetalhe::setReferenceProduct(const QVariant &code)
{
    // Comes first, since it throws for an unknown product and the second query would then have
    // nothing to find.
    setProduct(*Q_BaseCustoReferencia, code);
    // A query of its own is needed because the family and group names come from the main
    // statement's joins, which are not evaluated for a row that is being entered.
    data::Query classes;
    classes.setDatabaseName(DataBase);
    classes.setSql({QStringLiteral("select g.descricao as grupo, f.descricao as familia"),
                    QStringLiteral("  from velqa_pcp.grupo g, velqa_pcp.familia f, velqa_ven.produto p"),
                    QStringLiteral(" where g.id_familia = f.id_familia"),
                    QStringLiteral("   and g.id_grupo = p.id_grupo"),
                    QStringLiteral("   and p.codigo_produto = :codigo_produto")});
    classes.paramByName(QStringLiteral("codigo_produto")).setAsFloat(toNumber(code));
    classes.open();
    // The inner joins give no row for a product without a group or family.
    if (classes.isEmpty())
        return;
    // These two fields place the row under its group titles before the list is read again. They
    // are not in the columns of updBaseCustoReferencia and so are not written.
    Q_BaseCustoReferencia->fieldByName(QStringLiteral("FAMILIA"))
        .setValue(classes.fieldByName(QStringLiteral("FAMILIA")).value());
    Q_BaseCustoReferencia->fieldByName(QStringLiteral("GRUPO"))
        .setValue(classes.fieldByName(QStringLiteral("GRUPO")).value());
}

void TF_ParametrosCusteioUnidadesDetalhe::cxGridDBColumn3PropertiesButtonClick()
{
    const QVariant result = lookup(ProductLookup);
    if (result.isNull())
        return;
    // Edit mode is needed before the setter fills the product and its family and group.
    startEditing(*Q_BaseCustoReferencia);
    setReferenceProduct(result);
}

void TF_ParametrosCusteioUnidadesDetalhe::cxGridDBColumn3PropertiesValidate(QVariant &DisplayValue,
                                                                           QString &ErrorText, bool &Error)
{
    try {
        // An unknown code throws inside setProduct(), before the family and group are looked up.
        setReferenceProduct(DisplayValue);
    } catch (const std::invalid_argument &) {   // not a code; a database failure goes on to the error window
        Error = true;
        ErrorText = QStringLiteral("Produto não cadastrado!");
    }
}
