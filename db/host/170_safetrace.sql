-- Meat traceability: the slaughter, boning and production tables the traceability
-- document is built from, the stored documents per manifest and per order, the supplying
-- units and their database links, and the notices queued when a send fails.
SET client_min_messages = warning;

ALTER TABLE korva_fin.cliente ADD COLUMN IF NOT EXISTS cgc_matriz varchar(20);
-- Customer groups: the head office's tax number, else the customer's own.
CREATE INDEX IF NOT EXISTS cliente_grupo_safe_trace_ix
  ON korva_fin.cliente ((korva.so_numero(coalesce(cgc_matriz, cgc)))) WHERE ativo_safe_trace = 1;

-- EAN codes of a product per company (PADRAO '13': EAN-13).
CREATE TABLE IF NOT EXISTS korva_ven.produto_ean (
  sequencial_produto numeric NOT NULL,
  codigo_empresa numeric NOT NULL,
  padrao varchar(3) NOT NULL,
  ean varchar(20),
  PRIMARY KEY (sequencial_produto, codigo_empresa, padrao)
);

-- Production: production tables, their family (the quarter's name) and production order.
CREATE TABLE IF NOT EXISTS korva_pcp.familia (id_familia numeric PRIMARY KEY);
ALTER TABLE korva_pcp.familia ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS korva_pcp.ordem_producao (id_ordem_producao numeric PRIMARY KEY);
ALTER TABLE korva_pcp.ordem_producao
  ADD COLUMN IF NOT EXISTS sif varchar(10),
  ADD COLUMN IF NOT EXISTS data_abate timestamp(0);
CREATE TABLE IF NOT EXISTS korva_pcp.tabela_pcp (id_tabela_pcp numeric PRIMARY KEY);
ALTER TABLE korva_pcp.tabela_pcp
  ADD COLUMN IF NOT EXISTS id_familia numeric,
  ADD COLUMN IF NOT EXISTS id_ordem_producao numeric;
CREATE INDEX IF NOT EXISTS tabela_pcp_ordem_ix ON korva_pcp.tabela_pcp (id_ordem_producao);

-- Quartering of a slaughtered animal's side into a lot.
CREATE TABLE IF NOT EXISTS korva_pcp.quarteio (id_quarteio numeric PRIMARY KEY);
ALTER TABLE korva_pcp.quarteio
  ADD COLUMN IF NOT EXISTS id_lote_entrada numeric,
  ADD COLUMN IF NOT EXISTS id_registro_abate numeric,
  ADD COLUMN IF NOT EXISTS banda numeric;
CREATE INDEX IF NOT EXISTS quarteio_lote_ix ON korva_pcp.quarteio (id_lote_entrada);

-- Received items and where they came from.
CREATE TABLE IF NOT EXISTS korva_ven.item_recepcao_produto (id_item_recepcao_produto numeric PRIMARY KEY);
ALTER TABLE korva_ven.item_recepcao_produto
  ADD COLUMN IF NOT EXISTS sif varchar(10),
  ADD COLUMN IF NOT EXISTS data_abate timestamp(0);
CREATE TABLE IF NOT EXISTS korva_ven.consistencia_item_recepcao (
  id_item_recepcao_produto numeric PRIMARY KEY
);
ALTER TABLE korva_ven.consistencia_item_recepcao ADD COLUMN IF NOT EXISTS codigo_empresa_origem numeric;

-- The installation's units; DBLINK names the database of a unit that supplies raw material.
CREATE TABLE IF NOT EXISTS korva.unidade (id_unidade numeric PRIMARY KEY);
ALTER TABLE korva.unidade
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS dblink varchar(60);

-- Boning: a boning weighing of a production order bones one lot.
CREATE TABLE IF NOT EXISTS korva_pec.pesagem_desossa (id_pesagem_desossa numeric PRIMARY KEY);
ALTER TABLE korva_pec.pesagem_desossa
  ADD COLUMN IF NOT EXISTS id_ordem_producao numeric,
  ADD COLUMN IF NOT EXISTS id_lote_entrada numeric,
  ADD COLUMN IF NOT EXISTS data_movimento timestamp(0);
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem_ix ON korva_pec.pesagem_desossa (id_ordem_producao);

-- Slaughter: lots of animals bought from a rural property, slaughter records, carcasses.
CREATE TABLE IF NOT EXISTS korva_pec.ordem_compra_gado (id_ordem_compra_gado numeric PRIMARY KEY);
ALTER TABLE korva_pec.ordem_compra_gado
  ADD COLUMN IF NOT EXISTS id_propriedade numeric,
  ADD COLUMN IF NOT EXISTS id_entidade numeric;
ALTER TABLE korva_pec.propriedade_rural
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS cnpj_propriedade varchar(20),
  ADD COLUMN IF NOT EXISTS id_entidade numeric,
  ADD COLUMN IF NOT EXISTS cep varchar(10),
  ADD COLUMN IF NOT EXISTS nirf varchar(20),
  ADD COLUMN IF NOT EXISTS numero_car varchar(60);
ALTER TABLE korva_ven.entidade ADD COLUMN IF NOT EXISTS cpf_cnpj varchar(20);
CREATE TABLE IF NOT EXISTS korva_pec.lote_abate (id_lote_abate numeric PRIMARY KEY);
ALTER TABLE korva_pec.lote_abate
  ADD COLUMN IF NOT EXISTS sequencia numeric,
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS id_ordem_compra_gado numeric;
CREATE TABLE IF NOT EXISTS korva_pec.qualidade_carcaca (id_qualidade_carcaca numeric PRIMARY KEY);
ALTER TABLE korva_pec.qualidade_carcaca ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS korva_pec.registro_abate (id_registro_abate numeric PRIMARY KEY);
ALTER TABLE korva_pec.registro_abate
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS id_lote_abate numeric,
  ADD COLUMN IF NOT EXISTS sequencia_abate numeric,
  ADD COLUMN IF NOT EXISTS sexo varchar(1),
  ADD COLUMN IF NOT EXISTS numero_dentes numeric,
  ADD COLUMN IF NOT EXISTS id_qualidade_carcaca numeric;
CREATE TABLE IF NOT EXISTS korva_pec.carcaca_pesagem (id_registro_abate numeric PRIMARY KEY);
ALTER TABLE korva_pec.carcaca_pesagem
  ADD COLUMN IF NOT EXISTS peso1 numeric,
  ADD COLUMN IF NOT EXISTS peso2 numeric;
-- Cattle receptions of a purchase order: producer invoices, transit guides, species.
CREATE TABLE IF NOT EXISTS korva_pec.recebimento_gado (id_recebimento_gado numeric PRIMARY KEY);
ALTER TABLE korva_pec.recebimento_gado ADD COLUMN IF NOT EXISTS id_ordem_compra_gado numeric;
CREATE INDEX IF NOT EXISTS recebimento_gado_ordem_ix ON korva_pec.recebimento_gado (id_ordem_compra_gado);
CREATE TABLE IF NOT EXISTS korva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor numeric PRIMARY KEY);
ALTER TABLE korva_pec.nota_fiscal_produtor
  ADD COLUMN IF NOT EXISTS id_recebimento_gado numeric,
  ADD COLUMN IF NOT EXISTS numero numeric;
