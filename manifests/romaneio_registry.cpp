/*
 * Adapts the customer registry dialog to the RomaneioRegistryCheck interface. Constructing the
 * adapter creates the form and publishes it in the library's global pointer; consultar hands it
 * the manifest number, and the other methods read their answers from that same form. The two
 * factories differ only in the form's owner.
 */
#include "manifests/romaneio_registry.h"
#include "core/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "manifests/U_Romaneio.h"
#include "platform/ui/form.h"

namespace korva::manifests {

namespace {

// The registry check dialog, created for one save and released on every path.
class DialogRegistryCheck : public RomaneioRegistryCheck {
public:
    explicit DialogRegistryCheck(QWidget* owner)
        : form_(ui::Form::create<core::TF_ExpedicaoNovoConsultaClienteSefaz>(owner))
    {
        core::F_ExpedicaoNovoConsultaClienteSefaz = form_.get();
    }
    ~DialogRegistryCheck() override
    {
        // Cleared only while it still points at this form, so a dialog registered later keeps its
        // place.
        if (core::F_ExpedicaoNovoConsultaClienteSefaz == form_.get())
            core::F_ExpedicaoNovoConsultaClienteSefaz = nullptr;
    }
    void consultar(qint64 romaneio) override
    {
        form_->romaneioConsulta = double(romaneio);
        form_->gerenciaConsultaClienteSefaz(double(romaneio));
    }
    bool bloqueado() const override { return form_->bloqueado; }
    QString sMsg() const override { return form_->sMsg; }
    qint64 qtdeNaoConsultado() const override { return qint64(form_->qtdeNaoConsultado); }
    bool validarPedidosSemConsulta() override { return form_->validarPedidosSemConsulta(); }

private:
    // Destroyed after the destructor's body, so the global is reset before the form goes.
    ui::FormPtr<core::TF_ExpedicaoNovoConsultaClienteSefaz> form_;
};

} // namespace

std::unique_ptr<RomaneioRegistryCheck> makeRomaneioRegistryCheck()
{
    return std::make_unique<DialogRegistryCheck>(F_Romaneio);
}

std::unique_ptr<RomaneioRegistryCheck> makeRomaneioRegistryCheckFor(QWidget* owner)
{
    return std::make_unique<DialogRegistryCheck>(owner);
}

} // namespace korva::manifests
