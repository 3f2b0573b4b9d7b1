/*
 * Decides prices, averages, totals, roundings and form locks for an item entry from plain
 * arguments, with no database access and no state kept between calls. A price row is rounded to
 * four decimals and reduced to one suggested price; the averages turn shipped sums or product
 * weights into the unit weight that the item total multiplies by. Both the price rounding and the
 * total go through the same half-to-even routine, which works on decimal digits instead of binary
 * fractions. The remaining functions are ordered case decisions where the first matching case
 * wins.
 */
#include "orders/items/item_entrada_rules.h"
#include "core/shared_routines.h"
#include "platform/app_error.h"
#include "platform/ui/value_format.h"
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace korva::orders::items {

namespace {

QString formata(double v, const char* mascara) { return ui::formatValue(db::Value(v), QString::fromLatin1(mascara)); }

QString textoPreco(const char* origem, double precoTabela)
{
    return QString::fromUtf8(origem) + QStringLiteral(" - Valor Tabela: ") + formata(precoTabela, "###,###,##0.0000");
}

// Codes are trimmed before comparing, so a blank-padded 'U' still matches; the case of the letter
// counts.
bool emUnidades(const QString& tipoUnidade) { return tipoUnidade.trimmed() == QLatin1String("U"); }
bool porQuilo(const QString& codigoUnidade) { return codigoUnidade.trimmed() == QLatin1String("KG"); }

} // namespace

// Rounds on the shortest decimal text of the absolute value: the kept digits go to digitos, the
// rest to resto, and the sign is put back at the end. With 4 decimals, 10.12345 leaves 101234 and
// a rest of 5; the last digit 4 is even, so it stays 10.1234, while 10.12355 ends in an odd 5 and
// becomes 10.1236.
double arredondaMeioPar(double valor, int decimais)
{
    if (!std::isfinite(valor))
        return valor;
    // Fixed notation of a double needs at most some 330 characters, at either end of its range, so
    // the conversion fits and its error code need not be read.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::fixed);
    const std::string texto(buf, r.ptr);
    const std::size_t ponto = texto.find('.');
    // A value with no more decimals than asked for is returned untouched, which also guarantees
    // that resto has a first character below.
    if (ponto == std::string::npos || texto.size() - ponto - 1 <= std::size_t(decimais))
        return valor;
    std::string digitos = texto.substr(0, ponto) + texto.substr(ponto + 1, std::size_t(decimais));
    const std::string resto = texto.substr(ponto + 1 + std::size_t(decimais));
    const bool acimaDaMetade = resto[0] > '5' || (resto[0] == '5' && resto.find_first_not_of('0', 1) != std::string::npos);
    const bool metade = resto[0] == '5' && !acimaDaMetade;
    if (acimaDaMetade || (metade && (digitos.back() - '0') % 2 == 1)) {
        int i = int(digitos.size()) - 1;
        // Carries through trailing nines: 9.99996 gives the digits 99999, which turn into 00000
        // and get a leading 1.
        for (; i >= 0 && digitos[std::size_t(i)] == '9'; --i)
            digitos[std::size_t(i)] = '0';
        if (i < 0)
            digitos.insert(digitos.begin(), '1');
        else
            ++digitos[std::size_t(i)];
    }
    // The point is placed counting from the end, so the extra digit of a carry lands in the
    // integer part: 100000 becomes 10.0000.
    digitos.insert(digitos.size() - std::size_t(decimais), 1, '.');
    const double v = std::strtod(digitos.c_str(), nullptr);
    return valor < 0 ? -v : v;
}

double ArredondaPreco(int decimais, double valor)
{
    return arredondaMeioPar(valor, decimais);
}

PrecoSugerido precoSugerido(const LinhaPreco& l)
{
    // Rounding comes before the tests against zero, so a price such as 0.00004 becomes 0 and
    // counts as missing.
    const double minimo = ArredondaPreco(4, l.minimo), tabela = ArredondaPreco(4, l.tabela),
                 liberado = ArredondaPreco(4, l.liberado), promocao = ArredondaPreco(4, l.promocao),
                 acordo = ArredondaPreco(4, l.acordo);
    PrecoSugerido s;
    s.precoTabela = minimo > 0 ? minimo : tabela;
    if (liberado > 0) {
        s.preco = liberado;
        s.origem = textoPreco("(*Preço Liberado*)", s.precoTabela);
    } else if (promocao > 0) {
        s.preco = promocao;
        s.origem = textoPreco("(*Preço Promocional*)", s.precoTabela);
    }
    if (s.preco == 0) {
        s.origem.clear();
        s.preco = s.precoTabela;
    }
    // With a table price of 10, a promotional 9 and an agreement of 8 the result is 8; add a
    // released price of 9.5 and it stays 9.5.
    if (acordo > 0 && liberado <= 0) {
        s.preco = acordo;
        s.origem = textoPreco("(*Acordo Comercial sobre Preço Tabela*)", s.precoTabela);
    }
    return s;
}

PesoPreco pesoDoPreco(bool mix, const QString& tipoUnidade, double quantidade, double fatorMedia,
                      double totalQuantidadeItem, double quantidadePrevistaPedido)
{
    if (mix)
        return {0, std::max(totalQuantidadeItem, quantidadePrevistaPedido)};
    // For example, 10 units with an average factor of 2.5 are priced as 25 kilos, while the
    // quantity of a 'P' item is already a weight.
    return {tipoUnidade.trimmed() == QLatin1String("P") ? quantidade : quantidade * fatorMedia, 0};
}

Medias calculaMedias(const BaseMedia& b)
{
    Medias m;
    m.xPeso = m.MediaPeso = b.pesoExpedido;
    const bool unidades = emUnidades(b.tipoUnidade);
    // Both sums must be non-zero because the quantity is the divisor; otherwise the product's own
    // weight is used.
    if (b.expedidoItem && b.pesoExpedido != 0 && b.quantidadeExpedida != 0) {
        // shipped: the averages of what was shipped
        if (unidades) {
            m.descMedia = QStringLiteral("Peso Médio :");
            if (porQuilo(b.codigoUnidade)) {
                m.xPeso = m.media = b.pesoExpedido / b.quantidadeExpedida;
                m.textoMedia = formata(m.media, "#,##0.000");
            } else {
                m.textoMedia = QStringLiteral("0,000");
            }
        } else {
            m.descMedia = QStringLiteral("Unidade Média :");
            m.MediaQuantidade = int(std::trunc(b.quantidadeExpedida));
            m.media = m.MediaQuantidade;
            m.textoMedia = formata(m.media, "#,##0");
        }
        return m;
    }
    // the weight of one unit of the product
    std::optional<double> peso = b.pesoLiquido;
    if (b.estoqueReservado) {
        // A non-zero average weight from the stock takes the place of the net weight.
        if (b.pesoMedio && *b.pesoMedio != 0)
            peso = b.pesoMedio;
        else if (b.pesoLiquido)
            m.MediaPeso = *b.pesoLiquido * b.quantidade;
    }
    if (peso)
        m.xPeso = m.MediaPeso = *peso;
    if (!unidades) {
        m.descMedia = QStringLiteral("Unidade Média :");
        if (m.xPeso > 0 && b.quantidade > 0) {
            // The quotient is passed as an integer with four implied decimals: 120 kilos at 2.5
            // each is 48 units, passed as 480000. The lower bound of 1 keeps a small quantity from
            // showing zero units.
            const qint64 escalado = std::llround(b.quantidade / m.xPeso * 10000.0);
            m.MediaQuantidade = std::max(1, core::ArredondaMoeda(escalado));
        }
        m.media = m.MediaQuantidade;
        m.textoMedia = formata(m.media, "#,##0");
    } else {
        m.descMedia = QStringLiteral("Peso Médio :");
        if (porQuilo(b.codigoUnidade)) {
            m.media = m.xPeso;
            m.textoMedia = formata(m.xPeso, "#,##0.000");
        } else {
            m.textoMedia = QStringLiteral("0,000");
        }
    }
    return m;
}

double valorTotal(double quantidade, double valorUnitario, double desconto, const QString& tipoUnidade,
                  const QString& codigoUnidade, double xPeso, bool semArredondar)
{
    // Example: 10 units at 12.50 of a 'KG' product weighing 2.5 each give 312.50, and a 10%
    // discount leaves 281.25.
    double bruto = quantidade * valorUnitario;
    if (tipoUnidade.trimmed() != QLatin1String("P") && porQuilo(codigoUnidade))
        bruto *= xPeso;
    const double t = bruto - bruto * desconto / 100.0;
    return semArredondar ? t : arredondaMeioPar(t, 2);
}

bool Moeda::estrangeira() const
{
    return codigoPais.trimmed() == QLatin1String("5860") && !moedaEstrangeira.isNull() &&
           moedaEstrangeira.toDouble() == codigoIndiceTabela;
}

double Truncar(double Valor, const Moeda& m)
{
    const double inteiro = std::trunc(Valor);
    // The small addend lifts cents that binary storage left just under their decimal value, so
    // 10.135 yields 13.5001 and the third decimal reads as 5, giving 10.14. In the foreign
    // currency that same 10.135 is returned whole, but 10.134 is still cut to 10.13.
    const double c = (Valor - inteiro) * 100.0 + 0.0001;
    const double centavos = std::trunc(c) / 100.0;
    const double d = std::trunc((c - std::trunc(c)) * 10.0);
    if (m.estrangeira() && d >= 5)
        return Valor;
    return inteiro + centavos + (d >= 5 ? 0.01 : 0.0);
}

double Trunca(double vr)
{
    // Cuts toward zero at three decimals: 2.3456 gives 2.345.
    return std::trunc(vr * 1000.0) / 1000.0;
}

void verificaExpedicao(double expedido, const QString& origem, double quantidade)
{
    if (expedido > 0 && origem != QLatin1String("BO") && quantidade < expedido)
        throw AppError(QStringLiteral("Este Item está Expedido. Somente quantidades maiores do que a expedida (") +
                       formata(expedido, "###,###,##0.000") + QStringLiteral(") serão aceitas."));
}

Travas travasDoPedido(bool fechado, bool temOrigem, bool refaturado, const QString& tipoUnidade, bool travaQtdeRefaturado,
                      bool processoSimplificado)
{
    Travas t;
    // Closed or derived is tested first, so it also overrides the re-invoicing rules;
    // quantidadeExpedida stays empty here and the form leaves that control alone.
    if (fechado || temOrigem) {
        t.produto = t.tipoMedida = t.formaExpedicao = t.botaoProduto = t.quantidade = false;
        t.unitario = false;
        t.exportacao = false;
    } else if (refaturado) {
        t.produto = t.botaoProduto = t.tipoMedida = t.formaExpedicao = false;
        t.refaturamentoVisivel = tipoUnidade.trimmed() == QLatin1String("P");
        t.quantidade = !travaQtdeRefaturado;
        t.quantidadeExpedida = !travaQtdeRefaturado;
    } else {
        t.formaExpedicao = !processoSimplificado;
        t.exportacao = true;
    }
    return t;
}

ModoEmbarque modoEmbarquePadrao(const QString& tipoMaterial, bool processoSimplificado, bool exportacaoVisivel,
                                const QString& formaPadrao)
{
    // Tested before the export case, because only this result disables the radio and changes its
    // state.
    if (tipoMaterial.trimmed() == QLatin1String("S") || processoSimplificado)
        return {QStringLiteral("B"), false, true};
    if (exportacaoVisivel)
        return {QStringLiteral("B"), true, false};
    return {formaPadrao.trimmed() == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("B"), true, false};
}

bool usaPrecoTabela(Gatilho gatilho, bool qtdeNegociadaPorItem, bool novo, bool exigeQtdeAuxiliar, bool alteraPreco,
                    int condicaoDescontoAcrescer, bool precoNulo, bool produtoMudou)
{
    if (qtdeNegociadaPorItem)
        return true;
    const bool precoLivre = alteraPreco && condicaoDescontoAcrescer != 1;   // the user types the price
    if (novo) {
        if (gatilho == Gatilho::Quantidade && !exigeQtdeAuxiliar)
            return false;
        return !precoLivre;
    }
    // An existing item keeps a price it already has unless the product changed; a quantity change
    // alone can only fill in a missing one.
    return (!precoLivre && precoNulo) || (gatilho == Gatilho::Produto && produtoMudou);
}

} // namespace korva::orders::items
