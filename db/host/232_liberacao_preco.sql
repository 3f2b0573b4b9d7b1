-- Price releases: the releases themselves, the default products of the release spreadsheet,
-- the users' discount bands, what the reference price reads of the price tables (surcharges,
-- costs, quantity bands) and the host's minimum-price routine. The tables, conditions and
-- links of clients and representatives themselves come with the order header's registers.
SET client_min_messages = warning;

-- The entity code users type (the key stays ID_ENTIDADE).
ALTER TABLE korva_ven.entidade ADD COLUMN IF NOT EXISTS codigo_entidade numeric;
CREATE INDEX IF NOT EXISTS entidade_codigo_ix ON korva_ven.entidade (codigo_entidade);
ALTER TABLE korva_ven.produto ADD COLUMN IF NOT EXISTS sequencial_linha numeric;
ALTER TABLE korva_fin.cliente ADD COLUMN IF NOT EXISTS sequencial_tabela_preco numeric;
ALTER TABLE korva_rh.funcionario ADD COLUMN IF NOT EXISTS permite_prec_fora_fx_liberacao numeric DEFAULT 0;
ALTER TABLE korva_ven.parametros
  ADD COLUMN IF NOT EXISTS tabela_preco_descentralizada numeric,
  ADD COLUMN IF NOT EXISTS liberar_preco_acordo_qtde_neg numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS produto_codigo_ix ON korva_ven.produto (codigo_produto);

-- The conditions of a table of price type 'CA' carry a surcharge and a discount limit (percent)
-- applied to its prices, rounded to PRECISAO decimals.
ALTER TABLE korva_ven.tabela_preco_condicao
  ADD COLUMN IF NOT EXISTS acrescimo numeric,
  ADD COLUMN IF NOT EXISTS precisao numeric,
  ADD COLUMN IF NOT EXISTS limite_desconto numeric;

-- Item prices carry a key, the cost, the discount switch and the six quantity bands of tables
-- whose price varies with the quantity.
ALTER TABLE korva_ven.item_preco
  ADD COLUMN IF NOT EXISTS sequencial_item_preco numeric,
  ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento numeric,
  ADD COLUMN IF NOT EXISTS preco numeric,
  ADD COLUMN IF NOT EXISTS preco_custo numeric,
  ADD COLUMN IF NOT EXISTS desconto numeric,
  ADD COLUMN IF NOT EXISTS permite_desconto numeric,
  ADD COLUMN IF NOT EXISTS venda_liberada numeric,
  ADD COLUMN IF NOT EXISTS faixa1 numeric, ADD COLUMN IF NOT EXISTS faixa2 numeric,
  ADD COLUMN IF NOT EXISTS faixa3 numeric, ADD COLUMN IF NOT EXISTS faixa4 numeric,
  ADD COLUMN IF NOT EXISTS faixa5 numeric, ADD COLUMN IF NOT EXISTS faixa6 numeric,
  ADD COLUMN IF NOT EXISTS vlr_desconto_faixa numeric, ADD COLUMN IF NOT EXISTS vlr_desconto_faixa2 numeric,
  ADD COLUMN IF NOT EXISTS vlr_desconto_faixa3 numeric, ADD COLUMN IF NOT EXISTS vlr_desconto_faixa4 numeric,
  ADD COLUMN IF NOT EXISTS vlr_desconto_faixa5 numeric, ADD COLUMN IF NOT EXISTS vlr_desconto_faixa6 numeric;
CREATE INDEX IF NOT EXISTS item_preco_tabela_ix ON korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto);
CREATE INDEX IF NOT EXISTS item_preco_condicao_ix ON korva_ven.item_preco (sequencial_tabela_preco, sequencial_condicao_pagamento);

-- One row per table and product: the first item price of the product on the table (by key,
-- then by condition).
CREATE OR REPLACE VIEW korva_ven.v_tabela_preco_variacao AS
  SELECT DISTINCT ON (i.sequencial_tabela_preco, i.sequencial_produto)
         i.sequencial_tabela_preco, i.sequencial_produto, i.preco, i.preco_custo, i.desconto, i.permite_desconto,
         i.venda_liberada, t.variacao_unidade_vendida,
         i.faixa1, i.faixa2, i.faixa3, i.faixa4, i.faixa5, i.faixa6,
         i.vlr_desconto_faixa, i.vlr_desconto_faixa2, i.vlr_desconto_faixa3, i.vlr_desconto_faixa4,
         i.vlr_desconto_faixa5, i.vlr_desconto_faixa6
    FROM korva_ven.item_preco i
    JOIN korva_ven.tabela_preco t ON t.sequencial_tabela_preco = i.sequencial_tabela_preco
   ORDER BY i.sequencial_tabela_preco, i.sequencial_produto, i.sequencial_item_preco, i.sequencial_condicao_pagamento;
GRANT SELECT ON korva_ven.v_tabela_preco_variacao TO korva_user;

