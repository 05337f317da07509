/*
 * Runs a modal lookup over a caller's SELECT. Open() wraps that statement as a subquery, ends it
 * with a condition marker followed by an ordering marker, opens it and waits in exec(). Searches
 * and title clicks then edit the statement's lines around those markers and reopen the query,
 * which passes through QueryAfterOpen() to keep the grid columns in step with the fields. The
 * result is read from the query's current row after confirmation, before the query is closed.
 * Widgets may be built late, so code that touches them relies on ensureBuilt() having run.
 */
#include "C_PesquisaGlobal5.h"

#include "Abort.h"
#include "CursorGuard.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Dialect.h"
#include "Field.h"
#include "GridColumn.h"
#include "Guard.h"
#include "LookupStatement.h"
#include "LookupWidgets.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <tuple>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

// Held without the colon: Predicado adds it for the statement text, while B_LocalizaClick binds by
// the bare name. Both must keep using this one constant or the value would not reach its place in
// the condition.
const QString TF_PesquisaGlobal5::ValorParam = QStringLiteral("VALOR_PESQUISA");

namespace {

//! Index of the last line that contains the marker; 0 when none does.
int markerLine(const QStringList &lines, const QString &marker)
{
    // The last match counts because the caller's own text stands earlier in the statement: should
    // it contain the same marker text, the line added by Open still wins.
    return std::max(lastLineContaining(lines, marker), 0);
}

bool isRowId(const QString &name)
{
    return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

//! Removes leading and trailing blanks and control characters.
QString trimmed(const QString &text)
{
    // Everything up to U+0020 is cut, which differs from QString::trimmed(): a control character
    // such as U+0001 goes, a no-break space (U+00A0) stays. A text of blanks only ends with begin
    // equal to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// Column names are written as the grid shows them: wrapperEnd() gives the
// wrapped statement's columns exactly those names.
QString orderBy(const QString &fieldName)
{
    return QLatin1String("ORDER BY ") + quotedIdentifier(fieldName);
}

} // namespace

// With a late build only the object name and size are set here. The widget pointers have no value
// until ensureBuilt() has run, so nothing may use them earlier.
TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent, ui::Build build) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
    if (build == ui::Build::Now)
        ensureBuilt();
}

