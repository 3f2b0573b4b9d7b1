/*
 * Returns the SQL text that reads a trip for monitoring and writes the outcome back to the
 * manifest; nothing is executed here. The trip statements share named subqueries: conjunto picks
 * the manifests, fonte derives the deliveries from them, and notas keeps the invoices whose
 * delivery key occurs in fonte. That key ties invoices to deliveries, and sequencial_nota_saida
 * ties items to invoices, so a caller can assemble the trip from separate result sets. The
 * remaining statements work directly on the monitoring columns of korva_ven.romaneio, apart from
 * the company parameters and the pending lists.
 */
#include "manifests/monitoring/monitoramento_sql.h"

namespace korva::manifests::monitoring::sql {

namespace {

// The manifests of the trip: the manifest itself unless it has transshipment children,
// and its transshipment children.
const char* const kConjunto = R"(conjunto AS (
  SELECT r.sequencial_romaneio FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio = :ROMANEIO AND coalesce(r.possui_romaneio_transbordo, 0) = 0
  UNION ALL
  SELECT r.sequencial_romaneio FROM korva_ven.romaneio r
   WHERE r.sequencial_romaneio_mestre = :ROMANEIO AND r.transbordo_carga = 1))";

// Source rows of the deliveries: issued invoices of the orders of the trip's manifests.
const char* const kFonte = R"(fonte AS (
  SELECT CASE WHEN p.sequencial_local_entrega IS NOT NULL THEN p.sequencial_local_entrega::text
              ELSE concat('C', p.codigo_cliente) END AS chave,
         p.ordem_carregamento, coalesce(p.data_entrega, n.data_saida) AS data_entrega,
         p.sequencial_local_entrega, p.codigo_cliente, l.codigo_local, c.cgc, c.razao_social,
         coalesce(CASE WHEN l.sequencial_local_entrega IS NOT NULL THEN l.latitude ELSE c.latitude END, 0) AS latitude,
         coalesce(CASE WHEN l.sequencial_local_entrega IS NOT NULL THEN l.longitude ELSE c.longitude END, 0) AS longitude,
         CASE WHEN l.sequencial_local_entrega IS NOT NULL THEN concat(l.endereco, ' ', l.numero)
              ELSE concat(c.endereco, ' ', c.numero) END AS endereco,
         CASE WHEN l.sequencial_local_entrega IS NOT NULL THEN l.bairro ELSE c.bairro END AS bairro,
         CASE WHEN l.sequencial_local_entrega IS NOT NULL THEN cl.descricao ELSE cc.descricao END AS cidade
    FROM conjunto cj
    JOIN korva_ven.pedido p ON p.sequencial_romaneio = cj.sequencial_romaneio
    JOIN korva_mat.nota_saida n ON n.sequencial_pedido = p.sequencial_pedido AND n.situacao = 'I'
    JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
    LEFT JOIN korva_fin.local_entrega l ON l.sequencial_local_entrega = p.sequencial_local_entrega
    LEFT JOIN korva_fin.cidade cl ON cl.codigo = l.codigo_cidade
    LEFT JOIN korva_fin.cidade cc ON cc.codigo = c.codigo_cidade))";

// Invoices of the deliveries: issued invoices of the trip's manifests whose order has the
// delivery's place, or belongs to the delivery's client and has no place; the order's
// representative must exist.
const char* const kNotas = R"(notas AS (
  SELECT CASE WHEN p.sequencial_local_entrega IS NOT NULL THEN p.sequencial_local_entrega::text
              ELSE concat('C', p.codigo_cliente) END AS chave,
         n.sequencial_nota_saida, n.numero_nota, n.serie, n.peso_bruto, n.peso_liquido, n.valor_total,
         n.observacoes_corpo, n.observacoes_adicionais, coalesce(p.data_entrega, n.data_saida) AS data_entrega,
         p.sequencial_pedido, p.ordem_carregamento, p.codigo_representante, c.razao_social,
         rp.razao_social AS nome_vendedor, rp.fone AS fone_vendedor, rp.email AS email_vendedor
    FROM korva_mat.nota_saida n
    JOIN conjunto cj ON cj.sequencial_romaneio = n.sequencial_romaneio
    JOIN korva_ven.pedido p ON p.sequencial_pedido = n.sequencial_pedido
    JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
    JOIN korva_fin.representante rp ON rp.codigo_representante = p.codigo_representante
   WHERE n.situacao = 'I'
     AND (CASE WHEN p.sequencial_local_entrega IS NOT NULL THEN p.sequencial_local_entrega::text
               ELSE concat('C', p.codigo_cliente) END) IN (SELECT chave FROM fonte)))";

