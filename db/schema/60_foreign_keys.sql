-- Foreign keys, all in one place. Two rules:
--   * rows that belong to another row go with it (ON DELETE CASCADE): the
--     detail rows of a costing period, the distribution of an allocation
--     group, the rates of an ICMS group, the general parameters of a unit,
--     the entries of an accounting document;
--   * a row that other data refers to cannot be deleted (NO ACTION, the
--     default): the database refuses with a foreign-key error, which
--     velqa.pkg_erro__mensagem_erro turns into a message naming both tables
--     by their comments.

-- Company structure and chart of accounts
ALTER TABLE velqa_fis.filial
    ADD CONSTRAINT fk_filial_empresa FOREIGN KEY (codigo_empresa) REFERENCES velqa_fis.empresa,
    ADD CONSTRAINT fk_filial_empresa_filial FOREIGN KEY (codigo_empresa_filial) REFERENCES velqa_fis.empresa;
ALTER TABLE velqa_fis.conta_contabil
    ADD CONSTRAINT fk_conta_contabil_empresa FOREIGN KEY (codigo_empresa) REFERENCES velqa_fis.empresa,
    ADD CONSTRAINT fk_conta_contabil_resultado FOREIGN KEY (codigo_conta_resultado) REFERENCES velqa_fis.conta_contabil,
    ADD CONSTRAINT fk_conta_contabil_destino FOREIGN KEY (codigo_conta_destino) REFERENCES velqa_fis.conta_contabil,
    ADD CONSTRAINT fk_conta_contabil_grupo_empenho FOREIGN KEY (codigo_grupo_empenho) REFERENCES velqa_ger.grupo_empenho,
    ADD CONSTRAINT fk_conta_contabil_referencial FOREIGN KEY (id_plano_contas_referencial) REFERENCES velqa_fis.plano_contas_referencial;
ALTER TABLE velqa_fis.documento_contabil
    ADD CONSTRAINT fk_documento_contabil_empresa FOREIGN KEY (codigo_empresa) REFERENCES velqa_fis.empresa;
ALTER TABLE velqa_fis.lancamento_contabil
    ADD CONSTRAINT fk_lancamento_contabil_documento FOREIGN KEY (codigo_empresa, chave)
        REFERENCES velqa_fis.documento_contabil ON DELETE CASCADE,
    ADD CONSTRAINT fk_lancamento_contabil_conta FOREIGN KEY (codigo_conta_contabil) REFERENCES velqa_fis.conta_contabil;
CREATE INDEX ix_conta_contabil_resultado ON velqa_fis.conta_contabil (codigo_conta_resultado);
CREATE INDEX ix_conta_contabil_destino ON velqa_fis.conta_contabil (codigo_conta_destino);

-- Cost objects, products and production
ALTER TABLE velqa_ger.objeto_custo
    ADD CONSTRAINT fk_objeto_custo_grupo_rateio FOREIGN KEY (id_grupo_rateio) REFERENCES velqa_cst.grupo_rateio;
ALTER TABLE velqa_mat.grupo
    ADD CONSTRAINT fk_mat_grupo_familia FOREIGN KEY (codigo_familia) REFERENCES velqa_mat.familia;
ALTER TABLE velqa_pcp.grupo
    ADD CONSTRAINT fk_pcp_grupo_familia FOREIGN KEY (id_familia) REFERENCES velqa_pcp.familia;
ALTER TABLE velqa_pcp.linha_producao
    ADD CONSTRAINT fk_linha_producao_empresa FOREIGN KEY (codigo_empresa) REFERENCES velqa_fis.empresa,
    ADD CONSTRAINT fk_linha_producao_objeto_custo FOREIGN KEY (codigo_objeto_custo) REFERENCES velqa_ger.objeto_custo;
ALTER TABLE velqa_ven.item_grupo_icms
    ADD CONSTRAINT fk_item_grupo_icms_grupo FOREIGN KEY (sequencial_grupo_icms) REFERENCES velqa_ven.grupo_icms ON DELETE CASCADE,
    ADD CONSTRAINT fk_item_grupo_icms_destino FOREIGN KEY (destino) REFERENCES velqa_fis.regiao_uf,
    ADD CONSTRAINT fk_item_grupo_icms_categoria FOREIGN KEY (sequencial_categoria_pedido) REFERENCES velqa_ven.categoria_pedido;
ALTER TABLE velqa_ven.produto
    ADD CONSTRAINT fk_produto_grupo FOREIGN KEY (id_grupo) REFERENCES velqa_pcp.grupo,
    ADD CONSTRAINT fk_produto_familia FOREIGN KEY (codigo_familia) REFERENCES velqa_mat.familia,
    ADD CONSTRAINT fk_produto_familia_grupo FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES velqa_mat.grupo,
    ADD CONSTRAINT fk_produto_grupo_icms FOREIGN KEY (sequencial_grupo_icms) REFERENCES velqa_ven.grupo_icms;

-- Costing master data
ALTER TABLE velqa_cst.unidade
    ADD CONSTRAINT fk_unidade_empresa FOREIGN KEY (id_unidade) REFERENCES velqa_fis.empresa;
