#pragma once
// A text printer's pages shown as a report, so that they can be previewed (and printed
// as drawn) like every other report.
#include <QString>

namespace korva::report {

class Report;
class TextPrinter;

// Sets the report's body to the printer's pages, one report page each, every line in a
// fixed-width font sized so that the printer's columns and lines fill the page.
void setBodyTextPages(Report& report, const TextPrinter& printer);

} // namespace korva::report
