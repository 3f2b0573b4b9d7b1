#pragma once
// Decisions of the loading-order editor: the position column's caption and width, the
// close check of a meat-industry company, the report's sort block and position label.
#include <QString>
#include <optional>
#include <vector>

namespace korva::manifests::ordem {

// The position column by the installation switch ORDEM_CARREGAMENTO_ROMANEIO (empty: 0).
struct ColunaOrdem {
    QString caption;
    int largura = 70;
    bool operator==(const ColunaOrdem&) const = default;
};
ColunaOrdem colunaOrdem(std::optional<qint64> ordemCarregamentoRomaneio);
// The report's position label.
QString rotuloOrdemRelatorio(std::optional<qint64> ordemCarregamentoRomaneio);

// The report's sort blocks, each an ORDER BY on one column.
struct BlocoOrdenacao {
    QString bloco;
    QString campo;
};
const std::vector<BlocoOrdenacao>& blocosOrdenacao();
// The block the report sorts by: by position whenever an order has one; otherwise by the
// clicked column when it is one the report sorts by; empty for none.
QString blocoRelatorio(bool algumaOrdem, const QString& campoClicado);

// The close check: the first position (not 0, an empty one counting as 0) that a row
// shares with an earlier row, in row order.
std::optional<double> ordemRepetida(const std::vector<std::optional<double>>& ordens);
QString avisoOrdemRepetida(double ordem);
// The question when a typed position is already held by another order.
QString perguntaOrdemDuplicada(const QString& numeroPedido);
// The position as the messages write it.
QString textoOrdem(double ordem);

} // namespace korva::manifests::ordem
