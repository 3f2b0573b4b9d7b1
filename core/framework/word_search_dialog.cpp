#include "core/framework/word_search_dialog.h"

#include "core/framework/form_parts.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace korva::framework {


WordSearchDialog::WordSearchDialog(const Options& options, QWidget* parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);
    body_ = mainLayout(this);

    ToolbarParts t = buildToolbar(this, body_);
    Panel_ToolBar = t.Panel_ToolBar;
    ToolBar1 = t.ToolBar1;
    B_OK = addToolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
    B_Cancela = addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QHBoxLayout(Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(options.operators);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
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
    body_->addWidget(Panel1);

    if (options.searchButtonInPanel) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QStringLiteral("B_Pesquisa"));
        b->setText(QStringLiteral("&Pesquisar"));
        panel->addWidget(b);
        searchButton_ = b;
    } else {
        B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                   QStringLiteral("Localiza um registro"));
        B_Localiza->setEnabled(false);
        searchButton_ = B_Localiza;
    }
    B_Tabela = addToolButton(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString());
    showToolButton(ToolBar1, B_Tabela, false);

    Query = new db::Query(this, QStringLiteral("Data_Base"));
    Query->setObjectName(QStringLiteral("Query"));

    grid = new ui::DataGrid(this);
    grid->setObjectName(options.gridName);
    grid->setQuery(Query);
    grid->setReadOnly(true);
    body_->addWidget(grid, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(this, PopupMenu1, QStringLiteral("Pesquisar1"),
                             options.searchButtonInPanel ? QStringLiteral("&Pesquisar") : QStringLiteral("&Localizar"),
                             QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = addMenuItem(this, PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"));
    Cancela1 = addMenuItem(this, PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                           QKeySequence(Qt::Key_Escape));
    setFormPopupMenu(this, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = new QAction(options.searchButtonInPanel ? QStringLiteral("&Localizar") : QStringLiteral("Localizar"), this);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    PopupMenu2->addAction(Localizar1);
    Word_Search->installEventFilter(this);
    grid->installEventFilter(this);

    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
    ui::onClick(searchButton_, [this] { Search(); });
    ui::onTrigger(Pesquisar1, [this] { Pesquisar1Click(); });
    ui::onTrigger(OK1, [this] { OK1Click(); });
    ui::onTrigger(Cancela1, [this] { Cancela1Click(); });
    ui::onTrigger(Localizar1, [this] { Localizar1Click(); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, [this] { DBGrid1DblClick(); }); });
    connect(grid, &ui::DataGrid::titleClicked, this,
            [this](int column) { ui::guarded(this, [this, column] { DBGrid1TitleClick(column); }); });
}

QString WordSearchDialog::Predicado(const QString& operador, const QString& valor) const
{
    return sqltext::predicado(operador, valor);
}

void WordSearchDialog::B_OKClick() { setModalResult(ui::mrOk); }
void WordSearchDialog::B_CancelaClick() { setModalResult(ui::mrCancel); }
void WordSearchDialog::OK1Click() { B_OKClick(); }
void WordSearchDialog::Cancela1Click() { B_CancelaClick(); }
void WordSearchDialog::Pesquisar1Click() { Search(); }
void WordSearchDialog::DBGrid1DblClick() { B_OKClick(); }
void WordSearchDialog::DBGrid3D1DblClick() { B_OKClick(); }

void WordSearchDialog::Localizar1Click()
{
    Search();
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
    const QString column = f ? columnName(*f) : columnName(name);
    const sqltext::ColumnKind kind = f ? columnKind(*f) : sqltext::ColumnKind::Text;
    return sqltext::wordSearchLine(column, kind, caseOption(), ComboBox2->currentText(), Word_Search->text());
}

void WordSearchDialog::Search()
{
    WaitCursor wait;
    QStringList sql = Query->sql();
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
    ComboBox1->clear();
    for (const db::Field* f : Query->fields())
        ComboBox1->addItem(f->fieldName());
}

void WordSearchDialog::selectEntry(QComboBox* box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

void WordSearchDialog::offerWordSearch(bool on)
{
    if (B_Localiza)
        showToolButton(ToolBar1, B_Localiza, on);
    Panel1->setVisible(on);
    Pesquisar1->setEnabled(on);
    wordSearchOffered_ = on;
}

void WordSearchDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ui::guarded(this, [this] { OK1Click(); });
        return;
    }
    ui::Form::keyPressEvent(e);
}

bool WordSearchDialog::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && obj == Word_Search) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ui::guarded(this, [this] { Localizar1Click(); });
            return true;
        }
    }
    return ui::Form::eventFilter(obj, e);
}

} // namespace korva::framework
