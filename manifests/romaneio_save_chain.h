#pragma once
// The checks every save of a manifest row runs before the row is written. A broken
// rule ends the save with a RomaneioRefused carrying the message to show and the
// control to focus; some steps correct columns of the row first. A save the user
// declines at a question ends silently (korva::Abort).
#include "manifests/romaneio_link.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace korva::manifests {

// The registry check of a manifest's customers, as the save chain uses it.
class RomaneioRegistryCheck {
public:
    virtual ~RomaneioRegistryCheck() = default;
    // Checks every customer of the manifest (shown modally).
    virtual void consultar(qint64 sequencialRomaneio) = 0;
    virtual bool bloqueado() const = 0;
    virtual QString sMsg() const = 0;
    virtual qint64 qtdeNaoConsultado() const = 0;
    // Asks a permitted user to release orders that could not be checked; false refuses.
    virtual bool validarPedidosSemConsulta() = 0;
};

using RegistryCheckFactory = std::function<std::unique_ptr<RomaneioRegistryCheck>()>;

// What a refused save shows: the message box and the control that gets the focus
// (its objectName; empty for none).
struct RomaneioRefusal {
    QString text;
    QString caption;
    ui::MsgKind icon = ui::MsgKind::Information;
    ui::Buttons buttons{ui::Ok};
    QString focus;
    bool operator==(const RomaneioRefusal&) const = default;
};

class RomaneioRefused : public std::exception {
public:
    explicit RomaneioRefused(RomaneioRefusal r) : refusal(std::move(r)) {}
    const char* what() const noexcept override { return "manifest save refused"; }
    RomaneioRefusal refusal;
};

// What the chain reads besides the row: the release markers, the company switch and
// the detail form's controls; the questions it asks come in as a callable.
struct RomaneioSaveContext {
    ReleaseMarkers liberacao;
    bool integracaoMultiCte = false;        // company row, read as NVL 0
    QString releaseCaption;                 // caption of the release box
    bool pedidoCteVisible = false;          // the freight-bill-order edit is shown
    QString transportadoraEditText;         // text of the carrier-code edit
    // Gives the focus to the named control when it can take it.
    std::function<void(const QString& control)> focus;
    // Asks a Yes/No question; true for Yes.
    std::function<bool(const ui::Message& question)> ask;
    RegistryCheckFactory registryCheck;
};

// Runs the chain on the row being posted (inserted or edited).
void runRomaneioSaveChain(db::Query& row, const RomaneioSaveContext& ctx);

} // namespace korva::manifests
