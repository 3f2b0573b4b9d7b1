/*
 * Decides, from values already read, whether an order exceeds the client's credit limits and what
 * the order screen shows about credit, charge kinds and discounts. The per-order and per-day tests
 * share limitePorPedido, where 0 stands for "no limit". No state is kept between calls: results
 * are returned for the caller to apply, and only atualizaHistoricoCredito acts on the outside,
 * through the two callbacks it is given.
 */
#include "orders/detalhe/pedido_credito_rules.h"
#include <QLocale>
#include <cmath>

namespace korva::orders::detalhe {

namespace {
bool cartao(const QString& tipo) { return tipo.trimmed() == QLatin1String("CT"); }
} // namespace

bool ultrapassouLimiteCredito(const QString& tipoEspecieCobranca, int bloqueioPorLimiteCategoria, const CreditoView& v,
                              double valorPendente)
{
    if (cartao(tipoEspecieCobranca))
        return false;
    return bloqueioPorLimiteCategoria == 1 && v.bloqueioLimiteCliente == 1 && valorPendente > v.valorDisponivel;
}

// The network's limit steps in only when the client's own is exactly 0: own 0 and network 2000
// give 2000, whereas a negative own limit gives 0 and so switches the limit off.
double limitePorPedido(const CreditoView& v)
{
    if (v.valorLimitePedido > 0)
        return v.valorLimitePedido;
    if (v.valorLimitePedido == 0 && v.valorLimitePedidoRede > 0)
        return v.valorLimitePedidoRede;
    return 0;
}

// The order and the pending amount count together: 800 plus 300 exceeds a limit of 1000, 700 plus
// 300 does not.
bool ultrapassouLimitePedido(const QString& tipoEspecieCobranca, const CreditoView& v, double valorTotalPedido,
                             double valorPendente)
{
    if (cartao(tipoEspecieCobranca))
        return false;
    const double limite = limitePorPedido(v);
    return limite > 0 && valorTotalPedido + valorPendente > limite;
}

// With a limit of 1000 and 700 already taken that day, 300 remain, so an order of 250 with 100
// pending exceeds it.
bool ultrapassouLimiteDia(const CreditoView& v, double valorDia, double valorTotalPedido, double valorPendente)
{
    const double limite = limitePorPedido(v);
    if (limite <= 0)
        return false;
    const double restante = limite - valorDia;
    // The split matters for an empty order: with -200 remaining, a total of 0 would be greater
    // than the remainder and count as exceeding.
    if (restante > 0)
        return valorTotalPedido + valorPendente > restante;
    // the day's other orders already took the whole limit
    return valorTotalPedido + valorPendente > 0;
}

// Tries up to three times. A result other than 1 is retried at once, while a std::exception calls
// espera first; other exception types pass through to the caller.
bool atualizaHistoricoCredito(const std::function<int()>& executa, const std::function<void()>& espera)
{
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            if (executa() == 1)
                return true;
        } catch (const std::exception&) {
            // This also runs after the third failure, just before false is returned.
            espera();   // the error is not shown: the view opens with the history there is
        }
    }
    return false;
}

// A blank head-office CGC hides the limit, and a null ignore setting counts as 0, which shows it.
bool exibeLimiteRede(const db::Value& cgcMatriz, const db::Value& ignorarLimiteCreditoMatriz)
{
    const bool matriz = !cgcMatriz.isNull() && !cgcMatriz.toString().trimmed().isEmpty();
    const int ignorar = ignorarLimiteCreditoMatriz.isNull() ? 0 : ignorarLimiteCreditoMatriz.toInt();
    return matriz && ignorar != 1;
}

LayoutSituacaoCliente layoutSituacaoCliente(bool solicitaCreditoVisivel, int alturaBotaoSolicita,
                                           bool situacaoPagamentoVisivel, int alturaSituacaoPagamento,
                                           bool vencimentosVisivel)
{
    LayoutSituacaoCliente l;
    // Must be set before the group box height, which adds it. With a hidden button 25 high the
    // panel gets 10; with a visible payment situation of 40 and the panel shown, the box gets 168
    // + 40 + 10 = 218.
    l.pnlVencimentos = solicitaCreditoVisivel ? 35 : 35 - alturaBotaoSolicita;
    l.gbSituacaoCliente = 168 + (situacaoPagamentoVisivel ? alturaSituacaoPagamento : 0)
                          + (vencimentosVisivel ? l.pnlVencimentos : 0);
    return l;
}

bool condicaoPagamentoLiberada(double quantidadeItens) { return quantidadeItens <= 0; }

QString formataMilhar(double valor)
{
    // The fixed locale keeps the text independent of the machine's settings: 1234.5 gives
    // "1.234,50".
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(valor, 'f', 2);
}

