-- Volume data of the close through the order detail: order 99110001 (110, the 200 items) in a
-- team of its company that the user types for (company 1's team 4, as in 092), its
-- representative a member of it, so that its saves pass the header's chain. Runs after 110
-- and 092 (the chain's categories and conditions).
SET client_min_messages = warning;

UPDATE korva_ven.pedido SET id_equipe_venda = 4, fechado = 0, revalidar_pedido = 1, sequencial_romaneio = NULL,
                            distribuicao_rede = 0
 WHERE sequencial_pedido = 99110001;
INSERT INTO korva_ven.equipe_venda_membro (id_equipe_venda, codigo_representante)
SELECT 4, p.codigo_representante FROM korva_ven.pedido p
 WHERE p.sequencial_pedido = 99110001
   AND NOT EXISTS (SELECT 1 FROM korva_ven.equipe_venda_membro m
                    WHERE m.id_equipe_venda = 4 AND m.codigo_representante = p.codigo_representante);
ANALYZE korva_ven.pedido;
-- the client one of its representative's
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante)
SELECT p.codigo_cliente, p.codigo_representante FROM korva_ven.pedido p
 WHERE p.sequencial_pedido = 99110001
   AND NOT EXISTS (SELECT 1 FROM korva_fin.cliente_representante r
                    WHERE r.codigo_cliente = p.codigo_cliente AND r.codigo_representante = p.codigo_representante);
-- a credit its saves never exceed, and a per-order limit of its own above the order (without
-- one, that of its head office counts)
UPDATE korva_fin.cliente SET limite_credito = 100000000, limite_pedido = 100000000
 WHERE codigo_cliente = (SELECT codigo_cliente FROM korva_ven.pedido WHERE sequencial_pedido = 99110001);
