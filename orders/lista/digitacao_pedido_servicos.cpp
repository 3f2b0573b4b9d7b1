// The order list's services to the manifest dialogs (sales team and region of the search,
// one freight modality per manifest, clients with overdue debts) and its loading launcher.
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/lista/digitacao_pedido_sql.h"
#include "orders/loading_dialogs.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace korva::orders {

namespace {
AddOrdersDialog& installedDialog()
{
    // A static inside the function is built on first use, so a dialog can be installed even from
    // another file's static initializer. It starts empty, which B_CarregamentoClick tests before
    // calling it.
    static AddOrdersDialog d;
    return d;
}
} // namespace

const AddOrdersDialog& addOrdersDialog() { return installedDialog(); }
void setAddOrdersDialog(AddOrdersDialog dialog) { installedDialog() = std::move(dialog); }
QString filtroPedidosMarcador() { return QStringLiteral("/*FILTRO_PEDIDOS*/"); }
QString filtroPedidosChave2() { return sql::filtroPedidosChave2(); }

QString TF_DigitacaoPedido::EqpVenda() const
{
    return rules::eqpVenda(ComboCampo->currentIndex(), Word_Search->text());
}

QString TF_DigitacaoPedido::RegVenda() const
{
    return rules::regVenda(ComboCampo->currentIndex(), Word_Search->text());
}

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio)
{
    // A company without a parameter row counts as having the check switched off.
    if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName(QStringLiteral("VALIDAR_TIPO_FRETE_ROMANEIO")).asFloat() == 0)
        return true;
    db::Query q;
    q.setSql(sql::gruposModalidadeFrete());
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(pSequencialRomaneio);
    q.open();
    // The count has one group per modality, and orders without one form a group of their own:
    // modalities 1, 1 and none give 2 and are refused. A manifest without orders gives 0 and
    // passes.
    const int grupos = q.field(0).asInteger();
    if (grupos > 1) {
        ui::message(QStringLiteral("Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de "
                                   "Frete diferentes. Verifique!"),
                    QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        return false;
    }
    return true;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa)
{
    const auto titulos = core::overdueTitles(Q_Parametros->database(), {codigoCliente}, codigoEmpresa);
    const auto it = titulos.find(codigoCliente);
    const core::OverdueOutcome r = core::decideOverdue(
        it == titulos.end() ? std::nullopt : std::optional<core::OverdueTitle>(it->second), core::overdueCheckDialogs(this));
    // The two manifest fields below are set only when the check passes, so a refusal leaves their
    // earlier values. The user recorded is whoever confirmed the overdue debt, or the current user
    // when no name came back.
    if (!r.passes)
        return false;
    usuarioInclusaoRomaneio = r.confirmedBy.isEmpty() ? core::RetornaUsuario() : r.confirmedBy;
    dataInclusaoRomaneio = core::RetornaDataServidor();
    return true;
}

void TF_DigitacaoPedido::B_CarregamentoClick()
{
    {
        db::Query q;
        q.setSql(sql::permiteGerarRomaneio());
        q.paramByName(QStringLiteral("USUARIO")).setAsString(core::RetornaUsuario());
        q.open();
        if (q.isEmpty() || q.field(0).asInteger() != 1) {
            ui::message(QStringLiteral("Atenção! Usuário sem permissão para gerar romaneio! Verifique!"),
                        QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
            abortAction();
        }
    }
    // The orders the grid's filter lets through go under key 2 (nothing for an empty list).
    bool inseriu = false;
    // leRestante runs before the shown records are taken, so key 2 is filled from the list as it
    // stands after it. The count decides somentePedidosDaLista: a grid filter that hides all rows
    // leaves it false.
    if (MainTable->active() && !MainTable->isEmpty()) {
        leRestante();
        inseriu = pedidosNaChave2(view_Pedido->shownRecords()) > 0;
        MainTable->first();
    } else {
        // Keys left by an earlier run would otherwise still be under key 2 when the dialog opens.
        core::LimpaClausulaIn(2);
    }
    AddOrdersRequest req;
    req.comOrdemCarregamento =
        !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("UTILIZA_ORDEM_CARREGAMENTO")).asInteger() != 0;
    req.filtroDigitacaoPedido = vFiltro_digitacao_pedido;
    req.somentePedidosDaLista = inseriu;
    // With no dialog installed this step is skipped, and the search below still runs.
    if (addOrdersDialog())
        addOrdersDialog()(req);
    ChamadaTelaDetalhe = true;
    // The guard resets the flag also when B_LocalizaClick leaves by an exception; otherwise it
    // would stay set for whatever runs next.
    auto clear = qScopeGuard([this] { ChamadaTelaDetalhe = false; });
    B_LocalizaClick();
}

} // namespace korva::orders
