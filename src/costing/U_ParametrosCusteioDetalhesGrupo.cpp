/*
 * Edits one allocation group and the percentages it distributes to cost objects in each unit. The
 * fields at the top are bound to the main window's current group, while the grid works on
 * Q_Distribuicao, whose rows are written to the database as soon as they are posted or deleted.
 * The queries are built in the constructor, the controls possibly only at the first showing, and
 * FormShow then loads the rows of the current group. Closing the group checks the stored
 * percentages and locks the fields; reopening unlocks them. The company used for accounts comes
 * from the main window, which must exist.
 */
#include "U_ParametrosCusteioDetalhesGrupo.h"

#include "C_PesquisaGlobal5.h"
#include "CostingWrites.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbLookupComboBox.h"
#include "Field.h"
#include "FormParts.h"
#include "FormatFloat.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "SpeedButtons.h"
#include "TemplateParts.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioDetalhesGrupoDistribuicao.h"
#include "U_VELQA.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and reset by the destructor, so it is null whenever no such window
// exists.
TF_ParametrosCusteioDetalhesGrupo *F_ParametrosCusteioDetalhesGrupo = nullptr;
// Created in FormCreate and deleted in FormDestroy; the add, modify and delete buttons of the
// distribution work through it.
TF_ParametrosCusteioDetalhesGrupoDistribuicao *F_ParametrosCusteioDetalhesGrupoDistribuicao = nullptr;

using speedbuttons::Glyph;
using speedbuttons::speedButton;

using formparts::dbEdit;
using formparts::dbText;
using formparts::isEditing;
using formparts::label;
using formparts::makeQuery;
using formparts::sqlNumber;

namespace {

const QString PercentFormat = QStringLiteral("#,##0.00 %");

// The list query must offer the columns CODIGO and DESCRICAO: the first is stored in the bound
// field, the second is shown. With Q_Unidade, for example, the field holds P while the combo reads
// Porcentagem.
ui::DbLookupComboBox *lookupCombo(const char *name, const char *field, data::DataSource *source,
                                  data::DataSource *list, QWidget *parent, const QRect &geometry)
{
    auto *combo = new ui::DbLookupComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setDataSource(source);
    combo->setDataField(QLatin1String(field));
    combo->setListSource(list);
    combo->setKeyField(QStringLiteral("CODIGO"));
    combo->setListField(QStringLiteral("DESCRICAO"));
    combo->setGeometry(geometry);
    return combo;
}

// The throw ends the handler that called it, so whatever must happen on a refusal, such as
// clearing fields, has to be done before the call.
[[noreturn]] void refuse(const QString &text, ui::MessageBox::Icon icon)
{
    ui::MessageBox::show(text, icon);
    throw data::Abort();
}

} // namespace

TF_ParametrosCusteioDetalhesGrupo::TF_ParametrosCusteioDetalhesGrupo(QWidget *parent, ui::Build build)
    : TF_DetailGrid5(parent)
{
    // Set before anything is built, so that code run during the construction can already reach the
    // window through it.
    F_ParametrosCusteioDetalhesGrupo = this;
    setObjectName(QStringLiteral("F_ParametrosCusteioDetalhesGrupo"));
    // The queries exist at once: a group is deleted without the window showing.
    buildQueries();
    setClientSize(852, 520);
    // On the deferred route FormCreate runs here without any controls, and a second time from
    // ensureBuilt at the first showing. What it does must therefore bear being repeated.
    if (build == ui::Build::Now)
        ensureBuilt();
    else
        FormCreate();
}

void TF_ParametrosCusteioDetalhesGrupo::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the building starts, so that a nested call, for instance through setVisible,
    // cannot create the controls twice.
    m_built = true;
    buildControls();
    retranslate();
    edtDescricao->setFocus();
    FormCreate();
}

void TF_ParametrosCusteioDetalhesGrupo::setVisible(bool visible)
{
    // The controls have to exist before the template shows the window, because FormShow works on
    // the grid and the buttons.
    if (visible)
        ensureBuilt();
    TF_DetailGrid5::setVisible(visible);
}

