/*
 * Builds the list window's toolbar, context menu and queries, and routes each command to a virtual
 * handler that a derived window can replace. A menu item clicks its toolbar button, so both take
 * one path and obey one enabled state. Showing the window reads the permission flags, opens the
 * main query and sets the buttons; the query's after-open, after-post and after-delete hooks then
 * refresh them. Filter criteria live in an in-memory query that is copied into the filter dialog
 * and back. Title clicks rewrite the ORDER BY of the statement behind the grid and reopen it.
 */
#include "C_EntryGrid5.h"

#include "C_FiltroGlobal2.h"
#include "U_Listagem5.h"

#include "CursorGuard.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "GridColumn.h"
#include "Guard.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"
#include "UpdateSql.h"
#include "UserPermissions.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>

using templateparts::ownEnabled;

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("EntryGrid5"));
    // Explicit hints replace the default dialog frame, so the list window can be minimised and
    // maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    Template_Panel1 = new QFrame(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, Template_Panel1);
    Panel_TopToolBar = templateparts::whitePanel(QStringLiteral("Panel_TopToolBar"), 5, Panel_ToolBar);
    ToolBar1 = templateparts::whitePanel(QStringLiteral("ToolBar1"), 30, Panel_ToolBar);
    Bevel_Panel = templateparts::bevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar);

    // Reads ToolBar1 at the moment of the call, so the toolbar must exist before the first button
    // is made.
    const auto button = [this](const char *name, QStyle::StandardPixmap picture) {
        return templateparts::toolButton(QLatin1String(name), picture, ToolBar1);
    };
    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(5);
    B_Novo = button("B_Novo", QStyle::SP_FileIcon);
    B_Altera = button("B_Altera", QStyle::SP_FileDialogDetailedView);
    B_Exclui = button("B_Exclui", QStyle::SP_TrashIcon);
    Template_Separator2 = templateparts::divider(QStringLiteral("Template_Separator2"), ToolBar1);
    B_Localiza = button("B_Localiza", QStyle::SP_BrowserReload);
    B_Pesquisa_Principal = button("B_Pesquisa_Principal", QStyle::SP_FileDialogContentsView);
    // Hidden explicitly, so showing the window does not reveal it; a derived window that wants
    // this button must show it itself.
    B_Pesquisa_Principal->hide();
    B_Filtro = button("B_Filtro", QStyle::SP_FileDialogListView);
    B_Print = button("B_Print", QStyle::SP_DialogSaveButton);
    Template_Separator3 = templateparts::divider(QStringLiteral("Template_Separator3"), ToolBar1);
    B_Sair = button("B_Sair", QStyle::SP_DialogCloseButton);

    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 2, 0, 2);
    buttons->setSpacing(0);
    // The list order is the left-to-right order on screen. The stretch added afterwards takes the
    // spare width and keeps the buttons packed to the left.
    for (QWidget *w : QList<QWidget *>{Template_Separator1, B_Novo, B_Altera, B_Exclui, Template_Separator2,
                                       B_Localiza, B_Pesquisa_Principal, B_Filtro, B_Print, Template_Separator3,
                                       B_Sair})
        buttons->addWidget(w);
    buttons->addStretch();

    templateparts::stackToolBar(Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    auto *top = new QVBoxLayout(Template_Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Panel_ToolBar);
    top->addStretch();

    m_body = templateparts::bodyBelow(this, Template_Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Items start with an empty text because retranslate() sets it, both at creation and after a
    // language change.
    const auto item = [this](const char *name, const QKeySequence &shortcut) {
        QAction *action = PopupMenu1->addAction(QString());
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        addAction(action); // the shortcut acts anywhere in the window
        return action;
    };
    Novo1 = item("Novo1", QKeySequence(Qt::Key_Insert));
    Altera1 = item("Altera1", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item("Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Filtro1 = item("Filtro1", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = item("Sair1", QKeySequence(Qt::ALT | Qt::Key_F4));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    // The handlers are passed as pointers to virtual members, so a derived window's override runs
    // without a new connection. B_Novo and B_Pesquisa_Principal get no connection here; their
    // clicks have no effect until a derived window connects them.
    const auto on = [this](auto *sender, auto signal, void (TF_EntryGrid5::*handler)()) {
        ui::connectGuarded(sender, signal, this, handler);
    };
    on(B_Altera, &QToolButton::clicked, &TF_EntryGrid5::B_AlteraClick);
    on(B_Exclui, &QToolButton::clicked, &TF_EntryGrid5::B_ExcluiClick);
    on(B_Localiza, &QToolButton::clicked, &TF_EntryGrid5::B_LocalizaClick);
    on(B_Sair, &QToolButton::clicked, &TF_EntryGrid5::B_SairClick);
    on(B_Filtro, &QToolButton::clicked, &TF_EntryGrid5::B_FiltroClick);
    on(B_Print, &QToolButton::clicked, &TF_EntryGrid5::B_PrintClick);
    on(Novo1, &QAction::triggered, &TF_EntryGrid5::Novo1Click);
    on(Altera1, &QAction::triggered, &TF_EntryGrid5::Altera1Click);
    on(Exclui1, &QAction::triggered, &TF_EntryGrid5::Exclui1Click);
    on(Filtro1, &QAction::triggered, &TF_EntryGrid5::Filtro1Click);
    on(Imprime1, &QAction::triggered, &TF_EntryGrid5::Imprime1Click);
    on(Sair1, &QAction::triggered, &TF_EntryGrid5::Sair1Click);

    // The update object is created first because the query is given a pointer to it. These objects
    // are children of the window, which deletes them.
    UPD_MainTable = new data::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable = new data::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(UPD_MainTable);
    // The hooks go through virtual handlers, so a replacement must call the template's version or
    // the buttons stop following the data.
    MainTable->afterOpen = [this](data::Query &) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](data::Query &) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](data::Query &) { MainTableAfterDelete(); };
    DS_MainTable = new data::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    Q_Criterio_Filtro2 = new data::Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    // The condition 1 = 0 returns no row, yet the casts still give five text columns with widths
    // 2, 30, 15, 40 and 40. That makes an empty table with a fixed layout, which CopiaCriterios
    // fills in memory.
    Q_Criterio_Filtro2->setSql({
        QStringLiteral("select CAST(rpad(' ', 2) AS VARCHAR(2)) conector,"),
        QStringLiteral("       CAST(rpad(' ', 30) AS VARCHAR(30)) campo,"),
        QStringLiteral("       CAST(rpad(' ', 15) AS VARCHAR(15)) operador,"),
        QStringLiteral("       CAST(rpad(' ', 40) AS VARCHAR(40)) valor1,"),
        QStringLiteral("       CAST(rpad(' ', 40) AS VARCHAR(40)) valor2"),
        QStringLiteral("  from dual"),
        QStringLiteral(" where 1 = 0"),
    });

    // Must come after the buttons and menu items are created, since it dereferences them.
    retranslate();
    setClientSize(619, 323);
}

// The query is a child object and is still alive here; it is deleted later, by the base class
// destructor. Closing runs through the guard because an exception leaving a destructor would end
// the program.
TF_EntryGrid5::~TF_EntryGrid5()
{
    ui::endHandlers(this);
    ui::guarded([this] { MainTable->close(); });
}

void TF_EntryGrid5::setClientSize(int width, int height)
{
    resize(width, height);
}

void TF_EntryGrid5::retranslate()
{
    // One row per button. A null item marks a button without a menu command, and the caption is
    // shared by button and item. QT_TR_NOOP only marks the strings for translation; tr() looks
    // them up in the loop, so running this again picks up a new language.
    struct Text { QToolButton *button; QAction *item; const char *caption; const char *hint; bool shownHint; };
    const Text texts[] = {
        {B_Novo, Novo1, QT_TR_NOOP("&Novo"), QT_TR_NOOP("Cria um novo registro"), false},
        {B_Altera, Altera1, QT_TR_NOOP("&Altera"), QT_TR_NOOP("Altera o registro corrente"), true},
        {B_Exclui, Exclui1, QT_TR_NOOP("&Exclui"), QT_TR_NOOP("Exclui o registro corrente"), true},
        {B_Localiza, nullptr, QT_TR_NOOP("&Localiza"), QT_TR_NOOP("Localiza um registro"), false},
        {B_Pesquisa_Principal, nullptr, QT_TR_NOOP("&Pesquisa"), QT_TR_NOOP("Localiza um registro"), false},
        {B_Filtro, Filtro1, QT_TR_NOOP("&Filtro"), QT_TR_NOOP("Filtra os dados"), true},
        {B_Print, Imprime1, QT_TR_NOOP("&Imprime"), QT_TR_NOOP("Imprime relatório de conferência"), true},
        {B_Sair, Sair1, QT_TR_NOOP("&Sair"), QT_TR_NOOP("Fechar a janela"), true},
    };
    for (const Text &t : texts) {
        t.button->setText(tr(t.caption));
        // Every button holds its hint; only some show it.
        t.button->setStatusTip(tr(t.hint));
        t.button->setToolTip(t.shownHint ? tr(t.hint) : QString());
        if (t.item)
            t.item->setText(tr(t.caption));
    }
}

// The trailing space matters: the window title is appended directly to this text.
QString TF_EntryGrid5::IDS_0()
{
    return tr("Listagem ");
}

void TF_EntryGrid5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the list from being reopened and the permissions from being
    // read again.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

// close() on a visible dialog also arrives here through reject(), so FormClose runs for the title
// bar button as well as for B_Sair. When FormClose fails, the base call is skipped, the dialog
// stays visible and the close is refused.
void TF_EntryGrid5::done(int result)
{
    if (ui::guarded([this] { FormClose(); }))
        QDialog::done(result);
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent *event)
{
    bool used = false;
    // If the handler throws, used keeps its false value and the key goes on to the normal handling
    // below.
    ui::guarded([&] { used = FormKeyPress(event); });
    if (used)
        return;
    // A list window is closed by its own commands, not by Esc.
    if (event->key() == Qt::Key_Escape) {
        // Returning here keeps the key from QDialog::keyPressEvent, which would reject the dialog
        // on Esc.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The order matters: opening MainTable can trigger its after-open hook, which sets the buttons
// from the NO_ flags, so the flags must be read before that. The criteria query is opened first
// and starts with no rows.
void TF_EntryGrid5::FormShow()
{
    Q_Criterio_Filtro2->open();
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.NO_Insert;
    NO_Update = permissions.NO_Update;
    NO_Delete = permissions.NO_Delete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

// The criteria rows exist only in memory, so closing the query drops them and the next show starts
// with none. MainTable is left open here; the destructor closes it.
void TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2->close();
}

bool TF_EntryGrid5::FormKeyPress(QKeyEvent *event)
{
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both count.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter that reaches the window from a grid is the grid's: it moves its
    // own selected column, from the last back to the first.
    QWidget *focused = focusWidget();
    // Returning false leaves the key unused, so keyPressEvent passes it to the base class and the
    // focus does not leave the grid.
    if (focused && ui::DataGrid::owning(focused))
        return false;
    focusNextChild();
    return true;
}

// A tool button by default does not take the focus on a mouse click, so an edit in progress would
// otherwise keep its text. A derived handler should call this before it reads the fields.
void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

// click() does nothing on a disabled button, so the shortcut cannot get past the button's state.
// The other menu handlers work the same way.
void TF_EntryGrid5::Novo1Click()
{
    B_Novo->click();
}

void TF_EntryGrid5::Altera1Click()
{
    B_Altera->click();
}

void TF_EntryGrid5::Exclui1Click()
{
    B_Exclui->click();
}

void TF_EntryGrid5::Filtro1Click()
{
    B_Filtro->click();
}

void TF_EntryGrid5::Imprime1Click()
{
    B_Print->click();
}

void TF_EntryGrid5::B_FiltroClick()
{
    // The dialog is reachable through the member only while this method runs. The scope guard
    // clears the member and deletes the dialog on each way out, including an exception.
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    const auto release = qScopeGuard([this] { delete std::exchange(F_FiltroGlobal2, nullptr); });
    // The dialog works on its own copy of the criteria. If it ends without OK, nothing is copied
    // back and the kept criteria stay as they were.
    CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK)
        CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
}

// The first grid pointer set wins, in the order Grid, cxGridTV, cxGridBandTV; with none set the
// command does nothing. The kind passed along must match the member the grid came from.
void TF_EntryGrid5::B_PrintClick()
{
    ui::DataGrid *grid = nullptr;
    TF_Listagem5::TipoGrid kind = TF_Listagem5::TipoGrid::Grid;
    if (Grid) {
        grid = Grid;
    } else if (cxGridTV) {
        grid = cxGridTV;
        kind = TF_Listagem5::TipoGrid::TableView;
    } else if (cxGridBandTV) {
        grid = cxGridBandTV;
        kind = TF_Listagem5::TipoGrid::BandedTableView;
    } else {
        return;
    }
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(grid, kind);
    // With the default window title in Portuguese, this gives "Listagem EntryGrid5".
    listagem.QRLabel1().text = IDS_0() + windowTitle();
    listagem.Preview(this);
}

void TF_EntryGrid5::Sair1Click()
{
    B_Sair->click();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

// Inserting needs no current record, so B_Novo depends on the permission alone. With an empty list
// and no restrictions, B_Novo is enabled while the visible change, delete and print buttons are
// disabled.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    // The active test comes first, so a closed query counts as having no record and isEmpty() is
    // not asked.
    const bool hasRecord = MainTable->isActive() && !MainTable->isEmpty();
    // isHidden() is true for a button hidden explicitly, not for one that is merely off screen
    // because the window is not shown yet. Testing isVisible() instead would skip the buttons
    // before the first show.
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRecord && !NO_Update);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRecord && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRecord);
    // Copied last, after the buttons are settled. The item of a hidden button therefore takes
    // whatever state that button kept.
    Novo1->setEnabled(ownEnabled(B_Novo));
    Altera1->setEnabled(ownEnabled(B_Altera));
    Exclui1->setEnabled(ownEnabled(B_Exclui));
    Imprime1->setEnabled(ownEnabled(B_Print));
}

