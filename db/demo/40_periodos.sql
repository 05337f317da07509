-- Demo: monthly costing periods with their detail rows, and the cost
-- calculations run in them. Units 2 to 6 and 10 have 24 periods, January
-- 2025 to December 2026; unit 7, closed down, has the 12 months of 2024.
-- Period n (1 = the oldest) of unit u has the key u * 100 + n. The newest
-- period of each unit is open; the one before it is closed but not yet
-- computed; all older ones are computed and their cost calculations closed.
-- The demo's "today" is 11 December 2026: calculations of the open period
-- run up to that day.

CREATE TEMP TABLE demo_periodo ON COMMIT DROP AS
SELECT u.id_unidade * 100 + n AS id, u.id_unidade AS unidade, n, total,
       inicio, (inicio + interval '1 month - 1 day')::timestamp AS fim,
       (SELECT count(*) FROM generate_series(inicio, inicio + interval '1 month - 1 day', interval '1 day') d
         WHERE extract(isodow FROM d) < 6) AS dias,
       u.u_abate_suino = 1 OR u.u_abate_bovino = 1 AS abate,
       u.u_abate_bovino = 1 AS bovino,
       u.u_industrializado = 1 AS industrial,
       u.u_revenda = 1 AS revenda,
       1 + 0.004 * n AS reajuste
  FROM velqa_cst.unidade u
 CROSS JOIN LATERAL (SELECT CASE WHEN u.id_unidade = 7 THEN 12 ELSE 24 END AS total) t
 CROSS JOIN LATERAL generate_series(1, t.total) AS n
 CROSS JOIN LATERAL (SELECT (CASE WHEN u.id_unidade = 7 THEN timestamp '2024-01-01' ELSE timestamp '2025-01-01' END
                             + (n - 1) * interval '1 month')::timestamp AS inicio) i;

INSERT INTO velqa_cst.base_custo
       (id_base_custo, id_unidade, id_unidade_abate, periodo, dias_producao,
        mod_abate, cif_abate, mod_miudos, cif_miudos, mod_desossa, cif_desossa,
        frete, frete_exportacao, despesa_exportacao, administrativo, margem_seguranca, frete_compra,
        comissao_compra, aproveitamento_abate, aproveitamento_desossa, rastreabilidade,
        mod_tendal, cif_tendal, mod_subproduto, cif_subproduto, seguro_carga, processo_exportacao,
        data_inicial, data_final, mod_industrializado, cif_industrializado, preco_medio_inicial, preco_medio_final,
        mod_revenda, cif_revenda, criterio_mp, criterio_mod, criterio_cif,
        criterio_data_op, criterio_rateio, criterio_receita, criterio_miudos, criterio_apuracao_abate,
        validacao_acerto_pendente, modo_custo_indireto, dias_producao_abate, dias_producao_revenda,
        exibe_rendimento_abate, custo_embalagem, tipo_fechamento, data_apuracao, usuario_apuracao)