TF_ParametrosCusteioDetalhesGrupo::~TF_ParametrosCusteioDetalhesGrupo()
{
    ui::endHandlers(this);
    FormDestroy();
    // Reset only if it still points to this window; a later instance keeps its own entry.
    if (F_ParametrosCusteioDetalhesGrupo == this)
        F_ParametrosCusteioDetalhesGrupo = nullptr;
}

// --- Construction --------------------------------------------------------------------------------

void TF_ParametrosCusteioDetalhesGrupo::buildQueries()
{
    Q_MetodoRateio = makeQuery("Q_MetodoRateio", {
        QStringLiteral("select 'DF' CODIGO, 'Distribuição Fixa' DESCRICAO from dual"),
        QStringLiteral("union all"),
        QStringLiteral("select 'DM' CODIGO, 'Distribuição Mensal' DESCRICAO from dual")}, this);
    // The unit of measure of the group, percentage or value, not a company unit; those appear in
    // Q_Distribuicao as ID_UNIDADE.
    Q_Unidade = makeQuery("Q_Unidade", {
        QStringLiteral("select 'P' CODIGO, 'Porcentagem' DESCRICAO from dual"),
        QStringLiteral("union all"),
        QStringLiteral("select 'V' CODIGO, 'Valor' DESCRICAO from dual")}, this);
    // Both joins only add texts to show: the description of the cost object and that of the unit.
    // Sorting by unit first keeps the rows of one unit together, matching the grouping in the
    // grid.
    Q_Distribuicao = makeQuery("Q_Distribuicao", {
        QStringLiteral("select g.*, o.DESCRICAO, u.DESCRICAO DESCRICAO_EMPRESA"),
        QStringLiteral("  from VELQA_CST.GRUPO_RATEIO_DISTRIBUICAO g"),
        QStringLiteral(" inner join VELQA_GER.OBJETO_CUSTO o on o.CODIGO_OBJETO_CUSTO = g.CODIGO_OBJETO_CUSTO"),
        QStringLiteral(" inner join VELQA_CST.UNIDADE u on u.ID_UNIDADE = g.ID_UNIDADE"),
        QStringLiteral(" where g.ID_GRUPO_RATEIO = :id_grupo_rateio"),
        QStringLiteral(" order by u.ID_UNIDADE, o.CODIGO_OBJETO_CUSTO")}, this);
    Q_Distribuicao->paramByName(QStringLiteral("id_grupo_rateio")).setDataType(data::ParamType::Float);
    // Only the table's own columns are listed for writing. The joined DESCRICAO and
    // DESCRICAO_EMPRESA stay out, since they belong to other tables. A column added to the table
    // has to be added here too if it is to be saved.
    updDistribuicao = costing::writesTable(
        Q_Distribuicao, "updDistribuicao", QStringLiteral("VELQA_CST.GRUPO_RATEIO_DISTRIBUICAO"),
        QStringLiteral("ID_GRUPO_RATEIO_DISTRIBUICAO"),
        {QStringLiteral("ID_GRUPO_RATEIO_DISTRIBUICAO"), QStringLiteral("ID_GRUPO_RATEIO"), QStringLiteral("ID_UNIDADE"),
         QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("VALOR_DISTRIBUICAO")});
    // The events are tied to the query and not to the grid, so they also run for rows that the
    // distribution window inserts, posts or deletes through Q_Distribuicao.
    Q_Distribuicao->afterInsert = [this](data::Query &) { Q_DistribuicaoAfterInsert(); };
    Q_Distribuicao->afterOpen = [this](data::Query &) { Q_DistribuicaoAfterOpen(); };
    Q_Distribuicao->afterPost = [this](data::Query &) { Q_DistribuicaoAfterPost(); };
    Q_Distribuicao->afterDelete = [this](data::Query &) { Q_DistribuicaoAfterDelete(); };

    const auto source = [this](const char *name, data::Query *query) {
        auto *ds = new data::DataSource(query, this);
        ds->setObjectName(QLatin1String(name));
        return ds;
    };
    dsMetodoRateio = source("dsMetodoRateio", Q_MetodoRateio);
    dsUnidade = source("dsUnidade", Q_Unidade);
    dsDistribuicao = source("dsDistribuicao", Q_Distribuicao);
}

