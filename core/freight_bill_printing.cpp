/*
 * Prints the bills selected in the form's grid as one document, then reloads the list. The data
 * sets, grid, printer and filter controls are found in the form by object name. Each selected row
 * is laid out into a PageBuffer first and copied to the printer once it is complete. The list is
 * reopened by abreConsultaFretes after printing, after a failure and when nothing was selected. A
 * failure in the loop ends it, but is rethrown after the document and the list have been dealt
 * with.
 */
#include "core/freight_bill_printing.h"
#include "core/freight_bill_layouts.h"
#include "platform/db/value.h"
#include "platform/ui/dialogs.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

namespace korva::freight {

namespace {

// Throws when the child is missing or has another type, so callers use the result without a null
// check.
template <typename T>
T* part(QObject* form, const char* name)
{
    QObject* o = form->findChild<QObject*>(QString::fromLatin1(name));
    T* t = o ? qobject_cast<T*>(o) : nullptr;
    if (!t)
        throw std::runtime_error(std::string("Componente ") + name + " não encontrado no formulário de fretes");
    return t;
}

std::vector<int> selectedRows(QAbstractItemView* grid)
{
    // A row selected across several cells yields one index per cell; the set reduces them to one
    // and sorts the rows, so bills print in list order and not in the order of clicking.
    std::set<int> rows;
    if (QItemSelectionModel* sel = grid->selectionModel())
        for (const QModelIndex& i : sel->selectedIndexes())
            rows.insert(i.row());
    return {rows.begin(), rows.end()};
}

// One bill's page laid out before it reaches the printer: a bill that fails half-way
// leaves nothing of itself in the document.
class PageBuffer : public TextPrinterDevice {
public:
    struct Item {
        int line, column;
        QString text;
        bool right;
        QString font;
    };
    // The page set-up and document calls do nothing here; the buffer records print() alone.
    void setLinesPerInch(int) override {}
    void setDefaultPitch(int) override {}
    void setLinesPerPage(int) override {}
    void setColumns(int) override {}
    void openDocument() override {}
    void newPage() override {}
    void print(int line, int column, const QString& text, bool rightAligned, const QString& font) override
    {
        items.push_back({line, column, text, rightAligned, font});
    }
    void closeDocument() override {}
    void abandonDocument() override {}
    void replayInto(TextPrinterDevice& printer) const
    {
        for (const Item& i : items)
            printer.print(i.line, i.column, i.text, i.right, i.font);
    }
    std::vector<Item> items;
};

// The lambda keeps the bare pointer, so the data set must live as long as the lookup. The strings
// are copied into the result, since the next call closes the data set again.
RuralPropertyLookup ruralLookup(FreightDataSet* q)
{
    return [q](const QVariant& id) {
        q->close();
        q->setParam(QStringLiteral("Propriedade"), id);
        q->open();
        RuralProperty p;
        // An unknown id gives empty texts: a rural sender then prints blank, while a recipient
        // keeps the address, city and state of the bill.
        if (q->rowCount() == 0)
            return p;
        q->moveTo(0);
        auto text = [&](const char* name) {
            const QString n = QString::fromLatin1(name);
            if (!q->hasField(n))
                throw std::runtime_error(std::string("Field '") + name + "' not found");
            return textOf(q->value(n), db::formatSettings().decimalSeparator);
        };
        p.name = text("PROPRIEDADE");
        p.city = text("CIDADE");
        p.state = text("UF");
        p.taxNumber = text("CPF");
        p.registration = text("INSCRICAO");
        return p;
    };
}

} // namespace

void printFreightBills(QObject* form, Layout layout, const CollectionKindLookup& collectionKind)
{
    // These parts are resolved before the document is opened, so a form lacking one fails with
    // nothing to undo.
    auto* bills = part<FreightDataSet>(form, kBills);
    auto* grid = part<QAbstractItemView>(form, kGrid);
    auto* printer = part<TextPrinterDevice>(form, kPrinter);
    const QChar sep = db::formatSettings().decimalSeparator;

    const std::vector<int> rows = selectedRows(grid);
    if (rows.empty()) {
        // An empty document would feed a blank pre-printed form.
        ui::message(QStringLiteral("Nenhum conhecimento selecionado para impressão."), QStringLiteral("Atenção"),
                    ui::MsgKind::Warning, {ui::Ok});
        abreConsultaFretes(form);
        return;
    }

    printer->setLinesPerInch(kLinesPerInch);
    printer->setDefaultPitch(kPitch);
    printer->setLinesPerPage(layout == Layout::Colmenta ? kColmentaLines : kMoratelLines);
    printer->setColumns(kColumns);
    printer->openDocument();
    // Holds the first failure, so that closing the document and reopening the list still take
    // place before it is rethrown.
    std::exception_ptr failure;
    int pages = 0;
    try {
        RuralPropertyLookup rural;
        for (int row : rows) {
            // The grid's row number is used as the data set's row, so the two must be in the same
            // order.
            bills->moveTo(row);
            // Looked up with the first bill and kept for the rest; a form without this data set
            // fails inside the try and takes the clean-up path.
            if (!rural)
                rural = ruralLookup(part<FreightDataSet>(form, kRuralProperty));
            PageBuffer page;
            if (layout == Layout::Colmenta) {
                if (!bills->hasField(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")))
                    throw std::runtime_error("Field 'SEQUENCIAL_NOTA_SAIDA_FRETE' not found");
                const QString kind = collectionKind(bills->value(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")));
                printColmenta(page, *bills, rural, kind, sep);
            } else {
                printMoratel(page, *bills, rural, sep);
            }
            // The page break waits until the next bill is fully laid out: three bills give two
            // breaks, and a bill that fails in the layout leaves no blank page behind.
            if (pages > 0)
                printer->newPage();
            page.replayInto(*printer);
            // Counted after the copy, so if copying the first bill fails the count is still 0 and
            // the document is abandoned.
            ++pages;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Always: the document is closed (the bills printed before a failure go out; a
    // document without a single bill is not put out) and the list reopened; then the
    // first failure goes on.
    try {
        if (pages > 0)
            printer->closeDocument();
        else
            printer->abandonDocument();
    } catch (...) {
        // An error from closing does not replace an earlier one from printing.
        if (!failure)
            failure = std::current_exception();
    }
    try {
        abreConsultaFretes(form);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void abreConsultaFretes(QObject* form)
{
    auto* bills = part<FreightDataSet>(form, kBills);
    auto* pending = part<QAbstractButton>(form, kPending);
    auto* printed = part<QAbstractButton>(form, kPrinted);
    auto* cancelled = part<QAbstractButton>(form, kCancelled);
    auto* company = part<QComboBox>(form, kCompany);
    auto* from = part<QDateTimeEdit>(form, kDateFrom);
    auto* to = part<QDateTimeEdit>(form, kDateTo);

    // The data set is closed first and opened last, so the new parameters apply to the fresh read.
    bills->close();
    // An unticked state sends a single blank in place of its letter.
    bills->setParam(QStringLiteral("Pendentes"), pending->isChecked() ? QStringLiteral("P") : QStringLiteral(" "));
    bills->setParam(QStringLiteral("Impressos"), printed->isChecked() ? QStringLiteral("I") : QStringLiteral(" "));
    bills->setParam(QStringLiteral("Cancelados"), cancelled->isChecked() ? QStringLiteral("C") : QStringLiteral(" "));
    // With no company selected the combo box data is invalid and converts to 0.
    bills->setParam(QStringLiteral("Empresa"), QVariant(company->currentData().toDouble()));
    // The date part alone is passed; a time set in the control is dropped.
    bills->setParam(QStringLiteral("Data_Inicial"), QVariant(from->date()));
    bills->setParam(QStringLiteral("Data_Final"), QVariant(to->date()));
    bills->open();
}

} // namespace korva::freight
