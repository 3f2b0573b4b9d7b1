-- Demo data of the item entry: the products' shipping defaults and lines, their materials (a
-- service, and a material blocked since last month), the lines each representative may sell
-- (one with a discount), unit names and conversions for the billing criterion, the products of
-- the two price tables with their prices, a table type that gives new items the table's price,
-- the company's billing criterion tab and the demo user's view of the shipping criteria.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao)
  VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA'), ('UN', 'UNIDADE') ON CONFLICT DO NOTHING;

-- A freight service and a blocked chicken cut beside the registered products.
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, quantidade_caixa, quantidade_embalagem,
                               descricao_faturamento)
  VALUES (7, '9001', 'FRETE DE ENTREGA', 9001, 'UN', NULL, 0, 0, 1, 1, 'FRETE DE ENTREGA'),
         (8, '4002', 'COXA E SOBRECOXA CONGELADA', 4002, 'KG', 'KG', 1.02, 1, 1, 1, 'COXA E SOBRECOXA CONGELADA')
ON CONFLICT (sequencial_produto) DO NOTHING;
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material) VALUES
  (1001, 'PICANHA', 'P'), (1002, 'CONTRA FILE', 'P'), (2001, 'LINGUICA TOSCANA', 'P'), (3001, 'HAMBURGUER', 'P'),
  (4001, 'FRANGO INTEIRO', 'P'), (4002, 'COXA E SOBRECOXA', 'P'), (9001, 'FRETE', 'S')
ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO korva_mat.historico_bloqueio_material (codigo_material, data, tipo)
SELECT 4002, korva.trunc(korva.sysdate()) - interval '30 days', 'B'
 WHERE NOT EXISTS (SELECT 1 FROM korva_mat.historico_bloqueio_material WHERE codigo_material = 4002);

-- Lines: beef, sausages and burgers, poultry, services. Kilo products are read by their lots,
-- boxes and units are shipped by hand.
INSERT INTO korva_ven.linha (sequencial_linha, descricao)
  VALUES (1, 'BOVINOS'), (2, 'EMBUTIDOS'), (3, 'AVES'), (4, 'SERVICOS') ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto SET sequencial_linha = CASE WHEN sequencial_produto IN (1, 2) THEN 1
                                                     WHEN sequencial_produto IN (3, 4, 5) THEN 2
                                                     WHEN sequencial_produto IN (6, 8) THEN 3 ELSE 4 END,
       tipo_unidade_expedicao = CASE WHEN codigo_unidade_medida = 'KG' THEN 'P' ELSE 'U' END,
       forma_expedicao_padrao = CASE WHEN codigo_unidade_medida = 'KG' THEN 'L' ELSE 'B' END
 WHERE sequencial_produto BETWEEN 1 AND 8 AND sequencial_linha IS NULL;
-- Pantanal sells every line (sausages with a discount); Lima neither sausages nor services.
INSERT INTO korva_ven.linha_representante (codigo_representante, sequencial_linha, desconto)
SELECT v.r, v.l, v.d FROM (VALUES (1, 1, 0), (1, 2, 5), (1, 3, 0), (1, 4, 0), (2, 1, 0), (2, 3, 0)) v(r, l, d)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.linha_representante x
                    WHERE x.codigo_representante = v.r AND x.sequencial_linha = v.l);

-- Units the beef and the burgers may be invoiced in.
INSERT INTO korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao)
SELECT v.m, v.u FROM (VALUES (1001, 'CX'), (3001, 'CX'), (3001, 'UN')) v(m, u)
 WHERE NOT EXISTS (SELECT 1 FROM korva_mat.conversao_unidade x
                    WHERE x.codigo_material = v.m AND x.unidade_medida_conversao = v.u);

-- The retail table fixes its prices (a new item gets the table's); the wholesale one lets the
-- user type them.
INSERT INTO korva_ven.tipo_tabela (id_tipo_tabela, descricao, permitir_alterar_preco)
  VALUES (1, 'PRECO FIXO', 0), (2, 'PRECO LIVRE', 1) ON CONFLICT DO NOTHING;
UPDATE korva_ven.tabela_preco SET id_tipo_tabela = sequencial_tabela_preco
 WHERE sequencial_tabela_preco IN (1, 2) AND id_tipo_tabela IS NULL;
-- Every product in both tables, with its prices: the table price, a minimum just below it and
-- a maximum of twice it.
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco)
SELECT t.t, p.sequencial_produto, p.preco
  FROM (VALUES (1), (2)) t(t)
 CROSS JOIN (VALUES (1, 59.9), (2, 52.5), (3, 89.0), (4, 2.9), (5, 98.0), (6, 11.9), (7, 150.0), (8, 14.5))
       p(sequencial_produto, preco)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.item_preco x
                    WHERE x.sequencial_tabela_preco = t.t AND x.sequencial_produto = p.sequencial_produto);
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, preco_minimo_tabela,
                                            preco_tabela, preco_minimo, preco_maximo)
SELECT i.sequencial_tabela_preco, i.sequencial_produto, round(i.preco * 0.95, 2), i.preco, round(i.preco * 0.95, 2),
       i.preco * 2
  FROM korva_ven.item_preco i
 WHERE i.sequencial_tabela_preco IN (1, 2) AND i.sequencial_produto BETWEEN 1 AND 8 AND i.preco IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM korva_ven.preco_tabela_produto x
                    WHERE x.sequencial_tabela_preco = i.sequencial_tabela_preco
                      AND x.sequencial_produto = i.sequencial_produto);

-- The billing criterion tab for the first company; the shipping criteria for the demo user.
UPDATE korva_ven.parametros SET habilita_criterio_faturamento = 1 WHERE codigo_empresa = 1;
UPDATE korva_rh.funcionario SET visualiza_criterio_expedicao = 1, permite_desativar_validacao = 1
 WHERE username = 'KORVA_APP';
