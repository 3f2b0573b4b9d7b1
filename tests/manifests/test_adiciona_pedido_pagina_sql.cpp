// The order lists of both add-order dialogs read a page at a time (:APOS_PEDIDO, :LIMITE_PAGINA)
// against the lists as they were read whole before: for each text, read whole (after key 0, no
// page size) they give the very same rows and columns in the same order, and pages of two rows
// read one after the other (after the last key of the page before) add up to the same. The
// fixture has Marchant orders of several days, teams and regions and one without team, orders
// each filter leaves out, and rows whose place on disk is not their key order.
#include "core/shared_routines.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_sql.h"
#include "manifests/adiciona_pedido/carregamento_sql.h"
#include "manifests/adiciona_pedido/registro_sql.h"
#include "tests/manifests/adiciona_pedido_fixture.h"
#include <QMap>
#include <QSet>

// Orders name only the fields that differ from the defaults (designated initializers).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace korva;
using namespace korva::test;
using namespace korva::manifests::adiciona_pedido;

namespace {

// --- the lists as they were read whole (the reference) -----------------------------------

QStringList colunasCarregamento()
{
    // The columns rely on aliases that the caller must join: V for the order's sums, ECR, TC and
    // MQ for the minimum, the commission type and the Marchant count. The text before it must end
    // in a comma, as "PEDIDO.*," does. FRETE is an empty string for other freight types here,
    // while the other dialog's list gives NULL; le() writes the two differently, so the difference
    // is compared too.
    return {
        "       CLI.ENT_CPF_CNPJ CGC_CLIENTE, CLI.ENT_NOME RAZAO_SOCIAL_CLIENTE, CLI.ENT_FANTASIA FANTASIA, CLI.ENT_BAIRRO BAIRRO,",
        "       CLI.SC_SEQUENCIAL_SITUACAO_CLIENTE SEQUENCIAL_SITUACAO_CLIENTE, CLI.SC_DESCRICAO DESCRICAO_SITUACAO_CLIENTE,",
        "       TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,",
        "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,",
        "       REP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
        "       CAT.DESCRICAO DESCRICAO_CATEGORIA, CLI.CID_DESCRICAO CIDADE, CLI.CID_UF UF,",
        "       V.VALOR_TOTAL,",
        "       COALESCE(ECR.PEDIDO_MINIMO, 0) PEDIDO_MINIMO, TC.COMPOSICAO,",
        "       CASE PEDIDO.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' ELSE '' END FRETE,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL",
        "            THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', LE.CIDADE)",
        "            ELSE CONCAT(CLI.ENT_ENDERECO, ' - ', CLI.ENT_NUMERO, ' ,', CLI.CID_DESCRICAO) END LOCAL_ENTREGA,",
        "       V.PESO PESO_TOTAL_PEDIDO",
        ",       COALESCE(MQ.QTDE, 0) QTDE_MARCHANT",
    };
}

// Builds the reference text of the loading dialog for one of its four variants. The pieces are
// appended in SQL order, so the joins that define an alias have to stay ahead of the WHERE that
// reads it.
QStringList anteriorCarregamento(TextoPedidos texto)
{
    // The four variants are two independent choices: region or team, and with or without a
    // delivery period. Regiao gives true/false, EquipeFiltroData false/true.
    const bool regiao = texto == TextoPedidos::Regiao || texto == TextoPedidos::RegiaoFiltroData;
    const bool filtroData = texto == TextoPedidos::EquipeFiltroData || texto == TextoPedidos::RegiaoFiltroData;
    QStringList s{"SELECT /*PRG# 6544*/ PEDIDO.*,"};
    s << colunasCarregamento();
    // CLI, REP, LE, TP, CP, EC and CAT are joined nowhere in this function, so they must come out
    // of this call. The reference therefore depends on it: a change there changes what the paged
    // text is compared with.
    s << registrosDoPedido(true, true, true);
    s << "  LEFT JOIN KORVA_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = REP.ID_TIPO_COMISSAO"
      << "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
      << "                                              AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA";
    // V supplies VALOR_TOTAL, PESO and QUANTIA_ITENS. The filter on V.QUANTIA_ITENS below is what
    // drops an order without items.
    s << somasDoPedido(ValorItem::Carregamento, "V");
    // The Marchant count is taken per day and per region or team, following the kind of list.
    const QString grupo = regiao ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("ID_EQUIPE_VENDA");
    // Counts the orders of one issue day and group whose representative has commission type 'R'
    // and is the same entity as the customer. The fixture has three of them issued today in region
    // 1 (teams 10, 20 and none), so the region list shows 3 there. Groups are matched through
    // COALESCE to -1 because NULL = NULL is not true in SQL: without it an order without team
    // would find no group and show 0.
    s << QStringLiteral("  LEFT JOIN (SELECT DATE_TRUNC('day', PM.DATA_EMISSAO) DIA, PM.%1 GRUPO, COUNT(*) QTDE").arg(grupo)
      << "               FROM KORVA_VEN.PEDIDO PM"
      << "               JOIN KORVA_FIN.REPRESENTANTE RM ON RM.CODIGO_REPRESENTANTE = PM.CODIGO_REPRESENTANTE"
      << "               JOIN KORVA_FIN.TIPO_COMISSAO TM ON TM.ID_TIPO_COMISSAO = RM.ID_TIPO_COMISSAO AND TM.COMPOSICAO = 'R'"
      << "               JOIN KORVA_FIN.CLIENTE CM ON CM.CODIGO_CLIENTE = PM.CODIGO_CLIENTE AND CM.ID_ENTIDADE = RM.ID_ENTIDADE"
      << "              WHERE PM.CODIGO_EMPRESA = :CODIGO_EMPRESA"
      << "                AND PM.DATA_EMISSAO >= CAST(:DATA AS TIMESTAMP)"
      << "                AND PM.DATA_EMISSAO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day'"
      << "                AND PM.SITUACAO <> 'C' AND PM.SEQUENCIAL_ROMANEIO IS NULL"
      << "              GROUP BY 1, 2) MQ ON MQ.DIA = DATE_TRUNC('day', PEDIDO.DATA_EMISSAO)"
      << QStringLiteral("                              AND COALESCE(MQ.GRUPO, -1) = COALESCE(PEDIDO.%1, -1)").arg(grupo);
    // The team table is joined for the team lists alone, since its code is read by no other part
    // than their filter.
    if (!regiao)
        s << "  LEFT JOIN KORVA_VEN.EQUIPE_VENDA EQ ON EQ.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA";
    // Each period ends before the day after its last date, so an order issued at any hour of the
    // last day is included. COALESCE to 'X' keeps orders with no SINTEGRA status, which NOT IN
    // would drop on NULL. A missing total is compared as if it were the minimum and passes; a
    // total under the minimum passes only when the customer has exactly one charge kind row.
    s << " WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0"
      << "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA"
      << "   AND PEDIDO.DATA_EMISSAO >= CAST(:DATA AS TIMESTAMP)"
      << "   AND PEDIDO.DATA_EMISSAO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day'"
      << "   AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL"
      << "   AND PEDIDO.SITUACAO <> 'C'"
      << "   AND COALESCE(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')"
      << "   AND V.QUANTIA_ITENS > 0"
      << "   AND (COALESCE(V.VALOR_TOTAL, COALESCE(ECR.PEDIDO_MINIMO, 0)) >= COALESCE(ECR.PEDIDO_MINIMO, 0)"
      << "        OR (SELECT COUNT(*) FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE ECC"
      << "             WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) = 1)";
    // Zero switches the filter off: number 0 for the region, text '0' for the team. The team is
    // compared by its code in EQ, not by the id stored in the order.
    s << (regiao ? QStringLiteral("   AND (CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC) = 0"
                                  " OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA)")
                 : QStringLiteral("   AND (CAST(:CODIGO_EQUIPE_VENDA AS VARCHAR) = '0'"
                                  " OR EQ.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA)"));
    // Orders without a delivery date fail both comparisons and drop out of these two variants.
    if (filtroData)
        s << "   AND PEDIDO.DATA_ENTREGA >= CAST(:DATA_INICIAL_FILTRO AS TIMESTAMP)"
          << "   AND PEDIDO.DATA_ENTREGA < CAST(:DATA_FINAL_FILTRO AS TIMESTAMP) + INTERVAL '1 day'";
    // The key comes first, so the remaining columns matter only between rows with the same key.
    // That is why a text sorted by the key alone can give the same order, as long as the joins
    // give one row per order.
    s << "/* Clausula ORDER BY */"
      << " ORDER BY PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.DATA_EMISSAO, VALOR_TOTAL, PEDIDO.CODIGO_CLIENTE,"
      << "          FANTASIA, LOCAL_ENTREGA";
    return s;
}

// Builds the reference text of the other dialog. It differs from the loading one in its status
// filters, in how Marchant orders are counted and in the optional issue period, so the two
// builders are not interchangeable.
QStringList anteriorSemOrdem(ModoLista modo, bool filtroData)
{
    const bool equipe = modo == ModoLista::Equipe;
    // Whether the Marchant count is also split by delivery date: yes by region, and by team only
    // with a delivery period. Two Marchant orders of team 10 were issued two days ago for
    // different delivery days: the plain team list shows 2 for them, the one with delivery dates 1
    // for each.
    const bool mesmaEntrega = !equipe || filtroData;
    QStringList s{
        "SELECT /*PRG# 0231*/ PEDIDO.*,",
        "       COALESCE(CLI.ENT_CPF_CNPJ, CLI.ENT_CGC) CGC_CLIENTE, CLI.ENT_NOME RAZAO_SOCIAL_CLIENTE, CLI.ENT_FANTASIA FANTASIA,",
        "       CLI.ENT_BAIRRO BAIRRO,",
        "       CLI.SC_SEQUENCIAL_SITUACAO_CLIENTE SEQUENCIAL_SITUACAO_CLIENTE, CLI.SC_DESCRICAO DESCRICAO_SITUACAO_CLIENTE,",
        "       TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,",
        "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,",
        "       REP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
        "       CAT.DESCRICAO DESCRICAO_CATEGORIA, CLI.CID_DESCRICAO CIDADE, CLI.CID_UF UF,",
        "       CASE PEDIDO.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL",
        "            THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', COALESCE(LE.CIDADE, CLE.DESCRICAO))",
        "            ELSE CONCAT(CLI.ENDERECO, ' - ', CLI.NUMERO, ' ,', CCL.DESCRICAO) END LOCAL_ENTREGA,",
        "       COALESCE(IT.PESO, 0) PESO_TOTAL_PEDIDO,",
        "       TC.COMPOSICAO,",
        "       CASE TC.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre Preço'",
        "                          WHEN 'R' THEN 'Repasse' WHEN 'M' THEN 'Margem' END DESCRICAO_COMPOSICAO,",
        "       CASE WHEN TC.COMPOSICAO = 'R' THEN COALESCE(MQ.QTDE, 0) ELSE 0 END QTDE_MARCHANT,",
        "       CLI.ENT_CEP CEP, COALESCE(ECR.PEDIDO_MINIMO, 0) PEDIDO_MINIMO, IT.VALOR_TOTAL",
    };
    // Again the source of CLI, LE, REP and the price and payment aliases. The third argument
    // follows the mode here, while the loading text passes true in both modes.
    s << registrosDoPedido(true, true, equipe);
    s << "  LEFT JOIN KORVA_FIN.CIDADE CLE ON CLE.CODIGO = LE.CODIGO_CIDADE"
      << "  LEFT JOIN KORVA_FIN.CIDADE CCL ON CCL.CODIGO = CLI.CODIGO_CIDADE"
      << "  LEFT JOIN KORVA_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = REP.ID_TIPO_COMISSAO"
      << "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
      << "                                              AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA";
    // EQV exists in team mode only, so the filter on its code further down must stay under the
    // same condition.
    if (equipe)
        s << "  LEFT JOIN KORVA_VEN.EQUIPE_VENDA EQV ON EQV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA";
    const QString grupo = equipe ? QStringLiteral("ID_EQUIPE_VENDA") : QStringLiteral("SEQUENCIAL_REGIAO_VENDA");
    const QString entrega = mesmaEntrega ? QStringLiteral(", PM.DATA_ENTREGA") : QString();
    // Unlike the loading list, groups are joined with a plain equality: an order without team or
    // region matches no group and shows 0. The optional delivery date has to appear in the SELECT,
    // the GROUP BY and the join together, otherwise one order could match several groups and be
    // listed more than once.
    s << QStringLiteral("  LEFT JOIN (SELECT KORVA.TRUNC(PM.DATA_EMISSAO) DIA, PM.%1 GRUPO%2, COUNT(*) QTDE").arg(grupo, entrega)
      << "               FROM KORVA_FIN.TIPO_COMISSAO TM"
      << "               JOIN KORVA_FIN.REPRESENTANTE RM ON RM.ID_TIPO_COMISSAO = TM.ID_TIPO_COMISSAO"
      << "               JOIN KORVA_VEN.PEDIDO PM ON PM.CODIGO_REPRESENTANTE = RM.CODIGO_REPRESENTANTE"
      << "               JOIN KORVA_FIN.CLIENTE CM ON CM.CODIGO_CLIENTE = PM.CODIGO_CLIENTE AND CM.ID_ENTIDADE = RM.ID_ENTIDADE"
      << "              WHERE TM.COMPOSICAO = 'R' AND PM.CODIGO_EMPRESA = :CODIGO_EMPRESA"
      << "                AND PM.SITUACAO <> 'C' AND PM.SEQUENCIAL_ROMANEIO IS NULL"
      << QStringLiteral("              GROUP BY KORVA.TRUNC(PM.DATA_EMISSAO), PM.%1%2) MQ").arg(grupo, entrega)
      << "         ON MQ.DIA = KORVA.TRUNC(PEDIDO.DATA_EMISSAO)"
      << QStringLiteral("        AND MQ.GRUPO = PEDIDO.%1").arg(grupo);
    if (mesmaEntrega)
        s << "        AND MQ.DATA_ENTREGA = PEDIDO.DATA_ENTREGA";
    // The sums are joined under the alias IT here, which the column list, the filters and the
    // ORDER BY of this text all use.
    s << somasDoPedido(ValorItem::SemOrdem, "IT");
    s << " WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0"
      << "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA";
    // With delivery dates both periods are compulsory. Without them FILTRAR_DATA = 0 switches the
    // issue period off, and the order issued 60 days ago then enters a list whose period starts 30
    // days ago.
    if (filtroData)
        s << "   AND PEDIDO.DATA_EMISSAO >= CAST(:DATA AS TIMESTAMP)"
          << "   AND PEDIDO.DATA_EMISSAO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day'"
          << "   AND PEDIDO.DATA_ENTREGA >= CAST(:DATA_INICIAL_FILTRO AS TIMESTAMP)"
          << "   AND PEDIDO.DATA_ENTREGA < CAST(:DATA_FINAL_FILTRO AS TIMESTAMP) + INTERVAL '1 day'";
    else
        s << "   AND (CAST(:FILTRAR_DATA AS INTEGER) = 0"
          << "        OR (PEDIDO.DATA_EMISSAO >= CAST(:DATA AS TIMESTAMP)"
          << "            AND PEDIDO.DATA_EMISSAO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day'))";
    // Stricter than the loading list: the order must be closed, and statuses 'R' and 'E' are left
    // out along with 'C'. A nonzero VISUALIZA_PEDIDOS_USUARIO keeps just the orders typed by the
    // user KORVA.USUARIO() returns.
    s << "   AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL"
      << "   AND PEDIDO.SITUACAO NOT IN ('C', 'R', 'E')"
      << "   AND PEDIDO.FECHADO = 1"
      << "   AND COALESCE(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')"
      << "   AND IT.QUANTIA_ITENS > 0"
      << "   AND (CAST(:VISUALIZA_PEDIDOS_USUARIO AS INTEGER) = 0 OR PEDIDO.USUARIO_DIGITACAO = KORVA.USUARIO())";
    if (equipe)
        s << "   AND (CAST(:CODIGO_EQUIPE_VENDA AS VARCHAR) = '0' OR EQV.CODIGO_EQUIPE_VENDA = CAST(:CODIGO_EQUIPE_VENDA AS VARCHAR))";
    else
        s << "   AND (CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC) = 0"
          << "        OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC))";
    s << "   AND (COALESCE(IT.VALOR_TOTAL, COALESCE(ECR.PEDIDO_MINIMO, 0)) >= COALESCE(ECR.PEDIDO_MINIMO, 0)"
      << "        OR (SELECT COUNT(*) FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE ECC"
      << "             WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) = 1)";
    // A marker inside the WHERE where texto() can put one more condition. Left alone it is an SQL
    // comment and changes nothing. The variants with delivery dates do not carry it.
    if (!filtroData)
        s << "/*FILTRO_PEDIDOS*/";
    s << "/* Clausula ORDER BY */"
      << " ORDER BY PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.DATA_EMISSAO, IT.VALOR_TOTAL, PEDIDO.CODIGO_CLIENTE, CLI.ENT_FANTASIA,"
      << "          LOCAL_ENTREGA";
    return s;
}

// --- cases ----------------------------------------------------------------------------------

// One text of one dialog with the values of its filters.
struct Caso {
    // Shown by SCOPED_TRACE, so a failure tells which of the cases it belongs to.
    const char* nome;
    bool carregamento;                    // the loading dialog, or the other one
    // Names the variant for both dialogs; for the other dialog texto() translates it into a
    // ModoLista and a delivery flag.
    TextoPedidos texto;
    // Team code, with "0" for no team filter. It has an effect in the team variants only.
    QString equipe = QStringLiteral("0");
    int regiao = 0;
    // Read just by the other dialog's texts without delivery dates; the remaining texts have no
    // such parameter and le() passes over it.
    int filtrarData = 1;
    int visualiza = 0;
    bool chave2 = false;                  // the order list's own orders (marker replaced)
};

// The values are positional, in the order of the fields of Caso: "20", 0, 1, 1 is team 20, no
// region, issue period on, own orders only. Each case has to list at least three orders, or the
// test stops on it; team 20 with own orders gives exactly three.
const std::vector<Caso> kCasos = {
    {"loading, team", true, TextoPedidos::Equipe},
    {"loading, region", true, TextoPedidos::Regiao},
    {"loading, team, delivery dates", true, TextoPedidos::EquipeFiltroData},
    {"loading, region, delivery dates", true, TextoPedidos::RegiaoFiltroData},
    {"loading, team 10", true, TextoPedidos::Equipe, "10"},
    {"loading, region 2, delivery dates", true, TextoPedidos::RegiaoFiltroData, "0", 2},
    {"other, team", false, TextoPedidos::Equipe},
    {"other, region", false, TextoPedidos::Regiao},
    {"other, team, delivery dates", false, TextoPedidos::EquipeFiltroData},
    {"other, region, delivery dates", false, TextoPedidos::RegiaoFiltroData},
    {"other, team 20, own orders", false, TextoPedidos::Equipe, "20", 0, 1, 1},
    {"other, region, any issue date", false, TextoPedidos::Regiao, "0", 0, 0},
    {"other, team, the order list's orders", false, TextoPedidos::Equipe, "0", 0, 0, 0, true},
};

// Starts with AND because it takes the marker's place after the other conditions. It keeps the
// orders whose keys stand under CHAVE 2 in KORVA.CLAUSULA_IN, which the test fills before reading.
const QString kChave2 =
    QStringLiteral(" AND EXISTS (SELECT 1 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ");

// Puts one set of orders in the database and reads any case over it, through the reference text or
// the paged one, into comparable rows.
class AdicionaPedidoPaginaSql : public AdicionaPedidoTest {
protected:
    void SetUp() override
    {
        AdicionaPedidoTest::SetUp();
        // Representative 1 gets a minimum of 50 for charge kind 2, and customer 1002 a single
        // charge kind row, which exempts him from it. Manifest 900 has to exist before an order is
        // put on it further down.
        admin("INSERT INTO korva_fin.situacao_cliente (sequencial_situacao_cliente, descricao) VALUES (7, 'ATIVO');"
              "UPDATE korva_fin.cliente SET sequencial_situacao_cliente = 7 WHERE codigo_cliente IN (1001, 1061);"
              "INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca, pedido_minimo)"
              "  VALUES (1, 2, 50);"
              "INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (1002, 2);"
              "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, usuario_visto)"
              "  VALUES (900, 2, korva.sysdate(), 'KORVA_APP');");
        // Marchant orders (representative and customer the same entity)
        auto marchant = [](const char* equipe, int regiao, int diasEmissao, int diasEntrega, const char* situacao = "A") {
            return Pedido{.cliente = 1061, .representante = 2, .equipe = equipe, .regiao = regiao, .situacao = situacao,
                          .diasEmissao = diasEmissao, .diasEntrega = diasEntrega};
        };
        // The position in this list is the index in chaves, used by the rewrite below and by the
        // test: 21 is the order issued 60 days ago. Add new orders at the end, or those indexes
        // point at other orders.
        for (const Pedido& p : std::vector<Pedido>{
                 {},
                 {.regiao = 2, .diasEmissao = 1},
                 marchant("10", 1, 0, 1),
                 marchant("10", 1, 2, 1),
                 marchant("10", 1, 2, 2),
                 marchant("20", 1, 0, 1),
                 marchant("", 1, 0, 1),                                              // without team
                 marchant("", 2, 1, 1),
                 marchant("10", 1, 0, 1, "C"),                                       // cancelled: not counted
                 {.representante = 3},                                               // Marchant type, not the customer's
                 {.equipe = "10", .usuario = "VENDEDOR", .diasEntrega = 20},        // delivery after the range
                 {.equipe = "20", .diasEmissao = 3},
                 {.cliente = 1002, .valor = 1},                                      // under the minimum, one charge kind
                 {.fechado = 0},                                                     // open (other dialog leaves it out)
                 {.situacao = "E"},
                 {.regiao = 2, .situacao = "R"},
                 {.situacao = "C"},
                 {.empresa = 1},
                 {.sintegra = "B"},
                 {.equipe = "30"},
                 {.regiao = 3},
                 {.diasEmissao = 60},
                 {.equipe = "20", .usuario = "VENDEDOR"},
                 {.valor = 1},                                                       // under the minimum
                 {.equipe = "20", .regiao = 2, .diasEntrega = 5},
             })
            chaves << pedido(p);
        // one without items, one on a manifest
        admin(QStringLiteral("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = %1").arg(pedido({})));
        // This order and the one without items are not kept in chaves, as no list should show
        // them.
        admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = 900 WHERE sequencial_pedido = %1")
                  .arg(pedido({})));
        // rows rewritten after the others lie after them on disk
        admin(QStringLiteral("UPDATE korva_ven.pedido SET observacao = 'ALTERADO' WHERE sequencial_pedido IN (%1, %2, %3)")
                  .arg(chaves[0])
                  .arg(chaves[2])
                  .arg(chaves[5]));
        // Gives the planner statistics for the rows just written, so that the queries are planned
        // for the table as it now is.
        admin("ANALYZE korva_ven.pedido");
    }

