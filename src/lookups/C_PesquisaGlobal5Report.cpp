/*
 * Runs a modal lookup over a caller's SELECT and returns the chosen column values as texts. Open()
 * wraps the statement, opens it once to learn its fields, binds them to the grid and the search
 * combo box, then enters exec(); FormShow() queues a first search. Each search rebuilds the
 * statement from parametrosPesquisa, so those parameters have to last until exec() returns. One
 * matching row confirms the dialog by itself, several leave the choice to the user, and the values
 * are read before Query closes. Widgets exist only after ensureBuilt(), which the constructor,
 * Open() and setVisible() call.
 */
#include "C_PesquisaGlobal5Report.h"

#include "Abort.h"
#include "CursorGuard.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Field.h"
#include "GridColumn.h"
#include "Guard.h"
#include "LookupStatement.h"
#include "LookupWidgets.h"
#include "MessageBox.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// In multi-selection mode this has to be field 0 of the statement: Open() binds field 0 to the
// check column and uses ResultField as an index without subtracting one.
const QString Sel = QStringLiteral("SEL");

// Index of the marker's line in the list, or 0 when the marker is absent, so that the result can
// be used for remove() and insert().
int markerLine(const QStringList &lines, const QString &marker)
{
    return std::max(lastLineContaining(lines, marker), 0);
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent, ui::Build build) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    std::tie(Query, DataSource1) = lookup::makeRows(this);
    Query->setCachedUpdates(true); // SEL marks stay in memory
    // May run before the widgets exist, because it only resets the parameters.
    FormCreate();
    if (build == ui::Build::Now)
        ensureBuilt();
}

