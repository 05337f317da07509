#pragma once
// C_PesquisaGlobal: TF_PesquisaGlobal, the first-generation lookup dialog the
// module offers to the host's other modules. The caller writes its own
// statement into Query, with a text parameter WordSearch that the dialog
// fills with a LIKE pattern built from the search text in capitals; a title
// click orders the statement by that column, ascending and descending in
// turn. F_PesquisaGlobal is the shared instance.

#include "LazyBuild.h"

#include <QDialog>
#include <QVariant>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace data { class DataSource; class Query; }
namespace ui { class DataGrid; class GridColumn; }

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the widgets are built by the first Open()
    //! or showing (see LazyBuild.h); Query exists at once.
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    ~TF_PesquisaGlobal() override;
    //! Builds the widgets unless they are built already.
    void ensureBuilt();

    //! Shows the rows of Query modally; on OK returns the value of column
    //! ResultField of the current row and keeps every column of it for
    //! GetResults; otherwise null. The query is closed on return.
    QVariant Open();
    //! A column (1-based) of the last confirmed row.
    QVariant GetResults(int index) const;

    //! The title-click ordering of a statement: base, condition and
    //! ordering split at the first "where" and "order by"; the column is
    //! ordered ascending, or descending when it already is ascending.
    static QString Ordenado(const QString &text, const QString &quotedColumn);

    QFrame *Panel_ToolBar;
    QToolBar *ToolBar2;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Tabela;
    QFrame *Panel1;
    QLabel *Label1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QLineEdit *Word_Search;
    QPushButton *B_Pesquisa;
    ui::DataGrid *DBGrid1;
    data::DataSource *DataSource1;
    //! The caller's statement, with the text parameter WordSearch.
    data::Query *Query;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Pesquisar2;

    //! Column returned by Open (1-based).
    int ResultField = 1;
    //! Offer the search panel.
    bool WordSearch = true;
    //! Every column of the last confirmed row.
    QVariantList Results;

    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);
    void Pesquisar2Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void setPattern();
    void buildColumns();

    bool m_built = false;
};

//! The shared instance, created when the module loads and freed by LibExit.
extern TF_PesquisaGlobal *F_PesquisaGlobal;
