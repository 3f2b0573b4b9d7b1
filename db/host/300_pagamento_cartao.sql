-- Card payment links: the registry of outside APIs and its call log, the card transaction
-- history of an order, the reasons of cancellation and of payment answers, and the host's
-- stored code that the card client and the cancel and move dialogs call.
SET client_min_messages = warning;

-- One outside API: base URL, Basic credentials and the current bearer token with its validity.
CREATE TABLE IF NOT EXISTS korva_mat.integracao_api (
  id_integracao_api numeric PRIMARY KEY,
  nome varchar(100),
  url varchar(400),
  usuario varchar(200),
  senha varchar(200),
  token varchar(4000),
  validade_token timestamp(0)
);
-- One resource (operation) of an API; STORED_PROCEDURE is its path on the API.
CREATE TABLE IF NOT EXISTS korva_mat.integracao_recurso (
  id_integracao_recurso numeric PRIMARY KEY,
  id_integracao_api numeric NOT NULL,
  nome_recurso varchar(100),
  stored_procedure varchar(400),
  frequencia numeric,
  id_job numeric,
  resolve_automatico numeric,
  ponteiro_integracao timestamp(0),
  ultima_mensagem varchar(400)
);
CREATE INDEX IF NOT EXISTS integracao_recurso_nome_ix ON korva_mat.integracao_recurso (id_integracao_api, upper(nome_recurso));
CREATE SEQUENCE IF NOT EXISTS korva_mat.sq_integracao_log;
CREATE TABLE IF NOT EXISTS korva_mat.integracao_log (
  id_integracao_log numeric PRIMARY KEY,
  id_integracao_recurso numeric,
  timestamp_log timestamp(0),
  identificador varchar(200),
  chave varchar(100),
  situacao varchar(100),
  resolve_integracao numeric,
  id_resolve_integracao numeric,
  json_envio text,
  json_retorno text,
  mensagem_retorno text
);
CREATE INDEX IF NOT EXISTS integracao_log_recurso_ix ON korva_mat.integracao_log (id_integracao_recurso, chave);

-- Charge kinds paid through an outside API (TIPO_INTEGRACAO_API 1: card checkout).
ALTER TABLE korva_fin.especie_cobranca
  ADD COLUMN IF NOT EXISTS tipo_integracao_api numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_integracao_api numeric,
  ADD COLUMN IF NOT EXISTS prec_acresc_pre_autorizado numeric,
  ADD COLUMN IF NOT EXISTS id_auto_texto_integracao numeric;
ALTER TABLE korva_ven.condicao_pagamento ADD COLUMN IF NOT EXISTS parcelas numeric;
-- 'L': a dispatched item packed loose (weighed).
ALTER TABLE korva_ven.item_pedido ADD COLUMN IF NOT EXISTS embalagem varchar(1);
-- The company an order was moved to (on the cancelled origin).
ALTER TABLE korva_ven.pedido ADD COLUMN IF NOT EXISTS codigo_empresa_destino numeric;
-- Receivables of an order.
ALTER TABLE korva_fin.relacionamento_titulo_receber ADD COLUMN IF NOT EXISTS sequencial_pedido numeric;
ALTER TABLE korva_fin.relacionamento_titulo_receber ALTER COLUMN sequencial_nota_saida DROP NOT NULL;
CREATE INDEX IF NOT EXISTS relacionamento_titulo_pedido_ix ON korva_fin.relacionamento_titulo_receber (sequencial_pedido);
ALTER TABLE korva_fin.titulo_receber ADD COLUMN IF NOT EXISTS valor numeric;

-- Card transaction history: one row per outcome the card client writes.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_historico_transacao_cartao;
CREATE TABLE IF NOT EXISTS korva_ven.historico_transacao_cartao (
  id_historico_transacao_cartao numeric PRIMARY KEY,
  sequencial_pedido numeric NOT NULL,
  operacao varchar(1),
  data timestamp(0),
  data_evento timestamp(0),
  vigencia_autorizacao timestamp(0),
  valor numeric,
  status numeric,
  bandeira varchar(60),
  codigo_autorizacao varchar(60),
  link_preautorizacao varchar(400),
  motivo numeric
);
CREATE INDEX IF NOT EXISTS historico_transacao_cartao_pedido_ix
  ON korva_ven.historico_transacao_cartao (sequencial_pedido, id_historico_transacao_cartao);
CREATE TABLE IF NOT EXISTS korva_ven.motivo_autorizacao_pagamento (
  codigo_resposta numeric PRIMARY KEY,
  significado varchar(400)
);
CREATE TABLE IF NOT EXISTS korva_ven.motivo_cancelamento (
  sequencial_motivo_cancelamento numeric PRIMARY KEY,
  descricao varchar(100)
);

-- Stand-ins of the host's calls that only queue work elsewhere: each call is recorded.
CREATE TABLE IF NOT EXISTS korva_ven.chamada_pkg_pedido (
  procedimento varchar(60),
  sequencial_pedido numeric,
  data timestamp(0) DEFAULT korva.sysdate()
);

