-- Demo data of the price releases and credit-limit requests: price tables of each kind with
-- their conditions and item prices, the users' discount bands (the supervisor releases anything
-- through the out-of-band permission, the application user up to 5 %, the seller up to R$ 1,00),
-- default products of the spreadsheet, a few releases, requests of each situation and origin,
-- a client with a head office and an order blocked in the taxpayer registry.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

-- Entity codes as users type them.
UPDATE korva_ven.entidade SET codigo_entidade = id_entidade WHERE codigo_entidade IS NULL;

-- 930 lists its conditions, 931 takes them from its item prices, 932 takes any, 933 prices by quantity.
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, codigo_indice,
                                    tipo_preco, variacao_unidade_vendida, cancelado) VALUES
  (30, 930, 'TABELA LIBERACAO CA', 1, 1, 'CA', 0, 0),
  (31, 931, 'TABELA LIBERACAO CO', 1, 1, 'CO', 0, 0),
  (32, 932, 'TABELA LIBERACAO UN', 1, 1, 'UN', 0, 0),
  (33, 933, 'TABELA POR QUANTIDADE', 1, 1, 'CA', 1, 0)
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento, acrescimo, precisao,
                                             limite_desconto) VALUES
  (30, 1, 0, 2, 0), (30, 2, 5, 2, 0), (33, 1, 0, 2, 0), (33, 2, 5, 2, 3)
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.item_preco (sequencial_item_preco, sequencial_tabela_preco, sequencial_produto,
                                  sequencial_condicao_pagamento, preco, preco_custo, venda_liberada, faixa1, faixa2,
                                  faixa3, vlr_desconto_faixa, vlr_desconto_faixa2, vlr_desconto_faixa3)
SELECT v.* FROM (VALUES
  (3001, 30, 1, NULL::numeric, 56.00, 41.00, 0, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric),
  (3002, 30, 2, NULL, 54.50, 36.00, 0, NULL, NULL, NULL, NULL, NULL, NULL),
  (3003, 30, 3, NULL, 89.00, 60.00, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  (3004, 30, 6, NULL, 12.40, 8.10, 0, NULL, NULL, NULL, NULL, NULL, NULL),
  (3011, 31, 1, 2, 64.00, 41.00, 0, NULL, NULL, NULL, NULL, NULL, NULL),
  (3021, 32, 1, NULL, 61.00, 41.00, 0, NULL, NULL, NULL, NULL, NULL, NULL),
  (3031, 33, 1, NULL, 62.90, 41.00, 0, 100, 500, 1000, 0, -1.50, -3.00)
) v WHERE NOT EXISTS (SELECT 1 FROM korva_ven.item_preco i WHERE i.sequencial_item_preco = v.column1);

INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento, principal)
SELECT 1, c, p FROM (VALUES (1, 1), (2, 0)) v(c, p)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.condicao_situacao s WHERE s.sequencial_situacao_cliente = 1
                      AND s.sequencial_condicao_pagamento = v.c);
INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco, padrao)
SELECT c, 30, 1 FROM (VALUES (1001), (1002), (1006)) v(c)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.cliente_tabela_preco t WHERE t.codigo_cliente = v.c AND t.sequencial_tabela_preco = 30);
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco)
SELECT r, t FROM (VALUES (1), (2)) rs(r), (VALUES (30), (31), (32), (33)) ts(t)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.tabela_preco_representante x WHERE x.codigo_representante = rs.r
                      AND x.sequencial_tabela_preco = ts.t);
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante)
SELECT c.codigo_cliente, c.codigo_representante FROM korva_fin.cliente c
 WHERE c.codigo_representante IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM korva_fin.cliente_representante x WHERE x.codigo_cliente = c.codigo_cliente
                      AND x.codigo_representante = c.codigo_representante);

-- Bands: 1 percentages 0 to 5, 2 percentages 10 to 15, 3 up to R$ 1,00 off the price.
INSERT INTO korva_ven.faixa_liberacao_preco (id_faixa_liberacao_preco, percentual_minimo, percentual_maximo, tipo_faixa) VALUES
  (1, 0, 5, 'P'), (2, 10, 15, 'P'), (3, 0, 1, 'V')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.faixa_liberacao_preco_user (id_faixa_liberacao_preco, usuario)
SELECT f, u FROM (VALUES (1, 'SUPERVISOR'), (2, 'SUPERVISOR'), (1, 'KORVA_APP'), (3, 'VENDEDOR')) v(f, u)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.faixa_liberacao_preco_user x WHERE x.id_faixa_liberacao_preco = v.f
                      AND x.usuario = v.u);
UPDATE korva_rh.funcionario SET permite_prec_fora_fx_liberacao = CASE username WHEN 'SUPERVISOR' THEN 1 ELSE 0 END
 WHERE username IN ('SUPERVISOR', 'KORVA_APP', 'VENDEDOR');
UPDATE korva_ven.parametros SET liberar_preco_acordo_qtde_neg = 1, tabela_preco_descentralizada = 0 WHERE codigo_empresa = 1;

