-- Demo data of the order header: postal codes of the registered addresses, client links of
-- the representatives with their regions and teams, two representative users (type 'S' and
-- another type), clients with one and with two price tables, with a single, a default and a
-- card charge kind, a chain with its head office, a replicated credit history, a SUFRAMA
-- registration, a blocked client, a client without region, a client analysed by an outside
-- provider, conditions with and without instalments and categories linked for each filter mode.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

-- Postal codes of the addresses already registered (the header checks them on save).
INSERT INTO korva_fin.cep (cep, codigo_cidade)
SELECT DISTINCT x.cep, x.codigo_cidade
  FROM (SELECT c.cep, c.codigo_cidade FROM korva_fin.cliente c
        UNION SELECT e.cep, e.codigo_cidade FROM korva_ven.entidade e) x
 WHERE x.cep IS NOT NULL AND x.codigo_cidade IS NOT NULL
ON CONFLICT (cep) DO NOTHING;

-- Representatives: names, types, default sales form and discount rights.
UPDATE korva_fin.representante SET nome_fantasia = 'Rep. Pantanal', tipo_agente = 'S', venda_padrao = 1,
       desconto_promocional = 1, desconto_concedido = 1, desconto_especial = 1
 WHERE codigo_representante = 1 AND tipo_agente IS NULL;
UPDATE korva_fin.representante SET nome_fantasia = 'Lima Rep.', tipo_agente = 'V', venda_padrao = 1
 WHERE codigo_representante = 2 AND tipo_agente IS NULL;
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante)
SELECT c.codigo_cliente, c.codigo_representante FROM korva_fin.cliente c
 WHERE c.codigo_representante IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM korva_fin.cliente_representante cr
                    WHERE cr.codigo_cliente = c.codigo_cliente AND cr.codigo_representante = c.codigo_representante);
INSERT INTO korva_fin.regiao_representante (codigo_representante, sequencial_regiao_venda)
  VALUES (1, 1), (2, 2), (2, 3) ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.equipe_venda_membro (id_equipe_venda, codigo_representante)
  VALUES (1, 1), (2, 2), (3, 2) ON CONFLICT DO NOTHING;

-- Representative users (entities 60 and 61): REP_PANTANAL may choose other representatives ('S'),
-- REP_LIMA is locked to itself.
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, codigo_empresa, username, cargo,
                                  visualizar_pedidos, alterar_pedidos, altera_pedido_aprovado, cancelar_pedido) VALUES
  (60, 'REPRESENTACOES PANTANAL', 60, 1, 'REP_PANTANAL', 'REPRESENTANTE', 0, 1, 0, 0),
  (61, 'LIMA REPRESENTACOES', 61, 1, 'REP_LIMA', 'REPRESENTANTE', 0, 1, 0, 0)
ON CONFLICT (codigo_funcionario) DO NOTHING;
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES ('REP_PANTANAL', 1), ('REP_LIMA', 2)
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES (1, 'REP_PANTANAL'), (2, 'REP_LIMA')
ON CONFLICT DO NOTHING;

-- Price tables: the retail table takes any condition, a "CA" table lists its own; Bom Preco
-- has one table, Boi Gordo two (the retail one by default).
UPDATE korva_ven.tabela_preco SET tipo_preco = 'UN' WHERE sequencial_tabela_preco IN (1, 2) AND tipo_preco IN ('V', 'A');
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, codigo_indice,
                                    tipo_preco, variacao_unidade_vendida, cancelado) VALUES
  (3, 300, 'TABELA PROMOCIONAL', 1, 1, 'CA', 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco, padrao)
SELECT v.c, v.t, v.p FROM (VALUES (1001, 1, 0), (1002, 1, 1), (1002, 3, 0)) v(c, t, p)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.cliente_tabela_preco x WHERE x.codigo_cliente = v.c AND x.sequencial_tabela_preco = v.t);
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco)
SELECT v.r, v.t FROM (VALUES (1, 1), (2, 2), (2, 1)) v(r, t)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.tabela_preco_representante x WHERE x.codigo_representante = v.r
                      AND x.sequencial_tabela_preco = v.t);
