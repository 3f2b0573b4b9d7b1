-- Sales package, load assembly: orders of a delivery sector and city, re-deliveries of
-- invoiced orders, and the assembly screen's own steps. Every step that changes a load
-- locks the manifest first and checks again what it found after the wait, so that
-- concurrent assemblies of one manifest run one after the other.
SET client_min_messages = warning;

-- Locks the manifest for a change of its load; refuses a missing or cancelled one.
CREATE OR REPLACE FUNCTION korva_ven.montagem_trava_romaneio(p_sequencial_romaneio numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE v_situacao text;
BEGIN
  SELECT coalesce(r.situacao, 'A') INTO v_situacao
    FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio = p_sequencial_romaneio
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Romaneio % não encontrado!', p_sequencial_romaneio USING ERRCODE = 'P0002';
  END IF;
  IF v_situacao = 'C' THEN
    RAISE EXCEPTION 'O Romaneio % está cancelado e não pode ter a carga alterada!', p_sequencial_romaneio
      USING ERRCODE = 'P0001';
  END IF;
END $$;

-- A manifest whose orders went to the routing system (sent or returned).
CREATE OR REPLACE FUNCTION korva_ven.romaneio_roteirizado(p_sequencial_romaneio numeric) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1
                   FROM korva_ven.pedido p
                   JOIN korva_ven.pedido_integracao i ON i.sequencial_pedido = p.sequencial_pedido
                  WHERE p.sequencial_romaneio = p_sequencial_romaneio
                    AND coalesce(i.situacao_integracao, 'P') IN ('E', 'R'))
$$;

-- The session's user may change the load of a routed manifest.
CREATE OR REPLACE FUNCTION korva_ven.permite_alterar_rom_integrado() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT f.permite_alterar_rom_integrado = 1
                     FROM korva_rh.funcionario f
                    WHERE f.username = korva.usuario()
                    ORDER BY f.codigo_funcionario LIMIT 1), false)
$$;

-- The load of the manifest may be changed by the session's user.
CREATE OR REPLACE FUNCTION korva_ven.montagem_pode_alterar(p_sequencial_romaneio numeric) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT NOT korva_ven.romaneio_roteirizado(p_sequencial_romaneio) OR korva_ven.permite_alterar_rom_integrado()
$$;

