#pragma once
// The checks every post of an order header runs before the row is written, in their order;
// the first rule that fails ends the post with a PedidoRecusado (message and focus) or, where
// the user declines a question, silently (korva::Abort). Some steps fill columns of the row
// first (freight type, sales region, sales team); those values stay when a later step refuses.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <functional>

namespace korva::orders::detalhe {

// What the chain reads besides the row: the order list's settings and the open detail's
// state; the questions, the category check and the list's services come in as callables.
struct PedidoChainContext {
    bool vSelecao = false;                 // the list posts a ticked selection: nothing runs
    bool validarGravacaoPedido = true;
    QString filtroDigitacao;               // "R" by sales region, "E" by sales team
    int validarDuplicidadePedido = 0;      // the company's VALIDAR_DUPLICIDADE_PEDIDO
    int visualizarPedidos = 0;             // the user's VISUALIZAR_PEDIDOS
    qint64 empresaLista = 0;               // the company chosen on the list
    QString caption;                       // the list's caption (caption of the ICMS message)
    bool numeroReservadoVisivel = false;   // the detail's reserved-number panel is shown
    // ValidaCategoriaPedido: shows its own message; false refuses.
    std::function<bool(double categoria)> validaCategoria;
    // The list's reservation of the invoice number (step 7): checked at once (another order
    // holding the number refuses), written when every step passed.
    std::function<void()> verificaNumeroReservado;
    std::function<void()> gravaNumeroReservado;
    // The list's codigo_agente.
    std::function<void(double agente)> anotaAgente;
    // Asks a Yes/No question; true for Yes.
    std::function<bool(const ui::Message& question)> ask;

    // --- commercial terms (steps 15 to 25) ---
    int tabelaPrecoDescentralizada = 0;    // the company's tabela_preco_descentralizada
    int buscaEspecieCobrancaVenda = 0;     // the company's busca_especie_cobranca_venda
    int visualizarRegioes = 0;             // the user's VISUALIZAR_REGIOES
    bool tabelaPrecoHabilitada = false;    // the detail's B_TabelaPreco is enabled
    int especiePagamentoCliente = 0;       // the detail's especie_pagamento_cliente
    // The list's Q_EspecieCobranca (a query of the chain's own when not given).
    db::Query* qEspecieCobranca = nullptr;
    // Enables the detail's charge-kind edit and paints it white.
    std::function<void()> liberaEspecieCobranca;

    // --- credit, locks and derived values (steps 26 to 45) ---
    std::function<bool(double valorPendente, bool atualizaItem)> ultrapassouLimiteCredito;
    std::function<bool(double valorPendente)> ultrapassouLimitePedido;
    double promocionalAte = 0, especialAte = 0, financeiroAte = 0;   // 0: no maximum
    // The key of the delivery place chosen in the detail (null when none is chosen).
    std::function<db::Value()> localEntrega;
    bool modificaItem = false;             // the detail's modifica_item
    // The configuration's utiliza_pedido_plataforma (read only when step 32 may need it).
    std::function<QString()> utilizaPedidoPlataforma;
    // The detail's Categoria_OK cleared (an expired SUFRAMA registration).
    std::function<void()> categoriaInvalida;
    bool exportacaoComItens = false;       // the detail's export tab is shown and the order has items
    std::function<void()> mostraPaginaExportacao;
    std::function<bool(double categoria)> ativaConsultaSEFAZ;
    // The registry situation of a client ("H", "B" or "N").
    std::function<QString(qint64 empresa, const db::Value& cliente)> consultaSituacaoSefazCliente;
    // The detail's registry box: whether "&Habilitar Pedido" is enabled.
    std::function<void(bool habilita)> habilitaPedido;
    // The list's check of the remittance client.
    std::function<void()> consultaClienteNotaRemessa;
    // The list's Q_AcordoComercial (a query of the chain's own when not given).
    db::Query* qAcordoComercial = nullptr;
    bool notaDevolucaoVisivel = false;     // the detail's return-note panel is shown
    int layoutExportacaoDados = 0;         // the company's LAYOUT_EXPORTACAO_DADOS
    std::function<void()> marcaDataEntrega; // ticks the detail's "Data Entrega" box
};

// True when the chain ran (false: the entry condition skipped it).
bool runPedidoChain(db::Query& row, const PedidoChainContext& ctx);

// Texts the chain shares with the client field's exit.
QString mensagemClienteSemRegiao();
// The client's entity and record addresses (refuses with the first fault found).
void verificaEnderecosCliente(const db::Value& codigoCliente);

} // namespace korva::orders::detalhe