void TF_ParametrosCusteioDetalhesGrupo::buildControls()
{
    btnFechar = templateparts::toolButton(QStringLiteral("btnFechar"), QStyle::SP_DialogApplyButton, ToolBar1);
    // The button is inserted by position, directly after the save button; appending it would put
    // it at the end of the bar. The cast relies on the template's tool bar having a horizontal box
    // layout.
    auto *toolBar = static_cast<QHBoxLayout *>(ToolBar1->layout());
    toolBar->insertWidget(toolBar->indexOf(B_Grava) + 1, btnFechar);
    connect(btnFechar, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnFecharClick(); }); });

    // The group's fields edit the main window's current group.
    data::DataSource *group = F_ParametrosCusteio ? F_ParametrosCusteio->dsGrupoRateio : nullptr;
    pnlTop = new QFrame(body());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(150);
    Label1 = label("Label1", pnlTop, {12, 8, 80, 16});
    txtCodigo = dbText("txtCodigo", "ID_GRUPO_RATEIO", group, pnlTop, {12, 27, 80, 18});
    Label2 = label("Label2", pnlTop, {110, 8, 200, 16});
    edtDescricao = dbEdit("edtDescricao", "DESCRICAO", group, pnlTop, {110, 25, 430, 22});
    Label3 = label("Label3", pnlTop, {12, 54, 200, 16});
    edtConta = dbEdit("edtConta", "CONTA", group, pnlTop, {12, 71, 80, 22});
    btnConta = speedButton("btnConta", Glyph::Lookup, pnlTop);
    btnConta->setGeometry(94, 69, 26, 26);
    txtConta = dbText("txtConta", "DESCRICAO_CONTA", group, pnlTop, {128, 73, 600, 18});
    Label4 = label("Label4", pnlTop, {12, 100, 130, 16});
    edtOrdemCalculo = dbEdit("edtOrdemCalculo", "ORDEM_CALCULO", group, pnlTop, {12, 117, 80, 22});
    // Read-only, out of the tab order and painted in the button colour, so that the field is
    // recognised as one that cannot be typed in.
    edtOrdemCalculo->setReadOnly(true);
    edtOrdemCalculo->setFocusPolicy(Qt::NoFocus);
    QPalette grey = edtOrdemCalculo->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    edtOrdemCalculo->setPalette(grey);
    Label5 = label("Label5", pnlTop, {150, 100, 170, 16});
    cmbMetodoRateio = lookupCombo("cmbMetodoRateio", "METODO_RATEIO", group, dsMetodoRateio, pnlTop,
                                  {150, 117, 170, 22});
    Label6 = label("Label6", pnlTop, {336, 100, 150, 16});
    cmbUnidadeMedida = lookupCombo("cmbUnidadeMedida", "UNIDADE_MEDIDA", group, dsUnidade, pnlTop,
                                   {336, 117, 150, 22});
    lblDistribuir = label("lblDistribuir", pnlTop, {502, 100, 100, 16});
    DBEdit1 = dbEdit("DBEdit1", "PERCENTUAL_DISTRIBUIR", group, pnlTop, {502, 117, 80, 22});
    DBEdit1->setAlignment(Qt::AlignRight);
    Label7 = label("Label7", pnlTop, {586, 120, 20, 16});
    Label7->setText(QStringLiteral("%"));

    grbDistribuicao = new QGroupBox(body());
    grbDistribuicao->setObjectName(QStringLiteral("grbDistribuicao"));
    grdDistribuicao = new ui::DataGrid(grbDistribuicao);
    grdDistribuicao->setObjectName(QStringLiteral("grdDistribuicao"));
    grdDistribuicao->setNavigation(ui::DataGrid::Navigation::Cells);
    // Rows are added and deleted only with the buttons beside the grid, which go through the
    // distribution window; in the grid itself only the percentage can be changed.
    grdDistribuicao->setAllowInsert(false);
    grdDistribuicao->setAllowDelete(false);
    grdDistribuicao->setAutoWidth(true);
    grdDistribuicao->setDataSource(dsDistribuicao);
    {
        ui::DataGrid *g = grdDistribuicao;
        g->addColumn(QStringLiteral("grdDistribuicaoCODIGO_OBJETO_CUSTO"), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                     QString(), 100)
            ->setReadOnly(true);
        g->addColumn(QStringLiteral("grdDistribuicaoDESCRICAO"), QStringLiteral("DESCRICAO"), QString(), 420)
            ->setReadOnly(true);
        grdDistribuicaoVALOR_DISTRIBUICAO = g->addColumn(QStringLiteral("grdDistribuicaoVALOR_DISTRIBUICAO"),
                                                         QStringLiteral("VALOR_DISTRIBUICAO"), QString(), 140);
        grdDistribuicaoVALOR_DISTRIBUICAO->setEditor(ui::GridColumn::Editor::Number);
        grdDistribuicaoVALOR_DISTRIBUICAO->setColor(QColor(255, 255, 168));
        // The group sum is the figure that matters for closing: it has to match the group's
        // percentage for each unit. The footer adds up all units, so two units at 100 each show
        // 200 there.
        grdDistribuicaoVALOR_DISTRIBUICAO->setGroupSummary(ui::GridColumn::Summary::Sum, PercentFormat);
        grdDistribuicaoVALOR_DISTRIBUICAO->setFooterSummary(ui::GridColumn::Summary::Sum, PercentFormat);
        // The grouping column comes last: a group row shows its title in the first column.
        grdDistribuicaoDESCRICAO_EMPRESA = g->addColumn(QStringLiteral("grdDistribuicaoDESCRICAO_EMPRESA"),
                                                        QStringLiteral("DESCRICAO_EMPRESA"), QString(), 150);
        grdDistribuicaoDESCRICAO_EMPRESA->setReadOnly(true);
        grdDistribuicaoDESCRICAO_EMPRESA->setGroupIndex(0);
    }
    B_AddPeriodo = speedButton("B_AddPeriodo", Glyph::Add, grbDistribuicao);
    B_ModPeriodo = speedButton("B_ModPeriodo", Glyph::Modify, grbDistribuicao);
    B_ExcluiPeriodo = speedButton("B_ExcluiPeriodo", Glyph::Delete, grbDistribuicao);
    auto *distribution = new QHBoxLayout(grbDistribuicao);
    distribution->setContentsMargins(6, 4, 6, 6);
    distribution->setSpacing(2);
    distribution->addWidget(grdDistribuicao, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton *b : {B_AddPeriodo, B_ModPeriodo, B_ExcluiPeriodo})
        buttons->addWidget(b);
    buttons->addStretch();
    distribution->addLayout(buttons);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(grbDistribuicao, 1);

    using Self = TF_ParametrosCusteioDetalhesGrupo;
    const auto click = [this](QToolButton *button, void (Self::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    click(btnConta, &Self::btnContaClick);
    click(B_AddPeriodo, &Self::B_AddPeriodoClick);
    click(B_ModPeriodo, &Self::B_ModPeriodoClick);
    click(B_ExcluiPeriodo, &Self::B_ExcluiPeriodoClick);
    // Leaving the field checks the account, so a typed number gets the same check as one picked
    // with the lookup button.
    edtConta->onExit = [this] { edtContaExit(); };
}

void TF_ParametrosCusteioDetalhesGrupo::retranslate()
{
    setWindowTitle(tr("Parametrização Unidades - Detalhes - Grupo Rateio"));
    // The caption depends on the group's situation, so a change of language does not turn a closed
    // group's button back to "Fechar".
    btnFechar->setText(closed() ? tr("&Reabrir") : tr("&Fechar"));
    Label1->setText(tr("Código"));
    Label2->setText(tr("Descrição"));
    Label3->setText(tr("Conta Contábil"));
    Label4->setText(tr("Ordem Cálculo"));
    Label5->setText(tr("Método Rateio"));
    Label6->setText(tr("Unidade Medida"));
    lblDistribuir->setText(tr("Distribuir"));
    grbDistribuicao->setTitle(tr("Distribuição"));
    grdDistribuicao->columnByName(QStringLiteral("grdDistribuicaoCODIGO_OBJETO_CUSTO"))->setCaption(tr("Objeto Custo"));
    grdDistribuicao->columnByName(QStringLiteral("grdDistribuicaoDESCRICAO"))->setCaption(tr("Descrição"));
    grdDistribuicaoVALOR_DISTRIBUICAO->setCaption(tr("Percentual"));
    grdDistribuicaoDESCRICAO_EMPRESA->setCaption(tr("Empresa"));
}

void TF_ParametrosCusteioDetalhesGrupo::changeEvent(QEvent *event)
{
    // Before the controls are built there is nothing to translate; ensureBuilt sets the texts
    // itself later.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslate();
    TF_DetailGrid5::changeEvent(event);
}

bool TF_ParametrosCusteioDetalhesGrupo::eventFilter(QObject *watched, QEvent *event)
{
    // The template's key preview filters the application's events, so this
    // sees them from before the controls exist.
    if (edtConta && watched == edtConta && event->type() == QEvent::KeyPress) {
        bool used = false;
        ui::guarded([&] { used = edtContaKeyDown(static_cast<QKeyEvent *>(event)); });
        // A key that was used stops here; every other key goes on to the template.
        if (used)
            return true;
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// --- Window ------------------------------------------------------------------------------------------

void TF_ParametrosCusteioDetalhesGrupo::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    // Once; its controls come with its first showing.
    if (!F_ParametrosCusteioDetalhesGrupoDistribuicao)
        F_ParametrosCusteioDetalhesGrupoDistribuicao =
            new TF_ParametrosCusteioDetalhesGrupoDistribuicao(this, ui::Build::OnFirstUse);
}

void TF_ParametrosCusteioDetalhesGrupo::FormDestroy()
{
    // The window is also a child of this one, but deleting it here allows the global pointer to be
    // reset at once instead of being left dangling until Qt removes the children.
    delete F_ParametrosCusteioDetalhesGrupoDistribuicao;
    F_ParametrosCusteioDetalhesGrupoDistribuicao = nullptr;
}

void TF_ParametrosCusteioDetalhesGrupo::FormShow()
{
    TF_DetailGrid5::FormShow();
    Q_Unidade->open();
    Q_MetodoRateio->open();
    // The query is closed first so that the next open runs with the key of the group now current.
    // Without it the rows of the group shown before would stay in the grid.
    Q_Distribuicao->close();
    Q_Distribuicao->paramByName(QStringLiteral("id_grupo_rateio"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).value());
    Q_Distribuicao->open();
    // The unit's name already appears in the group rows, so its own column is hidden. The groups
    // are expanded to show the percentages straight away.
    grdDistribuicaoDESCRICAO_EMPRESA->setVisible(false);
    grdDistribuicao->fullExpand();
    AtualizaSituacao();
}

bool TF_ParametrosCusteioDetalhesGrupo::closed() const
{
    // Only F counts as closed. Without an open table the answer is false, which lets retranslate
    // ask while the controls are still being built.
    return MainTable && MainTable->isActive()
        && MainTable->fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String("F");
}

void TF_ParametrosCusteioDetalhesGrupo::AtualizaSituacao()
{
    const bool open = !closed();
    btnFechar->setText(open ? tr("&Fechar") : tr("&Reabrir"));
    // The close button sits in the tool bar, outside both areas, so locking them does not take
    // away the way to reopen the group.
    HabilitaControles(grbDistribuicao, open);
    HabilitaControles(pnlTop, open);
    // These lines must follow the call for pnlTop, which may have enabled everything in it: the
    // method and the unit of measure cannot be changed here, even in an open group.
    cmbMetodoRateio->setEnabled(false);
    cmbUnidadeMedida->setEnabled(false);
    // The calculation order changes only by reordering the groups in the main window.
    edtOrdemCalculo->setReadOnly(true);
}

void TF_ParametrosCusteioDetalhesGrupo::B_GravaClick()
{
    // A percentage still being typed in the grid is posted first, so that it is saved along with
    // the group.
    if (isEditing(Q_Distribuicao))
        Q_Distribuicao->post();
    TF_DetailGrid5::B_GravaClick();
}

// --- Account -----------------------------------------------------------------------------------------

double TF_ParametrosCusteioDetalhesGrupo::selectedCompany() const
{
    // The lookup and the check of the account both use this value, so an account picked from the
    // list is then searched for in the same company.
    return F_ParametrosCusteio->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

bool TF_ParametrosCusteioDetalhesGrupo::edtContaKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F3)
        return false;
    // Going through the button gives F3 the same guarded path as the mouse, and click() does
    // nothing while the button is disabled.
    btnConta->click();
    return true;
}

void TF_ParametrosCusteioDetalhesGrupo::btnContaClick()
{
    // Only accounts without children are offered, the same rule that edtContaExit applies to a
    // typed number.
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("select cc.conta \"Código\", cc.descricao \"Descrição\", cc.classificacao \"Classificação\"\n"
                       "  from VELQA_FIS.CONTA_CONTABIL cc\n"
                       " where codigo_empresa = %1\n"
                       "   and VELQA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(cc.codigo_conta_contabil) = 0\n"
                       " order by cc.classificacao")
            .arg(sqlNumber(selectedCompany())),
        1, 2, 3, pgWordSearch, QString());
    // A null result means that nothing was chosen; the group is then not even put into editing.
    if (result.isNull())
        return;
    if (!isEditing(MainTable))
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CONTA")).setValue(result);
    // Setting the field from code does not make the user leave it, so the check is called
    // directly. It also fills in the description and the internal key.
    edtContaExit();
}

