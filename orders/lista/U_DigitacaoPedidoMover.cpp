/*
 * Shows the focused order of the list that opened the window and moves it to a company the user
 * picks. The order is not kept here: both the display and the confirmation read the list's
 * MainTable, so the list has to stay open on the same record from showing to confirming. Showing
 * the window fills the labels and loads the possible destinations for the order's company.
 * Confirming asks a question, runs one database block and then sets movido, by which the opener
 * can tell a move from a plain exit.
 */
#include "orders/lista/U_DigitacaoPedidoMover.h"
#include "core/framework/form_parts.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/cancelamento_rules.h"
#include "orders/lista/cancelamento_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QToolButton>

namespace korva::orders {

// The list is both the Qt parent, which deletes this window along with itself, and the source of
// the order, so it must not be null.
TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(TF_DigitacaoPedido* lista) : TF_Single_Form5(lista), lista_(lista)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoMover"));
    setWindowTitle(QStringLiteral("Mover Pedido"));
    resize(520, 300);
    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(sql::empresasDestino());
    B_Confirmar = framework::addToolButton(ToolBar1, QStringLiteral("B_Confirmar"), QStringLiteral("&Confirmar"),
                                           QStringLiteral("Confirmar a operação"));

    auto* origem = new QGroupBox(QStringLiteral("Pedido Origem"), this);
    origem->setObjectName(QStringLiteral("gbPedidoOrigem"));
    auto* campos = new QFormLayout(origem);
    // Adds one captioned row to the origin box and returns its value label. The rows appear in the
    // order of the calls below.
    auto rotulo = [&](const char* nome, const char* legenda) {
        auto* l = new QLabel(origem);
        l->setObjectName(QString::fromLatin1(nome));
        campos->addRow(QString::fromUtf8(legenda), l);
        return l;
    };
    lbEmpresa = rotulo("lbEmpresa", "Empresa");
    lbPedido = rotulo("lbPedido", "Pedido");
    lbAgente = rotulo("lbAgente", "Agente");
    lbCliente = rotulo("lbCliente", "Cliente");
    lbCategoria = rotulo("lbCategoria", "Categoria");
    lbTotalPedido = rotulo("lbTotalPedido", "Total Pedido");
    body()->addWidget(origem);
    auto* destino = new QFormLayout;
    ComboEmpresa = new ui::DBLookupCombo(this);
    ComboEmpresa->setObjectName(QStringLiteral("ComboEmpresa"));
    destino->addRow(QStringLiteral("Empresa Destino"), ComboEmpresa);
    body()->addLayout(destino);
    ui::onClick(B_Confirmar, [this] { B_ConfirmarClick(); });
}

void TF_DigitacaoPedidoMover::FormShow()
{
    TF_Single_Form5::FormShow();
    // Taking the exit button out and adding it again puts it after the confirm button created in
    // the constructor.
    ToolBar1->layout()->removeWidget(B_Sair);
    framework::addToolBarWidget(ToolBar1, B_Sair);
    MostraDadosPedido();
}

void TF_DigitacaoPedidoMover::MostraDadosPedido()
{
    // A reference to the list's own query, not a copy, so the labels show the record the list is
    // on at this moment. The helper par joins a code and a name: "12" and "Loja" become "12 -
    // Loja".
    db::Query& t = *lista_->MainTable;
    auto texto = [&t](const char* f) { return t.fieldByName(QString::fromLatin1(f)).asString(); };
    auto par = [&](const char* a, const char* b) { return texto(a) + QStringLiteral(" - ") + texto(b); };
    // The order's code is paired with the name on the current record of the list's company query.
    // With that query closed or empty, the name stays blank.
    const QString nomeEmpresa = lista_->Q_Empresa->active() && !lista_->Q_Empresa->isEmpty()
                                    ? lista_->Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()
                                    : QString();
    lbEmpresa->setText(texto("CODIGO_EMPRESA") + QStringLiteral(" - ") + nomeEmpresa);
    lbPedido->setText(texto("NUMERO_PEDIDO"));
    lbAgente->setText(par("CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE"));
    lbCliente->setText(par("CODIGO_ENTIDADE_CLIENTE", "NOME_FANTASIA_CLIENTE"));
    lbCategoria->setText(par("SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA"));
    // The locale is fixed, so 1234.5 shows as "1.234,50" whatever the workstation's settings.
    lbTotalPedido->setText(QLocale(QLocale::Portuguese, QLocale::Brazil)
                               .toString(t.fieldByName(QStringLiteral("VALOR_TOTAL_GRID")).asFloat(), 'f', 2));
    // Closed before the parameter changes, so that the destinations are read again for the company
    // of this order.
    Q_Empresa->close();
    Q_Empresa->paramByName(QStringLiteral("CODIGO_EMPRESA_ORIGEM"))
        .setValue(db::Value(t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt()));
    Q_Empresa->open();
    ComboEmpresa->setList(Q_Empresa, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("NOME"));
    // With no destination company, nothing is selected.
    ComboEmpresa->setCurrentIndex(ComboEmpresa->count() > 0 ? 0 : -1);
}

void TF_DigitacaoPedidoMover::B_ConfirmarClick()
{
    const db::Value destino = ComboEmpresa->keyValue();
    if (destino.isNull()) {
        ui::warning(rules::kSemEmpresaDestino);
        return;
    }
    db::Query& t = *lista_->MainTable;
    if (!ui::confirm(rules::perguntaMover(t.fieldByName(QStringLiteral("NUMERO_PEDIDO")).asString(),
                                         t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString(), destino.toString())))
        return;
    // The question shows the order's number, but the block works by SEQUENCIAL_PEDIDO. An
    // exception here skips the next two lines, so movido stays false and the window stays open.
    Q_Empresa->database().execBlock(sql::moverPedidoEmpresa(),
                    {{QStringLiteral("SEQUENCIAL_PEDIDO_ORIGEM"), t.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value()},
                     {QStringLiteral("CODIGO_EMPRESA_DESTINO"), destino}});
    movido = true;
    close();
}

} // namespace korva::orders
