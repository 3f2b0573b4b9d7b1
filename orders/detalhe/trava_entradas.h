#pragma once
// Locking every input of a form and giving each back the state it had: a closed order locks the
// detail, and a reopen (or an order that may be changed) makes it usable as it was before, so
// that controls whose rules keep them locked (or whose actions are not there yet) stay so.
#include <QPointer>
#include <QWidget>
#include <vector>

namespace korva::orders::detalhe {

class TravaEntradas {
public:
    // Locks the inputs of the form (core::HabilitaControles); the states before the first lock
    // are kept until they are given back.
    void trava(QWidget* form);
    // Gives every control the state it had before the lock; nothing when none is held.
    void libera();
    // Forgets the kept states (a new showing sets every control itself).
    void esquece() { salvos_.clear(); }
    bool travado() const { return !salvos_.empty(); }

private:
    struct Estado {
        QPointer<QWidget> w;
        bool habilitado = true;
        bool somenteLeitura = false;
    };
    std::vector<Estado> salvos_;
};

} // namespace korva::orders::detalhe
