#pragma once
#include "platform/db/query.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
namespace korva::ui { class DataGrid; }

// Points where the list forms meet the listing and filter dialogs, which live in their
// own modules and register themselves here.
namespace korva::framework {

// ---- listing of the print button ----------------------------------------------------
enum class ListingKind { Listagem, Listagem5 };     // TF_Listagem (data grid) / TF_Listagem5 (grid views)
enum class ListingSource { Grid, TableView, BandedView };
struct ListingRequest {
    QWidget* owner = nullptr;
    ui::DataGrid* grid = nullptr;
    ListingSource source = ListingSource::Grid;
    ListingKind kind = ListingKind::Listagem;
    QString title;                                  // "Listagem " + the list's caption
};
using ListingHook = std::function<void(const ListingRequest&)>;
void setListingHook(ListingHook hook);
const ListingHook& listingHook();

// ---- criteria-text filter (TF_FiltroGlobal) -----------------------------------------
struct FiltroGlobalRequest {
    QWidget* owner = nullptr;
    db::Query* mainTable = nullptr;   // the query the filter rewrites
    QString sqlMainTable;             // SQL_MAINTABLE: the base query every filter wraps
    QString criterio;                 // the criteria text shown in the memo
    QString condicaoExtra;            // CONDICAO_EXTRA
    QString orderBy;                  // the sort list as comma text
    bool oculto = false;              // build and test without showing the dialog
};
struct FiltroGlobalParam {
    QString name;
    db::Value value;                  // carries its own type
};
struct FiltroGlobalResult {
    QString command;                  // the new command, or the query's current text when cancelled
    std::vector<FiltroGlobalParam> params;
    QString criterio;
    QString orderBy;
    QString condicaoExtra;
};
using FiltroGlobalRunner = std::function<FiltroGlobalResult(const FiltroGlobalRequest&)>;
void setFiltroGlobalRunner(FiltroGlobalRunner runner);
const FiltroGlobalRunner& filtroGlobalRunner();

// ---- criteria-grid filter (TF_FiltroGlobal2) ----------------------------------------
class FiltroGlobal2Dialog {
public:
    virtual ~FiltroGlobal2Dialog() = default;
    virtual db::Query& criterio() = 0;              // Q_Criterio
    virtual void filtro(db::Query& mainTable) = 0;  // shows; on OK rewrites and reopens mainTable
    virtual bool ok() const = 0;
    // Ends the dialog: a form runs its destroy handler first.
    virtual void release() { delete this; }
};
struct FiltroGlobal2Release {
    void operator()(FiltroGlobal2Dialog* d) const
    {
        if (d)
            d->release();
    }
};
using FiltroGlobal2Ptr = std::unique_ptr<FiltroGlobal2Dialog, FiltroGlobal2Release>;
using FiltroGlobal2Factory = std::function<FiltroGlobal2Ptr(QWidget* owner)>;
void setFiltroGlobal2Factory(FiltroGlobal2Factory factory);
const FiltroGlobal2Factory& filtroGlobal2Factory();

// SQL of the criteria rows (also the list form's store of them).
QStringList criteriaRowSql();

} // namespace korva::framework
