-- Demo data: registries. Two companies (a distributor and a meat packer), their parameters,
-- cities, entities, clients, representatives, sectors, regions, teams, carriers, vehicles,
-- drivers and deliverers, and the employees' permission rows of the demo users.
-- Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva.config_korva (id_config, forma_faturamento, calculo_faturamento, codigo_pais_empresa,
                                utiliza_liberacao_romaneio, ordem_carregamento_romaneio, filtro_preferencia_fat_carga,
                                gerar_romaneio_pedido, utiliza_tabela_preco)
VALUES (1, 'R', 'METODO_A', 1058, 1, 1, 0, 1, 1)
ON CONFLICT (id_config) DO NOTHING;

INSERT INTO korva_fin.cidade (codigo, descricao, uf, codigo_municipio_ibge) VALUES
  (1, 'CAMPO GRANDE', 'MS', 5002704),
  (2, 'DOURADOS', 'MS', 5003702),
  (3, 'TRES LAGOAS', 'MS', 5008305),
  (4, 'CUIABA', 'MT', 5103403)
ON CONFLICT (codigo) DO NOTHING;

INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual, ramo_atividade,
                               endereco, numero, bairro, cep, codigo_cidade, uf, telefone, email,
                               mail_faturamento_saida, sif) VALUES
  (1, 'Korva Distribuidora de Alimentos Ltda', 'Korva Distribuidora', '11.222.333/0001-81', '283456789',
   'DIST', 'Avenida das Industrias', '1500', 'Distrito Industrial', '79114-000', 1, 'MS', '(67) 3300-1000',
   'contato@korva-demo.invalid', 'faturamento@korva-demo.invalid', NULL),
  (2, 'Frigorifico Korva Pantanal S.A.', 'Korva Pantanal', '11.222.333/0002-62', '283456790',
   'FRIG', 'Rodovia BR-163 Km 12', 'S/N', 'Zona Rural', '79800-000', 2, 'MS', '(67) 3400-2000',
   'contato@korva-demo.invalid', 'expedicao@korva-demo.invalid', '1234')
ON CONFLICT (codigo_empresa) DO NOTHING;

-- Small PNG logos (120 x 40) for the report headers.
UPDATE korva_fis.empresa SET logotipo = decode('iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAIAAAC6iKlyAAAAo0lEQVR42u3ZwQ2AIBAEQN8W4cvqrNSu1AYEVMQjzuYKIBOSDdwwzkt2NnmcATRo0AIaNGjQoEEL6B9Cr9PE9y3oA/dsQNeBThBf4i45Ty9TH7pQucQadB3lrDVo0J9C31D+ZzeCBg0adGvo28oJ617KrfsbDRo0aNDKMO7LEDToAN+klP1HRynJcBsW0I12hqAbBbRE2oILaNCgQYMGLaC/zQ6+bF9yapeywwAAAABJRU5ErkJggg==', 'base64')
 WHERE codigo_empresa = 1 AND logotipo IS NULL;
UPDATE korva_fis.empresa SET logotipo = decode('iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAIAAAC6iKlyAAAAoUlEQVR42u3ZgQ2AIAwEQIdwWMdxOtdQFxBQEUq8TwcgB0lDOy3znK1dXmcCDRq0gAYNGjRo0AL6h9Db6oY+gz5xrwp0HegE8S3ukvOMUvWhC5VLrEHXUc5agwbdFfqB8j97I2jQoEG3hn6snLAepbkN/6JBgwYNWjOM+zMEDTrAmJSyeXSUJhluwwK60c4QdKOAlkhbcAENGjRo0KAFdN8cy4k+vxhHJS4AAAAASUVORK5CYII=', 'base64')
 WHERE codigo_empresa = 2 AND logotipo IS NULL;

