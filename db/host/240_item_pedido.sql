-- Order items as the order detail writes and reads them: the item's columns, the registers its
-- items query joins (product lines of the agents, FIFO campaigns, slaughter destinations, sales
-- orders, materials and their unit conversions, commission entries), the rows that hang on an
-- item (chain-store distribution, indirect-export references, order grouping) and the host's
-- price, weight and average-weight routines the item checks call.

ALTER TABLE korva_ven.item_pedido
  ADD COLUMN IF NOT EXISTS valor_unitario_tabela numeric,
  ADD COLUMN IF NOT EXISTS valor_unitario_minimo numeric,
  ADD COLUMN IF NOT EXISTS peso_minimo_negociado numeric,
  ADD COLUMN IF NOT EXISTS acrescimo_financeiro numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_validade timestamp(0),
  ADD COLUMN IF NOT EXISTS preco_custo numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS comissao numeric,
  ADD COLUMN IF NOT EXISTS permite_carregar_producao_dia numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sequencial_produto_faturamento numeric,
  ADD COLUMN IF NOT EXISTS unidade_medida_faturamento varchar(6),
  ADD COLUMN IF NOT EXISTS quantidade_faturamento numeric,
  ADD COLUMN IF NOT EXISTS valor_unitario_faturamento numeric,
  ADD COLUMN IF NOT EXISTS desativar_contrato numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_ordem_venda numeric,
  ADD COLUMN IF NOT EXISTS limite_credito_cliente numeric,
  ADD COLUMN IF NOT EXISTS id_destino_abate numeric,
  ADD COLUMN IF NOT EXISTS codigo_item_pedido_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_produto_cliente varchar(60),
  ADD COLUMN IF NOT EXISTS quantidade_auxiliar numeric,
  ADD COLUMN IF NOT EXISTS observacao varchar(4000),
  ADD COLUMN IF NOT EXISTS numero_drawnback varchar(30),
  ADD COLUMN IF NOT EXISTS id_campanha_fifo numeric,
  ADD COLUMN IF NOT EXISTS quantidade_resgatada numeric,
  ADD COLUMN IF NOT EXISTS trava_qtde_item_refaturado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_contrato numeric,
  ADD COLUMN IF NOT EXISTS id_tabela_pcp numeric,
  ADD COLUMN IF NOT EXISTS valor_unitario_us numeric;


-- Product lines, and the lines each agent may sell.
CREATE TABLE IF NOT EXISTS korva_ven.linha (
  sequencial_linha numeric PRIMARY KEY
);
ALTER TABLE korva_ven.linha ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS korva_ven.linha_representante (
  codigo_representante numeric NOT NULL,
  sequencial_linha numeric NOT NULL,
  PRIMARY KEY (codigo_representante, sequencial_linha)
);
CREATE INDEX IF NOT EXISTS produto_codigo_ix ON korva_ven.produto (codigo_produto);

-- Materials (TIPO_MATERIAL 'S' a service: sold without a net weight; BLOQUEADO 1 a material that
-- may not be sold) and the units each converts to.
CREATE TABLE IF NOT EXISTS korva_mat.material (
  codigo_material numeric PRIMARY KEY
);
ALTER TABLE korva_mat.material
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_material varchar(1),
  ADD COLUMN IF NOT EXISTS bloqueado numeric DEFAULT 0;
CREATE TABLE IF NOT EXISTS korva_mat.conversao_unidade (
  codigo_material numeric NOT NULL,
  unidade_medida_conversao varchar(6) NOT NULL,
  PRIMARY KEY (codigo_material, unidade_medida_conversao)
);
ALTER TABLE korva_mat.conversao_unidade ADD COLUMN IF NOT EXISTS fator numeric;

