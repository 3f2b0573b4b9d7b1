-- Volume data of the order list's loading dialogs: commission types (representative 21, who
-- takes a fifth of the orders waiting for a manifest, sells by "Repasse", the Marchant
-- composition, and buys as customer 21),
-- the benchmark user's regions, cost objects of the categories, and the price table and
-- payment condition of the orders waiting for a manifest (the dialogs list only orders that
-- have them).
SET client_min_messages = warning;
INSERT INTO korva_fin.tipo_comissao (id_tipo_comissao, descricao, composicao) VALUES (1, 'PADRAO', 'S'), (3, 'REPASSE', 'R')
ON CONFLICT (id_tipo_comissao) DO NOTHING;
UPDATE korva_fin.representante SET id_tipo_comissao = CASE WHEN codigo_representante = 21 THEN 3 ELSE 1 END,
                                   composicao = CASE WHEN codigo_representante = 21 THEN 'R' ELSE 'S' END;
UPDATE korva_fin.representante SET id_entidade = (SELECT c.id_entidade FROM korva_fin.cliente c WHERE c.codigo_cliente = 21)
 WHERE codigo_representante = 21;
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda)
SELECT 'KORVA_APP', r.sequencial_regiao_venda FROM korva_fin.regiao_venda r
ON CONFLICT DO NOTHING;
UPDATE korva_ven.categoria_pedido SET codigo_objeto_custo = 10 WHERE codigo_objeto_custo IS NULL;
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa)
SELECT e, 100 * e, 'TABELA BENCH ' || e, e FROM generate_series(1, 4) e
ON CONFLICT (sequencial_tabela_preco) DO NOTHING;
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
VALUES (1, 1, 'A VISTA') ON CONFLICT (sequencial_condicao_pagamento) DO NOTHING;
UPDATE korva_ven.pedido SET sequencial_tabela_preco = codigo_empresa, sequencial_condicao_pagamento = 1
 WHERE sequencial_romaneio IS NULL AND situacao <> 'C' AND sequencial_tabela_preco IS NULL;
ANALYZE korva_fin.representante, korva_fin.tipo_comissao, korva_fin.regiao_usuario, korva_ven.pedido;
