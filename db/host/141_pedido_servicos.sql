-- What the order list's services for the manifest dialogs read: a client's receivables and
-- post-dated cheques returned unpaid.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_fin.especie_cobranca (
  id_especie_cobranca numeric PRIMARY KEY
);
ALTER TABLE korva_fin.especie_cobranca
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS tipo varchar(2);

CREATE TABLE IF NOT EXISTS korva_fin.titulo_receber (
  sequencial_titulo_receber numeric PRIMARY KEY
);
ALTER TABLE korva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS id_especie_cobranca numeric,
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa_local numeric,
  ADD COLUMN IF NOT EXISTS numero_titulo varchar(30),
  ADD COLUMN IF NOT EXISTS data_vencimento timestamp(0),
  ADD COLUMN IF NOT EXISTS data_baixa timestamp(0),
  ADD COLUMN IF NOT EXISTS valor numeric;
CREATE INDEX IF NOT EXISTS titulo_receber_cliente_ix
  ON korva_fin.titulo_receber (codigo_cliente, codigo_empresa_local) WHERE data_baixa IS NULL;

CREATE TABLE IF NOT EXISTS korva_fin.cheque_pre (
  sequencial_cheque_pre numeric PRIMARY KEY
);
ALTER TABLE korva_fin.cheque_pre
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa_local numeric,
  ADD COLUMN IF NOT EXISTS numero_cheque numeric,
  ADD COLUMN IF NOT EXISTS vencimento timestamp(0),
  ADD COLUMN IF NOT EXISTS data_baixa timestamp(0),
  ADD COLUMN IF NOT EXISTS valor numeric;
CREATE INDEX IF NOT EXISTS cheque_pre_cliente_ix
  ON korva_fin.cheque_pre (codigo_cliente, codigo_empresa_local) WHERE data_baixa IS NULL;

CREATE TABLE IF NOT EXISTS korva_fin.motivo_devolucao (
  codigo_motivo_devolucao numeric PRIMARY KEY
);
ALTER TABLE korva_fin.motivo_devolucao ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- Movements of a cheque; TIPO 2 is a return, with its reason.
CREATE SEQUENCE IF NOT EXISTS korva_fin.sq_movimento_cheque_pre;
CREATE TABLE IF NOT EXISTS korva_fin.movimento_cheque_pre (
  id_movimento_cheque_pre numeric PRIMARY KEY DEFAULT nextval('korva_fin.sq_movimento_cheque_pre')
);
ALTER TABLE korva_fin.movimento_cheque_pre
  ADD COLUMN IF NOT EXISTS sequencial_cheque_pre numeric,
  ADD COLUMN IF NOT EXISTS tipo numeric,
  ADD COLUMN IF NOT EXISTS codigo_motivo_devolucao numeric,
  ADD COLUMN IF NOT EXISTS data timestamp(0);
CREATE INDEX IF NOT EXISTS movimento_cheque_pre_ix ON korva_fin.movimento_cheque_pre (sequencial_cheque_pre, tipo);
