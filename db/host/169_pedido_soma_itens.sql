-- The sums of an order's items that the lists of waiting orders show (number of items, value,
-- gross weight, weights for the delivery sectors), kept with the order as its items and the
-- products they name change, so that a list reads one row per order instead of its items.
--
-- Each sum keeps how many items gave it a value: a sum that no item gave a value is null, as
-- SUM over the items would give it. korva_ven.pedido_itens_somas shows them that way.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_ven.pedido_soma_itens (
  sequencial_pedido      numeric PRIMARY KEY,
  quantia_itens          bigint  NOT NULL DEFAULT 0,
  valor_planejamento     numeric NOT NULL DEFAULT 0,
  valor_planejamento_n   bigint  NOT NULL DEFAULT 0,
  valor_sem_ordem        numeric NOT NULL DEFAULT 0,
  valor_sem_ordem_n      bigint  NOT NULL DEFAULT 0,
  valor_carregamento     numeric NOT NULL DEFAULT 0,
  valor_carregamento_n   bigint  NOT NULL DEFAULT 0,
  peso_bruto             numeric NOT NULL DEFAULT 0,
  peso_bruto_n           bigint  NOT NULL DEFAULT 0,
  peso_setor             numeric NOT NULL DEFAULT 0,
  peso_setor_n           bigint  NOT NULL DEFAULT 0,
  peso_sem_setor         numeric NOT NULL DEFAULT 0,
  peso_sem_setor_n       bigint  NOT NULL DEFAULT 0
);

-- Items of a product (a change of the product's units or weights changes their orders' sums).
CREATE INDEX IF NOT EXISTS item_pedido_produto_ix ON korva_ven.item_pedido (sequencial_produto);

-- What one item adds to its order's sums, with its product (null when it names none):
--   valor_planejamento: units of a product weighed in kilos by gross weight, other units by the
--     quantity dispatched or else ordered, anything else by its quantity (day planning);
--   valor_sem_ordem: the same, a dispatched quantity of 0 counting as none (add-order dialog);
--   valor_carregamento: units by gross weight only when the product's unit is the kilo, a
--     dispatched quantity of 0 counting as none (loading dialog);
--   peso_bruto: items not cancelled, the weighed quantity, else the quantity of a weight item or
--     the units times the product's gross weight (KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO);
--   peso_setor / peso_sem_setor: the day planning's weight for a customer with a delivery sector
--     and without one.
CREATE OR REPLACE FUNCTION korva_ven.item_pedido_parcelas(i korva_ven.item_pedido, pr korva_ven.produto)
RETURNS TABLE (valor_planejamento numeric, valor_sem_ordem numeric, valor_carregamento numeric,
               peso_bruto numeric, peso_setor numeric, peso_sem_setor numeric)
LANGUAGE sql IMMUTABLE AS $$
  SELECT round(CASE WHEN i.tipo_unidade_medida = 'U' AND coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) = 'KG'
                      THEN i.quantidade * pr.peso_bruto * i.valor_unitario
                    WHEN i.tipo_unidade_medida = 'U' THEN coalesce(i.quantidade_expedido, i.quantidade) * i.valor_unitario
                    ELSE i.quantidade * i.valor_unitario END, 2),
         round(CASE WHEN i.tipo_unidade_medida = 'U' THEN
                      CASE WHEN coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) = 'KG'
                           THEN i.quantidade * pr.peso_bruto * i.valor_unitario
                           ELSE i.valor_unitario * CASE WHEN coalesce(i.quantidade_expedido, 0) = 0
                                                        THEN i.quantidade ELSE i.quantidade_expedido END END
                    ELSE i.quantidade * i.valor_unitario END, 2),
         round(CASE WHEN i.tipo_unidade_medida = 'U' AND pr.codigo_unidade_medida = 'KG'
                      THEN i.quantidade * pr.peso_bruto * i.valor_unitario
                    WHEN i.tipo_unidade_medida = 'U'
                      THEN i.valor_unitario * CASE WHEN i.quantidade_expedido = 0 THEN i.quantidade
                                                   ELSE i.quantidade_expedido END
                    ELSE i.quantidade * i.valor_unitario END, 2),
         CASE WHEN coalesce(i.rotulo, ' ') = 'CANCELADO' THEN NULL
              WHEN coalesce(i.quantidade_peso, 0) > 0 THEN i.quantidade_peso
              WHEN i.tipo_unidade_medida = 'P' THEN coalesce(i.quantidade, 0)
              ELSE coalesce(i.quantidade, 0) * coalesce(pr.peso_bruto, 0) END,
         CASE WHEN i.expedido = 1 AND i.quantidade_peso > 0 THEN i.quantidade_peso
              WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
              ELSE coalesce(i.quantidade, 0) END,
         CASE WHEN i.expedido = 1 THEN coalesce(nullif(i.quantidade_peso, 0), i.peso_bruto)
              WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
              ELSE coalesce(i.quantidade, 0) END
