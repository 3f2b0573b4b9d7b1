-- What the item entry reads for the item's commission, its FIFO campaign and the stock of its
-- product: the switches, the campaign tables, the stock balance of the warehouses and the sales
-- quota of regions and sectors, and the host's routines over them.
SET client_min_messages = warning;

-- Global switches: UTILIZA_COMISSAO_PEDIDO 1 when the commission is the order's, not the items';
-- VERSAO_ESTOQUE_COMERCIAL 1 the production balance, 2 the commercial balance.
ALTER TABLE korva.config_korva
  ADD COLUMN IF NOT EXISTS utiliza_comissao_pedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS versao_estoque_comercial numeric DEFAULT 1;

-- The agent's commission percentage as the host keeps it.
ALTER TABLE korva_fin.representante ADD COLUMN IF NOT EXISTS percentual_comissao numeric;
ALTER TABLE korva_fin.tipo_comissao ADD COLUMN IF NOT EXISTS composicao varchar(1);

-- The commission proposed for an item of an order: the stored commission of the order's agent,
-- null when the agent has none (or the order no agent). The product and the price table are the
-- host's arguments; this stand-in does not vary by them.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_comissao(p_sequencial_pedido numeric, p_sequencial_produto numeric,
                                                         p_sequencial_tabela_preco numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT r.percentual_comissao
    FROM korva_ven.pedido p
    JOIN korva_fin.representante r ON r.codigo_representante = p.codigo_representante
   WHERE p.sequencial_pedido = p_sequencial_pedido
$$;

-- FIFO campaigns: a dated offer of a company for chosen products, price tables and agents.
ALTER TABLE korva_ven.campanha_fifo
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS id_faixa_fifo numeric,
  ADD COLUMN IF NOT EXISTS data_vigencia_inicial timestamp(0),
  ADD COLUMN IF NOT EXISTS data_vigencia_final timestamp(0);
CREATE INDEX IF NOT EXISTS campanha_fifo_empresa_ix
  ON korva_ven.campanha_fifo (codigo_empresa, data_vigencia_inicial, data_vigencia_final);
CREATE TABLE IF NOT EXISTS korva_ven.campanha_fifo_item (
  id_campanha_fifo numeric NOT NULL,
  sequencial_produto numeric NOT NULL,
  PRIMARY KEY (id_campanha_fifo, sequencial_produto)
);
CREATE INDEX IF NOT EXISTS campanha_fifo_item_produto_ix ON korva_ven.campanha_fifo_item (sequencial_produto, id_campanha_fifo);
CREATE TABLE IF NOT EXISTS korva_ven.campanha_fifo_tabela_preco (
  id_campanha_fifo numeric NOT NULL,
  sequencial_tabela_preco numeric NOT NULL,
  PRIMARY KEY (id_campanha_fifo, sequencial_tabela_preco)
);
CREATE TABLE IF NOT EXISTS korva_ven.campanha_fifo_representante (
  id_campanha_fifo numeric NOT NULL,
  codigo_representante numeric NOT NULL,
  PRIMARY KEY (id_campanha_fifo, codigo_representante)
);
CREATE INDEX IF NOT EXISTS representante_entidade_ix ON korva_fin.representante (id_entidade);

