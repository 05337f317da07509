/*
 * Edits one distribution row of an allocation group: its unit, cost object and percentage, with
 * the production lines of that cost object listed read-only below. The fields are bound to the
 * group window's distribution data source, while the handlers write codes and descriptions through
 * MainTable. A code can be typed or picked with a lookup button or F3, and both routes end in the
 * same exit handler, which checks the code and fills in its description. A refused code shows a
 * message and throws data::Abort, which stops the caller. The exit handler of the cost object also
 * reloads the lines grid, and showing the window runs it once for the current row.
 */
#include "U_ParametrosCusteioDetalhesGrupoDistribuicao.h"

#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "Field.h"
#include "FocusKeeper.h"
#include "FormParts.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "SpeedButtons.h"
#include "U_ParametrosCusteioDetalhesGrupo.h"
#include "U_VELQA.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using speedbuttons::Glyph;
using speedbuttons::speedButton;

using formparts::dbEdit;
using formparts::dbText;
using formparts::label;

namespace {

//! A code typed or looked up, as a number for the row's numeric field.
void setCode(data::Query &row, const char *field, const QVariant &code)
{
    // Called before the value is set, so the row is prepared for the change even when the user has
    // typed nothing yet. A lookup result of "12" is stored as 12.0; one that is not a number
    // becomes 0, which the exit handlers treat like an empty code.
    formparts::startEditing(row);
    row.fieldByName(QLatin1String(field)).setValue(code.toDouble());
}

} // namespace

TF_ParametrosCusteioDetalhesGrupoDistribuicao::~TF_ParametrosCusteioDetalhesGrupoDistribuicao()
{
    ui::endHandlers(this);
}

