#pragma once
// Printing the selected freight bills of the host's freight-bill form.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace korva::freight {

enum class Layout { Colmenta, Moratel };
// Collection kind ("TIPO") of a freight invoice's receivable; "AV" when there is none.
using CollectionKindLookup = std::function<QString(const QVariant& freightInvoice)>;

// Prints every selected bill of the form on the layout, one page each, then ends
// the document and reopens the form's list, also after a failure (which then
// propagates; a failure of the printing itself, or of putting the document out,
// still reopens the list). After a failure the bills printed before it go out; the
// failing bill leaves nothing on its page, and a document without any bill is not
// put out. With no bill selected nothing is printed and the user is told so.
// Numbers use the process-wide decimal separator.
void printFreightBills(QObject* form, Layout layout, const CollectionKindLookup& collectionKind);

// Reopens the form's list with its filter controls.
void abreConsultaFretes(QObject* form);

// The collection kind read from the database "Data_Base".
QString collectionKindOf(const QVariant& freightInvoice);

} // namespace korva::freight

namespace korva::core {

// The freight-bill print entry points; the argument is the host's freight-bill form object.
void imprimeFreteMoratel(void* freightBillForm);
void imprimeFreteColmenta(void* freightBillForm);

} // namespace korva::core
