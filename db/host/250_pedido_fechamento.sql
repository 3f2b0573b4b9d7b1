-- Closing and reopening an order: the columns the close and the reopen write and read, the
-- electronic invoices of the outgoing invoices, and the order package's validation, chain-store
-- generation and its undo, as minimal documented formulas.
SET client_min_messages = warning;

-- REVALIDAR_PEDIDO: 1 when a reopened order has to pass the validation again.
ALTER TABLE korva_ven.pedido ADD COLUMN IF NOT EXISTS revalidar_pedido numeric DEFAULT 0;
-- Orders generated from another order (the store orders of a distribution).
CREATE INDEX IF NOT EXISTS pedido_origem_ix ON korva_ven.pedido (sequencial_pedido_origem)
  WHERE sequencial_pedido_origem IS NOT NULL;

-- The user may reopen a closed order (1).
ALTER TABLE korva_rh.funcionario ADD COLUMN IF NOT EXISTS permite_reabrir_pedido numeric DEFAULT 0;

-- The electronic invoice of an outgoing invoice (SEQUENCIAL_NOTA = the outgoing invoice's key);
-- SITUACAO 'D' a denied invoice.
CREATE TABLE IF NOT EXISTS korva_nfe.nota_fiscal (
  sequencial_nota numeric PRIMARY KEY
);
ALTER TABLE korva_nfe.nota_fiscal ADD COLUMN IF NOT EXISTS situacao varchar(1);

-- The distribution of a chain's order over its stores: one row per item, the store of each of
-- the 50 columns and the item's quantity for it.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_pedido_distribuicao_rede;
CREATE TABLE IF NOT EXISTS korva_ven.pedido_distribuicao_rede (
  id_pedido_distribuicao_rede numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_pedido_distribuicao_rede')
);
ALTER TABLE korva_ven.pedido_distribuicao_rede ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric;
DO $$
BEGIN
  FOR n IN 1..50 LOOP
    EXECUTE format('ALTER TABLE korva_ven.pedido_distribuicao_rede ADD COLUMN IF NOT EXISTS codigo_cliente_%s numeric, '
                   'ADD COLUMN IF NOT EXISTS quantidade_%s numeric', n, n);
  END LOOP;
END $$;
CREATE INDEX IF NOT EXISTS pedido_distribuicao_rede_item_ix ON korva_ven.pedido_distribuicao_rede (sequencial_item_pedido);

-- Stand-in of the validation's outcome: the text VALIDAR_PEDIDO gives for an order (a row per
-- order that the host would refuse). No row: the order passes.
CREATE TABLE IF NOT EXISTS korva_ven.pkg_pedido_validacao (
  sequencial_pedido numeric PRIMARY KEY,
  mensagem varchar(250) NOT NULL
);

