-- The sale freight settings of a carrier per company: the freight method of its
-- transshipment manifests.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_ven.transportadora_frete_venda (
  sequencial_transportadora numeric NOT NULL,
  codigo_empresa numeric NOT NULL,
  PRIMARY KEY (sequencial_transportadora, codigo_empresa)
);
ALTER TABLE korva_ven.transportadora_frete_venda
  ADD COLUMN IF NOT EXISTS id_calculo_transbordo numeric;
