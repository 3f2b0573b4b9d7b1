// The detail's transshipment children and sanitary certificates pages.
#include "core/shared_routines.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Certificados.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Transbordo.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Transbordos.h"
#include "manifests/transbordo/transbordo_detalhe_sql.h"
#include "manifests/transbordo/transbordo_rules.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QTabWidget>
#include <QToolButton>

namespace korva::manifests {

// Adds the transshipment and certificates pages to the manifest detail and ties the child
// manifests to their master. buildTransbordo creates both pages and hooks the children's query: a
// new child takes its defaults from the master, is checked before it is posted, and refreshes the
// controls afterwards. criaTransbordo then makes the record form on that page's data source, so it
// has to come after buildTransbordo and before a child is included or altered. exibeTransbordo
// reloads both pages at each showing. Grava writes pending certificates before the master itself.
void TF_Romaneio_Detalhe::buildTransbordo()
{
    tabTransbordo = new TF_Romaneio_Detalhe_Transbordos(
        PageControl1, [this] { return numeroRomaneio(); },
        [this](bool temFilhos) {
            // Run by the page, which passes whether the manifest has children. The orders and
            // weights are read again because the children's orders are part of the load.
            Q_Pedido->close();
            Q_Pedido->open();
            reopenPeso();
            chk_Transbordo->setEnabled(
                transbordo::caixaTransbordoHabilitada(temFilhos, fld("ALTERA_TRANSBORDO").asLargeInt()));
            tabTransbordo->b_alteratransbordo->setEnabled(temFilhos);
        });
    PageControl1->insertTab(PageControl1->indexOf(TabSheet2), tabTransbordo, QStringLiteral("&Transbordo Carga"));
    tabCertificados = new TF_Romaneio_Detalhe_Certificados(
        PageControl1,
        [this] {
            // Saving can leave the row in Browse, and the user is still working on the manifest,
            // so it is put back in edit. In another state it is left alone.
            Grava();
            if (row().state() == db::DataSetState::Browse)
                row().edit();
        },
        [this] { return numeroRomaneio(); });
    // The position is asked again because the first insertion pushed TabSheet2 along: if it was at
    // 1 it is now at 2, and the certificates go in at 3.
    PageControl1->insertTab(PageControl1->indexOf(TabSheet2) + 1, tabCertificados,
                            QStringLiteral("Ce&rtificado Sanitário Nacional"));
    connect(chk_Transbordo, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { chk_TransbordoClick(); }); });
    ui::onClick(tabTransbordo->b_incluitransbordo, [this] { b_incluitransbordoClick(); });
    ui::onClick(tabTransbordo->b_alteratransbordo, [this] { b_alteratransbordoClick(); });

    db::Query* filhos = tabTransbordo->Q_RomaneioTransbordo;
    filhos->afterInsert = [this](db::Query& q) {
        // The master's values are read at the moment of insertion, so the child starts from what
        // the header shows then, including edits not yet saved.
        transbordo::MestreTransbordo m;
        m.numero = numeroRomaneio();
        m.empresa = lista_->empresaSelecionada().codigo;
        m.regiao = fld("SEQUENCIAL_REGIAO_VENDA").value();
        m.data = fld("DATA").value();
        m.dataSaida = fld("DATA_SAIDA").value();
        m.frete = fld("FRETE").value();
        m.tipoTransporte = fld("TIPO_TRANSPORTE").value();
        m.expedido = fld("EXPEDIDO").value();
        m.liberado = fld("LIBERADO").value();
        // The number is taken now: it is used up even when the child is never written.
        const qint64 numero = qint64(core::ProximoValorSequencia(QStringLiteral("KORVA_VEN.SQ_ROMANEIO")));
        for (const auto& [campo, valor] : transbordo::padroesFilho(m, numero))
            q.fieldByName(campo).setValue(valor);
    };
    filhos->beforePost = [this](db::Query&) { checaFilho(); };
    filhos->afterPost = [this](db::Query&) { aposGravarFilho(); };
}

