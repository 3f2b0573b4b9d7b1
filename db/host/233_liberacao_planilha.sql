-- Our own server routine: the release spreadsheet's save of one product. It updates the
-- releases of the same company, client, representative, table, condition (none matching 0) and
-- product whose validity holds both dates, or inserts one when none matched. Two spreadsheets
-- saving the same product and header at once would both find nothing and insert twice: the
-- save holds a transaction lock on that key first, so the second waits and then updates the
-- release the first one wrote.
SET client_min_messages = warning;

CREATE OR REPLACE FUNCTION korva_ven.liberacao_preco_planilha_grava(
  p_id numeric, p_cliente numeric, p_empresa numeric, p_representante numeric, p_tabela numeric, p_condicao numeric,
  p_produto numeric, p_preco_anterior numeric, p_preco_liberado numeric, p_peso numeric,
  p_data_inicio timestamp, p_data_final timestamp, p_comissao numeric, p_altera_comissao numeric, p_rede numeric,
  p_venda_liberada numeric, p_fora_alcada numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_peso numeric := CASE WHEN p_rede = 1 THEN NULL ELSE p_peso END;
BEGIN
  IF coalesce(p_preco_liberado, 0) = 0 THEN
    RETURN;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('korva_ven.liberacao_preco'),
                                hashtext(concat_ws('|', p_empresa, p_cliente, p_representante, p_tabela,
                                                   coalesce(p_condicao, 0), p_produto)));
  UPDATE korva_ven.liberacao_preco lp
     SET preco_anterior = p_preco_anterior, preco_liberado = p_preco_liberado, peso_minimo_liberacao = v_peso,
         data_vencimento = p_data_inicio, data_vencimento_final = p_data_final, comissao = p_comissao,
         altera_comissao = p_altera_comissao, rede = p_rede, venda_liberada = p_venda_liberada,
         liberado_preco_fora_alcada = p_fora_alcada
   WHERE lp.sequencial_produto = p_produto AND lp.codigo_empresa = p_empresa
     AND lp.codigo_representante = p_representante AND lp.codigo_cliente = p_cliente
     AND lp.sequencial_tabela_preco = p_tabela AND coalesce(lp.sequencial_condicao_pagamento, 0) = coalesce(p_condicao, 0)
     AND p_data_inicio BETWEEN lp.data_vencimento AND coalesce(lp.data_vencimento_final, lp.data_vencimento)
     AND p_data_final BETWEEN lp.data_vencimento AND coalesce(lp.data_vencimento_final, lp.data_vencimento);
  IF NOT FOUND THEN
    INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_cliente, codigo_empresa, codigo_representante,
           sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_anterior, preco_liberado,
           peso_minimo_liberacao, data_vencimento, data_vencimento_final, comissao, altera_comissao, rede,
           venda_liberada, liberado_preco_fora_alcada)
    VALUES (p_id, p_cliente, p_empresa, p_representante, p_tabela, nullif(p_condicao, 0), p_produto, p_preco_anterior,
            p_preco_liberado, v_peso, p_data_inicio, p_data_final, p_comissao, p_altera_comissao, p_rede,
            p_venda_liberada, p_fora_alcada);
  END IF;
END $$;
