-- Orders of a manifest: removal with its permission, motives and history, the manifest's
-- item rows, routing results, the order's value, and moving an order in the loading order.
-- Every step that changes a load locks the manifest first and checks again after the wait.
SET client_min_messages = warning;

-- Users who may remove orders from the manifests of a company.
CREATE TABLE IF NOT EXISTS korva_ven.permissao_remover_pedido_rom (
  codigo_empresa numeric NOT NULL,
  usuario varchar(63) NOT NULL,
  PRIMARY KEY (codigo_empresa, usuario)
);

-- Motives of a removal.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_motivo_remocao_rom_pedido;
CREATE TABLE IF NOT EXISTS korva_ven.motivo_remocao_rom_pedido (
  id_motivo_remocao_rom_pedido numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_motivo_remocao_rom_pedido')
);
ALTER TABLE korva_ven.motivo_remocao_rom_pedido ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- One row per order taken off a manifest.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_historico_remocao_ped;
CREATE TABLE IF NOT EXISTS korva_ven.historico_remocao_pedidos (
  id_historico_remocao_pedidos numeric PRIMARY KEY
);
ALTER TABLE korva_ven.historico_remocao_pedidos
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric,
  ADD COLUMN IF NOT EXISTS romaneio numeric,
  ADD COLUMN IF NOT EXISTS id_motivo_remocao_rom numeric,
  ADD COLUMN IF NOT EXISTS usuario varchar(63),
  ADD COLUMN IF NOT EXISTS data timestamp(0);
CREATE INDEX IF NOT EXISTS historico_remocao_pedido_ix ON korva_ven.historico_remocao_pedidos (sequencial_pedido);

-- Items of a manifest's load as dispatch counted them.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_item_romaneio;
CREATE TABLE IF NOT EXISTS korva_ven.item_romaneio (
  id_item_romaneio numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_item_romaneio')
);
ALTER TABLE korva_ven.item_romaneio
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric,
  ADD COLUMN IF NOT EXISTS sequencial_produto numeric,
  ADD COLUMN IF NOT EXISTS quantidade numeric;
CREATE INDEX IF NOT EXISTS item_romaneio_romaneio_ix ON korva_ven.item_romaneio (sequencial_romaneio);

-- Routing results per order, as the routing system returned them.
CREATE SEQUENCE IF NOT EXISTS korva_ven.sq_retorno_roteirizador_pedido;
CREATE TABLE IF NOT EXISTS korva_ven.retorno_roteirizador_pedido (
  id_retorno_roteirizador numeric,
  id_retorno_roteirizador_pedido numeric PRIMARY KEY DEFAULT nextval('korva_ven.sq_retorno_roteirizador_pedido'),
  sequencial_pedido numeric,
  codigo_empresa numeric
);
CREATE INDEX IF NOT EXISTS retorno_roteirizador_pedido_ix ON korva_ven.retorno_roteirizador_pedido (sequencial_pedido);

-- Value of an order: every item's quantity at the discounted unit price.
CREATE OR REPLACE FUNCTION korva_ven.valor_pedido(p_sequencial_pedido numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(round(coalesce(i.quantidade, 0) * coalesce(i.valor_unitario, 0)
                            * (1 - coalesce(i.desconto, 0) / 100), 2)), 0)
    FROM korva_ven.item_pedido i
   WHERE i.sequencial_pedido = p_sequencial_pedido
$$;

-- No order of the manifest has a routing result.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_sem_roteirizacao(p_sequencial_romaneio numeric) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT NOT EXISTS (SELECT 1
                       FROM korva_ven.pedido p
                       JOIN korva_ven.retorno_roteirizador_pedido r ON r.sequencial_pedido = p.sequencial_pedido
                      WHERE p.sequencial_romaneio = p_sequencial_romaneio)
$$;

-- Lots already taken for the items of the orders (items in dispatch).
CREATE OR REPLACE FUNCTION korva_ven.romaneio_lotes_expedidos(p_pedidos numeric[]) RETURNS bigint
LANGUAGE sql STABLE AS $$
  SELECT count(*)
    FROM korva_ven.item_pedido i
    JOIN korva_ven.item_pedido_lote l ON l.sequencial_item_pedido = i.sequencial_item_pedido
   WHERE i.sequencial_pedido = ANY (p_pedidos)
