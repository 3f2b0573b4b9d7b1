-- The order list's dialogs that put its orders on manifests: the link, removal and reversal
-- steps. Every step locks the manifests first and the orders in key order after them
-- (trava_carga), then looks at them again, so that two dialogs never put one order on two
-- manifests nor two orders on one position.
SET client_min_messages = warning;

-- The orders without manifest of a company's day (the lists filter on them).
CREATE INDEX IF NOT EXISTS pedido_empresa_emissao_livre_ix
  ON korva_ven.pedido (codigo_empresa, data_emissao) WHERE sequencial_romaneio IS NULL;
CREATE INDEX IF NOT EXISTS item_pedido_lote_item_ix ON korva_ven.item_pedido_lote (sequencial_item_pedido);
CREATE INDEX IF NOT EXISTS romaneio_usuario_visto_ix ON korva_ven.romaneio (usuario_visto) WHERE expedido = 0;

-- Numbers the manifest's orders 1..n by their positions (0 after every other position when
-- p_zero_por_ultimo), then by order number. Call with the manifest locked.
CREATE OR REPLACE FUNCTION korva_ven.adiciona_pedido_renumera(p_sequencial_romaneio numeric,
                                                              p_zero_por_ultimo boolean)
RETURNS void LANGUAGE sql AS $$
  UPDATE korva_ven.pedido p SET ordem_carregamento = n.pos
    FROM (SELECT x.sequencial_pedido,
                 row_number() OVER (ORDER BY CASE WHEN p_zero_por_ultimo AND coalesce(x.ordem_carregamento, 0) = 0
                                                  THEN 9999 ELSE coalesce(x.ordem_carregamento, 0) END,
                                             x.numero_pedido, x.sequencial_pedido) pos
            FROM korva_ven.pedido x
           WHERE x.sequencial_romaneio = p_sequencial_romaneio) n
   WHERE p.sequencial_pedido = n.sequencial_pedido
     AND p.ordem_carregamento IS DISTINCT FROM n.pos
$$;

-- Links the gathered orders of an add to the manifest, in the order given, each only while it
-- has no manifest and is not cancelled (read after the locks); the others are left out.
-- p_indices gives each order's place k among the orders the add gathered (an order that the
-- overdue check kept out is not passed, and leaves its place). Positions by p_numeracao:
--   0  H + k (H: the manifest's highest position, read under the lock), gaps kept;
--   1  H + 1, H + 2 ... over the orders linked;
--   2  linked at H + the number passed, then every order of the manifest renumbered 1..n.
-- p_usuarios and p_datas stamp each inclusion (empty: the session's user, the server's time).
-- The manifest must exist, not be cancelled and not be released for dispatch, and ends with
-- at most one Marchant order when this call brings one (representative and customer the same
-- entity, composition 'R'; the dialogs' own rules refuse it first, this holds it against a
-- concurrent add). Returns the orders linked.
CREATE OR REPLACE FUNCTION korva_ven.adiciona_pedido_vincula(p_sequencial_romaneio numeric, p_pedidos numeric[],
                                                             p_indices integer[], p_usuarios text[],
                                                             p_datas timestamp[], p_numeracao integer,
                                                             p_zero_por_ultimo boolean)
RETURNS SETOF numeric LANGUAGE plpgsql AS $$
DECLARE
  v_h numeric;
  v_n integer := 0;
  v_total integer := coalesce(array_length(p_pedidos, 1), 0);
  v_expedido numeric;
BEGIN
  -- The manifest (and those the orders are on), then the orders given and the manifest's own.
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], p_pedidos, ARRAY[p_sequencial_romaneio]);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  SELECT coalesce(r.expedido, 0) INTO v_expedido FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio = p_sequencial_romaneio;
  IF v_expedido = 1 THEN
    RAISE EXCEPTION 'O Romaneio % já foi liberado para expedição e não pode receber pedidos!', p_sequencial_romaneio
      USING ERRCODE = 'P0001';
  END IF;
  SELECT coalesce(max(p.ordem_carregamento), 0) INTO v_h
    FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio;
  -- One statement over the orders given (an order given twice counts at its first place), read
  -- after the locks: those still free take their positions in the order given.
  RETURN QUERY
  WITH g AS (SELECT DISTINCT ON (u.k) u.k, u.i FROM unnest(p_pedidos) WITH ORDINALITY u(k, i) ORDER BY u.k, u.i),
       livre AS (SELECT g.k, g.i, row_number() OVER (ORDER BY g.i) n
                   FROM g JOIN korva_ven.pedido p ON p.sequencial_pedido = g.k
                  WHERE p.sequencial_romaneio IS NULL AND coalesce(p.situacao, 'A') <> 'C'),
       ligado AS (UPDATE korva_ven.pedido p
                     SET sequencial_romaneio = p_sequencial_romaneio,
                         ordem_carregamento = CASE p_numeracao WHEN 0 THEN v_h + coalesce(p_indices[l.i], l.i)
                                                               WHEN 1 THEN v_h + l.n
                                                               ELSE v_h + v_total END,
                         usuario_inclusao_romaneio = coalesce(nullif(p_usuarios[l.i], ''), korva.usuario()),
                         data_inclusao_romaneio = coalesce(p_datas[l.i], korva.sysdate())
                    FROM livre l
                   WHERE p.sequencial_pedido = l.k
                  RETURNING l.k, l.i)
  SELECT ligado.k FROM ligado ORDER BY ligado.i;
  GET DIAGNOSTICS v_n = ROW_COUNT;
  IF v_n > 0 AND (SELECT count(*) FILTER (WHERE p.sequencial_pedido = ANY (p_pedidos)) > 0 AND count(*) > 1
                    FROM korva_ven.pedido p
                    JOIN korva_fin.representante r ON r.codigo_representante = p.codigo_representante
                    JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente AND c.id_entidade = r.id_entidade
                    JOIN korva_fin.tipo_comissao t ON t.id_tipo_comissao = r.id_tipo_comissao AND t.composicao = 'R'
                   WHERE p.sequencial_romaneio = p_sequencial_romaneio) THEN
    RAISE EXCEPTION ' É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! '
      USING ERRCODE = 'P0001';
  END IF;
  IF p_numeracao = 2 THEN
    PERFORM korva_ven.adiciona_pedido_renumera(p_sequencial_romaneio, p_zero_por_ultimo);
  END IF;
