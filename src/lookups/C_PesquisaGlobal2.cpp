/*
 * Runs a modal lookup over a statement passed to Open, which wraps it as a subquery and adds two
 * marker lines after it. Searches and title clicks edit the lines around these markers: the
 * condition goes between them and the ordering after the second, so one can be replaced without
 * disturbing the other. Open runs the query before the dialog appears, because its field names
 * fill the list of searchable columns, and the afterOpen hook keeps the grid columns in line with
 * the fields. On OK the result is read from the current row, and the query is closed as Open
 * returns.
 */
#include "C_PesquisaGlobal2.h"

#include "CursorGuard.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Field.h"
#include "GridColumn.h"
#include "GridView.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

int markerLine(const QStringList &lines, const QString &marker)
{
    return std::max(lastLineContaining(lines, marker), 0);
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent, ui::Build build) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);
    std::tie(Query, DataSource1) = lookup::makeRows(this);
    // Skipped while there is no grid; ensureBuilt then makes the columns of a query that is
    // already open.
    Query->afterOpen = [this](data::Query &) {
        if (m_built)
            buildColumns();
    };
    if (build == ui::Build::Now)
        ensureBuilt();
}

void TF_PesquisaGlobal2::ensureBuilt()
{
    if (m_built)
        return;
    // Set at the start, so a nested call cannot build the widgets twice.
    m_built = true;

    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, this);
    ToolBar2 = templateparts::whiteToolBar(QStringLiteral("ToolBar2"), Panel_ToolBar);
    B_OK = templateparts::toolButton(QStringLiteral("B_OK"), QStyle::SP_DialogOkButton, ToolBar2);
    ToolBar2->addWidget(B_OK);
    B_Cancela = templateparts::toolButton(QStringLiteral("B_Cancela"), QStyle::SP_DialogCancelButton, ToolBar2);
    ToolBar2->addWidget(B_Cancela);
    B_Tabela = new QToolButton(ToolBar2);
    B_Tabela->setObjectName(QStringLiteral("B_Tabela"));
    B_Tabela->hide();
    auto *bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 5, 0, 0);
    bar->addWidget(ToolBar2);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(51);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 4, 145, 22);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(157, 4, 95, 22);
    // DefaultOperator counts these entries from 1, so 4 means "=". The texts themselves go to
    // Predicado as the operator, so translating or rewording them would change what it receives.
    ComboBox2->addItems({QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")});
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setGeometry(350, 3, 90, 24);
    Word_Search->setGeometry(256, 4, 90, 22);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setGeometry(9, 30, 100, 17);
    // Radio buttons under one parent exclude each other, so with this one checked there is a
    // choice from the start. B_PesquisaClick takes RadioIdentico as chosen when the first two are
    // off.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMinuscula->setGeometry(110, 30, 100, 17);
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioIdentico->setGeometry(216, 30, 100, 17);

    DBGrid1 = lookup::rowsGrid(this, DataSource1);
    // Both the grid and its inner view are watched, so Enter is caught whichever of the two has
    // the focus.
    DBGrid1->installEventFilter(this);
    DBGrid1->view()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    const lookup::ChoiceMenu choices = lookup::choiceMenu(this);
    PopupMenu1 = choices.menu;
    Pesquisar1 = choices.search;
    OK1 = choices.ok;
    Cancela1 = choices.cancel;
    const lookup::SearchMenu searchItem = lookup::searchMenu(this, Panel1, QStringLiteral("Localizar1"));
    PopupMenu2 = searchItem.menu;
    Localizar1 = searchItem.item;
    Word_Search->installEventFilter(this);

    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_CancelaClick);
    ui::connectGuarded(B_Pesquisa, &QPushButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    ui::connectGuarded(DBGrid1, &ui::DataGrid::doubleClicked, this, &TF_PesquisaGlobal2::B_OKClick);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal2::Pesquisar1Click);
    ui::connectGuarded(OK1, &QAction::triggered, this, &TF_PesquisaGlobal2::B_OKClick);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &TF_PesquisaGlobal2::B_CancelaClick);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal2::Localizar1Click);
    connect(DBGrid1, &ui::DataGrid::titleClicked, this,
            [this](ui::GridColumn *column) { ui::guarded([this, column] { DBGrid1TitleClick(column); }); });
    if (Query->isActive())
        buildColumns();
    retranslateUi();
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    // Comes before Qt deletes the child widgets, which the handlers use.
    ui::endHandlers(this);
}

