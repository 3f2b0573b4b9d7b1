-- The products of a return bulletin and what is still to invoice again of each: the bulletin's
-- items (product, returned quantity and weight, the returned order item, its unit and price, the
-- client the goods go to), the bulletin's kind of re-invoicing, the company's re-invoice
-- traceability and the stand-in of the re-invoicing package's quantity routine.
SET client_min_messages = warning;

ALTER TABLE korva_ven.boletim_ocorrencia_dev ADD COLUMN IF NOT EXISTS tipo_refaturamento varchar(1);
-- 1: re-invoiced goods are loaded again with their lots read (the items wait for dispatch).
ALTER TABLE korva_ven.parametros ADD COLUMN IF NOT EXISTS rastreabilidade_refaturamento numeric DEFAULT 0;

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_boletim_ocorrencia_dev_item;
CREATE TABLE IF NOT EXISTS korva_ven.boletim_ocorrencia_dev_item (
  id_boletim_ocorrencia_dev_item numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_boletim_ocorrencia_dev_item')
);
ALTER TABLE korva_ven.boletim_ocorrencia_dev_item
  ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev numeric,
  ADD COLUMN IF NOT EXISTS sequencial_produto numeric,
  ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric,      -- the returned order item
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS peso numeric,
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(6),    -- the returned unit
  ADD COLUMN IF NOT EXISTS valor_unitario numeric,              -- the returned unit price
  ADD COLUMN IF NOT EXISTS cliente_destino_refaturamento numeric;
CREATE INDEX IF NOT EXISTS boletim_ocorrencia_dev_item_boletim_ix
  ON korva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev, sequencial_produto);

-- KORVA_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO, stand-in. For one product of
-- a bulletin (its rows for the given destination client, or for any when none is given, rows
-- without a destination always counting): returned quantity Q and weight W, less the share
-- already invoiced again by the bulletin's re-invoiced orders that are not cancelled (all of
-- them when p_sequencial_pedido_refatura is 0 or null, else all but that order). The share of
-- an item of the product is its QUANTIDADE over W for a weight item ('P'), over Q otherwise.
-- Quantity to re-invoice = Q × (1 − share), weight = W × (1 − share), never below 0; gross
-- weight = KORVA_VEN.PESO_BRUTO_PRODUTO(product, weight, 0, quantity).
CREATE OR REPLACE FUNCTION korva_ven.pkg_boletim_pedido_refaturado_quantidaderefaturamento(
  p_id_boletim_ocorrencia numeric, p_sequencial_produto numeric, p_sequencial_pedido_refatura numeric,
  p_cliente_destino numeric,
  OUT p_quantidade_refaturar numeric, OUT p_peso_refaturar numeric, OUT p_qtde_peso_bruto_refatura numeric)
LANGUAGE sql STABLE AS $$
  WITH devolvido AS (
    SELECT coalesce(sum(b.quantidade), 0) AS q, coalesce(sum(b.peso), 0) AS w
      FROM korva_ven.boletim_ocorrencia_dev_item b
     WHERE b.id_boletim_ocorrencia_dev = p_id_boletim_ocorrencia AND b.sequencial_produto = p_sequencial_produto
       AND (p_cliente_destino IS NULL OR b.cliente_destino_refaturamento IS NULL
            OR b.cliente_destino_refaturamento = p_cliente_destino)
  ), refaturado AS (
    SELECT coalesce(sum(CASE WHEN i.tipo_unidade_medida = 'P'
                             THEN i.quantidade / nullif((SELECT w FROM devolvido), 0)
                             ELSE i.quantidade / nullif((SELECT q FROM devolvido), 0) END), 0) AS parte
      FROM korva_ven.boletim_pedido_refaturado r
      JOIN korva_ven.pedido p ON p.sequencial_pedido = r.sequencial_pedido AND coalesce(p.situacao, ' ') <> 'C'
      JOIN korva_ven.item_pedido i ON i.sequencial_pedido = r.sequencial_pedido
                                  AND i.sequencial_produto = p_sequencial_produto
     WHERE r.id_boletim_ocorrencia_dev = p_id_boletim_ocorrencia
       AND (coalesce(p_sequencial_pedido_refatura, 0) = 0 OR r.sequencial_pedido <> p_sequencial_pedido_refatura)
  ), resto AS (
    SELECT greatest(d.q * (1 - r.parte), 0) AS q, greatest(d.w * (1 - r.parte), 0) AS w
      FROM devolvido d, refaturado r
  )
  SELECT resto.q, resto.w, korva_ven.peso_bruto_produto(p_sequencial_produto, resto.w, 0, resto.q) FROM resto
$$;
