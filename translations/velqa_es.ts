<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>MessageBox</name>
    <message>
        <source>Advertência</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Informacíon</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Si</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
</context>
<context>
    <name>PageViewer</name>
    <message>
        <source>Salvar como PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Gravado em %1</source>
        <translation>Guardado en %1</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaImportacaoMercado</name>
    <message>
        <source>Conferência da Planilha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importadas (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignoradas (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não cadastrados (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Código</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preço Atual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preço Novo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añade</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Desea gravar el registro?</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edita</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>En&amp;contra</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_ParametroCustoImportacaoMercado</name>
    <message>
        <source>Importação Referência Mercado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar Planilha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Conferir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conferir a planilha sem gravar nada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Planilha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Atualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Atualiza os registros conforme dados da planinha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sobrepor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apaga os registros e importa a planilha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*Os campos da Planilha devem ser os mesmos da Grid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteio</name>
    <message>
        <source>Parâmetros Custeio</source>
        <translation>Parámetros de Costeo</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Empresa (Matriz)</source>
        <translation>Empresa (Casa Matriz)</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Grupos de Rateio</source>
        <translation>Grupos de Prorrateo</translation>
    </message>
    <message>
        <source>Objetos de Custo</source>
        <translation>Objetos de Costo</translation>
    </message>
    <message>
        <source>Plano de Contas</source>
        <translation>Plan de Cuentas</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Mês Referência</source>
        <translation>Mes de Referencia</translation>
    </message>
    <message>
        <source>Inicial</source>
        <translation>Inicial</translation>
    </message>
    <message>
        <source>Final</source>
        <translation>Final</translation>
    </message>
    <message>
        <source>Gerados</source>
        <translation>Generados</translation>
    </message>
    <message>
        <source>Fechados</source>
        <translation>Cerrados</translation>
    </message>
    <message>
        <source>Vigência</source>
        <translation>Vigencia</translation>
    </message>
    <message>
        <source>Custeios</source>
        <translation>Costeos</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta Contable</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Grupo Rateio</source>
        <translation>Grupo de Prorrateo</translation>
    </message>
    <message>
        <source>Descrição Conta</source>
        <translation>Descripción de la Cuenta</translation>
    </message>
    <message>
        <source>Natureza</source>
        <translation>Naturaleza</translation>
    </message>
    <message>
        <source>Incluir grupo de rateio</source>
        <translation>Incluir grupo de prorrateo</translation>
    </message>
    <message>
        <source>Alterar grupo de rateio</source>
        <translation>Modificar grupo de prorrateo</translation>
    </message>
    <message>
        <source>Excluir grupo de rateio</source>
        <translation>Borrar grupo de prorrateo</translation>
    </message>
    <message>
        <source>Adiantar na ordem de cálculo</source>
        <translation>Adelantar en el orden de cálculo</translation>
    </message>
    <message>
        <source>Atrasar na ordem de cálculo</source>
        <translation>Atrasar en el orden de cálculo</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioCopiar</name>
    <message>
        <source>Copiar Parâmetros Custo</source>
        <translation>Copiar Parámetros de Costo</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioDetalhesGrupo</name>
    <message>
        <source>Parametrização Unidades - Detalhes - Grupo Rateio</source>
        <translation>Parametrización de Unidades - Detalles - Grupo de Prorrateo</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reabrir</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta Contable</translation>
    </message>
    <message>
        <source>Ordem Cálculo</source>
        <translation>Orden de Cálculo</translation>
    </message>
    <message>
        <source>Método Rateio</source>
        <translation>Método de Prorrateo</translation>
    </message>
    <message>
        <source>Unidade Medida</source>
        <translation>Unidad de Medida</translation>
    </message>
    <message>
        <source>Distribuir</source>
        <translation>Distribuir</translation>
    </message>
    <message>
        <source>Distribuição</source>
        <translation>Distribución</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Objeto de Costo</translation>
    </message>
    <message>
        <source>Percentual</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioDetalhesGrupoDistribuicao</name>
    <message>
        <source>Parametrização Unidades - Detalhes - Grupo Rateio - Distribuição</source>
        <translation>Parametrización de Unidades - Detalles - Grupo de Prorrateo - Distribución</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Objeto de Costo</translation>
    </message>
    <message>
        <source>Percentual</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Linhas de Produção Relacionadas ao Objeto de Custo</source>
        <translation>Líneas de Producción Relacionadas al Objeto de Costo</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioInfICMS</name>
    <message>
        <source>Obter Informações de ICMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar Obter Informações de ICMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;onfirmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmar Obter Informações de ICMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destino</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Criar Exceções por produto caso família e grupo tenha mais de um Grupo de ICMS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioUnidadesDetalhe</name>
    <message>
        <source>Parametrização Unidades - Detalhes</source>
        <translation>Parametrización de Unidades - Detalles</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Mês Vigência</source>
        <translation>Mes de Vigencia</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Dias Produção</source>
        <translation>Días de Producción</translation>
    </message>
    <message>
        <source>Mão de Obra</source>
        <translation>Mano de Obra</translation>
    </message>
    <message>
        <source>Custos Indiretos</source>
        <translation>Costos Indirectos</translation>
    </message>
    <message>
        <source>Administrativo</source>
        <translation>Administrativo</translation>
    </message>
    <message>
        <source>/ Kg</source>
        <translation>/ Kg</translation>
    </message>
    <message>
        <source>Dias de Produção</source>
        <translation>Días de Producción</translation>
    </message>
    <message>
        <source>Linhas Produção</source>
        <translation>Líneas de Producción</translation>
    </message>
    <message>
        <source>Outros Parâmetros</source>
        <translation>Otros Parámetros</translation>
    </message>
    <message>
        <source>Abate</source>
        <translation>Faena</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Producción</translation>
    </message>
    <message>
        <source>Revenda</source>
        <translation>Reventa</translation>
    </message>
    <message>
        <source>Mercado</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>Crédido ICMS</source>
        <translation>Crédito ICMS</translation>
    </message>
    <message>
        <source>Referência Mercado</source>
        <translation>Referencia de Mercado</translation>
    </message>
    <message>
        <source>Produto (Exceções)</source>
        <translation>Producto (Excepciones)</translation>
    </message>
    <message>
        <source>Grupo (Exceções)</source>
        <translation>Grupo (Excepciones)</translation>
    </message>
    <message>
        <source>Obter Informações de ICMS</source>
        <translation>Obtener Información de ICMS</translation>
    </message>
    <message>
        <source>Importar Excel</source>
        <translation>Importar Excel</translation>
    </message>
    <message>
        <source>Leiaute Importação Excel</source>
        <translation>Formato de Importación Excel</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>M.O.</source>
        <translation>M.O.</translation>
    </message>
    <message>
        <source>C.I.</source>
        <translation>C.I.</translation>
    </message>
    <message>
        <source>ICMS</source>
        <translation>ICMS</translation>
    </message>
    <message>
        <source>Pis / Cofins</source>
        <translation>Pis / Cofins</translation>
    </message>
    <message>
        <source>Outros Tributos</source>
        <translation>Otros Tributos</translation>
    </message>
    <message>
        <source>Frete</source>
        <translation>Flete</translation>
    </message>
    <message>
        <source>Seguro Carga</source>
        <translation>Seguro de Carga</translation>
    </message>
    <message>
        <source>Despesas Exp.</source>
        <translation>Gastos Exp.</translation>
    </message>
    <message>
        <source>Processo Exp.</source>
        <translation>Proceso Exp.</translation>
    </message>
    <message>
        <source>Comissão</source>
        <translation>Comisión</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Familia</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>UF Origem</source>
        <translation>Estado de Origen</translation>
    </message>
    <message>
        <source>Aproveitamento Crédito</source>
        <translation>Aprovechamiento del Crédito</translation>
    </message>
    <message>
        <source>Preço</source>
        <translation>Precio</translation>
    </message>
    <message>
        <source>Família:</source>
        <translation>Familia:</translation>
    </message>
    <message>
        <source>Grupo:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Leiaute Importação Referência de Mercado</source>
        <translation>Formato de Importación de Referencia de Mercado</translation>
    </message>
    <message>
        <source>Informações gerais sobre a planilha de importação</source>
        <translation>Información general sobre la planilla de importación</translation>
    </message>
    <message>
        <source>Formato Excel, com extensão XLS</source>
        <translation>Formato Excel, con extensión XLS</translation>
    </message>
    <message>
        <source>Colunas: Código do Produto, Descrição do Produto e Valor Referência</source>
        <translation>Columnas: Código del Producto, Descripción del Producto y Valor de Referencia</translation>
    </message>
    <message>
        <source>Exemplo:</source>
        <translation>Ejemplo:</translation>
    </message>
    <message>
        <source>Critério Rateio</source>
        <translation>Criterio de Prorrateo</translation>
    </message>
    <message>
        <source>Critério Receita</source>
        <translation>Criterio de Ingreso</translation>
    </message>
    <message>
        <source>Gestão para a indústria de carnes</source>
        <translation>Gestión para la industria cárnica</translation>
    </message>
    <message>
        <source>VELQA · Custos Industriais · Parâmetros de Custeio</source>
        <translation>VELQA · Costos Industriales · Parámetros de Costeo</translation>
    </message>
    <message>
        <source>Administrativo</source>
        <comment>narrow column of the exception grids</comment>
        <translation>Admin.</translation>
    </message>
    <message>
        <source>Comissão</source>
        <comment>narrow column of the exception grids</comment>
        <translation>Comis.</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Busca un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista Previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de Página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página Entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño Normal</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Salva PDF ...</source>
        <translation>Guarda PDF ...</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
</context>
<context>
    <name>TF_Wait</name>
    <message>
        <source>Aguarde...</source>
        <translation>Espere...</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de Selección</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Inserir registro</source>
        <translation>Insertar registro</translation>
    </message>
    <message>
        <source>Excluir registro</source>
        <translation>Borrar registro</translation>
    </message>
</context>
<context>
    <name>TF_Listagem5</name>
    <message>
        <source>Sal&amp;var</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Salvar como planilha, texto ou PDF</source>
        <translation>Guardar como planilla, texto o PDF</translation>
    </message>
    <message>
        <source>Salvar como</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Planilha do Excel (*.xlsx)</source>
        <translation>Planilla de Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Texto separado por ponto e vírgula (*.csv)</source>
        <translation>Texto separado por punto y coma (*.csv)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Busca un registro</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de Búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Terminado en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para la búsqueda</translation>
    </message>
</context>
</TS>