// Joins the subqueries into one WITH list in the order given. That order matters: without
// RECURSIVE, PostgreSQL lets a subquery see only those listed before it, and kFonte reads conjunto
// while kNotas reads both. For kConjunto and kFonte the result is "WITH conjunto AS (...),", a
// line break, "fonte AS (...)" and a final line break, after which a caller adds the SELECT or a
// comma and more subqueries.
QString with(std::initializer_list<const char*> ctes)
{
    QString s = QStringLiteral("WITH ");
    bool first = true;
    for (const char* c : ctes) {
        if (!first)
            s += QStringLiteral(",\n");
        // Bytes are taken as Latin-1, so the subquery texts must stay plain ASCII; an accented
        // letter saved as UTF-8 would turn into two characters.
        s += QLatin1String(c);
        first = false;
    }
    return s + QLatin1Char('\n');
}

} // namespace

// The two codes are cast to text because ParametrosMonitoramento holds them as strings. A company
// without a parameter row yields no row at all, not a row of nulls.
QString parametrosEmpresa()
{
    return QStringLiteral(
        "/*PRG# 5100*/ SELECT utiliza_monitoramento_viagem, web_service_url, web_service_usuario, web_service_senha,\n"
        "       caminho_exportacao_xml, codigo_cancelamento::text AS codigo_cancelamento,\n"
        "       tipo_monitoramento::text AS tipo_monitoramento, layout_integracao\n"
        "  FROM korva_ven.parametros WHERE codigo_empresa = :CODIGO_EMPRESA");
}

// Inner joins make the company, its postal code and city, the sales region and the parameters
// mandatory. Driver, contact entity and weighing are left joins, so their absence does not lose
// the trip: without a weighing peso_bruto is "0", and without a driver both his name and phone are
// null, since the phone is reached through the employee row. Numbers leave as text so that their
// decimal digits arrive without a detour through floating point.
QString cabecalhoViagem()
{
    return QStringLiteral(
        "/*PRG# 5101*/ SELECT r.sequencial_romaneio::text AS identificador, e.cgc, r.sequencial_transportadora,\n"
        "       ci.codigo_municipio_ibge::text AS codigo_origem, r.sequencial_regiao_venda::text AS codigo_destino,\n"
        "       rv.nome AS nome_regiao, pa.temperatura_minima, pa.temperatura_maxima,\n"
        "       pa.tipo_monitoramento::text AS tipo_monitoramento, f.nome AS nome_motorista, r.placa_veiculo, en.telefone AS fone_motorista,\n"
        "       coalesce(pe.peso_bruto, 0)::text AS peso_bruto\n"
        "  FROM korva_ven.romaneio r\n"
        "  JOIN korva_fis.empresa e ON e.codigo_empresa = r.codigo_empresa\n"
        "  JOIN korva_fin.cep cp ON cp.cep = e.cep\n"
        "  JOIN korva_fin.cidade ci ON ci.codigo = cp.codigo_cidade\n"
        "  JOIN korva_fin.regiao_venda rv ON rv.sequencial_regiao_venda = r.sequencial_regiao_venda\n"
        "  JOIN korva_ven.parametros pa ON pa.codigo_empresa = r.codigo_empresa\n"
        "  LEFT JOIN korva_rh.funcionario f ON f.codigo_funcionario = r.codigo_motorista\n"
        "  LEFT JOIN korva_ven.entidade en ON en.id_entidade = f.id_entidade\n"
        "  LEFT JOIN korva_pec.pesagem pe ON pe.id_pesagem = r.id_pesagem\n"
        " WHERE r.sequencial_romaneio = :ROMANEIO");
}

