#pragma once
// Printing a ready report on paper (or into a file the print dialog offers).
class QWidget;

namespace korva::report { class Report; }

namespace korva::framework {

// Asks for a printer through the dialog service (printing to a file allowed) and prints the
// whole report; false when the user cancels the dialog.
bool printWithDialog(report::Report& report, QWidget* parent);

} // namespace korva::framework