    // Returns the text of a case, the reference when anterior is true and the dialog's own
    // otherwise. Both go through the same translation of the variant and the same marker
    // replacement, so they differ in nothing but their source.
    QStringList texto(const Caso& c, bool anterior) const
    {
        const ModoLista modo =
            c.texto == TextoPedidos::Regiao || c.texto == TextoPedidos::RegiaoFiltroData ? ModoLista::Regiao : ModoLista::Equipe;
        const bool filtroData = c.texto == TextoPedidos::EquipeFiltroData || c.texto == TextoPedidos::RegiaoFiltroData;
        QStringList s = c.carregamento ? (anterior ? anteriorCarregamento(c.texto) : carregamento::pedidosSql(c.texto))
                                       : (anterior ? anteriorSemOrdem(modo, filtroData) : pedidosSemOrdemSql(modo, filtroData));
        // The marker is replaced in whichever line holds it. A text without it stays as it is, so
        // chave2 makes sense only for the other dialog without delivery dates.
        if (c.chave2)
            s.replaceInStrings(QStringLiteral("/*FILTRO_PEDIDOS*/"), kChave2);
        return s;
    }

    // Every column of every row read, as text, in order.
    QList<QStringList> le(const QStringList& sql, const Caso& c, const db::Value& apos = {}, const db::Value& limite = {})
    {
        // One set of values serves all the texts: issue dates from 30 days ago to today and
        // delivery dates from today to 10 days ahead. An omitted apos or limite is an empty value,
        // which suits the reference texts, as they have neither parameter.
        db::Query q;
        q.setSql(sql);
        const QMap<QString, db::Value> valores{
            {"CODIGO_EMPRESA", db::Value(2)},
            {"DATA", db::Value(QDateTime(today.addDays(-30), QTime(0, 0)))},
            {"DATA_FINAL", db::Value(QDateTime(today, QTime(0, 0)))},
            {"DATA_INICIAL_FILTRO", db::Value(QDateTime(today, QTime(0, 0)))},
            {"DATA_FINAL_FILTRO", db::Value(QDateTime(today.addDays(10), QTime(0, 0)))},
            {"CODIGO_EQUIPE_VENDA", db::Value(c.equipe)},
            {"SEQUENCIAL_REGIAO_VENDA", db::Value(c.regiao)},
            {"FILTRAR_DATA", db::Value(c.filtrarData)},
            {"VISUALIZA_PEDIDOS_USUARIO", db::Value(c.visualiza)},
            {"APOS_PEDIDO", apos},
            {"LIMITE_PAGINA", limite},
        };
        // Sets just the parameters found in the text; find() gives null for the others.
        for (auto it = valores.begin(); it != valores.end(); ++it)
            if (db::Param* p = q.params().find(it.key()))
                p->setValue(it.value());
        q.open();
        QList<QStringList> linhas;
        for (q.first(); !q.eof(); q.next()) {
            // The field name goes into each entry, so a renamed, missing or moved column makes the
            // rows differ even when the values agree. NULL is written apart from the empty string
            // for the same reason.
            QStringList l;
            for (const db::Field* f : q.fields())
                l << f->fieldName() + QLatin1Char('=') + (f->isNull() ? QStringLiteral("<null>") : f->asString());
            linhas << l;
        }
        return linhas;
    }

