-- Chart-of-accounts and cost-object trees (VELQA_FIS.PKG_CONTA_CONTABIL,
-- VELQA_GER.PKG_OBJETO_CUSTO) and the online accounting
-- (VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL).

-- Level of a classification: "3" is level 1, "3.1" level 2, "3.1.01" level 3.
-- An empty classification has level 0.
CREATE FUNCTION velqa_fis.pkg_conta_contabil__nivel(p_classificacao text) RETURNS integer
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN coalesce(cardinality(string_to_array(nullif(trim(both '. ' FROM p_classificacao), ''), '.')), 0);

-- 1 when another account of the same company continues the classification
-- (a synthetic account), else 0 (an analytical account, or no such account).
CREATE FUNCTION velqa_fis.pkg_conta_contabil__possui_filhos(p_codigo_conta_contabil numeric) RETURNS integer
    LANGUAGE sql STABLE
    RETURN (SELECT count(*)::integer
              FROM velqa_fis.conta_contabil c
             WHERE c.codigo_conta_contabil = p_codigo_conta_contabil
               AND EXISTS (SELECT FROM velqa_fis.conta_contabil f
                            WHERE f.codigo_empresa = c.codigo_empresa
                              AND f.classificacao > c.classificacao || '.'
                              AND f.classificacao < c.classificacao || '/'));

CREATE FUNCTION velqa_ger.pkg_objeto_custo__possui_filhos(p_codigo_objeto_custo numeric) RETURNS integer
    LANGUAGE sql STABLE
    RETURN (SELECT count(*)::integer
              FROM velqa_ger.objeto_custo o
             WHERE o.codigo_objeto_custo = p_codigo_objeto_custo
               AND EXISTS (SELECT FROM velqa_ger.objeto_custo f
                            WHERE f.classificacao > o.classificacao || '.'
                              AND f.classificacao < o.classificacao || '/'));

-- Online accounting. Companies with contabilizacao_online = 1 have their
-- open accounting documents checked whenever costing data that feeds them
-- changes: the cost nature of an account the documents post to, or the end of
-- a costing period of the company. Inconsistent documents refuse the change
-- with an error containing CTB_ONLINE.
--
-- The refused statement's transaction is rolled back, rows and all, so the
-- pending state that survives it is a session-level shared advisory lock on
-- (74820, company), taken once per company: it marks the company whose
-- documents are inconsistent. Shared locks never make another session wait.
-- grava_inconsistencia records the inconsistencies of every marked company
-- of the session; zera_inconsistencia releases the marks.

-- What is wrong with the open documents of a company, optionally only those
-- posting to one account or dated within a span.
CREATE FUNCTION velqa_fis.pkg_inconsistencia_contabil__verifica(
        p_codigo_empresa numeric,
        p_codigo_conta_contabil numeric DEFAULT NULL,
        p_data_inicial timestamp DEFAULT NULL,
        p_data_final timestamp DEFAULT NULL)
    RETURNS TABLE (codigo_empresa numeric, data timestamp, chave numeric, especie varchar,
                   documento varchar, descricao_erro varchar)
    LANGUAGE sql STABLE AS $$
    WITH documentos AS (
        SELECT d.*
          FROM velqa_fis.documento_contabil d
         WHERE d.codigo_empresa = p_codigo_empresa
           AND d.situacao = 'A'
           AND (p_data_inicial IS NULL OR d.data >= p_data_inicial)
           AND (p_data_final IS NULL OR d.data < p_data_final + interval '1 day')
           AND (p_codigo_conta_contabil IS NULL
                OR EXISTS (SELECT FROM velqa_fis.lancamento_contabil l
                            WHERE l.codigo_empresa = d.codigo_empresa AND l.chave = d.chave
                              AND l.codigo_conta_contabil = p_codigo_conta_contabil))
    )
    SELECT d.codigo_empresa, d.data, d.chave, d.especie, d.documento,
           format('Documento desbalanceado: débitos de R$ %s e créditos de R$ %s.',
                  to_char(s.debito, 'FM999G999G999G990D00'), to_char(s.credito, 'FM999G999G999G990D00'))::varchar
      FROM documentos d
      JOIN LATERAL (SELECT coalesce(sum(l.valor) FILTER (WHERE l.debito_credito = 'D'), 0) AS debito,
                           coalesce(sum(l.valor) FILTER (WHERE l.debito_credito = 'C'), 0) AS credito
                      FROM velqa_fis.lancamento_contabil l
                     WHERE l.codigo_empresa = d.codigo_empresa AND l.chave = d.chave) s ON s.debito <> s.credito
    UNION ALL
    SELECT d.codigo_empresa, d.data, d.chave, d.especie, d.documento,
           format('Lançamento %s na conta %s - %s, que %s.', l.sequencia, c.classificacao, c.descricao,
                  CASE WHEN c.ativa <> 1 THEN 'está inativa'
                       ELSE 'é sintética: lance numa conta analítica' END)::varchar
      FROM documentos d
      JOIN velqa_fis.lancamento_contabil l ON l.codigo_empresa = d.codigo_empresa AND l.chave = d.chave
      JOIN velqa_fis.conta_contabil c ON c.codigo_conta_contabil = l.codigo_conta_contabil
     WHERE c.ativa <> 1 OR velqa_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 1
