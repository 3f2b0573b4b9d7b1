// The manifest panel: opening it with its totals and buttons, "<" and "<<", up and down,
// the "Romaneio" button and the release for dispatch.
#include "core/framework/C_PesquisaGlobal5.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Core.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sql.h"
#include "manifests/romaneio_registry.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korva::manifests::adiciona_pedido {

namespace {

// Reads a column by name from any loaded row. Rows count from 0 here, so callers that start from
// the cursor pass recNo() - 1.
db::Value campo(const db::Query& q, int row, const char* nome)
{
    return q.valueAt(row, q.fieldByName(QString::fromLatin1(nome)).index());
}

} // namespace

// Runs the panel's query again for the manifest in sequencial_romaneio, which must be set before
// the call. It serves both the first opening and the refresh after a removal or a move. It renews
// the count but not the weight, so a caller that changes the orders also calls atualizaPeso.
void TF_AdicionaPedidoCore::abrePainel()
{
    db::Query& q = *Q_Pedido_Romaneio;
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(contexto_.empresa));
    q.paramByName(QStringLiteral("ROMANEIO")).setValue(db::Value(sequencial_romaneio.toLongLong()));
    q.open();
    GroupBoxRomaneio->setTitle(legendaRomaneio(sequencial_romaneio));
    atualizaContagem();
    const bool vazio = q.isEmpty();
    // Where the policy asks for it, the exit button is enabled only while the panel has no orders;
    // otherwise its state is left as it was.
    if (politica_->sairSegueOPainel())
        B_Sair->setEnabled(vazio);
    b_Remove->setEnabled(!vazio);
    b_Remove_Todos->setEnabled(!vazio);
    aposMoverPainel();
}

// Clearing sequencial_romaneio is what marks that no manifest is in work: atualizaPeso and
// b_EnviarClick return at once when it is empty. With zeraTotais false the count and weight of the
// manifest just closed stay on screen.
void TF_AdicionaPedidoCore::fechaPainel(bool zeraTotais)
{
    Q_Pedido_Romaneio->close();
    sequencial_romaneio.clear();
    GroupBoxRomaneio->setTitle(QStringLiteral("Romaneio"));
    if (zeraTotais) {
        Label4->setText(QStringLiteral("0"));
        Label5->setText(QStringLiteral("0.000"));
    }
    B_Sair->setEnabled(true);
    b_Enviar->setEnabled(false);
}

// The total comes with the rows themselves in QUANTIDADE_REGISTROS, so row 0 is enough wherever
// the cursor stands. A closed or empty query shows 0.
void TF_AdicionaPedidoCore::atualizaContagem()
{
    const db::Query& q = *Q_Pedido_Romaneio;
    Label4->setText(q.active() && !q.isEmpty()
                        ? QString::number(campo(q, 0, "QUANTIDADE_REGISTROS").toInt64())
                        : QStringLiteral("0"));
}

void TF_AdicionaPedidoCore::atualizaPeso()
{
    if (sequencial_romaneio.isEmpty())
        return;
    // The weight is a query of its own, whose text the policy supplies as a list of lines, so it
    // is asked of the database and not summed from the panel's rows.
    const db::Value peso = Q_Pedido_Romaneio->database().scalar(
        politica_->sqlPeso().join(QLatin1Char('\n')), {{QStringLiteral("ROMANEIO"), db::Value(sequencial_romaneio.toLongLong())}});
    Label5->setText(formataPeso(peso.toDouble()));
}

