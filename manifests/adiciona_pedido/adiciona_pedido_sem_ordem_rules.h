#pragma once
// Decisions of "Adiciona Pedido ao Romaneio" (the add-order dialog of a company without a
// loading order) where it differs from the loading dialog: its texts, the issue period, the
// own-orders box and the Marchant split of an add.
#include "manifests/adiciona_pedido/adiciona_pedido_rules.h"
#include <QList>
#include <QString>

namespace korva::manifests::adiciona_pedido::sem_ordem {

QString titulo();                 // "Adiciona Pedido ao Romaneio"
QString legendaMeusPedidos();     // "Visualizar Somente  meus Pedidos"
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

// The Marchant split of ">" and ">>": Marchant-type orders go alone onto a new manifest and
// never onto a shown one. The orders left out are named (information) and the add goes on
// with the others; more than one Marchant order and nothing else, or a shown manifest that
// already holds a Marchant order, refuse the add (AcaoRecusada).
DecisaoMarchant marchantSemOrdem(const EntradaMarchant& e);

} // namespace korva::manifests::adiciona_pedido::sem_ordem