// The children's record form, bound to the children list.
void TF_Romaneio_Detalhe::criaTransbordo()
{
    // Created without a parent, so nothing would free it with the detail; the connection below
    // does that.
    F_Romaneio_Detalhe_Transbordo =
        ui::Form::create<TF_Romaneio_Detalhe_Transbordo>(nullptr, tabTransbordo->DS_RomaneioTransbordo);
    // The form is also the connection's context: if it is destroyed first, Qt drops the connection
    // and it is not freed twice. The lambda holds its own copy of the pointer, so a later change
    // of the shared one does not matter.
    connect(this, &QObject::destroyed, F_Romaneio_Detalhe_Transbordo, [f = F_Romaneio_Detalhe_Transbordo] { f->free(); });
    // A function and not a stored copy, so each selection sees the master's present dates and the
    // settings of the latest showing.
    F_Romaneio_Detalhe_Transbordo->contextoSelecao = [this] {
        transbordo::SelecaoTransbordoContexto c;
        c.filho.empresa = double(fld("CODIGO_EMPRESA").asLargeInt());
        c.filho.data = fld("DATA").asDateTime();
        c.filho.dataSaida = fld("DATA_SAIDA").asDateTime();
        c.filho.ordemCarregamento = int(ajustes_.ordemCarregamentoRomaneio);
        c.romaneioMestre = double(numeroRomaneio());
        c.empresaCombo = double(lista_->empresaSelecionada().codigo);
        c.alteraTransbordo = fld("ALTERA_TRANSBORDO").asLargeInt();
        c.ordemCarregamentoRomaneio = ajustes_.ordemCarregamentoRomaneio;
        c.obrigaHorarioRecebimento = ajustes_.obrigaHorarioRecebimento;
        return c;
    };
}

// A manifest with children names no master of its own.
void TF_Romaneio_Detalhe::chk_TransbordoClick()
{
    const bool marcado = fld("POSSUI_ROMANEIO_TRANSBORDO").asLargeInt() != 0;
    PageControl1->setTabVisible(PageControl1->indexOf(tabTransbordo), marcado);
    DBEdit8->setEnabled(!marcado);
    // The button is looked up by object name and may not be there, hence the test.
    if (auto* b = findChild<QToolButton*>(QStringLiteral("b_romaneio_mestre")))
        b->setEnabled(!marcado);
}

// The master is saved first and stays in edit; afterwards the load shows the new child's orders.
void TF_Romaneio_Detalhe::b_incluitransbordoClick()
{
    // If saving throws, no child is started. The reload comes after the form returns, so it can
    // take in what was entered there.
    Grava();
    if (row().state() == db::DataSetState::Browse)
        row().edit();
    // A new child is always typed in, whatever an earlier child's opening locked.
    F_Romaneio_Detalhe_Transbordo->habilitaEdicao(true);
    F_Romaneio_Detalhe_Transbordo->NovoRegistro(*tabTransbordo->Q_RomaneioTransbordo);
    atualizarPedidos();
}

void TF_Romaneio_Detalhe::b_alteratransbordoClick()
{
    // An existing child may be locked, depending on whether the master is invoiced and on
    // ALTERA_TRANSBORDO. This is set at every opening because the form is reused.
    F_Romaneio_Detalhe_Transbordo->habilitaEdicao(transbordo::controlesFilhoHabilitados(
        fld("SEQUENCIAL_NOTA_SAIDA").asString() == QLatin1String("1"), fld("ALTERA_TRANSBORDO").asLargeInt()));
    F_Romaneio_Detalhe_Transbordo->AlteraRegistro(*tabTransbordo->Q_RomaneioTransbordo);
    atualizarPedidos();
}

