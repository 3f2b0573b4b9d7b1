/*
 * Lets the user compose a WHERE text and a sort list for a given query and returns the resulting
 * SQL. Filtro is the entry point: it binds the query, fills the field lists and either shows the
 * dialog or, when hidden, builds straight away. The operator buttons append pieces to the criteria
 * memo, and the sort page moves fields between two lists. Both paths meet in buildAndTest, which
 * assembles the command and opens a test version of it before the result is accepted. The bound
 * query's own SQL is not changed here.
 */
#include "core/framework/C_FiltroGlobal.h"

#include "core/framework/form_parts.h"
#include "platform/abort.h"
#include "platform/db/error.h"
#include "platform/ui/guard.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <stdexcept>

namespace korva::framework {

namespace {

// The text ends in a line break because buildAndTest appends the failure detail directly to it.
const QString kFilterError =
    QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");
const QString kSelectColumn = QStringLiteral("Selecione um campo disponível!");

QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setMinimumWidth(36);
    return b;
}

// Qt tracks the current item apart from the selection, so an item can be current without being
// selected. Both are required here, and null means there is nothing to act on.
QListWidgetItem* selectedItem(const QListWidget* list)
{
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// Undoes the suffix added by B_adicionaClick: "NOME desc" loses its last 5 characters and becomes
// "NOME". The match is case-sensitive, and a name without the suffix comes back unchanged.
QString withoutDesc(const QString& item)
{
    return item.endsWith(QLatin1String(" desc")) ? item.left(item.size() - 5) : item;
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* parent)
    : FilterDialogBase(parent, QStringLiteral("F_FiltroGlobal"), QStringLiteral("Estilo"))
{
    QVBoxLayout* body = this->body();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body->addWidget(PageControl1, 1);

    // Criteria page.
    auto* criteria = new QWidget(PageControl1);
    criteria->setObjectName(QStringLiteral("TabSheet1"));
    auto* cl = new QGridLayout(criteria);
    cl->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), criteria), 0, 0);
    cl->addWidget(new QLabel(QStringLiteral("Critério"), criteria), 0, 1);
    ListFieldWhere = new QListWidget(criteria);
    ListFieldWhere->setObjectName(QStringLiteral("ListFieldWhere"));
    // Sorted, so a field coming back from a selection or a refill takes its alphabetical place.
    ListFieldWhere->setSortingEnabled(true);
    cl->addWidget(ListFieldWhere, 1, 0);
    MemoWhere = new QPlainTextEdit(criteria);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    cl->addWidget(MemoWhere, 1, 1);
    auto* memoButtons = new QHBoxLayout;
    SpeedButton1 = speedButton(criteria, "SpeedButton1", QStringLiteral("&Limpar"));
    SpeedButton2 = speedButton(criteria, "SpeedButton2", QStringLiteral("&Restaurar"));
    memoButtons->addWidget(SpeedButton1);
    memoButtons->addWidget(SpeedButton2);
    memoButtons->addStretch();
    cl->addLayout(memoButtons, 2, 1);
    GroupBox1 = new QGroupBox(QStringLiteral("Operadores"), criteria);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* ops = new QGridLayout(GroupBox1);
    SpeedButton3 = speedButton(GroupBox1, "SpeedButton3", QStringLiteral("="), QStringLiteral("Igual"));
    SpeedButton6 = speedButton(GroupBox1, "SpeedButton6", QStringLiteral("<>"), QStringLiteral("Diferente"));
    SpeedButton14 = speedButton(GroupBox1, "SpeedButton14", QStringLiteral("<"), QStringLiteral("Menor"));
    SpeedButton16 = speedButton(GroupBox1, "SpeedButton16", QStringLiteral(">"), QStringLiteral("Maior"));
    SpeedButton13 = speedButton(GroupBox1, "SpeedButton13", QStringLiteral("<="), QStringLiteral("Menor ou Igual"));
    SpeedButton15 = speedButton(GroupBox1, "SpeedButton15", QStringLiteral(">="), QStringLiteral("Maior ou Igual"));
    SpeedButton7 = speedButton(GroupBox1, "SpeedButton7", QStringLiteral("Iniciado por"));
    SpeedButton11 = speedButton(GroupBox1, "SpeedButton11", QStringLiteral("Contendo"));
    SpeedButton10 = speedButton(GroupBox1, "SpeedButton10", QStringLiteral("Finalizado por"));
    SpeedButton12 = speedButton(GroupBox1, "SpeedButton12", QStringLiteral("Período"));
    SpeedButton9 = speedButton(GroupBox1, "SpeedButton9", QStringLiteral("E"));
    SpeedButton8 = speedButton(GroupBox1, "SpeedButton8", QStringLiteral("OU"));
    SpeedButton4 = speedButton(GroupBox1, "SpeedButton4", QStringLiteral("("), QStringLiteral("Abre Parênteses"));
    SpeedButton5 = speedButton(GroupBox1, "SpeedButton5", QStringLiteral(")"), QStringLiteral("Fecha Parênteses"));
    const QList<QToolButton*> order{SpeedButton3,  SpeedButton6,  SpeedButton14, SpeedButton16, SpeedButton13,
                                    SpeedButton15, SpeedButton7,  SpeedButton11, SpeedButton10, SpeedButton12,
                                    SpeedButton9,  SpeedButton8,  SpeedButton4,  SpeedButton5};
    // Seven buttons to a row: index 9, the period button, lands in row 1, column 2. The order of
    // the list is therefore the order on screen.
    for (int i = 0; i < order.size(); ++i)
        ops->addWidget(order[i], i / 7, i % 7);
    cl->addWidget(GroupBox1, 3, 0, 1, 2);
    PageControl1->addTab(criteria, QStringLiteral("Critério de Seleção"));

    // Sort page.
    auto* sort = new QWidget(PageControl1);
    sort->setObjectName(QStringLiteral("TabSheet2"));
    auto* sl = new QGridLayout(sort);
    sl->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), sort), 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("Classificar por"), sort), 0, 2);
    ListFieldOrder = new QListWidget(sort);
    ListFieldOrder->setObjectName(QStringLiteral("ListFieldOrder"));
    ListFieldOrder->setSortingEnabled(true);
    sl->addWidget(ListFieldOrder, 1, 0);
    auto* mid = new QVBoxLayout;
    B_adiciona = speedButton(sort, "B_adiciona", QStringLiteral("&Adiciona >>"));
    B_Remove = speedButton(sort, "B_Remove", QStringLiteral("<< &Remove"));
    ckDesc = new QCheckBox(QStringLiteral("Decrescente"), sort);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    mid->addWidget(B_adiciona);
    mid->addWidget(B_Remove);
    mid->addWidget(ckDesc);
    mid->addStretch();
    sl->addLayout(mid, 1, 1);
    // Left unsorted on purpose, unlike the two field lists: the position of an item here is its
    // rank in the ORDER BY.
    ListFieldOrderSelect = new QListWidget(sort);
    ListFieldOrderSelect->setObjectName(QStringLiteral("ListFieldOrderSelect"));
    sl->addWidget(ListFieldOrderSelect, 1, 2);
    PageControl1->addTab(sort, QStringLiteral("Classificação"));

    // A separate query for trying out commands, so a test never disturbs the rows or the SQL of
    // the caller's query.
    Query1 = new db::Query(this, QStringLiteral("Data_Base"));
    Query1->setObjectName(QStringLiteral("Query1"));

    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
    ui::onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    ui::onClick(SpeedButton6, [this] { SpeedButton6Click(); });
    ui::onClick(SpeedButton14, [this] { SpeedButton14Click(); });
    ui::onClick(SpeedButton16, [this] { SpeedButton16Click(); });
    ui::onClick(SpeedButton13, [this] { SpeedButton13Click(); });
    ui::onClick(SpeedButton15, [this] { SpeedButton15Click(); });
    ui::onClick(SpeedButton7, [this] { SpeedButton7Click(); });
    ui::onClick(SpeedButton11, [this] { SpeedButton11Click(); });
    ui::onClick(SpeedButton10, [this] { SpeedButton10Click(); });
    ui::onClick(SpeedButton12, [this] { SpeedButton12Click(); });
    ui::onClick(SpeedButton9, [this] { SpeedButton9Click(); });
    ui::onClick(SpeedButton8, [this] { SpeedButton8Click(); });
    ui::onClick(SpeedButton4, [this] { SpeedButton4Click(); });
    ui::onClick(SpeedButton5, [this] { SpeedButton5Click(); });
    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    ui::onClick(SpeedButton2, [this] { SpeedButton2Click(); });
    ui::onClick(B_adiciona, [this] { B_adicionaClick(); });
    ui::onClick(B_Remove, [this] { B_RemoveClick(); });
    // Handlers can throw, and Qt does not support exceptions leaving a slot, so double clicks run
    // through ui::guarded.
    connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this,
            [this] { ui::guarded(this, [this] { ListFieldOrderDblClick(); }); });
    connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
            [this] { ui::guarded(this, [this] { ListFieldOrderSelectDblClick(); }); });
    connect(ListFieldWhere, &QListWidget::itemDoubleClicked, this,
            [this] { ui::guarded(this, [this] { ListFieldWhereDblClick(); }); });
}

