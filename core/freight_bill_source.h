#pragma once
// What the host's freight-bill form offers the library's freight-bill prints.
// Header only and shared by the host and the library: the host knows the library
// only through its C entry points, and the library knows the host's form only
// through these interfaces.
//
// The print entry points receive the form as a QObject* (passed as void*). The
// library finds its parts among the form's children by objectName and reaches
// them through qobject_cast:
//   "Q_Fretes"            FreightDataSet      the freight-bill list; one row per bill
//   "Q_PropriedadeRural"  FreightDataSet      rural property by its id (parameter "Propriedade")
//   "DBGrid1"             QAbstractItemView   over Q_Fretes, row n of the view = row n of the data set;
//                                             its selected rows are the bills to print
//   "RDprint1"            TextPrinterDevice   the text printer
//   "cbPendentes", "cbImpressos", "cbCancelados"  QAbstractButton (check boxes)
//   "DBLookupComboBox1"   QComboBox           the company; key value = currentData()
//   "AdrockDateTimeEdit1", "AdrockDateTimeEdit2"  QDateTimeEdit (period)
#include <QObject>
#include <QString>
#include <QVariant>

namespace korva::freight {

inline constexpr const char* kBills = "Q_Fretes";
inline constexpr const char* kRuralProperty = "Q_PropriedadeRural";
inline constexpr const char* kGrid = "DBGrid1";
inline constexpr const char* kPrinter = "RDprint1";
inline constexpr const char* kPending = "cbPendentes";
inline constexpr const char* kPrinted = "cbImpressos";
inline constexpr const char* kCancelled = "cbCancelados";
inline constexpr const char* kCompany = "DBLookupComboBox1";
inline constexpr const char* kDateFrom = "AdrockDateTimeEdit1";
inline constexpr const char* kDateTo = "AdrockDateTimeEdit2";

// A query of the host: parameters by name, rows, fields by name (without regard to case).
// Values: null QVariant for NULL; numbers as qlonglong or double; dates as QDate or
// QDateTime; texts as QString. Failures are thrown as std::exception.
class FreightDataSet {
public:
    virtual ~FreightDataSet() = default;
    virtual void close() = 0;
    virtual void open() = 0;
    virtual void setParam(const QString& name, const QVariant& value) = 0;
    virtual int rowCount() const = 0;
    virtual void moveTo(int row) = 0;                       // 0-based
    virtual bool hasField(const QString& name) const = 0;
    virtual QVariant value(const QString& name) const = 0;  // of the current row
};

// A fixed-width character printer (lines and columns counted from 1).
class TextPrinterDevice {
public:
    virtual ~TextPrinterDevice() = default;
    virtual void setLinesPerInch(int n) = 0;
    virtual void setDefaultPitch(int cpi) = 0;
    virtual void setLinesPerPage(int n) = 0;
    virtual void setColumns(int n) = 0;
    virtual void openDocument() = 0;
    virtual void newPage() = 0;
    // font: "" (the default), "normal" or "condensed17".
    virtual void print(int line, int column, const QString& text, bool rightAligned, const QString& font) = 0;
    // Ends the document: it is printed or written out as the host has set it up.
    virtual void closeDocument() = 0;
    // Ends the document after a failure: nothing is printed or written, nothing is asked.
    virtual void abandonDocument() = 0;
};

} // namespace korva::freight

Q_DECLARE_INTERFACE(korva::freight::FreightDataSet, "korva.freight.FreightDataSet/1")
Q_DECLARE_INTERFACE(korva::freight::TextPrinterDevice, "korva.freight.TextPrinterDevice/2")