-- Discount bands of the users: TIPO_FAIXA 'V' amounts of money, anything else percentages.
CREATE TABLE IF NOT EXISTS korva_ven.faixa_liberacao_preco (
  id_faixa_liberacao_preco numeric PRIMARY KEY
);
ALTER TABLE korva_ven.faixa_liberacao_preco
  ADD COLUMN IF NOT EXISTS percentual_minimo numeric,
  ADD COLUMN IF NOT EXISTS percentual_maximo numeric,
  ADD COLUMN IF NOT EXISTS tipo_faixa varchar(1);
CREATE TABLE IF NOT EXISTS korva_ven.faixa_liberacao_preco_user (
  id_faixa_liberacao_preco numeric NOT NULL,
  usuario varchar(63) NOT NULL
);
CREATE INDEX IF NOT EXISTS faixa_liberacao_preco_user_ix ON korva_ven.faixa_liberacao_preco_user (trim(usuario));
-- The bands are maintained outside this system: the users read them only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva_ven.faixa_liberacao_preco, korva_ven.faixa_liberacao_preco_user FROM korva_user;

-- The releases. USUARIO is filled by the database with the connected user.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_liberacao_preco;
CREATE TABLE IF NOT EXISTS korva_ven.liberacao_preco (
  id_liberacao_preco numeric PRIMARY KEY
);
ALTER TABLE korva_ven.liberacao_preco
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_representante numeric,
  ADD COLUMN IF NOT EXISTS sequencial_tabela_preco numeric,
  ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento numeric,
  ADD COLUMN IF NOT EXISTS sequencial_produto numeric,
  ADD COLUMN IF NOT EXISTS preco_anterior numeric,
  ADD COLUMN IF NOT EXISTS preco_liberado numeric,
  ADD COLUMN IF NOT EXISTS data_vencimento timestamp(0),
  ADD COLUMN IF NOT EXISTS data_vencimento_final timestamp(0),
  ADD COLUMN IF NOT EXISTS comissao numeric,
  ADD COLUMN IF NOT EXISTS altera_comissao numeric,
  ADD COLUMN IF NOT EXISTS preco_custo_anterior numeric,
  ADD COLUMN IF NOT EXISTS preco_custo_liberado numeric,
  ADD COLUMN IF NOT EXISTS altera_preco_custo numeric,
  ADD COLUMN IF NOT EXISTS venda_liberada numeric,
  ADD COLUMN IF NOT EXISTS liberado_preco_fora_alcada numeric,
  ADD COLUMN IF NOT EXISTS peso_minimo_liberacao numeric,
  ADD COLUMN IF NOT EXISTS rede numeric,
  ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric,
  ADD COLUMN IF NOT EXISTS usuario varchar(63) DEFAULT korva.usuario();
-- The list of a company, newest first; the lookups by client, product and period.
CREATE INDEX IF NOT EXISTS liberacao_preco_empresa_ix
  ON korva_ven.liberacao_preco (codigo_empresa, data_vencimento DESC, id_liberacao_preco DESC);
CREATE INDEX IF NOT EXISTS liberacao_preco_chave_ix
  ON korva_ven.liberacao_preco (codigo_cliente, sequencial_produto, sequencial_tabela_preco, codigo_representante);

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_liberacao_preco_produto;
CREATE TABLE IF NOT EXISTS korva_ven.liberacao_preco_produto (
  id_liberacao_preco_produto numeric PRIMARY KEY,
  sequencial_produto numeric
);
CREATE INDEX IF NOT EXISTS liberacao_preco_produto_ix ON korva_ven.liberacao_preco_produto (sequencial_produto);

-- Stand-in of the host's minimum price of a product on a table: the table's undiscounted item
-- price of the product (the first item price, as the variation view shows it) with the
-- condition's surcharge and discount limit, 0 when the product has no price on the table.
-- The company, client, date, line, region and representative are the host's own business.
CREATE OR REPLACE FUNCTION korva_ven.pkg_tabela_preco_preco_minimo(
  p_tabela numeric, p_produto numeric, p_empresa numeric, p_cliente numeric, p_condicao numeric,
  p_data timestamp, p_linha numeric, p_regiao numeric, p_representante numeric DEFAULT NULL) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((
    SELECT v.preco + round(v.preco * coalesce(c.acrescimo, 0) / 100, coalesce(c.precisao, 0)::integer)
                   - round(v.preco * coalesce(c.limite_desconto, 0) / 100, coalesce(c.precisao, 0)::integer)
      FROM korva_ven.v_tabela_preco_variacao v
      LEFT JOIN korva_ven.tabela_preco_condicao c
        ON c.sequencial_tabela_preco = v.sequencial_tabela_preco AND c.sequencial_condicao_pagamento = p_condicao
     WHERE v.sequencial_tabela_preco = p_tabela AND v.sequencial_produto = p_produto), 0)
$$;
