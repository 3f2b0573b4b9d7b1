-- Chain-store distribution of an order: one row per item of a distributed order, with the
-- stores of the order in up to 50 columns (CODIGO_CLIENTE_n, the same on every row of one
-- order) and this item's quantity for each store (QUANTIDADE_n).
SET client_min_messages = warning;

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_pedido_distribuicao_rede;
CREATE TABLE IF NOT EXISTS korva_ven.pedido_distribuicao_rede (
  id_pedido_distribuicao_rede numeric PRIMARY KEY,
  sequencial_item_pedido numeric NOT NULL
);
DO $$
BEGIN
  FOR n IN 1..50 LOOP
    EXECUTE format('ALTER TABLE korva_ven.pedido_distribuicao_rede'
                   ' ADD COLUMN IF NOT EXISTS codigo_cliente_%s numeric,'
                   ' ADD COLUMN IF NOT EXISTS quantidade_%s numeric', n, n);
  END LOOP;
END $$;
-- The distribution rows are read, completed and changed by the order's items.
CREATE INDEX IF NOT EXISTS pedido_distribuicao_rede_item_ix ON korva_ven.pedido_distribuicao_rede (sequencial_item_pedido);
