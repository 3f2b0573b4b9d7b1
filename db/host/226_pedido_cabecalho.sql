-- Order header: the registers the header fields and their checks read (client credit and
-- discount flags, client-representative links, regions and teams of representatives, price
-- tables of clients and representatives, conditions per credit situation, categories per
-- representative, client and company, ICMS groups, the replicated credit history) and the
-- host's stored code the header calls (credit figures, due dates, the history refresh and
-- the commercial discount agreement).
SET client_min_messages = warning;

ALTER TABLE korva_fin.cliente
  ADD COLUMN IF NOT EXISTS limite_pedido numeric,
  ADD COLUMN IF NOT EXISTS limite_credito numeric,
  ADD COLUMN IF NOT EXISTS bloqueio_limite numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_limite_pedido varchar(1),
  ADD COLUMN IF NOT EXISTS ignorar_limite_credito_matriz numeric,
  ADD COLUMN IF NOT EXISTS forma_analise_credito numeric,
  ADD COLUMN IF NOT EXISTS permitir_desconto_especial numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS suframa varchar(20),
  ADD COLUMN IF NOT EXISTS data_validade_suframa timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_modalidade_frete numeric,
  ADD COLUMN IF NOT EXISTS cobrar_frete_venda numeric DEFAULT 0;
-- The chain of a client: its branches by the head office's tax number, the head office by its own.
CREATE INDEX IF NOT EXISTS cliente_cgc_matriz_ix ON korva_fin.cliente (cgc_matriz);
CREATE INDEX IF NOT EXISTS cliente_cgc_texto_ix ON korva_fin.cliente (cgc);
CREATE INDEX IF NOT EXISTS cliente_entidade_ix ON korva_fin.cliente (id_entidade);

ALTER TABLE korva_fin.representante
  ADD COLUMN IF NOT EXISTS nome_fantasia varchar(60),
  ADD COLUMN IF NOT EXISTS tipo_agente varchar(1),
  ADD COLUMN IF NOT EXISTS venda_padrao numeric,
  ADD COLUMN IF NOT EXISTS desconto_promocional numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_concedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_especial numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS representante_entidade_ix ON korva_fin.representante (id_entidade);

-- A link is current while both exclusion columns are null.
CREATE TABLE IF NOT EXISTS korva_fin.cliente_representante (
  codigo_cliente numeric NOT NULL,
  codigo_representante numeric NOT NULL
);
ALTER TABLE korva_fin.cliente_representante
  ADD COLUMN IF NOT EXISTS data_exclusao timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_exclusao varchar(63);
CREATE INDEX IF NOT EXISTS cliente_representante_ix ON korva_fin.cliente_representante (codigo_cliente, codigo_representante);
CREATE INDEX IF NOT EXISTS cliente_representante_rep_ix ON korva_fin.cliente_representante (codigo_representante);

CREATE TABLE IF NOT EXISTS korva_fin.regiao_representante (
  codigo_representante numeric NOT NULL,
  sequencial_regiao_venda numeric NOT NULL,
  PRIMARY KEY (codigo_representante, sequencial_regiao_venda)
);
CREATE TABLE IF NOT EXISTS korva_ven.equipe_venda_membro (
  id_equipe_venda numeric NOT NULL,
  codigo_representante numeric NOT NULL,
  PRIMARY KEY (id_equipe_venda, codigo_representante)
);
CREATE INDEX IF NOT EXISTS equipe_venda_membro_rep_ix ON korva_ven.equipe_venda_membro (codigo_representante);
CREATE INDEX IF NOT EXISTS equipe_venda_usuario_user_ix ON korva_ven.equipe_venda_usuario (username);
CREATE INDEX IF NOT EXISTS regiao_usuario_regiao_ix ON korva_fin.regiao_usuario (sequencial_regiao_venda);