$$;

-- The sums as SUM over the items gives them (null where no item gave a value); an order without
-- items has no row.
CREATE OR REPLACE VIEW korva_ven.pedido_itens_somas AS
SELECT s.sequencial_pedido, s.quantia_itens,
       CASE WHEN s.valor_planejamento_n > 0 THEN s.valor_planejamento END valor_planejamento,
       CASE WHEN s.valor_sem_ordem_n > 0 THEN s.valor_sem_ordem END valor_sem_ordem,
       CASE WHEN s.valor_carregamento_n > 0 THEN s.valor_carregamento END valor_carregamento,
       CASE WHEN s.peso_bruto_n > 0 THEN s.peso_bruto END peso_bruto,
       CASE WHEN s.peso_setor_n > 0 THEN s.peso_setor END peso_setor,
       CASE WHEN s.peso_sem_setor_n > 0 THEN s.peso_sem_setor END peso_sem_setor
  FROM korva_ven.pedido_soma_itens s
 WHERE s.quantia_itens > 0;

-- The same sums read from the items themselves (the check of the kept ones).
CREATE OR REPLACE VIEW korva_ven.pedido_itens_somas_calculadas AS
SELECT i.sequencial_pedido, count(*) quantia_itens,
       sum(x.valor_planejamento) valor_planejamento, sum(x.valor_sem_ordem) valor_sem_ordem,
       sum(x.valor_carregamento) valor_carregamento, sum(x.peso_bruto) peso_bruto,
       sum(x.peso_setor) peso_setor, sum(x.peso_sem_setor) peso_sem_setor
  FROM korva_ven.item_pedido i
  LEFT JOIN korva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
 CROSS JOIN LATERAL korva_ven.item_pedido_parcelas(i, pr) x
 WHERE i.sequencial_pedido IS NOT NULL
 GROUP BY i.sequencial_pedido;

-- Adds to their orders' sums the parts of the items p_mais as they are now and takes away those
-- of p_menos as they were, each with its product as it stands (or, for a change of a product,
-- with the products given, null for none: p_produto_dado). Products as they stand are read under
-- a share lock first: a change of a product's units or weights waits for these writers, and
-- they for it. The sums are only ever added to, under the row's lock, orders in key order:
-- writers of one order's items never lose each other's parts.
CREATE OR REPLACE FUNCTION korva_ven.pedido_soma_itens_aplica(p_mais korva_ven.item_pedido[], p_menos korva_ven.item_pedido[],
                                                              p_produto_dado boolean DEFAULT false,
                                                              p_produto_mais korva_ven.produto DEFAULT NULL,
                                                              p_produto_menos korva_ven.produto DEFAULT NULL)
