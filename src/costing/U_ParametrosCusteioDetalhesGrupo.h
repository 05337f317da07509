#pragma once
// TF_ParametrosCusteioDetalhesGrupo: one cost-allocation group of the main
// window's Q_GrupoRateio — description, account and percentage to distribute
// — with its distribution over the cost objects of each production unit. A
// group is closed only when every unit's distribution adds up exactly to the
// percentage; a closed group is locked here until it is reopened.

#include "C_DetailGrid5.h"
#include "LazyBuild.h"

#include <QVariant>

class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QToolButton;
class TF_ParametrosCusteioDetalhesGrupoDistribuicao;

namespace data { class DataSource; class Query; class UpdateSql; }
namespace ui { class DataGrid; class DbEdit; class DbLabel; class DbLookupComboBox; class GridColumn; }

class TF_ParametrosCusteioDetalhesGrupo : public TF_DetailGrid5 {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the controls are built when the window is
    //! first shown or by ensureBuilt() (see LazyBuild.h); the queries and the
    //! distribution window exist at once.
    explicit TF_ParametrosCusteioDetalhesGrupo(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    ~TF_ParametrosCusteioDetalhesGrupo() override;
    //! Builds the controls unless they are built already.
    void ensureBuilt();
    void setVisible(bool visible) override;

    //! "&Fechar" for a pending group, "&Reabrir" for a closed one.
    QToolButton *btnFechar;

    //! The group's fields.
    QFrame *pnlTop;
    QLabel *Label1;
    ui::DbLabel *txtCodigo;
    QLabel *Label2;
    ui::DbEdit *edtDescricao = nullptr;
    QLabel *Label3;
    ui::DbEdit *edtConta = nullptr;
    QToolButton *btnConta;
    ui::DbLabel *txtConta;
    QLabel *Label4;
    ui::DbEdit *edtOrdemCalculo;
    QLabel *Label5;
    ui::DbLookupComboBox *cmbMetodoRateio;
    QLabel *Label6;
    ui::DbLookupComboBox *cmbUnidadeMedida;
    QLabel *lblDistribuir;
    ui::DbEdit *DBEdit1;
    QLabel *Label7;

    //! The distribution, grouped by unit.
    QGroupBox *grbDistribuicao;
    ui::DataGrid *grdDistribuicao;
    ui::GridColumn *grdDistribuicaoVALOR_DISTRIBUICAO;
    ui::GridColumn *grdDistribuicaoDESCRICAO_EMPRESA;
    QToolButton *B_AddPeriodo;
    QToolButton *B_ModPeriodo;
    QToolButton *B_ExcluiPeriodo;

    data::Query *Q_MetodoRateio;
    data::Query *Q_Unidade;
    data::Query *Q_Distribuicao;
    data::UpdateSql *updDistribuicao;
    data::DataSource *dsMetodoRateio;
    data::DataSource *dsUnidade;
    data::DataSource *dsDistribuicao;

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy();
    //! Posts a distribution row still being edited, then saves the group.
    void B_GravaClick() override;
    void btnContaClick();
    void edtContaExit();
    //! F3 presses btnConta; returns true when the key was used.
    bool edtContaKeyDown(QKeyEvent *event);
    void B_AddPeriodoClick();
    void B_ModPeriodoClick();
    void B_ExcluiPeriodoClick();
    //! Closes a pending group or reopens a closed one, asking first.
    void btnFecharClick();
    void Q_DistribuicaoAfterInsert();
    void Q_DistribuicaoAfterOpen();
    void Q_DistribuicaoAfterPost();
    void Q_DistribuicaoAfterDelete();

    //! Locks or unlocks the group's fields and distribution by its situation.
    void AtualizaSituacao();
    //! Refuses (message and silent cancel) when a unit's stored distribution
    //! does not add up exactly to the group's percentage to distribute.
    void ValidaDistribuicao();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildQueries();
    void buildControls();
    void retranslate();
    bool closed() const;
    //! The head office selected in the main window.
    double selectedCompany() const;
    //! Saves a group being edited (a new one is stored before rows refer to it) and keeps editing it.
    void storeGroup();

    bool m_built = false;
};

//! The allocation-group window of the main window (set while it exists).
extern TF_ParametrosCusteioDetalhesGrupo *F_ParametrosCusteioDetalhesGrupo;
//! Its distribution entry window, created and released with it.
extern TF_ParametrosCusteioDetalhesGrupoDistribuicao *F_ParametrosCusteioDetalhesGrupoDistribuicao;
