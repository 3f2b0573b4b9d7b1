#pragma once
// Rules of the order cuts: which selected cuts a recovery takes, the credit check of what it
// takes, how much of each cut goes back into which item of the order, and the checks of a new
// cut of one item. Plain functions over rows; no widgets.
#include "platform/ui/dialogs.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace korva::orders::cortes {

// The program tags of the cuts list and of the cut of one item.
inline constexpr const char* kTagLista = "/*PRG #8959*/";
inline constexpr const char* kTagCorte = "/*PRG #8960*/";
// The IN-list key of the cut items of a discard or a recovery.
inline constexpr int kChaveCortes = 19;

// A refusal: the message box to show and the control to focus afterwards (empty: none).
struct Recusa {
    QString texto;
    QString titulo;
    ui::MsgKind tipo = ui::MsgKind::Warning;
    QString foco;
};

// --- the cuts list --------------------------------------------------------------------

// A row of the pending list as the selection walk reads it.
struct LinhaPendente {
    qint64 item = 0;
    bool selecionado = false;
    std::optional<double> qtdeCorte;   // boxes; none for a weight cut without average weight
    double disponivelCaixa = 0;
    double disponivelPeso = 0;
    double valorTotalItem = 0;
    QString codigoProduto;
    QString numeroPedido;
};

// What a recovery goes on with: the cut items to take back (key 19), the value they add to the
// order, whether any row was selected and the selected cuts that cannot be taken back because
// their boxes are unknown.
struct SelecaoResgate {
    std::vector<qint64> itens;
    double valorPendente = 0;
    bool algumSelecionado = false;
    std::vector<LinhaPendente> semPesoMedio;
};
// Every selected row counts as selected; one with stock (boxes and kilos above 0) is taken with
// its value, one without stock is left out silently, one without boxes is left out and named.
SelecaoResgate selecionaResgate(const std::vector<LinhaPendente>& linhas);

// The keys of the selected rows (a discard).
std::vector<qint64> selecionados(const std::vector<LinhaPendente>& linhas);

// The message naming the selected cuts left out for lack of an average weight.
QString mensagemSemPesoMedio(const std::vector<QString>& cortes);
// One cut in that message: product and order.
QString descreveCorte(const QString& codigoProduto, const QString& numeroPedido);

// The client's credit for the value a recovery adds: the credit limit first, then the per-day
// limit for a client whose limit is by day ('D'), else the per-order limit. The first refusal.
struct ChecagemCredito {
    std::function<bool(double)> ultrapassouLimiteCredito;
    std::function<bool(double)> ultrapassouLimitePedido;
    std::function<bool(double)> ultrapassouLimiteDia;
};
std::optional<Recusa> recusaCredito(double valorPendente, const QString& tipoLimitePedido, const ChecagemCredito& c);

Recusa nadaParaDescartar();
Recusa nadaParaRecuperar();
QString perguntaDescarte();

// --- taking cuts back -----------------------------------------------------------------

// A cut item as read under its lock.
struct CorteLido {
    qint64 item = 0;
    qint64 produto = 0;
    qint64 empresa = 0;                    // of the cut item's order (the stock read)
    QString tipoUnidade;                   // 'P' weight, else units
    std::optional<double> pesoMedio;       // PESO_MEDIO_ESTOQUE (none or 0: unknown)
    std::optional<double> qtdeCorte;       // the cut in boxes (none without average weight)
    std::optional<double> pesoCorte;       // the cut in kilos (none for units without average weight)
    double resgatada = 0;                  // boxes taken back before
    double disponivelCaixa = 0;            // boxes available today
    QString codigoProduto;
    QString numeroPedido;
};
// An item of the order the cuts go back into.
struct ItemDoPedido {
    qint64 item = 0;
    qint64 produto = 0;
    QString tipoUnidade;
};
struct Acrescimo {
    qint64 item = 0;
    double quantidade = 0;   // in the item's unit
    bool operator==(const Acrescimo&) const = default;
};
// A new item of a product the order did not have: copied from the cut item `corte`.
struct NovoItem {
    qint64 corte = 0;
    double quantidade = 0;   // in the cut item's unit
    bool operator==(const NovoItem&) const = default;
};
struct Resgate {
    qint64 corte = 0;
    double caixas = 0;
    bool operator==(const Resgate&) const = default;
};
struct PlanoResgate {
    std::vector<Acrescimo> acrescimos;    // one per item grown, in the order first grown
    std::vector<NovoItem> novos;          // one per product new to the order
    std::vector<Resgate> resgates;        // boxes taken back per cut
    std::vector<CorteLido> semPesoMedio;  // cuts whose boxes or kilos are unknown: left as they are
};
// Cuts are taken in the order given (ascending keys). Each takes its pending boxes (cut less
// taken back) as far as the boxes of its product still available cover them; they go into the
// first item of the product by key (a new item when the order has none), grown in its unit:
// boxes for unit items, boxes times the average weight for weight items, never past the kilos
// still pending.
PlanoResgate planejaResgate(const std::vector<CorteLido>& cortes, const std::vector<ItemDoPedido>& itensDoPedido);

// --- cutting one item -----------------------------------------------------------------

inline constexpr const char* kFocoJustificativa = "mmJustificativa";
// The checks of a cut before it is written (and again under the item's lock).
std::optional<Recusa> recusaCorte(double corte, const QString& justificativa, double quantidadeOriginal,
                                  double quantidadeCortada);
Recusa corteAlemDoOriginal();
// The item's quantity after the cut: never below 0.
double quantidadeAposCorte(double quantidade, double corte);
// Masks and decimals of the quantities shown and typed: whole units, kilos ('P', or 'KG' as the
// order detail's items show it) with 3 decimals.
struct FormatoQuantidade {
    QString mascara;
    int decimais = 0;
};
FormatoQuantidade formatoQuantidade(const QString& tipoUnidade);
// Enter or Tab released clicks "&Cortar Produto" once a cut and a justification are typed.
bool teclaCorta(int tecla, double corte, const QString& justificativa);

} // namespace korva::orders::cortes
