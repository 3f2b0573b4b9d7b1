-- Demo data of the orders of a manifest and the loading order: who may remove orders and
-- the motives, the routing result of the routed manifest 7, manifest 1 dispatched from both
-- places (its order 5001 has a lot in dispatch), two orders of the meat packer's manifest 5
-- on one loading position, and the clients' delivery sequence.
SET client_min_messages = warning;

INSERT INTO korva_ven.permissao_remover_pedido_rom (codigo_empresa, usuario) VALUES
  (1, 'KORVA_APP'), (2, 'KORVA_APP'), (1, 'SUPERVISOR'), (2, 'SUPERVISOR')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.motivo_remocao_rom_pedido (id_motivo_remocao_rom_pedido, descricao) VALUES
  (1, 'PEDIDO LANCADO NO ROMANEIO ERRADO'), (2, 'FALTA DE MERCADORIA'), (3, 'CLIENTE PEDIU OUTRA DATA')
ON CONFLICT DO NOTHING;
SELECT setval('korva_ven.sq_motivo_remocao_rom_pedido', 10);

INSERT INTO korva_ven.retorno_roteirizador_pedido (id_retorno_roteirizador, id_retorno_roteirizador_pedido,
                                                   sequencial_pedido, codigo_empresa)
VALUES (1, 1, 5030, 1) ON CONFLICT DO NOTHING;
SELECT setval('korva_ven.sq_retorno_roteirizador_pedido', 10);

UPDATE korva_ven.romaneio SET local_expedicao = 'M' WHERE sequencial_romaneio = 1;
UPDATE korva_ven.pedido SET local_expedicao = 'A' WHERE sequencial_pedido = 5003 AND local_expedicao IS NULL;

-- The meat packer's manifest 5: both orders on position 1 (the editor refuses to close so).
UPDATE korva_ven.pedido SET ordem_carregamento = 1 WHERE sequencial_pedido IN (6001, 6002);

UPDATE korva_fin.cliente c SET sequencia_entrega = s.seq
  FROM (VALUES (1001, 3), (1002, 1), (1003, 2), (1004, 1), (1005, 2), (1006, 4)) AS s(cliente, seq)
 WHERE c.codigo_cliente = s.cliente AND c.sequencia_entrega IS NULL;

INSERT INTO korva_ven.item_romaneio (id_item_romaneio, sequencial_romaneio, sequencial_produto, quantidade)
VALUES (1, 1, 1, 60) ON CONFLICT DO NOTHING;
SELECT setval('korva_ven.sq_item_romaneio', 10);
