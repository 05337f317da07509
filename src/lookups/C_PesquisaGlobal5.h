#pragma once
// C_PesquisaGlobal5: TF_PesquisaGlobal5, the modal lookup dialog the windows
// share. It offers the rows of a caller's SELECT statement in a read-only
// grid, narrows them by one column, operator and letter case, re-sorts them
// by a title click, and hands back one column of the row the user confirms
// (a null variant when the user cancels). F_PesquisaGlobal5 is the instance.

#include "LazyBuild.h"

#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace data { class DataSource; class Query; }
namespace ui { class DataGrid; class GridColumn; }

//! Whether a lookup dialog shows its search panel.
enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the widgets are built by the first Open()
    //! or showing (see LazyBuild.h).
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    ~TF_PesquisaGlobal5() override;
    //! Builds the widgets unless they are built already.
    void ensureBuilt();

    //! Shows the rows of SQL modally and returns, typed as the column is, the
    //! value of column ResultField (1-based, a ROWID column counted) of the
    //! confirmed row; null when the user cancels or closes the window.
    //! DefaultField selects the search column (counted the same way),
    //! DefaultOperator the operator (1 "Iniciado" to 9 "<>"); OrderField,
    //! when not empty, is the column of the initial ordering. Database errors
    //! propagate.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);

    //! What follows the column expression of a search condition: the
    //! operator with the parameter marker, and the text bound to it.
    struct TComparacao {
        QString sql;
        QString valor;
    };
    //! The comparison for one of the nine operators of ComboBox2 and a typed
    //! value (trimmed; the LIKE forms add their '%'). Other operator texts
    //! throw std::invalid_argument.
    static TComparacao Predicado(const QString &operador, const QString &valor);
    //! Name of the parameter that carries the search value.
    static const QString ValorParam;

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar2;
    QFrame *Bevel_Panel;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QFrame *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    ui::DataGrid *DBGrid1;
    data::DataSource *DataSource1;
    data::Query *Query;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *N1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    //! Style of the current call: 1 word search, 0 single.
    int Tag = 0;

    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    //! Runs the search. Several rows: the first becomes current and the
    //! command ends with the silent cancel; exactly one row: confirmed.
    void B_LocalizaClick();
    void Word_SearchChange();
    //! Enter searches; returns whether the key was taken.
    bool Word_SearchKeyDown(QKeyEvent *event);
    void DBGrid1DblClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);
    void QueryAfterOpen(data::Query &DataSet);
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Localizar1Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void setLocalizaVisible(bool visible);
    void buildColumns();

    QAction *m_localizaItem = nullptr; // B_Localiza's place in the toolbar
    bool m_built = false;
};

//! The shared instance, created when the module loads and freed by LibExit.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
