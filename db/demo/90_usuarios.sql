-- Demo logins: velqa_demo_total may do everything; velqa_demo_consulta may
-- only look (insert, update and delete refused in the list windows). Both
-- work through velqa_user. Their password is VELQA_DEMO_PASSWORD, set only
-- when given, as the SCRAM verifier load-db computes (VELQA_DEMO_VERIFIER).

DO $$
DECLARE
    usuario text;
BEGIN
    FOREACH usuario IN ARRAY ARRAY['velqa_demo_total', 'velqa_demo_consulta'] LOOP
        IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = usuario) THEN
            EXECUTE format('CREATE ROLE %I LOGIN', usuario);
        END IF;
        IF NOT pg_has_role(usuario, 'velqa_user', 'MEMBER') THEN
            EXECUTE format('GRANT velqa_user TO %I', usuario);
        END IF;
    END LOOP;
END
$$;

\getenv demo_verifier VELQA_DEMO_VERIFIER
\if :{?demo_verifier}
ALTER ROLE velqa_demo_total PASSWORD :'demo_verifier';
ALTER ROLE velqa_demo_consulta PASSWORD :'demo_verifier';
\endif

INSERT INTO velqa.usuario_permissao (usuario, no_insert, no_update, no_delete)
VALUES ('velqa_demo_total', 0, 0, 0),
       ('velqa_demo_consulta', 1, 1, 1);
