-- Schema velqa_cst: the costing tables. Keys come from the sequences
-- sq_<table>; rates, taxes and amounts are numeric(15,6) (percentages and
-- amounts per kilogram alike), days numeric(6,2). Foreign keys are in
-- 60_foreign_keys.sql.

CREATE SEQUENCE velqa_cst.sq_base_custo;
CREATE SEQUENCE velqa_cst.sq_base_custo_linha;
CREATE SEQUENCE velqa_cst.sq_base_custo_mercado;
CREATE SEQUENCE velqa_cst.sq_produto_mercado;
CREATE SEQUENCE velqa_cst.sq_base_custo_grupo;
CREATE SEQUENCE velqa_cst.sq_base_custo_uf;
CREATE SEQUENCE velqa_cst.sq_base_custo_referencia;
CREATE SEQUENCE velqa_cst.sq_grupo_rateio;
CREATE SEQUENCE velqa_cst.sq_grupo_rateio_distribuicao;
CREATE SEQUENCE velqa_cst.sq_custeio;

-- A production unit known to costing; its id and code are its company code.
CREATE TABLE velqa_cst.unidade (
    id_unidade         numeric(6) NOT NULL,
    codigo_unidade     numeric(6) NOT NULL,
    descricao          varchar(60) NOT NULL,
    tnsnames           varchar(60),
    dblink             varchar(60),
    u_abate_suino      numeric(1) NOT NULL DEFAULT 0,
    u_abate_bovino     numeric(1) NOT NULL DEFAULT 0,
    u_industrializado  numeric(1) NOT NULL DEFAULT 0,
    u_revenda          numeric(1) NOT NULL DEFAULT 0,
    CONSTRAINT pk_unidade PRIMARY KEY (id_unidade),
    CONSTRAINT uk_unidade_codigo UNIQUE (codigo_unidade),
    CONSTRAINT ck_unidade_codigo CHECK (codigo_unidade = id_unidade)
);
COMMENT ON TABLE velqa_cst.unidade IS 'unidades de custeio';
COMMENT ON COLUMN velqa_cst.unidade.id_unidade IS 'unidade';
COMMENT ON COLUMN velqa_cst.unidade.descricao IS 'descrição da unidade';
COMMENT ON CONSTRAINT uk_unidade_codigo ON velqa_cst.unidade IS 'código de unidade';
COMMENT ON CONSTRAINT ck_unidade_codigo ON velqa_cst.unidade IS 'o código da unidade é o código da sua empresa';

CREATE TABLE velqa_cst.parametros (
    id_unidade             numeric(6) NOT NULL,
    id_produto_sebo        numeric(10),
    id_produto_osso        numeric(10),
    aproveitamento         numeric(15,6),
    aproveitamento_rateio  numeric(15,6),
    preco_medio_metodo     varchar(1),
    data_inicio_sistema    timestamp(0),
    analise_condenacoes    varchar(1),
    CONSTRAINT pk_parametros PRIMARY KEY (id_unidade)
);
COMMENT ON TABLE velqa_cst.parametros IS 'parâmetros gerais de custeio da unidade';
COMMENT ON COLUMN velqa_cst.parametros.id_unidade IS 'unidade';

CREATE TABLE velqa_cst.mercado (
    id_mercado  numeric(6) NOT NULL,
    descricao   varchar(60) NOT NULL,
    tipo        varchar(1) NOT NULL DEFAULT 'I',
    CONSTRAINT pk_mercado PRIMARY KEY (id_mercado),
    CONSTRAINT ck_mercado_tipo CHECK (tipo IN ('I', 'E'))
);
COMMENT ON TABLE velqa_cst.mercado IS 'mercados';
COMMENT ON COLUMN velqa_cst.mercado.id_mercado IS 'mercado';
COMMENT ON CONSTRAINT ck_mercado_tipo ON velqa_cst.mercado IS 'o mercado é I (interno) ou E (externo)';

