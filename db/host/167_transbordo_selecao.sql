-- Transshipment selection: the delivery place's postal code and state for the invoice lists,
-- the removal of orders from a child's load, and the move of authorised invoices with their
-- orders between a master manifest and its child.
SET client_min_messages = warning;

ALTER TABLE korva_fin.local_entrega
  ADD COLUMN IF NOT EXISTS cep varchar(10),
  ADD COLUMN IF NOT EXISTS uf varchar(2);

-- Authorised invoices of an order, as the invoice lists read them by their order.
CREATE INDEX IF NOT EXISTS nota_saida_pedido_situacao_ix ON korva_mat.nota_saida (sequencial_pedido, situacao);

-- Unlinks orders from a transshipment child's load in one transaction; the other orders keep
-- their positions. Orders no longer on it are left alone. Returns the orders unlinked.
CREATE OR REPLACE FUNCTION korva_ven.transbordo_remove(p_sequencial_romaneio numeric, p_pedidos numeric[])
RETURNS SETOF numeric LANGUAGE plpgsql AS $$
DECLARE v_pedido numeric;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], p_pedidos);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  IF NOT korva_ven.montagem_pode_alterar(p_sequencial_romaneio) THEN
    RAISE EXCEPTION 'Usuário sem permissão para alterar a carga de um romaneio que já foi integrado!'
      USING ERRCODE = 'P0001';
  END IF;
  FOR v_pedido IN
    SELECT p.sequencial_pedido FROM korva_ven.pedido p
     WHERE p.sequencial_pedido = ANY (p_pedidos) AND p.sequencial_romaneio = p_sequencial_romaneio
     ORDER BY p.sequencial_pedido
  LOOP
    PERFORM korva_ven.pkg_pedido_desfaz_atribui_romaneio(v_pedido);
    RETURN NEXT v_pedido;
  END LOOP;
END $$;

-- Moves the orders of the given authorised invoices from p_origem to p_destino, each with all
-- its authorised invoices, in one transaction. Both manifests are locked (ascending), then the
-- orders (ascending), and what was read is checked again after the wait. One row per order:
--   0 moved; 1 no longer on p_origem (moved meanwhile) or no longer listed there, left alone.
-- Nothing moves and one row (NULL, 2) comes back when p_origem, (NULL, 3) when p_destino is
-- routed and the session's user may not change a routed load.
CREATE OR REPLACE FUNCTION korva_ven.transbordo_move_notas(p_origem numeric, p_destino numeric, p_notas numeric[])
RETURNS TABLE (pedido numeric, resultado integer) LANGUAGE plpgsql AS $$
DECLARE r record;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_origem, p_destino],
                                ARRAY(SELECT n.sequencial_pedido FROM korva_mat.nota_saida n
                                       WHERE n.sequencial_nota_saida = ANY (p_notas) AND n.situacao = 'I'));
  PERFORM korva_ven.montagem_trava_romaneio(p_origem);
  PERFORM korva_ven.montagem_trava_romaneio(p_destino);
  IF NOT korva_ven.montagem_pode_alterar(p_origem) THEN
    pedido := NULL; resultado := 2; RETURN NEXT; RETURN;
  END IF;
  IF NOT korva_ven.montagem_pode_alterar(p_destino) THEN
    pedido := NULL; resultado := 3; RETURN NEXT; RETURN;
  END IF;
  FOR r IN
    SELECT p.sequencial_pedido, p.sequencial_romaneio,
           (coalesce(p.reentrega, 0) = 1
            AND EXISTS (SELECT 1 FROM korva_ven.controle_pedido_entregas ce
                         WHERE ce.sequencial_pedido = p.sequencial_pedido
                           AND ce.sequencial_romaneio_reentrega = p_origem)) reentregue
      FROM korva_ven.pedido p
     WHERE p.sequencial_pedido IN (SELECT n.sequencial_pedido FROM korva_mat.nota_saida n
                                    WHERE n.sequencial_nota_saida = ANY (p_notas) AND n.situacao = 'I')
     ORDER BY p.sequencial_pedido
  LOOP
    pedido := r.sequencial_pedido;
    IF r.sequencial_romaneio IS DISTINCT FROM p_origem OR r.reentregue THEN
      resultado := 1;
      RETURN NEXT;
      CONTINUE;
    END IF;
    UPDATE korva_ven.pedido p SET sequencial_romaneio = p_destino WHERE p.sequencial_pedido = r.sequencial_pedido;
    UPDATE korva_mat.nota_saida n SET sequencial_romaneio = p_destino
     WHERE n.sequencial_pedido = r.sequencial_pedido
       AND n.situacao = 'I'
       AND n.sequencial_romaneio IS DISTINCT FROM p_destino;
    resultado := 0;
    RETURN NEXT;
  END LOOP;
END $$;
