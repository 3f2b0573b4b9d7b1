// Transshipment selection, invoice mode: authorised invoices moved with their orders between
// the master and the child, and the ticks of the two lists.
#include "manifests/montagem/montagem_regras.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "manifests/transbordo/selecao_transbordo_sql.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <QScopeGuard>

namespace korva::manifests {

namespace {

// Column that holds a row's tick in both lists; move takes a row only when the text here is
// exactly "1".
const QString kTick = QStringLiteral("SELECIONA");

} // namespace

void TF_Romaneio_Detalhe_Pedido_Transbordo::mostraNotas()
{
    PageControl1->setCurrentWidget(ts_NotasFiscaisAutorizadas);
    const int altura = ts_NotasFiscaisAutorizadas->height();
    // Both panes get half the height, the upper one rounded up: 301 gives 151 and 150. The lower
    // pane is kept at 1 or more, so a page with no height yet gives 0 and 1 instead of two zeros.
    const int metade = int(std::lround(altura / 2.0));
    Splitter1->setSizes({metade, std::max(altura - metade, 1)});
    abreNotas(Q_NotasFiscaisAutorizadas, qint64(contexto.romaneioMestre));
    abreNotas(Q_NovoRomaneio, qint64(contexto.filho.romaneio));
    gb_NotasFiscaisAutorizadas->setTitle(transbordo::tituloNotasMestre(qint64(contexto.romaneioMestre)));
    gb_NovoRomaneio->setTitle(transbordo::tituloNotasFilho(qint64(contexto.filho.romaneio)));
}

// The grid follows once, when the list is read again, not on its closing and opening too.
void TF_Romaneio_Detalhe_Pedido_Transbordo::abreNotas(db::Query* q, qint64 romaneio)
{
    q->disableControls();
    const auto fim = qScopeGuard([q] { q->enableControls(); });
    q->close();
    // Both lists are read with the child's company, the master's list included; only the manifest
    // number differs between the two calls.
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(qint64(contexto.filho.empresa)));
    q->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(romaneio));
    q->open();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_AdicionaNovoRomaneioClick()
{
    move(true);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_RemoveNovoRomaneioClick()
{
    move(false);
}

// The ticked invoices of one list go, each with its order and all the order's authorised
// invoices, to the other manifest in one transaction; both lists are read again in any case.
void TF_Romaneio_Detalhe_Pedido_Transbordo::move(bool paraFilho)
{
    db::Query* origem = paraFilho ? Q_NotasFiscaisAutorizadas : Q_NovoRomaneio;
    db::Query* destino = paraFilho ? Q_NovoRomaneio : Q_NotasFiscaisAutorizadas;
    const qint64 mestre = qint64(contexto.romaneioMestre), filho = qint64(contexto.filho.romaneio);
    // conta also answers 0 for a closed list, so past this point the source query is open and its
    // fields can be read. abortAction must not return, or the move would go on with nothing
    // ticked.
    if (conta(origem) < 1) {
        ui::message(transbordo::avisoSemNotas(paraFilho), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    QString roteirizador;
    // The master is asked first and the test stops at the first refusal, so roteirizador holds the
    // name for the manifest that refused.
    if (!permiteAlterar(mestre, &roteirizador) || !permiteAlterar(filho, &roteirizador)) {
        ui::message(montagem::avisoRoteirizado(roteirizador), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    std::vector<qint64> notas;
    const int tick = origem->fieldByName(kTick).index();
    const int chave = origem->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).index();
    // valueAt reads by row number from 0 and leaves the current row alone, while setRecNo in
    // alteraTicks counts from 1: three rows are 0 to 2 here and 1 to 3 there.
    for (int r = 0; r < origem->recordCount(); ++r)
        if (origem->valueAt(r, tick).toString() == QLatin1String("1"))
            notas.push_back(origem->valueAt(r, chave).toInt64());
    origem->disableControls();
    // Set before the move so that both lists are read again after a success, the early return
    // below or an exception. It runs as the method is left, so after a message below has been
    // closed.
    auto releitura = qScopeGuard([&] {
        abreNotas(origem, paraFilho ? mestre : filho);
        origem->enableControls();
        abreNotas(destino, paraFilho ? filho : mestre);
    });
    const transbordo::MovimentoNotas m =
        transbordo::moveNotas(origem->database(), paraFilho ? mestre : filho, paraFilho ? filho : mestre, notas);
    if (m.roteirizado != 0) {
        // Called for the name alone, its answer is not used. The value 2 means the manifest the
        // invoices leave, any other non-zero value the one they go to: moving to the child, 2 asks
        // about the master and 1 about the child.
        permiteAlterar(m.roteirizado == 2 ? (paraFilho ? mestre : filho) : (paraFilho ? filho : mestre), &roteirizador);
        ui::message(montagem::avisoRoteirizado(roteirizador), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        return;
    }
    const QString aviso = transbordo::mensagemNaoMovidos(m);
    if (!aviso.isEmpty())
        ui::message(aviso, QStringLiteral(".:: ATENÇÃO ::."), ui::MsgKind::Warning, {ui::Ok});
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::marca(db::Query* q, int valor)
{
    // Only a valor of 1 asks for the ticked text; any other number asks for the unticked one.
    alteraTicks(q, [valor](const QString&) { return transbordo::marca(valor == 1); });
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::inverte(db::Query* q)
{
    alteraTicks(q, [](const QString& t) { return transbordo::inverte(t); });
}

// Row by row on the client copy, with the list's controls disabled and its current row kept.
void TF_Romaneio_Detalhe_Pedido_Transbordo::alteraTicks(db::Query* q, const std::function<QString(const QString&)>& novo)
{
    if (!q->active() || q->isEmpty())
        return;
    q->checkBrowseMode();
    const int atual = q->recNo();
    q->disableControls();
    // The row is put back before the controls are enabled, so the grid does not show the walk
    // through the rows. The guard does this too when an edit or a post throws.
    auto fim = qScopeGuard([&] {
        q->setRecNo(atual);
        q->enableControls();
    });
    for (int r = 1; r <= q->recordCount(); ++r) {
        q->setRecNo(r);
        db::Field& f = q->fieldByName(kTick);
        const QString valor = novo(f.asString());
        // Rows that already hold the wanted text are skipped, which spares them an edit and a
        // post. f belongs to the query, not to a row, so it is read again after each setRecNo.
        if (valor == f.asString())
            continue;
        q->edit();
        f.setAsString(valor);
        q->post();
    }
}

int TF_Romaneio_Detalhe_Pedido_Transbordo::conta(db::Query* q) const
{
    if (!q->active())
        return 0;
    q->checkBrowseMode();
    // Only the texts are gathered here; which of them count as ticked is decided by contaMarcados.
    QStringList ticks;
    const int tick = q->fieldByName(kTick).index();
    for (int r = 0; r < q->recordCount(); ++r)
        ticks << q->valueAt(r, tick).toString();
    return transbordo::contaMarcados(ticks);
}

} // namespace korva::manifests
