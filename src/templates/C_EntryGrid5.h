#pragma once
// TF_EntryGrid5: the template of the module's list windows. A toolbar and its
// context menu over one main query, MainTable, whose rows a derived window
// shows in a grid placed in body(). The template enables the buttons from the
// server's permission flags and from whether the list has a record, keeps the
// user's filter criteria while the window is open, re-sorts a query when a
// column title is clicked (through the statement markers) and moves the focus
// with Enter. A derived window supplies MainTable's statement and update
// statements, its grid, the handlers it needs and its own opening logic; its
// handlers call the template's first.
// The filter command edits the kept criteria in the filter dialog; the print
// command shows the grid named by Grid, cxGridTV or cxGridBandTV as a
// listing in the preview.

#include <QDialog>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolButton;
class TF_FiltroGlobal2;

namespace data { class DataSource; class Query; class UpdateSql; }
namespace ui { class DataGrid; class GridColumn; }

class TF_EntryGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    //! Sets the size of the client area (toolbar included).
    void setClientSize(int width, int height);
    //! The area below the toolbar, for the derived window's controls.
    QWidget *body() const { return m_body; }

    QFrame *Template_Panel1;
    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QFrame *ToolBar1;
    QFrame *Bevel_Panel;
    QWidget *Template_Separator1;
    QToolButton *B_Novo;
    QToolButton *B_Altera;
    QToolButton *B_Exclui;
    QFrame *Template_Separator2;
    QToolButton *B_Localiza;
    QToolButton *B_Pesquisa_Principal;
    QToolButton *B_Filtro;
    QToolButton *B_Print;
    QFrame *Template_Separator3;
    QToolButton *B_Sair;

    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *N1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *N2;
    QAction *Sair1;

    //! The main query on Data_Base, with cached updates through UPD_MainTable.
    data::Query *MainTable;
    data::DataSource *DS_MainTable;
    data::UpdateSql *UPD_MainTable;
    //! The saved filter criteria: rows of conector, campo, operador, valor1
    //! and valor2, only ever added in memory.
    data::Query *Q_Criterio_Filtro2;

    //! The filter dialog while it is open.
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    //! The grid the print command lists, set by the derived window; the
    //! first one set counts. The three kinds differ in the columns they give
    //! (cxGridBandTV: the visible ones only) and in the field kinds that
    //! print right-aligned.
    ui::DataGrid *Grid = nullptr;
    ui::DataGrid *cxGridTV = nullptr;
    ui::DataGrid *cxGridBandTV = nullptr;

    //! The server forbids inserting / changing / deleting (read when shown).
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    //! The title of a listing, "Listagem " in Portuguese, in the active language.
    static QString IDS_0();

    //! Empties the target list, then appends one row for each row of the
    //! source, first to last, its fields set from the source's by position.
    static void CopiaCriterios(const data::Query &source, data::Query &target);

    // Handlers a derived window may replace, calling these first.
    //! Empty criteria, the permission flags, MainTable opened, button states.
    virtual void FormShow();
    //! Discards the saved criteria. Throwing keeps the window open.
    virtual void FormClose();
    //! Enter outside a grid moves the focus to the next control; returns
    //! true when the key was used.
    virtual bool FormKeyPress(QKeyEvent *event);
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    //! Takes the focus from the focused control, so a pending entry reaches its field.
    virtual void B_LocalizaClick();
    virtual void B_SairClick();
    //! The filter dialog over MainTable with the kept criteria; a confirmed
    //! filter keeps its criteria for the next use.
    virtual void B_FiltroClick();
    //! The grid as a listing in the preview.
    virtual void B_PrintClick();
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    //! Enables the buttons and their menu items from the permission flags and
    //! from whether MainTable holds a record; hidden buttons other than
    //! B_Novo keep their state.
    void Ativa_Desativa_Botoes();

    //! Sorts the query behind a grid column ascending by the column's field.
    void CliqueTitulo(ui::GridColumn *Column);
    //! Sorts the query behind a grid view by the view's focused column,
    //! descending when that column shows an ascending sort indicator and
    //! ascending otherwise. Column is not used.
    void CliqueTituloCxGrid(ui::DataGrid *pGrid, ui::GridColumn *Column = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void retranslate();

    QWidget *m_body;
};
