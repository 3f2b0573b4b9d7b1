-- Demo data of closing and reopening orders: the application's user may reopen orders (the
-- salesman VENDEDOR may not); order 16001 is closed on manifest 1601, sealed (plate and seal), so
-- its reopen is refused; order 16002 is open with its items, ready to be closed ("&Fechar");
-- order 16003 is open and the order package's validation refuses its close with a text. Card
-- order 7402 (120_pagamento_cartao.sql) has a card state and refuses its reopen; 7401 reopens.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_rh.funcionario SET permite_reabrir_pedido = 1 WHERE username = 'KORVA_APP';

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, numero_lacre,
                                sequencial_regiao_venda, frete, valor_frete, codigo_modalidade_frete, liberado, expedido,
                                local_expedicao, possui_romaneio_transbordo, transbordo_carga, situacao)
VALUES (1601, 1, korva.trunc(localtimestamp) + interval '7 hours', korva.trunc(localtimestamp), 1, 'TE', 101, 'NRX 4521',
        'MS', 'LAC-160177', 1, 'D', 0, 0, 1, 0, 'L', 0, 0, 'A')
ON CONFLICT (sequencial_romaneio) DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              data_chegada, data_criacao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao,
                              codigo_modalidade_frete, tipo_frete, mercado, pedido_cliente, sequencial_romaneio,
                              ordem_carregamento)
SELECT p.k, p.k, 1, p.situacao, p.fechado, korva.trunc(korva.sysdate()), korva.trunc(korva.sysdate()), korva.sysdate(),
       korva.trunc(korva.sysdate()) + interval '1 day', 1001, 1, 1, 1, 2, 2, 1, 1, 'KORVA_APP', 0, 'C', 'I', 'S/N',
       p.romaneio, p.ordem
  FROM (VALUES (16001, 'A', 1, 1601, 1), (16002, 'A', 0, NULL, 0), (16003, 'A', 0, NULL, 0))
       AS p(k, situacao, fechado, romaneio, ordem)
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido)
VALUES (160011, 16001, 1, 40, 0, 0, 54.9, 'P', 0),
       (160021, 16002, 1, 25, 0, 0, 54.9, 'P', 0), (160022, 16002, 3, 6, 0, 0, 61.5, 'U', 0),
       (160031, 16003, 1, 10, 0, 0, 54.9, 'P', 0)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_ven.pkg_pedido_validacao (sequencial_pedido, mensagem)
VALUES (16003, 'Cliente com títulos vencidos há mais de 30 dias. Procure o financeiro.')
ON CONFLICT (sequencial_pedido) DO NOTHING;
