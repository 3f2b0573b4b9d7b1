-- Sales sectors, regions and teams; delivery sectors and the cities of each sector.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_fin.setor_venda (
  sequencial_setor_venda numeric PRIMARY KEY
);
ALTER TABLE korva_fin.setor_venda
  ADD COLUMN IF NOT EXISTS nome varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_representante numeric;

CREATE TABLE IF NOT EXISTS korva_fin.regiao_venda (
  sequencial_regiao_venda numeric PRIMARY KEY
);
ALTER TABLE korva_fin.regiao_venda
  ADD COLUMN IF NOT EXISTS nome varchar(60),
  ADD COLUMN IF NOT EXISTS sequencial_setor_venda numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric;

-- Regions assigned to a database user.
CREATE TABLE IF NOT EXISTS korva_fin.regiao_usuario (
  usuario                 varchar(63) NOT NULL,
  sequencial_regiao_venda numeric NOT NULL,
  PRIMARY KEY (usuario, sequencial_regiao_venda)
);

CREATE TABLE IF NOT EXISTS korva_ven.equipe_venda (
  id_equipe_venda numeric PRIMARY KEY
);
ALTER TABLE korva_ven.equipe_venda
  ADD COLUMN IF NOT EXISTS codigo_equipe_venda varchar(20),
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric;

-- Users of a sales team.
CREATE TABLE IF NOT EXISTS korva_ven.equipe_venda_usuario (
  id_equipe_venda numeric NOT NULL,
  username        varchar(63) NOT NULL,
  PRIMARY KEY (id_equipe_venda, username)
);

CREATE TABLE IF NOT EXISTS korva_ven.setor_entrega (
  id_setor_entrega numeric PRIMARY KEY
);
ALTER TABLE korva_ven.setor_entrega
  ADD COLUMN IF NOT EXISTS codigo_setor_entrega varchar(20),
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS ativo numeric DEFAULT 1;

-- Cities of a delivery sector and their position within it.
CREATE TABLE IF NOT EXISTS korva_ven.setor_entrega_cidade (
  id_setor_entrega numeric NOT NULL,
  id_cidade        numeric NOT NULL,
  ordem            numeric,
  PRIMARY KEY (id_setor_entrega, id_cidade)
);

-- Assignments of users to regions and teams limit what they see: read-only for the users.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva_fin.regiao_usuario, korva_ven.equipe_venda_usuario FROM korva_user;
GRANT SELECT ON korva_fin.regiao_usuario, korva_ven.equipe_venda_usuario TO korva_user;
