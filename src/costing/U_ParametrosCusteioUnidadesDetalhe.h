#pragma once
// TF_ParametrosCusteioUnidadesDetalhe: the costing parameters of one production
// unit for one period. The header fields edit the main window's current period
// row (saved by the template's transaction); the six detail tables below hang
// from that period and write every posted or deleted row at once.

#include "C_DetailGrid5.h"
#include "LazyBuild.h"

#include <QVariant>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;

namespace data { class DataSource; class Query; class UpdateSql; }
namespace report { class Report; class RowSource; }
namespace ui { class DataGrid; class DbDateEdit; class DbEdit; class DbLabel; class GridColumn; }

class TF_ParametrosCusteioUnidadesDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the controls are built when the window is
    //! first shown (every entry operation that shows it) or by ensureBuilt()
    //! (see LazyBuild.h); the queries exist at once.
    explicit TF_ParametrosCusteioUnidadesDetalhe(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    ~TF_ParametrosCusteioUnidadesDetalhe() override;
    //! Builds the controls unless they are built already.
    void ensureBuilt();
    void setVisible(bool visible) override;

    // Header
    QFrame *Panel1;
    QLabel *Label1;
    ui::DbEdit *edtEmpresa = nullptr;
    QToolButton *btnEmpresa;
    ui::DbLabel *txtEmpresa;
    QLabel *Label2;
    ui::DbEdit *edtMesVigencia;
    QLabel *Label3;
    ui::DbDateEdit *edtPeriodoInicial = nullptr;
    ui::DbDateEdit *edtPeriodoFinal = nullptr;

    // Production lines: slaughter, lines, resale
    QGroupBox *GroupBox1;
    QTabWidget *pgLinhas;
    QWidget *tbAbate;
    ui::DbEdit *edtAbateDiasProducao;
    ui::DbEdit *edtAbateMO;
    ui::DbEdit *edtAbateCI2;
    ui::DbEdit *edtAbateADM;
    QLabel *lblCustoMaoObraAbate;
    QLabel *lblCustoIndiretoAbate;
    QLabel *lblCustoAdministrativoAbate;
    QWidget *tbProducao;
    ui::DataGrid *grdProducao;
    ui::GridColumn *grdProducaoID_BASE_CUSTO;
    QFrame *PNL_BotoesM010;
    QToolButton *B_AddProducao;
    QToolButton *B_ExcluiProducao;
    QWidget *tbRevenda;
    ui::DbEdit *edtDiasProducaoRevenda;
    ui::DbEdit *edtCustosRevenda;
    ui::DbEdit *edtMORevenda;

    // Other parameters: markets with their exceptions, ICMS credit, reference prices
    QGroupBox *gpbOutrosParametros;
    QTabWidget *pgOutrosParametros;
    QWidget *TabSheet1;
    ui::DataGrid *grdOutrosParametrosMercado;
    ui::GridColumn *grdOutrosParametrosMercadoID;
    QToolButton *btnOutrosParametrosAddMercado;
    QToolButton *btnOutrosParametrosModMercado;
    QToolButton *btnOutrosParametrosExcMercado;
    QTabWidget *pgExcecoes;
    QWidget *TabSheet4;
    ui::DataGrid *grdOutrosParametrosExcecoes;
    ui::GridColumn *grdOutrosParametrosExcecoesID_PRODUTO;
    QToolButton *btnOutrosParametrosAddProdExcecoes;
    QToolButton *btnOutrosParametrosModProdExcecoes;
    QToolButton *btnOutrosParametrosExcProdExcecoes;
    QWidget *TabSheet5;
    ui::DataGrid *grdOutrosParametrosGrupoExecoes;
    ui::GridColumn *grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA;
    ui::GridColumn *grdOutrosParametrosGrupoExecoesCODIGO_GRUPO;
    QToolButton *btnOutrosParametrosAddGrupoExcecoes;
    QToolButton *btnOutrosParametrosModGrupoExcecoes;
    QToolButton *btnOutrosParametrosExcGrupoExcecoes;
    QToolButton *btnGrupoObterInfICMS;
    QWidget *TabSheet2;
    ui::DataGrid *grdOutrosParametrosCredito;
    QToolButton *btnOutrosParametrosAddCredito;
    QToolButton *btnOutrosParametrosModCredito;
    QToolButton *btnOutrosParametrosExcCredito;
    QWidget *TabSheet3;
    ui::DataGrid *grdOutrosParametrosReferencia;
    ui::GridColumn *cxGridDBColumn3;
    QToolButton *btnOutrosParametrosAddRef;
    QToolButton *btnOutrosParametrosModRef;
    QToolButton *btnOutrosParametrosExcRef;
    QToolButton *btnImportar;
    QToolButton *b_leiauteImportacao;

    // Data sets, all on Data_Base; the six detail queries hold cached updates.
    data::Query *Q_Producao;
    data::Query *Q_BaseCustoMercado;
    data::Query *Q_ProdutoMercado;
    data::Query *Q_BaseGrupo;
    data::Query *Q_BaseUF;
    data::Query *Q_BaseCustoReferencia;
    data::Query *Q_Mercado;
    data::Query *q_layout;
    data::UpdateSql *updProducao;
    data::UpdateSql *updBaseCustoMercado;
    data::UpdateSql *updProdutoMercado;
    data::UpdateSql *updBaseGrupo;
    data::UpdateSql *updBaseUF;
    data::UpdateSql *updBaseCustoReferencia;
    data::DataSource *dsProducao;
    data::DataSource *dsBaseCustoMercado;
    data::DataSource *dsProdutoMercado;
    data::DataSource *dsBaseGrupo;
    data::DataSource *dsBaseUF;
    data::DataSource *dsBaseCustoReferencia;
    data::DataSource *dsMercado;
    //! The caller's period query (MainTable), behind the header controls.
    data::DataSource *dsPeriodo;
    //! The import-layout page: one A4 page per row of q_layout.
    std::unique_ptr<report::Report> ppRelLayout;

    // Window and header
    void FormCreate() override;
    void FormShow() override;
    //! Posts the detail rows still being edited (each is written at once),
    //! then saves the period with the template.
    void B_GravaClick() override;
    //! A detail row still in editing (typed, or back after a failed write)
    //! is not dropped silently: the user saves it, drops it or stays.
    void FormClose(bool &CanClose) override;
    void btnEmpresaClick();
    void edtEmpresaExit();
    //! F3 presses btnEmpresa; returns true when the key was used.
    bool edtEmpresaKeyDown(QKeyEvent *event);
    void b_leiauteImportacaoClick();

    // Buttons of the detail tables
    void B_AddProducaoClick();
    void B_ExcluiProducaoClick();
    void btnOutrosParametrosAddMercadoClick();
    void btnOutrosParametrosModMercadoClick();
    void btnOutrosParametrosExcMercadoClick();
    void btnOutrosParametrosAddProdExcecoesClick();
    void btnOutrosParametrosModProdExcecoesClick();
    void btnOutrosParametrosExcProdExcecoesClick();
    void btnOutrosParametrosAddGrupoExcecoesClick();
    void btnOutrosParametrosModGrupoExcecoesClick();
    void btnOutrosParametrosExcGrupoExcecoesClick();
    void btnOutrosParametrosAddCreditoClick();
    void btnOutrosParametrosModCreditoClick();
    void btnOutrosParametrosExcCreditoClick();
    void btnOutrosParametrosAddRefClick();
    void btnOutrosParametrosModRefClick();
    void btnOutrosParametrosExcRefClick();
    //! The ICMS information dialog for the current market; the exception grids reload afterwards.
    void btnGrupoObterInfICMSClick();
    //! The market cost import for the main window's current period.
    void btnImportarClick();

    // Events of the detail queries
    void Q_ProducaoAfterOpen(data::Query &DataSet);
    void Q_ProducaoAfterInsert(data::Query &DataSet);
    void Q_ProducaoAfterPost(data::Query &DataSet);
    void Q_ProducaoAfterDelete(data::Query &DataSet);
    void Q_BaseCustoMercadoAfterOpen(data::Query &DataSet);
    void Q_BaseCustoMercadoAfterInsert(data::Query &DataSet);
    void Q_BaseCustoMercadoAfterPost(data::Query &DataSet);
    void Q_BaseCustoMercadoAfterDelete(data::Query &DataSet);
    void Q_ProdutoMercadoAfterOpen(data::Query &DataSet);
    void Q_ProdutoMercadoAfterInsert(data::Query &DataSet);
    void Q_ProdutoMercadoAfterPost(data::Query &DataSet);
    void Q_ProdutoMercadoAfterDelete(data::Query &DataSet);
    void Q_BaseGrupoAfterOpen(data::Query &DataSet);
    void Q_BaseGrupoAfterInsert(data::Query &DataSet);
    void Q_BaseGrupoAfterPost(data::Query &DataSet);
    void Q_BaseGrupoAfterDelete(data::Query &DataSet);
    void Q_BaseUFAfterOpen(data::Query &DataSet);
    void Q_BaseUFAfterInsert(data::Query &DataSet);
    void Q_BaseUFAfterPost(data::Query &DataSet);
    void Q_BaseUFAfterDelete(data::Query &DataSet);
    void Q_BaseCustoReferenciaAfterOpen(data::Query &DataSet);
    void Q_BaseCustoReferenciaAfterInsert(data::Query &DataSet);
    void Q_BaseCustoReferenciaAfterPost(data::Query &DataSet);
    void Q_BaseCustoReferenciaAfterDelete(data::Query &DataSet);
    //! The exception grids follow the market row about to get the focus; it always gets it.
    bool grdOutrosParametrosMercadoCanFocusRecord(int Record);

    // Button columns: the lookup, and the check of a typed value (Error set
    // with ErrorText keeps the cell in editing).
    void grdProducaoID_BASE_CUSTOPropertiesButtonClick();
    void grdProducaoID_BASE_CUSTOPropertiesValidate(QVariant &DisplayValue, QString &ErrorText, bool &Error);
    void grdOutrosParametrosExcecoesID_PRODUTOPropertiesButtonClick();
    void grdOutrosParametrosExcecoesID_PRODUTOPropertiesValidate(QVariant &DisplayValue, QString &ErrorText,
                                                                 bool &Error);
    void grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesButtonClick();
    void grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesValidate(QVariant &DisplayValue,
                                                                         QString &ErrorText, bool &Error);
    void grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesButtonClick();
    void grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesValidate(QVariant &DisplayValue,
                                                                       QString &ErrorText, bool &Error);
    void cxGridDBColumn3PropertiesButtonClick();
    void cxGridDBColumn3PropertiesValidate(QVariant &DisplayValue, QString &ErrorText, bool &Error);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void buildHeader();
    void buildLinhas();
    void buildOutrosParametros();
    void buildQueries();
    void buildLayoutReport();
    void retranslateLayoutReport();
    void connectHandlers();

    //! The period row's key (ID_BASE_CUSTO) and unit (ID_UNIDADE) as numbers.
    double periodKey() const;
    double periodUnit() const;
    //! Reopens both exception queries for one market of the period.
    void reopenExceptions(double idMercado);
    void closeExceptions();
    //! The current market row's ID_MERCADO; refuses with "Informe o Mercado!" when there is none.
    double requireMarket() const;
    //! Locks the slaughter values and the lines' rates of a computed period.
    void lockComputedValues(bool computed);

    // Shared steps of the product code columns (exceptions and reference prices).
    void setProduct(data::Query &query, const QVariant &code);
    void setFamily(const QVariant &code);
    void setGroup(const QVariant &code);
    void setReferenceProduct(const QVariant &code);
    void setProductionLine(const QVariant &idLinha);

    bool m_built = false;
    QPalette m_editPalette;
    std::unique_ptr<report::RowSource> m_layoutRows;
};
