-- The order detail's optional header fields and the client's order number of a re-invoiced
-- order: the price table of a client's commercial section, the ports' states, the inbound
-- invoices a return note is chosen from (with the categories that ask for an occurrence
-- bulletin) and the electronic invoices whose authorisation decides whether the client's
-- order number is written at once.
SET client_min_messages = warning;

-- A client's commercial section fixes the order's price table.
ALTER TABLE korva_ven.secao_comercial_cliente ADD COLUMN IF NOT EXISTS sequencial_tabela_preco numeric;

ALTER TABLE korva_ven.porto ADD COLUMN IF NOT EXISTS uf varchar(2);

-- Categories of inbound invoices: those with SOLICITAR_BOLETIM_OCORRENCIA = 1 are returns.
CREATE TABLE IF NOT EXISTS korva_mat.categoria_nota_entrada (
  id_categoria_nota_entrada numeric PRIMARY KEY
);
ALTER TABLE korva_mat.categoria_nota_entrada
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS solicitar_boletim_ocorrencia numeric DEFAULT 0;

-- Inbound invoices: NOTA_ENTRADA is the document's number; SITUACAO 'F' and 'C' are closed.
ALTER TABLE korva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS especie varchar(5),
  ADD COLUMN IF NOT EXISTS nota_entrada numeric,
  ADD COLUMN IF NOT EXISTS data_emissao timestamp(0),
  ADD COLUMN IF NOT EXISTS data_entrada timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1),
  ADD COLUMN IF NOT EXISTS id_categoria_nota_entrada numeric;
-- The return note search lists a company's invoices newest entry first.
CREATE INDEX IF NOT EXISTS nota_entrada_empresa_entrada_ix ON korva_mat.nota_entrada (codigo_empresa, data_entrada DESC);

-- Electronic invoices (227): TIPO_DOCUMENTO 1 is the outgoing document, SITUACAO 'A' authorised.
ALTER TABLE korva_nfe.nota_fiscal ADD COLUMN IF NOT EXISTS tipo_documento numeric;

REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva_mat.categoria_nota_entrada, korva_mat.nota_entrada FROM korva_user;
GRANT SELECT ON korva_mat.categoria_nota_entrada, korva_mat.nota_entrada TO korva_user;
