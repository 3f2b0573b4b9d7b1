// The pages "Monitoramento" and "Safe Trace" of the manifest detail: widgets of their own,
// shown when they apply to the manifest and refreshed when the user enters them.
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/monitoring/MonitoringTab.h"
#include "manifests/monitoring/TraceabilityTab.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QTabWidget>

namespace korva::manifests {

void TF_Romaneio_Detalhe::buildIntegracoes()
{
    monitoring::DetalheRomaneio d;
    d.dataSource = ds_;
    d.romaneio = [this]() -> db::Query& { return row(); };
    d.empresa = [this] { return lista_->empresaSelecionada(); };
    d.gravaPendentes = [this] {
        if (!editing())
            return;
        Grava();
        row().edit();
    };
    tabMonitoramento = new monitoring::MonitoringTab(PageControl1, d);
    tabMonitoramento->setObjectName(QStringLiteral("tabMonitoramento"));
    PageControl1->addTab(tabMonitoramento, QStringLiteral("Monitoramento"));
    tabSafeTrace = new monitoring::TraceabilityTab(PageControl1, d);
    tabSafeTrace->setObjectName(QStringLiteral("tabSafeTrace"));
    PageControl1->addTab(tabSafeTrace, QStringLiteral("Safe Trace"));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { ui::guarded(this, [this] { PageControl1Change(); }); });
}

// At every showing and when the carrier or the master manifest changes.
void TF_Romaneio_Detalhe::exibeIntegracoes()
{
    PageControl1->setTabVisible(PageControl1->indexOf(tabMonitoramento), tabMonitoramento->exibirAbaMonitoramento());
    exibeSafeTrace();
}

// Also after the load assembly, which may add or remove the orders it depends on.
void TF_Romaneio_Detalhe::exibeSafeTrace()
{
    PageControl1->setTabVisible(PageControl1->indexOf(tabSafeTrace), tabSafeTrace->possuiIntegracaoSafeTrace());
}

void TF_Romaneio_Detalhe::PageControl1Change()
{
    if (PageControl1->currentWidget() == tabMonitoramento)
        tabMonitoramento->entrar();
    else if (PageControl1->currentWidget() == tabSafeTrace)
        tabSafeTrace->entrar();
}

} // namespace korva::manifests
