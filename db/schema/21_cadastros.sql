-- Master data of the other ERP modules that costing reads: cost objects
-- (velqa_ger), material families and groups (velqa_mat), production lines and
-- product groups (velqa_pcp), products and ICMS rates (velqa_ven).

CREATE TABLE velqa_ger.grupo_empenho (
    codigo_grupo_empenho  numeric(6) NOT NULL,
    descricao             varchar(60) NOT NULL,
    CONSTRAINT pk_grupo_empenho PRIMARY KEY (codigo_grupo_empenho)
);
COMMENT ON TABLE velqa_ger.grupo_empenho IS 'grupos de empenho';

-- Cost objects form a tree by classification, like the chart of accounts.
CREATE TABLE velqa_ger.objeto_custo (
    codigo_objeto_custo  numeric(10) NOT NULL,
    descricao            varchar(100) NOT NULL,
    classificacao        varchar(30) COLLATE "C" NOT NULL,
    tipo_custo           varchar(1),
    id_grupo_rateio      numeric(10),
    ativo                numeric(1) NOT NULL DEFAULT 1,
    CONSTRAINT pk_objeto_custo PRIMARY KEY (codigo_objeto_custo),
    CONSTRAINT uk_objeto_custo_classificacao UNIQUE (classificacao),
    CONSTRAINT ck_objeto_custo_tipo CHECK (tipo_custo IN ('C', 'D')),
    CONSTRAINT ck_objeto_custo_ativo CHECK (ativo IN (0, 1))
);
CREATE INDEX ix_objeto_custo_grupo_rateio ON velqa_ger.objeto_custo (id_grupo_rateio);
COMMENT ON TABLE velqa_ger.objeto_custo IS 'objetos de custo';
COMMENT ON COLUMN velqa_ger.objeto_custo.codigo_objeto_custo IS 'objeto de custo';
COMMENT ON COLUMN velqa_ger.objeto_custo.descricao IS 'descrição do objeto de custo';
COMMENT ON COLUMN velqa_ger.objeto_custo.classificacao IS 'classificação do objeto de custo';
COMMENT ON COLUMN velqa_ger.objeto_custo.tipo_custo IS 'tipo de custo';
COMMENT ON COLUMN velqa_ger.objeto_custo.id_grupo_rateio IS 'grupo de rateio';
COMMENT ON CONSTRAINT uk_objeto_custo_classificacao ON velqa_ger.objeto_custo IS 'classificação de objeto de custo';
COMMENT ON CONSTRAINT ck_objeto_custo_tipo ON velqa_ger.objeto_custo IS 'o tipo de custo é C (Custo) ou D (Despesas)';
COMMENT ON CONSTRAINT ck_objeto_custo_ativo ON velqa_ger.objeto_custo IS 'a situação do objeto de custo vale 0 (inativo) ou 1 (ativo)';

CREATE TABLE velqa_mat.familia (
    codigo_familia  numeric(6) NOT NULL,
    nome            varchar(60) NOT NULL,
    CONSTRAINT pk_mat_familia PRIMARY KEY (codigo_familia)
);
COMMENT ON TABLE velqa_mat.familia IS 'famílias de materiais';
COMMENT ON COLUMN velqa_mat.familia.codigo_familia IS 'família';

CREATE TABLE velqa_mat.grupo (
    codigo_familia  numeric(6) NOT NULL,
    codigo_grupo    numeric(6) NOT NULL,
    nome            varchar(60) NOT NULL,
    CONSTRAINT pk_mat_grupo PRIMARY KEY (codigo_familia, codigo_grupo)
);
COMMENT ON TABLE velqa_mat.grupo IS 'grupos de materiais';
COMMENT ON COLUMN velqa_mat.grupo.codigo_grupo IS 'grupo';

CREATE TABLE velqa_pcp.familia (
    id_familia  numeric(6) NOT NULL,
    descricao   varchar(60) NOT NULL,
    CONSTRAINT pk_pcp_familia PRIMARY KEY (id_familia)
);
COMMENT ON TABLE velqa_pcp.familia IS 'famílias de produtos';

CREATE TABLE velqa_pcp.grupo (
    id_grupo    numeric(6) NOT NULL,
    descricao   varchar(60) NOT NULL,
    id_familia  numeric(6),
    CONSTRAINT pk_pcp_grupo PRIMARY KEY (id_grupo)
);
COMMENT ON TABLE velqa_pcp.grupo IS 'grupos de produtos';
COMMENT ON COLUMN velqa_pcp.grupo.id_familia IS 'família do grupo';

CREATE TABLE velqa_pcp.linha_producao (
    id_linha_producao    numeric(6) NOT NULL,
    descricao            varchar(60) NOT NULL,
    codigo_empresa       numeric(6) NOT NULL,
    codigo_objeto_custo  numeric(10),
    CONSTRAINT pk_linha_producao PRIMARY KEY (id_linha_producao)
);
CREATE INDEX ix_linha_producao_empresa ON velqa_pcp.linha_producao (codigo_empresa);
CREATE INDEX ix_linha_producao_objeto_custo ON velqa_pcp.linha_producao (codigo_objeto_custo);
COMMENT ON TABLE velqa_pcp.linha_producao IS 'linhas de produção';
COMMENT ON COLUMN velqa_pcp.linha_producao.id_linha_producao IS 'linha de produção';
COMMENT ON COLUMN velqa_pcp.linha_producao.codigo_empresa IS 'unidade da linha';
COMMENT ON COLUMN velqa_pcp.linha_producao.codigo_objeto_custo IS 'objeto de custo da linha';

