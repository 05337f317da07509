-- Demo: product families and groups (velqa_mat for costing exceptions,
-- velqa_pcp for production), ICMS groups with their rates, order categories,
-- and 3,300 products: 66 base products in 50 packings and brands each.

INSERT INTO velqa_mat.familia (codigo_familia, nome)
VALUES (1, 'Carne Suína In Natura'),
       (2, 'Carne Bovina In Natura'),
       (3, 'Miúdos'),
       (4, 'Embutidos'),
       (5, 'Defumados'),
       (6, 'Subprodutos'),
       (7, 'Revenda');

INSERT INTO velqa_mat.grupo (codigo_familia, codigo_grupo, nome)
VALUES (1, 1, 'Cortes Suínos Congelados'),
       (1, 2, 'Cortes Suínos Resfriados'),
       (1, 3, 'Carcaças e Meias-Carcaças'),
       (2, 1, 'Cortes do Dianteiro'),
       (2, 2, 'Cortes do Traseiro'),
       (2, 3, 'Cortes Especiais'),
       (3, 1, 'Miúdos Suínos'),
       (3, 2, 'Miúdos Bovinos'),
       (4, 1, 'Salsichas'),
       (4, 2, 'Linguiças'),
       (4, 3, 'Mortadelas'),
       (4, 4, 'Presuntos e Apresuntados'),
       (5, 1, 'Bacon e Toucinho'),
       (5, 2, 'Costelas e Lombos Defumados'),
       (6, 1, 'Farinhas e Gorduras'),
       (6, 2, 'Couros e Peles'),
       (7, 1, 'Queijos e Laticínios'),
       (7, 2, 'Congelados Diversos');

INSERT INTO velqa_pcp.familia (id_familia, descricao)
VALUES (10, 'Suínos'), (20, 'Bovinos'), (30, 'Industrializados'), (40, 'Subprodutos'), (50, 'Revenda');

-- Group 900 belongs to no family.
INSERT INTO velqa_pcp.grupo (id_grupo, descricao, id_familia)
VALUES (101, 'Cortes Suínos', 10),
       (102, 'Miúdos Suínos', 10),
       (201, 'Cortes Bovinos', 20),
       (202, 'Miúdos Bovinos', 20),
       (301, 'Embutidos Cozidos', 30),
       (302, 'Embutidos Frescais', 30),
       (303, 'Defumados', 30),
       (401, 'Graxaria', 40),
       (402, 'Couros', 40),
       (501, 'Revenda Refrigerados', 50),
       (502, 'Revenda Congelados', 50),
       (900, 'Diversos', NULL);

INSERT INTO velqa_ven.grupo_icms (sequencial_grupo_icms, descricao)
VALUES (1, 'Carnes In Natura - Base Reduzida'),
       (2, 'Carnes In Natura - Tributação Integral'),
       (3, 'Industrializados'),
       (4, 'Subprodutos (Diferimento)'),
       (5, 'Mercadorias para Revenda'),
       (6, 'Exportação (Não Incidência)');

INSERT INTO velqa_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa)
VALUES (1, 'Venda Normal', 1),
       (2, 'Venda para Revenda (Atacado)', 1),
       (3, 'Bonificação', 1),
       (4, 'Exportação Direta', 1),
       (5, 'Transferência entre Filiais', 0);

-- Rates: within Santa Catarina by ICMS group; 12% to the South and
-- Southeast; 7% to the North, Northeast and Centre-West; nothing abroad.
-- Wholesale orders pay one point less on processed goods; exports
-- (category 4) go abroad only.
INSERT INTO velqa_ven.item_grupo_icms (sequencial_grupo_icms, destino, sequencial_categoria_pedido, aliquota)
SELECT g.grupo, d.destino, c.categoria,
       CASE WHEN d.destino = 'EX' OR g.grupo = 6 THEN 0
            WHEN d.destino = 'SC' THEN (ARRAY[7, 12, 17, 0, 17])[g.grupo]
            WHEN d.destino IN ('NE', 'NO', 'CO') THEN 7
            ELSE 12
       END - CASE WHEN c.categoria = 2 AND g.grupo = 3 AND d.destino = 'SC' THEN 1 ELSE 0 END
  FROM generate_series(1, 6) AS g (grupo)
 CROSS JOIN (VALUES ('SC'), ('PR'), ('RS'), ('SP'), ('RJ'), ('MG'), ('NE'), ('NO'), ('CO'), ('EX')) AS d (destino)
 CROSS JOIN generate_series(1, 5) AS c (categoria)
 WHERE (c.categoria = 4) = (d.destino = 'EX')
   AND (g.grupo = 6) <= (d.destino = 'EX')
   AND (c.categoria <> 5 OR d.destino = 'SC');

