/*
 * Holds the decisions and message texts of the add-order dialogs, free of widgets and database
 * access. The functions work only on the rows and values passed in and keep no state between
 * calls. A rule that forbids an action throws AcaoRecusada through recusa, so code after such a
 * call runs only when the action is allowed; the cost-object check instead returns the offending
 * order and leaves the refusal to its caller.
 */
#include "manifests/adiciona_pedido/adiciona_pedido_rules.h"
#include <QLocale>

namespace korva::manifests::adiciona_pedido {

void recusa(const QString& texto, ui::MsgKind tipo)
{
    throw AcaoRecusada(Recusa{texto, tipo});
}

// The rule takes all orders or none. One Marchant order plus one ordinary order is refused for ">"
// (marchant 1, total 2) but passes for ">>", which only limits the Marchant count to one.
DecisaoMarchant marchantCarregamento(const EntradaMarchant& e)
{
    int marchant = 0;
    for (const PedidoMarchant& p : e.pedidos)
        marchant += p.tipoMarchant() ? 1 : 0;
    const int total = int(e.pedidos.size());
    // ">": no Marchant order, or that one alone. ">>": at most one among all the orders.
    const bool ok = e.acao == Acao::Adiciona ? (marchant == 0 || (marchant == 1 && total == 1)) : marchant <= 1;
    if (!ok)
        recusa(marchantPorRomaneio);
    // Into the manifest shown: ">" looks at the order at the cursor (its composition alone),
    // ">>" at the orders taken.
    const bool traz = e.acao == Acao::Adiciona ? e.composicaoAtual == QLatin1String("R") : marchant > 0;
    // For ">" the cursor order counts by composition alone, so one with "R" and qtdeMarchant 0 is
    // refused here although the count above skipped it.
    if (e.romaneioEmTrabalho && e.marchantNoRomaneio > 0 && traz)
        recusa(romaneioComMarchantCarregamento, ui::MsgKind::Information);
    // Every order goes on, in list order, and aviso stays unset.
    DecisaoMarchant d;
    for (const PedidoMarchant& p : e.pedidos)
        d.incluir.push_back(p.pedido);
    return d;
}

std::optional<qint64> objetoCustoDiferente(qint64 objetoRomaneio, const std::vector<ObjetoCustoPedido>& pedidos)
{
    // A manifest without a cost object is 0, so an order whose category has object 7 is reported
    // against it, while one whose category also has 0 passes.
    for (const ObjetoCustoPedido& p : pedidos)
        if (p.temCategoria && p.objetoCusto != objetoRomaneio)
            return p.pedido;
    return std::nullopt;
}

QString mensagemObjetoCusto(qint64 pedido)
{
    return QStringLiteral("A categoria do pedido (%1) não possui o mesmo objeto de custo do romaneio!").arg(pedido);
}

BotoesPainel botoesPainel(const LinhaPainel& l)
{
    // An empty panel has no current row, so the default state with every button off is returned.
    if (l.vazio)
        return {};
    BotoesPainel b;
    // Lot rows block removal. The arrows depend on position alone: at 3 with highest 3, up is on
    // and down is off; at 0 with highest 3, both are on.
    b.remove = l.qdteExpedido <= 0;
    b.sobe = l.ordem != 1;
    b.desce = l.ordem != l.maiorOrdem;
    return b;
}

QString legendaRomaneio(const QString& numero) { return QStringLiteral(" Romaneio Número - ") + numero; }

QString formataPeso(double kg)
{
    // The locale is fixed so the text does not follow the machine's settings: 12345.678 becomes
    // "12.345,678 KG".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(kg, 'f', 3) + QStringLiteral(" KG");
}

QString mensagemFaturado(qint64 pedido)
{
    return QStringLiteral("Operação não Permitida! O Pedido (%1), está Faturado!").arg(pedido);
}

QString mensagemBloqueados(const QString& romaneio, const QString& sMsg)
{
    return QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Romaneio (") + romaneio
           + QStringLiteral(") possui Cliente(s) Bloqueado(s). ") + QLatin1Char('\r') + sMsg;
}

QString mensagemRoteirizado(const QString& roteirizador)
{
    return QStringLiteral("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no ")
           + roteirizador + QStringLiteral("! Verifique!");
}

} // namespace korva::manifests::adiciona_pedido

namespace korva::manifests::adiciona_pedido {

QString mensagemNaoIncluidos(const QStringList& numeros)
{
    // Empty text tells the caller that nothing was left out.
    if (numeros.isEmpty())
        return {};
    return QStringLiteral("Os pedidos %1 não foram incluídos no romaneio porque já estão em outro romaneio ou foram "
                          "cancelados por outro usuário.")
        .arg(numeros.join(QStringLiteral(", ")));
}

QString mensagemTransacaoAberta()
{
    return QStringLiteral("Há outra gravação em andamento nesta conexão. O romaneio não foi liberado para expedição: "
                          "conclua a gravação e tente novamente.");
}

// No values give "{}", an empty array rather than an empty text.
QString arrayNumeros(const std::vector<qint64>& valores)
{
    QStringList items;
    for (qint64 v : valores)
        items << QString::number(v);
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString arrayTextos(const QStringList& valores)
{
    QStringList items;
    // Each text is copied, so escaping leaves the caller's list unchanged.
    for (QString v : valores) {
        if (v.isEmpty()) {
            items << QStringLiteral("NULL");
            continue;
        }
        // Backslashes are doubled first; done after the quotes, this would also double the ones
        // added for them. The text a\b"c becomes "a\\b\"c" with its outer quotes, which also keep
        // commas and braces from splitting the array.
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        items << QLatin1Char('"') + v + QLatin1Char('"');
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace korva::manifests::adiciona_pedido
