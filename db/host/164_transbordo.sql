-- Transshipment children and sanitary certificates of a manifest.
SET client_min_messages = warning;

ALTER TABLE korva_ven.romaneio_certificado
  ADD COLUMN IF NOT EXISTS certificado_sanitario_nacional varchar(30);

-- The customer's fax and post-office box, which the child's order list reads.
ALTER TABLE korva_fin.cliente
  ADD COLUMN IF NOT EXISTS fax varchar(20),
  ADD COLUMN IF NOT EXISTS caixa_postal varchar(20);

-- Deletes a transshipment child while no order points to it. The child is locked first, so
-- an order linked meanwhile is seen (every change of an order's manifest locks the manifest).
CREATE OR REPLACE FUNCTION korva_ven.romaneio_transbordo_exclui(p_sequencial_romaneio numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE v_pedidos bigint;
BEGIN
  PERFORM 1 FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio = p_sequencial_romaneio AND coalesce(r.transbordo_carga, 0) = 1
     FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  SELECT count(*) INTO v_pedidos FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio;
  IF v_pedidos > 0 THEN
    RAISE EXCEPTION 'O Romaneio de Transbordo % possui % pedido(s) vinculado(s)! Retorne os pedidos ao romaneio mestre antes de excluí-lo.',
      p_sequencial_romaneio, v_pedidos USING ERRCODE = 'P0001';
  END IF;
  DELETE FROM korva_ven.romaneio WHERE sequencial_romaneio = p_sequencial_romaneio;
END $$;
