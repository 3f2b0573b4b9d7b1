-- Registries the manifest header and the manifest list look up: freight modalities of the
-- electronic invoice, export warehouses, transport operation types, cancellation motives and
-- the users allowed to cancel manifests, and the e-mail addresses of entities.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_fis.modalidade_frete_nfe (
  codigo_modalidade_frete numeric PRIMARY KEY
);
ALTER TABLE korva_fis.modalidade_frete_nfe
  ADD COLUMN IF NOT EXISTS descricao varchar(200);
-- The codes of the electronic invoice (layouts 3 and 4) are the same everywhere.
INSERT INTO korva_fis.modalidade_frete_nfe (codigo_modalidade_frete, descricao) VALUES
  (0, 'Contratação do Frete por conta do Remetente (CIF)'),
  (1, 'Contratação do Frete por conta do Destinatário (FOB)'),
  (2, 'Contratação do Frete por conta de Terceiros'),
  (3, 'Transporte Próprio por conta do Remetente'),
  (4, 'Transporte Próprio por conta do Destinatário'),
  (9, 'Sem Ocorrência de Transporte')
ON CONFLICT (codigo_modalidade_frete) DO NOTHING;

-- FORMA_INTEGRACAO 'W': the warehouse takes the load through its web service, not by file.
CREATE TABLE IF NOT EXISTS korva_ven.armazem_exportacao (
  id_armazem_exportacao numeric PRIMARY KEY
);
ALTER TABLE korva_ven.armazem_exportacao
  ADD COLUMN IF NOT EXISTS nome varchar(100),
  ADD COLUMN IF NOT EXISTS e_mail varchar(200),
  ADD COLUMN IF NOT EXISTS forma_integracao varchar(1),
  ADD COLUMN IF NOT EXISTS ativo numeric DEFAULT 1;

CREATE TABLE IF NOT EXISTS korva_ven.tipo_operacao_transp (
  id_tipo_operacao_transp numeric PRIMARY KEY
);
ALTER TABLE korva_ven.tipo_operacao_transp
  ADD COLUMN IF NOT EXISTS codigo_integracao_multicte varchar(20),
  ADD COLUMN IF NOT EXISTS descricao varchar(100);

CREATE TABLE IF NOT EXISTS korva_ven.motivo_cancelamento_romaneio (
  id_motivo_cancelamento numeric PRIMARY KEY
);
ALTER TABLE korva_ven.motivo_cancelamento_romaneio
  ADD COLUMN IF NOT EXISTS descricao varchar(200);

-- A row lets the database user USUARIO cancel manifests of the company.
CREATE TABLE IF NOT EXISTS korva_ven.permissao_cancelar_romaneio (
  codigo_empresa numeric NOT NULL,
  usuario        varchar(63) NOT NULL,
  PRIMARY KEY (codigo_empresa, usuario)
);

-- E-mail addresses of an entity by kind (TIPO_MAIL, e.g. 'TA').
CREATE TABLE IF NOT EXISTS korva_ven.entidade_email (
  id_entidade numeric NOT NULL,
  tipo_mail   varchar(5) NOT NULL,
  email       varchar(200) NOT NULL
);
CREATE INDEX IF NOT EXISTS entidade_email_ix ON korva_ven.entidade_email (id_entidade, tipo_mail);
