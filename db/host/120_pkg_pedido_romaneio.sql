-- Sales package: attaching an order to a manifest and taking it off again.
SET client_min_messages = warning;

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
  -- The manifest row is locked so that concurrent attachments get distinct positions.
  SELECT coalesce(r.situacao, 'A') INTO v_situacao_romaneio
    FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio = p_sequencial_romaneio
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Romaneio % não encontrado!', p_sequencial_romaneio USING ERRCODE = 'P0002';
  END IF;
  IF v_situacao_romaneio = 'C' THEN
    RAISE EXCEPTION 'O Romaneio % está cancelado e não pode receber pedidos!', p_sequencial_romaneio
      USING ERRCODE = 'P0001';
  END IF;

  SELECT p.sequencial_romaneio INTO v_romaneio_atual
    FROM korva_ven.pedido p
   WHERE p.sequencial_pedido = p_sequencial_pedido
     FOR UPDATE;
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
