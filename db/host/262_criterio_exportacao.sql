-- What the item entry's shipping criteria and indirect-export references read and write: the
-- criteria of an item, its references to inbound invoices, the inbound invoices' suppliers,
-- electronic invoices and items (purchased quantity, operation nature), the outbound invoices'
-- export items, the export switch of the configuration.
SET client_min_messages = warning;

-- Shipping criteria of an order item: CRITERIO 'P' production date, 'V' validity date (a date
-- range), 'L' one lot; AUTOMATICO 1 when included outside the order entry (FIFO campaigns).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_criterio_expedicao;
CREATE TABLE IF NOT EXISTS korva_ven.criterio_expedicao (
  id_criterio_expedicao numeric PRIMARY KEY
);
ALTER TABLE korva_ven.criterio_expedicao
  ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric,
  ADD COLUMN IF NOT EXISTS data_inicial timestamp(0),
  ADD COLUMN IF NOT EXISTS data_final timestamp(0),
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS usuario_criacao varchar(63),
  ADD COLUMN IF NOT EXISTS automatico numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_lote varchar(30),
  ADD COLUMN IF NOT EXISTS criterio varchar(1);
CREATE INDEX IF NOT EXISTS criterio_expedicao_item_ix ON korva_ven.criterio_expedicao (sequencial_item_pedido);

-- Indirect-export references of an item: the inbound invoice and material whose goods it
-- exports, the quantity and the export registration number (R.E.).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_item_pedido_exportacao;
ALTER TABLE korva_ven.item_pedido_exportacao
  ADD COLUMN IF NOT EXISTS id_item_pedido_exportacao numeric,
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada numeric,
  ADD COLUMN IF NOT EXISTS codigo_material numeric,
  ADD COLUMN IF NOT EXISTS quantidade_exportada numeric,
  ADD COLUMN IF NOT EXISTS numero_re varchar(30);
CREATE UNIQUE INDEX IF NOT EXISTS item_pedido_exportacao_pk ON korva_ven.item_pedido_exportacao (id_item_pedido_exportacao);
CREATE INDEX IF NOT EXISTS item_pedido_exportacao_nota_ix
  ON korva_ven.item_pedido_exportacao (sequencial_nota_entrada, codigo_material);

-- Suppliers, and the supplier and electronic invoice of an inbound invoice.
CREATE TABLE IF NOT EXISTS korva_mat.fornecedor (
  codigo_fornecedor numeric PRIMARY KEY
);
ALTER TABLE korva_mat.fornecedor ADD COLUMN IF NOT EXISTS razao_social varchar(100);
ALTER TABLE korva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS codigo_fornecedor numeric,
  ADD COLUMN IF NOT EXISTS id_nota_fiscal numeric;

-- Items of an inbound invoice: the purchased quantity, its unit and the operation nature
-- (1501 and 2501, with any decimals, are purchases for export).
ALTER TABLE korva_mat.item_entrada
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(6),
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao numeric;
CREATE INDEX IF NOT EXISTS item_entrada_material_ix ON korva_mat.item_entrada (codigo_material, sequencial_nota_entrada);

-- Export items of outbound invoices: what an issued invoice ('I') already exported of the
-- material of an inbound invoice.
CREATE TABLE IF NOT EXISTS korva_mat.item_nota_servico (
  sequencial_item_nota_servico numeric PRIMARY KEY
);
ALTER TABLE korva_mat.item_nota_servico ADD COLUMN IF NOT EXISTS sequencial_nota_saida numeric;
CREATE TABLE IF NOT EXISTS korva_mat.item_nota_exportacao (
  sequencial_item_nota_servico numeric NOT NULL
);
ALTER TABLE korva_mat.item_nota_exportacao
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada numeric,
  ADD COLUMN IF NOT EXISTS codigo_material numeric,
  ADD COLUMN IF NOT EXISTS quantidade_exportada numeric;
CREATE INDEX IF NOT EXISTS item_nota_exportacao_nota_ix
  ON korva_mat.item_nota_exportacao (sequencial_nota_entrada, codigo_material);

-- UTILIZA_EXPORTACAO 0: the order's category decides whether the export tab shows.
ALTER TABLE korva.config_korva ADD COLUMN IF NOT EXISTS utiliza_exportacao numeric DEFAULT 0;