void TF_ParametrosCusteioDetalhesGrupo::edtContaExit()
{
    data::Query &group = *MainTable;
    const data::Field &conta = group.fieldByName(QStringLiteral("CONTA"));
    // An empty account or 0 counts as no account and is not looked up.
    if (conta.isNull() || conta.asFloat() == 0)
        return;
    // The values come back in the order of the columns asked for: 0 is the description, 1 the
    // internal key, 2 the flag for children. Changing the list means changing the positions used
    // below.
    const auto account = BuscaRegistro(
        QStringLiteral("VELQA_FIS.CONTA_CONTABIL"),
        QStringLiteral("DESCRICAO, CODIGO_CONTA_CONTABIL,"
                       " VELQA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(codigo_conta_contabil) POSSUI_FILHOS"),
        QStringLiteral("CONTA"), QStringLiteral("CODIGO_EMPRESA = ") + sqlNumber(selectedCompany()), conta.value());
    // Number, key and description go together, so that a refused account leaves none of the three
    // behind.
    const auto clear = [&group] {
        for (const char *field : {"CONTA", "CODIGO_CONTA_CONTABIL", "DESCRICAO_CONTA"})
            group.fieldByName(QLatin1String(field)).clear();
    };
    if (!account) {
        clear();
        refuse(QStringLiteral("ATENÇÃO! Conta não cadastrada para essa empresa."), ui::MessageBox::Warning);
    }
    // An account with children is a summary account; a group may only use one at the lowest level.
    if (account->at(2).value().toDouble() == 1) {
        clear();
        refuse(QStringLiteral("Atenção! Este Conta Contábil não é Analítica!"), ui::MessageBox::Error);
    }
    // Reached only after both checks, so key and description belong to an account that was found
    // and has no children.
    group.fieldByName(QStringLiteral("DESCRICAO_CONTA")).setValue(account->at(0).value());
    group.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).setValue(account->at(1).value());
}

