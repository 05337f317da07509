-- Package VELQA.PKG_ERRO: the raw text of a database error turned into a
-- message for the user. Tables, columns and constraints are named by their
-- comments (see the table scripts), so the message speaks of "períodos de
-- custeio" rather than velqa_cst.base_custo. The server's messages are read in
-- English (lc_messages 'C', as the clusters of this project run).

-- The relation of the system's schemas with a bare name, as the server's
-- messages give it (having the column, when one is given).
CREATE FUNCTION velqa.pkg_erro__tabela(p_nome text, p_coluna text DEFAULT NULL) RETURNS oid
    LANGUAGE sql STABLE
    RETURN (SELECT c.oid
              FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE c.relname = p_nome AND n.nspname LIKE 'velqa%'
               AND (p_coluna IS NULL OR EXISTS (SELECT FROM pg_attribute a
                                                 WHERE a.attrelid = c.oid AND a.attname = p_coluna))
             ORDER BY n.nspname
             LIMIT 1);

-- Words for a table and for a column: the comment, or else the name.
CREATE FUNCTION velqa.pkg_erro__nome_tabela(p_tabela oid) RETURNS text
    LANGUAGE sql STABLE
    RETURN coalesce(obj_description(p_tabela, 'pg_class'),
                    replace((SELECT relname FROM pg_class WHERE oid = p_tabela), '_', ' '));

CREATE FUNCTION velqa.pkg_erro__nome_coluna(p_tabela oid, p_coluna text) RETURNS text
    LANGUAGE sql STABLE
    RETURN coalesce((SELECT col_description(p_tabela, a.attnum)
                       FROM pg_attribute a WHERE a.attrelid = p_tabela AND a.attname = p_coluna),
                    replace(p_coluna, '_', ' '));

-- "Key (a, b)=(1, 2)" of a DETAIL line as "descrição de a 1, descrição de b 2".
CREATE FUNCTION velqa.pkg_erro__chave(p_tabela oid, p_colunas text, p_valores text) RETURNS text
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    colunas text[] := string_to_array(p_colunas, ', ');
    valores text[];
    partes  text[] := '{}';
BEGIN
    valores := CASE WHEN cardinality(colunas) = 1 THEN ARRAY[p_valores]
                    ELSE string_to_array(p_valores, ', ') END;
    IF cardinality(valores) <> cardinality(colunas) THEN
        RETURN NULL;
    END IF;
    FOR i IN 1 .. cardinality(colunas) LOOP
        partes := partes || (velqa.pkg_erro__nome_coluna(p_tabela, trim(both '"' FROM colunas[i]))
                             || ' ' || coalesce(valores[i], 'vazio'));
    END LOOP;
    RETURN array_to_string(partes, ', ');
END
$$;

CREATE FUNCTION velqa.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    m          text[];
    chave      text[];
    detalhe    text;
    tabela     oid;
    referida   oid;
    descricao  text;
