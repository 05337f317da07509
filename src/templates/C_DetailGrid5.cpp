/*
 * Runs a modal window for editing one record of a query supplied by the caller. An entry operation
 * stores the query in MainTable, puts it in the needed state, runs exec() and cancels an edit left
 * open. Saving and deleting apply the cached updates and call OnCommit inside one transaction.
 * Closing passes through done() and FormClose(), which may save, discard or refuse. Without the
 * update permission, the first activation locks the controls and keeps their former states in
 * SavedObjects, from which NovoRegistro() restores them.
 */
#include "C_DetailGrid5.h"

#include "CursorGuard.h"
#include "DataGrid.h"
#include "Database.h"
#include "DbEdit.h"
#include "FormParts.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "TransactionGuard.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"
#include "U_VELQA.h"
#include "UserPermissions.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tags kept in SavedClass. lockControls() writes them and restoreSavedStates() uses them to choose
// the cast, so both must know every kind.
const QString SpeedButton = QStringLiteral("TSpeedButton");
const QString MenuItem = QStringLiteral("TMenuItem");
const QString ClassicGrid = QStringLiteral("TDBGrid");

// Qt builds some controls out of inner objects (a combo box's line edit, a
// tab bar's scroll buttons, a grid's view); those are parts of one control.
bool isComposite(const QObject *object)
{
    // QScrollArea is also a QAbstractScrollArea, so it has to be let through before the test
    // below, or the controls inside it would be missed.
    if (qobject_cast<const QScrollArea *>(object))
        return false;
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
        || qobject_cast<const QTabBar *>(object) || qobject_cast<const QAbstractButton *>(object)
        || qobject_cast<const QLineEdit *>(object) || qobject_cast<const QAbstractScrollArea *>(object)
        || qobject_cast<const ui::DataGrid *>(object);
}

// The window's components: its named descendants, parents before children.
void collectComponents(const QObject *parent, QList<QObject *> &components)
{
    for (QObject *child : parent->children()) {
        const QString name = child->objectName();
        // Names starting with qt_ belong to Qt's own inner objects. An unnamed object is left out
        // of the list, but its children are still visited.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            components.append(child);
        if (!isComposite(child))
            collectComponents(child, components);
    }
}

// The lock's kind of a component, matched exactly; empty for other kinds.
QString lockKind(const QObject *object)
{
    // Comparing meta-objects excludes subclasses, which qobject_cast would accept: a class derived
    // from QToolButton with its own Q_OBJECT is not locked.
    const QMetaObject *meta = object->metaObject();
    if (meta == &QToolButton::staticMetaObject)
        return SpeedButton;
    if (meta == &QAction::staticMetaObject)
        return MenuItem;
    if (meta == &ui::DataGrid::staticMetaObject
        && static_cast<const ui::DataGrid *>(object)->navigation() == ui::DataGrid::Navigation::Plain)
        return ClassicGrid;
    return {};
}

} // namespace

using formparts::isEditing;
using templateparts::ownEnabled;

