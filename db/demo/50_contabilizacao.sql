-- Demo: accounting documents of the units for the last three months. Every
-- document up to November is closed and balanced. In December (open) the
-- units post their purchases of animals and their payroll, all balanced, but
-- the cattle unit 3, whose accounting runs online, also holds three
-- inconsistent documents:
--   3901 an invoice whose debits and credits differ (it posts to account
--        4.1.01.002 "Bovinos para Abate", key 1029);
--   3902 an energy allocation posted to the synthetic account 4.1.03;
--   3903 a stock adjustment posted to the inactive account 4.1.03.006.
-- So changing the cost nature of account 1029, or setting the end date of
-- unit 3's open period 324, is refused with CTB_ONLINE. Unit 2 also holds an
-- unbalanced open document, but its accounting is not online: it blocks
-- nothing.

CREATE TEMP TABLE demo_documento ON COMMIT DROP AS
SELECT e.empresa, row_number() OVER (ORDER BY e.empresa, d, t.tipo) AS n, d AS data, t.tipo,
       CASE WHEN d < timestamp '2026-12-01' THEN 'F' ELSE 'A' END AS situacao,
       100000 + (e.empresa * 7919 + extract(doy FROM d)::integer * 104729 + t.tipo * 15485863) % 900000 AS valor
  FROM (VALUES (2), (3), (4), (5)) AS e (empresa)
 CROSS JOIN generate_series(timestamp '2026-10-01', timestamp '2026-12-11', interval '1 day') AS d
 CROSS JOIN (VALUES (1), (2)) AS t (tipo)
 WHERE extract(isodow FROM d) < 6
   AND (t.tipo = 1 OR extract(isodow FROM d) = 5);

INSERT INTO velqa_fis.documento_contabil (codigo_empresa, chave, data, especie, documento, situacao)
SELECT empresa, empresa * 10000 + n, data,
       CASE tipo WHEN 1 THEN 'NF-e de Entrada' ELSE 'Folha de Pagamento' END,
       CASE tipo WHEN 1 THEN lpad((40000 + n * 13)::text, 9, '0') ELSE 'FP-' || to_char(data, 'YYYYMMDD') END,
       situacao
  FROM demo_documento
 ORDER BY empresa, n;

-- Animals (or goods) bought from suppliers; payroll of the production.
INSERT INTO velqa_fis.lancamento_contabil
       (codigo_empresa, chave, sequencia, codigo_conta_contabil, debito_credito, valor, historico)
SELECT d.empresa, d.empresa * 10000 + d.n, l.sequencia, l.conta, l.dc, d.valor,
       CASE d.tipo WHEN 1 THEN 'Compra conforme NF-e' ELSE 'Folha de pagamento da produção' END
  FROM demo_documento d
 CROSS JOIN LATERAL (VALUES (1, CASE WHEN d.tipo = 2 THEN 1032 WHEN d.empresa = 3 THEN 1029
                                     WHEN d.empresa = 2 THEN 1028 ELSE 1030 END, 'D'),
                            (2, CASE WHEN d.tipo = 2 THEN 1016 WHEN d.empresa = 3 THEN 1014 ELSE 1013 END, 'C'))
                    AS l (sequencia, conta, dc)
 ORDER BY 1, 2, 3;

INSERT INTO velqa_fis.documento_contabil (codigo_empresa, chave, data, especie, documento, situacao)
VALUES (3, 3901, timestamp '2026-12-09', 'NF-e de Entrada', '000045871', 'A'),
       (3, 3902, timestamp '2026-12-10', 'Rateio de Energia', 'RAT-12/2026', 'A'),
       (3, 3903, timestamp '2026-12-10', 'Ajuste de Estoque', 'AJ-0093', 'A'),
       (2, 2901, timestamp '2026-12-07', 'NF-e de Entrada', '000112408', 'A');

INSERT INTO velqa_fis.lancamento_contabil
       (codigo_empresa, chave, sequencia, codigo_conta_contabil, debito_credito, valor, historico)
VALUES (3, 3901, 1, 1029, 'D', 187450.00, 'Compra de 412 bovinos - Agropecuária Três Barras'),
       (3, 3901, 2, 1014, 'C', 187045.00, 'Compra de 412 bovinos - Agropecuária Três Barras'),
       (3, 3902, 1, 1034, 'D', 52300.00, 'Rateio da energia elétrica de dezembro'),
       (3, 3902, 2, 1005, 'C', 52300.00, 'Rateio da energia elétrica de dezembro'),
       (3, 3903, 1, 1040, 'D', 1830.50, 'Ajuste do estoque de gás'),
       (3, 3903, 2, 1009, 'C', 1830.50, 'Ajuste do estoque de gás'),
       (2, 2901, 1, 1028, 'D', 96310.40, 'Compra de suínos - Cooperativa Alfa'),
       (2, 2901, 2, 1013, 'C', 96130.40, 'Compra de suínos - Cooperativa Alfa');
