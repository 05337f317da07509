#pragma once
// TF_ParametroCustoImportacaoMercado: imports the market reference prices of
// the main window's current period from a spreadsheet (product code in column
// 1, price in column 3, from row 2), updating the period's prices ('A') or
// replacing them ('S'). "Conferir" shows what an import would do without
// writing anything.

#include "C_Form5.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TF_ParametroCustoImportacaoMercado : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ParametroCustoImportacaoMercado(QWidget *parent = nullptr);
    ~TF_ParametroCustoImportacaoMercado() override;

    QToolButton *btnImportar;
    QToolButton *btnConferir;
    QLabel *Label1;
    QLineEdit *ed_Arquivo;
    QToolButton *SpeedButton1;
    QGroupBox *RgFormato;
    QRadioButton *RbAtualizar;
    QRadioButton *RbSobrepor;
    QLabel *Label2;

    //! The file chooser's filter: "*.xls" first, then the other spreadsheet kinds, then all files.
    static QString OpenDialog1Filter();

    void SpeedButton1Click();
    //! Confirms, then imports; the dialog closes after every confirmed attempt.
    void btnImportarClick();
    //! Reads the file and shows what the import would do; writes nothing.
    void btnConferirClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    //! The key of the main window's current period.
    double periodKey() const;
    //! Refuses a path at which no file exists.
    void requireFile() const;
};
