-- Volume data of the header save through the whole chain: an open order of a chain store of
-- company 1 (number 99092001, typed today, a legal person's client) whose category the
-- benchmark changes at every save, so that the registry check runs; the company's document
-- manager on 127.0.0.1, port 18092, where the benchmark answers as the registry. Runs after
-- 088 (the chain's stores, categories and links). Re-running the file replaces the order.
SET client_min_messages = warning;

UPDATE korva_fis.empresa SET cgc = '11222333000181' WHERE codigo_empresa = 1 AND cgc IS NULL;
INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario)
SELECT 1, '127.0.0.1', '18092', 'BENCH', 'bench'
 WHERE NOT EXISTS (SELECT 1 FROM korva_nfe.parametros WHERE codigo_empresa = 1);
UPDATE korva_nfe.parametros SET edoc_host = '127.0.0.1', edoc_porta = '18092' WHERE codigo_empresa = 1;

DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 99092001;
CREATE TEMP TABLE pedido_cadeia AS
SELECT p.* FROM korva_ven.pedido p JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
 WHERE c.cgc_matriz IS NOT NULL AND c.codigo_cliente <> 1 AND c.codigo_representante IS NOT NULL
 ORDER BY (p.codigo_empresa = 1 AND p.situacao = 'A' AND p.sequencial_romaneio IS NULL) DESC, p.sequencial_pedido DESC
 LIMIT 1;
-- (a small volume may have no open order of a store: the latest order of one, reopened)
UPDATE pedido_cadeia SET sequencial_pedido = 99092001, numero_pedido = 99092001, fechado = 0, expedido = 0,
                         codigo_empresa = 1, situacao = 'A', sequencial_romaneio = NULL,
                         sequencial_categoria_pedido = 1, sequencial_pedido_origem = NULL,
                         data_emissao = korva.trunc(localtimestamp) + interval '9 hours', usuario_digitacao = 'KORVA_APP';
-- the client's own representative and region (those the chain's links are made for)
UPDATE pedido_cadeia p SET codigo_representante = c.codigo_representante,
                           sequencial_regiao_venda = coalesce(c.sequencial_regiao_venda, p.sequencial_regiao_venda),
                           id_especie_cobranca = 1, id_equipe_venda = 4,
                           sequencial_tabela_preco = 1, sequencial_condicao_pagamento = 1
  FROM korva_fin.cliente c WHERE c.codigo_cliente = p.codigo_cliente;
INSERT INTO korva_ven.pedido SELECT * FROM pedido_cadeia;
-- categories 1 and 2 linked to the agents (088), allowed for every company
UPDATE korva_ven.parametros SET filtro_categoria_pedido = 0 WHERE codigo_empresa = 1 AND filtro_categoria_pedido IS NULL;
UPDATE korva_ven.categoria_pedido SET permissao_empresa = 0
 WHERE sequencial_categoria_pedido IN (1, 2) AND permissao_empresa IS NULL;
-- condition 1 paid in one instalment of 28 days
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (1, 1, 28)
ON CONFLICT DO NOTHING;
-- the representative a member of the order's team (company 1's team 4, the user's)
INSERT INTO korva_ven.equipe_venda_membro (id_equipe_venda, codigo_representante)
SELECT 4, p.codigo_representante FROM pedido_cadeia p
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.equipe_venda_membro m
                    WHERE m.id_equipe_venda = 4 AND m.codigo_representante = p.codigo_representante);
-- a credit the saves never exceed (the credit check runs on every changed category)
UPDATE korva_fin.cliente SET tipo_pessoa = 'J', limite_credito = 100000000
 WHERE codigo_cliente = (SELECT codigo_cliente FROM pedido_cadeia);
ANALYZE korva_ven.pedido;
