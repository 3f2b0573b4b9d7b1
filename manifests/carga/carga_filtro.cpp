/*
 * Composes the SQL that offers filter values and the SQL that applies the chosen ones; nothing is
 * executed here. A list position becomes a Criterio through criterioDoItem, which selects both the
 * lookup text and the condition. The conditions then travel in a FiltroLista, and
 * textoFiltradoSemOrdem folds them into the base text. Values enter only as named parameters, so
 * the caller must bind those that the finished text actually contains.
 */
#include "manifests/carga/carga_filtro.h"

namespace korva::manifests::carga {

namespace {

// The order must match the first nine values of Criterio, because criterioDoItem casts the
// position straight to the enum. A field inserted here needs the same place there, and the fixed
// positions 9 and 10 used below would move as well.
const QStringList kFixos = {
    QStringLiteral("Região Venda"), QStringLiteral("Agente de Vendas"), QStringLiteral("Pedido"),
    QStringLiteral("Cliente"), QStringLiteral("Nome Fantasia"), QStringLiteral("Cidade"),
    QStringLiteral("Categoria Pedido"), QStringLiteral("Data Preferência Faturamento"),
    QStringLiteral("Setor de Entrega"),
};

// The orders whose values the lookups offer: the company's approved orders without a
// manifest that have items (or, when the installation invoices by "METODO_D", without items
// too), under the exchange rule.
const QString kDisponiveis = QStringLiteral(
    "(SELECT P.* FROM KORVA_VEN.PEDIDO P"
    " LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
    " LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NULL"
    " AND (COALESCE(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1 OR COALESCE(CP.OPERACAO, ' ') <> 'T')"
    " AND (EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"
    "      OR (SELECT MAX(K.CALCULO_FATURAMENTO) FROM KORVA.CONFIG_KORVA K) = 'METODO_D')) D");

QStringList lookup(const QString& select, const QString& from, const QString& orderBy)
{
    // DISTINCT collapses the repeats that come from many orders sharing one value. It also
    // restricts the sort to selected columns, which is why the callers pass column positions as
    // orderBy.
    return {QStringLiteral("SELECT /*PRG #4712*/ DISTINCT ") + select, QStringLiteral("  FROM ") + from,
            QStringLiteral(" ORDER BY ") + orderBy};
}

} // namespace

QStringList criterioItens(const QString& filtroDigitacao)
{
    QStringList itens = kFixos;
    // This shifts the last entry: with "R" position 9 is the sales sector and 10 is none, while in
    // other modes 9 is already none.
    if (filtroDigitacao == QLatin1String("R"))
        itens << QStringLiteral("Setor de Venda");
    itens << QStringLiteral("< Nenhum >");
    return itens;
}

Criterio criterioDoItem(const QString& filtroDigitacao, int item)
{
    // Positions 0 to 8 mean the same in each mode, so position 3 is Cliente with "E" and with "R".
    if (item >= 0 && item < kFixos.size())
        return Criterio(item);
    if (item == 9 && filtroDigitacao == QLatin1String("R"))
        return Criterio::SetorVenda;
    return Criterio::Nenhum;
}

bool criterioAplica(const QString& filtroDigitacao, int item)
{
    // A negative position, such as a list's -1 for no selection, never filters.
    if (item < 0)
        return false;
    // Position 9 is the "none" entry in this mode. The second test also rejects positions beyond
    // the list.
    if (filtroDigitacao == QLatin1String("E"))
        return item != 9 && criterioDoItem(filtroDigitacao, item) != Criterio::Nenhum;
    if (filtroDigitacao == QLatin1String("R"))
        return item != 10 && criterioDoItem(filtroDigitacao, item) != Criterio::Nenhum;
    // Other modes switch the criteria off even for a valid field: position 3 applies with "E" but
    // not with an empty mode.
    return false;
}

QStringList criterioValoresSql(Criterio c)
{
    switch (c) {
    case Criterio::RegiaoVenda:
        // The region offered is the one on the customer's record, reached through the available
        // orders.
        return lookup("R.SEQUENCIAL_REGIAO_VENDA CHAVE, R.NOME DESCRICAO",
                      "KORVA_FIN.REGIAO_VENDA R WHERE R.SEQUENCIAL_REGIAO_VENDA IN (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM "
                          + kDisponiveis + " JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE)",
                      "2, 1");
    case Criterio::AgenteVendas:
        return lookup("R.CODIGO_REPRESENTANTE CHAVE, CONCAT(R.RAZAO_SOCIAL, ' (', R.CODIGO_REPRESENTANTE, ')') DESCRICAO",
                      "KORVA_FIN.REPRESENTANTE R WHERE R.CODIGO_REPRESENTANTE IN (SELECT D.CODIGO_REPRESENTANTE FROM "
                          + kDisponiveis + ")",
                      "2, 1");
    case Criterio::Pedido:
        // The number is selected a second time, uncast, to sort by value; the text in column 2
        // would put 10 before 9.
        return lookup("D.SEQUENCIAL_PEDIDO CHAVE, CAST(D.NUMERO_PEDIDO AS VARCHAR) DESCRICAO, D.NUMERO_PEDIDO",
                      kDisponiveis + " WHERE COALESCE(D.SEQUENCIAL_ROMANEIO, 0) = 0", "3, 1");
    case Criterio::Cliente:
        return lookup("C.CODIGO_CLIENTE CHAVE, CONCAT(C.RAZAO_SOCIAL, ' (', C.CGC, ')') DESCRICAO",
                      kDisponiveis + " JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE", "2, 1");
    case Criterio::NomeFantasia:
        // Shares its key with the Cliente lookup and differs only in the name shown, so both
        // criteria can use one condition.
        return lookup("C.CODIGO_CLIENTE CHAVE, C.NOME_FANTAZIA DESCRICAO",
                      kDisponiveis + " JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE", "2, 1");
    case Criterio::Cidade:
        return lookup("CI.CODIGO CHAVE, CONCAT(CI.DESCRICAO, ' (', CI.UF, ')') DESCRICAO",
                      "KORVA_FIN.CIDADE CI WHERE CI.CODIGO IN (SELECT C.CODIGO_CIDADE FROM " + kDisponiveis
                          + " JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE)",
                      "2, 1");
    case Criterio::CategoriaPedido:
        // Exchange categories are left out even where the company's parameter lets exchange orders
        // into the available set. A null OPERACAO is read as a blank, so its category stays.
        return lookup("CP.SEQUENCIAL_CATEGORIA_PEDIDO CHAVE, CP.DESCRICAO",
                      "KORVA_VEN.CATEGORIA_PEDIDO CP WHERE COALESCE(CP.OPERACAO, ' ') <> 'T'"
                      " AND CP.SEQUENCIAL_CATEGORIA_PEDIDO IN (SELECT D.SEQUENCIAL_CATEGORIA_PEDIDO FROM "
                          + kDisponiveis + ")",
                      "2, 1");
    // The day is the billing preference or, without one, the delivery date. SQL arrays start at 1,
    // so the month indexes directly, but DOW counts Sunday as 0 and needs the + 1: Wednesday is 3,
    // which picks element 4, QUARTA-FEIRA. A representative with no minimum for that kind of
    // charge passes the minimum test. Orders without items are dropped here even when the
    // available set admits them. The sort uses the date itself, since the text would sort by day
    // of month.
    case Criterio::DataPreferencia:
        // Month and weekday names in Portuguese whatever the server's language. Pending
        // orders (refused by the state registry, or below the representative's minimum) are
        // not offered.
        return lookup("X.DIA CHAVE, CONCAT(TO_CHAR(X.DIA, 'DD/MM/YYYY'), ' - ',"
                      " (ARRAY['JAN','FEV','MAR','ABR','MAI','JUN','JUL','AGO','SET','OUT','NOV','DEZ'])"
                      "[EXTRACT(MONTH FROM X.DIA)], ' - ',"
                      " (ARRAY['DOMINGO','SEGUNDA-FEIRA','TERÇA-FEIRA','QUARTA-FEIRA','QUINTA-FEIRA','SEXTA-FEIRA',"
                      "'SÁBADO'])[EXTRACT(DOW FROM X.DIA) + 1]) DESCRICAO",
                      "(SELECT COALESCE(D.PREFERENCIA_FATURAMENTO, D.DATA_ENTREGA) DIA FROM " + kDisponiveis
                          + " LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES E"
                            " ON E.CODIGO_REPRESENTANTE = D.CODIGO_REPRESENTANTE"
                            " AND E.ID_ESPECIE_COBRANCA = D.ID_ESPECIE_COBRANCA"
                            " WHERE COALESCE(D.SITUACAO_SINTEGRA, ' ') <> 'N'"
                            " AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO)"
                            " AND (E.PEDIDO_MINIMO IS NULL OR (SELECT COALESCE(SUM(COALESCE(I.QUANTIDADE, 0)"
                            " * COALESCE(I.VALOR_UNITARIO, 0)), 0) FROM KORVA_VEN.ITEM_PEDIDO I"
                            " WHERE I.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO) >= E.PEDIDO_MINIMO)) X"
                            " WHERE X.DIA IS NOT NULL",
                      "1");
    case Criterio::SetorEntrega:
        return lookup("S.ID_SETOR_ENTREGA CHAVE, S.DESCRICAO",
                      "KORVA_VEN.SETOR_ENTREGA S WHERE S.ID_SETOR_ENTREGA IN (SELECT C.ID_SETOR_ENTREGA FROM "
                          + kDisponiveis + " JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE)",
                      "2, 1");
    case Criterio::SetorVenda:
        // Reached through the region on the order, not through the customer.
        return lookup("S.SEQUENCIAL_SETOR_VENDA CHAVE, S.NOME DESCRICAO",
                      "KORVA_FIN.SETOR_VENDA S WHERE S.SEQUENCIAL_SETOR_VENDA IN (SELECT R.SEQUENCIAL_SETOR_VENDA FROM "
                          + kDisponiveis
                          + " JOIN KORVA_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = D.SEQUENCIAL_REGIAO_VENDA)",
                      "2, 1");
    case Criterio::Nenhum:
        break;
    }
    // Nenhum has no values to offer, so the caller gets an empty list and has nothing to run.
    return {};
}

QString criterioCondicao(Criterio c, const QString& parametro)
{
    // Only the parameter's name goes into the text. The caller gives the two criteria different
    // names, so both can be bound in one statement.
    const QString p = QLatin1Char(':') + parametro;
    switch (c) {
    case Criterio::RegiaoVenda: return QStringLiteral("AND V.SEQUENCIAL_REGIAO_VENDA = ") + p;
    case Criterio::AgenteVendas: return QStringLiteral("AND V.CODIGO_REPRESENTANTE = ") + p;
    case Criterio::Pedido: return QStringLiteral("AND V.SEQUENCIAL_PEDIDO = ") + p;
    case Criterio::Cliente:
    case Criterio::NomeFantasia: return QStringLiteral("AND V.CODIGO_CLIENTE = ") + p;
    case Criterio::Cidade:
        // An order with a delivery place is matched through the cities of its customer's delivery
        // places, and one with 0 through the city on the list row. Each %1 receives the same
        // parameter name, so the value is bound once by name.
        return QStringLiteral("AND ((V.LOCAL_ENTREGA > 0 AND EXISTS (SELECT 1 FROM KORVA_FIN.LOCAL_ENTREGA LC"
                              " WHERE LC.CODIGO_CLIENTE = V.CODIGO_CLIENTE AND LC.CODIGO_CIDADE = %1))"
                              " OR (V.LOCAL_ENTREGA = 0 AND V.CODIGO_CIDADE = %1))")
            .arg(p);
    case Criterio::CategoriaPedido: return QStringLiteral("AND V.SEQUENCIAL_CATEGORIA_PEDIDO = ") + p;
    case Criterio::DataPreferencia:
        // The comparison covers the whole timestamp, time included, so the bound value has to be
        // the lookup's CHAVE unchanged rather than a day parsed from the description.
        return QStringLiteral("AND V.PREFERENCIA_FATURAMENTO = CAST(") + p + QStringLiteral(" AS TIMESTAMP)");
    case Criterio::SetorEntrega: return QStringLiteral("AND V.ID_SETOR_ENTREGA = ") + p;
    case Criterio::SetorVenda: return QStringLiteral("AND V.SEQUENCIAL_SETOR_VENDA = ") + p;
    case Criterio::Nenhum: break;
    }
    return {};
}

QStringList textoFiltradoSemOrdem(const FiltroLista& f)
{
    // The first condition is appended inside this text before any wrapping, so the base must
    // itself expose its rows under the alias V, as the wrapper does afterwards.
    QStringList s = f.base;
    // Each criterion continues the text's last WHERE and wraps it, so that the next condition
    // (criterion or preference) again continues a WHERE of the list's own rows.
    for (const QString& cond : {f.condicao1, f.condicao2}) {
        // A skipped criterion adds no wrapper, and the second works the same without the first.
        if (cond.isEmpty())
            continue;
        QStringList w{QStringLiteral("select /*PRG #4712*/ * from ( ")};
        w << s << cond << QStringLiteral(") V Where 1 = 1");
        // With both criteria the first ends up in the innermost query and the second one level
        // further out, and the text again ends in "Where 1 = 1".
        s = w;
    }
    // Orders without a preference date count as due. The opposite filter needs no null test,
    // because a null is never greater than the date, so each row falls under exactly one of the
    // two. DATA_PREFERENCIA appears in the text only when one of them is chosen.
    if (f.preferencia == Preferencia::Vencidas)
        s << QStringLiteral("and( PREFERENCIA_FATURAMENTO <= :DATA_PREFERENCIA")
          << QStringLiteral("OR PREFERENCIA_FATURAMENTO IS NULL)");
    else if (f.preferencia == Preferencia::AVencer)
        s << QStringLiteral("and PREFERENCIA_FATURAMENTO > :DATA_PREFERENCIA");
    return s;
}

QStringList textoFiltrado(const FiltroLista& f)
{
    // The sort goes outside the wrappers, since an order set inside a subquery is not guaranteed
    // to survive. Its columns must therefore be visible in the outermost select.
    return textoFiltradoSemOrdem(f) + f.orderBy;
}

} // namespace korva::manifests::carga
