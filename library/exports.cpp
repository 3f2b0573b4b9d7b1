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
