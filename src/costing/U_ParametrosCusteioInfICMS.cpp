/*
 * Asks for a destination and an order category, checks both against the database and writes ICMS
 * debit exceptions for the market selected in the unit-period window. Leaving a field runs its
 * exit check, which shows a description or throws data::Abort; the lookups and the confirmation
 * call the same checks directly. Confirmation then counts the ICMS groups per family and group
 * with Q_ValidaFamiliaGrupo, reads market and period through currentMarket(), and last executes
 * Q_InserirExcecao. Both queries select their products through CandidateGroups, so what is
 * validated and what is written stay the same set. Clicks, F3 and field exits run through
 * ui::guarded, so a refusal stops the handler without leaving it as an exception.
 */
#include "U_ParametrosCusteioInfICMS.h"

#include "C_PesquisaGlobal5.h"
#include "DatabaseError.h"
#include "FocusKeeper.h"
#include "Guard.h"
#include "MessageBox.h"
#include "NumEdit.h"
#include "Query.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"
#include "U_ParametrosCusteio.h"
#include "U_VELQA.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

//! A one-line edit that turns typed letters into capitals and runs an exit
//! handler when the focus leaves it for another control; when the handler
//! refuses (throws), the focus stays.
class UpperCaseEdit : public QLineEdit {
public:
    explicit UpperCaseEdit(QWidget *parent) : QLineEdit(parent)
    {
        // textEdited is emitted for typing but not for setText(), so replacing the text below does
        // not call this handler again.
        connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
            const QString upper = text.toUpper();
            // Text that is in capitals already is left alone, because setText() would clear the
            // undo history for nothing.
            if (upper == text)
                return;
            // setText() moves the cursor to the end, so its place is kept and restored: an "x"
            // typed between A and B gives "AxB" with the cursor at 2, and it must still be 2 after
            // the change to "AXB".
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        });
    }

    // The check to run on leaving; it refuses by throwing. It may stay empty, in which case the
    // field can be left freely.
    std::function<void()> onExit;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The base class finishes its own focus handling first, since the exit handler may open a
        // message box and shift the focus again.
        QLineEdit::focusOutEvent(event);
        // The order of the tests matters: isExit() filters out focus losses that are no real exit,
        // and calling an empty std::function would throw. guarded() returns false when the handler
        // threw, and then the focus is kept here.
        if (ui::FocusKeeper::isExit(event) && onExit && !ui::guarded(onExit))
            ui::FocusKeeper::keep(this);
    }
};

// Draws the magnifier used by both lookup buttons in code, so no image resource is needed.
QIcon lookupIcon()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined contents, so it is made transparent before anything is painted
    // on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Painting at twice the scale lets the coordinates below count in the button's 16 x 16 icon
    // size while the pixmap holds 32 x 32 pixels: the circle from 2 to 10 covers pixels 4 to 20.
    p.scale(2, 2);
    p.setPen(QPen(QColor(40, 70, 140), 2));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return QIcon(pixmap);
}

QToolButton *speedButton(const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(lookupIcon());
    button->setIconSize(QSize(16, 16));
    // Without a focus policy a click on the button does not take the focus from the edit, so the
    // exit check does not run on a half-typed code just before the lookup opens.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Makes the bold, dark blue label beside a field in which the exit checks show the description
// that was found.
QLabel *descriptionLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    return label;
}

//! Shows a refusal, moves the focus to the control to correct and cancels silently.
[[noreturn]] void refuse(const QString &message, QWidget *focus)
{
    // The message comes before the focus change, so that the focus lands in the field once the box
    // is closed.
    ui::MessageBox::show(message, ui::MessageBox::Error);
    // A null control is allowed for refusals that no field of this dialog can correct, such as a
    // missing market.
    if (focus)
        focus->setFocus();
    // The exception unwinds to the ui::guarded call around the handler, so nothing after a
    // refuse() call runs. This is why callers need no return after it.
    throw data::Abort();
}

