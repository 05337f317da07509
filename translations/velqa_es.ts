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
        <translation>Comisión</translation>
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
</TS>
