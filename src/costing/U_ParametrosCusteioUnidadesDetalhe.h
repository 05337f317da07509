#pragma once
// TF_ParametrosCusteioUnidadesDetalhe: the costing parameters of one production
// unit for one period (a row of BASE_CUSTO) and the detail rows that hang from it.

#include "C_DetailGrid5.h"

class TF_ParametrosCusteioUnidadesDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ParametrosCusteioUnidadesDetalhe(QWidget *parent = nullptr);
    ~TF_ParametrosCusteioUnidadesDetalhe() override;
};