-- Stock balance of the warehouses: one row per lot of a product (its material) in a warehouse of
-- a company, produced on DATA_PRODUCAO and good until DATA_VALIDADE (null: no limit), with what
-- is on hand, what is reserved for orders and what open orders have sold of it, in boxes
-- (QUANTIDADE...) and kilograms (PESO...).
CREATE TABLE IF NOT EXISTS korva_mat.saldo_estoque (
  codigo_empresa numeric NOT NULL,
  codigo_almoxarifado numeric NOT NULL,
  codigo_material numeric NOT NULL,
  sequencial_produto numeric NOT NULL,
  data_producao timestamp(0) NOT NULL,
  data_validade timestamp(0),
  quantidade numeric NOT NULL DEFAULT 0,
  peso numeric NOT NULL DEFAULT 0,
  quantidade_reservada numeric NOT NULL DEFAULT 0,
  peso_reservado numeric NOT NULL DEFAULT 0,
  quantidade_vendida numeric NOT NULL DEFAULT 0,
  peso_vendido numeric NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS saldo_estoque_material_ix
  ON korva_mat.saldo_estoque (codigo_material, codigo_empresa, codigo_almoxarifado, data_producao);
CREATE INDEX IF NOT EXISTS saldo_estoque_almoxarifado_ix
  ON korva_mat.saldo_estoque (codigo_material, codigo_almoxarifado, data_producao);

-- Production balance available, per product of a material: the lots of the company in the
-- warehouse (0: every warehouse) produced up to the day of P_DATA and still good on the shipping
-- date (P_DATA when none is given), less what is reserved. A product with lots has a row, even
-- when nothing is left of them.
CREATE OR REPLACE FUNCTION korva_mat.pkg_saldo_estoque_ppl_saldo_disponivel(
    p_codigo_empresa numeric, p_codigo_almoxarifado numeric, p_codigo_material numeric, p_data timestamp,
    p_data_embarque timestamp DEFAULT NULL)
RETURNS TABLE (sequencial_produto numeric, codigo_material numeric, qtde_disponivel_producao numeric,
               peso_disponivel_producao numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.sequencial_produto, s.codigo_material, sum(s.quantidade - s.quantidade_reservada),
         sum(s.peso - s.peso_reservado)
    FROM korva_mat.saldo_estoque s
   WHERE s.codigo_material = p_codigo_material
     AND s.codigo_empresa = p_codigo_empresa
     AND (p_codigo_almoxarifado = 0 OR s.codigo_almoxarifado = p_codigo_almoxarifado)
     AND s.data_producao < date_trunc('day', p_data) + interval '1 day'
     AND (s.data_validade IS NULL OR s.data_validade >= date_trunc('day', coalesce(p_data_embarque, p_data)))
   GROUP BY s.sequencial_produto, s.codigo_material
$$;

-- Commercial balance available, per product of a material: as the production balance, over
-- every company of the warehouse (0: every warehouse), less also what open orders have sold.
CREATE OR REPLACE FUNCTION korva_mat.pkg_saldo_estoque_ppl_saldo_comercial_disponivel(
    p_codigo_almoxarifado numeric, p_codigo_material numeric, p_data timestamp, p_data_embarque timestamp DEFAULT NULL)
RETURNS TABLE (sequencial_produto numeric, codigo_material numeric, quantidade_disponivel numeric,
               peso_disponivel numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.sequencial_produto, s.codigo_material,
         sum(s.quantidade - s.quantidade_reservada - s.quantidade_vendida),
         sum(s.peso - s.peso_reservado - s.peso_vendido)
    FROM korva_mat.saldo_estoque s
   WHERE s.codigo_material = p_codigo_material
     AND (p_codigo_almoxarifado = 0 OR s.codigo_almoxarifado = p_codigo_almoxarifado)
     AND s.data_producao < date_trunc('day', p_data) + interval '1 day'
     AND (s.data_validade IS NULL OR s.data_validade >= date_trunc('day', coalesce(p_data_embarque, p_data)))
   GROUP BY s.sequencial_produto, s.codigo_material
$$;

-- Sales quota of a sector within a region, beside the regions' quota of the day's availability
-- (KORVA_VEN.DISPONIBILIDADE_REGIAO).
CREATE TABLE IF NOT EXISTS korva_ven.disponibilidade_setor (
  id_disponibilidade_setor numeric PRIMARY KEY,
  id_disponibilidade_produto numeric NOT NULL,
  sequencial_regiao_venda numeric NOT NULL,
  sequencial_setor_venda numeric NOT NULL,
  quantidade_inicial numeric,
  quantidade_realocada numeric,
  vendido numeric
);
CREATE INDEX IF NOT EXISTS disponibilidade_setor_produto_ix
  ON korva_ven.disponibilidade_setor (id_disponibilidade_produto, sequencial_regiao_venda, sequencial_setor_venda);

-- Boxes of a product left to sell within the quota of the day of P_DATA: the sector's quota
-- (initial plus reallocated less sold) where the sector of the region has one, else the region's;
-- 0 when the day, the product or the region has no quota. The campaign is the host's argument;
-- this stand-in keeps no quota per campaign.
CREATE OR REPLACE FUNCTION korva_ven.pkg_disponibilidade_produto_estoque_disponivel_cota(
    p_codigo_empresa numeric, p_sequencial_produto numeric, p_sequencial_regiao_venda numeric,
    p_sequencial_setor_venda numeric, p_data timestamp, p_id_campanha_fifo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(
           (SELECT coalesce(
                     (SELECT sum(coalesce(s.quantidade_inicial, 0) + coalesce(s.quantidade_realocada, 0)
                                 - coalesce(s.vendido, 0))
                        FROM korva_ven.disponibilidade_setor s
                       WHERE s.id_disponibilidade_produto = dp.id_disponibilidade_produto
                         AND s.sequencial_regiao_venda = p_sequencial_regiao_venda
                         AND s.sequencial_setor_venda = p_sequencial_setor_venda),
                     (SELECT sum(coalesce(r.quantidade_inicial, 0) + coalesce(r.quantidade_realocada, 0)
                                 - coalesce(r.vendido, 0))
                        FROM korva_ven.disponibilidade_regiao r
                       WHERE r.id_disponibilidade_produto = dp.id_disponibilidade_produto
                         AND r.sequencial_regiao_venda = p_sequencial_regiao_venda))
              FROM korva_ven.disponibilidade_venda dv
              JOIN korva_ven.disponibilidade_produto dp ON dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
             WHERE dv.codigo_empresa = p_codigo_empresa
               AND dv.data = date_trunc('day', p_data)
               AND dp.sequencial_produto = p_sequencial_produto
             LIMIT 1),
           0)
$$;
