#pragma once
// Decisions of "Adiciona Pedido ao Romaneio" (the loading dialog of a company without a
// loading order) where it differs from the loading dialog: the own-orders box, the issue
// period, the Marchant split of an add, positions, the release's order reversal and closing.
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace korva::manifests::adiciona_pedido::sem_ordem {

// Texts of the dialog.
QString titulo();                 // "Adiciona Pedido ao Romaneio"
QString legendaMeusPedidos();     // "Visualizar Somente  meus Pedidos"
QString mensagemMarchantRecusa(); // more than one Marchant order and nothing else
QString mensagemMarchantExcluidos(const QList<qint64>& pedidos);
QString mensagemRomaneioComMarchant();
QString mensagemConfigurarOrdem(); // the company has no sales parameters
QString perguntaFechar();

// FILTRAR_DATA: the orders the order list handed over (IN-list key 2) take the place of
// the issue period.
int filtrarData(int pedidosDaLista);

// "Visualizar Somente  meus Pedidos" at opening: a user who sees only his own orders gets
// it checked and cannot uncheck it.
struct MeusPedidos {
    bool marcado = false;
    bool habilitado = true;
};
MeusPedidos meusPedidos(int visualizaPedidosUsuario);

// One order of an add, as the order list shows it.
struct PedidoAdicao {
    qint64 pedido = 0;
    QString composicao;    // the representative's commission composition
    int qtdeMarchant = 0;  // Marchant orders of its day waiting for a manifest
};
bool tipoMarchant(const PedidoAdicao& p);

// The Marchant split of an add: Marchant-type orders go alone onto a new manifest and never
// onto a shown one.
enum class Aviso { Nenhum, Erro, Informacao };
struct DivisaoMarchant {
    std::vector<qint64> adicionar;  // in the order of the list
    Aviso aviso = Aviso::Nenhum;
    QString mensagem;
    bool para = false;              // nothing is added
};
DivisaoMarchant divideMarchant(const std::vector<PedidoAdicao>& pedidos, bool romaneioEmTrabalho,
                               int marchantNoRomaneio);

// Position of the k-th order (from 1) of an add of orders one by one into a shown manifest:
// after the highest position H when the manifest was chosen among existing ones, else after
// the panel's last position (0 for an empty panel).
int posicaoAdicao(bool existeRomaneio, int maiorPosicao, int k, int ultimaPosicaoPainel);

// The release: what the company's UTILIZA_ORDEM_ENTREGA (none: no parameters row) asks.
enum class OrdemEntrega { Recusa, Inverte, Mantem };
OrdemEntrega ordemEntrega(std::optional<int> utilizaOrdemEntrega);

// Closing the window: with orders on the panel the user is asked to release the manifest
// (Yes) or take its orders off (No).
enum class Fechamento { Fecha, Envia, RemoveTodos };
Fechamento fechamento(bool painelComPedidos, const std::function<bool()>& perguntaEnviar);

// "<<": the orders of the panel it takes off; those with lot rows (being dispatched) stay.
struct LinhaPainel {
    qint64 pedido = 0;
    int itemExpedido = 0;   // lot rows of the order's items
};
std::vector<qint64> pedidosRemoveTodos(const std::vector<LinhaPainel>& painel);

} // namespace korva::manifests::adiciona_pedido::sem_ordem
