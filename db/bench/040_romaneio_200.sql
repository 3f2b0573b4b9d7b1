-- A manifest of company 1 in assembly with 200 orders (number 99000002), for the opening of the
-- manifest detail: the latest orders of the company not on the trip manifest of 020, moved off
-- their own manifests; the open orders waiting for a manifest stay available for load assembly.
-- Runs after 010 and 020.
SET client_min_messages = warning;

DELETE FROM korva_ven.romaneio WHERE sequencial_romaneio = 99000002;
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                sequencial_regiao_venda, id_setor_entrega, observacoes, frete, codigo_modalidade_frete,
                                liberado, expedido, transbordo_carga, possui_romaneio_transbordo, situacao)
VALUES (99000002, 1, localtimestamp(0), korva.trunc(localtimestamp), 1, 'PR', 1, 'BEN 0001', 'MS', 1, 1, 1,
        'CARGA DE 200 PEDIDOS', 'D', 0, 0, 0, 0, 0, 'A');
INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, placa, uf_placa, tara, peso_bruto,
                               peso_liquido, cancelado, data_criacao, data_peso_bruto)
VALUES (99000002, 1, 1, 'BEN 0001', 'MS', 8000, 20000, 12000, 0, localtimestamp(0), localtimestamp(0))
ON CONFLICT (id_pesagem) DO NOTHING;

UPDATE korva_ven.pedido p
   SET sequencial_romaneio = 99000002, situacao = 'A', expedido = 0, ordem_carregamento = s.n
  FROM (SELECT sequencial_pedido, row_number() OVER (ORDER BY sequencial_pedido DESC) AS n
          FROM korva_ven.pedido
         WHERE codigo_empresa = 1 AND coalesce(sequencial_romaneio, 0) <> 99000001
           AND NOT (sequencial_romaneio IS NULL AND situacao = 'A')
         ORDER BY sequencial_pedido DESC LIMIT 200) s
 WHERE p.sequencial_pedido = s.sequencial_pedido;
ANALYZE korva_ven.pedido, korva_ven.romaneio;
