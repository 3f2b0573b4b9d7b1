// Hands the list forms their filter dialogs.
#include "core/framework/C_FiltroGlobal.h"
#include "core/framework/C_FiltroGlobal2.h"
#include "core/framework/list_hooks.h"

namespace korva::framework {

void registerFilterDialogs()
{
    // The dialog serves this one call, so the result carries texts and values and no pointer into
    // the form.
    setFiltroGlobalRunner([](const FiltroGlobalRequest& r) {
        ui::FormPtr<TF_FiltroGlobal> d(ui::Form::create<TF_FiltroGlobal>(r.owner));
        d->SQL_MAINTABLE = r.sqlMainTable;
        d->CONDICAO_EXTRA = r.condicaoExtra;
        d->MemoWhere->setPlainText(r.criterio);
        d->setOrderCommaText(r.orderBy);
        FiltroGlobalResult res;
        // The inputs above must be set before Filtro runs; the fields are read back after it, so
        // they show what the dialog holds by then.
        res.command = d->Filtro(*r.mainTable, r.oculto);
        // FilterParameter holds the value first, the result's pair the name first, hence the swap.
        for (const FilterParameter& p : d->ParametersValues)
            res.params.push_back({p.name, p.value});
        res.criterio = d->MemoWhere->toPlainText();
        res.orderBy = d->orderCommaText();
        res.condicaoExtra = d->CONDICAO_EXTRA;
        return res;
    });
    // This one hands over the form itself, and the caller drives it.
    setFiltroGlobal2Factory([](QWidget* owner) {
        return FiltroGlobal2Ptr(ui::Form::create<TF_FiltroGlobal2>(owner));
    });
}

} // namespace korva::framework