INSERT INTO korva_ven.parametros (codigo_empresa, frete_padrao, sequencial_transportadora, utiliza_ordem_carregamento,
                                  filtro_digitacao_pedido, validar_tipo_frete_romaneio, valida_cliente_dev_romaneio,
                                  desabilitar_pesagem_balancao, permite_pesagem_mult_romaneio, utiliza_controle_csn,
                                  obriga_inf_horario_recebimento, hora_saida_faturamento, utiliza_selo_fiscal,
                                  dias_maximo_entrega, pedido_troca_romaneio, layout_exportacao_dados,
                                  ativar_integracao_multi_cte, versao_xml_nfe, utiliza_monitoramento_viagem,
                                  layout_integracao, integra_safe_trace) VALUES
  (1, 0, 1, 1, 'E', 1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0, '4.00', 0, NULL, 0),
  (2, 0, 2, 0, 'R', 0, 1, 1, 0, 1, 1, 0, 1, 5, 1, 0, 0, '4.00', 0, NULL, 0)
ON CONFLICT (codigo_empresa) DO NOTHING;

-- Entities: 1-9 carriers, 10-29 staff, 30-59 clients, 60-69 representatives.
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cgc, tipo_pessoa, endereco, numero, bairro, cep,
                                codigo_cidade, uf, telefone, ativa) VALUES
  (1, 'Transportes Rapido Pantanal Ltda', 'Rapido Pantanal', '22.333.444/0001-05', 'J', 'Rua dos Caminhoneiros', '80', 'Vila Carvalho', '79005-000', 1, 'MS', '(67) 3321-4000', 1),
  (2, 'Korva Pantanal Frota Propria', 'Frota Korva', '11.222.333/0002-62', 'J', 'Rodovia BR-163 Km 12', 'S/N', 'Zona Rural', '79800-000', 2, 'MS', NULL, 1),
  (3, 'Translog Cerrado Ltda', 'Translog', '33.444.555/0001-10', 'J', 'Avenida Costa e Silva', '3100', 'Universitario', '79070-000', 1, 'MS', NULL, 0),
  (10, 'Carlos Alberto Souza', NULL, '123.456.789-09', 'F', 'Rua Ceara', '210', 'Centro', '79002-000', 1, 'MS', NULL, 1),
  (11, 'Joao Pereira Lima', NULL, '234.567.890-92', 'F', 'Rua Bahia', '45', 'Centro', '79002-100', 1, 'MS', NULL, 1),
  (12, 'Marcos Antonio Dias', NULL, '345.678.901-75', 'F', 'Rua Goias', '12', 'Amambai', '79005-200', 1, 'MS', NULL, 1),
  (13, 'Pedro Henrique Ramos', NULL, '456.789.012-49', 'F', 'Rua Parana', '98', 'Jardim Clima', '79800-100', 2, 'MS', NULL, 0),
  (20, 'Usuario Aplicacao Korva', NULL, NULL, 'F', NULL, NULL, NULL, NULL, 1, 'MS', NULL, 1),
  (21, 'Ana Paula Supervisora', NULL, '567.890.123-00', 'F', NULL, NULL, NULL, NULL, 1, 'MS', NULL, 1),
  (22, 'Roberto Vendedor Interno', NULL, '678.901.234-81', 'F', NULL, NULL, NULL, NULL, 2, 'MS', NULL, 1),
  (30, 'Supermercado Bom Preco Ltda', 'Bom Preco', '44.555.666/0001-20', 'J', 'Avenida Afonso Pena', '4500', 'Centro', '79002-075', 1, 'MS', NULL, 1),
  (31, 'Acougue Boi Gordo Ltda', 'Boi Gordo', '55.666.777/0001-30', 'J', 'Rua 14 de Julho', '880', 'Centro', '79004-393', 1, 'MS', NULL, 1),
  (32, 'Restaurante Sabor do Campo Ltda', 'Sabor do Campo', '66.777.888/0001-40', 'J', 'Rua Marcelino Pires', '1200', 'Centro', '79800-001', 2, 'MS', NULL, 1),
  (33, 'Mercado Tres Irmaos Ltda', 'Tres Irmaos', '77.888.999/0001-50', 'J', 'Avenida Rosario Congro', '300', 'Centro', '79600-000', 3, 'MS', NULL, 1),
  (34, 'Churrascaria Fogo Bravo Ltda', 'Fogo Bravo', '88.999.000/0001-60', 'J', 'Avenida do CPA', '2200', 'CPA', '78050-000', 4, 'MT', NULL, 1),
  (35, 'Emporio Central Ltda', 'Emporio Central', '99.000.111/0001-70', 'J', 'Rua Dom Aquino', '150', 'Centro', '79002-180', 1, 'MS', NULL, 1),
  (60, 'Representacoes Pantanal Ltda', 'Rep. Pantanal', '12.121.212/0001-12', 'J', NULL, NULL, NULL, NULL, 1, 'MS', NULL, 1),
  (61, 'Lima Representacoes Ltda', 'Lima Rep.', '13.131.313/0001-13', 'J', NULL, NULL, NULL, NULL, 2, 'MS', NULL, 1)
