// The showing of the manifest detail: reads the settings once, runs the steps that touch
// the row and the database, and applies what romaneio_detalhe_rules decides.
#include "manifests/U_Romaneio_Detalhe.h"
#include "core/control_enabling.h"
#include "core/shared_routines.h"
#include "manifests/romaneio_colunas.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/field_controls.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimeEdit>

namespace korva::manifests {

void TF_Romaneio_Detalhe::FormShow()
{
    // Nothing of the previous manifest stays on screen, even when a step below stops
    // the showing: its orders and totals go, and the release markers start from this row.
    clearLoad();
    const EmpresaRomaneio empresa = lista_->empresaSelecionada();
    {
        const bool marcado = fld(qPrintable(campoLiberacao(empresa))).asLargeInt() == 1;
        lista_->setReleaseMarkers({marcado, marcado});
    }
    refreshHeader();
    readTime(Edt_HoraSaida, "HORARIO_SAIDA", "DATA_SAIDA");
    readTime(Edt_HoraSaidaSimples, "HORARIO_SAIDA_REMESSA", "DATA_REMESSA");
    // The list read the settings for this opening; a later showing (after "Novo" inside the
    // form) reads them again.
    ajustes_ = ajustesLidos_ ? *ajustesLidos_ : leAjustesDetalhe(empresa.key());
    ajustesLidos_.reset();
    FirstTabField = DBDateEdit1;
    Q_TipoOperacaoTransportadora->close();
    if (empresa.integracaoMultiCte) {
        Q_TipoOperacaoTransportadora->open();
        cmbTipoOperacaoTransportadora->setList(Q_TipoOperacaoTransportadora, QStringLiteral("ID_TIPO_OPERACAO_TRANSP"),
                                               QStringLiteral("DESCRICAO"));
    }
    LabelTipoOperacao->setVisible(empresa.integracaoMultiCte);
    cmbTipoOperacaoTransportadora->setVisible(empresa.integracaoMultiCte);

    TF_DetailGrid2::FormShow();
    prepareRow();
    // The load of this manifest is listed before anything computes its totals.
    const bool temFilhos = fillInList();
    saiTransportadora(false);   // may stop the showing here; the totals are read below
    const DetalheContexto ctx{empresa, ajustes_, lista_->abertura(), lista_->origemAcesso(), NO_Insert};
    const ExibicaoDetalhe e = exibicaoDetalhe(linhaAtual(temFilhos), ctx);
    applyExibicao(e);
    exibeIntegracoes();
    if (e.modoConsulta)
        applyViewMode();
    cxDBRGLocalExpedicaoClick();
}

// A new row takes the server's date and the company's default carrier.
void TF_Romaneio_Detalhe::prepareRow()
{
    if (row().state() != db::DataSetState::Insert)
        return;
    const QDateTime agora = core::RetornaDataServidor();
    fld("DATA").setAsDateTime(agora);
    fld("DATA_SAIDA").setAsDateTime(agora.date().startOfDay());
    fld("SEQUENCIAL_TRANSPORTADORA")
        .setValue(ajustes_.transportadoraPadrao ? db::Value(*ajustes_.transportadoraPadrao) : db::Value());
}

// IN-list key 1 holds the manifest and its transshipment children; true when it has children.
bool TF_Romaneio_Detalhe::fillInList()
{
    return !preencheCargaDoRomaneio(fld("SEQUENCIAL_ROMANEIO").asLargeInt()).isEmpty();
}

DetalheLinha TF_Romaneio_Detalhe::linhaAtual(bool temFilhos) const
{
    DetalheLinha l;
    l.inserindo = row().state() == db::DataSetState::Insert;
    l.faturado = fld("SEQUENCIAL_NOTA_SAIDA").asString() == QLatin1String("1");
    l.comPesagem = !fld("ID_PESAGEM").isNull();
    l.possuiRomaneioTransbordo = fld("POSSUI_ROMANEIO_TRANSBORDO").asLargeInt();
    l.alteraTransbordo = fld("ALTERA_TRANSBORDO").asLargeInt();
    l.temFilhos = temFilhos;
    l.situacao = fld("SITUACAO").asString();
    l.localExpedicao = fld("LOCAL_EXPEDICAO").asString();
    return l;
}

void TF_Romaneio_Detalhe::applyExibicao(const ExibicaoDetalhe& e)
{
    for (ui::DBEdit* d : {DBDateEdit1, DBDateEdit2, DBDateEdit3})
        d->setDataReadOnly(e.datasSomenteLeitura);
    DBCheckBox1->setDataReadOnly(e.datasSomenteLeitura);
    DBDateEdit1Calendario->setEnabled(!e.datasSomenteLeitura);
    B_Novo->setEnabled(e.novoHabilitado);
    Novo1->setEnabled(e.novoHabilitado);
    DBEdit1->setEnabled(e.placaHabilitada);
    cmbUF->setEnabled(e.placaHabilitada);
    chk_Transbordo->setEnabled(e.transbordoHabilitado && transbordoOferecido());

    grdCarga->setReadOnly(e.datasSomenteLeitura);
    Q_Pedido->open();
    habilitaPedidos();
    reopenPeso();
    comparePesagem();
    if (e.aplicaFrete)
        applyFreteLetra();
    DBCheckBox1Click();
    applyLiberacao(e.liberacao);
    PageControl1->setCurrentWidget(TabSheet1);
    applySealBlock(e);

    DBEdit8->setEnabled(e.mestreHabilitado);
    const bool marcado = releaseTicked();
    lista_->setReleaseMarkers({marcado, marcado});
    reopenLists();

    GBX_CancelamentoRomaneio->setVisible(e.cancelamentoVisivel);
    arrangeOrderColumns(e);
    Edt_HoraSaida->setVisible(e.horasVisiveis);
    Edt_HoraSaidaSimples->setVisible(e.horasVisiveis);
    exibeTransbordo(e);
}

void TF_Romaneio_Detalhe::applyLiberacao(const CaixaLiberacao& c)
{
    Panel2->setVisible(c.visivel);
    if (!c.visivel)
        return;   // caption and binding stay as they are
    DBCheckBox2->setText(c.caption);
    DBCheckBox2->bind(ds_, c.campo);
    if (c.marcaLiberado)
        fld("LIBERADO").setAsInteger(1);
}

// The seal, the loading reference and the fiscal seal's row of the seal block.
void TF_Romaneio_Detalhe::applySealBlock(const ExibicaoDetalhe& e)
{
    LabelLacre->setVisible(e.lacreVisivel);
    DBEdit9->setVisible(e.lacreVisivel);
    LabelCarregamento->setVisible(e.carregamentoVisivel);
    DBEditCarregamento->setVisible(e.carregamentoVisivel);
    seloLayout_->setRowVisible(seloRow_, e.seloFiscalVisivel);
}

// The states and the freight modalities of a layout version do not change while the
// program runs: each list is read once and read again only for another layout version.
void TF_Romaneio_Detalhe::reopenLists()
{
    if (!Q_UF->active()) {
        Q_UF->open();
        cmbUF->setList(Q_UF, QStringLiteral("UF"), QStringLiteral("UF"));
    }
    const QString versao = lista_->empresaSelecionada().versaoXmlNfe;
    db::Param& pVersao = Q_ModalidadePadrao->paramByName(QStringLiteral("VERSAO_XML_NFE"));
    if (!Q_ModalidadePadrao->active() || pVersao.value().toString() != versao) {
        Q_ModalidadePadrao->close();
        pVersao.setAsString(versao);
        Q_ModalidadePadrao->open();
        dblkModalidadeFrete->setList(Q_ModalidadePadrao, QStringLiteral("CODIGO_MODALIDADE_FRETE"),
                                     QStringLiteral("DESCRICAO"));
    }
    if (fld("CODIGO_MODALIDADE_FRETE").isNull() && !Q_ModalidadePadrao->isEmpty()) {
        Q_ModalidadePadrao->first();
        fld("CODIGO_MODALIDADE_FRETE").setValue(Q_ModalidadePadrao->field(0).value());
    }
}

void TF_Romaneio_Detalhe::applyViewMode()
{
    // Opened on one preset manifest: everything is shown, only the first deliverer changes.
    core::HabilitaEdicao(this, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{DBDateEdit1, DBDateEdit2, cmbUF, dblkModalidadeFrete})
        core::ConfiguraEdicaoControle(w, 0);
    DBDateEdit1Calendario->setEnabled(false);
    radio_transporte->setEnabled(false);
    cxDBRGLocalExpedicao->setEnabled(false);
    B_Grava->setEnabled(true);
    B_Sair->setEnabled(true);
    core::ConfiguraEdicaoControle(DBEdit6, 1);
    TabSheet1->setEnabled(true);
}

// What the orders grid's arrangement and widening depend on: the layout asked for, the columns
// shown with their captions, the sort mark and the font.
QString TF_Romaneio_Detalhe::assinaturaColunas(const ExibicaoDetalhe& e) const
{
    QString s = e.ordemCaption + QLatin1Char('|') + QString::number(e.ordemLargura) +
                QLatin1Char(e.colunasAposReentrega ? 'R' : 'A') +
                QLatin1Char(grdCarga->horizontalHeader()->isSortIndicatorShown() ? 'S' : '-') + grdCarga->font().toString();
    for (int i = 0; i < grdCarga->columnCount(); ++i) {
        const ui::GridColumn& c = grdCarga->column(i);
        s += QLatin1Char('|') + c.fieldName + QLatin1Char(c.visible ? '+' : '-') + c.caption;
    }
    return s;
}

void TF_Romaneio_Detalhe::arrangeOrderColumns(const ExibicaoDetalhe& e)
{
    // The same layout on the same columns as the last showing: arranged and widened then, the
    // grid (measured when its rows were read) stays as it is.
    const QString assinatura = assinaturaColunas(e);
    if (arranjoFeito_ && assinatura == colunasArranjadas_)
        return;
    {
        auto& ordem = grdCarga->column(grdCarga->columnIndex(QStringLiteral("ORDEM_CARREGAMENTO")));
        ordem.caption = e.ordemCaption;
        ordem.width = e.ordemLargura;
    }
    // Delivery sector, receiving time and city follow "Reentrega" where the receiving time
    // matters, "Agente" otherwise.
    const QStringList movidas{QStringLiteral("DESCRICAO_SETOR_ENTREGA"), QStringLiteral("HORARIO_RECEBIMENTO"),
                              QStringLiteral("CIDADE")};
    std::vector<ui::GridColumn> resto, blocoMovido;
    for (int i = 0; i < grdCarga->columnCount(); ++i)
        (movidas.contains(grdCarga->column(i).fieldName) ? blocoMovido : resto).push_back(grdCarga->column(i));
    std::sort(blocoMovido.begin(), blocoMovido.end(), [&](const ui::GridColumn& a, const ui::GridColumn& b) {
        return movidas.indexOf(a.fieldName) < movidas.indexOf(b.fieldName);
    });
    const QString depois = e.colunasAposReentrega ? QStringLiteral("DESCRICAO_REENTREGA")
                                                  : QStringLiteral("CODIGO_REPRESENTANTE");
    auto pos = std::find_if(resto.begin(), resto.end(), [&](const ui::GridColumn& c) { return c.fieldName == depois; });
    resto.insert(pos == resto.end() ? pos : pos + 1, blocoMovido.begin(), blocoMovido.end());
    // The same arrangement as the last showing: the grid stays as it is.
    bool igual = int(resto.size()) == grdCarga->columnCount();
    for (int i = 0; igual && i < grdCarga->columnCount(); ++i)
        igual = resto[size_t(i)].fieldName == grdCarga->column(i).fieldName;
    if (igual && arranjoFeito_) {
        alargaColunasCortadas(grdCarga);   // the loading-order column's caption and width
        colunasArranjadas_ = assinaturaColunas(e);
        return;
    }
    arranjoFeito_ = true;
    grdCarga->clearColumns();
    for (const ui::GridColumn& c : resto)
        grdCarga->addColumn(c.fieldName) = c;
    grdCarga->columnsChanged();
    alargaColunasCortadas(grdCarga);
    colunasArranjadas_ = assinaturaColunas(e);
}

} // namespace korva::manifests
