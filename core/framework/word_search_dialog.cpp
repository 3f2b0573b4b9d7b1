/*
 * Builds the word search panel, toolbar and grid, and narrows or sorts the dialog's query by
 * rewriting its SQL. Search() takes the condition from wordSearchLine(), places it in a copy of
 * the query's text and reopens the query with that copy; a title click goes the same way with an
 * order line. Both start from the text the query holds at that moment, so they build on earlier
 * rewrites. ComboBox1 is left empty by the constructor and gets its names from fillColumnList().
 */
#include "core/framework/word_search_dialog.h"

#include "core/framework/form_parts.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>

namespace korva::framework {


WordSearchDialog::WordSearchDialog(const Options& options, QWidget* parent)
    : SearchDialogFrame(parent, options.searchButtonInPanel ? QStringLiteral("&Pesquisar") : QStringLiteral("&Localizar"))
{
    QHBoxLayout* panel = panelLayout();
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(options.operators);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // The three radio buttons share Panel1 as parent, so Qt keeps them exclusive and checking one
    // clears the others.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    panel->addWidget(Word_Search, 2);
    panel->addWidget(ComboBox1, 1);
    panel->addWidget(ComboBox2, 1);
    panel->addWidget(RadioMaiuscula);
    panel->addWidget(RadioMinuscula);
    panel->addWidget(RadioIdentico);

    if (options.searchButtonInPanel) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QStringLiteral("B_Pesquisa"));
        b->setText(QStringLiteral("&Pesquisar"));
        panel->addWidget(b);
        // Both branches set searchButton_, so the click is connected once below; B_Localiza stays
        // null in this one.
        searchButton_ = b;
    } else {
        B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                   QStringLiteral("Localiza um registro"));
        B_Localiza->setEnabled(false);
        searchButton_ = B_Localiza;
    }
    B_Tabela = addToolButton(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString());
    showToolButton(ToolBar1, B_Tabela, false);

    grid = addGrid(options.gridName);
    Localizar1 = addPanelMenuItem(QStringLiteral("Localizar1"),
                                  options.searchButtonInPanel ? QStringLiteral("&Localizar") : QStringLiteral("Localizar"));
    grid->installEventFilter(this);

    // The lambdas call virtual methods, so an override in a derived dialog is what runs.
    ui::onClick(searchButton_, [this] { Search(); });
    ui::onTrigger(Pesquisar1, [this] { Pesquisar1Click(); });
    ui::onTrigger(Localizar1, [this] { Localizar1Click(); });
}

QString WordSearchDialog::Predicado(const QString& operador, const QString& valor) const
{
    return sqltext::predicado(operador, valor);
}

void WordSearchDialog::Pesquisar1Click() { Search(); }

void WordSearchDialog::Localizar1Click()
{
    Search();
    // A hidden dialog or grid is not given the focus; the search itself has run by then.
    if (isVisible() && grid->isVisible())
        grid->setFocus();
}

sqltext::CaseOption WordSearchDialog::caseOption() const
{
    if (RadioMinuscula->isChecked())
        return sqltext::CaseOption::Lower;
    if (RadioIdentico->isChecked())
        return sqltext::CaseOption::Identical;
    return sqltext::CaseOption::Upper;
}

QString WordSearchDialog::wordSearchLine() const
{
    const QString name = ComboBox1->currentText();
    const db::Field* f = Query->findField(name);
    // A name that matches no field is still used as the column, and is compared as text.
    const QString column = f ? columnName(*f) : columnName(name);
    const sqltext::ColumnKind kind = f ? columnKind(*f) : sqltext::ColumnKind::Text;
    return sqltext::wordSearchLine(column, kind, caseOption(), ComboBox2->currentText(), Word_Search->text());
}

void WordSearchDialog::Search()
{
    WaitCursor wait;
    QStringList sql = Query->sql();
    // Edits the local copy; the query keeps its text until reopenWithSql.
    sqltext::putWordSearch(sql, wordSearchLine());
    reopenWithSql(*Query, sql);
}

void WordSearchDialog::DBGrid1TitleClick(int column)
{
    const db::Field* f = grid->columnField(column);
    if (!f)
        return;
    WaitCursor wait;
    QStringList sql = Query->sql();
    sqltext::putOrderBy(sql, columnName(*f));
    reopenWithSql(*Query, sql);
}

void WordSearchDialog::fillColumnList()
{
    // Clearing first keeps a second call from listing the names twice.
    ComboBox1->clear();
    for (const db::Field* f : Query->fields())
        ComboBox1->addItem(f->fieldName());
}

void WordSearchDialog::selectEntry(QComboBox* box, int index)
{
    // Qt would drop the selection on an index out of range; here the present entry stays. With 3
    // entries, 0 to 2 are accepted.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

void WordSearchDialog::offerWordSearch(bool on)
{
    // Null when the search button sits in Panel1, where it is shown and hidden with the panel.
    if (B_Localiza)
        showToolButton(ToolBar1, B_Localiza, on);
    Panel1->setVisible(on);
    Pesquisar1->setEnabled(on);
    wordSearchOffered_ = on;
}

} // namespace korva::framework
