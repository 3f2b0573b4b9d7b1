-- Taxpayer-registry query: the electronic-document manager's settings per company,
-- the one-day cache of its answers, and what the check of a manifest's customers
-- writes (customer occurrences and block history; the orders' status columns are
-- added with the orders, in 199_pedido_sefaz.sql).
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_nfe.parametros (
  codigo_empresa numeric PRIMARY KEY
);
ALTER TABLE korva_nfe.parametros
  ADD COLUMN IF NOT EXISTS edoc_host varchar(200),
  ADD COLUMN IF NOT EXISTS edoc_porta varchar(10),
  ADD COLUMN IF NOT EXISTS edoc_grupo varchar(60),
  ADD COLUMN IF NOT EXISTS edoc_usuario varchar(60),
  ADD COLUMN IF NOT EXISTS edoc_senha varchar(100);

CREATE TABLE IF NOT EXISTS korva_fis.empresa (
  codigo_empresa numeric PRIMARY KEY
);
ALTER TABLE korva_fis.empresa ADD COLUMN IF NOT EXISTS cgc varchar(20);

-- Answers of the registry, a day at most; one row per document and state.
CREATE TABLE IF NOT EXISTS korva.cache_cadastro (
  cnpj varchar(20) NOT NULL,
  uf   varchar(2) NOT NULL,
  xml  varchar(4000),
  data timestamp(0) NOT NULL DEFAULT korva.sysdate()
);
CREATE INDEX IF NOT EXISTS cache_cadastro_data_ix ON korva.cache_cadastro (data);
-- At most one answer per document and state: older copies go before the key is made unique.
DROP INDEX IF EXISTS korva.cache_cadastro_ix;
DELETE FROM korva.cache_cadastro c
 WHERE EXISTS (SELECT 1 FROM korva.cache_cadastro n
                WHERE n.cnpj = c.cnpj AND n.uf = c.uf AND (n.data, n.ctid) > (c.data, c.ctid));
CREATE UNIQUE INDEX IF NOT EXISTS cache_cadastro_uk ON korva.cache_cadastro (cnpj, uf);

-- Keeps an answer: rows two days old or more go, then this document's earlier answer,
-- then the new one goes in (dated by the database), one step after the other.
CREATE OR REPLACE FUNCTION korva.cache_cadastro_grava(p_cnpj varchar, p_uf varchar, p_xml varchar)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM korva.cache_cadastro WHERE data <= date_trunc('day', korva.sysdate() - interval '2 day');
  DELETE FROM korva.cache_cadastro WHERE cnpj = p_cnpj AND uf = p_uf;
  -- Another session may have kept the same answer meanwhile.
  INSERT INTO korva.cache_cadastro (cnpj, uf, xml) VALUES (p_cnpj, p_uf, p_xml)
  ON CONFLICT (cnpj, uf) DO UPDATE SET xml = EXCLUDED.xml, data = korva.sysdate();
END;
$$;

CREATE TABLE IF NOT EXISTS korva_fin.cliente (
  codigo_cliente numeric PRIMARY KEY
);
ALTER TABLE korva_fin.cliente
  ADD COLUMN IF NOT EXISTS cgc varchar(20),
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS nome_fantazia varchar(60),
  ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1),
  ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20);

CREATE TABLE IF NOT EXISTS korva_fin.cidade (
  codigo numeric PRIMARY KEY
);
ALTER TABLE korva_fin.cidade
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_municipio_ibge numeric;
CREATE INDEX IF NOT EXISTS cidade_ibge_ix ON korva_fin.cidade (codigo_municipio_ibge, uf);

CREATE TABLE IF NOT EXISTS korva_rh.funcionario (
  codigo_funcionario numeric PRIMARY KEY
);
ALTER TABLE korva_rh.funcionario
  ADD COLUMN IF NOT EXISTS username varchar(30),
  ADD COLUMN IF NOT EXISTS permite_cliente_dev_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS libera_pedido_sem_sintegra numeric DEFAULT 0;

CREATE TABLE IF NOT EXISTS korva_ven.categoria_pedido (
  sequencial_categoria_pedido numeric PRIMARY KEY
);
ALTER TABLE korva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS consulta_sit_cliente_sefaz numeric,
  ADD COLUMN IF NOT EXISTS gerar_nota_remessa numeric;

-- Customer occurrence log.
CREATE SEQUENCE IF NOT EXISTS korva_fin.sq_ocorrencia_cliente;
CREATE TABLE IF NOT EXISTS korva_fin.ocorrencia_cliente (
  sequencial_ocorrencia_cliente numeric PRIMARY KEY,
  codigo_cliente  numeric NOT NULL,
  data            timestamp(0),
  tipo_consulta   varchar(1),
  tipo_ocorrencia numeric,
  historico       varchar(4000),
  data_criacao    timestamp(0),
  usuario         varchar(30),
  nome_arquivo    varchar(200),
  arquivo         text
);
CREATE INDEX IF NOT EXISTS ocorrencia_cliente_cliente_ix ON korva_fin.ocorrencia_cliente (codigo_cliente, data);

-- Customer block history; the latest row gives the current state.
CREATE SEQUENCE IF NOT EXISTS korva_fin.sq_historico_bloqueio_cliente;
CREATE TABLE IF NOT EXISTS korva_fin.historico_bloqueio_cliente (
  id_historico_bloqueio numeric PRIMARY KEY,
  data           timestamp(0) NOT NULL,
  motivo         varchar(200),
  tipo           varchar(1) NOT NULL,
  codigo_cliente numeric NOT NULL,
  usuario        varchar(30),
  tipo_motivo    numeric
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_cliente_ix
  ON korva_fin.historico_bloqueio_cliente (codigo_cliente, data DESC, id_historico_bloqueio DESC);

