#pragma once
// Chain-store distribution of an order: the stores of the order hold columns 1 to 50 of its
// distribution rows, each item's quantity is split over them, and the split never exceeds the
// item's quantity. The checks, the columns shown and the choice of columns for the stores
// picked, as plain functions over the rows.
#include "platform/db/value.h"
#include <QColor>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace korva::orders::distribuicao {

inline constexpr int kColunas = 50;

inline const QString kTotalExcedido = QStringLiteral(
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do pedido. "
    "Por favor verifique.");
inline const QString kLimiteLojas =
    QStringLiteral("ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.");
inline const QString kClienteBloqueado = QStringLiteral("ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.");

// A store column's number, 1 to 50; any other number is refused (std::out_of_range) before it
// can name a column in a statement.
int colunaValida(int n);

// The 50 quantities of one distribution row (null: none).
using Quantidades = std::array<db::Value, kColunas>;

// A typed value as a quantity: null and an empty text count as 0.
double quantidadeDigitada(const db::Value& v);

// The total an item's row would have with `novoValor` typed in column `coluna`; 0 when there
// is no row (the grid's query closed or empty).
double calculaTotalDistribuido(const Quantidades* linha, const db::Value& novoValor, int coluna);

// The check of a quantity typed in column `coluna`: the refusal's text when the value is
// negative or brings the row's total above the item's quantity.
std::optional<QString> validaQuantidade(const Quantidades& linha, double quantidadeItem, const db::Value& novoValor,
                                        int coluna);

// The check of a row being posted: the total of its quantities, or the refusal's text.
struct TotalLinha {
    std::optional<QString> recusa;
    double total = 0;
};
TotalLinha validaLinha(const Quantidades& linha, double quantidadeItem);

// The store columns the grid shows, from its first row's stores and trade names.
struct ColunaLoja {
    int coluna = 0;
    QString legenda;   // the store's code, a carriage return and the first 11 letters of its trade name
};
struct ColunasDistribuicao {
    std::vector<ColunaLoja> colunas;
    bool bandaVisivel = false;
    int larguraBanda = 0;          // 80 for each store shown
    bool larguraAutomatica = true; // off once a store column shows
};
QString legendaColuna(const db::Value& codigo, const db::Value& nomeFantasia);
// `codigos` and `nomes` of the first row; null ones for an empty grid.
ColunasDistribuicao montaColunas(const std::array<db::Value, kColunas>& codigos,
                                 const std::array<db::Value, kColunas>& nomes);

// --- the store picker ----------------------------------------------------------------------

// A tick changed in the picker: whether it stands, the new count of ticked stores and the
// message of a refusal.
struct Marcacao {
    bool aceita = true;
    int qtdeAdicionada = 0;
    QString mensagem;
};
Marcacao marcaLoja(bool marcado, const QString& situacaoCliente, int qtdeAdicionada);

// Colours of a picker cell: red text for a blocked store; the selected row white on dark blue.
struct CorCelula {
    QColor texto;
    QColor fundo;   // invalid: the grid's own
};
CorCelula corCelula(const QString& situacaoCliente, bool selecionada);

// What a confirmation writes, planned against the columns the order holds when it runs
// (column -> store): the columns freed by unticked stores (their stores and quantities are
// cleared) and the columns given to newly ticked stores, each the lowest free one. A store
// already holding a column keeps it; an unticked store holding none frees nothing.
struct PlanoLojas {
    std::vector<int> liberar;
    std::vector<std::pair<int, qint64>> atribuir;   // column, store
    bool excedeLimite = false;   // more stores than free columns: nothing is to be written
};
PlanoLojas planejaLojas(const std::map<int, qint64>& colunasOcupadas, const std::vector<qint64>& marcadas,
                        const std::vector<qint64>& desmarcadas);

} // namespace korva::orders::distribuicao
