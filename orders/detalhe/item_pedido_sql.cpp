/*
 * Builds the SQL behind the order's item grid and its saving, and runs two small statements that
 * look after rows hanging on an item. The column table kColunas is the common ground: the items
 * query and the lock statement both read their values through it, so a row fetched for display and
 * the same row read again under lock have the same form. The insert and the two modify statements
 * have their own column lists, with the part common to both modifies in one macro. A new stored
 * column therefore usually has to be added in several of these places.
 */
#include "orders/detalhe/item_pedido_sql.h"

namespace korva::orders::detalhe::sql {

namespace {

// The item's columns that the update object writes, each as the items query reads it (the
// guard of a modify reads them the same way).
struct Coluna {
    // The alias in the result, which the write statements' parameters follow: EXPEDIDO_ITEM feeds
    // the column EXPEDIDO.
    const char* nome;
    // An SQL expression over the aliases IT (item), PE (order) and PR (product); each statement
    // that uses the table must join all three under these names.
    const char* leitura;
};

// The net weight of one unit of the product: per unit for a product weighed in kilos, else its
// package's weight over the units it holds (a package without a quantity counts one unit).
const char* const kPesoBruto =
    "CASE WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN PR.PESO_LIQUIDO"
    " ELSE PR.PESO_LIQUIDO / COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1) END";

// Some entries are not plain columns, and the difference matters when changing them. Quantities
// are rounded to three places, so 1.23456 is read as 1.235. The stored unit letter U or P becomes
// UN or KG in the row, while the conditions elsewhere in the SQL test the stored letter. The
// item's stored flag is named EXPEDIDO_ITEM because the items query uses EXPEDIDO for the number
// of lots.
const Coluna kColunas[] = {
    {"SEQUENCIAL_PRODUTO", "IT.SEQUENCIAL_PRODUTO"},
    {"QUANTIDADE", "ROUND(IT.QUANTIDADE, 3)"},
    {"QUANTIDADE_ORIGINAL", "ROUND(IT.QUANTIDADE_ORIGINAL, 3)"},
    {"VALOR_UNITARIO", "IT.VALOR_UNITARIO"},
    {"VALOR_UNITARIO_TABELA", "IT.VALOR_UNITARIO_TABELA"},
    {"VALOR_UNITARIO_MINIMO", "IT.VALOR_UNITARIO_MINIMO"},
    {"PESO_MINIMO_NEGOCIADO", "IT.PESO_MINIMO_NEGOCIADO"},
    {"ACRESCIMO_FINANCEIRO", "IT.ACRESCIMO_FINANCEIRO"},
    {"DESCONTO", "IT.DESCONTO"},
    {"TIPO_UNIDADE_MEDIDA",
     "CASE IT.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'UN' WHEN 'P' THEN 'KG' ELSE IT.TIPO_UNIDADE_MEDIDA END"},
    {"DATA_VALIDADE", "IT.DATA_VALIDADE"},
    {"MODO_EMBARQUE", "IT.MODO_EMBARQUE"},
    {"PRECO_CUSTO", "IT.PRECO_CUSTO"},
    {"EXPEDIDO_ITEM", "IT.EXPEDIDO"},
    {"QUANTIDADE_EXPEDIDO", "IT.QUANTIDADE_EXPEDIDO"},
    {"QUANTIDADE_PESO", "IT.QUANTIDADE_PESO"},
    {"QUANTIDADE_PESO_BRUTO", "IT.QUANTIDADE_PESO_BRUTO"},
    {"PESO_MINIMO_EXPEDICAO", "IT.PESO_MINIMO_EXPEDICAO"},
    {"COMISSAO", "IT.COMISSAO"},
    {"PERMITE_CARREGAR_PRODUCAO_DIA", "IT.PERMITE_CARREGAR_PRODUCAO_DIA"},
    {"PESO_BRUTO", kPesoBruto},
    {"SEQUENCIAL_PRODUTO_FATURAMENTO", "IT.SEQUENCIAL_PRODUTO_FATURAMENTO"},
    {"UNIDADE_MEDIDA_FATURAMENTO", "IT.UNIDADE_MEDIDA_FATURAMENTO"},
    {"QUANTIDADE_FATURAMENTO", "IT.QUANTIDADE_FATURAMENTO"},
    {"VALOR_UNITARIO_FATURAMENTO", "IT.VALOR_UNITARIO_FATURAMENTO"},
    {"DESATIVAR_CONTRATO", "IT.DESATIVAR_CONTRATO"},
    {"ID_ORDEM_VENDA", "IT.ID_ORDEM_VENDA"},
    {"LIMITE_CREDITO_CLIENTE", "IT.LIMITE_CREDITO_CLIENTE"},
    {"ID_DESTINO_ABATE", "IT.ID_DESTINO_ABATE"},
    {"CODIGO_ITEM_PEDIDO_CLIENTE", "IT.CODIGO_ITEM_PEDIDO_CLIENTE"},
    {"CODIGO_PRODUTO_CLIENTE", "IT.CODIGO_PRODUTO_CLIENTE"},
    {"QUANTIDADE_AUXILIAR", "IT.QUANTIDADE_AUXILIAR"},
    {"OBSERVACAO", "IT.OBSERVACAO"},
    {"PESO_MEDIO_ESTOQUE", "IT.PESO_MEDIO_ESTOQUE"},
    {"NUMERO_DRAWNBACK", "IT.NUMERO_DRAWNBACK"},
    {"ID_CAMPANHA_FIFO", "IT.ID_CAMPANHA_FIFO"},
    // the item's own table, else the order's (a post stores only a table that differs)
    {"SEQUENCIAL_TABELA_PRECO", "COALESCE(IT.SEQUENCIAL_TABELA_PRECO, PE.SEQUENCIAL_TABELA_PRECO)"},
};

// Every line ends in a comma, the last one too, so that a caller can go on with more columns. One
// that ends its select list here must take the last comma off, as the lock statement does.
QStringList colunasLidas()
{
    QStringList s;
    for (const Coluna& c : kColunas)
        s << QStringLiteral("       %1 %2,").arg(QString::fromLatin1(c.leitura), QString::fromLatin1(c.nome));
    return s;
}

// The weight unit's average: the item's average stock weight, else the product's net weight;
// null when that is 0 (a ratio over it is then unknown, never a division by zero).
const char* const kMedia = "NULLIF(COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 0)";

// Assignments "COLUNA = :PARAMETRO" of a column list.
QStringList atribuicoes(const std::initializer_list<std::pair<const char*, const char*>>& cols)
{
    // The value is SQL text, not a bound value, so it may be an expression such as
    // COALESCE(:DESCONTO, 0). The counter is there for the comma: of two pairs, the first line
    // ends in one and the second does not, as WHERE follows.
    QStringList s;
    int i = 0;
    const int n = int(cols.size());
    for (const auto& [coluna, valor] : cols) {
        ++i;
        s << QStringLiteral("  %1 = %2%3").arg(QString::fromLatin1(coluna), QString::fromLatin1(valor),
                                               i < n ? QStringLiteral(",") : QString());
    }
    return s;
}

// Columns both modify statements write.
#define KORVA_ITEM_COMUNS                                                                                      \
    {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO"}, {"QUANTIDADE", ":QUANTIDADE"},                              \
        {"VALOR_UNITARIO", ":VALOR_UNITARIO"}, {"VALOR_UNITARIO_TABELA", ":VALOR_UNITARIO_TABELA"},            \
        {"VALOR_UNITARIO_MINIMO", ":VALOR_UNITARIO_MINIMO"}, {"PESO_MINIMO_NEGOCIADO", ":PESO_MINIMO_NEGOCIADO"}, \
        {"ACRESCIMO_FINANCEIRO", "COALESCE(:ACRESCIMO_FINANCEIRO, 0)"}, {"DESCONTO", ":DESCONTO"},              \
        {"TIPO_UNIDADE_MEDIDA", ":TIPO_UNIDADE_MEDIDA"}, {"DATA_VALIDADE", ":DATA_VALIDADE"},                 \
        {"MODO_EMBARQUE", ":MODO_EMBARQUE"}, {"PRECO_CUSTO", ":PRECO_CUSTO"}, {"EXPEDIDO", ":EXPEDIDO_ITEM"},  \
        {"PESO_MINIMO_EXPEDICAO", ":PESO_MINIMO_EXPEDICAO"},                                                   \
        {"PERMITE_CARREGAR_PRODUCAO_DIA", ":PERMITE_CARREGAR_PRODUCAO_DIA"}, {"PESO_BRUTO", ":PESO_BRUTO"},   \
        {"SEQUENCIAL_PRODUTO_FATURAMENTO", ":SEQUENCIAL_PRODUTO_FATURAMENTO"},                                 \
        {"UNIDADE_MEDIDA_FATURAMENTO", ":UNIDADE_MEDIDA_FATURAMENTO"},                                         \
        {"QUANTIDADE_FATURAMENTO", ":QUANTIDADE_FATURAMENTO"},                                                 \
        {"VALOR_UNITARIO_FATURAMENTO", ":VALOR_UNITARIO_FATURAMENTO"},                                         \
        {"DESATIVAR_CONTRATO", "COALESCE(:DESATIVAR_CONTRATO, 0)"}, {"ID_ORDEM_VENDA", ":ID_ORDEM_VENDA"},     \
        {"LIMITE_CREDITO_CLIENTE", ":LIMITE_CREDITO_CLIENTE"}, {"ID_DESTINO_ABATE", ":ID_DESTINO_ABATE"}

} // namespace

// The inner select computes each item and the outer one adds the totals, because a window sum
// cannot use a column alias made at its own level. The totals repeat on every row and leave
// cancelled items out, though these stay in the list; a missing label is turned into a blank
// first. NUM_LINHA starts at 0. The caller binds SEQUENCIAL_PEDIDO and V_INDICE_DOLAR before
// opening.
QStringList itensPedido()
{
    QStringList s{
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT X.*,"),
        QStringLiteral("       SUM(CASE WHEN COALESCE(X.ROTULO, ' ') <> 'CANCELADO' THEN X.VALOR_TOTAL ELSE 0 END) OVER ()"),
        QStringLiteral("         VALOR_TOTAL_GERAL_PEDIDO,"),
        QStringLiteral("       SUM(CASE WHEN COALESCE(X.ROTULO, ' ') <> 'CANCELADO' THEN X.QUANTIDADE_ITEM_FATOR ELSE 0 END) OVER ()"),
        QStringLiteral("         TOTAL_QUANTIDADE_ITEM,"),
        QStringLiteral("       ROW_NUMBER() OVER (ORDER BY X.SEQUENCIAL_ITEM_PEDIDO) - 1 NUM_LINHA"),
        QStringLiteral("  FROM ("),
        QStringLiteral("SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO,"),
    };
    // Must stand between the keys above and the columns below: its trailing comma joins the two
    // parts.
    s << colunasLidas();
    // For a weight item not yet shipped, 24 kg over an average of 10 give 2.4: QUANTIDADE_ITEM
    // shows 2, while the factor function gets the unrounded 2.4. For 4 kg the count is 1, and also
    // when the average is unknown, since the comparison with null falls to the ELSE. These cases
    // test the stored flag IT.EXPEDIDO, not the lot count that goes out under the same name. The
    // configuration is joined ON TRUE from the left, so items are listed even if that table is
    // empty.
    s << QStringList{
        QStringLiteral("       IT.ROTULO, COALESCE(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE, IT.QUANTIDADE_RESGATADA,"),
        QStringLiteral("       COALESCE(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) TRAVA_QTDE_ITEM_REFATURADO, IT.ID_CONTRATO,"),
        QStringLiteral("       IT.ID_TABELA_PCP, IT.VALOR_UNITARIO_US,"),
        // the item is in expedition when it has lots
        QStringLiteral("       (SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE L"),
        QStringLiteral("         WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) EXPEDIDO,"),
        QStringLiteral("       CASE IT.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'UNIDADE' WHEN 'P' THEN 'QUILOS' END DESC_UNIDADE,"),
        QStringLiteral("       CASE WHEN IT.PERMITE_CARREGAR_PRODUCAO_DIA = 1 THEN 'Sim' ELSE 'Não' END SITUACAO_PERMITE_CARREGAR,"),
        QStringLiteral("       COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,"),
        QStringLiteral("       PR.QUANTIDADE_EMBALAGEM, PR.SEQUENCIAL_LINHA, PR.TIPO_CLASSIFICACAO, PR.CODIGO_PRODUTO,"),
        QStringLiteral("       PR.DESCRICAO NOME, PR.DESCRICAO,"),
        QStringLiteral("       KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO,"),
        QStringLiteral("         IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"),
        QStringLiteral("         PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CAST(CFG.CODIGO_PAIS_EMPRESA AS VARCHAR),"),
        QStringLiteral("         CAST(:V_INDICE_DOLAR AS NUMERIC), CFG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,"),
        QStringLiteral("       IT.VALOR_UNITARIO_US - IT.ACRESCIMO_FINANCEIRO * IT.QUANTIDADE VALOR_TOTAL_US,"),
        QStringLiteral("       IT.QUANTIDADE_FATURAMENTO * IT.VALOR_UNITARIO_FATURAMENTO VALOR_TOTAL_FATURAMENTO,"),
        QStringLiteral("       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO"),
        QStringLiteral("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'"),
        QStringLiteral("              THEN IT.QUANTIDADE * COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)"),
        QStringLiteral("            ELSE IT.QUANTIDADE END PESO_ITEM,"),
        // units: a weight item counts its weight over the average, at least 1
        QStringLiteral("       CASE WHEN IT.EXPEDIDO = 1 THEN COALESCE(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)"),
        QStringLiteral("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(IT.QUANTIDADE, 1)"),
        QStringLiteral("            WHEN IT.QUANTIDADE / %1 >= 1 THEN ROUND(IT.QUANTIDADE / %1)").arg(QString::fromLatin1(kMedia)),
        QStringLiteral("            ELSE 1 END QUANTIDADE_ITEM,"),
        QStringLiteral("       KORVA_VEN.PKG_ITEM_PRECO_CALCULA_FATOR(COALESCE(IT.SEQUENCIAL_TABELA_PRECO, PE.SEQUENCIAL_TABELA_PRECO),"),
        QStringLiteral("         IT.SEQUENCIAL_PRODUTO,"),
        QStringLiteral("         CASE WHEN IT.EXPEDIDO = 1 THEN COALESCE(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)"),
        QStringLiteral("              WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE"),
        QStringLiteral("              ELSE IT.QUANTIDADE / %1 END) QUANTIDADE_ITEM_FATOR,").arg(QString::fromLatin1(kMedia)),
        QStringLiteral("       COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) PESO_MEDIO,"),
        QStringLiteral("       OV.DESCRICAO DESC_ORDEM_VENDA, DA.DESCRICAO DESCRICAO_DESTINO_ABATE,"),
        QStringLiteral("       UMF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT, PRF.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO,"),
        QStringLiteral("       PRF.DESCRICAO NOME_PRODUTO_FATURAMENTO, UMP.DESCRICAO DESC_UNIDADE_PRODUTO,"),
        QStringLiteral("       CF.DESCRICAO DESCRICAO_CAMPANHA, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT"),
        QStringLiteral("  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PRF ON PRF.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO_FATURAMENTO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.CAMPANHA_FIFO CF ON CF.ID_CAMPANHA_FIFO = IT.ID_CAMPANHA_FIFO"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA UMF ON UMF.CODIGO_UNIDADE_MEDIDA = IT.UNIDADE_MEDIDA_FATURAMENTO"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA UMP ON UMP.CODIGO_UNIDADE_MEDIDA = PR.CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = IT.ID_DESTINO_ABATE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT C.CODIGO_PAIS_EMPRESA, C.MOEDA_ESTRANGEIRA1 FROM KORVA.CONFIG_KORVA C LIMIT 1) CFG ON TRUE"),
        // an item whose table is gone is still listed (without the table's number)
        QStringLiteral("  LEFT JOIN KORVA_VEN.TABELA_PRECO TP"),
        QStringLiteral("    ON TP.SEQUENCIAL_TABELA_PRECO = COALESCE(IT.SEQUENCIAL_TABELA_PRECO, PE.SEQUENCIAL_TABELA_PRECO)"),
        QStringLiteral(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND IT.SEQUENCIAL_ITEM_PEDIDO > 0"),
        QStringLiteral("       ) X"),
        QStringLiteral(" ORDER BY X.SEQUENCIAL_ITEM_PEDIDO"),
    };
    return s;
}

// Assembles the four statements that save a grid row. The parameters carry the names of the items
// query's columns, and those with OLD_ identify the row to change, remove or lock. Renaming an
// alias in the items query thus breaks the link to these statements without any compile error.
db::UpdateSql updItemPedido()
{
    db::UpdateSql u;
    u.insertSql = {QStringLiteral("/*PRG#270*/"), QStringLiteral("INSERT INTO KORVA_VEN.ITEM_PEDIDO (")};
    // The original quantity starts as a copy of the quantity, and a null surcharge or contract
    // flag is stored as 0. The item's id comes from the row, so it has to be filled in before the
    // insert runs; the statement draws none from a sequence.
    const std::initializer_list<std::pair<const char*, const char*>> insere{
        {"SEQUENCIAL_ITEM_PEDIDO", ":SEQUENCIAL_ITEM_PEDIDO"}, {"SEQUENCIAL_PEDIDO", ":SEQUENCIAL_PEDIDO"},
        {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_PRODUTO"}, {"QUANTIDADE", ":QUANTIDADE"},
        {"QUANTIDADE_ORIGINAL", ":QUANTIDADE"}, {"VALOR_UNITARIO", ":VALOR_UNITARIO"},
        {"VALOR_UNITARIO_TABELA", ":VALOR_UNITARIO_TABELA"}, {"VALOR_UNITARIO_MINIMO", ":VALOR_UNITARIO_MINIMO"},
        {"PESO_MINIMO_NEGOCIADO", ":PESO_MINIMO_NEGOCIADO"}, {"ACRESCIMO_FINANCEIRO", "COALESCE(:ACRESCIMO_FINANCEIRO, 0)"},
        {"DESCONTO", ":DESCONTO"}, {"TIPO_UNIDADE_MEDIDA", ":TIPO_UNIDADE_MEDIDA"}, {"MODO_EMBARQUE", ":MODO_EMBARQUE"},
        {"PRECO_CUSTO", ":PRECO_CUSTO"}, {"EXPEDIDO", ":EXPEDIDO_ITEM"}, {"PESO_MINIMO_EXPEDICAO", ":PESO_MINIMO_EXPEDICAO"},
        {"COMISSAO", ":COMISSAO"}, {"PERMITE_CARREGAR_PRODUCAO_DIA", ":PERMITE_CARREGAR_PRODUCAO_DIA"},
        {"PESO_BRUTO", ":PESO_BRUTO"}, {"SEQUENCIAL_PRODUTO_FATURAMENTO", ":SEQUENCIAL_PRODUTO_FATURAMENTO"},
        {"UNIDADE_MEDIDA_FATURAMENTO", ":UNIDADE_MEDIDA_FATURAMENTO"}, {"QUANTIDADE_FATURAMENTO", ":QUANTIDADE_FATURAMENTO"},
        {"VALOR_UNITARIO_FATURAMENTO", ":VALOR_UNITARIO_FATURAMENTO"},
        {"DESATIVAR_CONTRATO", "COALESCE(:DESATIVAR_CONTRATO, 0)"}, {"ID_ORDEM_VENDA", ":ID_ORDEM_VENDA"},
        {"LIMITE_CREDITO_CLIENTE", ":LIMITE_CREDITO_CLIENTE"}, {"ID_DESTINO_ABATE", ":ID_DESTINO_ABATE"},
        {"CODIGO_ITEM_PEDIDO_CLIENTE", ":CODIGO_ITEM_PEDIDO_CLIENTE"}, {"CODIGO_PRODUTO_CLIENTE", ":CODIGO_PRODUTO_CLIENTE"},
        {"QUANTIDADE_AUXILIAR", ":QUANTIDADE_AUXILIAR"}, {"OBSERVACAO", ":OBSERVACAO"},
        {"PESO_MEDIO_ESTOQUE", ":PESO_MEDIO_ESTOQUE"}, {"NUMERO_DRAWNBACK", ":NUMERO_DRAWNBACK"},
        {"ID_CAMPANHA_FIFO", ":ID_CAMPANHA_FIFO"}, {"SEQUENCIAL_TABELA_PRECO", ":SEQUENCIAL_TABELA_PRECO"}};
    // Both lists are filled in one pass from the same pairs, which keeps each value under its
    // column; add a pair above rather than editing either list.
    QStringList colunas, valores;
    for (const auto& [c, v] : insere) {
        colunas << QString::fromLatin1(c);
        valores << QString::fromLatin1(v);
    }
    u.insertSql << QStringLiteral("  ") + colunas.join(QStringLiteral(", ")) << QStringLiteral(") VALUES (")
                << QStringLiteral("  ") + valores.join(QStringLiteral(", ")) << QStringLiteral(")");

    // Leaves COMISSAO, QUANTIDADE_ORIGINAL and ID_CAMPANHA_FIFO as stored, so a change to one of
    // these in the row does not reach the table this way. The first two are written by
    // modificaItemPedidoComissao.
    u.modifySql = QStringList{QStringLiteral("/*PRG#270*/"), QStringLiteral("UPDATE KORVA_VEN.ITEM_PEDIDO SET")}
                  + atribuicoes({KORVA_ITEM_COMUNS, {"QUANTIDADE_EXPEDIDO", ":QUANTIDADE_EXPEDIDO"},
                                 {"QUANTIDADE_PESO", ":QUANTIDADE_PESO"},
                                 {"QUANTIDADE_PESO_BRUTO", ":QUANTIDADE_PESO_BRUTO"},
                                 {"CODIGO_ITEM_PEDIDO_CLIENTE", ":CODIGO_ITEM_PEDIDO_CLIENTE"},
                                 {"CODIGO_PRODUTO_CLIENTE", ":CODIGO_PRODUTO_CLIENTE"},
                                 {"QUANTIDADE_AUXILIAR", ":QUANTIDADE_AUXILIAR"}, {"OBSERVACAO", ":OBSERVACAO"},
                                 {"PESO_MEDIO_ESTOQUE", ":PESO_MEDIO_ESTOQUE"}, {"NUMERO_DRAWNBACK", ":NUMERO_DRAWNBACK"},
                                 {"SEQUENCIAL_TABELA_PRECO", ":SEQUENCIAL_TABELA_PRECO"}})
                  + QStringList{QStringLiteral(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO")};
    // Removes the item's own row only; the export and distribution rows that refer to it are the
    // business of excluiDependentesItem.
    u.deleteSql = {QStringLiteral("/*PRG#270*/"),
                   QStringLiteral("DELETE FROM KORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO")};
    // Reads the same expressions as the grid, because a raw read would differ from an unchanged
    // row, for instance in a quantity with more than three decimals or in the unit U against UN.
    // The lock names IT alone: the order and product rows stay free for others, and PostgreSQL
    // refuses FOR UPDATE on the optional side of an outer join, which PR is here.
    u.lockSql = QStringList{QStringLiteral("/*PRG#270*/"), QStringLiteral("SELECT")} + colunasLidas();
    // Has to run before the FROM lines are appended, while the last line is still the final
    // column; later it would cut a letter from a join.
    u.lockSql.last().chop(1);   // the last column's comma
    u.lockSql << QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT")
              << QStringLiteral("  JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO")
              << QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO")
              << QStringLiteral(" WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO FOR UPDATE OF IT");
    return u;
}

// The modify for the case where the commission is stored as well. It also sets the original
// quantity to the current one, so the earlier original is lost: an item entered with 10 and
// changed to 8 then has 8 in both. Shipped quantities and weights, the customer's codes, the
// auxiliary quantity, the note, the average weight and the item's own price table are not written.
QStringList modificaItemPedidoComissao()
{
    return QStringList{QStringLiteral("/*PRG#270*/"), QStringLiteral("UPDATE KORVA_VEN.ITEM_PEDIDO SET")}
           + atribuicoes({KORVA_ITEM_COMUNS, {"COMISSAO", ":COMISSAO"}, {"QUANTIDADE_ORIGINAL", ":QUANTIDADE"}})
           + QStringList{QStringLiteral(" WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO")};
}

#undef KORVA_ITEM_COMUNS

// Sums the order's weight from the ordered quantities, whatever has been shipped. An item sold by
// weight adds its quantity as it is; any other adds quantity times unit weight: 10 units of a
// product not weighed in KG, with net weight 24 and 12 to the package, add 10 * 2 = 20. An order
// with no countable item gives 0 instead of null. The blank for a missing label is needed because
// null compared with CANCELADO would drop the item.
QStringList peso()
{
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IT.QUANTIDADE"),
        QStringLiteral("                         ELSE IT.QUANTIDADE * (%1) END), 0) PESO_BRUTO").arg(QString::fromLatin1(kPesoBruto)),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT"),
        QStringLiteral("  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND COALESCE(IT.ROTULO, ' ') <> 'CANCELADO'"),
    };
}

// Lists the commission entries of the whole order, since the filter is the order and not an item.
// The total is repeated on every row and takes the sign from the entry's kind: C adds and anything
// else subtracts, so two C entries of 100 and 50 with another of 30 give 120.
QStringList itemComissao()
{
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT C.DATA_CRIACAO, C.DATA, E.NOME, E.OPERACAO, C.DOCUMENTO, C.TITULO_LIBERACAO,"),
        QStringLiteral("       C.VALOR_BASE, C.ALIQUOTA_COMISSAO, C.VALOR_COMISSAO,"),
        QStringLiteral("       SUM(CASE WHEN E.OPERACAO = 'C' THEN C.VALOR ELSE -C.VALOR END) OVER () VALOR_COMISSAO_TOTAL"),
        QStringLiteral("  FROM KORVA_FIN.CONTA_CORRENTE_AGENTE C"),
        QStringLiteral("  JOIN KORVA_FIN.ESPECIE_COMISSAO E ON E.ID_ESPECIE_COMISSAO = C.ID_ESPECIE_COMISSAO"),
        QStringLiteral(" WHERE C.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral(" ORDER BY C.DATA_CRIACAO"),
    };
}

} // namespace korva::orders::detalhe::sql

namespace korva::orders::detalhe::sql {

// Makes sure the item has its row of stores in PEDIDO_DISTRIBUICAO_REDE, and can be repeated
// without adding a second one once the row is there. A new row takes over the store codes from the
// order's first such row, the one with the lowest id among its other items; the remaining columns
// are not filled here.
void garanteDistribuicaoItem(const db::Value& item, const db::Value& pedido)
{
    // The 50 store columns are numbered, so their names are generated. Both lists must run in the
    // same order, as the INSERT pairs them by position.
    QStringList lojas, origem;
    for (int i = 1; i <= 50; ++i) {
        lojas << QStringLiteral("CODIGO_CLIENTE_%1").arg(i);
        origem << QStringLiteral("M.CODIGO_CLIENTE_%1").arg(i);
    }
    db::Query q;
    // The UPDATE sets the key to itself; its use is the RETURNING, which tells the INSERT whether
    // a row exists. The INSERT starts from a one-row select with the model row joined from the
    // left, so the first item of an order still gets its row, with null store codes. Without that
    // starting row, an order with no model would insert nothing.
    q.setSql({
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("WITH EXISTENTE AS (UPDATE KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE"),
        QStringLiteral("                      SET SEQUENCIAL_ITEM_PEDIDO = CAST(:SEQUENCIAL_ITEM_PEDIDO AS NUMERIC)"),
        QStringLiteral("                    WHERE SEQUENCIAL_ITEM_PEDIDO = CAST(:SEQUENCIAL_ITEM_PEDIDO AS NUMERIC) RETURNING 1)"),
        QStringLiteral("INSERT INTO KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"),
        QStringLiteral("       ") + lojas.join(QStringLiteral(", ")) + QStringLiteral(")"),
        QStringLiteral("SELECT nextval('korva_ven.sq_pedido_distribuicao_rede'), CAST(:SEQUENCIAL_ITEM_PEDIDO AS NUMERIC),"),
        QStringLiteral("       ") + origem.join(QStringLiteral(", ")),
        QStringLiteral("  FROM (SELECT 1) UM"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT D.* FROM KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE D"),
        QStringLiteral("                       JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral("                      WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("                        AND D.SEQUENCIAL_ITEM_PEDIDO <> CAST(:SEQUENCIAL_ITEM_PEDIDO AS NUMERIC)"),
        QStringLiteral("                      ORDER BY D.ID_PEDIDO_DISTRIBUICAO_REDE LIMIT 1) M ON TRUE"),
        QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM EXISTENTE)"),
    });
    q.paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(item);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    q.execSql();
}

// Clears the rows that refer to the item in two other tables. Finding none is no error. Each
// delete is a statement of its own and no transaction is opened here, so doing both or neither
// depends on the caller's transaction.
void excluiDependentesItem(const db::Value& item)
{
    // A table name cannot be a bound parameter, so it is put into the text; the names come only
    // from this fixed list.
    for (const char* tabela : {"korva_ven.item_pedido_exportacao", "KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE"}) {
        db::Query q;
        q.setSql({QStringLiteral("DELETE /*PRG#270*/ FROM %1 WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO")
                      .arg(QString::fromLatin1(tabela))});
        q.paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(item);
        q.execSql();
    }
}

} // namespace korva::orders::detalhe::sql
