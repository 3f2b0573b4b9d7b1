-- The order report and the stock balance query: the printed-order model of a company, the
-- tax rates the report's items read (ICMS group rates, fiscal classification with its IPI
-- rate, whether the installation recovers IPI and the company is subject to it) and the
-- sales availability of a day per product, region and sales team.
SET client_min_messages = warning;

-- "B": the company prints its orders in model B (with tax columns).
ALTER TABLE korva_ven.parametros ALTER COLUMN modelo_impressao_pedido TYPE varchar(1)
  USING modelo_impressao_pedido::text;

ALTER TABLE korva.config_korva ADD COLUMN IF NOT EXISTS recupera_ipi numeric DEFAULT 0;
ALTER TABLE korva_fis.empresa ADD COLUMN IF NOT EXISTS contribuinte_ipi numeric DEFAULT 0;

CREATE TABLE IF NOT EXISTS korva_fis.classificacao_fiscal (
  id_classificacao_fiscal numeric PRIMARY KEY
);
ALTER TABLE korva_fis.classificacao_fiscal
  ADD COLUMN IF NOT EXISTS codigo_ncm varchar(10),
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS aliquota_ipi numeric DEFAULT 0;

-- ICMS rate of a product's ICMS group per order category, sales region and state.
CREATE TABLE IF NOT EXISTS korva_fis.grupo_icms_aliquota (
  id_grupo_icms numeric NOT NULL,
  sequencial_categoria_pedido numeric NOT NULL,
  sequencial_regiao_venda numeric NOT NULL,
  uf varchar(2) NOT NULL,
  aliquota_icms numeric NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS grupo_icms_aliquota_ix
  ON korva_fis.grupo_icms_aliquota (id_grupo_icms, sequencial_categoria_pedido, sequencial_regiao_venda, uf);

-- TIPO_CLASSIFICACAO 'PC': the product is shown in pieces, else in boxes.
ALTER TABLE korva_ven.produto
  ADD COLUMN IF NOT EXISTS id_grupo_icms numeric,
  ADD COLUMN IF NOT EXISTS id_classificacao_fiscal numeric,
  ADD COLUMN IF NOT EXISTS tipo_classificacao varchar(3);

-- Sales availability of a day: per company and date, per product, and the quantities per
-- sales region or per sales team.
CREATE TABLE IF NOT EXISTS korva_ven.disponibilidade_venda (
  id_disponibilidade_venda numeric PRIMARY KEY,
  codigo_empresa numeric NOT NULL,
  data timestamp(0) NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS disponibilidade_venda_dia_ix ON korva_ven.disponibilidade_venda (codigo_empresa, data);

CREATE TABLE IF NOT EXISTS korva_ven.disponibilidade_produto (
  id_disponibilidade_produto numeric PRIMARY KEY,
  id_disponibilidade_venda numeric NOT NULL,
  sequencial_produto numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS disponibilidade_produto_dia_ix
  ON korva_ven.disponibilidade_produto (id_disponibilidade_venda, sequencial_produto);

CREATE TABLE IF NOT EXISTS korva_ven.disponibilidade_regiao (
  id_disponibilidade_regiao numeric PRIMARY KEY,
  id_disponibilidade_produto numeric NOT NULL,
  sequencial_regiao_venda numeric NOT NULL,
  quantidade_inicial numeric,
  quantidade_realocada numeric,
  vendido numeric
);
CREATE INDEX IF NOT EXISTS disponibilidade_regiao_produto_ix
  ON korva_ven.disponibilidade_regiao (id_disponibilidade_produto, sequencial_regiao_venda);

CREATE TABLE IF NOT EXISTS korva_ven.disponibilidade_equipe_venda (
  id_disponibilidade_equipe_venda numeric PRIMARY KEY,
  id_disponibilidade_produto numeric NOT NULL,
  id_equipe_venda numeric NOT NULL,
  quantidade_inicial numeric,
  quantidade_realocada numeric,
  vendido numeric
);
CREATE INDEX IF NOT EXISTS disponibilidade_equipe_produto_ix
  ON korva_ven.disponibilidade_equipe_venda (id_disponibilidade_produto, id_equipe_venda);

