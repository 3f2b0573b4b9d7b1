-- Demo data: trip monitoring and meat traceability for the meat packer (company 2, "FRIG").
-- Both integrations point at the demo's fake services on 127.0.0.1 (started by scripts/demo):
-- the monitoring service on port 18081 and the traceability service on port 18082 (scripts/demo
-- sets the ports of each start).
-- Manifest 9001 is invoiced: two orders with items, lots, boning and slaughter records.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79800-000', 2), ('79100-000', 1) ON CONFLICT DO NOTHING;

UPDATE korva_ven.parametros
   SET utiliza_monitoramento_viagem = 1, layout_integracao = 'R',
       web_service_url = 'http://127.0.0.1:18081/sivirafull/Service.asmx',
       web_service_usuario = 'korva-demo', web_service_senha = 'demo-monitoramento',
       caminho_exportacao_xml = '/tmp', codigo_cancelamento = 1, tipo_monitoramento = 1,
       temperatura_minima = 0, temperatura_maxima = 7,
       integra_safe_trace = 1, url_safe_trace = 'http://127.0.0.1:18082/safetrace',
       usuario_safe_trace = 'korva-demo', senha_safe_trace = 'demo-rastreio',
       destinatario_safe_trace = 'qualidade@korva-demo.invalid'
 WHERE codigo_empresa = 2 AND coalesce(utiliza_monitoramento_viagem, 0) = 0;

UPDATE korva_fin.cliente SET ativo_safe_trace = 1, latitude = -22.2231, longitude = -54.8120 WHERE codigo_cliente = 1003;
UPDATE korva_fin.cliente SET latitude = -20.7849, longitude = -51.7007 WHERE codigo_cliente = 1004;
UPDATE korva_fin.representante SET fone = '(67) 3300-2200', email = 'pantanal@korva-demo.invalid'
 WHERE codigo_representante = 2 AND fone IS NULL;

INSERT INTO korva_ven.entidade (id_entidade, nome, telefone, cpf_cnpj) VALUES
  (90, 'CARLOS MOTORISTA', '(67) 99100-9090', NULL),
  (91, 'JOAO DA SILVA PECUARISTA', '(67) 99200-9191', '123.456.789-09')
ON CONFLICT (id_entidade) DO NOTHING;
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, codigo_empresa, cargo)
VALUES (90, 'CARLOS MOTORISTA', 90, 2, 'MOTORISTA') ON CONFLICT (codigo_funcionario) DO NOTHING;

INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.embalagem (sequencial_embalagem, descricao, peso) VALUES (1, 'CAIXA PAPELAO 20 KG', 0.9)
ON CONFLICT DO NOTHING;
UPDATE korva_ven.produto SET sequencial_embalagem = 1, embalagem_individual = 0.05, embalagem_coletiva = 0.9,
       tara_producao = 0.1, codigo_barra = '789100000' || sequencial_produto || '000'
 WHERE sequencial_produto IN (1, 2) AND codigo_barra IS NULL;
INSERT INTO korva_ven.produto_ean (sequencial_produto, codigo_empresa, padrao, ean)
VALUES (1, 2, '13', '7891000001006'), (2, 2, '13', '7891000002003') ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                sequencial_regiao_venda, frete, liberado, expedido, situacao, status_monitoramento)
VALUES (9001, 2, korva.trunc(localtimestamp) + interval '6 hours', korva.trunc(localtimestamp), 2, 'PR', 103,
        'QAD-7788', 'MS', 90, 2, 'D', 1, 1, 'A', 'P')
ON CONFLICT (sequencial_romaneio) DO NOTHING;

INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido,
                              data_emissao, data_entrega, codigo_cliente, codigo_representante, sequencial_romaneio,
                              ordem_carregamento, usuario_inclusao_romaneio, data_inclusao_romaneio, local_expedicao)
VALUES (9101, 52001, 2, 'F', 1, 1, korva.trunc(localtimestamp) - interval '2 days',
        korva.trunc(localtimestamp) + interval '1 day 8 hours', 1003, 2, 9001, 1, 'KORVA_APP', localtimestamp(0), 'L'),
       (9102, 52002, 2, 'F', 1, 1, korva.trunc(localtimestamp) - interval '2 days',
        korva.trunc(localtimestamp) + interval '1 day 14 hours', 1004, 2, 9001, 2, 'KORVA_APP', localtimestamp(0), 'L')
ON CONFLICT (sequencial_pedido) DO NOTHING;

INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario,
                                   tipo_unidade_medida, expedido, modo_embarque)
VALUES (9301, 9101, 1, 40, 41.35, 40, 40, 62.9, 'P', 1, 'N'),
       (9302, 9101, 2, 25, 24.8, 25, 25, 54.5, 'P', 1, 'N'),
       (9303, 9102, 1, 60, 59.7, 60, 60, 62.9, 'P', 1, 'N')
ON CONFLICT (sequencial_item_pedido) DO NOTHING;

INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, serie, data_emissao, data_saida,
                                  situacao, sequencial_pedido, sequencial_romaneio, codigo_cliente, valor_total,
                                  peso_bruto, peso_liquido, observacoes_corpo, observacoes_adicionais)