-- Next free loading position of a manifest (call with the manifest locked).
CREATE OR REPLACE FUNCTION korva_ven.montagem_proxima_ordem(p_sequencial_romaneio numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(max(p.ordem_carregamento), 0) + 1
    FROM korva_ven.pedido p
   WHERE p.sequencial_romaneio = p_sequencial_romaneio
$$;

-- The unassigned orders of a company's delivery sector and city, as the sector list counts
-- them: customer's sector and city; situation 'A' or 'F'; billing preference not after
-- today; exchange and platform rules.
CREATE OR REPLACE FUNCTION korva_ven.montagem_pedidos_setor(p_codigo_empresa numeric, p_id_setor_entrega numeric,
                                                            p_id_cidade numeric)
RETURNS TABLE (sequencial_pedido numeric, codigo_cliente numeric, numero_pedido numeric)
LANGUAGE sql STABLE AS $$
  SELECT p.sequencial_pedido, p.codigo_cliente, p.numero_pedido
    FROM korva_ven.pedido p
    JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
    LEFT JOIN korva_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = p.sequencial_categoria_pedido
    LEFT JOIN korva_ven.parametros pa ON pa.codigo_empresa = p.codigo_empresa
   WHERE p.codigo_empresa = p_codigo_empresa
     AND p.sequencial_romaneio IS NULL
     AND p.situacao IN ('A', 'F')
     AND (p.preferencia_faturamento IS NULL OR korva.trunc(p.preferencia_faturamento) <= korva.trunc(korva.sysdate()))
     AND (coalesce(pa.pedido_troca_romaneio, 0) = 1 OR coalesce(cp.operacao, ' ') <> 'T')
     AND coalesce(p.pedido_plataforma, 0) <> 1
     AND c.id_setor_entrega IS NOT DISTINCT FROM p_id_setor_entrega
     AND c.codigo_cidade IS NOT DISTINCT FROM p_id_cidade
$$;

-- Links those orders to the manifest; with p_clientes only the orders of those customers,
-- each stamped (p_carimba) with the user at the same position of p_usuarios (empty: the
-- session's user). Returns the orders linked.
CREATE OR REPLACE FUNCTION korva_ven.montagem_atribui_setor(p_codigo_empresa numeric, p_id_setor_entrega numeric,
                                                            p_id_cidade numeric, p_sequencial_romaneio numeric,
                                                            p_clientes numeric[], p_usuarios text[], p_carimba boolean)
RETURNS SETOF numeric LANGUAGE plpgsql AS $$
DECLARE
  r record;
  v_ordem numeric;
  v_usuario text;
  v_pedidos numeric[];
BEGIN
  -- The manifest, then the orders found (by key), then the links in the order of their numbers.
  SELECT coalesce(array_agg(s.sequencial_pedido), '{}') INTO v_pedidos
    FROM korva_ven.montagem_pedidos_setor(p_codigo_empresa, p_id_setor_entrega, p_id_cidade) s
   WHERE p_clientes IS NULL OR s.codigo_cliente = ANY (p_clientes);
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], v_pedidos);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  v_ordem := korva_ven.montagem_proxima_ordem(p_sequencial_romaneio);
  FOR r IN
    SELECT p.sequencial_pedido, p.codigo_cliente
      FROM korva_ven.pedido p
     WHERE p.sequencial_pedido = ANY (v_pedidos)
     ORDER BY p.numero_pedido, p.sequencial_pedido
  LOOP
    -- Locked and read again: an order linked meanwhile elsewhere is left alone.
    UPDATE korva_ven.pedido
       SET sequencial_romaneio = p_sequencial_romaneio,
           ordem_carregamento = v_ordem
     WHERE sequencial_pedido = r.sequencial_pedido AND sequencial_romaneio IS NULL;
    IF FOUND THEN
      IF p_carimba THEN
        v_usuario := NULL;
        IF p_clientes IS NOT NULL THEN
          v_usuario := nullif(p_usuarios[array_position(p_clientes, r.codigo_cliente)], '');
        END IF;
        UPDATE korva_ven.pedido
           SET usuario_inclusao_romaneio = coalesce(v_usuario, korva.usuario()),
               data_inclusao_romaneio = korva.sysdate()
         WHERE sequencial_pedido = r.sequencial_pedido;
      END IF;
      v_ordem := v_ordem + 1;
      RETURN NEXT r.sequencial_pedido;
    END IF;
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_atribui_romaneio_setor(p_codigo_empresa numeric, p_id_setor_entrega numeric,
                                                                       p_id_cidade numeric, p_sequencial_romaneio numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva_ven.montagem_atribui_setor(p_codigo_empresa, p_id_setor_entrega, p_id_cidade, p_sequencial_romaneio,
                                           NULL, NULL, false);
END $$;

-- Puts an invoiced order on the manifest for re-delivery under a return bulletin: the
-- delivery control remembers the manifest it leaves; stamped with the user and date given.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_atribui_romaneio_reentrega(p_sequencial_pedido numeric,
                                                                           p_sequencial_romaneio numeric,
                                                                           p_id_boletim numeric, p_usuario text,
                                                                           p_data timestamp)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE v_anterior numeric;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], ARRAY[p_sequencial_pedido]);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  SELECT p.sequencial_romaneio INTO v_anterior
    FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pedido % não encontrado!', p_sequencial_pedido USING ERRCODE = 'P0002';
  END IF;
  INSERT INTO korva_ven.controle_pedido_entregas (sequencial_pedido, sequencial_romaneio, sequencial_romaneio_reentrega,
                                                  id_boletim_ocorrencia_dev, situacao, usuario_inclusao, data_inclusao)
  VALUES (p_sequencial_pedido, v_anterior, p_sequencial_romaneio, p_id_boletim, 'P', p_usuario, p_data);
  UPDATE korva_ven.pedido
     SET sequencial_romaneio_anterior = v_anterior,
         sequencial_romaneio = p_sequencial_romaneio,
         reentrega = 1,
         ordem_carregamento = korva_ven.montagem_proxima_ordem(p_sequencial_romaneio),
         usuario_inclusao_romaneio = p_usuario,
         data_inclusao_romaneio = p_data
   WHERE sequencial_pedido = p_sequencial_pedido;
END $$;

