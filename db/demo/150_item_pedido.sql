-- Demo data of the order items: the materials of the products (a service sold without weight
-- and a blocked material), the product lines each agent sells, the prices of every kind in the
-- tables (minimum, maximum, promotional, released, agreement, FIFO campaign), a base table and
-- a mix table priced by the order's quantity, average stock weights, a billing unit and items
-- read by lots. Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA'), ('UN', 'UNIDADE'), ('PC', 'PECA')
ON CONFLICT DO NOTHING;
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material, bloqueado) VALUES
  (1001, 'PICANHA', 'P', 0), (1002, 'CONTRA FILE', 'P', 0), (2001, 'LINGUICA', 'P', 0), (3001, 'HAMBURGUER', 'P', 0),
  (4001, 'FRANGO', 'P', 0), (9001, 'FRETE ENTREGA', 'S', 0), (9002, 'COSTELA SUINA', 'P', 1)
ON CONFLICT DO NOTHING;
INSERT INTO korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator)
VALUES (1001, 'CX', 20), (3001, 'CX', 36) ON CONFLICT DO NOTHING;

-- A service (no net weight) and a product of a blocked material.
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, quantidade_caixa, quantidade_embalagem,
                               descricao_faturamento)
VALUES (7, '9001', 'SERVICO DE ENTREGA', 9001, 'UN', NULL, 0, 0, 1, 1, 'SERVICO DE ENTREGA'),
       (8, '9002', 'COSTELA SUINA CONGELADA', 9002, 'KG', 'KG', 1.03, 1, 1, 1, 'COSTELA SUINA CONGELADA')
ON CONFLICT (sequencial_produto) DO NOTHING;

-- Product lines and the lines each agent sells (agent 2 sells no sausages nor services).
INSERT INTO korva_ven.linha (sequencial_linha, descricao)
VALUES (1, 'BOVINOS'), (2, 'EMBUTIDOS E INDUSTRIALIZADOS'), (3, 'AVES'), (4, 'SERVICOS')
ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto SET sequencial_linha = CASE WHEN sequencial_produto IN (1, 2, 8) THEN 1
                                                     WHEN sequencial_produto IN (3, 4, 5) THEN 2
                                                     WHEN sequencial_produto = 6 THEN 3 ELSE 4 END
 WHERE sequencial_linha IS NULL AND sequencial_produto BETWEEN 1 AND 8;
INSERT INTO korva_ven.linha_representante (codigo_representante, sequencial_linha)
VALUES (1, 1), (1, 2), (1, 3), (1, 4), (2, 1), (2, 3)
ON CONFLICT DO NOTHING;

-- A base table (its prices underlie the retail table's) and a table priced by the quantity the
-- order reaches (the mix).
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, codigo_indice,
                                    tipo_preco, variacao_unidade_vendida, tipo_qtde_negociada, cancelado) VALUES
  (4, 400, 'TABELA BASE', 1, 1, 'UN', 0, NULL, 0),
  (5, 500, 'TABELA MIX POR PEDIDO', 1, 1, 'UN', 1, 'P', 0)
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco)
SELECT t, p, pr FROM (VALUES (1, 1, 54.9), (1, 2, 49.9), (1, 3, 61.5), (1, 4, 0.9), (1, 5, 38), (1, 6, 12.9), (1, 7, 50),
                             (2, 1, 52), (2, 6, 11), (2, 4, 0.85), (3, 1, 51.9), (3, 6, 11.9),
                             (4, 1, 50), (4, 2, 45), (5, 1, 54.9), (5, 6, 12.9)) v(t, p, pr)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.item_preco i WHERE i.sequencial_tabela_preco = v.t AND i.sequencial_produto = v.p);

-- Price conditions: every kind of price on the retail table, the base table under its picanha
-- and contra file, and the mix table's bands at 0, 50 and 100 units.
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, quantidade_minima,
  preco_minimo_tabela, preco_tabela, preco_minimo, preco_maximo, preco_promocao, preco_liberado, preco_acordo,
  preco_fifo, preco_base, tabela_preco_base, sequencial_produto_base, numero_tabela_base, peso_minimo_negociado)