CREATE TABLE velqa_cst.linha_industrial (
    id_linha  numeric(6) NOT NULL,
    CONSTRAINT pk_linha_industrial PRIMARY KEY (id_linha)
);
COMMENT ON TABLE velqa_cst.linha_industrial IS 'linhas de produção habilitadas para o custeio';
COMMENT ON COLUMN velqa_cst.linha_industrial.id_linha IS 'linha de produção';

-- A costing period of a unit: open while data_final is null; computed while
-- data_apuracao is set. A unit has at most one open period.
CREATE TABLE velqa_cst.base_custo (
    id_base_custo              numeric(10) NOT NULL,
    id_unidade                 numeric(6) NOT NULL,
    id_unidade_abate           numeric(6),
    periodo                    varchar(7),
    dias_producao              numeric(6,2),
    mod_abate                  numeric(15,6),
    cif_abate                  numeric(15,6),
    mod_miudos                 numeric(15,6),
    cif_miudos                 numeric(15,6),
    mod_desossa                numeric(15,6),
    cif_desossa                numeric(15,6),
    frete                      numeric(15,6),
    frete_exportacao           numeric(15,6),
    despesa_exportacao         numeric(15,6),
    administrativo             numeric(15,6),
    margem_seguranca           numeric(15,6),
    frete_compra               numeric(15,6),
    comissao_compra            numeric(15,6),
    aproveitamento_abate       numeric(15,6),
    aproveitamento_desossa     numeric(15,6),
    rastreabilidade            numeric(15,6),
    mod_tendal                 numeric(15,6),
    cif_tendal                 numeric(15,6),
    mod_subproduto             numeric(15,6),
    cif_subproduto             numeric(15,6),
    seguro_carga               numeric(15,6),
    processo_exportacao        numeric(15,6),
    data_inicial               timestamp(0) NOT NULL,
    data_final                 timestamp(0),
    mod_industrializado        numeric(15,6),
    cif_industrializado        numeric(15,6),
    preco_medio_inicial        numeric(15,6),
    preco_medio_final          numeric(15,6),
    mod_revenda                numeric(15,6),
    cif_revenda                numeric(15,6),
    criterio_mp                numeric(15,6),
    criterio_mod               numeric(15,6),
    criterio_cif               numeric(15,6),
    criterio_data_op           varchar(2),
    criterio_rateio            varchar(2),
    criterio_receita           varchar(2),
    criterio_miudos            varchar(2),
    criterio_apuracao_abate    varchar(2),
    validacao_acerto_pendente  varchar(1),
    modo_custo_indireto        varchar(2),
    dias_producao_abate        numeric(6,2),
    dias_producao_revenda      numeric(6,2),
    exibe_rendimento_abate     varchar(1),
    custo_embalagem            numeric(15,6),
    tipo_fechamento            varchar(1),
    data_apuracao              timestamp(0),
    usuario_apuracao           varchar(63),
    CONSTRAINT pk_base_custo PRIMARY KEY (id_base_custo),
    CONSTRAINT uk_base_custo_inicio UNIQUE (id_unidade, data_inicial),
    CONSTRAINT ck_base_custo_vigencia CHECK (data_final >= data_inicial)
);
CREATE UNIQUE INDEX ux_base_custo_aberto ON velqa_cst.base_custo (id_unidade) WHERE data_final IS NULL;
COMMENT ON TABLE velqa_cst.base_custo IS 'períodos de custeio';
COMMENT ON COLUMN velqa_cst.base_custo.id_base_custo IS 'período de custeio';
COMMENT ON COLUMN velqa_cst.base_custo.id_unidade IS 'unidade';
COMMENT ON COLUMN velqa_cst.base_custo.id_unidade_abate IS 'unidade de abate';
COMMENT ON COLUMN velqa_cst.base_custo.periodo IS 'mês de referência';
COMMENT ON COLUMN velqa_cst.base_custo.data_inicial IS 'data inicial da vigência';
COMMENT ON COLUMN velqa_cst.base_custo.data_final IS 'data final da vigência';
COMMENT ON CONSTRAINT uk_base_custo_inicio ON velqa_cst.base_custo IS 'período da unidade com esta data inicial';
COMMENT ON INDEX velqa_cst.ux_base_custo_aberto IS 'período aberto (sem data final) para a unidade';
COMMENT ON CONSTRAINT ck_base_custo_vigencia ON velqa_cst.base_custo IS 'a data final do período não pode ser menor que a data inicial';

