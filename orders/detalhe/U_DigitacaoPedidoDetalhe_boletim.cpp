// The order detail's return bulletin actions: the bulletin's products taken in as re-invoiced
// items (the order given the manifest of the bulletin's re-invoiced orders first), and an item
// replaced by the products of its composition. Each action writes in one transaction.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/boletim_rules.h"
#include "orders/detalhe/boletim_sql.h"
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/reinvoice_services.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

namespace {

bool editandoOuInserindo(const db::Query& q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// The manifest of the re-invoiced order could not be made: the order is undone after the
// rollback, with this text.
struct FalhaRomaneio {
    QString texto;
};

// Reads the items and the order's weight again when the action ends, however it ends.
auto reabreItensAoFim(TF_DigitacaoPedidoDetalhe& d)
{
    return qScopeGuard([&d] {
        try {
            d.reabreItens();
        } catch (const std::exception& e) {
            ui::message(QString::fromUtf8(e.what()), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        }
    });
}

void defineValor(db::Query& q, const char* campo, const db::Value& v)
{
    q.fieldByName(QString::fromLatin1(campo)).setValue(v);
}

} // namespace

void TF_DigitacaoPedidoDetalhe::criaAcoesBoletim()
{
    Q_boletim_ocorrencia_dev_item = new db::Query(this);
    Q_boletim_ocorrencia_dev_item->setObjectName(QStringLiteral("Q_boletim_ocorrencia_dev_item"));
    Q_boletim_ocorrencia_dev_item->setSql(detalhe::sql::boletimOcorrenciaDevItem());
    UpdQ_Item_Refaturado = detalhe::sql::updItemRefaturado();
    Q_IncluirItemRefaturamento = new db::Query(this);
    Q_IncluirItemRefaturamento->setObjectName(QStringLiteral("Q_IncluirItemRefaturamento"));
    Q_IncluirItemRefaturamento->setSql(detalhe::sql::incluirItemRefaturamento());
    Q_IncluirItemRefaturamento->setCachedUpdates(true);
    Q_IncluirItemRefaturamento->setUpdateObject(&UpdQ_Item_Refaturado);
    Q_IncluirItemRefaturamento->beforePost = [this](db::Query&) { Q_IncluirItemRefaturamentoBeforePost(); };
    Q_IncluirItemRefaturamento->afterPost = [](db::Query& q) {
        q.applyUpdates();
        q.commitUpdates();
    };
    Q_Composicao = new db::Query(this);
    Q_Composicao->setObjectName(QStringLiteral("Q_Composicao"));
    Q_Composicao->setSql(detalhe::sql::composicao());

    B_AdicionaItens->setEnabled(true);
    b_Composicao->setEnabled(false);   // until the item panel is enabled as a whole
    ui::onClick(B_AdicionaItens, [this] { B_AdicionaItensClick(); });
    ui::onClick(b_Composicao, [this] { b_ComposicaoClick(); });
    for (QAction* a : PopupMenu5->actions()) {
        if (a->objectName() == QLatin1String("AdicionaItensBO5")) {
            a->setEnabled(true);
            ui::onTrigger(a, [this] { B_AdicionaItensClick(); });
        } else if (a->objectName() == QLatin1String("Composicao5")) {
            a->setEnabled(true);
            ui::onTrigger(a, [this] { b_ComposicaoClick(); });
        }
    }
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaItensClick()
{
    executaAcaoItem([this] {
        // The items and the order's weight are read again whatever happened.
        const auto reabre = reabreItensAoFim(*this);
        const bool habilitado = B_AdicionaItens->isEnabled();
        const bool geraRomaneio = habilitado && editandoOuInserindo(*MainTable);
        if (geraRomaneio) {
            // The save asks the registry for a new client; its refusals have shown their message.
            try {
                TF_DetailGrid5::Grava();
            } catch (const Abort&) {
                return;
            }
            MainTable->edit();
        }
        // The registry's answer is read before the order is linked to any manifest.
        db::Field& sintegra = MainTable->fieldByName(QStringLiteral("SITUACAO_SINTEGRA"));
        switch (detalhe::registroBoletim(sintegra.asString())) {
        case detalhe::RegistroBoletim::Bloqueado:
            ui::message(detalhe::mensagemClienteBloqueadoSefaz(), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
            abortAction();
        case detalhe::RegistroBoletim::Pergunta:
            if (ui::message(detalhe::perguntaClienteNaoConsultado(), QString(), ui::MsgKind::Confirmation,
                            {ui::Yes, ui::No}) != ui::Yes)
                abortAction();
            if (!editandoOuInserindo(*MainTable))
                MainTable->edit();
            sintegra.setValue(db::Value(QStringLiteral("F")));
            break;
        case detalhe::RegistroBoletim::Segue:
            break;
        }
        if (habilitado)
            incluiItensBoletim(geraRomaneio);
    });
}

// The manifest, the bulletin's products as items and the dispatched order: all of it or nothing.
void TF_DigitacaoPedidoDetalhe::incluiItensBoletim(bool geraRomaneio)
{
    const db::Value boletim = lista().idBoletimOcorrenciaDev;
    const db::Value pedido = campoPedido("SEQUENCIAL_PEDIDO");
    db::Field& total = MainTable->fieldByName(QStringLiteral("VALOR_TOTAL"));
    const db::Value totalAntes = total.value();
    // The client's credit is read (its history refreshed on a session of its own) before any
    // row is locked; the checks of each item then read it again inside the transaction.
    AtualizaSituacaoCredito();
    db::Query& bo = *Q_boletim_ocorrencia_dev_item;
    bo.close();
    bo.paramByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).setValue(boletim);
    bo.paramByName(QStringLiteral("CLIENTE_REFATURAMENTO")).setValue(campoPedido("CODIGO_CLIENTE"));
    bo.open();
    db::Query& inclui = *Q_IncluirItemRefaturamento;
    const auto fim = qScopeGuard([&inclui] {
        if (inclui.state() == db::DataSetState::Insert)
            inclui.cancel();
        inclui.cancelUpdates();
        inclui.close();
    });
    db::Database& base = Q_Item_Pedido->database();
    try {
        applyInTransaction(
            [&] {
                if (geraRomaneio) {
                    try {
                        GeraRomaneioPedidoRefaturado(pedidoRefaturado(*MainTable), boletim.toInt64(), pedido.toInt64());
                    } catch (const std::exception& e) {
                        throw FalhaRomaneio{QString::fromUtf8(e.what())};
                    }
                }
                if (!detalhe::sql::travaPedido(base, pedido))
                    throw AppError(QStringLiteral("Pedido %1 não encontrado.").arg(pedido.toInt64()));
                for (bo.first(); !bo.eof(); bo.next())
                    incluiItemBoletim(bo, boletim, pedido);
                bo.first();
                if (!bo.isEmpty() && !detalhe::sql::linhaBoletim(bo).rastreabilidade)
                    detalhe::sql::marcaPedidoExpedido(base, pedido);
            },
            0, [] {});
    } catch (const FalhaRomaneio& f) {
        total.setValue(totalAntes);
        std::exception_ptr desfaz;
        try {
            DesfazPedidoRefaturado(boletim.toInt64(), pedido.toInt64());
        } catch (...) {
            desfaz = std::current_exception();
        }
        // the order is gone: nothing of it is left to save
        MainTable->cancel();
        ui::message(QStringLiteral("Não foi possível incluir o pedido. \r\n") + f.texto, QStringLiteral("Erro"),
                    ui::MsgKind::Error, {ui::Ok});
        if (desfaz)
            std::rethrow_exception(desfaz);
        abortAction();
    } catch (...) {
        total.setValue(totalAntes);
        throw;
    }
}

// One product of the bulletin: skipped when the order has it or nothing is left to re-invoice.
void TF_DigitacaoPedidoDetalhe::incluiItemBoletim(db::Query& bo, const db::Value& boletim, const db::Value& pedido)
{
    const db::Value produto = bo.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
    const detalhe::sql::ProdutoNoPedido p = detalhe::sql::produtoNoPedido(produto, pedido);
    if (p.temItem)
        return;
    const detalhe::QuantidadeRefaturar q = detalhe::sql::spQuantidadeRefaturar(
        boletim, produto, db::Value(0), bo.fieldByName(QStringLiteral("CLIENTE_DESTINO_REFATURAMENTO")).value());
    if (detalhe::nadaARefaturar(q))
        return;
    const detalhe::ItemRefaturado i = detalhe::itemRefaturado(detalhe::sql::linhaBoletim(bo), q);
    const double chave = core::ProximoValorSequencia(QStringLiteral("KORVA_VEN.SQ_ITEM_PEDIDO"));
    db::Query& inclui = *Q_IncluirItemRefaturamento;
    if (!inclui.active()) {
        inclui.paramByName(QStringLiteral("P_SEQUENCIAL_PEDIDO")).setValue(pedido);
        inclui.open();
    }
    if (inclui.state() != db::DataSetState::Insert)
        inclui.insert();
    defineValor(inclui, "SEQUENCIAL_ITEM_PEDIDO", db::Value(qint64(chave)));
    defineValor(inclui, "SEQUENCIAL_PEDIDO", pedido);
    defineValor(inclui, "SEQUENCIAL_PRODUTO", produto);
    defineValor(inclui, "QUANTIDADE", db::Value(i.quantidade));
    defineValor(inclui, "QUANTIDADE_PESO_BRUTO", db::Value(i.quantidadePesoBruto));
    defineValor(inclui, "VALOR_UNITARIO", i.valorUnitario);
    defineValor(inclui, "TIPO_UNIDADE_MEDIDA", db::Value(i.tipoUnidadeMedida));
    defineValor(inclui, "PERMITE_CARREGAR_PRODUCAO_DIA", p.permiteCarregarProducaoDia);
    defineValor(inclui, "VALOR_UNITARIO_TABELA", i.valorUnitarioTabela);
    defineValor(inclui, "MODO_EMBARQUE", db::Value(i.modoEmbarque));
    defineValor(inclui, "TRAVA_QTDE_ITEM_REFATURADO", db::Value(i.travaQtdeItemRefaturado));
    defineValor(inclui, "QUANTIDADE_EXPEDIDO", db::Value(i.quantidadeExpedido));
    defineValor(inclui, "QUANTIDADE_PESO", db::Value(i.quantidadePeso));
    defineValor(inclui, "UNIDADE_MEDIDA_FATURAMENTO", i.unidadeMedidaFaturamento);
    defineValor(inclui, "VALOR_UNITARIO_FATURAMENTO", i.valorUnitarioFaturamento);
    defineValor(inclui, "SEQUENCIAL_PRODUTO_FATURAMENTO", i.sequencialProdutoFaturamento);
    defineValor(inclui, "QUANTIDADE_FATURAMENTO", i.quantidadeFaturamento);
    inclui.post();
}

// A new re-invoiced item within the client's credit adds its value to the order.
void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoBeforePost()
{
    db::Query& q = *Q_IncluirItemRefaturamento;
    auto numero = [&q](const char* campo) {
        const db::Field& f = q.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    const double pendente = detalhe::valorPendenteItem(numero("QUANTIDADE"), numero("VALOR_UNITARIO"));
    if (q.state() == db::DataSetState::Insert && pendente > 0) {
        Q_Credito_Cliente->close();
        abreCliente();
        const QString tipoLimite = Q_Cliente->isEmpty() ? QString()
                                                        : Q_Cliente->fieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO")).asString();
        auto recusa = [](const char* texto) {
            ui::message(QString::fromUtf8(texto), QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok});
            abortAction();
        };
        // the item being inserted is not the items grid's current row: nothing is written there
        if (UltrapassouLimiteCredito(pendente, false))
            recusa("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        if (tipoLimite != QLatin1String("D")) {
            if (UltrapassouLimitePedido(pendente))
                recusa("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
        } else if (UltrapassouLimiteDia(pendente)) {
            recusa("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
        }
    }
    if (MainTable->state() == db::DataSetState::Browse)
        MainTable->edit();
    db::Field& total = MainTable->fieldByName(QStringLiteral("VALOR_TOTAL"));
    total.setValue(db::Value(detalhe::arredonda2((total.isNull() ? 0.0 : total.asFloat()) + pendente)));
}

void TF_DigitacaoPedidoDetalhe::b_ComposicaoClick()
{
    executaAcaoItem([this] {
        db::Query& itens = *Q_Item_Pedido;
        if (!b_Composicao->isEnabled() || !itens.active() || itens.isEmpty() || itens.state() == db::DataSetState::Insert)
            return;
        if (editandoOuInserindo(*MainTable)) {
            TF_DetailGrid5::Grava();
            MainTable->edit();
        }
        const db::Value pedido = campoPedido("SEQUENCIAL_PEDIDO");
        const db::Value item = itens.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value();
        const db::Value produto = itens.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
        Q_Composicao->close();
        Q_Composicao->paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(produto);
        Q_Composicao->open();
        if (Q_Composicao->isEmpty()) {
            ui::information(detalhe::mensagemSemComposicao());
            abortAction();
        }
        const auto reabre = reabreItensAoFim(*this);
        db::Field& total = MainTable->fieldByName(QStringLiteral("VALOR_TOTAL"));
        const db::Value totalAntes = total.value();
        db::Database& base = itens.database();
        try {
            // The parent never goes without its children: the delete and the inserts commit together.
            applyInTransaction(
                [&] {
                    // the children take the parent's unit type, that of the bulletin row it came from
                    const std::optional<db::Value> tipo =
                        detalhe::sql::travaPedido(base, pedido) ? detalhe::sql::travaItem(base, item) : std::nullopt;
                    if (!tipo)
                        throw AppError(QStringLiteral("O item foi excluído por outro usuário."));
                    itens.remove();
                    detalhe::sql::insereFilhosComposicao(base, pedido, produto, *tipo);
                },
                0, [] {});
        } catch (...) {
            total.setValue(totalAntes);
            throw;
        }
    });
}

} // namespace korva::orders
