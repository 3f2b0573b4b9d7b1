/*
 * Runs a modal search over a statement given by the caller and returns one column of the picked
 * row. Open opens the query before showing the dialog, so a failing statement raises without a
 * dialog and the fields are known when the column list is filled. Enter in the grid counts as the
 * OK button.
 */
#include "core/framework/C_PesquisaGlobal2.h"

#include "platform/ui/guard.h"
#include <QKeyEvent>
#include <QScopeGuard>

namespace korva::framework {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WordSearchDialog({{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")},
                        true, QStringLiteral("DBGrid1")},
                       parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    keyPreview = true;
    B_Pesquisa = searchButton();
}

db::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style)
{
    const auto closeQuery = qScopeGuard([this] { Query->close(); });

    Query->close();
    Query->setSql(sqltext::searchQuery(SQL));
    Query->open();

    if (Style == pgWordSearch) {
        offerWordSearch(true);
        fillColumnList();
        // Callers count from 1 and the boxes from 0: DefaultOperator 4 becomes entry 3, which is
        // "=" in the list above.
        selectEntry(ComboBox1, DefaultField - 1);
        selectEntry(ComboBox2, DefaultOperator - 1);
    } else {
        offerWordSearch(false);
    }

    if (showModal() != ui::mrOk)
        return {};
    // The value comes from the current record while the query is still open; the guard closes it
    // only on leaving.
    if (ResultField < 1 || ResultField > Query->fieldCount() || Query->isEmpty())
        return {};
    return Query->field(ResultField - 1).value();
}

void TF_PesquisaGlobal2::FormShow()
{
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_OKClick();
}

bool TF_PesquisaGlobal2::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && obj == grid) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded(this, [this, key] { DBGrid1KeyDown(key); });
            // Returning true keeps the grid from handling Enter itself.
            return true;
        }
    }
    return WordSearchDialog::eventFilter(obj, e);
}

} // namespace korva::framework
