/*
 * Runs a modal lookup over a statement its caller supplies. Open builds the widgets if needed and
 * starts the dialog; the show event then binds the search pattern and opens Query, whose afterOpen
 * hook matches the grid columns to the fields. A search binds a new pattern and reopens the query,
 * while a title click rewrites the statement through Ordenado. On OK the current row is copied
 * into Results before the query closes, so GetResults still answers afterwards. Until m_built is
 * set, only Query and DataSource1 may be used, as the widget pointers are not filled yet.
 */
#include "C_PesquisaGlobal.h"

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
#include "Param.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent, ui::Build build) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(426, 336);
    // The caller writes its statement into Query before Open(): it exists at once.
    std::tie(Query, DataSource1) = lookup::makeRows(this);
    // Before the widgets exist there is no grid to fill; a query opened that early gets its
    // columns at the end of ensureBuilt.
    Query->afterOpen = [this](data::Query &) {
        if (m_built)
            buildColumns();
    };
    if (build == ui::Build::Now)
        ensureBuilt();
}

void TF_PesquisaGlobal::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the widgets are made, so a nested call returns at once instead of building a
    // second set.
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
    Panel1->setFixedHeight(62);
    // Laid out rather than placed: each mode as wide as its text in the
    // current language, and the dialog at least as wide as the row.
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // The default mode. setPattern tests only the other two buttons, so this one is what remains
    // when neither of them is checked.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // The "%" lasts only until the first showing, where FormShow clears the field.
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(311);
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setFixedWidth(90);
    auto *modes = new QHBoxLayout;
    modes->setSpacing(8);
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch();
    auto *search = new QHBoxLayout;
    search->addWidget(Word_Search);
    search->addWidget(B_Pesquisa);
    search->addStretch();
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(8, 4, 8, 4);
    panel->setSpacing(6);
    panel->addLayout(modes);
    panel->addLayout(search);

    DBGrid1 = lookup::rowsGrid(this, DataSource1);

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
    const lookup::SearchMenu searchItem = lookup::searchMenu(this, Panel1, QStringLiteral("Pesquisar2"));
    PopupMenu2 = searchItem.menu;
    Pesquisar2 = searchItem.item;
    Word_Search->installEventFilter(this);

    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_CancelaClick);
    ui::connectGuarded(B_Pesquisa, &QPushButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    ui::connectGuarded(DBGrid1, &ui::DataGrid::doubleClicked, this, &TF_PesquisaGlobal::B_OKClick);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal::B_PesquisaClick);
    ui::connectGuarded(OK1, &QAction::triggered, this, &TF_PesquisaGlobal::B_OKClick);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &TF_PesquisaGlobal::B_CancelaClick);
    ui::connectGuarded(Pesquisar2, &QAction::triggered, this, &TF_PesquisaGlobal::Pesquisar2Click);
    // The lambda passes on the clicked column. ui::guarded keeps an exception from the click, such
    // as the Abort it can throw, out of Qt's signal code.
    connect(DBGrid1, &ui::DataGrid::titleClicked, this,
            [this](ui::GridColumn *column) { ui::guarded([this, column] { DBGrid1TitleClick(column); }); });
    // Covers a query opened before the widgets existed: its afterOpen found no grid, so the
    // columns are made now.
    if (Query->isActive())
        buildColumns();
    retranslateUi();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    // Comes first in the teardown, before Qt deletes the child widgets.
    ui::endHandlers(this);
}

void TF_PesquisaGlobal::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar2->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal::changeEvent(QEvent *event)
{
    // A language change can arrive before the widgets are built. It can be skipped then, as
    // ensureBuilt ends with retranslateUi and picks up the current language.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslateUi();
    QDialog::changeEvent(event);
}

QVariant TF_PesquisaGlobal::Open()
{
    ensureBuilt();
    // Closes the query on every way out, an exception included. The return value is already
    // computed when the destructor runs, so the row is still read from an open query.
    struct Closer {
        data::Query *query;
        ~Closer() { query->close(); }
    } closer{Query};
    // Cancelling, a query that is not open and an empty result all give null. Results is not
    // touched in these cases and still holds the row confirmed last.
    if (exec() != QDialog::Accepted || !Query->isActive() || Query->isEmpty())
        return {};
    Results.clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results << Query->field(i).value();
    // ResultField counts from 1 and the list from 0, so 2 reads entry 1. QList::value gives a null
    // QVariant for a position outside the list, so a wrong number raises no error.
    return Results.value(ResultField - 1);
}

// Counts as Open does: 1 is the first field, while 0 or a number past the last field gives null.
QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return Results.value(index - 1);
}

// exec() and show() both come through here, so the widgets exist before the first show event
// whichever way the dialog is opened.
void TF_PesquisaGlobal::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The rejection is queued because the show event comes before exec() has started its event
    // loop; a direct call would hide the dialog while there is no loop to end. Open then returns
    // null.
    if (!ui::guarded([this] { FormShow(); })) {
        // The rows could not be read: nothing to offer.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

// Prepares each showing. The search text starts empty, which in the default mode gives the pattern
// "%%", matching every value that is not null. The search mode stays as the user left it.
void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // Without the search panel the parameter is not touched, so the statement must do without
    // WordSearch or the caller must fill it.
    if (WordSearch) {
        Word_Search->setFocus();
        setPattern();
    } else {
        DBGrid1->setFocus();
    }
    // Closing first makes the statement run again with the pattern just bound, even if the caller
    // left the query open.
    Query->close();
    Query->open();
}

