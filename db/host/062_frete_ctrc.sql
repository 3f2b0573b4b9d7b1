-- The host's road freight bills (conhecimentos de transporte) as its freight-bill
-- screen lists them, the rural properties that can be sender or recipient, and the
-- receivables of a freight invoice with their collection kind.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_pec.propriedade_rural (
  id_propriedade numeric PRIMARY KEY
);
ALTER TABLE korva_pec.propriedade_rural
  ADD COLUMN IF NOT EXISTS propriedade varchar(100),
  ADD COLUMN IF NOT EXISTS cidade varchar(60),
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS cpf varchar(20),
  ADD COLUMN IF NOT EXISTS inscricao varchar(20);

-- SITUACAO: 'P' pending, 'I' printed, 'C' cancelled. QUEMPAGA: 0 paid, 1 to pay, 3 paid by.
CREATE SEQUENCE IF NOT EXISTS korva_pec.sq_frete_ctrc;
CREATE TABLE IF NOT EXISTS korva_pec.frete_ctrc (
  sequencial_frete_ctrc numeric PRIMARY KEY DEFAULT nextval('korva_pec.sq_frete_ctrc')
);
ALTER TABLE korva_pec.frete_ctrc
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS situacao varchar(1) NOT NULL DEFAULT 'P',
  ADD COLUMN IF NOT EXISTS numero_ctrc numeric,
  ADD COLUMN IF NOT EXISTS data_emissao date,
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao varchar(10),
  ADD COLUMN IF NOT EXISTS descricao_natureza varchar(60),
  ADD COLUMN IF NOT EXISTS nome_remetente varchar(100),
  ADD COLUMN IF NOT EXISTS end_remetente varchar(100),
  ADD COLUMN IF NOT EXISTS cid_remetente varchar(60),
  ADD COLUMN IF NOT EXISTS uf_remetente varchar(2),
  ADD COLUMN IF NOT EXISTS cpf_cnpj_remetente varchar(20),
  ADD COLUMN IF NOT EXISTS rg_insc_remetente varchar(20),
  ADD COLUMN IF NOT EXISTS propriedade_rural_remetente numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_propriedade_remetente numeric,
  ADD COLUMN IF NOT EXISTS nome_destinatario varchar(100),
  ADD COLUMN IF NOT EXISTS endereco_destinatario varchar(100),
  ADD COLUMN IF NOT EXISTS end_destin varchar(100),
  ADD COLUMN IF NOT EXISTS cidade_destinatario varchar(60),
  ADD COLUMN IF NOT EXISTS cid_destin varchar(60),
  ADD COLUMN IF NOT EXISTS uf_destinatario varchar(2),
  ADD COLUMN IF NOT EXISTS uf_destin varchar(2),
  ADD COLUMN IF NOT EXISTS cpf_cnpj_destinatario varchar(20),
  ADD COLUMN IF NOT EXISTS rg_insc_destinatario varchar(20),
  ADD COLUMN IF NOT EXISTS propriedade_rural_destinatario numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_propriedade_destinatario numeric,
  ADD COLUMN IF NOT EXISTS nome_consignatario varchar(100),
  ADD COLUMN IF NOT EXISTS endereco_consignatario varchar(100),
  ADD COLUMN IF NOT EXISTS cidade_consignatario varchar(60),
  ADD COLUMN IF NOT EXISTS uf_consignatario varchar(2),
  ADD COLUMN IF NOT EXISTS quempaga numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS peso_frete numeric(15,3),
  ADD COLUMN IF NOT EXISTS valor_subtotal numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_sec_cat numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_despesas numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_pedagio numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_outros numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_total numeric(15,2),
  ADD COLUMN IF NOT EXISTS base_calculo numeric(15,2),
  ADD COLUMN IF NOT EXISTS aliquota numeric(7,2),
  ADD COLUMN IF NOT EXISTS valor_icms numeric(15,2),
  ADD COLUMN IF NOT EXISTS qtde_volumes numeric,
  ADD COLUMN IF NOT EXISTS especie varchar(30),
  ADD COLUMN IF NOT EXISTS peso_fatura numeric(15,3),
  ADD COLUMN IF NOT EXISTS m3_litros numeric(15,3),
  ADD COLUMN IF NOT EXISTS total_fatura numeric(15,2),
  ADD COLUMN IF NOT EXISTS nota_saida_transportada numeric,
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida_frete numeric,
  ADD COLUMN IF NOT EXISTS observacao varchar(2000),
  ADD COLUMN IF NOT EXISTS razao_social_transportadora varchar(100),
  ADD COLUMN IF NOT EXISTS endereco_transportadora varchar(100),
  ADD COLUMN IF NOT EXISTS cidade_transportadora varchar(60),
  ADD COLUMN IF NOT EXISTS cgc_transportadora varchar(20),
  ADD COLUMN IF NOT EXISTS telefone_transportadora varchar(20),
  ADD COLUMN IF NOT EXISTS nome_motorista varchar(100),
  ADD COLUMN IF NOT EXISTS cnh_motorista varchar(20),
  ADD COLUMN IF NOT EXISTS rg_motorista varchar(20),
  ADD COLUMN IF NOT EXISTS cpf_motorista varchar(20),
  ADD COLUMN IF NOT EXISTS fone_motorista varchar(20),
  ADD COLUMN IF NOT EXISTS placa varchar(10),
  ADD COLUMN IF NOT EXISTS placa_carreta varchar(10),
  ADD COLUMN IF NOT EXISTS cidade_placa varchar(60);
CREATE INDEX IF NOT EXISTS frete_ctrc_lista_ix ON korva_pec.frete_ctrc (codigo_empresa, data_emissao, situacao);

-- Receivables of an outgoing invoice and their collection kind.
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
  ADD COLUMN IF NOT EXISTS id_especie_cobranca numeric;

CREATE TABLE IF NOT EXISTS korva_fin.relacionamento_titulo_receber (
  sequencial_titulo_receber numeric NOT NULL,
  sequencial_nota_saida     numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS relacionamento_titulo_nota_ix
  ON korva_fin.relacionamento_titulo_receber (sequencial_nota_saida);
