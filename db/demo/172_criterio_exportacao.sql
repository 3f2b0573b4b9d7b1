-- Demo data of the item entry's shipping criteria and indirect export: a barbecue kit of three
-- components (two of each) with production-date criteria on an open order; a category of
-- indirect export with its open order, inbound invoices bought for export (one partly referenced
-- already) and one plain purchase.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

-- The kit: picanha, contra file and linguica, two of each.
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material) VALUES (5001, 'KIT CHURRASCO', 'P')
ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, quantidade_caixa, quantidade_embalagem,
                               descricao_faturamento, sequencial_linha, tipo_unidade_expedicao, forma_expedicao_padrao)
VALUES (20, '5001', 'KIT CHURRASCO 3 CORTES', 5001, 'UN', NULL, 6.4, 6, 1, 1, 'KIT CHURRASCO 3 CORTES', 1, 'U', 'B')
ON CONFLICT (sequencial_produto) DO NOTHING;
INSERT INTO korva_ven.composicao (sequencial_produto, sequencial_produto_filho, quantidade)
SELECT 20, v.f, 2 FROM (VALUES (1), (2), (3)) v(f)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.composicao c WHERE c.sequencial_produto = 20 AND c.sequencial_produto_filho = v.f);
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco)
SELECT t.t, 20, 320 FROM (VALUES (1), (2)) t(t)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.item_preco x WHERE x.sequencial_tabela_preco = t.t AND x.sequencial_produto = 20);
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, preco_minimo_tabela,
                                            preco_tabela, preco_minimo, preco_maximo)
SELECT t.t, 20, 304, 320, 304, 640 FROM (VALUES (1), (2)) t(t)
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.preco_tabela_produto x
                    WHERE x.sequencial_tabela_preco = t.t AND x.sequencial_produto = 20);

-- 5 kits on the open order 7001 (30 units of components), 12 and 10 of them by production date.
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido,
                                   modo_embarque)
VALUES (70012, 7001, 20, 5, 0, 0, 320, 'U', 0, 'B')
ON CONFLICT (sequencial_item_pedido) DO NOTHING;
INSERT INTO korva_ven.criterio_expedicao (id_criterio_expedicao, sequencial_item_pedido, data_inicial, data_final,
                                          quantidade, usuario_criacao, automatico, criterio)
VALUES (1, 70012, korva.trunc(korva.sysdate()) - interval '5 days', korva.trunc(korva.sysdate()) - interval '3 days',
        12, 'KORVA_APP', 0, 'P'),
       (2, 70012, korva.trunc(korva.sysdate()) - interval '2 days', korva.trunc(korva.sysdate()), 10, 'KORVA_APP', 0, 'P')
ON CONFLICT (id_criterio_expedicao) DO NOTHING;
SELECT setval('korva_ven.sq_criterio_expedicao', greatest((SELECT max(id_criterio_expedicao) FROM korva_ven.criterio_expedicao)::bigint,
                                                          (SELECT last_value FROM korva_ven.sq_criterio_expedicao)));

-- The indirect export: the category, offered to representative 1.
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, operacao, faturamento_antecipado,
                                        consulta_sit_cliente_sefaz, gerar_nota_remessa, sub_operacao,
                                        venda_exportacao_indireta)
VALUES (8, 'EXPORTACAO INDIRETA', 1, 'V', 0, 0, 0, 'EXP', 1)
ON CONFLICT (sequencial_categoria_pedido) DO NOTHING;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante, "default")
SELECT 8, 1, 0
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.categoria_pedido_representante r
                    WHERE r.sequencial_categoria_pedido = 8 AND r.codigo_representante = 1);
UPDATE korva.config_korva SET utiliza_exportacao = 0 WHERE utiliza_exportacao IS NULL;

-- Order 7801 (open, typed today like 7001) sells 200 kg of picanha for export.
CREATE TEMP TABLE pedido_exportacao AS SELECT * FROM korva_ven.pedido WHERE sequencial_pedido = 7001;
UPDATE pedido_exportacao SET sequencial_pedido = 7801, numero_pedido = 7801, sequencial_categoria_pedido = 8;
INSERT INTO korva_ven.pedido SELECT * FROM pedido_exportacao ON CONFLICT (sequencial_pedido) DO NOTHING;
DROP TABLE pedido_exportacao;
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_expedido, quantidade_peso, valor_unitario, tipo_unidade_medida, expedido,
                                   modo_embarque)
VALUES (78011, 7801, 1, 200, 0, 0, 54.9, 'P', 0, 'B')
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

-- Suppliers and their invoices: 9101 300 kg and 9102 500 kg of picanha bought for export (1501,
-- 2501.01), 9103 a plain purchase (1102). Order 7801 already takes 120 kg of 9101.
INSERT INTO korva_mat.fornecedor (codigo_fornecedor, razao_social)
VALUES (901, 'FRIGORIFICO VALE VERDE LTDA'), (902, 'CARNES DO CERRADO S.A.') ON CONFLICT DO NOTHING;
INSERT INTO korva_nfe.nota_fiscal (id_nota_fiscal, situacao)
SELECT v.n, 'A' FROM (VALUES (9101), (9102), (9103)) v(n)
 WHERE NOT EXISTS (SELECT 1 FROM korva_nfe.nota_fiscal f WHERE f.id_nota_fiscal = v.n);
INSERT INTO korva_mat.nota_entrada (sequencial_nota_entrada, especie, serie, nota_entrada, data_emissao, data_entrada,
                                    codigo_empresa, situacao, codigo_fornecedor, id_nota_fiscal)
VALUES (9101, 'NF-E', '1', 51230, korva.trunc(korva.sysdate()) - interval '12 days', korva.trunc(korva.sysdate()) - interval '11 days',
        1, 'F', 901, 9101),
       (9102, 'NF-E', '1', 8877, korva.trunc(korva.sysdate()) - interval '6 days', korva.trunc(korva.sysdate()) - interval '5 days',
        1, 'F', 902, 9102),
       (9103, 'NF-E', '2', 8878, korva.trunc(korva.sysdate()) - interval '6 days', korva.trunc(korva.sysdate()) - interval '5 days',
        1, 'F', 902, 9103)
ON CONFLICT (sequencial_nota_entrada) DO NOTHING;
INSERT INTO korva_mat.item_entrada (sequencial_nota_entrada, codigo_material, quantidade, codigo_unidade_medida,
                                    codigo_natureza_operacao)
SELECT v.n, 1001, v.q, 'KG', v.cfop FROM (VALUES (9101, 300, 1501), (9102, 500, 2501.01), (9103, 400, 1102)) v(n, q, cfop)
 WHERE NOT EXISTS (SELECT 1 FROM korva_mat.item_entrada i WHERE i.sequencial_nota_entrada = v.n AND i.codigo_material = 1001);
INSERT INTO korva_ven.item_pedido_exportacao (id_item_pedido_exportacao, sequencial_item_pedido, sequencial_nota_entrada,
                                              codigo_material, quantidade_exportada, numero_re)
SELECT 1, 78011, 9101, 1001, 120, '24/1234567-001'
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.item_pedido_exportacao WHERE id_item_pedido_exportacao = 1);
SELECT setval('korva_ven.sq_item_pedido_exportacao',
              greatest((SELECT max(id_item_pedido_exportacao) FROM korva_ven.item_pedido_exportacao)::bigint,
                       (SELECT last_value FROM korva_ven.sq_item_pedido_exportacao)));