-- Price tables of a client (PADRAO 1: the default one) and of a representative; a table's
-- occurrences ('B' blocked) by date.
ALTER TABLE korva_ven.tabela_preco ADD COLUMN IF NOT EXISTS cancelado numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS tabela_preco_numero_ix ON korva_ven.tabela_preco (numero_tabela, codigo_empresa);
CREATE TABLE IF NOT EXISTS korva_fin.cliente_tabela_preco (
  codigo_cliente numeric NOT NULL,
  sequencial_tabela_preco numeric NOT NULL
);
ALTER TABLE korva_fin.cliente_tabela_preco ADD COLUMN IF NOT EXISTS padrao numeric;
CREATE INDEX IF NOT EXISTS cliente_tabela_preco_ix ON korva_fin.cliente_tabela_preco (codigo_cliente);
CREATE TABLE IF NOT EXISTS korva_ven.tabela_preco_representante (
  codigo_representante numeric NOT NULL,
  sequencial_tabela_preco numeric NOT NULL
);
CREATE INDEX IF NOT EXISTS tabela_preco_representante_ix ON korva_ven.tabela_preco_representante (codigo_representante);
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_ocorrencia_tabela_preco;
CREATE TABLE IF NOT EXISTS korva_ven.ocorrencia_tabela_preco (
  id_ocorrencia_tabela_preco numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_ocorrencia_tabela_preco'),
  sequencial_tabela_preco numeric NOT NULL,
  data timestamp(0) NOT NULL,
  situacao varchar(1)
);
CREATE INDEX IF NOT EXISTS ocorrencia_tabela_preco_ix ON korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data);

-- Payment conditions: instalments, conditions allowed per credit situation (optionally per
-- company; PRINCIPAL 1 the main one), conditions of 'CA' tables, item prices of 'CO' tables.
CREATE TABLE IF NOT EXISTS korva_ven.parcela_condicao (
  sequencial_condicao_pagamento numeric NOT NULL,
  numero_parcela numeric NOT NULL,
  dias numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (sequencial_condicao_pagamento, numero_parcela)
);
CREATE TABLE IF NOT EXISTS korva_fin.condicao_situacao (
  sequencial_situacao_cliente numeric NOT NULL,
  sequencial_condicao_pagamento numeric NOT NULL
);
ALTER TABLE korva_fin.condicao_situacao
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS principal numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS condicao_situacao_ix ON korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento);
CREATE INDEX IF NOT EXISTS condicao_pagamento_codigo_ix ON korva_ven.condicao_pagamento (codigo_condicao_pagamento);
CREATE TABLE IF NOT EXISTS korva_ven.tabela_preco_condicao (
  sequencial_tabela_preco numeric NOT NULL,
  sequencial_condicao_pagamento numeric NOT NULL,
  PRIMARY KEY (sequencial_tabela_preco, sequencial_condicao_pagamento)
);
CREATE TABLE IF NOT EXISTS korva_ven.item_preco (
  sequencial_tabela_preco numeric NOT NULL,
  sequencial_produto numeric NOT NULL
);
ALTER TABLE korva_ven.item_preco
  ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento numeric,
  ADD COLUMN IF NOT EXISTS preco numeric;
CREATE INDEX IF NOT EXISTS item_preco_tabela_condicao_ix ON korva_ven.item_preco (sequencial_tabela_preco, sequencial_condicao_pagamento);
-- The client's default charge kind (PADRAO 1).
ALTER TABLE korva_fin.especie_cobranca_cliente ADD COLUMN IF NOT EXISTS padrao numeric DEFAULT 0;
CREATE INDEX IF NOT EXISTS especie_cobranca_repres_rep_ix ON korva_fin.especie_cobranca_repres (codigo_representante);

-- Categories: the default of the register, the company rule, the switches of the detail's
-- panels, and their links to representatives, clients ("default" 1: the default link) and companies.
ALTER TABLE korva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS categoria_default numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permissao_empresa numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS faturamento_produto_falta numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sub_operacao varchar(5),
  ADD COLUMN IF NOT EXISTS utiliza_numeracao_nf_reservada numeric DEFAULT 0;
CREATE TABLE IF NOT EXISTS korva_ven.categoria_pedido_representante (
  sequencial_categoria_pedido numeric NOT NULL,
  codigo_representante numeric NOT NULL,
  "default" numeric DEFAULT 0,
  PRIMARY KEY (codigo_representante, sequencial_categoria_pedido)
);
CREATE TABLE IF NOT EXISTS korva_ven.categoria_pedido_cliente (
  sequencial_categoria_pedido numeric NOT NULL,
  codigo_cliente numeric NOT NULL,
  "default" numeric DEFAULT 0,
  PRIMARY KEY (codigo_cliente, sequencial_categoria_pedido)
);
CREATE TABLE IF NOT EXISTS korva_ven.categoria_pedido_empresa (
  sequencial_categoria_pedido numeric NOT NULL,
  codigo_empresa numeric NOT NULL,
  PRIMARY KEY (sequencial_categoria_pedido, codigo_empresa)
);

