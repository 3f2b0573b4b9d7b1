-- Demo data of the item reservations, sales orders and slaughter destinations: the first
-- company's central warehouse with two cold rooms for sale and its separation room, stock
-- addresses, pallets of picanha and contra file (one in the separation room, one with an open
-- separation occurrence, one reserved whole by order 7002's first item), the sales orders that
-- sell them and the destinations of the contra file (classified 'CCO').
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) VALUES (1, 'CENTRAL', 1)
ON CONFLICT DO NOTHING;
UPDATE korva_mat.almoxarifado SET codigo_empresa = 1 WHERE codigo_almoxarifado = 1 AND codigo_empresa IS NULL;
INSERT INTO korva_mat.camara (codigo_camara, descricao, nao_disponivel_venda)
  VALUES (1, 'CAMARA 01 RESFRIADOS', 0), (2, 'CAMARA 02 CONGELADOS', 0), (3, 'SEPARACAO EXPEDICAO', 0),
         (4, 'CAMARA 04 QUARENTENA', 1)
ON CONFLICT DO NOTHING;
UPDATE korva_ven.parametros SET id_camara_separacao = 3 WHERE codigo_empresa = 1 AND id_camara_separacao IS NULL;
INSERT INTO korva_mat.endereco_almoxarifado (id_endereco_almoxarifado, descricao, id_camara, codigo_almoxarifado)
  VALUES (101, 'C01-R01-N1', 1, 1), (102, 'C01-R01-N2', 1, 1), (103, 'C01-R02-N1', 1, 1),
         (201, 'C02-R01-N1', 2, 1), (301, 'SEP-DOCA 1', 3, 1), (401, 'QUAR-01', 4, 1)
ON CONFLICT DO NOTHING;

-- Picanha rests 12 hours after production; the contra file goes to slaughter destinations.
UPDATE korva_ven.produto SET principal = 1, tempo_incubacao = 12 WHERE sequencial_produto = 1 AND tempo_incubacao IS NULL;
UPDATE korva_ven.produto SET principal = 1, tipo_classificacao = 'CCO' WHERE sequencial_produto = 2 AND tipo_classificacao IS NULL;

-- Pallets: 9001 to 9004 picanha (12 boxes each, 9004 produced an hour ago: still resting),
-- 9005 and 9006 contra file, 9007 picanha in the separation room, 9008 picanha with an open
-- separation occurrence, 9009 picanha in quarantine, 9010 picanha reserved whole.
INSERT INTO korva_pcp.pallet (id_pallet, situacao, id_endereco_almoxarifado)
  VALUES (9001, 'C', 101), (9002, 'C', 102), (9003, 'I', 103), (9004, 'C', 101), (9005, 'C', 201), (9006, 'I', 201),
         (9007, 'C', 301), (9008, 'C', 102), (9009, 'C', 401), (9010, 'C', 103)
ON CONFLICT DO NOTHING;
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_pallet, data_producao,
                                    data_validade, quantidade, expedido, cancelado)
SELECT p.id * 100 + g, lpad((p.id * 100 + g)::text, 8, '0'), p.produto, p.id,
       korva.trunc(korva.sysdate()) - p.dias * interval '1 day' + p.hora * interval '1 hour' + g * interval '3 minutes',
       korva.trunc(korva.sysdate()) + (45 - p.dias) * interval '1 day', 1, 0, 0
  FROM (VALUES (9001, 1, 4, 0), (9002, 1, 3, 0), (9003, 1, 2, 0), (9004, 1, 0, -1), (9005, 2, 3, 0), (9006, 2, 2, 0),
               (9007, 1, 5, 0), (9008, 1, 5, 0), (9009, 1, 5, 0), (9010, 1, 6, 0)) p(id, produto, dias, hora)
 CROSS JOIN generate_series(1, 12) g
 WHERE NOT EXISTS (SELECT 1 FROM korva_pcp.lote_entrada x WHERE x.id_lote_entrada = p.id * 100 + g);
-- pallet 9004 was produced an hour before now, whatever day the demo starts
UPDATE korva_pcp.lote_entrada SET data_producao = korva.sysdate() - interval '1 hour'
 WHERE id_pallet = 9004 AND data_producao > korva.sysdate() - interval '1 hour';
INSERT INTO korva_ven.lote_separacao_ocorrencia (id_pallet)
SELECT 9008 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.lote_separacao_ocorrencia WHERE id_pallet = 9008);
INSERT INTO korva_ven.item_reserva_pallet (sequencial_item_pedido, id_pallet, data_reserva, usuario_reserva, quantidade_reservada)
SELECT i.sequencial_item_pedido, 9010, korva.sysdate(), 'KORVA_APP', 12
  FROM korva_ven.item_pedido i
 WHERE i.sequencial_pedido = 7002
   AND NOT EXISTS (SELECT 1 FROM korva_ven.item_reserva_pallet x WHERE x.id_pallet = 9010)
 ORDER BY i.sequencial_item_pedido LIMIT 1;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido)
VALUES (70011, 7001, 1, 20, 0, 0, 59.9, 'P', 0)
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

-- Sales orders and what they sell; slaughter destinations (Russia no longer active).
INSERT INTO korva_ven.ordem_venda (id_ordem_venda, descricao)
  VALUES (1, 'OV 2026/001 EXPORTACAO UNIAO EUROPEIA'), (2, 'OV 2026/002 MERCADO INTERNO'), (3, 'OV 2026/003 AVES ASIA')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.ordem_venda_item (id_ordem_venda, sequencial_produto)
SELECT v.o, v.p FROM (VALUES (1, 1), (1, 2), (2, 1), (2, 2), (2, 3), (3, 6)) v(o, p)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.ordem_venda_item x WHERE x.id_ordem_venda = v.o AND x.sequencial_produto = v.p);
INSERT INTO korva_pec.destino_abate (id_destino_abate, descricao, sigla, ativo)
  VALUES (1, 'UNIAO EUROPEIA', 'UE', 1), (2, 'CHINA', 'CN', 1), (3, 'MERCADO INTERNO', 'MI', NULL), (4, 'RUSSIA', 'RU', 0)
ON CONFLICT DO NOTHING;
