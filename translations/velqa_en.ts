<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>MessageBox</name>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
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
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PageViewer</name>
    <message>
        <source>Salvar como PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Gravado em %1</source>
        <translation>Saved to %1</translation>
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
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Adds</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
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
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Do you save record?</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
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
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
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
        <translation>Costing Parameters</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Empresa (Matriz)</source>
        <translation>Company (Head Office)</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Grupos de Rateio</source>
        <translation>Allocation Groups</translation>
    </message>
    <message>
        <source>Objetos de Custo</source>
        <translation>Cost Objects</translation>
    </message>
    <message>
        <source>Plano de Contas</source>
        <translation>Chart of Accounts</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Mês Referência</source>
        <translation>Reference Month</translation>
    </message>
    <message>
        <source>Inicial</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Final</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Gerados</source>
        <translation>Generated</translation>
    </message>
    <message>
        <source>Fechados</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Vigência</source>
        <translation>Validity</translation>
    </message>
    <message>
        <source>Custeios</source>
        <translation>Costings</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Grupo Rateio</source>
        <translation>Allocation Group</translation>
    </message>
    <message>
        <source>Descrição Conta</source>
        <translation>Account Description</translation>
    </message>
    <message>
        <source>Natureza</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>Incluir grupo de rateio</source>
        <translation>Add allocation group</translation>
    </message>
    <message>
        <source>Alterar grupo de rateio</source>
        <translation>Edit allocation group</translation>
    </message>
    <message>
        <source>Excluir grupo de rateio</source>
        <translation>Delete allocation group</translation>
    </message>
    <message>
        <source>Adiantar na ordem de cálculo</source>
        <translation>Move up in the calculation order</translation>
    </message>
    <message>
        <source>Atrasar na ordem de cálculo</source>
        <translation>Move down in the calculation order</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioCopiar</name>
    <message>
        <source>Copiar Parâmetros Custo</source>
        <translation>Copy Cost Parameters</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioDetalhesGrupo</name>
    <message>
        <source>Parametrização Unidades - Detalhes - Grupo Rateio</source>
        <translation>Unit Parameters - Details - Allocation Group</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reopen</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Ordem Cálculo</source>
        <translation>Calculation Order</translation>
    </message>
    <message>
        <source>Método Rateio</source>
        <translation>Allocation Method</translation>
    </message>
    <message>
        <source>Unidade Medida</source>
        <translation>Unit of Measure</translation>
    </message>
    <message>
        <source>Distribuir</source>
        <translation>Distribute</translation>
    </message>
    <message>
        <source>Distribuição</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Cost Object</translation>
    </message>
    <message>
        <source>Percentual</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
