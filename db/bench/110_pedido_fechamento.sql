-- Volume data of the order's close: order 99110001, a copy of the open order of 200 items
-- (99100001, 100_pedido_200_itens.sql) under its own keys, and a minimum order value for its
-- representative and charge kind. Runs after 100.
SET client_min_messages = warning;

DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 99110001;
DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 99110001;
INSERT INTO korva_ven.pedido
SELECT (jsonb_populate_record(p, jsonb_build_object('sequencial_pedido', 99110001, 'numero_pedido', 99110001,
                                                     'fechado', 0, 'revalidar_pedido', 1))).*
  FROM korva_ven.pedido p WHERE p.sequencial_pedido = 99100001;
INSERT INTO korva_ven.item_pedido
SELECT (jsonb_populate_record(i, jsonb_build_object('sequencial_item_pedido', i.sequencial_item_pedido + 1000000,
                                                     'sequencial_pedido', 99110001))).*
  FROM korva_ven.item_pedido i WHERE i.sequencial_pedido = 99100001;
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca, pedido_minimo)
SELECT p.codigo_representante, p.id_especie_cobranca, 100 FROM korva_ven.pedido p
 WHERE p.sequencial_pedido = 99110001 AND p.id_especie_cobranca IS NOT NULL
ON CONFLICT (codigo_representante, id_especie_cobranca) DO UPDATE SET pedido_minimo = 100;
ANALYZE korva_ven.pedido;
