-- Entities (the registry of persons and firms), cities, clients, representatives and
-- employees with their permission flags.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_fin.cidade (
  codigo numeric PRIMARY KEY
);
ALTER TABLE korva_fin.cidade
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_municipio_ibge numeric,
  ADD COLUMN IF NOT EXISTS latitude numeric,
  ADD COLUMN IF NOT EXISTS longitude numeric;

CREATE TABLE IF NOT EXISTS korva_ven.entidade (
  id_entidade numeric PRIMARY KEY
);
ALTER TABLE korva_ven.entidade
  ADD COLUMN IF NOT EXISTS nome varchar(100),
  ADD COLUMN IF NOT EXISTS fantasia varchar(60),
  ADD COLUMN IF NOT EXISTS cgc varchar(20),
  ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1),
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS numero varchar(10),
  ADD COLUMN IF NOT EXISTS bairro varchar(60),
  ADD COLUMN IF NOT EXISTS cep varchar(10),
  ADD COLUMN IF NOT EXISTS codigo_cidade numeric,
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS telefone varchar(20),
  ADD COLUMN IF NOT EXISTS email varchar(100),
  ADD COLUMN IF NOT EXISTS ativa numeric DEFAULT 1;

-- Entities as the registry screens show them.
CREATE OR REPLACE VIEW korva_ven.v_entidade AS
  SELECT e.id_entidade, e.nome, e.nome AS razao_social, coalesce(e.fantasia, e.nome) AS fantasia,
         e.cgc, e.tipo_pessoa, e.endereco, e.numero, e.bairro, e.cep, e.codigo_cidade, e.uf,
         e.telefone, e.email, e.ativa
    FROM korva_ven.entidade e;
GRANT SELECT ON korva_ven.v_entidade TO korva_user;

CREATE TABLE IF NOT EXISTS korva_fin.representante (
  codigo_representante numeric PRIMARY KEY
);
ALTER TABLE korva_fin.representante
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS id_entidade numeric,
  ADD COLUMN IF NOT EXISTS composicao varchar(1),
  ADD COLUMN IF NOT EXISTS id_tipo_comissao numeric,
  ADD COLUMN IF NOT EXISTS email varchar(100),
  ADD COLUMN IF NOT EXISTS ativo numeric DEFAULT 1;

CREATE TABLE IF NOT EXISTS korva_fin.cliente (
  codigo_cliente numeric PRIMARY KEY
);
ALTER TABLE korva_fin.cliente
  ADD COLUMN IF NOT EXISTS id_entidade numeric,
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS nome_fantazia varchar(60),
  ADD COLUMN IF NOT EXISTS cgc varchar(20),
  ADD COLUMN IF NOT EXISTS cgc_matriz varchar(20),
  ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20),
  ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1),
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS numero varchar(10),
  ADD COLUMN IF NOT EXISTS bairro varchar(60),
  ADD COLUMN IF NOT EXISTS cep varchar(10),
  ADD COLUMN IF NOT EXISTS codigo_cidade numeric,
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS telefone varchar(20),
  ADD COLUMN IF NOT EXISTS email varchar(100),
  ADD COLUMN IF NOT EXISTS id_setor_entrega numeric,
  ADD COLUMN IF NOT EXISTS sequencial_regiao_venda numeric,
  ADD COLUMN IF NOT EXISTS codigo_representante numeric,
  ADD COLUMN IF NOT EXISTS horario_entrega varchar(20),
  ADD COLUMN IF NOT EXISTS horario_recebimento varchar(20),
  ADD COLUMN IF NOT EXISTS sequencia_entrega numeric,
  ADD COLUMN IF NOT EXISTS ativo_safe_trace numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ativo numeric DEFAULT 1;
CREATE INDEX IF NOT EXISTS cliente_setor_ix ON korva_fin.cliente (id_setor_entrega);
CREATE INDEX IF NOT EXISTS cliente_regiao_ix ON korva_fin.cliente (sequencial_regiao_venda);
CREATE INDEX IF NOT EXISTS cliente_cgc_ix ON korva_fin.cliente (korva.so_numero(cgc));

-- Employees. USERNAME is the database login in upper case (as USER shows it) for the
-- employees who use the system; drivers and deliverers usually have none.
CREATE TABLE IF NOT EXISTS korva_rh.funcionario (
  codigo_funcionario numeric PRIMARY KEY
);
ALTER TABLE korva_rh.funcionario
  ADD COLUMN IF NOT EXISTS nome varchar(100),
  ADD COLUMN IF NOT EXISTS id_entidade numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS username varchar(63),
  ADD COLUMN IF NOT EXISTS cargo varchar(60),
  ADD COLUMN IF NOT EXISTS visualizar_pedidos numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS visualiza_pedidos_usuario numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS alterar_pedidos numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS altera_pedido_aprovado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cancelar_pedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS visualizar_regioes numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_gerar_rom_tela_pedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_cliente_dev_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_alterar_rom_integrado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS libera_pedido_sem_sintegra numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS funcionario_username_ix ON korva_rh.funcionario (username);

-- The employees' permission flags decide what a user may do: the users read them and never
-- write them (the host's registry screens do, under their own rights).
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva_rh.funcionario FROM korva_user;
GRANT SELECT ON korva_rh.funcionario TO korva_user;
