#pragma once
// The item entry's field rules over the item row, the order and the form's state: the product
// exit, the default unit price, the averages, the quantity exit and the item's price table.
// They read the database through the item entry's statements; a refusal throws
// detalhe::PedidoRecusado (the form shows it and focuses its control).
#include "orders/items/item_entrada_rules.h"
#include "platform/db/query.h"
#include <functional>

namespace korva::orders::items {

// The form's state kept between its handlers (the form derives from it).
struct EstadoItem {
    double sequencial_produto = 0;
    db::Value vSequencialTabelaPreco;       // the item's price table (the combo's or the order's)
    bool vMultiTabelaAppPedido = false;
    double Codigo_Almoxarifado = 0;
    QString Old_produto, New_produto;
    double Old_quantidade = 0, New_quantidade = 0;
    double quantidade_pedido = 0;
    int situacao_alteracao = 0;
    bool AlteraPreco = false;
    bool Gravou = false;
    double xPeso = 0, MediaPeso = 0;
    int MediaQuantidade = 0;
    double Quantidade = 0;
    double peso_anterior = 0;   // the stored quantity of the criterion being changed
    double v_preco_tabela = 0;
    QString vUnidadeMedida;
    int vVisualizaCriterioFat = 0;
    double OldComissao = 0;
    // What the average and price-origin labels show: lbDescMedia, lbMedia (its text and its
    // number) and lb_descricao_preco.
    QString descMedia, textoMedia, descricaoPreco;
    double numeroMedia = 0;
};

// The order and the order list as the item entry reads them.
struct ContextoItem {
    db::Query* pedido = nullptr;         // the order's row
    db::Value empresaLista;              // the list's company
    QString origem;                      // 'BO': re-invoicing
    bool processoSimplificado = false;   // ProcessoSimplificadoExpedicaoManual
    bool qtdeNegociadaPorItem = false;   // vQtdeNegociadaPorItem
    bool mix = false;                    // vExibirQtdeNegociadaMixProduto
    int utilizaEstoqueReservado = 0;
    int tabelaPrecoDescentralizada = 0;
    int exigeInfPedidoCompraXML = 0, exigeInfQtdeAuxiliar = 0;
    Moeda moeda;
    db::Value sequencialLinha;           // the detail's sequencial_linha (the product exit sets it)
    // The price function of the detail for the item's product (the order's terms are its own).
    std::function<LinhaPreco(const ConsultaPreco&)> consultaPreco;

    db::Value doPedido(const char* campo) const;
};

// Averages of the item (AtualizaPesoMedio): into the state and its labels.
void atualizaPesoMedio(db::Query& item, const ContextoItem& ctx, EstadoItem& e);

// The default unit price of the item (RetornaPrecoTabela), with the price-origin label.
double retornaPrecoTabela(db::Query& item, const ContextoItem& ctx, EstadoItem& e);

// The item total into VALOR_TOTAL (Valor_Total), after the averages.
void atualizaValorTotal(db::Query& item, const ContextoItem& ctx, EstadoItem& e);

// What the product exit tells the form to do besides the row's values.
struct SaidaProduto {
    // The line is not released for the representative: the message to show; the product was
    // cleared and the exit ended there (no abort).
    std::optional<detalhe::PedidoRecusa> linhaNaoLiberada;
    std::optional<bool> radioFormaExpedicao;   // the shipping-form radio's enabled state
    std::optional<bool> destinoVisivel;        // the slaughter destination controls
    std::optional<bool> descontoHabilitado;    // the discount edit
    bool produtoExiste = false;
};
// Codigo_ProdutoExit's checks and defaults (steps up to the default price); `codigo` is the
// product edit's text, `exportacaoVisivel` whether the indirect export shows.
SaidaProduto saidaProduto(db::Query& item, ContextoItem& ctx, EstadoItem& e, const QString& codigo,
                          bool exportacaoVisivel);

// The client's product code of an earlier order copied into a new item (when the client asks
// for its purchase order references and the item has none).
void codigoProdutoCliente(db::Query& item, const ContextoItem& ctx, const QString& codigo);

// DBEdit2Exit after VerificaExpedicao: the new quantity re-prices the item when it changed.
void saidaQuantidade(db::Query& item, const ContextoItem& ctx, EstadoItem& e);

// VerificaExpedicao over the stored item.
void verificaExpedicaoItem(db::Query& item, const ContextoItem& ctx);

// The price table chosen for the item suits the order (condition, block, owner).
void validaTabelaPrecoItem(const db::Value& numeroTabela, const ContextoItem& ctx);

// The shipping form may be changed: the company keeps it to its listed users, or the order's
// own lock is off.
bool permiteAlterarFormaExpedicao(int bloqueiaEmpresa, bool usuarioListado, const db::Value& bloqueiaPedido);

} // namespace korva::orders::items