// Candidate products: available ('D') products whose ICMS group has a rate
// for the destination and category.
const QString CandidateGroups = QStringLiteral(
    "select i.sequencial_grupo_icms from velqa_ven.item_grupo_icms i"
    " where i.destino = :DESTINO and i.sequencial_categoria_pedido = :SEQUENCIAL_CATEGORIA_PEDIDO");

} // namespace

// Builds the controls first, then the two queries, then the texts. The base class has to be
// constructed before that, as it supplies ToolBar1, PopupMenu3 and body().
TF_ParametrosCusteioInfICMS::TF_ParametrosCusteioInfICMS(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ParametrosCusteioInfICMS"));

    // The captions are left empty here and in the controls below; retranslate() fills them, so a
    // language change and the first build use the same code.
    B_Confirmar = makeToolButton(QStringLiteral("B_Confirmar"), QString(),
                                 style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), ToolBar1);
    ToolBar1->addWidget(B_Confirmar);
    // The tool button and the menu entry below lead to the same handler, and both need the guard
    // because B_ConfirmarClick() refuses by throwing.
    connect(B_Confirmar, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_ConfirmarClick(); }); });
    Confirmar1 = PopupMenu3->addAction(QString());
    Confirmar1->setObjectName(QStringLiteral("Confirmar1"));
    connect(Confirmar1, &QAction::triggered, this, [this] { ui::guarded([this] { B_ConfirmarClick(); }); });

    QWidget *area = body();
    lblDestino = new QLabel(area);
    lblDestino->setObjectName(QStringLiteral("lblDestino"));
    lblDestino->setGeometry(16, 14, 120, 16);
    auto *destino = new UpperCaseEdit(area);
    // The handler is set without a guard of its own, as focusOutEvent() already calls it through
    // ui::guarded and needs to see the refusal.
    destino->onExit = [this] { edtDestinoExit(); };
    edtDestino = destino;
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
    edtDestino->setGeometry(16, 31, 90, 22);
    btnDestino = speedButton("btnDestino", area);
    btnDestino->setGeometry(108, 29, 26, 26);
    txtDestino = descriptionLabel("txtDestino", area);
    txtDestino->setGeometry(142, 33, 490, 18);

    lblCategoria = new QLabel(area);
    lblCategoria->setObjectName(QStringLiteral("lblCategoria"));
    lblCategoria->setGeometry(16, 62, 120, 16);
    edtCategoria = new TNumEdit(area);
    edtCategoria->setObjectName(QStringLiteral("edtCategoria"));
    // The category is a whole-number key, so no decimals can be entered.
    edtCategoria->setDecimals(0);
    edtCategoria->setShowSeparator(true);
    edtCategoria->setAlignment(Qt::AlignRight);
    edtCategoria->setGeometry(16, 79, 90, 22);
    // TNumEdit reports its exit by a signal, so the guard and the return of the focus, which
    // UpperCaseEdit does for itself, are done here.
    connect(edtCategoria, &TNumEdit::exited, this, [this] {
        if (!ui::guarded([this] { edtCategoriaExit(); }))
            ui::FocusKeeper::keep(edtCategoria);
    });
    btnCategoria = speedButton("btnCategoria", area);
    btnCategoria->setGeometry(108, 77, 26, 26);
    txtCategoria = descriptionLabel("txtCategoria", area);
    txtCategoria->setGeometry(142, 81, 490, 18);

    ckbCriarExcecao = new QCheckBox(area);
    ckbCriarExcecao->setObjectName(QStringLiteral("ckbCriarExcecao"));
    ckbCriarExcecao->setGeometry(16, 116, 620, 20);

    // The lookup buttons take no focus, so the chain runs from destination to category to check
    // box.
    setTabOrder(edtDestino, edtCategoria);
    setTabOrder(edtCategoria, ckbCriarExcecao);

    connect(btnDestino, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnDestinoClick(); }); });
    connect(btnCategoria, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnCategoriaClick(); }); });

    // Gives one row per family, group and ICMS group, with the number of ICMS groups found in that
    // family and group. Products of family 10, group 2 in ICMS groups 1 and 3 give two rows, both
    // with QTDE_GRUPO 2; if they all shared group 1 there would be one row with 1.
    Q_ValidaFamiliaGrupo = new data::Query(this);
    Q_ValidaFamiliaGrupo->setObjectName(QStringLiteral("Q_ValidaFamiliaGrupo"));
    Q_ValidaFamiliaGrupo->setDatabaseName(QStringLiteral("Data_Base"));
    // A family or group that is empty matches no other, as in the write block,
    // which leaves such products out: their count is 0 and never refuses.
    Q_ValidaFamiliaGrupo->setSql({
        QStringLiteral("select distinct x.codigo_familia, x.nome_familia, x.codigo_grupo, x.nome_grupo,"),
        QStringLiteral("       (select count(*)"),
        QStringLiteral("          from (select distinct p.codigo_familia, p.codigo_grupo, p.sequencial_grupo_icms"),
        QStringLiteral("                  from velqa_ven.v_produto p"),
        QStringLiteral("                 where p.ativo = 'D'"),
        QStringLiteral("                   and p.sequencial_grupo_icms in (") + CandidateGroups + QStringLiteral(")) y"),
        QStringLiteral("         where y.codigo_familia = x.codigo_familia"),
        QStringLiteral("           and y.codigo_grupo = x.codigo_grupo) as qtde_grupo"),
        QStringLiteral("  from (select distinct p.codigo_familia, p.familia as nome_familia,"),
        QStringLiteral("                        p.codigo_grupo, p.grupo as nome_grupo, p.sequencial_grupo_icms"),
        QStringLiteral("          from velqa_ven.v_produto p"),
        QStringLiteral("         where p.ativo = 'D'"),
        QStringLiteral("           and p.sequencial_grupo_icms in (") + CandidateGroups + QStringLiteral(")) x"),
        QStringLiteral(" order by x.codigo_familia, x.codigo_grupo")});
    // CandidateGroups stands twice in the statement, so each parameter occurs twice in its text;
    // type and value are set once by name.
    Q_ValidaFamiliaGrupo->paramByName(QStringLiteral("DESTINO")).setDataType(data::ParamType::String);
    Q_ValidaFamiliaGrupo->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
        .setDataType(data::ParamType::Float);

    // One statement: the product exceptions of the families and groups that
    // mix ICMS groups (their group exception goes), the group exceptions of
    // the others; an existing exception only gets its ICMS_DEB.
    Q_InserirExcecao = new data::Query(this);
    // candidatos gives each product the highest rate of its ICMS group for the destination and
    // category: rates 7 and 12 give 12. familias then marks a family and group 'P' when its
    // products have more than one ICMS group and 'F' otherwise, and this mark decides whether
    // products or the group get the exception.
    Q_InserirExcecao->setObjectName(QStringLiteral("Q_InserirExcecao"));
    Q_InserirExcecao->setDatabaseName(QStringLiteral("Data_Base"));
    // The two updates return the keys they changed, and the inserts add what is not among them;
    // that is how an existing exception is changed and a new one created without a duplicate. The
    // block ends with its own COMMIT, so no later step of the dialog can take the rates back.
    Q_InserirExcecao->setSql({
        QStringLiteral("BEGIN"),
        QStringLiteral("  with candidatos as ("),
        QStringLiteral("         select p.sequencial_produto, p.codigo_familia, p.codigo_grupo, p.sequencial_grupo_icms,"),
        QStringLiteral("                (select max(i.aliquota) from velqa_ven.item_grupo_icms i"),
        QStringLiteral("                  where i.sequencial_grupo_icms = p.sequencial_grupo_icms"),
        QStringLiteral("                    and i.destino = :DESTINO"),
        QStringLiteral("                    and i.sequencial_categoria_pedido = :SEQUENCIAL_CATEGORIA_PEDIDO) as aliquota"),
        QStringLiteral("           from velqa_ven.v_produto p"),
        QStringLiteral("          where p.ativo = 'D'"),
        QStringLiteral("            and p.codigo_familia is not null and p.codigo_grupo is not null"),
        QStringLiteral("            and p.sequencial_grupo_icms in (") + CandidateGroups + QStringLiteral(")),"),
        QStringLiteral("       familias as ("),
        QStringLiteral("         select codigo_familia, codigo_grupo, max(aliquota) as aliquota,"),
        QStringLiteral("                case when count(distinct sequencial_grupo_icms) > 1 then 'P' else 'F' end as tipo"),
        QStringLiteral("           from candidatos"),
        QStringLiteral("          group by codigo_familia, codigo_grupo),"),
        QStringLiteral("       por_produto as ("),
        QStringLiteral("         select c.sequencial_produto, c.aliquota"),
        QStringLiteral("           from candidatos c"),
        QStringLiteral("           join familias f on f.codigo_familia = c.codigo_familia"),
        QStringLiteral("                          and f.codigo_grupo = c.codigo_grupo"),
        QStringLiteral("          where f.tipo = 'P'),"),
        QStringLiteral("       exclui_grupo as ("),
        QStringLiteral("         delete from velqa_cst.base_custo_grupo b"),
        QStringLiteral("          using familias f"),
        QStringLiteral("          where f.tipo = 'P'"),
        QStringLiteral("            and b.id_base_custo = :ID_BASE_CUSTO and b.id_mercado = :ID_MERCADO"),
        QStringLiteral("            and b.codigo_familia = f.codigo_familia and b.codigo_grupo = f.codigo_grupo),"),
        QStringLiteral("       altera_produto as ("),
        QStringLiteral("         update velqa_cst.produto_mercado m"),
        QStringLiteral("            set icms_deb = r.aliquota"),
        QStringLiteral("           from por_produto r"),
        QStringLiteral("          where m.id_produto = r.sequencial_produto"),
        QStringLiteral("            and m.id_mercado = :ID_MERCADO and m.id_base_custo = :ID_BASE_CUSTO"),
        QStringLiteral("         returning m.id_produto),"),
        QStringLiteral("       inclui_produto as ("),
        QStringLiteral("         insert into velqa_cst.produto_mercado"),
        QStringLiteral("                (id_produto_mercado, id_produto, id_mercado, icms_deb, id_base_custo)"),
        QStringLiteral("         select VELQA_CST.SQ_PRODUTO_MERCADO.NEXTVAL, r.sequencial_produto,"),
        QStringLiteral("                cast(:ID_MERCADO as numeric), r.aliquota, cast(:ID_BASE_CUSTO as numeric)"),
        QStringLiteral("           from por_produto r"),
        QStringLiteral("          where not exists (select 1 from altera_produto a where a.id_produto = r.sequencial_produto)),"),
        QStringLiteral("       altera_grupo as ("),
        QStringLiteral("         update velqa_cst.base_custo_grupo b"),
        QStringLiteral("            set icms_deb = f.aliquota"),
        QStringLiteral("           from familias f"),
        QStringLiteral("          where f.tipo = 'F'"),
        QStringLiteral("            and b.id_base_custo = :ID_BASE_CUSTO and b.id_mercado = :ID_MERCADO"),
        QStringLiteral("            and b.codigo_familia = f.codigo_familia and b.codigo_grupo = f.codigo_grupo"),
        QStringLiteral("         returning b.codigo_familia, b.codigo_grupo)"),
        QStringLiteral("  insert into velqa_cst.base_custo_grupo"),
        QStringLiteral("         (id_base_custo_grupo, id_base_custo, id_mercado, codigo_familia, codigo_grupo, icms_deb)"),
        QStringLiteral("  select VELQA_CST.SQ_BASE_CUSTO_GRUPO.NEXTVAL, cast(:ID_BASE_CUSTO as numeric),"),
        QStringLiteral("         cast(:ID_MERCADO as numeric), f.codigo_familia, f.codigo_grupo, f.aliquota"),
        QStringLiteral("    from familias f"),
        QStringLiteral("   where f.tipo = 'F'"),
        QStringLiteral("     and not exists (select 1 from altera_grupo a"),
        QStringLiteral("                      where a.codigo_familia = f.codigo_familia and a.codigo_grupo = f.codigo_grupo);"),
        QStringLiteral("  COMMIT;"),
        QStringLiteral("END;")});
    Q_InserirExcecao->paramByName(QStringLiteral("DESTINO")).setDataType(data::ParamType::String);
    // The keys are bound as numbers. Where the block puts a key in a select list, it also casts it
    // to numeric, as no column comparison gives it a type there.
    for (const char *number : {"SEQUENCIAL_CATEGORIA_PEDIDO", "ID_BASE_CUSTO", "ID_MERCADO"})
        Q_InserirExcecao->paramByName(QLatin1String(number)).setDataType(data::ParamType::Float);

    // Has to follow the creation of all controls, since it sets the texts of each of them through
    // their pointers.
    retranslate();
    setClientSize(648, 202);
    FormCreate();
}

