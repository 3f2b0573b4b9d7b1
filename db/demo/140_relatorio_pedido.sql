-- Demo data of the order report and the stock balance: company 2 prints its orders in model
-- B; tax rates of the products (the frozen chicken lies outside the ICMS groups, so its
-- orders show the registry warning); observations and a freight of type "C"; today's sales
-- availability by team (company 1) and by region (company 2).
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

UPDATE korva_ven.parametros SET modelo_impressao_pedido = 'B' WHERE codigo_empresa = 2 AND modelo_impressao_pedido IS NULL;
UPDATE korva_fis.empresa SET contribuinte_ipi = 1 WHERE codigo_empresa IN (1, 2);
UPDATE korva.config_korva SET recupera_ipi = 1;

INSERT INTO korva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm, descricao, aliquota_ipi) VALUES
  (1, '02013000', 'CARNES BOVINAS DESOSSADAS', 0),
  (2, '16010000', 'EMBUTIDOS', 5)
ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto
   SET id_classificacao_fiscal = CASE WHEN sequencial_produto IN (3, 4, 5) THEN 2 ELSE 1 END,
       id_grupo_icms = CASE WHEN sequencial_produto = 6 THEN NULL ELSE 1 END
 WHERE sequencial_produto BETWEEN 1 AND 6 AND id_classificacao_fiscal IS NULL;
UPDATE korva_ven.produto SET tipo_classificacao = 'PC' WHERE sequencial_produto = 4 AND tipo_classificacao IS NULL;
-- ICMS of group 1 for every category, region and state of the demo's clients.
INSERT INTO korva_fis.grupo_icms_aliquota (id_grupo_icms, sequencial_categoria_pedido, sequencial_regiao_venda, uf, aliquota_icms)
SELECT 1, c.sequencial_categoria_pedido, r.sequencial_regiao_venda, u.uf, CASE u.uf WHEN 'MS' THEN 12 ELSE 7 END
  FROM korva_ven.categoria_pedido c CROSS JOIN korva_fin.regiao_venda r CROSS JOIN (VALUES ('MS'), ('MT')) u(uf)
ON CONFLICT DO NOTHING;

UPDATE korva_ven.pedido
   SET observacao_pedido = 'ENTREGAR ATE AS 10H', observacao = 'DOCA 3 - CAMARA FRIA', observacao_nota = 'CONFERIR PESO NA NOTA',
       tipo_frete = 'C', valor_frete = 45
 WHERE sequencial_pedido IN (7003, 7102) AND observacao_pedido IS NULL;

-- Today's availability: company 1 by sales team, company 2 by sales region.
-- (a later run moves the demo's availability to its own day)
INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
VALUES (1, 1, korva.trunc(korva.sysdate())), (2, 2, korva.trunc(korva.sysdate()))
ON CONFLICT (id_disponibilidade_venda) DO UPDATE SET data = excluded.data;
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
SELECT d.id_disponibilidade_venda * 100 + p.sequencial_produto, d.id_disponibilidade_venda, p.sequencial_produto
  FROM korva_ven.disponibilidade_venda d CROSS JOIN korva_ven.produto p
 WHERE d.id_disponibilidade_venda IN (1, 2) AND p.sequencial_produto BETWEEN 1 AND 6
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.disponibilidade_equipe_venda (id_disponibilidade_equipe_venda, id_disponibilidade_produto, id_equipe_venda,
                                                    quantidade_inicial, quantidade_realocada, vendido)
SELECT dp.id_disponibilidade_produto * 10 + e.id_equipe_venda, dp.id_disponibilidade_produto, e.id_equipe_venda,
       CASE WHEN dp.sequencial_produto = 2 THEN 0 ELSE 100 * dp.sequencial_produto END, 20, 35 * e.id_equipe_venda
  FROM korva_ven.disponibilidade_produto dp CROSS JOIN korva_ven.equipe_venda e
 WHERE dp.id_disponibilidade_venda = 1 AND e.codigo_empresa = 1
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
                                              quantidade_inicial, quantidade_realocada, vendido)
SELECT dp.id_disponibilidade_produto * 10 + r.sequencial_regiao_venda, dp.id_disponibilidade_produto, r.sequencial_regiao_venda,
       CASE WHEN dp.sequencial_produto = 2 THEN 0 ELSE 80 * dp.sequencial_produto END, 10, 25 * r.sequencial_regiao_venda
  FROM korva_ven.disponibilidade_produto dp CROSS JOIN korva_fin.regiao_venda r
 WHERE dp.id_disponibilidade_venda = 2 AND r.sequencial_regiao_venda IN (1, 2, 3)
ON CONFLICT DO NOTHING;
