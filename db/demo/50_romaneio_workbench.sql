-- Demo data of the manifest workbench's own tables: an export warehouse, the transport
-- operation types of the freight-bill integration, a freight-bill order of a carrier and the
-- traceability state of a manifest. Re-running the file leaves existing rows as they are.
SET client_min_messages = warning;

INSERT INTO korva_ven.armazem_exportacao (id_armazem_exportacao, nome) VALUES
  (1, 'ARMAZEM PORTO DE PARANAGUA'), (2, 'ARMAZEM PORTO DE SANTOS')
ON CONFLICT DO NOTHING;

INSERT INTO korva_ven.tipo_operacao_transp (id_tipo_operacao_transp, codigo_integracao_multicte, descricao) VALUES
  (1, '01', 'VENDA'), (2, '02', 'TRANSFERENCIA')
ON CONFLICT DO NOTHING;

-- An open freight-bill order issued by the first carrier, with balance left.
INSERT INTO korva_fis.cte_pedido (id_cte_pedido, id_emitente, situacao, valor_total, valor_utilizado)
SELECT 1, t.id_entidade, 'A', 5000, 1200 FROM korva_ven.transportadora t WHERE t.sequencial_transportadora = 1
ON CONFLICT DO NOTHING;

-- The released manifest waits for its traceability sending.
INSERT INTO korva_ven.safetrace (sequencial_romaneio, situacao)
SELECT 2, 'P' WHERE EXISTS (SELECT 1 FROM korva_ven.romaneio WHERE sequencial_romaneio = 2)
ON CONFLICT DO NOTHING;