ON CONFLICT (id_entidade) DO NOTHING;

INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade, composicao, ativo) VALUES
  (1, 'Representacoes Pantanal Ltda', 60, 'S', 1),
  (2, 'Lima Representacoes Ltda', 61, 'O', 1)
ON CONFLICT (codigo_representante) DO NOTHING;

INSERT INTO korva_fin.setor_venda (sequencial_setor_venda, nome, codigo_representante) VALUES
  (1, 'CAPITAL', 1),
  (2, 'INTERIOR', 2)
ON CONFLICT (sequencial_setor_venda) DO NOTHING;

INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, sequencial_setor_venda, codigo_empresa) VALUES
  (1, 'CAMPO GRANDE', 1, NULL),
  (2, 'GRANDE DOURADOS', 2, NULL),
  (3, 'LESTE / MATO GROSSO', 2, NULL)
ON CONFLICT (sequencial_regiao_venda) DO NOTHING;

INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES
  ('KORVA_APP', 1), ('KORVA_APP', 2), ('KORVA_APP', 3), ('SUPERVISOR', 1), ('VENDEDOR', 2)
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, codigo_empresa) VALUES
  (1, '10', 'EQUIPE CAPITAL', 1),
  (2, '20', 'EQUIPE INTERIOR', 1),
  (3, '30', 'EQUIPE FRIGORIFICO', 2)
ON CONFLICT (id_equipe_venda) DO NOTHING;

INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES
  (1, 'KORVA_APP'), (2, 'KORVA_APP'), (3, 'KORVA_APP'), (1, 'SUPERVISOR'), (3, 'VENDEDOR')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao, codigo_empresa, ativo) VALUES
  (1, 'CG-C', 'CAMPO GRANDE CENTRO', NULL, 1),
  (2, 'DOU', 'DOURADOS E REGIAO', NULL, 1),
  (3, 'LESTE', 'TRES LAGOAS / CUIABA', NULL, 1)
ON CONFLICT (id_setor_entrega) DO NOTHING;

INSERT INTO korva_ven.setor_entrega_cidade (id_setor_entrega, id_cidade, ordem) VALUES
  (1, 1, 1), (2, 2, 1), (3, 3, 1), (3, 4, 2)
ON CONFLICT DO NOTHING;

INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, inscricao_estadual,
                               tipo_pessoa, endereco, numero, bairro, cep, codigo_cidade, uf, id_setor_entrega,
                               sequencial_regiao_venda, codigo_representante, horario_entrega, horario_recebimento) VALUES
  (1001, 30, 'Supermercado Bom Preco Ltda', 'Bom Preco', '44.555.666/0001-20', '283000001', 'J', 'Avenida Afonso Pena', '4500', 'Centro', '79002-075', 1, 'MS', 1, 1, 1, '07:00 as 11:00', '07:00'),
  (1002, 31, 'Acougue Boi Gordo Ltda', 'Boi Gordo', '55.666.777/0001-30', '283000002', 'J', 'Rua 14 de Julho', '880', 'Centro', '79004-393', 1, 'MS', 1, 1, 1, '06:00 as 10:00', '06:30'),
  (1003, 32, 'Restaurante Sabor do Campo Ltda', 'Sabor do Campo', '66.777.888/0001-40', '283000003', 'J', 'Rua Marcelino Pires', '1200', 'Centro', '79800-001', 2, 'MS', 2, 2, 2, '08:00 as 12:00', '08:00'),
  (1004, 33, 'Mercado Tres Irmaos Ltda', 'Tres Irmaos', '77.888.999/0001-50', '283000004', 'J', 'Avenida Rosario Congro', '300', 'Centro', '79600-000', 3, 'MS', 3, 3, 2, '07:00 as 17:00', '09:00'),
  (1005, 34, 'Churrascaria Fogo Bravo Ltda', 'Fogo Bravo', '88.999.000/0001-60', '131000005', 'J', 'Avenida do CPA', '2200', 'CPA', '78050-000', 4, 'MT', 3, 3, 2, '14:00 as 18:00', '14:00'),
  (1006, 35, 'Emporio Central Ltda', 'Emporio Central', '99.000.111/0001-70', '283000006', 'J', 'Rua Dom Aquino', '150', 'Centro', '79002-180', 1, 'MS', NULL, 1, 1, NULL, NULL)
