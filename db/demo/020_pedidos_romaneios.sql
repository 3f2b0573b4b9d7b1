-- Demo data: orders with items and manifests in every state, dated around today so that the
-- manifest list shows them when it opens.
--   1 in assembly, 2 released for invoicing, 3 invoiced, 4 cancelled (company 1);
--   5 at the meat packer (company 2), released for invoicing, not yet dispatched; 6 invoiced five days ago.
-- Orders 5010-5015 and 6010-6012 wait for a manifest.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                codigo_entregador, sequencial_regiao_venda, id_setor_entrega, observacoes, exportacao,
                                frete, valor_frete, codigo_modalidade_frete, liberado, expedido, local_expedicao,
                                possui_romaneio_transbordo, transbordo_carga, situacao, data_cancelamento,
                                usuario_cancelamento, id_motivo_cancelamento, usuario_visto) VALUES
  (1, 1, korva.trunc(localtimestamp) + interval '8 hours 10 minutes', korva.trunc(localtimestamp), 1, 'TE', 101,
   'NRX 4521', 'MS', 10, 12, 1, 1, 'CAMPO GRANDE CENTRO', 0, 'D', 0, 0, 0, 0, 'L', 0, 0, 'A', NULL, NULL, NULL, NULL),
  (2, 1, korva.trunc(localtimestamp) + interval '9 hours 30 minutes', korva.trunc(localtimestamp), 2, 'PR', 102,
   'OOK 3310', 'MS', 11, NULL, 2, 2, 'DOURADOS E REGIAO', 0, 'D', 350, 0, 1, 0, 'L', 0, 0, 'A', NULL, NULL, NULL, NULL),
  (3, 1, korva.trunc(localtimestamp) + interval '7 hours', korva.trunc(localtimestamp), 1, 'TE', 101,
   'NRX 4521', 'MS', 10, 12, 1, 1, 'ENTREGAS DA MANHA', 0, 'D', 280, 0, 1, 0, 'L', 0, 0, 'A', NULL, NULL, NULL, 'KORVA_APP'),
  (4, 1, korva.trunc(localtimestamp) + interval '10 hours', korva.trunc(localtimestamp), 1, 'TE', NULL,
   NULL, NULL, NULL, NULL, 1, NULL, 'CARGA DESISTIDA', 0, 'D', 0, 0, 0, 0, 'L', 0, 0, 'C',
   korva.trunc(localtimestamp) + interval '10 hours 20 minutes', 'KORVA_APP', 1, NULL),
  (5, 2, korva.trunc(localtimestamp) + interval '6 hours 40 minutes', korva.trunc(localtimestamp) + interval '1 day', 2,
   'PR', 103, 'QAD 7788', 'MS', 11, 13, 3, 3, 'TRES LAGOAS / CUIABA', 0, 'D', 0, 0, 1, 0, 'L', 0, 0, 'A', NULL, NULL, NULL, NULL),
  (6, 1, korva.trunc(localtimestamp) - interval '5 days' + interval '8 hours', korva.trunc(localtimestamp) - interval '5 days',
   2, 'PR', 102, 'OOK 3310', 'MS', 11, NULL, 1, 1, 'CAMPO GRANDE CENTRO', 0, 'D', 150, 0, 1, 0, 'L', 0, 0, 'A', NULL, NULL, NULL, NULL)
ON CONFLICT (sequencial_romaneio) DO NOTHING;

-- Orders: (key, number, company, situation, client, representative, category, region, team, manifest, position,
--          days of emission before today, days to delivery after today, observation)
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, reentrega,
                              pedido_plataforma, situacao_sintegra, usuario_digitacao, data_emissao, data_entrega,
                              data_embarque, data_chegada, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_regiao_venda, id_equipe_venda,
                              codigo_modalidade_frete, tipo_frete, observacao, observacao_nota, sequencial_romaneio,
                              ordem_carregamento, usuario_inclusao_romaneio, data_inclusao_romaneio, local_expedicao)
