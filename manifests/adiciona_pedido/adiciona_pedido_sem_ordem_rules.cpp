/*
 * Decides what an add of orders may do when the company uses no loading order, and supplies the
 * dialog's Portuguese texts. The main path is marchantSemOrdem, which splits the orders by type
 * and then refuses the add, narrows it with a notice or lets it through. Nothing here keeps state,
 * so a result depends on the arguments alone.
 */
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_rules.h"

namespace korva::manifests::adiciona_pedido::sem_ordem {

QString titulo() { return QStringLiteral("Adiciona Pedido ao Romaneio"); }
QString legendaMeusPedidos() { return QStringLiteral("Visualizar Somente  meus Pedidos"); }

QString mensagemMarchantExcluidos(const QList<qint64>& pedidos)
{
    QString lista;
    for (qint64 p : pedidos)
        lista += QString::number(p) + QStringLiteral(", ");
    return QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: ")
           + lista + QStringLiteral("não serão incluidos no romaneio!");
}

QString mensagemRomaneioComMarchant()
{
    return QStringLiteral("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ");
}

QString mensagemConfigurarOrdem()
{
    return QStringLiteral("É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ");
}

QString perguntaFechar() { return QStringLiteral("Deseja enviar o romaneio gerado para expedição ?"); }

// The order list tests FILTRAR_DATA = 0 OR issue period, so 3 handed-over orders give 0 and switch
// the period off, while none gives 1 and keeps it.
int filtrarData(int pedidosDaLista) { return pedidosDaLista > 0 ? 0 : 1; }

MeusPedidos meusPedidos(int visualizaPedidosUsuario)
{
    if (visualizaPedidosUsuario == 1)
        return {true, false};
    return {false, true};
}

DecisaoMarchant marchantSemOrdem(const EntradaMarchant& e)
{
    DecisaoMarchant d;
    QList<qint64> marchant;
    for (const PedidoMarchant& p : e.pedidos) {
        if (p.tipoMarchant())
            marchant << p.pedido;
        else
            d.incluir.push_back(p.pedido);
    }
    // Tested whatever the split found, so a shown manifest with a Marchant order turns away the
    // other types too.
    if (e.romaneioEmTrabalho && e.marchantNoRomaneio > 0)
        recusa(mensagemRomaneioComMarchant(), ui::MsgKind::Information);
    // For a new manifest with no other orders, one Marchant order is accepted and two are refused;
    // an empty list returns an empty decision without a notice.
    if (!e.romaneioEmTrabalho && d.incluir.empty()) {
        if (marchant.size() > 1)
            recusa(marchantPorRomaneio);
        for (qint64 p : marchant)   // a single Marchant order opens its own manifest
            d.incluir.push_back(p);
        return d;
    }
    // Marchant orders left out are always named, whichever row the cursor stood on.
    if (!marchant.isEmpty())
        d.aviso = Recusa{mensagemMarchantExcluidos(marchant), ui::MsgKind::Information};
    return d;
}

} // namespace korva::manifests::adiciona_pedido::sem_ordem