RETURNS void LANGUAGE plpgsql AS $f$
BEGIN
  IF NOT p_produto_dado THEN
    PERFORM 1 FROM korva_ven.produto pr
      WHERE pr.sequencial_produto IN (SELECT i.sequencial_produto FROM unnest(p_mais) i
                                      UNION SELECT i.sequencial_produto FROM unnest(p_menos) i)
      ORDER BY pr.sequencial_produto FOR SHARE;
  END IF;
  INSERT INTO korva_ven.pedido_soma_itens AS s
         (sequencial_pedido, quantia_itens, valor_planejamento, valor_planejamento_n, valor_sem_ordem, valor_sem_ordem_n,
          valor_carregamento, valor_carregamento_n, peso_bruto, peso_bruto_n, peso_setor, peso_setor_n,
          peso_sem_setor, peso_sem_setor_n)
  SELECT d.sequencial_pedido, sum(d.sinal),
         coalesce(sum(d.sinal * d.valor_planejamento), 0), coalesce(sum(d.sinal) FILTER (WHERE d.valor_planejamento IS NOT NULL), 0),
         coalesce(sum(d.sinal * d.valor_sem_ordem), 0), coalesce(sum(d.sinal) FILTER (WHERE d.valor_sem_ordem IS NOT NULL), 0),
         coalesce(sum(d.sinal * d.valor_carregamento), 0), coalesce(sum(d.sinal) FILTER (WHERE d.valor_carregamento IS NOT NULL), 0),
         coalesce(sum(d.sinal * d.peso_bruto), 0), coalesce(sum(d.sinal) FILTER (WHERE d.peso_bruto IS NOT NULL), 0),
         coalesce(sum(d.sinal * d.peso_setor), 0), coalesce(sum(d.sinal) FILTER (WHERE d.peso_setor IS NOT NULL), 0),
         coalesce(sum(d.sinal * d.peso_sem_setor), 0), coalesce(sum(d.sinal) FILTER (WHERE d.peso_sem_setor IS NOT NULL), 0)
    FROM (SELECT i.sequencial_pedido, 1 sinal, x.*
                FROM unnest(p_mais) i
                LEFT JOIN korva_ven.produto pr ON NOT p_produto_dado AND pr.sequencial_produto = i.sequencial_produto
               CROSS JOIN LATERAL korva_ven.item_pedido_parcelas(i, CASE WHEN p_produto_dado THEN p_produto_mais ELSE pr END) x
               UNION ALL
              SELECT i.sequencial_pedido, -1 sinal, x.*
                FROM unnest(p_menos) i
                LEFT JOIN korva_ven.produto pr ON NOT p_produto_dado AND pr.sequencial_produto = i.sequencial_produto
               CROSS JOIN LATERAL korva_ven.item_pedido_parcelas(i, CASE WHEN p_produto_dado THEN p_produto_menos ELSE pr END) x) d
   WHERE d.sequencial_pedido IS NOT NULL
   GROUP BY d.sequencial_pedido
  HAVING sum(d.sinal) <> 0 OR (
         coalesce(sum(d.sinal * d.valor_planejamento), 0) <> 0 OR coalesce(sum(d.sinal * d.valor_sem_ordem), 0) <> 0
         OR coalesce(sum(d.sinal * d.valor_carregamento), 0) <> 0 OR coalesce(sum(d.sinal * d.peso_bruto), 0) <> 0
         OR coalesce(sum(d.sinal * d.peso_setor), 0) <> 0 OR coalesce(sum(d.sinal * d.peso_sem_setor), 0) <> 0
         OR coalesce(sum(d.sinal) FILTER (WHERE d.valor_planejamento IS NOT NULL), 0) <> 0
         OR coalesce(sum(d.sinal) FILTER (WHERE d.valor_sem_ordem IS NOT NULL), 0) <> 0
         OR coalesce(sum(d.sinal) FILTER (WHERE d.valor_carregamento IS NOT NULL), 0) <> 0
         OR coalesce(sum(d.sinal) FILTER (WHERE d.peso_bruto IS NOT NULL), 0) <> 0
         OR coalesce(sum(d.sinal) FILTER (WHERE d.peso_setor IS NOT NULL), 0) <> 0
         OR coalesce(sum(d.sinal) FILTER (WHERE d.peso_sem_setor IS NOT NULL), 0) <> 0)
   ORDER BY d.sequencial_pedido
  ON CONFLICT (sequencial_pedido) DO UPDATE
     SET quantia_itens = s.quantia_itens + excluded.quantia_itens,
         valor_planejamento = s.valor_planejamento + excluded.valor_planejamento,
         valor_planejamento_n = s.valor_planejamento_n + excluded.valor_planejamento_n,
         valor_sem_ordem = s.valor_sem_ordem + excluded.valor_sem_ordem,
         valor_sem_ordem_n = s.valor_sem_ordem_n + excluded.valor_sem_ordem_n,
         valor_carregamento = s.valor_carregamento + excluded.valor_carregamento,
         valor_carregamento_n = s.valor_carregamento_n + excluded.valor_carregamento_n,
         peso_bruto = s.peso_bruto + excluded.peso_bruto,
         peso_bruto_n = s.peso_bruto_n + excluded.peso_bruto_n,
         peso_setor = s.peso_setor + excluded.peso_setor,
         peso_setor_n = s.peso_setor_n + excluded.peso_setor_n,
         peso_sem_setor = s.peso_sem_setor + excluded.peso_sem_setor,
         peso_sem_setor_n = s.peso_sem_setor_n + excluded.peso_sem_setor_n;