// Resolves the selected list text back to a field of the bound query, which works because Filtro
// fills the list with field names. The result is null when nothing is selected or before Filtro
// has bound a query, so callers must check it.
const db::Field* TF_FiltroGlobal::selectedField() const
{
    const QListWidgetItem* item = selectedItem(ListFieldWhere);
    if (!item || !MTable)
        return nullptr;
    return MTable->findField(item->text());
}

void TF_FiltroGlobal::appendText(const QString& text)
{
    // The piece goes to the end of the text, wherever the cursor stands. Replacing the whole text
    // puts the cursor back at the start and clears the undo history, hence the move to the end
    // afterwards.
    MemoWhere->setPlainText(MemoWhere->toPlainText() + text);
    MemoWhere->moveCursor(QTextCursor::End);
}

// The builder is called inside the try block, so a value that cannot be turned into SQL produces a
// message and leaves the memo as it was. Exceptions of other types pass through to the caller.
void TF_FiltroGlobal::appendBuilt(const std::function<QString()>& build)
{
    try {
        appendText(build());
    } catch (const sqltext::SqlTextError& e) {
        if (e.reason() == sqltext::SqlTextError::InvalidDate)
            ui::error(dateErrorText(), QStringLiteral("Erro"));
        else if (e.reason() == sqltext::SqlTextError::InvalidNumber)
            ui::error(numberErrorText(), QStringLiteral("Erro"));
        else
            ui::error(e.detail(), QStringLiteral("Erro"));
    }
}

