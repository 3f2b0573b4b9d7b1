-- Order entry: the order header as the order list writes it, the registries its list joins,
-- the side rows of an order and the host's stored code that the order screens call.
SET client_min_messages = warning;
CREATE SCHEMA IF NOT EXISTS korva_pcp;

ALTER TABLE korva_ven.pedido
  ADD COLUMN IF NOT EXISTS comissao numeric,
  ADD COLUMN IF NOT EXISTS sequencial_cota numeric,
  ADD COLUMN IF NOT EXISTS sequencial_redespacho numeric,
  ADD COLUMN IF NOT EXISTS desconto_duplicata numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pedido_cliente varchar(30),
  ADD COLUMN IF NOT EXISTS mercado varchar(1),
  ADD COLUMN IF NOT EXISTS valor_frete numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao numeric,
  ADD COLUMN IF NOT EXISTS codigo_natureza_remessa numeric,
  ADD COLUMN IF NOT EXISTS forma_pedido numeric,
  ADD COLUMN IF NOT EXISTS data_cancelamento timestamp(0),
  ADD COLUMN IF NOT EXISTS id_secao_comercial numeric,
  ADD COLUMN IF NOT EXISTS sequencial_porto numeric,
  ADD COLUMN IF NOT EXISTS origem varchar(1),
  ADD COLUMN IF NOT EXISTS condicao_desconto_valor numeric,
  ADD COLUMN IF NOT EXISTS condicao_desconto_acrescer numeric,
  ADD COLUMN IF NOT EXISTS numero_reservado_nota numeric,
  ADD COLUMN IF NOT EXISTS serie_reservado_nota varchar(5),
  ADD COLUMN IF NOT EXISTS nota_devolucao numeric,
  ADD COLUMN IF NOT EXISTS obs_cont varchar(100),
  ADD COLUMN IF NOT EXISTS quantidade_prevista numeric,
  ADD COLUMN IF NOT EXISTS distribuicao_rede numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cobrar_frete_venda numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS observacao_corpo_nota varchar(4000),
  ADD COLUMN IF NOT EXISTS observacao_certificado varchar(4000),
  ADD COLUMN IF NOT EXISTS observacao_frete varchar(4000),
  ADD COLUMN IF NOT EXISTS observacao_pedido varchar(4000),
  ADD COLUMN IF NOT EXISTS observacao_nota_remessa varchar(4000),
  -- card payment link (written by the payment-link client)
  ADD COLUMN IF NOT EXISTS id_link varchar(60),
  ADD COLUMN IF NOT EXISTS url_link varchar(400),
  ADD COLUMN IF NOT EXISTS order_number_link varchar(60),
  ADD COLUMN IF NOT EXISTS cartao_situacao varchar(1),
  -- host columns the list shows
  ADD COLUMN IF NOT EXISTS data_aprovacao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_aprovacao varchar(63),
  ADD COLUMN IF NOT EXISTS data_alteracao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_alteracao varchar(63),
  ADD COLUMN IF NOT EXISTS usuario_cancelamento varchar(63),
  ADD COLUMN IF NOT EXISTS sequencial_motivo_cancelamento numeric,
  ADD COLUMN IF NOT EXISTS data_faturamento timestamp(0),
  ADD COLUMN IF NOT EXISTS impresso numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_contrato numeric,
  ADD COLUMN IF NOT EXISTS data_criacao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_criacao varchar(63),
  ADD COLUMN IF NOT EXISTS percentual_faturamento numeric,
  ADD COLUMN IF NOT EXISTS percentual_recebimento numeric,
  ADD COLUMN IF NOT EXISTS sequencial_pedido_origem numeric,
  ADD COLUMN IF NOT EXISTS codigo_indice numeric;
-- Order lists searched by number alone, by manifest and by invoicing date.
CREATE INDEX IF NOT EXISTS pedido_numero_ix ON korva_ven.pedido (numero_pedido);
CREATE INDEX IF NOT EXISTS pedido_empresa_faturamento_ix ON korva_ven.pedido (codigo_empresa, data_faturamento);
CREATE INDEX IF NOT EXISTS nota_saida_pedido_ix ON korva_mat.nota_saida (sequencial_pedido);
CREATE INDEX IF NOT EXISTS container_pedido_ix ON korva_ven.container (sequencial_pedido);