$$;

-- History row of one removal.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_historico_remocao(p_sequencial_pedido numeric, p_romaneio numeric,
                                                                p_motivo numeric) RETURNS void
LANGUAGE sql AS $$
  INSERT INTO korva_ven.historico_remocao_pedidos (id_historico_remocao_pedidos, sequencial_pedido, romaneio,
                                                   id_motivo_remocao_rom, usuario, data)
  VALUES (nextval('korva_ven.sq_historico_remocao_ped'), p_sequencial_pedido, p_romaneio, p_motivo, korva.usuario(),
          korva.sysdate())
$$;

-- The manifest's item rows go once no order is left on it.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_limpa_itens(p_sequencial_romaneio numeric) RETURNS void
LANGUAGE sql AS $$
  DELETE FROM korva_ven.item_romaneio ir
   WHERE ir.sequencial_romaneio = p_sequencial_romaneio
     AND NOT EXISTS (SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio)
$$;

-- Removes one order from the manifest, whole or not at all: the unlink (or the undoing of
-- a re-delivery), its history row and, for an ordinary order that was the last one, the
-- manifest's item rows. Returns 0 when removed, 1 when items of the order are in dispatch
-- (nothing changed), 2 when the order is no longer on that manifest (nothing changed).
CREATE OR REPLACE FUNCTION korva_ven.romaneio_remove_pedido(p_sequencial_pedido numeric, p_sequencial_romaneio numeric,
                                                            p_reentrega numeric, p_id_boletim numeric,
                                                            p_motivo numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE v_romaneio numeric;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], ARRAY[p_sequencial_pedido], '{}',
                                CASE WHEN coalesce(p_reentrega, 0) <> 0 THEN p_sequencial_romaneio END);
  SELECT p.sequencial_romaneio INTO v_romaneio
    FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND OR v_romaneio IS DISTINCT FROM p_sequencial_romaneio THEN
    RETURN 2;
  END IF;
  IF coalesce(p_reentrega, 0) = 0 THEN
    IF korva_ven.romaneio_lotes_expedidos(ARRAY[p_sequencial_pedido]) > 0 THEN
      RETURN 1;
    END IF;
    -- The loading position stays with the order.
    UPDATE korva_ven.pedido SET sequencial_romaneio = NULL WHERE sequencial_pedido = p_sequencial_pedido;
  ELSE
    PERFORM korva_ven.pkg_pedido_desfaz_romaneio_reentrega(p_sequencial_pedido, p_sequencial_romaneio, p_id_boletim);
  END IF;
  PERFORM korva_ven.romaneio_historico_remocao(p_sequencial_pedido, p_sequencial_romaneio, p_motivo);
  IF coalesce(p_reentrega, 0) = 0 THEN
    PERFORM korva_ven.romaneio_limpa_itens(p_sequencial_romaneio);
  END IF;
  RETURN 0;
END $$;

-- Removes every order of a routed manifest together, whole or not at all. IN-list key 55
-- holds the orders removed. Returns the number removed, or -1 when items of any of them
-- are in dispatch (nothing changed).
CREATE OR REPLACE FUNCTION korva_ven.romaneio_remove_todos(p_sequencial_romaneio numeric, p_motivo numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_pedidos numeric[];
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], '{}', ARRAY[p_sequencial_romaneio]);
  SELECT coalesce(array_agg(p.sequencial_pedido ORDER BY p.sequencial_pedido), '{}') INTO v_pedidos
    FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio;
  DELETE FROM korva.clausula_in WHERE chave = 55;
  INSERT INTO korva.clausula_in (chave, numero) SELECT 55, x FROM unnest(v_pedidos) x;
  IF korva_ven.romaneio_lotes_expedidos(v_pedidos) > 0 THEN
    RETURN -1;
  END IF;
  UPDATE korva_ven.pedido SET sequencial_romaneio = NULL
   WHERE sequencial_pedido IN (SELECT numero FROM korva.clausula_in WHERE chave = 55);
  PERFORM korva_ven.romaneio_historico_remocao(x, p_sequencial_romaneio, p_motivo) FROM unnest(v_pedidos) x;
  PERFORM korva_ven.romaneio_limpa_itens(p_sequencial_romaneio);
  RETURN coalesce(array_length(v_pedidos, 1), 0);