// --- Distribution -------------------------------------------------------------------------------------

void TF_ParametrosCusteioDetalhesGrupo::storeGroup()
{
    // Without a pending change the group is already stored, and there is nothing to post.
    if (!isEditing(MainTable))
        return;
    MainTable->post(); // a new group is stored at once, before rows refer to it
    // Posting ends the editing, so it is started again and the user can carry on with the fields.
    MainTable->edit();
}

void TF_ParametrosCusteioDetalhesGrupo::B_AddPeriodoClick()
{
    // Has to come before the new row, whose ID_GRUPO_RATEIO refers to the group: a group just
    // created would not yet be in the database.
    storeGroup();
    F_ParametrosCusteioDetalhesGrupoDistribuicao->NovoRegistro(Q_Distribuicao);
    // Reading again brings the joined descriptions and the right order for the new row. The
    // parameter keeps the group set in FormShow, and the reopened grid needs expanding once more.
    Q_Distribuicao->close();
    Q_Distribuicao->open();
    grdDistribuicao->fullExpand();
}

void TF_ParametrosCusteioDetalhesGrupo::B_ModPeriodoClick()
{
    // Without a row to change, the click does nothing, and the group is not stored either.
    if (!Q_Distribuicao->isActive() || Q_Distribuicao->isEmpty())
        return;
    storeGroup();
    F_ParametrosCusteioDetalhesGrupoDistribuicao->AlteraRegistro(Q_Distribuicao);
    Q_Distribuicao->close();
    Q_Distribuicao->open();
    grdDistribuicao->fullExpand();
}

