// The order detail: its queries, the parts of its layout and their wiring (the parts are laid
// out in U_DigitacaoPedidoDetalhe_cabecalho.cpp and U_DigitacaoPedidoDetalhe_abas.cpp).
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "orders/detalhe/item_pedido_sql.h"
#include "orders/detalhe/pedido_credito_sql.h"
#include "core/framework/form_parts.h"
#include "platform/app_error.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;
// Lives outside the form, so its value outlasts a detail; the destructor does not reset it.
double CodigoIndiceTabelaPreco = 0;


TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(QWidget* parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoDetalhe"));
    setWindowTitle(QStringLiteral("Detalhe Pedido"));
    resize(1280, 780);
    B_Novo->setToolTip(QStringLiteral("Gravar e inserir um registro"));
    B_Grava->setToolTip(QStringLiteral("Gravar e fechar a tela"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    // This button closes the order, while B_Sair closes the window.
    B_FecharPedido = framework::addToolButton(ToolBar1, QStringLiteral("B_FecharPedido"), QStringLiteral("&Fechar"),
                                              QStringLiteral("Fechar Pedido"));

    // From here to Q_HistoricoReentrega the queries only receive their SQL and none is opened.
    // They are created ahead of the build steps so that those can bind widgets to them, and each
    // data source follows its query because it takes it in the constructor.
    Q_Item_Pedido = new db::Query(this);
    Q_Item_Pedido->setObjectName(QStringLiteral("Q_Item_Pedido"));
    Q_Item_Pedido->setSql(detalhe::sql::itensPedido());
    DSQ_Item_Pedido = new ui::DataSource(this, Q_Item_Pedido);
    DSQ_Item_Pedido->setObjectName(QStringLiteral("DSQ_Item_Pedido"));
    Q_Peso = new db::Query(this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->setSql(detalhe::sql::peso());
    Q_Cliente = new db::Query(this);
    Q_Cliente->setObjectName(QStringLiteral("Q_Cliente"));
    Q_Cliente->setSql(detalhe::sql::clientePedido());
    Q_ItemComissao = new db::Query(this);
    Q_ItemComissao->setObjectName(QStringLiteral("Q_ItemComissao"));
    Q_ItemComissao->setSql(detalhe::sql::itemComissao());
    Q_Abertura = new db::Query(this);
    Q_Abertura->setObjectName(QStringLiteral("Q_Abertura"));
    Q_Abertura->setSql(detalhe::sql::abertura());
    Q_LocalEntrega = new db::Query(this);
    Q_LocalEntrega->setObjectName(QStringLiteral("Q_LocalEntrega"));
    Q_LocalEntrega->setSql(detalhe::sql::localEntrega());
    DS_LocalEntrega = new ui::DataSource(this, Q_LocalEntrega);
    DS_LocalEntrega->setObjectName(QStringLiteral("DS_LocalEntrega"));
    Q_HistoricoReentrega = new db::Query(this);
    Q_HistoricoReentrega->setObjectName(QStringLiteral("Q_HistoricoReentrega"));
    Q_HistoricoReentrega->setSql(detalhe::sql::historicoReentrega());

    // The order of these steps matters: many widget pointers in the header have no initial value,
    // so a step may only touch what an earlier one has created.
    configuraItens();
    buildHeader();
    buildTabs();
    criaDistribuicao();
    buildObservacoes();
    ligaTermos();
    ligaAprovacoes();
    ligaPartes();
    criaFechamento();
    ligaEntrega();
    ligaOpcionais();
    ligaPrecos();
    // Connected after the build steps, so page changes made while the tabs are being filled do not
    // reach PageControl1Change. Qt does not support exceptions leaving a slot, hence the call
    // through ui::guarded.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { ui::guarded(this, [this] { PageControl1Change(); }); });
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe()
{
    // Null when no release list was made. Freeing it here happens while the detail is still whole,
    // before the base class destructors delete the remaining child widgets.
    if (F_LiberacaoPreco)
        F_LiberacaoPreco->free();
    // Clears the global only if it points to this form, so that destroying an older detail does
    // not unregister a newer one.
    if (F_DigitacaoPedidoDetalhe == this)
        F_DigitacaoPedidoDetalhe = nullptr;
}

TF_DigitacaoPedido& TF_DigitacaoPedidoDetalhe::lista() const
{
    // Turns a closed list into an AppError, so callers get a reference they need not test.
    if (!F_DigitacaoPedido)
        throw AppError(QStringLiteral("A lista de pedidos não está aberta."));
    return *F_DigitacaoPedido;
}

void TF_DigitacaoPedidoDetalhe::FormCreate()
{
    // These flags are reset before the base class's FormCreate, so whatever it triggers sees them
    // as false. Code that opens the detail for a manifest has to set them after FormCreate, since
    // an earlier value is overwritten here.
    FConsultaRomaneio = false;
    FEdicaoDoRomaneio = false;
    v_gerado_automatico_ordem_transferencia = false;
    TF_DetailGrid5::FormCreate();
    promocional_ate = especial_ate = financeiro_ate = 0;
    criaLiberacaoPreco();
}

} // namespace korva::orders