CREATE TABLE velqa_cst.base_custo_linha (
    id_base_custo_linha  numeric(10) NOT NULL,
    id_base_custo        numeric(10) NOT NULL,
    id_linha             numeric(6) NOT NULL,
    mod_linha            numeric(15,6),
    cif_linha            numeric(15,6),
    dias_producao_linha  numeric(6,2),
    administrativo       numeric(15,6),
    CONSTRAINT pk_base_custo_linha PRIMARY KEY (id_base_custo_linha),
    CONSTRAINT uk_base_custo_linha UNIQUE (id_base_custo, id_linha)
);
COMMENT ON TABLE velqa_cst.base_custo_linha IS 'linhas de produção do período';
COMMENT ON COLUMN velqa_cst.base_custo_linha.id_base_custo IS 'período de custeio';
COMMENT ON COLUMN velqa_cst.base_custo_linha.id_linha IS 'linha de produção';
COMMENT ON CONSTRAINT uk_base_custo_linha ON velqa_cst.base_custo_linha IS 'linha de produção no período';

CREATE TABLE velqa_cst.base_custo_mercado (
    id_mercado             numeric(6) NOT NULL,
    id_base_custo          numeric(10) NOT NULL,
    id_base_custo_mercado  numeric(10) NOT NULL,
    icms                   numeric(15,6),
    pis_cofins             numeric(15,6),
    outros_tributos        numeric(15,6),
    frete                  numeric(15,6),
    seguro_carga           numeric(15,6),
    despesa_exportacao     numeric(15,6),
    processo_exportacao    numeric(15,6),
    comissao               numeric(15,6),
    CONSTRAINT pk_base_custo_mercado PRIMARY KEY (id_base_custo_mercado),
    CONSTRAINT uk_base_custo_mercado UNIQUE (id_base_custo, id_mercado)
);
COMMENT ON TABLE velqa_cst.base_custo_mercado IS 'mercados do período';
COMMENT ON COLUMN velqa_cst.base_custo_mercado.id_mercado IS 'mercado';
COMMENT ON COLUMN velqa_cst.base_custo_mercado.id_base_custo IS 'período de custeio';
COMMENT ON CONSTRAINT uk_base_custo_mercado ON velqa_cst.base_custo_mercado IS 'mercado no período';

CREATE TABLE velqa_cst.produto_mercado (
    id_produto_mercado     numeric(10) NOT NULL,
    id_produto             numeric(10) NOT NULL,
    id_mercado             numeric(6) NOT NULL,
    icms_deb               numeric(15,6),
    icms_cre               numeric(15,6),
    comissao               numeric(15,6),
    pis_cofins             numeric(15,6),
    incluir_frete          varchar(1),
    incluir_administracao  varchar(1),
    id_ficha_tecnica       numeric(10),
    rendimento_padrao      numeric(15,6),
    outros_tributos        numeric(15,6),
    frete                  numeric(15,6),
    id_base_custo          numeric(10) NOT NULL,
    despesa_exportacao     numeric(15,6),
    processo_exportacao    numeric(15,6),
    mod                    numeric(15,6),
    cif                    numeric(15,6),
    administrativo         numeric(15,6),
    criterio_receita       varchar(2),
    criterio_rateio        varchar(2),
    CONSTRAINT pk_produto_mercado PRIMARY KEY (id_produto_mercado),
    CONSTRAINT uk_produto_mercado UNIQUE (id_base_custo, id_mercado, id_produto)
);
COMMENT ON TABLE velqa_cst.produto_mercado IS 'exceções por produto do período';
COMMENT ON COLUMN velqa_cst.produto_mercado.id_produto IS 'produto';
COMMENT ON COLUMN velqa_cst.produto_mercado.id_mercado IS 'mercado';
COMMENT ON COLUMN velqa_cst.produto_mercado.id_base_custo IS 'período de custeio';
COMMENT ON CONSTRAINT uk_produto_mercado ON velqa_cst.produto_mercado IS 'exceção para o produto neste mercado e período';

