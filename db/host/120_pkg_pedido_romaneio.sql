-- Sales package: attaching an order to a manifest and taking it off again.
SET client_min_messages = warning;

-- Manifests, orders and their links serialise on the manifest row: every writer of an
-- order's manifest locks the manifests involved (old and new) before the order, and reads
-- their state after the wait, so a cancellation never lets an order in and an order never
-- lands on a manifest cancelled meanwhile. The server functions below take all their locks
-- through trava_carga, in one order, so that two of them never wait for each other in a
-- circle.

-- Locks the two manifests (either may be null) in ascending order, shared or exclusive.
CREATE OR REPLACE FUNCTION korva_ven.trava_romaneios(p_a numeric, p_b numeric, p_exclusivo boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE k numeric;
BEGIN
  FOR k IN SELECT DISTINCT x FROM unnest(ARRAY[p_a, p_b]) x WHERE x IS NOT NULL ORDER BY x LOOP
    IF p_exclusivo THEN
      PERFORM 1 FROM korva_ven.romaneio r WHERE r.sequencial_romaneio = k FOR UPDATE;
    ELSE
      PERFORM 1 FROM korva_ven.romaneio r WHERE r.sequencial_romaneio = k FOR SHARE;
    END IF;
  END LOOP;
END $$;

-- The manifests a change of the orders' load touches: those given, the orders' present
-- manifests and, for re-deliveries on p_reentrega, the manifests the orders go back to.
CREATE OR REPLACE FUNCTION korva_ven.romaneios_envolvidos(p_romaneios numeric[], p_pedidos numeric[],
                                                          p_reentrega numeric)
RETURNS numeric[] LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT coalesce(array_agg(DISTINCT x ORDER BY x), '{}')
    FROM (SELECT unnest(p_romaneios) x
          UNION ALL
          SELECT p.sequencial_romaneio FROM korva_ven.pedido p WHERE p.sequencial_pedido = ANY (p_pedidos)
          UNION ALL
          SELECT c.sequencial_romaneio FROM korva_ven.controle_pedido_entregas c
           WHERE p_reentrega IS NOT NULL AND c.sequencial_pedido = ANY (p_pedidos)
             AND c.sequencial_romaneio_reentrega = p_reentrega) t
   WHERE x IS NOT NULL);
END $$;

-- One lock order for every change of a load: first the manifests involved, ascending by key,
-- then the orders, ascending by key, all before anything is changed. The orders are those
-- given and every order on the manifests of p_cargas (whose loads are renumbered). When an
-- order moved to another manifest before its lock was taken, the locks of the round are let
-- go (the inner block is rolled back) and taken again with that manifest.
CREATE OR REPLACE FUNCTION korva_ven.trava_carga(p_romaneios numeric[], p_pedidos numeric[],
                                                 p_cargas numeric[] DEFAULT '{}', p_reentrega numeric DEFAULT NULL)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_romaneios numeric[];
BEGIN
  LOOP
    v_romaneios := korva_ven.romaneios_envolvidos(p_romaneios || p_cargas, p_pedidos, p_reentrega);
    BEGIN
      PERFORM 1 FROM korva_ven.romaneio r WHERE r.sequencial_romaneio = ANY (v_romaneios)
       ORDER BY r.sequencial_romaneio FOR UPDATE;
      PERFORM 1 FROM korva_ven.pedido p
       WHERE p.sequencial_pedido = ANY (p_pedidos)
          OR p.sequencial_romaneio = ANY (p_cargas)
       ORDER BY p.sequencial_pedido FOR UPDATE;
      IF korva_ven.romaneios_envolvidos(p_romaneios || p_cargas, p_pedidos, p_reentrega) <@ v_romaneios THEN
        RETURN;
      END IF;
      RAISE EXCEPTION 'moved' USING ERRCODE = 'KV001';
    EXCEPTION WHEN SQLSTATE 'KV001' THEN
      NULL;
    END;
  END LOOP;
END $$;

