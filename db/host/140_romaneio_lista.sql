-- What the manifest list, its record and its save checks read besides the manifest row:
-- invoices and delivery control, traceability state, cancellation motives and rights,
-- sanitary certificates, freight-bill orders, export containers and warehouses, and the
-- freight modalities of the electronic invoice.
SET client_min_messages = warning;

-- Columns an earlier version named otherwise get the host's names.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM (VALUES ('korva_fin', 'cheque_pre', 'codigo_empresa', 'codigo_empresa_local'),
                                 ('korva_fin', 'motivo_devolucao', 'id_motivo_devolucao', 'codigo_motivo_devolucao'),
                                 ('korva_fin', 'movimento_cheque_pre', 'id_motivo_devolucao', 'codigo_motivo_devolucao'),
                                 ('korva_fis', 'cte_pedido', 'status', 'situacao')) v (esquema, tabela, antiga, nova)
  LOOP
    IF EXISTS (SELECT 1 FROM information_schema.columns c
                WHERE c.table_schema = r.esquema AND c.table_name = r.tabela AND c.column_name = r.antiga)
       AND NOT EXISTS (SELECT 1 FROM information_schema.columns c
                        WHERE c.table_schema = r.esquema AND c.table_name = r.tabela AND c.column_name = r.nova) THEN
      EXECUTE format('ALTER TABLE %I.%I RENAME COLUMN %I TO %I', r.esquema, r.tabela, r.antiga, r.nova);
    END IF;
  END LOOP;
END $$;


-- Outgoing invoices (the manifest screens only read them).
CREATE SEQUENCE IF NOT EXISTS korva_mat.sq_nota_saida;
CREATE TABLE IF NOT EXISTS korva_mat.nota_saida (
  sequencial_nota_saida numeric PRIMARY KEY DEFAULT nextval('korva_mat.sq_nota_saida')
);
ALTER TABLE korva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1),
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric;
CREATE INDEX IF NOT EXISTS nota_saida_pedido_ix ON korva_mat.nota_saida (sequencial_pedido);

