/*
 * Edits selection criteria as rows of a cached dataset and applies them to a list query.
 * Q_Criterio holds the rows and the controls in rows_ mirror them by index: a change in a control
 * goes to its record at once through writeField, and after an insert or delete refreshRows builds
 * the controls again. Filtro drives it all: it takes columns and parameter values from the list,
 * shows the dialog, turns the rows into SQL, opens a test query and only then reopens the list. OK
 * becomes true only once that reopening has succeeded.
 */
#include "core/framework/C_FiltroGlobal2.h"

#include "core/framework/form_parts.h"
#include "platform/ui/guard.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace korva::framework {

namespace {
const QString kCriteriaError = QStringLiteral("Erro no Critério de Seleção!");
// These texts are stored in OPERADOR as they stand, compared below with NULO and ENTRE and passed
// on to applyCriteria, so a spelling changed here has to change there too.
const QStringList kOperators{QStringLiteral("CONTENDO"),   QStringLiteral("DENTRO"),      QStringLiteral("DIFERENTE"),
                             QStringLiteral("ENTRE"),      QStringLiteral("FINALIZADO"),  QStringLiteral("IGUAL"),
                             QStringLiteral("INICIADO"),   QStringLiteral("MAIOR"),       QStringLiteral("MAIOR IGUAL"),
                             QStringLiteral("MENOR"),      QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : FilterDialogBase(parent, QStringLiteral("F_FiltroGlobal2"), QStringLiteral("Formato"))
{
    QVBoxLayout* body = this->body();

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("Panel1"));
    auto* hl = new QHBoxLayout(header);
    hl->addWidget(new QLabel(QStringLiteral("Critério de Seleção"), header));
    hl->addWidget(new QLabel(QStringLiteral("Campo"), header), 2);
    hl->addWidget(new QLabel(QStringLiteral("Operador"), header), 1);
    hl->addWidget(new QLabel(QStringLiteral("Valor"), header), 3);
    DBNavigator1 = new QFrame(header);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nl = new QHBoxLayout(DBNavigator1);
    nl->setContentsMargins(0, 0, 0, 0);
    nbInsert = new QToolButton(DBNavigator1);
    nbInsert->setObjectName(QStringLiteral("nbInsert"));
    nbInsert->setText(QStringLiteral("+"));
    nbInsert->setToolTip(QStringLiteral("Inserir"));
    nbDelete = new QToolButton(DBNavigator1);
    nbDelete->setObjectName(QStringLiteral("nbDelete"));
    nbDelete->setText(QStringLiteral("-"));
    nbDelete->setToolTip(QStringLiteral("Excluir"));
    nl->addWidget(nbInsert);
    nl->addWidget(nbDelete);
    hl->addWidget(DBNavigator1);
    body->addWidget(header);

    DBCtrlGrid1 = new QScrollArea(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setWidgetResizable(true);
    rowsHost_ = new QWidget(DBCtrlGrid1);
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    // The stretch has to stay last: refreshRows inserts panel i at position i, in front of it,
    // which keeps a few rows packed at the top.
    rowsLayout_->addStretch();
    DBCtrlGrid1->setWidget(rowsHost_);
    DBCtrlGrid1->setMinimumHeight(8 * 30);
    body->addWidget(DBCtrlGrid1, 1);
    resize(720, 360);

    // The criteria rows live only in the cache: the update object's statements are comments.
    Q_Criterio = new db::Query(this, QStringLiteral("Data_base"));
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setSql(criteriaRowSql());
    Q_Criterio->setCachedUpdates(true);
    Upd_Criterio.modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio.insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio.deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio->setUpdateObject(&Upd_Criterio);
    // The hook fills in the defaults during insert(), before InsertClick posts the record.
    Q_Criterio->afterInsert = [this](db::Query&) { Q_CriterioAfterInsert(); };
    QryTeste = new db::Query(this, QStringLiteral("Data_Base"));
    QryTeste->setObjectName(QStringLiteral("QryTeste"));

    ui::onClick(B_OK, [this] { B_OK1Click(); });
    ui::onClick(B_Cancela, [this] { B_Cancela1Click(); });
    ui::onClick(nbInsert, [this] { InsertClick(); });
    ui::onClick(nbDelete, [this] { DeleteClick(); });
}

// Reads by row index without moving the current record, so refreshRows and Filtro can walk the
// rows without changing which one a delete would hit. An unknown field gives an empty text.
QString TF_FiltroGlobal2::rowText(int row, const QString& field) const
{
    const db::Field* f = Q_Criterio->findField(field);
    return f ? Q_Criterio->valueAt(row, f->index()).toString().trimmed() : QString();
}

// Stores one control's text and leaves its row as the current record. Record numbers count from 1,
// so row 0 is record 1. An empty text is stored as null.
void TF_FiltroGlobal2::writeField(int row, const QString& field, const QString& text)
{
    // Calls made while refreshRows fills the controls are ignored, as are rows outside the
    // dataset.
    if (loading_ || row < 0 || row >= Q_Criterio->recordCount())
        return;
    Q_Criterio->setRecNo(row + 1);
    Q_Criterio->edit();
    Q_Criterio->fieldByName(field).setValue(text.isEmpty() ? db::Value() : db::Value(text));
    Q_Criterio->post();
}

// Builds a panel for each record after throwing the old ones away. Panels cannot be kept, because
// their handlers hold a fixed row index: with rows 0 to 2 and row 1 deleted, the old last panel
// would still write to row 2, which writeField drops as out of range.
void TF_FiltroGlobal2::refreshRows()
{
    // Deleting the panel also deletes its child controls and their connections.
    for (RowControls& r : rows_)
        delete r.panel;
    rows_.clear();
    if (!Q_Criterio->active())
        return;
    loading_ = true;
    for (int i = 0; i < Q_Criterio->recordCount(); ++i) {
        RowControls r;
        r.panel = new QFrame(rowsHost_);
        r.panel->setObjectName(QStringLiteral("Row%1").arg(i));
        r.panel->setFrameShape(QFrame::StyledPanel);
        auto* l = new QHBoxLayout(r.panel);
        r.DBComboBox3 = new QComboBox(r.panel);
        r.DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
        r.DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
        r.DBComboBox1 = new QComboBox(r.panel);
        r.DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
        r.DBComboBox1->addItems(columnNames_);
        r.DBComboBox2 = new QComboBox(r.panel);
        r.DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
        r.DBComboBox2->addItems(kOperators);
        r.DBEdit1 = new QLineEdit(r.panel);
        r.DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
        r.DBEdit1->setMaxLength(40);
        r.DBEdit2 = new QLineEdit(r.panel);
        r.DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
        r.DBEdit2->setMaxLength(40);
        l->addWidget(r.DBComboBox3);
        l->addWidget(r.DBComboBox1, 2);
        l->addWidget(r.DBComboBox2, 1);
        l->addWidget(r.DBEdit1, 2);
        l->addWidget(r.DBEdit2, 1);
        rowsLayout_->insertWidget(i, r.panel);

        // findText gives -1 for a text missing from the list, which leaves the box without a
        // selection. The record keeps its text, since the handlers are connected only further
        // down.
        r.DBComboBox3->setCurrentIndex(r.DBComboBox3->findText(rowText(i, QStringLiteral("CONECTOR"))));
        r.DBComboBox1->setCurrentIndex(r.DBComboBox1->findText(rowText(i, QStringLiteral("CAMPO"))));
        r.DBComboBox2->setCurrentIndex(r.DBComboBox2->findText(rowText(i, QStringLiteral("OPERADOR"))));
        r.DBEdit1->setText(rowText(i, QStringLiteral("VALOR1")));
        r.DBEdit2->setText(rowText(i, QStringLiteral("VALOR2")));

        for (QWidget* w : {static_cast<QWidget*>(r.DBComboBox3), static_cast<QWidget*>(r.DBComboBox1),
                           static_cast<QWidget*>(r.DBComboBox2), static_cast<QWidget*>(r.DBEdit1),
                           static_cast<QWidget*>(r.DBEdit2)}) {
            // Lets eventFilter tell the row from whichever of the five controls received the
            // event.
            w->setProperty("criteriaRow", i);
            w->installEventFilter(this);
        }
        connect(r.DBComboBox3, &QComboBox::currentTextChanged, this,
                [this, i](const QString& s) { ui::guarded(this, [&] { writeField(i, QStringLiteral("CONECTOR"), s); }); });
        connect(r.DBComboBox1, &QComboBox::currentTextChanged, this,
                [this, i](const QString& s) { ui::guarded(this, [&] { writeField(i, QStringLiteral("CAMPO"), s); }); });
        connect(r.DBComboBox2, &QComboBox::currentTextChanged, this, [this, i](const QString& s) {
            ui::guarded(this, [&] {
                // The operator is stored first, because DBComboBox2Change reads it back from the
                // dataset.
                writeField(i, QStringLiteral("OPERADOR"), s);
                DBComboBox2Change(i);
            });
        });
        connect(r.DBEdit1, &QLineEdit::textChanged, this,
                [this, i](const QString& s) { ui::guarded(this, [&] { writeField(i, QStringLiteral("VALOR1"), s); }); });
        connect(r.DBEdit2, &QLineEdit::textChanged, this,
                [this, i](const QString& s) { ui::guarded(this, [&] { writeField(i, QStringLiteral("VALOR2"), s); }); });
        // The row has to be in rows_ before its states are applied, as both state methods return
        // at once for an index they do not find there.
        rows_.push_back(r);
        applyValueStates(i);
    }
    loading_ = false;
}

// Brings both value boxes in line with the stored operator: ENTRE opens both, NULO locks both, and
// IGUAL opens only the first.
void TF_FiltroGlobal2::applyValueStates(int row)
{
    DBEdit1Click(row);
    DBEdit2Click(row);
}

// Makes the row the user enters or clicks the current record, so the navigator buttons act on that
// row. The event then goes on to the base class as usual.
bool TF_FiltroGlobal2::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress ||
        e->type() == QEvent::MouseButtonDblClick) {
        const QVariant row = obj->property("criteriaRow");
        if (row.isValid()) {
            const int i = row.toInt();
            if (i < Q_Criterio->recordCount())
                Q_Criterio->setRecNo(i + 1);
            if (i < int(rows_.size()) && obj == rows_[size_t(i)].DBEdit1)
                ui::guarded(this, [&] { DBEdit1Click(i); });
            if (i < int(rows_.size()) && obj == rows_[size_t(i)].DBEdit2)
                ui::guarded(this, [&] { DBEdit2Click(i); });
        }
    }
    return ui::Form::eventFilter(obj, e);
}

