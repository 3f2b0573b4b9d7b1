#pragma once
// Decisions of the dialogs that add the order list's orders to a manifest, as plain
// functions over the rows they look at: the Marchant rules, the cost-object check, how
// the loading positions of an add are given, the states of the buttons and the texts
// shown. No widgets; a refusal is an AcaoRecusada carrying its message.
#include "platform/ui/dialogs.h"
#include <QString>
#include <exception>
#include <optional>
#include <vector>

namespace korva::manifests::adiciona_pedido {

// A refusal: the message shown, after which the action stops.
struct Recusa {
    QString texto;
    ui::MsgKind tipo = ui::MsgKind::Error;
    bool operator==(const Recusa&) const = default;
};

class AcaoRecusada : public std::exception {
public:
    explicit AcaoRecusada(Recusa r) : recusa(std::move(r)) {}
    const char* what() const noexcept override { return "add-order action refused"; }
    Recusa recusa;
};
[[noreturn]] void recusa(const QString& texto, ui::MsgKind tipo = ui::MsgKind::Error);

// ">" (also a double click in the order list) and ">>".
enum class Acao { Adiciona, AdicionaTodos };

// --- Marchant orders ------------------------------------------------------------------
// A Marchant order's representative is its own customer (same entity) with a commission
// type of composition 'R'; a manifest takes at most one.

// An order being added, as the order list shows it.
struct PedidoMarchant {
    qint64 pedido = 0;
    QString composicao;      // the representative's commission-type composition
    int qtdeMarchant = 0;    // Marchant orders of the same day (and team or region) without manifest
    // Counted as a Marchant order by the add rules: composition 'R' and a Marchant count above 0.
    bool tipoMarchant() const { return composicao == QLatin1String("R") && qtdeMarchant > 0; }
};

struct EntradaMarchant {
    Acao acao = Acao::Adiciona;
    std::vector<PedidoMarchant> pedidos;   // the orders being added, in list order
    bool romaneioEmTrabalho = false;       // a manifest is shown in the panel
    int marchantNoRomaneio = 0;            // Marchant orders already on that manifest
    QString composicaoAtual;               // composition of the order at the list's cursor
};

struct DecisaoMarchant {
    std::vector<qint64> incluir;           // the orders that go on, in list order
    std::optional<Recusa> aviso;           // shown first; the add goes on with `incluir` (stops when empty)
};

// The loading dialog's rule: the selection of ">" holds no Marchant order or that one alone,
// ">>" at most one, and a shown manifest with a Marchant order takes none more.
DecisaoMarchant marchantCarregamento(const EntradaMarchant& e);

// --- cost object ----------------------------------------------------------------------
struct ObjetoCustoPedido {
    qint64 pedido = 0;
    bool temCategoria = false;
    qint64 objetoCusto = 0;   // of the order's category, 0 when it has none
};
// The first order (in the given order) whose category's cost object differs from the
// manifest's (0 for none); orders without a category are not checked.
std::optional<qint64> objetoCustoDiferente(qint64 objetoRomaneio, const std::vector<ObjetoCustoPedido>& pedidos);
QString mensagemObjetoCusto(qint64 pedido);

// --- loading positions ------------------------------------------------------------------
// How an add gives loading positions; H is the manifest's highest position before it, read
// while the manifest is locked.
enum class Numeracao {
    AposMaior = 0,      // the k-th gathered order takes H + k: an order left out leaves its gap
    Consecutiva = 1,    // the orders linked take H + 1, H + 2 ... in list order, without gaps
    RenumeraTudo = 2,   // then every order of the manifest is numbered 1..n in the panel's order
};

// --- buttons -----------------------------------------------------------------------------
// The panel's current row and the manifest's highest position (read afresh).
struct LinhaPainel {
    bool vazio = true;
    double qdteExpedido = 0;   // lot rows counted for the row (its order's, or the manifest's)
    qint64 ordem = 0;          // ORDEM_CARREGAMENTO of the current row
    qint64 maiorOrdem = 0;
};
struct BotoesPainel {
    bool remove = false;       // "<" and "<<"
    bool sobe = false;
    bool desce = false;
};
BotoesPainel botoesPainel(const LinhaPainel& l);

// --- texts -----------------------------------------------------------------------------
QString legendaRomaneio(const QString& numero);   // " Romaneio Número - " + number
QString formataPeso(double kg);                   // "###,###,##0.000" + " KG"
QString mensagemFaturado(qint64 pedido);
QString mensagemBloqueados(const QString& romaneio, const QString& sMsg);
QString mensagemRoteirizado(const QString& roteirizador);

inline const QString semSelecao =
    QStringLiteral("Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
inline const QString marchantPorRomaneio =
    QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
inline const QString romaneioComMarchantCarregamento =
    QStringLiteral("O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ");
inline const QString perguntaNovoRomaneio = QStringLiteral("Deseja gerar um novo romaneio? ");
inline const QString perguntaNaoConsultados = QStringLiteral(
    "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?");
inline const QString romaneioNaoEncontrado = QStringLiteral("Atenção! Romaneio não encontrado.");

} // namespace korva::manifests::adiciona_pedido

namespace korva::manifests::adiciona_pedido {

// Orders that an add gathered but could not link (another user attached or cancelled them
// meanwhile), named by their numbers; empty when none.
QString mensagemNaoIncluidos(const QStringList& numeros);
// The release found a transaction of another operation open on the connection.
QString mensagemTransacaoAberta();

// Array literals bound as one parameter: "{1,2,3}" and "{\"A\",\"B\"}" (empty text as NULL).
QString arrayNumeros(const std::vector<qint64>& valores);
QString arrayTextos(const QStringList& valores);

} // namespace korva::manifests::adiciona_pedido
