-- Credit-limit requests and who may make them (the client's credit figures beside them come
-- from the host's client package).
SET client_min_messages = warning;

ALTER TABLE korva_ven.parametros ADD COLUMN IF NOT EXISTS ativar_controle_anali_credito numeric DEFAULT 0;
ALTER TABLE korva_fin.situacao_cliente ADD COLUMN IF NOT EXISTS descricao varchar(60);

-- Who may request credit, per company.
CREATE TABLE IF NOT EXISTS korva_ven.permissao_analise_credito (
  usuario varchar(63) NOT NULL
);
ALTER TABLE korva_ven.permissao_analise_credito
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS solicitar_credito numeric DEFAULT 0;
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
