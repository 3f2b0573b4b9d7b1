-- The free boxes of a product in the box dialog's order (production date, then address, then
-- box): the dialog's first page reads the first boxes of this index and stops, in place of
-- sorting every box of the product.
SET client_min_messages = warning;

CREATE INDEX IF NOT EXISTS lote_entrada_produto_data_ix
  ON korva_pcp.lote_entrada (sequencial_produto, (COALESCE(data_impressa, data_etiqueta, data_producao)), id_lote_entrada);
