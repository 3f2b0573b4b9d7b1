/*
 * Binds Qt line edits, memos, check boxes and combo boxes to a field of a query. bind() connects a
 * control to its DataSource, whose signals lead to refresh(), which shows the field's value. In
 * the other direction, beginChange() asks the query for edit mode and updateRecord() stores the
 * value: a text when the focus leaves, a click or a choice at once. changing_ marks typed text not
 * yet stored; while it is set, the edit and the memo ignore refresh(). Leaving a control goes
 * through exitControl(), which stores first and then runs onExit.
 */
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace korva::ui {

// ---------------------------------------------------------------- DataControl

namespace {

// Every data control alive, in the order they were made.
std::vector<DataControl*>& liveControls()
{
    static std::vector<DataControl*> all;
    return all;
}

} // namespace

// The widget can't be recorded yet: widget() is a dynamic_cast to a derived class, which yields
// null while this base is being constructed. bind() fills in self_.
DataControl::DataControl() { liveControls().push_back(this); }

DataControl::~DataControl()
{
    auto& all = liveControls();
    // Each control is registered once by its constructor and copying is disabled, so the search
    // finds it; erasing keeps the creation order of the others.
    all.erase(std::find(all.begin(), all.end(), this));
}

std::vector<DataControl*> DataControl::boundUnder(const QObject* root, const db::Query* query)
{
    std::vector<DataControl*> out;
    for (DataControl* dc : liveControls()) {
        if (!dc->self_ || !dc->ds_ || dc->ds_->query() != query)
            continue;
        // The walk starts at the parent, so a control passed as root is not reported itself.
        for (const QObject* p = dc->self_->parent(); p; p = p->parent())
            if (p == root) {
                out.push_back(dc);
                break;
            }
    }
    return out;
}

// Can be called again to move the control to another source or field: the old connections go
// first, or both sources would refresh it. A null source leaves the control unbound, with nothing
// to show.
void DataControl::bind(DataSource* ds, const QString& fieldName)
{
    QWidget* w = widget();
    self_ = w;
    for (auto& c : links_)
        QObject::disconnect(c);
    links_.clear();
    ds_ = ds;
    // Kept in upper case; comparisons with a field's own name ignore case.
    fieldName_ = fieldName.toUpper();
    unnamed_ = nullptr;
    missed_ = nullptr;
    if (ds) {
        auto reload = [this] { refresh(); };
        // Typing belongs to one edit of one row: when the row leaves edit mode (saved,
        // cancelled, closed) or the source moves to another query, it is dropped.
        auto reset = [this] {
            // In Edit or Insert changing_ is left as it is, so a state change within an edit
            // doesn't discard typed text.
            db::Query* q = ds_ ? ds_->query() : nullptr;
            if (!q || (q->state() != db::DataSetState::Edit && q->state() != db::DataSetState::Insert))
                changing_ = false;
            refresh();
        };
        // The remembered fields belong to the previous query, so the caption lookup starts afresh.
        // The widget is the context of the connections, so Qt drops them when it is destroyed.
        links_ << QObject::connect(ds, &DataSource::queryChanged, w, [this, reset] {
            unnamed_ = nullptr;
            missed_ = nullptr;
            reset();
        });
        links_ << QObject::connect(ds, &DataSource::stateChanged, w, reset);
        links_ << QObject::connect(ds, &DataSource::dataChanged, w, reload);
        links_ << QObject::connect(ds, &DataSource::scrolled, w, reload);
        // A null field refreshes the control whatever it is bound to. The sizes are compared first
        // as a cheap way to rule out most other names.
        links_ << QObject::connect(ds, &DataSource::recordChanged, w, [this](db::Field* f) {
            if (!f || (f->fieldName().size() == fieldName_.size() &&
                       f->fieldName().compare(fieldName_, Qt::CaseInsensitive) == 0))
                refresh();
        });
    }
    rebind();
    refresh();
}

db::Field* DataControl::field() const
{
    // Null while unbound or once the source has been destroyed, so callers test the result.
    return ds_ ? ds_->field(fieldName_) : nullptr;
}

QString controlCaption(const QWidget* control)
{
    // Removes the mnemonic mark and the colon: "&Nome:" becomes "Nome".
    auto clean = [](QString t) { return t.remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed(); };
    if (const QWidget* parent = control->parentWidget()) {
        auto* self = const_cast<QWidget*>(control);
        for (auto* form : parent->findChildren<QFormLayout*>())
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(self)))
                return clean(label->text());
        for (auto* label : parent->findChildren<QLabel*>())
            if (label->buddy() == control)
                return clean(label->text());
    }
    // The nearest group box decides, even if its title is empty; the climb ends at the window.
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* box = qobject_cast<const QGroupBox*>(w))
            return clean(box->title());
    return {};
}