-- FIFO campaigns, slaughter destinations and sales orders an item may refer to.
CREATE TABLE IF NOT EXISTS korva_ven.campanha_fifo (
  id_campanha_fifo numeric PRIMARY KEY
);
ALTER TABLE korva_ven.campanha_fifo ADD COLUMN IF NOT EXISTS descricao varchar(100);
CREATE TABLE IF NOT EXISTS korva_pec.destino_abate (
  id_destino_abate numeric PRIMARY KEY
);
ALTER TABLE korva_pec.destino_abate ADD COLUMN IF NOT EXISTS descricao varchar(100);
CREATE TABLE IF NOT EXISTS korva_ven.ordem_venda (
  id_ordem_venda numeric PRIMARY KEY
);
ALTER TABLE korva_ven.ordem_venda ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- The agents' current account: commission entries of each order, by kind.
CREATE TABLE IF NOT EXISTS korva_fin.especie_comissao (
  id_especie_comissao numeric PRIMARY KEY
);
ALTER TABLE korva_fin.especie_comissao
  ADD COLUMN IF NOT EXISTS nome varchar(60),
  ADD COLUMN IF NOT EXISTS operacao varchar(1);
CREATE SEQUENCE IF NOT EXISTS korva_fin.sq_conta_corrente_agente;
CREATE TABLE IF NOT EXISTS korva_fin.conta_corrente_agente (
  id_conta_corrente_agente numeric PRIMARY KEY DEFAULT nextval('korva_fin.sq_conta_corrente_agente')
);
ALTER TABLE korva_fin.conta_corrente_agente
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS id_especie_comissao numeric,
  ADD COLUMN IF NOT EXISTS data_criacao timestamp(0),
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS documento varchar(30),
  ADD COLUMN IF NOT EXISTS titulo_liberacao varchar(30),
  ADD COLUMN IF NOT EXISTS valor_base numeric,
  ADD COLUMN IF NOT EXISTS aliquota_comissao numeric,
  ADD COLUMN IF NOT EXISTS valor_comissao numeric,
  ADD COLUMN IF NOT EXISTS valor numeric;
CREATE INDEX IF NOT EXISTS conta_corrente_agente_pedido_ix ON korva_fin.conta_corrente_agente (sequencial_pedido);

-- Chain-store distribution rows of the items: the chain's stores CODIGO_CLIENTE_1 to _50.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_pedido_distribuicao_rede;
CREATE TABLE IF NOT EXISTS korva_ven.pedido_distribuicao_rede (
  id_pedido_distribuicao_rede numeric PRIMARY KEY
);
ALTER TABLE korva_ven.pedido_distribuicao_rede ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric;
DO $$
BEGIN
  FOR i IN 1..50 LOOP
    EXECUTE format('ALTER TABLE korva_ven.pedido_distribuicao_rede ADD COLUMN IF NOT EXISTS codigo_cliente_%s numeric', i);
  END LOOP;
END $$;
CREATE INDEX IF NOT EXISTS pedido_distribuicao_rede_item_ix ON korva_ven.pedido_distribuicao_rede (sequencial_item_pedido);