void TF_ParametrosCusteioDetalhesGrupo::B_ExcluiPeriodoClick()
{
    if (!Q_Distribuicao->isActive() || Q_Distribuicao->isEmpty())
        return;
    // Neither storing the group nor reading again is done here: no new row will refer to the
    // group, and a deletion is written by Q_DistribuicaoAfterDelete.
    F_ParametrosCusteioDetalhesGrupoDistribuicao->ExcluiRegistro(Q_Distribuicao, true, 0);
}

void TF_ParametrosCusteioDetalhesGrupo::Q_DistribuicaoAfterInsert()
{
    // Each new row gets its key from the sequence and its group from the current group before the
    // user enters anything, so neither has to be filled in by the distribution window.
    Q_Distribuicao->fieldByName(QStringLiteral("ID_GRUPO_RATEIO_DISTRIBUICAO"))
        .setAsFloat(ProximaSequencia(QStringLiteral("VELQA_CST.SQ_GRUPO_RATEIO_DISTRIBUICAO")));
    Q_Distribuicao->fieldByName(QStringLiteral("ID_GRUPO_RATEIO"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).value());
}

void TF_ParametrosCusteioDetalhesGrupo::Q_DistribuicaoAfterOpen()
{
    // Set again at every opening, since adding and modifying close and reopen the query.
    Q_Distribuicao->fieldByName(QStringLiteral("VALOR_DISTRIBUICAO")).setDisplayFormat(PercentFormat);
}

