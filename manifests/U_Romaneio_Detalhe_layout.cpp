// Layout of the manifest detail: the header strip, the page "Geral" with the seal block,
// the page "Carga" with the orders and totals, and the wiring of the controls.
#include "manifests/U_Romaneio_Detalhe.h"
#include "core/framework/pesquisa_campo.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "manifests/romaneio_peso.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korva::manifests {

using framework::busca;

namespace {

// Builds a row that has no parent yet, so the caller must hand it to another layout or to a
// widget, which then takes ownership. The controls keep the parent they were created with until
// that happens. With stretch set, an empty expanding item follows the last control and the row
// packs to the left. Without it, the controls share the whole width, which suits rows that end in
// a long name field.
QHBoxLayout* hrow(std::initializer_list<QWidget*> ws, bool stretch = false)
{
    auto* l = new QHBoxLayout;
    l->setSpacing(6);
    for (QWidget* w : ws)
        l->addWidget(w);
    if (stretch)
        l->addStretch(1);
    return l;
}

// Wraps an hrow in a widget of its own, for rows that must be shown or hidden as a unit or given a
// size policy, neither of which a bare layout allows. The row is always built with the trailing
// stretch, so its controls stay at the left.
QWidget* hbox(QWidget* parent, std::initializer_list<QWidget*> ws)
{
    auto* w = new QWidget(parent);
    auto* l = hrow(ws, true);
    // Without this the wrapper would add the style's default margins and sit out of line with rows
    // whose field is placed in the form directly.
    l->setContentsMargins(0, 0, 0, 0);
    w->setLayout(l);
    // The controls arrive as children of the caller's panel and must end up as children of w, so
    // that hiding or disabling w acts on all of them together.
    for (QWidget* c : ws)
        c->setParent(w);
    // Fixed vertically, so spare height in the form is not given to this row.
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return w;
}


// Hours and minutes on a 24-hour clock, without spin arrows to fit the narrow width. No data
// source is passed in, so unlike the ui::dataEdit fields this edit does not follow the current row
// by itself; its time has to be set and read explicitly.
QTimeEdit* timeEdit(QWidget* parent, const QString& name)
{
    auto* e = new QTimeEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setFixedWidth(50);
    return e;
}

// Makes a label owned by its parent. The object name is set only when one is given; plain captions
// that no code looks up are left unnamed.
QLabel* label(const QString& caption, QWidget* parent, const QString& name = QString())
{
    auto* l = new QLabel(caption, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace

// Header strip: number, dates and times, export and transshipment boxes, the release box
// and the cancellation group. Hidden times leave their room to the controls on their right.
void TF_Romaneio_Detalhe::buildHeader()
{
    ui::DataSource* ds = ds_;
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Starts empty and is not bound to ds, so the manifest number appears only once code sets the
    // text.
    DBText3 = label(QString(), Panel1, QStringLiteral("DBText3"));
    DBText3->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    DBText3->setMinimumWidth(70);
    // Unlike the two departure dates below, this one is not switched to dateOnly here and has no
    // time edit beside it.
    DBDateEdit1 = ui::dataEdit(Panel1, QStringLiteral("DBDateEdit1"), ds, QStringLiteral("DATA"), 150);
    DBDateEdit1Calendario = new QToolButton(Panel1);
    DBDateEdit1Calendario->setObjectName(QStringLiteral("DBDateEdit1Calendario"));
    DBDateEdit1Calendario->setText(QStringLiteral("▾"));
    // Keeps the button out of the tab order and leaves the keyboard focus where it was when the
    // button is clicked, so opening the calendar does not count as leaving the date field.
    DBDateEdit1Calendario->setFocusPolicy(Qt::NoFocus);
    LabelCarregamento = label(QStringLiteral("Carregamento"), Panel1, QStringLiteral("LabelCarregamento"));
    DBEditCarregamento = ui::dataEdit(Panel1, QStringLiteral("DBEditCarregamento"), ds, QStringLiteral("CARREGAMENTO"), 90);

    DBDateEdit2 = ui::dataEdit(Panel1, QStringLiteral("DBDateEdit2"), ds, QStringLiteral("DATA_SAIDA"), 90);
    Edt_HoraSaida = timeEdit(Panel1, QStringLiteral("Edt_HoraSaida"));
    LabelDataRemessa = label(QStringLiteral("Data Saída (Simples Remessa)"), Panel1, QStringLiteral("LabelDataRemessa"));
    LabelDataRemessa->setWordWrap(true);   // two lines in its narrow place, the caption unchanged
    LabelDataRemessa->setFixedWidth(150);
    DBDateEdit3 = ui::dataEdit(Panel1, QStringLiteral("DBDateEdit3"), ds, QStringLiteral("DATA_REMESSA"), 90);
    // Both keep no time of day; the time is in the edit beside each.
    DBDateEdit2->dateOnly = true;
    DBDateEdit3->dateOnly = true;
    Edt_HoraSaidaSimples = timeEdit(Panel1, QStringLiteral("Edt_HoraSaidaSimples"));

    DBCheckBox1 = new ui::DBCheckBox(QStringLiteral("Exportação"), Panel1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->bind(ds, QStringLiteral("EXPORTACAO"));
    chk_Transbordo = new ui::DBCheckBox(QStringLiteral("Transbordo de Carga"), Panel1);
    chk_Transbordo->setObjectName(QStringLiteral("chk_Transbordo"));
    chk_Transbordo->bind(ds, QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"));

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(4, 0, 4, 0);
    DBCheckBox2 = new ui::DBCheckBox(QStringLiteral("Liberar para o Faturamento"), Panel2);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox2->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    DBCheckBox2->bind(ds, QStringLiteral("LIBERADO"));
    p2->addWidget(DBCheckBox2);
    // Takes the rest of the panel's width, which holds the release box at the left edge.
    p2->addStretch(1);

    GBX_CancelamentoRomaneio = new QGroupBox(QStringLiteral("Situação"), Panel1);
    GBX_CancelamentoRomaneio->setObjectName(QStringLiteral("GBX_CancelamentoRomaneio"));
    GBX_CancelamentoRomaneio->setMinimumWidth(330);
    // Fixed horizontally, with the minimum of 330 above: the group keeps its own width when the
    // window widens, and the stretch at the end of the dates row absorbs the difference.
    GBX_CancelamentoRomaneio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* gc = new QGridLayout(GBX_CancelamentoRomaneio);
    gc->setContentsMargins(6, 2, 6, 2);
    LBL_Situacao = label(QString(), GBX_CancelamentoRomaneio, QStringLiteral("LBL_Situacao"));
    LBL_Situacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LBL_Usuario = label(QString(), GBX_CancelamentoRomaneio, QStringLiteral("LBL_Usuario"));
    LBL_Data = label(QString(), GBX_CancelamentoRomaneio, QStringLiteral("LBL_Data"));
    // The anchor makes the label clickable. With QLabel's default settings a click emits
    // linkActivated instead of opening anything, so showing the reason depends on a handler for
    // that signal; the "#" target itself has no use.
    LBLMotivo = label(QStringLiteral("<a href=\"#\">Motivo do Cancelamento</a>"), GBX_CancelamentoRomaneio,
                      QStringLiteral("LBLMotivo"));
    LBLMotivo->setToolTip(QStringLiteral("Ver Motivo do Cancelamento"));
    // Three columns over two rows: the status with the reason link below it, then the captions,
    // then the values. The user and date values start empty and are unbound, so they must be
    // filled whenever the shown manifest changes.
    gc->addWidget(LBL_Situacao, 0, 0);
    gc->addWidget(label(QStringLiteral("Usuário"), GBX_CancelamentoRomaneio), 0, 1);
    gc->addWidget(LBL_Usuario, 0, 2);
    gc->addWidget(LBLMotivo, 1, 0);
    gc->addWidget(label(QStringLiteral("Data"), GBX_CancelamentoRomaneio), 1, 1);
    gc->addWidget(LBL_Data, 1, 2);

    // Left: three rows of fields; right of the dates: the cancellation group.
    auto* linhas = new QVBoxLayout;
    linhas->setContentsMargins(6, 4, 6, 2);
    linhas->setSpacing(3);
    linhas->addLayout(hrow({label(QStringLiteral("Número"), Panel1), DBText3, label(QStringLiteral("Data"), Panel1),
                            DBDateEdit1, DBDateEdit1Calendario, LabelCarregamento, DBEditCarregamento},
                           true));
    // Built without hrow's stretch, because the cancellation group has to follow the last time
    // edit directly. The stretch is added after the group; with it in front, the group would be
    // pushed to the right edge.
    auto* datas = hrow({label(QStringLiteral("Data Saída"), Panel1), DBDateEdit2, Edt_HoraSaida, LabelDataRemessa,
                        DBDateEdit3, Edt_HoraSaidaSimples});
    datas->addWidget(GBX_CancelamentoRomaneio);
    datas->addStretch(1);
    linhas->addLayout(datas);
    linhas->addLayout(hrow({DBCheckBox1, chk_Transbordo}, true));
    linhas->addWidget(Panel2);
    // The layouts in linhas had no parent widget until now. Installing the outermost one on Panel1
    // places the nested rows and their controls there in one step.
    Panel1->setLayout(linhas);
    body()->addWidget(Panel1);
}

// Fills the first page from top to bottom; the order of the addRow calls is the order on screen.
// Most rows follow one pattern: an edit for the stored code, its search button, and a second edit
// bound to the descriptive column of the same row. The descriptive edits are not kept in members,
// so other code can reach them only by object name.
void TF_Romaneio_Detalhe::buildGeral()
{
    ui::DataSource* ds = ds_;
    QWidget* t = TabSheet1;
    auto* geral = new QFormLayout(t);
    geral->setVerticalSpacing(3);
    DBEdit2 = ui::dataEdit(t, QStringLiteral("DBEdit2"), ds, QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), 80);
    geral->addRow(QStringLiteral("Transportadora"),
                  hrow({DBEdit2, busca(t, "b_transportadora"), ui::dataEdit(t, QStringLiteral("DBText_Transportadora"), ds,
                                              QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"), 0, true)}));
    // Each caption is paired with the value held in TIPO_TRANSPORTE: "Próprio" goes with PR and
    // "Terceiros" with TE. A caption can be reworded freely, but the second string of a pair must
    // match what the rows contain.
    radio_transporte = new ui::FieldRadio(QStringLiteral("radio_transporte"), QStringLiteral("Transporte"),
                                          {{QStringLiteral("Próprio"), QStringLiteral("PR")},
                                           {QStringLiteral("Terceiros"), QStringLiteral("TE")}},
                                          t);
    radio_transporte->bind(ds, QStringLiteral("TIPO_TRANSPORTE"));
    radio_transporte->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    geral->addRow(radio_transporte);
    DBEdit4 = ui::dataEdit(t, QStringLiteral("DBEdit4"), ds, QStringLiteral("CODIGO_VEICULO"), 80);
    geral->addRow(QStringLiteral("Veículo"),
                  hrow({DBEdit4, busca(t, "b_veiculo"), ui::dataEdit(t, QStringLiteral("DBText_Veiculo"), ds, QStringLiteral("VEICULO_DESCRICAO"),
                                              0, true)}));
    DBEdit1 = ui::dataEdit(t, QStringLiteral("DBEdit1"), ds, QStringLiteral("PLACA_VEICULO"), 90);
    cmbUF = new ui::DBLookupCombo(t);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    // Only the field is bound here. The list of choices for this combo, and for the freight mode
    // and operation type combos below, is not filled in this method and has to be supplied
    // separately.
    cmbUF->bind(ds, QStringLiteral("UF_PLACA"));
    geral->addRow(QStringLiteral("Placa Veículo / UF"),
                  hrow({DBEdit1, cmbUF, label(QStringLiteral("Placa 1a Carreta"), t),
                        ui::dataEdit(t, QStringLiteral("DBEdit_Carreta1"), ds, QStringLiteral("PLACA_CARRETA"), 90),
                        label(QStringLiteral("Placa 2a Carreta"), t),
                        ui::dataEdit(t, QStringLiteral("DBEdit_Carreta2"), ds, QStringLiteral("PLACA_CARRETA2"), 90)}));
    DBEdit5 = ui::dataEdit(t, QStringLiteral("DBEdit5"), ds, QStringLiteral("CODIGO_MOTORISTA"), 80);
    geral->addRow(QStringLiteral("Motorista"),
                  hrow({DBEdit5, busca(t, "b_motorista"), ui::dataEdit(t, QStringLiteral("DBText_Motorista"), ds, QStringLiteral("MOTORISTA_NOME"),
                                              0, true)}));
    DBEdit6 = ui::dataEdit(t, QStringLiteral("DBEdit6"), ds, QStringLiteral("CODIGO_ENTREGADOR"), 80);
    geral->addRow(QStringLiteral("Entregador 1"),
                  hrow({DBEdit6, busca(t, "b_entregador"), ui::dataEdit(t, QStringLiteral("DBText_Entregador"), ds, QStringLiteral("ENTREGADOR_NOME"),
                                              0, true)}));
    DBE_Entregador2 = ui::dataEdit(t, QStringLiteral("DBE_Entregador2"), ds, QStringLiteral("CODIGO_ENTREGADOR2"), 80);
    geral->addRow(QStringLiteral("Entregador 2"),
                  hrow({DBE_Entregador2, busca(t, "b_entregador2"), ui::dataEdit(t, QStringLiteral("DBText_Entregador2"), ds,
                                                      QStringLiteral("ENTREGADOR_NOME2"), 0, true)}));
    DBEdit8 = ui::dataEdit(t, QStringLiteral("DBEdit8"), ds, QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"), 80);
    geral->addRow(QStringLiteral("Romaneio Mestre"),
                  hrow({DBEdit8, busca(t, "b_romaneio_mestre"),
                        ui::dataEdit(t, QStringLiteral("DBText_Mestre"), ds, QStringLiteral("DESCRICAO_ROMANEIO_MESTRE"), 0,
                                     true)}));
    // No name field follows the search button, so the stretch is needed to keep the edit and the
    // button together at the left.
    geral->addRow(QStringLiteral("Pesagem"),
                  hrow({ui::dataEdit(t, QStringLiteral("DBEdit13"), ds, QStringLiteral("ID_PESAGEM"), 80),
                        busca(t, "btn_pesagem")},
                       true));
    edtPedidoCTe = ui::dataEdit(t, QStringLiteral("edtPedidoCTe"), ds, QStringLiteral("ID_CTE_PEDIDO"), 80);
    // Created as a named member instead of passing plain text to addRow, so the caption can be
    // shown, hidden or reworded along with its field. The seal and operation type captions are
    // made the same way.
    LabelPedidoCTe = label(QStringLiteral("Pedido CT-e"), t, QStringLiteral("LabelPedidoCTe"));
    geral->addRow(LabelPedidoCTe, hrow({edtPedidoCTe, busca(t, "btnPesquisaPedidoCTe")}, true));
    showPedidoCTe(false);   // only carriers that issue freight bills ask for it
    LabelLacre = label(QStringLiteral("Lacre"), t, QStringLiteral("LabelLacre"));
    DBEdit9 = ui::dataEdit(t, QStringLiteral("DBEdit9"), ds, QStringLiteral("NUMERO_LACRE"), 160);
    geral->addRow(LabelLacre, DBEdit9);
    dblkModalidadeFrete = new ui::DBLookupCombo(t);
    dblkModalidadeFrete->setObjectName(QStringLiteral("dblkModalidadeFrete"));
    dblkModalidadeFrete->bind(ds, QStringLiteral("CODIGO_MODALIDADE_FRETE"));
    geral->addRow(QStringLiteral("Modalidade Frete"), dblkModalidadeFrete);
    LabelTipoOperacao = label(QStringLiteral("Tipo Operação"), t, QStringLiteral("LabelTipoOperacao"));
    cmbTipoOperacaoTransportadora = new ui::DBLookupCombo(t);
    cmbTipoOperacaoTransportadora->setObjectName(QStringLiteral("cmbTipoOperacaoTransportadora"));
    cmbTipoOperacaoTransportadora->bind(ds, QStringLiteral("ID_TIPO_OPERACAO_TRANSP"));
    geral->addRow(LabelTipoOperacao, cmbTipoOperacaoTransportadora);
    // Adds its whole block as a single row of geral, so the place of this call decides where the
    // block appears: after the operation type and before the weights panel.
    buildSealBlock(geral);

    Panel5 = new QFrame(t);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* p5 = new QHBoxLayout(Panel5);
    // Both weights are plain labels, empty and unbound; they show nothing until code writes the
    // figures into them. Recalculated weights therefore need an explicit refresh.
    LBL_PesoBruto = label(QString(), Panel5, QStringLiteral("LBL_PesoBruto"));
    LBL_PesoBalancao = label(QString(), Panel5, QStringLiteral("LBL_PesoBalancao"));
    p5->addWidget(label(QStringLiteral("Peso Bruto"), Panel5));
    p5->addWidget(LBL_PesoBruto);
    p5->addWidget(label(QStringLiteral("Peso Balanção"), Panel5));
    p5->addWidget(LBL_PesoBalancao);
    p5->addStretch(1);
    // A widget added without a caption spans the label and field columns of the form.
    geral->addRow(Panel5);
}

// Fiscal seal, vessel, sales region, the two notes and the dispatch place. Without the
// fiscal seal its row is hidden and the rows below it move up into its room.
void TF_Romaneio_Detalhe::buildSealBlock(QFormLayout* geral)
{
    ui::DataSource* ds = ds_;
    PanelSelo = new QWidget(TabSheet1);
    PanelSelo->setObjectName(QStringLiteral("PanelSelo"));
    QWidget* b = PanelSelo;
    // A form inside the form: its captions line up with one another, not with those of the outer
    // page. It is kept in a member so the fiscal seal row can be reached after construction.
    seloLayout_ = new QFormLayout(b);
    // No margins, and the same vertical spacing of 3 as the outer form, so the block reads as a
    // continuation of the rows above it.
    seloLayout_->setContentsMargins(0, 0, 0, 0);
    seloLayout_->setVerticalSpacing(3);
    // The number, digit and series share one wrapper widget, so the three edits and the inner
    // caption disappear together when it is hidden. The caption "Selo Fiscal" is a separate widget
    // in the label column and is not covered by hiding seloRow_ alone.
    seloRow_ = hbox(b, {ui::dataEdit(b, QStringLiteral("DBEditSeloNumero"), ds, QStringLiteral("SELO_FISCAL_NUMERO"), 120),
                        ui::dataEdit(b, QStringLiteral("DBEditSeloDigito"), ds, QStringLiteral("SELO_FISCAL_DIGITO"), 30),
                        label(QStringLiteral("Série"), b, QStringLiteral("LabelSerie")),
                        ui::dataEdit(b, QStringLiteral("DBEditSeloSerie"), ds, QStringLiteral("SELO_FISCAL_SERIE"), 60)});
    seloRow_->setObjectName(QStringLiteral("PanelSeloFiscal"));
    seloLayout_->addRow(label(QStringLiteral("Selo Fiscal"), b, QStringLiteral("LabelSeloFiscal")), seloRow_);
    DBEditEmbarcacao = ui::dataEdit(b, QStringLiteral("DBEditEmbarcacao"), ds, QStringLiteral("EMBARCACAO"), 200);
    seloLayout_->addRow(label(QStringLiteral("Embarcação"), b, QStringLiteral("LabelEmbarcacao")), DBEditEmbarcacao);
    DBEdit7 = ui::dataEdit(b, QStringLiteral("DBEdit7"), ds, QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), 80);
    seloLayout_->addRow(label(QStringLiteral("Região Venda"), b, QStringLiteral("LabelRegiao")),
                        hbox(b, {DBEdit7, busca(b, "b_regiao_venda"),
                                 ui::dataEdit(b, QStringLiteral("DBText_Regiao"), ds, QStringLiteral("NOME_REGIAO"), 300,
                                              true)}));
    // The sector's code is a column of the listed row; the stored column is its id.
    seloLayout_->addRow(label(QStringLiteral("Setor Entrega"), b, QStringLiteral("LabelSetorEntrega")),
                        hbox(b, {ui::dataEdit(b, QStringLiteral("edt_SetorEntrega"), ds,
                                              QStringLiteral("CODIGO_SETOR_ENTREGA"), 80),
                                 busca(b, "b_setor_entrega"),
                                 ui::dataEdit(b, QStringLiteral("DBText_SetorEntrega"), ds,
                                              QStringLiteral("DESCRICAO_SETOR_ENTREGA"), 300, true)}));
    // Both notes are built alike from object name, label name, caption and bound field. Only the
    // caption goes through fromUtf8, since it holds accented letters; read as Latin-1, the two
    // bytes of "ç" would show as two wrong characters. The names and fields are plain ASCII.
    for (auto [name, labelName, caption, field] :
         {std::tuple{"DBMemo1", "LabelObservacoes", "Observações", "OBSERVACOES"},
          std::tuple{"DBMemo2", "LabelObservacoesNota", "Observações Nota", "OBSERVACAO_NOTA_GERAL"}}) {
        auto* memo = new ui::DBMemo(b);
        memo->setObjectName(QString::fromLatin1(name));
        memo->bind(ds, QString::fromLatin1(field));
        // A fixed size keeps the block's height independent of how long the notes are.
        memo->setFixedSize(410, 44);
        seloLayout_->addRow(label(QString::fromUtf8(caption), b, QString::fromLatin1(labelName)), memo);
    }
    auto* expedicao = new QGroupBox(QStringLiteral("Expedição"), b);
    expedicao->setObjectName(QStringLiteral("GBExpedicao"));
    expedicao->setMinimumWidth(820);
    expedicao->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* ge = new QHBoxLayout(expedicao);
    ge->setContentsMargins(6, 2, 6, 2);
    // The group box already supplies the title, so the radio group gets an empty caption and,
    // below, a flat frame and no margins. Note the stored values: "Armazém" is A, so "Ambos" is
    // stored as M and not by its first letter.
    cxDBRGLocalExpedicao = new ui::FieldRadio(QStringLiteral("cxDBRGLocalExpedicao"), QString(),
                                              {{QStringLiteral("Local"), QStringLiteral("L")},
                                               {QStringLiteral("Armazém"), QStringLiteral("A")},
                                               {QStringLiteral("Ambos"), QStringLiteral("M")}},
                                              expedicao);
    cxDBRGLocalExpedicao->bind(ds, QStringLiteral("LOCAL_EXPEDICAO"));
    cxDBRGLocalExpedicao->setFlat(true);
    cxDBRGLocalExpedicao->layout()->setContentsMargins(0, 0, 0, 0);
    DBELocalExpedicao = ui::dataEdit(expedicao, QStringLiteral("DBELocalExpedicao"), ds,
                                     QStringLiteral("ID_ARMAZEM_EXPORTACAO"), 80);
    ge->addWidget(cxDBRGLocalExpedicao);
    ge->addWidget(DBELocalExpedicao);
    ge->addWidget(busca(expedicao, "B_Armazem"));
    ge->addWidget(ui::dataEdit(expedicao, QStringLiteral("DBText_Armazem"), ds, QStringLiteral("NOME_ARMAZEM"), 130, true));
    // Receives the row before its closing stretch, so whatever it adds stands right after the
    // warehouse name; called after the stretch, it would land at the far right.
    buildArquivo(ge);
    ge->addStretch(1);
    seloLayout_->addRow(expedicao);
    // The panel's height follows its size hint and takes no spare height. When the seal row is
    // hidden the hint shrinks, and the rows of the outer form below it move up as well.
    PanelSelo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    geral->addRow(PanelSelo);
}

// Load: the orders and the totals.
void TF_Romaneio_Detalhe::buildCarga()
{
    // Stacks the page from the top: button row, orders grid, whatever buildPedidos adds, then the
    // totals. The button row is shared by two builders, and the call order puts the assembly
    // button before anything from buildPedidos.
    auto* carga = new QVBoxLayout(TabSheet2);
    auto* botoes = new QHBoxLayout;
    buildMontagem(botoes);
    carga->addLayout(botoes);
    // Must exist before grdCarga->setQuery below. It gets no SQL and is not opened in this method,
    // so the grid starts without rows.
    Q_Pedido = new db::Query(this);
    Q_Pedido->setObjectName(QStringLiteral("Q_Pedido"));
    grdCarga = new ui::DataGrid(TabSheet2);
    grdCarga->setObjectName(QStringLiteral("grdCarga"));
    grdCarga->setQuery(Q_Pedido);
    // Each call gives the field name, the caption and the width, and the call order is the column
    // order. The field names must match columns of Q_Pedido's result.
    grdCarga->addColumn(QStringLiteral("MARCAR"), QStringLiteral("Remover"), 50);
    grdCarga->addColumn(QStringLiteral("LOCAL_EXPEDICAO"), QStringLiteral("Expedir"), 70);
    grdCarga->addColumn(QStringLiteral("ORDEM_CARREGAMENTO"), QStringLiteral("Ordem"), 70);
    grdCarga->addColumn(QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("Romaneio"), 70);
    grdCarga->addColumn(QStringLiteral("NUMERO_PEDIDO"), QStringLiteral("Pedido"), 80);
    grdCarga->addColumn(QStringLiteral("DESCRICAO_REENTREGA"), QStringLiteral("Reentrega"), 60);
    grdCarga->addColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ"), 120);
    grdCarga->addColumn(QStringLiteral("NOME_FANTAZIA"), QStringLiteral("Fantasia"), 160);
    grdCarga->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Cliente"), 220);
    grdCarga->addColumn(QStringLiteral("VALOR_PEDIDO"), QStringLiteral("Valor Total"), 90);
    grdCarga->addColumn(QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("Agente"), 60);
    grdCarga->addColumn(QStringLiteral("DESCRICAO_SETOR_ENTREGA"), QStringLiteral("Setor Entrega"), 120);
    grdCarga->addColumn(QStringLiteral("HORARIO_RECEBIMENTO"), QStringLiteral("Horário Recebimento"), 110);
    grdCarga->addColumn(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 140);
    // Part of the grid's column list but switched off for display through the column object that
    // addColumn returns.
    grdCarga->addColumn(QStringLiteral("REENTREGA_PEDIDO"), QString(), 0).visible = false;
    // The stretch factor of 1 gives the grid all spare height; the buttons and totals keep their
    // natural size.
    carga->addWidget(grdCarga, 1);
    // Comes after the grid has been created and placed, so anything it adds to carga lands between
    // the grid and the totals.
    buildPedidos(botoes, carga);
    auto* tot = new QGridLayout;
    // Places one total in three neighbouring cells: caption at c, value at c + 1, unit at c + 2.
    // Starting columns must therefore be 3 apart: total(1, 6, ...) fills columns 6, 7 and 8 of the
    // second row. Only the value label is named and returned, since it is the one whose text
    // changes.
    auto total = [&](int r, int c, const QString& caption, const QString& name, const QString& unit) {
        auto* l = label(QString(), TabSheet2, name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tot->addWidget(label(caption, TabSheet2), r, c);
        tot->addWidget(l, r, c + 1);
        tot->addWidget(label(unit, TabSheet2), r, c + 2);
        return l;
    };
    // Weights in kilograms go on row 0 and volumes in cubic metres on row 1, with matching
    // starting columns, so gross over volume, capacity and available room line up vertically. The
    // values stay blank until they are calculated.
    LBL_Bruto = total(0, 0, QStringLiteral("Bruto"), QStringLiteral("LBL_Bruto"), QStringLiteral("Kg"));
    LBL_Capacidade = total(0, 3, QStringLiteral("Capacidade"), QStringLiteral("LBL_Capacidade"), QStringLiteral("Kg"));
    LBL_Disponivel = total(0, 6, QStringLiteral("Disponível"), QStringLiteral("LBL_Disponivel"), QStringLiteral("Kg"));
    LBL_Volume = total(1, 0, QStringLiteral("Volume"), QStringLiteral("LBL_Volume"), QStringLiteral("m³"));
    LBL_CapacidadeM3 = total(1, 3, QStringLiteral("Capacidade"), QStringLiteral("LBL_CapacidadeM3"), QStringLiteral("m³"));
    LBL_DisponivelM3 = total(1, 6, QStringLiteral("Disponível"), QStringLiteral("LBL_DisponivelM3"), QStringLiteral("m³"));
    carga->addLayout(tot);

    // Both queries receive their SQL here but are not opened, so building the page runs neither.
    // They belong to this form and last as long as it does.
    Q_Peso = new db::Query(this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->setSql(romaneioPesoSql());
    Q_Pesagem = new db::Query(this);
    Q_Pesagem->setObjectName(QStringLiteral("Q_Pesagem"));
    Q_Pesagem->setSql(romaneioPesagemSql());
}

} // namespace korva::manifests