// Asks for the value first and looks at the column afterwards. Cancelling or entering an empty
// value ends quietly, while a missing column gives a message; in each case the memo stays
// untouched.
void TF_FiltroGlobal::comparison(sqltext::FilterOperator op, const QString& caption)
{
    QString value;
    if (!ui::dialogs().inputQuery(caption, QString(), value) || value.isEmpty())
        return;
    const db::Field* f = selectedField();
    if (!f) {
        ui::error(kSelectColumn, QStringLiteral("Erro"));
        return;
    }
    // Capturing by reference is fine because appendBuilt calls the builder before it returns.
    appendBuilt([&] { return sqltext::filterOperatorText(op, columnName(*f), columnKind(*f), value); });
}

// Works like comparison but checks the column before asking for a value, and reports a missing one
// by throwing instead of showing the message itself.
void TF_FiltroGlobal::like(sqltext::FilterOperator op, const QString& caption)
{
    const db::Field* f = selectedField();
    if (!f)
        throw std::runtime_error("Nenhum campo foi selecionado !");
    QString value;
    if (!ui::dialogs().inputQuery(caption, QString(), value) || value.isEmpty())
        return;
    appendBuilt([&] { return sqltext::filterOperatorText(op, columnName(*f), columnKind(*f), value); });
}

