-- Sales orders and their items, with the products the items refer to.
SET client_min_messages = warning;

-- Order situation (SITUACAO): 'E' in entry, 'A' approved, 'F' invoiced, 'R' rejected, 'C' cancelled.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_pedido;
CREATE TABLE IF NOT EXISTS korva_ven.pedido (
  sequencial_pedido numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_pedido')
);
ALTER TABLE korva_ven.pedido
  ADD COLUMN IF NOT EXISTS numero_pedido numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric,
  ADD COLUMN IF NOT EXISTS situacao varchar(1) DEFAULT 'E',
  ADD COLUMN IF NOT EXISTS fechado numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS expedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS reentrega numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pedido_plataforma numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS situacao_sintegra varchar(1),
  -- taxpayer-registry state of the customer and of the remittance customer ('H' enabled, 'B' blocked ...)
  ADD COLUMN IF NOT EXISTS situacao_sefaz_expedicao varchar(1),
  ADD COLUMN IF NOT EXISTS situacao_sefaz_remessa varchar(1),
  ADD COLUMN IF NOT EXISTS usuario_digitacao varchar(63),
  ADD COLUMN IF NOT EXISTS data_emissao timestamp(0),
  ADD COLUMN IF NOT EXISTS data_entrega timestamp(0),
  ADD COLUMN IF NOT EXISTS data_embarque timestamp(0),
  ADD COLUMN IF NOT EXISTS data_chegada timestamp(0),
  ADD COLUMN IF NOT EXISTS preferencia_faturamento timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_cliente numeric,
  ADD COLUMN IF NOT EXISTS codigo_representante numeric,
  ADD COLUMN IF NOT EXISTS id_especie_cobranca numeric,
  ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido numeric,
  ADD COLUMN IF NOT EXISTS sequencial_tabela_preco numeric,
  ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento numeric,
  ADD COLUMN IF NOT EXISTS sequencial_local_entrega numeric,
  ADD COLUMN IF NOT EXISTS sequencial_regiao_venda numeric,
  ADD COLUMN IF NOT EXISTS id_equipe_venda numeric,
  ADD COLUMN IF NOT EXISTS codigo_modalidade_frete numeric,
  ADD COLUMN IF NOT EXISTS tipo_frete varchar(1),
  ADD COLUMN IF NOT EXISTS desconto_promocional numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_concedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_especial numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS observacao varchar(4000),
  ADD COLUMN IF NOT EXISTS observacao_nota varchar(4000),
  -- the manifest link, written by the manifest screens and the sales package
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio_anterior numeric,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio_antecipado numeric,
  ADD COLUMN IF NOT EXISTS ordem_carregamento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS usuario_inclusao_romaneio varchar(63),
  ADD COLUMN IF NOT EXISTS data_inclusao_romaneio timestamp(0),
  ADD COLUMN IF NOT EXISTS local_expedicao varchar(1);

-- Orders of a manifest (load lists, totals, the "has orders" checks).
CREATE INDEX IF NOT EXISTS pedido_romaneio_ix ON korva_ven.pedido (sequencial_romaneio, ordem_carregamento);
-- Order lists of a company by emission period.
CREATE INDEX IF NOT EXISTS pedido_empresa_emissao_ix ON korva_ven.pedido (codigo_empresa, data_emissao);
CREATE INDEX IF NOT EXISTS pedido_empresa_numero_ix ON korva_ven.pedido (codigo_empresa, numero_pedido);
CREATE INDEX IF NOT EXISTS pedido_cliente_ix ON korva_ven.pedido (codigo_cliente, codigo_empresa);
-- Orders still without a manifest (planning and load-assembly lists): a small part of the table.
CREATE INDEX IF NOT EXISTS pedido_sem_romaneio_ix ON korva_ven.pedido (codigo_empresa, data_entrega)
  WHERE sequencial_romaneio IS NULL;
-- The same orders, not cancelled, in key order: the add-order dialogs read their lists a page
-- at a time from a key on (the key first: the rows lie in key order on disk, which the planner
-- sees only through the leading column).
CREATE INDEX IF NOT EXISTS pedido_sem_romaneio_chave_ix ON korva_ven.pedido (sequencial_pedido, codigo_empresa)
  WHERE sequencial_romaneio IS NULL AND situacao <> 'C';

