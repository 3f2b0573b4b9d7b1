#pragma once
// Decisions of the transshipment selection, as plain functions: the mode and what each mode
// shows, the buttons, the rows' colours, the invoice ticks and the messages of a move.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::manifests::transbordo {

// Orders assembled onto the child, or authorised invoices moved with their orders.
enum class ModoSelecao { Pedidos, Notas };
ModoSelecao modoSelecao(long long alteraTransbordo);

struct Apresentacao {
    QString titulo;
    bool carga = false;       // load group, totals, add and remove, manifest panel
    bool avulso = false;      // tabs "Avulso" and "Setor Entrega"
    bool notas = false;       // tab "Notas Fiscais Autorizadas"
    bool maximizar = false;   // the maximise border icon
};
Apresentacao apresentacao(ModoSelecao modo);

// Captions of the two invoice groups.
QString tituloNotasMestre(long long mestre);
QString tituloNotasFilho(long long filho);

struct BotoesPedidos {
    bool adiciona = false, remove = false, itens = false;
};
// After a list or the load was read: add by the active outer tab's list, remove and items by
// the load.
BotoesPedidos habilitaBotoes(bool abaSetor, bool listaTemLinhas, bool setorTemLinhas, bool cargaTemLinhas);

enum class Grade { Disponiveis, Montados, Carga };
// Text colour of a row that is neither selected nor focused.
QColor corLinha(Grade grade, int feriadoCidade, const QDateTime& preferencia, const QDateTime& agora,
                int faturamentoAntecipado);

// Ticks of the invoice lists ("1" ticked, anything else not).
QString marca(bool marcado);
QString inverte(const QString& tick);
int contaMarcados(const QStringList& ticks);

// The warning of a move without ticked invoices, to the child or back.
QString avisoSemNotas(bool paraFilho);

// Outcome of a move of invoices with their orders.
struct MovimentoNotas {
    int roteirizado = 0;                 // 0 none, 2 the source, 3 the destination is routed (nothing moved)
    std::vector<double> movidos;         // orders moved with all their authorised invoices
    std::vector<double> alterados;       // orders left alone: moved meanwhile by another user
};
// What the user is told of the orders left alone (empty when none).
QString mensagemNaoMovidos(const MovimentoNotas& m);

} // namespace korva::manifests::transbordo