END $$;

-- Takes the orders off the manifest (those still on it), all or none: an invoiced one refuses
-- the whole removal. The orders left are renumbered 1..n; a manifest left without orders is
-- deleted when no item row refers to it and the session's user made it. One transaction.
-- p_sem_lotes: orders taken off only while no lot row refers to them, judged under the locks
-- (what "<<" takes besides the selection).
CREATE OR REPLACE FUNCTION korva_ven.adiciona_pedido_remove(p_sequencial_romaneio numeric, p_pedidos numeric[],
                                                            p_zero_por_ultimo boolean,
                                                            p_sem_lotes numeric[] DEFAULT '{}')
RETURNS TABLE (removidos integer, restantes integer, excluido boolean) LANGUAGE plpgsql AS $$
DECLARE
  v_faturado numeric;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], p_pedidos || p_sem_lotes, ARRAY[p_sequencial_romaneio]);
  p_pedidos := p_pedidos || ARRAY(
    SELECT s FROM unnest(p_sem_lotes) s
     WHERE NOT EXISTS (SELECT 1 FROM korva_ven.item_pedido ip
                          JOIN korva_ven.item_pedido_lote il ON il.sequencial_item_pedido = ip.sequencial_item_pedido
                         WHERE ip.sequencial_pedido = s));
  SELECT min(p.sequencial_pedido) INTO v_faturado
    FROM korva_ven.pedido p
   WHERE p.sequencial_pedido = ANY (p_pedidos) AND p.sequencial_romaneio = p_sequencial_romaneio
     AND p.situacao = 'F';
  IF v_faturado IS NOT NULL THEN
    RAISE EXCEPTION 'Operação não Permitida! O Pedido (%), está Faturado!', v_faturado USING ERRCODE = 'P0001';
  END IF;
  UPDATE korva_ven.pedido p SET sequencial_romaneio = NULL, ordem_carregamento = 0
   WHERE p.sequencial_pedido = ANY (p_pedidos) AND p.sequencial_romaneio = p_sequencial_romaneio;
  GET DIAGNOSTICS removidos = ROW_COUNT;
  SELECT count(*) INTO restantes FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio;
  excluido := false;
  IF restantes > 0 THEN
    PERFORM korva_ven.adiciona_pedido_renumera(p_sequencial_romaneio, p_zero_por_ultimo);
  ELSE
    DELETE FROM korva_ven.romaneio r
     WHERE r.sequencial_romaneio = p_sequencial_romaneio
       AND r.usuario_visto = korva.usuario()
       AND NOT EXISTS (SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio)
       AND NOT EXISTS (SELECT 1 FROM korva_ven.item_romaneio i WHERE i.sequencial_romaneio = r.sequencial_romaneio);
    excluido := FOUND;
  END IF;
  RETURN NEXT;
END $$;

-- The manifest's orders from the highest position down get 1, 2, 3 ... Call inside the
-- release's transaction.
CREATE OR REPLACE FUNCTION korva_ven.adiciona_pedido_inverte_ordem(p_sequencial_romaneio numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], '{}', ARRAY[p_sequencial_romaneio]);
  UPDATE korva_ven.pedido p SET ordem_carregamento = n.pos
    FROM (SELECT x.sequencial_pedido,
                 row_number() OVER (ORDER BY coalesce(x.ordem_carregamento, 0) DESC, x.sequencial_pedido) pos
            FROM korva_ven.pedido x
           WHERE x.sequencial_romaneio = p_sequencial_romaneio) n
   WHERE p.sequencial_pedido = n.sequencial_pedido
     AND p.ordem_carregamento IS DISTINCT FROM n.pos;
$$;