$$;

-- Companies the session has pending inconsistencies for.
CREATE FUNCTION velqa_fis.pkg_inconsistencia_contabil__pendentes() RETURNS SETOF numeric
    LANGUAGE sql STABLE
    BEGIN ATOMIC
        SELECT objid::bigint::numeric
          FROM pg_locks
         WHERE locktype = 'advisory' AND pid = pg_backend_pid()
           AND classid = 74820 AND objsubid = 2 AND granted;
    END;

-- Refuses the change when the company's documents (within the given scope)
-- are inconsistent, leaving the company marked as pending.
CREATE FUNCTION velqa_fis.pkg_inconsistencia_contabil__valida(
        p_codigo_empresa numeric, p_alteracao text,
        p_codigo_conta_contabil numeric DEFAULT NULL,
        p_data_inicial timestamp DEFAULT NULL,
        p_data_final timestamp DEFAULT NULL) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    quantidade integer;
BEGIN
    IF NOT EXISTS (SELECT FROM velqa_fis.empresa
                    WHERE codigo_empresa = p_codigo_empresa AND contabilizacao_online = 1) THEN
        RETURN;
    END IF;
    SELECT count(*) INTO quantidade
      FROM velqa_fis.pkg_inconsistencia_contabil__verifica(p_codigo_empresa, p_codigo_conta_contabil,
                                                           p_data_inicial, p_data_final);
    IF quantidade > 0 THEN
        IF p_codigo_empresa NOT IN (SELECT velqa_fis.pkg_inconsistencia_contabil__pendentes()) THEN
            PERFORM pg_advisory_lock_shared(74820, p_codigo_empresa::integer);
        END IF;
        RAISE EXCEPTION 'CTB_ONLINE: a contabilização on-line da empresa % encontrou % inconsistência(s) nos documentos contábeis em aberto; % não foi gravada.',
                        p_codigo_empresa, quantidade, p_alteracao
              USING HINT = 'Corrija os documentos contábeis e repita a operação.';
    END IF;
END
$$;

CREATE FUNCTION velqa_fis.tg_conta_contabil_natureza() RETURNS trigger
    LANGUAGE plpgsql AS $$
DECLARE
    empresa numeric;
BEGIN
    FOR empresa IN SELECT DISTINCT l.codigo_empresa
                     FROM velqa_fis.lancamento_contabil l
                    WHERE l.codigo_conta_contabil = NEW.codigo_conta_contabil
                    ORDER BY 1
    LOOP
        PERFORM velqa_fis.pkg_inconsistencia_contabil__valida(
            empresa, format('a natureza de custo da conta %s', NEW.classificacao), NEW.codigo_conta_contabil);
    END LOOP;
    RETURN NEW;
END
$$;

CREATE TRIGGER tg_conta_contabil_natureza BEFORE UPDATE OF natureza_custo ON velqa_fis.conta_contabil
    FOR EACH ROW WHEN (OLD.natureza_custo IS DISTINCT FROM NEW.natureza_custo)
    EXECUTE FUNCTION velqa_fis.tg_conta_contabil_natureza();

CREATE FUNCTION velqa_cst.tg_base_custo_contabil() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM velqa_fis.pkg_inconsistencia_contabil__valida(
        NEW.id_unidade, format('a data final do período %s', coalesce(NEW.periodo, NEW.id_base_custo::text)),
        NULL, NEW.data_inicial, NEW.data_final);
    RETURN NEW;
END
$$;

CREATE TRIGGER tg_base_custo_contabil BEFORE UPDATE OF data_final ON velqa_cst.base_custo
    FOR EACH ROW WHEN (NEW.data_final IS NOT NULL AND OLD.data_final IS DISTINCT FROM NEW.data_final)
    EXECUTE FUNCTION velqa_cst.tg_base_custo_contabil();

-- Records, for the session, the inconsistencies of every company it has
-- pending, replacing what it recorded before.
CREATE FUNCTION velqa_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
    LANGUAGE sql VOLATILE
    BEGIN ATOMIC
        DELETE FROM velqa_fis.inconsistencia_contabilizacao;
        INSERT INTO velqa_fis.inconsistencia_contabilizacao
               (codigo_empresa, data, chave, especie, documento, descricao_erro)
        SELECT i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro
          FROM velqa_fis.pkg_inconsistencia_contabil__pendentes() p,
               velqa_fis.pkg_inconsistencia_contabil__verifica(p) i
         ORDER BY i.codigo_empresa, i.data, i.chave;
    END;

-- Ends the session's pending state.
CREATE FUNCTION velqa_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
    LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    empresa numeric;
BEGIN
    FOR empresa IN SELECT velqa_fis.pkg_inconsistencia_contabil__pendentes() LOOP
        PERFORM pg_advisory_unlock_shared(74820, empresa::integer);
    END LOOP;
END
$$;