ON CONFLICT (codigo_cliente) DO NOTHING;

INSERT INTO korva_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, fantasia, cgc, uf,
                                      placa_veiculo, uf_placa, capacidade_carga, capacidade_m3,
                                      gerar_conhecimento_transporte, utiliza_sistema_monitoramento) VALUES
  (1, 1, 'Transportes Rapido Pantanal Ltda', 'Rapido Pantanal', '22.333.444/0001-05', 'MS', 'HTR 4512', 'MS', 14000, 60, 0, 0),
  (2, 2, 'Korva Pantanal Frota Propria', 'Frota Korva', '11.222.333/0002-62', 'MS', NULL, NULL, 12000, 50, 0, 0),
  (3, 3, 'Translog Cerrado Ltda', 'Translog', '33.444.555/0001-10', 'MS', NULL, NULL, 20000, 80, 0, 0)
ON CONFLICT (sequencial_transportadora) DO NOTHING;

INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, marca, modelo, numero_placa, uf_placa, ativo_inativo,
                                   condicao_equipamento, capacidade_carga, capacidade_m3, codigo_empresa) VALUES
  (101, 'CAMINHAO BAU FRIGORIFICO', 'VOLVO', 'VM 270', 'NRX-4521', 'MS', 'A', 'P', 12000, 48, 1),
  (102, 'CAMINHAO TOCO REFRIGERADO', 'MERCEDES', 'ATEGO 1719', 'OOK-3310', 'MS', 'A', 'P', 8000, 32, 1),
  (103, 'CARRETA FRIGORIFICA', 'SCANIA', 'R 450', 'QAD-7788', 'MS', 'A', 'T', 27000, 90, 2),
  (104, 'VAN REFRIGERADA', 'RENAULT', 'MASTER', 'HQZ-1020', 'MS', 'I', 'P', 1500, 10, 1)
ON CONFLICT (codigo_equipamento) DO NOTHING;

