#pragma once
// TF_ParametrosCusteioInfICMS: fills the ICMS debit rate of the exceptions of
// the unit-period window's current market from the host's ICMS rate tables,
// for one destination and order category. A family and group whose products
// share one ICMS group gets a family-and-group exception; one that mixes ICMS
// groups gets one product exception per product (only when the user allows
// it). The rates are written by one database block, all or nothing.

#include "C_Form5.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TNumEdit;

namespace data { class Query; }

class TF_ParametrosCusteioInfICMS : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ParametrosCusteioInfICMS(QWidget *parent = nullptr);
    ~TF_ParametrosCusteioInfICMS() override;

    QToolButton *B_Confirmar;
    QAction *Confirmar1;
    QLabel *lblDestino;
    QLineEdit *edtDestino;
    QToolButton *btnDestino;
    QLabel *txtDestino;
    QLabel *lblCategoria;
    TNumEdit *edtCategoria;
    QToolButton *btnCategoria;
    QLabel *txtCategoria;
    QCheckBox *ckbCriarExcecao;

    //! The families and groups of the products taxed for the destination and
    //! category, with the number of ICMS groups in each (QTDE_GRUPO).
    data::Query *Q_ValidaFamiliaGrupo;
    //! The write block: DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, ID_BASE_CUSTO, ID_MERCADO.
    data::Query *Q_InserirExcecao;

    void FormShow() override;
    //! The checks, then the write block; the dialog closes when it succeeded.
    void B_ConfirmarClick();
    void btnDestinoClick();
    //! F3 opens the destination lookup; returns true when the key was used.
    bool edtDestinoKeyDown(QKeyEvent *event);
    //! Shows the destination's description; refuses one that does not exist.
    void edtDestinoExit();
    void btnCategoriaClick();
    bool edtCategoriaKeyDown(QKeyEvent *event);
    //! Shows the active category's description; refuses one that does not exist.
    void edtCategoriaExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    //! The market (ID_MERCADO) and period (ID_BASE_CUSTO) of the unit-period
    //! window's current market row; refuses with "Informe o Mercado!" when
    //! there is no market.
    std::pair<double, double> currentMarket() const;
};
