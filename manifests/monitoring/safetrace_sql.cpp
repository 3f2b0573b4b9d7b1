/*
 * Builds the PostgreSQL text for generating, storing, sending and reporting traceability
 * documents; nothing is executed here, so callers must bind the named placeholders and run each
 * statement. Data flows by keys: pedidosSafeTrace yields orders, caixasPedido their boxes with
 * production tables, entradasProducao turns those tables into slaughter records, and entradasAbate
 * describes the records. The finished XML goes in through gravaRomaneio and gravaPedido, which
 * must run before the xml selects can find it. Sending state lives in korva_ven.safetrace, written
 * by atualizaSituacao or marcaEnviado and read by estadoSafeTrace. The shared kGrupoParticipa
 * condition refers to alias c, so a statement embedding it must join the customer under that name.
 */
#include "manifests/monitoring/safetrace_sql.h"

namespace korva::manifests::monitoring::sql {

namespace {
// A customer's group takes part when any customer of the group does.
const char* const kGrupoParticipa =
    "EXISTS (SELECT 1 FROM korva_fin.cliente g\n"
    "         WHERE g.ativo_safe_trace = 1\n"
    "           AND korva.so_numero(coalesce(g.cgc_matriz, g.cgc)) = korva.so_numero(coalesce(c.cgc_matriz, c.cgc)))";
} // namespace

// A company without a parameter row gives an empty result, not defaults. integra_safe_trace is
// returned as stored, whereas possuiIntegracao turns a null into 0, so a caller testing this
// column must handle null itself.
QString parametrosSafeTrace()
{
    return QStringLiteral(
        "/*PRG# 5120*/ SELECT pa.integra_safe_trace, pa.url_safe_trace, pa.usuario_safe_trace, pa.senha_safe_trace,\n"
        "       pa.destinatario_safe_trace, pa.id_auto_texto_safe_trace\n"
        "  FROM korva_ven.parametros pa WHERE pa.codigo_empresa = :CODIGO_EMPRESA");
}

// Gives one row even when registro_abate is empty, in which case the answer is 'N'. The test has
// no company filter: a single slaughter record anywhere in the table makes it 'S'. The two letters
// are the values caixasPedido takes as :TIPO.
QString possuiAbateProprio()
{
    return QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM korva_pec.registro_abate) THEN 'S' ELSE 'N' END");
}

// The inner join to parametros drops orders whose own company has the integration off, even if the
// manifest holds others that qualify. The group condition is wider than the customer's own flag:
// if customer A has ativo_safe_trace 0 and customer B, with the same head-office number, has 1,
// A's order is listed with ativo_safe_trace 0. The flag is returned so the caller can tell the two
// cases apart, since xmlPedidoEnvio and xmlPedidosExportacao accept only customers whose own flag
// is 1.
QString pedidosSafeTrace()
{
    return QStringLiteral(
        "/*PRG# 5121*/ SELECT p.sequencial_pedido, p.numero_pedido::text AS numero_pedido, e.sif,\n"
        "       pa.destinatario_safe_trace, coalesce(c.ativo_safe_trace, 0) AS ativo_safe_trace\n"
        "  FROM korva_ven.pedido p\n"
        "  JOIN korva_ven.parametros pa ON pa.codigo_empresa = p.codigo_empresa AND pa.integra_safe_trace = 1\n"
        "  JOIN korva_fis.empresa e ON e.codigo_empresa = p.codigo_empresa\n"
        "  JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
        " WHERE p.sequencial_romaneio = :ROMANEIO AND (:PEDIDO = 0 OR p.sequencial_pedido = :PEDIDO)\n"
        "   AND ") + QLatin1String(kGrupoParticipa) + QStringLiteral("\n ORDER BY p.sequencial_pedido");
}

