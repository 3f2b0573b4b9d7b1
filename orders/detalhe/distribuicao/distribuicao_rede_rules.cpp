/*
 * Decides whether quantities fit an item, which store columns are shown and which column a picked
 * store receives. The functions hold no state and touch neither database nor widgets; callers pass
 * in rows and counts and apply the result. Quantity checks share quantidadeDigitada for reading
 * values and escala for exact comparison, while planejaLojas simulates the changes on a copy of
 * the occupied columns before returning them.
 */
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"
#include <cmath>
#include <stdexcept>

namespace korva::orders::distribuicao {

namespace {

// Quantities are compared in ten-thousandths, as the currency edits keep them, so that a sum
// such as 3.3 + 3.3 + 3.4 equals 10.
qint64 escala(double v)
{
    // Rounds instead of truncating, since a product such as 3.3 * 10000 may land just below the
    // whole number.
    return std::llround(v * 10000.0);
}

} // namespace

int colunaValida(int n)
{
    // Returns the number unchanged so that callers can check it inside the expression that uses
    // it.
    if (n < 1 || n > kColunas)
        throw std::out_of_range("distribution column out of 1..50: " + std::to_string(n));
    return n;
}

double quantidadeDigitada(const db::Value& v)
{
    if (v.isNull())
        return 0;
    if (v.kind() == db::ValueKind::Text && v.toString().trimmed().isEmpty())
        return 0;
    return v.toDouble();
}

double calculaTotalDistribuido(const Quantidades* linha, const db::Value& novoValor, int coluna)
{
    const double novo = quantidadeDigitada(novoValor);
    if (!linha)
        return 0;
    qint64 total = 0;
    // The typed value replaces the stored one instead of adding to it: with 4 and 3 stored, typing
    // 5 in column 2 totals 9, not 12.
    for (int n = 1; n <= kColunas; ++n)
        total += escala(n == coluna ? novo : quantidadeDigitada((*linha)[size_t(n - 1)]));
    return double(total) / 10000.0;
}

std::optional<QString> validaQuantidade(const Quantidades& linha, double quantidadeItem, const db::Value& novoValor,
                                        int coluna)
{
    colunaValida(coluna);
    // Tested apart from the total, because a negative value lowers the sum and would pass the next
    // check. For an item of 10 with 8 in another column, 2 is accepted and 3 refused.
    if (quantidadeDigitada(novoValor) < 0)
        return kTotalExcedido;
    if (escala(calculaTotalDistribuido(&linha, novoValor, coluna)) > escala(quantidadeItem))
        return kTotalExcedido;
    return std::nullopt;
}

TotalLinha validaLinha(const Quantidades& linha, double quantidadeItem)
{
    // Does not stop at a refusal, so `total` covers the whole row either way.
    TotalLinha r;
    qint64 total = 0;
    for (const db::Value& q : linha) {
        const double v = quantidadeDigitada(q);
        if (v < 0)
            r.recusa = kTotalExcedido;
        total += escala(v);
    }
    if (total > escala(quantidadeItem))
        r.recusa = kTotalExcedido;
    r.total = double(total) / 10000.0;
    return r;
}

QString legendaColuna(const db::Value& codigo, const db::Value& nomeFantasia)
{
    const double c = codigo.toDouble();
    // A whole code prints without decimals; one with a fraction keeps its own text.
    const QString texto = c == std::floor(c) ? QString::number(qint64(c)) : codigo.toString();
    return texto + QLatin1Char('\r') + nomeFantasia.toString().left(11);
}

ColunasDistribuicao montaColunas(const std::array<db::Value, kColunas>& codigos,
                                 const std::array<db::Value, kColunas>& nomes)
{
    ColunasDistribuicao r;
    for (int n = 1; n <= kColunas; ++n) {
        const db::Value& codigo = codigos[size_t(n - 1)];
        // Gaps are skipped but column numbers are kept: stores in columns 1 and 3 give entries
        // numbered 1 and 3 and a band 160 wide.
        if (!codigo.isNull())
            r.colunas.push_back({n, legendaColuna(codigo, nomes[size_t(n - 1)])});
    }
    if (!r.colunas.empty()) {
        r.bandaVisivel = true;
        r.larguraAutomatica = false;
        r.larguraBanda = 80 * int(r.colunas.size());
    }
    return r;
}

Marcacao marcaLoja(bool marcado, const QString& situacaoCliente, int qtdeAdicionada)
{
    // Unticking is accepted even for a blocked store, so one already in the distribution can be
    // taken out.
    if (!marcado)
        return {true, qtdeAdicionada - 1, {}};
    if (situacaoCliente == QLatin1String("B"))
        return {false, qtdeAdicionada, kClienteBloqueado};
    if (qtdeAdicionada + 1 > kColunas)
        return {false, qtdeAdicionada, kLimiteLojas};
    return {true, qtdeAdicionada + 1, {}};
}

CorCelula corCelula(const QString& situacaoCliente, bool selecionada)
{
    if (selecionada)
        return {QColor(255, 255, 255), QColor(10, 36, 106)};
    return {situacaoCliente == QLatin1String("B") ? QColor(255, 0, 0) : QColor(0, 0, 0), QColor()};
}

PlanoLojas planejaLojas(const std::map<int, qint64>& colunasOcupadas, const std::vector<qint64>& marcadas,
                        const std::vector<qint64>& desmarcadas)
{
    PlanoLojas p;
    std::map<int, qint64> ocupadas = colunasOcupadas;
    auto colunaDe = [&ocupadas](qint64 loja) {
        for (const auto& [coluna, l] : ocupadas)
            if (l == loja)
                return coluna;
        // 0 can mean "holds none" because columns start at 1.
        return 0;
    };
    // Unticked stores first, so that their columns serve the stores ticked in their place.
    for (qint64 loja : desmarcadas)
        if (const int c = colunaDe(loja)) {
            p.liberar.push_back(colunaValida(c));
            ocupadas.erase(c);
        }
    for (qint64 loja : marcadas) {
        // Also covers a store listed twice: the second pass finds the column just given to it.
        if (colunaDe(loja))
            continue;
        int livre = 1;
        while (livre <= kColunas && ocupadas.count(livre))
            ++livre;
        // Both lists are emptied so that a caller cannot apply half a plan.
        if (livre > kColunas) {
            p.excedeLimite = true;
            p.liberar.clear();
            p.atribuir.clear();
            return p;
        }
        ocupadas[livre] = loja;
        p.atribuir.push_back({livre, loja});
    }
    return p;
}

} // namespace korva::orders::distribuicao
