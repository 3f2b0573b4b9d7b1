#pragma once
// The checks every post of an order item runs before the row is written, in their order (the
// detail's BeforePost of its items query). The first rule that fails ends the post with a
// PedidoRecusado (message and focus); the completions made before stay in the row. The chain
// reads the order row, the order list's flags, the installation's settings and the open item
// entry form; the detail's credit checks and its price-table switch come in as callables.
#include "orders/detalhe/item_pedido_chain_sql.h"
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::detalhe {

// A refusal's focus that means "back to where the item entry was": the item entry's
// FocaEditAposMensagem (the product code while inserting, the quantity while editing).
QString focoVolta();

// The item entry's stock of the product being typed (its Q_Estoque_venda).
struct EstoqueVenda {
    double disponivelCaixa = 0;   // units
    double disponivelPeso = 0;    // weight
};

// The item entry form as the item checks and effects see it (the form registers itself with
// the detail while it exists).
class ItemEntry {
public:
    virtual ~ItemEntry() = default;
    virtual bool visivel() const = 0;
    virtual double xPeso() const = 0;             // average weight of one unit
    virtual double mediaPeso() const = 0;
    virtual int mediaQuantidade() const = 0;
    virtual double quantidade() const = 0;        // the row's quantity when the form loaded it
    virtual double media() const = 0;             // the number the average label shows
    virtual QString unidadeMedida() const = 0;    // vUnidadeMedida
    virtual int visualizaCriterioFat() const = 0;
    virtual bool validaTabelaPrecoItem() = 0;
    virtual void verificaExpedicao() = 0;          // refuses by throwing
    virtual bool validaPermissaoUsuario(double valor) = 0;
    virtual void focaEditAposMensagem() = 0;
    virtual bool focaControle(const QString& nome) = 0;   // true when the control took the focus
    // Nothing when the form's stock query has no row.
    virtual std::optional<EstoqueVenda> estoqueVenda() const = 0;
};

struct ItemChainContext {
    db::Query* pedido = nullptr;               // the order row (the detail's MainTable)
    ItemEntry* formulario = nullptr;           // the item entry, when it exists
    // The order list.
    QString origem;                            // "CA", "CO" or "BO"
    bool modoMix = false;                      // vExibirQtdeNegociadaMixProduto
    bool expedicaoManualSimplificada = false;  // ProcessoSimplificadoExpedicaoManual
    int itemPedidoAbaixoTabela = 0;            // the company's item_pedido_abaixo_tabela
    db::Value empresaLista;                    // the list's company (Q_Empresa)
    db::Value representanteLista;              // the list's row codigo_representante
    db::Value representanteDetalhe;            // the representative shown in the detail
    // The detail's fields.
    int limiteItensPedido = 0;
    double codigoPaisEmpresa = 0, totalItensNota = 0;
    int exigeInfPedidoCompraXML = 0, exigeInfQtdeAuxiliar = 0;
    db::Value sequencialLinha;                 // the product line of the product being typed
    // The installation's settings.
    QString calculoFaturamento, valorUnitarioTabelaPreco, utilizaPedidoPlataforma;
    // The detail's credit flag (vExecutouAtualizacaoLimiteCredCliente).
    bool* executouAtualizacaoLimite = nullptr;
    std::function<double(const db::Value& pedido)> quantidadeItensPedido;
    std::function<sql::PrecoTabela(const sql::ConsultaPreco&)> consultaPrecoTabela;
    std::function<bool()> validaTabelaPreco;
    std::function<void()> reabrePercentualAgente;   // Q_PercentualAgente for the detail's representative
    // The customer's credit: Q_Credito_Cliente closed, Q_Cliente reopened; then its TIPO_LIMITE_PEDIDO.
    std::function<QString()> reabreCliente;
    std::function<bool(double delta)> ultrapassouLimiteCredito;
    std::function<bool(double delta)> ultrapassouLimitePedido;
    std::function<bool(double delta)> ultrapassouLimiteDia;
    // Shows a message that does not stop the post (the maximum price under approval).
    std::function<void(const ui::Message&)> avisa;
};

// What a passed chain leaves for the detail: the change of the order's total, and the units
// and weight of the item for display.
struct ItemChainResultado {
    double deltaTotal = 0;
    double unidades = 0, peso = 0;
};

// Runs the chain on the item row (in insert or edit state). Throws PedidoRecusado on a refusal.
ItemChainResultado runItemChain(db::Query& item, const ItemChainContext& ctx);

// The rounding and truncation of prices: R4 (halves to even) and T4.
double arredonda4(double v);
double trunca4(double v);
double arredonda2(double v);

} // namespace korva::orders::detalhe