using Op = sqltext::FilterOperator;
void TF_FiltroGlobal::SpeedButton3Click() { comparison(Op::Equal, QStringLiteral("Valor igual a")); }
void TF_FiltroGlobal::SpeedButton6Click() { comparison(Op::NotEqual, QStringLiteral("Diferente de")); }
void TF_FiltroGlobal::SpeedButton14Click() { comparison(Op::Less, QStringLiteral("Menor que")); }
void TF_FiltroGlobal::SpeedButton16Click() { comparison(Op::Greater, QStringLiteral("Maior que")); }
void TF_FiltroGlobal::SpeedButton13Click() { comparison(Op::LessEqual, QStringLiteral("Menor ou igual a")); }
void TF_FiltroGlobal::SpeedButton15Click() { comparison(Op::GreaterEqual, QStringLiteral("Maior ou igual a")); }
void TF_FiltroGlobal::SpeedButton7Click() { like(Op::StartsWith, QStringLiteral("Iniciado por")); }
void TF_FiltroGlobal::SpeedButton11Click() { like(Op::Contains, QStringLiteral("Contendo")); }
void TF_FiltroGlobal::SpeedButton10Click() { like(Op::EndsWith, QStringLiteral("Finalizado por")); }

// Needs two values for one BETWEEN condition, so the column is checked before either prompt
// appears.
void TF_FiltroGlobal::SpeedButton12Click()
{
    const db::Field* f = selectedField();
    if (!f) {
        ui::error(kSelectColumn, QStringLiteral("Erro"));
        return;
    }
    QString first, last;
    ui::dialogs().inputQuery(QStringLiteral("Valor Inicial"), QString(), first);
    ui::dialogs().inputQuery(QStringLiteral("Valor Final"), QString(), last);
    appendBuilt([&] { return sqltext::filterOperatorText(Op::Between, columnName(*f), columnKind(*f), first, last); });
}

// The spaces around these four pieces keep them apart from the text before and after, since
// appendText adds no separator.
void TF_FiltroGlobal::SpeedButton9Click() { appendText(QStringLiteral(" AND ")); }
void TF_FiltroGlobal::SpeedButton8Click() { appendText(QStringLiteral(" OR ")); }
void TF_FiltroGlobal::SpeedButton4Click() { appendText(QStringLiteral(" ( ")); }
void TF_FiltroGlobal::SpeedButton5Click() { appendText(QStringLiteral(" ) ")); }
void TF_FiltroGlobal::SpeedButton1Click() { MemoWhere->clear(); }
// Returns to the text the memo held when Filtro was last called, dropping everything typed or
// appended since.
void TF_FiltroGlobal::SpeedButton2Click() { MemoWhere->setPlainText(StrWhere); }

void TF_FiltroGlobal::B_adicionaClick()
{
    QListWidgetItem* item = selectedItem(ListFieldOrder);
    if (!item)
        return;
    // The text must be read before the item is deleted. With the box ticked, "NOME" moves over as
    // "NOME desc"; the direction lives in the item text and nowhere else.
    const QString text = item->text() + (ckDesc->isChecked() ? QStringLiteral(" desc") : QString());
    // Deleting a QListWidgetItem also takes it out of its list, so a field is moved rather than
    // duplicated.
    delete item;
    ListFieldOrderSelect->addItem(text);
}

void TF_FiltroGlobal::B_RemoveClick()
{
    QListWidgetItem* item = selectedItem(ListFieldOrderSelect);
    if (!item)
        return;
    // The suffix is removed so that the field returns under its plain name and can be added again
    // with either direction.
    const QString name = withoutDesc(item->text());
    delete item;
    ListFieldOrder->addItem(name);
}

void TF_FiltroGlobal::ListFieldOrderDblClick() { B_adicionaClick(); }
void TF_FiltroGlobal::ListFieldOrderSelectDblClick() { B_RemoveClick(); }

// Packs the sort list into one string, direction suffixes included, in a form that
// setOrderCommaText can read back in the same order.
QString TF_FiltroGlobal::orderCommaText() const
{
    QStringList items;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        items << ListFieldOrderSelect->item(i)->text();
    return sqltext::toCommaText(items);
}

