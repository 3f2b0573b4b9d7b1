-- Demo data of the item entry's commission, FIFO campaign and stock: the agents' commissions
-- (the demo user sees them and may keep or reduce them), the default warehouse of each company
-- with lots of every product produced in the last days, the burger's FIFO campaign (this week
-- and the next, agents 1 and 2, both price tables) and the sales quota of the regions today
-- (orders of category 2 check it for the demo user).
-- Re-running the file leaves existing rows as they are and moves the dates to today.
SET client_min_messages = warning;

-- Commissions: Pantanal keeps 3.5 %, Lima 2 %; the Marchant's "Repasse" has none.
UPDATE korva_fin.representante SET percentual_comissao = CASE codigo_representante WHEN 1 THEN 3.5 WHEN 2 THEN 2 END
 WHERE codigo_representante IN (1, 2) AND percentual_comissao IS NULL;
UPDATE korva_ven.parametros SET altera_comissao_item_pedido = 1 WHERE codigo_empresa IN (1, 2);
UPDATE korva_rh.funcionario SET permite_visualizar_comissao = 1, modo_alteracao_comissao = 1, verifica_estoque = 1
 WHERE username = 'KORVA_APP';
UPDATE korva.config_korva SET versao_estoque_comercial = 1 WHERE versao_estoque_comercial IS NULL;

-- Default warehouses: the cold store of each company.
INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, descricao, tipo, codigo_empresa)
VALUES (11, 'CAMARA FRIA MATRIZ', 'T', 1), (21, 'CAMARA FRIA FILIAL', 'T', 2)
ON CONFLICT (codigo_almoxarifado) DO NOTHING;
UPDATE korva_ven.parametros SET almoxarifado_padrao = 10 * codigo_empresa + 1
 WHERE codigo_empresa IN (1, 2) AND almoxarifado_padrao IS NULL;

-- Lots of the products in both cold stores: yesterday's, good for ten days, part reserved and
-- part sold; an older lot of the burger that expires in two days.
DELETE FROM korva_mat.saldo_estoque WHERE codigo_almoxarifado IN (11, 21);
INSERT INTO korva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto,
                                     data_producao, data_validade, quantidade, peso, quantidade_reservada,
                                     peso_reservado, quantidade_vendida, peso_vendido)
SELECT e.e, 10 * e.e + 1, p.codigo_material, p.sequencial_produto, korva.trunc(korva.sysdate()) - interval '1 day',
       korva.trunc(korva.sysdate()) + interval '10 days', l.caixas, round(l.caixas * l.kg, 3), l.reservadas,
       round(l.reservadas * l.kg, 3), l.vendidas, round(l.vendidas * l.kg, 3)
  FROM (VALUES (1), (2)) e(e)
  JOIN (VALUES (1, 120, 24.5, 10, 15), (2, 90, 22.0, 0, 12), (3, 60, 5.0, 4, 6), (4, 40, 2.016, 0, 5),
               (5, 55, 2.016, 5, 10), (6, 300, 18.0, 30, 60)) l(produto, caixas, kg, reservadas, vendidas)
    ON TRUE
  JOIN korva_ven.produto p ON p.sequencial_produto = l.produto
UNION ALL
SELECT 1, 11, p.codigo_material, p.sequencial_produto, korva.trunc(korva.sysdate()) - interval '20 days',
       korva.trunc(korva.sysdate()) + interval '2 days', 25, 50.4, 0, 0, 0, 0
  FROM korva_ven.produto p WHERE p.sequencial_produto = 5;

-- The burger's FIFO campaign: company 1, this week and the next, agents 1 and 2, both tables.
INSERT INTO korva_ven.campanha_fifo (id_campanha_fifo, descricao) VALUES (1, 'FIFO HAMBURGUER LOTE ANTIGO')
ON CONFLICT DO NOTHING;
UPDATE korva_ven.campanha_fifo
   SET codigo_empresa = 1, data_vigencia_inicial = korva.trunc(korva.sysdate()) - interval '7 days',
       data_vigencia_final = korva.trunc(korva.sysdate()) + interval '7 days'
 WHERE id_campanha_fifo = 1;
INSERT INTO korva_ven.campanha_fifo_item (id_campanha_fifo, sequencial_produto) VALUES (1, 4), (1, 5) ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.campanha_fifo_tabela_preco (id_campanha_fifo, sequencial_tabela_preco)
SELECT 1, t.sequencial_tabela_preco FROM korva_ven.tabela_preco t WHERE t.sequencial_tabela_preco IN (1, 2)
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.campanha_fifo_representante (id_campanha_fifo, codigo_representante) VALUES (1, 1), (1, 2)
ON CONFLICT DO NOTHING;
UPDATE korva_ven.entidade SET codigo_entidade = id_entidade WHERE codigo_entidade IS NULL;

-- Today's quota of the regions for company 1 (company 2's comes with the stock balance query),
-- and the sales category whose orders check it.
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
                                              quantidade_inicial, quantidade_realocada, vendido)
SELECT dp.id_disponibilidade_produto * 10 + r.sequencial_regiao_venda, dp.id_disponibilidade_produto, r.sequencial_regiao_venda,
       40 * dp.sequencial_produto, 5, 12 * r.sequencial_regiao_venda
  FROM korva_ven.disponibilidade_produto dp CROSS JOIN korva_fin.regiao_venda r
 WHERE dp.id_disponibilidade_venda = 1 AND r.sequencial_regiao_venda IN (1, 2, 3)
ON CONFLICT DO NOTHING;
UPDATE korva_ven.categoria_pedido SET utiliza_cota_estoque = 1 WHERE sequencial_categoria_pedido = 2;