// With the setting on, a null minimum is shown as "0,00"; "Não há" is kept for the setting being
// off.
QString descricaoValorMinimoParcela(const db::Value& validaMinimoParcelas, const db::Value& valorMinimoParcela)
{
    if (validaMinimoParcelas.isNull() || validaMinimoParcelas.toString().trimmed() != QLatin1String("1"))
        return QStringLiteral("Não há");
    return formataMilhar(valorMinimoParcela.isNull() ? 0.0 : valorMinimoParcela.toDouble());
}

QString palavraTipoEspecie(const QString& tipo)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("CO"))
        return QStringLiteral("Cobrança");
    if (t == QLatin1String("CA"))
        return QStringLiteral("Carteira");
    if (t == QLatin1String("CH"))
        return QStringLiteral("Cheque-Pré");
    if (t == QLatin1String("AV"))
        return QStringLiteral("À Vista");
    if (t == QLatin1String("CT"))
        return QStringLiteral("Cartão de Crédito");
    // An unknown code comes back as received, spaces included.
    return tipo;
}

// Rounds to cents by the third decimal: 12.345 gives 34.5001 cents, the remainder's first digit is
// 5, and 12.34 becomes 12.35; for 12.344 that digit is 4 and 12.34 stays.
double Truncar(double valor)
{
    const double inteiro = std::trunc(valor);
    // The small addition lifts products that binary fractions leave just under a half, such as
    // 34.4999999, which would otherwise lose their cent.
    const double centavos = (valor - inteiro) * 100 + 0.0001;
    const double inteiroCentavos = std::trunc(centavos);
    double resultado = inteiro + inteiroCentavos / 100;
    if (std::trunc((centavos - inteiroCentavos) * 10) >= 5)
        resultado += 0.01;
    return resultado;
}

bool usaTabelaPreco(const db::Value& utilizaTabelaPreco)
{
    return !utilizaTabelaPreco.isNull() && utilizaTabelaPreco.toInt() == 1;
}

// Each discount is settled in layers, and the later one wins: first the right to give it, then an
// agreed value above 0, which shows the field, locks it and replaces the value.
Descontos visualizaDescontos(const std::optional<LinhaDesconto>& linha, const QDate& dataEmissao, bool faturado)
{
    Descontos d;
    const LinhaDesconto l = linha.value_or(LinhaDesconto{});
    d.promocionalAte = l.promocionalAte;
    d.especialAte = l.especialAte;
    d.financeiroAte = l.financeiroAte;
    // Counts only with a registration and a validity date, and the last valid day is included. An
    // invalid issue date rules it out.
    const bool suframa = !l.suframa.isNull() && !l.suframa.toString().trimmed().isEmpty()
                         && !l.dataValidadeSuframa.isNull() && dataEmissao.isValid()
                         && dataEmissao <= l.dataValidadeSuframa.toDateTime().date();
    const bool especial = l.clientePermiteEspecial == 1 && l.descontoEspecial == 1;
    if (l.descontoPromocional != 1 && l.valorPromocional <= 0 && l.descontoConcedido != 1 && l.valorFinanceiro <= 0
        && !suframa && !especial)
        return d;   // the tab is hidden, nothing else changes
    d.abaVisivel = true;
    // An invoiced order still gets its visibility and locks, but no value is written to its
    // fields.
    auto valor = [faturado](CampoDesconto& c, double v) {
        if (!faturado)
            c.valor = v;
    };
    // promotional: SUFRAMA's rate or the representative's right, then the agreement
    d.notaSuframa = suframa;
    // The SUFRAMA rate takes precedence over the representative's right, so the field is locked
    // even for someone who could edit it.
    if (suframa) {
        d.promocional.visivel = true;
        d.promocional.editavel = false;
        valor(d.promocional, l.aliquotaSuframa);
    } else if (l.descontoPromocional != 1) {
        valor(d.promocional, 0);
    } else {
        d.promocional.visivel = true;
        d.promocional.editavel = true;
    }
    // An agreement overrides SUFRAMA too: rate 7 with an agreed 5 ends as a locked 5, while
    // notaSuframa stays set.
    if (l.valorPromocional > 0) {
        d.promocional.visivel = true;
        d.promocional.editavel = false;
        valor(d.promocional, l.valorPromocional);
    }
    // financial: the right, then the agreement
    d.financeiro.visivel = l.descontoConcedido == 1;
    if (!d.financeiro.visivel)
        valor(d.financeiro, 0);
    // Has to follow the zeroing above: without the right but with an agreed 3, the field goes to 0
    // and then becomes visible and locked at 3.
    if (l.valorFinanceiro > 0) {
        d.financeiro.visivel = true;
        d.financeiro.editavel = false;
        valor(d.financeiro, l.valorFinanceiro);
    }
    // special: the client's and the representative's rights, then the agreement
    d.especial.visivel = especial;
    if (!especial)
        valor(d.especial, 0);
    if (l.valorEspecial > 0) {
        d.especial.visivel = true;
        d.especial.editavel = false;
        valor(d.especial, l.valorEspecial);
    }
    return d;
}

} // namespace korva::orders::detalhe