ALTER TABLE korva_ven.item_pedido
  ADD COLUMN IF NOT EXISTS quantidade_original numeric,
  ADD COLUMN IF NOT EXISTS quantidade_corte numeric,
  ADD COLUMN IF NOT EXISTS peso_minimo_expedicao numeric;
-- A product sold at a standard weight (PESO_PADRAO 1) and a product that is a manifest
-- composition (COMPOSICAO 1).
ALTER TABLE korva_ven.produto
  ADD COLUMN IF NOT EXISTS peso_padrao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS composicao numeric DEFAULT 0;
-- Warehouses of the companies and the products composed in them (children and quantities).
CREATE TABLE IF NOT EXISTS korva_mat.armazem (
  codigo_armazem numeric PRIMARY KEY
);
ALTER TABLE korva_mat.armazem
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS korva_ven.composicao (
  sequencial_produto numeric NOT NULL
);
ALTER TABLE korva_ven.composicao
  ADD COLUMN IF NOT EXISTS sequencial_produto_filho numeric,
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS codigo_armazem numeric;
CREATE INDEX IF NOT EXISTS composicao_produto_ix ON korva_ven.composicao (sequencial_produto);

ALTER TABLE korva_ven.parametros
  ADD COLUMN IF NOT EXISTS sq_pedido varchar(60),
  ADD COLUMN IF NOT EXISTS tipo_dias_maximo_entrega varchar(1),
  ADD COLUMN IF NOT EXISTS utiliza_limite_credito_rpl numeric,
  ADD COLUMN IF NOT EXISTS consulta_sintegra numeric,
  ADD COLUMN IF NOT EXISTS consulta_sintegra_marchant numeric,
  ADD COLUMN IF NOT EXISTS utiliza_frete_pedido numeric,
  ADD COLUMN IF NOT EXISTS tabela_preco_descentralizada numeric,
  ADD COLUMN IF NOT EXISTS altera_comissao_item_pedido numeric,
  ADD COLUMN IF NOT EXISTS corte_automatico_pedido numeric,
  ADD COLUMN IF NOT EXISTS emitir_alerta_pedido_pendente numeric,
  ADD COLUMN IF NOT EXISTS emitir_alert_pedido_dt_futura numeric,
  ADD COLUMN IF NOT EXISTS cancelar_aut_pedidos numeric,
  ADD COLUMN IF NOT EXISTS busca_especie_cobranca_venda numeric,
  ADD COLUMN IF NOT EXISTS id_especie_cobranca_padrao numeric,
  ADD COLUMN IF NOT EXISTS item_pedido_abaixo_tabela numeric,
  ADD COLUMN IF NOT EXISTS ped_exibir_obs_corpo numeric,
  ADD COLUMN IF NOT EXISTS utiliza_estoque_reservado numeric,
  ADD COLUMN IF NOT EXISTS ped_exibir_obs_faturamento numeric,
  ADD COLUMN IF NOT EXISTS validar_duplicidade_pedido numeric,
  ADD COLUMN IF NOT EXISTS filtro_categoria_pedido numeric,
  ADD COLUMN IF NOT EXISTS cota_estoque_segmentar varchar(1),
  ADD COLUMN IF NOT EXISTS modelo_impressao_pedido numeric,
  ADD COLUMN IF NOT EXISTS ativar_controle_anali_credito numeric,
  -- the company list of the order entry: client name kind ('R' legal name), simplified manual
  -- dispatch, and the internet and state-registry settings of the company
  ADD COLUMN IF NOT EXISTS tipo_nome_cliente varchar(1),
  ADD COLUMN IF NOT EXISTS expedicao_manual_simplificada numeric,
  ADD COLUMN IF NOT EXISTS utiliza_proxy numeric,
  ADD COLUMN IF NOT EXISTS proxy varchar(100),
  ADD COLUMN IF NOT EXISTS porta_internet numeric,
  ADD COLUMN IF NOT EXISTS usuario_sintegra varchar(60),
  ADD COLUMN IF NOT EXISTS senha_sintegra varchar(100),
  ADD COLUMN IF NOT EXISTS host varchar(200);