-- Undoes the re-delivery of the order on the manifest under the bulletin: the order goes
-- back to the manifest it came from.
CREATE OR REPLACE FUNCTION korva_ven.pkg_pedido_desfaz_romaneio_reentrega(p_sequencial_pedido numeric,
                                                                          p_sequencial_romaneio numeric,
                                                                          p_id_boletim numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE v_origem numeric;
BEGIN
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], ARRAY[p_sequencial_pedido], '{}', p_sequencial_romaneio);
  DELETE FROM korva_ven.controle_pedido_entregas c
   WHERE c.sequencial_pedido = p_sequencial_pedido
     AND c.sequencial_romaneio_reentrega = p_sequencial_romaneio
     AND c.id_boletim_ocorrencia_dev IS NOT DISTINCT FROM p_id_boletim
     AND coalesce(c.situacao, 'P') = 'P'
  RETURNING c.sequencial_romaneio INTO v_origem;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  UPDATE korva_ven.pedido p
     SET sequencial_romaneio = v_origem,
         sequencial_romaneio_anterior = NULL,
         ordem_carregamento = 0,
         reentrega = CASE WHEN EXISTS (SELECT 1 FROM korva_ven.controle_pedido_entregas c
                                        WHERE c.sequencial_pedido = p.sequencial_pedido) THEN 1 ELSE 0 END
   WHERE p.sequencial_pedido = p_sequencial_pedido
     AND p.sequencial_romaneio = p_sequencial_romaneio;
END $$;

-- Outcomes of the assembly screen's link steps.
--   0 linked; 1 the order is no longer where the list showed it (or no longer qualifies);
--   2 the order's manifest is routed and the user may not change it;
--   3 this manifest is routed and the user may not change it.

-- Links one order to the manifest, only while it is where the list showed it (no manifest,
-- or p_romaneio_listado), and stamps it (empty user: the session's user).
CREATE OR REPLACE FUNCTION korva_ven.montagem_vincula_pedido(p_sequencial_pedido numeric, p_sequencial_romaneio numeric,
                                                             p_romaneio_listado numeric, p_usuario text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_romaneio numeric;
  v_situacao text;
BEGIN
  -- The manifests (this one, the listed one and the order's own), then the order.
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio, p_romaneio_listado], ARRAY[p_sequencial_pedido]);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  IF NOT korva_ven.montagem_pode_alterar(p_sequencial_romaneio) THEN
    RETURN 3;
  END IF;
  SELECT p.sequencial_romaneio, p.situacao INTO v_romaneio, v_situacao
    FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND OR v_situacao IS DISTINCT FROM 'A' OR v_romaneio IS DISTINCT FROM p_romaneio_listado
     OR v_romaneio IS NOT DISTINCT FROM p_sequencial_romaneio THEN
    RETURN 1;
  END IF;
  IF v_romaneio IS NOT NULL AND NOT korva_ven.montagem_pode_alterar(v_romaneio) THEN
    RETURN 2;
  END IF;
  PERFORM korva_ven.pkg_pedido_atribui_romaneio(p_sequencial_pedido, p_sequencial_romaneio);
  UPDATE korva_ven.pedido
     SET usuario_inclusao_romaneio = coalesce(nullif(p_usuario, ''), korva.usuario()),
         data_inclusao_romaneio = korva.sysdate()
   WHERE sequencial_pedido = p_sequencial_pedido;
  RETURN 0;
END $$;

-- Links an invoiced order for re-delivery under the bulletin, only while the re-delivery
-- list would still show it.
CREATE OR REPLACE FUNCTION korva_ven.montagem_vincula_reentrega(p_sequencial_pedido numeric, p_sequencial_romaneio numeric,
                                                                p_id_boletim numeric, p_usuario text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_romaneio numeric;
  v_anterior numeric;
  v_situacao text;
  v_empresa numeric;
BEGIN
  -- The manifest the order leaves and this one, then the order.
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], ARRAY[p_sequencial_pedido]);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  IF NOT korva_ven.montagem_pode_alterar(p_sequencial_romaneio) THEN
    RETURN 3;
  END IF;
  SELECT p.sequencial_romaneio, p.sequencial_romaneio_anterior, p.situacao, p.codigo_empresa
    INTO v_romaneio, v_anterior, v_situacao, v_empresa
    FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND OR v_situacao IS DISTINCT FROM 'F' OR v_romaneio IS NULL
     OR coalesce(v_anterior, v_romaneio) = p_sequencial_romaneio
     OR NOT EXISTS (SELECT 1 FROM korva_ven.boletim_ocorrencia_dev b
                     WHERE b.id_boletim_ocorrencia_dev = p_id_boletim AND b.sequencial_pedido = p_sequencial_pedido
                       AND b.codigo_empresa = v_empresa AND b.operacao = 'R')
     OR EXISTS (SELECT 1 FROM korva_ven.controle_pedido_entregas c
                 WHERE c.id_boletim_ocorrencia_dev = p_id_boletim AND c.sequencial_pedido = p_sequencial_pedido) THEN
    RETURN 1;
  END IF;
  PERFORM korva_ven.pkg_pedido_atribui_romaneio_reentrega(p_sequencial_pedido, p_sequencial_romaneio, p_id_boletim,
                                                          coalesce(nullif(p_usuario, ''), korva.usuario()),
                                                          korva.sysdate());
  RETURN 0;
