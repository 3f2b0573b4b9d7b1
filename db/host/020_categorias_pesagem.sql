-- Order categories, truck weighings and their categories.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_ven.categoria_pedido (
  sequencial_categoria_pedido numeric PRIMARY KEY
);
ALTER TABLE korva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS ativa numeric DEFAULT 1,
  ADD COLUMN IF NOT EXISTS operacao varchar(1),
  ADD COLUMN IF NOT EXISTS faturamento_antecipado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS consulta_sit_cliente_sefaz numeric,
  ADD COLUMN IF NOT EXISTS gerar_nota_remessa numeric,
  ADD COLUMN IF NOT EXISTS gera_doc_sem_validade_fiscal numeric DEFAULT 0;

CREATE TABLE IF NOT EXISTS korva_pec.categoria_pesagem (
  id_categoria_pesagem numeric PRIMARY KEY
);
ALTER TABLE korva_pec.categoria_pesagem
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS confere_faturamento numeric DEFAULT 0;

CREATE SEQUENCE IF NOT EXISTS korva_pec.sq_pesagem;
CREATE TABLE IF NOT EXISTS korva_pec.pesagem (
  id_pesagem numeric PRIMARY KEY DEFAULT nextval('korva_pec.sq_pesagem')
);
ALTER TABLE korva_pec.pesagem
  ADD COLUMN IF NOT EXISTS id_categoria_pesagem numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS placa varchar(10),
  ADD COLUMN IF NOT EXISTS uf_placa varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_motorista numeric,
  ADD COLUMN IF NOT EXISTS tara numeric,
  ADD COLUMN IF NOT EXISTS peso_bruto numeric,
  ADD COLUMN IF NOT EXISTS peso_liquido numeric,
  ADD COLUMN IF NOT EXISTS cancelado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_criacao timestamp(0) DEFAULT korva.sysdate(),
  ADD COLUMN IF NOT EXISTS data_tara timestamp(0),
  ADD COLUMN IF NOT EXISTS data_peso_bruto timestamp(0);
CREATE INDEX IF NOT EXISTS pesagem_empresa_data_ix ON korva_pec.pesagem (codigo_empresa, data_peso_bruto);