// Produces one row per lot allocation and invoice, so an order with 3 boxes and 2 invoices gives 6
// rows, and an order with no invoice gives none. The final ordering keeps the rows of one
// allocation together.
QString caixasPedido()
{
    // The left() calls cap the texts at 10, 13, 25 and 15 characters. With :TIPO 'S' the slaughter
    // date and SIF come from the lot alone. Otherwise the lot's date wins and the fallback depends
    // on origin: a lot with no date and no reception item takes the production order's date, one
    // with a reception item takes that item's. The SIF has no such preference for the lot: outside
    // 'S' it comes straight from the order or the item, and is null if that left join found
    // nothing.
    return QStringLiteral(
        "/*PRG# 5122*/ SELECT left(p.numero_pedido::text, 10) AS numero_pedido,\n"
        "       left(coalesce(pe.ean, pr.codigo_barra), 13) AS codigo_produto, left(pr.descricao, 25) AS nome_produto,\n"
        "       ipl.peso, left(le.numero_caixa, 15) AS id_caixa, le.data_producao, le.id_tabela_pcp,\n"
        "       CASE WHEN CAST(:TIPO AS varchar) = 'S' THEN le.data_abate\n"
        "            WHEN le.id_item_recepcao_produto IS NULL THEN coalesce(le.data_abate, op.data_abate)\n"
        "            ELSE coalesce(le.data_abate, irp.data_abate) END AS data_abate,\n"
        "       CASE WHEN CAST(:TIPO AS varchar) = 'S' THEN le.codigo_sif\n"
        "            WHEN le.id_item_recepcao_produto IS NULL THEN op.sif ELSE irp.sif END AS sif,\n"
        "       n.numero_nota::text AS numero_nota, le.id_pallet_expedicao::text AS palete,\n"
        "       korva.so_numero(c.cgc) AS cnpj_destino\n"
        "  FROM korva_ven.pedido p\n"
        "  JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
        "  JOIN korva_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido\n"
        "  JOIN korva_ven.item_pedido_lote ipl ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido\n"
        "  JOIN korva_pcp.lote_entrada le ON le.id_lote_entrada = ipl.id_lote_entrada\n"
        "  JOIN korva_ven.produto pr ON pr.sequencial_produto = ip.sequencial_produto\n"
        "  JOIN korva_mat.nota_saida n ON n.sequencial_pedido = p.sequencial_pedido\n"
        "  LEFT JOIN korva_ven.produto_ean pe ON pe.sequencial_produto = pr.sequencial_produto\n"
        "        AND pe.codigo_empresa = p.codigo_empresa AND pe.padrao = '13'\n"
        "  LEFT JOIN korva_pcp.tabela_pcp t ON t.id_tabela_pcp = le.id_tabela_pcp\n"
        "  LEFT JOIN korva_pcp.ordem_producao op ON op.id_ordem_producao = t.id_ordem_producao\n"
        "  LEFT JOIN korva_ven.item_recepcao_produto irp ON irp.id_item_recepcao_produto = le.id_item_recepcao_produto\n"
        " WHERE p.sequencial_pedido = :PEDIDO AND ") + QLatin1String(kGrupoParticipa) +
        QStringLiteral("\n ORDER BY ipl.id_item_pedido_lote, n.numero_nota");
}

