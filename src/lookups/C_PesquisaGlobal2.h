#pragma once
// C_PesquisaGlobal2: TF_PesquisaGlobal2, the second-generation lookup dialog
// the module offers to the host's other modules. Like TF_PesquisaGlobal5 it
// wraps a caller's SELECT statement, searches one column with one operator
// and letter-case option (the value always bound) and sorts by a title
// click; it searches from a button in its search panel, lists "Contendo"
// first among the operators, shows a ROWID column like any other and never
// confirms a search by itself. F_PesquisaGlobal2 is the shared instance.

#include "C_PesquisaGlobal5.h"

#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace data { class DataSource; class Query; }
namespace ui { class DataGrid; class GridColumn; }

class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the widgets are built by the first Open()
    //! or showing (see LazyBuild.h).
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    ~TF_PesquisaGlobal2() override;
    //! Builds the widgets unless they are built already.
    void ensureBuilt();

    //! Shows the rows of SQL modally; returns the value of column
    //! ResultField (1-based) of the confirmed row, or null. DefaultField
    //! selects the search column, DefaultOperator the operator (1
    //! "Contendo" to 9 "<>").
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QFrame *Panel_ToolBar;
    QToolBar *ToolBar2;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Tabela;
    QFrame *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QPushButton *B_Pesquisa;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    ui::DataGrid *DBGrid1;
    data::DataSource *DataSource1;
    data::Query *Query;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    int Tag = 0;

    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    //! Rewrites the condition between the markers and reopens the query.
    void B_PesquisaClick();
    bool Word_SearchKeyDown(QKeyEvent *event);
    bool DBGrid1KeyDown(QKeyEvent *event);
    void DBGrid1TitleClick(ui::GridColumn *Column);
    void Pesquisar1Click();
    void Localizar1Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void buildColumns();

    bool m_built = false;
};

//! The shared instance, created when the module loads and freed by LibExit.
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
