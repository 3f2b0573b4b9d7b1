// The release-reason memo: "&Ok" needs a reason, "&Cancelar" and the close box leave without one.
#include "core/U_MotivoSintegra.h"
#include "platform/ui/dialogs.h"
#include "tests/support/qt_print.h"
#include <QAction>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace korva;

namespace {

// Holds copies of what the form showed and returned, so a test can assert after mostra has given
// up the form.
struct Resultado {
    bool ok = false;
    QString memo;
    int modal = -1;
    QStringList avisos;
};

// Shows the memo modally; the script acts on it while it is open.
Resultado mostra(const std::function<void(core::TF_MotivoSintegra*)>& script)
{
    ui::ScopedScriptedDialogs dialogos;
    ui::FormPtr<core::TF_MotivoSintegra> f(ui::Form::create<core::TF_MotivoSintegra>());
    dialogos.modalHandlers.push_back([&](QDialog*) {
        script(f.get());
        // A script that leaves the form open ends the showing with mrCancel; one that closed it
        // passes on the result the form set itself.
        return f->isVisible() ? int(ui::mrCancel) : f->result();
    });
    Resultado r;
    r.modal = f->showModal();
    r.ok = f->ok;
    r.memo = f->Memo1->toPlainText();
    r.avisos = dialogos.texts();
    return r;
}

} // namespace

TEST(MotivoSintegra, OkNeedsAReason)
{
    // Both flags start at the opposite of what is expected, so the checks below fail if the script
    // does not run.
    bool abertoDepoisDoAviso = false;
    bool okDepoisDoAviso = true;
    const Resultado r = mostra([&](core::TF_MotivoSintegra* f) {
        EXPECT_EQ(f->windowTitle(), "Motivo para Liberação do Pedido");
        EXPECT_EQ(f->B_Sair->text(), "&Ok");
        EXPECT_EQ(f->B_Sair->toolTip(), "Ok e Fechar a tela");
        // The memo is still empty here, so this click must warn and keep the form open; the second
        // click, with text, closes it.
        f->B_Sair->click();
        abertoDepoisDoAviso = f->isVisible();
        okDepoisDoAviso = f->ok;
        f->Memo1->setPlainText("Cliente regularizado na SEFAZ");
        f->B_Sair->click();
    });
    EXPECT_TRUE(abertoDepoisDoAviso);
    EXPECT_FALSE(okDepoisDoAviso);
    EXPECT_EQ(r.avisos, QStringList{"Informe um Motivo!"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.memo, "Cliente regularizado na SEFAZ");
}

TEST(MotivoSintegra, CancelAndTheCloseBoxLeaveWithoutAReason)
{
    Resultado r = mostra([](core::TF_MotivoSintegra* f) {
        // A reason is typed in both halves, so ok stays false because of the way out taken and not
        // because the memo is empty.
        f->Memo1->setPlainText("algo");
        f->SpeedButton1->click();
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.avisos.isEmpty());
    r = mostra([](core::TF_MotivoSintegra* f) {
        f->Memo1->setPlainText("algo");
        f->close();
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.avisos.isEmpty());
}

TEST(MotivoSintegra, TheExitMenuItemActsAsOkAndBlanksAreAReason)
{
    const Resultado r = mostra([](core::TF_MotivoSintegra* f) {
        // Three spaces count as a reason: the text is not trimmed before the emptiness test.
        f->Memo1->setPlainText("   ");
        f->Sair1->trigger();
    });
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.avisos.isEmpty());
}
