-- Volume data of the approvals: 500,000 price releases of company 1 (and 50,000 of each other
-- company) over two years, on the volume clients, representatives and products; 200,000
-- credit-limit requests in last month (and 100,000 in the months before). Not scaled: the
-- screens are measured on these counts at any order volume.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET synchronous_commit = off;
TRUNCATE korva_ven.liberacao_preco, korva_fin.limite_solicitacao;

UPDATE korva_ven.entidade SET codigo_entidade = id_entidade WHERE codigo_entidade IS NULL;
UPDATE korva_ven.tabela_preco SET tipo_preco = 'CA', cancelado = 0;

INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,
       sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_anterior, preco_liberado,
       data_vencimento, comissao, altera_comissao, preco_custo_anterior, preco_custo_liberado, altera_preco_custo,
       venda_liberada, liberado_preco_fora_alcada, peso_minimo_liberacao, rede, usuario)
SELECT g, e, 1 + (g::bigint * 7919) % n.clientes, 1 + g % 100, 1 + g % 2, CASE WHEN g % 5 = 0 THEN NULL ELSE 1 + g % 2 END,
       1 + (g::bigint * 31) % 500, 20 + g % 50, 19 + g % 50, current_date - ((g::bigint * 13) % 730)::int, g % 3, g % 2, 12, 0, 0,
       g % 2, CASE WHEN g % 7 = 0 THEN 1 ELSE 0 END, NULL, 0, CASE g % 3 WHEN 0 THEN 'KORVA_APP' WHEN 1 THEN 'SUPERVISOR' ELSE 'VENDEDOR' END
  FROM (SELECT count(*) clientes FROM korva_fin.cliente) n,
       LATERAL (SELECT g, CASE WHEN g <= 500000 THEN 1 ELSE 2 + g % 3 END e FROM generate_series(1, 650000) g) x;
SELECT setval('korva_ven.sq_liberacao_preco', 650001);

INSERT INTO korva_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, data, usuario, valor_solicitado, motivo,
       situacao, origem)
SELECT g, 1 + (g::bigint * 7919) % n.clientes,
       CASE WHEN g <= 200000
            THEN date_trunc('month', current_date) - interval '1 month' + ((g::bigint * 9973) % (28 * 86400)) * interval '1 second'
            ELSE date_trunc('month', current_date) - interval '13 month' + ((g::bigint * 9973) % (330 * 86400)) * interval '1 second'
       END,
       'KORVA_APP', 1000 + g % 90000, 'MOTIVO ' || g % 97, (ARRAY['P', 'E', 'A', 'C'])[1 + g % 4],
       (ARRAY['MA', 'TE', 'EN', 'ES', 'PD', 'PW', 'FC'])[1 + g % 7]
  FROM (SELECT count(*) clientes FROM korva_fin.cliente) n, generate_series(1, 300000) g;
SELECT setval('korva_fin.sq_limite_solicitacao', 300001);

INSERT INTO korva_ven.permissao_analise_credito (codigo_empresa, usuario, solicitar_credito)
SELECT 1, 'KORVA_APP', 1 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.permissao_analise_credito WHERE usuario = 'KORVA_APP');
UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 1;
ANALYZE korva_ven.liberacao_preco;
ANALYZE korva_fin.limite_solicitacao;
