/*
 * Runs the enabling of an order as a fixed sequence of callbacks supplied by the caller:
 * permission, second login, reason, save. It reaches no screen or database itself, and its early
 * returns all come before the first change.
 */
#include "orders/detalhe/habilitacao_rules.h"

namespace korva::orders::detalhe {

const QString kSemPermissaoHabilitar = QStringLiteral("Usuário sem permissão para Habilitar o Pedido");

ResultadoHabilitacao habilitaPedido(const Habilitacao& h)
{
    if (!h.permite(h.usuarioConectado)) {
        h.recusa(kSemPermissaoHabilitar);
        return ResultadoHabilitacao::SemPermissao;
    }
    const LoginConfirmado login = h.confirmaLogin();
    if (!login.conectou)
        return ResultadoHabilitacao::LoginCancelado;
    // The login proves who enables the order: the connected user, or one who may do it too.
    if (login.usuario.trimmed().compare(h.usuarioConectado.trimmed(), Qt::CaseInsensitive) != 0 &&
        !h.permite(login.usuario)) {
        h.recusa(kSemPermissaoHabilitar);
        return ResultadoHabilitacao::ConfirmanteSemPermissao;
    }
    const std::optional<QString> motivo = h.pedeMotivo();
    if (motivo)
        h.habilita(*motivo);
    try {
        h.grava();
    } catch (...) {
        // Without a reason habilita never ran, so there is nothing to undo before the exception
        // goes on to the caller.
        if (motivo)
            h.desfaz();
        throw;
    }
    return motivo ? ResultadoHabilitacao::Habilitado : ResultadoHabilitacao::MotivoCancelado;
}

} // namespace korva::orders::detalhe
