-- Demo data of the warehouse file: manifest 20 leaves from the export warehouse 1, released
-- for dispatch, with two orders dispatched there; the company mails through the local mail
-- catcher that scripts/demo starts on 127.0.0.1:2525 (a demo setting only).
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_fis.empresa SET smtp = '127.0.0.1', porta = 2525, pop3 = 110,
       mail_faturamento_saida = coalesce(mail_faturamento_saida, 'faturamento@korva-demo.invalid'),
       senha_faturamento = 'demo-smtp', utiliza_autenticacao_servidor = 1, possui_conexao_segura_ssl = 0
 WHERE codigo_empresa = 1 AND smtp IS NULL;

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                sequencial_regiao_venda, id_setor_entrega, observacoes, exportacao, frete, valor_frete,
                                codigo_modalidade_frete, liberado, expedido, local_expedicao, id_armazem_exportacao,
                                possui_romaneio_transbordo, transbordo_carga, situacao) VALUES
  (20, 1, korva.trunc(localtimestamp) + interval '11 hours', korva.trunc(localtimestamp), 2, 'PR', 102, 'OOK 3310', 'MS',
   11, 1, 1, 'EXPORTACAO PELO PORTO DE SANTOS', 0, 'D', 0, 0, 1, 1, 'A', 1, 0, 0, 'A')
ON CONFLICT (sequencial_romaneio) DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido, reentrega,
                              usuario_digitacao, data_emissao, data_entrega, codigo_cliente, sequencial_romaneio,
                              ordem_carregamento, usuario_inclusao_romaneio, data_inclusao_romaneio, local_expedicao)
SELECT o.k, o.numero, 1, 'A', 1, 0, 0, 'KORVA_APP', korva.trunc(localtimestamp) + interval '8 hours',
       korva.trunc(localtimestamp) + interval '2 days', o.cliente, 20, o.ordem, 'KORVA_APP',
       korva.trunc(localtimestamp) + interval '10 hours', 'A'
  FROM (VALUES (5090, 10090, 1001, 1), (5091, 10091, 1002, 2)) AS o(k, numero, cliente, ordem)
 WHERE EXISTS (SELECT 1 FROM korva_fin.cliente c WHERE c.codigo_cliente = o.cliente)
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, valor_unitario, desconto, tipo_unidade_medida,
                                   expedido, peso_medio_estoque)
SELECT i.k, i.pedido, i.produto, i.qtd, 0, 0, i.preco, 0, i.tipo, 0, NULL
  FROM (VALUES (9090, 5090, 3, 40, 95.0, 'U'), (9091, 5090, 6, 250, 11.5, 'P'), (9092, 5091, 5, 12, 80.0, 'U'))
       AS i(k, pedido, produto, qtd, preco, tipo)
 WHERE EXISTS (SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_pedido = i.pedido)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_ven.estoque_reservado (id_estoque_reservado, sequencial_item_pedido, quantidade_reservada,
                                         quantidade_reservada_peso) VALUES
  (1, 9090, 40, 212), (2, 9091, 20, 250), (3, 9092, 12, 26.4)
ON CONFLICT (id_estoque_reservado) DO NOTHING;
SELECT setval('korva_ven.sq_estoque_reservado', greatest((SELECT max(id_estoque_reservado) FROM korva_ven.estoque_reservado), 1)::bigint);
SELECT setval('korva_ven.sq_romaneio', greatest((SELECT max(sequencial_romaneio) FROM korva_ven.romaneio), 1)::bigint),
       setval('korva_ven.sq_pedido', greatest((SELECT max(sequencial_pedido) FROM korva_ven.pedido), 1)::bigint),
       setval('korva_ven.sq_item_pedido', greatest((SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido), 1)::bigint);
