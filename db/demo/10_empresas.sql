-- Demo: the companies of a meat-processing group from the west of Santa
-- Catarina, their chart of accounts and the destinations of the ICMS tables.
-- Company 1 is the head office; 2 to 5 its active branches (one unit each);
-- 6 an affiliate; 7 a branch that no longer works; 10 another head office that
-- has no branch records.

INSERT INTO velqa_fis.empresa
       (codigo_empresa, razao_social, nome_fantasia, cnpj, cidade, uf, usa_plano_contas_espelho, contabilizacao_online)
VALUES (1,  'Velqa Alimentos S.A.', 'Velqa Matriz', '82.415.307/0001-46', 'Chapecó', 'SC', 'N', 0),
       (2,  'Velqa Alimentos S.A. - Frigorífico de Suínos Chapecó', 'Velqa Suínos', '82.415.307/0002-27', 'Chapecó', 'SC', 'S', 0),
       (3,  'Velqa Alimentos S.A. - Bovinos São Miguel do Oeste', 'Velqa Bovinos', '82.415.307/0003-08', 'São Miguel do Oeste', 'SC', 'S', 1),
       (4,  'Velqa Alimentos S.A. - Industrializados Concórdia', 'Velqa Industrializados', '82.415.307/0004-99', 'Concórdia', 'SC', 'S', 0),
       (5,  'Velqa Alimentos S.A. - Centro de Distribuição Guarulhos', 'Velqa CD Guarulhos', '82.415.307/0005-70', 'Guarulhos', 'SP', 'S', 0),
       (6,  'Curtume Oeste Catarinense Ltda.', 'Curtume Oeste', '17.904.552/0001-31', 'Xaxim', 'SC', 'N', 0),
       (7,  'Velqa Alimentos S.A. - Frigorífico Xanxerê (desativado)', 'Velqa Xanxerê', '82.415.307/0006-50', 'Xanxerê', 'SC', 'S', 0),
       (10, 'Agroindustrial Serra Gaúcha Ltda.', 'Serra Gaúcha', '05.381.614/0001-90', 'Caxias do Sul', 'RS', 'N', 0);

-- The head office's logo: a 240 × 72 PNG.
UPDATE velqa_fis.empresa SET logotipo = decode(
        '89504e470d0a1a0a0000000d49484452000000f000000048080200000047aeefdd000002344944415478daeddddb51c33010' ||
        '0550fae0874f8aa05686aa68070ac8d8a3d7aef53877f2c124641dd9c71e4b4aecb73f918df2661508d022408b002d02b400' ||
        '7d9beff78fa91e369bb4809ecd31d9d20e7a7ecd4c4b29e85534332de782eed90deedf1bd796b45d37ee08927c6c021ae8dd' ||
        '41afa5b97c45000d34d040030d34d040ef043aced92495e3d6467f7b2b40e7771fcb970834d02d47e84cd355cb021a68a081' ||
        '3e1e749ae9daa5000d34d040039d62baa13ed040030d34d0f1a6db2a030d34d040031d6cbab9e6549b70e01ce706a093bfe9' ||
        '0e34d040c798eea90634d040030d7498e9ce3a40037d1ce8b8aefa7ea31c71afce3bca31d0745005a081061ae8e34147f4e7' ||
        '124eb680061a68a081067a41d04fad8d59408ffd0e46cef80ed040030df431a047fdcc246d041e68a08106fa24d0fd57d278' ||
        'f08aba691707eab97252da1cfbe9a31c4003bd27e842a9c359000d34d040033dc2748409a081065a364cd4e574afd4061de1' ||
        '6c48015a808ebf970fd00234d0120fbac4997b6f0ad040cb43a0efa93df87bf7af97bcbeda56e1eabdafff7395b1754ada7b' ||
        '5f0d68a081de17f4547747ae82d256ed8a666dfdda9dade7f915e1020d34d040b7822effbba472eda908d045a07f7f3e1f7f' ||
        '000d34d0455d9f7cd0b51dd3922e5dcff3ab77078106fa0cd0cb9d46370cd8e59c72f4d48f83dbff1980061a68a081067a14' ||
        'e8854cb7cd11027d1ce8254c373478ecd4f4b353dfe5f86a27c677eb144e2ebba7c140032d02b408d022408b002d408bcc9f' ||
        '7f630ce3621457c6240000000049454e44ae426082', 'hex')
 WHERE codigo_empresa = 1;

