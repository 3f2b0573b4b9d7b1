/*
 * Saves the enabled and read-only state of the widgets below a form before locking them, and
 * writes it back on release.
 */
#include "orders/detalhe/trava_entradas.h"
#include "core/control_enabling.h"
#include <QLineEdit>

namespace korva::orders::detalhe {

void TravaEntradas::trava(QWidget* form)
{
    // A second lock must not save again: it would record the locked state as the one to restore.
    if (salvos_.empty()) {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            auto* e = qobject_cast<QLineEdit*>(w);
            // WA_ForceDisabled marks a widget disabled by itself; isEnabled() would also be false
            // under a disabled parent.
            salvos_.push_back({w, !w->testAttribute(Qt::WA_ForceDisabled), e && e->isReadOnly()});
        }
    }
    core::HabilitaControles(form, false);
}

void TravaEntradas::libera()
{
    for (const Estado& s : salvos_) {
        if (!s.w)
            continue;
        s.w->setEnabled(s.habilitado);
        if (auto* e = qobject_cast<QLineEdit*>(s.w.data()))
            e->setReadOnly(s.somenteLeitura);
    }
    salvos_.clear();
}

} // namespace korva::orders::detalhe
