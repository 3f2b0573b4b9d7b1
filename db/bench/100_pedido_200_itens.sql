-- An open order of company 1 with 200 items (number 99100001), for the order detail's items tab:
-- a copy of an approved order of the company waiting for a manifest, reopened, with products
-- 1 to 200 sold by the unit and by the kilo, and the price rows of price table 1 for products
-- 1 to 500 in three quantity bands (so that every item has a minimum price, some above its unit
-- price). The benchmark user may release selling prices. Runs after 010.
SET client_min_messages = warning;

DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 99100001;
DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 99100001;
CREATE TEMP TABLE pedido_200 AS
SELECT * FROM korva_ven.pedido
 WHERE codigo_empresa = 1 AND situacao = 'A' AND sequencial_romaneio IS NULL
 ORDER BY sequencial_pedido DESC LIMIT 1;
UPDATE pedido_200 SET sequencial_pedido = 99100001, numero_pedido = 99100001, fechado = 0, expedido = 0,
                      sequencial_tabela_preco = 1, sequencial_condicao_pagamento = 1, sequencial_pedido_origem = NULL,
                      data_emissao = korva.trunc(localtimestamp) + interval '9 hours', usuario_digitacao = 'KORVA_APP';
INSERT INTO korva_ven.pedido SELECT * FROM pedido_200;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario,
                                   tipo_unidade_medida, expedido, peso_bruto, modo_embarque, peso_medio_estoque)
SELECT 90000000 + i, 99100001, i, 5 + i % 40, 0, 0, 5 + i % 40,
       CASE WHEN i % 10 = 0 THEN 5 + i % 90 ELSE 12 + i % 90 + (i % 7) * 0.125 END,
       CASE WHEN i % 3 = 2 THEN 'U' ELSE 'P' END, 0, 1.5, 'L',
       CASE WHEN i % 3 = 2 THEN 1 + (i % 7) * 0.45 END
  FROM generate_series(1, 200) i;

DELETE FROM korva_ven.preco_tabela_produto WHERE sequencial_tabela_preco = 1;
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, quantidade_minima, venda_liberada,
                                            preco_minimo_tabela, preco_tabela, preco_minimo, preco_maximo,
                                            peso_minimo_negociado)
SELECT 1, p, b.minima, 1, 12 + p % 90 - b.desconto, 14 + p % 90 - b.desconto, 11 + p % 90 - b.desconto,
       40 + p % 90, 0
  FROM generate_series(1, 500) p
 CROSS JOIN (VALUES (0, 0), (20, 0.5), (50, 1)) b(minima, desconto);

DELETE FROM korva_ven.item_preco WHERE sequencial_tabela_preco = 1;
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco)
SELECT 1, p, 14 + p % 90 FROM generate_series(1, 500) p;
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material)
SELECT p, 'MATERIAL ' || p, 'P' FROM generate_series(1, 500) p ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.linha (sequencial_linha, descricao) VALUES (1, 'LINHA BENCH') ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto SET sequencial_linha = 1 WHERE sequencial_produto <= 500;
INSERT INTO korva_ven.linha_representante (codigo_representante, sequencial_linha)
SELECT p.codigo_representante, 1 FROM korva_ven.pedido p WHERE p.sequencial_pedido = 99100001
ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca)
SELECT p.codigo_representante, p.id_especie_cobranca FROM korva_ven.pedido p
 WHERE p.sequencial_pedido = 99100001
   AND NOT EXISTS (SELECT 1 FROM korva_fin.especie_cobranca_repres e
                    WHERE e.codigo_representante = p.codigo_representante
                      AND e.id_especie_cobranca = p.id_especie_cobranca);
UPDATE korva_rh.funcionario SET permite_liberar_preco_venda = 1 WHERE username = 'KORVA_APP';
SELECT setval('korva_ven.sq_item_pedido', (SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido)::bigint);
ANALYZE korva_ven.pedido, korva_ven.item_pedido, korva_ven.preco_tabela_produto;
