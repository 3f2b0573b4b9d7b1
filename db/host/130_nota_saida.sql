-- Outgoing invoices, as far as the manifest screens read them: the order and the manifest
-- an invoice belongs to, and its situation ('I' issued, 'C' cancelled).
SET client_min_messages = warning;

CREATE SEQUENCE IF NOT EXISTS korva_mat.sq_nota_saida;
CREATE TABLE IF NOT EXISTS korva_mat.nota_saida (
  sequencial_nota_saida numeric PRIMARY KEY DEFAULT nextval('korva_mat.sq_nota_saida')
);
ALTER TABLE korva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS numero_nota numeric,
  ADD COLUMN IF NOT EXISTS serie varchar(3),
  ADD COLUMN IF NOT EXISTS data_emissao timestamp(0),
  ADD COLUMN IF NOT EXISTS situacao varchar(1),
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric,
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS valor_total numeric,
  -- the order of a remittance on behalf of a third party, and where the invoice came from ('M' manual)
  ADD COLUMN IF NOT EXISTS sq_pedido_remessa_conta_ordem numeric,
  ADD COLUMN IF NOT EXISTS origem varchar(1);
-- The invoices of a manifest with their order and state, read from the index alone: the
-- manifest list asks for every listed manifest whether it is invoiced and which orders are.
CREATE INDEX IF NOT EXISTS nota_saida_romaneio_pedido_ix ON korva_mat.nota_saida (sequencial_romaneio)
  INCLUDE (sequencial_pedido, situacao) WHERE sequencial_romaneio IS NOT NULL;
CREATE INDEX IF NOT EXISTS nota_saida_pedido_ix ON korva_mat.nota_saida (sequencial_pedido);
CREATE INDEX IF NOT EXISTS nota_saida_pedido_remessa_ix
  ON korva_mat.nota_saida ((coalesce(sq_pedido_remessa_conta_ordem, sequencial_pedido)));