SELECT o.k, o.numero, o.empresa, o.situacao, CASE WHEN o.situacao = 'E' THEN 0 ELSE 1 END,
       CASE WHEN o.situacao = 'F' THEN 1 ELSE 0 END, 0, 0, o.sintegra, 'KORVA_APP',
       korva.trunc(localtimestamp) - make_interval(days => o.emissao) + interval '9 hours',
       korva.trunc(localtimestamp) + make_interval(days => o.entrega),
       korva.trunc(localtimestamp) + make_interval(days => greatest(o.entrega - 1, 0)),
       korva.trunc(localtimestamp) - make_interval(days => o.emissao) + interval '9 hours 5 minutes',
       o.cliente, c.codigo_representante, o.categoria, c.sequencial_regiao_venda, o.equipe, 0, 'C', o.obs, NULL,
       o.romaneio, coalesce(o.ordem, 0),
       CASE WHEN o.romaneio IS NOT NULL THEN 'KORVA_APP' END,
       CASE WHEN o.romaneio IS NOT NULL THEN korva.trunc(localtimestamp) - make_interval(days => o.emissao) + interval '10 hours' END,
       CASE WHEN o.romaneio IS NOT NULL THEN 'L' END
  FROM (VALUES
    (5001, 10001, 1, 'A', 1001, 1, 1, 1, 1, 1, NULL::text, 1, 1, 'Entregar pela doca lateral'),
    (5002, 10002, 1, 'A', 1002, 1, 1, 1, 1, 2, NULL, 1, 1, NULL),
    (5003, 10003, 1, 'A', 1003, 2, 1, 2, 2, 1, NULL, 1, 2, NULL),
    (5004, 10004, 1, 'A', 1006, 2, 1, 1, 2, 2, NULL, 2, 2, 'Cliente recebe somente pela manha'),
    (5005, 10005, 1, 'F', 1001, 3, 1, 1, 3, 1, NULL, 1, 0, NULL),
    (5006, 10006, 1, 'F', 1002, 3, 2, 1, 3, 2, NULL, 1, 0, NULL),
    (5007, 10007, 1, 'F', 1001, 6, 1, 1, 6, 1, NULL, 6, -4, NULL),
    (5010, 10010, 1, 'A', 1001, NULL, 1, 1, 1, NULL, NULL, 0, 1, NULL),
    (5011, 10011, 1, 'A', 1002, NULL, 2, 1, 1, NULL, NULL, 0, 1, 'Faturamento antecipado'),
    (5012, 10012, 1, 'A', 1003, NULL, 1, 2, 2, NULL, NULL, 1, 2, NULL),
    (5013, 10013, 1, 'A', 1004, NULL, 3, 2, 2, NULL, NULL, 1, 3, 'Troca de mercadoria avariada'),
    (5014, 10014, 1, 'A', 1006, NULL, 1, 1, 1, NULL, 'N', 0, 1, 'Cliente com inscricao estadual pendente'),
    (5015, 10015, 1, 'E', 1005, NULL, 1, 2, 2, NULL, NULL, 0, 4, 'Pedido ainda em digitacao'),
    (6001, 20001, 2, 'A', 1004, 5, 1, 3, 3, 1, NULL, 1, 2, NULL),
    (6002, 20002, 2, 'A', 1005, 5, 1, 3, 3, 2, NULL, 1, 3, NULL),
    (6010, 20010, 2, 'A', 1003, NULL, 1, 2, 3, NULL, NULL, 0, 2, NULL),
    (6011, 20011, 2, 'A', 1004, NULL, 1, 3, 3, NULL, NULL, 0, 2, NULL),
    (6012, 20012, 2, 'A', 1005, NULL, 1, 3, 3, NULL, NULL, 0, 3, NULL)
  ) AS o(k, numero, empresa, situacao, cliente, romaneio, categoria, regiao, equipe, ordem, sintegra, emissao, entrega, obs)
  JOIN korva_fin.cliente c ON c.codigo_cliente = o.cliente
ON CONFLICT (sequencial_pedido) DO NOTHING;

-- Items: (item key, order, product, quantity, unit price). Weight items ('P') for products sold by
-- the kilogram, unit items ('U') for boxes and units. Items of invoiced orders are dispatched.
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario, desconto,
                                   tipo_unidade_medida, expedido, modo_embarque, peso_medio_estoque, peso_bruto, rotulo)
