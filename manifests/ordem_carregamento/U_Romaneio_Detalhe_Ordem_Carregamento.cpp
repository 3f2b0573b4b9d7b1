/*
 * Lets the user type the loading position of each order of a manifest and saves it row by row.
 * abreOrdemCarregamento creates the form, hands it the context and shows it; FormShow then stores
 * the displayed positions and opens the list. Posting a row writes it to the database, looks for
 * another order on the same position and, if the user agrees, reorganises the rest and reloads.
 * Closing posts a pending edit first and may be refused over a repeated position. The last clicked
 * column title is kept for the report's sort order.
 */
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "core/shared_routines.h"
#include "manifests/ordem_carregamento/ordem_carregamento_rules.h"
#include "manifests/ordem_carregamento/ordem_carregamento_sql.h"
#include "platform/report/report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>

namespace korva::manifests {

TF_Romaneio_Detalhe_Ordem_Carregamento* F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;

namespace {
const char* const kOrdem = "ORDEM_CARREGAMENTO";
} // namespace

TF_Romaneio_Detalhe_Ordem_Carregamento::TF_Romaneio_Detalhe_Ordem_Carregamento(QWidget* parent)
    : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe_Ordem_Carregamento"));
    setWindowTitle(QStringLiteral("Detalhes Ordem Carregamento"));
    resize(1150, 560);
    const QString hint = QStringLiteral("Imprime relatório de conferência");
    B_Visualiza = framework::addToolButton(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"), hint);
    B_Print = framework::addToolButton(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"), hint);

    Q_Pedido_Romaneio = new db::Query(this);
    Q_Pedido_Romaneio->setObjectName(QStringLiteral("Q_Pedido_Romaneio"));
    Q_Pedido_Romaneio->setSql(ordem::pedidoRomaneioSql());
    // A post changes just the cached row; Q_Pedido_RomaneioAfterPost sends it to the database
    // through the statements in upd_, which the form owns.
    Q_Pedido_Romaneio->setCachedUpdates(true);
    upd_ = std::make_unique<db::UpdateSql>(ordem::updPedidoRomaneio());
    Q_Pedido_Romaneio->setUpdateObject(upd_.get());
    Q_Pedido_Romaneio->afterOpen = [](db::Query& q) {
        q.fieldByName(QStringLiteral("VALOR_TOTAL")).displayFormat = QStringLiteral("#,##0.00");
        q.fieldByName(QStringLiteral("VALOR_TOTAL_FATURAR")).displayFormat = QStringLiteral("#,##0.00");
        q.fieldByName(QString::fromLatin1(kOrdem)).displayFormat = QStringLiteral("#,##0.000");
        q.fieldByName(QStringLiteral("PESO_BRUTO")).displayFormat = QStringLiteral("###,##0.00");
    };
    // The list never grows: a row inserted in the grid is dropped at once.
    Q_Pedido_Romaneio->afterInsert = [](db::Query& q) { q.cancel(); };
    Q_Pedido_Romaneio->afterPost = [this](db::Query&) { Q_Pedido_RomaneioAfterPost(); };

    Q_Relatorio = new db::Query(this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setSql(ordem::relatorioSql());

    cxgOrdemCarregamento = new ui::DataGrid(this);
    cxgOrdemCarregamento->setObjectName(QStringLiteral("cxgOrdemCarregamento"));
    cxgOrdemCarregamento->setQuery(Q_Pedido_Romaneio);
    // The position must stay column 0: FormShow sets its caption, width and read-only state by
    // that index, and a click on a row moves there.
    auto& posicao = cxgOrdemCarregamento->addColumn(QString::fromLatin1(kOrdem), QStringLiteral("Ordem Embarque"), 65);
    posicao.readOnly = false;
    posicao.postOnEdit = false;   // saved when the row is left or the form closes
    for (const auto& [campo, caption, largura] :
         {std::tuple{"NUMERO_PEDIDO", "Pedido", 79}, std::tuple{"CODIGO_CLIENTE", "Cliente", 92},
          std::tuple{"NOME_FANTAZIA", "Fantasia", 225}, std::tuple{"RAZAO_SOCIAL", "Razão Social", 223},
          std::tuple{"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 111}, std::tuple{"ENDERECO", "Endereço ", 223},
          std::tuple{"BAIRRO", "Bairro", 146}, std::tuple{"PESO_BRUTO", "Peso Bruto", 128},
          std::tuple{"CIDADE", "Cidade", 139}, std::tuple{"VALOR_TOTAL", "Valor Total", 123},
          std::tuple{"VALOR_TOTAL_FATURAR", "Total a Faturar", 90},
          std::tuple{"HORARIO_RECEBIMENTO", "Horário Recebimento", 349}})
        cxgOrdemCarregamento->addColumn(QString::fromLatin1(campo), QString::fromUtf8(caption), largura);
    auto& peso = cxgOrdemCarregamento->column(cxgOrdemCarregamento->columnIndex(QStringLiteral("PESO_BRUTO")));
    peso.footerSum = true;
    peso.footerFormat = QStringLiteral("###,##0.00");
    cxgOrdemCarregamento->columnsChanged();
    cxgOrdemCarregamento->setFooterVisible(true);
    cxgOrdemCarregamento->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    body()->addWidget(cxgOrdemCarregamento, 1);

    // A click on any cell goes to that row's position, so typing edits it.
    connect(cxgOrdemCarregamento, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        cxgOrdemCarregamento->setCurrentIndex(cxgOrdemCarregamento->model()->index(i.row(), 0));
    });
    // Remembered for B_PrintClick, which passes the field name on when it picks the sort order of
    // the report.
    connect(cxgOrdemCarregamento, &ui::DataGrid::titleClicked, this,
            [this](int col) { vNomeCampoOrdenacao = cxgOrdemCarregamento->column(col).fieldName; });
    ui::onClick(B_Visualiza, [this] { B_PrintClick(false); });
    ui::onClick(B_Print, [this] { B_PrintClick(true); });
}

TF_Romaneio_Detalhe_Ordem_Carregamento::~TF_Romaneio_Detalhe_Ordem_Carregamento()
{
    // The pointer is cleared here so that abreOrdemCarregamento does not free a form already
    // destroyed; the comparison leaves the pointer to another instance alone.
    if (F_Romaneio_Detalhe_Ordem_Carregamento == this)
        F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::FormShow()
{
    TF_Single_Form::FormShow();
    // A column clicked during an earlier showing no longer affects the report.
    vNomeCampoOrdenacao.clear();
    // A context without a routing check counts as not routed, so its positions can be edited.
    const bool roteirizado = contexto.roteirizado && contexto.roteirizado();
    // While this is set, a post is still saved but asks nothing about duplicates. The guard resets
    // it even when a query raises; otherwise later edits would skip the question.
    InicializandoForm = true;
    auto fim = qScopeGuard([this] { InicializandoForm = false; });
    // The shown positions are written to the orders (a routed manifest's stay as they are).
    if (!roteirizado)
        ordem::gravaOrdemExibida(contexto.numeroRomaneio);
    // Opened after the positions were stored, so the list reads back what the orders now hold.
    // Closing first makes a repeated showing read afresh with the new parameters.
    Q_Pedido_Romaneio->close();
    Q_Pedido_Romaneio->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(contexto.numeroRomaneio));
    // An unset switch goes in as null, which is distinct from 0.
    Q_Pedido_Romaneio->paramByName(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO"))
        .setValue(contexto.ordemCarregamentoRomaneio ? db::Value(*contexto.ordemCarregamentoRomaneio) : db::Value());
    Q_Pedido_Romaneio->open();
    Q_Pedido_Romaneio->first();

    auto& posicao = cxgOrdemCarregamento->column(0);
    posicao.readOnly = roteirizado;
    posicao.background = roteirizado ? palette().color(QPalette::Base) : QColor(255, 255, 225);
    const ordem::ColunaOrdem c = ordem::colunaOrdem(contexto.ordemCarregamentoRomaneio);
    posicao.caption = c.caption;
    posicao.width = c.largura;
    posicionaHorario();
}

// "Horário Recebimento" follows "Setor Entrega" where the receiving time matters, else "Total a Faturar".
void TF_Romaneio_Detalhe_Ordem_Carregamento::posicionaHorario()
{
    ui::DataGrid* g = cxgOrdemCarregamento;
    std::vector<ui::GridColumn> cols;
    ui::GridColumn horario;
    // The receiving-time column is taken out into horario while the others keep their order;
    // emplace_back runs for those others alone, so no empty slot is left behind.
    for (int i = 0; i < g->columnCount(); ++i)
        (g->column(i).fieldName == QLatin1String("HORARIO_RECEBIMENTO") ? horario : cols.emplace_back()) = g->column(i);
    const QString depois = contexto.obrigaHorarioRecebimento ? QStringLiteral("DESCRICAO_SETOR_ENTREGA")
                                                             : QStringLiteral("VALOR_TOTAL_FATURAR");
    auto pos = std::find_if(cols.begin(), cols.end(), [&](const ui::GridColumn& c) { return c.fieldName == depois; });
    // If the anchor column is absent, the column goes to the end. Otherwise it lands right after
    // it: with the receiving time required the order is "Setor Entrega", "Horário Recebimento",
    // "Endereço".
    cols.insert(pos == cols.end() ? pos : pos + 1, horario);
    g->setColumns(cols);
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::Q_Pedido_RomaneioAfterPost()
{
    db::Query& q = *Q_Pedido_Romaneio;
    // The row is stored before the duplicate question, so answering No keeps the typed position
    // and leaves two orders sharing it. commitUpdates then clears the cache, so the same change is
    // not sent again.
    q.applyUpdates();
    q.commitUpdates();
    if (InicializandoForm)
        return;
    const qint64 pedido = q.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt();
    const db::Value posicao = q.fieldByName(QString::fromLatin1(kOrdem)).value();
    // The order's own key goes along with the position, as its row is already stored there. Null
    // means that no other order was found.
    const db::Value outro = ordem::pedidoNaMesmaOrdem(contexto.numeroRomaneio, pedido, posicao);
    if (outro.isNull())
        return;
    if (ui::message(ordem::perguntaOrdemDuplicada(outro.toString()), QStringLiteral("Confirmação"),
                    ui::MsgKind::Confirmation, {ui::Yes, ui::No})
        != ui::Yes)
        return;
    // This works on the database and not on the open list, so the query is closed and reopened to
    // show the positions that moved.
    ordem::reorganizaOrdem(posicao, contexto.numeroRomaneio, pedido);
    q.close();
    q.open();
    ui::message(QStringLiteral("Pedidos reorganizados !"), QStringLiteral("Informação"), ui::MsgKind::Information,
                {ui::Ok});
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::FormClose(ui::CloseAction& action)
{
    // The base class runs first, so that a refusal below has the last word on the action and keeps
    // the form open.
    TF_Single_Form::FormClose(action);
    if (!fechamentoPermitido())
        action = ui::CloseAction::None;
}

// A meat-industry company may not leave two orders on one position (0 and empty excepted).
bool TF_Romaneio_Detalhe_Ordem_Carregamento::fechamentoPermitido()
{
    db::Query& q = *Q_Pedido_Romaneio;
    if (!q.active())
        return true;
    // The position column does not post while being edited, so a value just typed may still be
    // pending. Posting runs Q_Pedido_RomaneioAfterPost with its question and possible reload, so
    // it must come before the positions are read. It happens for every company, as the
    // business-line test comes later.
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
        q.post();
    if (q.isEmpty() || core::RetornaRamoAtividade(double(contexto.empresa)) != QLatin1String("FRIG"))
        return true;
    const int col = q.fieldByName(QString::fromLatin1(kOrdem)).index();
    std::vector<std::optional<double>> ordens;
    // valueAt reads by row number, so the grid's current row is not moved. Empty positions are
    // passed on as nullopt instead of 0. Example: 1, 2, 2 and two empty ones report 2 as repeated.
    for (int r = 0; r < q.recordCount(); ++r) {
        const db::Value v = q.valueAt(r, col);
        ordens.push_back(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
    }
    const auto repetida = ordem::ordemRepetida(ordens);
    if (!repetida)
        return true;
    ui::message(ordem::avisoOrdemRepetida(*repetida), QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning,
                {ui::Ok});
    return false;
}

void abreOrdemCarregamento(QWidget* owner, const OrdemCarregamentoContexto& contexto)
{
    F_Romaneio_Detalhe_Ordem_Carregamento = ui::Form::create<TF_Romaneio_Detalhe_Ordem_Carregamento>(owner);
    // Set up before the form is shown, so that it is freed when showModal returns and also when it
    // raises. The pointer is tested because the destructor may have cleared it meanwhile.
    auto libera = qScopeGuard([] {
        if (F_Romaneio_Detalhe_Ordem_Carregamento) {
            F_Romaneio_Detalhe_Ordem_Carregamento->free();
            F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;
        }
    });
    // Must precede showModal, since FormShow reads the manifest number, the routing check and the
    // column settings from it.
    F_Romaneio_Detalhe_Ordem_Carregamento->contexto = contexto;
    F_Romaneio_Detalhe_Ordem_Carregamento->showModal();
}

} // namespace korva::manifests