-- Base products: number, name, velqa_mat family and group, velqa_pcp group,
-- ICMS group. Each comes in 50 variants (see below).
CREATE TEMP TABLE demo_produto_base (b integer, nome text, familia integer, grupo integer,
                                     grupo_pcp integer, grupo_icms integer, unidade text) ON COMMIT DROP;
INSERT INTO demo_produto_base VALUES
    ( 1, 'Pernil Suíno sem Osso Congelado', 1, 1, 101, 1, 'KG'),
    ( 2, 'Paleta Suína sem Osso Congelada', 1, 1, 101, 1, 'KG'),
    ( 3, 'Costela Suína Congelada', 1, 1, 101, 1, 'KG'),
    ( 4, 'Carré Suíno Congelado', 1, 1, 101, 1, 'KG'),
    ( 5, 'Lombo Suíno Congelado', 1, 1, 101, 1, 'KG'),
    ( 6, 'Lombo Suíno Resfriado', 1, 2, 101, 1, 'KG'),
    ( 7, 'Filé Mignon Suíno Resfriado', 1, 2, 101, 1, 'KG'),
    ( 8, 'Copa Lombo Suína Resfriada', 1, 2, 101, 1, 'KG'),
    ( 9, 'Barriga Suína Resfriada', 1, 2, 101, 1, 'KG'),
    (10, 'Meia-Carcaça Suína Resfriada', 1, 3, 101, 1, 'KG'),
    (11, 'Carcaça Suína Inteira', 1, 3, 101, 1, 'KG'),
    (12, 'Acém Bovino Resfriado', 2, 1, 201, 2, 'KG'),
    (13, 'Paleta Bovina Resfriada', 2, 1, 201, 2, 'KG'),
    (14, 'Músculo Bovino Congelado', 2, 1, 201, 2, 'KG'),
    (15, 'Peito Bovino Congelado', 2, 1, 201, 2, 'KG'),
    (16, 'Contrafilé Bovino Resfriado', 2, 2, 201, 2, 'KG'),
    (17, 'Alcatra Bovina Resfriada', 2, 2, 201, 2, 'KG'),
    (18, 'Coxão Mole Bovino', 2, 2, 201, 2, 'KG'),
    (19, 'Coxão Duro Bovino', 2, 2, 201, 2, 'KG'),
    (20, 'Patinho Bovino', 2, 2, 201, 2, 'KG'),
    (21, 'Maminha Bovina', 2, 2, 201, 2, 'KG'),
    (22, 'Picanha Bovina Resfriada', 2, 3, 201, 2, 'KG'),
    (23, 'Filé Mignon Bovino', 2, 3, 201, 2, 'KG'),
    (24, 'Fraldinha Bovina', 2, 3, 201, 2, 'KG'),
    (25, 'Cupim Bovino', 2, 3, 201, 2, 'KG'),
    (26, 'Fígado Suíno Congelado', 3, 1, 102, 1, 'KG'),
    (27, 'Língua Suína Congelada', 3, 1, 102, 1, 'KG'),
    (28, 'Pé Suíno Salgado', 3, 1, 102, 1, 'KG'),
    (29, 'Orelha Suína Salgada', 3, 1, 102, 1, 'KG'),
    (30, 'Coração Bovino Congelado', 3, 2, 202, 1, 'KG'),
    (31, 'Língua Bovina Congelada', 3, 2, 202, 1, 'KG'),
    (32, 'Rabo Bovino Congelado', 3, 2, 202, 1, 'KG'),
    (33, 'Bucho Bovino Cozido', 3, 2, 202, 1, 'KG'),
    (34, 'Salsicha Hot Dog', 4, 1, 301, 3, 'KG'),
    (35, 'Salsicha Viena', 4, 1, 301, 3, 'KG'),
    (36, 'Salsicha de Frango e Suíno', 4, 1, 301, 3, 'KG'),
    (37, 'Linguiça Toscana', 4, 2, 302, 3, 'KG'),
    (38, 'Linguiça Calabresa', 4, 2, 302, 3, 'KG'),
    (39, 'Linguiça Colonial Defumada', 4, 2, 302, 3, 'KG'),
    (40, 'Linguiça Blumenau', 4, 2, 302, 3, 'KG'),
    (41, 'Mortadela Tradicional', 4, 3, 301, 3, 'KG'),
    (42, 'Mortadela Defumada', 4, 3, 301, 3, 'KG'),
    (43, 'Mortadela Bologna', 4, 3, 301, 3, 'KG'),
    (44, 'Presunto Cozido', 4, 4, 301, 3, 'KG'),
    (45, 'Apresuntado', 4, 4, 301, 3, 'KG'),
    (46, 'Tender Suíno', 4, 4, 301, 3, 'KG'),
    (47, 'Bacon em Manta', 5, 1, 303, 3, 'KG'),
    (48, 'Bacon em Cubos', 5, 1, 303, 3, 'KG'),
    (49, 'Toucinho Defumado', 5, 1, 303, 3, 'KG'),
    (50, 'Costela Suína Defumada', 5, 2, 303, 3, 'KG'),
    (51, 'Lombo Canadense', 5, 2, 303, 3, 'KG'),
    (52, 'Copa Defumada', 5, 2, 303, 3, 'KG'),
    (53, 'Farinha de Carne e Ossos', 6, 1, 401, 4, 'KG'),
    (54, 'Sebo Bovino Industrial', 6, 1, 401, 4, 'KG'),
    (55, 'Banha Suína Refinada', 6, 1, 401, 4, 'KG'),
    (56, 'Farinha de Sangue', 6, 1, 401, 4, 'KG'),
    (57, 'Couro Bovino Salgado', 6, 2, 402, 4, 'KG'),
    (58, 'Couro Wet Blue', 6, 2, 402, 4, 'KG'),
    (59, 'Pele Suína Congelada', 6, 2, 402, 4, 'KG'),
    (60, 'Queijo Muçarela Fatiado (Revenda)', 7, 1, 501, 5, 'KG'),
    (61, 'Requeijão Cremoso (Revenda)', 7, 1, 501, 5, 'UN'),
    (62, 'Manteiga com Sal (Revenda)', 7, 1, 501, 5, 'UN'),
    (63, 'Pão de Queijo Congelado (Revenda)', 7, 2, 502, 5, 'KG'),
    (64, 'Lasanha à Bolonhesa Congelada (Revenda)', 7, 2, 502, 5, 'UN'),
    (65, 'Kit Churrasco Sortido', NULL, NULL, 900, 5, 'UN'),
    (66, 'Cesta Natalina Velqa', NULL, NULL, 900, 5, 'UN');

