-- Volume data of the order list's loading dialogs: commission types (one representative in
-- ten sells by "Repasse", the Marchant composition, and one of those is his own customer),
-- the benchmark user's regions, and cost objects of the categories.
SET client_min_messages = warning;
INSERT INTO korva_fin.tipo_comissao (id_tipo_comissao, descricao, composicao) VALUES (1, 'PADRAO', 'S'), (3, 'REPASSE', 'R')
ON CONFLICT (id_tipo_comissao) DO NOTHING;
UPDATE korva_fin.representante SET id_tipo_comissao = CASE WHEN codigo_representante % 10 = 0 THEN 3 ELSE 1 END,
                                   composicao = CASE WHEN codigo_representante % 10 = 0 THEN 'R' ELSE 'S' END;
-- Representative 100 buys as customer 100 (same entity): his orders are Marchant orders.
UPDATE korva_fin.representante SET id_entidade = (SELECT c.id_entidade FROM korva_fin.cliente c WHERE c.codigo_cliente = 100)
 WHERE codigo_representante = 100;
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda)
SELECT 'KORVA_APP', r.sequencial_regiao_venda FROM korva_fin.regiao_venda r
ON CONFLICT DO NOTHING;
UPDATE korva_ven.categoria_pedido SET codigo_objeto_custo = 10 WHERE codigo_objeto_custo IS NULL;
ANALYZE korva_fin.representante, korva_fin.tipo_comissao, korva_fin.regiao_usuario;
