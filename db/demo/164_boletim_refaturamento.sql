-- Demo data of re-invoicing a return: bulletin 16401 of the invoiced order 16410 (Bom Preco,
-- delivered on manifest 16410) returned picanha, 2.5 boxes of linguica and 8.4 kg of chicken
-- and asks for them to be invoiced again. In the order entry opened for it
-- (scripts/demo --open orders --bulletin 16401) order 16420 of Bom Preco already holds the
-- picanha and two barbecue kits (product 5001, composed of picanha and linguica): "Inclui
-- Produto do Boletim de Ocorrência" adds the linguica (3 boxes dispatched) and the chicken and
-- puts the order on a new manifest with 16410's vehicle; "Inclui Produto Composição" on the kit
-- replaces it by its two products. Order 16421 of the same client is blocked at the tax
-- registry: the bulletin's products are refused. Re-running the file leaves existing rows as
-- they are.
SET client_min_messages = warning;

INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, quantidade_caixa, quantidade_embalagem,
                               descricao_faturamento, sequencial_linha)
VALUES (16401, '5001', 'KIT CHURRASCO (PICANHA E LINGUICA)', 1001, 'UN', NULL, 7.4, 7, 1, 1, 'KIT CHURRASCO', 1)
ON CONFLICT (sequencial_produto) DO NOTHING;
INSERT INTO korva_ven.composicao (sequencial_produto, sequencial_produto_filho, quantidade)
SELECT 16401, f.filho, f.quantidade FROM (VALUES (1, 2), (3, 1)) AS f(filho, quantidade)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.composicao c WHERE c.sequencial_produto = 16401);

INSERT INTO korva_ven.motivo_devolucao_venda (codigo_motivo_devolucao, descricao) VALUES (16401, 'AVARIA NO TRANSPORTE')
ON CONFLICT (codigo_motivo_devolucao) DO NOTHING;

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, sequencial_regiao_venda, frete,
                                valor_frete, codigo_modalidade_frete, liberado, expedido, local_expedicao,
                                possui_romaneio_transbordo, transbordo_carga, situacao)
VALUES (16410, 1, korva.trunc(localtimestamp) - interval '2 days', korva.trunc(localtimestamp) - interval '2 days', 1, 'TE',
        101, 'NRX4521', 'MS', 1, 'D', 0, 0, 1, 1, 'L', 0, 0, 'A')
ON CONFLICT (sequencial_romaneio) DO NOTHING;

-- 16410 the invoiced order of the return; 16420 and 16421 open orders of the same client.
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, data_emissao,
                              data_chegada, data_criacao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao,
                              codigo_modalidade_frete, tipo_frete, mercado, pedido_cliente, sequencial_romaneio,
                              ordem_carregamento, situacao_sintegra)
SELECT p.k, p.k, 1, p.situacao, p.fechado, p.expedido, korva.trunc(korva.sysdate()) - p.dias * interval '1 day',
       korva.trunc(korva.sysdate()), korva.sysdate(), korva.trunc(korva.sysdate()) + interval '1 day', 1001, 1, 1, 1, 2, 2,
       1, 1, 'KORVA_APP', 0, 'C', 'I', 'S/N', p.romaneio, p.ordem, p.sintegra
  FROM (VALUES (16410, 'F', 1, 1, 2, 16410, 1, 'H'), (16420, 'A', 0, 0, 0, NULL, 0, 'H'), (16421, 'A', 0, 0, 0, NULL, 0, 'B'))
       AS p(k, situacao, fechado, expedido, dias, romaneio, ordem, sintegra)
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, valor_unitario_tabela,
                                   tipo_unidade_medida, modo_embarque, expedido, quantidade_faturar)
VALUES (164101, 16410, 1, 12, 12, 12, 54.9, 54.9, 'P', 'L', 1, 12),
       (164102, 16410, 3, 6, 6, 30, 61.5, 61.5, 'U', 'L', 1, 6),
       (164103, 16410, 6, 20, 10, 20, 12.9, 12.9, 'P', 'L', 1, 20),
       (164201, 16420, 1, 10, 0, 0, 54.9, 54.9, 'P', 'L', 0, 10),
       (164202, 16420, 16401, 2, 0, 0, 129.9, 129.9, 'U', 'B', 0, 2),
       (164211, 16421, 2, 8, 0, 0, 49.5, 49.5, 'P', 'L', 0, 8)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, codigo_empresa, operacao, data,
                                             observacao, codigo_motivo_devolucao, usuario, refaturamento,
                                             pendente_refaturamento, tipo_refaturamento)
VALUES (16401, 16410, 1, 'D', korva.trunc(localtimestamp) - interval '1 day', 'EMBALAGENS AMASSADAS: REFATURAR', 16401,
        'KORVA_APP', 1, 1, 'T')
ON CONFLICT (id_boletim_ocorrencia_dev) DO NOTHING;
INSERT INTO korva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,
                                                  sequencial_produto, sequencial_item_pedido, quantidade, peso,
                                                  codigo_unidade_medida, valor_unitario)
VALUES (164011, 16401, 1, 164101, 2, 2.1, 'KG', 54.9),
       (164012, 16401, 3, 164102, 2.5, 12.5, 'CX', 61.5),
       (164013, 16401, 6, 164103, 4, 8.4, 'KG', 12.9)
ON CONFLICT (id_boletim_ocorrencia_dev_item) DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_ven.sq_boletim_ocorrencia_dev',
              greatest((SELECT max(id_boletim_ocorrencia_dev) FROM korva_ven.boletim_ocorrencia_dev), 10)::bigint),
       setval('korva_ven.sq_boletim_ocorrencia_dev_item',
              greatest((SELECT max(id_boletim_ocorrencia_dev_item) FROM korva_ven.boletim_ocorrencia_dev_item), 1)::bigint);