-- Default products of the spreadsheet and a few releases (the last one outside the bands).
INSERT INTO korva_ven.liberacao_preco_produto (id_liberacao_preco_produto, sequencial_produto) VALUES (1, 1), (2, 2)
ON CONFLICT DO NOTHING;
SELECT setval('korva_ven.sq_liberacao_preco_produto', 10);
INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,
                                       sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto,
                                       preco_anterior, preco_liberado, data_vencimento, data_vencimento_final, comissao,
                                       altera_comissao, preco_custo_anterior, preco_custo_liberado, altera_preco_custo,
                                       venda_liberada, liberado_preco_fora_alcada, peso_minimo_liberacao, rede, usuario) VALUES
  (1, 1, 1001, 1, 30, 1, 1, 62.90, 60.50, korva.trunc(korva.sysdate()), NULL, 0, 0, 41, 0, 0, 0, 0, NULL, 0, 'KORVA_APP'),
  (2, 1, 1001, 1, 30, 1, 2, 54.50, 52.00, korva.trunc(korva.sysdate()) - interval '7 day', korva.trunc(korva.sysdate()),
   0, 0, 36, 0, 0, 1, 0, NULL, 0, 'KORVA_APP'),
  (3, 1, 1002, 1, 32, NULL, 1, 61.00, 50.00, korva.trunc(korva.sysdate()), NULL, 1.5, 1, 41, 0, 0, 0, 1, NULL, 1,
   'SUPERVISOR')
ON CONFLICT DO NOTHING;
SELECT setval('korva_ven.sq_liberacao_preco', 100);

-- Credit-limit requests: company 1 analyses credit; the application user may request it, the
-- seller may not. One request of each situation and origin.
UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 1 WHERE codigo_empresa = 1;
INSERT INTO korva_ven.permissao_analise_credito (codigo_empresa, usuario, solicitar_credito)
SELECT 1, u, s FROM (VALUES ('KORVA_APP', 1), ('SUPERVISOR', 1), ('VENDEDOR', 0)) v(u, s)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.permissao_analise_credito x WHERE x.codigo_empresa = 1 AND x.usuario = v.u);
UPDATE korva_fin.cliente SET limite_credito = coalesce(limite_credito, 50000), limite_pedido = coalesce(limite_pedido, 15000)
 WHERE codigo_cliente BETWEEN 1001 AND 1006;
-- The Emporio belongs to the Bom Preco chain (head office 1001).
UPDATE korva_fin.cliente SET cgc_matriz = '44.555.666/0001-20' WHERE codigo_cliente = 1006 AND cgc_matriz IS NULL;
INSERT INTO korva_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, data, usuario, valor_solicitado, motivo,
                                          situacao, data_situacao, valor_aprovado, data_aprovacao, usuario_aprovacao, origem)
SELECT v.id, v.cliente, korva.trunc(korva.sysdate()) + make_interval(hours => v.h), v.usuario, v.valor, v.motivo, v.situacao,
       korva.trunc(korva.sysdate()) + make_interval(hours => v.h),
       CASE WHEN v.situacao = 'A' THEN v.valor END, CASE WHEN v.situacao IN ('A', 'C') THEN korva.sysdate() END,
       CASE WHEN v.situacao IN ('A', 'C') THEN 'SUPERVISOR' END, v.origem
  FROM (VALUES (1, 1001, 8, 'KORVA_APP', 80000, 'AMPLIACAO DE LOJA', 'P', 'MA'),
               (2, 1002, 9, 'VENDEDOR', 30000, 'PEDIDO DE FIM DE ANO', 'E', 'TE'),
               (3, 1003, 10, 'KORVA_APP', 25000, 'NOVO CLIENTE', 'A', 'EN'),
               (4, 1004, 11, 'SUPERVISOR', 60000, 'REVISAO CADASTRAL', 'C', 'ES'),
               (5, 1005, 12, 'KORVA_APP', 40000, 'PEDIDO ACIMA DO LIMITE', 'P', 'PD'),
               (6, 1006, 13, 'VENDEDOR', 20000, 'PEDIDO PELA WEB', 'P', 'PW'),
               (7, 1001, 14, 'SUPERVISOR', 90000, 'PERFIL DO CLIENTE', 'E', 'FC')) v(id, cliente, h, usuario, valor, motivo,
                                                                                      situacao, origem)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.limite_solicitacao x WHERE x.id_limite_solicitacao = v.id);
SELECT setval('korva_fin.sq_limite_solicitacao', 100);

-- The pending order 7002 is priced on the release table: its item's price can be released.
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 30, sequencial_condicao_pagamento = 1
 WHERE sequencial_pedido = 7002 AND sequencial_tabela_preco = 1;

-- An order whose client could not be checked in the taxpayer registry.
UPDATE korva_ven.pedido SET situacao_sintegra = 'N' WHERE sequencial_pedido = 7001 AND situacao_sintegra IS NULL;