// The flag is set before anything is created, so a nested call returns at once instead of building
// a second set of widgets. Captions come last, from retranslateUi(), when every widget it touches
// exists.
void TF_PesquisaGlobal5Report::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;

    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, this);
    ToolBar2 = templateparts::whiteToolBar(QStringLiteral("ToolBar2"), Panel_ToolBar);
    B_OK = templateparts::toolButton(QStringLiteral("B_OK"), QStyle::SP_DialogOkButton, ToolBar2);
    ToolBar2->addWidget(B_OK);
    B_Cancela = templateparts::toolButton(QStringLiteral("B_Cancela"), QStyle::SP_DialogCancelButton, ToolBar2);
    ToolBar2->addWidget(B_Cancela);
    B_Localiza = templateparts::toolButton(QStringLiteral("B_Localiza"), QStyle::SP_FileDialogContentsView, ToolBar2);
    ToolBar2->addWidget(B_Localiza);
    B_Tabela = new QToolButton(ToolBar2);
    B_Tabela->setObjectName(QStringLiteral("B_Tabela"));
    B_Tabela->hide();
    auto *bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 5, 0, 0);
    bar->addWidget(ToolBar2);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedWidth(145);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setFixedWidth(95);
    // The order is part of the interface: DefaultOperator minus one is the index into this list,
    // so 3 selects "Contendo". The text itself goes to Predicado() as the operator.
    ComboBox2->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")});
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // The three buttons exclude one another because they share Panel3 as parent, which is how Qt
    // groups radio buttons.
    RadioMaiuscula = new QRadioButton(Panel3);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel3);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel3);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto *radios = new QVBoxLayout(Panel3);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->setSpacing(0);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *states = new QHBoxLayout(pnlAtivo);
    states->setContentsMargins(0, 0, 0, 0);
    states->addWidget(chkAtivos);
    states->addWidget(chkInativos);
    states->addStretch();
    auto *fields = new QHBoxLayout;
    fields->addWidget(ComboBox1);
    fields->addWidget(ComboBox2);
    fields->addWidget(Word_Search, 1);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addLayout(fields);
    left->addWidget(pnlAtivo);
    auto *search = new QHBoxLayout(Panel1);
    search->setContentsMargins(6, 4, 6, 4);
    search->addLayout(left, 1);
    search->addWidget(Panel3);
    Panel1->setMinimumHeight(57);

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setAllowInsert(false);
    cxGrid1DBTableView1->setAllowDelete(false);
    cxGrid1DBTableView1->setDataSource(DataSource1);
    grdColunSelecionado = cxGrid1DBTableView1->addColumn(QStringLiteral("grdColunSelecionado"), QString(), QString(), 41);
    grdColunSelecionado->setEditor(ui::GridColumn::Editor::CheckBox);
    grdColunSelecionado->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
    grdColunSelecionado->setPostOnChoose(true);
    grdColunSelecionado->setHeaderAlignment(Qt::AlignCenter);
    // Makes nine columns, numbered 2 to 10, without field or caption; Open() binds them to the
    // fields of each statement. Their order in dataColumns is the order in which fields are
    // assigned.
    for (int i = 2; i <= 10; ++i) {
        ui::GridColumn *c = cxGrid1DBTableView1->addColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i),
                                                           QString(), QString(), i == 2 ? 50 : 64);
        c->setReadOnly(true);
        c->setHeaderAlignment(Qt::AlignCenter);
        dataColumns << c;
    }
    grdAtivo = cxGrid1DBTableView1->addColumn(QStringLiteral("grdAtivo"), QString(), QString(), 30);
    grdAtivo->setVisible(false);
    grdAtivo->setReadOnly(true);
    cxGrid1DBTableView1->onCustomDrawCell = [this](const ui::GridCell &cell, ui::GridCellStyle &style) {
        cxGrid1DBTableView1CustomDrawCell(cell, style);
    };

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    const auto flat = [this](const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        return b;
    };
    b_SelecionarTodos = flat("b_SelecionarTodos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = flat("b_DesmarcarTodos", QStyle::SP_DialogResetButton);
    b_InverterSelecao = flat("b_InverterSelecao", QStyle::SP_BrowserReload);
    auto *selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(4, 0, 4, 0);
    selection->addWidget(b_SelecionarTodos);
    selection->addWidget(b_DesmarcarTodos);
    selection->addWidget(b_InverterSelecao);
    selection->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(pnlMultiplasSelecao);

    const lookup::ChoiceMenu choices = lookup::choiceMenu(this);
    PopupMenu1 = choices.menu;
    Pesquisar1 = choices.search;
    OK1 = choices.ok;
    Cancela1 = choices.cancel;
    const lookup::SearchMenu searchItem = lookup::searchMenu(this, Word_Search, QStringLiteral("Localizar1"));
    PopupMenu2 = searchItem.menu;
    Localizar1 = searchItem.item;
    Word_Search->installEventFilter(this);

    // Toolbar buttons and the items of PopupMenu1 share their handlers. The check boxes use
    // clicked, which setChecked() does not emit, so the resets in FormShow() start no search of
    // their own.
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_CancelaClick);
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    ui::connectGuarded(chkAtivos, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::chkAtivosClick);
    ui::connectGuarded(chkInativos, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::chkInativosClick);
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
    ui::connectGuarded(cxGrid1DBTableView1, &ui::DataGrid::doubleClicked, this, &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    ui::connectGuarded(OK1, &QAction::triggered, this, &TF_PesquisaGlobal5Report::B_OKClick);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &TF_PesquisaGlobal5Report::B_CancelaClick);
    // The grid gets the focus only when the search returns normally. With several rows
    // B_LocalizaClick() throws data::Abort, and setFocus() is skipped.
    connect(Localizar1, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            B_LocalizaClick();
            cxGrid1DBTableView1->setFocus();
        });
    });
    retranslateUi();
}

// Called in the destructor body, while this class's members still exist and before the base
// classes delete the child widgets.
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    ui::endHandlers(this);
}

// Needs the built widgets: their pointers have no initial value, hence the m_built test in
// changeEvent().
void TF_PesquisaGlobal5Report::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
}

void TF_PesquisaGlobal5Report::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    resetParametros();
}

