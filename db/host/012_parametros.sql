-- Sales parameters of each company (one row per company).
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_ven.parametros (
  codigo_empresa numeric PRIMARY KEY
);
ALTER TABLE korva_ven.parametros
  -- manifests
  ADD COLUMN IF NOT EXISTS frete_padrao numeric,
  ADD COLUMN IF NOT EXISTS sequencial_transportadora numeric,
  ADD COLUMN IF NOT EXISTS utiliza_ordem_carregamento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_ordem_entrega numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS filtro_digitacao_pedido varchar(1),
  ADD COLUMN IF NOT EXISTS validar_tipo_frete_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valida_cliente_dev_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desabilitar_pesagem_balancao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_pesagem_mult_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_controle_csn numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS obriga_inf_horario_recebimento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS hora_saida_faturamento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_selo_fiscal numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS dias_maximo_entrega numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pedido_troca_romaneio numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS layout_exportacao_dados numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ativar_integracao_multi_cte numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS versao_xml_nfe varchar(10),
  -- trip monitoring
  ADD COLUMN IF NOT EXISTS utiliza_monitoramento_viagem numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS layout_integracao varchar(20),
  ADD COLUMN IF NOT EXISTS web_service_url varchar(500),
  ADD COLUMN IF NOT EXISTS web_service_usuario varchar(100),
  ADD COLUMN IF NOT EXISTS web_service_senha varchar(100),
  ADD COLUMN IF NOT EXISTS caminho_exportacao_xml varchar(500),
  ADD COLUMN IF NOT EXISTS codigo_cancelamento numeric,
  ADD COLUMN IF NOT EXISTS tipo_monitoramento numeric,
  ADD COLUMN IF NOT EXISTS temperatura_minima numeric,
  ADD COLUMN IF NOT EXISTS temperatura_maxima numeric,
  -- meat traceability
  ADD COLUMN IF NOT EXISTS integra_safe_trace numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS url_safe_trace varchar(500),
  ADD COLUMN IF NOT EXISTS usuario_safe_trace varchar(100),
  ADD COLUMN IF NOT EXISTS senha_safe_trace varchar(100),
  ADD COLUMN IF NOT EXISTS destinatario_safe_trace varchar(200),
  ADD COLUMN IF NOT EXISTS id_auto_texto_safe_trace numeric;
