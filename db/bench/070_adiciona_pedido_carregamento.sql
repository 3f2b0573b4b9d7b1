-- Volume data of the loading dialog's order list: a price table, a payment condition and a
-- charge kind on the orders that wait for a manifest (its list joins them without outer join).
SET client_min_messages = warning;
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa)
VALUES (1, 1, 'TABELA PADRAO', 1) ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
VALUES (1, 1, 'A VISTA') ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo)
VALUES (1, 'BOLETO', 'BO') ON CONFLICT DO NOTHING;
UPDATE korva_ven.pedido
   SET sequencial_tabela_preco = coalesce(sequencial_tabela_preco, 1),
       sequencial_condicao_pagamento = coalesce(sequencial_condicao_pagamento, 1),
       id_especie_cobranca = coalesce(id_especie_cobranca, 1)
 WHERE sequencial_romaneio IS NULL
   AND (sequencial_tabela_preco IS NULL OR sequencial_condicao_pagamento IS NULL OR id_especie_cobranca IS NULL);
ANALYZE korva_ven.pedido;
