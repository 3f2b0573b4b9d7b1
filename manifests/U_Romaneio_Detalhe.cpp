#include "manifests/U_Romaneio_Detalhe.h"
#include "core/framework/C_Form5.h"
#include "core/control_enabling.h"
#include "core/shared_routines.h"
#include "manifests/U_Romaneio.h"
#include "manifests/romaneio_peso.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korva::manifests {

TF_Romaneio_Detalhe* F_Romaneio_Detalhe = nullptr;

// ---------------------------------------------------------------------------------------
FieldRadio::FieldRadio(const QString& name, const QString& caption, const QList<QPair<QString, QString>>& items,
                       QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    auto* l = new QHBoxLayout(this);
    for (const auto& it : items) {
        auto* b = new QRadioButton(it.first, this);
        b->setObjectName(name + QLatin1Char('_') + it.second);
        buttons_ << b;
        values_ << it.second;
        l->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this, v = it.second](bool on) {
            if (!on || loading_ || !ds_ || !ds_->query())
                return;
            ui::guarded(this, [&] {
                db::Field* f = ds_->field(field_);
                if (f && f->asString() != v)
                    f->setAsString(v);
                if (onClick)
                    onClick();
            });
        });
    }
}

void FieldRadio::bind(ui::DataSource* ds, const QString& field)
{
    ds_ = ds;
    field_ = field;
    connect(ds, &ui::DataSource::recordChanged, this, [this](db::Field*) { refresh(); });
    connect(ds, &ui::DataSource::stateChanged, this, [this] { refresh(); });
    connect(ds, &ui::DataSource::scrolled, this, [this] { refresh(); });
}

void FieldRadio::refresh()
{
    loading_ = true;
    const QString v = value();
    // Radio buttons of one box never uncheck each other back to "none": a row without a
    // value (or with one the box does not list) must show no item ticked.
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(values_[i] == v);
        buttons_[i]->setAutoExclusive(true);
    }
    loading_ = false;
}

QString FieldRadio::value() const
{
    db::Field* f = ds_ && ds_->query() && ds_->query()->active() ? ds_->field(field_) : nullptr;
    return f ? f->asString() : QString();
}

int FieldRadio::itemIndex() const
{
    return int(values_.indexOf(value()));
}