void TF_PesquisaGlobal5Report::resetParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// One list entry per part, whatever line breaks the caller's SQL holds: 0 the opening, 1 the SQL,
// 2 the wrapper end, 3 the WHERE marker, 4 the ORDER BY marker. m_wrapperEnd must already belong
// to this Sql, so Open() computes it first.
QStringList TF_PesquisaGlobal5Report::statement() const
{
    const QString &sql = parametrosPesquisa.Sql;
    return {QStringLiteral("SELECT T.*  FROM ("), sql, m_wrapperEnd, ClausulaWhere, ClausulaOrderBy};
}

// Works in three stages: bind the statement to the widgets, run the dialog, collect the values. An
// empty list differs from no result: it means the user confirmed with no rows, or with several
// rows and none marked.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    ensureBuilt();
    // Closes the rows on every way out, exceptions included. Being a destructor, it runs after the
    // values have been collected from the open query.
    struct Closer {
        data::Query *query;
        ~Closer() { query->close(); }
    } closer{Query};
    m_failed = false;
    TParametrosPesquisa &p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    try {
        pnlMultiplasSelecao->setVisible(multi);
        grdColunSelecionado->setVisible(multi);
        // A plain text search in the SQL, so any mention of the word counts, not just a column of
        // that name. A name given by the caller is kept.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());

        Query->close();
        m_wrapperEnd = lookup::wrapperEnd(Query->databaseName(), p.Sql, QStringLiteral(") T"));
        Query->setSql(statement());
        Query->open();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        QList<ui::GridColumn *> columns{grdColunSelecionado};
        columns << dataColumns << grdAtivo;
        // The dialog is reused between calls. Without this a statement with fewer fields would
        // leave the remaining columns bound to the fields of the previous one.
        for (ui::GridColumn *c : std::as_const(columns))
            c->setFieldName(QString());
        ComboBox1->clear();
        QString ativo;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            const QString name = Query->field(i).fieldName();
            ComboBox1->addItem(name);
            // Without multi-selection the fields shift by one and leave the check column unbound:
            // field 2 goes to columns[3]. With it field 0 lands on the check column and field 2 on
            // columns[2]. Fields beyond the eleven columns get no grid column but can still be
            // searched.
            const int target = multi ? i : i + 1;
            if (target < columns.size()) {
                columns.at(target)->setFieldName(name);
                columns.at(target)->setCaption(Query->field(i).displayLabel());
            }
            if (!p.nomeCampoAtivo.isEmpty() && name.toUpper() == p.nomeCampoAtivo.toUpper())
                ativo = name;
        }
        // Replaces whatever field the loop gave this column. The column stays hidden; its field
        // name is what the search filter and the cell drawing use to find the flag. The spelling
        // of the actual field is preferred over the caller's.
        if (!p.nomeCampoAtivo.isEmpty())
            grdAtivo->setFieldName(ativo.isEmpty() ? p.nomeCampoAtivo : ativo);
        grdAtivo->setVisible(false);
        if (!ativo.isEmpty())
            ComboBox1->removeItem(ComboBox1->findText(ativo, Qt::MatchFixedString));
        // Hides the columns that received no field and the one that shows the active flag.
        for (ui::GridColumn *c : std::as_const(dataColumns))
            c->setVisible(!c->fieldName().isEmpty() && c->fieldName() != ativo);
        if (multi)
            grdColunSelecionado->setCaption(QString());
        // Counted after the active flag has left the list but before SEL does. In multi-selection
        // mode SEL, A, B and C make 4, so the columns are fitted to their content; A, B and C
        // alone make 3 and share the grid's width.
        if (ComboBox1->count() > 3) {
            cxGrid1DBTableView1->setAutoWidth(false);
            cxGrid1DBTableView1->fitColumnsToContent();
        } else {
            cxGrid1DBTableView1->setAutoWidth(true);
        }
        if (multi) {
            const int sel = ComboBox1->findText(Sel, Qt::MatchFixedString);
            if (sel >= 0)
                ComboBox1->removeItem(sel);
        }
        // Set only after the flag and SEL are removed, since the default counts the remaining
        // entries. With SEL, CODIGO, NOME and ATIVO in multi-selection mode the list is CODIGO,
        // NOME, and a DefaultField of 2 selects NOME.
        ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
        Tag = 1;
    } catch (const std::exception &) {
        resetParametros();
        return std::nullopt;
    }

    const int result = exec();
    // m_failed is set when the queued first search throws something other than data::Abort.
    if (result != QDialog::Accepted || m_failed) {
        FormCloseQuery();
        return std::nullopt;
    }
    QStringList values;
    try {
        const int field = p.ResultField.toInt();
        if (Query->isActive() && !Query->isEmpty()) {
            // ResultField 1 means index 0 here, but index 1 in multi-selection mode, where SEL
            // occupies index 0. A single row counts as chosen even if its SEL is not 1.
            if (!multi) {
                values << texto(Query->currentRow(), field - 1);
            } else if (Query->rowCount() == 1) {
                values << texto(0, field);
            } else {
                Query->checkBrowseMode();
                const int sel = Query->fieldIndex(Sel);
                for (int row = 0; row < Query->rowCount(); ++row)
                    if (Query->value(row, sel).toDouble() == 1)
                        values << texto(row, field);
            }
        }
    } catch (const std::exception &) {
        resetParametros();
        return std::nullopt;
    }
    resetParametros();
    return values;
}

