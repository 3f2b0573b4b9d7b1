-- Volume data of the order cuts: 5,000 open orders (numbers 99200001 to 99205000) of a client of
-- their own (9922000, a copy of the client of order 99100001, so the other benchmarks' clients keep
-- their few open orders), copies of that order, each with two items (kilos and units of products 1 to 50);
-- every tenth order has a cut item pending (weight and unit cuts in turn, some partly taken
-- back), every fiftieth a discarded cut and every twentieth one taken back whole; and the stock
-- of products 1 to 50 today in company 1 (ten lots each, in a warehouse of their own). Runs
-- after 100; re-running it replaces its rows.
SET client_min_messages = warning;
SET synchronous_commit = off;

DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido BETWEEN 99200001 AND 99205000;
DELETE FROM korva_ven.pedido WHERE sequencial_pedido BETWEEN 99200001 AND 99205000;
DELETE FROM korva_fin.cliente_representante WHERE codigo_cliente = 9922000;
DELETE FROM korva_fin.cliente WHERE codigo_cliente = 9922000;
INSERT INTO korva_fin.cliente
SELECT (jsonb_populate_record(c, jsonb_build_object('codigo_cliente', 9922000))).*
  FROM korva_fin.cliente c
 WHERE c.codigo_cliente = (SELECT codigo_cliente FROM korva_ven.pedido WHERE sequencial_pedido = 99100001);
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante)
SELECT 9922000, r.codigo_representante FROM korva_fin.cliente_representante r
 WHERE r.codigo_cliente = (SELECT codigo_cliente FROM korva_ven.pedido WHERE sequencial_pedido = 99100001);
INSERT INTO korva_ven.pedido
SELECT (jsonb_populate_record(p, jsonb_build_object('sequencial_pedido', 99200000 + n, 'numero_pedido', 99200000 + n,
                                                    'codigo_cliente', 9922000,
                                                    'data_emissao', korva.trunc(localtimestamp) - make_interval(days => n % 60))))
       .*
  FROM korva_ven.pedido p, generate_series(1, 5000) n
 WHERE p.sequencial_pedido = 99100001;

-- Item 1 of each order: kilos (10 kg a box); item 2: units (12.5 kg a box).
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, tipo_unidade_medida,
                                   quantidade, quantidade_original, quantidade_corte, quantidade_resgatada,
                                   peso_medio_estoque, valor_unitario, valor_unitario_tabela, modo_embarque, expedido,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, data_corte, usuario_corte,
                                   justificativa_corte, data_descarte, usuario_descarte)
SELECT 95000000 + 2 * n + k, 99200000 + n, 1 + (n * 7 + k) % 50, CASE k WHEN 0 THEN 'P' ELSE 'U' END,
       q.quantidade - q.corte, q.quantidade, NULLIF(q.corte, 0), q.resgatada, CASE k WHEN 0 THEN 10 ELSE 12.5 END,
       20 + n % 30, 20 + n % 30, 'L', 0, 0, 0, q.quantidade - q.corte,
       CASE WHEN q.corte > 0 THEN korva.sysdate() - make_interval(hours => n % 500) END,
       CASE WHEN q.corte > 0 THEN 'KORVA_APP' END,
       CASE WHEN q.corte > 0 THEN 'FALTA DE ESTOQUE' END,
       CASE WHEN q.descarte THEN korva.sysdate() - make_interval(hours => n % 300) END,
       CASE WHEN q.descarte THEN 'KORVA_APP' END
  FROM generate_series(1, 5000) n
 CROSS JOIN generate_series(0, 1) k
 CROSS JOIN LATERAL (
   SELECT CASE k WHEN 0 THEN 100 ELSE 20 END quantidade,
          CASE WHEN n % 10 = 0 AND k = n / 10 % 2 THEN CASE k WHEN 0 THEN 25 ELSE 6 END
               WHEN n % 50 = 5 AND k = 0 THEN 30
               WHEN n % 20 = 3 AND k = 1 THEN 4
               ELSE 0 END corte,
          CASE WHEN n % 30 = 0 AND k = n / 10 % 2 THEN 1
               WHEN n % 20 = 3 AND k = 1 THEN 4 END resgatada,
          n % 50 = 5 AND k = 0 descarte) q;

DELETE FROM korva_mat.saldo_estoque WHERE codigo_almoxarifado = 122;
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material)
SELECT p, 'MATERIAL ' || p, 'P' FROM generate_series(1, 50) p ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto SET codigo_material = sequencial_produto
 WHERE sequencial_produto <= 50 AND codigo_material IS NULL;
INSERT INTO korva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto,
                                     data_producao, data_validade, quantidade, peso)
SELECT 1, 122, pr.codigo_material, pr.sequencial_produto, korva.trunc(localtimestamp) - make_interval(days => l),
       korva.trunc(localtimestamp) + interval '30 days', 20, 200
  FROM korva_ven.produto pr CROSS JOIN generate_series(1, 10) l
 WHERE pr.sequencial_produto <= 50;

SELECT setval('korva_ven.sq_item_pedido', (SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido)::bigint);
ANALYZE korva_fin.cliente, korva_ven.pedido, korva_ven.item_pedido, korva_mat.saldo_estoque;
