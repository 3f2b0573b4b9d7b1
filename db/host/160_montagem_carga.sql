-- What load assembly reads besides orders and manifests: delivery places, city holidays,
-- return bulletins and the re-delivery control, item lots, routing integration, the minimum
-- order per representative and collection kind, and the value of an order to invoice.
SET client_min_messages = warning;

-- Delivery places of a customer.
CREATE SEQUENCE IF NOT EXISTS korva_fin.sq_local_entrega;
CREATE TABLE IF NOT EXISTS korva_fin.local_entrega (
  sequencial_local_entrega numeric PRIMARY KEY DEFAULT nextval('korva_fin.sq_local_entrega')
);
ALTER TABLE korva_fin.local_entrega
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_cidade numeric,
  ADD COLUMN IF NOT EXISTS cidade varchar(60),
  ADD COLUMN IF NOT EXISTS bairro varchar(60),
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS numero varchar(10);
CREATE INDEX IF NOT EXISTS local_entrega_cliente_ix ON korva_fin.local_entrega (codigo_cliente, codigo_cidade);

-- City holidays (ID_CIDADE is the city's CODIGO); only day and month of DATA count.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_feriado_cidade;
CREATE TABLE IF NOT EXISTS korva_ven.feriado_cidade (
  id_feriado_cidade numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_feriado_cidade')
);
ALTER TABLE korva_ven.feriado_cidade
  ADD COLUMN IF NOT EXISTS id_cidade numeric,
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS descricao varchar(100);
CREATE INDEX IF NOT EXISTS feriado_cidade_cidade_ix ON korva_ven.feriado_cidade (id_cidade);

-- The day and month of a holiday moved into the year of a reference date. A 29 February
-- has no day in other years: NULL there (the holiday does not count that year).
CREATE OR REPLACE FUNCTION korva_ven.feriado_no_ano(p_data timestamp, p_referencia timestamp) RETURNS date
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
           WHEN p_data IS NULL OR p_referencia IS NULL THEN NULL
           WHEN extract(month FROM p_data) = 2 AND extract(day FROM p_data) = 29
                AND NOT (extract(year FROM p_referencia)::int % 4 = 0
                         AND (extract(year FROM p_referencia)::int % 100 <> 0
                              OR extract(year FROM p_referencia)::int % 400 = 0)) THEN NULL
           ELSE make_date(extract(year FROM p_referencia)::int, extract(month FROM p_data)::int,
                          extract(day FROM p_data)::int)
         END
$$;

-- Return bulletins of orders. OPERACAO 'R': the goods go out again (re-delivery).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_boletim_ocorrencia_dev;
CREATE TABLE IF NOT EXISTS korva_ven.boletim_ocorrencia_dev (
  id_boletim_ocorrencia_dev numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_boletim_ocorrencia_dev')
);
ALTER TABLE korva_ven.boletim_ocorrencia_dev
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS operacao varchar(1),
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS observacao varchar(400);
CREATE INDEX IF NOT EXISTS boletim_ocorrencia_pedido_ix
  ON korva_ven.boletim_ocorrencia_dev (sequencial_pedido, codigo_empresa, operacao);
CREATE INDEX IF NOT EXISTS boletim_ocorrencia_empresa_ix
  ON korva_ven.boletim_ocorrencia_dev (codigo_empresa, operacao);

-- Delivery control of a re-delivery: the bulletin it answers, who linked it and when.
-- SITUACAO 'P' pending (on the new manifest), 'F' finished.
ALTER TABLE korva_ven.controle_pedido_entregas
  ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev numeric,
  ADD COLUMN IF NOT EXISTS usuario_inclusao varchar(63),
  ADD COLUMN IF NOT EXISTS data_inclusao timestamp(0);
-- One re-delivery per order and bulletin.
CREATE UNIQUE INDEX IF NOT EXISTS controle_entregas_boletim_pedido_ux
  ON korva_ven.controle_pedido_entregas (id_boletim_ocorrencia_dev, sequencial_pedido)
  WHERE id_boletim_ocorrencia_dev IS NOT NULL;

-- Lots taken from stock for an item (the item is in dispatch).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_item_pedido_lote;
CREATE TABLE IF NOT EXISTS korva_ven.item_pedido_lote (
  id_item_pedido_lote numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_item_pedido_lote')
);
ALTER TABLE korva_ven.item_pedido_lote
  ADD COLUMN IF NOT EXISTS sequencial_item_pedido numeric,
  ADD COLUMN IF NOT EXISTS lote varchar(30),
  ADD COLUMN IF NOT EXISTS quantidade numeric;
CREATE INDEX IF NOT EXISTS item_pedido_lote_item_ix ON korva_ven.item_pedido_lote (sequencial_item_pedido);

-- Routing integration of orders. SITUACAO_INTEGRACAO 'P' pending, 'E' sent, 'R' returned.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_pedido_integracao;
CREATE TABLE IF NOT EXISTS korva_ven.pedido_integracao (
  id_pedido_integracao numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_pedido_integracao')
);
ALTER TABLE korva_ven.pedido_integracao
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS situacao_integracao varchar(1) DEFAULT 'P';
CREATE INDEX IF NOT EXISTS pedido_integracao_pedido_ix ON korva_ven.pedido_integracao (sequencial_pedido);

-- Minimum order value of a representative per collection kind.
CREATE TABLE IF NOT EXISTS korva_fin.especie_cobranca_repres (
  codigo_representante numeric NOT NULL,
  id_especie_cobranca  numeric NOT NULL,
  PRIMARY KEY (codigo_representante, id_especie_cobranca)
);
ALTER TABLE korva_fin.especie_cobranca_repres ADD COLUMN IF NOT EXISTS pedido_minimo numeric;

-- Products: the description printed on invoices.
ALTER TABLE korva_ven.produto ADD COLUMN IF NOT EXISTS descricao_faturamento varchar(120);

-- Value of an order to invoice: the quantities to invoice at the discounted unit price.
CREATE OR REPLACE FUNCTION korva_ven.valor_pedido_faturar(p_sequencial_pedido numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(round(coalesce(i.quantidade_faturar, 0) * coalesce(i.valor_unitario, 0)
                            * (1 - coalesce(i.desconto, 0) / 100), 2)), 0)
    FROM korva_ven.item_pedido i
   WHERE i.sequencial_pedido = p_sequencial_pedido
$$;

-- The lists of load assembly: a company's approved orders on manifests (the orders without
-- one have their own index), and the customers of a city.
CREATE INDEX IF NOT EXISTS pedido_empresa_montado_ix ON korva_ven.pedido (codigo_empresa, sequencial_romaneio)
  WHERE situacao = 'A' AND sequencial_romaneio IS NOT NULL;
CREATE INDEX IF NOT EXISTS cliente_cidade_ix ON korva_fin.cliente (codigo_cidade);
-- The keys of the available orders in the lists' order, with the columns their criteria read:
-- read from the index alone, before the first page of the list is worked out.
CREATE INDEX IF NOT EXISTS pedido_disponivel_carga_ix ON korva_ven.pedido (codigo_empresa, data_chegada DESC, numero_pedido, sequencial_pedido)
  INCLUDE (codigo_cliente, sequencial_regiao_venda, codigo_representante, sequencial_categoria_pedido, preferencia_faturamento,
           data_entrega, sequencial_local_entrega, situacao_sintegra, pedido_plataforma, sequencial_romaneio,
           sequencial_romaneio_antecipado)
  WHERE situacao = 'A' AND (sequencial_romaneio IS NULL OR sequencial_romaneio = sequencial_romaneio_antecipado);

-- Freight-bill orders: the company, the issue day and the sender the header's search shows.
ALTER TABLE korva_fis.cte_pedido
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS data_emissao timestamp(0),
  ADD COLUMN IF NOT EXISTS id_remetente numeric;
