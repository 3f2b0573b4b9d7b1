-- Volume data for benchmarks: at scale 1 (the default) 100,000 manifests, 2,000,000 orders with
-- three items each and the invoices of the invoiced loads, over four companies and three years.
-- Run with psql on a database that holds the schema only (its name must contain "bench"); it
-- replaces the rows of the tables it fills. A smaller or larger set: psql -v scale=0.1 ...
\set ON_ERROR_STOP 1
\if :{?scale}
\else
  \set scale 1
\endif
SET client_min_messages = warning;
SET synchronous_commit = off;
SET maintenance_work_mem = '512MB';
SET work_mem = '256MB';
SELECT set_config('korva_bench.escala', :'scale', false) \gset

DO $$
BEGIN
  IF current_database() NOT LIKE '%bench%' THEN
    RAISE EXCEPTION 'volume data goes only into a benchmark database (name containing "bench"), not into %',
      current_database();
  END IF;
END $$;

CREATE OR REPLACE FUNCTION pg_temp.escala(n numeric) RETURNS bigint LANGUAGE sql STABLE AS
$$ SELECT greatest(1, round(n * current_setting('korva_bench.escala')::numeric))::bigint $$;

TRUNCATE korva_ven.item_pedido, korva_ven.pedido, korva_ven.romaneio, korva_mat.nota_saida,
         korva_fin.cliente, korva_ven.entidade, korva_rh.funcionario, korva_ven.transportadora,
         korva_fro.equipamento, korva_ven.parametro_equipamento, korva_ven.setor_entrega,
         korva_fin.regiao_venda, korva_fin.setor_venda, korva_fin.representante, korva_ven.equipe_venda,
         korva_ven.categoria_pedido, korva_ven.produto, korva_fin.cidade, korva_ven.parametros,
         korva_fis.empresa, korva_pec.pesagem, korva_pec.categoria_pesagem;

-- Registries ---------------------------------------------------------------------------------
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, ramo_atividade, codigo_cidade, uf)
SELECT e, 'EMPRESA BENCH ' || e, 'BENCH ' || e, lpad(e::text, 14, '0'), CASE WHEN e = 2 THEN 'FRIG' ELSE 'DIST' END, 1, 'MS'
  FROM generate_series(1, 4) e;
INSERT INTO korva_ven.parametros (codigo_empresa, frete_padrao, sequencial_transportadora, utiliza_ordem_carregamento,
                                  filtro_digitacao_pedido, dias_maximo_entrega, versao_xml_nfe)
SELECT e, 0, e, e % 2, CASE WHEN e % 2 = 0 THEN 'R' ELSE 'E' END, 3, '4.00' FROM generate_series(1, 4) e;
INSERT INTO korva.config_korva (id_config, utiliza_liberacao_romaneio, ordem_carregamento_romaneio, forma_faturamento)
VALUES (1, 1, 1, 'R')
ON CONFLICT (id_config) DO UPDATE SET utiliza_liberacao_romaneio = 1, ordem_carregamento_romaneio = 1, forma_faturamento = 'R';

INSERT INTO korva_fin.cidade (codigo, descricao, uf, codigo_municipio_ibge)
SELECT c, 'CIDADE ' || c, 'MS', 5000000 + c FROM generate_series(1, 300) c;
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, operacao)
SELECT c, 'CATEGORIA ' || c, 1, CASE WHEN c = 4 THEN 'T' ELSE 'V' END FROM generate_series(1, 4) c;
INSERT INTO korva_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento) VALUES (1, 'EXPEDICAO', 1);
-- The commercial terms every order names (the order list requires them).
INSERT INTO korva_fin.indice (codigo_indice, descricao, cifra) VALUES (1, 'REAL', 'R$') ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_indice)
VALUES (1, 1, 'TABELA PADRAO', 1), (2, 2, 'TABELA MIX', 1) ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
VALUES (1, 1, 'A VISTA'), (2, 28, '28 DIAS') ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo)
VALUES (1, 'CARTEIRA', 'CA'), (2, 'COBRANCA', 'CO') ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida,
                               codigo_unidade_peso, peso_bruto, peso_liquido, volume, quantidade_caixa, quantidade_embalagem)