// Column and its grid must not be null; a grid without a query is ignored. The new order is
// written into the statement itself, so it stays in effect when the query is opened again later.
void TF_EntryGrid5::CliqueTitulo(ui::GridColumn *Column)
{
    ui::CursorGuard hourglass;
    data::Query *query = Column->grid()->query();
    if (!query)
        return;
    query->setSql(withTitleOrder(query->sql(), orderByLine(Column->fieldName()),
                                 WhereMarkerRule::WhenStatementHasNone));
    query->open();
}

// The sort indicator is read here and not changed, so alternating between the two directions
// relies on the grid updating it. A focused column with no indicator or a descending one gives
// ASC; an ascending one gives DESC.
void TF_EntryGrid5::CliqueTituloCxGrid(ui::DataGrid *pGrid, ui::GridColumn *)
{
    ui::CursorGuard hourglass;
    ui::GridColumn *focused = pGrid->focusedColumn();
    data::Query *query = pGrid->query();
    if (!focused || !query)
        return;
    const QString direction = focused->sortOrder() == ui::GridColumn::Sort::Ascending ? QStringLiteral("DESC")
                                                                                      : QStringLiteral("ASC");
    query->setSql(withTitleOrder(query->sql(), orderByLine(focused->fieldName(), direction),
                                 WhereMarkerRule::WhenStatementHasNone));
    query->open();
}

// Source and target must be different queries, since the target is closed before the source is
// read. Reopening empties the target only if its statement returns no rows, as that of
// Q_Criterio_Filtro2 does.
void TF_EntryGrid5::CopiaCriterios(const data::Query &source, data::Query &target)
{
    target.close();
    target.open();
    // The smaller count keeps the column index valid on both sides: with 5 source and 4 target
    // columns, positions 0 to 3 are copied.
    const int columns = std::min(source.fieldCount(), target.fieldCount());
    // Source values are read by row number, so its current record is not used. Each appended row
    // is posted before the next one starts.
    for (int row = 0; row < source.rowCount(); ++row) {
        target.append();
        for (int column = 0; column < columns; ++column)
            target.field(column).setValue(source.value(row, column));
        target.post();
    }
}
