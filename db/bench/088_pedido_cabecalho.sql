-- Volume data of the order header: a retail chain (the head office, client 1, with a limit per
-- order of 5,000, and fifty stores whose orders of the last days are open, about a thousand a
-- day over the chain), every client linked to its representative and its region, the
-- representatives' categories, a default price table, condition and charge kind per client (the
-- kind also the representative's),
-- the addresses the client exit checks, and categories blocked by the credit limit. Re-running
-- the file leaves existing rows as they are.
SET client_min_messages = warning;
SET synchronous_commit = off;

INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79000-000', 1) ON CONFLICT DO NOTHING;
UPDATE korva_fin.cliente c SET cgc_matriz = (SELECT m.cgc FROM korva_fin.cliente m WHERE m.codigo_cliente = 1)
 WHERE (c.codigo_cliente = 1 OR (c.codigo_cliente % 20 = 2 AND c.codigo_cliente < 1000)) AND c.cgc_matriz IS NULL;
UPDATE korva_fin.cliente SET limite_pedido = 5000, limite_credito = 200000 WHERE codigo_cliente = 1;
UPDATE korva_fin.cliente SET limite_credito = 50000, limite_pedido = 0, bloqueio_limite = 1
 WHERE cgc_matriz IS NOT NULL AND codigo_cliente <> 1;
UPDATE korva_fin.cliente SET cep = '79000-000', sequencial_situacao_cliente = 1 WHERE cep IS NULL;
UPDATE korva_ven.entidade SET cep = '79000-000' WHERE cep IS NULL;
UPDATE korva_ven.categoria_pedido SET bloqueio_por_limite = 1, tolerancia = 10 WHERE bloqueio_por_limite IS NULL;

INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante)
SELECT c.codigo_cliente, c.codigo_representante FROM korva_fin.cliente c
 WHERE c.codigo_representante IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM korva_fin.cliente_representante x
                    WHERE x.codigo_cliente = c.codigo_cliente AND x.codigo_representante = c.codigo_representante);
INSERT INTO korva_fin.regiao_representante (codigo_representante, sequencial_regiao_venda)
SELECT DISTINCT c.codigo_representante, c.sequencial_regiao_venda FROM korva_fin.cliente c
 WHERE c.codigo_representante IS NOT NULL AND c.sequencial_regiao_venda IS NOT NULL
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante, "default")
SELECT c, r.codigo_representante, CASE WHEN c = 1 THEN 1 ELSE 0 END
  FROM generate_series(1, 3) c CROSS JOIN korva_fin.representante r
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco, padrao)
SELECT c.codigo_cliente, 1, 1 FROM korva_fin.cliente c
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.cliente_tabela_preco x WHERE x.codigo_cliente = c.codigo_cliente);
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento) VALUES (1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento, principal)
SELECT 1, 1, 1 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.condicao_situacao WHERE sequencial_situacao_cliente = 1);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca)
SELECT r.codigo_representante, 1 FROM korva_fin.representante r
 WHERE NOT EXISTS (SELECT 1 FROM korva_fin.especie_cobranca_repres x
                    WHERE x.codigo_representante = r.codigo_representante AND x.id_especie_cobranca = 1);
INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca, padrao)
SELECT c.codigo_cliente, 1, 1 FROM korva_fin.cliente c
ON CONFLICT DO NOTHING;
ANALYZE korva_fin.cliente; ANALYZE korva_fin.cliente_representante; ANALYZE korva_fin.regiao_representante;
ANALYZE korva_fin.cliente_tabela_preco; ANALYZE korva_fin.especie_cobranca_cliente;