void TF_ParametrosCusteioDetalhesGrupo::Q_DistribuicaoAfterPost()
{
    // Written without waiting for the group to be saved, because ValidaDistribuicao adds up the
    // rows in the database and not those in the grid.
    costing::writeAtOnce(*Q_Distribuicao);
}

void TF_ParametrosCusteioDetalhesGrupo::Q_DistribuicaoAfterDelete()
{
    costing::writeAtOnce(*Q_Distribuicao);
}

// --- Closing and reopening ----------------------------------------------------------------------------

void TF_ParametrosCusteioDetalhesGrupo::btnFecharClick()
{
    // A pending entry elsewhere (the account) is completed and checked first.
    edtDescricao->setFocus(Qt::OtherFocusReason);
    // If the focus has not arrived at the description, the field being left has not let go, and
    // the situation is not changed.
    if (edtDescricao->isVisible() && focusWidget() != edtDescricao)
        throw data::Abort();
    // A percentage still in editing would be missing from the sums that ValidaDistribuicao reads
    // from the database.
    if (isEditing(Q_Distribuicao))
        Q_Distribuicao->post();

    data::Query &group = *MainTable;
    // Changes the situation code, its text and the closing user in one post, so that the three
    // always agree. Editing starts again afterwards, as it does in storeGroup.
    const auto setSituation = [&group](const char *situacao, const char *descricao, const QVariant &usuario) {
        formparts::startEditing(group);
        group.fieldByName(QStringLiteral("SITUACAO")).setValue(QLatin1String(situacao));
        group.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).setValue(QString::fromUtf8(descricao));
        group.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(usuario);
        group.post(); // stored at once
        group.edit();
    };
    if (!closed()) {
        if (ui::MessageBox::show(QStringLiteral("Deseja fechar o Rateio?"), ui::MessageBox::Question,
                                 ui::MessageBox::YesNo)
            == ui::mrYes) {
            // Needed in addition to ValidaDistribuicao, which only sees units that have rows:
            // without any rows it would find nothing to object to, and an empty group could be
            // closed.
            if (Q_Distribuicao->isEmpty())
                refuse(QStringLiteral("ATENÇÃO! Não foi informado a Distribuição! "), ui::MessageBox::Warning);
            ValidaDistribuicao();
            // Both checks throw when they refuse, so this line is reached only with a complete
            // distribution.
            setSituation("F", "Fechado", UsuarioBanco());
        }
    } else if (ui::MessageBox::show(QStringLiteral("Deseja reabrir o Rateio?"), ui::MessageBox::Question,
                                    ui::MessageBox::YesNo)
               == ui::mrYes) {
        // Reopening needs no check; the closing user is emptied because the group is no longer
        // closed.
        setSituation("P", "Pendente", QVariant());
    }
    // Runs after a "no" as well, where it simply sets the same state again.
    AtualizaSituacao();
}