CREATE TABLE velqa_cst.base_custo_grupo (
    id_base_custo_grupo  numeric(10) NOT NULL,
    id_base_custo        numeric(10) NOT NULL,
    id_mercado           numeric(6) NOT NULL,
    codigo_familia       numeric(6) NOT NULL,
    codigo_grupo         numeric(6),
    icms_deb             numeric(15,6),
    icms_cre             numeric(15,6),
    pis_cofins           numeric(15,6),
    outros_tributos      numeric(15,6),
    frete                numeric(15,6),
    despesa_exportacao   numeric(15,6),
    processo_exportacao  numeric(15,6),
    comissao             numeric(15,6),
    mod                  numeric(15,6),
    cif                  numeric(15,6),
    administrativo       numeric(15,6),
    criterio_rateio      varchar(2),
    criterio_receita     varchar(2),
    CONSTRAINT pk_base_custo_grupo PRIMARY KEY (id_base_custo_grupo),
    CONSTRAINT uk_base_custo_grupo UNIQUE NULLS NOT DISTINCT (id_base_custo, id_mercado, codigo_familia, codigo_grupo)
);
COMMENT ON TABLE velqa_cst.base_custo_grupo IS 'exceções por família e grupo do período';
COMMENT ON COLUMN velqa_cst.base_custo_grupo.id_base_custo IS 'período de custeio';
COMMENT ON COLUMN velqa_cst.base_custo_grupo.id_mercado IS 'mercado';
COMMENT ON COLUMN velqa_cst.base_custo_grupo.codigo_familia IS 'família';
COMMENT ON COLUMN velqa_cst.base_custo_grupo.codigo_grupo IS 'grupo';
COMMENT ON CONSTRAINT uk_base_custo_grupo ON velqa_cst.base_custo_grupo IS 'exceção para a família e grupo neste mercado e período';

CREATE TABLE velqa_cst.base_custo_uf (
    id_base_custo_uf        numeric(10) NOT NULL,
    id_base_custo           numeric(10) NOT NULL,
    uf                      varchar(2) NOT NULL,
    aproveitamento_credito  numeric(15,6),
    CONSTRAINT pk_base_custo_uf PRIMARY KEY (id_base_custo_uf),
    CONSTRAINT uk_base_custo_uf UNIQUE (id_base_custo, uf),
    CONSTRAINT ck_base_custo_uf_sigla CHECK (uf ~ '^[A-Z]{2}$')
);
COMMENT ON TABLE velqa_cst.base_custo_uf IS 'crédito de ICMS por UF de origem do período';
COMMENT ON COLUMN velqa_cst.base_custo_uf.id_base_custo IS 'período de custeio';
COMMENT ON COLUMN velqa_cst.base_custo_uf.uf IS 'UF de origem';
COMMENT ON CONSTRAINT uk_base_custo_uf ON velqa_cst.base_custo_uf IS 'UF de origem no período';
COMMENT ON CONSTRAINT ck_base_custo_uf_sigla ON velqa_cst.base_custo_uf IS 'a UF de origem é a sigla do estado em duas letras maiúsculas';