SELECT p, p::text, 'PRODUTO ' || p, p, CASE WHEN p % 3 = 0 THEN 'CX' ELSE 'KG' END, 'KG',
       1 + (p % 7) * 0.5, 1 + (p % 7) * 0.45, 0.001 * (1 + p % 5), 1, 1
  FROM generate_series(1, 500) p;

-- Entities: carriers 1-100, staff 1001-3000, representatives 5001-5100, clients 100001-...
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cgc, tipo_pessoa, codigo_cidade, uf, ativa)
SELECT i, 'TRANSPORTADORA ' || i, 'TRANSP ' || i, lpad((900000 + i)::text, 14, '0'), 'J', 1 + i % 300, 'MS', 1
  FROM generate_series(1, 100) i
UNION ALL
SELECT 1000 + i, 'FUNCIONARIO ' || i, NULL, lpad(i::text, 11, '0'), 'F', 1 + i % 300, 'MS', 1
  FROM generate_series(1, 2000) i
UNION ALL
SELECT 5000 + i, 'REPRESENTANTE ' || i, NULL, lpad((800000 + i)::text, 14, '0'), 'J', 1 + i % 300, 'MS', 1
  FROM generate_series(1, 100) i
UNION ALL
SELECT 100000 + i, 'CLIENTE ' || i, 'FANTASIA ' || i, lpad((1000000 + i)::text, 14, '0'), 'J', 1 + i % 300, 'MS', 1
  FROM generate_series(1, pg_temp.escala(20000)) i;

INSERT INTO korva_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, fantasia, cgc, uf,
                                      capacidade_carga, capacidade_m3)
SELECT i, i, 'TRANSPORTADORA ' || i, 'TRANSP ' || i, lpad((900000 + i)::text, 14, '0'), 'MS', 10000 + i * 100, 40 + i
  FROM generate_series(1, 100) i;
INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, marca, modelo, numero_placa, uf_placa, ativo_inativo,
                                   condicao_equipamento, capacidade_carga, capacidade_m3, codigo_empresa)
SELECT i, 'CAMINHAO ' || i, 'MARCA', 'MODELO', 'BEN-' || lpad(i::text, 4, '0'), 'MS', 'A',
       CASE WHEN i % 4 = 0 THEN 'T' ELSE 'P' END, 8000 + (i % 10) * 1000, 30 + i % 40, 1 + i % 4
  FROM generate_series(1, 400) i;
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, codigo_empresa, username, visualizar_pedidos,
                                  alterar_pedidos, permite_gerar_rom_tela_pedido)
SELECT i, 'FUNCIONARIO ' || i, 1000 + i, 1 + i % 4, CASE WHEN i = 1 THEN 'KORVA_APP' END, 1, 1, 1
  FROM generate_series(1, 2000) i;
INSERT INTO korva_ven.parametro_equipamento (codigo_equipamento, codigo_motorista, codigo_entregador)
SELECT i, 1 + (i * 3) % 2000, 1 + (i * 7) % 2000 FROM generate_series(1, 400) i;

INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade, composicao)
SELECT i, 'REPRESENTANTE ' || i, 5000 + i, 'S' FROM generate_series(1, 100) i;
INSERT INTO korva_fin.setor_venda (sequencial_setor_venda, nome, codigo_representante)
SELECT i, 'SETOR VENDA ' || i, i FROM generate_series(1, 10) i;
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, sequencial_setor_venda)
SELECT i, 'REGIAO ' || i, 1 + i % 10 FROM generate_series(1, 40) i;
INSERT INTO korva_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, codigo_empresa)
SELECT i, (i * 10)::text, 'EQUIPE ' || i, 1 + i % 4 FROM generate_series(1, 20) i;
INSERT INTO korva_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao)
SELECT i, 'S' || i, 'SETOR ENTREGA ' || i FROM generate_series(1, 60) i;

INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, tipo_pessoa, endereco,
                               numero, bairro, codigo_cidade, uf, id_setor_entrega, sequencial_regiao_venda,
                               codigo_representante)
