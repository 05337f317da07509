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
-- 'MONTH', 'MON') or day ('DD', 'DDD', 'J'), as Oracle's trunc does. A single
-- SQL expression, so that a list calling it on every row gets it inlined (and
-- a constant format folded away) instead of a call per row.
CREATE FUNCTION public.trunc_formato_invalido(text) RETURNS timestamp
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'trunc: formato de data % não suportado', $1 USING ERRCODE = 'invalid_parameter_value';
END
$$;

CREATE FUNCTION public.trunc(timestamp, text) RETURNS timestamp(0)
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN CASE
               WHEN upper(trim($2)) IN ('YYYY', 'YEAR', 'YY', 'SYYYY', 'Y') THEN date_trunc('year', $1)
               WHEN upper(trim($2)) IN ('MM', 'MONTH', 'MON', 'RM') THEN date_trunc('month', $1)
               WHEN upper(trim($2)) IN ('DD', 'DDD', 'J') THEN date_trunc('day', $1)
               ELSE public.trunc_formato_invalido($2)
           END;

-- Oracle pads to a length given by any number expression.
CREATE FUNCTION public.lpad(text, numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN pg_catalog.lpad($1, trunc($2)::integer);
CREATE FUNCTION public.lpad(text, numeric, text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN pg_catalog.lpad($1, trunc($2)::integer, $3);

-- The text Oracle makes of a number or a date where a statement uses it as
-- text, in the form the module's grids show it, so that the lookup dialogs
-- find by text what the user sees: a number without trailing zeros (an
-- integral one without decimals) and with the decimal separator of the
-- session's numeric locale; a date as DD/MM/YYYY, followed by the time of day
-- when it is not midnight.
CREATE FUNCTION public.implicit_text(numeric) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN replace(trim_scale($1)::text, '.', to_char(0, 'FMD'));
-- through numeric: 15 significant digits, as a double is shown
CREATE FUNCTION public.implicit_text(double precision) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1::numeric);
CREATE FUNCTION public.implicit_text(timestamp) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN to_char($1, CASE WHEN $1::time = '00:00' THEN 'DD/MM/YYYY' ELSE 'DD/MM/YYYY HH24:MI:SS' END);

-- upper() and lower() of a number or a date, and LIKE with a number or a
-- date on the left: the lookup dialogs search any column that way. Integer
-- columns use the double precision forms; date columns the timestamp forms.
CREATE FUNCTION public.upper(numeric) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1);
CREATE FUNCTION public.lower(numeric) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1);
CREATE FUNCTION public.upper(double precision) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1);
CREATE FUNCTION public.lower(double precision) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1);
CREATE FUNCTION public.upper(timestamp) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1);
CREATE FUNCTION public.lower(timestamp) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1);

CREATE FUNCTION public.implicit_like(numeric, text) RETURNS boolean
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1) LIKE $2;
CREATE FUNCTION public.implicit_like(double precision, text) RETURNS boolean
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1) LIKE $2;
CREATE FUNCTION public.implicit_like(timestamp, text) RETURNS boolean
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN public.implicit_text($1) LIKE $2;
CREATE OPERATOR public.~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = public.implicit_like);
CREATE OPERATOR public.~~ (LEFTARG = double precision, RIGHTARG = text, FUNCTION = public.implicit_like);
CREATE OPERATOR public.~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = public.implicit_like);

-- Oracle's date arithmetic, SYSDATE - 30: a number of days (fractions
-- included) taken from a date, the result in whole seconds. Only the
-- subtraction: a timestamp + numeric operator would make timestamp + an
-- untyped literal or parameter ('1 day') ambiguous, while a timestamp minus
-- an untyped value still means timestamp - timestamp.
CREATE FUNCTION public.subtract_days(timestamp, numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN ($1 - $2 * interval '1 day')::timestamp(0);
CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.subtract_days);