-- Amount to pre-authorise on a card: the items' total (each rounded to 2 decimals) plus the
-- charge kind's surcharge percent (PREC_ACRESC_PRE_AUTORIZADO), rounded to 2 decimals.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_busca_valor_pre_autorizacao(p_sequencial_pedido numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT round(coalesce((SELECT sum(round(coalesce(i.quantidade, 0) * coalesce(i.valor_unitario, 0), 2))
                           FROM korva_ven.item_pedido i WHERE i.sequencial_pedido = p.sequencial_pedido), 0)
               * (1 + coalesce(e.prec_acresc_pre_autorizado, 0) / 100.0), 2)
    FROM korva_ven.pedido p
    LEFT JOIN korva_fin.especie_cobranca e ON e.id_especie_cobranca = p.id_especie_cobranca
   WHERE p.sequencial_pedido = p_sequencial_pedido
$$;

-- The surcharge update before a link is created: recorded.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_atualiza_perc_pre_autorizacao(p_sequencial_pedido numeric)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO korva_ven.chamada_pkg_pedido (procedimento, sequencial_pedido)
  VALUES ('ATUALIZA_PERC_PRE_AUTORIZACAO', p_sequencial_pedido)
$$;

-- The notification that sends a new payment link to the client: recorded.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_inserir_notificacao_link_pgto(p_sequencial_pedido numeric)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO korva_ven.chamada_pkg_pedido (procedimento, sequencial_pedido)
  VALUES ('INSERIR_NOTIFICACAO_LINK_PGTO', p_sequencial_pedido)
$$;

-- Cancels an order: locks its row, refuses a missing or already cancelled order, then marks
-- it cancelled ('C') with the user, the date and the reason.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_cancelar(p_sequencial_pedido numeric, p_data timestamp,
                                                         p_sequencial_motivo numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_situacao varchar;
BEGIN
  SELECT situacao INTO v_situacao FROM korva_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pedido % não encontrado.', p_sequencial_pedido USING ERRCODE = 'P0001';
  END IF;
  IF v_situacao = 'C' THEN
    RAISE EXCEPTION 'O pedido % já está cancelado.', p_sequencial_pedido USING ERRCODE = 'P0001';
  END IF;
  UPDATE korva_ven.pedido
     SET situacao = 'C', usuario_cancelamento = korva.usuario(), data_cancelamento = p_data,
         sequencial_motivo_cancelamento = p_sequencial_motivo, data_alteracao = korva.sysdate()
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- Moves an order to another company: a copy of the order and its items under new keys in the
-- target company (open, in entry), the origin cancelled and pointing at the target.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_mover_pedido_empresa(p_sequencial_pedido_origem numeric,
                                                                     p_codigo_empresa_destino numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
  v_origem korva_ven.pedido;
  v_novo numeric;
BEGIN
  SELECT * INTO v_origem FROM korva_ven.pedido WHERE sequencial_pedido = p_sequencial_pedido_origem FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pedido % não encontrado.', p_sequencial_pedido_origem USING ERRCODE = 'P0001';
  END IF;
  IF v_origem.situacao = 'C' THEN
    RAISE EXCEPTION 'O pedido % está cancelado.', p_sequencial_pedido_origem USING ERRCODE = 'P0001';
  END IF;
  IF p_codigo_empresa_destino IS NULL OR p_codigo_empresa_destino = v_origem.codigo_empresa
     OR NOT EXISTS (SELECT 1 FROM korva_fis.empresa WHERE codigo_empresa = p_codigo_empresa_destino) THEN
    RAISE EXCEPTION 'Empresa de destino % inválida.', p_codigo_empresa_destino USING ERRCODE = 'P0001';
  END IF;
  v_novo := nextval('korva_ven.sq_pedido');
  v_origem.sequencial_pedido := v_novo;
  v_origem.codigo_empresa := p_codigo_empresa_destino;
  v_origem.situacao := 'E';
  v_origem.fechado := 0;
  v_origem.sequencial_pedido_origem := p_sequencial_pedido_origem;
  INSERT INTO korva_ven.pedido SELECT (v_origem).*;
  INSERT INTO korva_ven.item_pedido
  SELECT (jsonb_populate_record(i, jsonb_build_object('sequencial_item_pedido', nextval('korva_ven.sq_item_pedido'),
                                                      'sequencial_pedido', v_novo))).*
    FROM korva_ven.item_pedido i WHERE i.sequencial_pedido = p_sequencial_pedido_origem;
  UPDATE korva_ven.pedido
     SET situacao = 'C', codigo_empresa_destino = p_codigo_empresa_destino, usuario_cancelamento = korva.usuario(),
         data_cancelamento = korva.sysdate(), data_alteracao = korva.sysdate()
   WHERE sequencial_pedido = p_sequencial_pedido_origem;
  RETURN v_novo;
END $$;

-- Replication mode of the session: changes made while it is on are not replicated to other
-- sites. A setting of the connection, on until turned off.
CREATE OR REPLACE FUNCTION korva.pkg_rpl_enable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('korva.replication_mode', '1', false) $$;
CREATE OR REPLACE FUNCTION korva.pkg_rpl_disable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('korva.replication_mode', '0', false) $$;