VALUES (9201, 2, 88001, '1', korva.trunc(localtimestamp), korva.trunc(localtimestamp) + interval '5 hours', 'I',
        9101, 9001, 1003, 3952.62, 68.7, 66.15, 'MANTER RESFRIADO ENTRE 0 E 7 GRAUS', 'SIF 1234'),
       (9202, 2, 88002, '1', korva.trunc(localtimestamp), korva.trunc(localtimestamp) + interval '5 hours', 'I',
        9102, 9001, 1004, 3755.13, 61.2, 59.7, 'MANTER RESFRIADO ENTRE 0 E 7 GRAUS', NULL)
ON CONFLICT (sequencial_nota_saida) DO NOTHING;

INSERT INTO korva_ven.item_saida_produto (sequencial_item_saida, sequencial_nota_saida, sequencial_produto,
                                          codigo_unidade_medida, quantidade, valor_unitario, peso)
VALUES (9401, 9201, 1, 'KG', 41.35, 62.9, 41.35), (9402, 9201, 2, 'KG', 24.8, 54.5, 24.8),
       (9403, 9202, 1, 'KG', 59.7, 62.9, 59.7)
ON CONFLICT (sequencial_item_saida) DO NOTHING;

-- Slaughter: a purchase of cattle from a farm, slaughter lot, records and carcass weights.
INSERT INTO korva_pec.propriedade_rural (id_propriedade, propriedade, descricao, id_entidade, cep, nirf, numero_car)
VALUES (901, 'FAZENDA SANTA RITA', 'FAZENDA SANTA RITA', 91, '79100-000', '0.123.456-7', 'MS-5002704-ABCD1234')
ON CONFLICT (id_propriedade) DO NOTHING;
INSERT INTO korva_pec.ordem_compra_gado (id_ordem_compra_gado, id_propriedade, id_entidade) VALUES (911, 901, 91)
ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.lote_abate (id_lote_abate, sequencia, data, id_ordem_compra_gado)
VALUES (921, 18, korva.trunc(localtimestamp) - interval '4 days' + interval '5 hours', 911) ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (1, 'GORDURA MEDIANA')
ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, sexo,
                                      numero_dentes, id_qualidade_carcaca)
VALUES (931, 2, 921, 7, 'M', 4, 1), (932, 2, 921, 8, 'F', 2, 1) ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.carcaca_pesagem (id_registro_abate, peso1, peso2) VALUES (931, 131.4, 129.8), (932, 118.2, 117.5)
ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (941, 911) ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_recebimento_gado, numero) VALUES (951, 941, 4410)
ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.gta (id_gta, id_recebimento_gado, numero_gta) VALUES (961, 941, 'MS-0045871') ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.grupo_especie (id_grupo_especie, descricao) VALUES (1, 'BOVINOS') ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.especie_gado (id_especie_gado, id_grupo_especie) VALUES (1, 1) ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado)
VALUES (971, 941, 1) ON CONFLICT DO NOTHING;

-- Boning: quarters of the carcasses are boned by production order 981 into production table 991.
INSERT INTO korva_pcp.familia (id_familia, descricao) VALUES (1, 'TRASEIRO') ON CONFLICT DO NOTHING;
INSERT INTO korva_pcp.ordem_producao (id_ordem_producao, sif) VALUES (981, '1234') ON CONFLICT DO NOTHING;
INSERT INTO korva_pcp.tabela_pcp (id_tabela_pcp, id_familia, id_ordem_producao) VALUES (991, 1, 981) ON CONFLICT DO NOTHING;
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, codigo_sif, data_producao, data_validade, data_abate,
                                    id_tabela_pcp, id_pallet_expedicao, quantidade, tara_total)
VALUES (9501, 'QT9501', '1234', korva.trunc(localtimestamp) - interval '3 days', NULL, NULL, NULL, NULL, 1, 0),
       (9502, 'QT9502', '1234', korva.trunc(localtimestamp) - interval '3 days', NULL, NULL, NULL, NULL, 1, 0),
       (9511, '000000009511', '1234', korva.trunc(localtimestamp) - interval '2 days' + interval '9 hours',
        korva.trunc(localtimestamp) + interval '60 days', korva.trunc(localtimestamp) - interval '4 days', 991, 7001, 2, 1.8),
       (9512, '000000009512', '1234', korva.trunc(localtimestamp) - interval '2 days' + interval '9 hours',
        korva.trunc(localtimestamp) + interval '60 days', korva.trunc(localtimestamp) - interval '4 days', 991, 7001, 1, 0.9),
       (9513, '000000009513', '1234', korva.trunc(localtimestamp) - interval '2 days' + interval '10 hours',
        korva.trunc(localtimestamp) + interval '60 days', korva.trunc(localtimestamp) - interval '4 days', 991, 7002, 3, 2.7)
ON CONFLICT (id_lote_entrada) DO NOTHING;
INSERT INTO korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda)
VALUES (9601, 9501, 931, 1), (9602, 9502, 932, 2) ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, id_lote_entrada, data_movimento)
VALUES (9701, 981, 9501, korva.trunc(localtimestamp) - interval '2 days' + interval '7 hours'),
       (9702, 981, 9502, korva.trunc(localtimestamp) - interval '2 days' + interval '8 hours')
ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, id_lote_entrada, peso)
VALUES (9801, 9301, 9511, 20.4), (9802, 9301, 9512, 20.95), (9803, 9303, 9513, 59.7)
ON CONFLICT DO NOTHING;