</context>
<context>
    <name>TF_ParametrosCusteioDetalhesGrupoDistribuicao</name>
    <message>
        <source>Parametrização Unidades - Detalhes - Grupo Rateio - Distribuição</source>
        <translation>Unit Parameters - Details - Allocation Group - Distribution</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Cost Object</translation>
    </message>
    <message>
        <source>Percentual</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>Linhas de Produção Relacionadas ao Objeto de Custo</source>
        <translation>Production Lines Linked to the Cost Object</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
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
        <translation>Unit Parameters - Details</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Mês Vigência</source>
        <translation>Validity Month</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Dias Produção</source>
        <translation>Production Days</translation>
    </message>
    <message>
        <source>Mão de Obra</source>
        <translation>Labour</translation>
    </message>
    <message>
        <source>Custos Indiretos</source>
        <translation>Indirect Costs</translation>
    </message>
    <message>
        <source>Administrativo</source>
        <translation>Administrative</translation>
    </message>
    <message>
        <source>/ Kg</source>
        <translation>/ Kg</translation>
    </message>
    <message>
        <source>Dias de Produção</source>
        <translation>Production Days</translation>
    </message>
    <message>
        <source>Linhas Produção</source>
        <translation>Production Lines</translation>
    </message>
    <message>
        <source>Outros Parâmetros</source>
        <translation>Other Parameters</translation>
    </message>
    <message>
        <source>Abate</source>
        <translation>Slaughter</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Revenda</source>
        <translation>Resale</translation>
    </message>
    <message>
        <source>Mercado</source>
        <translation>Market</translation>
    </message>
    <message>
        <source>Crédido ICMS</source>
        <translation>ICMS Credit</translation>
    </message>
    <message>
        <source>Referência Mercado</source>
        <translation>Market Reference</translation>
    </message>
    <message>
        <source>Produto (Exceções)</source>
        <translation>Product (Exceptions)</translation>
    </message>
    <message>
        <source>Grupo (Exceções)</source>
        <translation>Group (Exceptions)</translation>
    </message>
    <message>
        <source>Obter Informações de ICMS</source>
        <translation>Get ICMS Information</translation>
    </message>
    <message>
        <source>Importar Excel</source>
        <translation>Import from Excel</translation>
    </message>
    <message>
        <source>Leiaute Importação Excel</source>
        <translation>Excel Import Layout</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>M.O.</source>
        <translation>Labour</translation>
    </message>
    <message>
        <source>C.I.</source>
        <translation>Ind. Cost</translation>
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
        <translation>Other Taxes</translation>
    </message>
    <message>
        <source>Frete</source>
        <translation>Freight</translation>
    </message>
    <message>
        <source>Seguro Carga</source>
        <translation>Cargo Insurance</translation>
    </message>
    <message>
        <source>Despesas Exp.</source>
        <translation>Export Exp.</translation>
    </message>
    <message>
        <source>Processo Exp.</source>
        <translation>Export Proc.</translation>
    </message>
    <message>
        <source>Comissão</source>
        <translation>Commission</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Familia</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>UF Origem</source>
        <translation>State of Origin</translation>
    </message>
    <message>
        <source>Aproveitamento Crédito</source>
        <translation>Credit Use</translation>
    </message>
    <message>
        <source>Preço</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Família:</source>
        <translation>Family:</translation>
    </message>
    <message>
        <source>Grupo:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Leiaute Importação Referência de Mercado</source>
        <translation>Market Reference Import Layout</translation>
    </message>
    <message>
        <source>Informações gerais sobre a planilha de importação</source>
        <translation>General information on the import spreadsheet</translation>
    </message>
    <message>
        <source>Formato Excel, com extensão XLS</source>
        <translation>Excel format, with the XLS extension</translation>
    </message>
    <message>
        <source>Colunas: Código do Produto, Descrição do Produto e Valor Referência</source>
        <translation>Columns: Product Code, Product Description and Reference Value</translation>
    </message>
    <message>
        <source>Exemplo:</source>
        <translation>Example:</translation>
    </message>
    <message>
        <source>Critério Rateio</source>
        <translation>Allocation Criterion</translation>
    </message>
    <message>
        <source>Critério Receita</source>
        <translation>Revenue Criterion</translation>
    </message>
    <message>
        <source>Gestão para a indústria de carnes</source>
        <translation>Management for the meat industry</translation>
    </message>
    <message>
        <source>VELQA · Custos Industriais · Parâmetros de Custeio</source>
        <translation>VELQA · Industrial Costs · Costing Parameters</translation>
    </message>
    <message>
        <source>Administrativo</source>
        <comment>narrow column of the exception grids</comment>
        <translation>Admin.</translation>
    </message>
    <message>
        <source>Comissão</source>
        <comment>narrow column of the exception grids</comment>
        <translation>Comm.</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Salva PDF ...</source>
        <translation>Save PDF ...</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>TF_Wait</name>
    <message>
        <source>Aguarde...</source>
        <translation>Please wait...</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Inserir registro</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>Excluir registro</source>
        <translation>Delete record</translation>
    </message>
</context>
<context>
    <name>TF_Listagem5</name>
    <message>
        <source>Sal&amp;var</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Salvar como planilha, texto ou PDF</source>
        <translation>Save as spreadsheet, text or PDF</translation>
    </message>
    <message>
        <source>Salvar como</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Planilha do Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Texto separado por ponto e vírgula (*.csv)</source>
        <translation>Semicolon-separated text (*.csv)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;As typed</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;As typed</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search Mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the whole field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
</context>
</TS>
