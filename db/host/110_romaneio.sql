-- Loading manifests.
--   SITUACAO: 'A' active, 'C' cancelled. Rows inserted without it (planning, re-invoicing,
--             transshipment children) are active.
--   LIBERADO: 1 released for invoicing; EXPEDIDO: 1 released for dispatch.
--   TIPO_TRANSPORTE: 'PR' own, 'TE' third party. LOCAL_EXPEDICAO: 'L' local, 'A' export
--             warehouse, 'M' both. STATUS_MONITORAMENTO (read as NVL 'P'): 'P' pending, 'A' sent,
--             'M' sent by hand, 'C' cancelled.
SET client_min_messages = warning;

CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_romaneio;
CREATE TABLE IF NOT EXISTS korva_ven.romaneio (
  sequencial_romaneio numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_romaneio')
);
ALTER TABLE korva_ven.romaneio
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS data_saida timestamp(0),
  ADD COLUMN IF NOT EXISTS data_remessa timestamp(0),
  ADD COLUMN IF NOT EXISTS horario_saida timestamp(0),
  ADD COLUMN IF NOT EXISTS horario_saida_remessa timestamp(0),
  ADD COLUMN IF NOT EXISTS sequencial_transportadora numeric,
  ADD COLUMN IF NOT EXISTS tipo_transporte varchar(2) DEFAULT 'PR',
  ADD COLUMN IF NOT EXISTS codigo_veiculo numeric,
  ADD COLUMN IF NOT EXISTS placa_veiculo varchar(10),
  ADD COLUMN IF NOT EXISTS uf_placa varchar(2),
  ADD COLUMN IF NOT EXISTS placa_carreta varchar(10),
  ADD COLUMN IF NOT EXISTS placa_carreta2 varchar(10),
  ADD COLUMN IF NOT EXISTS codigo_motorista numeric,
  ADD COLUMN IF NOT EXISTS codigo_entregador numeric,
  ADD COLUMN IF NOT EXISTS codigo_entregador2 numeric,
  ADD COLUMN IF NOT EXISTS sequencial_regiao_venda numeric,
  ADD COLUMN IF NOT EXISTS id_setor_entrega numeric,
  ADD COLUMN IF NOT EXISTS observacoes varchar(4000),
  ADD COLUMN IF NOT EXISTS observacao_nota_geral varchar(4000),
  ADD COLUMN IF NOT EXISTS exportacao numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS frete varchar(1),
  ADD COLUMN IF NOT EXISTS valor_frete numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_modalidade_frete numeric,
  ADD COLUMN IF NOT EXISTS embarcacao varchar(100),
  ADD COLUMN IF NOT EXISTS numero_lacre varchar(60),
  ADD COLUMN IF NOT EXISTS numero_container varchar(30),
  ADD COLUMN IF NOT EXISTS numero_lacre_agencia varchar(60),
  ADD COLUMN IF NOT EXISTS carregamento varchar(30),
  ADD COLUMN IF NOT EXISTS selo_fiscal_numero varchar(20),
  ADD COLUMN IF NOT EXISTS selo_fiscal_digito varchar(2),
  ADD COLUMN IF NOT EXISTS selo_fiscal_serie varchar(10),
  ADD COLUMN IF NOT EXISTS liberado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS expedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS local_expedicao varchar(1) DEFAULT 'L',
  ADD COLUMN IF NOT EXISTS id_armazem_exportacao numeric,
  ADD COLUMN IF NOT EXISTS id_pesagem numeric,
  ADD COLUMN IF NOT EXISTS id_cte_pedido numeric,
  ADD COLUMN IF NOT EXISTS id_tipo_operacao_transp numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio_mestre numeric,
  ADD COLUMN IF NOT EXISTS transbordo_carga numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS possui_romaneio_transbordo numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS situacao varchar(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS data_cancelamento timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_cancelamento varchar(63),
  ADD COLUMN IF NOT EXISTS id_motivo_cancelamento numeric,
  ADD COLUMN IF NOT EXISTS usuario_visto varchar(63),
  ADD COLUMN IF NOT EXISTS status_monitoramento varchar(1),
  ADD COLUMN IF NOT EXISTS data_envio_monitoramento timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_envio_monitoramento varchar(63),
  ADD COLUMN IF NOT EXISTS protocolo_envio_moni numeric,
  ADD COLUMN IF NOT EXISTS data_cancelamento_moni timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_cancelamento_moni varchar(63),
  ADD COLUMN IF NOT EXISTS xml_envio_monitoramento text,
  ADD COLUMN IF NOT EXISTS xml_retorno_monitoramento text,
  ADD COLUMN IF NOT EXISTS arquivo_gerado bytea,
  -- written by the host only
  ADD COLUMN IF NOT EXISTS km_inicial numeric,
  ADD COLUMN IF NOT EXISTS km_final numeric,
  ADD COLUMN IF NOT EXISTS data_baixa timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_baixa varchar(63),
  ADD COLUMN IF NOT EXISTS data_visto timestamp(0),
  ADD COLUMN IF NOT EXISTS vale numeric,
  ADD COLUMN IF NOT EXISTS data_retorno timestamp(0),
  ADD COLUMN IF NOT EXISTS data_financeiro timestamp(0);

-- Manifest list and searches: company and a range of DATA (the list's index on the day of DATA
-- comes with the list's own tables).
CREATE INDEX IF NOT EXISTS romaneio_empresa_data_ix ON korva_ven.romaneio (codigo_empresa, data);
-- A manifest together with its transshipment children: NVL(SEQUENCIAL_ROMANEIO_MESTRE, own number).
CREATE INDEX IF NOT EXISTS romaneio_mestre_ou_proprio_ix
  ON korva_ven.romaneio ((coalesce(sequencial_romaneio_mestre, sequencial_romaneio)));
-- Transshipment children of a master; manifests using a weighing.
CREATE INDEX IF NOT EXISTS romaneio_mestre_ix ON korva_ven.romaneio (sequencial_romaneio_mestre)
  WHERE sequencial_romaneio_mestre IS NOT NULL;
CREATE INDEX IF NOT EXISTS romaneio_pesagem_ix ON korva_ven.romaneio (id_pesagem)
  WHERE id_pesagem IS NOT NULL;
