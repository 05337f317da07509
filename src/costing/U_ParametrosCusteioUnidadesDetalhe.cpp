#include "U_ParametrosCusteioUnidadesDetalhe.h"

TF_ParametrosCusteioUnidadesDetalhe::TF_ParametrosCusteioUnidadesDetalhe(QWidget *parent)
    : TF_DetailGrid5(parent)
{
    FormCreate();
}

TF_ParametrosCusteioUnidadesDetalhe::~TF_ParametrosCusteioUnidadesDetalhe() = default;