// ---------------------------------------------------------------------------------------
namespace {

ui::DBEdit* edit(QWidget* parent, const QString& name, ui::DataSource* ds, const QString& field, int width = 0,
                 bool readOnly = false)
{
    auto* e = new ui::DBEdit(parent);
    e->setObjectName(name);
    e->bind(ds, field);
    if (width)
        e->setFixedWidth(width);
    if (readOnly) {
        e->setDataReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QHBoxLayout* hrow(std::initializer_list<QWidget*> ws)
{
    auto* l = new QHBoxLayout;
    for (QWidget* w : ws)
        l->addWidget(w);
    return l;
}

QString peso(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// Shows the motive of a cancellation.
class TF_VisualizaMotivoCancelamentoPedido : public framework::TF_Single_Form5 {
public:
    explicit TF_VisualizaMotivoCancelamentoPedido(QWidget* parent) : TF_Single_Form5(parent)
    {
        setObjectName(QStringLiteral("F_VisualizaMotivoCancelamentoPedido"));
        setWindowTitle(QStringLiteral("Motivo de Cancelamento do Pedido"));
        MM_Motivo = new QPlainTextEdit(this);
        MM_Motivo->setObjectName(QStringLiteral("MM_Motivo"));
        MM_Motivo->setReadOnly(true);
        MM_Motivo->setEnabled(false);
        body()->addWidget(MM_Motivo);
        B_Sair->setText(QStringLiteral("&OK"));
    }
    void ShowMotivo(const QString& AMotivo)
    {
        MM_Motivo->clear();
        MM_Motivo->setPlainText(AMotivo);
        showModal();
    }
    QPlainTextEdit* MM_Motivo;
};

} // namespace

TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(QWidget* parent, TF_Romaneio* lista) : TF_DetailGrid2(parent), lista_(lista)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe"));
    setWindowTitle(QStringLiteral("Detalhes Romaneio"));
    resize(980, 640);
    DS_Romaneio = lista->DS_Romaneio;
    ui::DataSource* ds = DS_Romaneio;

    // Header strip. Its controls stand at fixed places: the showing moves the remittance date
    // and the cancellation box left into the room of hidden departure times.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(128);
    Panel1->setMinimumWidth(860);
    auto place = [](QWidget* w, int x, int y, int width, int height = 22) { w->setGeometry(x, y, width, height); };
    place(new QLabel(QStringLiteral("Número"), Panel1), 8, 8, 50);
    DBText3 = new QLabel(Panel1);
    DBText3->setObjectName(QStringLiteral("DBText3"));
    DBText3->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    place(DBText3, 60, 8, 70);
    place(new QLabel(QStringLiteral("Data"), Panel1), 136, 8, 32);
    DBDateEdit1 = edit(Panel1, QStringLiteral("DBDateEdit1"), ds, QStringLiteral("DATA"));
    place(DBDateEdit1, 170, 8, 130);
    DBDateEdit1Calendario = new QToolButton(Panel1);
    DBDateEdit1Calendario->setObjectName(QStringLiteral("DBDateEdit1Calendario"));
    DBDateEdit1Calendario->setText(QStringLiteral("▾"));
    DBDateEdit1Calendario->setFocusPolicy(Qt::NoFocus);
    place(DBDateEdit1Calendario, 300, 8, 20);
    LabelCarregamento = new QLabel(QStringLiteral("Carregamento"), Panel1);
    place(LabelCarregamento, 330, 8, 80);
    DBEditCarregamento = edit(Panel1, QStringLiteral("DBEditCarregamento"), ds, QStringLiteral("CARREGAMENTO"));
    place(DBEditCarregamento, 412, 8, 90);

    place(new QLabel(QStringLiteral("Data Saída"), Panel1), 8, 36, 70);
    DBDateEdit2 = edit(Panel1, QStringLiteral("DBDateEdit2"), ds, QStringLiteral("DATA_SAIDA"));
    place(DBDateEdit2, 80, 36, 90);
    Edt_HoraSaida = new QTimeEdit(Panel1);
    Edt_HoraSaida->setObjectName(QStringLiteral("Edt_HoraSaida"));
    Edt_HoraSaida->setDisplayFormat(QStringLiteral("HH:mm"));
    Edt_HoraSaida->setButtonSymbols(QAbstractSpinBox::NoButtons);
    place(Edt_HoraSaida, 174, 36, 50);
    LabelDataRemessa = new QLabel(QStringLiteral("Data Saída (Simples Remessa)"), Panel1);
    LabelDataRemessa->setObjectName(QStringLiteral("LabelDataRemessa"));
    LabelDataRemessa->setWordWrap(true);   // two lines in its narrow place, the caption unchanged
    place(LabelDataRemessa, 250, 30, 150, 34);
    DBDateEdit3 = edit(Panel1, QStringLiteral("DBDateEdit3"), ds, QStringLiteral("DATA_REMESSA"));
    place(DBDateEdit3, 402, 36, 90);
    Edt_HoraSaidaSimples = new QTimeEdit(Panel1);
    Edt_HoraSaidaSimples->setObjectName(QStringLiteral("Edt_HoraSaidaSimples"));
    Edt_HoraSaidaSimples->setDisplayFormat(QStringLiteral("HH:mm"));
    Edt_HoraSaidaSimples->setButtonSymbols(QAbstractSpinBox::NoButtons);
    place(Edt_HoraSaidaSimples, 496, 36, 50);

    DBCheckBox1 = new ui::DBCheckBox(QStringLiteral("Exportação"), Panel1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->bind(ds, QStringLiteral("EXPORTACAO"));
    place(DBCheckBox1, 8, 72, 100);
    chk_Transbordo = new ui::DBCheckBox(QStringLiteral("Transbordo de Carga"), Panel1);
    chk_Transbordo->setObjectName(QStringLiteral("chk_Transbordo"));
    chk_Transbordo->bind(ds, QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"));
    place(chk_Transbordo, 110, 72, 150);

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(4, 0, 4, 0);
    DBCheckBox2 = new ui::DBCheckBox(QStringLiteral("Liberar para o Faturamento"), Panel2);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox2->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    DBCheckBox2->bind(ds, QStringLiteral("LIBERADO"));
    p2->addWidget(DBCheckBox2);
    place(Panel2, 4, 96, 400, 28);

    GBX_CancelamentoRomaneio = new QGroupBox(QStringLiteral("Situação"), Panel1);
    GBX_CancelamentoRomaneio->setObjectName(QStringLiteral("GBX_CancelamentoRomaneio"));
    auto* gc = new QGridLayout(GBX_CancelamentoRomaneio);
    gc->setContentsMargins(6, 2, 6, 2);
    LBL_Situacao = new QLabel(GBX_CancelamentoRomaneio);
    LBL_Situacao->setObjectName(QStringLiteral("LBL_Situacao"));
    LBL_Situacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LBL_Usuario = new QLabel(GBX_CancelamentoRomaneio);
    LBL_Usuario->setObjectName(QStringLiteral("LBL_Usuario"));
    LBL_Data = new QLabel(GBX_CancelamentoRomaneio);
    LBL_Data->setObjectName(QStringLiteral("LBL_Data"));
    LBLMotivo = new QLabel(QStringLiteral("<a href=\"#\">Motivo do Cancelamento</a>"), GBX_CancelamentoRomaneio);
    LBLMotivo->setObjectName(QStringLiteral("LBLMotivo"));
    LBLMotivo->setToolTip(QStringLiteral("Ver Motivo do Cancelamento"));
    gc->addWidget(LBL_Situacao, 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("Usuário"), GBX_CancelamentoRomaneio), 0, 1);
    gc->addWidget(LBL_Usuario, 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Data"), GBX_CancelamentoRomaneio), 1, 1);
    gc->addWidget(LBL_Data, 1, 2);
    gc->addWidget(LBLMotivo, 1, 0);
    place(GBX_CancelamentoRomaneio, 590, 29, 330, 64);
    body()->addWidget(Panel1);

    // Pages.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body()->addWidget(PageControl1, 1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("G&eral"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Carga"));

    auto* geral = new QFormLayout(TabSheet1);
    QWidget* t = TabSheet1;
    DBEdit2 = edit(t, QStringLiteral("DBEdit2"), ds, QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), 80);
    DBText_Transportadora = edit(t, QStringLiteral("DBText_Transportadora"), ds, QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"), 0, true);
    geral->addRow(QStringLiteral("Transportadora"), hrow({DBEdit2, DBText_Transportadora}));
    radio_transporte = new FieldRadio(QStringLiteral("radio_transporte"), QStringLiteral("Transporte"),
                                      {{QStringLiteral("Próprio"), QStringLiteral("PR")},
                                       {QStringLiteral("Terceiros"), QStringLiteral("TE")}}, t);
    radio_transporte->bind(ds, QStringLiteral("TIPO_TRANSPORTE"));
    geral->addRow(radio_transporte);
    DBEdit4 = edit(t, QStringLiteral("DBEdit4"), ds, QStringLiteral("CODIGO_VEICULO"), 80);
    DBText_Veiculo = edit(t, QStringLiteral("DBText_Veiculo"), ds, QStringLiteral("VEICULO_DESCRICAO"), 0, true);
    geral->addRow(QStringLiteral("Veículo"), hrow({DBEdit4, DBText_Veiculo}));
    DBEdit1 = edit(t, QStringLiteral("DBEdit1"), ds, QStringLiteral("PLACA_VEICULO"), 90);
    Q_UF = new db::Query(this);
    Q_UF->setObjectName(QStringLiteral("Q_UF"));
    Q_UF->setSql({QStringLiteral("SELECT CAST(NULL AS VARCHAR) UF UNION ALL"),
                  QStringLiteral("SELECT UF FROM (SELECT UF FROM KORVA_MAT.ESTADO WHERE UF <> '.' ORDER BY UF) U")});
    cmbUF = new ui::DBLookupCombo(t);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbUF->bind(ds, QStringLiteral("UF_PLACA"));
    DBEdit_Carreta1 = edit(t, QStringLiteral("DBEdit_Carreta1"), ds, QStringLiteral("PLACA_CARRETA"), 90);
    DBEdit_Carreta2 = edit(t, QStringLiteral("DBEdit_Carreta2"), ds, QStringLiteral("PLACA_CARRETA2"), 90);
    geral->addRow(QStringLiteral("Placa Veículo / UF"), hrow({DBEdit1, cmbUF, new QLabel(QStringLiteral("Placa 1a Carreta"), t),
                                                              DBEdit_Carreta1, new QLabel(QStringLiteral("Placa 2a Carreta"), t),
                                                              DBEdit_Carreta2}));
    DBEdit5 = edit(t, QStringLiteral("DBEdit5"), ds, QStringLiteral("CODIGO_MOTORISTA"), 80);
    DBText_Motorista = edit(t, QStringLiteral("DBText_Motorista"), ds, QStringLiteral("MOTORISTA_NOME"), 0, true);
    geral->addRow(QStringLiteral("Motorista"), hrow({DBEdit5, DBText_Motorista}));
    DBEdit6 = edit(t, QStringLiteral("DBEdit6"), ds, QStringLiteral("CODIGO_ENTREGADOR"), 80);
    DBText_Entregador = edit(t, QStringLiteral("DBText_Entregador"), ds, QStringLiteral("ENTREGADOR_NOME"), 0, true);
    geral->addRow(QStringLiteral("Entregador 1"), hrow({DBEdit6, DBText_Entregador}));
    DBE_Entregador2 = edit(t, QStringLiteral("DBE_Entregador2"), ds, QStringLiteral("CODIGO_ENTREGADOR2"), 80);
    DBText_Entregador2 = edit(t, QStringLiteral("DBText_Entregador2"), ds, QStringLiteral("ENTREGADOR_NOME2"), 0, true);
    geral->addRow(QStringLiteral("Entregador 2"), hrow({DBE_Entregador2, DBText_Entregador2}));
    DBEdit8 = edit(t, QStringLiteral("DBEdit8"), ds, QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"), 80);
    geral->addRow(QStringLiteral("Romaneio Mestre"), DBEdit8);
    DBEdit13 = edit(t, QStringLiteral("DBEdit13"), ds, QStringLiteral("ID_PESAGEM"), 80);
    geral->addRow(QStringLiteral("Pesagem"), DBEdit13);
    edtPedidoCTe = edit(t, QStringLiteral("edtPedidoCTe"), ds, QStringLiteral("ID_CTE_PEDIDO"), 80);
    LabelPedidoCTe = new QLabel(QStringLiteral("Pedido CT-e"), t);
    geral->addRow(LabelPedidoCTe, edtPedidoCTe);
    showPedidoCTe(false);   // only carriers that issue freight bills ask for it
    LabelLacre = new QLabel(QStringLiteral("Lacre"), t);
    DBEdit9 = edit(t, QStringLiteral("DBEdit9"), ds, QStringLiteral("NUMERO_LACRE"), 160);
    geral->addRow(LabelLacre, DBEdit9);
    Q_ModalidadePadrao = new db::Query(this);
    Q_ModalidadePadrao->setObjectName(QStringLiteral("Q_ModalidadePadrao"));
    Q_ModalidadePadrao->setSql({
        "SELECT M.CODIGO_MODALIDADE_FRETE,",
        "       SUBSTR(CONCAT(M.CODIGO_MODALIDADE_FRETE, ' - ', M.DESCRICAO), 1, 120) DESCRICAO",
        "  FROM KORVA_FIS.MODALIDADE_FRETE_NFE M",
        " WHERE M.VERSAO_XML_NFE = :VERSAO_XML_NFE",
        "   AND (CAST(SUBSTR(:VERSAO_XML_NFE, 1, 1) AS NUMERIC) > 3 OR M.CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 9))",
        " ORDER BY M.CODIGO_MODALIDADE_FRETE"});
    dblkModalidadeFrete = new ui::DBLookupCombo(t);
    dblkModalidadeFrete->setObjectName(QStringLiteral("dblkModalidadeFrete"));
    dblkModalidadeFrete->bind(ds, QStringLiteral("CODIGO_MODALIDADE_FRETE"));
    geral->addRow(QStringLiteral("Modalidade Frete"), dblkModalidadeFrete);
    Q_TipoOperacaoTransportadora = new db::Query(this);
    Q_TipoOperacaoTransportadora->setObjectName(QStringLiteral("Q_TipoOperacaoTransportadora"));
    Q_TipoOperacaoTransportadora->setSql({
        "SELECT T.ID_TIPO_OPERACAO_TRANSP, CONCAT(T.CODIGO_INTEGRACAO_MULTICTE, ' - ', T.DESCRICAO) DESCRICAO",
        "  FROM KORVA_VEN.TIPO_OPERACAO_TRANSP T ORDER BY 2"});
    LabelTipoOperacao = new QLabel(QStringLiteral("Tipo Operação"), t);
    cmbTipoOperacaoTransportadora = new ui::DBLookupCombo(t);
    cmbTipoOperacaoTransportadora->setObjectName(QStringLiteral("cmbTipoOperacaoTransportadora"));
    cmbTipoOperacaoTransportadora->bind(ds, QStringLiteral("ID_TIPO_OPERACAO_TRANSP"));
    geral->addRow(LabelTipoOperacao, cmbTipoOperacaoTransportadora);
    // Fiscal seal, vessel, sales region, the two notes and the dispatch place stand at fixed
    // places: without the fiscal seal they move up into the seal's row.
    PanelSelo = new QWidget(t);
    PanelSelo->setObjectName(QStringLiteral("PanelSelo"));
    PanelSelo->setFixedHeight(232);
    PanelSelo->setMinimumWidth(530);
    {
        QWidget* b = PanelSelo;
        auto place = [](QWidget* w, int x, int y, int width, int height = 22) { w->setGeometry(x, y, width, height); };
        LabelSeloFiscal = new QLabel(QStringLiteral("Selo Fiscal"), b);
        place(LabelSeloFiscal, 0, 2, 100, 20);
        DBEditSeloNumero = edit(b, QStringLiteral("DBEditSeloNumero"), ds, QStringLiteral("SELO_FISCAL_NUMERO"));
        place(DBEditSeloNumero, 110, 0, 120);
        DBEditSeloDigito = edit(b, QStringLiteral("DBEditSeloDigito"), ds, QStringLiteral("SELO_FISCAL_DIGITO"));
        place(DBEditSeloDigito, 234, 0, 30);
        LabelSerie = new QLabel(QStringLiteral("Série"), b);
        place(LabelSerie, 272, 2, 34, 20);
        DBEditSeloSerie = edit(b, QStringLiteral("DBEditSeloSerie"), ds, QStringLiteral("SELO_FISCAL_SERIE"));
        place(DBEditSeloSerie, 310, 0, 60);
        LabelEmbarcacao = new QLabel(QStringLiteral("Embarcação"), b);
        place(LabelEmbarcacao, 0, 28, 100, 20);
        DBEditEmbarcacao = edit(b, QStringLiteral("DBEditEmbarcacao"), ds, QStringLiteral("EMBARCACAO"));
        place(DBEditEmbarcacao, 110, 26, 200);
        LabelRegiao = new QLabel(QStringLiteral("Região Venda"), b);
        place(LabelRegiao, 0, 54, 100, 20);
        DBEdit7 = edit(b, QStringLiteral("DBEdit7"), ds, QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
        place(DBEdit7, 110, 52, 80);
        DBText8 = edit(b, QStringLiteral("DBText_Regiao"), ds, QStringLiteral("NOME_REGIAO"), 0, true);
        place(DBText8, 194, 52, 326);
        LabelObservacoes = new QLabel(QStringLiteral("Observações"), b);
        place(LabelObservacoes, 0, 80, 100, 20);
        DBMemo1 = new ui::DBMemo(b);
        DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
        DBMemo1->bind(ds, QStringLiteral("OBSERVACOES"));
        place(DBMemo1, 110, 78, 410, 44);
        LabelObservacoesNota = new QLabel(QStringLiteral("Observações Nota"), b);
        place(LabelObservacoesNota, 0, 128, 108, 20);
        DBMemo2 = new ui::DBMemo(b);
        DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
        DBMemo2->bind(ds, QStringLiteral("OBSERVACAO_NOTA_GERAL"));
        place(DBMemo2, 110, 126, 410, 44);
        GBExpedicao = new QGroupBox(QStringLiteral("Expedição"), b);
        GBExpedicao->setObjectName(QStringLiteral("GBExpedicao"));
        auto* ge = new QHBoxLayout(GBExpedicao);
        ge->setContentsMargins(6, 2, 6, 2);
        cxDBRGLocalExpedicao = new FieldRadio(QStringLiteral("cxDBRGLocalExpedicao"), QString(),
                                              {{QStringLiteral("Local"), QStringLiteral("L")},
                                               {QStringLiteral("Armazém"), QStringLiteral("A")},
                                               {QStringLiteral("Ambos"), QStringLiteral("M")}}, GBExpedicao);
        cxDBRGLocalExpedicao->bind(ds, QStringLiteral("LOCAL_EXPEDICAO"));
        cxDBRGLocalExpedicao->setFlat(true);
        cxDBRGLocalExpedicao->layout()->setContentsMargins(0, 0, 0, 0);
        DBELocalExpedicao = edit(GBExpedicao, QStringLiteral("DBELocalExpedicao"), ds, QStringLiteral("ID_ARMAZEM_EXPORTACAO"), 80);
        ge->addWidget(cxDBRGLocalExpedicao);
        ge->addWidget(DBELocalExpedicao);
        ge->addStretch(1);
        place(GBExpedicao, 0, 174, 520, 56);
    }
    geral->addRow(PanelSelo);
    Panel5 = new QFrame(t);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* p5 = new QHBoxLayout(Panel5);
    LBL_PesoBruto = new QLabel(Panel5);
    LBL_PesoBruto->setObjectName(QStringLiteral("LBL_PesoBruto"));
    LBL_PesoBalancao = new QLabel(Panel5);
    LBL_PesoBalancao->setObjectName(QStringLiteral("LBL_PesoBalancao"));
    p5->addWidget(new QLabel(QStringLiteral("Peso Bruto"), Panel5));
    p5->addWidget(LBL_PesoBruto);
    p5->addWidget(new QLabel(QStringLiteral("Peso Balanção"), Panel5));
    p5->addWidget(LBL_PesoBalancao);
    geral->addRow(Panel5);

    // Load: the orders and the totals.
    auto* carga = new QVBoxLayout(TabSheet2);
    Q_Pedido = new db::Query(this);
    Q_Pedido->setObjectName(QStringLiteral("Q_Pedido"));
    Q_Pedido->setSql({
        "SELECT /*PRG # 4233*/ P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,",
        "       C.CGC, P.DATA_ENTREGA, P.SITUACAO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO, P.CODIGO_REPRESENTANTE,",
        "       CASE WHEN COALESCE(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,",
        "       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA, C.HORARIO_RECEBIMENTO, CI.DESCRICAO CIDADE",
        "  FROM KORVA_VEN.PEDIDO P",
        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
        "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE",
        " WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT I.NUMERO FROM KORVA.CLAUSULA_IN I WHERE I.CHAVE = 1)",
        " ORDER BY P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO"});
    grdCarga = new ui::DataGrid(TabSheet2);
    grdCarga->setObjectName(QStringLiteral("grdCarga"));
    grdCarga->setQuery(Q_Pedido);
    grdCarga->setReadOnly(true);
    grdCarga->addColumn(QStringLiteral("ORDEM_CARREGAMENTO"), QStringLiteral("Ordem"), 70);
    grdCarga->addColumn(QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("Romaneio"), 70);
    grdCarga->addColumn(QStringLiteral("NUMERO_PEDIDO"), QStringLiteral("Pedido"), 80);
    grdCarga->addColumn(QStringLiteral("DESCRICAO_REENTREGA"), QStringLiteral("Reentrega"), 60);
    grdCarga->addColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ"), 120);
    grdCarga->addColumn(QStringLiteral("NOME_FANTAZIA"), QStringLiteral("Fantasia"), 160);
    grdCarga->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Cliente"), 220);
    grdCarga->addColumn(QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("Agente"), 60);
    grdCarga->addColumn(QStringLiteral("DESCRICAO_SETOR_ENTREGA"), QStringLiteral("Setor Entrega"), 120);
    grdCarga->addColumn(QStringLiteral("HORARIO_RECEBIMENTO"), QStringLiteral("Horário Recebimento"), 110);
    grdCarga->addColumn(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 140);
    grdCarga->columnsChanged();
    carga->addWidget(grdCarga, 1);
    auto* tot = new QGridLayout;
    auto mk = [&](const QString& name) {
        auto* l = new QLabel(TabSheet2);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LBL_Bruto = mk(QStringLiteral("LBL_Bruto"));
    LBL_Capacidade = mk(QStringLiteral("LBL_Capacidade"));
    LBL_Disponivel = mk(QStringLiteral("LBL_Disponivel"));
    LBL_Volume = mk(QStringLiteral("LBL_Volume"));
    LBL_CapacidadeM3 = mk(QStringLiteral("LBL_CapacidadeM3"));
    LBL_DisponivelM3 = mk(QStringLiteral("LBL_DisponivelM3"));
    tot->addWidget(new QLabel(QStringLiteral("Bruto"), TabSheet2), 0, 0);
    tot->addWidget(LBL_Bruto, 0, 1);
    tot->addWidget(new QLabel(QStringLiteral("Kg"), TabSheet2), 0, 2);
    tot->addWidget(new QLabel(QStringLiteral("Capacidade"), TabSheet2), 0, 3);
    tot->addWidget(LBL_Capacidade, 0, 4);
    tot->addWidget(new QLabel(QStringLiteral("Kg"), TabSheet2), 0, 5);
    tot->addWidget(new QLabel(QStringLiteral("Disponível"), TabSheet2), 0, 6);
    tot->addWidget(LBL_Disponivel, 0, 7);
    tot->addWidget(new QLabel(QStringLiteral("Kg"), TabSheet2), 0, 8);
    tot->addWidget(new QLabel(QStringLiteral("Volume"), TabSheet2), 1, 0);
    tot->addWidget(LBL_Volume, 1, 1);
    tot->addWidget(new QLabel(QStringLiteral("m³"), TabSheet2), 1, 2);
    tot->addWidget(new QLabel(QStringLiteral("Capacidade"), TabSheet2), 1, 3);
    tot->addWidget(LBL_CapacidadeM3, 1, 4);
    tot->addWidget(new QLabel(QStringLiteral("m³"), TabSheet2), 1, 5);
    tot->addWidget(new QLabel(QStringLiteral("Disponível"), TabSheet2), 1, 6);
    tot->addWidget(LBL_DisponivelM3, 1, 7);
    tot->addWidget(new QLabel(QStringLiteral("m³"), TabSheet2), 1, 8);
    carga->addLayout(tot);

    Q_Peso = new db::Query(this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->setSql(romaneioPesoSql());
    Q_Pesagem = new db::Query(this);
    Q_Pesagem->setObjectName(QStringLiteral("Q_Pesagem"));
    Q_Pesagem->setSql(romaneioPesagemSql());

    // Handlers.
    connect(DBCheckBox1, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { DBCheckBox1Click(); }); });
    connect(DBCheckBox2, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { DBCheckBox1Click(); }); });
    connect(LBLMotivo, &QLabel::linkActivated, this, [this](const QString&) { ui::guarded(this, [this] { LBLMotivoClick(); }); });
    DBEdit2->onExit = [this](QWidget*) { DBEdit2Exit(); };
    // The departure and remittance dates keep no time of day (the times have edits of their own).
    auto soDia = [this](const char* column) {
        return [this, column](QWidget*) {
            const QDateTime v = fld(column).asDateTime();
            if (editing() && v.isValid() && v.time() != QTime(0, 0))
                fld(column).setAsDateTime(v.date().startOfDay());
        };
    };
    DBDateEdit2->onExit = soDia("DATA_SAIDA");
    DBDateEdit3->onExit = soDia("DATA_REMESSA");
    connect(DBDateEdit1Calendario, &QToolButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // The picker closes on a picked day; Esc or a click elsewhere picks nothing.
            auto* popup = new QCalendarWidget(this);
            popup->setObjectName(QStringLiteral("DBDateEdit1Calendario_Popup"));
            popup->setWindowFlags(Qt::Popup);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            const QDateTime atual = fld("DATA").asDateTime();
            popup->setSelectedDate(atual.isValid() ? atual.date() : QDate::currentDate());
            connect(popup, &QCalendarWidget::clicked, this, [this, popup](const QDate& dia) {
                popup->close();
                ui::guarded(this, [&] { DBDateEdit1PropertiesCloseUp(dia); });
            });
            popup->move(DBDateEdit1->mapToGlobal(QPoint(0, DBDateEdit1->height())));
            popup->show();
        });
    });
    radio_transporte->onClick = [this] { reopenPeso(); };
    auto lookupName = [this](const char* code, const char* name, const char* sql) {
        return [this, code, name, sql](QWidget*) {
            if (!editing())
                return;
            const db::Value v = fld(code).value();
            db::Value nome;
            if (!v.isNull()) {
                db::Query q;
                q.setSql({QString::fromLatin1(sql)});
                q.paramByName(QStringLiteral("CODIGO")).setAsFloat(v.toDouble());
                q.open();
                if (!q.isEmpty())
                    nome = q.field(0).value();
            }
            fld(name).setValue(nome);
        };
    };
    DBEdit4->onExit = [this, f = lookupName("CODIGO_VEICULO", "VEICULO_DESCRICAO",
                                             "SELECT SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(:CODIGO), 1, 100)")](QWidget* w) {
        f(w);
        reopenPeso();
    };
    DBEdit5->onExit = lookupName("CODIGO_MOTORISTA", "MOTORISTA_NOME",
                                 "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO");
    DBEdit6->onExit = lookupName("CODIGO_ENTREGADOR", "ENTREGADOR_NOME",
                                 "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO");
    DBE_Entregador2->onExit = lookupName("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2",
                                         "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO");
    DBEdit7->onExit = lookupName("SEQUENCIAL_REGIAO_VENDA", "NOME_REGIAO",
                                 "SELECT NOME FROM KORVA_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :CODIGO");
    connect(Edt_HoraSaida, &QTimeEdit::timeChanged, this, [this] { writeTime(Edt_HoraSaida, "HORARIO_SAIDA"); });
    connect(Edt_HoraSaidaSimples, &QTimeEdit::timeChanged, this,
            [this] { writeTime(Edt_HoraSaidaSimples, "HORARIO_SAIDA_REMESSA"); });
    connect(DS_Romaneio, &ui::DataSource::recordChanged, this, [this](db::Field*) { refreshHeader(); });
}

db::Query& TF_Romaneio_Detalhe::row() const { return *lista_->Q_Romaneio; }
db::Field& TF_Romaneio_Detalhe::fld(const char* name) const { return row().fieldByName(QString::fromLatin1(name)); }

bool TF_Romaneio_Detalhe::editing() const
{
    const auto s = row().state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

void TF_Romaneio_Detalhe::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    recuperarTopComponentes();
    F_Romaneio_Detalhe = this;
}

void TF_Romaneio_Detalhe::refreshHeader()
{
    if (!row().active())
        return;
    DBText3->setText(fld("SEQUENCIAL_ROMANEIO").asString());
    LBL_Situacao->setText(fld("DESC_SITUACAO_ROMANEIO").asString());
    LBL_Usuario->setText(fld("USUARIO_CANCELAMENTO").asString());
    LBL_Data->setText(fld("DATA_CANCELAMENTO").asString());
}

void TF_Romaneio_Detalhe::readTime(QTimeEdit* e, const char* column)
{
    loadingTimes_ = true;
    const QDateTime v = fld(column).asDateTime();
    e->setTime(v.isValid() ? v.time() : QTime(0, 0));
    loadingTimes_ = false;
}

void TF_Romaneio_Detalhe::writeTime(QTimeEdit* e, const char* column)
{
    if (loadingTimes_ || !editing())
        return;
    ui::guarded(this, [&] {
        // Midnight is stored as an empty time.
        if (e->time() == QTime(0, 0))
            fld(column).clear();
        else
            fld(column).setAsDateTime(QDateTime(QDate(1899, 12, 30), e->time()));
    });
}

void TF_Romaneio_Detalhe::clearLoad()
{
    Q_Pedido->close();
    Q_Peso->close();
    Panel5->setVisible(false);
    for (QLabel* l : {LBL_Bruto, LBL_Capacidade, LBL_Disponivel, LBL_Volume, LBL_CapacidadeM3, LBL_DisponivelM3,
                      LBL_PesoBruto, LBL_PesoBalancao})
        l->clear();
}

void TF_Romaneio_Detalhe::reopenPeso()
{
    Q_Peso->close();
    Q_Peso->paramByName(QStringLiteral("CODIGO_VEICULO")).setValue(
        fld("CODIGO_VEICULO").isNull() ? db::Value() : db::Value(fld("CODIGO_VEICULO").asFloat()));
    Q_Peso->paramByName(QStringLiteral("TIPO_TRANSPORTE")).setAsString(fld("TIPO_TRANSPORTE").asString());
    Q_Peso->paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setValue(
        fld("SEQUENCIAL_TRANSPORTADORA").isNull() ? db::Value() : db::Value(fld("SEQUENCIAL_TRANSPORTADORA").asFloat()));
    Q_Peso->open();
    auto v = [this](const char* n) { return Q_Peso->fieldByName(QString::fromLatin1(n)).asFloat(); };
    LBL_Bruto->setText(peso(v("PESO_BRUTO")));
    LBL_Capacidade->setText(peso(v("CAPACIDADE_CARGA")));
    LBL_Disponivel->setText(peso(v("CAPACIDADE_DISPONIVEL")));
    LBL_Volume->setText(peso(v("VOLUME_M3")));
    LBL_CapacidadeM3->setText(peso(v("CAPACIDADE_M3")));
    LBL_DisponivelM3->setText(peso(v("CAPACIDADE_DISPONIVEL_M3")));
    LBL_PesoBruto->setText(peso(v("PESO_BRUTO")));
}

void TF_Romaneio_Detalhe::comparePesagem()
{
    Q_Pesagem->close();
    const QDateTime saida = fld("DATA_SAIDA").asDateTime();
    Q_Pesagem->paramByName(QStringLiteral("PLACA")).setAsString(fld("PLACA_VEICULO").asString());
    Q_Pesagem->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(fld("CODIGO_EMPRESA").asFloat());
    Q_Pesagem->paramByName(QStringLiteral("DATA_INICIAL")).setValue(saida.isValid() ? db::Value(saida.addDays(-1)) : db::Value());
    Q_Pesagem->paramByName(QStringLiteral("DATA_FINAL")).setValue(saida.isValid() ? db::Value(saida) : db::Value());
    Q_Pesagem->open();
    if (Q_Pesagem->isEmpty()) {
        Panel5->setVisible(false);
        return;
    }
    const double liquido = Q_Pesagem->fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat();
    const double bruto = Q_Peso->active() ? Q_Peso->fieldByName(QStringLiteral("PESO_BRUTO")).asFloat() : 0.0;
    LBL_PesoBalancao->setText(peso(liquido));
    LBL_PesoBalancao->setStyleSheet(pesagemConfere(bruto, liquido) ? QStringLiteral("color: navy;")
                                                                     : QStringLiteral("color: red;"));
    Panel5->setVisible(true);
}

void TF_Romaneio_Detalhe::applyFreteLetra()
{
    db::Query q;
    q.setSql({QStringLiteral("SELECT FRETE_PADRAO FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(lista_->empresaSelecionada());
    q.open();
    QString letra = QStringLiteral("E");
    if (!q.isEmpty())
        letra = q.field(0).asString() == QLatin1String("C") ? QStringLiteral("E") : QStringLiteral("D");
    fld("FRETE").setAsString(letra);
}

void TF_Romaneio_Detalhe::showPedidoCTe(bool on)
{
    LabelPedidoCTe->setVisible(on);
    edtPedidoCTe->setVisible(on);
}

void TF_Romaneio_Detalhe::DBEdit2Exit()
{
    const db::Value v = fld("SEQUENCIAL_TRANSPORTADORA").value();
    auto setIfChanged = [this](const char* name, const db::Value& value) {
        if (fld(name).value() != value)
            fld(name).setValue(value);
    };
    if (v.isNull()) {
        setIfChanged("RAZAO_SOCIAL_TRANSPORTADORA", db::Value());
        setIfChanged("ID_CTE_PEDIDO", db::Value());
        showPedidoCTe(false);
    } else {
        db::Query q;
        q.setSql({QStringLiteral("SELECT /*PRG # 4233*/ RAZAO_SOCIAL, GERAR_CONHECIMENTO_TRANSPORTE,"),
                  QStringLiteral("       UTILIZA_SISTEMA_MONITORAMENTO, ID_ENTIDADE, PLACA_VEICULO, UF_PLACA"),
                  QStringLiteral("  FROM KORVA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA")});
        q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setAsFloat(v.toDouble());
        q.open();
        if (q.isEmpty()) {
            setIfChanged("RAZAO_SOCIAL_TRANSPORTADORA", db::Value());
            setIfChanged("ID_CTE_PEDIDO", db::Value());
            setIfChanged("UTILIZA_SISTEMA_MONITORAMENTO", db::Value(0));
            showPedidoCTe(false);
        } else {
            setIfChanged("RAZAO_SOCIAL_TRANSPORTADORA", q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).value());
            showPedidoCTe(q.fieldByName(QStringLiteral("GERAR_CONHECIMENTO_TRANSPORTE")).asInteger() == 1);
            setIfChanged("UTILIZA_SISTEMA_MONITORAMENTO", q.fieldByName(QStringLiteral("UTILIZA_SISTEMA_MONITORAMENTO")).value());
            const db::Value entidade = q.fieldByName(QStringLiteral("ID_ENTIDADE")).value();
            if (entidade.isNull() || core::EntidadeAtiva(entidade.toDouble()) != 1) {
                ui::error(QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
                                         "Cadastro de Entidades! "));
                abortAction();
            }
            if (fld("PLACA_VEICULO").isNull()) {
                setIfChanged("PLACA_VEICULO", q.fieldByName(QStringLiteral("PLACA_VEICULO")).value());
                setIfChanged("UF_PLACA", q.fieldByName(QStringLiteral("UF_PLACA")).value());
            }
        }
    }
    reopenPeso();
}

void TF_Romaneio_Detalhe::FormShow()
{
    // Nothing of the previous manifest stays on screen, even when a step below stops
    // the showing: its orders and totals go, and the release markers start from this row.
    clearLoad();
    const bool ehFrig = [this] {
        db::Query& e = lista_->empresa();
        const db::Value c = lista_->empresaSelecionada();
        return !c.isNull() && e.locate(QStringLiteral("CODIGO_EMPRESA"), {c})
            && e.fieldByName(QStringLiteral("RAMO_ATIVIDADE")).asString() == QLatin1String("FRIG");
    }();
    {
        const double marcado = fld(ehFrig ? "EXPEDIDO" : "LIBERADO").asFloat() == 1 ? 1 : 0;
        lista_->LiberadoOld = marcado;
        lista_->LiberadoNew = marcado;
    }
    refreshHeader();
    readTime(Edt_HoraSaida, "HORARIO_SAIDA");
    readTime(Edt_HoraSaidaSimples, "HORARIO_SAIDA_REMESSA");

    v_ordem_carregamento_romaneio = core::LeConfiguracao(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO")).toDouble();
    FirstTabField = DBDateEdit1;
    db::Query& empresa = lista_->empresa();
    const bool multiCte = empresa.active() && !empresa.isEmpty()
        && empresa.fieldByName(QStringLiteral("ATIVAR_INTEGRACAO_MULTI_CTE")).asInteger() == 1;
    if (multiCte) {
        Q_TipoOperacaoTransportadora->close();
        Q_TipoOperacaoTransportadora->open();
        cmbTipoOperacaoTransportadora->setList(Q_TipoOperacaoTransportadora, QStringLiteral("ID_TIPO_OPERACAO_TRANSP"),
                                               QStringLiteral("DESCRICAO"));
    } else {
        Q_TipoOperacaoTransportadora->close();
    }
    LabelTipoOperacao->setVisible(multiCte);
    cmbTipoOperacaoTransportadora->setVisible(multiCte);

    TF_DetailGrid2::FormShow();

    if (row().state() == db::DataSetState::Insert) {
        const QDateTime agora = core::RetornaDataServidor();
        fld("DATA").setAsDateTime(agora);
        fld("DATA_SAIDA").setAsDateTime(agora.date().startOfDay());
        fld("SEQUENCIAL_TRANSPORTADORA").setValue(
            core::BuscaValor(QStringLiteral("KORVA_VEN.PARAMETROS"), QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                             QStringLiteral("CODIGO_EMPRESA"), QString(), lista_->empresaSelecionada()));
    }
    DBEdit2Exit();

    const bool faturado = fld("SEQUENCIAL_NOTA_SAIDA").asString() == QLatin1String("1");
    for (ui::DBEdit* e : {DBDateEdit1, DBDateEdit2, DBDateEdit3})
        e->setDataReadOnly(faturado);
    DBCheckBox1->setDataReadOnly(faturado);
    DBDateEdit1Calendario->setEnabled(!faturado);
    B_Novo->setEnabled(!faturado && !NO_Insert);
    Novo1->setEnabled(B_Novo->isEnabled());

    const bool semPesagem = fld("ID_PESAGEM").isNull();
    DBEdit1->setEnabled(semPesagem);
    cmbUF->setEnabled(semPesagem);

    const double numero = fld("SEQUENCIAL_ROMANEIO").asFloat();
    core::LimpaClausulaIn(1);
    core::InsereClausulaIn(1, db::Value(numero));
    {
        db::Query filhos;
        filhos.setSql({QStringLiteral("SELECT SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO"),
                       QStringLiteral(" WHERE SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO"),
                       QStringLiteral("   AND COALESCE(TRANSBORDO_CARGA, 0) = 1")});
        filhos.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(numero);
        filhos.open();
        for (filhos.first(); !filhos.eof(); filhos.next())
            core::InsereClausulaIn(1, db::Value(filhos.field(0).asFloat()));
        // With children listed, the transshipment box follows the row's ALTERA_TRANSBORDO.
        chk_Transbordo->setEnabled(filhos.isEmpty() || fld("ALTERA_TRANSBORDO").asFloat() > 0);
    }
    Q_Pedido->open();
    reopenPeso();
    comparePesagem();

    if (lista_->flag == 1)
        applyFreteLetra();
    DBCheckBox1Click();
    Panel2->setVisible(core::LeConfiguracao(QStringLiteral("Utiliza_liberacao_romaneio")).toDouble() == 1);
    PageControl1->setCurrentWidget(TabSheet1);
    if (Panel2->isVisibleTo(Panel1)) {
        if (ehFrig) {
            DBCheckBox2->setText(QStringLiteral("Liberar para a Expedição"));
            DBCheckBox2->bind(DS_Romaneio, QStringLiteral("EXPEDIDO"));
            fld("LIBERADO").setAsInteger(1);
        } else {
            DBCheckBox2->setText(QStringLiteral("Liberar para o Faturamento"));
            DBCheckBox2->bind(DS_Romaneio, QStringLiteral("LIBERADO"));
        }
    }
    const QString ramo = ehFrig ? QStringLiteral("FRIG") : [this] {
        db::Query& e = lista_->empresa();
        return e.active() && !e.isEmpty() ? e.fieldByName(QStringLiteral("RAMO_ATIVIDADE")).asString() : QString();
    }();
    LabelLacre->setVisible(ramo == QLatin1String("FRIG") || ramo == QLatin1String("SOAP"));
    DBEdit9->setVisible(LabelLacre->isVisibleTo(TabSheet1));

    {
        db::Query p;
        p.setSql({QStringLiteral("SELECT UTILIZA_CONTROLE_CSN, COALESCE(OBRIGA_INF_HORARIO_RECEBIMENTO, 0) OBRIGA,"),
                  QStringLiteral("       COALESCE(HORA_SAIDA_FATURAMENTO, 0) HORA_SAIDA, UTILIZA_SELO_FISCAL"),
                  QStringLiteral("  FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
        p.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(lista_->empresaSelecionada());
        p.open();
        const bool csn = !p.isEmpty() && p.fieldByName(QStringLiteral("UTILIZA_CONTROLE_CSN")).asInteger() == 1;
        LabelCarregamento->setVisible(csn);
        DBEditCarregamento->setVisible(csn);
        v_obriga_inf_horario_recebimento = p.isEmpty() ? 0 : p.fieldByName(QStringLiteral("OBRIGA")).asFloat();
        const bool selo = !p.isEmpty() && p.fieldByName(QStringLiteral("UTILIZA_SELO_FISCAL")).asInteger() == 1;
        for (QWidget* w : std::initializer_list<QWidget*>{LabelSeloFiscal, DBEditSeloNumero, DBEditSeloDigito, LabelSerie,
                                                          DBEditSeloSerie})
            w->setVisible(selo);
        // Counted from the saved positions, so a second showing without a close in
        // between (after "Novo") moves nothing twice.
        for (auto& [w, top] : topControls())
            w->move(w->x(), *top - (selo ? 0 : 22));
        V_HoraSaidaFaturamento = p.isEmpty() ? 0 : p.fieldByName(QStringLiteral("HORA_SAIDA")).asFloat();
    }

    const bool local = cxDBRGLocalExpedicao->value() == QLatin1String("L") || cxDBRGLocalExpedicao->value().isEmpty();
    DBELocalExpedicao->setEnabled(!local);
    {
        QPalette pal = DBELocalExpedicao->palette();
        pal.setColor(QPalette::Base, local ? core::corSomenteLeitura() : QColor(Qt::white));
        DBELocalExpedicao->setPalette(pal);
    }
    DBEdit8->setEnabled(fld("POSSUI_ROMANEIO_TRANSBORDO").asFloat() != 1);

    const double marcado = releaseTicked() ? 1 : 0;
    lista_->LiberadoOld = marcado;
    lista_->LiberadoNew = marcado;

    Q_UF->close();
    Q_UF->open();
    cmbUF->setList(Q_UF, QStringLiteral("UF"), QStringLiteral("UF"));
    Q_ModalidadePadrao->close();
    Q_ModalidadePadrao->paramByName(QStringLiteral("VERSAO_XML_NFE"))
        .setAsString(empresa.active() && !empresa.isEmpty()
                         ? empresa.fieldByName(QStringLiteral("VERSAO_XML_NFE")).asString()
                         : QStringLiteral("3.10"));
    Q_ModalidadePadrao->open();
    dblkModalidadeFrete->setList(Q_ModalidadePadrao, QStringLiteral("CODIGO_MODALIDADE_FRETE"), QStringLiteral("DESCRICAO"));
    if (fld("CODIGO_MODALIDADE_FRETE").isNull() && !Q_ModalidadePadrao->isEmpty()) {
        Q_ModalidadePadrao->first();
        fld("CODIGO_MODALIDADE_FRETE").setValue(Q_ModalidadePadrao->field(0).value());
    }

    GBX_CancelamentoRomaneio->setVisible(fld("SITUACAO").asString() == QLatin1String("C"));
    {
        auto& ordem = grdCarga->column(grdCarga->columnIndex(QStringLiteral("ORDEM_CARREGAMENTO")));
        ordem.caption = v_ordem_carregamento_romaneio == 1 ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque");
        ordem.width = v_ordem_carregamento_romaneio == 1 ? 100 : 70;
        grdCarga->columnsChanged();
    }
    arrangeOrderColumns();
    const bool horas = V_HoraSaidaFaturamento == 1;
    Edt_HoraSaida->setVisible(horas);
    Edt_HoraSaidaSimples->setVisible(horas);
    LabelDataRemessa->move(horas ? 250 : 204, LabelDataRemessa->y());
    DBDateEdit3->move(horas ? 402 : 356, DBDateEdit3->y());
    GBX_CancelamentoRomaneio->move(horas ? 590 : 509, horas ? 29 : 28);
    if (lista_->OrigemAcesso == 1)
        applyViewMode();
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

std::vector<std::pair<QWidget*, int*>> TF_Romaneio_Detalhe::topControls()
{
    return {{LabelSeloFiscal, &Label35_Top}, {LabelSerie, &Label36_Top}, {LabelEmbarcacao, &Label7_Top},
            {LabelRegiao, &Label16_Top}, {LabelObservacoes, &Label5_Top}, {LabelObservacoesNota, &Label22_Top},
            {DBEditSeloNumero, &DBEdit14_Top}, {DBEditSeloDigito, &DBEdit16_Top}, {DBEditSeloSerie, &DBEdit15_Top},
            {DBEditEmbarcacao, &DBEdit3_Top}, {DBEdit7, &DBEdit7_Top}, {DBText8, &DBText8_Top},
            {DBMemo1, &DBMemo1_Top}, {DBMemo2, &DBMemo2_Top}, {GBExpedicao, &GBExpedicao_Top}};
}

void TF_Romaneio_Detalhe::recuperarTopComponentes()
{
    for (auto& [w, top] : topControls())
        *top = w->y();
}

void TF_Romaneio_Detalhe::restaurarTopComponentes()
{
    for (auto& [w, top] : topControls())
        w->move(w->x(), *top);
}

void TF_Romaneio_Detalhe::DBDateEdit1PropertiesCloseUp(const QDate& dia)
{
    // A read-only date (invoiced manifest, view mode) is not changed through the picker either.
    if (!dia.isValid() || !editing() || DBDateEdit1->dataReadOnly())
        return;
    fld("DATA").setAsDateTime(QDateTime(dia, QTime::currentTime()));
}

void TF_Romaneio_Detalhe::arrangeOrderColumns()
{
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
    const QString depois = v_obriga_inf_horario_recebimento == 1 ? QStringLiteral("DESCRICAO_REENTREGA")
                                                                 : QStringLiteral("CODIGO_REPRESENTANTE");
    auto pos = std::find_if(resto.begin(), resto.end(), [&](const ui::GridColumn& c) { return c.fieldName == depois; });
    resto.insert(pos == resto.end() ? pos : pos + 1, blocoMovido.begin(), blocoMovido.end());
    grdCarga->clearColumns();
    for (const ui::GridColumn& c : resto)
        grdCarga->addColumn(c.fieldName) = c;
    grdCarga->columnsChanged();
}

void TF_Romaneio_Detalhe::DBCheckBox1Click()
{
    const bool exportacao = DBCheckBox1->isChecked();
    DBDateEdit3->setEnabled(exportacao);
    DBEditEmbarcacao->setEnabled(exportacao);
    Edt_HoraSaidaSimples->setEnabled(exportacao);
    // The vessel edit is white only while it can be typed in; the remittance time looks
    // like the remittance date beside it.
    {
        QPalette pal = DBEditEmbarcacao->palette();
        const QColor fundo = exportacao ? QColor(Qt::white) : palette().color(QPalette::Button);
        for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(grupo, QPalette::Base, fundo);
        DBEditEmbarcacao->setPalette(pal);
        QPalette hora = Edt_HoraSaidaSimples->palette();
        for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            hora.setColor(grupo, QPalette::Base, DBDateEdit3->palette().color(grupo, QPalette::Base));
        Edt_HoraSaidaSimples->setPalette(hora);
    }
    lista_->LiberadoNew = releaseTicked() ? 1 : 0;
}

bool TF_Romaneio_Detalhe::releaseTicked() const
{
    // Read from the bound column: the box may still be repainting its new state.
    db::Field* f = row().active() ? row().findField(DBCheckBox2->fieldName()) : nullptr;
    return f && f->asFloat() == 1;
}

void TF_Romaneio_Detalhe::FormClose(ui::CloseAction& action)
{
    TF_DetailGrid2::FormClose(action);
    // A close cancelled at the unsaved-changes question leaves the form open as laid out.
    if (action != ui::CloseAction::None)
        restaurarTopComponentes();
}

void TF_Romaneio_Detalhe::B_NovoClick()
{
    TF_DetailGrid2::B_NovoClick();
    applyFreteLetra();
}

void TF_Romaneio_Detalhe::FormKeyPress(QChar& key)
{
    TF_DetailGrid2::FormKeyPress(key);
    if (key != QLatin1Char('\r'))
        return;
    // Enter also leaves the two memos; a grid keeps it for its columns.
    for (QWidget* w = activeControl(); w && w != this; w = w->parentWidget())
        if (qobject_cast<ui::DataGrid*>(w))
            return;
    key = QChar();
    selectNextControl();
}

void TF_Romaneio_Detalhe::B_GravaClick()
{
    TF_DetailGrid2::B_GravaClick();
}

void TF_Romaneio_Detalhe::LBLMotivoClick()
{
    ui::FormPtr<TF_VisualizaMotivoCancelamentoPedido> f(
        ui::Form::create<TF_VisualizaMotivoCancelamentoPedido>(this));
    f->ShowMotivo(QStringLiteral("Motivo: ") + fld("MOTIVO_CANCELAMENTO").asString());
}

QWidget* TF_Romaneio_Detalhe::controlNamed(const QString& name) const
{
    return findChild<QWidget*>(name);
}

void TF_Romaneio_Detalhe::fillSaveContext(RomaneioSaveContext& ctx)
{
    ctx.releaseCaption = DBCheckBox2->text();
    ctx.pedidoCteVisible = !edtPedidoCTe->isHidden();
    ctx.transportadoraEditText = DBEdit2->text();
    ctx.focus = [this](const QString& name) {
        QWidget* w = controlNamed(name);
        if (w && w->isEnabled() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus(Qt::OtherFocusReason);
    };
}

} // namespace korva::manifests
