-- Order header, last checks and the list's order routines: the category switches of the
-- commercial terms, credit and lock checks, the charge kinds of a sales region, third-party
-- warehouses, electronic invoices, commercial agreements by chain and section, agent
-- cancellation days, reserved invoice numbers
-- (one reservation per series and number).
SET client_min_messages = warning;

ALTER TABLE korva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS retorno_benef_terceiro numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gera_consistencia_entrada numeric,
  ADD COLUMN IF NOT EXISTS valida_suframa numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS venda_exportacao_indireta numeric DEFAULT 0;

-- Charge kinds a sales region allows (a region without rows allows every kind).
CREATE TABLE IF NOT EXISTS korva_fin.regiao_especie_cobranca (
  sequencial_regiao_venda numeric NOT NULL,
  id_especie_cobranca numeric NOT NULL,
  PRIMARY KEY (sequencial_regiao_venda, id_especie_cobranca)
);

-- Warehouses; the view lists those of third-party stock ('T') with the entity they hold goods of.
CREATE TABLE IF NOT EXISTS korva_mat.almoxarifado (
  codigo_almoxarifado numeric PRIMARY KEY,
  descricao varchar(60),
  tipo varchar(1),
  id_entidade_relacionada numeric
);
CREATE OR REPLACE VIEW korva_mat.v_almoxarifado AS
  SELECT a.codigo_almoxarifado, a.descricao, a.tipo, a.id_entidade_relacionada
    FROM korva_mat.almoxarifado a
   WHERE a.tipo = 'T';
CREATE INDEX IF NOT EXISTS almoxarifado_entidade_ix ON korva_mat.almoxarifado (id_entidade_relacionada);

-- Electronic invoices of the outgoing invoices.
CREATE TABLE IF NOT EXISTS korva_nfe.nota_fiscal (
  id_nota_fiscal numeric
);
ALTER TABLE korva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS sequencial_nota numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1);
CREATE INDEX IF NOT EXISTS nota_fiscal_sequencial_nota_ix ON korva_nfe.nota_fiscal (sequencial_nota);
ALTER TABLE korva_mat.nota_saida ADD COLUMN IF NOT EXISTS id_nota_fiscal numeric;

-- Commercial agreements: own (rede 0) or of the client's chain (rede 1, incluir_rede 1), by
-- charge kind and commercial section; the discount of the instruction or the financial one.
ALTER TABLE korva_ven.condicao_desconto
  ADD COLUMN IF NOT EXISTS sequencial_especie_cobranca numeric,
  ADD COLUMN IF NOT EXISTS id_secao_comercial numeric,
  ADD COLUMN IF NOT EXISTS rede numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS incluir_rede numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_instrucao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_financeiro_acrescido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_instrucao_acrescido numeric DEFAULT 0;
ALTER TABLE korva_ven.condicao_desconto ALTER COLUMN codigo_empresa DROP NOT NULL;
CREATE INDEX IF NOT EXISTS condicao_desconto_cliente_ix ON korva_ven.condicao_desconto (codigo_cliente);

-- Days after which pending orders are cancelled: per company, and per agent of a company.
ALTER TABLE korva_ven.parametros ADD COLUMN IF NOT EXISTS dias_cancelamento_pedido numeric;
CREATE TABLE IF NOT EXISTS korva_ven.parametros_excecao_agente_can (
  codigo_representante numeric NOT NULL,
  codigo_empresa numeric NOT NULL,
  dias_cancelamento numeric,
  PRIMARY KEY (codigo_representante, codigo_empresa)
);
-- The pending orders of an agent (the alerts of a new order).
CREATE INDEX IF NOT EXISTS pedido_pendente_agente_ix ON korva_ven.pedido (codigo_empresa, codigo_representante)
  WHERE situacao IN ('E', 'A') AND sequencial_romaneio IS NULL;

-- Reserved or voided outgoing-invoice numbers. A number is reserved for one order at most:
-- two saves reserving the same series and number at once cannot both keep it.
CREATE SEQUENCE IF NOT EXISTS korva_mat.sq_inutilizacao_nfe;
ALTER TABLE korva_mat.inutilizacao_nfe
  ADD COLUMN IF NOT EXISTS id_inutilizacao_nfe numeric,
  ADD COLUMN IF NOT EXISTS numero_inicial numeric,
  ADD COLUMN IF NOT EXISTS numero_final numeric,
  ADD COLUMN IF NOT EXISTS motivo varchar(255),
  ADD COLUMN IF NOT EXISTS usuario_criacao varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric;
CREATE UNIQUE INDEX IF NOT EXISTS inutilizacao_nfe_reserva_uk ON korva_mat.inutilizacao_nfe (serie, numero_inicial)
  WHERE sequencial_pedido IS NOT NULL;
CREATE INDEX IF NOT EXISTS inutilizacao_nfe_pedido_ix ON korva_mat.inutilizacao_nfe (sequencial_pedido);

GRANT SELECT, INSERT, UPDATE, DELETE ON korva_mat.inutilizacao_nfe TO korva_user;
GRANT SELECT ON korva_fin.regiao_especie_cobranca, korva_mat.almoxarifado, korva_mat.v_almoxarifado,
  korva_nfe.nota_fiscal, korva_ven.parametros_excecao_agente_can TO korva_user;
GRANT USAGE, SELECT ON SEQUENCE korva_mat.sq_inutilizacao_nfe TO korva_user;