// Column via tells the paths apart: 'D' rows reach the quarters through one boning, 'S' rows
// through two. UNION removes repeated rows within a path, while the differing letter keeps the
// paths from merging. An empty array gives no rows, and dblink is null when no supplying unit is
// found through the reception item.
QString entradasProducao()
{
    // In the 'S' half the filter is on the requested table but numero_pedido holds the
    // intermediate lot's table: asking for table 10, which boned a lot made by table 7, returns
    // '7'. The NOT EXISTS keeps lots that have quarters of their own out of this half, as the 'D'
    // half already covers them. The sort uses column positions because it applies to the whole
    // union, and the first key is text, so '10' comes before '9'.
    return QStringLiteral(
        "/*PRG# 5123*/ SELECT 'D' AS via, t.id_tabela_pcp::text AS numero_pedido, q.id_registro_abate, q.banda::text AS banda,\n"
        "       pd.data_movimento, pd.id_pesagem_desossa::text AS lote_desossa, f.descricao AS nome_quarto,\n"
        "       lb.codigo_sif AS sif_desossa, u.dblink\n"
        "  FROM korva_pcp.tabela_pcp t\n"
        "  JOIN korva_pcp.familia f ON f.id_familia = t.id_familia\n"
        "  JOIN korva_pec.pesagem_desossa pd ON pd.id_ordem_producao = t.id_ordem_producao\n"
        "  JOIN korva_pcp.lote_entrada lb ON lb.id_lote_entrada = pd.id_lote_entrada\n"
        "  JOIN korva_pcp.quarteio q ON q.id_lote_entrada = lb.id_lote_entrada\n"
        "  LEFT JOIN korva_ven.consistencia_item_recepcao cir ON cir.id_item_recepcao_produto = lb.id_item_recepcao_produto\n"
        "  LEFT JOIN korva.unidade u ON u.codigo_empresa = cir.codigo_empresa_origem\n"
        " WHERE t.id_tabela_pcp = ANY (:TABELAS::numeric[])\n"
        "UNION\n"
        // second boning: the box's table boned a lot that was itself boned from quarters
        "SELECT 'S', lx.id_tabela_pcp::text, q.id_registro_abate, q.banda::text,\n"
        "       pd1.data_movimento, pd1.id_pesagem_desossa::text, f.descricao,\n"
        "       (SELECT max(l.codigo_sif) FROM korva_pcp.lote_entrada l WHERE l.id_tabela_pcp = t.id_tabela_pcp), u.dblink\n"
        "  FROM korva_pcp.tabela_pcp t\n"
        "  JOIN korva_pcp.familia f ON f.id_familia = t.id_familia\n"
        "  JOIN korva_pec.pesagem_desossa pd1 ON pd1.id_ordem_producao = t.id_ordem_producao\n"
        "  JOIN korva_pcp.lote_entrada lx ON lx.id_lote_entrada = pd1.id_lote_entrada\n"
        "  JOIN korva_pcp.tabela_pcp t2 ON t2.id_tabela_pcp = lx.id_tabela_pcp\n"
        "  JOIN korva_pec.pesagem_desossa pd2 ON pd2.id_ordem_producao = t2.id_ordem_producao\n"
        "  JOIN korva_pcp.quarteio q ON q.id_lote_entrada = pd2.id_lote_entrada\n"
        "  JOIN korva_pcp.lote_entrada l2 ON l2.id_lote_entrada = pd2.id_lote_entrada\n"
        "  LEFT JOIN korva_ven.consistencia_item_recepcao cir ON cir.id_item_recepcao_produto = l2.id_item_recepcao_produto\n"
        "  LEFT JOIN korva.unidade u ON u.codigo_empresa = cir.codigo_empresa_origem\n"
        " WHERE t.id_tabela_pcp = ANY (:TABELAS::numeric[])\n"
        "   AND NOT EXISTS (SELECT 1 FROM korva_pcp.quarteio qx WHERE qx.id_lote_entrada = lx.id_lote_entrada)\n"
        " ORDER BY 2, 3, 4");
}