void TF_PesquisaGlobal5::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the work starts, so that a call arriving while the widgets are being made returns
    // at once instead of creating a second set.
    m_built = true;

    // Toolbar strip
    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, this);
    Panel_TopToolBar = templateparts::whitePanel(QStringLiteral("Panel_TopToolBar"), 5, Panel_ToolBar);
    ToolBar2 = templateparts::whiteToolBar(QStringLiteral("ToolBar2"), Panel_ToolBar);
    ToolBar2->setFixedHeight(30);
    B_OK = templateparts::toolButton(QStringLiteral("B_OK"), QStyle::SP_DialogOkButton, ToolBar2);
    ToolBar2->addWidget(B_OK);
    B_Cancela = templateparts::toolButton(QStringLiteral("B_Cancela"), QStyle::SP_DialogCancelButton, ToolBar2);
    ToolBar2->addWidget(B_Cancela);
    B_Localiza = templateparts::toolButton(QStringLiteral("B_Localiza"), QStyle::SP_FileDialogContentsView, ToolBar2);
    // Matches the empty search box; Word_SearchChange enables the button once there is text.
    B_Localiza->setEnabled(false);
    m_localizaItem = ToolBar2->addWidget(B_Localiza);
    B_Tabela = new QToolButton(ToolBar2);
    B_Tabela->setObjectName(QStringLiteral("B_Tabela"));
    B_Tabela->hide();
    Bevel_Panel = templateparts::bevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar);
    templateparts::stackToolBar(Panel_ToolBar, Panel_TopToolBar, ToolBar2, Bevel_Panel);

    // Search panel
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 16, 145, 22);
    // The item order is part of Open's contract, since DefaultOperator is the position counted
    // from 1: 1 is "Iniciado", 3 "Contendo", 9 "<>". Predicado compares these exact texts, so a
    // changed item has to be changed there as well.
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(157, 16, 95, 22);
    // Operators are words of the statement, not texts of the language.
    ComboBox2->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")});
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(256, 16, 182, 22);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setGeometry(446, 2, 92, 17);
    // The three buttons share one parent, so Qt keeps them exclusive. B_LocalizaClick tests the
    // first two and takes "as typed" for the remaining case.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMinuscula->setGeometry(446, 19, 92, 17);
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioIdentico->setGeometry(446, 36, 92, 17);

    // Rows
    std::tie(Query, DataSource1) = lookup::makeRows(this);
    // The hook works on DBGrid1, which is assigned just below, so the query must not be opened
    // between these lines.
    Query->afterOpen = [this](data::Query &dataSet) { QueryAfterOpen(dataSet); };
    DBGrid1 = lookup::rowsGrid(this, DataSource1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // Context menus; the window's shortcuts act anywhere in it.
    const lookup::ChoiceMenu choices = lookup::choiceMenu(this);
    PopupMenu1 = choices.menu;
    Pesquisar1 = choices.search;
    N1 = choices.divider;
    OK1 = choices.ok;
    Cancela1 = choices.cancel;
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->mapToGlobal(at)); });

    // Enter in the search box is taken by Word_SearchKeyDown (see
    // eventFilter), so its menu shortcut only labels the item.
    const lookup::SearchMenu searchItem = lookup::searchMenu(this, Word_Search, QStringLiteral("Localizar1"));
    PopupMenu2 = searchItem.menu;
    Localizar1 = searchItem.item;
    Word_Search->installEventFilter(this);

    // Handlers can throw: B_LocalizaClick ends with data::Abort when it finds several rows, and
    // reopening the query can fail. Qt does not support exceptions passing through its event loop,
    // hence the guarded form instead of a plain connect.
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_CancelaClick);
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5::Word_SearchChange);
    ui::connectGuarded(DBGrid1, &ui::DataGrid::doubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal5::Pesquisar1Click);
    ui::connectGuarded(OK1, &QAction::triggered, this, &TF_PesquisaGlobal5::OK1Click);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &TF_PesquisaGlobal5::Cancela1Click);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal5::Localizar1Click);
    // This handler takes the clicked column as an argument, so the guard is written out inside the
    // lambda.
    connect(DBGrid1, &ui::DataGrid::titleClicked, this,
            [this](ui::GridColumn *column) { ui::guarded([this, column] { DBGrid1TitleClick(column); }); });

    retranslateUi();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    ui::endHandlers(this);
}

// Sets the texts of widgets that must already exist: ensureBuilt() calls it last, and
// changeEvent() repeats it when the language changes.
void TF_PesquisaGlobal5::retranslateUi()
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
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
}

