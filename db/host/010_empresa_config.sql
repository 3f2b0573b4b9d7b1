-- Companies, the installation's configuration row and small common helpers.
SET client_min_messages = warning;

-- Oracle's TRUNC(date): midnight of the day. Immutable, so that expression indexes can use it.
CREATE OR REPLACE FUNCTION korva.trunc(p_data timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', p_data)::timestamp(0) $$;

-- Digits of a text (tax numbers are compared without punctuation).
CREATE OR REPLACE FUNCTION korva.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT nullif(regexp_replace(coalesce(p_texto, ''), '[^0-9]', '', 'g'), '') $$;

CREATE TABLE IF NOT EXISTS korva_fis.empresa (
  codigo_empresa numeric PRIMARY KEY
);
ALTER TABLE korva_fis.empresa
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS nome_fantasia varchar(60),
  ADD COLUMN IF NOT EXISTS cgc varchar(20),
  ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20),
  ADD COLUMN IF NOT EXISTS ramo_atividade varchar(60),
  ADD COLUMN IF NOT EXISTS logotipo bytea,
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS numero varchar(10),
  ADD COLUMN IF NOT EXISTS bairro varchar(60),
  ADD COLUMN IF NOT EXISTS cep varchar(10),
  ADD COLUMN IF NOT EXISTS codigo_cidade numeric,
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS telefone varchar(20),
  ADD COLUMN IF NOT EXISTS email varchar(100),
  ADD COLUMN IF NOT EXISTS mail_faturamento_saida varchar(200),
  -- the mailbox of the invoicing e-mails
  ADD COLUMN IF NOT EXISTS smtp varchar(200),
  ADD COLUMN IF NOT EXISTS pop3 numeric,
  ADD COLUMN IF NOT EXISTS porta numeric,
  ADD COLUMN IF NOT EXISTS senha_faturamento varchar(100),
  ADD COLUMN IF NOT EXISTS utiliza_autenticacao_servidor numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS possui_conexao_segura_ssl numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sif varchar(10),
  ADD COLUMN IF NOT EXISTS ativa numeric DEFAULT 1;

-- Which companies a database user may work with. A user without rows may work with every
-- company; a user with rows only with the listed ones.
CREATE TABLE IF NOT EXISTS korva.usuario_empresa (
  username       varchar(63) NOT NULL,
  codigo_empresa numeric NOT NULL,
  PRIMARY KEY (username, codigo_empresa)
);

CREATE OR REPLACE FUNCTION korva.permissao_empresa(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN NOT EXISTS (SELECT 1 FROM korva.usuario_empresa u WHERE u.username = korva.usuario()) THEN 1
           WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa u
                         WHERE u.username = korva.usuario() AND u.codigo_empresa = p_empresa) THEN 1
           ELSE 0
         END
$$;

-- The installation's one-row configuration (the host's set-up writes the row; empty here).
CREATE TABLE IF NOT EXISTS korva.config_korva (
  id_config numeric PRIMARY KEY DEFAULT 1 CHECK (id_config = 1)
);
ALTER TABLE korva.config_korva
  ADD COLUMN IF NOT EXISTS calculo_faturamento varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_pais_empresa numeric,
  ADD COLUMN IF NOT EXISTS forma_faturamento varchar(1),
  ADD COLUMN IF NOT EXISTS moeda_estrangeira1 numeric,
  ADD COLUMN IF NOT EXISTS utiliza_pedido_plataforma numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS filtro_preferencia_fat_carga numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS multi_tabela_app_pedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_unitario_tabela_preco numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_replicacao_dados numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS total_itens_nota numeric,
  ADD COLUMN IF NOT EXISTS limite_itens_pedido numeric,
  ADD COLUMN IF NOT EXISTS gerar_romaneio_pedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ativa_log_auditoria numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_liberacao_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_tabela_preco numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ordem_carregamento_romaneio numeric DEFAULT 0;

-- Users read which companies they may work with; they cannot give themselves more.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva.usuario_empresa FROM korva_user;
GRANT SELECT ON korva.usuario_empresa TO korva_user;