TF_DetailGrid5::~TF_DetailGrid5()
{
    ui::endHandlers(this);
}

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, this);
    Panel_TopToolBar = templateparts::whitePanel(QStringLiteral("Panel_TopToolBar"), 5, Panel_ToolBar);
    ToolBar1 = templateparts::whitePanel(QStringLiteral("ToolBar1"), 30, Panel_ToolBar);
    Bevel_Panel = templateparts::bevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar);

    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(5);
    B_Novo = templateparts::toolButton(QStringLiteral("B_Novo"), QStyle::SP_FileIcon, ToolBar1);
    B_Grava = templateparts::toolButton(QStringLiteral("B_Grava"), QStyle::SP_DialogSaveButton, ToolBar1);
    Template_Separator2 = templateparts::divider(QStringLiteral("Template_Separator2"), ToolBar1);
    B_Sair = templateparts::toolButton(QStringLiteral("B_Sair"), QStyle::SP_DialogCloseButton, ToolBar1);

    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 2, 0, 2);
    buttons->setSpacing(0);
    for (QWidget *w : QList<QWidget *>{Template_Separator1, B_Novo, B_Grava, Template_Separator2, B_Sair})
        buttons->addWidget(w);
    buttons->addStretch();
    templateparts::stackToolBar(Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    m_body = templateparts::bodyBelow(this, Panel_ToolBar);

    // The text stays empty until retranslate(). The object name is needed, because
    // collectComponents() passes over unnamed objects and the lock would miss the action.
    const auto item = [](QMenu *menu, const char *name, const QKeySequence &shortcut) {
        QAction *action = menu->addAction(QString());
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        return action;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = item(PopupMenu1, "Novo1", QKeySequence(Qt::Key_Insert));
    Grava1 = item(PopupMenu1, "Grava1", QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = item(PopupMenu1, "Sair1", QKeySequence(Qt::Key_Escape));
    // The context menu's shortcuts act anywhere in the window.
    addActions({Novo1, Grava1, Sair1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    // These actions are not added to the window as those of PopupMenu1 are. Novo1 and Adiciona1
    // both use Insert, and Qt activates neither of two matching shortcuts that are ambiguous.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = item(PopupMenu2, "Adiciona1", QKeySequence(Qt::Key_Insert));
    Modifica1 = item(PopupMenu2, "Modifica1", QKeySequence(Qt::Key_Return));
    Exclui1 = item(PopupMenu2, "Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete));

    const auto on = [this](auto *sender, auto signal, void (TF_DetailGrid5::*handler)()) {
        ui::connectGuarded(sender, signal, this, handler);
    };
    on(B_Novo, &QToolButton::clicked, &TF_DetailGrid5::B_NovoClick);
    on(B_Grava, &QToolButton::clicked, &TF_DetailGrid5::B_GravaClick);
    on(B_Sair, &QToolButton::clicked, &TF_DetailGrid5::B_SairClick);
    on(Novo1, &QAction::triggered, &TF_DetailGrid5::Novo1Click);
    on(Grava1, &QAction::triggered, &TF_DetailGrid5::Grava1Click);
    on(Sair1, &QAction::triggered, &TF_DetailGrid5::Sair1Click);

    OnShow = [this](QObject *) { FormShow(); };
    // Installed on the application, the filter sees the events of other windows too; eventFilter()
    // sorts out the ones that belong here.
    qApp->installEventFilter(this); // key preview
    // Has to follow the creation of the buttons and menu items, since it uses their pointers
    // without a check.
    retranslate();
    setClientSize(525, 347);
    FormCreate();
}

void TF_DetailGrid5::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TF_DetailGrid5::retranslate()
{
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Gravar e inserir um registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

QString TF_DetailGrid5::IDS_0()
{
    return tr("Deseja excluir registro?");
}

QString TF_DetailGrid5::IDS_1()
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

// --- Entry operations ------------------------------------------------------------------------

void TF_DetailGrid5::NovoRegistro(data::Query *MTable)
{
    // The pointer stays set after the window closes, and the record operations and FormClose()
    // work on it, so the query must outlive their use of it.
    MainTable = MTable;
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.NO_Insert;
    NO_Update = permissions.NO_Update;
    NO_Delete = permissions.NO_Delete;
    // A new record is never locked.
    restoreSavedStates();
    // An empty list tells the next lock to take the present states as the originals, and makes a
    // further restore do nothing.
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    Novo();
    exec();
    // exec() returns once the window is closed. An edit may still be open then, for instance when
    // FormClose() found nothing to ask about, and it is dropped here.
    if (isEditing(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::AlteraRegistro(data::Query *MTable)
{
    MainTable = MTable;
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.NO_Insert;
    NO_Update = permissions.NO_Update;
    NO_Delete = permissions.NO_Delete;
    // An earlier lock moved the handler to slot 0 and left OnShow empty. Taking it back lets
    // showEvent() run it again and gives the next lock something to save.
    if (!OnShow)
        OnShow = SavedObjects[0].OnShow;
    // Only requests the lock; FormActivate() carries it out when the window becomes active during
    // exec().
    SaveObjectsNow = NO_Update;
    Altera();
    exec();
    if (isEditing(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::ExcluiRegistro(data::Query *MTable, bool Pergunta, int Retorno)
{
    // With Pergunta false no question appears and the caller's Retorno decides: mrYes (6) deletes,
    // other values do nothing. With Pergunta true the passed Retorno is overwritten by the answer.
    if (Pergunta)
        Retorno = ui::MessageBox::show(IDS_0(), ui::MessageBox::Question, ui::MessageBox::YesNo);
    if (Retorno != ui::mrYes)
        return;
    MainTable = MTable;
    data::TransactionGuard transaction(MainTable->database(), data::TransactionGuard::Mode::Join);
    try {
        MainTable->remove();
        MainTable->applyUpdates();
        // Called before the commit, so an exception from the handler undoes the deletion as well.
        // True marks a deletion; Grava() passes false.
        if (OnCommit)
            OnCommit(true);
        transaction.commit();
    } catch (...) {
        transaction.rollbackQuietly();
        // The rollback covers the server; Cancela() then drops the deletion still cached in the
        // query, and the error goes on to the caller.
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::ConsultaRegistro(data::Query *MTable)
{
    MainTable = MTable;
    // The states are noted before the buttons and items are switched off, so one that was already
    // disabled stays disabled afterwards. No insert or edit is started for viewing.
    const bool gravaButton = ownEnabled(B_Grava);
    const bool novoButton = ownEnabled(B_Novo);
    const bool gravaItem = Grava1->isEnabled();
    const bool novoItem = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    exec();
    B_Grava->setEnabled(gravaButton);
    B_Novo->setEnabled(novoButton);
    Grava1->setEnabled(gravaItem);
    Novo1->setEnabled(novoItem);
}

// --- Record operations -----------------------------------------------------------------------

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    data::TransactionGuard transaction(MainTable->database(), data::TransactionGuard::Mode::Join);
    try {
        // The record is posted to the cache first, then the cache is sent to the server. OnCommit
        // runs before the commit so that its own work succeeds or fails together with the record.
        MainTable->post();
        MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(false);
        transaction.commit();
    } catch (...) {
        transaction.rollbackQuietly();
        // Puts the record back into editing so the user can correct it and try again. The rethrow
        // keeps B_GravaClick() from closing the window and B_NovoClick() from starting a new
        // record.
        Altera();
        throw;
    }
    // Reached only after a successful commit; until then the cached changes are still needed for
    // another attempt.
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

// Finishes the field being typed in, as if the user had left it, before the record is saved or
// checked. The exit handler is taken off the field, the field's text goes to the record, the focus
// is cleared and the handler is then called directly. An exception from it therefore reaches the
// caller and stops the save.
void TF_DetailGrid5::ExecutaOnExit()
{
    // Guarded pointers, because the exit handler may delete the widget.
    const QPointer<QWidget> focused = focusWidget();
    const QPointer<ui::DbEdit> edit = qobject_cast<ui::DbEdit *>(focused);
    std::function<void()> exitHandler;
    // Emptied so that losing the focus below cannot run the handler a second time.
    if (edit)
        exitHandler = std::exchange(edit->onExit, {});
    // Runs on exceptions too, so the field gets its handler back, and the focus if it can still
    // take it.
    const auto restore = qScopeGuard([&] {
        if (edit)
            edit->onExit = exitHandler;
        if (focused && focused->isEnabled() && focused->isVisibleTo(this) && focused->focusPolicy() != Qt::NoFocus)
            focused->setFocus(Qt::OtherFocusReason);
    });
    if (edit)
        edit->updateRecord();
    if (focused)
        focused->clearFocus();
    if (exitHandler)
        exitHandler();
}

// --- Handlers --------------------------------------------------------------------------------

void TF_DetailGrid5::FormCreate()
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // May be null when no child has been given the focus yet; FormShow() accepts that.
    FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow()
{
    // isVisibleTo() asks whether the field would show along with the window, so the test does not
    // depend on the window being on screen already.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisibleTo(this)
        && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    // The window is already open and no show event will come, so OnShow is run by hand for the new
    // record. The sender is B_Novo here and the window itself in showEvent().
    if (OnShow)
        OnShow(B_Novo);
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    // QDialog turns close() into reject() and so into done(), which means FormClose() still runs;
    // saving first spares the user its question.
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

void TF_DetailGrid5::Novo1Click()
{
    B_NovoClick();
}

void TF_DetailGrid5::Grava1Click()
{
    B_GravaClick();
}

void TF_DetailGrid5::Sair1Click()
{
    B_SairClick();
}

void TF_DetailGrid5::FormActivate()
{
    // Activation happens each time the user returns to the window, but the flag lets the lock run
    // once per request.
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    raise();
    lockControls();
    SaveObjectsNow = false;
}

void TF_DetailGrid5::lockControls()
{
    // States still saved by an earlier lock are the ones from before any
    // lock: a control locked again keeps them, so nothing stays locked for good.
    QHash<const QObject *, TSavedObject> earlier;
    // Slot 0 holds just the OnShow handler, so components start at 1. The entries are copied out
    // because the loop below reuses their slots. A grid that was editable before the first lock
    // reads as read-only at the second; the copy still says editable.
    for (int i = 1; i < SavedObjectsCount; ++i)
        if (SavedObjects[size_t(i)].SavedObject)
            earlier.insert(SavedObjects[size_t(i)].SavedObject, SavedObjects[size_t(i)]);

    // While locked, the window has no OnShow handler; it waits in slot 0 for AlteraRegistro() or
    // restoreSavedStates().
    SavedObjects[0].OnShow = std::exchange(OnShow, {});
    SavedObjectsCount = 1;

    QList<QObject *> components;
    collectComponents(this, components);
    for (QObject *component : std::as_const(components)) {
        const QString kind = lockKind(component);
        // The exit button and its menu item stay usable, or a locked window would lose its own
        // ways out.
        if (kind.isEmpty() || component == B_Sair || component == Sair1)
            continue;
        if (SavedObjectsCount == int(SavedObjects.size()))
            break; // no room to save more: the rest is left as it is
        TSavedObject &entry = SavedObjects[size_t(SavedObjectsCount++)];
        // Clears what an earlier lock left in this slot, such as the other kind's flag.
        entry = TSavedObject{};
        entry.SavedObject = component;
        entry.SavedClass = kind;
        const auto before = earlier.constFind(component);
        if (kind == ClassicGrid) {
            auto *grid = static_cast<ui::DataGrid *>(component);
            entry.ReadOnly = before != earlier.cend() ? before->ReadOnly : grid->isReadOnly();
            grid->setReadOnly(true);
        } else if (kind == MenuItem) {
            auto *action = static_cast<QAction *>(component);
            entry.Enabled = before != earlier.cend() ? before->Enabled : action->isEnabled();
            action->setEnabled(false);
        } else {
            auto *button = static_cast<QToolButton *>(component);
            entry.Enabled = before != earlier.cend() ? before->Enabled : ownEnabled(button);
            button->setEnabled(false);
        }
    }
}

// Puts back the handler and the control states but leaves the count alone; NovoRegistro() resets
// it. With a count of 0 nothing changes, so the current OnShow survives.
void TF_DetailGrid5::restoreSavedStates()
{
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &entry = SavedObjects[size_t(i)];
        if (i == 0) {
            OnShow = entry.OnShow;
            continue;
        }
        QObject *component = entry.SavedObject;
        if (!component)
            continue;
        if (entry.SavedClass == ClassicGrid)
            static_cast<ui::DataGrid *>(component)->setReadOnly(entry.ReadOnly);
        else if (entry.SavedClass == MenuItem)
            static_cast<QAction *>(component)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == SpeedButton)
            static_cast<QToolButton *>(component)->setEnabled(entry.Enabled);
    }
}

void TF_DetailGrid5::FormClose(bool &CanClose)
{
    if (!MainTable || NO_Update)
        return;
    // Must come before the test for changes, which would otherwise miss text still being typed in
    // the focused field.
    if (isEditing(MainTable))
        ExecutaOnExit();
    // Without cached updates there is no question. With them, either updates not yet applied or
    // changes in the current record are enough to ask.
    if (!MainTable->cachedUpdates() || (!MainTable->updatesPending() && !DataSetAlterado(MainTable)))
        return;
    switch (ui::MessageBox::show(IDS_1(), ui::MessageBox::Question, ui::MessageBox::YesNoCancel)) {
    case ui::mrYes:
        // If saving throws, the exception leaves for done(), and the window stays open.
        Grava();
        break;
    case ui::mrNo:
        Cancela();
        break;
    // Cancel, which Esc also gives, and unexpected results keep the window open.
    default:
        CanClose = false;
        break;
    }
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent *event)
{
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QWidget *focused = QApplication::focusWidget();
    // Enter keeps its own meaning in grids and multi-line edits. Elsewhere it moves to the next
    // field, and returning true keeps the key from reaching QDialog, which would press a default
    // button.
    if (!focused || ui::DataGrid::owning(focused) || qobject_cast<QPlainTextEdit *>(focused)
        || qobject_cast<QTextEdit *>(focused))
        return false;
    focusNextChild();
    return true;
}

void TF_DetailGrid5::CliqueTitulo(ui::GridColumn *Column)
{
    ui::CursorGuard hourglass;
    data::Query *query = Column->grid()->query();
    if (!query)
        return;
    // The new statement is built from the query's current text, so a click works on what the
    // previous one left there.
    query->setSql(withTitleOrder(query->sql(), orderByLine(Column->fieldName()),
                                 WhereMarkerRule::WhenNoOrderingReplaced));
    query->open();
}

// --- Qt events -------------------------------------------------------------------------------

bool TF_DetailGrid5::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return QDialog::event(event);
}

bool TF_DetailGrid5::eventFilter(QObject *watched, QEvent *event)
{
    // Qt offers an unhandled key to one parent after another, and the filter sees each attempt.
    // Accepting only the focused widget handles the key once, and also proves that watched is a
    // QWidget before the cast.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
        && static_cast<QWidget *>(watched)->window() == this) {
        bool swallowed = false;
        ui::guarded([&] { swallowed = FormKeyPress(static_cast<QKeyEvent *>(event)); });
        return swallowed;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimizing, and must
    // not run OnShow again.
    if (!event->spontaneous() && OnShow)
        ui::guarded([this] { OnShow(this); });
}

void TF_DetailGrid5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_DetailGrid5::done(int result)
{
    bool canClose = true;
    // QDialog::done() is what hides the window and ends exec(). It is skipped when guarded()
    // returns false or FormClose() refuses, so the user stays in the window with the record.
    if (ui::guarded([&] { FormClose(canClose); }) && canClose)
        QDialog::done(result);
}
