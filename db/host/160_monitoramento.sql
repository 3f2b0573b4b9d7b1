-- What the trip handed to the monitoring service reads: the company's postal code and city,
-- delivery places, the representatives' contacts, the invoices' weights, dates and notes,
-- the invoice items with their units, and the lot figures of the order items.
SET client_min_messages = warning;

CREATE SCHEMA IF NOT EXISTS korva_pcp;
GRANT USAGE ON SCHEMA korva_pcp TO korva_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA korva_pcp GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO korva_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA korva_pcp GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO korva_user;

-- Postal codes and their city.
CREATE TABLE IF NOT EXISTS korva_fin.cep (
  cep varchar(10) PRIMARY KEY
);
ALTER TABLE korva_fin.cep
  ADD COLUMN IF NOT EXISTS codigo_cidade numeric,
  ADD COLUMN IF NOT EXISTS logradouro varchar(100),
  ADD COLUMN IF NOT EXISTS bairro varchar(60);

ALTER TABLE korva_fin.cliente
  ADD COLUMN IF NOT EXISTS latitude numeric,
  ADD COLUMN IF NOT EXISTS longitude numeric;
ALTER TABLE korva_fin.representante
  ADD COLUMN IF NOT EXISTS fone varchar(20);

-- Delivery places of a client.
CREATE TABLE IF NOT EXISTS korva_fin.local_entrega (
  sequencial_local_entrega numeric PRIMARY KEY
);
ALTER TABLE korva_fin.local_entrega
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_local varchar(20),
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS numero varchar(10),
  ADD COLUMN IF NOT EXISTS bairro varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_cidade numeric,
  ADD COLUMN IF NOT EXISTS latitude numeric,
  ADD COLUMN IF NOT EXISTS longitude numeric;

ALTER TABLE korva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS data_saida timestamp(0),
  ADD COLUMN IF NOT EXISTS peso_bruto numeric,
  ADD COLUMN IF NOT EXISTS peso_liquido numeric,
  ADD COLUMN IF NOT EXISTS observacoes_corpo varchar(4000),
  ADD COLUMN IF NOT EXISTS observacoes_adicionais varchar(4000);
-- Invoices of the manifests of a trip.
CREATE INDEX IF NOT EXISTS nota_saida_romaneio_ix ON korva_mat.nota_saida (sequencial_romaneio)
  WHERE sequencial_romaneio IS NOT NULL;

CREATE TABLE IF NOT EXISTS korva_mat.unidade_medida (
  codigo_unidade_medida varchar(6) PRIMARY KEY
);
ALTER TABLE korva_mat.unidade_medida
  ADD COLUMN IF NOT EXISTS descricao varchar(60);

-- Items of an outgoing invoice ('I' issued).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_item_saida_produto;
CREATE TABLE IF NOT EXISTS korva_ven.item_saida_produto (
  sequencial_item_saida numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_item_saida_produto')
);
ALTER TABLE korva_ven.item_saida_produto
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida numeric,
  ADD COLUMN IF NOT EXISTS sequencial_produto numeric,
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(6),
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS valor_unitario numeric,
  ADD COLUMN IF NOT EXISTS peso numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1) DEFAULT 'I';
CREATE INDEX IF NOT EXISTS item_saida_nota_ix ON korva_ven.item_saida_produto (sequencial_nota_saida, sequencial_item_saida);

-- Packaging of products, and the product's packaging figures.
CREATE TABLE IF NOT EXISTS korva_ven.embalagem (
  sequencial_embalagem numeric PRIMARY KEY
);
ALTER TABLE korva_ven.embalagem
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS peso numeric;
ALTER TABLE korva_ven.produto
  ADD COLUMN IF NOT EXISTS sequencial_embalagem numeric,
  ADD COLUMN IF NOT EXISTS embalagem_individual numeric,
  ADD COLUMN IF NOT EXISTS embalagem_coletiva numeric,
  ADD COLUMN IF NOT EXISTS tara_producao numeric,
  ADD COLUMN IF NOT EXISTS tipo_classificacao varchar(3),
  ADD COLUMN IF NOT EXISTS codigo_barra varchar(20);
ALTER TABLE korva_ven.item_pedido
  ADD COLUMN IF NOT EXISTS quantidade_peso_bruto numeric;

-- Production lots (boxes) and their links to order items.
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_lote_entrada;
CREATE TABLE IF NOT EXISTS korva_pcp.lote_entrada (
  id_lote_entrada numeric PRIMARY KEY DEFAULT nextval('korva_pcp.sq_lote_entrada')
);
ALTER TABLE korva_pcp.lote_entrada
  ADD COLUMN IF NOT EXISTS id_tabela_pcp numeric,
  ADD COLUMN IF NOT EXISTS id_pesagem_desossa numeric,
  ADD COLUMN IF NOT EXISTS id_item_recepcao_produto numeric,
  ADD COLUMN IF NOT EXISTS numero_caixa varchar(30),
  ADD COLUMN IF NOT EXISTS codigo_sif varchar(10),
  ADD COLUMN IF NOT EXISTS id_pallet_expedicao numeric,
  ADD COLUMN IF NOT EXISTS data_producao timestamp(0),
  ADD COLUMN IF NOT EXISTS data_validade timestamp(0),
  ADD COLUMN IF NOT EXISTS data_abate timestamp(0),
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS tara_total numeric;
CREATE INDEX IF NOT EXISTS lote_entrada_tabela_ix ON korva_pcp.lote_entrada (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS lote_entrada_pesagem_desossa_ix ON korva_pcp.lote_entrada (id_pesagem_desossa);

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_item_pedido_lote;
CREATE TABLE IF NOT EXISTS korva_ven.item_pedido_lote (
  id_item_pedido_lote numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_item_pedido_lote')
);
ALTER TABLE korva_ven.item_pedido_lote
  ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric,
  ADD COLUMN IF NOT EXISTS id_lote_entrada numeric,
  ADD COLUMN IF NOT EXISTS peso numeric;
CREATE INDEX IF NOT EXISTS item_pedido_lote_item_ix ON korva_ven.item_pedido_lote (sequencial_item_pedido);
