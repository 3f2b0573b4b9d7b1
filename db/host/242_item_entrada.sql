-- What the item entry form reads: product lines released per representative, material types and
-- blocks, price table types, inbound invoice materials, unit conversions, the users allowed to
-- change the shipping form, re-invoiced returns, warehouses, and the switches of the company and
-- of the user that shape the form.
SET client_min_messages = warning;

-- Products: how they are shipped by default and counted.
-- TIPO_UNIDADE_EXPEDICAO 'U' units, 'P' kilos; FORMA_EXPEDICAO_PADRAO 'L' reader, else manual;
-- TIPO_CLASSIFICACAO 'CCO' products with a slaughter destination.
ALTER TABLE korva_ven.produto
  ADD COLUMN IF NOT EXISTS sequencial_linha numeric,
  ADD COLUMN IF NOT EXISTS tipo_unidade_expedicao varchar(1),
  ADD COLUMN IF NOT EXISTS forma_expedicao_padrao varchar(1),
  ADD COLUMN IF NOT EXISTS permite_carregar_producao_dia numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_classificacao varchar(3);

-- Product lines a representative may sell (DESCONTO: a discount the line allows).
CREATE TABLE IF NOT EXISTS korva_ven.linha_representante (
  sequencial_linha numeric NOT NULL,
  codigo_representante numeric NOT NULL
);
ALTER TABLE korva_ven.linha_representante ADD COLUMN IF NOT EXISTS desconto numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS linha_representante_ix ON korva_ven.linha_representante (codigo_representante, sequencial_linha);

-- Materials ('S' services have no weight) and their block history ('B' blocked, else released).
CREATE TABLE IF NOT EXISTS korva_mat.material (
  codigo_material numeric PRIMARY KEY
);
ALTER TABLE korva_mat.material
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_material varchar(1);
CREATE TABLE IF NOT EXISTS korva_mat.historico_bloqueio_material (
  codigo_material numeric NOT NULL,
  data timestamp(0) NOT NULL,
  tipo varchar(1)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_material_ix ON korva_mat.historico_bloqueio_material (codigo_material, data);

-- Units a material may be converted to.
CREATE TABLE IF NOT EXISTS korva_mat.conversao_unidade (
  codigo_material numeric NOT NULL,
  unidade_medida_conversao varchar(6) NOT NULL
);
CREATE INDEX IF NOT EXISTS conversao_unidade_ix ON korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao);

-- Materials of an inbound invoice (a return's materials).
CREATE TABLE IF NOT EXISTS korva_mat.item_entrada (
  sequencial_nota_entrada numeric NOT NULL,
  codigo_material numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS item_entrada_nota_ix ON korva_mat.item_entrada (sequencial_nota_entrada, codigo_material);

-- Price table types: PERMITIR_ALTERAR_PRECO 1 (or null) lets the user type the price.
CREATE TABLE IF NOT EXISTS korva_ven.tipo_tabela (
  id_tipo_tabela numeric PRIMARY KEY,
  descricao varchar(60),
  permitir_alterar_preco numeric
);
ALTER TABLE korva_ven.tabela_preco ADD COLUMN IF NOT EXISTS id_tipo_tabela numeric;
CREATE INDEX IF NOT EXISTS item_preco_produto_ix ON korva_ven.item_preco (sequencial_produto, sequencial_tabela_preco);

-- Users who may change the shipping form where the company blocks it.
CREATE TABLE IF NOT EXISTS korva_ven.usuario_forma_expedicao (
  usuario varchar(63) NOT NULL,
  codigo_empresa numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS usuario_forma_expedicao_ix ON korva_ven.usuario_forma_expedicao (upper(usuario), codigo_empresa);

-- Returns and the orders that re-invoice them.
CREATE TABLE IF NOT EXISTS korva_ven.devolucao_pedido (
  id_devolucao_pedido numeric PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS korva_ven.devolucao_pedido_refaturado (
  id_devolucao_pedido numeric NOT NULL,
  sequencial_pedido numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS devolucao_pedido_refaturado_ix ON korva_ven.devolucao_pedido_refaturado (sequencial_pedido);

-- The company of each warehouse, shown by the warehouses' view.
ALTER TABLE korva_mat.almoxarifado ADD COLUMN IF NOT EXISTS codigo_empresa numeric;
CREATE OR REPLACE VIEW korva_mat.v_almoxarifado AS
  SELECT a.codigo_almoxarifado, a.descricao, a.tipo, a.id_entidade_relacionada, a.codigo_empresa
    FROM korva_mat.almoxarifado a
   WHERE a.tipo = 'T';

-- Company switches of the item entry: the default warehouse, the billing criterion tab, the
-- shipping form kept to the users allowed.
ALTER TABLE korva_ven.parametros
  ADD COLUMN IF NOT EXISTS almoxarifado_padrao numeric,
  ADD COLUMN IF NOT EXISTS habilita_criterio_faturamento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bloqueia_forma_expedicao numeric DEFAULT 0;

-- The user's switches of the item entry.
ALTER TABLE korva_rh.funcionario
  ADD COLUMN IF NOT EXISTS verifica_estoque numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS visualiza_criterio_expedicao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_visualizar_comissao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS modo_alteracao_comissao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_desativar_validacao numeric DEFAULT 0;

-- The client's codes of earlier items (copied into a new item of the same product).
ALTER TABLE korva_ven.item_pedido
  ADD COLUMN IF NOT EXISTS codigo_produto_cliente varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_item_pedido_cliente numeric;
