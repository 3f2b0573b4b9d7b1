-- Volume data of the card payment links: a card charge kind of the checkout API, card history
-- rows for half the orders (three each: link, payment query, cancellation; 3,000,000 at scale
-- 1), and one card order of 300 items (key 9000001) with its history and two receivables.
\set ON_ERROR_STOP 1
\if :{?scale}
\else
  \set scale 1
\endif
SET client_min_messages = warning;
SET synchronous_commit = off;
SET maintenance_work_mem = '512MB';
SELECT set_config('korva_bench.escala', :'scale', false) \gset
CREATE OR REPLACE FUNCTION pg_temp.escala(n numeric) RETURNS bigint LANGUAGE sql STABLE AS
$$ SELECT greatest(1, round(n * current_setting('korva_bench.escala')::numeric))::bigint $$;

INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api, id_integracao_api,
                                        prec_acresc_pre_autorizado)
VALUES (50, 'CARTAO CHECKOUT', 'CT', 1, 1, 10) ON CONFLICT DO NOTHING;
TRUNCATE korva_ven.historico_transacao_cartao;
DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 9000001;
DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 9000001;

INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data,
                                                  data_evento, vigencia_autorizacao, valor, status, motivo)
SELECT (p - 1) * 3 + j, p * 2, (ARRAY['A', 'P', 'C'])[j],
       localtimestamp - make_interval(days => (p % 700)::int, hours => 3 - j),
       localtimestamp - make_interval(days => (p % 700)::int, hours => 3 - j),
       localtimestamp - make_interval(days => (p % 700)::int) + interval '360 hours',
       100 + p % 900, (ARRAY[1, 7, 5])[j], CASE WHEN j = 3 THEN 57 END
  FROM generate_series(1, pg_temp.escala(1000000)) p CROSS JOIN generate_series(1, 3) j;
INSERT INTO korva_ven.motivo_autorizacao_pagamento (codigo_resposta, significado) VALUES (57, 'Cartão expirado')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, usuario_digitacao,
                              data_emissao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_regiao_venda, id_equipe_venda,
                              sequencial_tabela_preco, sequencial_condicao_pagamento, id_especie_cobranca,
                              id_link, url_link, cartao_situacao)
VALUES (9000001, 9000001, 1, 'E', 1, 'KORVA_APP', korva.trunc(localtimestamp), korva.trunc(localtimestamp) + interval '1 day',
        1, 1, 1, 1, 1, 1, 1, 50, 'lnk-bench', 'https://pay.example/lnk-bench', 'P');
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, valor_unitario, tipo_unidade_medida, expedido,
                                   embalagem)
SELECT 90000010000 + j, 9000001, 1 + (j * 7) % 500, 5 + j % 60, CASE WHEN j % 4 = 0 THEN 5.5 + j % 60 ELSE 0 END,
       CASE WHEN j % 4 = 0 THEN 5 + j % 60 ELSE 0 END, 10 + j % 90, CASE WHEN j % 3 = 2 THEN 'U' ELSE 'P' END,
       CASE WHEN j % 4 = 0 THEN 1 ELSE 0 END, CASE WHEN j % 8 = 0 THEN 'L' END
  FROM generate_series(1, 300) j;
INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data,
                                                  data_evento, vigencia_autorizacao, valor, status)
SELECT pg_temp.escala(1000000) * 3 + j, 9000001, (ARRAY['A', 'P'])[j], localtimestamp - make_interval(hours => 3 - j),
       localtimestamp - make_interval(hours => 3 - j), localtimestamp + interval '360 hours', 41234.5, (ARRAY[1, 7])[j]
  FROM generate_series(1, 2) j;
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, valor)
VALUES (90000011, 20000), (90000012, 21234.5) ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_pedido)
SELECT t, 9000001 FROM unnest(ARRAY[90000011, 90000012]) t
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.relacionamento_titulo_receber r WHERE r.sequencial_titulo_receber = t);
SELECT setval('korva_ven.sq_historico_transacao_cartao',
              (SELECT max(id_historico_transacao_cartao) FROM korva_ven.historico_transacao_cartao)::bigint);