CREATE TABLE velqa_cst.base_custo_referencia (
    id_base_custo_referencia  numeric(10) NOT NULL,
    id_base_custo             numeric(10) NOT NULL,
    id_produto                numeric(10) NOT NULL,
    preco_unitario            numeric(15,4),
    CONSTRAINT pk_base_custo_referencia PRIMARY KEY (id_base_custo_referencia),
    CONSTRAINT uk_base_custo_referencia UNIQUE (id_base_custo, id_produto)
);
COMMENT ON TABLE velqa_cst.base_custo_referencia IS 'preços de referência de mercado do período';
COMMENT ON COLUMN velqa_cst.base_custo_referencia.id_base_custo IS 'período de custeio';
COMMENT ON COLUMN velqa_cst.base_custo_referencia.id_produto IS 'produto';
COMMENT ON CONSTRAINT uk_base_custo_referencia ON velqa_cst.base_custo_referencia IS 'preço de referência para o produto no período';

-- Staged spreadsheet prices, private to the session that staged them (see
-- velqa.velqa_session); ordem keeps the order of staging.
CREATE TABLE velqa_cst.base_custo_referencia_tmp_dados (
    sessao          text NOT NULL DEFAULT velqa.session_id(),
    ordem           bigint GENERATED ALWAYS AS IDENTITY,
    id_produto      numeric(10),
    preco_unitario  numeric(15,4)
);
CREATE INDEX ix_base_custo_referencia_tmp_sessao ON velqa_cst.base_custo_referencia_tmp_dados (sessao);
CREATE TRIGGER tg_base_custo_referencia_tmp_sessao AFTER INSERT ON velqa_cst.base_custo_referencia_tmp_dados
    FOR EACH STATEMENT EXECUTE FUNCTION velqa.registra_sessao();
COMMENT ON TABLE velqa_cst.base_custo_referencia_tmp_dados IS 'preços importados da planilha';

CREATE VIEW velqa_cst.base_custo_referencia_tmp WITH (security_barrier) AS
    SELECT id_produto, preco_unitario
      FROM velqa_cst.base_custo_referencia_tmp_dados
     WHERE sessao = velqa.session_id();
COMMENT ON VIEW velqa_cst.base_custo_referencia_tmp IS 'preços importados da planilha';

CREATE TABLE velqa_cst.grupo_rateio (
    id_grupo_rateio        numeric(10) NOT NULL,
    descricao              varchar(60),
    codigo_conta_contabil  numeric(10) NOT NULL,
    metodo_rateio          varchar(2) NOT NULL DEFAULT 'DF',
    unidade_medida         varchar(1) NOT NULL DEFAULT 'P',
    ordem_calculo          numeric(6) NOT NULL,
    situacao               varchar(1) NOT NULL DEFAULT 'P',
    usuario_fechamento     varchar(63),
    percentual_distribuir  numeric(15,6) NOT NULL DEFAULT 100,
    CONSTRAINT pk_grupo_rateio PRIMARY KEY (id_grupo_rateio),
    CONSTRAINT ck_grupo_rateio_metodo CHECK (metodo_rateio IN ('DF', 'DM')),
    CONSTRAINT ck_grupo_rateio_unidade_medida CHECK (unidade_medida IN ('P', 'V')),
    CONSTRAINT ck_grupo_rateio_situacao CHECK (situacao IN ('P', 'F'))
);
COMMENT ON TABLE velqa_cst.grupo_rateio IS 'grupos de rateio';
COMMENT ON COLUMN velqa_cst.grupo_rateio.id_grupo_rateio IS 'grupo de rateio';
COMMENT ON COLUMN velqa_cst.grupo_rateio.descricao IS 'descrição do grupo de rateio';
COMMENT ON COLUMN velqa_cst.grupo_rateio.codigo_conta_contabil IS 'conta contábil';
COMMENT ON COLUMN velqa_cst.grupo_rateio.metodo_rateio IS 'método de rateio';
COMMENT ON COLUMN velqa_cst.grupo_rateio.unidade_medida IS 'unidade de medida';
COMMENT ON COLUMN velqa_cst.grupo_rateio.ordem_calculo IS 'ordem de cálculo';
COMMENT ON COLUMN velqa_cst.grupo_rateio.situacao IS 'situação';
COMMENT ON COLUMN velqa_cst.grupo_rateio.percentual_distribuir IS 'percentual a distribuir';
COMMENT ON CONSTRAINT ck_grupo_rateio_metodo ON velqa_cst.grupo_rateio IS 'o método de rateio é DF (Distribuição Fixa) ou DM (Distribuição Mensal)';
COMMENT ON CONSTRAINT ck_grupo_rateio_unidade_medida ON velqa_cst.grupo_rateio IS 'a unidade de medida é P (Porcentagem) ou V (Valor)';
COMMENT ON CONSTRAINT ck_grupo_rateio_situacao ON velqa_cst.grupo_rateio IS 'a situação do grupo é P (Pendente) ou F (Fechado)';

