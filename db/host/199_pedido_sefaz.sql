-- Outcome of the taxpayer-registry check on each order (one letter per check kind:
-- 'H' enabled, 'B' blocked, 'N' could not be checked, 'F' enabled by a user), the
-- remittance customer the second check looks at, and the dispatch places it reads.
SET client_min_messages = warning;

ALTER TABLE korva_ven.pedido
  ADD COLUMN IF NOT EXISTS codigo_cliente_remessa numeric,
  ADD COLUMN IF NOT EXISTS local_expedicao varchar(1),
  ADD COLUMN IF NOT EXISTS situacao_sefaz_expedicao varchar(1),
  ADD COLUMN IF NOT EXISTS situacao_sefaz_remessa varchar(1);
ALTER TABLE korva_ven.romaneio ADD COLUMN IF NOT EXISTS local_expedicao varchar(1);