TF_ParametrosCusteioDetalhesGrupoDistribuicao::TF_ParametrosCusteioDetalhesGrupoDistribuicao(QWidget *parent,
                                                                                             ui::Build build)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_ParametrosCusteioDetalhesGrupoDistribuicao"));

    Q_Linhas = formparts::makeQuery("Q_Linhas",
                                    {QStringLiteral("select ID_LINHA_PRODUCAO, DESCRICAO from VELQA_PCP.LINHA_PRODUCAO"),
                                     QStringLiteral(" where CODIGO_OBJETO_CUSTO = :codigo_objeto_custo"),
                                     QStringLiteral(" order by DESCRICAO")},
                                    this);
    // Only the type is set here. The value comes from edtObjetoCustoExit(), so the query stays
    // closed until a row with a cost object is checked.
    Q_Linhas->paramByName(QStringLiteral("codigo_objeto_custo")).setDataType(data::ParamType::Float);
    dsLinhas = new data::DataSource(Q_Linhas, this);
    dsLinhas->setObjectName(QStringLiteral("dsLinhas"));
    setClientSize(694, 444);
    if (build == ui::Build::Now)
        ensureBuilt();
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the controls are created, so that a nested call made while building, for example
    // through setFocus() or FormCreate(), returns at once instead of building a second set.
    m_built = true;

    // The fields edit the group window's current distribution row.
    data::DataSource *row = F_ParametrosCusteioDetalhesGrupo ? F_ParametrosCusteioDetalhesGrupo->dsDistribuicao : nullptr;
    QWidget *top = new QWidget(body());
    top->setObjectName(QStringLiteral("pnlCampos"));
    top->setFixedHeight(150);
    Label1 = label("Label1", top, {12, 8, 200, 16});
    edtEmpresa = dbEdit("edtEmpresa", "ID_UNIDADE", row, top, {12, 25, 80, 22});
    btnEmpresa = speedButton("btnEmpresa", Glyph::Lookup, top);
    btnEmpresa->setGeometry(94, 23, 26, 26);
    txtEmpresa = dbText("txtEmpresa", "DESCRICAO_EMPRESA", row, top, {128, 27, 540, 18});
    Label2 = label("Label2", top, {12, 54, 200, 16});
    edtObjetoCusto = dbEdit("edtObjetoCusto", "CODIGO_OBJETO_CUSTO", row, top, {12, 71, 80, 22});
    btnObjetoCusto = speedButton("btnObjetoCusto", Glyph::Lookup, top);
    btnObjetoCusto->setGeometry(94, 69, 26, 26);
    txtObjetoCusto = dbText("txtObjetoCusto", "DESCRICAO", row, top, {128, 73, 540, 18});
    Label3 = label("Label3", top, {12, 100, 200, 16});
    edtPercentual = dbEdit("edtPercentual", "VALOR_DISTRIBUICAO", row, top, {12, 117, 100, 22});
    edtPercentual->setAlignment(Qt::AlignRight);
    setTabOrder(edtEmpresa, edtObjetoCusto);
    setTabOrder(edtObjetoCusto, edtPercentual);

    GroupBox1 = new QGroupBox(body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    grdLinha = new ui::DataGrid(GroupBox1);
    grdLinha->setObjectName(QStringLiteral("grdLinha"));
    grdLinha->setReadOnly(true);
    grdLinha->setAllowInsert(false);
    grdLinha->setAllowDelete(false);
    grdLinha->setAutoWidth(true);
    grdLinha->setDataSource(dsLinhas);
    grdLinha->addColumn(QStringLiteral("grdLinhaID_LINHA_PRODUCAO"), QStringLiteral("ID_LINHA_PRODUCAO"), QString(), 80)
        ->setAlignment(Qt::AlignLeft);
    grdLinha->addColumn(QStringLiteral("grdLinhaDESCRICAO"), QStringLiteral("DESCRICAO"), QString(), 500);
    // Clicking the grid does not take the focus from the field being edited, so looking at the
    // lines does not trigger that field's exit check.
    grdLinha->setFocusPolicy(Qt::NoFocus);
    auto *lines = new QVBoxLayout(GroupBox1);
    lines->setContentsMargins(6, 4, 6, 6);
    lines->addWidget(grdLinha);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(GroupBox1, 1);

    connect(btnEmpresa, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnEmpresaClick(); }); });
    connect(btnObjetoCusto, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnObjetoCustoClick(); }); });
    edtEmpresa->onExit = [this] { edtEmpresaExit(); };
    edtObjetoCusto->onExit = [this] { edtObjetoCustoExit(); };

    // Captions are set only now because retranslate() uses the labels and grid columns created
    // above. It also picks up the language in force at this moment, whatever changed before the
    // controls existed.
    retranslate();
    edtEmpresa->setFocus();
    FormCreate();
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::setVisible(bool visible)
{
    // The controls must exist before the base class shows the window, since FormShow() goes on to
    // use the fields and the lines query.
    if (visible)
        ensureBuilt();
    TF_DetailGrid5::setVisible(visible);
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::retranslate()
{
    setWindowTitle(tr("Parametrização Unidades - Detalhes - Grupo Rateio - Distribuição"));
    Label1->setText(tr("Empresa"));
    Label2->setText(tr("Objeto Custo"));
    Label3->setText(tr("Percentual"));
    GroupBox1->setTitle(tr("Linhas de Produção Relacionadas ao Objeto de Custo"));
    grdLinha->columnByName(QStringLiteral("grdLinhaID_LINHA_PRODUCAO"))->setCaption(tr("Código"));
    grdLinha->columnByName(QStringLiteral("grdLinhaDESCRICAO"))->setCaption(tr("Descrição"));
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::changeEvent(QEvent *event)
{
    // Before the build there are no labels or columns to update; ensureBuilt() sets the captions
    // itself later.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslate();
    TF_DetailGrid5::changeEvent(event);
}

bool TF_ParametrosCusteioDetalhesGrupoDistribuicao::eventFilter(QObject *watched, QEvent *event)
{
    // The template's key preview filters the application's events, so this
    // sees them from before the controls exist.
    if (event->type() == QEvent::KeyPress && edtEmpresa && edtObjetoCusto
        && (watched == edtEmpresa || watched == edtObjetoCusto)) {
        bool used = false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The handler's result is assigned only if it returns normally. When it is left by an
        // exception, used stays false and no key is reported as consumed here.
        ui::guarded([&] { used = watched == edtEmpresa ? edtEmpresaKeyDown(key) : edtObjetoCustoKeyDown(key); });
        if (used)
            return true;
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::FormShow()
{
    // The check after the base call refreshes the description and the lines for the row now being
    // shown. For a new row without a cost object it just closes the query, so the lines of the row
    // shown before do not linger.
    TF_DetailGrid5::FormShow();
    edtObjetoCustoExit();
}

// --- Unit ----------------------------------------------------------------------------------------

bool TF_ParametrosCusteioDetalhesGrupoDistribuicao::edtEmpresaKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F3)
        return false;
    btnEmpresaClick();
    return true;
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::btnEmpresaClick()
{
    // The join offers only companies that have a unit with the same number, so the company code
    // returned can be stored directly as ID_UNIDADE.
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("select E.CODIGO_EMPRESA \"Codigo Empresa\", U.descricao \"Razão Social\"\n"
                       "  from VELQA_FIS.EMPRESA E, VELQA_CST.UNIDADE U\n"
                       " where U.ID_UNIDADE = E.CODIGO_EMPRESA"),
        1, 2, 3, pgWordSearch, QString());
    // A null result means nothing was chosen, and the row is left untouched.
    if (result.isNull())
        return;
    setCode(*MainTable, "ID_UNIDADE", result);
    edtEmpresaExit();
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::edtEmpresaExit()
{
    data::Query &row = *MainTable;
    const data::Field &unit = row.fieldByName(QStringLiteral("ID_UNIDADE"));
    data::Field &description = row.fieldByName(QStringLiteral("DESCRICAO_EMPRESA"));
    // Null and 0 both count as no unit: the description is emptied and no message appears, so the
    // user can leave the field blank. The isNull() test avoids writing to a row whose description
    // is already empty.
    if (unit.isNull() || unit.asFloat() == 0) {
        if (!description.isNull())
            description.clear();
        return;
    }
    const QVariant name = BuscaCampo(QStringLiteral("VELQA_CST.UNIDADE"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("ID_UNIDADE"), QString(), unit.value());
    if (name.isNull()) {
        description.clear();
        ui::MessageBox::show(QStringLiteral("Empresa não cadastrada no Sistema!"), ui::MessageBox::Error);
        // Ends the handler after the message, so the setValue() below never runs with a null name.
        throw data::Abort();
    }
    description.setValue(name);
}

// --- Cost object -----------------------------------------------------------------------------------

bool TF_ParametrosCusteioDetalhesGrupoDistribuicao::edtObjetoCustoKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F3)
        return false;
    // Goes through the button rather than calling the handler, so F3 does nothing while the button
    // is disabled, and the lookup runs inside the guard of the button's own click connection.
    btnObjetoCusto->click();
    return true;
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::btnObjetoCustoClick()
{
    // Offers only active cost objects without children, in line with the check in
    // edtObjetoCustoExit(), which refuses one that has them.
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("select o.codigo_objeto_custo \"Código\", o.descricao \"Objeto de Custo\"\n"
                       "  from VELQA_GER.OBJETO_CUSTO o\n"
                       " where o.ativo = 1\n"
                       "   and VELQA_GER.PKG_OBJETO_CUSTO.POSSUI_FILHOS(o.codigo_objeto_custo) = 0"),
        1, 2, 1, pgWordSearch, QString());
    if (result.isNull())
        return;
    setCode(*MainTable, "CODIGO_OBJETO_CUSTO", result);
    edtObjetoCustoExit();
}

void TF_ParametrosCusteioDetalhesGrupoDistribuicao::focusObjetoCusto()
{
    // The check can also run from FormShow(), so the focus is requested only when the field is
    // really on screen.
    if (edtObjetoCusto->isVisible())
        ui::FocusKeeper::keep(edtObjetoCusto);
}

// Has three outcomes for a code other than 0. An object with children is refused, an active one
// without children gets its description copied to the row, and one not found brings a warning
// only. The last two go on to reload the lines; the refusal leaves before that.
void TF_ParametrosCusteioDetalhesGrupoDistribuicao::edtObjetoCustoExit()
{
    data::Query &row = *MainTable;
    const data::Field &code = row.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    if (code.isNull() || code.asFloat() == 0) {
        Q_Linhas->close();
        return;
    }
    {
        data::Query object;
        object.setDatabaseName(QStringLiteral("Data_Base"));
        // One query brings both the description and the children flag. Because of the ativo = 1
        // condition, an inactive cost object gives an empty result and is handled like an unknown
        // code.
        object.setSql({QStringLiteral("select o.*,"),
                       QStringLiteral("       VELQA_GER.PKG_OBJETO_CUSTO.POSSUI_FILHOS(o.codigo_objeto_custo) possui_filhos"),
                       QStringLiteral("  from VELQA_GER.OBJETO_CUSTO o"),
                       QStringLiteral(" where o.ativo = 1"),
                       QStringLiteral("   and o.codigo_objeto_custo = :codigo_obj_custo")});
        object.paramByName(QStringLiteral("codigo_obj_custo")).setAsFloat(code.asFloat());
        object.open();
        if (!object.isEmpty() && object.fieldByName(QStringLiteral("POSSUI_FILHOS")).asFloat() == 1) {
            ui::MessageBox::show(QStringLiteral("Atenção! Este Objeto de Custo não é Analítico!"),
                                 ui::MessageBox::Error);
            formparts::startEditing(row);
            // The description is blanked before the abort, so the row does not show a name beside
            // a refused code.
            row.fieldByName(QStringLiteral("DESCRICAO")).setValue(QString());
            focusObjetoCusto();
            throw data::Abort();
        }
        if (!object.isEmpty()) {
            formparts::startEditing(row);
            row.fieldByName(QStringLiteral("DESCRICAO")).setValue(object.fieldByName(QStringLiteral("DESCRICAO")).value());
        } else {
            // Only a warning: the row keeps the code, and the database has the last word when it is saved.
            ui::MessageBox::show(QStringLiteral("Objeto de Custo inválido ou não cadastrado."),
                                 ui::MessageBox::Warning);
            focusObjetoCusto();
        }
    }
    // Closed first so that open() runs the select again with the new code; for example, changing
    // the cost object from 10 to 20 replaces the lines of 10 with those of 20.
    Q_Linhas->close();
    Q_Linhas->paramByName(QStringLiteral("codigo_objeto_custo")).setAsFloat(code.asFloat());
    Q_Linhas->open();
}