ALTER TABLE velqa_cst.parametros
    ADD CONSTRAINT fk_parametros_unidade FOREIGN KEY (id_unidade) REFERENCES velqa_cst.unidade ON DELETE CASCADE,
    ADD CONSTRAINT fk_parametros_produto_sebo FOREIGN KEY (id_produto_sebo) REFERENCES velqa_ven.produto,
    ADD CONSTRAINT fk_parametros_produto_osso FOREIGN KEY (id_produto_osso) REFERENCES velqa_ven.produto;
ALTER TABLE velqa_cst.linha_industrial
    ADD CONSTRAINT fk_linha_industrial_linha FOREIGN KEY (id_linha) REFERENCES velqa_pcp.linha_producao;
ALTER TABLE velqa_cst.custeio
    ADD CONSTRAINT fk_custeio_unidade FOREIGN KEY (id_unidade) REFERENCES velqa_cst.unidade;

-- A costing period and what belongs to it
ALTER TABLE velqa_cst.base_custo
    ADD CONSTRAINT fk_base_custo_unidade FOREIGN KEY (id_unidade) REFERENCES velqa_cst.unidade,
    ADD CONSTRAINT fk_base_custo_unidade_abate FOREIGN KEY (id_unidade_abate) REFERENCES velqa_cst.unidade;
ALTER TABLE velqa_cst.base_custo_linha
    ADD CONSTRAINT fk_base_custo_linha_periodo FOREIGN KEY (id_base_custo) REFERENCES velqa_cst.base_custo ON DELETE CASCADE,
    ADD CONSTRAINT fk_base_custo_linha_linha FOREIGN KEY (id_linha) REFERENCES velqa_cst.linha_industrial;
ALTER TABLE velqa_cst.base_custo_mercado
    ADD CONSTRAINT fk_base_custo_mercado_periodo FOREIGN KEY (id_base_custo) REFERENCES velqa_cst.base_custo ON DELETE CASCADE,
    ADD CONSTRAINT fk_base_custo_mercado_mercado FOREIGN KEY (id_mercado) REFERENCES velqa_cst.mercado;
ALTER TABLE velqa_cst.produto_mercado
    ADD CONSTRAINT fk_produto_mercado_periodo FOREIGN KEY (id_base_custo) REFERENCES velqa_cst.base_custo ON DELETE CASCADE,
    ADD CONSTRAINT fk_produto_mercado_mercado FOREIGN KEY (id_mercado) REFERENCES velqa_cst.mercado,
    ADD CONSTRAINT fk_produto_mercado_produto FOREIGN KEY (id_produto) REFERENCES velqa_ven.produto;
ALTER TABLE velqa_cst.base_custo_grupo
    ADD CONSTRAINT fk_base_custo_grupo_periodo FOREIGN KEY (id_base_custo) REFERENCES velqa_cst.base_custo ON DELETE CASCADE,
    ADD CONSTRAINT fk_base_custo_grupo_mercado FOREIGN KEY (id_mercado) REFERENCES velqa_cst.mercado,
    ADD CONSTRAINT fk_base_custo_grupo_familia FOREIGN KEY (codigo_familia) REFERENCES velqa_mat.familia,
    ADD CONSTRAINT fk_base_custo_grupo_grupo FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES velqa_mat.grupo;
ALTER TABLE velqa_cst.base_custo_uf
    ADD CONSTRAINT fk_base_custo_uf_periodo FOREIGN KEY (id_base_custo) REFERENCES velqa_cst.base_custo ON DELETE CASCADE;
ALTER TABLE velqa_cst.base_custo_referencia
    ADD CONSTRAINT fk_base_custo_referencia_periodo FOREIGN KEY (id_base_custo) REFERENCES velqa_cst.base_custo ON DELETE CASCADE,
    ADD CONSTRAINT fk_base_custo_referencia_produto FOREIGN KEY (id_produto) REFERENCES velqa_ven.produto;
CREATE INDEX ix_base_custo_mercado_mercado ON velqa_cst.base_custo_mercado (id_mercado);
CREATE INDEX ix_produto_mercado_produto ON velqa_cst.produto_mercado (id_produto);
CREATE INDEX ix_base_custo_referencia_produto ON velqa_cst.base_custo_referencia (id_produto);

-- An allocation group and its distribution
ALTER TABLE velqa_cst.grupo_rateio
    ADD CONSTRAINT fk_grupo_rateio_conta FOREIGN KEY (codigo_conta_contabil) REFERENCES velqa_fis.conta_contabil;
ALTER TABLE velqa_cst.grupo_rateio_distribuicao
    ADD CONSTRAINT fk_grupo_rateio_distribuicao_grupo FOREIGN KEY (id_grupo_rateio) REFERENCES velqa_cst.grupo_rateio ON DELETE CASCADE,
    ADD CONSTRAINT fk_grupo_rateio_distribuicao_unidade FOREIGN KEY (id_unidade) REFERENCES velqa_cst.unidade,
    ADD CONSTRAINT fk_grupo_rateio_distribuicao_objeto FOREIGN KEY (codigo_objeto_custo) REFERENCES velqa_ger.objeto_custo;
CREATE INDEX ix_grupo_rateio_conta ON velqa_cst.grupo_rateio (codigo_conta_contabil);