END $$;

-- Gives the orders of the load in situation 'A' that hold a position from p_menor on the
-- consecutive positions max(p_menor, 1), max(p_menor, 1) + 1 ..., in the order of their
-- positions (then of their numbers). Orders of other situations (re-deliveries among them) and
-- orders without a position keep theirs, even where a number then repeats. Call with the
-- manifest and its orders locked.
CREATE OR REPLACE FUNCTION korva_ven.montagem_renumera(p_sequencial_romaneio numeric, p_menor numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  r record;
  v_ordem numeric := greatest(coalesce(p_menor, 0), 1);
BEGIN
  FOR r IN
    SELECT /*PRG # 6076*/ p.sequencial_pedido, p.ordem_carregamento
      FROM korva_ven.pedido p
     WHERE p.sequencial_romaneio = p_sequencial_romaneio
       AND p.situacao = 'A'
       AND p.ordem_carregamento > 0
       AND p.ordem_carregamento >= coalesce(p_menor, 0)
     ORDER BY p.ordem_carregamento, p.numero_pedido, p.sequencial_pedido
  LOOP
    IF r.ordem_carregamento IS DISTINCT FROM v_ordem THEN
      UPDATE korva_ven.pedido SET ordem_carregamento = v_ordem WHERE sequencial_pedido = r.sequencial_pedido;
    END IF;
    v_ordem := v_ordem + 1;
  END LOOP;
END $$;

-- Removes orders from the load of the manifest and closes the gap from the smallest position
-- removed, all in one transaction. A re-delivery row (p_reentregas; the load reads "Sim") undoes
-- the re-delivery under its bulletin, also without one; any other row unlinks the order. Orders
-- no longer on this manifest are left alone. Returns the orders removed.
DROP FUNCTION IF EXISTS korva_ven.montagem_remove(numeric, numeric[], numeric[]);
CREATE OR REPLACE FUNCTION korva_ven.montagem_remove(p_sequencial_romaneio numeric, p_pedidos numeric[],
                                                     p_boletins numeric[], p_reentregas boolean[])
RETURNS SETOF numeric LANGUAGE plpgsql AS $$
DECLARE
  i integer;
  v_romaneio numeric;
  v_ordem numeric;
  v_menor numeric;
  v_removidos integer := 0;
BEGIN
  -- This manifest and those that re-delivered orders go back to, then the orders given and
  -- every order of the load (the renumbering moves them).
  PERFORM korva_ven.trava_carga(ARRAY[p_sequencial_romaneio], p_pedidos, ARRAY[p_sequencial_romaneio],
                                p_sequencial_romaneio);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  IF NOT korva_ven.montagem_pode_alterar(p_sequencial_romaneio) THEN
    RAISE EXCEPTION 'Usuário sem permissão para alterar a carga de um romaneio que já foi integrado!'
      USING ERRCODE = 'P0001';
  END IF;
  FOR i IN 1 .. coalesce(array_length(p_pedidos, 1), 0) LOOP
    SELECT p.sequencial_romaneio, coalesce(p.ordem_carregamento, 0) INTO v_romaneio, v_ordem
      FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_pedidos[i];
    IF NOT FOUND OR v_romaneio IS DISTINCT FROM p_sequencial_romaneio THEN
      CONTINUE;
    END IF;
    IF coalesce(p_reentregas[i], p_boletins[i] IS NOT NULL, false) THEN
      PERFORM korva_ven.pkg_pedido_desfaz_romaneio_reentrega(p_pedidos[i], p_sequencial_romaneio, p_boletins[i]);
    ELSE
      PERFORM korva_ven.pkg_pedido_desfaz_atribui_romaneio(p_pedidos[i]);
    END IF;
    IF EXISTS (SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_pedidos[i]
                AND p.sequencial_romaneio IS NOT DISTINCT FROM p_sequencial_romaneio) THEN
      CONTINUE;
    END IF;
    v_menor := least(coalesce(v_menor, v_ordem), v_ordem);
    v_removidos := v_removidos + 1;
    RETURN NEXT p_pedidos[i];
  END LOOP;
  IF v_removidos > 0 THEN
    PERFORM korva_ven.montagem_renumera(p_sequencial_romaneio, v_menor);
  END IF;
END $$;
