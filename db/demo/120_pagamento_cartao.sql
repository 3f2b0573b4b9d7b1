-- Demo data of the card payment links: the acquirer's checkout API registered on the demo's
-- fake (https://127.0.0.1:18083, started by scripts/demo; its token is renewed at the first
-- call), a card charge kind of the checkout API and one of another API type, cancellation
-- reasons, the acquirer's answer reasons, and card orders of today in every card state:
-- 7401 no link yet, 7402 link waiting, 7403 authorised, 7404 refused, 7405 cancelled,
-- 7406 a card of another API type, and 7407 open, to be closed: its close makes the link.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, token, validade_token)
VALUES (1, 'CIELO CHECKOUT (DEMONSTRAÇÃO)', 'https://127.0.0.1:18083/api/', 'cliente', 'segredo', NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) VALUES
  (1, 1, 'CriarLinkPagamento', 'public/v1/products'), (2, 1, 'AtualizarLinkPagamento', 'public/v1/products'),
  (3, 1, 'ConsultarLinkPagamento', 'public/v1/products'), (4, 1, 'ExcluirLinkPagamento', 'public/v1/products'),
  (5, 1, 'ConsultarPagamentoIDLink', 'public/v1/products'),
  (6, 1, 'ConsultarPagamentoCheckoutOrderNumber', 'public/v2/orders'),
  (7, 1, 'CapturarTransacao', 'public/v2/orders'), (8, 1, 'CancelarTransacao', 'public/v2/orders'),
  (9, 1, 'Token', 'public/v2/token')
ON CONFLICT DO NOTHING;

INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api, id_integracao_api,
                                        prec_acresc_pre_autorizado) VALUES
  (50, 'CARTÃO DE CRÉDITO (LINK)', 'CT', 1, 1, 10),
  (51, 'CARTÃO DE CRÉDITO (POS)', 'CT', 2, NULL, 0)
ON CONFLICT DO NOTHING;

-- The card orders' clients and their agent may pay by card: the order's save checks both.
INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca, padrao)
SELECT v.c, v.e, 0 FROM (VALUES (1001, 50), (1002, 50), (1006, 50), (1006, 51)) v(c, e)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.especie_cobranca_cliente x WHERE x.codigo_cliente = v.c AND x.id_especie_cobranca = v.e);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca)
SELECT 1, v.e FROM (VALUES (50), (51)) v(e)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.especie_cobranca_repres x WHERE x.codigo_representante = 1 AND x.id_especie_cobranca = v.e);

INSERT INTO korva_ven.motivo_cancelamento (sequencial_motivo_cancelamento, descricao) VALUES
  (1, 'MOVIDO PARA OUTRA EMPRESA'), (2, 'DESISTÊNCIA DO CLIENTE'), (3, 'PREÇO'), (4, 'PRAZO DE ENTREGA'),
  (5, 'PAGAMENTO NÃO APROVADO')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.motivo_autorizacao_pagamento (codigo_resposta, significado) VALUES
  (0, 'Transação autorizada'), (5, 'Não autorizada'), (51, 'Saldo insuficiente'), (57, 'Cartão expirado')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              data_chegada, data_criacao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao,
                              codigo_modalidade_frete, tipo_frete, mercado, pedido_cliente,
                              id_link, url_link, order_number_link, cartao_situacao)
SELECT p.k, p.k, 1, p.situacao, p.fechado, korva.trunc(korva.sysdate()), korva.trunc(korva.sysdate()), korva.sysdate(),
       korva.trunc(korva.sysdate()) + interval '1 day', p.cliente, 1, 1, 1, 1, p.especie, 1, 1, 'KORVA_APP', 0, 'C', 'I',
       'S/N', p.link, CASE WHEN p.link IS NOT NULL THEN 'https://pay.example/' || p.link END, p.numero, p.cartao
  FROM (VALUES (7401, 'A', 1, 1001, 50, NULL, NULL, NULL),
               (7402, 'E', 1, 1002, 50, 'lnk-demo-7402', NULL, 'P'),
               (7403, 'A', 1, 1001, 50, 'lnk-demo-7403', 'ord-demo-7403', 'A'),
               (7404, 'C', 1, 1006, 50, 'lnk-demo-7404', 'ord-demo-7404', 'R'),
               (7405, 'C', 1, 1002, 50, NULL, 'ord-demo-7405', 'C'),
               (7406, 'A', 1, 1006, 51, NULL, NULL, NULL),
               (7407, 'A', 0, 1001, 50, NULL, NULL, NULL))
       AS p(k, situacao, fechado, cliente, especie, link, numero, cartao)
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido)
VALUES (74011, 7401, 1, 12, 0, 0, 54.9, 'P', 0),
       (74021, 7402, 1, 8, 0, 0, 54.9, 'P', 0), (74022, 7402, 3, 2, 0, 0, 61.5, 'U', 0),
       (74031, 7403, 2, 10, 0, 0, 59.9, 'P', 0),
       (74041, 7404, 6, 40, 0, 0, 12.9, 'P', 0),
       (74051, 7405, 6, 20, 0, 0, 12.9, 'P', 0),
       (74061, 7406, 4, 72, 0, 0, 0.9, 'U', 0),
       (74071, 7407, 1, 6, 0, 0, 54.9, 'P', 0)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data,
                                                  data_evento, vigencia_autorizacao, valor, status, bandeira,
                                                  codigo_autorizacao, link_preautorizacao, motivo)
SELECT h.id, h.pedido, h.operacao, korva.sysdate() - h.idade, korva.sysdate() - h.idade,
       korva.sysdate() - h.idade + interval '360 hours', h.valor, h.status, h.bandeira, h.autorizacao, h.link, h.motivo
  FROM (VALUES (1, 7402, 'A', interval '2 hours', 611.82, 1, NULL, NULL, 'https://pay.example/lnk-demo-7402', NULL),
               (2, 7403, 'A', interval '5 hours', 658.90, 1, NULL, NULL, 'https://pay.example/lnk-demo-7403', NULL),
               (3, 7403, 'P', interval '3 hours', 658.90, 7, NULL, NULL, NULL, 0),
               (4, 7404, 'A', interval '6 hours', 567.60, 1, NULL, NULL, 'https://pay.example/lnk-demo-7404', NULL),
               (5, 7404, 'C', interval '4 hours', 567.60, 3, NULL, NULL, NULL, 51),
               (6, 7405, 'A', interval '9 hours', 283.80, 1, NULL, NULL, 'https://pay.example/lnk-demo-7405', NULL),
               (7, 7405, 'P', interval '8 hours', 283.80, 2, 'Visa', 'A1B2C3', NULL, 0),
               (8, 7405, 'C', interval '7 hours', 283.80, 5, NULL, NULL, NULL, NULL))
       AS h(id, pedido, operacao, idade, valor, status, bandeira, autorizacao, link, motivo)
ON CONFLICT DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_ven.sq_historico_transacao_cartao',
              greatest((SELECT max(id_historico_transacao_cartao) FROM korva_ven.historico_transacao_cartao), 1)::bigint);