TF_ParametrosCusteioInfICMS::~TF_ParametrosCusteioInfICMS()
{
    // Handlers are ended first, while the controls and queries they use still exist; the children
    // are destroyed later by the base class.
    ui::endHandlers(this);
    FormDestroy();
}

// All captions and tooltips of the dialog are set here and nowhere else, so a new control needs
// its text added here to follow a language change.
void TF_ParametrosCusteioInfICMS::retranslate()
{
    setWindowTitle(tr("Obter Informações de ICMS"));
    // B_Sair and Sair1 come from the base class; in this dialog leaving means cancelling, so their
    // texts are replaced.
    B_Sair->setText(tr("&Cancelar"));
    B_Sair->setToolTip(tr("Cancelar Obter Informações de ICMS"));
    Sair1->setText(tr("&Cancelar"));
    B_Confirmar->setText(tr("C&onfirmar"));
    B_Confirmar->setToolTip(tr("Confirmar Obter Informações de ICMS"));
    Confirmar1->setText(tr("Confirmar"));
    lblDestino->setText(tr("Destino"));
    lblCategoria->setText(tr("Categoria"));
    ckbCriarExcecao->setText(
        tr("Criar Exceções por produto caso família e grupo tenha mais de um Grupo de ICMS"));
}

void TF_ParametrosCusteioInfICMS::changeEvent(QEvent *event)
{
    // The event is still passed to the base class afterwards, which may have texts of its own to
    // change.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_Single_Form5::changeEvent(event);
}