// Rows come back in no set order, so match them to entradasProducao by id_registro_abate, not by
// position. A record lacking its weighing, quality, lot, purchase order, property or company is
// absent from the result; a missing entity, postal code or city only leaves nulls.
QString entradasAbate()
{
    // Two owners are resolved side by side: en prefers the property's entity and falls back to the
    // purchase order's, while eo is the purchase order's alone. Both give way to the property's
    // own description and number when cnpj_propriedade is filled. Because the joins are outer,
    // com_entidade and com_dono_cidade report whether they matched, letting the caller apply the
    // stricter rule of either path. The max() subqueries reduce several invoices, GTAs or species
    // groups to one value each, so they cannot multiply the record's rows.
    return QStringLiteral(
        "/*PRG# 5124*/ SELECT ra.id_registro_abate, la.data AS data_abate, la.sequencia::text AS lote_abate,\n"
        "       ra.sequencia_abate::text AS sequencial_abate_lote, ra.sexo, ra.numero_dentes, qc.descricao AS acabamento,\n"
        "       cp.peso1, cp.peso2, e.sif, e.razao_social, korva.so_numero(e.cgc) AS cnpj_frigorifico, e.uf,\n"
        "       ce.descricao AS municipio_frigorifico, pr.descricao AS nome_propriedade,\n"
        "       CASE WHEN pr.cnpj_propriedade IS NULL THEN en.nome ELSE pr.descricao END AS razao_social_propriedade,\n"
        "       korva.so_numero(coalesce(pr.cnpj_propriedade, en.cpf_cnpj)) AS cnpj_propriedade,\n"
        // the second boning's select: the purchase order owner's entity, inner joins to the
        // property's postal code and city
        "       CASE WHEN pr.cnpj_propriedade IS NULL THEN eo.nome ELSE pr.descricao END AS razao_social_dono,\n"
        "       korva.so_numero(coalesce(pr.cnpj_propriedade, eo.cpf_cnpj)) AS cnpj_dono,\n"
        "       CASE WHEN en.id_entidade IS NOT NULL THEN 1 ELSE 0 END AS com_entidade,\n"
        "       CASE WHEN eo.id_entidade IS NOT NULL AND ci.codigo IS NOT NULL THEN 1 ELSE 0 END AS com_dono_cidade,\n"
        "       ci.uf AS uf_propriedade, pr.nirf, ci.descricao AS municipio_propriedade,\n"
        "       ci.latitude::text AS latitude, ci.longitude::text AS longitude, pr.numero_car,\n"
        "       pr.id_propriedade::text AS cod_propriedade,\n"
        "       (SELECT max(nfp.numero) FROM korva_pec.recebimento_gado rg\n"
        "          JOIN korva_pec.nota_fiscal_produtor nfp ON nfp.id_recebimento_gado = rg.id_recebimento_gado\n"
        "         WHERE rg.id_ordem_compra_gado = oc.id_ordem_compra_gado)::text AS nf_propriedade,\n"
        "       (SELECT max(g.numero_gta) FROM korva_pec.recebimento_gado rg\n"
        "          JOIN korva_pec.gta g ON g.id_recebimento_gado = rg.id_recebimento_gado\n"
        "         WHERE rg.id_ordem_compra_gado = oc.id_ordem_compra_gado) AS gta,\n"
        "       (SELECT max(ge.descricao) FROM korva_pec.recebimento_gado rg\n"
        "          JOIN korva_pec.item_recebimento_gado irg ON irg.id_recebimento_gado = rg.id_recebimento_gado\n"
        "          JOIN korva_pec.especie_gado eg ON eg.id_especie_gado = irg.id_especie_gado\n"
        "          JOIN korva_pec.grupo_especie ge ON ge.id_grupo_especie = eg.id_grupo_especie\n"
        "         WHERE rg.id_ordem_compra_gado = oc.id_ordem_compra_gado) AS tipo_proteina\n"
        "  FROM korva_pec.registro_abate ra\n"
        "  JOIN korva_pec.carcaca_pesagem cp ON cp.id_registro_abate = ra.id_registro_abate\n"
        "  JOIN korva_pec.qualidade_carcaca qc ON qc.id_qualidade_carcaca = ra.id_qualidade_carcaca\n"
        "  JOIN korva_pec.lote_abate la ON la.id_lote_abate = ra.id_lote_abate\n"
        "  JOIN korva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado\n"
        "  JOIN korva_pec.propriedade_rural pr ON pr.id_propriedade = oc.id_propriedade\n"
        "  LEFT JOIN korva_ven.entidade en ON en.id_entidade = coalesce(pr.id_entidade, oc.id_entidade)\n"
        "  LEFT JOIN korva_ven.entidade eo ON eo.id_entidade = oc.id_entidade\n"
        "  JOIN korva_fis.empresa e ON e.codigo_empresa = ra.codigo_empresa\n"
        "  LEFT JOIN korva_fin.cidade ce ON ce.codigo = e.codigo_cidade\n"
        "  LEFT JOIN korva_fin.cep cep ON cep.cep = pr.cep\n"
        "  LEFT JOIN korva_fin.cidade ci ON ci.codigo = cep.codigo_cidade\n"
        " WHERE ra.id_registro_abate = ANY (:REGISTROS::numeric[])");
}