SELECT p.id, p.unidade,
       CASE WHEN p.abate THEN p.unidade WHEN p.unidade = 4 THEN 2 WHEN p.unidade = 6 THEN 3 END,
       to_char(p.inicio, 'MM/YYYY'), p.dias,
       CASE WHEN p.abate THEN round((CASE WHEN p.bovino THEN 0.52 ELSE 0.38 END) * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round((CASE WHEN p.bovino THEN 0.29 ELSE 0.21 END) * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round(0.15 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round(0.09 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round(0.44 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round(0.18 * p.reajuste, 4) ELSE 0 END,
       round(0.12 * p.reajuste, 4), round(0.35 * p.reajuste, 4), round(0.08 * p.reajuste, 4),
       round(0.065 * p.reajuste, 4), 2.5, round(0.045 * p.reajuste, 4), 1.2,
       CASE WHEN p.abate THEN CASE WHEN p.bovino THEN 54.2 ELSE 78.5 END END,
       CASE WHEN p.abate THEN 88 END, 0.012,
       CASE WHEN p.bovino THEN round(0.05 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.bovino THEN round(0.03 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round(0.04 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.abate THEN round(0.025 * p.reajuste, 4) ELSE 0 END,
       0.35, round(0.06 * p.reajuste, 4),
       p.inicio, CASE WHEN p.n < p.total THEN p.fim END,
       CASE WHEN p.industrial THEN round(0.95 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.industrial THEN round(0.62 * p.reajuste, 4) ELSE 0 END,
       0, 0,
       CASE WHEN p.revenda THEN round(0.08 * p.reajuste, 4) ELSE 0 END,
       CASE WHEN p.revenda THEN round(0.05 * p.reajuste, 4) ELSE 0 END,
       1, 2, 2, 'P', 'Q', 'L', 'V', 'C', 'S',
       CASE WHEN p.unidade IN (4, 6) THEN 'CF' ELSE 'KG' END,
       CASE WHEN p.abate THEN p.dias END, CASE WHEN p.revenda THEN p.dias + 4 END,
       CASE WHEN p.abate THEN 'S' ELSE 'N' END, 0.07, 'M',
       CASE WHEN p.n <= p.total - 2 THEN p.fim + interval '5 days 18 hours 30 minutes' END,
       CASE WHEN p.n <= p.total - 2 THEN 'velqa$admin' END
  FROM demo_periodo p
 ORDER BY p.id;

INSERT INTO velqa_cst.base_custo_linha
       (id_base_custo_linha, id_base_custo, id_linha, mod_linha, cif_linha, dias_producao_linha, administrativo)
SELECT nextval('velqa_cst.sq_base_custo_linha'), p.id, l.id_linha_producao,
       round((0.20 + (l.id_linha_producao % 7) * 0.045) * p.reajuste, 4),
       round((0.11 + (l.id_linha_producao % 5) * 0.03) * p.reajuste, 4),
       p.dias, round(0.065 * p.reajuste, 4)
  FROM demo_periodo p
  JOIN velqa_pcp.linha_producao l ON l.codigo_empresa = p.unidade
  JOIN velqa_cst.linha_industrial li ON li.id_linha = l.id_linha_producao
 ORDER BY p.id, l.id_linha_producao;

-- Markets of each unit: the slaughterhouses export, the others sell at home
-- (the affiliate's leather goes to Europe).
CREATE TEMP TABLE demo_mercado_unidade ON COMMIT DROP AS
SELECT * FROM (VALUES (2, 1), (2, 2), (2, 3), (2, 4), (3, 1), (3, 2), (3, 4), (4, 1), (4, 5),
                      (5, 1), (5, 5), (6, 1), (6, 3), (7, 1), (10, 1), (10, 2)) AS m (unidade, mercado);

INSERT INTO velqa_cst.base_custo_mercado
       (id_mercado, id_base_custo, id_base_custo_mercado, icms, pis_cofins, outros_tributos, frete,
        seguro_carga, despesa_exportacao, processo_exportacao, comissao)
SELECT mu.mercado, p.id, nextval('velqa_cst.sq_base_custo_mercado'),
       CASE WHEN m.tipo = 'I' THEN 12 ELSE 0 END,
       CASE WHEN m.tipo = 'I' THEN 9.25 ELSE 0 END,
       CASE WHEN m.tipo = 'I' THEN 0.65 ELSE 0.2 END,
       round((CASE WHEN m.tipo = 'I' THEN 0.18 ELSE 0.42 END) * p.reajuste, 4),
       CASE WHEN m.tipo = 'I' THEN 0 ELSE 0.3 END,
       CASE WHEN m.tipo = 'I' THEN 0 ELSE round(0.11 * p.reajuste, 4) END,
       CASE WHEN m.tipo = 'I' THEN 0 ELSE round(0.07 * p.reajuste, 4) END,
       CASE WHEN m.tipo = 'I' THEN 1.5 ELSE 2 END
  FROM demo_periodo p
  JOIN demo_mercado_unidade mu ON mu.unidade = p.unidade
  JOIN velqa_cst.mercado m ON m.id_mercado = mu.mercado
 ORDER BY p.id, mu.mercado;

-- Product exceptions of the slaughterhouses and the processed-goods plant:
-- plain products of their families on their first two markets.
INSERT INTO velqa_cst.produto_mercado
       (id_produto_mercado, id_produto, id_mercado, icms_deb, icms_cre, comissao, pis_cofins, incluir_frete,
        incluir_administracao, id_ficha_tecnica, rendimento_padrao, outros_tributos, frete, id_base_custo,
        despesa_exportacao, processo_exportacao, mod, cif, administrativo, criterio_receita, criterio_rateio)
SELECT nextval('velqa_cst.sq_produto_mercado'), e.produto, e.mercado,
       CASE WHEN e.mercado = 1 THEN 7 ELSE 0 END, CASE WHEN e.mercado = 1 THEN 12 ELSE 0 END, 1, 
       CASE WHEN e.mercado = 1 THEN 9.25 ELSE 0 END, 'S', 'S', NULL, NULL, 0.65,
       round(0.2 * p.reajuste, 4), p.id, 0, 0,
       round(0.31 * p.reajuste, 4), round(0.17 * p.reajuste, 4), round(0.06 * p.reajuste, 4), 'L', 'Q'
  FROM demo_periodo p
  JOIN (VALUES (2, 1, 1), (2, 1, 301), (2, 1, 1251), (2, 2, 101),
               (3, 1, 801), (3, 1, 1051), (3, 2, 1101), (3, 2, 1451),
               (4, 1, 1651), (4, 1, 1801), (4, 1, 2151),
               (10, 1, 1), (10, 2, 51)) AS e (unidade, mercado, produto) ON e.unidade = p.unidade
 ORDER BY p.id, e.mercado, e.produto;

-- Family and group exceptions.
INSERT INTO velqa_cst.base_custo_grupo
       (id_base_custo_grupo, id_base_custo, id_mercado, codigo_familia, codigo_grupo, icms_deb, icms_cre,
        pis_cofins, outros_tributos, frete, despesa_exportacao, processo_exportacao, comissao, mod, cif,
        administrativo, criterio_rateio, criterio_receita)
SELECT nextval('velqa_cst.sq_base_custo_grupo'), p.id, e.mercado, e.familia, e.grupo,
       CASE WHEN e.mercado = 1 THEN 12 ELSE 0 END, CASE WHEN e.mercado = 1 THEN 12 ELSE 0 END,
       CASE WHEN e.mercado = 1 THEN 9.25 ELSE 0 END, 0.65, round(0.19 * p.reajuste, 4),
       CASE WHEN e.mercado = 1 THEN 0 ELSE round(0.1 * p.reajuste, 4) END,
       CASE WHEN e.mercado = 1 THEN 0 ELSE round(0.06 * p.reajuste, 4) END,
       1.5, NULL, NULL, NULL, 'Q', 'L'
  FROM demo_periodo p
  JOIN (VALUES (2, 1, 1, 2), (2, 1, 3, 1), (2, 3, 1, 1),
               (3, 1, 2, 3), (3, 2, 3, 2),
               (4, 1, 4, 2), (4, 1, 5, 1),
               (10, 1, 1, 2)) AS e (unidade, mercado, familia, grupo) ON e.unidade = p.unidade
 ORDER BY p.id, e.mercado, e.familia, e.grupo;

-- ICMS credit used on purchases, by state of origin.
INSERT INTO velqa_cst.base_custo_uf (id_base_custo_uf, id_base_custo, uf, aproveitamento_credito)
SELECT nextval('velqa_cst.sq_base_custo_uf'), p.id, e.uf, e.aproveitamento
  FROM demo_periodo p
  JOIN (VALUES (2, 'SC', 100), (2, 'PR', 85), (2, 'RS', 90),
               (3, 'SC', 100), (3, 'RS', 70), (3, 'MS', 60),
               (4, 'SC', 100), (5, 'SP', 100), (5, 'MG', 80), (6, 'SC', 100),
               (7, 'SC', 100), (7, 'PR', 85), (10, 'RS', 100), (10, 'SC', 90)) AS e (unidade, uf, aproveitamento)
       ON e.unidade = p.unidade
 ORDER BY p.id, e.uf;

-- Reference prices: the first four variants of every product a unit makes
-- or resells, dearer month by month.
INSERT INTO velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)
SELECT nextval('velqa_cst.sq_base_custo_referencia'), p.id, pr.sequencial_produto,
       round((6.5 + ((pr.sequencial_produto - 1) / 50 * 37) % 41 * 0.85 + ((pr.sequencial_produto - 1) % 50) * 0.15)
             * p.reajuste, 2)
  FROM demo_periodo p
  JOIN velqa_ven.produto pr
    ON (pr.sequencial_produto - 1) % 50 < 4
   AND CASE WHEN p.unidade IN (2, 7) THEN pr.codigo_familia IN (1, 3) AND pr.codigo_grupo IN (1, 2, 3) AND pr.id_grupo IN (101, 102)
            WHEN p.unidade = 3 THEN pr.codigo_familia IN (2, 3) AND pr.id_grupo IN (201, 202)
            WHEN p.unidade = 4 THEN pr.codigo_familia IN (4, 5)
            WHEN p.unidade = 5 THEN pr.codigo_familia = 7 OR pr.codigo_familia IS NULL
            WHEN p.unidade = 6 THEN pr.id_grupo = 402
            ELSE pr.codigo_familia = 1
       END
 ORDER BY p.id, pr.sequencial_produto;

-- One cost calculation per working day; the demo stops on 11 December 2026.
INSERT INTO velqa_cst.custeio
       (id_custeio, id_unidade, data_custeio, data_geracao, usuario_geracao, data_fechamento, usuario_fechamento,
        quantidade_kg, custo_total)
SELECT nextval('velqa_cst.sq_custeio'), p.unidade, d, d + interval '1 day 6 hours', 'velqa$admin',
       CASE WHEN p.n <= p.total - 2 OR (p.n = p.total - 1 AND extract(day FROM d)::integer % 2 = 0)
            THEN d + interval '3 days 17 hours' END,
       CASE WHEN p.n <= p.total - 2 OR (p.n = p.total - 1 AND extract(day FROM d)::integer % 2 = 0)
            THEN 'velqa$admin' END,
       q.kg, round(q.kg * (CASE WHEN p.bovino THEN 18.4 WHEN p.abate THEN 9.7 ELSE 14.2 END) * p.reajuste, 2)
  FROM demo_periodo p
 CROSS JOIN LATERAL generate_series(p.inicio, least(p.fim, timestamp '2026-12-11'), interval '1 day') AS d
 CROSS JOIN LATERAL (SELECT 180000 + (p.unidade * 7919 + extract(doy FROM d)::integer * 104729) % 45000 AS kg) q
 WHERE extract(isodow FROM d) < 6
 ORDER BY p.id, d;

SELECT setval('velqa_cst.sq_base_custo', (SELECT max(id_base_custo) FROM velqa_cst.base_custo)::bigint);