// Text of one value as the caller receives it; null gives a null string. An index outside the
// fields throws, which Open() turns into no result.
QString TF_PesquisaGlobal5Report::texto(int row, int column) const
{
    if (column < 0 || column >= Query->fieldCount())
        throw std::out_of_range("ResultField is not a column of the statement");
    const QVariant value = Query->value(row, column);
    if (value.isNull())
        return QString();
    // Up to 15 significant digits, without trailing zeros and with a decimal point in any locale:
    // 12.50 becomes "12.5" and 1.0 becomes "1", which the active-flag comparison in the cell
    // drawing relies on.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return Query->field(column).displayText(value);
}

// Showing a dialog passes through here before showEvent(), so the widgets exist by the time
// FormShow() uses them. Hiding never builds anything.
void TF_PesquisaGlobal5Report::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

// Both state boxes return to active rows only at each showing. The text of Word_Search is left
// alone and selected: the first search uses what it holds, and typing replaces it.
void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search runs once the dialog is up; a failure ends the call.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // data::Abort is the normal end of a search with several rows, so it leaves the dialog
            // open. Any other exception closes it and makes Open() return nothing.
            try {
                B_LocalizaClick();
            } catch (const data::Abort &) {
            } catch (const std::exception &) {
                m_failed = true;
                reject();
            }
        },
        Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::FormCloseQuery()
{
    resetParametros();
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    reject();
}

