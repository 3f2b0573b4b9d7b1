-- Demo data of the chain-store distribution: Bom Preco (1001) heads a chain of 60 stores (16201 to
-- 16260, store 16213 blocked) under its own tax number, and its open order 16201 is distributed
-- over three of them with quantities typed for its three items.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_fin.cliente SET cgc_matriz = '44.555.666/0001-20' WHERE codigo_cliente = 1001 AND cgc_matriz IS NULL;
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, cgc_matriz, tipo_pessoa, cep,
                               codigo_cidade, uf, codigo_representante, sequencial_regiao_venda)
SELECT 16200 + n, 'Supermercado Bom Preco Loja ' || lpad(n::text, 2, '0') || ' Ltda', 'Bom Preco ' || lpad(n::text, 2, '0'),
       '44.555.666/' || lpad((n + 1)::text, 4, '0') || '-' || lpad((n % 100)::text, 2, '0'), '44.555.666/0001-20', 'J',
       '79002-075', 1, 'MS', 1, 1
  FROM generate_series(1, 60) n
ON CONFLICT (codigo_cliente) DO NOTHING;
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
  VALUES (16213, korva.trunc(korva.sysdate()) - interval '5 days', 'TITULOS EM ATRASO', 'B', 16213, 'SUPERVISOR', 1)
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              data_chegada, data_criacao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao,
                              codigo_modalidade_frete, tipo_frete, mercado, pedido_cliente, distribuicao_rede)
VALUES (16201, 16201, 1, 'E', 0, korva.trunc(korva.sysdate()), korva.trunc(korva.sysdate()), korva.sysdate(),
        korva.trunc(korva.sysdate()) + interval '1 day', 1001, 1, 1, 1, 2, 2, 1, 1, 'KORVA_APP', 0, 'C', 'I', 'S/N', 1)
ON CONFLICT (sequencial_pedido) DO NOTHING;
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido)
VALUES (162011, 16201, 1, 120, 0, 0, 54.9, 'P', 0),
       (162012, 16201, 3, 30, 0, 0, 61.5, 'U', 0),
       (162013, 16201, 6, 90, 0, 0, 12.9, 'P', 0)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;
INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido,
                                                codigo_cliente_1, codigo_cliente_2, codigo_cliente_3,
                                                quantidade_1, quantidade_2, quantidade_3)
VALUES (162011, 162011, 16201, 16202, 16203, 40, 40, 20),
       (162012, 162012, 16201, 16202, 16203, 10, 10, NULL),
       (162013, 162013, 16201, 16202, 16203, NULL, 30, 30)
ON CONFLICT (id_pedido_distribuicao_rede) DO NOTHING;

SELECT setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint),
       setval('korva_ven.sq_pedido_distribuicao_rede',
              greatest((SELECT max(id_pedido_distribuicao_rede) FROM korva_ven.pedido_distribuicao_rede), 1)::bigint);
