-- Volume data of the stock balance: 5,000 products on sale, and for company 1 the availability
-- of the last ten days (today included) per product for ten sales regions and for the teams of
-- the company; a few order observations for the order report.
SET client_min_messages = warning;
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, volume, quantidade_caixa, quantidade_embalagem)
SELECT p, p::text, 'PRODUTO ' || p, p, 'KG', 'KG', 1.1, 1, 0.001, 1, 1
  FROM generate_series(10001, 14500) p
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
SELECT d, 1, korva.trunc(korva.sysdate()) - (d - 1) * interval '1 day' FROM generate_series(1, 10) d
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
SELECT dv.id_disponibilidade_venda * 100000 + p.sequencial_produto, dv.id_disponibilidade_venda, p.sequencial_produto
  FROM korva_ven.disponibilidade_venda dv
  JOIN korva_ven.produto p ON p.sequencial_produto <= 500 OR p.sequencial_produto > 10000
 WHERE dv.id_disponibilidade_venda <= 10
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
                                              quantidade_inicial, quantidade_realocada, vendido)
SELECT dp.id_disponibilidade_produto * 100 + r, dp.id_disponibilidade_produto, r,
       (dp.sequencial_produto % 50) * 10, dp.sequencial_produto % 7, dp.sequencial_produto % 40
  FROM korva_ven.disponibilidade_produto dp CROSS JOIN generate_series(1, 10) r
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.disponibilidade_equipe_venda (id_disponibilidade_equipe_venda, id_disponibilidade_produto, id_equipe_venda,
                                                    quantidade_inicial, quantidade_realocada, vendido)
SELECT dp.id_disponibilidade_produto * 100 + e.id_equipe_venda, dp.id_disponibilidade_produto, e.id_equipe_venda,
       (dp.sequencial_produto % 50) * 10, 0, dp.sequencial_produto % 30
  FROM korva_ven.disponibilidade_produto dp
  JOIN korva_ven.equipe_venda e ON e.codigo_empresa = 1 AND e.id_equipe_venda <= 5
ON CONFLICT DO NOTHING;