void TF_PesquisaGlobal5::changeEvent(QEvent *event)
{
    // A language change can arrive before a late build, while the widget pointers are still unset;
    // the build itself then applies the current language.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Wrapping the caller's statement lets conditions and orderings be appended without parsing it,
// and lets them name its result columns. The dialog is reused between calls: the search text and
// the letter-case choice stay as the last call left them, while the column and operator are chosen
// anew for a word search.
QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    ensureBuilt();
    Query->close();
    Query->clearSql();
    Query->addSql(QStringLiteral("SELECT * FROM ("));
    Query->addSql(SQL);
    Query->addSql(lookup::wrapperEnd(Query->databaseName(), SQL, QStringLiteral(") PESQUISA")));
    // The condition marker has to precede the ordering marker: a search replaces what lies between
    // them, and a title click replaces everything from the second one to the end.
    Query->addSql(ClausulaWhere);
    Query->addSql(ClausulaOrderBy);
    if (!OrderField.isEmpty())
        Query->addSql(orderBy(OrderField.trimmed()));

    // The rows are never held between calls, whatever ends this one.
    struct Closer {
        data::Query *query;
        ~Closer() { query->close(); }
    } closer{Query};
    // Opening also builds the grid columns through QueryAfterOpen, so the fitting has to come
    // afterwards. If it throws, the error goes on to the caller and closer still closes the query.
    Query->open();
    DBGrid1->fitColumnsToContent();

    if (Style == pgWordSearch) {
        setLocalizaVisible(true);
        Panel1->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int rowId = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            const QString name = Query->field(i).fieldName();
            ComboBox1->addItem(name);
            if (isRowId(name))
                rowId = i;
        }
        // DefaultField counts the ROWID column, so it is dropped only now.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // With fields ROWID, CODIGO, NOME and DefaultField 3, index 2 (NOME) is selected; removing
        // entry 0 moves NOME to index 1 and the combo box keeps it selected. With DefaultField 1
        // the removed entry was itself the selection, so the selection is cleared rather than left
        // to fall on a neighbour. The test must precede the removal, which shifts the indexes.
        if (rowId >= 0) {
            const bool selected = ComboBox1->currentIndex() == rowId;
            ComboBox1->removeItem(rowId);
            if (selected)
                ComboBox1->setCurrentIndex(-1);
        }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // Must be set before exec(), because showing the dialog runs FormShow, which reads it to
        // place the focus.
        Tag = 1;
    } else {
        setLocalizaVisible(false);
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    // A search that failed left the query closed: confirming then picks nothing.
    if (exec() != QDialog::Accepted || !Query->isActive())
        return {};
    // Checked only after a confirmation, against the fields of the open query; the ROWID column
    // counts although the grid hides it.
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw std::out_of_range("Open: ResultField is not a column of the statement");
    // The returned variant is built before closer is destroyed, so the field is read while the
    // query is still open.
    return Query->field(ResultField - 1).value();
}

// The value never enters the SQL text, only the parameter marker does. For " ANA ", "Iniciado"
// gives the LIKE form with "ANA%", "Finalizado" "%ANA", "Contendo" "%ANA%", and "<=" gives "<=
// :VALOR_PESQUISA" with plain "ANA".
TF_PesquisaGlobal5::TComparacao TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor)
{
    static const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    const QString marker = QLatin1Char(':') + ValorParam;
    // A NUL (pasted, never typed) cannot travel in a bound text: it is dropped.
    const QString value = trimmed(QString(valor).remove(QChar(0)));
    if (operador == QLatin1String("Iniciado"))
        return {data::Dialect::like(marker), value + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {data::Dialect::like(marker), QLatin1Char('%') + value};
    if (operador == QLatin1String("Contendo"))
        return {data::Dialect::like(marker), QLatin1Char('%') + value + QLatin1Char('%')};
    if (comparisons.contains(operador))
        return {operador + QLatin1Char(' ') + marker, value};
    throw std::invalid_argument("Predicado: unknown operator");
}

// A toolbar shows and hides its buttons through their actions.
void TF_PesquisaGlobal5::setLocalizaVisible(bool visible)
{
    m_localizaItem->setVisible(visible);
}

// Selecting the whole text lets the user type over a search kept from an earlier call.
void TF_PesquisaGlobal5::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Builds before the base class shows the window, because the show event leads to FormShow, which
// uses the widgets. Hiding an unbuilt dialog builds nothing.
void TF_PesquisaGlobal5::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

void TF_PesquisaGlobal5::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    reject();
}