END $f$;

-- Hands the items a cursor reads over in batches of 5,000 (a bulk load holds no more than one
-- batch in memory), as they are now (p_mais) or as they were; closes the cursor.
CREATE OR REPLACE FUNCTION korva_ven.pedido_soma_itens_aplica_cursor(p_itens refcursor, p_mais boolean)
RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
  v_lote korva_ven.item_pedido[] := '{}';
  v_item korva_ven.item_pedido;
  v_fim boolean;
BEGIN
  LOOP
    FETCH p_itens INTO v_item;
    v_fim := NOT FOUND;
    IF NOT v_fim THEN
      v_lote[cardinality(v_lote) + 1] := v_item;
    END IF;
    IF v_fim OR cardinality(v_lote) >= 5000 THEN
      IF p_mais THEN
        PERFORM korva_ven.pedido_soma_itens_aplica(v_lote, '{}');
      ELSE
        PERFORM korva_ven.pedido_soma_itens_aplica('{}', v_lote);
      END IF;
      v_lote := '{}';
    END IF;
    EXIT WHEN v_fim;
  END LOOP;
  CLOSE p_itens;
END $f$;

-- Items written: their rows as they are now and as they were are handed over (a single write
-- plans nothing anew).
CREATE OR REPLACE FUNCTION korva_ven.item_pedido_soma_trg()
RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
  v_itens refcursor;
