/*
 * Pure functions without shared state: they turn the row's flag into a mode, the mode into what
 * the window shows, and list contents, dates and ticks into button states, colours and texts.
 * Nothing here reads the database or the clock; the caller passes both in.
 */
#include "manifests/transbordo/selecao_transbordo_rules.h"

namespace korva::manifests::transbordo {

ModoSelecao modoSelecao(long long alteraTransbordo)
{
    return alteraTransbordo > 0 ? ModoSelecao::Notas : ModoSelecao::Pedidos;
}

Apresentacao apresentacao(ModoSelecao modo)
{
    // Starts with each flag false, so a branch names only what its mode turns on.
    Apresentacao a;
    if (modo == ModoSelecao::Pedidos) {
        a.titulo = QStringLiteral("Pedidos");
        a.carga = true;
        a.avulso = true;
    } else {
        a.titulo = QStringLiteral("Transbordo de Notas Autorizadas");
        a.notas = true;
        a.maximizar = true;
    }
    return a;
}

QString tituloNotasMestre(long long mestre)
{
    return QStringLiteral(" Romaneio ") + QString::number(mestre) + QStringLiteral(" - Notas Fiscais Disponíveis ");
}

QString tituloNotasFilho(long long filho)
{
    return QStringLiteral(" Romaneio ") + QString::number(filho) + QStringLiteral(" (Novo Romaneio) - Notas Transferidas ");
}

BotoesPedidos habilitaBotoes(bool abaSetor, bool listaTemLinhas, bool setorTemLinhas, bool cargaTemLinhas)
{
    BotoesPedidos b;
    b.adiciona = abaSetor ? setorTemLinhas : listaTemLinhas;
    b.remove = cargaTemLinhas;
    b.itens = cargaTemLinhas;
    return b;
}

QColor corLinha(Grade grade, int feriadoCidade, const QDateTime& preferencia, const QDateTime& agora,
                int faturamentoAntecipado)
{
    // The order of the tests is the priority: a city holiday wins in each grid, and load rows are
    // otherwise black. An available order with early invoicing (1) whose preferred time is still
    // ahead is therefore green, not blue.
    if (feriadoCidade > 0)
        return Qt::red;
    if (grade == Grade::Carga)
        return Qt::black;
    if (preferencia.isValid() && agora < preferencia)
        return QColor(0, 128, 0);
    if (grade == Grade::Disponiveis && faturamentoAntecipado == 1)
        return Qt::blue;
    return Qt::black;
}

QString marca(bool marcado)
{
    return marcado ? QStringLiteral("1") : QStringLiteral("0");
}

QString inverte(const QString& tick)
{
    // Only "1" counts as ticked, so both "0" and an empty text turn into "1".
    return marca(tick != QLatin1String("1"));
}

int contaMarcados(const QStringList& ticks)
{
    return int(ticks.count(QStringLiteral("1")));
}

QString avisoSemNotas(bool paraFilho)
{
    return paraFilho ? QStringLiteral("Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo.")
                     : QStringLiteral("Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.");
}

QString mensagemNaoMovidos(const MovimentoNotas& m)
{
    if (m.alterados.empty())
        return {};
    QStringList n;
    // The cast keeps long numbers whole: 1234567.0 formatted as a double would read 1.23457e+06.
    for (double p : m.alterados)
        n << QString::number(qint64(p));
    return QStringLiteral("Não foram transferidos porque já foram alterados por outro usuário: pedidos ")
        + n.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace korva::manifests::transbordo
