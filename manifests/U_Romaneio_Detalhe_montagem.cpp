// The manifest detail's load assembly: the "Montagem" button of the load page and the
// assembly screen it shows for the manifest being edited.
#include "core/shared_routines.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QBoxLayout>
#include <QMenu>

namespace korva::manifests {

// Puts the button at the end of the given row. It has to run before criaMontagem and
// habilitaMontagem are used, because both work on B_MontagemCarga.
void TF_Romaneio_Detalhe::buildMontagem(QBoxLayout* carga)
{
    B_MontagemCarga = new QToolButton(TabSheet2);
    B_MontagemCarga->setObjectName(QStringLiteral("B_MontagemCarga"));
    B_MontagemCarga->setText(QStringLiteral("Montagem"));
    B_MontagemCarga->setToolTip(QStringLiteral("Montagem"));
    carga->addWidget(B_MontagemCarga);
    ui::onClick(B_MontagemCarga, [this] { B_MontagemCargaClick(); });
}

// Needs the grid, the button and Q_Pedido, so it must come after buildCarga.
void TF_Romaneio_Detalhe::criaMontagem()
{
    // The pop-up item of the orders grid opens the assembly (Enter on the grid).
    auto* popup = new QMenu(grdCarga);
    Adiciona1 = popup->addAction(QStringLiteral("&Detalhes"));
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Return));
    // Return acts only while the grid itself has the focus. That also depends on adding the action
    // to the grid below; being in the pop-up menu is not enough.
    Adiciona1->setShortcutContext(Qt::WidgetShortcut);
    grdCarga->addAction(Adiciona1);
    grdCarga->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdCarga, &QWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint& p) { popup->popup(grdCarga->mapToGlobal(p)); });
    ui::onTrigger(Adiciona1, [this] {
        // Goes through the button instead of calling the handler, so a disabled button blocks the
        // menu item and the Return key too.
        if (B_MontagemCarga->isEnabled())
            B_MontagemCarga->click();
    });

    montagem_ = ui::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(this);
    // A callback, not a stored copy: the manifest, company and settings are read anew each time
    // the screen asks for its context.
    montagem_->contexto = [this] {
        MontagemContexto c;
        c.romaneio.romaneio = double(fld("SEQUENCIAL_ROMANEIO").asLargeInt());
        c.romaneio.empresa = double(lista_->empresaSelecionada().codigo);
        c.romaneio.dataSaida = fld("DATA_SAIDA").asDateTime();
        c.romaneio.data = fld("DATA").asDateTime();
        c.romaneio.ordemCarregamento = int(ajustes_.ordemCarregamentoRomaneio);
        // The manifest number of the current order row (the manifest itself when it has none).
        c.numeroRomaneio = Q_Pedido->active() && !Q_Pedido->isEmpty()
                               ? double(Q_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt())
                               : c.romaneio.romaneio;
        c.obrigaHorarioRecebimento = ajustes_.obrigaHorarioRecebimento ? 1 : 0;
        c.pesoQuery = Q_Peso;
        // "&Ordem Carregamento": the positions of the current order row's manifest.
        c.ordemCarregamento = [this, numero = qint64(c.numeroRomaneio)] {
            OrdemCarregamentoContexto o;
            o.numeroRomaneio = numero;
            o.ordemCarregamentoRomaneio = ajustes_.ordemCarregamentoRomaneio;
            o.obrigaHorarioRecebimento = ajustes_.obrigaHorarioRecebimento;
            o.empresa = lista_->empresaSelecionada().codigo;
            o.roteirizado = [this] {
                db::Query* q = montagem_->Q_VerificaRoteirizacao;
                // Opened on first use and then reused while it stays active, so the parameter is
                // set once per opening. An empty result counts as not routed.
                if (!q->active()) {
                    q->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(fld("SEQUENCIAL_ROMANEIO").asLargeInt()));
                    q->open();
                }
                return !q->isEmpty() && q->fieldByName(QStringLiteral("POSSUI_ROTEIRIZACAO")).asInteger() == 1;
            };
            abreOrdemCarregamento(montagem_, o);
        };
        c.reabrePeso = [this] { reopenPeso(); };
        return c;
    };
}

// No argument counts as a released header. A cancelled manifest, SITUACAO "C", disables the button
// even when true is passed. The row is tested for being open and filled before its field is read.
void TF_Romaneio_Detalhe::habilitaMontagem(std::optional<bool> cabecalhoLiberado)
{
    const bool cancelado = row().active() && !row().isEmpty() && fld("SITUACAO").asString() == QLatin1String("C");
    B_MontagemCarga->setEnabled(cabecalhoLiberado.value_or(true) && !cancelado);
}

void TF_Romaneio_Detalhe::B_MontagemCargaClick()
{
    if (fld("SITUACAO").asString() == QLatin1String("C")) {
        ui::error(QStringLiteral("Não é possível fazer alterações de carga em Romaneios cancelados!"));
        abortAction();
    }
    // Saves pending header changes before the assembly starts. If that leaves the row in Browse,
    // it is put back into edit so the user can go on editing afterwards.
    Grava();
    if (row().state() == db::DataSetState::Browse)
        row().edit();
    // Orders may be added only while the manifest has no outgoing invoice number; set before
    // showModal, which blocks until the screen closes.
    montagem_->permitiAdicionarPedido = fld("SEQUENCIAL_NOTA_SAIDA").asLargeInt() == 0;
    montagem_->showModal();
    fillInList();
    // Closing and reopening runs the query again, so the grid shows the orders as the assembly
    // left them; the weights and the Safe Trace page are then updated too.
    Q_Pedido->close();
    Q_Pedido->open();
    reopenPeso();
    lista_->setReleaseMarkers({false, releaseTicked()});
    exibeSafeTrace();
}

} // namespace korva::manifests