// Gives a new row the connector E, the operator IGUAL and the list's first column. CampoDefault is
// empty when the list query has no fields, and the column then stays unset.
void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->fieldByName(QStringLiteral("CONECTOR")).setValue(db::Value(QStringLiteral("E")));
    Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).setValue(db::Value(QStringLiteral("IGUAL")));
    // A new row's column box has no selection yet.
    if (!CampoDefault.isEmpty())
        Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setValue(db::Value(CampoDefault));
}

// Locks the first value box for NULO, which takes no value, and shows this by the cursor.
void TF_FiltroGlobal2::DBEdit1Click(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    const bool isNull = rowText(row, QStringLiteral("OPERADOR")) == QLatin1String("NULO");
    QLineEdit* e = rows_[size_t(row)].DBEdit1;
    e->setReadOnly(isNull);
    e->setCursor(isNull ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The second value box can be edited only for ENTRE, as the upper end of the range.
void TF_FiltroGlobal2::DBEdit2Click(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    const bool range = rowText(row, QStringLiteral("OPERADOR")) == QLatin1String("ENTRE");
    QLineEdit* e = rows_[size_t(row)].DBEdit2;
    e->setReadOnly(!range);
    e->setCursor(range ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Empties the values the new operator does not take. clear() fires textChanged, whose handler
// stores null through writeField, so the record follows the box: going from ENTRE with 1 and 9 to
// IGUAL keeps 1 in VALOR1 and nulls VALOR2, and going on to NULO nulls VALOR1 too.
void TF_FiltroGlobal2::DBComboBox2Change(int row)
{
    if (loading_ || row < 0 || row >= int(rows_.size()))
        return;
    const QString op = rowText(row, QStringLiteral("OPERADOR"));
    RowControls& r = rows_[size_t(row)];
    if (op == QLatin1String("NULO"))
        r.DBEdit1->clear();
    if (op != QLatin1String("ENTRE"))
        r.DBEdit2->clear();
    applyValueStates(row);
}

void TF_FiltroGlobal2::InsertClick()
{
    if (!Q_Criterio->active())
        Q_Criterio->open();
    Q_Criterio->insert();
    // Posted at once, so the controls that refreshRows builds work on a finished record, which
    // writeField can reopen with edit().
    Q_Criterio->post();
    refreshRows();
}

// Removes the current record, which is the row last entered, clicked or written to. A closed or
// empty dataset is left alone.
void TF_FiltroGlobal2::DeleteClick()
{
    if (!Q_Criterio->active() || Q_Criterio->isEmpty())
        return;
    Q_Criterio->remove();
    refreshRows();
}

// Only ends the dialog. The criteria are checked in Filtro after showModal returns, so an error
// message appears when the dialog has already been left.
void TF_FiltroGlobal2::B_OK1Click() { setModalResult(ui::mrOk); }
void TF_FiltroGlobal2::B_Cancela1Click() { setModalResult(ui::mrCancel); }

// The list is not changed until the new text has been built and the test query has opened; each
// earlier exit leaves OK false.
void TF_FiltroGlobal2::Filtro(db::Query& MTable)
{
    columnNames_.clear();
    for (const db::Field* f : MTable.fields())
        columnNames_ << f->fieldName();
    CampoDefault = columnNames_.isEmpty() ? QString() : columnNames_.front();
    ParametersValues = queryParameters(MTable);
    const QStringList l = MTable.sql();

    if (!Q_Criterio->active())
        Q_Criterio->open();
    // The rows are not cleared, so criteria from an earlier call, or put in through criterio(),
    // show up again.
    Q_Criterio->first();
    OK = false;
    refreshRows();
    if (showModal() != ui::mrOk)
        return;

    std::vector<sqltext::Criterion> criteria;
    for (int i = 0; i < Q_Criterio->recordCount(); ++i) {
        const QString campo = rowText(i, QStringLiteral("CAMPO"));
        // A column name the list does not know is passed on as typed and treated as text. VALOR1
        // is read without trimming, unlike the other texts, so blanks at its ends are kept here.
        const db::Field* f = MTable.findField(campo);
        criteria.push_back({rowText(i, QStringLiteral("CONECTOR")), f ? columnName(*f) : columnName(campo),
                            f ? columnKind(*f) : sqltext::ColumnKind::Text, rowText(i, QStringLiteral("OPERADOR")),
                            Q_Criterio->valueAt(i, Q_Criterio->fieldByName(QStringLiteral("VALOR1")).index()).toString(),
                            rowText(i, QStringLiteral("VALOR2"))});
    }
    sqltext::CriteriaSql built;
    try {
        built = sqltext::applyCriteria(l, criteria);
    } catch (const sqltext::SqlTextError& e) {
        // After either message the rows stay in Q_Criterio, so the next call shows them for
        // correction.
        if (e.reason() == sqltext::SqlTextError::InvalidDate)
            ui::error(dateErrorText(), QStringLiteral("Erro"));
        else
            ui::error(kCriteriaError, QStringLiteral("Erro"));
        return;
    }

    // Values are given by position: parameter i gets saved value i, so the rewritten text has to
    // keep the list's parameter order. Surplus parameters or values are passed over.
    auto giveParams = [this](db::Query& q) {
        for (int i = 0; i < q.params().count() && i < int(ParametersValues.size()); ++i)
            q.params().at(i).setValue(ParametersValues[size_t(i)].value);
    };
    QryTeste->close();
    QryTeste->setSql(built.test);
    giveParams(*QryTeste);
    if (!testOpens(*QryTeste)) {
        ui::error(kCriteriaError, QStringLiteral("Erro"));
        return;
    }
    // From here on the list's text holds the user's criteria: this open and every later one
    // cannot write and are stopped at the criteria time-out; a stopped open leaves the list
    // as it was.
    const bool wasLimited = MTable.criteriaLimited;
    MTable.criteriaLimited = true;
    try {
        MTable.reopen([&](db::Query& q) {
            // The text goes in first, because giveParams fills the parameters the query has at
            // that moment.
            q.setSql(built.sql);
            giveParams(q);
        });
    } catch (...) {
        MTable.criteriaLimited = wasLimited;
        throw;
    }
    OK = true;
}

} // namespace korva::framework
