#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_rules.h"

namespace korva::manifests::adiciona_pedido::sem_ordem {

QString titulo() { return QStringLiteral("Adiciona Pedido ao Romaneio"); }
QString legendaMeusPedidos() { return QStringLiteral("Visualizar Somente  meus Pedidos"); }

QString mensagemMarchantRecusa()
{
    return QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
}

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

int filtrarData(int pedidosDaLista) { return pedidosDaLista > 0 ? 0 : 1; }

MeusPedidos meusPedidos(int visualizaPedidosUsuario)
{
    if (visualizaPedidosUsuario == 1)
        return {true, false};
    return {false, true};
}

bool tipoMarchant(const PedidoAdicao& p) { return p.composicao == QLatin1String("R") && p.qtdeMarchant > 0; }

DivisaoMarchant divideMarchant(const std::vector<PedidoAdicao>& pedidos, bool romaneioEmTrabalho, int marchantNoRomaneio)
{
    DivisaoMarchant d;
    QList<qint64> marchant;
    for (const PedidoAdicao& p : pedidos) {
        if (tipoMarchant(p))
            marchant << p.pedido;
        else
            d.adicionar.push_back(p.pedido);
    }
    if (romaneioEmTrabalho && marchantNoRomaneio > 0) {
        d.adicionar.clear();
        d.aviso = Aviso::Informacao;
        d.mensagem = mensagemRomaneioComMarchant();
        d.para = true;
        return d;
    }
    if (!romaneioEmTrabalho && marchant.size() == 1 && d.adicionar.empty()) {
        d.adicionar.push_back(marchant.front());   // a single Marchant order opens its own manifest
        return d;
    }
    if (!romaneioEmTrabalho && marchant.size() > 1 && d.adicionar.empty()) {
        d.aviso = Aviso::Erro;
        d.mensagem = mensagemMarchantRecusa();
        d.para = true;
        return d;
    }
    if (!marchant.isEmpty()) {
        // Marchant orders left out are always named, whichever row the cursor stood on.
        d.aviso = Aviso::Informacao;
        d.mensagem = mensagemMarchantExcluidos(marchant);
        d.para = d.adicionar.empty();
    }
    return d;
}

int posicaoAdicao(bool existeRomaneio, int maiorPosicao, int k, int ultimaPosicaoPainel)
{
    return existeRomaneio ? maiorPosicao + k : ultimaPosicaoPainel + 1;
}

OrdemEntrega ordemEntrega(std::optional<int> utilizaOrdemEntrega)
{
    if (!utilizaOrdemEntrega)
        return OrdemEntrega::Recusa;
    return *utilizaOrdemEntrega == 1 ? OrdemEntrega::Inverte : OrdemEntrega::Mantem;
}

Fechamento fechamento(bool painelComPedidos, const std::function<bool()>& perguntaEnviar)
{
    if (!painelComPedidos)
        return Fechamento::Fecha;
    return perguntaEnviar() ? Fechamento::Envia : Fechamento::RemoveTodos;
}

std::vector<qint64> pedidosRemoveTodos(const std::vector<LinhaPainel>& painel)
{
    std::vector<qint64> r;
    for (const LinhaPainel& l : painel)
        if (l.itemExpedido <= 0)
            r.push_back(l.pedido);
    return r;
}

} // namespace korva::manifests::adiciona_pedido::sem_ordem
