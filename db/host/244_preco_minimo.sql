-- Minimum prices and the negotiated quantity per order on the order detail.
SET client_min_messages = warning;

-- Whether store orders were generated from a distributed order (order close, reopen and the
-- question whether a cancelled order may still be changed): orders read by their origin.
CREATE INDEX IF NOT EXISTS pedido_origem_ix ON korva_ven.pedido (sequencial_pedido_origem)
  WHERE sequencial_pedido_origem IS NOT NULL;
