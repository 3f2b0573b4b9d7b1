-- Demo data of the order's delivery and optional fields: delivery places of Bom Preco, the
-- commercial sections of Emporio Central (each with its price table), export ports, a return
-- invoice still open and a closed one, categories that generate a remittance note or ask for a
-- return note, Emporio Central once inactive at the state registry, and orders of today: 7601
-- a re-delivery with its history and a delivery place, 7602 re-invoiced from 7007 without an
-- authorised invoice, 7603 with a remittance customer, 7604 with a return note.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_cidade, cidade, bairro, endereco, numero,
                                     cep, uf)
VALUES (11, 1001, 1, 'CAMPO GRANDE', 'Vila Carvalho', 'Rua Rui Barbosa', '3100', '79005-010', 'MS'),
       (12, 1001, 1, 'CAMPO GRANDE', 'Tiradentes', 'Avenida Tamandare', '515', '79041-000', 'MS')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.secao_comercial (id_secao_comercial, descricao) VALUES (1, 'ACOUGUE'), (2, 'PADARIA')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.secao_comercial_cliente (id_secao_comercial, codigo_cliente, sequencial_tabela_preco)
VALUES (1, 1006, 1), (2, 1006, 1)
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.porto (sequencial_porto, descricao, uf) VALUES (1, 'SANTOS', 'SP'), (2, 'PARANAGUA', 'PR'), (3, 'ITAJAI', 'SC')
ON CONFLICT DO NOTHING;
UPDATE korva_ven.porto SET uf = 'SP' WHERE sequencial_porto = 1 AND uf IS NULL;

-- Return invoices of Bom Preco: 3301 still open, 3302 closed.
INSERT INTO korva_mat.categoria_nota_entrada (id_categoria_nota_entrada, descricao, solicitar_boletim_ocorrencia)
VALUES (1, 'DEVOLUCAO DE VENDA', 1), (2, 'COMPRA DE MATERIAL', 0)
ON CONFLICT DO NOTHING;
INSERT INTO korva_mat.nota_entrada (sequencial_nota_entrada, especie, serie, nota_entrada, data_emissao, data_entrada,
                                    codigo_cliente, codigo_empresa, situacao, id_categoria_nota_entrada)
VALUES (1, 'NF-E', '1', 3301, korva.trunc(korva.sysdate()) - interval '3 days', korva.trunc(korva.sysdate()) - interval '2 days',
        1001, 1, 'A', 1),
       (2, 'NF-E', '1', 3302, korva.trunc(korva.sysdate()) - interval '9 days', korva.trunc(korva.sysdate()) - interval '8 days',
        1001, 1, 'F', 1)
ON CONFLICT DO NOTHING;

-- Categories: a sale on behalf of a third party (remittance note) and a re-invoicing of missing
-- products (asks for the return note), both offered to representative 1.
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, operacao, faturamento_antecipado,
                                        consulta_sit_cliente_sefaz, gerar_nota_remessa, faturamento_produto_falta)
VALUES (5, 'VENDA CONTA E ORDEM', 1, 'V', 0, 0, 1, 0), (6, 'REFATURAMENTO DE FALTA', 1, 'V', 0, 0, 0, 1)
ON CONFLICT (sequencial_categoria_pedido) DO NOTHING;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante, "default")
SELECT v.c, 1, 0 FROM (VALUES (5), (6)) v(c)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.categoria_pedido_representante r
                    WHERE r.sequencial_categoria_pedido = v.c AND r.codigo_representante = 1);

-- Emporio Central was found inactive at the state registry.
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
VALUES (9002, korva.trunc(korva.sysdate()) - interval '30 days', 'NEGATIVADO - INATIVO NA SEFAZ', 'B', 1006, 'SUPERVISOR', 7)
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              data_chegada, data_criacao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao,
                              codigo_modalidade_frete, cobrar_frete_venda, valor_frete, tipo_frete, mercado, pedido_cliente,
                              reentrega, sequencial_local_entrega, sequencial_pedido_origem, codigo_cliente_remessa,
                              nota_devolucao)
SELECT p.k, p.k, 1, 'E', 0, korva.trunc(korva.sysdate()), korva.trunc(korva.sysdate()), korva.sysdate(),
       korva.trunc(korva.sysdate()) + interval '1 day', p.cliente, 1, p.categoria, 1, 2, 2, 1, 1, 'KORVA_APP',
       p.modalidade, p.cobrar, p.valor, 'C', 'I', p.pedido_cliente, p.reentrega, p.local, p.origem, p.remessa, p.nota
  FROM (VALUES (7601, 1001, 1, 0, 1, 35.0, 'OC-7601', 1, 11, NULL::numeric, NULL::numeric, NULL::numeric),
               (7602, 1002, 1, 1, 0, 0.0, 'S/N', 0, NULL, 7007, NULL, NULL),
               (7603, 1001, 5, 0, 0, 0.0, 'S/N', 0, NULL, NULL, 1006, NULL),
               (7604, 1001, 6, 0, 0, 0.0, 'S/N', 0, NULL, NULL, NULL, 1))
       AS p(k, cliente, categoria, modalidade, cobrar, valor, pedido_cliente, reentrega, local, origem, remessa, nota)
ON CONFLICT (sequencial_pedido) DO NOTHING;
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido)
VALUES (76011, 7601, 1, 15, 0, 0, 54.9, 'P', 0), (76021, 7602, 1, 6, 0, 0, 54.9, 'P', 0)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

-- 7601 came back once: the bulletin, its reason and the re-delivery manifest.
INSERT INTO korva_ven.motivo_devolucao_venda (codigo_motivo_devolucao, descricao) VALUES (3, 'CLIENTE AUSENTE')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, codigo_empresa, operacao, data,
                                             observacao, codigo_motivo_devolucao, usuario)
VALUES (7601, 7601, 1, 'R', korva.trunc(korva.sysdate()) - interval '1 day' + interval '15 hours',
        'LOJA FECHADA, REENTREGAR AMANHA', 3, 'SUPERVISOR')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.controle_pedido_entregas (id_controle_pedido_entregas, sequencial_pedido, sequencial_romaneio_reentrega,
                                                situacao, id_boletim_ocorrencia_dev)
VALUES (7601, 7601, 7, 'P', 7601)
ON CONFLICT DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_fin.sq_local_entrega', greatest((SELECT max(sequencial_local_entrega) FROM korva_fin.local_entrega), 10)::bigint),
       setval('korva_ven.sq_boletim_ocorrencia_dev',
              greatest((SELECT max(id_boletim_ocorrencia_dev) FROM korva_ven.boletim_ocorrencia_dev), 10)::bigint);
