#pragma once
// TF_ParametrosCusteioDetalhesGrupoDistribuicao: one distribution row of an
// allocation group — a production unit, an analytical cost object and the
// percentage of the group's amount that goes to it — with the production
// lines linked to the chosen cost object listed for reference.

#include "C_DetailGrid5.h"
#include "LazyBuild.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QToolButton;

namespace data { class DataSource; class Query; }
namespace ui { class DataGrid; class DbEdit; class DbLabel; }

class TF_ParametrosCusteioDetalhesGrupoDistribuicao : public TF_DetailGrid5 {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the controls are built when the window is
    //! first shown or by ensureBuilt() (see LazyBuild.h); the query exists at once.
    explicit TF_ParametrosCusteioDetalhesGrupoDistribuicao(QWidget *parent = nullptr,
                                                           ui::Build build = ui::Build::Now);
    ~TF_ParametrosCusteioDetalhesGrupoDistribuicao() override;
    //! Builds the controls unless they are built already.
    void ensureBuilt();
    void setVisible(bool visible) override;

    QLabel *Label1;
    ui::DbEdit *edtEmpresa = nullptr;
    QToolButton *btnEmpresa;
    ui::DbLabel *txtEmpresa;
    QLabel *Label2;
    ui::DbEdit *edtObjetoCusto = nullptr;
    QToolButton *btnObjetoCusto;
    ui::DbLabel *txtObjetoCusto;
    QLabel *Label3;
    ui::DbEdit *edtPercentual;
    QGroupBox *GroupBox1;
    ui::DataGrid *grdLinha;

    //! The production lines of the chosen cost object.
    data::Query *Q_Linhas;
    data::DataSource *dsLinhas;

    //! Checks an existing row's cost object and lists its lines.
    void FormShow() override;
    void btnEmpresaClick();
    void edtEmpresaExit();
    //! F3 presses btnEmpresa / btnObjetoCusto; returns true when the key was used.
    bool edtEmpresaKeyDown(QKeyEvent *event);
    void btnObjetoCustoClick();
    void edtObjetoCustoExit();
    bool edtObjetoCustoKeyDown(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    //! Gives the focus back to the cost-object field (also from inside its own exit).
    void focusObjetoCusto();

    bool m_built = false;
};
