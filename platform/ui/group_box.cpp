/*
 * Keeps the last minimum size with the values it was measured from, and measures again once one of
 * them differs.
 */
#include "platform/ui/group_box.h"
#include <QEvent>

namespace korva::ui {

QSize GroupBox::minimumSizeHint() const
{
    const QSize contents = QWidget::minimumSizeHint();
    if (!measure_ || measure_->title != title() || measure_->contents != contents || measure_->checkable != isCheckable() ||
        measure_->flat != isFlat())
        measure_ = Measure{title(), contents, isCheckable(), isFlat(), QGroupBox::minimumSizeHint()};
    return measure_->hint;
}

void GroupBox::changeEvent(QEvent* e)
{
    // Font and style are not among the compared values, so their change has to drop the stored
    // size.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        measure_.reset();
    QGroupBox::changeEvent(e);
}

} // namespace korva::ui