namespace {
// Raised by captionsMayHaveChanged(). nameField() stores the count with a miss and, while the
// window stays hidden, searches again only after the count has moved on.
quint64 g_captionLookups = 1;
} // namespace

void captionsMayHaveChanged() { ++g_captionLookups; }

void DataControl::nameField()
{
    db::Field* f = field();
    QWidget* w = widget();
    // A label equal to the field's name counts as none: a field NOME labelled "NOME" takes the
    // control's caption, one labelled "Cliente" keeps its own.
    if (!f || !w || f == unnamed_ || (!f->displayLabel.isEmpty() && f->displayLabel != f->fieldName()))
        return;
    // A hidden form refreshes its controls at every change of the list it is bound to: a
    // lookup that missed is not made again until a form has been created or shown since.
    const bool visible = w->window()->isVisible();
    if (!visible && f == missed_ && missedAt_ == g_captionLookups)
        return;
    const QString caption = controlCaption(w);
    if (!caption.isEmpty()) {
        f->displayLabel = caption;
    } else if (visible) {
        unnamed_ = f;   // the form is laid out: no caption will come (looked up again after a rebind)
    } else {
        missed_ = f;
        missedAt_ = g_captionLookups;
    }
}

// Returns true when the field may be changed now. A query in Browse is put into edit mode, unless
// it has no row to edit; one already editing or inserting is left as it is.
bool DataControl::beginChange()
{
    db::Field* f = field();
    db::Query* q = ds_ ? ds_->query() : nullptr;
    if (!f || !q || !q->active() || q->readOnly || f->readOnly || dataReadOnly())
        return false;
    if (q->state() == db::DataSetState::Browse) {
        if (q->isEmpty())
            return false;
        q->edit();
    }
    return true;
}

void DataControl::exitControl(QWidget* self)
{
    // Stays false when updateRecord() or onExit throws. The value is stored first, so onExit sees
    // the field as the user left it, and it doesn't run for a text the field refused.
    bool ok = false;
    guarded(self, [&] {
        updateRecord();
        if (onExit)
            onExit(self);
        ok = true;
    });
    // A control hidden in the meantime, as when its form closes, doesn't get the focus back.
    if (!ok && self->isVisible()) {
        // A refused value keeps the focus in the control.
        QPointer<QWidget> p(self);
        // Deferred to the event loop because the focus change that led here is still under way.
        // The conditions are tested again then, as the control may have been hidden or disabled.
        QTimer::singleShot(0, self, [p] {
            if (p && p->isVisible() && p->isEnabled())
                p->setFocus(Qt::OtherFocusReason);
        });
    }
}

// The field's type decides the notation. Numbers and dates are parsed from the trimmed text, while
// an error message quotes the text as typed.
db::Value textToFieldValue(const db::Field& f, const QString& text)
{
    QString t = text.trimmed();
    switch (f.dataType()) {
    case db::DataType::Integer:
    case db::DataType::LargeInt:
    case db::DataType::Float:
    case db::DataType::Currency: {
        if (t.isEmpty())
            return {};
        double d = 0;
        if (!db::parseUserNumber(t, d))
            throw std::invalid_argument(QStringLiteral("'%1' não é um valor válido").arg(text).toStdString());
        if (f.dataType() == db::DataType::Integer)
            return db::Value(int(d));
        if (f.dataType() == db::DataType::LargeInt)
            return db::Value(qint64(d));
        if (f.dataType() == db::DataType::Currency)
            return db::Value::currency(d);
        return db::Value(d);
    }
    case db::DataType::Date:
    case db::DataType::DateTime: {
        if (t.isEmpty())
            return {};
        QDateTime dt;
        if (!db::parseUserDate(t, dt))
            throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(text).toStdString());
        return db::Value(dt);
    }
    default:
        // Other types keep the text untrimmed: two blanks are stored as two blanks, and only an
        // empty text becomes null.
        return text.isEmpty() ? db::Value() : db::Value(text);
    }
}

// ---------------------------------------------------------------- DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited comes from the user's editing and not from setText(), so refresh() doesn't count
    // as typing.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Like a typed key: the query goes into edit mode, the field gets the text on exit.
        if (!changing_) {
            guarded(this, [this] {
                if (beginChange())
                    changing_ = true;
            });
        }
    });
}

void DBEdit::updateRecord()
{
    if (!changing_)
        return;
    db::Field* f = field();
    if (!f) {
        changing_ = false;
        return;
    }
    // Converted before changing_ is cleared: a refused text throws here, still counts as typing
    // and so stays on show for correction.
    db::Value v = textToFieldValue(*f, text());
    // Cleared before setValue(), so that the refresh following the change can show the stored
    // value in the field's own notation.
    changing_ = false;
    if (v != f->value())
        f->setValue(v);
}