void TF_PesquisaGlobal2::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal2::changeEvent(QEvent *event)
{
    // Before the widgets are built there is nothing to translate; ensureBuilt sets the texts
    // itself at its end.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslateUi();
    QDialog::changeEvent(event);
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    // Has to come first: the lines below use the widgets, and the afterOpen hook fills the grid
    // only once they exist.
    ensureBuilt();
    Query->close();
    Query->clearSql();
    Query->addSql(QStringLiteral("SELECT * FROM ("));
    Query->addSql(SQL);
    Query->addSql(lookup::wrapperEnd(Query->databaseName(), SQL, QStringLiteral(") PESQUISA")));
    Query->addSql(ClausulaWhere);
    Query->addSql(ClausulaOrderBy);
    // Declared before the opening, so the query is also closed when open() or the column check
    // below throws.
    struct Closer {
        data::Query *query;
        ~Closer() { query->close(); }
    } closer{Query};
    // An error here goes straight to the caller, before the dialog is shown.
    Query->open();
    DBGrid1->fitColumnsToContent();

    const bool words = Style == pgWordSearch;
    B_Pesquisa->setVisible(words);
    Panel1->setVisible(words);
    Pesquisar1->setEnabled(words);
    Tag = words ? 1 : 0;
    if (words) {
        // Filled afresh on each call, as another statement brings other fields.
        ComboBox1->clear();
        for (int i = 0; i < Query->fieldCount(); ++i)
            ComboBox1->addItem(Query->field(i).fieldName());
        // Both defaults count from 1, so 1 selects the first entry. A 0 gives index -1, which
        // leaves the box without a selection.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    // Cancelling and confirming an empty list both give null.
    if (exec() != QDialog::Accepted || !Query->isActive() || Query->isEmpty())
        return {};
    // Checked only after a row has been confirmed, so a wrong ResultField throws on OK but not on
    // cancel. Valid numbers run from 1 to the field count; 3 reads field(2).
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw std::out_of_range("Open: ResultField is not a column of the statement");
    return Query->field(ResultField - 1).value();
}

// Builds the widgets for a dialog shown directly, without Open.
void TF_PesquisaGlobal2::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The outcome is not used: only the focus is set here, as Open has read the rows beforehand.
    ui::guarded([this] { FormShow(); });
}

void TF_PesquisaGlobal2::FormShow()
{
    // isVisibleTo asks whether the field would show together with the dialog. It is false when
    // Open has hidden the panel, and the focus is then left alone.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal2::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    ui::CursorGuard hourglass;
    QStringList lines = Query->sql();
    const int w = markerLine(lines, ClausulaWhere);
    const int o = markerLine(lines, ClausulaOrderBy);
    if (o > w)
        lines.remove(w, o - w);
    const lookup::LetterCase letters = RadioMaiuscula->isChecked()   ? lookup::LetterCase::Upper
                                       : RadioMinuscula->isChecked() ? lookup::LetterCase::Lower
                                                                     : lookup::LetterCase::AsTyped;
    // Column expression and value come from one call with the same letter-case choice, so the two
    // sides of the comparison stay in step.
    const lookup::ColumnSearch search =
        lookup::columnSearch(quotedIdentifier(ComboBox1->currentText()), Word_Search->text(), letters);
    const TF_PesquisaGlobal5::TComparacao comparison =
        TF_PesquisaGlobal5::Predicado(ComboBox2->currentText(), search.value);
    lines.insert(w, ClausulaWhere);
    lines.insert(w + 1, QLatin1String("WHERE ") + search.expression + QLatin1Char(' ') + comparison.sql);
    Query->setSql(lines);
    // Looked up after setSql, because the parameter belongs to the condition just written, and
    // filled before the query opens.
    Query->paramByName(TF_PesquisaGlobal5::ValorParam).setAsString(comparison.valor);
    Query->open();
}

// Returns true when the key is used up, which eventFilter hands back to Qt. The focus stays in the
// field, unlike after Localizar1Click.
bool TF_PesquisaGlobal2::Word_SearchKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // An exception must not pass through Qt's event delivery, so it ends here; the key counts as
    // handled even if the search fails.
    ui::guarded([this] { B_PesquisaClick(); });
    return true;
}

bool TF_PesquisaGlobal2::DBGrid1KeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Goes through the button, so Enter takes the same guarded path as a mouse click on OK.
    B_OK->click();
    return true;
}

bool TF_PesquisaGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    const bool search = watched == Word_Search;
    // The filter is installed on the search field, the grid and the grid's view, so what is
    // neither the field nor the dialog itself counts as the grid.
    const bool grid = !search && watched != this;
    if (search || grid) {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept(); // the key press itself acts here, not OK1
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Keys other than Enter give false and go on to the widget as usual.
            return search ? Word_SearchKeyDown(key) : DBGrid1KeyDown(key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::GridColumn *Column)
{
    ui::CursorGuard hourglass;
    QStringList lines = Query->sql();
    const int o = markerLine(lines, ClausulaOrderBy);
    lines.remove(o, lines.size() - o);
    // No direction is written, so SQL orders ascending, and a second click on the same title does
    // not reverse it.
    lines << ClausulaOrderBy << QLatin1String("ORDER BY ") + quotedIdentifier(Column->fieldName());
    Query->setSql(lines);
    Query->open();
}

void TF_PesquisaGlobal2::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    // The focus moves to the rows only if the search succeeds; an exception skips the next line.
    B_PesquisaClick();
    DBGrid1->setFocus();
}

// One grid column per field, in statement order, titled by the column alias.
void TF_PesquisaGlobal2::buildColumns()
{
    // If names and order match the columns on show, the columns stay. This keeps them through
    // searches and title clicks, while a call of Open with other fields replaces them all.
    QStringList fields;
    for (int i = 0; i < Query->fieldCount(); ++i)
        fields << Query->field(i).fieldName();
    QStringList shown;
    for (const ui::GridColumn *column : DBGrid1->columns())
        shown << column->fieldName();
    if (fields == shown)
        return;
    while (!DBGrid1->columns().isEmpty())
        DBGrid1->removeColumn(DBGrid1->columns().constLast());
    // The object names count from 1 and the fields from 0, so field 0 becomes DBGrid1Column1.
    for (int i = 0; i < Query->fieldCount(); ++i)
        DBGrid1->addColumn(QStringLiteral("DBGrid1Column%1").arg(i + 1), fields.at(i), Query->field(i).displayLabel());
}
