#pragma once
// C_PesquisaGlobal5Report: TF_PesquisaGlobal5Report, the lookup dialog for
// picking one or several records (typically the items a report runs for).
// The caller fills parametrosPesquisa before every call. The rows show in a
// grid with a check column in multi-selection mode; a strip restricts them to
// active or inactive rows when the statement has an active-flag column
// (inactive rows are drawn in red). The search is that of
// TF_PesquisaGlobal5, its value always bound. F_PesquisaGlobal5Report is the
// shared instance.

#include "C_PesquisaGlobal5.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace data { class DataSource; class Query; }
namespace ui { class DataGrid; class GridColumn; struct GridCell; struct GridCellStyle; }

//! The arguments of one call; reset to these values after every call.
struct TParametrosPesquisa {
    QString Sql;
    //! Column returned (1-based; SEL not counted in multi-selection mode).
    QVariant ResultField = 1;
    //! Search column selected (1-based among the offered ones).
    QVariant DefaultField = 2;
    //! Operator selected: 3 is "Contendo".
    QVariant DefaultOperator = 3;
    //! The active-flag column (1 active, 0 inactive); "ATIVO" when empty
    //! and the statement mentions it.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    //! Several rows are marked in the SEL column (the statement's first).
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the widgets are built by the first Open()
    //! or showing (see LazyBuild.h); parametrosPesquisa and Query exist at once.
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    ~TF_PesquisaGlobal5Report() override;
    //! Builds the widgets unless they are built already.
    void ensureBuilt();

    TParametrosPesquisa parametrosPesquisa;

    //! Shows the rows of parametrosPesquisa.Sql modally. Confirmed: the
    //! values (as texts) of column ResultField of the current row, or in
    //! multi-selection mode of every marked row (of the only row when there
    //! is exactly one). Cancelled, or failed before the user could act:
    //! nothing. The parameters are reset in every case.
    std::optional<QStringList> Open();

    QFrame *Panel_ToolBar;
    QToolBar *ToolBar2;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QFrame *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QFrame *Panel3;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    ui::DataGrid *cxGrid1DBTableView1;
    //! grdColunSelecionado, the nine data columns, grdAtivo.
    ui::GridColumn *grdColunSelecionado;
    QList<ui::GridColumn *> dataColumns;
    ui::GridColumn *grdAtivo;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    data::DataSource *DataSource1;
    data::Query *Query;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    int Tag = 0;

    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void B_OKClick();
    void B_CancelaClick();
    //! The search; several rows end with the first current and the silent
    //! cancel, exactly one confirms the dialog.
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void cxGrid1DBTableView1CustomDrawCell(const ui::GridCell &cell, ui::GridCellStyle &style);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void resetParametros();
    QStringList statement() const;
    //! Sets SEL of every row from its current value.
    void marca(const std::function<double(double)> &valor);
    QString texto(int row, int column) const;

    bool m_built = false;
    bool m_failed = false;
    QString m_wrapperEnd; // the end of the wrapper around this call's statement
};

//! The shared instance, created when the module loads and freed by LibExit.
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
