#pragma once
// U_ProcessarContabilizacaoInconsistencia: TF_ProcessarContabilizacaoInconsistencia,
// the list of the accounting inconsistencies the server recorded when its
// online accounting refused an operation, with their printed report. The
// window reads only; the error window records and clears the list around it.

#include "C_Form5.h"
#include "Report.h"

#include <memory>

class QAction;
namespace data { class DataSource; class Query; }
namespace ui { class DataGrid; class GridColumn; }

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QAction *ToolButton1 = nullptr;
    QToolButton *B_Imprime = nullptr;
    ui::DataGrid *cxGrid1 = nullptr;
    ui::GridColumn *cxGrid1DBTableView1CODIGO_EMPRESA = nullptr;
    ui::GridColumn *cxGrid1DBTableView1DATA = nullptr;
    ui::GridColumn *cxGrid1DBTableView1CHAVE = nullptr;
    ui::GridColumn *cxGrid1DBTableView1ESPECIE = nullptr;
    ui::GridColumn *cxGrid1DBTableView1DOCUMENTO = nullptr;
    ui::GridColumn *cxGrid1DBTableView1DESCRICAO = nullptr;
    data::Query *Q_Inconsistencia = nullptr;
    data::DataSource *DS_Inconsistencia = nullptr;
    //! The printed list; its heading labels are pplbEmpresa and pplbPeriodo.
    report::Report Relatorio;

    //! The current company's name and the period of the report's heading.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate() override;
    //! Prints Relatorio after the print dialog.
    void B_ImprimeClick();
    void RelatorioBeforePrint();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Rows;

    void retranslateUi();
    void buildRelatorio();
    void fitDescriptionColumn();

    //! The report's rows: the records of DS_Inconsistencia.
    std::unique_ptr<Rows> Q_Relatorio;
};