CREATE TABLE IF NOT EXISTS korva_pec.gta (id_gta numeric PRIMARY KEY);
ALTER TABLE korva_pec.gta
  ADD COLUMN IF NOT EXISTS id_recebimento_gado numeric,
  ADD COLUMN IF NOT EXISTS numero_gta varchar(20);
CREATE TABLE IF NOT EXISTS korva_pec.grupo_especie (id_grupo_especie numeric PRIMARY KEY);
ALTER TABLE korva_pec.grupo_especie ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS korva_pec.especie_gado (id_especie_gado numeric PRIMARY KEY);
ALTER TABLE korva_pec.especie_gado ADD COLUMN IF NOT EXISTS id_grupo_especie numeric;
CREATE TABLE IF NOT EXISTS korva_pec.item_recebimento_gado (id_item_recebimento_gado numeric PRIMARY KEY);
ALTER TABLE korva_pec.item_recebimento_gado
  ADD COLUMN IF NOT EXISTS id_recebimento_gado numeric,
  ADD COLUMN IF NOT EXISTS id_especie_gado numeric;

-- Stored traceability documents ('E' sent, 'P' pending).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_safetrace;
ALTER TABLE korva_ven.safetrace
  ADD COLUMN IF NOT EXISTS id_safetrace numeric,
  ADD COLUMN IF NOT EXISTS xml_remessa text,
  ADD COLUMN IF NOT EXISTS data_geracao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_geracao varchar(63),
  ADD COLUMN IF NOT EXISTS data_envio timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_envio varchar(63),
  ADD COLUMN IF NOT EXISTS enviado_manual numeric DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_safetrace_pedido;
CREATE TABLE IF NOT EXISTS korva_ven.safetrace_pedido (
  id_safetrace_pedido numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_safetrace_pedido')
);
ALTER TABLE korva_ven.safetrace_pedido
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS xml_remessa text,
  ADD COLUMN IF NOT EXISTS data_geracao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_geracao varchar(63),
  ADD COLUMN IF NOT EXISTS situacao varchar(1),
  ADD COLUMN IF NOT EXISTS enviado_manual numeric DEFAULT 0;
CREATE UNIQUE INDEX IF NOT EXISTS safetrace_pedido_pedido_ix ON korva_ven.safetrace_pedido (sequencial_pedido);

-- Notices (e-mails queued for the host's sender) and their text templates.
CREATE TABLE IF NOT EXISTS korva.processo_notificacao (id_processo_notificacao numeric PRIMARY KEY);
ALTER TABLE korva.processo_notificacao ADD COLUMN IF NOT EXISTS remetente_default varchar(200);
CREATE TABLE IF NOT EXISTS korva.auto_texto (id_auto_texto numeric PRIMARY KEY);
ALTER TABLE korva.auto_texto
  ADD COLUMN IF NOT EXISTS assunto varchar(200),
  ADD COLUMN IF NOT EXISTS mensagem varchar(4000),
  ADD COLUMN IF NOT EXISTS id_processo_notificacao numeric;
CREATE SEQUENCE IF NOT EXISTS korva.sq_notificacao;
CREATE TABLE IF NOT EXISTS korva.notificacao (id_notificacao numeric PRIMARY KEY);
ALTER TABLE korva.notificacao
  ADD COLUMN IF NOT EXISTS id_processo_notificacao numeric,
  ADD COLUMN IF NOT EXISTS data_criacao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_criacao varchar(63),
  ADD COLUMN IF NOT EXISTS tipo varchar(1),
  ADD COLUMN IF NOT EXISTS remetente varchar(200),
  ADD COLUMN IF NOT EXISTS destinatario varchar(200),
  ADD COLUMN IF NOT EXISTS assunto varchar(200),
  ADD COLUMN IF NOT EXISTS mensagem text,
  ADD COLUMN IF NOT EXISTS enviado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tabela varchar(60),
  ADD COLUMN IF NOT EXISTS chave numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric;
