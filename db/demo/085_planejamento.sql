-- Day planning: two manifests planned for today, one for the downtown sector holding one
-- order at the first loading position, one still empty; the waiting orders of the sectors
-- (and of the customer without sector) come from the load-assembly demo orders.
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, id_setor_entrega, observacoes, liberado, codigo_modalidade_frete,
                                situacao, usuario_visto)
VALUES (40, 1, korva.trunc(localtimestamp) + interval '7 hours', korva.trunc(localtimestamp), 1, 'TE', 1,
        'CG-C - CAMPO GRANDE CENTRO', 1, 0, 'A', 'KORVA_APP'),
       (41, 1, korva.trunc(localtimestamp) + interval '7 hours 5 minutes', korva.trunc(localtimestamp), 2, 'PR', 2,
        'DOU - DOURADOS E REGIAO', 1, 0, 'A', 'KORVA_APP')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, reentrega,
                              pedido_plataforma, usuario_digitacao, data_emissao, data_entrega, codigo_cliente,
                              codigo_representante, sequencial_categoria_pedido, sequencial_regiao_venda,
                              codigo_modalidade_frete, tipo_frete, sequencial_romaneio, ordem_carregamento,
                              usuario_inclusao_romaneio, data_inclusao_romaneio)
SELECT 5040, 10040, 1, 'A', 1, 0, 0, 0, 'KORVA_APP', korva.trunc(localtimestamp) + interval '8 hours',
       korva.trunc(localtimestamp) + interval '1 day', c.codigo_cliente, c.codigo_representante, 1,
       c.sequencial_regiao_venda, 0, 'C', 40, 1, 'KORVA_APP', localtimestamp(0)
  FROM korva_fin.cliente c WHERE c.codigo_cliente = 1002
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario, desconto,
                                   tipo_unidade_medida, expedido, peso_bruto)
SELECT 140, 5040, 2, 40.0, 0, 0, 40.0, 49.90, 0, 'P', 0, pr.peso_bruto
  FROM korva_ven.produto pr WHERE pr.sequencial_produto = 2
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

SELECT setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint);
