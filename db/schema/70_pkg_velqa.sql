-- Package VELQA.PKG_VELQA and VELQA.SET_NLS_PARAMETERS: the session's current
-- company, the permission flags of the connected login and the session's
-- date and number conventions.

-- The current company lives in a setting of the session (velqa.empresa), so
-- each session has its own; it is empty until set_empresa is called.
CREATE FUNCTION velqa.pkg_velqa__get_empresa() RETURNS numeric
    LANGUAGE sql STABLE
    RETURN nullif(current_setting('velqa.empresa', true), '')::numeric;

CREATE FUNCTION velqa.pkg_velqa__set_empresa(p_codigo_empresa numeric) RETURNS void
    LANGUAGE sql VOLATILE
    BEGIN ATOMIC
        SELECT set_config('velqa.empresa', coalesce(p_codigo_empresa::text, ''), false);
    END;

-- The flags read the row of the login (session_user, which SET ROLE does not
-- change); a login without a row gets null, which the module reads as allowed.
CREATE FUNCTION velqa.pkg_velqa__get_no_insert() RETURNS numeric
    LANGUAGE sql STABLE
    RETURN (SELECT no_insert FROM velqa.usuario_permissao WHERE usuario = session_user);

CREATE FUNCTION velqa.pkg_velqa__get_no_update() RETURNS numeric
    LANGUAGE sql STABLE
    RETURN (SELECT no_update FROM velqa.usuario_permissao WHERE usuario = session_user);

CREATE FUNCTION velqa.pkg_velqa__get_no_delete() RETURNS numeric
    LANGUAGE sql STABLE
    RETURN (SELECT no_delete FROM velqa.usuario_permissao WHERE usuario = session_user);

-- Brazilian conventions: dates typed as text are read day first (the output
-- stays ISO, which the client's driver parses), and number formatting uses
-- the Brazilian locale where the server has it installed.
CREATE FUNCTION velqa.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    local text;
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    FOREACH local IN ARRAY ARRAY['pt_BR.UTF-8', 'pt_BR.utf8'] LOOP
        BEGIN
            PERFORM set_config('lc_numeric', local, false);
            EXIT;
        EXCEPTION WHEN invalid_parameter_value THEN
            NULL;
        END;
    END LOOP;
END
$$;
