/*
 * Holds the three callbacks through which the list forms reach the listing and filter dialogs, and
 * supplies the SQL of the criteria rows. Each callback sits in a function-local static that its
 * setter replaces and its getter returns by reference, so a caller sees the one registered last.
 */
#include "core/framework/list_hooks.h"

namespace korva::framework {

static ListingHook& listingRef()
{
    // Built on first use, so a module may register even during static initialisation.
    static ListingHook h;
    return h;
}
void setListingHook(ListingHook hook) { listingRef() = std::move(hook); }
const ListingHook& listingHook() { return listingRef(); }

static FiltroGlobalRunner& runnerRef()
{
    static FiltroGlobalRunner r;
    return r;
}
void setFiltroGlobalRunner(FiltroGlobalRunner runner) { runnerRef() = std::move(runner); }
const FiltroGlobalRunner& filtroGlobalRunner() { return runnerRef(); }

static FiltroGlobal2Factory& factoryRef()
{
    static FiltroGlobal2Factory f;
    return f;
}
void setFiltroGlobal2Factory(FiltroGlobal2Factory factory) { factoryRef() = std::move(factory); }
const FiltroGlobal2Factory& filtroGlobal2Factory() { return factoryRef(); }

// The condition 1 = 0 never holds: the query gives five padded text columns and no rows.
QStringList criteriaRowSql()
{
    return {QStringLiteral("select  rpad(' ',2) conector, "),
            QStringLiteral("           rpad(' ',30) campo,"),
            QStringLiteral("           rpad(' ',15) operador,"),
            QStringLiteral("           rpad(' ',40) valor1,"),
            QStringLiteral("           rpad(' ',40) valor2"),
            QStringLiteral("    from (select 1) dual"),
            QStringLiteral("where 1 = 0")};
}

} // namespace korva::framework
