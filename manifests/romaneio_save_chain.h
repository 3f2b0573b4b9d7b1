#pragma once
// The checks every save of a manifest row runs before the row is written. A broken
// rule shows its message, moves the focus where the user must correct it and ends
// the save silently (korva::Abort); some steps correct columns of the row first.
#include "platform/db/query.h"
#include <QString>
#include <functional>
#include <memory>

namespace korva::manifests {

// The registry check of a manifest's customers, as the save chain uses it.
class RomaneioRegistryCheck {
public:
    virtual ~RomaneioRegistryCheck() = default;
    // Checks every customer of the manifest (shown modally).
    virtual void consultar(double sequencialRomaneio) = 0;
    virtual bool bloqueado() const = 0;
    virtual QString sMsg() const = 0;
    virtual double qtdeNaoConsultado() const = 0;
    // Asks a permitted user to release orders that could not be checked; false refuses.
    virtual bool validarPedidosSemConsulta() = 0;
};

using RegistryCheckFactory = std::function<std::unique_ptr<RomaneioRegistryCheck>()>;

// What the chain reads besides the row: the release markers, the company switch and
// the detail form's controls.
struct RomaneioSaveContext {
    double liberadoOld = 0;
    double liberadoNew = 0;
    double ativarIntegracaoMultiCte = 0;    // company row, read as NVL 0
    QString releaseCaption;                 // caption of the release box
    bool pedidoCteVisible = false;          // the freight-bill-order edit is shown
    QString transportadoraEditText;         // text of the carrier-code edit
    // Gives the focus to the named control when it can take it.
    std::function<void(const QString& control)> focus;
    RegistryCheckFactory registryCheck;
};

// Runs the chain on the row being posted (inserted or edited).
void runRomaneioSaveChain(db::Query& row, const RomaneioSaveContext& ctx);

// True when the carrier exists and its tax number is none of the group's companies'.
bool TransportadoraTerceira(double sequencialTransportadora);

} // namespace korva::manifests
