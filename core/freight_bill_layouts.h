#pragma once
// The two firms' freight-bill layouts on pre-printed continuous forms: one bill
// printed from the current row of the host's list.
#include "core/freight_bill_source.h"
#include <QChar>
#include <QString>
#include <functional>

namespace korva::freight {

struct RuralProperty {
    QString name, city, state, taxNumber, registration;
};
// Looks a rural property up by its id.
using RuralPropertyLookup = std::function<RuralProperty(const QVariant& id)>;

// Page set-up of the layouts.
inline constexpr int kColumns = 140;
inline constexpr int kPitch = 17;
inline constexpr int kLinesPerInch = 6;
inline constexpr int kColmentaLines = 36;
inline constexpr int kMoratelLines = 48;
// The nature description is cut to its column, which ends one blank before the volumes
// (Colmenta: columns 3 to 23, volumes at 25; Moratel: 1 to 27, volumes at 29).
inline constexpr int kColmentaDescriptionWidth = 21;
inline constexpr int kMoratelDescriptionWidth = 27;

// Formatting as the prints show values; sep is the decimal separator.
QString formatFixed(const QVariant& v, int decimals, QChar sep);   // "0.00", "0.0", "0"
QString formatZeros(const QVariant& v, int digits);               // "000000"
QString textOf(const QVariant& v, QChar sep);                     // the column's text form
// Every carriage return and line feed becomes one blank.
QString removeLineBreaks(QString text);

// Where the "X" of the Colmenta payment box goes (line 17), from the collection
// kind of the bill's receivable ("AV" when it has none) and QUEMPAGA.
int colmentaPaymentColumn(const QString& collectionKind, const QVariant& whoPays);

// Print one bill (the data set's current row) on the current page.
void printColmenta(TextPrinterDevice& printer, const FreightDataSet& bill, const RuralPropertyLookup& rural,
                   const QString& collectionKind, QChar sep);
void printMoratel(TextPrinterDevice& printer, const FreightDataSet& bill, const RuralPropertyLookup& rural, QChar sep);

} // namespace korva::freight