END $$;

-- Moves the order one place earlier (p_passo -1) or later (+1) in its manifest's loading
-- order, by swapping it with its neighbour; an empty position counts as 0, ties go by the
-- order's number. Nothing moves past the first or the last place. When the two positions
-- are equal, the whole load is numbered 1, 2, 3 ... in the new order.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_move_ordem(p_sequencial_romaneio numeric, p_sequencial_pedido numeric,
                                                         p_passo integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_pedidos numeric[];
  v_ordens numeric[];
  v_i integer;
  v_j integer;
  v_tmp numeric;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], '{}', ARRAY[p_sequencial_romaneio]);
  SELECT array_agg(x.sequencial_pedido ORDER BY x.ordem, x.numero_pedido, x.sequencial_pedido),
         array_agg(x.ordem ORDER BY x.ordem, x.numero_pedido, x.sequencial_pedido)
    INTO v_pedidos, v_ordens
    FROM (SELECT p.sequencial_pedido, p.numero_pedido, coalesce(p.ordem_carregamento, 0) ordem
            FROM korva_ven.pedido p WHERE p.sequencial_romaneio = p_sequencial_romaneio) x;
  v_i := array_position(v_pedidos, p_sequencial_pedido);
  IF v_i IS NULL THEN
    RETURN;
  END IF;
  v_j := v_i + sign(p_passo)::integer;
  IF v_j < 1 OR v_j > array_length(v_pedidos, 1) THEN
    RETURN;
  END IF;
  IF v_ordens[v_i] <> v_ordens[v_j] THEN
    UPDATE korva_ven.pedido SET ordem_carregamento = v_ordens[v_j] WHERE sequencial_pedido = v_pedidos[v_i];
    UPDATE korva_ven.pedido SET ordem_carregamento = v_ordens[v_i] WHERE sequencial_pedido = v_pedidos[v_j];
    RETURN;
  END IF;
  v_tmp := v_pedidos[v_i];
  v_pedidos[v_i] := v_pedidos[v_j];
  v_pedidos[v_j] := v_tmp;
  UPDATE korva_ven.pedido p SET ordem_carregamento = n.pos
    FROM unnest(v_pedidos) WITH ORDINALITY n(pedido, pos)
   WHERE p.sequencial_pedido = n.pedido AND p.ordem_carregamento IS DISTINCT FROM n.pos;
END $$;

CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_adianta_ordem_carregamento(p_sequencial_romaneio numeric,
                                                                           p_sequencial_pedido numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT korva_ven.romaneio_move_ordem(p_sequencial_romaneio, p_sequencial_pedido, -1)
$$;

CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_retarda_ordem_carregamento(p_sequencial_romaneio numeric,
                                                                           p_sequencial_pedido numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT korva_ven.romaneio_move_ordem(p_sequencial_romaneio, p_sequencial_pedido, 1)
$$;

-- Pushes the approved orders of the manifest that hold the position p_ordem or a later one
-- (other than p_pedido) one place down each, from p_ordem + 1 on, in the order of their
-- positions; all of them in one transaction.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_reorganiza_ordem(p_ordem numeric, p_sequencial_romaneio numeric,
                                                               p_sequencial_pedido numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_contador numeric := coalesce(p_ordem, 1);
  r record;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], '{}', ARRAY[p_sequencial_romaneio]);
  FOR r IN
    SELECT p.sequencial_pedido
      FROM korva_ven.pedido p
     WHERE p.situacao = 'A'
       AND p.sequencial_romaneio = p_sequencial_romaneio
       AND p.ordem_carregamento >= p_ordem
       AND p.sequencial_pedido <> p_sequencial_pedido
     ORDER BY p.ordem_carregamento, p.numero_pedido, p.sequencial_pedido
  LOOP
    v_contador := v_contador + 1;
    UPDATE korva_ven.pedido SET ordem_carregamento = v_contador WHERE sequencial_pedido = r.sequencial_pedido;
  END LOOP;
END $$;
