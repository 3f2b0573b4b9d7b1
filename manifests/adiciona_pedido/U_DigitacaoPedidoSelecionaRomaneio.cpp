/*
 * Lets the user type or search for a manifest number and accepts it only if a query finds it under
 * the given filter and company. Search merely fills the edit; "&Ok" does the check and stores the
 * result. FormClose turns every other way out into a cancel, so the opener should read cancela
 * first and romaneio only when it is false.
 */
#include "manifests/adiciona_pedido/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/NumEdit.h"
#include "core/framework/form_parts.h"
#include "manifests/adiciona_pedido/adiciona_pedido_rules.h"
#include "manifests/adiciona_pedido/seleciona_romaneio_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::manifests::adiciona_pedido {

TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(QWidget* parent, const QString& filtro,
                                                                         qint64 empresa)
    : TF_Single_Form5(parent), vFiltroDigitacaoPedido(filtro), empresa_(empresa)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoSelecionaRomaneio"));
    setWindowTitle(QStringLiteral("Selecione o Romaneio"));
    // The base form's exit button and menu item are relabelled to confirm, so B_SairClick is the
    // accepting path here and not a plain close.
    B_Sair->setText(QStringLiteral("&Ok"));
    Sair1->setText(QStringLiteral("C&onfirma"));
    // Both keys are listed because Qt tells the main Return key from the keypad's Enter.
    Sair1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    SpeedButton3 = framework::addToolButton(ToolBar1, QStringLiteral("SpeedButton3"), QStringLiteral("&Cancel"),
                                            QStringLiteral("Cancelar"));
    auto* corpo = new QWidget(this);
    auto* row = new QHBoxLayout(corpo);
    auto* rotulo = new QLabel(QStringLiteral("Romaneio"), corpo);
    rotulo->setObjectName(QStringLiteral("Label1"));
    NumEdit1 = new framework::TNumEdit(corpo);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    // Manifest numbers are whole, so the edit takes no decimals.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    SpeedButton1 = new QToolButton(corpo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Pesquisar"));
    row->addWidget(rotulo);
    row->addWidget(NumEdit1, 1);
    row->addWidget(SpeedButton1);
    framework::mainLayout(this)->addWidget(corpo);
    framework::mainLayout(this)->addStretch(1);
    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    ui::onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    resize(360, 130);
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton1Click()
{
    // Focus goes to the edit first, leaving the user there to confirm with Enter once the search
    // ends.
    NumEdit1->setFocus();
    const db::Value v = framework::pesquisaGlobal5(this, sql::listaRomaneiosSelecao(vFiltroDigitacaoPedido), 1, 2, 3,
                                                   framework::pgWordSearch, {},
                                                   {{QStringLiteral("CODIGO_EMPRESA"), db::Value(qint64(empresa_))}});
    // A null result leaves the number typed earlier untouched.
    if (!v.isNull())
        NumEdit1->setValue(double(v.toInt64()));
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick()
{
    // The edit holds a double; the cast gives the whole number that is both looked up and handed
    // back.
    const qint64 numero = qint64(NumEdit1->value());
    db::Query q(this);
    // A typed number never went through the search, so it is looked up with the same filter and
    // company before it is accepted.
    q.setSqlText(sql::romaneioNaSelecao(vFiltroDigitacaoPedido));
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(qint64(empresa_)));
    q.paramByName(QStringLiteral("NUMERO")).setValue(db::Value(numero));
    q.open();
    // The window stays open and the result fields keep their values, so the user can correct the
    // number and try again.
    if (q.isEmpty()) {
        ui::message(romaneioNaoEncontrado, QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Ok});
        return;
    }
    // The result and confirmado_ are set before close(), because FormClose reads confirmado_ and
    // would otherwise mark the choice as cancelled.
    romaneio = numero;
    cancela = false;
    confirmado_ = true;
    close();
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton3Click()
{
    // The number in the edit is dropped; romaneio is not written on this path.
    cancela = true;
    close();
}

void TF_DigitacaoPedidoSelecionaRomaneio::FormClose(ui::CloseAction& action)
{
    // Any way out but "&Ok" with a manifest found counts as Cancel.
    if (!confirmado_)
        cancela = true;
    TF_Single_Form5::FormClose(action);
}

} // namespace korva::manifests::adiciona_pedido