-- Indirect-export references of an item.
CREATE TABLE IF NOT EXISTS korva_ven.item_pedido_exportacao (
  sequencial_item_pedido numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS item_pedido_exportacao_item_ix ON korva_ven.item_pedido_exportacao (sequencial_item_pedido);

-- Orders grouped by the order-grouping program: a grouping row per generated order and the
-- orders it holds.
CREATE TABLE IF NOT EXISTS korva_ven.distribuicao_pedido (
  id_distribuicao_pedido numeric PRIMARY KEY
);
ALTER TABLE korva_ven.distribuicao_pedido ADD COLUMN IF NOT EXISTS sequencial_pedido numeric;
CREATE INDEX IF NOT EXISTS distribuicao_pedido_pedido_ix ON korva_ven.distribuicao_pedido (sequencial_pedido);
ALTER TABLE korva_ven.item_distribuicao_pedido ADD COLUMN IF NOT EXISTS id_distribuicao_pedido numeric;

ALTER TABLE korva_ven.item_pedido_lote ADD COLUMN IF NOT EXISTS sequencial_produto numeric;
CREATE INDEX IF NOT EXISTS item_pedido_lote_item_ix ON korva_ven.item_pedido_lote (sequencial_item_pedido);

-- ---------------------------------------------------------------------------------------------
-- Host stored code called by the item checks (minimal documented formulas).

-- Price conditions of the product in a price table, as the host's pipelined function returns
-- them: one row, from the price rows of KORVA_VEN.PRECO_TABELA_PRODUTO (a stand-in register of
-- this database: one row per table, product, quantity band and validity). The row used is the
-- one of the table and product valid on the date (DATA_INICIO and DATA_FIM, null for open) whose
-- band starts at the largest QUANTIDADE_MINIMA not above the quantity; the weight, customer and
-- the other conditions do not change the price in this stand-in. Without a row the product is
-- not released in the table: one row with VENDA_LIBERADA 0 and no prices.
CREATE TABLE IF NOT EXISTS korva_ven.preco_tabela_produto (
  id_preco_tabela_produto serial PRIMARY KEY,
  sequencial_tabela_preco numeric NOT NULL,
  sequencial_produto numeric NOT NULL,
  quantidade_minima numeric NOT NULL DEFAULT 0,
  data_inicio timestamp(0),
  data_fim timestamp(0),
  venda_liberada numeric NOT NULL DEFAULT 1,
  preco_fifo numeric DEFAULT 0,
  preco_minimo_tabela numeric DEFAULT 0,
  preco_tabela numeric DEFAULT 0,
  preco_liberado numeric DEFAULT 0,
  preco_acordo numeric DEFAULT 0,
  preco_minimo numeric DEFAULT 0,
  preco_maximo numeric DEFAULT 0,
  preco_promocao numeric DEFAULT 0,
  preco_base numeric DEFAULT 0,
  tabela_preco_base numeric DEFAULT 0,
  sequencial_produto_base numeric,
  numero_tabela_base numeric,
  peso_minimo_negociado numeric DEFAULT 0
);
CREATE INDEX IF NOT EXISTS preco_tabela_produto_ix
  ON korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, quantidade_minima);

DROP FUNCTION IF EXISTS korva_ven.pkg_tabela_preco_ppl_tabela_preco(numeric, numeric, numeric, numeric, numeric,
  timestamp, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric);
CREATE FUNCTION korva_ven.pkg_tabela_preco_ppl_tabela_preco(
  seq_tabela_preco numeric, seq_produto numeric, codigo_empresa numeric, codigo_cliente numeric,
  seq_condicao_pagamento numeric, data timestamp, sequencial_linha numeric, sequencial_regiao_venda numeric,
  codigo_representante numeric, seq_especie_cobranca numeric, id_secao_comercial numeric, peso numeric,
  quantidade_prevista numeric, sequencial_item_pedido numeric, id_campanha_fifo numeric)
RETURNS TABLE (venda_liberada numeric, preco_fifo numeric, preco_minimo_tabela numeric, preco_tabela numeric,
               preco_liberado numeric, preco_acordo numeric, preco_minimo numeric, preco_maximo numeric,
               preco_promocao numeric, preco_base numeric, tabela_preco_base numeric,
               sequencial_produto_base numeric, numero_tabela_base numeric, peso_minimo_negociado numeric)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(p.venda_liberada, 0), coalesce(p.preco_fifo, 0), coalesce(p.preco_minimo_tabela, 0),
         coalesce(p.preco_tabela, 0), coalesce(p.preco_liberado, 0), coalesce(p.preco_acordo, 0),
         coalesce(p.preco_minimo, 0), coalesce(p.preco_maximo, 0), coalesce(p.preco_promocao, 0),
         coalesce(p.preco_base, 0), coalesce(p.tabela_preco_base, 0), p.sequencial_produto_base,
         p.numero_tabela_base, coalesce(p.peso_minimo_negociado, 0)
    FROM (SELECT 1) um
    LEFT JOIN LATERAL (
      SELECT t.* FROM korva_ven.preco_tabela_produto t
       WHERE t.sequencial_tabela_preco = seq_tabela_preco AND t.sequencial_produto = seq_produto
         AND t.quantidade_minima <= coalesce(quantidade_prevista, 0)
         AND (t.data_inicio IS NULL OR t.data_inicio <= data)
         AND (t.data_fim IS NULL OR t.data_fim >= data)
       ORDER BY t.quantidade_minima DESC, t.id_preco_tabela_produto DESC
       LIMIT 1) p ON TRUE
