#pragma once
// TF_DetailGrid5: the template of the record windows. A caller hands over its
// own query (a list's or another record window's); the window puts it into
// inserting or editing, shows itself modally with its controls bound to the
// query's current record, and saves the record in a transaction through the
// query's cached updates. It also deletes a caller's current record without
// showing itself, and locks itself read-only for a user without the update
// permission. The caller creates one instance and reuses it for every record;
// the lock's saved control states carry over from one call to the next.
//
// The lock works on three exact kinds of control, as the VCL kinds they
// stand for (a subclass is another kind and is left alone):
//   "TSpeedButton"  QToolButton            its enabled state
//   "TMenuItem"     QAction                its enabled state
//   "TDBGrid"       ui::DataGrid in Plain  its read-only state
//                   navigation (the classic grid: Enter walks the columns
//                   of the row); a DataGrid in Cells navigation plays a grid
//                   table view and keeps its editing ability
// The window's components are its named descendants, in tree order (parents
// before their children); the inner parts of composite Qt controls are not
// components. B_Sair and Sair1 are never locked.
//
// The key and exit rules match a kind and its descendants:
//   data-bound single-line edit ("TDBEdit")  ui::DbEdit and subclasses
//   multi-line text box ("TCustomMemo")      QPlainTextEdit, QTextEdit
//   classic grid ("TDBGrid")                 any ui::DataGrid, or a widget
//                                            inside one (an in-place editor)
// Enter in a grid is passed on to the grid, whose own navigation moves the
// selected column one to the right and from the last back to the first.
//
// A derived window builds its controls in body() and sets its caption and
// size; it calls FormCreate() at the end of its constructor. Handlers it
// replaces (FormCreate, FormShow, B_GravaClick) call the template's first.

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace data { class Query; }
namespace ui { class GridColumn; }

//! One saved control state of the read-only lock.
struct TSavedObject {
    QPointer<QObject> SavedObject;     //!< the button, menu item or grid (not owned)
    QString SavedClass;                //!< "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;              //!< a button's or menu item's enabled state
    bool ReadOnly = false;             //!< a grid's read-only state
    std::function<void(QObject *sender)> OnShow; //!< entry 0: the window's show handler
};
//! Entry 0 keeps the show handler; entries 1 to 512 one control each.
using TSavedObjects = std::array<TSavedObject, 513>;

class TF_DetailGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);
    ~TF_DetailGrid5() override;

    //! Sets the size of the client area (toolbar included); the window keeps it.
    void setClientSize(int width, int height);
    //! The area below the toolbar, for the derived window's controls.
    QWidget *body() const { return m_body; }

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QFrame *ToolBar1;
    QFrame *Bevel_Panel;
    QWidget *Template_Separator1;
    QToolButton *B_Novo;
    QToolButton *B_Grava;
    QFrame *Template_Separator2;
    QToolButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Grava1;
    QAction *N1;
    QAction *Sair1;
    //! A spare context menu no window attaches: Adiciona1, Modifica1, Exclui1.
    QMenu *PopupMenu2;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;

    TSavedObjects SavedObjects;
    //! Used entries of SavedObjects, entry 0 included; 0 when nothing is saved.
    int SavedObjectsCount = 0;
    //! When true, the next activation of the window applies the read-only lock.
    bool SaveObjectsNow = false;
    //! The caller's query being edited; set by every entry operation, never owned.
    QPointer<data::Query> MainTable;
    //! The control that takes the focus when the window is shown.
    QPointer<QWidget> FirstTabField;
    //! Called inside the save (false) and delete (true) transactions.
    std::function<void(bool deleting)> OnCommit;
    //! Set at creation; never called by the template.
    std::function<void()> OnCancel;
    //! The window's show handler; the read-only lock detaches it while locked.
    std::function<void(QObject *sender)> OnShow;
    //! The connected user's restrictions, read by NovoRegistro and AlteraRegistro.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    //! "Deseja excluir registro?" / "Dados alterados. Deseja gravar o registro?"
    static QString IDS_0();
    static QString IDS_1();

    // Entry operations: the caller's query is the result.
    //! Inserts a new record into MTable and edits it in the window.
    void NovoRegistro(data::Query *MTable);
    //! Edits MTable's current record in the window (locked without update permission).
    void AlteraRegistro(data::Query *MTable);
    //! Deletes MTable's current record in a transaction, asking first when
    //! Pergunta is true; otherwise Retorno is the answer (6 = Yes) to act on.
    void ExcluiRegistro(data::Query *MTable, bool Pergunta, int Retorno);
    //! Shows MTable's current record with the save and new commands disabled.
    void ConsultaRegistro(data::Query *MTable);

    // Record operations.
    void Novo();
    void Altera();
    //! Posts and saves MainTable in a transaction; on failure rolls back,
    //! puts the record back into editing and rethrows.
    void Grava();
    //! Discards every cached change of MainTable.
    void Cancela();
    //! Makes the focused data-bound edit store its text and runs its exit
    //! handler once; a failure of the handler propagates.
    void ExecutaOnExit();

    // Handlers a derived window may replace, calling these first.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void B_GravaClick();
    virtual void B_NovoClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();
    //! The read-only lock, when SaveObjectsNow is set.
    virtual void FormActivate();
    //! Decides about unsaved changes; set CanClose to false to keep the
    //! window open. Throwing keeps it open too.
    virtual void FormClose(bool &CanClose);
    //! Sees every key typed into the window first; returns true to swallow it.
    virtual bool FormKeyPress(QKeyEvent *event);

    //! Sorts the query behind a grid column ascending by the column's field.
    void CliqueTitulo(ui::GridColumn *Column);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void retranslate();
    void lockControls();
    void restoreSavedStates();

    QWidget *m_body;
};