-- KORVA_VEN.PKG_PEDIDO.VALIDAR_PEDIDO: null when the order may be closed, else the reason.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_validar_pedido(p_sequencial_pedido numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT v.mensagem FROM korva_ven.pkg_pedido_validacao v WHERE v.sequencial_pedido = p_sequencial_pedido
$$;

-- KORVA_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE: for a distributed order (DISTRIBUICAO_REDE 1)
-- that is approved (SITUACAO 'A') and has no store orders yet, one order per store column: a copy
-- of the header for the store's client, approved and closed, pointing at the order
-- (SEQUENCIAL_PEDIDO_ORIGEM, its key also its number), with a copy of each item whose quantity
-- for that store is above 0, at that quantity. The order itself is then cancelled. Any other
-- order (not distributed, waiting for approval, already generated) is left as it is: the
-- approval generates an order waiting for it.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_gera_pedido_distribuicao_rede(p_sequencial_pedido numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_pedido korva_ven.pedido;
  v_loja numeric;
  v_novo numeric;
BEGIN
  SELECT * INTO v_pedido FROM korva_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido FOR UPDATE;
  IF NOT FOUND OR coalesce(v_pedido.distribuicao_rede, 0) <> 1 OR v_pedido.situacao IS DISTINCT FROM 'A'
     OR EXISTS (SELECT 1 FROM korva_ven.pedido g WHERE g.sequencial_pedido_origem = p_sequencial_pedido) THEN
    RETURN;
  END IF;
  FOR n IN 1..50 LOOP
    EXECUTE format('SELECT max(d.codigo_cliente_%s) FROM korva_ven.pedido_distribuicao_rede d'
                   '  JOIN korva_ven.item_pedido i ON i.sequencial_item_pedido = d.sequencial_item_pedido'
                   ' WHERE i.sequencial_pedido = $1', n)
      INTO v_loja USING p_sequencial_pedido;
    CONTINUE WHEN v_loja IS NULL;
    v_novo := nextval('korva_ven.sq_pedido');
    INSERT INTO korva_ven.pedido
    SELECT (jsonb_populate_record(p, jsonb_build_object(
              'sequencial_pedido', v_novo, 'numero_pedido', v_novo, 'codigo_cliente', v_loja,
              'sequencial_pedido_origem', p_sequencial_pedido, 'situacao', 'A', 'fechado', 1,
              'distribuicao_rede', 0, 'sequencial_romaneio', NULL, 'data_criacao', korva.sysdate()))).*
      FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_sequencial_pedido;
    EXECUTE format('INSERT INTO korva_ven.item_pedido'
                   ' SELECT (jsonb_populate_record(i, jsonb_build_object(''sequencial_item_pedido'','
                   '           nextval(''korva_ven.sq_item_pedido''), ''sequencial_pedido'', $2,'
                   '           ''quantidade'', d.quantidade_%s))).*'
                   '   FROM korva_ven.item_pedido i'
                   '   JOIN korva_ven.pedido_distribuicao_rede d ON d.sequencial_item_pedido = i.sequencial_item_pedido'
                   '  WHERE i.sequencial_pedido = $1 AND d.codigo_cliente_%s = $3 AND d.quantidade_%s > 0'
                   '  ORDER BY i.sequencial_item_pedido', n, n, n)
      USING p_sequencial_pedido, v_novo, v_loja;
  END LOOP;
  UPDATE korva_ven.pedido
     SET situacao = 'C', data_cancelamento = korva.sysdate(), usuario_cancelamento = korva.usuario()
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- KORVA_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE: deletes the store orders generated from the
-- order, with their items. Refuses when one of them is invoiced or already on a manifest.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_desfaz_pedido_distrib_rede(p_sequencial_pedido numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_bloqueado numeric;
BEGIN
  PERFORM 1 FROM korva_ven.pedido g WHERE g.sequencial_pedido_origem = p_sequencial_pedido
    ORDER BY g.sequencial_pedido FOR UPDATE;
  SELECT min(g.numero_pedido) INTO v_bloqueado
    FROM korva_ven.pedido g
   WHERE g.sequencial_pedido_origem = p_sequencial_pedido
     AND (g.situacao = 'F' OR g.sequencial_romaneio IS NOT NULL
          OR EXISTS (SELECT 1 FROM korva_mat.nota_saida n WHERE n.sequencial_pedido = g.sequencial_pedido));
  IF v_bloqueado IS NOT NULL THEN
    RAISE EXCEPTION 'O pedido % da distribuição já está faturado ou em romaneio.', v_bloqueado USING ERRCODE = 'P0001';
  END IF;
  DELETE FROM korva_ven.item_pedido i USING korva_ven.pedido g
   WHERE i.sequencial_pedido = g.sequencial_pedido AND g.sequencial_pedido_origem = p_sequencial_pedido;
  DELETE FROM korva_ven.pedido g WHERE g.sequencial_pedido_origem = p_sequencial_pedido;
END $$;

-- The validation's outcomes are the host's data: the application reads them only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva_ven.pkg_pedido_validacao FROM korva_user;
GRANT SELECT ON korva_ven.pkg_pedido_validacao TO korva_user;
