-- Roles. They belong to the whole cluster, so a second database of the same
-- cluster finds them already there: each is created only when missing.
--   velqa_user      the role the module enables; holds every privilege the
--                   module needs (granted in 90_privileges.sql)
--   velqa$admin     the account of a connection the module makes by itself
-- No password is written here: velqa$admin gets the psql variable
-- admin_password (from VELQA_ADMIN_PASSWORD) when it is not empty.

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

SELECT :'admin_password' <> '' AS velqa_admin_password_given \gset
\if :velqa_admin_password_given
ALTER ROLE "velqa$admin" PASSWORD :'admin_password';
\endif
