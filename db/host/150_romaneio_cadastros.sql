-- Further registries of the manifest header: how an export warehouse takes its loads and where
-- it gets them, transport operation types, and the e-mail addresses of entities.
SET client_min_messages = warning;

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

-- E-mail addresses of an entity by kind (TIPO_MAIL, e.g. 'TA').
CREATE TABLE IF NOT EXISTS korva_ven.entidade_email (
  id_entidade numeric NOT NULL,
  tipo_mail   varchar(5) NOT NULL,
  email       varchar(200) NOT NULL
);
CREATE INDEX IF NOT EXISTS entidade_email_ix ON korva_ven.entidade_email (id_entidade, tipo_mail);

-- Who may cancel manifests is read by the users, never written by them.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva_ven.permissao_cancelar_romaneio FROM korva_user;
GRANT SELECT ON korva_ven.permissao_cancelar_romaneio TO korva_user;
