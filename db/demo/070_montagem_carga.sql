-- Demo data of load assembly: more orders waiting in several sectors and cities, a delivery
-- place, city holidays (one in the coming days, one on 29 February), a customer with an overdue
-- title (SUPERVISOR may confirm it), a routed manifest, a return bulletin for re-delivery and
-- a lot taken for an item. Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 1, layout_exportacao_dados = 1, dias_maximo_entrega = 3
 WHERE codigo_empresa = 1;

INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_cidade, cidade, bairro, endereco, numero)
VALUES (1, 1003, 1, 'CAMPO GRANDE', 'Jardim dos Estados', 'Rua Pernambuco', '77')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.feriado_cidade (id_feriado_cidade, id_cidade, data, descricao) VALUES
  (1, 2, korva.trunc(localtimestamp) + interval '1 day', 'ANIVERSARIO DA CIDADE'),
  (2, 2, DATE '2024-02-29', 'FERIADO BISSEXTO'),
  (3, 3, DATE '2000-09-07', 'INDEPENDENCIA')
ON CONFLICT DO NOTHING;

INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (90, 'CARTEIRA', 'CA')
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca, codigo_cliente, codigo_empresa_local,
                                      numero_titulo, data_vencimento, valor)
VALUES (9001, 90, 1006, 1, 'DUP-4471', korva.trunc(localtimestamp) - interval '20 days', 1350.00)
ON CONFLICT DO NOTHING;

-- A routed manifest of company 1 with one order sent to the routing system.
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, observacoes, frete, valor_frete, codigo_modalidade_frete, situacao)
VALUES (7, 1, korva.trunc(localtimestamp) + interval '11 hours', korva.trunc(localtimestamp), 1, 'TE',
        'ROTA INTEGRADA', 'D', 0, 0, 'A')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, reentrega,
                              pedido_plataforma, usuario_digitacao, data_emissao, data_entrega, data_chegada,
                              codigo_cliente, codigo_representante, sequencial_categoria_pedido, sequencial_regiao_venda,
                              codigo_modalidade_frete, tipo_frete, sequencial_local_entrega, sequencial_romaneio,
                              ordem_carregamento, observacao)
SELECT o.k, o.numero, 1, 'A', 1, 0, 0, 0, 'KORVA_APP', korva.trunc(localtimestamp) + interval '8 hours',
       korva.trunc(localtimestamp) + make_interval(days => o.entrega),
       korva.trunc(localtimestamp) + make_interval(mins => o.k % 60) + interval '8 hours',
       o.cliente, c.codigo_representante, 1, c.sequencial_regiao_venda, 0, 'C', o.local, o.romaneio, o.ordem, o.obs
  FROM (VALUES
    (5020, 10020, 1001, 1, NULL::numeric, NULL::numeric, 0, 'Descarregar na camara fria'),
    (5021, 10021, 1002, 1, NULL, NULL, 0, NULL),
    (5022, 10022, 1003, 2, 1, NULL, 0, 'Entregar no endereco de entrega'),
    (5023, 10023, 1004, 2, NULL, NULL, 0, NULL),
    (5024, 10024, 1005, 3, NULL, NULL, 0, NULL),
    (5025, 10025, 1006, 1, NULL, NULL, 0, 'Cliente com titulo vencido'),
    (5026, 10026, 1003, 1, NULL, NULL, 0, NULL),
    (5030, 10030, 1001, 1, NULL, 7, 1, 'Pedido roteirizado')
  ) AS o(k, numero, cliente, entrega, local, romaneio, ordem, obs)
  JOIN korva_fin.cliente c ON c.codigo_cliente = o.cliente
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario, desconto,
                                   tipo_unidade_medida, expedido, peso_bruto)
SELECT i.k, i.pedido, i.produto, i.qtd, 0, 0, i.faturar, i.preco, i.desconto,
       CASE WHEN pr.codigo_unidade_medida = 'KG' THEN 'P' ELSE 'U' END, 0, pr.peso_bruto
  FROM (VALUES
    (101, 5020, 1, 60.0, 60.0, 69.90, 0), (102, 5020, 4, 48, 48, 2.10, 0),
    (103, 5021, 2, 35.0, 30.0, 49.90, 5),
    (104, 5022, 6, 120.0, 120.0, 12.50, 0),
    (105, 5023, 3, 12, 12, 89.00, 0),
    (106, 5024, 1, 80.0, 80.0, 65.00, 0),
    (107, 5025, 2, 25.0, 25.0, 49.90, 0),
    (108, 5026, 4, 96, 90, 2.05, 0),
    (109, 5030, 1, 15.0, 15.0, 69.90, 0)
  ) AS i(k, pedido, produto, qtd, faturar, preco, desconto)
  JOIN korva_ven.produto pr ON pr.sequencial_produto = i.produto
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_integracao)
VALUES (1, 5030, 'E') ON CONFLICT DO NOTHING;

-- The invoiced order 5007 came back: its bulletin asks for a re-delivery.
INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, codigo_empresa, operacao, data,
                                             observacao)
VALUES (1, 5007, 1, 'R', korva.trunc(localtimestamp) - interval '2 days', 'CLIENTE FECHADO NA ENTREGA')
ON CONFLICT DO NOTHING;

-- The first item of order 5001 (on manifest 1) is being dispatched: a lot was taken.
INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, lote, quantidade)
VALUES (1, 1, 'L-2026-118', 120) ON CONFLICT DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_fin.sq_local_entrega', 10), setval('korva_ven.sq_feriado_cidade', 10),
       setval('korva_ven.sq_boletim_ocorrencia_dev', 10), setval('korva_ven.sq_item_pedido_lote', 10),
       setval('korva_ven.sq_pedido_integracao', 10);
