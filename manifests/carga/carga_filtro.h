#pragma once
// Filter tools of the assembly's order lists: the two criteria (a field from a fixed list and
// a value from the values that occur among the available orders) and the billing-preference
// filter, and how they narrow the working list's text.
#include <QString>
#include <QStringList>

namespace korva::manifests::carga {

// Criterion fields, by what they filter (the item position depends on the filter mode).
enum class Criterio {
    RegiaoVenda, AgenteVendas, Pedido, Cliente, NomeFantasia, Cidade, CategoriaPedido,
    DataPreferencia, SetorEntrega, SetorVenda, Nenhum
};

// Items of a criterion list for the company's order-filter mode: the nine fixed ones, then
// "Setor de Venda" only with "R", then "< Nenhum >".
QStringList criterioItens(const QString& filtroDigitacao);
// What the item at position `item` filters (Nenhum for a position out of the list).
Criterio criterioDoItem(const QString& filtroDigitacao, int item);
// Whether a criterion on `item` narrows the list: with "E" unless on item 9, with "R" unless
// on item 10, never with any other mode.
bool criterioAplica(const QString& filtroDigitacao, int item);

// Lookup text of a criterion's values (CHAVE, DESCRICAO), parameter CODIGO_EMPRESA; empty
// for Nenhum.
QStringList criterioValoresSql(Criterio c);
// Condition continuing the list's last WHERE, the value bound as `parametro`.
QString criterioCondicao(Criterio c, const QString& parametro);

enum class Preferencia { Nenhuma, Vencidas, AVencer };

// The working list's text with the criteria and the preference condition applied (each
// applied criterion wraps the text once, so the conditions restrict the list's own rows),
// followed by the sort. Criterion n is bound as VALORn; the preference date as
// DATA_PREFERENCIA.
struct FiltroLista {
    QStringList base;       // working text, ending in a WHERE clause
    QStringList orderBy;
    QString condicao1, condicao2;   // empty: the criterion does not apply
    Preferencia preferencia = Preferencia::Nenhuma;
};
QStringList textoFiltrado(const FiltroLista& f);
// The same without the sort (the text the holiday lookup wraps).
QStringList textoFiltradoSemOrdem(const FiltroLista& f);

} // namespace korva::manifests::carga
