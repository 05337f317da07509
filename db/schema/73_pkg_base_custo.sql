-- Packages VELQA_CST.PKG_BASE_CUSTO (cost calculation counts, copy of a
-- period) and VELQA_CST.PKG_BASE_CUSTO_REFERENCIA (import of staged prices).
-- Date arguments are timestamptz so that any date or timestamp a client binds
-- is accepted; they are read as local dates of the session.

-- How many cost calculations of a unit fall between two days (both
-- included; no last day = no upper limit, no first day = no lower limit):
-- all generated ones and those already closed. A plain SQL function, so
-- that a statement listing many periods gets it inlined (a join on the
-- calculations' index, not a call per row).
CREATE FUNCTION velqa_cst.pkg_base_custo__quantidades_custeio(
        p_id_unidade numeric, p_data_inicial timestamptz, p_data_final timestamptz)
    RETURNS TABLE (gerados integer, fechados integer)
    LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer, count(c.data_fechamento)::integer
      FROM velqa_cst.custeio c
     WHERE c.id_unidade = p_id_unidade
       AND c.data_custeio >= coalesce(date_trunc('day', p_data_inicial::timestamp), '-infinity')
       AND c.data_custeio < coalesce(date_trunc('day', p_data_final::timestamp) + interval '1 day', 'infinity')
$$;

-- One of the two counts above: 'G' all generated ones, 'F' those already
-- closed.
CREATE FUNCTION velqa_cst.pkg_base_custo__qtde_custeio(
        p_id_unidade numeric, p_data_inicial timestamptz, p_data_final timestamptz, p_tipo text)
    RETURNS integer
    LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF p_tipo IS NULL OR p_tipo NOT IN ('G', 'F') THEN
        RAISE EXCEPTION 'Tipo de custeio inválido: % (use G para os gerados ou F para os fechados).', coalesce(p_tipo, 'vazio');
    END IF;
    RETURN (SELECT CASE p_tipo WHEN 'G' THEN q.gerados ELSE q.fechados END
              FROM velqa_cst.pkg_base_custo__quantidades_custeio(p_id_unidade, p_data_inicial, p_data_final) q);
END
$$;

-- Starts a new period on the given day, for the destination unit (the
-- source period's own unit when none is given): open (no end date), not
-- computed, with every rate of the source and copies of its production lines,
-- markets, product and family/group exceptions, ICMS credit by state and
-- reference prices, each row with a key from its sequence. The new period
-- must begin after every period the destination unit already has.
CREATE FUNCTION velqa_cst.pkg_base_custo__copia(
        p_id_base_custo numeric, p_data_inicial timestamptz, p_id_unidade numeric DEFAULT NULL) RETURNS void
    LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    periodo  velqa_cst.base_custo%ROWTYPE;
    vigente  velqa_cst.base_custo%ROWTYPE;
    inicio   timestamp := date_trunc('day', p_data_inicial::timestamp);
    origem   numeric;
    novo     numeric;
BEGIN
    IF inicio IS NULL THEN
        RAISE EXCEPTION 'Informe a data inicial do novo período de custeio.';
    END IF;
    SELECT * INTO periodo FROM velqa_cst.base_custo WHERE id_base_custo = p_id_base_custo;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O período de custeio % não existe; nada foi copiado.', p_id_base_custo;
    END IF;
    origem := periodo.id_unidade;
    IF p_id_unidade IS NOT NULL THEN
        IF NOT EXISTS (SELECT 1 FROM velqa_cst.unidade WHERE id_unidade = p_id_unidade) THEN
            RAISE EXCEPTION 'A unidade % não é uma unidade de custeio; nada foi copiado.', p_id_unidade;
        END IF;
        periodo.id_unidade := p_id_unidade;
    END IF;
    SELECT * INTO vigente
      FROM velqa_cst.base_custo
     WHERE id_unidade = periodo.id_unidade AND (data_final IS NULL OR data_final >= inicio)
     ORDER BY data_inicial
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'A unidade % já tem período de custeio em % ou depois (o período iniciado em %, %); o novo período não pode começar nessa data.',
            periodo.id_unidade, to_char(inicio, 'DD/MM/YYYY'), to_char(vigente.data_inicial, 'DD/MM/YYYY'),
            coalesce('encerrado em ' || to_char(vigente.data_final, 'DD/MM/YYYY'), 'ainda aberto');
    END IF;

    novo := nextval('velqa_cst.sq_base_custo');
    periodo.id_base_custo := novo;
    periodo.periodo := to_char(inicio, 'MM/YYYY');
    periodo.data_inicial := inicio;
    periodo.data_final := NULL;
    periodo.data_apuracao := NULL;
    periodo.usuario_apuracao := NULL;
    INSERT INTO velqa_cst.base_custo VALUES (periodo.*);

    INSERT INTO velqa_cst.base_custo_linha
           (id_base_custo_linha, id_base_custo, id_linha, mod_linha, cif_linha, dias_producao_linha, administrativo)
    SELECT nextval('velqa_cst.sq_base_custo_linha'), novo, bl.id_linha, bl.mod_linha, bl.cif_linha,
           bl.dias_producao_linha, bl.administrativo
      FROM velqa_cst.base_custo_linha bl
     WHERE bl.id_base_custo = p_id_base_custo
       -- production lines belong to a unit: another unit gets only its own
       AND (origem = periodo.id_unidade
            OR EXISTS (SELECT 1 FROM velqa_pcp.linha_producao lp
                        WHERE lp.id_linha_producao = bl.id_linha AND lp.codigo_empresa = periodo.id_unidade))
     ORDER BY bl.id_base_custo_linha;

    INSERT INTO velqa_cst.base_custo_mercado
           (id_mercado, id_base_custo, id_base_custo_mercado, icms, pis_cofins, outros_tributos, frete,
            seguro_carga, despesa_exportacao, processo_exportacao, comissao)
    SELECT id_mercado, novo, nextval('velqa_cst.sq_base_custo_mercado'), icms, pis_cofins, outros_tributos, frete,
           seguro_carga, despesa_exportacao, processo_exportacao, comissao
      FROM velqa_cst.base_custo_mercado WHERE id_base_custo = p_id_base_custo
     ORDER BY id_base_custo_mercado;

    INSERT INTO velqa_cst.produto_mercado
           (id_produto_mercado, id_produto, id_mercado, icms_deb, icms_cre, comissao, pis_cofins, incluir_frete,
            incluir_administracao, id_ficha_tecnica, rendimento_padrao, outros_tributos, frete, id_base_custo,
            despesa_exportacao, processo_exportacao, mod, cif, administrativo, criterio_receita, criterio_rateio)
    SELECT nextval('velqa_cst.sq_produto_mercado'), id_produto, id_mercado, icms_deb, icms_cre, comissao, pis_cofins,
           incluir_frete, incluir_administracao, id_ficha_tecnica, rendimento_padrao, outros_tributos, frete, novo,
           despesa_exportacao, processo_exportacao, mod, cif, administrativo, criterio_receita, criterio_rateio
      FROM velqa_cst.produto_mercado WHERE id_base_custo = p_id_base_custo
     ORDER BY id_produto_mercado;

    INSERT INTO velqa_cst.base_custo_grupo
           (id_base_custo_grupo, id_base_custo, id_mercado, codigo_familia, codigo_grupo, icms_deb, icms_cre,
            pis_cofins, outros_tributos, frete, despesa_exportacao, processo_exportacao, comissao, mod, cif,
            administrativo, criterio_rateio, criterio_receita)
    SELECT nextval('velqa_cst.sq_base_custo_grupo'), novo, id_mercado, codigo_familia, codigo_grupo, icms_deb, icms_cre,
           pis_cofins, outros_tributos, frete, despesa_exportacao, processo_exportacao, comissao, mod, cif,
           administrativo, criterio_rateio, criterio_receita
      FROM velqa_cst.base_custo_grupo WHERE id_base_custo = p_id_base_custo
     ORDER BY id_base_custo_grupo;

    INSERT INTO velqa_cst.base_custo_uf (id_base_custo_uf, id_base_custo, uf, aproveitamento_credito)
    SELECT nextval('velqa_cst.sq_base_custo_uf'), novo, uf, aproveitamento_credito
      FROM velqa_cst.base_custo_uf WHERE id_base_custo = p_id_base_custo
     ORDER BY id_base_custo_uf;

    INSERT INTO velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)
    SELECT nextval('velqa_cst.sq_base_custo_referencia'), novo, id_produto, preco_unitario
      FROM velqa_cst.base_custo_referencia WHERE id_base_custo = p_id_base_custo
     ORDER BY id_base_custo_referencia;
END
$$;

-- The session's staged prices, one per product: the one staged last. Runs
-- with the owner's rights because it reads the base table behind the
-- session's view (the view does not show the staging order).
CREATE FUNCTION velqa_cst.base_custo_referencia_tmp_ultimos()
    RETURNS TABLE (id_produto numeric, preco_unitario numeric)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT DISTINCT ON (t.id_produto) t.id_produto, t.preco_unitario
      FROM velqa_cst.base_custo_referencia_tmp_dados t
     WHERE t.sessao = velqa.session_id()
     ORDER BY t.id_produto, t.ordem DESC
$$;

-- Moves the session's staged prices into the period's reference prices:
-- 'A' updates the prices of products the period already has and adds the
-- others; 'S' replaces the period's prices by the staged ones. The period row
-- is locked meanwhile, so two imports into one period run one after the other.
CREATE FUNCTION velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia(
        p_operacao text, p_id_base_custo numeric) RETURNS void
    LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    IF p_operacao IS NULL OR p_operacao NOT IN ('A', 'S') THEN
        RAISE EXCEPTION 'Operação de importação inválida: % (use A para atualizar ou S para sobrepor).',
                        coalesce(p_operacao, 'vazia');
    END IF;
    PERFORM FROM velqa_cst.base_custo WHERE id_base_custo = p_id_base_custo FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'O período de custeio % não existe; nenhum preço foi importado.', p_id_base_custo;
    END IF;

    IF p_operacao = 'S' THEN
        DELETE FROM velqa_cst.base_custo_referencia WHERE id_base_custo = p_id_base_custo;
    END IF;
    INSERT INTO velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)
    SELECT nextval('velqa_cst.sq_base_custo_referencia'), p_id_base_custo, u.id_produto, u.preco_unitario
      FROM velqa_cst.base_custo_referencia_tmp_ultimos() u
    ON CONFLICT ON CONSTRAINT uk_base_custo_referencia
       DO UPDATE SET preco_unitario = excluded.preco_unitario;
END
$$;
