/*
 * Builds the toolbar that the filter dialogs start from and gives them helpers for parameters,
 * messages and a trial run of a command. A derived dialog adds its own fields to the layout kept
 * in body_.
 */
#include "core/framework/filter_dialog.h"
#include "platform/db/error.h"
#include <QScopeGuard>

namespace korva::framework {

std::vector<FilterParameter> queryParameters(db::Query& q)
{
    // One entry per index keeps the query's order; a query without parameters gives an empty
    // vector.
    std::vector<FilterParameter> out;
    for (int i = 0; i < q.params().count(); ++i)
        out.push_back({q.params().at(i).value(), q.params().at(i).name()});
    return out;
}

FilterDialogBase::FilterDialogBase(QWidget* parent, const QString& name, const QString& dateWord)
    : ui::Form(parent), dateWord_(dateWord)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Filtro"));
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_);
    ToolBar1 = t.ToolBar1;
    B_OK = addToolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
    B_Cancela = addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());
}

QString FilterDialogBase::dateErrorText() const
{
    // With dateWord_ "Formato" the second line reads "Formato válido : DD/MM/AAAA".
    return QStringLiteral("Data Inválida!\n\r%1 válido : DD/MM/AAAA").arg(dateWord_);
}

QString FilterDialogBase::numberErrorText() const
{
    return QStringLiteral("Valor numérico inválido!\n\r%1 válido : 1.234,56").arg(dateWord_);
}

bool FilterDialogBase::testOpens(db::Query& q, QString* failure)
{
    try {
        // The command may hold the user's own criteria text: its test cannot write anything.
        runReadOnly(q.database(), [&q] {
            // The guard closes q before control returns to runReadOnly, even when open() throws.
            const auto close = qScopeGuard([&q] { q.close(); });
            q.open();
        });
        return true;
    } catch (const db::DbError& e) {
        // The message is optional. Only DbError becomes false; other exceptions go on to the
        // caller.
        if (failure)
            *failure = e.message();
        return false;
    }
}

} // namespace korva::framework
