// The freight-bill print entry points and the receivable lookup of the Colmenta layout.
#include "core/freight_bill_printing.h"
#include "platform/db/query.h"
#include <stdexcept>

namespace korva::freight {

namespace {
// The cast does no conversion, so the caller must have passed a QObject* as void*; a pointer to
// another base of the form would be misread.
QObject* formOf(void* p)
{
    if (!p)
        throw std::invalid_argument("Formulário de fretes não informado");
    return static_cast<QObject*>(p);
}

} // namespace

QString collectionKindOf(const QVariant& freightInvoice)
{
    db::Query q;
    // DISTINCT folds several receivables of one invoice into a single row when they have the same
    // kind.
    q.setSql({QStringLiteral("SELECT DISTINCT TMP.tipo"),
              QStringLiteral(" FROM ( "),
              QStringLiteral("SELECT EC.TIPO "),
              QStringLiteral("   FROM KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER RC,"),
              QStringLiteral("   KORVA_FIN.ESPECIE_COBRANCA EC,     "),
              QStringLiteral("KORVA_FIN.TITULO_RECEBER TR    "),
              QStringLiteral("  WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA "),
              QStringLiteral("    AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER  "),
              QStringLiteral("    AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE  ) TMP")});
    // A null parameter equals nothing in SQL, so a bill without an invoice number finds no row and
    // ends as "AV" below.
    if (freightInvoice.isNull() || !freightInvoice.isValid())
        q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).clear();
    else
        q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).setAsLargeInt(freightInvoice.toLongLong());
    q.open();
    if (q.isEmpty())
        return QStringLiteral("AV");
    return q.fieldByName(QStringLiteral("TIPO")).asString();
}

} // namespace korva::freight

namespace korva::core {

// The empty lookup is allowed here because printFreightBills calls it for the Colmenta layout
// alone.
void imprimeFreteMoratel(void* freightBillForm)
{
    freight::printFreightBills(freight::formOf(freightBillForm), freight::Layout::Moratel, {});
}

// This layout needs the collection kind: it decides which pair of columns the payment "X" may fall
// in.
void imprimeFreteColmenta(void* freightBillForm)
{
    freight::printFreightBills(freight::formOf(freightBillForm), freight::Layout::Colmenta, freight::collectionKindOf);
}

} // namespace korva::core