SELECT i, 100000 + i, 'CLIENTE ' || i, 'FANTASIA ' || i, lpad((1000000 + i)::text, 14, '0'), 'J', 'RUA ' || (i % 997),
       (i % 2000)::text, 'BAIRRO ' || (i % 50), 1 + i % 300, 'MS', 1 + i % 60, 1 + i % 40, 1 + i % 100
  FROM generate_series(1, pg_temp.escala(20000)) i;

-- Manifests ----------------------------------------------------------------------------------
-- Spread over the last three years; 2 % cancelled, 1 % transshipment children of the manifest
-- before them; loads older than two days are released and invoiced.
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_transportadora,
                                tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, codigo_motorista,
                                codigo_entregador, sequencial_regiao_venda, id_setor_entrega, observacoes, frete,
                                codigo_modalidade_frete, liberado, expedido, sequencial_romaneio_mestre,
                                transbordo_carga, possui_romaneio_transbordo, situacao, data_cancelamento,
                                usuario_cancelamento, id_motivo_cancelamento)
SELECT r.n, 1 + r.n % 4, r.data, korva.trunc(r.data), 1 + r.n % 100,
       CASE WHEN r.n % 4 = 0 THEN 'TE' ELSE 'PR' END, 1 + r.n % 400, 'BEN ' || lpad((1 + r.n % 400)::text, 4, '0'), 'MS',
       1 + r.n % 2000, 1 + (r.n * 7) % 2000, 1 + r.n % 40, 1 + r.n % 60, 'CARGA ' || r.n, 'D', 0,
       CASE WHEN r.n % 50 = 7 THEN 0 WHEN r.data < localtimestamp - interval '2 days' OR r.n % 3 = 0 THEN 1 ELSE 0 END, 0,
       CASE WHEN r.n % 100 = 1 AND r.n > 1 THEN r.n - 1 END,
       CASE WHEN r.n % 100 = 1 AND r.n > 1 THEN 1 ELSE 0 END,
       CASE WHEN r.n % 100 = 0 THEN 1 ELSE 0 END,
       CASE WHEN r.n % 50 = 7 THEN 'C' ELSE 'A' END,
       CASE WHEN r.n % 50 = 7 THEN r.data + interval '3 hours' END,
       CASE WHEN r.n % 50 = 7 THEN 'KORVA_APP' END,
       CASE WHEN r.n % 50 = 7 THEN 1 END
  FROM (SELECT g AS n,
               korva.trunc(localtimestamp) - make_interval(days => (1095 * (pg_temp.escala(100000) - g)
                                                                    / pg_temp.escala(100000))::int)
               + make_interval(mins => (360 + (g * 37) % 720)::int) AS data
          FROM generate_series(1, pg_temp.escala(100000)) g) r;

-- Orders -------------------------------------------------------------------------------------
-- Nine in ten orders are loaded: order k goes onto manifest ((k - 1) mod manifests) + 1, skipping
-- cancelled manifests (their orders are cancelled and unloaded instead). Orders of released old
-- loads are invoiced. The rest is unloaded: mostly old cancelled or rejected orders, and the
-- open orders of the last days that wait for a manifest.
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, expedido,
                              usuario_digitacao, data_emissao, data_entrega, data_chegada, codigo_cliente,
                              codigo_representante, sequencial_categoria_pedido, sequencial_regiao_venda,
                              id_equipe_venda, codigo_modalidade_frete, tipo_frete, sequencial_romaneio,
                              ordem_carregamento, usuario_inclusao_romaneio, data_inclusao_romaneio,
                              sequencial_tabela_preco, sequencial_condicao_pagamento, id_especie_cobranca)
