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

// Our own entry point: the order entry (the order list as a screen of its own). The host's
// return bulletin screen passes its current bulletin's id (a long long) as the first argument:
// the order entry then opens in bulletin mode for it; null opens the ordinary order entry.
KORVA_EXPORT void show_order_entry(void* returnBulletin, bool modal)
{
    korva::library::showOrderEntry(modal, returnBulletin ? *static_cast<const long long*>(returnBulletin) : 0);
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
