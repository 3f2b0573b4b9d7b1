/*
 * Picks the listing class for a request, fills it from the grid, titles it and shows it in the
 * preview. A Listagem request on a plain grid gets TF_Listagem; the other combinations get
 * TF_Listagem5, whose rules depend on the source. List forms reach showListing through the hook
 * that registerListings installs during static initialisation.
 */
#include "core/framework/U_Listagem.h"
#include "core/framework/U_Listagem5.h"
#include "core/framework/U_Preview.h"
#include "core/framework/list_hooks.h"
#include <QScopeGuard>

namespace korva::framework {

TF_Listagem* F_Listagem = nullptr;

TF_Listagem::TF_Listagem()
{
    QRShape1().enabled = false;
    QRShape2().enabled = false;
}

void TF_Listagem::CriaRelatorio(ui::DataGrid* Grid)
{
    // With false, hidden columns are left out; the alignment is taken from the grid column.
    columns_ = buildListing(*this, Grid, {false, ListingAlignment::GridColumn},
                            {QStringLiteral("QRLabel5"), QStringLiteral("QRSysData1"), QStringLiteral("QRLabel6"),
                             QStringLiteral("QRSysData2")});
}

namespace {

// The listing being shown is reachable through its global while it lasts.
template <class Listing>
auto current(Listing*& global, Listing* listing)
{
    global = listing;
    return qScopeGuard([&global] { global = nullptr; });
}

} // namespace

void showListing(const ListingRequest& request)
{
    if (request.kind == ListingKind::Listagem && request.source == ListingSource::Grid) {
        TF_Listagem listing;
        // Declared after the listing, so the global is cleared before the listing is destroyed,
        // also when an exception leaves the block.
        const auto shown = current(F_Listagem, &listing);
        listing.CriaRelatorio(request.grid);
        listing.QRLabel1().text = request.title;
        listing.documentTitle = request.title;
        showPreview(listing, request.owner);
    } else {
        TF_Listagem5 listing;
        const auto shown = current(F_Listagem5, &listing);
        listing.CriaRelatorio(request.grid, request.source);
        listing.QRLabel1().text = request.title;
        showPreview(listing, request.owner);
    }
}

void registerListings()
{
    setListingHook(showListing);
}

// The list forms find the listing through their hook from the start.
[[maybe_unused]] static const bool registered = (registerListings(), true);

} // namespace korva::framework