// The checks before a child is written: one message and the child stays open in edit.
void TF_Romaneio_Detalhe::checaFilho()
{
    db::Query& q = *tabTransbordo->Q_RomaneioTransbordo;
    // An empty code reads as 0, which pessoa below takes as nobody named.
    auto codigo = [&q](const char* campo) {
        const db::Field& f = q.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? qint64(0) : f.asLargeInt();
    };
    // Three outcomes: no value when the post is vacant, so there is nobody to check, otherwise
    // true or false for an active or inactive employee.
    auto pessoa = [&](const char* campo) -> std::optional<bool> {
        const qint64 c = codigo(campo);
        return c == 0 ? std::nullopt : std::optional<bool>(transbordo::funcionarioAtivo(c));
    };
    transbordo::GravacaoFilho g;
    const db::Field& transportadora = q.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"));
    // Without a carrier neither it nor the driver and deliverers are looked up;
    // recusaGravacaoFilho then judges a record with those values left unset.
    if (!transportadora.isNull()) {
        g.transportadora = db::Value(transportadora.asLargeInt());
        const transbordo::TransportadoraTransbordo t =
            transbordo::leTransportadoraTransbordo(transportadora.asLargeInt(), codigo("CODIGO_EMPRESA"));
        g.metodoFrete = t.metodoFrete;
        g.transportadoraAtiva = t.entidadeAtiva;
        g.motoristaAtivo = pessoa("CODIGO_MOTORISTA");
        g.entregadorAtivo = pessoa("CODIGO_ENTREGADOR");
        g.entregador2Ativo = pessoa("CODIGO_ENTREGADOR2");
    }
    if (auto r = transbordo::recusaGravacaoFilho(g)) {
        ui::error(*r);
        // Leaving beforePost this way is what stops the post.
        abortAction();
    }
}

// With children the box follows the master's invoices and a child can be altered.
void TF_Romaneio_Detalhe::aposGravarFilho()
{
    // Asked after the post, so the child just written counts: saving the first one enables the
    // alter button.
    const bool temFilhos = tabTransbordo->temFilhos();
    chk_Transbordo->setEnabled(transbordo::caixaTransbordoHabilitada(temFilhos, fld("ALTERA_TRANSBORDO").asLargeInt()));
    tabTransbordo->b_alteratransbordo->setEnabled(temFilhos);
}

// What opening an existing manifest decided for the header also holds for its children.
void TF_Romaneio_Detalhe::habilitaTransbordo(std::optional<bool> cabecalhoLiberado)
{
    // No decision leaves the buttons and the form as they were.
    if (!cabecalhoLiberado)
        return;
    tabTransbordo->b_incluitransbordo->setEnabled(*cabecalhoLiberado);
    tabTransbordo->b_excluitransbordo->setEnabled(*cabecalhoLiberado);
    F_Romaneio_Detalhe_Transbordo->setMontagemLiberada(*cabecalhoLiberado);
}

// At every showing: the children and the certificates of the manifest, and which pages show.
void TF_Romaneio_Detalhe::exibeTransbordo(const ExibicaoDetalhe& e)
{
    // The pages are reopened before temFilhos is asked, so the answer belongs to this manifest and
    // not to the one shown before.
    tabTransbordo->reabre();
    tabCertificados->reabre();
    tabTransbordo->b_alteratransbordo->setEnabled(tabTransbordo->temFilhos());
    PageControl1->setTabVisible(PageControl1->indexOf(tabTransbordo), fld("POSSUI_ROMANEIO_TRANSBORDO").asLargeInt() != 0);
    PageControl1->setTabVisible(PageControl1->indexOf(tabCertificados), e.carregamentoVisivel);
}

void TF_Romaneio_Detalhe::Grava()
{
    // The pointer is tested because a save may come before the pages are built. The pending
    // certificates go first, so an exception there leaves the master unsaved. The certificates
    // page's own save callback also calls Grava, so gravaPendente can be reached from that page as
    // well.
    if (tabCertificados)
        tabCertificados->gravaPendente();
    TF_DetailGrid2::Grava();
}

} // namespace korva::manifests
