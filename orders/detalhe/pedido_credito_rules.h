#pragma once
// The client's credit on the order detail without widgets: the three checks that decide
// whether an order may grow (available credit, limit per order, limit per day), the refresh
// of the replicated credit history with its retries, the layout of the "Situação do
// Cliente " box, the payment-condition lock, the discount view and two small helpers.
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::detalhe {

// The figures of the credit view (one row for the client) the checks read.
struct CreditoView {
    double valorDisponivel = 0;
    double valorLimitePedido = 0;       // the client's own limit per order
    double valorLimitePedidoRede = 0;   // the head office's
    int bloqueioLimiteCliente = 0;      // 1: the client is blocked by its credit limit
};

// True when the order may not take `valorPendente` more: card orders ('CT') are exempt; only a
// category blocked by the limit and a client blocked by it refuse, when the value exceeds what
// is available.
bool ultrapassouLimiteCredito(const QString& tipoEspecieCobranca, int bloqueioPorLimiteCategoria, const CreditoView& v,
                              double valorPendente);

// The limit per order: the client's when above 0; when exactly 0 the head office's when that is
// above 0; otherwise none (0).
double limitePorPedido(const CreditoView& v);

// The order's total plus `valorPendente` exceeds the limit per order (card orders exempt).
bool ultrapassouLimitePedido(const QString& tipoEspecieCobranca, const CreditoView& v, double valorTotalPedido,
                             double valorPendente);

// The order's total plus `valorPendente` exceeds what the day's other orders leave of the limit
// per day. No limit lets everything through; a positive limit the day's other orders already
// use up refuses any positive value.
bool ultrapassouLimiteDia(const CreditoView& v, double valorDia, double valorTotalPedido, double valorPendente);

// The refresh of the replicated history: at most three attempts, stopping after the first that
// answers 1; an attempt that raises waits (`espera`) before the next. True when one answered 1.
bool atualizaHistoricoCredito(const std::function<int()>& executa, const std::function<void()>& espera);

// The chain column of the box is shown (in place of the client's) for a client of a chain
// whose head office's limit is not ignored.
bool exibeLimiteRede(const db::Value& cgcMatriz, const db::Value& ignorarLimiteCreditoMatriz);

// Heights of the box's panels.
struct LayoutSituacaoCliente {
    int pnlVencimentos = 0;
    int pnlSituacao = 116;
    int gbSituacaoCliente = 0;
};
LayoutSituacaoCliente layoutSituacaoCliente(bool solicitaCreditoVisivel, int alturaBotaoSolicita,
                                           bool situacaoPagamentoVisivel, int alturaSituacaoPagamento,
                                           bool vencimentosVisivel);

// The payment condition can be changed only while the order has no stored item.
bool condicaoPagamentoLiberada(double quantidadeItens);

// The minimum instalment as shown: "Não há" unless the kind validates it, then the value as
// ",0.00" (thousands with ".", decimals with ",").
QString descricaoValorMinimoParcela(const db::Value& validaMinimoParcelas, const db::Value& valorMinimoParcela);
// ",0.00": 1234.5 -> "1.234,50".
QString formataMilhar(double valor);

// The word shown for a charge kind's type ('CO' "Cobrança", 'CA' "Carteira", ...; others unchanged).
QString palavraTipoEspecie(const QString& tipo);

// The value to cents, rounded by its third decimal (negative values are cut toward zero).
double Truncar(double valor);

// The installation uses price tables (configuration UTILIZA_TABELA_PRECO = 1).
bool usaTabelaPreco(const db::Value& utilizaTabelaPreco);

// One row of the discount query (or none) and what it makes of the "&Descontos" tab.
struct LinhaDesconto {
    int descontoPromocional = 0, descontoConcedido = 0, descontoEspecial = 0;   // the representative's rights
    int clientePermiteEspecial = 0;
    double valorPromocional = 0, valorEspecial = 0, valorFinanceiro = 0;        // the agreement
    double promocionalAte = 0, especialAte = 0, financeiroAte = 0;
    db::Value suframa, dataValidadeSuframa;
    double aliquotaSuframa = 0;
};
struct CampoDesconto {
    bool visivel = false;
    std::optional<bool> editavel;          // unset: as it was
    std::optional<double> valor;           // unset: the column keeps its value
};
struct Descontos {
    double promocionalAte = 0, especialAte = 0, financeiroAte = 0;
    bool abaVisivel = false;
    bool notaSuframa = false;
    CampoDesconto promocional, financeiro, especial;
};
// `linha` empty: the query found no row. An invoiced order ('F') changes no value.
Descontos visualizaDescontos(const std::optional<LinhaDesconto>& linha, const QDate& dataEmissao, bool faturado);

} // namespace korva::orders::detalhe