// Each move of the panel's cursor: "<" and "<<" only without lot rows, up not on the first
// position, down not on the last.
void TF_AdicionaPedidoCore::aposMoverPainel()
{
    const db::Query& q = *Q_Pedido_Romaneio;
    if (!q.active())
        return;
    LinhaPainel l;
    l.vazio = q.isEmpty();
    if (!l.vazio) {
        // recNo counts from 1 and the rows from 0: record 3 is row 2. The floor keeps a recNo of 0
        // from giving row -1.
        const int atual = std::max(q.recNo() - 1, 0);
        l.qdteExpedido = campo(q, atual, "QDTE_EXPEDIDO").toDouble();
        l.ordem = campo(q, atual, "ORDEM_CARREGAMENTO").toInt64();
        // The highest position is searched over all the rows, so it does not depend on how they
        // are sorted. With positions 1, 2, 3 and the cursor on the second, ordem is 2 and
        // maiorOrdem 3.
        for (int r = 0; r < q.recordCount(); ++r)
            l.maiorOrdem = std::max(l.maiorOrdem, campo(q, r, "ORDEM_CARREGAMENTO").toInt64());
    }
    const BotoesPainel b = botoesPainel(l);
    b_Remove->setEnabled(b.remove);
    b_Remove_Todos->setEnabled(b.remove);
    b_Sobe->setEnabled(b.sobe);
    b_Desce->setEnabled(b.desce);
}

// The button is shown and enabled together, and only when the database counts at least one open
// manifest for the company.
void TF_AdicionaPedidoCore::HabilitaBotaoRomaneio()
{
    const bool tem = Q_Pedidos->database()
                         .scalar(sql::romaneiosAbertosUsuario(),
                                 {{QStringLiteral("CODIGO_EMPRESA"), db::Value(contexto_.empresa)}})
                         .toInt64()
                     > 0;
    b_Romaneio->setEnabled(tem);
    b_Romaneio->setVisible(tem);
}

// --- removing ---------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::removePedidos(const std::vector<qint64>& pedidos, bool todos,
                                         const std::vector<qint64>& semLotes)
{
    int restantes = 0;
    if (!pedidos.empty() || !semLotes.empty()) {
        db::Query q(Q_Pedido_Romaneio->database(), this);
        q.setSqlText(sql::removePedidos());
        q.paramByName(QStringLiteral("ROMANEIO")).setValue(db::Value(sequencial_romaneio.toLongLong()));
        // The two lists travel apart because the orders in SEM_LOTES go only if they still have no
        // lot row when the statement runs.
        q.paramByName(QStringLiteral("PEDIDOS")).setAsString(arrayNumeros(pedidos));
        q.paramByName(QStringLiteral("ZERO_POR_ULTIMO")).setValue(db::Value(politica_->zeroPorUltimo()));
        q.paramByName(QStringLiteral("SEM_LOTES")).setAsString(arrayNumeros(semLotes));
        // Opened as a query because the removal returns a row: RESTANTES, the number of orders
        // left in the manifest.
        q.open();
        restantes = q.fieldByName(QStringLiteral("RESTANTES")).asInteger();
    } else {
        restantes = Q_Pedido_Romaneio->recordCount();
    }
    AtribuiParametrosPedidos();
    if (restantes > 0 && !todos) {
        abrePainel();
        atualizaPeso();
        return;
    }
    fechaPainel(true);
    b_Romaneio->setEnabled(false);
    b_Romaneio->setVisible(false);
}

// The selected orders (and, for "<<", those the policy takes) unless one is invoiced.
std::vector<qint64> TF_AdicionaPedidoCore::pedidosARemover(const std::vector<int>& linhas) const
{
    // The list is built in full before removePedidos is called, so a single order with SITUACAO
    // "F" refuses the whole removal and nothing is written.
    const db::Query& q = *Q_Pedido_Romaneio;
    std::vector<qint64> pedidos;
    for (int r : linhas) {
        const qint64 pedido = campo(q, r, "SEQUENCIAL_PEDIDO").toInt64();
        if (campo(q, r, "SITUACAO").toString() == QLatin1String("F"))
            recusa(mensagemFaturado(pedido));
        pedidos.push_back(pedido);
    }
    return pedidos;
}

