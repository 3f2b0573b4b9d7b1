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
-- order's delivery place, else of the customer. Called per row by the lists: every read is a
-- probe by key (LIMIT keeps the city a key lookup in the function's generic plan).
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
              LEFT JOIN LATERAL (SELECT x.descricao, x.uf FROM korva_fin.cidade x
                                  WHERE x.codigo = c.codigo_cidade LIMIT 1) ci ON true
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
    LEFT JOIN LATERAL (SELECT x.peso_bruto FROM korva_ven.produto x
                        WHERE x.sequencial_produto = i.sequencial_produto LIMIT 1) pr ON true
   WHERE i.sequencial_pedido = p_sequencial_pedido
     AND coalesce(i.rotulo, ' ') <> 'CANCELADO'
$$;

DROP FUNCTION IF EXISTS korva_ven.romaneio_planejado_pesos(numeric);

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