void TF_ParametrosCusteioDetalhesGrupo::ValidaDistribuicao()
{
    data::Query totals;
    totals.setDatabaseName(QStringLiteral("data_base"));
    // Adds up the percentages per unit from the stored rows. Units without a row in the group do
    // not appear in the result and are not checked.
    totals.setSql({QStringLiteral("select u.descricao, sum(g.valor_distribuicao) valor"),
                   QStringLiteral("  from velqa_cst.grupo_rateio_distribuicao g"),
                   QStringLiteral(" inner join velqa_cst.unidade u on u.id_unidade = g.id_unidade"),
                   QStringLiteral(" where g.id_grupo_rateio = :id_grupo_rateio"),
                   QStringLiteral(" group by u.descricao"),
                   QStringLiteral(" order by u.descricao")});
    totals.paramByName(QStringLiteral("id_grupo_rateio"))
        .setAsFloat(MainTable->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat());
    totals.open();
    const double percentual = MainTable->fieldByName(QStringLiteral("PERCENTUAL_DISTRIBUIR")).asFloat();
    QStringList units;
    for (totals.first(); !totals.eof(); totals.next()) {
        // The sum must equal the group's percentage exactly. With 100 to distribute, a unit with
        // 60 and 40 passes, while one with 70 and 20 adds up to 90 and is noted.
        if (percentual != totals.fieldByName(QStringLiteral("VALOR")).asFloat())
            units << totals.fieldByName(QStringLiteral("DESCRICAO")).asString();
    }
    // The units are collected first, so that one message names all that differ instead of stopping
    // at the first.
    if (!units.isEmpty())
        refuse(QStringLiteral("Atenção! A(s) Unidade(s) ( %1 ), estão com os percentuais de distribuição diferente de "
                              "%2 %")
                   .arg(units.join(QStringLiteral(", ")), data::formatFloat(QString(), percentual)),
               ui::MessageBox::Error);
}
