-- Volume data of the chain-store distribution: a chain of 500 stores (clients 9200001 to
-- 9200500, every tenth blocked) under the head office client 9200000, its open distributed order
-- 9100001 of 200 items over 50 stores with quantities typed, and distribution rows with three
-- stores for the items of one order in forty of the volume (150,000 rows at scale 1).
\set ON_ERROR_STOP 1
\if :{?scale}
\else
  \set scale 1
\endif
SET client_min_messages = warning;
SET synchronous_commit = off;
SELECT set_config('korva_bench.escala', :'scale', false) \gset
CREATE OR REPLACE FUNCTION pg_temp.escala(n numeric) RETURNS bigint LANGUAGE sql STABLE AS
$$ SELECT greatest(1, round(n * current_setting('korva_bench.escala')::numeric))::bigint $$;

TRUNCATE korva_ven.pedido_distribuicao_rede;
DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 9100001;
DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 9100001;
DELETE FROM korva_fin.historico_bloqueio_cliente WHERE codigo_cliente BETWEEN 9200000 AND 9200500;
DELETE FROM korva_fin.cliente WHERE codigo_cliente BETWEEN 9200000 AND 9200500;

INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, cgc_matriz, tipo_pessoa,
                               codigo_cidade, uf, id_setor_entrega, sequencial_regiao_venda, codigo_representante)
SELECT 9200000 + s, 100000 + greatest(s, 1), 'REDE BENCH LOJA ' || s, 'LOJA BENCH ' || s,
       '92.000.000/' || lpad((s + 1)::text, 4, '0') || '-00', CASE WHEN s > 0 THEN '92.000.000/0001-00' END, 'J',
       1, 'MS', 1, 1, 1
  FROM generate_series(0, 500) s;
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente)
SELECT 92000000 + s * 2 + h, korva.trunc(localtimestamp) - make_interval(days => 10 - h),
       CASE WHEN h = 1 AND s % 10 = 0 THEN 'B' ELSE 'D' END, 9200000 + s
  FROM generate_series(1, 500) s CROSS JOIN generate_series(0, 1) h;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, usuario_digitacao,
                              data_emissao, data_entrega, codigo_cliente, codigo_representante,
                              sequencial_categoria_pedido, sequencial_regiao_venda, id_equipe_venda,
                              sequencial_tabela_preco, sequencial_condicao_pagamento, id_especie_cobranca,
                              distribuicao_rede)
VALUES (9100001, 9100001, 1, 'E', 0, 'KORVA_APP', korva.trunc(localtimestamp), korva.trunc(localtimestamp) + interval '1 day',
        9200000, 1, 1, 1, 1, 1, 1, 1, 1);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
SELECT 91000010000 + j, 9100001, 1 + (j * 7) % 500, 100 + j % 60, 10 + j % 90, CASE WHEN j % 3 = 2 THEN 'U' ELSE 'P' END, 0
  FROM generate_series(1, 200) j;

-- The order's 200 rows: stores 9200001 to 9200050 in columns 1 to 50, one unit for each store.
DO $$
DECLARE
  cols text := '';
  vals text := '';
BEGIN
  FOR n IN 1..50 LOOP
    cols := cols || format(', codigo_cliente_%s, quantidade_%s', n, n);
    vals := vals || format(', %s, 1', 9200000 + n);
  END LOOP;
  EXECUTE format('INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido%s)'
                 ' SELECT i.sequencial_item_pedido, i.sequencial_item_pedido%s FROM korva_ven.item_pedido i'
                 ' WHERE i.sequencial_pedido = 9100001', cols, vals);
END $$;
-- Other distributed orders of the volume.
INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido,
                                                codigo_cliente_1, codigo_cliente_2, codigo_cliente_3,
                                                quantidade_1, quantidade_2)
SELECT i.sequencial_item_pedido, i.sequencial_item_pedido, 1 + i.sequencial_pedido % 1000, 2 + i.sequencial_pedido % 1000,
       3 + i.sequencial_pedido % 1000, 1, 2
  FROM korva_ven.item_pedido i
 WHERE i.sequencial_pedido % 40 = 5 AND i.sequencial_pedido <= pg_temp.escala(2000000);
SELECT setval('korva_ven.sq_pedido_distribuicao_rede',
              (SELECT max(id_pedido_distribuicao_rede) FROM korva_ven.pedido_distribuicao_rede)::bigint + 1);
ANALYZE korva_ven.pedido_distribuicao_rede;