// Turns the typed text into the LIKE pattern: " abc " becomes "%ABC%", "ABC%" or "%ABC", depending
// on the mode. A "%" typed by the user stays a wildcard, so "a%b" searches for "%A%B%".
void TF_PesquisaGlobal::setPattern()
{
    const QString text = lookup::asciiUpper(Word_Search->text()).trimmed();
    QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (RadioButton2->isChecked())
        pattern = text + QLatin1Char('%');
    else if (RadioButton3->isChecked())
        pattern = QLatin1Char('%') + text;
    // The statement must contain a parameter of this name whenever the search panel is offered.
    data::Param &param = Query->paramByName(QStringLiteral("WordSearch"));
    param.setDataType(data::ParamType::String);
    param.setValue(pattern);
}

void TF_PesquisaGlobal::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setPattern();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    // If the search throws, the next line is skipped and the focus stays where it was.
    B_PesquisaClick();
    DBGrid1->setFocus();
}

bool TF_PesquisaGlobal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search) {
        // Qt sends ShortcutOverride before it gives a key to a shortcut. Accepting it makes Enter
        // arrive as an ordinary key press, which the branch below handles.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept(); // Enter here searches (Pesquisar2), not OK1
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The guard is needed because exceptions must not pass through Qt's event
                // delivery. Returning true keeps the key from the dialog, where Enter would press
                // a default button.
                ui::guarded([this] { Pesquisar2Click(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TF_PesquisaGlobal::Ordenado(const QString &text, const QString &quotedColumn)
{
    // The text ends with a line break, as a statement's full text does.
    const qsizetype end = text.endsWith(QLatin1String("\r\n")) ? text.size() - 2
                          : text.endsWith(QLatin1Char('\n'))   ? text.size() - 1
                                                               : text.size();
    // The lower-case copy serves only the search; the pieces are cut from the original text, so
    // names and literals keep their case.
    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));

    QString base = where >= 0 ? text.left(where) : order >= 0 ? text.left(order) : text.left(end);
    QString condition;
    if (where >= 0) {
        // Skips the word and one character after it, 5 + 1 here and 8 + 1 for "order by" below. A
        // text ending right after the word would give the length -1, which mid() takes as "up to
        // the end", hence the lower limit of 0.
        const qsizetype from = where + 6;
        const qsizetype to = order > where ? order : end;
        condition = text.mid(from, std::max<qsizetype>(0, to - from));
    }
    QString ordering;
    if (order >= 0) {
        const qsizetype from = order + 9;
        ordering = text.mid(from, std::max<qsizetype>(0, end - from));
    }

    // Blanks left before "where" or "order by" would pile up click after click.
    while (!base.isEmpty() && base.back() == QLatin1Char(' '))
        base.chop(1);
    QString result = base;
    if (!condition.trimmed().isEmpty())
        result += QLatin1String(" where ") + condition.trimmed();
    // A statement ordered by just this column, with no direction, comes back without an ordering;
    // the next click then adds ASC.
    if (ordering.trimmed() == quotedColumn)
        return result;
    const QString ascending = QLatin1String(" ASC /* ORDER ASC */");
    // The match is exact and case-sensitive, so it recognises only the spelling this method
    // writes. An ordering by another column, or one written as ORDER BY, leads to ASC first.
    const bool isAscending = text.contains(QLatin1String(" order by ") + quotedColumn + ascending);
    result += QLatin1String(" order by ") + quotedColumn
        + (isAscending ? QStringLiteral(" DESC /* ORDER DESC */") : ascending);
    return result;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::GridColumn *Column)
{
    ui::CursorGuard hourglass;
    // Kept to put the statement back if the reordered one fails. The line break added at the end
    // of text is the one Ordenado leaves out again.
    const QStringList previous = Query->sql();
    const QString text = previous.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    Query->close();
    Query->setSqlText(Ordenado(text, columnIdentifier(Column->fieldName())));
    try {
        Query->open();
    } catch (const std::exception &) {
        // After the message the former statement and its rows come back, and Abort reports the
        // failed click to ui::guarded. If the reopening itself throws, that exception leaves
        // instead.
        ui::MessageBox::show(QStringLiteral("Erro no filtro!"), ui::MessageBox::Error);
        Query->close();
        Query->setSql(previous);
        Query->open();
        throw data::Abort();
    }
}

// One grid column per field, in statement order, titled by the column alias.
void TF_PesquisaGlobal::buildColumns()
{
    // Compares the field names, in order, with the columns on show. A new search or ordering that
    // yields the same fields keeps the column objects, including the one whose title is being
    // clicked at that moment.
    QStringList fields;
    for (int i = 0; i < Query->fieldCount(); ++i)
        fields << Query->field(i).fieldName();
    QStringList shown;
    for (const ui::GridColumn *column : DBGrid1->columns())
        shown << column->fieldName();
    if (fields == shown)
        return;
    // Removes from the end until none is left; the loop ends only because removeColumn shortens
    // the list.
    while (!DBGrid1->columns().isEmpty())
        DBGrid1->removeColumn(DBGrid1->columns().constLast());
    for (int i = 0; i < Query->fieldCount(); ++i)
        DBGrid1->addColumn(QStringLiteral("DBGrid1Column%1").arg(i + 1), fields.at(i), Query->field(i).displayLabel());
}