-- Delivery control of orders delivered again on another manifest. SITUACAO 'F': finished.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_controle_pedido_entregas;
CREATE TABLE IF NOT EXISTS korva_ven.controle_pedido_entregas (
  id_controle_pedido_entregas numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_controle_pedido_entregas')
);
ALTER TABLE korva_ven.controle_pedido_entregas
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio_reentrega numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1);
CREATE INDEX IF NOT EXISTS controle_entregas_pedido_ix ON korva_ven.controle_pedido_entregas (sequencial_pedido);
CREATE INDEX IF NOT EXISTS controle_entregas_romaneio_ix ON korva_ven.controle_pedido_entregas (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS controle_entregas_reentrega_ix
  ON korva_ven.controle_pedido_entregas (sequencial_romaneio_reentrega);

-- Traceability state of a manifest ('P' pending, 'E' sent).
CREATE TABLE IF NOT EXISTS korva_ven.safetrace (
  sequencial_romaneio numeric PRIMARY KEY
);
ALTER TABLE korva_ven.safetrace
  ADD COLUMN IF NOT EXISTS situacao varchar(1);

-- Cancellation motives and who may cancel the manifests of a company.
CREATE TABLE IF NOT EXISTS korva_ven.motivo_cancelamento_romaneio (
  id_motivo_cancelamento numeric PRIMARY KEY
);
ALTER TABLE korva_ven.motivo_cancelamento_romaneio
  ADD COLUMN IF NOT EXISTS descricao varchar(100);

CREATE TABLE IF NOT EXISTS korva_ven.permissao_cancelar_romaneio (
  codigo_empresa numeric NOT NULL,
  usuario        varchar(30) NOT NULL,
  PRIMARY KEY (codigo_empresa, usuario)
);

-- Sanitary certificates of a manifest.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_romaneio_certificado;
CREATE TABLE IF NOT EXISTS korva_ven.romaneio_certificado (
  id_romaneio_certificado numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_romaneio_certificado')
);
ALTER TABLE korva_ven.romaneio_certificado
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric,
  ADD COLUMN IF NOT EXISTS numero_certificado varchar(30);
CREATE INDEX IF NOT EXISTS romaneio_certificado_romaneio_ix ON korva_ven.romaneio_certificado (sequencial_romaneio);

-- Freight-bill orders of carriers ('A' open, 'F' closed, 'C' cancelled) and their open balance.
CREATE TABLE IF NOT EXISTS korva_fis.cte_pedido (
  id_cte_pedido numeric PRIMARY KEY
);
ALTER TABLE korva_fis.cte_pedido
  ADD COLUMN IF NOT EXISTS id_emitente numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS valor_total numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_utilizado numeric DEFAULT 0;

CREATE OR REPLACE FUNCTION korva_fis.pkg_cte_pedido_saldo_pedido_cte(p_id_cte_pedido numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(c.valor_total, 0) - coalesce(c.valor_utilizado, 0)
    FROM korva_fis.cte_pedido c
   WHERE c.id_cte_pedido = p_id_cte_pedido
$$;

-- Containers of export orders, and the companies that export.
CREATE TABLE IF NOT EXISTS korva_ven.parametro_exportacao (
  codigo_empresa numeric PRIMARY KEY
);
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_container;
CREATE TABLE IF NOT EXISTS korva_ven.container (
  id_container numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_container')
);
ALTER TABLE korva_ven.container
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS numero_container varchar(30),
  ADD COLUMN IF NOT EXISTS lacre varchar(60),
  ADD COLUMN IF NOT EXISTS lacre_sif varchar(60);
CREATE INDEX IF NOT EXISTS container_pedido_ix ON korva_ven.container (sequencial_pedido);

CREATE TABLE IF NOT EXISTS korva_ven.armazem_exportacao (
  id_armazem_exportacao numeric PRIMARY KEY
);
ALTER TABLE korva_ven.armazem_exportacao
  ADD COLUMN IF NOT EXISTS nome varchar(100);

-- Freight modalities of the electronic invoice, per layout version.
CREATE TABLE IF NOT EXISTS korva_fis.modalidade_frete_nfe (
  codigo_modalidade_frete numeric NOT NULL,
  versao_xml_nfe          varchar(10) NOT NULL,
  PRIMARY KEY (codigo_modalidade_frete, versao_xml_nfe)
);
ALTER TABLE korva_fis.modalidade_frete_nfe
  ADD COLUMN IF NOT EXISTS descricao varchar(100);
-- One row per modality: the screens list them by code, the older layout versions only
-- 0, 1, 2 and 9 (an earlier seed also had rows of version 3.10 for those codes).
DELETE FROM korva_fis.modalidade_frete_nfe o
 WHERE o.versao_xml_nfe = '3.10' AND o.codigo_modalidade_frete IN (0, 1, 2, 9)
   AND EXISTS (SELECT 1 FROM korva_fis.modalidade_frete_nfe n
                WHERE n.codigo_modalidade_frete = o.codigo_modalidade_frete AND n.versao_xml_nfe = '4.00');
INSERT INTO korva_fis.modalidade_frete_nfe (codigo_modalidade_frete, versao_xml_nfe, descricao) VALUES
  (0, '4.00', 'Contratação do Frete por conta do Remetente (CIF)'),
  (1, '4.00', 'Contratação do Frete por conta do Destinatário (FOB)'),
  (2, '4.00', 'Contratação do Frete por conta de Terceiros'),
  (3, '4.00', 'Transporte Próprio por conta do Remetente'),
  (4, '4.00', 'Transporte Próprio por conta do Destinatário'),
  (9, '4.00', 'Sem Ocorrência de Transporte')
ON CONFLICT DO NOTHING;

-- Manifests are listed only with SITUACAO 'A' or 'C': every path that creates one without it
-- leaves it active.
ALTER TABLE korva_ven.romaneio ALTER COLUMN situacao SET DEFAULT 'A';
-- The list filters a company's manifests by day and state, newest number first.
CREATE INDEX IF NOT EXISTS romaneio_lista_ix
  ON korva_ven.romaneio (codigo_empresa, korva.trunc(data), situacao);
-- Orders of a manifest answered from the index alone (an order's live items: item_pedido_pedido_cobertura_ix).
CREATE INDEX IF NOT EXISTS pedido_romaneio_pedido_ix ON korva_ven.pedido (sequencial_romaneio) INCLUDE (sequencial_pedido);
-- The list's plan is many short index probes; compiling it costs more than running it.
ALTER ROLE korva_app SET jit = off;

-- States (plates of vehicles) and the transport operation types of the freight-bill integration.
CREATE TABLE IF NOT EXISTS korva_mat.estado (
  uf varchar(2) PRIMARY KEY
);
ALTER TABLE korva_mat.estado ADD COLUMN IF NOT EXISTS nome varchar(60);
INSERT INTO korva_mat.estado (uf) SELECT unnest(ARRAY['AC','AL','AM','AP','BA','CE','DF','ES','GO','MA','MG','MS','MT',
  'PA','PB','PE','PI','PR','RJ','RN','RO','RR','RS','SC','SE','SP','TO','EX']) ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS korva_ven.tipo_operacao_transp (
  id_tipo_operacao_transp numeric PRIMARY KEY
);
ALTER TABLE korva_ven.tipo_operacao_transp
  ADD COLUMN IF NOT EXISTS codigo_integracao_multicte varchar(20),
  ADD COLUMN IF NOT EXISTS descricao varchar(100);