INSERT INTO korva_ven.ocorrencia_tabela_preco (id_ocorrencia_tabela_preco, sequencial_tabela_preco, data, situacao)
  VALUES (1, 3, korva.trunc(korva.sysdate()) - interval '30 days', 'L') ON CONFLICT DO NOTHING;

-- Conditions: cash and 28 days with instalments, "7/14/21" registered without instalments.
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (3, 721, '7/14/21 DIAS') ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias)
  VALUES (1, 1, 0), (2, 1, 28) ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento, principal)
SELECT 1, v.c, v.p FROM (VALUES (1, 0), (2, 1), (3, 0)) v(c, p)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.condicao_situacao x WHERE x.sequencial_situacao_cliente = 1
                      AND x.sequencial_condicao_pagamento = v.c);
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento)
  VALUES (3, 2) ON CONFLICT DO NOTHING;

-- Charge kinds: a portfolio, a card kind and a cheque kind with a minimum instalment; Bom Preco
-- has one kind, Boi Gordo two (the slip by default), Sabor do Campo pays by card.
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, valida_minimo_parcelas, valor_minimo_parcela)
  VALUES (3, 'CARTEIRA', 'CA', 0, NULL), (4, 'CARTAO DE CREDITO', 'CT', 0, NULL), (5, 'CHEQUE PRE', 'CH', 1, 1250.5)
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca, padrao)
SELECT v.c, v.e, v.p FROM (VALUES (1001, 2, 0), (1002, 2, 1), (1002, 5, 0), (1003, 4, 0)) v(c, e, p)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.especie_cobranca_cliente x WHERE x.codigo_cliente = v.c AND x.id_especie_cobranca = v.e);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca)
  VALUES (1, 2), (2, 2), (2, 3) ON CONFLICT DO NOTHING;

-- Credit: limits and blocks; Emporio Central is a branch of Bom Preco's chain (head office limit
-- per order 5000); Boi Gordo has a per-day limit and is blocked by its credit limit.
UPDATE korva_fin.cliente SET limite_credito = 20000, limite_pedido = 5000, cgc_matriz = '44.555.666/0001-20'
 WHERE codigo_cliente = 1001 AND limite_credito IS NULL;
UPDATE korva_fin.cliente SET limite_credito = 3000, limite_pedido = 0, cgc_matriz = '44.555.666/0001-20'
 WHERE codigo_cliente = 1006 AND limite_credito IS NULL;
UPDATE korva_fin.cliente SET limite_credito = 4000, limite_pedido = 1500, tipo_limite_pedido = 'D', bloqueio_limite = 1
 WHERE codigo_cliente = 1002 AND limite_credito IS NULL;
UPDATE korva_fin.cliente SET limite_credito = 8000, limite_pedido = 2500 WHERE codigo_cliente IN (1003, 1004, 1005)
   AND limite_credito IS NULL;
UPDATE korva_ven.categoria_pedido SET tolerancia = 10, bloqueio_por_limite = 1 WHERE sequencial_categoria_pedido = 1
   AND tolerancia IS NULL;
-- Sabor do Campo's replicated history.
INSERT INTO korva_ven.historico_limite_credito_rpl (id_historico_limite_credito, codigo_cliente, data_atualizacao,
  valor_credito_total, valor_debito_total, valor_debito_financeiro, valor_debito_pedidos_pendentes, valor_disponivel,
  observacao_atualizacao, situacao_atualizacao)
  VALUES (1, 1003, korva.trunc(korva.sysdate()), 8000, 1200, 700, 500, 6800, 'ATUALIZADO NA MATRIZ', 1)
ON CONFLICT DO NOTHING;
SELECT setval('korva_ven.sq_historico_limite_credito_rpl', greatest(1, (SELECT max(id_historico_limite_credito)
                                                                        FROM korva_ven.historico_limite_credito_rpl))::bigint);
