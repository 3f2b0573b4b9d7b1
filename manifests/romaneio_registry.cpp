#include "manifests/romaneio_registry.h"
#include "core/U_SEFAZ.h"
#include "core/registry_check.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

namespace korva::manifests {

namespace {

class LibraryRegistryCheck : public RomaneioRegistryCheck {
public:
    LibraryRegistryCheck() : check_(sefaz_) {}
    void consultar(double romaneio) override { check_.run(romaneio); }
    bool bloqueado() const override { return check_.bloqueado; }
    QString sMsg() const override { return check_.sMsg; }
    double qtdeNaoConsultado() const override { return check_.qtdeNaoConsultado; }

    bool validarPedidosSemConsulta() override
    {
        db::Query q;
        q.setSql({QStringLiteral(" SELECT f.libera_pedido_sem_sintegra, f.username "),
                  QStringLiteral("   FROM korva_rh.funcionario f       "),
                  QStringLiteral("  WHERE username =  trim(korva.usuario())         ")});
        q.open();
        if (q.isEmpty() || q.field(0).asInteger() != 1) {
            ui::message(QStringLiteral("Usuário sem permissão para Liberar Romaneio"), QStringLiteral("Atenção"),
                        ui::MsgKind::Warning, {ui::Ok});
            abortAction();
        }
        // The confirmation by user name and password of the dispatch login is not part of
        // this build: without it nothing is released.
        return false;
    }

private:
    core::TF_SEFAZ sefaz_;
    core::RegistryCheck check_;
};

} // namespace

std::unique_ptr<RomaneioRegistryCheck> makeRomaneioRegistryCheck()
{
    return std::make_unique<LibraryRegistryCheck>();
}

} // namespace korva::manifests
