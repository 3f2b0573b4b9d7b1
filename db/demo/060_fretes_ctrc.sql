-- Demo freight bills of company 1 in the current month, for the host's freight-bill screen.
INSERT INTO korva_pec.propriedade_rural (id_propriedade, propriedade, cidade, uf, cpf, inscricao) VALUES
  (1, 'Fazenda Santa Rita', 'Sidrolandia', 'MS', '123.456.789-09', '28.123.456-7')
ON CONFLICT (id_propriedade) DO NOTHING;

INSERT INTO korva_pec.frete_ctrc (sequencial_frete_ctrc, codigo_empresa, situacao, numero_ctrc, data_emissao,
  codigo_natureza_operacao, descricao_natureza, nome_remetente, end_remetente, cid_remetente, uf_remetente,
  cpf_cnpj_remetente, rg_insc_remetente, propriedade_rural_remetente, id_propriedade_remetente,
  nome_destinatario, endereco_destinatario, cidade_destinatario, uf_destinatario, cpf_cnpj_destinatario,
  rg_insc_destinatario, nome_consignatario, endereco_consignatario, cidade_consignatario, uf_consignatario,
  quempaga, peso_frete, valor_subtotal, valor_sec_cat, valor_despesas, valor_pedagio, valor_outros, valor_total,
  base_calculo, aliquota, valor_icms, qtde_volumes, especie, peso_fatura, m3_litros, total_fatura,
  nota_saida_transportada, observacao, razao_social_transportadora, endereco_transportadora,
  cidade_transportadora, cgc_transportadora, telefone_transportadora, nome_motorista, cnh_motorista,
  rg_motorista, cpf_motorista, fone_motorista, placa, placa_carreta, cidade_placa)
SELECT v.s, 1, v.sit, v.num, date_trunc('month', current_date)::date + v.dia,
  '5.353', 'Carne bovina resfriada', 'Korva Distribuidora de Alimentos Ltda', 'Avenida das Industrias, 1500',
  'Campo Grande', 'MS', '11.222.333/0001-81', '283456789', v.rural, CASE WHEN v.rural = 1 THEN 1 END,
  'Supermercado Bom Preco Ltda', 'Avenida Afonso Pena, 4500', 'Campo Grande', 'MS', '44.555.666/0001-20',
  '283000001', NULL, NULL, NULL, NULL,
  v.qp, 8200.5, 1850, 12.5, 40, 32.8, 0, 1935.3, 1935.3, 12, 232.24, 310, 'Caixas', 8000, 24.6, 98250.75,
  v.nf, E'Entregar na doca 3\r\nAgendar com o comprador', 'Transportes Pantanal Ltda', 'Rodovia BR-163, km 5',
  'Campo Grande', '55.666.777/0001-88', '(67) 3321-4455', 'Jose da Silva', '01234567890', '123456 SSP/MS',
  '111.222.333-96', '(67) 99911-2233', 'HRT4B21', 'HRT4B22', 'Campo Grande'
FROM (VALUES (1, 'P', 5101, 0, 0, 0, 90001), (2, 'P', 5102, 1, 1, 1, 90002), (3, 'I', 5100, 2, 0, 0, 90000))
  AS v(s, sit, num, dia, qp, rural, nf)
ON CONFLICT (sequencial_frete_ctrc) DO NOTHING;
SELECT setval('korva_pec.sq_frete_ctrc', greatest((SELECT max(sequencial_frete_ctrc) FROM korva_pec.frete_ctrc), 1)::bigint);
