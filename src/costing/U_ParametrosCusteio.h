#pragma once
// TF_ParametrosCusteio: the costing module's main window. The user picks a
// head-office company; the "Período" page lists the costing periods of its
// units, edited or deleted in the unit-period window, and every save of a
// period passes the period rules of MainTableBeforePost.

#include "C_EntryGrid5.h"

class QLabel;
class QTabWidget;
class QToolButton;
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
