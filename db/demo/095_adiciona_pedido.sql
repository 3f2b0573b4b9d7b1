-- Demo data of the order list's loading dialogs: commission types (the Marchant one is a
-- "Repasse"), a Marchant representative who buys from the company as a customer, cost objects
-- of the order categories, and closed orders of the last days waiting for a manifest. Company 1
-- works with a loading order (its dialog lists by sales team), company 2 without one (by
-- sales region, reversing the loading order on release). A return bulletin asks for its goods
-- to be invoiced again.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_fin.tipo_comissao (id_tipo_comissao, descricao, composicao) VALUES
  (1, 'PADRAO', 'S'), (2, 'SOBRE PRECO', 'O'), (3, 'REPASSE (MARCHANT)', 'R')
ON CONFLICT (id_tipo_comissao) DO NOTHING;
UPDATE korva_fin.representante SET id_tipo_comissao = CASE composicao WHEN 'O' THEN 2 ELSE 1 END
 WHERE id_tipo_comissao IS NULL;

-- The Marchant: a butcher who is both the representative and the customer of his orders.
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cgc, tipo_pessoa, endereco, numero, bairro, cep,
                                codigo_cidade, uf, ativa) VALUES
  (36, 'Marchant Carnes do Cerrado Ltda', 'Carnes do Cerrado', '10.203.040/0001-50', 'J', 'Rua Joaquim Murtinho', '700',
   'Centro', '79002-100', 1, 'MS', 1)
ON CONFLICT (id_entidade) DO NOTHING;
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade, composicao, id_tipo_comissao, ativo)
VALUES (3, 'Marchant Carnes do Cerrado Ltda', 36, 'R', 3, 1)
ON CONFLICT (codigo_representante) DO NOTHING;
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, inscricao_estadual,
                               tipo_pessoa, endereco, numero, bairro, cep, codigo_cidade, uf, id_setor_entrega,
                               sequencial_regiao_venda, codigo_representante) VALUES
  (1007, 36, 'Marchant Carnes do Cerrado Ltda', 'Carnes do Cerrado', '10.203.040/0001-50', '283000007', 'J',
   'Rua Joaquim Murtinho', '700', 'Centro', '79002-100', 1, 'MS', 1, 1, 3)
ON CONFLICT (codigo_cliente) DO NOTHING;

-- Cost objects: sales and exchanges are booked apart.
UPDATE korva_ven.categoria_pedido SET codigo_objeto_custo = CASE sequencial_categoria_pedido WHEN 3 THEN 20 ELSE 10 END
 WHERE codigo_objeto_custo IS NULL;

-- Company 2 releases its manifests with the loading order reversed (the last loaded is
-- delivered first).
UPDATE korva_ven.parametros SET utiliza_ordem_entrega = 1 WHERE codigo_empresa = 2;

-- Orders waiting for a manifest: 7201-7207 of company 1 (teams 10 and 20), 7251-7258 of
-- company 2 (regions 1 and 2). 7203, 7204, 7253 and 7254 are the Marchant's; 7206 is an
-- exchange (another cost object); 7257 was typed by VENDEDOR; 7258 is not closed yet.
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              data_chegada, data_criacao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao,
                              codigo_modalidade_frete, tipo_frete, mercado, pedido_cliente)
SELECT p.k, p.k, p.empresa, 'A', p.fechado, korva.trunc(korva.sysdate()) - p.dias * interval '1 day',
       korva.trunc(korva.sysdate()), korva.sysdate(), korva.trunc(korva.sysdate()) + interval '1 day', p.cliente, p.rep,
       p.categoria, CASE p.empresa WHEN 1 THEN 1 ELSE 2 END, 2, 2, p.regiao, p.equipe, p.usuario, 0, 'C', 'I', 'S/N'
  FROM (VALUES (7201, 1, 1, 1001, 1, 1, 1, 1, 'KORVA_APP', 0),
               (7202, 1, 1, 1002, 1, 1, 1, 1, 'KORVA_APP', 0),
               (7203, 1, 1, 1007, 3, 1, 1, 1, 'KORVA_APP', 0),
               (7204, 1, 1, 1007, 3, 1, 1, 1, 'KORVA_APP', 0),
               (7205, 1, 1, 1006, 1, 1, 1, 2, 'SUPERVISOR', 1),
               (7206, 1, 1, 1001, 1, 3, 1, 1, 'KORVA_APP', 1),
               (7207, 1, 1, 1004, 2, 1, 3, 2, 'KORVA_APP', 2),
               (7251, 2, 1, 1003, 2, 1, 2, NULL, 'KORVA_APP', 0),
               (7252, 2, 1, 1004, 2, 1, 2, NULL, 'KORVA_APP', 0),
               (7253, 2, 1, 1007, 3, 1, 1, NULL, 'KORVA_APP', 0),
               (7254, 2, 1, 1007, 3, 1, 1, NULL, 'KORVA_APP', 0),
               (7255, 2, 1, 1001, 1, 1, 1, NULL, 'KORVA_APP', 1),
               (7256, 2, 1, 1002, 1, 1, 1, NULL, 'KORVA_APP', 2),
               (7257, 2, 1, 1005, 2, 1, 3, NULL, 'VENDEDOR', 0),
               (7258, 2, 0, 1006, 1, 1, 1, NULL, 'KORVA_APP', 0))
       AS p(k, empresa, fechado, cliente, rep, categoria, regiao, equipe, usuario, dias)
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido)
SELECT p.k * 10 + 1, p.k, CASE WHEN p.k % 3 = 0 THEN 6 ELSE 1 END, 20 + (p.k % 7) * 5, 0, 0,
       CASE WHEN p.k % 3 = 0 THEN 12.9 ELSE 54.9 END, 'P', 0
  FROM generate_series(7201, 7207) p(k)
UNION ALL
SELECT p.k * 10 + 1, p.k, CASE WHEN p.k % 2 = 0 THEN 2 ELSE 1 END, 30 + (p.k % 5) * 10, 0, 0, 49.5, 'P', 0
  FROM generate_series(7251, 7258) p(k)
UNION ALL
SELECT p.k * 10 + 2, p.k, 4, 72, 0, 0, 0.95, 'U', 0 FROM (VALUES (7202), (7252)) p(k)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

-- A return bulletin of an invoiced order whose goods go out again on a new invoice.
INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, codigo_empresa, operacao, data,
                                             observacao, refaturamento, pendente_refaturamento)
SELECT 7, p.sequencial_pedido, p.codigo_empresa, 'D', korva.trunc(localtimestamp) - interval '1 day',
       'MERCADORIA DEVOLVIDA: REFATURAR', 1, 1
  FROM korva_ven.pedido p
 WHERE p.situacao = 'F' AND p.sequencial_romaneio IS NOT NULL
 ORDER BY p.sequencial_pedido LIMIT 1
ON CONFLICT DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_ven.sq_boletim_ocorrencia_dev',
              greatest((SELECT max(id_boletim_ocorrencia_dev) FROM korva_ven.boletim_ocorrencia_dev), 10)::bigint);
