/*
 * Runs a modal search whose query takes the typed word as a parameter, and returns one column of
 * the picked row. Open shows the dialog, FormShow opens the query during that call, and the search
 * button binds the word again and reopens it. opening_ and showFailure_ carry a failure of the
 * first opening from FormShow back to Open, which raises it. The picked row is copied into Results
 * before the query closes, so GetResults still works afterwards.
 */
#include "core/framework/C_PesquisaGlobal.h"

#include "core/framework/form_parts.h"
#include "platform/db/error.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

namespace korva::framework {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : SearchDialogFrame(parent, QStringLiteral("&Pesquisar"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    QHBoxLayout* panel = panelLayout();
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    panel->addWidget(B_Pesquisa);
    panel->addWidget(Word_Search, 1);
    panel->addWidget(Label1);
    panel->addWidget(RadioButton1);
    panel->addWidget(RadioButton2);
    panel->addWidget(RadioButton3);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"));
    Pesquisar2 = addPanelMenuItem(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"));

    ui::onClick(B_Pesquisa, [this] { B_PesquisaClick(); });
    ui::onTrigger(Pesquisar1, [this] { Pesquisar1Click(); });
    ui::onTrigger(Pesquisar2, [this] { Pesquisar2Click(); });
}

// Mode 1 is the start of the field, 2 its end and 0 its content, which also applies when no button
// is checked. The query needs a WordSearch parameter.
void TF_PesquisaGlobal::setWordParameter()
{
    const int mode = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(sqltext::wordSearchParameter(Word_Search->text(), mode));
}

void TF_PesquisaGlobal::FormShow()
{
    if (!opening_) {
        startSearch();
        return;
    }
    // A failing query ends the dialog and raises out of Open, as a query that cannot be
    // opened must not leave the user before an empty grid.
    try {
        startSearch();
    } catch (...) {
        showFailure_ = std::current_exception();
        // The cancel waits for the next turn of the event loop, since the form is still being
        // shown here.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                setModalResult(ui::mrCancel);
        });
    }
}

void TF_PesquisaGlobal::startSearch()
{
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before the parameter is bound, so the first opening does not use a word left from an
    // earlier search.
    Word_Search->clear();
    if (WordSearch) {
        Panel1->setVisible(true);
        Word_Search->setFocus();
        setWordParameter();
    } else {
        Panel1->setVisible(false);
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setWordParameter();
    Query->close();
    Query->open();
}

db::Value TF_PesquisaGlobal::Open()
{
    // Closes the query on every way out, a raised failure included, so the row has to be copied
    // before the return.
    const auto closeQuery = qScopeGuard([this] {
        opening_ = false;
        Query->close();
    });
    showFailure_ = nullptr;
    opening_ = true;
    const int result = showModal();
    opening_ = false;
    if (showFailure_) {
        const std::exception_ptr failure = showFailure_;
        showFailure_ = nullptr;
        std::rethrow_exception(failure);
    }
    if (result != ui::mrOk)
        return {};
    // An empty result leaves the row empty, and GetResults then gives null for each index. A
    // cancelled call never gets here and keeps the earlier Results.
    std::vector<db::Value> row;
    if (Query->active() && !Query->isEmpty())
        for (const db::Field* f : Query->fields())
            row.push_back(f->value());
    Results = std::move(row);
    return GetResults(ResultField);
}

// With three values, index 1 reads the first and 3 the last, while 0 and 4 give null.
db::Value TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > int(Results.size()))
        return {};
    return Results[size_t(index - 1)];
}

void TF_PesquisaGlobal::Pesquisar1Click() { B_PesquisaClick(); }

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    if (isVisible())
        DBGrid1->setFocus();
}

// Sorts by the clicked column by rewriting the query text and reopening it; a column without a
// field is ignored.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    const db::Field* f = DBGrid1->columnField(column);
    if (!f)
        return;
    WaitCursor wait;
    const QString old = Query->sqlText();
    const QString sorted = sqltext::parameterSearchTitleSort(old, columnName(*f));
    // Copied before the text is replaced and given back by name, so a parameter the new text lacks
    // is passed over.
    const db::Params saved = Query->params();
    auto reopen = [&](const QString& text) {
        Query->close();
        Query->setSqlText(text);
        for (int i = 0; i < saved.count(); ++i)
            if (db::Param* p = Query->params().find(saved.at(i).name()))
                p->setValue(saved.at(i).value());
        Query->open();
    };
    try {
        reopen(sorted);
    } catch (const db::DbError&) {
        ui::error(QStringLiteral("Erro no filtro!"), QStringLiteral("Erro"));
        // Brings back the unsorted text with the same parameter values; a failure of this second
        // opening goes to the caller.
        reopen(old);
    }
}

} // namespace korva::framework