-- Variant v (0 to 49) of base product b has the key (b - 1) * 50 + v + 1 and
-- the code 100000 + key: variant 0 is the plain product (codes 100001,
-- 100051, ...), the others add a packing (v mod 10) and a brand (v div 10).
-- In "Cortes Suínos Congelados" every variant ending in 9 is taxed in ICMS
-- group 2 instead of 1, so that family and group mixes ICMS groups.
-- Variant 48 is suspended and 49 inactive.
INSERT INTO velqa_ven.produto
       (sequencial_produto, codigo_produto, descricao, id_grupo, codigo_familia, codigo_grupo,
        sequencial_grupo_icms, unidade_medida, ativo)
SELECT (p.b - 1) * 50 + v + 1,
       (100000 + (p.b - 1) * 50 + v + 1)::text,
       p.nome || CASE WHEN v = 0 THEN ''
                      ELSE ' - ' || (ARRAY['Caixa 15 kg', 'Caixa 10 kg', 'Caixa 20 kg', 'Bandeja 1 kg', 'Bandeja 500 g',
                                           'Pacote 5 kg', 'Granel', 'Peça Inteira', 'Fatiado 200 g', 'Embalagem a Vácuo'])[v % 10 + 1]
                                || ' ' || (ARRAY['Velqa', 'Sabor do Oeste', 'Serra Gaúcha', 'Bom Preço', 'Exportação'])[v / 10 + 1]
                 END,
       p.grupo_pcp, p.familia, p.grupo,
       CASE WHEN p.familia = 1 AND p.grupo = 1 AND v % 10 = 9 THEN 2 ELSE p.grupo_icms END,
       p.unidade,
       CASE v WHEN 48 THEN 'S' WHEN 49 THEN 'I' ELSE 'D' END
  FROM demo_produto_base p
 CROSS JOIN generate_series(0, 49) AS v
 ORDER BY 1;

-- Tallow and bone meal of each unit.
INSERT INTO velqa_cst.parametros
       (id_unidade, id_produto_sebo, id_produto_osso, aproveitamento, aproveitamento_rateio, preco_medio_metodo,
        data_inicio_sistema, analise_condenacoes)
SELECT u.id_unidade, 2651, 2601,
       CASE WHEN u.u_abate_bovino = 1 THEN 54.2 WHEN u.u_abate_suino = 1 THEN 78.5 ELSE 100 END,
       CASE WHEN u.u_abate_suino = 1 OR u.u_abate_bovino = 1 THEN 96.5 ELSE 100 END,
       'P', timestamp '2019-01-01', CASE WHEN u.u_abate_suino = 1 OR u.u_abate_bovino = 1 THEN 'S' ELSE 'N' END
  FROM velqa_cst.unidade u;
