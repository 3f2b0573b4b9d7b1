/*
 * Builds field-bound edits and radio groups. In FieldRadio a tick writes its value to the field,
 * and refresh() goes the other way, ticking the button whose value equals the field's text.
 * loading_ keeps the second path from triggering the first.
 */
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QScopedValueRollback>

namespace korva::ui {

DBEdit* dataEdit(QWidget* parent, const QString& name, DataSource* ds, const QString& field, int width, bool readOnly)
{
    auto* e = new DBEdit(parent);
    e->setObjectName(name);
    e->bind(ds, field);
    if (width > 0)
        e->setFixedWidth(width);
    if (readOnly) {
        e->setDataReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

FieldRadio::FieldRadio(const QString& name, const QString& caption, const QList<QPair<QString, QString>>& items,
                       QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    auto* l = new QHBoxLayout(this);
    for (const auto& it : items) {
        auto* b = new QRadioButton(it.first, this);
        b->setObjectName(name + QLatin1Char('_') + it.second);
        buttons_ << b;
        values_ << it.second;
        l->addWidget(b);
        // Switching from one button to another fires toggled twice, off for the old and on for the
        // new; only the on signal gets through, so onClick runs once.
        connect(b, &QRadioButton::toggled, this, [this, v = it.second](bool on) {
            if (!on || loading_ || !ds_ || !ds_->query())
                return;
            if (readOnly_) {
                refresh();   // the value stays as it is
                return;
            }
            guarded(this, [&] {
                db::Field* f = field();
                // An equal value is not written again, though onClick still runs.
                if (f && f->asString() != v)
                    f->setAsString(v);
                if (onClick)
                    onClick();
            });
        });
    }
}

void FieldRadio::setDataReadOnly(bool ro)
{
    readOnly_ = ro;
    for (QRadioButton* b : buttons_) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents, ro);
        b->setFocusPolicy(ro ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void FieldRadio::refresh()
{
    // Must be set before setChecked(), whose toggled signal would otherwise write to the field.
    const QScopedValueRollback loading(loading_, true);
    const QString v = value();
    // Radio buttons of one box never uncheck each other back to "none": a row without a
    // value (or with one the box does not list) must show no item ticked.
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(values_[i] == v);
        buttons_[i]->setAutoExclusive(true);
    }
}

QString FieldRadio::value() const
{
    db::Field* f = ds_ && ds_->query() && ds_->query()->active() ? field() : nullptr;
    return f ? f->asString() : QString();
}

int FieldRadio::itemIndex() const
{
    // Gives -1 when no item has the value. Without an active query the text is empty, so an item
    // whose own value is empty would match.
    return int(values_.indexOf(value()));
}

} // namespace korva::ui
