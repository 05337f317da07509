#pragma once
// TF_ParametrosCusteio: the costing module's main window. The user picks a
// head-office company; the "Período" page lists the costing periods of its
// units, edited or deleted in the unit-period window, and every save of a
// period passes the period rules of MainTableBeforePost.

#include "C_EntryGrid5.h"

class QLabel;
class QTabWidget;
class QToolButton;
class TF_ParametrosCusteioDetalhesGrupo;
class TF_ParametrosCusteioUnidadesDetalhe;

namespace ui { class DbLookupComboBox; }

class TF_ParametrosCusteio : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ParametrosCusteio(QWidget *parent = nullptr);
    ~TF_ParametrosCusteio() override;

    QToolButton *btnCopiar;
    QLabel *Label1;
    ui::DbLookupComboBox *cmbEmpresa;
    QTabWidget *pgParametros;
    QWidget *tbPeriodo;
    QWidget *tbGrupoRateio;
    QWidget *tbObjetoCusto;
    QWidget *TabSheetPlanoContas;
    ui::DataGrid *cxGrid1DBBandedTableView1;
    QToolButton *B_ModPeriodo;
    QToolButton *B_ExcluiPeriodo;

    //! The head-office companies; the current row is the selected company.
    data::Query *Q_Empresa;
    data::DataSource *DSEmpresa;

    //! Set while allocation groups are being reordered.
    bool v_reordenando = false;

    void FormCreate();
    void FormShow() override;
    void B_LocalizaClick() override;
    void B_ModPeriodoClick();
    void B_ExcluiPeriodoClick();
    void cmbEmpresaCloseUp();
    void MainTableAfterInsert();
    void MainTableAfterOpen() override;
    //! The period rules; a refusal shows its message and throws data::Abort.
    void MainTableBeforePost();

    // --- Allocation groups, cost objects and the chart of accounts -------------
    // (the "Grupos de Rateio", "Objetos de Custo" and "Plano de Contas" pages
    // and the copy command; U_ParametrosCusteio_Rateio.cpp)

    //! The groups in calculation order; created, edited and deleted through
    //! the allocation-group window, each change written at once.
    data::Query *Q_GrupoRateio;
    data::UpdateSql *uptGrupoRateio;
    data::DataSource *dsGrupoRateio;
    ui::DataGrid *cxGrid2DBTableView1;
    //! "Conta Contábil", with its lookup button and check.
    ui::GridColumn *cxGrid2DBTableView1Column4;
    QToolButton *btnAddGruposRateio;
    QToolButton *btnModGruposRateio;
    QToolButton *btnExcGruposRateio;
    QToolButton *btnAdiantaOrdem;
    QToolButton *btnAtrasaOrdem;

    //! The active cost objects; type and group are chosen in the grid.
    data::Query *Q_ObjetoCusto;
    data::UpdateSql *updObjetoCusto;
    data::DataSource *dsObjetoCusto;
    data::Query *Q_DescricaoTipo;
    data::DataSource *dsDescricaoTipo;
    //! The groups offered to cost objects; read when the window is shown.
    data::Query *Q_DescricaoGrupo;
    data::DataSource *dsDescricaoGrupo;
    ui::DataGrid *cxGridDBTableView1;
    QToolButton *btnAlterarObjetoCustos;

    //! The selected company's active accounts; the cost nature is chosen in the grid.
    data::Query *Q_PlanoContas;
    data::UpdateSql *UpdateSQLPlanoContas;
    data::DataSource *dsPlanoContas;
    data::Query *Q_DescricaoNaturezaConta;
    data::DataSource *dsDescricaoNaturezaConta;
    ui::DataGrid *cxGridDBTableViewPlanoContas;
    QToolButton *SpeedButton1;

    void btnAddGruposRateioClick();
    void btnModGruposRateioClick();
    void btnExcGruposRateioClick();
    //! Swap the current group with the one before / after it in calculation order.
    void btnAdiantaOrdemClick();
    void btnAtrasaOrdemClick();
    void cxGrid2DBTableView1DblClick();
    void cxGrid2DBTableView1Column4PropertiesButtonClick();
    void cxGrid2DBTableView1Column4PropertiesValidate(QVariant &DisplayValue, QString &ErrorText, bool &Error);
    void Q_GrupoRateioAfterInsert();
    void Q_GrupoRateioBeforePost();
    void Q_GrupoRateioAfterPost();
    void Q_GrupoRateioAfterDelete();
    void Q_ObjetoCustoBeforePost();
    void Q_ObjetoCustoAfterPost();
    void Q_PlanoContasBeforePost();
    void Q_PlanoContasAfterPost();
    //! Opens the copy dialog on the current period of the "Período" page.
    void btnCopiarClick();
    //! Posts a group row left in editing, then the template's close.
    void FormClose() override;

private:
    void buildGroupQueries();
    void buildGroupPages();
    void retranslateGroupPages();
    //! The lists opened once when the window is shown (steps 6 and 8 of the show).
    void openGroupLookups();
    //! Q_GrupoRateio and Q_ObjetoCusto read again (part of every refresh).
    void reopenGroupLists();
    //! Posts Q_GrupoRateio when it is being edited (and, if asked, inserted).
    void postGrupoRateio(bool inserting);
    void swapOrder(bool earlier);

private:
    void buildQueries();
    void buildControls();
    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
};

//! The main window while it exists (set first thing in its constructor).
extern TF_ParametrosCusteio *F_ParametrosCusteio;
//! Its unit-period window, created and released with it.
extern TF_ParametrosCusteioUnidadesDetalhe *F_ParametrosCusteioUnidadesDetalhe;
//! Its allocation-group window, created and released with it.
extern TF_ParametrosCusteioDetalhesGrupo *F_ParametrosCusteioDetalhesGrupo;
