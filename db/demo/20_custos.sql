-- Demo: allocation groups, the cost-object tree, the costing units with their
-- production lines, and the markets.

-- Orders 1, 2, 3 and 5 (a gap, as deletions leave them). Group 1 is closed;
-- group 2 is pending and its units do not add up; group 3 has no
-- distribution yet; group 4 distributes 50% and every unit adds up.
INSERT INTO velqa_cst.grupo_rateio
       (id_grupo_rateio, descricao, codigo_conta_contabil, metodo_rateio, unidade_medida, ordem_calculo,
        situacao, usuario_fechamento, percentual_distribuir)
VALUES (1, 'Energia Elétrica', 1035, 'DF', 'P', 1, 'F', 'velqa$admin', 100),
       (2, 'Manutenção Industrial', 1036, 'DF', 'P', 2, 'P', NULL, 100),
       (3, 'Vapor e Refrigeração', 1037, 'DM', 'P', 3, 'P', NULL, 100),
       (4, 'Administração Geral', 1044, 'DF', 'P', 5, 'P', NULL, 50);

INSERT INTO velqa_ger.objeto_custo (codigo_objeto_custo, descricao, classificacao, tipo_custo, id_grupo_rateio, ativo)
VALUES (1,   'CUSTOS DE PRODUÇÃO', '1', NULL, NULL, 1),
       (11,  'Abate', '1.01', NULL, NULL, 1),
       (111, 'Abate de Suínos', '1.01.001', 'C', 1, 1),
       (112, 'Abate de Bovinos', '1.01.002', 'C', 1, 1),
       (113, 'Tendal e Câmaras Frias', '1.01.003', 'C', 1, 1),
       (12,  'Desossa', '1.02', NULL, NULL, 1),
       (121, 'Desossa de Suínos', '1.02.001', 'C', 1, 1),
       (122, 'Desossa de Bovinos', '1.02.002', 'C', 1, 1),
       (13,  'Miúdos e Subprodutos', '1.03', NULL, NULL, 1),
       (131, 'Miúdos', '1.03.001', 'C', 1, 1),
       (132, 'Graxaria e Farinhas', '1.03.002', 'C', NULL, 1),
       (14,  'Industrializados', '1.04', NULL, NULL, 1),
       (141, 'Embutidos Cozidos', '1.04.001', 'C', 1, 1),
       (142, 'Presuntaria', '1.04.002', 'C', 1, 1),
       (143, 'Linguiças Frescais', '1.04.003', 'C', 1, 1),
       (144, 'Defumação', '1.04.004', 'C', 1, 1),
       (145, 'Empanados', '1.04.005', 'C', 1, 1),
       (146, 'Curtimento de Couros', '1.04.006', NULL, NULL, 1),
       (2,   'DESPESAS', '2', NULL, NULL, 1),
       (21,  'Administração', '2.01', NULL, NULL, 1),
       (211, 'Administração Geral', '2.01.001', 'D', 4, 1),
       (212, 'Controladoria e Custos', '2.01.002', 'D', 4, 1),
       (22,  'Comercial e Logística', '2.02', NULL, NULL, 1),
       (221, 'Expedição e Logística', '2.02.001', 'D', 4, 1),
       (222, 'Vendas no Mercado Interno', '2.02.002', 'D', NULL, 1),
       (223, 'Exportação', '2.02.003', 'D', NULL, 1),
       (23,  'Manutenção', '2.03', NULL, NULL, 1),
       (231, 'Manutenção Industrial', '2.03.001', 'C', 2, 1),
       (232, 'Utilidades (Vapor e Frio) - inativo', '2.03.002', 'C', NULL, 0);

INSERT INTO velqa_cst.unidade
       (id_unidade, codigo_unidade, descricao, tnsnames, dblink, u_abate_suino, u_abate_bovino, u_industrializado, u_revenda)
