/*
 * Lets the user pick one or several rows of a report's parameter query and returns their values as
 * text. The caller fills parametrosPesquisa before each Open(), because the parameters go back to
 * their defaults when the call ends. Open() runs the plain query to set up lists and columns, then
 * shows the dialog; each Search() rebuilds the SQL with the word and the active filter and reopens
 * the query. Ticks are kept in the query's first field, from which Open() collects them after the
 * user accepts.
 */
#include "core/framework/C_PesquisaGlobal5Report.h"

#include "platform/abort.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>

namespace korva::framework {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {
const QColor kSelectedBackground(10, 36, 106);
constexpr int kDataColumns = 9;    // room of the view besides the check and active columns
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : WordSearchDialog({{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")},
                        false, QStringLiteral("cxGrid1DBTableView1")},
                       parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // A second name for the base class's grid, not another widget.
    cxGrid1DBTableView1 = grid;

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* active = new QHBoxLayout(pnlAtivo);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    Panel1->layout()->addWidget(pnlAtivo);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* multi = new QHBoxLayout(pnlMultiplasSelecao);
    auto button = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        multi->addWidget(b);
        return b;
    };
    b_SelecionarTodos = button("b_SelecionarTodos", QStringLiteral("Todos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = button("b_DesmarcarTodos", QStringLiteral("Nenhum"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = button("b_InverterSelecao", QStringLiteral("Inverter"), QStringLiteral("Inverter Seleção"));
    multi->addStretch();
    body()->addWidget(pnlMultiplasSelecao);

    // Ticks live in the query's cache only: the update object has no statements.
    Query->setCachedUpdates(true);
    Query->setUpdateObject(&noUpdates_);

    ui::onClick(chkAtivos, [this] { chkAtivosClick(); });
    ui::onClick(chkInativos, [this] { chkInativosClick(); });
    ui::onClick(b_SelecionarTodos, [this] { b_SelecionarTodosClick(); });
    ui::onClick(b_DesmarcarTodos, [this] { b_DesmarcarTodosClick(); });
    ui::onClick(b_InverterSelecao, [this] { b_InverterSelecaoClick(); });
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { ui::guarded(this, [this] { Word_SearchChange(); }); });

    // Rows count from 0 here and recNo() from 1, so record 3 is painted as row 2. The current row
    // returns early and keeps white on blue even when it is inactive.
    grid->rowStyle = [this](int row, ui::RowStyle& style) {
        if (Query->active() && row == Query->recNo() - 1) {
            style.foreground = Qt::white;
            style.background = kSelectedBackground;
            return;
        }
        // Without the active filter the other rows are black. With it, a flag whose text is not
        // "1", or a flag column that is not in the query, makes the row red.
        bool active = true;
        if (activeFilter_) {
            const db::Field* f = Query->findField(parametrosPesquisa.nomeCampoAtivo);
            active = f && Query->valueAt(row, f->index()).toString() == QLatin1String("1");
        }
        style.foreground = active ? QColor(Qt::black) : QColor(Qt::red);
    };
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    resetParameters();
}

void TF_PesquisaGlobal5Report::resetParameters()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

QStringList TF_PesquisaGlobal5Report::baseSql() const
{
    // Built anew from the caller's SQL on each call, so the conditions Search() adds never pile up
    // from one search to the next.
    return sqltext::reportSearchQuery(parametrosPesquisa.Sql);
}

// Rebuilds the grid from the query's leading fields. With 12 fields, one of them the active flag,
// 11 remain and are capped at 9, or at 10 with multiple selection, where the tick column comes on
// top.
void TF_PesquisaGlobal5Report::configureColumns()
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    // Columns shown: as many as the column list holds once the active flag is out of it.
    int shown = Query->fieldCount();
    if (activeFilter_ && Query->findField(parametrosPesquisa.nomeCampoAtivo))
        --shown;
    shown = std::min(shown, multi ? kDataColumns + 1 : kDataColumns);
    grid->clearColumns();
    for (int k = 0; k < shown; ++k) {
        ui::GridColumn& c = grid->addColumn(Query->field(k).fieldName());
        // The tick column is the first field, so a multiple-selection query must select it first.
        // It is the one column made editable here; the grid's own read-only state is lifted
        // further down.
        if (multi && k == 0) {
            c.caption = QStringLiteral(" ");
            c.checkBox = true;
            c.readOnly = false;
        }
    }
    if (activeFilter_ && Query->findField(parametrosPesquisa.nomeCampoAtivo)) {
        ui::GridColumn& grdAtivo = grid->addColumn(Query->findField(parametrosPesquisa.nomeCampoAtivo)->fieldName());
        grdAtivo.visible = false;
    }
    grid->setReadOnly(!multi);
    grid->columnsChanged();
    // Open() has already taken the active flag out of the list, but a SEL entry still counts
    // towards this limit.
    if (ComboBox1->count() > 3)
        grid->resizeColumnsToContents();
}

// An empty optional means cancelled or failed; an accepted dialog gives a list, which can be empty
// when no row is ticked.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    bool completed = false;
    ui::guarded(this, [&] {
        // Runs when the lambda ends, by return or exception. The values must be collected before
        // that, since p refers to the parameters being reset and the rows vanish with the close.
        const auto finish = qScopeGuard([this] {
            resetParameters();
            Query->close();
        });
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        // When the caller names no flag column, the text ATIVO in the SQL, in upper or lower case,
        // selects that name. A name set here turns on the check boxes, the filter line and the red
        // rows.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        activeFilter_ = !p.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(activeFilter_);
        // Each call starts from its own word.
        Word_Search->clear();

        Query->close();
        Query->setSql(baseSql());
        Query->open();
        offerWordSearch(true);
        fillColumnList();
        // Walks backwards so that a removal does not shift the entries still to be checked.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (activeFilter_ && ComboBox1->itemText(i).toUpper() == p.nomeCampoAtivo.toUpper())
                ComboBox1->removeItem(i);
        configureColumns();
        if (multi)
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (ComboBox1->itemText(i).compare(QLatin1String("SEL"), Qt::CaseInsensitive) == 0)
                    ComboBox1->removeItem(i);
        // Chosen after the removals, so DefaultField counts neither the flag nor SEL: SEL, CODIGO,
        // NOME, ATIVO shrinks to CODIGO, NOME, and 2 picks NOME. TF_PesquisaGlobal5 selects before
        // it removes ROWID.
        selectEntry(ComboBox1, p.DefaultField - 1);
        selectEntry(ComboBox2, p.DefaultOperator - 1);

        if (showModal() != ui::mrOk) {
            completed = true;
            return;
        }
        QStringList values;
        if (multi) {
            // Used without subtracting 1, because the tick column holds index 0: ResultField 1 is
            // the first field after it.
            const int rf = p.ResultField;
            if (Query->active() && rf >= 0 && rf < Query->fieldCount()) {
                const db::Field& sel = Query->field(0);
                // A single row is taken whether it is ticked or not, matching Search(), which
                // accepts the dialog by itself when one row is left.
                if (Query->recordCount() == 1) {
                    values << Query->valueAt(0, rf).toString();
                } else {
                    for (int r = 0; r < Query->recordCount(); ++r)
                        if (!Query->valueAt(r, sel.index()).isNull() && Query->valueAt(r, sel.index()).toInt() == 1)
                            values << Query->valueAt(r, rf).toString();
                }
            }
        } else if (Query->active() && !Query->isEmpty() && p.ResultField >= 1 && p.ResultField <= Query->fieldCount()) {
            // Single selection reads the current row, and ResultField is 1-based over the fields:
            // 1 is field 0.
            values << Query->field(p.ResultField - 1).value().toString();
        }
        result = values;
        completed = true;
    });
    if (!completed)
        resetParameters();
    return result;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    {
        // Keeps the two resets from emitting signals, so that the one search of the opening is the
        // call below.
        const QSignalBlocker a(chkAtivos), b(chkInativos);
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
    }
    // Tells Search() that it runs from within the show, where it has to put off closing the
    // dialog.
    showing_ = true;
    const auto done = qScopeGuard([this] { showing_ = false; });
    Search();
}

void TF_PesquisaGlobal5Report::Search()
{
    // With a flag column and both boxes cleared no row could qualify; the user is told and the
    // previous rows stay in the grid.
    if (activeFilter_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::message(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), QStringLiteral("Informação"),
                    ui::MsgKind::Information, {ui::Ok});
        return;
    }
    // A copy for this search only; the word condition goes in first and the active filter follows
    // as the last line.
    QStringList sql = baseSql();
    sqltext::putWordSearch(sql, wordSearchLine());
    if (activeFilter_)
        sql << sqltext::activeFilterLine(parametrosPesquisa.nomeCampoAtivo, chkAtivos->isChecked(),
                                         chkInativos->isChecked());
    {
        // The block ends the wait cursor before the dialog may be accepted below.
        WaitCursor wait;
        reopenWithSql(*Query, sql);
    }
    if (Query->recordCount() == 1) {
        // While the dialog is being shown its modal loop does not run yet: close it from there.
        if (showing_)
            QTimer::singleShot(0, this, [this] { ui::guarded(this, [this] { B_OKClick(); }); });
        else
            B_OKClick();
    } else if (Query->recordCount() > 1) {
        Query->first();
    }
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    if (B_Localiza)
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick() { Search(); }
void TF_PesquisaGlobal5Report::chkInativosClick() { Search(); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (!Query->active() || Query->isEmpty())
        return;
    // A double click ticks the row as well as accepting, so the row joins those ticked earlier.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->field(0).setValue(db::Value(1));
        Query->post();
    }
    B_OKClick();
}

// Writes the tick of each row by moving the query's cursor through them, one edit and post per
// row.
void TF_PesquisaGlobal5Report::tickRows(Tick how)
{
    if (!Query->active() || Query->isEmpty())
        return;
    // The user's row is restored at the end, before the guard turns the controls back on, so the
    // grid does not follow the walk.
    const int current = Query->recNo();
    Query->disableControls();
    const auto enable = qScopeGuard([this] { Query->enableControls(); });
    for (int r = 1; r <= Query->recordCount(); ++r) {
        Query->setRecNo(r);
        db::Field& sel = Query->field(0);
        // Tick::None keeps this 0. Invert turns 0 into 1 and 1 into 0.
        int v = 0;
        if (how == Tick::All)
            v = 1;
        else if (how == Tick::Invert)
            v = (!sel.isNull() && sel.asInteger() == 0) ? 1 : 0;
        Query->edit();
        sel.setValue(db::Value(v));
        Query->post();
    }
    Query->setRecNo(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { tickRows(Tick::All); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { tickRows(Tick::None); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { tickRows(Tick::Invert); }
void TF_PesquisaGlobal5Report::B_SairClick() { close(); }
void TF_PesquisaGlobal5Report::B_SairClick2() { close(); }

} // namespace korva::framework