// Leaves normally when no row matches, with the dialog still open, or after confirming the only
// row; throws data::Abort when there are several. Callers must expect that exception, and code
// placed after the call does not run in that case.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // Asks whether the strip itself is hidden, not whether the dialog is on screen. With both
    // boxes cleared no row could qualify, so the user is told and the present rows stay.
    const bool ativos = pnlAtivo->isVisibleTo(this);
    if (ativos && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::MessageBox::show(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                             ui::MessageBox::Information);
        return;
    }
    {
        ui::CursorGuard hourglass;
        // Starts again from the caller's statement, so conditions of earlier searches do not pile
        // up.
        QStringList lines = statement();
        const int w = markerLine(lines, ClausulaWhere);
        const int o = markerLine(lines, ClausulaOrderBy);
        // Drops everything from the WHERE marker up to the ORDER BY marker; the marker is put back
        // below with the new condition. With the five lines of statement(), w is 3 and o is 4: one
        // line goes, the marker returns to 3, the condition takes 4 and the ORDER BY marker ends
        // at 5.
        if (o > w)
            lines.remove(w, o - w);
        const lookup::LetterCase letters = RadioMaiuscula->isChecked()   ? lookup::LetterCase::Upper
                                           : RadioMinuscula->isChecked() ? lookup::LetterCase::Lower
                                                                         : lookup::LetterCase::AsTyped;
        // Column and text are converted alike, or they would not match: with capitals selected,
        // NOME and "silva" give Upper("NOME") and "SILVA".
        const lookup::ColumnSearch search =
            lookup::columnSearch(quotedIdentifier(ComboBox1->currentText()), Word_Search->text(), letters);
        const TF_PesquisaGlobal5::TComparacao comparison =
            TF_PesquisaGlobal5::Predicado(ComboBox2->currentText(), search.value);
        lines.insert(w, ClausulaWhere);
        lines.insert(w + 1, QLatin1String("WHERE ") + search.expression + QLatin1Char(' ') + comparison.sql);
        // One box ticked adds a test for 1 or 0. Both ticked need no test, and an empty line takes
        // its place.
        if (ativos) {
            const QString column = quotedIdentifier(grdAtivo->fieldName());
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines << QLatin1String(" AND ") + column + QLatin1String(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines << QLatin1String(" AND ") + column + QLatin1String(" = 0 ");
            else
                lines << QString();
        }
        // The parameter belongs to the new statement, so it is filled after setSql() and before
        // open().
        Query->close();
        Query->setSql(lines);
        Query->paramByName(TF_PesquisaGlobal5::ValorParam).setAsString(comparison.valor);
        Query->open();
    }
    if (Query->isEmpty())
        return;
    // Tells one row from several by stepping once from the first: still not at the end means at
    // least two, and the cursor goes back to the first before the exception.
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        throw data::Abort();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

// Walks all rows and replaces each SEL by valor(its current value), posting row by row. Does
// nothing when there are no rows or the statement has no SEL.
void TF_PesquisaGlobal5Report::marca(const std::function<double(double)> &valor)
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    // The loop moves the current row, so the user's position is kept here and restored at the end.
    const int current = Query->currentRow();
    const int sel = Query->fieldIndex(Sel);
    if (sel < 0)
        return;
    Query->disableControls();
    // Turns the controls on again even if an edit or post throws; otherwise the grid would stay
    // disconnected from the rows.
    struct Enable {
        data::Query *q;
        ~Enable() { q->enableControls(); }
    } enable{Query};
    for (int row = 0; row < Query->rowCount(); ++row) {
        Query->setCurrentRow(row);
        Query->edit();
        data::Field &field = Query->field(sel);
        field.setValue(valor(field.asFloat()));
        Query->post();
    }
    Query->setCurrentRow(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marca([](double) { return 1.0; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marca([](double) { return 0.0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // Anything other than 1 counts as unmarked: 1, 0, 1 becomes 0, 1, 0.
    marca([](double v) { return v == 1 ? 0.0 : 1.0; });
}

// In multi-selection mode the current row is marked, not toggled, before confirming, so rows
// marked earlier are returned with it.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query->findField(Sel)) {
        Query->edit();
        Query->fieldByName(Sel).setValue(1.0);
        Query->post();
    }
    B_OKClick();
}

// Selection colours take precedence, so a selected inactive row is white on blue, not red. For
// other cells the flag is read from the record being drawn, not from the current row; any text but
// "1", null included, is drawn in red.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(const ui::GridCell &cell, ui::GridCellStyle &style)
{
    if (cell.selected) {
        style.background = QColor(10, 36, 106);
        style.text = Qt::white;
        return;
    }
    style.text = Qt::black;
    if (!pnlAtivo->isVisibleTo(this))
        return;
    const int ativo = Query->fieldIndex(grdAtivo->fieldName());
    if (ativo >= 0 && cell.record >= 0 && cell.record < Query->rowCount()
        && texto(cell.record, ativo) != QLatin1String("1"))
        style.text = Qt::red;
}

// Enter in the search field has to search, although it is also the shortcut of OK1. Accepting
// ShortcutOverride makes Qt deliver the key as a normal press instead of triggering the action;
// the press then starts the search and is consumed, so QDialog does not see it either.
bool TF_PesquisaGlobal5Report::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search) {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept(); // the key press itself searches
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui::guarded([this] { B_LocalizaClick(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