// Replaces the chosen items but does not touch the list of available fields. Filtro rebuilds that
// one, so a saved order should be restored before Filtro is called.
void TF_FiltroGlobal::setOrderCommaText(const QString& text)
{
    ListFieldOrderSelect->clear();
    ListFieldOrderSelect->addItems(sqltext::fromCommaText(text));
}

// Returns the new SQL when the command was built and tested, or the query's present SQL when the
// dialog is dismissed. In hidden mode no dialog is shown and a failed test raises Abort, so the
// caller never receives an untested command.
QString TF_FiltroGlobal::Filtro(db::Query& MainTable, bool Oculto)
{
    // Only the address is kept, so the query must stay alive while the dialog can still look up
    // fields.
    MTable = &MainTable;
    ParametersValues = queryParameters(MainTable);
    ParametersCount = int(ParametersValues.size());

    // Names are compared in upper case and without the direction: a chosen "Nome desc" keeps the
    // field NOME out of the available list, so it cannot be picked twice.
    QStringList selected;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        selected << withoutDesc(ListFieldOrderSelect->item(i)->text()).toUpper();
    ListFieldWhere->clear();
    ListFieldOrder->clear();
    for (const db::Field* f : MainTable.fields()) {
        ListFieldWhere->addItem(f->fieldName());
        if (!selected.contains(f->fieldName().toUpper()))
            ListFieldOrder->addItem(f->fieldName());
    }
    // Taken before the dialog opens, as the text that Restaurar brings back.
    StrWhere = MemoWhere->toPlainText();

    if (Oculto) {
        if (!buildAndTest())
            throw Abort();
        return ResultCommand;
    }
    if (showModal() == ui::mrOk)
        return ResultCommand;
    return MainTable.sqlText();
}

// Returns true only when the test command opens. Failures from building the text and from opening
// the query end in the same message and return false.
bool TF_FiltroGlobal::buildAndTest()
{
    const QString criteria = MemoWhere->toPlainText();
    QString failure;
    try {
        // Runs before any SQL is assembled, and inside the try block, so a text error it raises
        // skips the test query altogether.
        sqltext::checkCriteria(criteria);
        QStringList items;
        for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
            items << ListFieldOrderSelect->item(i)->text();
        // Maps each sort name to the column name of the bound query's field. A name with no
        // matching field, such as one from a restored order, is formatted from its own text
        // instead of being dropped.
        const QString order = sqltext::orderByList(items, [this](const QString& name) {
            const db::Field* f = MTable ? MTable->findField(name) : nullptr;
            return f ? columnName(*f) : columnName(name);
        });
        const sqltext::FilterCommand cmd = sqltext::filterCommand(SQL_MAINTABLE, criteria, CONDICAO_EXTRA, order);
        // Stored before the test has run, so the value counts only after a true return. When OK
        // fails and the user then cancels, Filtro ignores it and returns the query's own SQL.
        ResultCommand = cmd.result;

        Query1->close();
        Query1->setSqlText(cmd.test);
        // Parameters of the caller's query are matched by name, so the test runs with the same
        // values. Those that do not occur in the test command are skipped.
        for (const FilterParameter& p : ParametersValues)
            if (db::Param* q = Query1->params().find(p.name))
                q->setValue(p.value);
        if (testOpens(*Query1, &failure))
            return true;
    } catch (const sqltext::SqlTextError& e) {
        failure = e.detail();
    }
    ui::error(kFilterError + failure, QStringLiteral("Erro"));
    return false;
}

void TF_FiltroGlobal::B_OKClick()
{
    // On failure no modal result is set, so the dialog stays open with the text intact for
    // correction.
    if (buildAndTest())
        setModalResult(ui::mrOk);
}

void TF_FiltroGlobal::B_CancelaClick()
{
    // Any result other than mrOk makes Filtro return the SQL the query already has.
    setModalResult(ui::mrCancel);
}

} // namespace korva::framework
