/*
 * Pure functions that give the load assembly its title, warnings, button states and row colours.
 * They keep no state and touch no widget, so a result depends on the arguments alone and the
 * caller applies it. Where several conditions hold at once, the order of the tests decides.
 */
#include "manifests/montagem/montagem_regras.h"

namespace korva::manifests::montagem {

QString tituloMontagem(double numeroRomaneio, const QString& descricaoRoteirizacao)
{
    // The cast prints the whole number: a double of 1234567 would come out as "1.23457e+06".
    QString t = QStringLiteral("Montagem do Romaneio ") + QString::number(qint64(numeroRomaneio));
    if (!descricaoRoteirizacao.trimmed().isEmpty())
        t += QStringLiteral("- ") + descricaoRoteirizacao;
    return t;
}

QString avisoRoteirizado(const QString& roteirizador)
{
    return QStringLiteral("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no ")
        + roteirizador + QStringLiteral("! Verifique!");
}

QString mensagemSemSelecao(ModoAdicao modo, bool montados)
{
    const QString ctrl = QStringLiteral("\rCaso deseje selecionar vários pedidos, mantenha a tecla \"Ctrl\" pressionada e "
                                        "clique nos pedidos desejados.");
    // Cases that break share the message for assembled orders below: re-deliveries, and single
    // orders when the assembled list is shown.
    switch (modo) {
    case ModoAdicao::Setores: return QStringLiteral("Selecione pelo menos 1 Pedido Disponível!") + ctrl;
    case ModoAdicao::Reentregas: break;
    case ModoAdicao::Avulso:
        if (!montados)
            return QStringLiteral("Selecione pelo menos 1 Pedido Disponível para ser adicionado a carga!") + ctrl;
        break;
    }
    return QStringLiteral("Selecione pelo menos 1 Pedido Montado para ser adicionado a carga!") + ctrl;
}

QString mensagemRemoverSemSelecao()
{
    return QStringLiteral("Selecione pelo menos 1 pedido para ser removido da carga!\rCaso deseje selecionar vários "
                          "pedidos, mantenha a tecla \"Ctrl\" pressionada e clique nos pedidos desejados.");
}

Botoes habilitaBotoes(bool permiteAlterar, bool abaSetor, bool listaTemLinhas, bool setorTemLinhas,
                      bool permitiAdicionarPedido, bool cargaTemLinhas)
{
    Botoes b;
    // All three buttons stay off, as Botoes starts them, whatever the lists hold.
    if (!permiteAlterar)
        return b;
    b.adiciona = (abaSetor ? setorTemLinhas : listaTemLinhas) && permitiAdicionarPedido;
    b.remove = cargaTemLinhas;
    b.itens = cargaTemLinhas;
    return b;
}

QColor corLinha(int feriadoCidade, const QDate& preferencia, const QDate& hoje, int faturamentoAntecipado, bool carga)
{
    if (feriadoCidade > 0)
        return Qt::red;
    // Without a valid preferred date today stands in, so the row cannot turn green.
    const QDate pref = preferencia.isValid() ? preferencia : hoje;
    if (hoje < pref)
        return QColor(0, 128, 0);
    // Reached when the preferred date is not ahead: with today the 10th and preference the 12th,
    // the row is already green even if this flag is 1.
    if (!carga && faturamentoAntecipado == 1)
        return Qt::blue;
    return Qt::black;
}

QColor corLinhaFocadaTexto()
{
    return Qt::white;
}

QColor corLinhaFocadaFundo()
{
    return QColor(10, 36, 106);
}

} // namespace korva::manifests::montagem