bool TF_ParametrosCusteioInfICMS::eventFilter(QObject *watched, QEvent *event)
{
    // The template's key preview filters the application's events, also
    // before this window's controls exist.
    if (event->type() == QEvent::KeyPress && edtCategoria && (watched == edtDestino || watched == edtCategoria)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Stays false when the handler throws, for instance when the code picked in the lookup is
        // refused; the key then goes on to the base filter.
        bool used = false;
        ui::guarded([&] { used = watched == edtDestino ? edtDestinoKeyDown(key) : edtCategoriaKeyDown(key); });
        if (used)
            return true;
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

// Each showing starts with empty fields and an unticked box. Clearing runs no exit check, as those
// depend on the focus leaving a field.
void TF_ParametrosCusteioInfICMS::FormShow()
{
    TF_Single_Form5::FormShow();
    edtDestino->clear();
    edtCategoria->clear();
    txtDestino->clear();
    txtCategoria->clear();
    ckbCriarExcecao->setChecked(false);
    edtDestino->setFocus();
}

// --- Destination -----------------------------------------------------------------------------

bool TF_ParametrosCusteioInfICMS::edtDestinoKeyDown(QKeyEvent *event)
{
    // Other keys are reported as unused so that normal typing reaches the field. F3 counts as used
    // even when the lookup is cancelled.
    if (event->key() != Qt::Key_F3)
        return false;
    btnDestinoClick();
    return true;
}

void TF_ParametrosCusteioInfICMS::btnDestinoClick()
{
    // The button takes no focus itself, so the field gets it here; after the lookup the user
    // continues in the field that was filled.
    edtDestino->setFocus();
    // The code is returned trimmed and in capitals, the same form in which edtDestinoExit()
    // compares it.
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("select upper(trim(codigo_regiao_uf)) \"Região UF\", descricao \"Descrição\"\n"
                       "  from velqa_fis.regiao_uf"),
        1, 2, 3, pgWordSearch, QString());
    // A null result means that nothing was picked; the code and description already there stay as
    // they are.
    if (result.isNull())
        return;
    edtDestino->setText(result.toString());
    // Setting the text moves no focus and so runs no exit check; the call shows the description of
    // the picked code.
    edtDestinoExit();
}

void TF_ParametrosCusteioInfICMS::edtDestinoExit()
{
    // An empty field may be left, otherwise the user could not move on to the category or cancel
    // freely. That a destination is required is checked in B_ConfirmarClick().
    if (edtDestino->text().isEmpty()) {
        txtDestino->clear();
        return;
    }
    // The stored code is trimmed and raised to capitals for the comparison, matching what the edit
    // does to typed letters: "sp" becomes "SP" and also finds a code stored with trailing blanks.
    const QVariant description = BuscaCampo(QStringLiteral("velqa_fis.regiao_uf"), QStringLiteral("descricao"),
                                            QStringLiteral("UPPER(TRIM(codigo_regiao_uf))"), QString(),
                                            edtDestino->text());
    // The old description is cleared so that it does not stand beside a code it does not belong
    // to, and the Abort makes the caller keep the focus in the field.
    if (description.isNull()) {
        ui::MessageBox::show(QStringLiteral("Destino não localizado! Por favor verifique."), ui::MessageBox::Error);
        txtDestino->clear();
        throw data::Abort();
    }
    txtDestino->setText(description.toString());
}

// --- Category --------------------------------------------------------------------------------

bool TF_ParametrosCusteioInfICMS::edtCategoriaKeyDown(QKeyEvent *event)
{
    // Works as for the destination: F3 is used up, other keys go on to the field.
    if (event->key() != Qt::Key_F3)
        return false;
    btnCategoriaClick();
    return true;
}

void TF_ParametrosCusteioInfICMS::btnCategoriaClick()
{
    edtCategoria->setFocus();
    // The list is limited to active categories, the condition edtCategoriaExit() applies too, so
    // it offers none that the check would refuse as inactive.
    const QVariant result = F_PesquisaGlobal5->Open(
        QStringLiteral("select sequencial_categoria_pedido \"Categoria Pedido\", descricao \"Descrição\"\n"
                       "  from velqa_ven.categoria_pedido\n"
                       " where ativa = 1"),
        1, 2, 3, pgWordSearch, QString());
    if (result.isNull())
        return;
    edtCategoria->setValue(result.toDouble());
    // As with the destination, the check is called by hand because setValue() does not leave the
    // field.
    edtCategoriaExit();
}

void TF_ParametrosCusteioInfICMS::edtCategoriaExit()
{
    const double category = double(edtCategoria->value());
    // Zero or less counts as no category: the field may be left, and the confirmation refuses it.
    if (category <= 0) {
        txtCategoria->clear();
        return;
    }
    const QVariant description =
        BuscaCampo(QStringLiteral("velqa_ven.categoria_pedido"), QStringLiteral("descricao"),
                   QStringLiteral("sequencial_categoria_pedido"), QStringLiteral("ativa = 1"), category);
    // A category that exists but is not active is refused in the same way as an unknown one,
    // because the search carries the condition ativa = 1.
    if (description.isNull()) {
        ui::MessageBox::show(QStringLiteral("Categoria não localizada! Por favor verifique."),
                             ui::MessageBox::Error);
        txtCategoria->clear();
        throw data::Abort();
    }
    txtCategoria->setText(description.toString());
}

// --- Confirm ---------------------------------------------------------------------------------

std::pair<double, double> TF_ParametrosCusteioInfICMS::currentMarket() const
{
    // The unit-period window is reached through its global pointer, which may be null. The tests
    // go from window to open query to current row, and the field is looked up after all of them
    // hold.
    const data::Query *markets =
        F_ParametrosCusteioUnidadesDetalhe ? F_ParametrosCusteioUnidadesDetalhe->Q_BaseCustoMercado : nullptr;
    const data::Field *market = markets && markets->isActive() && markets->currentRow() >= 0
                                    ? markets->findField(QStringLiteral("ID_MERCADO"))
                                    : nullptr;
    // A market row that was added but has no market chosen yet has null or 0 here and is refused
    // as well. No control gets the focus, as the market is chosen in the other window.
    if (!market || market->isNull() || market->asFloat() == 0)
        refuse(QStringLiteral("Informe o Mercado!"), nullptr);
    // Market first, period second. Both are doubles, so a swapped order here or in the binding in
    // B_ConfirmarClick() would compile and write to the wrong keys.
    return {market->asFloat(), markets->fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat()};
}

void TF_ParametrosCusteioInfICMS::B_ConfirmarClick()
{
    // Both required fields are tested before any database access.
    if (edtDestino->text().isEmpty())
        refuse(QStringLiteral("É obrigatório informar um Destino."), edtDestino);
    const double category = double(edtCategoria->value());
    if (category <= 0)
        refuse(QStringLiteral("É obrigatório informar a Categoria."), edtCategoria);
    // The checks run again because confirming does not always leave the field: a click on a tool
    // button does not take the focus by default, so a code just typed may be unchecked. Either
    // check throws when it refuses, which ends the confirmation.
    edtDestinoExit();
    edtCategoriaExit();

    data::Query &families = *Q_ValidaFamiliaGrupo;
    // Closing first makes a repeated confirmation read new rows for the new parameter values.
    families.close();
    families.paramByName(QStringLiteral("DESTINO")).setAsString(edtDestino->text());
    families.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setAsFloat(category);
    families.open();
    // No row means that no available product has an ICMS group with a rate for this destination
    // and category, so there would be nothing to write.
    if (families.isEmpty())
        refuse(QStringLiteral("Não foi localizado Família e Grupo para o destino e categoria informados. "
                              "Por favor verifique."),
               edtDestino);
    // Without the tick, the first family and group with two or more ICMS groups stops the whole
    // operation before anything is written, also for those that are uniform. With the tick, the
    // write block handles the mixed ones per product.
    if (!ckbCriarExcecao->isChecked()) {
        for (families.first(); !families.eof(); families.next()) {
            if (families.fieldByName(QStringLiteral("QTDE_GRUPO")).asFloat() <= 1)
                continue;
            const auto text = [&families](const char *name) {
                return families.fieldByName(QLatin1String(name)).asString();
            };
            refuse(QStringLiteral("Operação não permitida! Família ") + text("CODIGO_FAMILIA")
                       + QStringLiteral(" - ") + text("NOME_FAMILIA") + QStringLiteral("e Grupo ")
                       + text("CODIGO_GRUPO") + QStringLiteral(" - ") + text("NOME_GRUPO")
                       + QStringLiteral(" possui produtos com Grupos de ICMS diferentes."),
                   edtDestino);
        }
    }

    // Without a market the exceptions would belong to no period and market.
    const auto [market, period] = currentMarket();
    // The market has been read before this point, so its refusal is not reported as a failed
    // insert.
    try {
        data::Query &block = *Q_InserirExcecao;
        block.paramByName(QStringLiteral("DESTINO")).setAsString(edtDestino->text());
        block.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setAsFloat(category);
        block.paramByName(QStringLiteral("ID_MERCADO")).setAsFloat(market);
        block.paramByName(QStringLiteral("ID_BASE_CUSTO")).setAsFloat(period);
        block.execSql();
    } catch (const data::DatabaseError &error) {
        // refuse() throws again, so accept() below is not reached and the dialog stays open with
        // its values after a failure.
        refuse(QStringLiteral("Falha ao inserir exceções! Erro: ") + error.message(), nullptr);
    } catch (const std::exception &error) {
        refuse(QStringLiteral("Falha ao inserir exceções! Erro: ") + QString::fromUtf8(error.what()), nullptr);
    }
    // Reached when the block has run and committed. The window that opened the dialog reloads its
    // exceptions itself.
    accept();
}