// Replaces the previous condition instead of adding to it, so each search starts again from all
// the caller's rows. The inner block ends the hourglass before the result is judged.
void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        ui::CursorGuard hourglass;
        QStringList lines = Query->sql();
        const int w = markerLine(lines, ClausulaWhere);
        const int o = markerLine(lines, ClausulaOrderBy);
        if (o > w)
            lines.remove(w, o - w); // the marker and an earlier condition; the ordering stays

        const lookup::LetterCase letters = RadioMaiuscula->isChecked()   ? lookup::LetterCase::Upper
                                           : RadioMinuscula->isChecked() ? lookup::LetterCase::Lower
                                                                         : lookup::LetterCase::AsTyped;
        const lookup::ColumnSearch search =
            lookup::columnSearch(quotedIdentifier(ComboBox1->currentText()), Word_Search->text(), letters);
        // Evaluated before the query is touched: an operator text that Predicado rejects throws
        // while only the local copy of the lines has changed.
        const TComparacao comparison = Predicado(ComboBox2->currentText(), search.value);
        lines.insert(w, ClausulaWhere);
        lines.insert(w + 1, QLatin1String("WHERE ") + search.expression + QLatin1Char(' ') + comparison.sql);
        Query->setSql(lines);
        // Bound after setSql, which brings in the statement containing the parameter, and before
        // open, which needs the value.
        Query->paramByName(ValorParam).setAsString(comparison.valor);
        Query->open();
    }

    // Nothing found: the dialog stays open with an empty grid, ready for another search.
    if (Query->isEmpty())
        return;
    // Only the first two rows matter: one is confirmed at once, several are offered.
    Query->first();
    // Steps to a possible second row: reaching the end here means there was exactly one, so no row
    // count is needed. With several, the cursor returns to the first and the exception keeps
    // B_OKClick from being reached.
    Query->next();
    if (!Query->eof()) {
        Query->first();
        throw data::Abort();
    }
    B_OKClick();
}

// Governs the button only. Enter and the menu items call B_LocalizaClick directly, whether or not
// the button is enabled.
void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

bool TF_PesquisaGlobal5::Word_SearchKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    ui::guarded([this] { B_LocalizaClick(); });
    return true;
}

// Qt offers a key as ShortcutOverride before it tries shortcuts; accepting Enter there makes it
// arrive as an ordinary key press, which then starts the search. Other keys go on to the edit box
// as usual.
bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search) {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept(); // no window shortcut (OK1) here: the key press itself searches
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            return Word_SearchKeyDown(static_cast<QKeyEvent *>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

// Cuts from the ordering marker to the end and writes a fresh ordering, so the latest click
// replaces the earlier one. A search condition stands above that marker and stays in force. No
// direction is written, which in SQL means ascending.
void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::GridColumn *Column)
{
    ui::CursorGuard hourglass;
    QStringList lines = Query->sql();
    const int o = markerLine(lines, ClausulaOrderBy);
    lines.remove(o, lines.size() - o);
    lines << ClausulaOrderBy << orderBy(Column->fieldName());
    Query->setSql(lines);
    Query->open();
}

// Runs after each opening, since buildColumns may have made new columns that are all still to be
// checked. ROWID is hidden rather than left out, so it remains a field that Open can return.
void TF_PesquisaGlobal5::QueryAfterOpen(data::Query &)
{
    buildColumns();
    for (ui::GridColumn *column : DBGrid1->columns())
        column->setVisible(!isRowId(column->fieldName()));
}

// One grid column per field, in statement order, titled by the column alias;
// kept as they are while the fields stay the same (searches, orderings).
void TF_PesquisaGlobal5::buildColumns()
{
    QStringList fields;
    for (int i = 0; i < Query->fieldCount(); ++i)
        fields << Query->field(i).fieldName();
    QStringList shown;
    for (const ui::GridColumn *column : DBGrid1->columns())
        shown << column->fieldName();
    // Names and their order must both match. Keeping the columns spares whatever the user changed
    // on them, and the column just clicked outlives the reopening that its own title click causes.
    if (fields == shown)
        return;
    // The list is fetched again on each pass because every removal shortens it.
    while (!DBGrid1->columns().isEmpty())
        DBGrid1->removeColumn(DBGrid1->columns().constLast());
    for (int i = 0; i < Query->fieldCount(); ++i)
        DBGrid1->addColumn(QStringLiteral("DBGrid1Column%1").arg(i + 1), fields.at(i),
                           Query->field(i).displayLabel());
}

void TF_PesquisaGlobal5::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}
