-- Volume for the trip benchmark: one invoiced manifest of company 1 with 300 orders, each
-- with one invoice, 1,000 invoice items in all, half of the orders at delivery places, and
-- lots on the order items of every tenth order. Runs after 010 (which empties the tables).
SET client_min_messages = warning;

TRUNCATE korva_fin.cep, korva_fin.local_entrega, korva_ven.item_saida_produto, korva_mat.unidade_medida,
         korva_pcp.lote_entrada, korva_ven.item_pedido_lote;

INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79000-000', 1);
UPDATE korva_fis.empresa SET cep = '79000-000' WHERE codigo_empresa = 1;
UPDATE korva_ven.parametros SET tipo_monitoramento = 1, temperatura_minima = 0, temperatura_maxima = 7
 WHERE codigo_empresa = 1;
INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA');

-- The manifest (number 99000001) and its orders, moved off their own manifests.
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                placa_veiculo, codigo_motorista, sequencial_regiao_venda, situacao)
VALUES (99000001, 1, localtimestamp(0), localtimestamp(0), 1, 'BCH1A00', 1, 1, 'A');

CREATE TEMP TABLE viagem_pedidos AS
SELECT p.sequencial_pedido, row_number() OVER (ORDER BY p.sequencial_pedido) AS n
  FROM korva_ven.pedido p WHERE p.codigo_empresa = 1 ORDER BY p.sequencial_pedido LIMIT 300;

INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco, numero, bairro,
                                     codigo_cidade, latitude, longitude)
SELECT v.n, p.codigo_cliente, 'LOC' || v.n, 'RUA ' || v.n, v.n::text, 'BAIRRO', 1 + v.n % 300, -20 - v.n / 1000.0,
       -54 - v.n / 1000.0
  FROM viagem_pedidos v JOIN korva_ven.pedido p ON p.sequencial_pedido = v.sequencial_pedido WHERE v.n % 2 = 0;

UPDATE korva_ven.pedido p
   SET sequencial_romaneio = 99000001, ordem_carregamento = v.n, codigo_representante = 1 + v.n % 100,
       sequencial_local_entrega = CASE WHEN v.n % 2 = 0 THEN v.n END, situacao = 'F'
  FROM viagem_pedidos v WHERE v.sequencial_pedido = p.sequencial_pedido;

DELETE FROM korva_mat.nota_saida WHERE sequencial_pedido IN (SELECT sequencial_pedido FROM viagem_pedidos);
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, serie, data_emissao, data_saida,
                                  situacao, sequencial_pedido, sequencial_romaneio, codigo_cliente, valor_total,
                                  peso_bruto, peso_liquido, observacoes_corpo)
SELECT 99000000 + v.n, 1, 900000 + v.n, '1', localtimestamp(0), localtimestamp(0), 'I', v.sequencial_pedido, 99000001,
       p.codigo_cliente, 100 + v.n * 1.37, 10 + v.n * 0.21, 9 + v.n * 0.2, 'NOTA ' || v.n
  FROM viagem_pedidos v JOIN korva_ven.pedido p ON p.sequencial_pedido = v.sequencial_pedido;

-- 1,000 items: three per invoice, four on every third invoice (300 * 3 + 100).
INSERT INTO korva_ven.item_saida_produto (sequencial_item_saida, sequencial_nota_saida, sequencial_produto,
                                          codigo_unidade_medida, quantidade, valor_unitario, peso, situacao)
SELECT row_number() OVER (), 99000000 + v.n, 1 + (v.n * 7 + j) % 500, CASE WHEN j = 4 THEN 'CX' END,
       1 + j, 10.5 + j, 2.5 * j, 'I'
  FROM viagem_pedidos v CROSS JOIN generate_series(1, 4) j
 WHERE j <= 3 OR v.n % 3 = 0;

INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, data_validade, tara_total, quantidade)
SELECT i.sequencial_item_pedido, 'CX' || i.sequencial_item_pedido, localtimestamp(0) - interval '3 days',
       localtimestamp(0) + interval '60 days', 0.8, 1
  FROM viagem_pedidos v JOIN korva_ven.item_pedido i ON i.sequencial_pedido = v.sequencial_pedido
 WHERE v.n % 10 = 0;
INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, id_lote_entrada, peso)
SELECT l.id_lote_entrada, l.id_lote_entrada, 12.5 FROM korva_pcp.lote_entrada l;
