-- Roles. They belong to the whole cluster, so a second database of the same
-- cluster finds them already there: each is created only when missing.
--   velqa_user      the role the module enables; holds every privilege the
--                   module needs (granted in 90_privileges.sql)
--   velqa$admin     the account of a connection the module makes by itself
-- No password is written here: velqa$admin gets, when VELQA_ADMIN_PASSWORD
-- is set, its SCRAM verifier, which load-db computes and passes in the
-- environment (VELQA_ADMIN_VERIFIER): the password itself never reaches the
-- server or its log.

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'velqa_user') THEN
        CREATE ROLE velqa_user NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'velqa$admin') THEN
        CREATE ROLE "velqa$admin" LOGIN;
    END IF;
    IF NOT pg_has_role('velqa$admin', 'velqa_user', 'MEMBER') THEN
        GRANT velqa_user TO "velqa$admin";
    END IF;
END
$$;

\getenv admin_verifier VELQA_ADMIN_VERIFIER
\if :{?admin_verifier}
ALTER ROLE "velqa$admin" PASSWORD :'admin_verifier';
\endif
