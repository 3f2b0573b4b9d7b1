-- Demo data of the transshipment selection: on master manifest 60 of company 1 with its child 61
-- (the same rows as the transshipment demo, which may or may not be loaded before), invoiced
-- orders whose invoices are authorised (order 8060 with two invoices) and one order already
-- moved to the child with its invoice. The master's children then open the selection in
-- invoice mode. Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                codigo_entregador, sequencial_regiao_venda, id_setor_entrega, observacoes, frete,
                                valor_frete, codigo_modalidade_frete, liberado, expedido, local_expedicao,
                                possui_romaneio_transbordo, transbordo_carga, sequencial_romaneio_mestre, situacao) VALUES
  (60, 1, korva.trunc(localtimestamp) + interval '6 hours 30 minutes', korva.trunc(localtimestamp), 1, 'TE', 101,
   'NRX 4521', 'MS', 10, 12, 1, 1, 'CARGA COM TRANSBORDO EM DOURADOS', 'C', 0, 0, 0, 0, 'L', 1, 0, NULL, 'A'),
  (61, 1, korva.trunc(localtimestamp) + interval '6 hours 30 minutes', korva.trunc(localtimestamp), 2, 'PR', 102,
   'OOK 3310', 'MS', 11, NULL, 1, NULL, 'TRANSBORDO DOURADOS', 'C', 0, 0, 0, 0, 'L', 0, 1, 60, 'A')
ON CONFLICT (sequencial_romaneio) DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, reentrega,
                              pedido_plataforma, usuario_digitacao, data_emissao, data_entrega, data_chegada,
                              codigo_cliente, codigo_representante, sequencial_categoria_pedido, sequencial_regiao_venda,
                              codigo_modalidade_frete, tipo_frete, sequencial_romaneio, ordem_carregamento,
                              usuario_inclusao_romaneio, data_inclusao_romaneio)
SELECT o.k, o.numero, 1, 'F', 1, 1, 0, 0, 'KORVA_APP', korva.trunc(localtimestamp) - interval '1 day' + interval '9 hours',
       korva.trunc(localtimestamp) + interval '1 day', korva.trunc(localtimestamp) - interval '1 day' + interval '9 hours',
       o.cliente, c.codigo_representante, 1, c.sequencial_regiao_venda, 0, 'C', o.romaneio, o.ordem, 'KORVA_APP',
       korva.trunc(localtimestamp) - interval '1 day' + interval '10 hours'
  FROM (VALUES (8060, 10060, 1001, 60, 3), (8061, 10061, 1002, 60, 4), (8062, 10062, 1003, 60, 5),
               (8063, 10063, 1004, 60, 6), (8064, 10064, 1001, 61, 2)) AS o(k, numero, cliente, romaneio, ordem)
  JOIN korva_fin.cliente c ON c.codigo_cliente = o.cliente
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_peso_bruto, quantidade_expedido, quantidade_faturar,
                                   valor_unitario, desconto, tipo_unidade_medida, expedido, peso_bruto)
SELECT i.k, i.pedido, i.produto, i.qtd, i.qtd, round(i.qtd * pr.peso_bruto, 3), i.qtd, i.qtd, i.preco, 0,
       CASE WHEN pr.codigo_unidade_medida = 'KG' THEN 'P' ELSE 'U' END, 1, pr.peso_bruto
  FROM (VALUES (6060, 8060, 1, 40.0, 69.90), (6061, 8060, 4, 48, 2.10), (6062, 8061, 2, 30.0, 49.90),
               (6063, 8062, 6, 90.0, 12.50), (6064, 8063, 3, 12, 89.00), (6065, 8064, 1, 25.0, 69.90))
       AS i(k, pedido, produto, qtd, preco)
  JOIN korva_ven.produto pr ON pr.sequencial_produto = i.produto
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

-- Authorised invoices; order 8060 was invoiced in two documents. Positions follow those of the
-- transshipment demo's approved orders.
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, serie, especie, data_emissao, situacao,
                                  sequencial_pedido, sequencial_romaneio, codigo_cliente, valor_total)
SELECT n.k, 1, n.numero, '1', 'NFE', korva.trunc(localtimestamp) + interval '5 hours', 'I', n.pedido, p.sequencial_romaneio,
       p.codigo_cliente, n.valor
  FROM (VALUES (960601, 46060, 8060, 2796.00), (960602, 46061, 8060, 100.80), (960611, 46062, 8061, 1497.00),
               (960621, 46063, 8062, 1125.00), (960631, 46064, 8063, 1068.00), (960641, 46065, 8064, 1747.50))
       AS n(k, numero, pedido, valor)
  JOIN korva_ven.pedido p ON p.sequencial_pedido = n.pedido
ON CONFLICT (sequencial_nota_saida) DO NOTHING;

SELECT setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_mat.sq_nota_saida', greatest((SELECT max(sequencial_nota_saida) FROM korva_mat.nota_saida), 1)::bigint);
