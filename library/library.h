#pragma once
// Start-up, session hand-over and shut-down of the library as a whole: the only
// place that knows every screen and wires the subsystems to each other.
#include <QDateTime>
#include <functional>

namespace korva::library {

// The local clock compared with the server's when the manifests open modally
// (replaceable for tests; empty: the system clock).
extern std::function<QDateTime()> localClock;

// Creates the shared dialogs, the message form and the data module and wires the
// subsystems' services (once; also called by the entry points when the host did
// not trigger it on load).
void startLibrary();
// Adopts the host's session (a PGconn*); failures propagate to the caller.
void dbSync(void* hostConnection);
// Opens the manifest list, modally (with the clock check) or modelessly.
void executaRomaneio(bool modal);
// Opens the order entry, modally (with the clock check) or modelessly.
// bulletin: a return bulletin whose goods the orders invoice again (0: the ordinary order entry).
void showOrderEntry(bool modal, long long bulletin = 0);
// Frees the shared objects; safe without a prior dbSync.
void libExit();

} // namespace korva::library
