#pragma once
// Rules of the order's state on the detail without widgets: the colour of the status word, the
// editing state an order allows, the minimum order value of the charge kind, and the checks of
// the close and the reopen.
#include "platform/db/value.h"
#include <QColor>
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// --- status word ---------------------------------------------------------------------
// Background of the status label for a status word; any other word keeps the colour it had.
std::optional<QColor> corSituacao(const QString& situacaoPed);

// --- editing state ---------------------------------------------------------------------
struct ContextoEstado {
    QString origem;                  // the list's origem ("CA", "BO", "CO"...)
    int fechado = 0;
    QString condicaoPedido;          // "ABERTO", "EXPEDIDO", "FATURADO", "CANCELADO"
    int pedidoRefaturado = 0;
    bool temOrigem = false;          // SEQUENCIAL_PEDIDO_ORIGEM set
    int distribuicaoRede = 0;
    bool clienteAberto = false;      // the detail's client query is open
    bool clienteComMatriz = false;   // the client has a head-office tax number
    bool inserindo = false;
    int quantidadeItens = 0;
    bool temEspecieCobranca = false; // ID_ESPECIE_COBRANCA set
    int especiesCliente = 0;         // the client's charge kinds the payment condition allows
    int buscaEspecieCobrancaVenda = 0;
    bool notaDenegada = false;       // an electronic invoice of the order in situation 'D'
    bool temDataEntrega = false;
};

struct EstadoEdicao {
    bool somenteLeitura = false;     // every input locked but "&Sair" and the payment history
    bool editavel = false;
    // The close button's caption, when the state sets it.
    std::optional<QString> legendaFechar;
    bool habilitaEntradas = false;   // every input of the detail usable again
    bool travaEntradas = false;      // every input locked (a closed order)
    bool distribuicaoRedeHabilitada = false;
    bool secaoHabilitada = false;
    bool condicaoPagamentoHabilitada = false;
    bool tabelaPrecoHabilitada = false;
    std::optional<bool> colunasLojasEditaveis;
    std::optional<bool> fecharHabilitado;
    std::optional<bool> exibeMensagem;
    bool observacaoEGravaHabilitados = false;   // a denied invoice: the order's notes can still be saved
    std::optional<bool> especieCobrancaHabilitada;
    bool rolaItem = false;           // the current item's scroll handler runs
    // A generated store order: its delivery date stays changeable.
    bool dataEntregaLivre = false;
    bool dataEntregaMarcada = false;
};
EstadoEdicao estadoEdicao(const ContextoEstado& c);

// --- minimum order value ---------------------------------------------------------------------
struct ContextoPedidoMinimo {
    int especiePagamentoCliente = 0;
    int qtdItemExpedido = 0;
    bool temMinimo = false;          // the charge kind has a minimum for the representative
    double pedidoMinimo = 0;
    bool temItens = false;
    double valorTotal = 0;           // the order's value without cancelled items
    bool gravandoOuFechando = false;
    bool sair = false;
};
enum class DecisaoMinimo {
    Isento,          // the client's own charge kinds: nothing is checked
    SemMinimo,       // no minimum applies: nothing more happens
    Abaixo,          // error and abort
    AbaixoSaindo,    // error with the question whether to go on typing the order
    Atingido,        // the order may close (saved first when it is being edited)
};
DecisaoMinimo decidePedidoMinimo(const ContextoPedidoMinimo& c);
QString mensagemPedidoMinimo(double pedidoMinimo, const db::Value& idEspecieCobranca);
QString mensagemPedidoMinimoSaindo(double pedidoMinimo, const db::Value& idEspecieCobranca);

// --- close ---------------------------------------------------------------------------------
QString mensagemRemessaSemCliente();
QString mensagemSemItens();
QString mensagemQuantidadePrevista();
// The planned quantity after a close: the items' total quantity, whole, halves to even.
double quantidadePrevistaFechada(double totalQuantidadeItem);
// The message after closing a distributed order, by its status word (none for other words).
struct AvisoDistribuicao {
    QString texto;
    bool aviso = false;   // a warning, else an information
};
std::optional<AvisoDistribuicao> avisoDistribuicao(const QString& situacaoPed);

// --- reopen --------------------------------------------------------------------------------
struct ChecagemReabertura {
    int permiteReabrir = 0;
    QString tipoEspecie;
    db::Value cartaoSituacao;
    bool transferencia = false;
    bool lacrado = false;
    bool painelBoletim = false;      // the return-bulletin items panel is shown
    QString numeroPedido;
};
struct RecusaReabertura {
    QString texto;
    bool erro = false;   // an error, else a warning
};
// The first refusal of the reopen, in the order the checks run; nothing when it may reopen.
std::optional<RecusaReabertura> recusaReabertura(const ChecagemReabertura& c);

} // namespace korva::orders::detalhe
