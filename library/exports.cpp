// The library's C entry points, called by the host in the order
// DBSync first, any number of the others, LibExit last.
#include "core/freight_bill_printing.h"
#include "library/library.h"

#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

KORVA_EXPORT void DBSync(void* /*unused1*/, void* hostConnection, void* /*unused3*/)
{
    korva::library::dbSync(hostConnection);
}

KORVA_EXPORT void executa_romaneio(void* /*unused*/, bool modal)
{
    korva::library::executaRomaneio(modal);
}

// Our own entry point: the order entry (the order list as a screen of its own).
KORVA_EXPORT void show_order_entry(void* /*unused*/, bool modal)
{
    korva::library::showOrderEntry(modal);
}

KORVA_EXPORT void ex_impressao_frete_ctrc_moratel(void* freightBillForm)
{
    korva::core::imprimeFreteMoratel(freightBillForm);
}

KORVA_EXPORT void ex_Impressao_Frete_CTRC_Colmenta(void* freightBillForm)
{
    korva::core::imprimeFreteColmenta(freightBillForm);
}

KORVA_EXPORT void LibExit()
{
    korva::library::libExit();
}
