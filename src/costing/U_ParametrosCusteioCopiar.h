#pragma once
// TF_ParametrosCusteioCopiar: starts a new costing period from the period
// current in the main window's list. The user picks the destination unit;
// the dialog checks that the unit is ready for a new period, works out its
// start (the day after the unit's last period), asks, and has the database
// copy the period.

#include "C_Form5.h"

class QLabel;
class QToolButton;

namespace data { class DataSource; class Query; }
namespace ui { class DbLookupComboBox; }

class TF_ParametrosCusteioCopiar : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ParametrosCusteioCopiar(QWidget *parent = nullptr);
    ~TF_ParametrosCusteioCopiar() override;

    //! "&Copiar": runs the copy.
    QToolButton *SpeedButton1;
    QLabel *Label1;
    //! The destination unit.
    ui::DbLookupComboBox *cmbEmpresa;
    //! The companies that are costing units; the current row follows cmbEmpresa.
    data::Query *Q_Empresa;
    data::DataSource *DSEmpresa;
    //! The copy itself: the database package, committed by the same block.
    data::Query *Q_Copiar;
    //! A wait window was already showing when the copy started.
    bool Waiting = false;

    void FormShow() override;
    void B_SairClick() override;
    void SpeedButton1Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
