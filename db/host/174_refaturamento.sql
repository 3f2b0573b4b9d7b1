-- Re-invoicing of returned goods: a return bulletin that asks for it (REFATURAMENTO 1) keeps
-- PENDENTE_REFATURAMENTO until its goods are invoiced again; every re-invoiced order is linked
-- to the bulletin and to the manifest that carries it.
SET client_min_messages = warning;

ALTER TABLE korva_ven.boletim_ocorrencia_dev
  ADD COLUMN IF NOT EXISTS refaturamento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pendente_refaturamento numeric DEFAULT 0;

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_boletim_pedido_refaturado;
CREATE TABLE IF NOT EXISTS korva_ven.boletim_pedido_refaturado (
  id_boletim_pedido_refaturado numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_boletim_pedido_refaturado')
);
ALTER TABLE korva_ven.boletim_pedido_refaturado
  ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric,
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric;
CREATE INDEX IF NOT EXISTS boletim_pedido_refaturado_boletim_ix
  ON korva_ven.boletim_pedido_refaturado (id_boletim_ocorrencia_dev, id_boletim_pedido_refaturado);
CREATE INDEX IF NOT EXISTS boletim_pedido_refaturado_pedido_ix
  ON korva_ven.boletim_pedido_refaturado (sequencial_pedido);