// Collapses the invoice rows of fonte to one row per delivery. The key is the place number, or "C"
// plus the client code when the order has no place, so place 57 ("57") and client 57 ("C57") never
// merge. Orders of several clients may share a place; max() then settles on one value per column.
// The estimate is the latest date of the whole trip: the window runs after the grouping, so
// deliveries dated the 3rd and the 5th both carry the 5th.
QString entregasViagem()
{
    return with({kConjunto, kFonte}) + QStringLiteral(
        "/*PRG# 5102*/ SELECT chave, max(ordem_carregamento) AS sequencia,\n"
        "       max(coalesce(codigo_local, cgc)) AS codigo, max(razao_social) AS referencia,\n"
        "       max(latitude)::text AS latitude, max(longitude)::text AS longitude,\n"
        "       max(endereco) AS endereco, max(bairro) AS bairro, max(cidade) AS cidade,\n"
        "       max(max(data_entrega)) OVER () AS estimativa\n"
        "  FROM fonte\n"
        " GROUP BY chave\n"
        " ORDER BY max(ordem_carregamento), chave");
}

// Window sums keep one row per invoice and repeat the totals on each. They round after adding:
// invoices of 100.04 and 50.03 in one delivery give peso_entrega "150.1" on both rows. Invoices
// are found by their own manifest while fonte goes by the order's manifest, so a delivery may have
// no row here, but no row has a key missing from the deliveries. Rows are sorted by key, not by
// delivery sequence, so they have to be matched by key.
QString notasViagem()
{
    return with({kConjunto, kFonte, kNotas}) + QStringLiteral(
        "/*PRG# 5103*/ SELECT chave, sequencial_nota_saida, numero_nota::text AS numero_nota, serie, ordem_carregamento, razao_social,\n"
        "       peso_bruto::text AS peso_bruto, peso_liquido::text AS peso_liquido, valor_total::text AS valor_total,\n"
        "       concat(observacoes_corpo, ' ', observacoes_adicionais) AS observacoes,\n"
        "       codigo_representante::text AS codigo_representante, nome_vendedor, fone_vendedor, email_vendedor,\n"
        "       max(data_entrega) OVER (PARTITION BY chave) AS estimativa,\n"
        "       round(sum(coalesce(peso_bruto, 0)) OVER (PARTITION BY chave), 1)::text AS peso_entrega,\n"
        "       round(sum(coalesce(valor_total, 0)) OVER (PARTITION BY chave), 1)::text AS valor_entrega,\n"
        "       round(sum(coalesce(valor_total, 0)) OVER (), 1)::text AS valor_viagem\n"
        "  FROM notas\n"
        " ORDER BY chave, ordem_carregamento, numero_nota, sequencial_nota_saida");
}