CREATE TABLE velqa_ven.grupo_icms (
    sequencial_grupo_icms  numeric(6) NOT NULL,
    descricao              varchar(60) NOT NULL,
    CONSTRAINT pk_grupo_icms PRIMARY KEY (sequencial_grupo_icms)
);
COMMENT ON TABLE velqa_ven.grupo_icms IS 'grupos de ICMS';
COMMENT ON COLUMN velqa_ven.grupo_icms.sequencial_grupo_icms IS 'grupo de ICMS';

CREATE TABLE velqa_ven.categoria_pedido (
    sequencial_categoria_pedido  numeric(6) NOT NULL,
    descricao                    varchar(60) NOT NULL,
    ativa                        numeric(1) NOT NULL DEFAULT 1,
    CONSTRAINT pk_categoria_pedido PRIMARY KEY (sequencial_categoria_pedido),
    CONSTRAINT ck_categoria_pedido_ativa CHECK (ativa IN (0, 1))
);
COMMENT ON TABLE velqa_ven.categoria_pedido IS 'categorias de pedido';
COMMENT ON COLUMN velqa_ven.categoria_pedido.sequencial_categoria_pedido IS 'categoria de pedido';

-- ICMS rate of an ICMS group for a destination and an order category.
CREATE TABLE velqa_ven.item_grupo_icms (
    sequencial_grupo_icms        numeric(6) NOT NULL,
    destino                      varchar(5) NOT NULL,
    sequencial_categoria_pedido  numeric(6) NOT NULL,
    aliquota                     numeric(7,4) NOT NULL,
    CONSTRAINT pk_item_grupo_icms PRIMARY KEY (sequencial_grupo_icms, destino, sequencial_categoria_pedido),
    CONSTRAINT ck_item_grupo_icms_aliquota CHECK (aliquota BETWEEN 0 AND 100)
);
CREATE INDEX ix_item_grupo_icms_destino ON velqa_ven.item_grupo_icms (destino, sequencial_categoria_pedido);
COMMENT ON TABLE velqa_ven.item_grupo_icms IS 'alíquotas de ICMS por destino';
COMMENT ON COLUMN velqa_ven.item_grupo_icms.destino IS 'destino';
COMMENT ON CONSTRAINT pk_item_grupo_icms ON velqa_ven.item_grupo_icms IS 'alíquota para o grupo, destino e categoria';
COMMENT ON CONSTRAINT ck_item_grupo_icms_aliquota ON velqa_ven.item_grupo_icms IS 'a alíquota de ICMS fica entre 0 e 100%';

-- Products. codigo_produto is the code users type; sequencial_produto the key
-- other tables use. A product belongs to a production group (velqa_pcp) and
-- to a material family and group (velqa_mat). ativo: 'D' available for sale,
-- 'S' suspended, 'I' inactive.
CREATE TABLE velqa_ven.produto (
    sequencial_produto     numeric(10) NOT NULL,
    codigo_produto         varchar(20) NOT NULL,
    descricao              varchar(100) NOT NULL,
    id_grupo               numeric(6),
    codigo_familia         numeric(6),
    codigo_grupo           numeric(6),
    sequencial_grupo_icms  numeric(6),
    unidade_medida         varchar(3) NOT NULL DEFAULT 'KG',
    ativo                  varchar(1) NOT NULL DEFAULT 'D',
    CONSTRAINT pk_produto PRIMARY KEY (sequencial_produto),
    CONSTRAINT uk_produto_codigo UNIQUE (codigo_produto),
    CONSTRAINT ck_produto_ativo CHECK (ativo IN ('D', 'S', 'I'))
);
CREATE INDEX ix_produto_grupo_icms ON velqa_ven.produto (sequencial_grupo_icms);
CREATE INDEX ix_produto_familia_grupo ON velqa_ven.produto (codigo_familia, codigo_grupo);
CREATE INDEX ix_produto_id_grupo ON velqa_ven.produto (id_grupo);
COMMENT ON TABLE velqa_ven.produto IS 'produtos';
COMMENT ON COLUMN velqa_ven.produto.sequencial_produto IS 'produto';
COMMENT ON COLUMN velqa_ven.produto.codigo_produto IS 'código do produto';
COMMENT ON COLUMN velqa_ven.produto.descricao IS 'descrição do produto';
COMMENT ON CONSTRAINT uk_produto_codigo ON velqa_ven.produto IS 'código de produto';
COMMENT ON CONSTRAINT ck_produto_ativo ON velqa_ven.produto IS 'a situação do produto é D (disponível), S (suspenso) ou I (inativo)';

CREATE VIEW velqa_ven.v_produto AS
    SELECT p.sequencial_produto, p.codigo_produto, p.descricao,
           p.codigo_familia, f.nome AS familia,
           p.codigo_grupo, g.nome AS grupo,
           p.sequencial_grupo_icms, p.unidade_medida, p.ativo
      FROM velqa_ven.produto p
      LEFT JOIN velqa_mat.familia f ON f.codigo_familia = p.codigo_familia
      LEFT JOIN velqa_mat.grupo g ON g.codigo_familia = p.codigo_familia AND g.codigo_grupo = p.codigo_grupo;
COMMENT ON VIEW velqa_ven.v_produto IS 'produtos com família e grupo';