void DBEdit::refresh()
{
    if (changing_)
        return;
    db::Field* f = field();
    // A closed query shows as null, which gives an empty text.
    const db::Value v = f && ds_->query()->active() ? f->value() : db::Value();
    // The same value of the same field still shown as it was: nothing to do (a form refreshes
    // every control at each change of state).
    if (shown_.field == f && shown_.dateOnly == dateOnly && shown_.value.kind() == v.kind() && shown_.value == v &&
        shown_.text == text() && f) {
        // Still needed with an unchanged value, as the font may have changed.
        fitWidth();
        return;
    }
    QString t = v.toString();
    if (dateOnly && f && !v.isNull() && (f->dataType() == db::DataType::Date || f->dataType() == db::DataType::DateTime))
        t = v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    // setText() moves the cursor to the end and clears the undo history, so it is kept for a text
    // that differs.
    if (t != text())
        setText(t);
    shown_ = {f, v, t, dateOnly};
    fitWidth();
    // 32767 is QLineEdit's default limit, so a limit set by the form is not replaced by the
    // display width. The column size can then lower it further: a display width of 40 and a size
    // of 30 end at 30.
    if (f && f->displayWidth > 0 && maxLength() == 32767 && f->dataType() == db::DataType::String)
        setMaxLength(f->displayWidth);
    // No more characters than the column holds.
    if (f && f->size() > 0 && f->size() < maxLength())
        setMaxLength(f->size());
    nameField();
}

void DBEdit::fitWidth()
{
    // A minimum width of 0 means nothing was fitted yet, so the first call goes through even for
    // an empty text.
    if (!fitText || (text() == fitted_.text && font() == fitted_.font && minimumWidth() > 0))
        return;
    fitted_ = {text(), font()};
    // Text width plus 12 pixels, at most 480: a text 100 pixels wide gives 112, one of 600 gives
    // 480.
    setMinimumWidth(std::min(fontMetrics().horizontalAdvance(fitted_.text) + 12, 480));
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (onEnter)
        guarded(this, [this] { onEnter(this); });
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    exitControl(this);
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    // Esc undoes the typing of this control (the query's edit stays).
    if (e->key() == Qt::Key_Escape && changing_) {
        // Must be cleared first, since refresh() does nothing while it is set.
        changing_ = false;
        refresh();
    }
    QLineEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab leaves the memo, and so stores its text, instead of inserting a tab character.
    setTabChangesFocus(true);
    // Text that arrives without a key (pasted through the menu, dropped) is a change too.
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::textChangedByUser);
}