// Reads the items of the invoices selected by notas, with gross weight and shelf life. The gross
// weight is 0 without a lotes row, the dispatched weight when the lots' net weight is 0, and
// otherwise net plus tare, where tara1 wins over tara2: net 20 with tara1 null and tara2 1.5 gives
// 21.5. The days left are cut towards zero, so 36 hours ahead gives 1; a missing expiry date
// counts from 1899-12-30 and gives a large negative number.
QString itensViagem()
{
    // The text starts with a comma because it extends the WITH list that with() left open. The
    // dispatched weight has its own subquery since the join to lots repeats an order item for each
    // lot link: an item of 10 kg in three lots would add up to 30 there.
    return with({kConjunto, kFonte, kNotas}) + QStringLiteral(
        ",\n"
        // lot figures per product of each order of the trip's invoices
        "lotes AS (\n"
        "  SELECT ip.sequencial_pedido, ip.sequencial_produto,\n"
        "         min(le.data_producao) AS fabricado, min(le.data_validade) AS validade,\n"
        "         sum(coalesce(ipl.peso, 0)) AS liquido, sum(le.tara_total) AS tara1,\n"
        "         sum(coalesce(le.quantidade, 0)) * max(coalesce(pr.embalagem_individual, 0))\n"
        "           + max(coalesce(e.peso, 0)) + max(coalesce(pr.embalagem_coletiva, 0)) AS tara2\n"
        "    FROM korva_ven.item_pedido ip\n"
        "    JOIN korva_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto\n"
        "    LEFT JOIN korva_ven.item_pedido_lote ipl ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido\n"
        "    LEFT JOIN korva_pcp.lote_entrada le ON le.id_lote_entrada = ipl.id_lote_entrada\n"
        "    LEFT JOIN korva_ven.embalagem e ON e.sequencial_embalagem = pr.sequencial_embalagem\n"
        "   WHERE ip.sequencial_pedido IN (SELECT sequencial_pedido FROM notas)\n"
        "   GROUP BY ip.sequencial_pedido, ip.sequencial_produto),\n"
        // dispatched gross weight per product of each order, item by item (not per lot link)
        "expedido AS (\n"
        "  SELECT ip.sequencial_pedido, ip.sequencial_produto,\n"
        "         sum(CASE WHEN ip.modo_embarque = 'B' THEN coalesce(ip.quantidade_peso_bruto, 0)\n"
        "                  ELSE coalesce(ip.quantidade_peso, 0)\n"
        "                       + CASE WHEN pr.tipo_classificacao = 'CCO' THEN 0\n"
        "                              ELSE (coalesce(pr.embalagem_individual, 0) * coalesce(pr.quantidade_embalagem, 0)\n"
        "                                    + coalesce(e.peso, 0) + coalesce(pr.tara_producao, 0))\n"
        "                                   * coalesce(ip.quantidade_faturar, 0) END END) AS bruto\n"
        "    FROM korva_ven.item_pedido ip\n"
        "    JOIN korva_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto\n"
        "    LEFT JOIN korva_ven.embalagem e ON e.sequencial_embalagem = pr.sequencial_embalagem\n"
        "   WHERE ip.sequencial_pedido IN (SELECT sequencial_pedido FROM notas)\n"
        "   GROUP BY ip.sequencial_pedido, ip.sequencial_produto)\n"
        "/*PRG# 5104*/ SELECT n.sequencial_nota_saida, i.sequencial_item_saida, pr.codigo_produto, pr.descricao,\n"
        "       coalesce(ui.descricao, up.descricao) AS unidade,\n"
        "       i.quantidade::text AS quantidade, i.valor_unitario::text AS valor_unitario, i.peso::text AS peso,\n"
        "       (CASE WHEN lo.sequencial_pedido IS NULL THEN 0\n"
        "             WHEN coalesce(lo.liquido, 0) = 0 THEN coalesce(ex.bruto, 0)\n"
        "             ELSE coalesce(lo.tara1, lo.tara2, 0) + lo.liquido END)::text AS peso_total_bruto,\n"
        "       lo.validade, lo.fabricado,\n"
        "       trunc(extract(epoch FROM (coalesce(lo.validade, timestamp '1899-12-30') - korva.sysdate())) / 86400)\n"
        "         AS dias_validade\n"
        "  FROM notas n\n"
        "  JOIN korva_ven.item_saida_produto i ON i.sequencial_nota_saida = n.sequencial_nota_saida AND i.situacao = 'I'\n"
        "  JOIN korva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto\n"
        "  LEFT JOIN korva_mat.unidade_medida ui ON ui.codigo_unidade_medida = i.codigo_unidade_medida\n"
        "  LEFT JOIN korva_mat.unidade_medida up ON up.codigo_unidade_medida = pr.codigo_unidade_medida\n"
        "  LEFT JOIN lotes lo ON lo.sequencial_pedido = n.sequencial_pedido AND lo.sequencial_produto = i.sequencial_produto\n"
        "  LEFT JOIN expedido ex ON ex.sequencial_pedido = n.sequencial_pedido AND ex.sequencial_produto = i.sequencial_produto\n"
        " ORDER BY n.sequencial_nota_saida, i.sequencial_item_saida");
}

QString leXmlEnvio()
{
    return QStringLiteral("SELECT xml_envio_monitoramento FROM korva_ven.romaneio WHERE sequencial_romaneio = :ROMANEIO");
}
QString leXmlRetorno()
{
    return QStringLiteral("SELECT xml_retorno_monitoramento FROM korva_ven.romaneio WHERE sequencial_romaneio = :ROMANEIO");
}
// Replaces the sent document alone; state, date, user and protocol stay as they are, unlike in
// gravaEnvio.
QString gravaXmlEnvio()
{
    return QStringLiteral("UPDATE korva_ven.romaneio SET xml_envio_monitoramento = :XML WHERE sequencial_romaneio = :ROMANEIO");
}
QString gravaXmlRetorno()
{
    return QStringLiteral("UPDATE korva_ven.romaneio SET xml_retorno_monitoramento = :XML WHERE sequencial_romaneio = :ROMANEIO");
}