INSERT INTO velqa_fis.filial (codigo_empresa, codigo_empresa_filial, codigo_filial, ativo, coligada)
VALUES (1, 2, 2, 1, 0),
       (1, 3, 3, 1, 0),
       (1, 4, 4, 1, 0),
       (1, 5, 5, 1, 0),
       (1, 6, 6, 1, 1),
       (1, 7, 7, 0, 0);

INSERT INTO velqa_fis.regiao_uf (codigo_regiao_uf, descricao)
VALUES ('SC', 'Santa Catarina'),
       ('PR', 'Paraná'),
       ('RS', 'Rio Grande do Sul'),
       ('SP', 'São Paulo'),
       ('RJ', 'Rio de Janeiro'),
       ('MG', 'Minas Gerais'),
       ('NE', 'Região Nordeste'),
       ('NO', 'Região Norte'),
       ('CO', 'Região Centro-Oeste'),
       ('EX', 'Exterior (exportação)');

INSERT INTO velqa_fis.plano_contas_referencial (id_plano_contas_referencial, codigo, descricao)
VALUES (1, '1.01.01', 'Caixa e Equivalentes de Caixa'),
       (2, '1.01.03', 'Estoques'),
       (3, '2.01.01', 'Fornecedores'),
       (4, '3.01', 'Receita Bruta de Vendas'),
       (5, '3.02', 'Custo dos Produtos Vendidos'),
       (6, '3.04', 'Despesas Operacionais');

INSERT INTO velqa_ger.grupo_empenho (codigo_grupo_empenho, descricao)
VALUES (1, 'Insumos de Produção'),
       (2, 'Manutenção e Reparos'),
       (3, 'Despesas Gerais');

-- Chart of accounts of the head office (company 1), one account per line:
-- classification, description, type, cost nature, active. An account is
-- synthetic when another one continues its classification. The reduced code
-- (conta) is 100 + the line number, the key 1000 + the line number.
CREATE TEMP TABLE demo_plano (n integer, classificacao text, descricao text, tipo text, natureza text,
                              ativa integer, grupo_empenho integer, referencial integer) ON COMMIT DROP;
