-- Stock reserved for order items (one item may have several reservation rows), read by the
-- warehouse file of a load that leaves from an export warehouse.
SET client_min_messages = warning;

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_estoque_reservado;
CREATE TABLE IF NOT EXISTS korva_ven.estoque_reservado (
  id_estoque_reservado numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_estoque_reservado')
);
ALTER TABLE korva_ven.estoque_reservado
  ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric,
  ADD COLUMN IF NOT EXISTS quantidade_reservada numeric,
  ADD COLUMN IF NOT EXISTS quantidade_reservada_peso numeric;
CREATE INDEX IF NOT EXISTS estoque_reservado_item_ix ON korva_ven.estoque_reservado (sequencial_item_pedido);
