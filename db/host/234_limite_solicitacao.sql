-- Credit-limit requests, who may make them, and the client's credit figures the request form
-- shows beside them.
SET client_min_messages = warning;

ALTER TABLE korva_ven.parametros ADD COLUMN IF NOT EXISTS ativar_controle_anali_credito numeric DEFAULT 0;
ALTER TABLE korva_fin.cliente ADD COLUMN IF NOT EXISTS limite_pedido numeric;
ALTER TABLE korva_fin.situacao_cliente ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE INDEX IF NOT EXISTS cliente_cgc_texto_ix ON korva_fin.cliente (cgc);

CREATE TABLE IF NOT EXISTS korva_ven.permissao_analise_credito (
  codigo_empresa numeric NOT NULL,
  usuario varchar(63) NOT NULL
);
ALTER TABLE korva_ven.permissao_analise_credito ADD COLUMN IF NOT EXISTS solicitar_credito numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS permissao_analise_credito_ix ON korva_ven.permissao_analise_credito (codigo_empresa, usuario);

-- SITUACAO: 'P' pending, 'E' under evaluation, 'A' approved, 'C' refused. The approval columns
-- are written outside this system.
CREATE SEQUENCE IF NOT EXISTS korva_fin.sq_limite_solicitacao;
CREATE TABLE IF NOT EXISTS korva_fin.limite_solicitacao (
  id_limite_solicitacao numeric PRIMARY KEY
);
ALTER TABLE korva_fin.limite_solicitacao
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario varchar(63),
  ADD COLUMN IF NOT EXISTS valor_solicitado numeric,
  ADD COLUMN IF NOT EXISTS motivo varchar(128),
  ADD COLUMN IF NOT EXISTS situacao varchar(1),
  ADD COLUMN IF NOT EXISTS data_situacao timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_anterior numeric,
  ADD COLUMN IF NOT EXISTS valor_recomendado numeric,
  ADD COLUMN IF NOT EXISTS observacao varchar(4000),
  ADD COLUMN IF NOT EXISTS sequencial_situacao_cliente numeric,
  ADD COLUMN IF NOT EXISTS valor_aprovado numeric,
  ADD COLUMN IF NOT EXISTS situacao_aprovada varchar(1),
  ADD COLUMN IF NOT EXISTS data_aprovacao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_aprovacao varchar(63),
  ADD COLUMN IF NOT EXISTS origem varchar(2);
CREATE INDEX IF NOT EXISTS limite_solicitacao_data_ix ON korva_fin.limite_solicitacao (data);
CREATE INDEX IF NOT EXISTS limite_solicitacao_cliente_ix ON korva_fin.limite_solicitacao (codigo_cliente, data);

-- Stand-ins of the host's credit figures of a client, kept where another part of the system
-- has not defined them already: the limit, the open financial debit and the open orders'
-- value, each read from the client's own row (0 when empty).
ALTER TABLE korva_fin.cliente
  ADD COLUMN IF NOT EXISTS limite_credito numeric,
  ADD COLUMN IF NOT EXISTS valor_debito numeric,
  ADD COLUMN IF NOT EXISTS valor_pedidos_pendentes numeric;
DO $$
BEGIN
  IF to_regprocedure('korva_fin.pkg_cliente_limite_credito(numeric)') IS NULL THEN
    CREATE FUNCTION korva_fin.pkg_cliente_limite_credito(p_cliente numeric) RETURNS numeric
    LANGUAGE sql STABLE AS 'SELECT coalesce((SELECT limite_credito FROM korva_fin.cliente WHERE codigo_cliente = p_cliente), 0)';
  END IF;
  IF to_regprocedure('korva_fin.pkg_cliente_valor_debito(numeric)') IS NULL THEN
    CREATE FUNCTION korva_fin.pkg_cliente_valor_debito(p_cliente numeric) RETURNS numeric
    LANGUAGE sql STABLE AS 'SELECT coalesce((SELECT valor_debito FROM korva_fin.cliente WHERE codigo_cliente = p_cliente), 0)';
  END IF;
  IF to_regprocedure('korva_fin.pkg_cliente_pedidos_pendentes(numeric,numeric,numeric)') IS NULL THEN
    CREATE FUNCTION korva_fin.pkg_cliente_pedidos_pendentes(p_cliente numeric, p_pedido numeric, p_empresa numeric)
    RETURNS numeric
    LANGUAGE sql STABLE AS 'SELECT coalesce((SELECT valor_pedidos_pendentes FROM korva_fin.cliente WHERE codigo_cliente = p_cliente), 0)';
  END IF;
END $$;