SELECT o.k, o.k, coalesce(r.codigo_empresa, 1 + o.k % 4),
       CASE WHEN r.sequencial_romaneio IS NULL AND o.carregado THEN 'C'
            WHEN r.sequencial_romaneio IS NOT NULL AND r.data < localtimestamp - interval '2 days' THEN 'F'
            WHEN r.sequencial_romaneio IS NOT NULL THEN 'A'
            WHEN o.k % 20 = 0 THEN 'A'
            WHEN o.k % 20 = 1 THEN 'E'
            WHEN o.k % 20 = 2 THEN 'R'
            ELSE 'C' END,
       1, CASE WHEN r.data < localtimestamp - interval '2 days' THEN 1 ELSE 0 END, 'KORVA_APP',
       coalesce(r.data - make_interval(days => (o.k % 4)::int),
                CASE WHEN o.k % 20 IN (0, 1) THEN korva.trunc(localtimestamp) - make_interval(days => (o.k % 5)::int)
                     ELSE korva.trunc(localtimestamp) - make_interval(days => (o.k % 1095)::int) END
                + interval '9 hours'),
       coalesce(korva.trunc(r.data), korva.trunc(localtimestamp) + make_interval(days => (o.k % 4)::int)),
       coalesce(r.data - make_interval(days => (o.k % 4)::int), korva.trunc(localtimestamp) - make_interval(days => (o.k % 5)::int)),
       1 + o.k % pg_temp.escala(20000), 1 + o.k % 100, 1 + o.k % 4, 1 + o.k % 40, 1 + o.k % 20, 0,
       CASE WHEN o.k % 3 = 0 THEN 'F' ELSE 'C' END,
       r.sequencial_romaneio,
       CASE WHEN r.sequencial_romaneio IS NOT NULL THEN 1 + (o.k - 1) / pg_temp.escala(100000) ELSE 0 END,
       CASE WHEN r.sequencial_romaneio IS NOT NULL THEN 'KORVA_APP' END,
       r.data, 1 + o.k % 2, 1 + o.k % 2, 1 + o.k % 2
  FROM (SELECT g AS k, g <= pg_temp.escala(1800000) AS carregado
          FROM generate_series(1, pg_temp.escala(2000000)) g) o
  LEFT JOIN korva_ven.romaneio r
         ON o.carregado
        AND r.sequencial_romaneio = (o.k - 1) % pg_temp.escala(100000) + 1
        AND r.situacao = 'A';

-- Three items per order.
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario,
                                   tipo_unidade_medida, expedido, peso_bruto)
SELECT (p.sequencial_pedido - 1) * 3 + j, p.sequencial_pedido, 1 + (p.sequencial_pedido * 7 + j * 131) % 500,
       5 + (p.sequencial_pedido + j) % 60,
       CASE WHEN p.expedido = 1 THEN 5.5 + (p.sequencial_pedido + j) % 60 ELSE 0 END,
       CASE WHEN p.expedido = 1 THEN 5 + (p.sequencial_pedido + j) % 60 ELSE 0 END,
       5 + (p.sequencial_pedido + j) % 60, 10 + (p.sequencial_pedido + j) % 90,
       CASE WHEN (p.sequencial_pedido * 7 + j * 131) % 3 = 2 THEN 'U' ELSE 'P' END, p.expedido, 1.5
  FROM korva_ven.pedido p CROSS JOIN generate_series(1, 3) j;

-- One issued invoice per invoiced order.
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, serie, data_emissao, situacao,
                                  sequencial_pedido, sequencial_romaneio, codigo_cliente, valor_total)
SELECT p.sequencial_pedido, p.codigo_empresa, p.sequencial_pedido, '1', p.data_emissao + interval '1 day', 'I',
       p.sequencial_pedido, p.sequencial_romaneio, p.codigo_cliente, 1000
  FROM korva_ven.pedido p
 WHERE p.situacao = 'F';

SELECT setval('korva_ven.sq_romaneio', (SELECT max(sequencial_romaneio) FROM korva_ven.romaneio)::bigint),
       setval('korva_ven.sq_pedido', (SELECT max(sequencial_pedido) FROM korva_ven.pedido)::bigint),
       setval('korva_ven.sq_item_pedido', (SELECT max(sequencial_item_pedido) FROM korva_ven.item_pedido)::bigint),
       setval('korva_mat.sq_nota_saida', (SELECT max(sequencial_nota_saida) FROM korva_mat.nota_saida)::bigint);

ANALYZE;