CREATE TABLE IF NOT EXISTS korva_ven.produto (
  sequencial_produto numeric PRIMARY KEY
);
ALTER TABLE korva_ven.produto
  ADD COLUMN IF NOT EXISTS codigo_produto varchar(20),
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_material numeric,
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(6),
  ADD COLUMN IF NOT EXISTS codigo_unidade_peso varchar(6),
  ADD COLUMN IF NOT EXISTS peso_bruto numeric,
  ADD COLUMN IF NOT EXISTS peso_liquido numeric,
  ADD COLUMN IF NOT EXISTS volume numeric,
  ADD COLUMN IF NOT EXISTS quantidade_caixa numeric DEFAULT 1,
  ADD COLUMN IF NOT EXISTS quantidade_embalagem numeric DEFAULT 1,
  ADD COLUMN IF NOT EXISTS ativo numeric DEFAULT 1;
CREATE INDEX IF NOT EXISTS produto_material_ix ON korva_ven.produto (codigo_material, quantidade_caixa);

-- Unit kind of an item (TIPO_UNIDADE_MEDIDA): 'U' units, 'P' weight. ROTULO 'CANCELADO' marks a
-- cancelled item. MODO_EMBARQUE 'L': shipped loose.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_item_pedido;
CREATE TABLE IF NOT EXISTS korva_ven.item_pedido (
  sequencial_item_pedido numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_item_pedido')
);
ALTER TABLE korva_ven.item_pedido
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS sequencial_produto numeric,
  ADD COLUMN IF NOT EXISTS quantidade numeric,
  ADD COLUMN IF NOT EXISTS quantidade_peso numeric,
  ADD COLUMN IF NOT EXISTS quantidade_expedido numeric,
  ADD COLUMN IF NOT EXISTS quantidade_faturar numeric,
  ADD COLUMN IF NOT EXISTS valor_unitario numeric,
  ADD COLUMN IF NOT EXISTS desconto numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_unidade_medida varchar(1),
  ADD COLUMN IF NOT EXISTS expedido numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS modo_embarque varchar(1),
  ADD COLUMN IF NOT EXISTS peso_medio_estoque numeric,
  ADD COLUMN IF NOT EXISTS peso_bruto numeric,
  ADD COLUMN IF NOT EXISTS rotulo varchar(30);
-- An order's items with the columns its lists sum (value, weight, counts, label), so that the
-- per-order sums of the order lists read the index alone.
CREATE INDEX IF NOT EXISTS item_pedido_pedido_cobertura_ix ON korva_ven.item_pedido (sequencial_pedido)
  INCLUDE (rotulo, sequencial_produto, quantidade, quantidade_peso, quantidade_expedido, quantidade_faturar,
           valor_unitario, tipo_unidade_medida, expedido, peso_medio_estoque, peso_bruto, modo_embarque,
           sequencial_item_pedido);
DROP INDEX IF EXISTS korva_ven.item_pedido_pedido_rotulo_ix;

-- Databases made by an earlier version kept sums of each order's items in a table of their own,
-- by triggers on the items and products; the lists read the items themselves now.
DROP TRIGGER IF EXISTS item_pedido_soma_ins ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS item_pedido_soma_upd ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS item_pedido_soma_del ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS item_pedido_soma_trunc ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS produto_soma_itens ON korva_ven.produto;
DROP TRIGGER IF EXISTS produto_soma_itens_upd ON korva_ven.produto;
DROP VIEW IF EXISTS korva_ven.pedido_itens_somas;
DROP VIEW IF EXISTS korva_ven.pedido_itens_somas_calculadas;
DROP FUNCTION IF EXISTS korva_ven.item_pedido_soma_trg();
DROP FUNCTION IF EXISTS korva_ven.item_pedido_soma_limpa_trg();
DROP FUNCTION IF EXISTS korva_ven.produto_soma_itens_trg();
DROP FUNCTION IF EXISTS korva_ven.pedido_soma_itens_aplica_cursor(refcursor, boolean);
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
            WHERE p.pronamespace = 'korva_ven'::regnamespace
              AND p.proname IN ('pedido_soma_itens_aplica', 'item_pedido_parcelas') LOOP
    EXECUTE format('DROP FUNCTION %s', f);
  END LOOP;
END $$;
DROP TABLE IF EXISTS korva_ven.pedido_soma_itens;
DROP INDEX IF EXISTS korva_ven.item_pedido_produto_ix;
