-- Loading dialogs of order entry: the commission types that mark a representative's orders
-- as Marchant orders (composition 'R'), and the cost object of an order category and of the
-- manifest built from its orders.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_fin.tipo_comissao (
  id_tipo_comissao numeric PRIMARY KEY
);
ALTER TABLE korva_fin.tipo_comissao
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS composicao varchar(1);
GRANT SELECT ON korva_fin.tipo_comissao TO korva_user;

ALTER TABLE korva_ven.categoria_pedido ADD COLUMN IF NOT EXISTS codigo_objeto_custo numeric;
ALTER TABLE korva_ven.romaneio ADD COLUMN IF NOT EXISTS codigo_objeto_custo numeric;

-- A representative's orders waiting for a manifest, by issue date (the Marchant counts).
CREATE INDEX IF NOT EXISTS pedido_representante_livre_ix ON korva_ven.pedido (codigo_representante, data_emissao)
  WHERE sequencial_romaneio IS NULL;
-- The customers of an entity (a Marchant representative buying as a customer).
CREATE INDEX IF NOT EXISTS cliente_entidade_ix ON korva_fin.cliente (id_entidade);
