#pragma once
// One registry row of an order by its key, for the order lists of the add-order dialogs.
#include <QString>
#include <QStringList>

namespace korva::manifests::adiciona_pedido {

// Required (the order is listed only with it; read as a key lookup per order whatever the
// planner guesses of the list's size) or optional (outer join). `tabela` is joined as `alias`
// where its `chave` equals `valor`.
QString registroSql(bool obrigatorio, const char* tabela, const char* alias, const char* chave, const char* valor);

// The order's customer as one row CLI: the customer's ID_ENTIDADE, SEQUENCIAL_SITUACAO_CLIENTE,
// ENDERECO, NUMERO and CODIGO_CIDADE; the entity's columns as ENT_CPF_CNPJ, ENT_CGC, ENT_NOME,
// ENT_FANTASIA, ENT_BAIRRO, ENT_ENDERECO, ENT_NUMERO, ENT_CEP; the situation as
// SC_SEQUENCIAL_SITUACAO_CLIENTE and SC_DESCRICAO; the city of the entity's post code as
// CID_DESCRICAO and CID_UF. Customer and entity are required when `obrigatorio` (otherwise outer
// joined), the situation when also `situacaoObrigatoria`; post code and city are outer joined.
QStringList clienteDoPedido(bool obrigatorio, bool situacaoObrigatoria);

// Which value of an item an order list sums (the two dialogs' rules differ slightly).
enum class ValorItem { SemOrdem, Carregamento };

// What an order list asks of the order's sums beyond reading them.
enum class SomasNaLista {
    Nenhum,
    // only orders whose value reaches the representative's minimum for the charge kind (ECR,
    // joined before; a missing minimum is none), or whose customer has a single charge kind;
    // the others find no sums (all columns null: the list's `QUANTIA_ITENS > 0` leaves them out)
    ValorMinimo,
};

// The order's items read once, as `alias`: QUANTIA_ITENS, VALOR_TOTAL (the sum of the items'
// values by the dialog's rule, null without items) and PESO (KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO).
QStringList somasDoPedido(ValorItem valor, const char* alias, SomasNaLista naLista = SomasNaLista::Nenhum);

// FROM the order with its representative (REP), price table (TP), payment condition (CP),
// category (CAT), charge kind (EC), customer (CLI, see clienteDoPedido) and the delivery place
// (LE). The registries are required when `obrigatorio`, the charge kind and the situation by
// their own flags.
QStringList registrosDoPedido(bool obrigatorio, bool especieObrigatoria, bool situacaoObrigatoria);

} // namespace korva::manifests::adiciona_pedido