void TF_AdicionaPedidoCore::b_RemoveClick()
{
    run([this] {
        // A closed panel counts as an empty selection and gets the same refusal.
        const std::vector<int> linhas = painelAberto() ? linhasSelecionadas(DBGrid2) : std::vector<int>{};
        if (linhas.empty())
            recusa(semSelecao);
        removePedidos(pedidosARemover(linhas), false);
    });
}

void TF_AdicionaPedidoCore::b_Remove_TodosClick()
{
    run([this] {
        if (!painelAberto())
            return;
        const db::Query& q = *Q_Pedido_Romaneio;
        // The selection goes whatever it holds; the other orders go while they have no lot
        // row, which the removal judges again under its locks.
        std::vector<int> linhas = linhasSelecionadas(DBGrid2);
        std::vector<int> semLotes;
        // The policy names the column that holds the lots; its index is looked up once, outside
        // the loop.
        const int lotes = q.fieldByName(politica_->campoLotesDoPedido()).index();
        for (int r = 0; r < q.recordCount(); ++r) {
            // Selected rows are already in linhas; skipping them keeps an order from being sent
            // twice.
            if (std::find(linhas.begin(), linhas.end(), r) != linhas.end())
                continue;
            // Example without removeTodosComLotes: four rows with lots 0, 5, 3, 0 and row 2
            // selected give linhas {2} and semLotes {0, 3}; row 1 stays in the manifest and is not
            // checked for being invoiced.
            if (politica_->removeTodosComLotes())
                linhas.push_back(r);
            else if (q.valueAt(r, lotes).toDouble() <= 0)
                semLotes.push_back(r);
        }
        // Back in panel order, so the invoiced order named in a refusal is the first one in the
        // panel among these rows.
        std::sort(linhas.begin(), linhas.end());
        removePedidos(pedidosARemover(linhas), true, pedidosARemover(semLotes));
    });
}

// --- up and down ------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::move(bool sobe)
{
    const db::Query& q = *Q_Pedido_Romaneio;
    if (!q.active() || q.isEmpty())
        return;
    const int atual = std::max(q.recNo() - 1, 0);
    // The server changes the positions; the rows in memory are stale until ReposicionaRegistro
    // reads them again.
    q.database().scalar(sobe ? sql::adiantaOrdem() : sql::retardaOrdem(),
                        {{QStringLiteral("ROMANEIO"), campo(q, atual, "SEQUENCIAL_ROMANEIO")},
                         {QStringLiteral("PEDIDO"), campo(q, atual, "SEQUENCIAL_PEDIDO")}});
    ReposicionaRegistro();
}

void TF_AdicionaPedidoCore::b_SobeClick()
{
    run([this] { move(true); });
}

void TF_AdicionaPedidoCore::b_DesceClick()
{
    run([this] { move(false); });
}

void TF_AdicionaPedidoCore::ReposicionaRegistro()
{
    db::Query& q = *Q_Pedido_Romaneio;
    // The key is taken before abrePainel closes the query and loses the cursor. The order is then
    // found by key because its row may have changed.
    const db::Value chave = q.isEmpty() ? db::Value() : campo(q, std::max(q.recNo() - 1, 0), "SEQUENCIAL_PEDIDO");
    abrePainel();
    if (!chave.isNull())
        q.locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {chave});
    atualizaContagem();
    // abrePainel set the buttons for the cursor as it stood after opening; locate may have moved
    // it, so they are worked out again.
    aposMoverPainel();
}