INSERT INTO demo_plano VALUES
    ( 1, '1',          'ATIVO', 'A', NULL, 1, NULL, NULL),
    ( 2, '1.1',        'Ativo Circulante', 'A', NULL, 1, NULL, NULL),
    ( 3, '1.1.01',     'Disponível', 'A', NULL, 1, NULL, NULL),
    ( 4, '1.1.01.001', 'Caixa Geral', 'A', NULL, 1, NULL, 1),
    ( 5, '1.1.01.002', 'Bancos Conta Movimento', 'A', NULL, 1, NULL, 1),
    ( 6, '1.1.02',     'Estoques', 'A', NULL, 1, NULL, NULL),
    ( 7, '1.1.02.001', 'Estoque de Animais para Abate', 'A', NULL, 1, NULL, 2),
    ( 8, '1.1.02.002', 'Estoque de Produtos Acabados', 'A', NULL, 1, NULL, 2),
    ( 9, '1.1.02.003', 'Estoque de Embalagens e Condimentos', 'A', NULL, 1, NULL, 2),
    (10, '2',          'PASSIVO', 'P', NULL, 1, NULL, NULL),
    (11, '2.1',        'Passivo Circulante', 'P', NULL, 1, NULL, NULL),
    (12, '2.1.01',     'Fornecedores', 'P', NULL, 1, NULL, NULL),
    (13, '2.1.01.001', 'Fornecedores de Suínos (Integrados)', 'P', NULL, 1, NULL, 3),
    (14, '2.1.01.002', 'Fornecedores de Bovinos', 'P', NULL, 1, NULL, 3),
    (15, '2.1.02',     'Obrigações Trabalhistas', 'P', NULL, 1, NULL, NULL),
    (16, '2.1.02.001', 'Salários a Pagar', 'P', NULL, 1, NULL, NULL),
    (17, '2.1.02.002', 'FGTS a Recolher', 'P', NULL, 1, NULL, NULL),
    (18, '3',          'RECEITAS', 'R', NULL, 1, NULL, NULL),
    (19, '3.1',        'Receita Bruta de Vendas', 'R', NULL, 1, NULL, NULL),
    (20, '3.1.01',     'Vendas no Mercado Interno', 'R', NULL, 1, NULL, NULL),
    (21, '3.1.01.001', 'Venda de Carnes In Natura', 'R', NULL, 1, NULL, 4),
    (22, '3.1.01.002', 'Venda de Industrializados', 'R', NULL, 1, NULL, 4),
    (23, '3.1.02',     'Vendas para Exportação', 'R', NULL, 1, NULL, NULL),
    (24, '3.1.02.001', 'Exportação de Carnes', 'R', NULL, 1, NULL, 4),
    (25, '4',          'CUSTOS', 'C', NULL, 1, NULL, NULL),
    (26, '4.1',        'Custo de Produção', 'C', NULL, 1, NULL, NULL),
    (27, '4.1.01',     'Matéria-Prima', 'C', NULL, 1, NULL, NULL),
    (28, '4.1.01.001', 'Suínos para Abate', 'C', 'D', 1, 1, 5),
    (29, '4.1.01.002', 'Bovinos para Abate', 'C', 'D', 1, 1, 5),
    (30, '4.1.01.003', 'Embalagens e Condimentos', 'C', 'D', 1, 1, 5),
    (31, '4.1.02',     'Mão de Obra Direta', 'C', NULL, 1, NULL, NULL),
    (32, '4.1.02.001', 'Salários da Produção', 'C', 'D', 1, NULL, 5),
    (33, '4.1.02.002', 'Encargos Sociais da Produção', 'C', 'D', 1, NULL, 5),
    (34, '4.1.03',     'Custos Indiretos de Fabricação', 'C', NULL, 1, NULL, NULL),
    (35, '4.1.03.001', 'Energia Elétrica', 'C', 'I', 1, 3, 5),
    (36, '4.1.03.002', 'Manutenção Industrial', 'C', 'I', 1, 2, 5),
    (37, '4.1.03.003', 'Vapor e Refrigeração', 'C', 'I', 1, 3, 5),
    (38, '4.1.03.004', 'Depreciação Industrial', 'C', 'I', 1, NULL, 5),
    (39, '4.1.03.005', 'Material de Limpeza e Higienização', 'C', NULL, 1, 1, 5),
    (40, '4.1.03.006', 'Gás GLP (desativada)', 'C', 'I', 0, 3, 5),
    (41, '5',          'DESPESAS', 'D', NULL, 1, NULL, NULL),
    (42, '5.1',        'Despesas Operacionais', 'D', NULL, 1, NULL, NULL),
    (43, '5.1.01',     'Despesas Administrativas', 'D', NULL, 1, NULL, NULL),
    (44, '5.1.01.001', 'Salários Administrativos', 'D', NULL, 1, NULL, 6),
    (45, '5.1.01.002', 'Honorários da Diretoria', 'D', NULL, 1, NULL, 6),
    (46, '5.1.02',     'Despesas Comerciais', 'D', NULL, 1, NULL, NULL),
    (47, '5.1.02.001', 'Fretes sobre Vendas', 'D', NULL, 1, 3, 6),
    (48, '5.1.02.002', 'Comissões sobre Vendas', 'D', NULL, 1, NULL, 6);

-- The same chart for company 10, with keys 10000 + the line number.
INSERT INTO velqa_fis.conta_contabil
       (codigo_conta_contabil, codigo_empresa, conta, descricao, classificacao, tipo_classificacao,
        natureza_custo, ativa, codigo_grupo_empenho, id_plano_contas_referencial)
SELECT e.base + p.n, e.codigo_empresa, 100 + p.n, p.descricao, p.classificacao, p.tipo,
       p.natureza, p.ativa, p.grupo_empenho, p.referencial
  FROM demo_plano p
 CROSS JOIN (VALUES (1, 1000), (10, 10000)) AS e (codigo_empresa, base);

-- Revenue accounts close into the result; cost accounts of the head office
-- carry their cost into finished goods.
UPDATE velqa_fis.conta_contabil c
   SET codigo_conta_resultado = c.codigo_conta_contabil - p.n + 8
  FROM demo_plano p
 WHERE c.codigo_conta_contabil IN (1000 + p.n, 10000 + p.n) AND p.tipo = 'R' AND p.classificacao LIKE '%.%.%.%';
UPDATE velqa_fis.conta_contabil c
   SET codigo_conta_destino = c.codigo_conta_contabil - p.n + 8
  FROM demo_plano p
 WHERE c.codigo_conta_contabil IN (1000 + p.n, 10000 + p.n) AND p.tipo = 'C' AND p.classificacao LIKE '%.%.%.%';
