#pragma once
// "&Habilitar Pedido" without widgets: an order that the state-registry check blocked is enabled
// by a user holding LIBERA_PEDIDO_SEM_SINTEGRA, confirmed by a second login (the connected user,
// or another user holding the permission) and a typed reason; the reason is stored as a client
// occurrence in the same save as the order.
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::detalhe {

// The refusal of a user without the permission (the connected one, or the one who confirmed).
extern const QString kSemPermissaoHabilitar;

struct LoginConfirmado {
    bool conectou = false;
    QString usuario;   // as RetornaUsuario spells it
};

struct Habilitacao {
    QString usuarioConectado;
    std::function<bool(const QString& usuario)> permite;   // LIBERA_PEDIDO_SEM_SINTEGRA = 1
    std::function<LoginConfirmado()> confirmaLogin;
    std::function<std::optional<QString>()> pedeMotivo;    // none: the reason dialog was cancelled
    std::function<void(const QString& motivo)> habilita;   // label, 'F', the pending occurrence, button
    std::function<void()> grava;                           // saves the order with what is pending
    std::function<void()> desfaz;                          // label, situation and button back
    std::function<void(const QString& texto)> recusa;
};

enum class ResultadoHabilitacao { SemPermissao, LoginCancelado, ConfirmanteSemPermissao, MotivoCancelado, Habilitado };

// The enabling: a refusal says why and changes nothing; a confirmed login saves the order (also
// when the reason was cancelled, then unchanged); a failed save puts the enabling back and
// reaches the caller.
ResultadoHabilitacao habilitaPedido(const Habilitacao& h);

} // namespace korva::orders::detalhe
