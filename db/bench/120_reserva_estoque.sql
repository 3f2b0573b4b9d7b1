-- Volume data of the box and pallet reservations: the first company's warehouse 1 with a cold
-- room for sale (1), one not for sale (2) and its separation room (3), 40 addresses; product 7
-- with exactly 50,000 free boxes on pallets of 12 (whatever the scale), and beside them boxes of
-- product 7 that the dialogs leave out (shipped, reserved alone, on reserved pallets, in the
-- separation room, on pallets with an open separation occurrence, still resting: 6,000 in all);
-- and 1,500,000 boxes (at scale 1) of the other products.
\set ON_ERROR_STOP 1
\if :{?scale}
\else
  \set scale 1
\endif
SET client_min_messages = warning;
SET synchronous_commit = off;
SELECT set_config('korva_bench.escala', :'scale', false) \gset
CREATE OR REPLACE FUNCTION pg_temp.escala(n numeric) RETURNS bigint LANGUAGE sql STABLE AS
$$ SELECT greatest(1, round(n * current_setting('korva_bench.escala')::numeric))::bigint $$;

DELETE FROM korva_ven.item_reserva_caixa WHERE id_lote_entrada >= 930000000;
DELETE FROM korva_ven.item_reserva_pallet WHERE id_pallet >= 93000000;
DELETE FROM korva_ven.lote_separacao_ocorrencia WHERE id_pallet >= 93000000;
DELETE FROM korva_pcp.lote_entrada WHERE id_lote_entrada >= 930000000;
DELETE FROM korva_pcp.pallet WHERE id_pallet >= 93000000;

INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) VALUES (1, 'CENTRAL', 1)
ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO korva_mat.camara (codigo_camara, descricao, nao_disponivel_venda)
  VALUES (1, 'CAMARA 01', 0), (2, 'CAMARA QUARENTENA', 1), (3, 'SEPARACAO', 0) ON CONFLICT DO NOTHING;
UPDATE korva_ven.parametros SET id_camara_separacao = 3 WHERE codigo_empresa = 1;
INSERT INTO korva_mat.endereco_almoxarifado (id_endereco_almoxarifado, descricao, id_camara, codigo_almoxarifado)
SELECT a, 'END ' || lpad(a::text, 3, '0'), CASE WHEN a = 39 THEN 2 WHEN a = 40 THEN 3 ELSE 1 END, 1
  FROM generate_series(1, 40) a ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto SET principal = 1, tempo_incubacao = 12;

-- Product 7: pallets 93000001.. of 12 boxes; the first 4,167 hold the 50,000 free boxes, the
-- next 500 the boxes left out (by pallet: 100 reserved whole, 100 in the separation room,
-- 100 with an open separation occurrence, 100 not for sale, 100 with shipped, resting and
-- singly reserved boxes).
INSERT INTO korva_pcp.pallet (id_pallet, situacao, id_endereco_almoxarifado)
SELECT 93000000 + p, CASE WHEN p % 2 = 0 THEN 'C' ELSE 'I' END,
       CASE WHEN p BETWEEN 4268 AND 4367 THEN 40 WHEN p BETWEEN 4468 AND 4567 THEN 39 ELSE 1 + p % 38 END
  FROM generate_series(1, 4667) p;
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_pallet, data_producao,
                                    data_validade, quantidade, expedido, cancelado)
SELECT 930000000 + b, lpad(b::text, 9, '0'), 7, 93000000 + (b - 1) / 12 + 1,
       localtimestamp - interval '20 days' + (b % 10000) * interval '1 minute', localtimestamp + interval '40 days', 1, 0, 0
  FROM generate_series(1, 50000) b;
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_pallet, data_producao,
                                    data_validade, quantidade, expedido, cancelado)
SELECT 930000000 + 50004 + b, lpad((50004 + b)::text, 9, '0'), 7, 93004168 + (b - 1) / 12,
       CASE WHEN b > 4800 AND b % 3 = 0 THEN localtimestamp - interval '1 hour' ELSE localtimestamp - interval '10 days' END,
       localtimestamp + interval '40 days', 1, CASE WHEN b > 4800 AND b % 3 = 1 THEN 1 ELSE 0 END, 0
  FROM generate_series(1, 6000) b;
INSERT INTO korva_ven.item_reserva_pallet (sequencial_item_pedido, id_pallet, data_reserva, usuario_reserva, quantidade_reservada)
SELECT 1, 93004168 + p, localtimestamp, 'KORVA_APP', 12 FROM generate_series(0, 99) p;
INSERT INTO korva_ven.lote_separacao_ocorrencia (id_pallet) SELECT 93004368 + p FROM generate_series(0, 99) p;
INSERT INTO korva_ven.item_reserva_caixa (sequencial_item_pedido, id_lote_entrada, data_reserva, usuario_reserva)
SELECT 1, 930000000 + 50004 + b, localtimestamp, 'KORVA_APP' FROM generate_series(4801, 6000) b WHERE b % 3 = 2;

-- The other products' boxes, on pallets of 12 of their own.
INSERT INTO korva_pcp.pallet (id_pallet, situacao, id_endereco_almoxarifado)
SELECT 94000000 + p, 'C', 1 + p % 38 FROM generate_series(1, pg_temp.escala(125000)) p;
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_pallet, data_producao,
                                    data_validade, quantidade, expedido, cancelado)
SELECT 940000000 + b, lpad(b::text, 9, '0'), 1 + ((b - 1) / 12) % 500 + CASE WHEN ((b - 1) / 12) % 500 = 6 THEN 1 ELSE 0 END,
       94000000 + (b - 1) / 12 + 1, localtimestamp - interval '15 days', localtimestamp + interval '40 days', 1,
       CASE WHEN b % 4 = 0 THEN 1 ELSE 0 END, 0
  FROM generate_series(1, pg_temp.escala(125000) * 12) b;
ANALYZE korva_pcp.lote_entrada;
ANALYZE korva_pcp.pallet;
ANALYZE korva_ven.item_reserva_caixa;
ANALYZE korva_ven.item_reserva_pallet;
