/*
 * Runs a caller's SQL in a modal dialog and returns one column of the row that is current when the
 * user accepts. Open() loads the query, sets up the word-search lists and blocks in showModal();
 * meanwhile Search() narrows the same query, and Open() reads the result from it afterwards. The
 * query is therefore shared state that must stay open until the value is taken.
 */
#include "core/framework/C_PesquisaGlobal5.h"

#include "platform/ui/guard.h"
#include <QScopeGuard>

namespace korva::framework {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : WordSearchDialog({{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")},
                        false, QStringLiteral("DBGrid1")},
                       parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { ui::guarded(this, [this] { Word_SearchChange(); }); });
    Query->afterOpen = [this](db::Query&) { QueryAfterOpen(); };
}

db::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style, const QString& OrderField, const db::Params& Params)
{
    // Closes the query on each way out, exceptions included; the returned value is built before
    // this runs.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });

    Query->close();
    Query->setSql(sqltext::searchQuery(SQL, OrderField.trimmed().isEmpty() ? QString() : columnName(OrderField)));
    for (int i = 0; i < Params.count(); ++i)
        Query->paramByName(Params.at(i).name()).setValue(Params.at(i).value());
    Query->open();

    if (Style == pgWordSearch) {
        offerWordSearch(true);
        fillColumnList();
        // Selected while ROWID is still listed, so DefaultField counts it: with ROWID, CODE, NAME,
        // a 3 picks index 2, NAME, which stays selected after the removal.
        selectEntry(ComboBox1, DefaultField - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0) {
                ComboBox1->removeItem(i);
                break;
            }
        selectEntry(ComboBox2, DefaultOperator - 1);
    } else {
        offerWordSearch(false);
    }
    // Sets the button's first state, since textChanged fires only when the text changes.
    Word_SearchChange();

    if (showModal() != ui::mrOk)
        return {};
    // ResultField counts the query's fields, a hidden ROWID included.
    if (ResultField < 1 || ResultField > Query->fieldCount() || Query->isEmpty())
        return {};
    return Query->field(ResultField - 1).value();
}

void TF_PesquisaGlobal5::FormShow()
{
    if (wordSearchOffered()) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid->setFocus();
    }
}

void TF_PesquisaGlobal5::Search()
{
    WordSearchDialog::Search();
    // One row left: it is the one; several: back to the first.
    if (Query->recordCount() == 1)
        B_OKClick();
    else if (Query->recordCount() > 1)
        Query->first();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    if (B_Localiza)
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Only the display is switched off; the field stays in the query, so ResultField numbers do
    // not shift.
    for (db::Field* f : Query->fields())
        if (f->fieldName().compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0)
            f->visible = false;
}

void TF_PesquisaGlobal5::B_SairClick() { close(); }
void TF_PesquisaGlobal5::B_SairClick2() { close(); }

db::Value pesquisaGlobal5(QWidget* owner, const QString& SQL, int ResultField, int DefaultField,
                          int DefaultOperator, pgStyle Style, const QString& OrderField, const db::Params& Params)
{
    TF_PesquisaGlobal5* d = F_PesquisaGlobal5;
    // Declared outside the if so that a dialog made here lives until Open() has returned.
    ui::FormPtr<TF_PesquisaGlobal5> propria;
    if (!d) {
        propria.reset(ui::Form::create<TF_PesquisaGlobal5>(owner));
        d = propria.get();
    }
    return d->Open(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField, Params);
}

} // namespace korva::framework