CREATE TABLE velqa_cst.grupo_rateio_distribuicao (
    id_grupo_rateio_distribuicao  numeric(10) NOT NULL,
    id_grupo_rateio               numeric(10) NOT NULL,
    id_unidade                    numeric(6) NOT NULL,
    codigo_objeto_custo           numeric(10) NOT NULL,
    valor_distribuicao            numeric(17,4),
    CONSTRAINT pk_grupo_rateio_distribuicao PRIMARY KEY (id_grupo_rateio_distribuicao),
    CONSTRAINT uk_grupo_rateio_distribuicao UNIQUE (id_grupo_rateio, id_unidade, codigo_objeto_custo)
);
CREATE INDEX ix_grupo_rateio_distribuicao_objeto ON velqa_cst.grupo_rateio_distribuicao (codigo_objeto_custo);
COMMENT ON TABLE velqa_cst.grupo_rateio_distribuicao IS 'distribuição dos grupos de rateio';
COMMENT ON COLUMN velqa_cst.grupo_rateio_distribuicao.id_grupo_rateio IS 'grupo de rateio';
COMMENT ON COLUMN velqa_cst.grupo_rateio_distribuicao.id_unidade IS 'unidade';
COMMENT ON COLUMN velqa_cst.grupo_rateio_distribuicao.codigo_objeto_custo IS 'objeto de custo';
COMMENT ON COLUMN velqa_cst.grupo_rateio_distribuicao.valor_distribuicao IS 'percentual de distribuição';
COMMENT ON CONSTRAINT uk_grupo_rateio_distribuicao ON velqa_cst.grupo_rateio_distribuicao IS 'distribuição do grupo para esta unidade e objeto de custo';

-- Cost calculations run by the costing process of the ERP: one row per
-- calculation of a unit for one production day, generated and later closed.
CREATE TABLE velqa_cst.custeio (
    id_custeio          numeric(10) NOT NULL,
    id_unidade          numeric(6) NOT NULL,
    data_custeio        timestamp(0) NOT NULL,
    data_geracao        timestamp(0) NOT NULL,
    usuario_geracao     varchar(63) NOT NULL,
    data_fechamento     timestamp(0),
    usuario_fechamento  varchar(63),
    quantidade_kg       numeric(15,3) NOT NULL DEFAULT 0,
    custo_total         numeric(17,2) NOT NULL DEFAULT 0,
    CONSTRAINT pk_custeio PRIMARY KEY (id_custeio),
    CONSTRAINT ck_custeio_fechamento CHECK (data_fechamento >= data_geracao)
);
-- The counts of a period read the index alone (once the table is vacuumed).
CREATE INDEX ix_custeio_unidade_data ON velqa_cst.custeio (id_unidade, data_custeio) INCLUDE (data_fechamento);
COMMENT ON TABLE velqa_cst.custeio IS 'custeios calculados';
COMMENT ON COLUMN velqa_cst.custeio.id_unidade IS 'unidade';
COMMENT ON CONSTRAINT ck_custeio_fechamento ON velqa_cst.custeio IS 'o custeio não pode ser fechado antes de gerado';
