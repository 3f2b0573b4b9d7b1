-- Transshipment: manifest 60 of today is a master whose load is split onto child 61 (another
-- truck of carrier 1, which has a transshipment freight method for company 1: its load and
-- "Montagem" open). Carrier 2 has a sale-freight row without one (choosing it warns), the
-- inactive carrier 3 has one.
-- Sanitary certificates on the master and on the meat packer's manifest 5, whose company
-- controls them (the page "Certificado Sanitário Nacional" shows there).
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_ven.transportadora_frete_venda (sequencial_transportadora, codigo_empresa, id_calculo_transbordo) VALUES
  (1, 1, 1), (2, 1, NULL), (3, 1, 1), (1, 2, 1), (2, 2, 1)
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                codigo_entregador, sequencial_regiao_venda, id_setor_entrega, observacoes, frete,
                                valor_frete, codigo_modalidade_frete, liberado, expedido, local_expedicao,
                                possui_romaneio_transbordo, transbordo_carga, sequencial_romaneio_mestre, situacao) VALUES
  (60, 1, korva.trunc(localtimestamp) + interval '6 hours 30 minutes', korva.trunc(localtimestamp), 1, 'TE', 101,
   'NRX 4521', 'MS', 10, 12, 1, 1, 'CARGA COM TRANSBORDO EM DOURADOS', 'C', 0, 0, 0, 0, 'L', 1, 0, NULL, 'A'),
  (61, 1, korva.trunc(localtimestamp) + interval '6 hours 30 minutes', korva.trunc(localtimestamp), 1, 'TE', 102,
   'OOK 3310', 'MS', 11, NULL, 1, NULL, 'TRANSBORDO DOURADOS', 'C', 0, 0, 0, 0, 'L', 0, 1, 60, 'A')
ON CONFLICT (sequencial_romaneio) DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, reentrega,
                              pedido_plataforma, usuario_digitacao, data_emissao, data_entrega, codigo_cliente,
                              codigo_representante, sequencial_categoria_pedido, sequencial_regiao_venda,
                              codigo_modalidade_frete, tipo_frete, sequencial_romaneio, ordem_carregamento,
                              usuario_inclusao_romaneio, data_inclusao_romaneio)
SELECT o.k, o.numero, 1, 'A', 1, 0, 0, 0, 'KORVA_APP', korva.trunc(localtimestamp) + interval '7 hours',
       korva.trunc(localtimestamp) + interval '1 day', c.codigo_cliente, c.codigo_representante, 1,
       c.sequencial_regiao_venda, 0, 'C', o.romaneio, o.ordem, 'KORVA_APP', localtimestamp(0)
  FROM (VALUES (5100, 10100, 1001, 60, 1), (5101, 10101, 1002, 60, 2), (5102, 10102, 1003, 61, 1))
         AS o(k, numero, cliente, romaneio, ordem)
  JOIN korva_fin.cliente c ON c.codigo_cliente = o.cliente
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario, desconto,
                                   tipo_unidade_medida, expedido, peso_bruto)
SELECT i.k, i.pedido, i.produto, i.qtd, 0, 0, i.qtd, i.preco, 0,
       CASE WHEN pr.codigo_unidade_medida = 'KG' THEN 'P' ELSE 'U' END, 0, pr.peso_bruto
  FROM (VALUES (6100, 5100, 1, 250.0, 69.90), (6101, 5101, 2, 120.0, 49.90), (6102, 5102, 1, 180.0, 69.90),
               (6103, 5102, 4, 48, 2.10)) AS i(k, pedido, produto, qtd, preco)
  JOIN korva_ven.produto pr ON pr.sequencial_produto = i.produto
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_ven.romaneio_certificado (id_romaneio_certificado, sequencial_romaneio, certificado_sanitario_nacional)
VALUES (1, 60, 'CSN-2026-0418'), (2, 5, 'CSN-2026-0420'), (3, 5, 'CSN-2026-0421')
ON CONFLICT DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_ven.sq_romaneio_certificado',
              greatest((SELECT max(id_romaneio_certificado) FROM korva_ven.romaneio_certificado), 1)::bigint);
