-- The approval lists read a page at a time in their order: the credit-limit requests of a
-- period by date then key, and the price releases of a company sorted by client (the entity's
-- trade name, also the order of the representative's column).
CREATE INDEX IF NOT EXISTS limite_solicitacao_data_id_ix ON korva_fin.limite_solicitacao (data, id_limite_solicitacao);
CREATE INDEX IF NOT EXISTS entidade_fantasia_ix ON korva_ven.entidade (fantasia);
DROP INDEX IF EXISTS korva_fin.limite_solicitacao_data_ix;   -- served by the one above
