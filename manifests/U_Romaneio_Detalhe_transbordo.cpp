// The detail's transshipment children and sanitary certificates pages.
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Certificados.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Transbordos.h"
#include "manifests/transbordo/transbordo_rules.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QTabWidget>
#include <QToolButton>

namespace korva::manifests {

void TF_Romaneio_Detalhe::buildTransbordo()
{
    tabTransbordo = new TF_Romaneio_Detalhe_Transbordos(
        PageControl1, [this] { return numeroRomaneio(); },
        [this](bool temFilhos) {
            Q_Pedido->close();
            Q_Pedido->open();
            reopenPeso();
            chk_Transbordo->setEnabled(
                transbordo::caixaTransbordoHabilitada(temFilhos, fld("ALTERA_TRANSBORDO").asLargeInt()));
        });
    PageControl1->insertTab(PageControl1->indexOf(TabSheet2), tabTransbordo, QStringLiteral("&Transbordo Carga"));
    tabCertificados = new TF_Romaneio_Detalhe_Certificados(
        PageControl1,
        [this] {
            Grava();
            if (row().state() == db::DataSetState::Browse)
                row().edit();
        },
        [this] { return numeroRomaneio(); });
    PageControl1->insertTab(PageControl1->indexOf(TabSheet2) + 1, tabCertificados,
                            QStringLiteral("Ce&rtificado Sanitário Nacional"));
    connect(chk_Transbordo, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { chk_TransbordoClick(); }); });
}

// A manifest with children names no master of its own.
void TF_Romaneio_Detalhe::chk_TransbordoClick()
{
    const bool marcado = fld("POSSUI_ROMANEIO_TRANSBORDO").asLargeInt() != 0;
    PageControl1->setTabVisible(PageControl1->indexOf(tabTransbordo), marcado);
    DBEdit8->setEnabled(!marcado);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("b_romaneio_mestre")))
        b->setEnabled(!marcado);
}

// At every showing: the children and the certificates of the manifest, and which pages show.
void TF_Romaneio_Detalhe::exibeTransbordo(const ExibicaoDetalhe& e)
{
    tabTransbordo->reabre();
    tabCertificados->reabre();
    PageControl1->setTabVisible(PageControl1->indexOf(tabTransbordo), fld("POSSUI_ROMANEIO_TRANSBORDO").asLargeInt() != 0);
    PageControl1->setTabVisible(PageControl1->indexOf(tabCertificados), e.carregamentoVisivel);
}

void TF_Romaneio_Detalhe::Grava()
{
    if (tabCertificados)
        tabCertificados->gravaPendente();
    TF_DetailGrid2::Grava();
}

} // namespace korva::manifests