-- Locks the order's present manifest and the target manifest (either may be null), then the
-- order.
CREATE OR REPLACE FUNCTION korva_ven.trava_pedido_romaneio(p_sequencial_pedido numeric, p_destino numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT korva_ven.trava_carga(ARRAY[p_destino], ARRAY[p_sequencial_pedido])
$$;

-- Any change of an order's manifest (a link, a move or an unlink) holds the manifests' rows
-- until its transaction ends and refuses a cancelled manifest, whoever writes the order.
-- (Orders are created without a manifest; rows the host brings in as they stand are not
-- checked.)
CREATE OR REPLACE FUNCTION korva_ven.pedido_romaneio_trava() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_antigo numeric;
  v_situacao text;
BEGIN
  v_antigo := OLD.sequencial_romaneio;
  IF NEW.sequencial_romaneio IS NOT DISTINCT FROM v_antigo THEN
    RETURN NEW;
  END IF;
  PERFORM korva_ven.trava_romaneios(v_antigo, NEW.sequencial_romaneio, false);
  IF NEW.sequencial_romaneio IS NOT NULL THEN
    -- Read after the lock: the latest committed state of the manifest.
    SELECT coalesce(r.situacao, 'A') INTO v_situacao
      FROM korva_ven.romaneio r WHERE r.sequencial_romaneio = NEW.sequencial_romaneio;
    IF v_situacao = 'C' THEN
      RAISE EXCEPTION 'O Romaneio % está cancelado e não pode receber pedidos!', NEW.sequencial_romaneio
        USING ERRCODE = 'P0001';
    END IF;
  END IF;
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS pedido_romaneio_trava ON korva_ven.pedido;
CREATE TRIGGER pedido_romaneio_trava
  BEFORE UPDATE OF sequencial_romaneio ON korva_ven.pedido
  FOR EACH ROW EXECUTE FUNCTION korva_ven.pedido_romaneio_trava();

-- Cancels the manifest while no order is linked to it. The manifest row is locked first and
-- the orders are counted after the wait (a link that committed meanwhile is seen). False when
-- an order is linked, or the manifest is gone; nothing is changed then.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_cancela(p_sequencial_romaneio numeric, p_motivo numeric)
RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM korva_ven.romaneio r WHERE r.sequencial_romaneio = p_sequencial_romaneio FOR UPDATE;
  IF NOT FOUND OR EXISTS (SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio) THEN
    RETURN false;
  END IF;
  UPDATE /*PRG # 4232*/ korva_ven.romaneio
     SET usuario_cancelamento = korva.usuario(),
         data_cancelamento = korva.sysdate(),
         id_motivo_cancelamento = p_motivo,
         situacao = 'C'
   WHERE sequencial_romaneio = p_sequencial_romaneio;
  RETURN FOUND;
END $$;

-- Puts the order on the manifest, after the manifest's last loading position. An order on
-- another manifest moves; an order already on this manifest stays where it is.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_atribui_romaneio(p_sequencial_pedido numeric,
                                                                 p_sequencial_romaneio numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_situacao_romaneio text;
  v_romaneio_atual numeric;
  v_ordem numeric;
BEGIN
  -- Exclusive locks, so that concurrent attachments get distinct positions.
  PERFORM korva_ven.trava_pedido_romaneio(p_sequencial_pedido, p_sequencial_romaneio);

  SELECT coalesce(r.situacao, 'A') INTO v_situacao_romaneio
    FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio = p_sequencial_romaneio;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Romaneio % não encontrado!', p_sequencial_romaneio USING ERRCODE = 'P0002';
  END IF;
  IF v_situacao_romaneio = 'C' THEN
    RAISE EXCEPTION 'O Romaneio % está cancelado e não pode receber pedidos!', p_sequencial_romaneio
      USING ERRCODE = 'P0001';
  END IF;

  SELECT p.sequencial_romaneio INTO v_romaneio_atual
    FROM korva_ven.pedido p
   WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pedido % não encontrado!', p_sequencial_pedido USING ERRCODE = 'P0002';
  END IF;
  IF v_romaneio_atual IS NOT DISTINCT FROM p_sequencial_romaneio THEN
    RETURN;
  END IF;

  SELECT coalesce(max(p.ordem_carregamento), 0) + 1 INTO v_ordem
    FROM korva_ven.pedido p
   WHERE p.sequencial_romaneio = p_sequencial_romaneio;

  UPDATE korva_ven.pedido
     SET sequencial_romaneio = p_sequencial_romaneio,
         ordem_carregamento = v_ordem
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- Takes the order off its manifest: no manifest, no loading position, no inclusion stamp.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_desfaz_atribui_romaneio(p_sequencial_pedido numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva_ven.trava_pedido_romaneio(p_sequencial_pedido, NULL);
  UPDATE korva_ven.pedido
     SET sequencial_romaneio = NULL,
         ordem_carregamento = 0,
         usuario_inclusao_romaneio = NULL,
         data_inclusao_romaneio = NULL
   WHERE sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pedido % não encontrado!', p_sequencial_pedido USING ERRCODE = 'P0002';
  END IF;
END $$;
