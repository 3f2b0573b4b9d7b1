/*
 * Builds a form in memory whose parts can be found by object name, so freight-bill code can run
 * without a database or the real screen. FreightForm creates two data sets, a printer device and
 * the filter controls as its children and names them with the freight constants. A test fills the
 * list with setBills and marks rows with select. The code it runs then reads rows through
 * FreightDataSet and prints through TextPrinterDevice, while counters record the openings and
 * closings.
 */
#pragma once
// A stand-in for the host's freight-bill form: in-memory rows, the real text printer.
#include "core/freight_bill_source.h"
#include "platform/report/text_printer.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVariantMap>
#include <QWidget>
#include <stdexcept>

namespace korva::test {

// Being a QObject that declares the interface, it can be found as a named child and then cast with
// qobject_cast to FreightDataSet.
class MemoryDataSet : public QObject, public freight::FreightDataSet {
    Q_OBJECT
    Q_INTERFACES(korva::freight::FreightDataSet)
public:
    using QObject::QObject;
    // hasField and value turn the requested name into upper case and the map's keys are
    // case-sensitive, so a key in lower case is never found.
    std::vector<QVariantMap> rows;      // upper-case names
    // Rows returned by open() for the current parameters (default: all rows).
    std::function<std::vector<QVariantMap>(const QVariantMap& params)> source;
    // Names are kept in the case given, unlike field names, and neither close() nor open() clears
    // them.
    QVariantMap params;
    int opens = 0, closes = 0;
    bool isOpen = false;
    // -1 stands for no current row.
    int current = -1;

    void close() override { ++closes; isOpen = false; }
    // With a source, the rows are fetched for the parameters set so far, so these must be set
    // first. Without one, the present rows stay. The first row becomes current, or none if the
    // list is empty.
    void open() override
    {
        ++opens;
        if (source)
            rows = source(params);
        isOpen = true;
        current = rows.empty() ? -1 : 0;
    }
    void setParam(const QString& name, const QVariant& v) override { params[name] = v; }
    int rowCount() const override { return int(rows.size()); }
    void moveTo(int row) override { current = row; }
    bool hasField(const QString& name) const override
    {
        return current >= 0 && current < rowCount() && rows[size_t(current)].contains(name.toUpper());
    }
    // With no current row, or one past the end, at() throws std::out_of_range. An unknown field
    // gives an invalid QVariant instead, and hasField tells the two apart beforehand.
    QVariant value(const QString& name) const override { return rows.at(size_t(current)).value(name.toUpper()); }
};

class PrinterDevice : public QObject, public freight::TextPrinterDevice {
    Q_OBJECT
    Q_INTERFACES(korva::freight::TextPrinterDevice)
public:
    using QObject::QObject;
    report::TextPrinter printer;
    // Abandoned documents are counted apart from closed ones, so a test can tell a job given up
    // from one completed.
    int opened = 0, closed = 0, abandoned = 0;
    void setLinesPerInch(int n) override { printer.setLinesPerInch(n); }
    void setDefaultPitch(int n) override { printer.setDefaultPitch(n); }
    void setLinesPerPage(int n) override { printer.setLinesPerPage(n); }
    void setColumns(int n) override { printer.setColumns(n); }
    void openDocument() override { ++opened; printer.openDocument(); }
    void newPage() override { printer.newPage(); }
    void print(int line, int col, const QString& t, bool right, const QString& font) override
    {
        printer.print(line, col, t, right ? report::TextPrinter::Align::Right : report::TextPrinter::Align::Left, font);
    }
    void closeDocument() override { ++closed; printer.closeDocument(); }
    void abandonDocument() override { ++abandoned; printer.abandonDocument(); }
};

// The form with its parts named as the host names them.
class FreightForm : public QWidget {
public:
    // The parts are children of the form, which deletes them with itself.
    FreightForm()
    {
        bills = new MemoryDataSet(this);
        bills->setObjectName(freight::kBills);
        rural = new MemoryDataSet(this);
        rural->setObjectName(freight::kRuralProperty);
        printer = new PrinterDevice(this);
        printer->setObjectName(freight::kPrinter);
        grid = new QTableView(this);
        grid->setObjectName(freight::kGrid);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::MultiSelection);
        grid->setModel(&model);
        pending = new QCheckBox(this);
        pending->setObjectName(freight::kPending);
        printed = new QCheckBox(this);
        printed->setObjectName(freight::kPrinted);
        cancelled = new QCheckBox(this);
        cancelled->setObjectName(freight::kCancelled);
        company = new QComboBox(this);
        company->setObjectName(freight::kCompany);
        // The company's number is the item's data, apart from the text shown.
        company->addItem("Empresa 1", 1);
        company->addItem("Empresa 7", 7);
        from = new QDateEdit(this);
        from->setObjectName(freight::kDateFrom);
        to = new QDateEdit(this);
        to->setObjectName(freight::kDateTo);
    }
    // Fills the list and its grid with the rows.
    void setBills(const std::vector<QVariantMap>& rows)
    {
        // The rows are put in place without open(), so the current row doesn't change. On a new
        // form it stays -1 until open() or moveTo().
        bills->rows = rows;
        // clear() drops the columns too, so the single column is set again. Rows are then added in
        // the same order, which keeps grid row i equal to bill i.
        model.clear();
        model.setColumnCount(1);
        for (const auto& r : rows)
            model.appendRow(new QStandardItem(r.value("NUMERO_CTRC").toString()));
    }
    // Adds to the rows already selected, so calls accumulate. setBills resets the model and with
    // it the selection.
    void select(std::initializer_list<int> rows)
    {
        for (int r : rows)
            grid->selectionModel()->select(model.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QStandardItemModel model;
    MemoryDataSet* bills;
    MemoryDataSet* rural;
    PrinterDevice* printer;
    QTableView* grid;
    QCheckBox *pending, *printed, *cancelled;
    QComboBox* company;
    QDateEdit *from, *to;
};

} // namespace korva::test