ALTER TABLE korva_rh.funcionario
  ADD COLUMN IF NOT EXISTS permite_liberar_preco_venda numeric,
  ADD COLUMN IF NOT EXISTS visualiza_frete_pedido numeric;

ALTER TABLE korva_ven.equipe_venda_usuario ADD COLUMN IF NOT EXISTS visualiza_pedido_equipe numeric DEFAULT 0;
ALTER TABLE korva_fin.especie_cobranca
  ADD COLUMN IF NOT EXISTS valida_minimo_parcelas numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_minimo_parcela numeric;
ALTER TABLE korva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS tolerancia numeric,
  ADD COLUMN IF NOT EXISTS utiliza_cota_estoque numeric,
  ADD COLUMN IF NOT EXISTS bloqueio_por_limite numeric,
  ADD COLUMN IF NOT EXISTS necessita_aprovacao varchar(1),
  ADD COLUMN IF NOT EXISTS informar_qtde_aux_mov_estoque numeric,
  ADD COLUMN IF NOT EXISTS modelo_documento varchar(2);
ALTER TABLE korva_fin.cliente ADD COLUMN IF NOT EXISTS sequencial_situacao_cliente numeric DEFAULT 1;
ALTER TABLE korva_fin.cliente ADD COLUMN IF NOT EXISTS exige_inf_pedido_compra_xml numeric DEFAULT 0;
ALTER TABLE korva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS especie varchar(10),
  ADD COLUMN IF NOT EXISTS modelo varchar(2);

-- Registries the order list joins.
CREATE TABLE IF NOT EXISTS korva_fin.situacao_cliente (
  sequencial_situacao_cliente numeric PRIMARY KEY,
  descricao varchar(60)
);
INSERT INTO korva_fin.situacao_cliente VALUES (1, 'NORMAL') ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS korva_fin.indice (
  codigo_indice numeric PRIMARY KEY,
  descricao varchar(60),
  cifra varchar(5)
);
CREATE TABLE IF NOT EXISTS korva_ven.tabela_preco (
  sequencial_tabela_preco numeric PRIMARY KEY,
  numero_tabela numeric,
  descricao varchar(60),
  codigo_empresa numeric,
  codigo_indice numeric,
  tipo_preco varchar(1),
  variacao_unidade_vendida numeric DEFAULT 0,
  tipo_qtde_negociada varchar(1)
);
CREATE TABLE IF NOT EXISTS korva_ven.condicao_pagamento (
  sequencial_condicao_pagamento numeric PRIMARY KEY,
  codigo_condicao_pagamento numeric,
  descricao varchar(60)
);
CREATE TABLE IF NOT EXISTS korva_ven.secao_comercial (
  id_secao_comercial numeric PRIMARY KEY,
  descricao varchar(60)
);
CREATE TABLE IF NOT EXISTS korva_ven.porto (
  sequencial_porto numeric PRIMARY KEY,
  descricao varchar(60)
);
CREATE TABLE IF NOT EXISTS korva_mat.nota_entrada (
  sequencial_nota_entrada numeric PRIMARY KEY,
  numero_nota numeric,
  serie varchar(5)
);
CREATE TABLE IF NOT EXISTS korva_ven.boletim_pedido_refaturado (
  id_boletim_ocorrencia_dev numeric,
  sequencial_pedido numeric
);
CREATE INDEX IF NOT EXISTS boletim_pedido_refaturado_ix ON korva_ven.boletim_pedido_refaturado (sequencial_pedido);
CREATE TABLE IF NOT EXISTS korva_fin.especie_cobranca_cliente (
  codigo_cliente numeric,
  id_especie_cobranca numeric,
  padrao numeric DEFAULT 0
);
CREATE INDEX IF NOT EXISTS especie_cobranca_cliente_ix ON korva_fin.especie_cobranca_cliente (codigo_cliente);
CREATE TABLE IF NOT EXISTS korva_ven.item_distribuicao_pedido (
  sequencial_pedido numeric,
  sequencial_item_pedido numeric
);
CREATE INDEX IF NOT EXISTS item_distribuicao_pedido_ix ON korva_ven.item_distribuicao_pedido (sequencial_pedido);
CREATE TABLE IF NOT EXISTS korva_ven.log_liberacao_preco (
  sequencial_item_pedido numeric,
  data timestamp(0)
);
CREATE INDEX IF NOT EXISTS log_liberacao_preco_ix ON korva_ven.log_liberacao_preco (sequencial_item_pedido);
CREATE TABLE IF NOT EXISTS korva_pcp.ordem_transferencia (
  id_ordem_transferencia numeric PRIMARY KEY,
  transf_sequencial_pedido numeric
);
CREATE INDEX IF NOT EXISTS ordem_transferencia_pedido_ix ON korva_pcp.ordem_transferencia (transf_sequencial_pedido);
CREATE OR REPLACE VIEW korva.empresas_permitidas AS
  SELECT e.codigo_empresa FROM korva_fis.empresa e WHERE korva.permissao_empresa(e.codigo_empresa) = 1;

