/*
 * Ties a code field to the search dialogs: busca makes the button, ligaPesquisa wires it to the
 * field, and the two search functions run a dialog and return its result. What a click searches is
 * decided by the callback given to ligaPesquisa.
 */
#include "core/framework/pesquisa_campo.h"
#include "core/framework/C_PesquisaGlobal.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "platform/ui/guard.h"
#include <QShortcut>
#include <QToolButton>

namespace korva::framework {

db::Value pesquisaPalavra(QWidget* owner, const QString& sql, int resultado)
{
    // An existing shared dialog is reused; otherwise propria owns a new one until Open has
    // returned.
    TF_PesquisaGlobal* d = framework::F_PesquisaGlobal;
    ui::FormPtr<TF_PesquisaGlobal> propria;
    if (!d) {
        propria.reset(ui::Form::create<TF_PesquisaGlobal>(owner));
        d = propria.get();
    }
    // A reused dialog may still have its last search open, so the query is closed before its SQL
    // changes.
    d->Query->close();
    d->Query->setSqlText(sql);
    d->ResultField = resultado;
    d->WordSearch = true;
    return d->Open();
}

db::Value pesquisa5(QWidget* owner, const QString& sql, int resultado, int coluna, int operador, const db::Params& params)
{
    return pesquisaGlobal5(owner, sql, resultado, coluna, operador, pgWordSearch, {}, params);
}

QToolButton* busca(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void ligaPesquisa(QWidget* context, QToolButton* b, QWidget* edit, const std::function<void()>& fn)
{
    ui::onClick(b, [edit, fn] {
        edit->setFocus(Qt::OtherFocusReason);   // every search button first puts the focus into its edit
        fn();
    });
    // F3 clicks the field's button while it is enabled.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), edit, nullptr, nullptr, Qt::WidgetShortcut);
    f3->setObjectName(edit->objectName() + QStringLiteral("_F3"));
    // Going through click gives F3 the same focus step as the mouse.
    QObject::connect(f3, &QShortcut::activated, context, [b] {
        if (b->isEnabled())
            b->click();
    });
}

} // namespace korva::framework
