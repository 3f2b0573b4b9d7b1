#pragma once
#include <QDialog>

namespace korva::manifests {

// The manifest list: the workbench that the host opens.
class TF_Romaneio : public QDialog {
    Q_OBJECT
public:
    explicit TF_Romaneio(QWidget* parent = nullptr);
};

extern TF_Romaneio* F_Romaneio;

} // namespace korva::manifests