    // Keys of the fixture's orders, in the order they were created.
    QList<int> chaves;
};

// Takes a column back out of a row made by le(). The '=' in the prefix stops a longer name that
// begins the same way from matching. A column that is not there gives an empty string.
QString valor(const QStringList& linha, const QString& campo)
{
    for (const QString& c : linha)
        if (c.startsWith(campo + QLatin1Char('=')))
            return c.mid(campo.size() + 1);
    return {};
}

// For each case the reference is read once and compared with the new text twice, read whole and
// then in pages. The rows are compared as complete lists, so a missing, repeated or misplaced
// order fails.
TEST_F(AdicionaPedidoPaginaSql, ReadWholeOrPageByPageTheListsGiveTheRowsOfTheWholeReadBefore)
{
    // the order list's orders: listed ones and one issued before the period
    core::LimpaClausulaIn(2);
    // Key 2 is cleared first so that leftover entries cannot widen the list. The last case reads
    // these seven orders with the issue period off, which lets index 21 through.
    for (int i : {0, 2, 3, 5, 6, 11, 21})
        core::InsereClausulaIn(2, db::Value(chaves[i]));
    // Gathers the Marchant counts over all the cases, since no single one has to show every value.
    QSet<QString> contagens;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const QList<QStringList> antes = le(texto(c, true), c);
        ASSERT_GE(antes.size(), 3);   // two pages at least
        for (const QStringList& l : antes)
            contagens << valor(l, QStringLiteral("QTDE_MARCHANT"));

        // The ending of the text is pinned because paging rests on it: continuing after the last
        // key is right only when rows come in key order. Under another order a page could skip
        // rows or repeat them.
        const QStringList sql = texto(c, false);
        EXPECT_EQ(sql.mid(sql.size() - 3), (QStringList{"/* Clausula ORDER BY */", " ORDER BY PEDIDO.SEQUENCIAL_PEDIDO",
                                                          " LIMIT CAST(:LIMITE_PAGINA AS BIGINT)"}));
        // A NULL limit means no limit in PostgreSQL, so this is the whole list in one read.
        EXPECT_EQ(le(sql, c, db::Value(0), db::Value()), antes);

        QList<QStringList> paginas;
        db::Value apos(0);
        // The bound stops the loop if a page failed to move past the last key; the comparison
        // after it would then fail instead of the test hanging.
        for (int n = 0; n < 100; ++n) {
            const QList<QStringList> pagina = le(sql, c, apos, db::Value(qint64(2)));
            ASSERT_LE(pagina.size(), 2);
            paginas << pagina;
            // A page with fewer than two rows is the last. Three rows read as 2 and 1; four read
            // as 2, 2 and an empty page.
            if (pagina.size() < 2)
                break;
            // The next page starts after the key of the last row read, not after a row count.
            apos = db::Value(valor(pagina.last(), QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
        }
        EXPECT_EQ(paginas, antes);
    }
    // the fixture gives orders Marchant counts of none, one and several
    EXPECT_TRUE(contagens.contains("0") && contagens.contains("1") && contagens.contains("2") && contagens.contains("3"))
        << qPrintable(QStringList(contagens.values()).join(','));
}

} // namespace
