-- Demo data of the order cuts: company 1 sends stock shortfalls to the cuts, and client 1001 has
-- two open orders with cut items: 7771 cut 49 kg of picanha (weight, 24.5 kg a box: 2 boxes)
-- and 6 boxes of sausage (unit, 5 kg a box), 7772 cut 36 kg of chicken (weight, 18 kg a box).
-- The stock of the products today comes with the item entry's demo lots.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_ven.parametros SET corte_automatico_pedido = 1 WHERE codigo_empresa = 1;

INSERT INTO korva_ven.pedido
SELECT (jsonb_populate_record(p, jsonb_build_object('sequencial_pedido', v.k, 'numero_pedido', v.k, 'fechado', 0,
                                                    'situacao', 'E'))).*
  FROM korva_ven.pedido p, (VALUES (7771), (7772)) v(k)
 WHERE p.sequencial_pedido = 7001
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, tipo_unidade_medida,
                                   quantidade, quantidade_original, quantidade_corte, peso_medio_estoque, valor_unitario,
                                   valor_unitario_tabela, modo_embarque, expedido, quantidade_expedido, quantidade_peso,
                                   data_corte, usuario_corte, justificativa_corte)
SELECT i.k, i.pedido, i.produto, i.tipo, i.quantidade, i.original, i.corte, i.peso_medio, i.preco, i.preco, 'L', 0, 0, 0,
       CASE WHEN i.corte > 0 THEN korva.sysdate() - interval '2 hours' END,
       CASE WHEN i.corte > 0 THEN 'SUPERVISOR' END,
       CASE WHEN i.corte > 0 THEN 'FALTA DE ESTOQUE NA SEPARACAO' END
  FROM (VALUES (777101, 7771, 1, 'P', 51.0, 100.0, 49.0, 24.5, 54.9),
               (777102, 7771, 3, 'U', 4.0, 10.0, 6.0, 5.0, 61.5),
               (777103, 7771, 2, 'P', 40.0, 40.0, 0.0, 22.0, 49.9),
               (777201, 7772, 6, 'P', 14.0, 50.0, 36.0, 18.0, 12.9)) i(k, pedido, produto, tipo, quantidade, original, corte,
                                                                         peso_medio, preco)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;
