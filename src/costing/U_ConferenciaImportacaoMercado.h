#pragma once
// TF_ConferenciaImportacaoMercado: what an import of a price sheet would do,
// shown before anything is written: the rows whose prices would be stored
// (with the period's current price and the difference), the rows left out
// and why, and every code that no product has.

#include "C_Form5.h"
#include "MarketPriceImport.h"

class QLabel;
class QTabWidget;
class QTableWidget;

class TF_ConferenciaImportacaoMercado : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConferenciaImportacaoMercado(QWidget *parent = nullptr);
    ~TF_ConferenciaImportacaoMercado() override;

    QLabel *lblResumo;
    QTabWidget *pgConferencia;
    QTableWidget *grdImportadas;
    QTableWidget *grdIgnoradas;
    QTableWidget *grdNaoCadastrados;

    //! Fills the window from a check of the file; overwrite: the "Sobrepor" option is chosen.
    void setCheck(const costing::PriceCheck &check, const QString &path, bool overwrite);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    costing::PriceCheck m_check;
    QString m_path;
    bool m_overwrite = false;
};