// --- "Romaneio" --------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::b_RomaneioClick()
{
    run([this] {
        const db::Value v = framework::pesquisaGlobal5(this, sql::pesquisaRomaneiosAbertos(), 1, 1, 1, framework::pgWordSearch, {},
                                       {{QStringLiteral("CODIGO_EMPRESA"), db::Value(qint64(contexto_.empresa))}});
        // Nothing was chosen: the panel and the manifest in work stay as they are.
        if (v.isNull())
            return;
        // Checked before sequencial_romaneio changes, so a refusal leaves the current manifest in
        // place.
        ValidaRomaneioIntegrado(v.toInt64());
        sequencial_romaneio = QString::number(v.toInt64());
        if (politica_->botaoRomaneioMarcaExistente())
            existe_romaneio = true;
        abrePainel();
        for (QToolButton* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce})
            b->setEnabled(true);
        // Set after abrePainel, which may have enabled the exit for an empty manifest. fechaPainel
        // enables it again.
        B_Sair->setEnabled(false);
        b_Enviar->setEnabled(true);
    });
}

// --- release -------------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::verificaClientes(qint64 romaneio)
{
    // registryCheck_ is an optional factory that replaces the default check when it is set.
    std::unique_ptr<RomaneioRegistryCheck> check =
        registryCheck_ ? registryCheck_() : makeRomaneioRegistryCheckFor(this);
    check->consultar(romaneio);
    // A block ends the release outright. Customers not yet consulted only raise a question, and
    // the release goes on only after a Yes and a successful validarPedidosSemConsulta.
    if (check->bloqueado())
        recusa(mensagemBloqueados(QString::number(romaneio), check->sMsg()));
    if (check->qtdeNaoConsultado() > 0) {
        if (ui::message(perguntaNaoConsultados, QStringLiteral("Confirmação"), ui::MsgKind::Confirmation,
                        {ui::Yes, ui::No})
            != ui::Yes)
            abortAction();
        if (!check->validarPedidosSemConsulta())
            abortAction();
    }
}

void TF_AdicionaPedidoCore::b_EnviarClick()
{
    run([this] {
        if (sequencial_romaneio.isEmpty())
            return;
        // Kept in a local number that the whole release uses; fechaPainel clears the field at the
        // end.
        const qint64 romaneio = sequencial_romaneio.toLongLong();
        if (contexto_.validaTipoFrete && !contexto_.validaTipoFrete(romaneio))
            abortAction();
        // The registry answers over the network: asked before any lock is taken.
        verificaClientes(romaneio);
        db::Database& db = Q_Pedido_Romaneio->database();
        // Only this release is committed: another operation's pending work is never swept in.
        if (db.inTransaction())
            recusa(mensagemTransacaoAberta(), ui::MsgKind::Warning);
        db.startTransaction();
        try {
            const QString inverte = politica_->parametroInverteOrdem();
            // An empty parameter name means this policy never inverts the loading order. Otherwise
            // the company must have the parameter's row, and only the value 1 inverts.
            if (!inverte.isEmpty()) {
                db::Query p(db, this);
                p.setSqlText(sql::parametroEmpresa(inverte));
                p.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(contexto_.empresa));
                p.open();
                if (p.isEmpty())
                    recusa(politica_->mensagens().semParametroInverteOrdem, ui::MsgKind::Warning);
                if (p.field(0).asInteger() == 1)
                    db.exec(sql::inverteOrdem(), {{QStringLiteral("ROMANEIO"), db::Value(romaneio)}});
            }
            // In the same transaction as the inversion, so the order is never inverted without the
            // release.
            db.exec(sql::liberaRomaneio(), {{QStringLiteral("ROMANEIO"), db::Value(romaneio)},
                                            {QStringLiteral("OBSERVACOES"), db::Value(Edit1->text())}});
            db.commit();
        } catch (...) {
            // The failure may come from the commit itself, so the transaction is checked before it
            // is rolled back.
            if (db.inTransaction())
                db.rollback();
            // Passing the error on skips the lines below: the panel stays open and the notes in
            // Edit1 are kept for another try.
            throw;
        }
        fechaPainel(false);
        // The manifest just released may have been the last open one, so the button is decided by
        // a new count.
        HabilitaBotaoRomaneio();
        Edit1->clear();
    });
}

} // namespace korva::manifests::adiciona_pedido