$$;

-- Table unit price of a product: its price in the table for the payment condition (a row
-- without a condition serves every condition), else the table price of its price row; 0 when
-- the table has neither. Line, customer and region do not change it in this stand-in.
CREATE OR REPLACE FUNCTION korva_ven.pkg_tabela_preco_valor_unitario_tabela(
  p_tabela numeric, p_produto numeric, p_linha numeric, p_condicao numeric, p_cliente numeric,
  p_regiao numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(
    (SELECT i.preco FROM korva_ven.item_preco i
      WHERE i.sequencial_tabela_preco = p_tabela AND i.sequencial_produto = p_produto
        AND (i.sequencial_condicao_pagamento = p_condicao OR i.sequencial_condicao_pagamento IS NULL)
      ORDER BY i.sequencial_condicao_pagamento NULLS LAST LIMIT 1),
    (SELECT t.preco_tabela FROM korva_ven.preco_tabela_produto t
      WHERE t.sequencial_tabela_preco = p_tabela AND t.sequencial_produto = p_produto
      ORDER BY t.quantidade_minima, t.id_preco_tabela_produto LIMIT 1),
    0)
$$;

-- Gross weight of a re-invoiced quantity: the net weight given plus the packaging of each unit
-- (the product's PESO_BRUTO less PESO_LIQUIDO, none when negative or unknown) times the
-- quantity in units; 0 when the product is unknown. The third argument (a tare) is added as is.
CREATE OR REPLACE FUNCTION korva_ven.peso_bruto_produto(
  p_produto numeric, p_peso numeric, p_tara numeric, p_quantidade numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT coalesce(p_peso, 0) + coalesce(p_tara, 0)
                          + greatest(coalesce(pr.peso_bruto, 0) - coalesce(pr.peso_liquido, 0), 0)
                            * coalesce(p_quantidade, 0)
                     FROM korva_ven.produto pr WHERE pr.sequencial_produto = p_produto), 0)
$$;

-- Average weight of one unit of a product in a company's warehouse on a date: the newest
-- figure recorded for the product, company and warehouse at or before the date, in
-- KORVA_MAT.PESO_MEDIO_PRODUTO (a stand-in register of this database); null when none.
CREATE TABLE IF NOT EXISTS korva_mat.peso_medio_produto (
  sequencial_produto numeric NOT NULL,
  codigo_empresa numeric NOT NULL,
  codigo_almoxarifado numeric NOT NULL,
  data timestamp(0) NOT NULL,
  peso_medio numeric NOT NULL,
  PRIMARY KEY (sequencial_produto, codigo_empresa, codigo_almoxarifado, data)
);
CREATE OR REPLACE FUNCTION korva_ven.pkg_item_pedido_peso_medio(
  p_produto numeric, p_empresa numeric, p_data timestamp, p_almoxarifado numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT m.peso_medio FROM korva_mat.peso_medio_produto m
   WHERE m.sequencial_produto = p_produto AND m.codigo_empresa = p_empresa
     AND m.codigo_almoxarifado = p_almoxarifado AND m.data <= p_data
   ORDER BY m.data DESC LIMIT 1
$$;

-- The company's default warehouse (the item entry's Codigo_Almoxarifado).
ALTER TABLE korva_ven.parametros ADD COLUMN IF NOT EXISTS codigo_almoxarifado numeric;

-- The representative's limit per order (percentage) read with its commission type.
ALTER TABLE korva_fin.representante ADD COLUMN IF NOT EXISTS percentual_limite_pedido numeric;
