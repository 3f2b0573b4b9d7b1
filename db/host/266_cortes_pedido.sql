-- Cuts of order items: when, by whom and why part of an item's quantity was taken out of the
-- order (QUANTIDADE_CORTE, in the item's unit), what a recovery took back (QUANTIDADE_RESGATADA,
-- in boxes) and when and by whom a cut was discarded for good.
SET client_min_messages = warning;

ALTER TABLE korva_ven.item_pedido
  ADD COLUMN IF NOT EXISTS data_corte timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_corte varchar(30),
  ADD COLUMN IF NOT EXISTS justificativa_corte varchar(100),
  ADD COLUMN IF NOT EXISTS data_descarte timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_descarte varchar(30);

-- The cuts list reads a client's orders and, of their items, only those with a cut: the cut
-- items of an order by the order's key.
CREATE INDEX IF NOT EXISTS item_pedido_corte_ix ON korva_ven.item_pedido (sequencial_pedido)
  WHERE quantidade_corte > 0;
