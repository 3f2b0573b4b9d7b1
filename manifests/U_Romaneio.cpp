#include "manifests/U_Romaneio.h"

namespace korva::manifests {

TF_Romaneio* F_Romaneio = nullptr;

TF_Romaneio::TF_Romaneio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Romaneio"));
    setWindowTitle(QStringLiteral("Romaneios"));
    resize(900, 600);
}

} // namespace korva::manifests
