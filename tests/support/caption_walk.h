/*
 * Collects the texts that do not fit their control, so a test can expect an empty list and, on
 * failure, show what was cut. Pending layout work is finished first; then each descendant of the
 * root is measured by the rule for its kind, and last the root's own title if it is a window. The
 * widths compared are pixels in the control's current font, so results depend on the fonts and
 * style in use.
 */
#pragma once
// The caption walk: texts that their control cuts on a shown window.
#include "platform/ui/data_grid.h"
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace korva::test {

// Labels, boxes and buttons narrower than their text, grid columns narrower than their
// caption or footer, tab titles elided, a window narrower than its title; with values, also
// the values shown in read-only edits.
inline QStringList cutTexts(QWidget* root, bool values = false)
{
    // Layout requests wait in the event queue; measured before they are handled, widgets would
    // still have their earlier widths.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Visibility is judged relative to the root, so the pages behind the current tab are left
        // out.
        if (!w->isVisibleTo(root))
            continue;
        // A label that wraps gets taller instead of cutting its text, so it is not measured; rich
        // text is left out too.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty() && l->textFormat() != Qt::RichText
                                                && l->width() < l->minimumSizeHint().width())
            out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty() && g->width() < g->minimumSizeHint().width())
            out << g->title();
        // Eight pixels are set aside: an edit 100 wide leaves 92, so a text of 95 counts as cut.
        // The object name is added because the value alone would not tell which edit it was.
        if (auto* e = qobject_cast<QLineEdit*>(w); values && e && e->isReadOnly() && !e->text().isEmpty()
                                                   && e->width() - 8 < e->fontMetrics().horizontalAdvance(e->text()))
            out << e->objectName() + QLatin1Char('=') + e->text();
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) && t->tabRect(i).width() < t->fontMetrics().horizontalAdvance(t->tabText(i)))
                    out << t->tabText(i);
        if (auto* g = qobject_cast<ui::DataGrid*>(w))
            for (int i = 0; i < g->columnCount(); ++i) {
                if (g->isColumnHidden(i))
                    continue;
                const int size = g->horizontalHeader()->sectionSize(i);
                if (size < g->horizontalHeader()->sectionSizeHint(i))
                    out << g->column(i).caption;
                // Dates and numbers shown cut (names may end in "..." as grids do).
                for (int r = 0; values && r < std::min(g->model()->rowCount(), 60); ++r) {
                    const QString cell = g->model()->index(r, i).data(Qt::DisplayRole).toString();
                    // The text must start with a digit and hold just digits and the listed signs:
                    // "1.234,50" and "17/12/2026" match, "12 kg" and "-5" do not.
                    static const QRegularExpression figures(QStringLiteral("^[0-9][0-9./:, -]*$"));
                    if (figures.match(cell).hasMatch() && size - 8 < g->fontMetrics().horizontalAdvance(cell)) {
                        out << g->column(i).caption + QLatin1Char(' ') + cell;
                        break;
                    }
                }
                // A hidden footer is treated as an empty one, so its text is not reported.
                const QString footer = g->footerVisible() ? g->footerText(i) : QString();
                if (!footer.isEmpty() && size - 6 < g->fontMetrics().horizontalAdvance(footer))
                    out << footer;
            }
    }
    // The title needs 100 pixels more than its text: one of 250 pixels asks for a window at least
    // 350 wide.
    if (root->isWindow() && root->width() < root->fontMetrics().horizontalAdvance(root->windowTitle()) + 100)
        out << root->windowTitle();
    return out;
}

} // namespace korva::test
