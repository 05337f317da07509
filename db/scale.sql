-- Benchmark data, loaded on top of the demo with the psql variable scale
-- (a positive number, whole or not: 0.2, 1, 4). At scale N it adds (counts
-- rounded, at least one of each):
--   * 200 N branch units of head office 1 (companies 1001, 1002, ...), each
--     with 25 monthly periods, December 2024 to December 2026 (the last one
--     open): 5,000 N periods, keys 100000 + (unit - 1001) * 25 + n;
--   * a cost calculation per week of each of those periods;
--   * 100,000 N products (keys and codes from 1000001);
--   * 50,000 N reference prices in period 100025, the open period of unit
--     1001.

CREATE TEMP TABLE escala ON COMMIT DROP AS
SELECT greatest(1, round(200 * :scale))::integer AS unidades,
       greatest(1, round(100000 * :scale))::integer AS produtos,
       greatest(1, round(50000 * :scale))::integer AS precos;

CREATE TEMP TABLE escala_unidade ON COMMIT DROP AS
SELECT 1000 + k AS unidade, k FROM generate_series(1, (SELECT unidades FROM escala)) AS k;

INSERT INTO velqa_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cidade, uf, usa_plano_contas_espelho)
SELECT unidade, 'Velqa Alimentos S.A. - Unidade ' || unidade, 'Velqa ' || unidade,
       (ARRAY['Chapecó', 'Concórdia', 'Videira', 'Seara', 'Itapiranga'])[k % 5 + 1], 'SC', 'S'
  FROM escala_unidade;

INSERT INTO velqa_fis.filial (codigo_empresa, codigo_empresa_filial, codigo_filial, ativo, coligada)
SELECT 1, unidade, unidade, 1, 0 FROM escala_unidade;

INSERT INTO velqa_cst.unidade (id_unidade, codigo_unidade, descricao, u_abate_suino, u_abate_bovino, u_industrializado, u_revenda)
SELECT unidade, unidade, 'Unidade ' || unidade,
       (k % 4 = 0)::integer, (k % 4 = 1)::integer, (k % 4 = 2)::integer, (k % 4 = 3)::integer
  FROM escala_unidade;

INSERT INTO velqa_cst.parametros (id_unidade, aproveitamento, aproveitamento_rateio, preco_medio_metodo, data_inicio_sistema)
SELECT unidade, 80, 96, 'P', timestamp '2019-01-01' FROM escala_unidade;

CREATE TEMP TABLE escala_periodo ON COMMIT DROP AS
SELECT 100000 + (u.k - 1) * 25 + n AS id, u.unidade, n,
       (timestamp '2024-12-01' + (n - 1) * interval '1 month')::timestamp AS inicio
  FROM escala_unidade u CROSS JOIN generate_series(1, 25) AS n;

INSERT INTO velqa_cst.base_custo
       (id_base_custo, id_unidade, periodo, dias_producao, mod_abate, cif_abate, administrativo,
        data_inicial, data_final, modo_custo_indireto, tipo_fechamento, data_apuracao, usuario_apuracao)
SELECT id, unidade, to_char(inicio, 'MM/YYYY'), 21, 0.4 + n * 0.002, 0.2 + n * 0.001, 0.065,
       inicio, CASE WHEN n < 25 THEN inicio + interval '1 month - 1 day' END, 'KG', 'M',
       CASE WHEN n < 24 THEN inicio + interval '1 month 5 days' END,
       CASE WHEN n < 24 THEN 'velqa$admin' END
  FROM escala_periodo;

INSERT INTO velqa_cst.base_custo_mercado (id_mercado, id_base_custo, id_base_custo_mercado, icms, pis_cofins, frete, comissao)
SELECT m.mercado, p.id, nextval('velqa_cst.sq_base_custo_mercado'), CASE m.mercado WHEN 1 THEN 12 ELSE 0 END,
       CASE m.mercado WHEN 1 THEN 9.25 ELSE 0 END, 0.18, 1.5
  FROM escala_periodo p CROSS JOIN (VALUES (1), (2)) AS m (mercado);

INSERT INTO velqa_cst.custeio (id_custeio, id_unidade, data_custeio, data_geracao, usuario_geracao,
                               data_fechamento, usuario_fechamento, quantidade_kg, custo_total)
SELECT nextval('velqa_cst.sq_custeio'), p.unidade, d, d + interval '1 day', 'velqa$admin',
       CASE WHEN p.n < 24 THEN d + interval '3 days' END, CASE WHEN p.n < 24 THEN 'velqa$admin' END,
       150000, 1500000
  FROM escala_periodo p
 CROSS JOIN LATERAL generate_series(p.inicio, least(p.inicio + interval '1 month - 1 day', timestamp '2026-12-11'),
                                    interval '7 days') AS d;

INSERT INTO velqa_ven.produto
       (sequencial_produto, codigo_produto, descricao, id_grupo, codigo_familia, codigo_grupo, sequencial_grupo_icms)
SELECT 1000000 + i, (1000000 + i)::text,
       b.nome || ' - Lote ' || i, b.grupo_pcp, b.familia, b.grupo, b.grupo_icms
  FROM generate_series(1, (SELECT produtos FROM escala)) AS i
  JOIN (SELECT row_number() OVER (ORDER BY p.sequencial_produto) - 1 AS r, count(*) OVER () AS bases,
               p.descricao AS nome, p.id_grupo AS grupo_pcp, p.codigo_familia AS familia,
               p.codigo_grupo AS grupo, p.sequencial_grupo_icms AS grupo_icms
          FROM velqa_ven.produto p
         WHERE (p.sequencial_produto - 1) % 50 = 0) b ON b.r = i % b.bases;

INSERT INTO velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)
SELECT nextval('velqa_cst.sq_base_custo_referencia'), 100025, 1000000 + i, round(5 + (i * 7919 % 4000) / 100.0, 2)
  FROM generate_series(1, (SELECT precos FROM escala)) AS i;

SELECT setval('velqa_cst.sq_base_custo', (SELECT max(id_base_custo) FROM velqa_cst.base_custo)::bigint);
ANALYZE;
