#pragma once
// The taxpayer-registry check of every customer of a manifest: the outcome is
// written on each order, recorded in the customer's occurrence log, and customers
// that the registry reports inactive are blocked. The table of results is handed
// line by line to whoever shows it.
#include <QColor>
#include <QString>
#include <functional>

namespace korva::core {

class TF_SEFAZ;

// Orders of the manifest whose category asks for the customer's check (null counts as 1).
double orderChecksOfManifest(double romaneio);

class RegistryCheck {
public:
    explicit RegistryCheck(TF_SEFAZ& sefaz) : sefaz_(sefaz) {}

    // Where the run shows itself (all optional).
    std::function<void(const QString& line, const QColor& colour)> appendLine;
    std::function<void(int maximum)> setProgressMaximum;
    std::function<void()> stepProgress;
    std::function<void(const QString& text)> setLabel;

    void run(double romaneio);

    bool bloqueado = false;
    QString sMsg;                    // codes of the blocked customers, each followed by a carriage return
    double qtdeNaoConsultado = 0;

private:
    void append(const QString& line, const QColor& colour);
    TF_SEFAZ& sefaz_;
};

} // namespace korva::core
