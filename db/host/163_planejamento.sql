-- Day planning by delivery sector: the customer's delivery place as text, the weight of an
-- order's items, the figures of a planned manifest, and linking a waiting order to one.
SET client_min_messages = warning;

-- Customers with exactly one billing species are offered below the representative's
-- minimum order.
CREATE TABLE IF NOT EXISTS korva_fin.especie_cobranca_cliente (
  codigo_cliente      numeric NOT NULL,
  id_especie_cobranca numeric NOT NULL,
  PRIMARY KEY (codigo_cliente, id_especie_cobranca)
);

-- The planning lists: a company's closed orders waiting for a manifest, by customer (the
-- sectors and the waiting orders of one sector), and the customers of a sector ("Sem Setor
-- Definido" is the sector 0).
-- The waiting orders carry the columns both lists read, so that neither visits the order rows;
-- the customer's sector and the product's weights are read from their keys' indexes alone.
CREATE INDEX IF NOT EXISTS pedido_aguardando_romaneio_cobertura_ix ON korva_ven.pedido (codigo_empresa, codigo_cliente)
  INCLUDE (sequencial_pedido, numero_pedido, data_emissao, data_entrega, data_embarque, pedido_plataforma,
           sequencial_categoria_pedido, codigo_modalidade_frete, sequencial_local_entrega, codigo_representante,
           id_especie_cobranca, usuario_digitacao, situacao_sintegra)
  WHERE sequencial_romaneio IS NULL AND fechado = 1 AND situacao NOT IN ('C', 'R', 'E');
DROP INDEX IF EXISTS korva_ven.pedido_aguardando_romaneio_ix;
CREATE INDEX IF NOT EXISTS cliente_setor_entrega_ix ON korva_fin.cliente ((coalesce(id_setor_entrega, 0)));
CREATE INDEX IF NOT EXISTS cliente_setor_cobertura_ix ON korva_fin.cliente (codigo_cliente) INCLUDE (id_setor_entrega);
CREATE INDEX IF NOT EXISTS produto_pesos_cobertura_ix ON korva_ven.produto (sequencial_produto)
  INCLUDE (codigo_unidade_peso, codigo_unidade_medida, peso_bruto, peso_liquido);

-- Delivery place of an order as one line: address, number, district and city of the
-- order's delivery place, else of the customer.
CREATE OR REPLACE FUNCTION korva_fin.pkg_cliente_retorna_local_entrega(p_codigo_cliente numeric,
                                                                       p_sequencial_local_entrega numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT coalesce(
           (SELECT concat_ws(' - ', nullif(concat_ws(', ', nullif(trim(l.endereco), ''), nullif(trim(l.numero), '')), ''),
                             nullif(trim(l.bairro), ''), nullif(trim(l.cidade), ''))
              FROM korva_fin.local_entrega l
             WHERE l.sequencial_local_entrega = p_sequencial_local_entrega
               AND l.codigo_cliente = p_codigo_cliente),
           (SELECT concat_ws(' - ', nullif(concat_ws(', ', nullif(trim(c.endereco), ''), nullif(trim(c.numero), '')), ''),
                             nullif(trim(c.bairro), ''),
                             nullif(trim(concat_ws('/', ci.descricao, coalesce(c.uf, ci.uf))), ''))
              FROM korva_fin.cliente c
              LEFT JOIN korva_fin.cidade ci ON ci.codigo = c.codigo_cidade
             WHERE c.codigo_cliente = p_codigo_cliente))
$$;

-- Gross weight of an order's items that are not cancelled: the weighed quantity when there
-- is one, else the quantity (weight items) or the quantity times the product's gross weight.
CREATE OR REPLACE FUNCTION korva_ven.calcula_peso_itens_pedido(p_sequencial_pedido numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT sum(CASE WHEN coalesce(i.quantidade_peso, 0) > 0 THEN i.quantidade_peso
                  WHEN i.tipo_unidade_medida = 'P' THEN coalesce(i.quantidade, 0)
                  ELSE coalesce(i.quantidade, 0) * coalesce(pr.peso_bruto, 0) END)
    FROM korva_ven.item_pedido i
    LEFT JOIN korva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
   WHERE i.sequencial_pedido = p_sequencial_pedido
     AND coalesce(i.rotulo, ' ') <> 'CANCELADO'
$$;

-- Weights and volume of a manifest's orders that are not cancelled, by the planning rules:
-- products sold one by one item by item (gross weight by rule G), products sold in boxes per
-- product by whole boxes and the remaining units of the unit product.
CREATE OR REPLACE FUNCTION korva_ven.romaneio_planejado_pesos(p_sequencial_romaneio numeric)
RETURNS TABLE (peso_bruto numeric, peso_liquido numeric, volume_m3 numeric)
LANGUAGE sql STABLE AS $$
  WITH itens AS (
    SELECT i.tipo_unidade_medida tipo, coalesce(i.expedido, 0) expedido, i.quantidade, i.quantidade_peso,
           coalesce(i.quantidade_faturar, 0) faturar, i.modo_embarque, i.peso_medio_estoque,
           pr.codigo_material, coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) unidade_peso,
           pr.peso_bruto, pr.peso_liquido, coalesce(pr.volume, 0) volume,
           coalesce(pr.quantidade_caixa, 1) quantidade_caixa,
           coalesce(nullif(pr.quantidade_embalagem, 0), 1) quantidade_embalagem
      FROM korva_ven.pedido p
      JOIN korva_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido
      JOIN korva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
     WHERE p.sequencial_romaneio = p_sequencial_romaneio
       AND coalesce(p.situacao, ' ') <> 'C'),
  unidades AS (
    SELECT -- rule G
           CASE WHEN quantidade_peso IS NULL THEN 0
                WHEN quantidade_peso <> 0 THEN quantidade_peso
                WHEN modo_embarque = 'L' AND expedido = 1 THEN 0
                WHEN tipo = 'P' THEN quantidade
                ELSE quantidade * peso_liquido END bruto,
           CASE WHEN expedido = 1 AND quantidade_peso > 0 THEN quantidade_peso
                WHEN expedido = 1 AND tipo = 'U' THEN quantidade * coalesce(peso_medio_estoque, peso_liquido, 0)
                WHEN expedido = 1 THEN coalesce(quantidade, 0)
                WHEN tipo = 'P' THEN quantidade
                WHEN unidade_peso = 'KG' THEN quantidade * peso_liquido
                ELSE quantidade * peso_liquido / quantidade_embalagem END liquido,
           volume * CASE WHEN expedido = 1 THEN coalesce(quantidade_peso, 0)
                         WHEN tipo = 'P' THEN quantidade
                         WHEN unidade_peso = 'KG' THEN quantidade * peso_bruto
                         ELSE quantidade * peso_bruto / quantidade_embalagem END vol
      FROM itens
     WHERE quantidade_caixa = 1 AND faturar > 0),
  grupos AS (
    SELECT codigo_material, quantidade_caixa, sum(faturar) s
      FROM itens
     WHERE quantidade_caixa <> 1 AND faturar > 0
     GROUP BY codigo_material, quantidade_caixa),
  caixas AS (
    -- Whole boxes and the exact remainder of units; a box of 0 units adds nothing.
    SELECT (trunc(g.s / g.quantidade_caixa) + mod(g.s, g.quantidade_caixa) / g.quantidade_caixa) * u.peso_bruto bruto,
           (trunc(g.s / g.quantidade_caixa) + mod(g.s, g.quantidade_caixa) / g.quantidade_caixa) * u.peso_liquido liquido,
           (trunc(g.s / g.quantidade_caixa) + mod(g.s, g.quantidade_caixa) / g.quantidade_caixa) * u.volume vol
      FROM grupos g
      JOIN LATERAL (SELECT x.peso_bruto, x.peso_liquido, coalesce(x.volume, 0) volume
                      FROM korva_ven.produto x
                     WHERE x.codigo_material = g.codigo_material AND x.quantidade_caixa = 1
                     ORDER BY x.sequencial_produto LIMIT 1) u ON true
     WHERE g.quantidade_caixa <> 0)
  SELECT coalesce((SELECT sum(bruto) FROM unidades), 0) + coalesce((SELECT sum(bruto) FROM caixas), 0),
         coalesce((SELECT sum(liquido) FROM unidades), 0) + coalesce((SELECT sum(liquido) FROM caixas), 0),
         coalesce((SELECT sum(vol) FROM unidades), 0) + coalesce((SELECT sum(vol) FROM caixas), 0)
$$;

-- Links a waiting order to a planned manifest after its last loading position, only while
-- the order still has no manifest and waits for one (read after the locks): two planners
-- never put one order on two manifests nor two orders on one position. Returns the position.
CREATE OR REPLACE FUNCTION korva_ven.planejamento_vincula_pedido(p_sequencial_pedido numeric,
                                                                 p_sequencial_romaneio numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
  v_romaneio numeric;
  v_situacao text;
  v_numero numeric;
  v_ordem numeric;
BEGIN
  PERFORM korva_ven.trava_pedido_romaneio(p_sequencial_pedido, p_sequencial_romaneio);
  PERFORM korva_ven.montagem_trava_romaneio(p_sequencial_romaneio);
  SELECT p.sequencial_romaneio, p.situacao, p.numero_pedido INTO v_romaneio, v_situacao, v_numero
    FROM korva_ven.pedido p WHERE p.sequencial_pedido = p_sequencial_pedido;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pedido % não encontrado!', p_sequencial_pedido USING ERRCODE = 'P0002';
  END IF;
  IF v_romaneio IS NOT NULL THEN
    RAISE EXCEPTION 'O Pedido % já foi vinculado ao Romaneio %!', coalesce(v_numero, p_sequencial_pedido), v_romaneio
      USING ERRCODE = 'P0001';
  END IF;
  IF coalesce(v_situacao, 'C') IN ('C', 'R', 'E') THEN
    RAISE EXCEPTION 'O Pedido % não está disponível para romaneio!', coalesce(v_numero, p_sequencial_pedido)
      USING ERRCODE = 'P0001';
  END IF;
  v_ordem := korva_ven.montagem_proxima_ordem(p_sequencial_romaneio);
  UPDATE korva_ven.pedido
     SET sequencial_romaneio = p_sequencial_romaneio,
         usuario_inclusao_romaneio = korva.usuario(),
         ordem_carregamento = v_ordem,
         data_inclusao_romaneio = korva.sysdate()
   WHERE sequencial_pedido = p_sequencial_pedido;
  RETURN v_ordem;
END $$;
