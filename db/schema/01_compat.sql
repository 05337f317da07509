-- Oracle compatibility helpers, in schema public so that every search_path
-- sees them: the module's statements keep the Oracle spelling wherever
-- PostgreSQL can be taught to accept it.

-- The one-row table of Oracle.
CREATE VIEW public.dual AS SELECT 'X'::varchar(1) AS dummy;
COMMENT ON VIEW public.dual IS 'tabela de uma linha';

-- nvl(a, b): a, or b when a is null.
CREATE FUNCTION public.nvl(anycompatible, anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT coalesce($1, $2)';

-- trunc(date): the day, without the time of day.
CREATE FUNCTION public.trunc(timestamp) RETURNS timestamp(0)
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN date_trunc('day', $1);

-- trunc(date, format): start of the year ('YYYY', 'YEAR', 'YY'), month ('MM',
-- 'MONTH', 'MON') or day ('DD', 'DDD', 'J'), as Oracle's trunc does.
CREATE FUNCTION public.trunc(timestamp, text) RETURNS timestamp(0)
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    CASE upper(trim($2))
        WHEN 'YYYY', 'YEAR', 'YY', 'SYYYY', 'Y' THEN RETURN date_trunc('year', $1);
        WHEN 'MM', 'MONTH', 'MON', 'RM' THEN RETURN date_trunc('month', $1);
        WHEN 'DD', 'DDD', 'J' THEN RETURN date_trunc('day', $1);
        ELSE RAISE EXCEPTION 'trunc: formato de data % não suportado', $2
                 USING ERRCODE = 'invalid_parameter_value';
    END CASE;
END
$$;

-- Oracle pads to a length given by any number expression.
CREATE FUNCTION public.lpad(text, numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN pg_catalog.lpad($1, trunc($2)::integer);
CREATE FUNCTION public.lpad(text, numeric, text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN pg_catalog.lpad($1, trunc($2)::integer, $3);

-- Oracle turns a number or a date into text for upper() and lower(); the
-- lookup dialogs search any column that way.
CREATE FUNCTION public.upper(numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN $1::text;
CREATE FUNCTION public.lower(numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN $1::text;
CREATE FUNCTION public.upper(timestamp) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN to_char($1, 'DD/MM/YYYY HH24:MI:SS');
CREATE FUNCTION public.lower(timestamp) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN to_char($1, 'DD/MM/YYYY HH24:MI:SS');