SELECT * FROM (VALUES
  (1, 1, 0, 52.0, 54.9, 52.0, 65.0, 0, 0, 50.0, 0, 50.0, 4, 1, 400, 0),
  (1, 2, 0, 47.0, 49.9, 47.0, 60.0, 45.9, 0, 46.0, 0, 45.0, 4, NULL, 400, 0),
  (1, 3, 0, 58.0, 61.5, 58.0, 75.0, 0, 0, 58.0, 0, 0, 0, NULL, NULL, 0),
  (1, 4, 0, 0.8, 0.9, 0.8, 1.2, 0, 0, 0.8, 0.75, 0, 0, NULL, NULL, 0),
  (1, 5, 0, 35.0, 38.0, 35.0, 45.0, 0, 0, 35.0, 0, 0, 0, NULL, NULL, 0),
  (1, 6, 0, 11.5, 12.9, 11.5, 15.0, 0, 10.9, 11.0, 0, 0, 0, NULL, NULL, 20),
  (1, 7, 0, 50.0, 50.0, 50.0, 50.0, 0, 0, 50.0, 0, 0, 0, NULL, NULL, 0),
  (2, 1, 0, 50.0, 52.0, 50.0, 62.0, 0, 0, 50.0, 0, 0, 0, NULL, NULL, 0),
  (2, 4, 0, 0.75, 0.85, 0.75, 1.1, 0, 0, 0.75, 0, 0, 0, NULL, NULL, 0),
  (2, 6, 0, 10.5, 11.0, 10.5, 14.0, 0, 0, 10.5, 0, 0, 0, NULL, NULL, 0),
  (3, 1, 0, 49.9, 51.9, 49.9, 60.0, 0, 0, 49.9, 0, 0, 0, NULL, NULL, 0),
  (3, 6, 0, 11.0, 11.9, 11.0, 14.0, 0, 0, 11.0, 0, 0, 0, NULL, NULL, 0),
  (4, 1, 0, 48.0, 50.0, 48.0, 60.0, 0, 0, 48.0, 0, 0, 0, NULL, NULL, 0),
  (4, 2, 0, 43.0, 45.0, 43.0, 55.0, 0, 0, 43.0, 0, 0, 0, NULL, NULL, 0),
  (5, 1, 0, 54.9, 54.9, 54.9, 65.0, 0, 0, 54.9, 0, 0, 0, NULL, NULL, 0),
  (5, 1, 50, 52.9, 54.9, 52.9, 65.0, 0, 0, 52.9, 0, 0, 0, NULL, NULL, 0),
  (5, 1, 100, 49.9, 54.9, 49.9, 65.0, 0, 0, 49.9, 0, 0, 0, NULL, NULL, 0),
  (5, 6, 0, 12.9, 12.9, 12.9, 15.0, 0, 0, 12.9, 0, 0, 0, NULL, NULL, 0),
  (5, 6, 100, 11.4, 12.9, 11.4, 15.0, 0, 0, 11.4, 0, 0, 0, NULL, NULL, 0)
) v(t, p, q, pmt, pt, pm, px, pp, pl, pa, pf, pb, tb, spb, ntb, pmn)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.preco_tabela_produto x
                    WHERE x.sequencial_tabela_preco = v.t AND x.sequencial_produto = v.p AND x.quantidade_minima = v.q);

-- Average stock weight of the products sold by the unit or weighed, in the default warehouse.
UPDATE korva_ven.parametros SET codigo_almoxarifado = 1 WHERE codigo_almoxarifado IS NULL;
INSERT INTO korva_mat.peso_medio_produto (sequencial_produto, codigo_empresa, codigo_almoxarifado, data, peso_medio)
SELECT p, e, 1, korva.trunc(korva.sysdate()) - interval '30 days', m
  FROM (VALUES (1, 1, 1.08), (6, 1, 2.35), (1, 2, 1.1), (6, 2, 2.4)) v(p, e, m)
ON CONFLICT DO NOTHING;

-- A FIFO campaign for the burger, and the dispatched items' lots.
INSERT INTO korva_ven.campanha_fifo (id_campanha_fifo, descricao) VALUES (1, 'FIFO HAMBURGUER LOTE ANTIGO')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso)
SELECT v.id, v.item, v.produto, v.peso FROM (VALUES (70041001, 70041, 1, 5.2), (70041002, 70041, 1, 5.2),
                                                  (70051001, 70051, 6, 49.2)) v(id, item, produto, peso)
 WHERE EXISTS (SELECT 1 FROM korva_ven.item_pedido i WHERE i.sequencial_item_pedido = v.item)
   AND NOT EXISTS (SELECT 1 FROM korva_ven.item_pedido_lote l WHERE l.id_item_pedido_lote = v.id);
UPDATE korva_ven.item_pedido SET modo_embarque = 'L' WHERE modo_embarque IS NULL;
