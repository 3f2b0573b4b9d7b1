-- Volume data of load assembly on top of 010_volume.sql: receivables of the customers (one in
-- twenty customers has an overdue one), delivery places of one customer in ten (their open
-- orders deliver there), ten holidays per city, and the companies check overdue customers.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET synchronous_commit = off;

DO $$
BEGIN
  IF current_database() NOT LIKE '%bench%' THEN
    RAISE EXCEPTION 'volume data goes only into a benchmark database (name containing "bench"), not into %',
      current_database();
  END IF;
END $$;

TRUNCATE korva_fin.titulo_receber, korva_fin.especie_cobranca, korva_fin.local_entrega, korva_ven.feriado_cidade;

UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 1;

INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES
  (1, 'CARTEIRA', 'CA'), (2, 'COBRANCA', 'CO'), (3, 'CARTAO', 'CC');

-- Ten titles per customer, paid except the last two; the customers with a number divisible by
-- twenty have those overdue, the others due in the coming weeks.
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca, codigo_cliente, codigo_empresa_local,
                                      numero_titulo, data_vencimento, data_baixa, valor)
SELECT (c.codigo_cliente - 1) * 10 + t, 1 + t % 3, c.codigo_cliente, 1 + (c.codigo_cliente + t) % 4,
       c.codigo_cliente || '-' || t,
       CASE WHEN t > 8 AND c.codigo_cliente % 20 = 0 THEN korva.trunc(localtimestamp) - make_interval(days => t)
            WHEN t > 8 THEN korva.trunc(localtimestamp) + make_interval(days => 10 + t)
            ELSE korva.trunc(localtimestamp) - make_interval(days => 30 * t) END,
       CASE WHEN t <= 8 THEN korva.trunc(localtimestamp) - make_interval(days => 30 * t - 2) END,
       100 + t
  FROM korva_fin.cliente c CROSS JOIN generate_series(1, 10) t;

INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_cidade, cidade, bairro, endereco, numero)
SELECT c.codigo_cliente, c.codigo_cliente, 1 + (c.codigo_cliente * 7) % 300, 'CIDADE ' || (1 + (c.codigo_cliente * 7) % 300),
       'BAIRRO ENTREGA', 'AVENIDA ' || c.codigo_cliente, '10'
  FROM korva_fin.cliente c WHERE c.codigo_cliente % 10 = 3;
UPDATE korva_ven.pedido p SET sequencial_local_entrega = p.codigo_cliente
 WHERE p.sequencial_romaneio IS NULL AND p.codigo_cliente % 10 = 3;

INSERT INTO korva_ven.feriado_cidade (id_feriado_cidade, id_cidade, data, descricao)
SELECT (c.codigo - 1) * 10 + h, c.codigo, DATE '2000-01-01' + ((c.codigo * 13 + h * 37) % 366)::int, 'FERIADO ' || h
  FROM korva_fin.cidade c CROSS JOIN generate_series(1, 10) h;

-- At small scales few open orders wait for a manifest: company 1 keeps at least 700 of them
-- (the latest unloaded cancelled orders reopened there), so that load assembly finds its 100
-- and the orders page of a manifest its 500, with room.
UPDATE korva_ven.pedido p SET situacao = 'A', codigo_empresa = 1
  FROM (SELECT sequencial_pedido FROM korva_ven.pedido
         WHERE sequencial_romaneio IS NULL AND situacao = 'C'
         ORDER BY sequencial_pedido DESC
         LIMIT greatest(0, 700 - (SELECT count(*) FROM korva_ven.pedido
                                   WHERE codigo_empresa = 1 AND sequencial_romaneio IS NULL AND situacao = 'A'))) s
 WHERE p.sequencial_pedido = s.sequencial_pedido;

SELECT setval('korva_fin.sq_local_entrega', (SELECT max(sequencial_local_entrega) FROM korva_fin.local_entrega)::bigint),
       setval('korva_ven.sq_feriado_cidade', (SELECT max(id_feriado_cidade) FROM korva_ven.feriado_cidade)::bigint);

ANALYZE korva_fin.titulo_receber; ANALYZE korva_fin.local_entrega; ANALYZE korva_ven.feriado_cidade; ANALYZE korva_ven.pedido;
