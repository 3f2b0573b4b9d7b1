// "&Habilitar Pedido": a registry-blocked order enabled by a permitted user, confirmed by a
// second login and a reason; the reason is the client's occurrence, written in the order's save.
#include "core/U_Login_Confirmacao.h"
#include "core/U_MotivoSintegra.h"
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/habilitacao_rules.h"
#include "orders/detalhe/habilitacao_sql.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

namespace {

// Releases an order whose registry status blocks it, once the rules in habilitaPedido let the user
// through. The click handler puts the connected user and a set of callbacks into one Habilitacao
// and hands it over, so the order of the steps is decided there and not here. The callbacks share
// two locals by reference: the values to put back if the save fails, and the reason typed by the
// user. They must therefore finish before the click handler returns. The permission test passes
// when its query gives a row whose LIBERA_PEDIDO_SEM_SINTEGRA is 1; no row means no permission.
bool permiteHabilitar(const QString& usuario)
{
    db::Query q;
    q.setSql(detalhe::sql::permissaoHabilitarPedido());
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario);
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("LIBERA_PEDIDO_SEM_SINTEGRA")).asInteger() == 1;
}

} // namespace

void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick()
{
    detalhe::Habilitacao h;
    h.usuarioConectado = core::RetornaUsuario();
    h.permite = permiteHabilitar;
    h.recusa = [](const QString& texto) { ui::warning(texto); };
    h.confirmaLogin = [this] {
        detalhe::LoginConfirmado out;
        core::F_Login_Confirmacao = ui::Form::create<core::TF_Login_Confirmacao>(this);
        ui::FormPtr<core::TF_Login_Confirmacao> login(core::F_Login_Confirmacao);
        // Declared after the form's pointer, so it is destroyed first: the global is back to null
        // before that pointer goes out of scope, even if showModal throws.
        const auto libera = qScopeGuard([] { core::F_Login_Confirmacao = nullptr; });
        login->showModal();
        out.conectou = login->conectou;
        if (out.conectou)
            out.usuario = core::confirmedLoginName(login->Usuario->text());
        return out;
    };
    h.pedeMotivo = [this]() -> std::optional<QString> {
        core::F_MotivoSintegra = ui::Form::create<core::TF_MotivoSintegra>(this);
        ui::FormPtr<core::TF_MotivoSintegra> motivo(core::F_MotivoSintegra);
        const auto libera = qScopeGuard([] { core::F_MotivoSintegra = nullptr; });
        motivo->showModal();
        // An empty optional means the dialog was not confirmed; a confirmed dialog with no text
        // still returns a string, an empty one.
        if (!motivo->ok)
            return std::nullopt;
        return motivo->Memo1->toPlainText();
    };
    // What the enabling changed, to be put back when the save fails.
    struct Antes {
        db::Value situacao, descricao;
        bool botao = true;
    } antes;
    std::optional<QString> ocorrencia;
    h.habilita = [&](const QString& motivo) {
        // The old values are taken before the first change below, since desfaz has nothing else to
        // restore from.
        antes.situacao = registro("SITUACAO_SINTEGRA");
        antes.descricao = registro("DESCRICAO_SITUACAO_SINTEGRA");
        antes.botao = btnHabilitaPedido->isEnabled();
        if (MainTable->state() != db::DataSetState::Edit && MainTable->state() != db::DataSetState::Insert)
            MainTable->edit();
        if (db::Field* f = MainTable->findField(QStringLiteral("DESCRICAO_SITUACAO_SINTEGRA")))
            f->setValue(db::Value(QStringLiteral("HABILITADO PELO USUÁRIO")));
        MainTable->fieldByName(QStringLiteral("SITUACAO_SINTEGRA")).setValue(db::Value(QStringLiteral("F")));
        ocorrencia = motivo;
        btnHabilitaPedido->setEnabled(false);
    };
    h.desfaz = [&] {
        if (MainTable->state() != db::DataSetState::Edit && MainTable->state() != db::DataSetState::Insert)
            MainTable->edit();
        MainTable->fieldByName(QStringLiteral("SITUACAO_SINTEGRA")).setValue(antes.situacao);
        if (db::Field* f = MainTable->findField(QStringLiteral("DESCRICAO_SITUACAO_SINTEGRA")))
            f->setValue(antes.descricao);
        btnHabilitaPedido->setEnabled(antes.botao);
    };
    h.grava = [&] {
        // The occurrence is written inside the order's save: both are committed, or neither.
        const std::function<void(int)> depoisDoPedido = OnCommit;
        const auto restaura = qScopeGuard([&] { OnCommit = depoisDoPedido; });
        OnCommit = [&](int kind) {
            if (depoisDoPedido)
                depoisDoPedido(kind);
            // The occurrence is written for kind 0 only, and after the earlier handler has run, so
            // an exception there leaves it unwritten.
            if (kind == 0 && ocorrencia)
                GravaOcorrenciaHabilitacao(*ocorrencia, registro("CODIGO_CLIENTE").toDouble());
        };
        if (MainTable->state() != db::DataSetState::Edit && MainTable->state() != db::DataSetState::Insert)
            MainTable->edit();
        Grava();
        // The save is followed by a return to edit state, so the order stays open for changes.
        MainTable->edit();
    };
    detalhe::habilitaPedido(h);
}

void TF_DigitacaoPedidoDetalhe::GravaOcorrenciaHabilitacao(const QString& motivo, double codigoCliente)
{
    // Runs on the order table's own database object, which is what ties the occurrence to the save
    // that calls it.
    MainTable->database().exec(detalhe::sql::ocorrenciaHabilitacao().join(QLatin1Char('\n')),
                               {{QStringLiteral("CODIGO_CLIENTE"), db::Value(codigoCliente)},
                                {QStringLiteral("HISTORICO"), db::Value(motivo)}});
}

} // namespace korva::orders
