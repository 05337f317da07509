-- Schema velqa: configuration, permissions and the per-session tables.

CREATE TABLE velqa.config_velqa (
    id_config       numeric(1) NOT NULL DEFAULT 1,
    nome_sistema    varchar(60) NOT NULL,
    versao          varchar(20) NOT NULL,
    CONSTRAINT pk_config_velqa PRIMARY KEY (id_config),
    CONSTRAINT ck_config_velqa_uma_linha CHECK (id_config = 1)
);
COMMENT ON TABLE velqa.config_velqa IS 'configuração do sistema';
COMMENT ON CONSTRAINT ck_config_velqa_uma_linha ON velqa.config_velqa IS 'a configuração do sistema tem uma única linha';
INSERT INTO velqa.config_velqa (nome_sistema, versao) VALUES ('VELQA - Sistemas Corporativos', '5.0');

-- What a database login may not do in the list windows; a login without a
-- row may do everything.
CREATE TABLE velqa.usuario_permissao (
    usuario     varchar(63) NOT NULL,
    no_insert   numeric(1),
    no_update   numeric(1),
    no_delete   numeric(1),
    CONSTRAINT pk_usuario_permissao PRIMARY KEY (usuario),
    CONSTRAINT ck_usuario_permissao_flags CHECK (no_insert IN (0, 1) AND no_update IN (0, 1) AND no_delete IN (0, 1))
);
COMMENT ON TABLE velqa.usuario_permissao IS 'permissões dos usuários';
COMMENT ON COLUMN velqa.usuario_permissao.usuario IS 'usuário do banco';
COMMENT ON CONSTRAINT ck_usuario_permissao_flags ON velqa.usuario_permissao IS 'as restrições de inclusão, alteração e exclusão valem 0 ou 1';

-- Session identity. A backend's process id together with its start time names
-- one database session; a process id that the server reuses later belongs to a
-- new session. Reading the start time costs tens of microseconds, too much for
-- a column default of bulk inserts, so the value is kept in the session
-- setting velqa.sessao, trusted only while it carries this backend's process
-- id (no other live session has it).
CREATE FUNCTION velqa.sessao_de(pid integer, inicio timestamptz) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN pid::text || '.' || (extract(epoch FROM inicio) * 1000000)::bigint::text;

CREATE FUNCTION velqa.session_id() RETURNS text
    LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
DECLARE
    sessao text := current_setting('velqa.sessao', true);
BEGIN
    IF sessao IS NULL OR split_part(sessao, '.', 1) <> pg_backend_pid()::text THEN
        SELECT velqa.sessao_de(a.pid, a.backend_start) INTO sessao
          FROM pg_stat_get_activity(pg_backend_pid()) a;
        PERFORM set_config('velqa.sessao', sessao, false);
    END IF;
    RETURN sessao;
END
$$;
COMMENT ON FUNCTION velqa.session_id() IS 'identificação da sessão de banco corrente';

-- Sessions that have written rows into a session-private table. The first
-- write of a session registers it and removes what sessions that have ended
-- left behind, so those rows do not pile up.
CREATE TABLE velqa.sessao_registrada (
    sessao  text NOT NULL,
    CONSTRAINT pk_sessao_registrada PRIMARY KEY (sessao)
);

-- Session-private tables: a base table with a session column that defaults to
-- the writing session, and a view under the name the module uses that shows
-- and changes only the rows of the session reading it. The views are security
-- barriers, so no function in a caller's condition sees another session's rows.
CREATE TABLE velqa.velqa_session_dados (
    sessao  text NOT NULL DEFAULT velqa.session_id(),
    name    varchar(100) NOT NULL,
    c_value varchar(2000),
    n_value numeric
);
CREATE INDEX ix_velqa_session_dados_sessao ON velqa.velqa_session_dados (sessao);

CREATE VIEW velqa.velqa_session WITH (security_barrier) AS
    SELECT name, c_value, n_value
      FROM velqa.velqa_session_dados
     WHERE sessao = velqa.session_id();
COMMENT ON VIEW velqa.velqa_session IS 'parâmetros da sessão';
COMMENT ON COLUMN velqa.velqa_session.name IS 'nome do parâmetro da sessão';

-- Statement trigger of every session-private base table (the other two live
-- in velqa_cst and velqa_fis).
CREATE FUNCTION velqa.registra_sessao() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    atual      text := velqa.session_id();
    encerradas text[];
BEGIN
    IF EXISTS (SELECT FROM velqa.sessao_registrada WHERE sessao = atual) THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(r.sessao) INTO encerradas
      FROM velqa.sessao_registrada r
     WHERE NOT EXISTS (SELECT FROM pg_stat_get_activity(NULL) a
                        WHERE velqa.sessao_de(a.pid, a.backend_start) = r.sessao);
    IF encerradas IS NOT NULL THEN
        DELETE FROM velqa.velqa_session_dados WHERE sessao = ANY (encerradas);
        DELETE FROM velqa_cst.base_custo_referencia_tmp_dados WHERE sessao = ANY (encerradas);
        DELETE FROM velqa_fis.inconsistencia_contabilizacao_dados WHERE sessao = ANY (encerradas);
        DELETE FROM velqa.sessao_registrada WHERE sessao = ANY (encerradas);
    END IF;
    INSERT INTO velqa.sessao_registrada VALUES (atual) ON CONFLICT DO NOTHING;
    RETURN NULL;
END
$$;

CREATE TRIGGER tg_velqa_session_dados_sessao AFTER INSERT ON velqa.velqa_session_dados
    FOR EACH STATEMENT EXECUTE FUNCTION velqa.registra_sessao();