BEGIN
    IF p_mensagem IS NULL THEN
        RETURN NULL;
    END IF;

    -- Unique key: the comment of the constraint (or unique index) says what
    -- already exists.
    m := regexp_match(p_mensagem, 'duplicate key value violates unique constraint "([^"]+)"');
    IF m IS NOT NULL THEN
        SELECT x.indrelid, coalesce(obj_description(co.oid, 'pg_constraint'), obj_description(i.oid, 'pg_class'))
          INTO tabela, descricao
          FROM pg_class i
          JOIN pg_namespace n ON n.oid = i.relnamespace
          JOIN pg_index x ON x.indexrelid = i.oid
          LEFT JOIN pg_constraint co ON co.conindid = i.oid AND co.contype IN ('p', 'u')
         WHERE i.relname = m[1] AND n.nspname LIKE 'velqa%'
         LIMIT 1;
        chave := regexp_match(p_mensagem, 'Key \((.*)\)=\((.*)\) already exists');
        IF chave IS NOT NULL AND tabela IS NOT NULL THEN
            detalhe := velqa.pkg_erro__chave(tabela, chave[1], chave[2]);
        END IF;
        RETURN format('Registro duplicado em %s: já existe %s%s.',
                      coalesce(velqa.pkg_erro__nome_tabela(tabela), 'uma tabela do sistema'),
                      coalesce(descricao, 'um registro com a mesma identificação'),
                      coalesce(' (' || detalhe || ')', ''));
    END IF;

    -- Foreign keys: deleting (or changing the key of) a row that other rows
    -- refer to, or writing a reference to a row that does not exist.
    m := regexp_match(p_mensagem, '(update or delete|insert or update) on table "([^"]+)" violates foreign key constraint "([^"]+)"');
    IF m IS NOT NULL THEN
        SELECT co.conrelid, co.confrelid INTO tabela, referida
          FROM pg_constraint co
          JOIN pg_namespace n ON n.oid = co.connamespace
         WHERE co.conname = m[3] AND co.contype = 'f' AND n.nspname LIKE 'velqa%'
         LIMIT 1;
        IF tabela IS NULL THEN
            RETURN p_mensagem;
        END IF;
        IF m[1] = 'update or delete' THEN
            chave := regexp_match(p_mensagem, 'Key \((.*)\)=\((.*)\) is still referenced');
            IF chave IS NOT NULL THEN
                detalhe := velqa.pkg_erro__chave(referida, chave[1], chave[2]);
            END IF;
            RETURN format('Não é possível excluir este registro de %s%s: ele é usado em %s. '
                          'Exclua ou altere antes os registros que o utilizam.',
                          velqa.pkg_erro__nome_tabela(referida), coalesce(' (' || detalhe || ')', ''),
                          velqa.pkg_erro__nome_tabela(tabela));
        END IF;
        chave := regexp_match(p_mensagem, 'Key \((.*)\)=\((.*)\) is not present');
        IF chave IS NOT NULL THEN
            detalhe := velqa.pkg_erro__chave(tabela, chave[1], chave[2]);
        END IF;
        RETURN format('Referência inválida em %s: %s não está cadastrado em %s.',
                      velqa.pkg_erro__nome_tabela(tabela), coalesce(detalhe, 'o registro informado'),
                      velqa.pkg_erro__nome_tabela(referida));
    END IF;

    -- A required column left empty.
    m := regexp_match(p_mensagem, 'null value in column "([^"]+)" of relation "([^"]+)" violates not-null constraint');
    IF m IS NOT NULL THEN
        tabela := velqa.pkg_erro__tabela(m[2], m[1]);
        IF tabela IS NULL THEN
            RETURN p_mensagem;
        END IF;
        RETURN format('Campo obrigatório não informado: %s, em %s.',
                      velqa.pkg_erro__nome_coluna(tabela, m[1]), velqa.pkg_erro__nome_tabela(tabela));
    END IF;

    -- A check constraint: its comment states the rule.
    m := regexp_match(p_mensagem, 'new row for relation "([^"]+)" violates check constraint "([^"]+)"');
    IF m IS NOT NULL THEN
        SELECT co.conrelid, obj_description(co.oid, 'pg_constraint') INTO tabela, descricao
          FROM pg_constraint co
          JOIN pg_class t ON t.oid = co.conrelid
          JOIN pg_namespace n ON n.oid = t.relnamespace
         WHERE co.conname = m[2] AND t.relname = m[1] AND n.nspname LIKE 'velqa%'
         LIMIT 1;
        IF tabela IS NULL THEN
            RETURN p_mensagem;
        END IF;
        RETURN format('Valor inválido em %s: %s.', velqa.pkg_erro__nome_tabela(tabela),
                      coalesce(descricao, 'a regra ' || m[2] || ' não foi atendida'));
    END IF;

    -- A text or a number too large for its column. The server names no
    -- column here; the table is named when the text shows the statement.
    m := regexp_match(p_mensagem, 'value too long for type character varying\((\d+)\)');
    IF m IS NOT NULL OR p_mensagem ~ 'numeric field overflow' THEN
        tabela := velqa.pkg_erro__tabela((regexp_match(p_mensagem, '(?:insert\s+into|update)\s+(?:"?\w+"?\.)?"?(\w+)', 'i'))[1]);
        descricao := coalesce(' em ' || velqa.pkg_erro__nome_tabela(tabela), '');
        IF m IS NOT NULL THEN
            RETURN format('Texto longo demais%s: o campo aceita no máximo %s caracteres.', descricao, m[1]);
        END IF;
        m := regexp_match(p_mensagem, 'precision (\d+), scale (\d+)');
        RETURN format('Número grande demais%s: o campo aceita no máximo %s dígitos antes da vírgula.', descricao,
                      coalesce((m[1]::integer - m[2]::integer)::text, 'os'));
    END IF;

    IF p_mensagem ~ 'deadlock detected' THEN
        RETURN 'A operação foi cancelada porque disputou os mesmos registros com a operação de outro usuário '
               '(deadlock). Nada foi gravado; tente novamente.';
    END IF;

    IF p_mensagem ~ 'could not serialize access' THEN
        RETURN 'Os registros foram alterados por outro usuário ao mesmo tempo. '
               'Nada foi gravado; consulte os dados novamente e repita a operação.';
    END IF;

    IF p_mensagem ~* '(server closed the connection unexpectedly|terminating connection|no connection to the server'
                     '|connection to server .* failed|could not connect to server|could not (receive|send) data (from|to) server'
                     '|connection not open|the database system is (shutting down|starting up)|SSL SYSCALL error)' THEN
        RETURN 'A conexão com o banco de dados foi perdida. As alterações ainda não gravadas se perderam; '
               'feche o sistema e entre novamente.';
    END IF;

    m := regexp_match(p_mensagem, 'permission denied for (table|view|sequence|schema|function|procedure|column|relation) "?([\w$]+)');
    IF m IS NOT NULL THEN
        RETURN format('O usuário %s não tem permissão para esta operação em %s.', session_user,
                      CASE m[1]
                          WHEN 'schema' THEN 'uma área do sistema (' || m[2] || ')'
                          WHEN 'function' THEN 'a rotina ' || m[2]
                          WHEN 'procedure' THEN 'a rotina ' || m[2]
                          WHEN 'sequence' THEN 'a sequência ' || m[2]
                          ELSE coalesce(velqa.pkg_erro__nome_tabela(velqa.pkg_erro__tabela(m[2])), m[2])
                      END);
    END IF;

    RETURN p_mensagem;
END
$$;