// ON CONFLICT relies on a unique key on sequencial_romaneio. The sequence advances even when the
// row exists: a manifest holding id 5 keeps 5 while the newly drawn number is lost, and the new
// number is used only if the stored one is null. Regenerating after a send leaves situacao at 'E'
// with its send date.
QString gravaRomaneio()
{
    // A generation creates the row pending; later generations refresh the document only.
    return QStringLiteral(
        "INSERT INTO korva_ven.safetrace (sequencial_romaneio, id_safetrace, xml_remessa, data_geracao, usuario_geracao,\n"
        "                                 situacao, enviado_manual)\n"
        "VALUES (:ROMANEIO, nextval('korva_ven.sq_safetrace'), :XML, korva.sysdate(), korva.usuario(), 'P', 0)\n"
        "ON CONFLICT (sequencial_romaneio) DO UPDATE\n"
        "   SET xml_remessa = excluded.xml_remessa, data_geracao = excluded.data_geracao,\n"
        "       usuario_geracao = excluded.usuario_geracao,\n"
        "       id_safetrace = coalesce(korva_ven.safetrace.id_safetrace, excluded.id_safetrace)");
}

// Same upsert as gravaRomaneio, keyed by order and without an id of its own. On a repeat, situacao
// and enviado_manual keep their stored values.
QString gravaPedido()
{
    return QStringLiteral(
        "INSERT INTO korva_ven.safetrace_pedido (sequencial_pedido, xml_remessa, data_geracao, usuario_geracao, situacao,\n"
        "                                        enviado_manual)\n"
        "VALUES (:PEDIDO, :XML, korva.sysdate(), korva.usuario(), 'P', 0)\n"
        "ON CONFLICT (sequencial_pedido) DO UPDATE\n"
        "   SET xml_remessa = excluded.xml_remessa, data_geracao = excluded.data_geracao,\n"
        "       usuario_geracao = excluded.usuario_geracao");
}

// An empty result has several causes: the order belongs to another manifest, the customer's own
// flag is not 1, or no document has been stored. The caller cannot tell which from the result
// alone.
QString xmlPedidoEnvio()
{
    return QStringLiteral(
        "SELECT sp.xml_remessa FROM korva_ven.safetrace_pedido sp\n"
        "  JOIN korva_ven.pedido p ON p.sequencial_pedido = sp.sequencial_pedido\n"
        "  JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
        " WHERE sp.sequencial_pedido = :PEDIDO AND p.sequencial_romaneio = :ROMANEIO\n"
        "   AND c.ativo_safe_trace = 1 AND sp.xml_remessa IS NOT NULL");
}

// The sort uses the stored order number, not its text copy in the select list, and the order's key
// settles ties so the export sequence is repeatable.
QString xmlPedidosExportacao()
{
    return QStringLiteral(
        "SELECT p.numero_pedido::text AS numero_pedido, sp.xml_remessa FROM korva_ven.safetrace_pedido sp\n"
        "  JOIN korva_ven.pedido p ON p.sequencial_pedido = sp.sequencial_pedido\n"
        "  JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
        " WHERE p.sequencial_romaneio = :ROMANEIO AND c.ativo_safe_trace = 1 AND sp.xml_remessa IS NOT NULL\n"
        " ORDER BY p.numero_pedido, sp.sequencial_pedido");
}

// No row and a null document are different results: marcaEnviado can create a row that has no XML.
QString xmlRomaneio()
{
    return QStringLiteral("SELECT xml_remessa FROM korva_ven.safetrace WHERE sequencial_romaneio = :ROMANEIO");
}

// Only 'E' stamps the send date and user; going back to 'P' leaves the earlier stamp in place. A
// manifest without a row is left untouched and none is created, unlike with marcaEnviado.
QString atualizaSituacao()
{
    return QStringLiteral(
        "UPDATE korva_ven.safetrace\n"
        "   SET situacao = CAST(:SITUACAO AS varchar),\n"
        "       data_envio = CASE WHEN CAST(:SITUACAO AS varchar) = 'E' THEN korva.sysdate() ELSE data_envio END,\n"
        "       usuario_envio = CASE WHEN CAST(:SITUACAO AS varchar) = 'E' THEN korva.usuario() ELSE usuario_envio END\n"
        " WHERE sequencial_romaneio = :ROMANEIO");
}

// The outer join keeps a template that has no notification process; its default sender is then
// null.
QString modeloAviso()
{
    return QStringLiteral(
        "SELECT a.assunto, a.mensagem, a.id_processo_notificacao, pn.remetente_default\n"
        "  FROM korva.auto_texto a\n"
        "  LEFT JOIN korva.processo_notificacao pn ON pn.id_processo_notificacao = a.id_processo_notificacao\n"
        " WHERE a.id_auto_texto = :ID_AUTO_TEXTO");
}