-- ICMS groups of products, with one row per group, destination, category and product.
ALTER TABLE korva_ven.produto ADD COLUMN IF NOT EXISTS sequencial_grupo_icms numeric;
CREATE TABLE IF NOT EXISTS korva_ven.grupo_icms (
  sequencial_grupo_icms numeric PRIMARY KEY,
  codigo_grupo_icms varchar(10),
  descricao varchar(60)
);
CREATE TABLE IF NOT EXISTS korva_ven.item_grupo_icms (
  sequencial_grupo_icms numeric NOT NULL,
  destino varchar(2) NOT NULL,
  sequencial_categoria_pedido numeric NOT NULL,
  sequencial_produto numeric NOT NULL
);
ALTER TABLE korva_ven.item_grupo_icms ADD COLUMN IF NOT EXISTS desconto_suframa numeric;
CREATE INDEX IF NOT EXISTS item_grupo_icms_ix
  ON korva_ven.item_grupo_icms (sequencial_grupo_icms, destino, sequencial_categoria_pedido, sequencial_produto);
CREATE INDEX IF NOT EXISTS item_grupo_icms_categoria_ix ON korva_ven.item_grupo_icms (sequencial_categoria_pedido, destino);
ALTER TABLE korva_mat.estado ADD COLUMN IF NOT EXISTS codigo_regiao_uf varchar(2);
UPDATE korva_mat.estado SET codigo_regiao_uf = uf WHERE codigo_regiao_uf IS NULL;

-- A client's orders of one issue day (the per-day limit) and of one delivery time (the
-- same-day warning).
CREATE INDEX IF NOT EXISTS pedido_cliente_emissao_ix ON korva_ven.pedido (codigo_cliente, data_emissao);
CREATE INDEX IF NOT EXISTS pedido_cliente_entrega_ix ON korva_ven.pedido (codigo_cliente, data_entrega)
  WHERE sequencial_romaneio IS NULL;

-- The replicated credit history of a client (one row per refresh).
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_historico_limite_credito_rpl;
CREATE TABLE IF NOT EXISTS korva_ven.historico_limite_credito_rpl (
  id_historico_limite_credito numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_historico_limite_credito_rpl'),
  codigo_cliente numeric NOT NULL,
  data_atualizacao timestamp(0) NOT NULL,
  valor_credito_total numeric,
  valor_debito_total numeric,
  valor_debito_financeiro numeric,
  valor_debito_pedidos_pendentes numeric,
  valor_disponivel numeric,
  observacao_atualizacao varchar(200),
  situacao_atualizacao numeric
);
CREATE INDEX IF NOT EXISTS historico_limite_credito_rpl_ix
  ON korva_ven.historico_limite_credito_rpl (codigo_cliente, data_atualizacao DESC, id_historico_limite_credito DESC);

-- Analysis providers (FORMA_ANALISE_CREDITO 2: an outside provider) and who may request credit.
CREATE TABLE IF NOT EXISTS korva_fin.tipo_analise_credito (
  id_tipo_analise_credito numeric PRIMARY KEY,
  descricao varchar(60),
  supplier_logotipo bytea
);
CREATE TABLE IF NOT EXISTS korva_ven.permissao_analise_credito (
  usuario varchar(63) NOT NULL,
  solicitar_credito numeric DEFAULT 0
);

-- Commercial discount agreements: the row that names the most of (representative, client,
-- charge kind, condition) wins; a null column matches any value.
CREATE TABLE IF NOT EXISTS korva_ven.condicao_desconto (
  id_condicao_desconto numeric PRIMARY KEY,
  codigo_empresa numeric NOT NULL,
  codigo_representante numeric,
  codigo_cliente numeric,
  id_especie_cobranca numeric,
  sequencial_condicao_pagamento numeric,
  desconto_promocional numeric DEFAULT 0,
  desconto_especial numeric DEFAULT 0,
  desconto_financeiro numeric DEFAULT 0,
  desconto_promocional_ate numeric DEFAULT 0,
  desconto_especial_ate numeric DEFAULT 0,
  desconto_financeiro_ate numeric DEFAULT 0
);
CREATE INDEX IF NOT EXISTS condicao_desconto_empresa_ix ON korva_ven.condicao_desconto (codigo_empresa);

REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON
  korva_fin.cliente_representante, korva_fin.regiao_representante, korva_ven.equipe_venda_membro,
  korva_fin.cliente_tabela_preco, korva_ven.tabela_preco_representante, korva_ven.ocorrencia_tabela_preco,
  korva_ven.parcela_condicao, korva_fin.condicao_situacao, korva_ven.tabela_preco_condicao, korva_ven.item_preco,
  korva_ven.categoria_pedido_representante, korva_ven.categoria_pedido_cliente, korva_ven.categoria_pedido_empresa,
  korva_ven.grupo_icms, korva_ven.item_grupo_icms, korva_fin.tipo_analise_credito,
  korva_ven.permissao_analise_credito, korva_ven.condicao_desconto FROM korva_user;
GRANT SELECT ON
  korva_fin.cliente_representante, korva_fin.regiao_representante, korva_ven.equipe_venda_membro,
  korva_fin.cliente_tabela_preco, korva_ven.tabela_preco_representante, korva_ven.ocorrencia_tabela_preco,
  korva_ven.parcela_condicao, korva_fin.condicao_situacao, korva_ven.tabela_preco_condicao, korva_ven.item_preco,
  korva_ven.categoria_pedido_representante, korva_ven.categoria_pedido_cliente, korva_ven.categoria_pedido_empresa,
  korva_ven.grupo_icms, korva_ven.item_grupo_icms, korva_fin.tipo_analise_credito,
  korva_ven.permissao_analise_credito, korva_ven.condicao_desconto, korva_ven.historico_limite_credito_rpl TO korva_user;

-- Host stored code (minimal documented formulas).

-- Credit limit of a client: its registered limit, 0 when none.
CREATE OR REPLACE FUNCTION korva_fin.pkg_cliente_limite_credito(p_codigo_cliente numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT c.limite_credito FROM korva_fin.cliente c WHERE c.codigo_cliente = p_codigo_cliente), 0)
$$;

-- Financial debit of a client: the value of its receivables not settled yet.
CREATE OR REPLACE FUNCTION korva_fin.pkg_cliente_valor_debito(p_codigo_cliente numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(coalesce(t.valor, 0)), 0) FROM korva_fin.titulo_receber t
   WHERE t.codigo_cliente = p_codigo_cliente AND t.data_baixa IS NULL
$$;

-- Value of a client's pending orders: its orders being typed or approved ('E', 'A'), their
-- items at quantity times unit price rounded to 2 decimals each. The two further arguments
-- (an order and a company to leave out; 0 for none) are honoured.
CREATE OR REPLACE FUNCTION korva_fin.pkg_cliente_pedidos_pendentes(p_codigo_cliente numeric, p_pedido numeric,
                                                                   p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(round(coalesce(i.quantidade, 0) * coalesce(i.valor_unitario, 0), 2)), 0)
    FROM korva_ven.pedido p
    JOIN korva_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido
   WHERE p.codigo_cliente = p_codigo_cliente AND p.situacao IN ('E', 'A')
     AND p.sequencial_pedido <> coalesce(p_pedido, 0) AND p.codigo_empresa <> coalesce(p_empresa, 0)
$$;