SELECT i.k, i.pedido, i.produto, i.qtd,
       CASE WHEN p.situacao = 'F' THEN round(i.qtd * coalesce(pr.peso_liquido, 1) * 1.01, 3) ELSE 0 END,
       CASE WHEN p.situacao = 'F' THEN i.qtd ELSE 0 END,
       i.qtd, i.preco, 0,
       CASE WHEN pr.codigo_unidade_medida = 'KG' THEN 'P' ELSE 'U' END,
       CASE WHEN p.situacao = 'F' THEN 1 ELSE 0 END,
       NULL, CASE WHEN pr.codigo_unidade_medida = 'KG' THEN NULL ELSE pr.peso_liquido END, pr.peso_bruto,
       i.rotulo
  FROM (VALUES
    (1, 5001, 1, 120.0, 69.90, NULL::text), (2, 5001, 3, 20, 89.00, NULL), (3, 5001, 4, 72, 2.10, NULL),
    (4, 5002, 2, 80.0, 49.90, NULL), (5, 5002, 6, 200.0, 12.50, NULL),
    (6, 5003, 1, 40.0, 71.50, NULL), (7, 5003, 3, 10, 89.00, NULL),
    (8, 5004, 2, 60.0, 49.90, NULL), (9, 5004, 4, 180, 2.05, NULL), (10, 5004, 6, 50.0, 12.90, 'CANCELADO'),
    (11, 5005, 1, 55.0, 69.90, NULL), (12, 5005, 6, 120.0, 12.50, NULL),
    (13, 5006, 3, 15, 89.00, NULL), (14, 5006, 2, 35.0, 49.90, NULL),
    (15, 5007, 6, 300.0, 11.90, NULL),
    (16, 5010, 1, 30.0, 69.90, NULL), (17, 5010, 4, 36, 2.10, NULL),
    (18, 5011, 2, 45.0, 49.90, NULL),
    (19, 5012, 6, 150.0, 12.50, NULL), (20, 5012, 3, 8, 89.00, NULL),
    (21, 5013, 1, 5.0, 0.01, NULL),
    (22, 5014, 2, 20.0, 49.90, NULL),
    (23, 5015, 1, 10.0, 69.90, NULL),
    (24, 6001, 1, 400.0, 65.00, NULL), (25, 6001, 2, 350.0, 45.00, NULL),
    (26, 6002, 6, 900.0, 11.00, NULL),
    (27, 6010, 1, 250.0, 65.00, NULL),
    (28, 6011, 2, 180.0, 45.00, NULL), (29, 6011, 3, 40, 85.00, NULL),
    (30, 6012, 6, 600.0, 11.00, NULL)
  ) AS i(k, pedido, produto, qtd, preco, rotulo)
  JOIN korva_ven.pedido p ON p.sequencial_pedido = i.pedido
  JOIN korva_ven.produto pr ON pr.sequencial_produto = i.produto
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

-- Invoices of the invoiced orders.
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, serie, data_emissao, situacao,
                                  sequencial_pedido, sequencial_romaneio, codigo_cliente, valor_total)
SELECT 900000 + p.sequencial_pedido, p.codigo_empresa, 40000 + p.sequencial_pedido, '1',
       p.data_emissao + interval '4 hours', 'I', p.sequencial_pedido, p.sequencial_romaneio, p.codigo_cliente,
       (SELECT round(sum(coalesce(nullif(i.quantidade_peso, 0), i.quantidade) * i.valor_unitario), 2)
          FROM korva_ven.item_pedido i WHERE i.sequencial_pedido = p.sequencial_pedido)
  FROM korva_ven.pedido p
 WHERE p.situacao = 'F' AND p.sequencial_pedido BETWEEN 5001 AND 5999
ON CONFLICT (sequencial_nota_saida) DO NOTHING;

SELECT setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_mat.sq_nota_saida', greatest((SELECT max(sequencial_nota_saida) FROM korva_mat.nota_saida), 1)::bigint);

-- Manifest registries: cancellation motives, who may cancel, export warehouses, transport
-- operation types, the sender address of the application's user.
INSERT INTO korva_ven.motivo_cancelamento_romaneio (id_motivo_cancelamento, descricao) VALUES
  (1, 'CLIENTE DESISTIU DA COMPRA'), (2, 'VEICULO EM MANUTENCAO'), (3, 'CARGA REPROGRAMADA')
ON CONFLICT (id_motivo_cancelamento) DO NOTHING;
INSERT INTO korva_ven.permissao_cancelar_romaneio (codigo_empresa, usuario) VALUES
  (1, 'KORVA_APP'), (2, 'KORVA_APP'), (1, 'SUPERVISOR')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.armazem_exportacao (id_armazem_exportacao, nome, e_mail, forma_integracao, ativo) VALUES
  (1, 'ARMAZEM PORTUARIO SANTOS', 'operacao@armazem-santos.invalid', 'A', 1),
  (2, 'ARMAZEM PARANAGUA (WEB SERVICE)', 'cargas@armazem-paranagua.invalid', 'W', 1)
ON CONFLICT (id_armazem_exportacao) DO NOTHING;
INSERT INTO korva_ven.tipo_operacao_transp (id_tipo_operacao_transp, codigo_integracao_multicte, descricao) VALUES
  (1, '01', 'DISTRIBUICAO'), (2, '02', 'TRANSFERENCIA')
ON CONFLICT (id_tipo_operacao_transp) DO NOTHING;
INSERT INTO korva_ven.entidade_email (id_entidade, tipo_mail, email)
SELECT 20, 'TA', 'logistica@korva-demo.invalid'
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.entidade_email WHERE id_entidade = 20 AND tipo_mail = 'TA');
