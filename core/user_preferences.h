#pragma once
// Per-user memory of which check boxes of a group were ticked on a screen, kept in
// KORVA.PREFERENCIA_USUARIO as a small INI text.
#include <QByteArray>
#include <QString>

class QWidget;

namespace korva::core {

// Stores the states of every check box inside the group (nested ones too) for the
// session's user under the screen key.
void SalvaPreferenciasUsuario(const QString& form, QWidget* group);
// Restores them; check boxes without a stored state keep theirs.
void CarregaPreferenciasUsuario(const QString& form, QWidget* group);

// The INI text of the group's check boxes: "[name]", "Checked=True|False", an empty
// line; CR LF line ends; the system's 8-bit code page.
QByteArray preferencesIni(QWidget* group);
// Applies an INI text to the group's check boxes; returns how many were set.
int applyPreferencesIni(const QByteArray& ini, QWidget* group);

// The system's folder for temporary files, ending with a separator.
QString RetornaDiretorioTemporario();

} // namespace korva::core