// Records the outcome of a send in a single update. CODIGO 4711 sets state 'A', the server's time
// and user, and protocol 4711. CODIGO -1, 0 or null sets 'P' and, because those CASEs have no
// ELSE, empties date, user and protocol, including values from an earlier send. Both documents are
// stored in either case, so a refused answer can still be read afterwards.
QString gravaEnvio()
{
    return QStringLiteral(
        "UPDATE korva_ven.romaneio\n"
        "   SET xml_envio_monitoramento = :XML_ENVIO, xml_retorno_monitoramento = :XML_RETORNO,\n"
        "       status_monitoramento = CASE WHEN :CODIGO > 0 THEN 'A' ELSE 'P' END,\n"
        "       data_envio_monitoramento = CASE WHEN :CODIGO > 0 THEN korva.sysdate() END,\n"
        "       usuario_envio_monitoramento = CASE WHEN :CODIGO > 0 THEN korva.usuario() END,\n"
        "       protocolo_envio_moni = CASE WHEN :CODIGO > 0 THEN :CODIGO END\n"
        " WHERE sequencial_romaneio = :ROMANEIO");
}

// The statement tests nothing itself: whatever the state was, it becomes 'C'. Send date, send user
// and protocol are kept beside the cancellation data.
QString gravaCancelamento()
{
    return QStringLiteral(
        "UPDATE korva_ven.romaneio\n"
        "   SET status_monitoramento = 'C', data_cancelamento_moni = korva.sysdate(),\n"
        "       usuario_cancelamento_moni = korva.usuario()\n"
        " WHERE sequencial_romaneio = :ROMANEIO");
}

// Marks the trip as sent by hand with the given protocol. The stored documents are not touched, so
// they may date from an earlier attempt or be null.
QString gravaEnvioManual()
{
    return QStringLiteral(
        "UPDATE korva_ven.romaneio\n"
        "   SET status_monitoramento = 'M', data_envio_monitoramento = korva.sysdate(),\n"
        "       usuario_envio_monitoramento = korva.usuario(), protocolo_envio_moni = :PROTOCOLO\n"
        " WHERE sequencial_romaneio = :ROMANEIO");
}

// Reads back what the updates wrote, including the time and user that only the server knows. A
// null state reads as 'P', the same default that estadoAba uses.
QString monitoramentoGravado()
{
    return QStringLiteral(
        "SELECT coalesce(status_monitoramento, 'P') AS status_monitoramento, data_envio_monitoramento,\n"
        "       usuario_envio_monitoramento, protocolo_envio_moni, data_cancelamento_moni, usuario_cancelamento_moni\n"
        "  FROM korva_ven.romaneio WHERE sequencial_romaneio = :ROMANEIO");
}

// Two independent subselects, so there is always exactly one row; a list without entries is null,
// and orders 1201 and 1207 give "1201 / 1207". A null order state counts as 'E' and a null invoice
// state as 'X', so both are pending. An order leaves the first list as soon as it has an invoice
// of whatever state. Only orders of the manifest itself count, not those of its transshipment
// children.
QString pendencias()
{
    return QStringLiteral(
        "/*PRG# 5105*/ SELECT\n"
        "  (SELECT string_agg(p.numero_pedido::text, ' / ' ORDER BY p.numero_pedido)\n"
        "     FROM korva_ven.pedido p\n"
        "    WHERE p.sequencial_romaneio = :ROMANEIO AND coalesce(p.situacao, 'E') IN ('E', 'A', 'F')\n"
        "      AND NOT EXISTS (SELECT 1 FROM korva_mat.nota_saida n WHERE n.sequencial_pedido = p.sequencial_pedido)) AS pedidos,\n"
        "  (SELECT string_agg(n.numero_nota::text, ' / ' ORDER BY n.numero_nota)\n"
        "     FROM korva_mat.nota_saida n\n"
        "     JOIN korva_ven.pedido p ON p.sequencial_pedido = n.sequencial_pedido\n"
        "    WHERE p.sequencial_romaneio = :ROMANEIO AND coalesce(n.situacao, 'X') IN ('X', 'G')) AS notas");
}

} // namespace korva::manifests::monitoring::sql