-- Due dates of an order's instalments: the delivery date plus each instalment's days, as
-- "dd/mm/yyyy" joined by " - " in instalment order; empty without a date or instalments.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_vencimento_titulos(p_data_entrega timestamp, p_condicao numeric,
                                                                   p_empresa numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT coalesce(string_agg(to_char(p_data_entrega + make_interval(days => pc.dias::int), 'DD/MM/YYYY'), ' - '
                             ORDER BY pc.numero_parcela), '')
    FROM korva_ven.parcela_condicao pc
   WHERE pc.sequencial_condicao_pagamento = p_condicao AND p_data_entrega IS NOT NULL
$$;

-- Refresh of a client's replicated credit history: writes one history row with the live
-- figures (credit limit, financial debit, pending orders, what is available) and answers
-- P_ATUALIZOU 1. The caller commits.
CREATE OR REPLACE FUNCTION korva_ven.atualiza_hist_credito_cliente(p_codigo_cliente numeric, p_atualizou numeric,
                                                                   p_empresa_local numeric) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_credito numeric := korva_fin.pkg_cliente_limite_credito(p_codigo_cliente);
  v_debito numeric := korva_fin.pkg_cliente_valor_debito(p_codigo_cliente);
  v_pendentes numeric := korva_fin.pkg_cliente_pedidos_pendentes(p_codigo_cliente, 0, 0);
BEGIN
  IF NOT EXISTS (SELECT 1 FROM korva_fin.cliente c WHERE c.codigo_cliente = p_codigo_cliente) THEN
    RETURN coalesce(p_atualizou, 0);
  END IF;
  INSERT INTO korva_ven.historico_limite_credito_rpl (codigo_cliente, data_atualizacao, valor_credito_total,
    valor_debito_total, valor_debito_financeiro, valor_debito_pedidos_pendentes, valor_disponivel,
    observacao_atualizacao, situacao_atualizacao)
  VALUES (p_codigo_cliente, korva.sysdate(), v_credito, v_debito + v_pendentes, v_debito, v_pendentes,
          v_credito - v_debito - v_pendentes, concat('ATUALIZADO EM ', to_char(korva.sysdate(), 'DD/MM/YYYY HH24:MI')), 1);
  RETURN 1;
END;
$$;
GRANT EXECUTE ON FUNCTION korva_ven.atualiza_hist_credito_cliente(numeric, numeric, numeric) TO korva_user;
GRANT INSERT ON korva_ven.historico_limite_credito_rpl TO korva_user;
GRANT USAGE ON SEQUENCE korva_ven.sq_historico_limite_credito_rpl TO korva_user;

-- The discount agreement that applies to an order's company, representative, client, charge
-- kind and condition (see korva_ven.condicao_desconto); one function per figure.
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_acordo(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS korva_ven.condicao_desconto
LANGUAGE sql STABLE AS $$
  SELECT d.* FROM korva_ven.condicao_desconto d
   WHERE d.codigo_empresa = p_empresa
     AND (d.codigo_representante IS NULL OR d.codigo_representante = p_representante)
     AND (d.codigo_cliente IS NULL OR d.codigo_cliente = p_cliente)
     AND (d.id_especie_cobranca IS NULL OR d.id_especie_cobranca = p_especie)
     AND (d.sequencial_condicao_pagamento IS NULL OR d.sequencial_condicao_pagamento = p_condicao)
   ORDER BY (d.codigo_representante IS NOT NULL)::int + (d.codigo_cliente IS NOT NULL)::int
          + (d.id_especie_cobranca IS NOT NULL)::int + (d.sequencial_condicao_pagamento IS NOT NULL)::int DESC,
            d.id_condicao_desconto
   LIMIT 1
$$;
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_desconto_promocional(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((korva_ven.pkg_condicao_desconto_acordo(p_empresa, p_representante, p_cliente, p_especie, p_condicao)).desconto_promocional, 0)
$$;
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_desconto_especial(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((korva_ven.pkg_condicao_desconto_acordo(p_empresa, p_representante, p_cliente, p_especie, p_condicao)).desconto_especial, 0)
$$;
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_desconto_financeiro(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((korva_ven.pkg_condicao_desconto_acordo(p_empresa, p_representante, p_cliente, p_especie, p_condicao)).desconto_financeiro, 0)
$$;
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_desconto_promocional_ate(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((korva_ven.pkg_condicao_desconto_acordo(p_empresa, p_representante, p_cliente, p_especie, p_condicao)).desconto_promocional_ate, 0)
$$;
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_desconto_especial_ate(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((korva_ven.pkg_condicao_desconto_acordo(p_empresa, p_representante, p_cliente, p_especie, p_condicao)).desconto_especial_ate, 0)
$$;
CREATE OR REPLACE FUNCTION korva_ven.pkg_condicao_desconto_desconto_financeiro_ate(p_empresa numeric, p_representante numeric,
  p_cliente numeric, p_especie numeric, p_condicao numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((korva_ven.pkg_condicao_desconto_acordo(p_empresa, p_representante, p_cliente, p_especie, p_condicao)).desconto_financeiro_ate, 0)
$$;

-- Commercial sections of a client (the header asks for one before a price table).
CREATE TABLE IF NOT EXISTS korva_ven.secao_comercial_cliente (
  id_secao_comercial numeric NOT NULL,
  codigo_cliente numeric NOT NULL,
  PRIMARY KEY (codigo_cliente, id_secao_comercial)
);
-- Price table types 'CA', 'CO' and 'UN' take two letters.
ALTER TABLE korva_ven.tabela_preco ALTER COLUMN tipo_preco TYPE varchar(2);
