-- What the order detail shows when it opens: the reasons of sales returns and, on the return
-- bulletins, the reason and the user who recorded it (the re-delivery history).
CREATE TABLE IF NOT EXISTS korva_ven.motivo_devolucao_venda (
  codigo_motivo_devolucao numeric PRIMARY KEY
);
ALTER TABLE korva_ven.motivo_devolucao_venda ADD COLUMN IF NOT EXISTS descricao varchar(100);

ALTER TABLE korva_ven.boletim_ocorrencia_dev
  ADD COLUMN IF NOT EXISTS codigo_motivo_devolucao numeric,
  ADD COLUMN IF NOT EXISTS usuario varchar(63);

GRANT SELECT ON korva_ven.motivo_devolucao_venda TO korva_user;

-- The price table of each item (installations that sell one order over several tables).
ALTER TABLE korva_ven.item_pedido ADD COLUMN IF NOT EXISTS sequencial_tabela_preco numeric;