void DBMemo::limitText()
{
    db::Field* f = field();
    // Zero when the column has no size limit, which ends the method.
    const int excess = f && f->size() > 0 ? toPlainText().size() - f->size() : 0;
    if (excess <= 0)
        return;
    // What was typed or pasted beyond the column's size goes: the characters before the
    // cursor, or the text's end.
    QTextCursor c = textCursor();
    // With a size of 10 and 13 characters the excess is 3: a cursor at 13 removes characters 10 to
    // 13, a cursor at 5 removes 2 to 5. A cursor at 2 has too few before it, so the last three go.
    const int end = c.position() >= excess ? c.position() : toPlainText().size();
    c.setPosition(end - excess);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void DBMemo::textChangedByUser()
{
    // setPlainText() in refresh() emits textChanged too; showing_ tells it apart from the user's
    // changes.
    if (showing_)
        return;
    // Removing the excess emits textChanged again and re-enters this method; limiting_ keeps that
    // inner call from cutting again. The inner call may already set changing_, and the outer one
    // then stops below.
    if (!limiting_) {
        limiting_ = true;
        limitText();
        limiting_ = false;
    }
    if (changing_)
        return;
    // Marked first: entering edit mode refreshes the controls, which must keep this text.
    changing_ = true;
    bool ok = false;
    guarded(this, [&] { ok = beginChange(); });
    // When the query refuses the change the mark is taken back, so the next refresh() restores the
    // field's text.
    changing_ = ok;
}

void DBMemo::keyPressEvent(QKeyEvent* e)
{
    // Keys without text, such as the arrows, pass straight through; Backspace and Delete are named
    // because they change the memo whatever text they carry.
    bool typing = !e->text().isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
    if (typing && !isReadOnly() && !changing_) {
        bool ok = false;
        guarded(this, [&] { ok = beginChange(); });
        // Edit mode is requested before the key is applied, so a refused key leaves the memo
        // unchanged.
        if (!ok)
            return;
        changing_ = true;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::updateRecord()
{
    if (!changing_)
        return;
    // Cleared first, so the refresh that follows setValue() is not skipped.
    changing_ = false;
    if (db::Field* f = field()) {
        // An emptied memo stores null, not an empty text.
        db::Value v = toPlainText().isEmpty() ? db::Value() : db::Value(toPlainText());
        if (v != f->value())
            f->setValue(v);
    }
}

void DBMemo::refresh()
{
    if (changing_)
        return;
    db::Field* f = field();
    QString t = f && ds_->query()->active() ? f->asString() : QString();
    // Replacing the text resets the cursor and the undo history, so an equal text is left alone.
    if (t != toPlainText()) {
        showing_ = true;
        setPlainText(t);
        showing_ = false;
    }
    nameField();
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    exitControl(this);
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

// Replaces Qt's own toggling: the click stores the opposite value, and the box follows what the
// field then holds. An unchecked box with the default values stores 1.
void DBCheckBox::nextCheckState()
{
    if (readOnly_)
        return;
    bool ok = false;
    guarded(this, [&] {
        // Leaves the lambda only; ok stays false and the box keeps its state.
        if (!beginChange())
            return;
        field()->setValue(isChecked() ? valueUnchecked : valueChecked);
        ok = true;
    });
    // Writing the field already repaints the box from the stored value; toggling it
    // again here would show the opposite of what was stored.
    if (ok)
        refresh();
}

// The click has already stored the value, so leaving the box has nothing to write and goes on to
// onExit.
void DBCheckBox::updateRecord() {}

void DBCheckBox::refresh()
{
    db::Field* f = field();
    // Whatever differs from valueChecked shows as unchecked, including null and a closed query.
    bool on = f && ds_->query()->active() && f->value() == valueChecked;
    if (on != isChecked()) {
        QSignalBlocker b(this);
        setChecked(on);
    }
}

void DBCheckBox::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    exitControl(this);
}

// ---------------------------------------------------------------- DBLookupCombo

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // activated is emitted for the user's choice, not for setCurrentIndex(), so refresh() doesn't
    // write to the field.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        guarded(this, [this] { updateRecord(); });
    });
}

void DBLookupCombo::setList(db::Query* listQuery, const QString& keyField, const QString& listField)
{
    list_ = listQuery;
    keyField_ = keyField;
    listField_ = listField;
    // Works before or after bind(): reloading ends with a refresh, and so does binding.
    reloadList();
}

void DBLookupCombo::reloadList()
{
    // Keeps updateRecord() from storing a key while the items are being replaced.
    loading_ = true;
    clear();
    keys_.clear();
    if (list_) {
        if (!list_->active())
            list_->open();
        db::Field& k = list_->fieldByName(keyField_);
        db::Field& l = list_->fieldByName(listField_);
        for (int r = 0; r < list_->recordCount(); ++r) {
            // Keys and items are added in step, so item i of the combo has its key at keys_[i].
            keys_.push_back(list_->valueAt(r, k.index()));
            addItem(list_->valueAt(r, l.index()).toString());
        }
    }
    loading_ = false;
    refresh();
}

db::Value DBLookupCombo::keyValue() const
{
    int i = currentIndex();
    return i >= 0 && i < int(keys_.size()) ? keys_[size_t(i)] : db::Value();
}

void DBLookupCombo::updateRecord()
{
    if (loading_)
        return;
    db::Field* f = field();
    // Nothing chosen (the row's value is not in the list): the field keeps its value.
    if (!f || currentIndex() < 0)
        return;
    // Taken before beginChange(), because entering edit mode can refresh the combo back to the
    // field's old value.
    db::Value v = keyValue();
    // The exit step also comes here; an unchanged choice must not put the query into edit mode.
    if (v == f->value())
        return;
    if (!beginChange()) {
        // The change was refused, so the combo goes back to the field's value.
        refresh();
        return;
    }
    f->setValue(v);
}

void DBLookupCombo::refresh()
{
    db::Field* f = field();
    int idx = -1;
    if (f && ds_->query()->active()) {
        db::Value v = f->value();
        // Keys are compared as text, so an integer 7 matches a key read as "7"; with duplicate
        // keys the first one wins. A null or unlisted value selects nothing (-1), and
        // updateRecord() then leaves the field alone.
        for (int i = 0; i < int(keys_.size()); ++i)
            if (!v.isNull() && keys_[size_t(i)].toString() == v.toString()) {
                idx = i;
                break;
            }
    }
    if (idx != currentIndex()) {
        QSignalBlocker b(this);
        setCurrentIndex(idx);
    }
}

void DBLookupCombo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    exitControl(this);
}

} // namespace korva::ui