BEGIN
  -- An update that changes nothing the sums read (the statement's items compared by key) adds nothing.
  IF TG_OP = 'UPDATE' THEN
    IF NOT EXISTS (
       SELECT 1 FROM itens_novos n LEFT JOIN itens_velhos o ON o.sequencial_item_pedido = n.sequencial_item_pedido
        WHERE o.sequencial_item_pedido IS NULL
           OR (n.sequencial_pedido, n.sequencial_produto, n.quantidade, n.quantidade_peso, n.quantidade_expedido,
               n.valor_unitario, n.tipo_unidade_medida, n.expedido, n.peso_medio_estoque, n.peso_bruto, n.rotulo)
              IS DISTINCT FROM
              (o.sequencial_pedido, o.sequencial_produto, o.quantidade, o.quantidade_peso, o.quantidade_expedido,
               o.valor_unitario, o.tipo_unidade_medida, o.expedido, o.peso_medio_estoque, o.peso_bruto, o.rotulo)) THEN
      RETURN NULL;
    END IF;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    OPEN v_itens FOR SELECT * FROM itens_novos;
    PERFORM korva_ven.pedido_soma_itens_aplica_cursor(v_itens, true);
  END IF;
  IF TG_OP IN ('DELETE', 'UPDATE') THEN
    OPEN v_itens FOR SELECT * FROM itens_velhos;
    PERFORM korva_ven.pedido_soma_itens_aplica_cursor(v_itens, false);
  END IF;
  RETURN NULL;
END $f$;

CREATE OR REPLACE FUNCTION korva_ven.item_pedido_soma_limpa_trg()
RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  DELETE FROM korva_ven.pedido_soma_itens;
  RETURN NULL;
END $f$;

-- A product's units or weights changed (or the product came or went): its items' parts with the
-- product as it is now are added and as it was taken away; items of a product's former key
-- lose it. (The product's own row lock keeps its items' writers waiting meanwhile.)
CREATE OR REPLACE FUNCTION korva_ven.produto_soma_itens_trg()
RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
  v_velho korva_ven.produto := CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE OLD END;
  v_novo korva_ven.produto := CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE NEW END;
  v_itens korva_ven.item_pedido[];
BEGIN
  IF v_novo.sequencial_produto IS NOT NULL THEN
    SELECT array_agg(i) INTO v_itens FROM korva_ven.item_pedido i WHERE i.sequencial_produto = v_novo.sequencial_produto;
    PERFORM korva_ven.pedido_soma_itens_aplica(coalesce(v_itens, '{}'), coalesce(v_itens, '{}'), true, v_novo,
      CASE WHEN v_velho.sequencial_produto = v_novo.sequencial_produto THEN v_velho END);
  END IF;
  IF v_velho.sequencial_produto IS DISTINCT FROM v_novo.sequencial_produto AND v_velho.sequencial_produto IS NOT NULL THEN
    SELECT array_agg(i) INTO v_itens FROM korva_ven.item_pedido i WHERE i.sequencial_produto = v_velho.sequencial_produto;
    PERFORM korva_ven.pedido_soma_itens_aplica(coalesce(v_itens, '{}'), coalesce(v_itens, '{}'), true, NULL, v_velho);
  END IF;
  RETURN NULL;
END $f$;

DROP FUNCTION IF EXISTS korva_ven.pedido_soma_itens_sql(text);
DROP TRIGGER IF EXISTS item_pedido_soma_ins ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS item_pedido_soma_upd ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS item_pedido_soma_del ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS item_pedido_soma_trunc ON korva_ven.item_pedido;
DROP TRIGGER IF EXISTS produto_soma_itens ON korva_ven.produto;
DROP TRIGGER IF EXISTS produto_soma_itens_upd ON korva_ven.produto;
CREATE TRIGGER item_pedido_soma_ins AFTER INSERT ON korva_ven.item_pedido
  REFERENCING NEW TABLE AS itens_novos FOR EACH STATEMENT EXECUTE FUNCTION korva_ven.item_pedido_soma_trg();
CREATE TRIGGER item_pedido_soma_upd AFTER UPDATE ON korva_ven.item_pedido
  REFERENCING OLD TABLE AS itens_velhos NEW TABLE AS itens_novos FOR EACH STATEMENT
  EXECUTE FUNCTION korva_ven.item_pedido_soma_trg();
CREATE TRIGGER item_pedido_soma_del AFTER DELETE ON korva_ven.item_pedido
  REFERENCING OLD TABLE AS itens_velhos FOR EACH STATEMENT EXECUTE FUNCTION korva_ven.item_pedido_soma_trg();
CREATE TRIGGER item_pedido_soma_trunc AFTER TRUNCATE ON korva_ven.item_pedido
  FOR EACH STATEMENT EXECUTE FUNCTION korva_ven.item_pedido_soma_limpa_trg();
CREATE TRIGGER produto_soma_itens AFTER INSERT OR DELETE ON korva_ven.produto
  FOR EACH ROW EXECUTE FUNCTION korva_ven.produto_soma_itens_trg();
CREATE TRIGGER produto_soma_itens_upd AFTER UPDATE ON korva_ven.produto
  FOR EACH ROW WHEN ((OLD.sequencial_produto, OLD.codigo_unidade_peso, OLD.codigo_unidade_medida, OLD.peso_bruto,
                      OLD.peso_liquido)
                     IS DISTINCT FROM
                     (NEW.sequencial_produto, NEW.codigo_unidade_peso, NEW.codigo_unidade_medida, NEW.peso_bruto,
                      NEW.peso_liquido))
  EXECUTE FUNCTION korva_ven.produto_soma_itens_trg();

-- A database whose items were written before the sums were kept gets them once.
DO $$
DECLARE
  v_itens refcursor;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM korva_ven.pedido_soma_itens) AND EXISTS (SELECT 1 FROM korva_ven.item_pedido) THEN
    OPEN v_itens FOR SELECT * FROM korva_ven.item_pedido;
    PERFORM korva_ven.pedido_soma_itens_aplica_cursor(v_itens, true);
  END IF;
END $$;