-- Staff: the demo users (KORVA_APP is the application's login and may release orders that could
-- not be checked once a permitted user confirms; SUPERVISOR confirms operations with the login of
-- 015_login_confirmacao.sql; VENDEDOR has an employee row only, for
-- permission checks), drivers and deliverers.
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, codigo_empresa, username, cargo,
                                  visualizar_pedidos, visualiza_pedidos_usuario, alterar_pedidos, altera_pedido_aprovado,
                                  cancelar_pedido, visualizar_regioes, permite_gerar_rom_tela_pedido,
                                  permite_cliente_dev_romaneio, permite_alterar_rom_integrado, libera_pedido_sem_sintegra) VALUES
  (1, 'USUARIO APLICACAO KORVA', 20, 1, 'KORVA_APP', 'LOGISTICA', 1, 0, 1, 1, 1, 1, 1, 0, 1, 1),
  (2, 'ANA PAULA SUPERVISORA', 21, 1, 'SUPERVISOR', 'SUPERVISORA DE VENDAS', 1, 0, 1, 1, 1, 1, 1, 1, 1, 1),
  (3, 'ROBERTO VENDEDOR INTERNO', 22, 2, 'VENDEDOR', 'VENDEDOR', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0),
  (10, 'CARLOS ALBERTO SOUZA', 10, 1, NULL, 'MOTORISTA', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (11, 'JOAO PEREIRA LIMA', 11, 1, NULL, 'MOTORISTA', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (12, 'MARCOS ANTONIO DIAS', 12, 1, NULL, 'AJUDANTE DE ENTREGA', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (13, 'PEDRO HENRIQUE RAMOS', 13, 2, NULL, 'AJUDANTE DE ENTREGA', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
ON CONFLICT (codigo_funcionario) DO NOTHING;

INSERT INTO korva_ven.parametro_equipamento (codigo_equipamento, codigo_motorista, codigo_entregador) VALUES
  (101, 10, 12),
  (102, 11, NULL)
ON CONFLICT (codigo_equipamento) DO NOTHING;

INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, operacao, faturamento_antecipado,
                                        consulta_sit_cliente_sefaz, gerar_nota_remessa) VALUES
  (1, 'VENDA NORMAL', 1, 'V', 0, 1, 0),
  (2, 'VENDA FATURAMENTO ANTECIPADO', 1, 'V', 1, 1, 0),
  (3, 'TROCA', 1, 'T', 0, 0, 0),
  (4, 'BONIFICACAO (DESATIVADA)', 0, 'B', 0, 0, 0)
ON CONFLICT (sequencial_categoria_pedido) DO NOTHING;

INSERT INTO korva_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento) VALUES
  (1, 'EXPEDICAO', 1),
  (2, 'RECEBIMENTO DE GADO', 0)
ON CONFLICT (id_categoria_pesagem) DO NOTHING;

INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, placa, uf_placa, codigo_motorista,
                               tara, peso_bruto, peso_liquido, cancelado, data_criacao, data_tara, data_peso_bruto) VALUES
  (1, 1, 1, 'NRX-4521', 'MS', 10, 9800, 13450, 3650, 0,
   korva.trunc(localtimestamp) + interval '7 hours', korva.trunc(localtimestamp) + interval '7 hours',
   korva.trunc(localtimestamp) + interval '9 hours'),
  (2, 1, 2, 'QAD-7788', 'MS', NULL, 15200, 0, NULL, 0,
   korva.trunc(localtimestamp) + interval '6 hours', korva.trunc(localtimestamp) + interval '6 hours', NULL)
ON CONFLICT (id_pesagem) DO NOTHING;
SELECT setval('korva_pec.sq_pesagem', greatest((SELECT max(id_pesagem) FROM korva_pec.pesagem), 1)::bigint);

INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, volume, quantidade_caixa,
                               quantidade_embalagem) VALUES
  (1, '1001', 'PICANHA BOVINA RESFRIADA', 1001, 'KG', 'KG', 1.05, 1, 0.0012, 1, 1),
  (2, '1002', 'CONTRA FILE BOVINO RESFRIADO', 1002, 'KG', 'KG', 1.05, 1, 0.0012, 1, 1),
  (3, '2001', 'LINGUICA TOSCANA CX 5 KG', 2001, 'CX', NULL, 5.3, 5, 0.008, 1, 1),
  (4, '3001', 'HAMBURGUER BOVINO 56 G', 3001, 'UN', NULL, 0.06, 0.056, 0.0001, 36, 1),
  (5, '3002', 'HAMBURGUER BOVINO CX 36 UN', 3001, 'CX', NULL, 2.16, 2.016, 0.0036, 1, 1),
  (6, '4001', 'FRANGO INTEIRO CONGELADO', 4001, 'KG', 'KG', 1.02, 1, 0.0015, 1, 1)
ON CONFLICT (sequencial_produto) DO NOTHING;
-- Boxes are sold and weighed by the box (the linguica's 5 kg and the 36 burgers of 60 g gross
-- are one package); the burger by the unit, 36 to the box of the same material. Invoices name
-- each product by its billing description.
UPDATE korva_ven.produto SET descricao_faturamento = descricao
 WHERE sequencial_produto BETWEEN 1 AND 6 AND descricao_faturamento IS NULL;
