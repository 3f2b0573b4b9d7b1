-- Side tables the manifest screens read, in proportion to the volume of 010: a weighing per
-- manifest (25,000 a company at scale 1, plates and days matching their loads), containers on
-- the orders of the exporting company (one in fifty orders), re-deliveries (one in a hundred
-- loaded orders, onto a later manifest), manifest certificates and traceability states (one in
-- ten manifests), cancellation motives. Runs after 010 (scale as there).
\set ON_ERROR_STOP 1
\if :{?scale}
\else
  \set scale 1
\endif
SET client_min_messages = warning;
SET synchronous_commit = off;
SET work_mem = '256MB';

TRUNCATE korva_pec.pesagem, korva_ven.container, korva_ven.parametro_exportacao, korva_ven.controle_pedido_entregas,
         korva_ven.romaneio_certificado, korva_ven.safetrace, korva_ven.motivo_cancelamento_romaneio;

INSERT INTO korva_ven.motivo_cancelamento_romaneio (id_motivo_cancelamento, descricao)
SELECT m, 'MOTIVO ' || m FROM generate_series(1, 10) m;

-- Weighings: the load's plate, the gross weight taken on its departure day (a tenth the day
-- before), one in fifty cancelled; a weighing in three is tied to its manifest.
INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, placa, uf_placa, codigo_motorista, tara,
                               peso_bruto, peso_liquido, cancelado, data_criacao, data_tara, data_peso_bruto)
SELECT r.sequencial_romaneio, 1, r.codigo_empresa, r.placa_veiculo, 'MS', r.codigo_motorista, 8000,
       8000 + 2000 + r.sequencial_romaneio % 9000, 2000 + r.sequencial_romaneio % 9000,
       CASE WHEN r.sequencial_romaneio % 50 = 3 THEN 1 ELSE 0 END,
       r.data - interval '2 hours', r.data - interval '2 hours',
       r.data - CASE WHEN r.sequencial_romaneio % 10 = 0 THEN interval '1 day' ELSE interval '1 hour' END
  FROM korva_ven.romaneio r;
UPDATE korva_ven.romaneio SET id_pesagem = sequencial_romaneio WHERE sequencial_romaneio % 3 = 0;
SELECT setval('korva_pec.sq_pesagem', (SELECT max(id_pesagem) FROM korva_pec.pesagem)::bigint);

-- Company 2 exports; one in fifty of its orders has a container (order numbers 3 mod 25 fall on
-- its manifests half of the time).
INSERT INTO korva_ven.parametro_exportacao (codigo_empresa) VALUES (2);
INSERT INTO korva_ven.container (id_container, codigo_empresa, sequencial_pedido, numero_container, lacre, lacre_sif)
SELECT p.sequencial_pedido, p.codigo_empresa, p.sequencial_pedido, 'CONT' || lpad(p.sequencial_pedido::text, 9, '0'),
       'L' || p.sequencial_pedido, 'SIF' || p.sequencial_pedido
  FROM korva_ven.pedido p
 WHERE p.codigo_empresa = 2 AND p.sequencial_pedido % 25 = 3;
SELECT setval('korva_ven.sq_container', (SELECT coalesce(max(id_container), 1) FROM korva_ven.container)::bigint);

-- Re-deliveries: the order came back from its manifest and goes out again on a later one.
INSERT INTO korva_ven.controle_pedido_entregas (id_controle_pedido_entregas, sequencial_pedido, sequencial_romaneio,
                                                sequencial_romaneio_reentrega, situacao)
SELECT p.sequencial_pedido, p.sequencial_pedido, p.sequencial_romaneio, p.sequencial_romaneio + 4,
       CASE WHEN p.situacao = 'F' THEN 'F' ELSE 'A' END
  FROM korva_ven.pedido p
 WHERE p.sequencial_romaneio IS NOT NULL AND p.sequencial_pedido % 100 = 5;
SELECT setval('korva_ven.sq_controle_pedido_entregas',
              (SELECT coalesce(max(id_controle_pedido_entregas), 1) FROM korva_ven.controle_pedido_entregas)::bigint);

INSERT INTO korva_ven.romaneio_certificado (id_romaneio_certificado, sequencial_romaneio, numero_certificado)
SELECT r.sequencial_romaneio, r.sequencial_romaneio, 'CERT' || r.sequencial_romaneio
  FROM korva_ven.romaneio r WHERE r.sequencial_romaneio % 10 = 4;
INSERT INTO korva_ven.safetrace (sequencial_romaneio, situacao)
SELECT r.sequencial_romaneio, CASE WHEN r.sequencial_romaneio % 20 = 6 THEN 'P' ELSE 'E' END
  FROM korva_ven.romaneio r WHERE r.sequencial_romaneio % 10 = 6;

ANALYZE korva_pec.pesagem, korva_ven.container, korva_ven.controle_pedido_entregas, korva_ven.romaneio_certificado,
        korva_ven.safetrace, korva_ven.romaneio;