UPDATE korva_ven.parametros SET utiliza_limite_credito_rpl = 1 WHERE codigo_empresa = 2 AND utiliza_limite_credito_rpl IS NULL;
-- Fogo Bravo: SUFRAMA valid for a year, analysed by an outside provider.
UPDATE korva_fin.cliente SET suframa = '200123456', data_validade_suframa = korva.trunc(korva.sysdate()) + interval '1 year',
       forma_analise_credito = 2, permitir_desconto_especial = 1
 WHERE codigo_cliente = 1005 AND suframa IS NULL;
INSERT INTO korva_fin.tipo_analise_credito (id_tipo_analise_credito, descricao, supplier_logotipo)
  VALUES (2, 'ANALISE EXTERNA', decode('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC', 'base64'))
ON CONFLICT DO NOTHING;
-- A client without a sales region and a blocked client.
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cgc, tipo_pessoa, cep, codigo_cidade, uf, ativa)
  VALUES (36, 'Padaria Sem Regiao Ltda', 'Sem Regiao', '10.100.100/0001-10', 'J', '79002-075', 1, 'MS', 1),
         (37, 'Lanchonete Bloqueada Ltda', 'Bloqueada', '10.200.200/0001-20', 'J', '79002-075', 1, 'MS', 1)
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, tipo_pessoa, cep,
                               codigo_cidade, uf, codigo_representante, sequencial_regiao_venda)
  VALUES (1007, 36, 'Padaria Sem Regiao Ltda', 'Sem Regiao', '10.100.100/0001-10', 'J', '79002-075', 1, 'MS', 1, NULL),
         (1008, 37, 'Lanchonete Bloqueada Ltda', 'Bloqueada', '10.200.200/0001-20', 'J', '79002-075', 1, 'MS', 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante)
SELECT v.c, 1 FROM (VALUES (1007), (1008)) v(c)
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.cliente_representante WHERE codigo_cliente = v.c);
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
  VALUES (9001, korva.trunc(korva.sysdate()) - interval '2 days', 'TITULOS EM ATRASO', 'B', 1008, 'SUPERVISOR', 1)
ON CONFLICT DO NOTHING;

-- Categories by filter mode: company 1 offers the representatives' categories (mode 0), company 2
-- both lists with the representatives' first (mode 2).
UPDATE korva_ven.parametros SET filtro_categoria_pedido = 0 WHERE codigo_empresa = 1 AND filtro_categoria_pedido IS NULL;
UPDATE korva_ven.parametros SET filtro_categoria_pedido = 2 WHERE codigo_empresa = 2 AND filtro_categoria_pedido IS NULL;
UPDATE korva_ven.parametros SET busca_especie_cobranca_venda = 0 WHERE busca_especie_cobranca_venda IS NULL;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante, "default")
  VALUES (1, 1, 1), (2, 1, 0), (1, 2, 0), (3, 2, 0) ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.categoria_pedido_cliente (sequencial_categoria_pedido, codigo_cliente, "default")
  VALUES (1, 1001, 1), (3, 1003, 0) ON CONFLICT DO NOTHING;

-- The discount agreement of company 1: a financial discount for Bom Preco.
INSERT INTO korva_ven.condicao_desconto (id_condicao_desconto, codigo_empresa, codigo_cliente, desconto_financeiro,
                                         desconto_promocional_ate, desconto_especial_ate, desconto_financeiro_ate)
  VALUES (1, 1, 1001, 2, 5, 3, 2) ON CONFLICT DO NOTHING;

-- Items not dispatched yet carry their ordered quantity as the quantity to invoice (load assembly
-- weighs an order by it); items given one of their own (cuts) keep it.
UPDATE korva_ven.item_pedido SET quantidade_faturar = quantidade
 WHERE quantidade_faturar IS NULL AND coalesce(expedido, 0) = 0;
