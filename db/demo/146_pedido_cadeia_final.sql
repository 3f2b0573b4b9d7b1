-- Demo data of the order list's warnings and registry check: company 1 warns of pending
-- orders and of future deliveries and cancels pending orders after 10 days (representative 2
-- after 3); representative 1 (user REP_PANTANAL) has an order of an earlier day still pending
-- and one typed earlier for a later delivery; a customer once inactive at the tax registry
-- (a remittance customer whose panel shows) and enabled again later.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_ven.parametros
   SET emitir_alerta_pedido_pendente = 1, emitir_alert_pedido_dt_futura = 1, cancelar_aut_pedidos = 1,
       dias_cancelamento_pedido = 10
 WHERE codigo_empresa = 1 AND emitir_alerta_pedido_pendente IS NULL;
INSERT INTO korva_ven.parametros_excecao_agente_can (codigo_representante, codigo_empresa, dias_cancelamento)
  VALUES (2, 1, 3) ON CONFLICT DO NOTHING;

-- Two orders of representative 1 copied from its first order of company 1, in no manifest.
INSERT INTO korva_ven.pedido
SELECT (jsonb_populate_record(NULL::korva_ven.pedido, to_jsonb(p) || jsonb_build_object(
          'sequencial_pedido', v.k, 'numero_pedido', v.k, 'situacao', 'E', 'fechado', 0, 'sequencial_romaneio', NULL,
          'data_emissao', korva.trunc(korva.sysdate()) - make_interval(days => v.emissao),
          'data_criacao', korva.trunc(korva.sysdate()) - make_interval(days => v.emissao) + interval '9 hours',
          'data_entrega', korva.trunc(korva.sysdate()) + make_interval(days => v.entrega)))).*
  FROM (VALUES (14601, 3, -1), (14602, 2, 4)) v(k, emissao, entrega)
  JOIN LATERAL (SELECT * FROM korva_ven.pedido x
                 WHERE x.codigo_representante = 1 AND x.codigo_empresa = 1 AND x.sequencial_pedido < 14600
                 ORDER BY x.sequencial_pedido LIMIT 1) p ON TRUE
ON CONFLICT DO NOTHING;

-- Blocked as inactive at the registry, enabled again ten days later.
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
SELECT v.id, korva.trunc(korva.sysdate()) - make_interval(days => v.dias), v.motivo, v.tipo, c.codigo_cliente, 'SUPERVISOR', v.tm
  FROM (VALUES (14601, 20, 'NEGATIVADO - INATIVO NA SEFAZ', 'B', 7), (14602, 10, 'REGULARIZADO NA SEFAZ', 'D', 7)) v(id, dias, motivo, tipo, tm)
  JOIN LATERAL (SELECT codigo_cliente FROM korva_fin.cliente WHERE codigo_cliente = 16202) c ON TRUE
ON CONFLICT DO NOTHING;