VALUES (2,  2,  'Frigorífico de Suínos Chapecó', 'VELQA_CHAPECO', NULL, 1, 0, 0, 0),
       (3,  3,  'Frigorífico de Bovinos São Miguel do Oeste', 'VELQA_SMOESTE', 'DBL_SMOESTE', 0, 1, 0, 0),
       (4,  4,  'Industrializados Concórdia', 'VELQA_CONCORDIA', NULL, 0, 0, 1, 0),
       (5,  5,  'Centro de Distribuição Guarulhos', 'VELQA_GUARULHOS', 'DBL_GRU', 0, 0, 0, 1),
       (6,  6,  'Curtume Oeste (coligada)', 'CURTUME_OESTE', 'DBL_CURTUME', 0, 0, 1, 0),
       (7,  7,  'Frigorífico Xanxerê (desativado)', 'VELQA_XANXERE', NULL, 1, 0, 0, 0),
       (10, 10, 'Serra Gaúcha - Abate e Revenda', 'SERRA_GAUCHA', 'DBL_SERRA', 1, 0, 0, 1);

INSERT INTO velqa_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, codigo_objeto_custo)
VALUES (201,  'Abate de Suínos', 2, 111),
       (202,  'Desossa de Suínos', 2, 121),
       (203,  'Miúdos Suínos', 2, 131),
       (204,  'Graxaria', 2, 132),
       (301,  'Abate de Bovinos', 3, 112),
       (302,  'Desossa de Bovinos', 3, 122),
       (303,  'Tendal e Câmaras Frias', 3, 113),
       (304,  'Miúdos Bovinos', 3, 131),
       (401,  'Salsicharia (Embutidos Cozidos)', 4, 141),
       (402,  'Presuntaria', 4, 142),
       (403,  'Linguiças Frescais', 4, 143),
       (404,  'Defumação', 4, 144),
       (405,  'Empanados', 4, 145),
       (501,  'Expedição e Fracionamento', 5, 221),
       (601,  'Curtimento de Couros', 6, 146),
       (701,  'Abate de Suínos Xanxerê', 7, 111),
       (1001, 'Abate de Suínos Serra', 10, 111),
       (1002, 'Desossa Serra', 10, 121),
       (1003, 'Revenda Serra', 10, 221);

-- Every line takes part in costing except the rendering plant and the resale
-- line of Serra Gaúcha.
INSERT INTO velqa_cst.linha_industrial (id_linha)
SELECT id_linha_producao FROM velqa_pcp.linha_producao WHERE id_linha_producao NOT IN (204, 1003);

INSERT INTO velqa_cst.mercado (id_mercado, descricao, tipo)
VALUES (1, 'Mercado Interno', 'I'),
       (2, 'Exportação - Ásia', 'E'),
       (3, 'Exportação - União Europeia', 'E'),
       (4, 'Exportação - Oriente Médio (Halal)', 'E'),
       (5, 'Mercado Interno - Food Service', 'I');

INSERT INTO velqa_cst.grupo_rateio_distribuicao
       (id_grupo_rateio_distribuicao, id_grupo_rateio, id_unidade, codigo_objeto_custo, valor_distribuicao)
SELECT nextval('velqa_cst.sq_grupo_rateio_distribuicao'), d.*
  FROM (VALUES (1, 2, 111, 45), (1, 2, 121, 35), (1, 2, 131, 20),
               (1, 3, 112, 50), (1, 3, 122, 30), (1, 3, 113, 20),
               (1, 4, 141, 40), (1, 4, 142, 25), (1, 4, 143, 20), (1, 4, 144, 10), (1, 4, 145, 5),
               (2, 2, 111, 60), (2, 2, 121, 40),
               (2, 3, 112, 50), (2, 3, 122, 40),
               (4, 2, 211, 30), (4, 2, 212, 20),
               (4, 5, 221, 50)) AS d (grupo, unidade, objeto, valor);

SELECT setval('velqa_cst.sq_grupo_rateio', 4);
