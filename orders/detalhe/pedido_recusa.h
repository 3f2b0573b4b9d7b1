#pragma once
// What a refused check of the order header shows: the message box (text, caption, icon,
// buttons) and the controls that get the focus, tried in order until one takes it (their
// objectNames; none for no focus). An empty text shows nothing (the message was shown
// already). Thrown by the header's save chain and by its field exits.
#include "platform/ui/dialogs.h"
#include <QString>
#include <QStringList>
#include <exception>

namespace korva::orders::detalhe {

struct PedidoRecusa {
    QString text;
    QString caption;
    ui::MsgKind icon = ui::MsgKind::Information;
    ui::Buttons buttons{ui::Ok};
    QStringList focus;
    bool operator==(const PedidoRecusa&) const = default;
};

class PedidoRecusado : public std::exception {
public:
    explicit PedidoRecusado(PedidoRecusa r) : recusa(std::move(r)) {}
    const char* what() const noexcept override { return "order header refused"; }
    PedidoRecusa recusa;
};

[[noreturn]] void recusaAviso(const QString& text, const QStringList& focus = {});
[[noreturn]] void recusaErro(const QString& text, const QStringList& focus = {});
[[noreturn]] void recusaInformacao(const QString& text, const QStringList& focus = {});
// The credit-limit refusals' message box.
[[noreturn]] void recusaAdvertencia(const QString& text, const QStringList& focus = {});

// Shows the refusal and gives the focus through `focus` (true when the control took it).
template <typename Focus>
void mostraRecusa(const PedidoRecusa& r, Focus&& focus)
{
    if (!r.text.isEmpty())
        ui::message(r.text, r.caption, r.icon, r.buttons);
    for (const QString& c : r.focus)
        if (focus(c))
            break;
}

} // namespace korva::orders::detalhe