// The statements that draw this number do not return it, so it must be read after gravaRomaneio or
// marcaEnviado has run.
QString idSafeTrace()
{
    return QStringLiteral("SELECT id_safetrace FROM korva_ven.safetrace WHERE sequencial_romaneio = :ROMANEIO");
}

// Only records the notice, with enviado at 0; nothing is sent by this statement. The table name is
// fixed, so :CHAVE has to identify a row of korva_ven.safetrace.
QString insereAviso()
{
    return QStringLiteral(
        "INSERT INTO korva.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo,\n"
        "  remetente, destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)\n"
        "VALUES (nextval('korva.sq_notificacao'), :PROCESSO, korva.trunc(korva.sysdate()), trim(korva.usuario()), 'E',\n"
        "  :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'KORVA_VEN.SAFETRACE', :CHAVE, :CODIGO_EMPRESA)");
}

// The CASE order matters: the given company's flag is tested first, and a missing row or null
// counts as 0 and ends the matter. Only then is the manifest searched for an order whose own
// company integrates and whose customer group takes part. These tests mirror pedidosSafeTrace, so
// a change to one belongs in the other.
QString possuiIntegracao()
{
    return QStringLiteral(
        "/*PRG# 5125*/ SELECT CASE WHEN coalesce((SELECT integra_safe_trace FROM korva_ven.parametros\n"
        "                                     WHERE codigo_empresa = :CODIGO_EMPRESA), 0) <> 1 THEN 0\n"
        "            WHEN EXISTS (SELECT 1 FROM korva_ven.pedido p\n"
        "                           JOIN korva_ven.parametros pa ON pa.codigo_empresa = p.codigo_empresa\n"
        "                                AND pa.integra_safe_trace = 1\n"
        "                           JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente\n"
        "                          WHERE p.sequencial_romaneio = :ROMANEIO AND ") + QLatin1String(kGrupoParticipa) +
        QStringLiteral(") THEN 1 ELSE 0 END");
}

// The second half supplies a pending row when the manifest has none, so the screen has something
// to show before the first generation. The NOT EXISTS makes the halves exclude each other. A
// stored situacao other than 'E', null included, reads as 'Pendente'. The placeholder here is
// :SEQUENCIAL_ROMANEIO, not :ROMANEIO as in the neighbouring statements.
QString estadoSafeTrace()
{
    return QStringLiteral(
        "SELECT st.sequencial_romaneio, st.situacao,\n"
        "       CASE st.situacao WHEN 'E' THEN 'Enviado' ELSE 'Pendente' END AS descricao_situacao,\n"
        "       st.data_geracao, st.usuario_geracao, st.data_envio, st.usuario_envio\n"
        "  FROM korva_ven.safetrace st WHERE st.sequencial_romaneio = :SEQUENCIAL_ROMANEIO\n"
        "UNION ALL\n"
        "SELECT CAST(:SEQUENCIAL_ROMANEIO AS numeric), 'P', 'Pendente', NULL, NULL, NULL, NULL\n"
        " WHERE NOT EXISTS (SELECT 1 FROM korva_ven.safetrace WHERE sequencial_romaneio = :SEQUENCIAL_ROMANEIO)");
}

} // namespace korva::manifests::monitoring::sql

namespace korva::manifests::monitoring::sql {
// Works whether or not a document was generated: a new row gets an id and the send stamp but no
// XML or generation data, while an existing row keeps its document, id and enviado_manual and
// changes only its state and stamp.
QString marcaEnviado()
{
    return QStringLiteral(
        "INSERT INTO korva_ven.safetrace (sequencial_romaneio, id_safetrace, situacao, data_envio, usuario_envio,\n"
        "                                 enviado_manual)\n"
        "VALUES (:ROMANEIO, nextval('korva_ven.sq_safetrace'), 'E', korva.sysdate(), korva.usuario(), 0)\n"
        "ON CONFLICT (sequencial_romaneio) DO UPDATE\n"
        "   SET situacao = 'E', data_envio = excluded.data_envio, usuario_envio = excluded.usuario_envio");
}
} // namespace korva::manifests::monitoring::sql