-- Side rows of an order.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_ocorrencia_pedido;
CREATE TABLE IF NOT EXISTS korva_ven.ocorrencia_pedido (
  id_ocorrencia_pedido numeric PRIMARY KEY,
  sequencial_pedido numeric,
  codigo_empresa numeric,
  data_ult_alteracao timestamp(0),
  status_pedido numeric,
  usuario_ult_alt_pedido varchar(63),
  status_faturamento numeric,
  data_pedido timestamp(0)
);
CREATE TABLE IF NOT EXISTS korva.log_korva (
  usuario varchar(63),
  data timestamp(0),
  form varchar(100),
  action varchar(100),
  observacao varchar(4000)
);
CREATE TABLE IF NOT EXISTS korva_ven.retorno_roteirizador_pedido (
  id_retorno_roteirizador numeric,
  id_retorno_roteirizador_pedido numeric PRIMARY KEY,
  sequencial_pedido numeric,
  codigo_empresa numeric
);
CREATE TABLE IF NOT EXISTS korva_mat.inutilizacao_nfe (
  sequencial_pedido numeric,
  numero_nota numeric,
  serie varchar(5)
);

-- Host stored code called by the order screens (minimal documented formulas).

-- Item total in the price table's currency: dispatched weight items are priced on the weighed
-- quantity, dispatched unit items on the dispatched quantity, the rest on the ordered quantity;
-- rounded to the decimals asked, except that a company of country 5860 has no cents in its own
-- currency: a total whose index (CODIGO_INDICE) is not the foreign currency (MOEDA_ESTRANGEIRA1)
-- is rounded to whole units there. A plain expression: the planner inlines it into the lists.
CREATE OR REPLACE FUNCTION korva_ven.pkg_item_pedido_calcular_valor_total(
  p_expedido numeric, p_tipo_unidade varchar, p_quantidade_peso numeric, p_valor_unitario numeric,
  p_quantidade_expedido numeric, p_quantidade numeric, p_peso_medio numeric, p_unidade_peso varchar,
  p_unidade_medida varchar, p_peso_liquido numeric, p_codigo_pais varchar, p_codigo_indice numeric,
  p_moeda_estrangeira numeric, p_decimais numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT round(coalesce(p_valor_unitario, 0) *
         CASE WHEN coalesce(p_expedido, 0) = 1 AND coalesce(p_tipo_unidade, 'P') <> 'U'
                   AND coalesce(p_quantidade_peso, 0) > 0 THEN p_quantidade_peso
              WHEN coalesce(p_expedido, 0) = 1 AND coalesce(p_quantidade_expedido, 0) > 0 THEN p_quantidade_expedido
              ELSE coalesce(p_quantidade, 0) END,
         CASE WHEN p_codigo_pais = '5860' AND p_codigo_indice IS DISTINCT FROM p_moeda_estrangeira THEN 0
              ELSE coalesce(p_decimais, 2)::int END)
$$;

-- Quantity of an item still waiting for a price release: none in this stand-in (no release rules).
CREATE OR REPLACE FUNCTION korva_ven.pkg_item_pedido_aguardando_liberacao_preco(
  p_pedido numeric, p_tabela numeric, p_empresa numeric, p_cliente numeric, p_condicao numeric,
  p_emissao timestamp, p_regiao numeric, p_representante numeric, p_especie numeric, p_secao numeric,
  p_quantidade_negociada numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT count(*)::numeric FROM korva_ven.item_pedido i
   WHERE i.sequencial_pedido = p_pedido AND i.rotulo = 'AGUARDANDO LIBERACAO'
$$;

-- Factor of a quantity in the price table's negotiated unit: a table that negotiates by the box
-- (TIPO_QTDE_NEGOCIADA 'C') counts boxes, the quantity divided by the product's units per box
-- (QUANTIDADE_CAIXA); any other table the quantity itself. Two reads by key.
CREATE OR REPLACE FUNCTION korva_ven.pkg_item_preco_calcula_fator(
  p_tabela numeric, p_produto numeric, p_quantidade numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(p_quantidade, 0)
         / coalesce((SELECT nullif(pr.quantidade_caixa, 0)
                       FROM korva_ven.tabela_preco tp
                       JOIN korva_ven.produto pr ON pr.sequencial_produto = p_produto
                      WHERE tp.sequencial_tabela_preco = p_tabela AND tp.tipo_qtde_negociada = 'C'), 1)
$$;

-- Client's display name in a company, by the company's name kind (TIPO_NOME_CLIENTE of its
-- parameters): 'R' the legal name, else the trade name (the legal name when it has none).
CREATE OR REPLACE FUNCTION korva_fin.pkg_cliente_retorna_nome_cliente(p_cliente numeric, p_empresa numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN (SELECT p.tipo_nome_cliente FROM korva_ven.parametros p WHERE p.codigo_empresa = p_empresa) = 'R'
              THEN c.razao_social ELSE coalesce(c.nome_fantazia, c.razao_social) END
    FROM korva_fin.cliente c WHERE c.codigo_cliente = p_cliente
$$;

-- Due date moved to a working day: a weekday stays, Saturday and Sunday move to Monday.
CREATE OR REPLACE FUNCTION korva_fin.pkg_financeiro_vencimento_prorrogado(p_empresa numeric, p_data timestamp)
RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE extract(isodow FROM p_data)
           WHEN 6 THEN date_trunc('day', p_data) + interval '2 days'
           WHEN 7 THEN date_trunc('day', p_data) + interval '1 day'
           ELSE date_trunc('day', p_data) END::timestamp(0)
$$;

-- Whether a charge kind may be used with a payment condition: every kind is allowed.
CREATE OR REPLACE FUNCTION korva_fin.pkg_especie_cobranca_especie_cobranca_permitida(
  p_especie numeric, p_condicao numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN p_especie IS NULL THEN 0 ELSE 1 END::numeric $$;

DROP FUNCTION IF EXISTS korva_ven.situacao_pedido_palavra(numeric, varchar, numeric, numeric, numeric, numeric,
  numeric, numeric, varchar, numeric, numeric, numeric);

ALTER TABLE korva.config_korva ADD COLUMN IF NOT EXISTS controla_numeracao_pedido numeric DEFAULT 0;

-- Agent commission entries of an order (shown on the order detail's "Comissão" tab).
CREATE TABLE IF NOT EXISTS korva_fin.comissao_pedido (
  sequencial_pedido numeric,
  data_criacao timestamp(0),
  data_liberacao timestamp(0),
  especie varchar(10),
  operacao varchar(30),
  documento varchar(30),
  titulo_liberacao varchar(30),
  valor_base numeric,
  aliquota numeric,
  valor_comissao numeric
);
CREATE INDEX IF NOT EXISTS comissao_pedido_ix ON korva_fin.comissao_pedido (sequencial_pedido);
