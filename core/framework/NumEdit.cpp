/*
 * Edits a number in a QLineEdit whose text is the only store of the value: value() parses it and
 * setValue() rewrites it. Typed and pasted characters meet in typeChar, which accepts, adjusts or
 * refuses them one at a time against the current text, cursor and selection. Losing the focus runs
 * checkRange, which decides between pulling the focus back and reporting the exit. Without the
 * focus, paintEvent draws displayText() instead of the text, so thousands separators stay out of
 * what is edited and parsed.
 */
#include "core/framework/NumEdit.h"
#include "platform/db/value.h"
#include "platform/ui/value_format.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>

namespace korva::framework {

static QChar sep() { return db::formatSettings().decimalSeparator; }

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A drop would insert its text without passing through typeChar.
    setAcceptDrops(false);
}

void TNumEdit::setAlignment(Qt::Alignment a)
{
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int d)
{
    decimals_ = std::clamp(d, 0, 255);
    setValue(value());
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == showSeparator_)
        return;
    showSeparator_ = on;
    update();
}

double TNumEdit::parseValue(const QString& text)
{
    // The leading 0 keeps an empty text and one that starts with the separator parseable: with a
    // comma as separator, ",5" becomes "0.5".
    QString digits = QStringLiteral("0");
    bool sepSeen = false;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == sep() && !sepSeen) {
            digits += QLatin1Char('.');
            sepSeen = true;
        }
    }
    double v = digits.toDouble();
    if (v != 0.0 && text.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

double TNumEdit::value() const
{
    // A text equal to the object's own name counts as 0; parsed, the name NumEdit1 would give 1.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return parseValue(text());
}

QString TNumEdit::plainText(double v) const
{
    return ui::formatNumber(v, decimals_, false);
}

void TNumEdit::setValue(double v)
{
    setText(plainText(v));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::displayText() const
{
    return ui::formatNumber(value(), decimals_, showSeparator_);
}

void TNumEdit::refuse()
{
    QApplication::beep();
    emit keyRefused();
}

bool TNumEdit::allSelected() const
{
    // Compares lengths, so an empty text counts as fully selected and a minus typed there is
    // inserted.
    return selectedText().size() == text().size();
}

bool TNumEdit::typeChar(QChar c)
{
    // Comma and dot both stand for the configured separator, so either key types it.
    const QChar s = sep();
    // Filter.
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        c = s;
    bool digit = c.unicode() >= '0' && c.unicode() <= '9';
    if (!digit && c != QLatin1Char('-') && c != s) {
        refuse();
        return false;
    }
    if (c != QLatin1Char('-') && value() < 0 && cursorPosition() == 0 && !hasSelectedText()) {
        refuse();   // nothing before the minus sign
        return false;
    }
    if (c == s && decimals_ == 0) {
        refuse();
        return false;
    }
    QString t = text();
    // Sign.
    if (c == QLatin1Char('-')) {
        // Unless the whole text is selected, minus flips the sign and the cursor keeps its place
        // among the digits: "12" with the cursor at 1 becomes "-12" with it at 2. A value of 0
        // stays as it is, without a beep.
        if (!allSelected()) {
            double v = value();
            int pos = cursorPosition();
            if (v < 0) {
                t.remove(0, 1);
                setText(t);
                setCursorPosition(std::max(0, pos - 1));
            } else if (v > 0) {
                setText(QLatin1Char('-') + t);
                setCursorPosition(pos + 1);
            }
            return true;
        }
    }
    // Decimal separator.
    if (c == s) {
        // A second separator moves the cursor behind the first: in "12,34" it goes to 3.
        int at = t.indexOf(s);
        if (at >= 0 && !allSelected()) {
            deselect();
            setCursorPosition(at + 1);
            return true;
        }
        if (!allSelected()) {
            int pos = hasSelectedText() ? selectionStart() : cursorPosition();
            // A separator put inside a whole number turns the digits behind it into decimals, so
            // the surplus is cut first: with 2 decimals, "12345" and the cursor at 2 becomes
            // "1234", then "12,34".
            if (t.size() - pos > decimals_) {
                deselect();
                setText(t.left(pos + decimals_));
                setCursorPosition(pos);
            }
        }
    }
    // Decimals limit.
    t = text();
    int at = t.indexOf(s);
    // With the decimals full, a digit typed among them pushes out the last one: "1,23" with the
    // cursor at 2 and a 9 becomes "1,2", then "1,92". At the end of the text there is nothing to
    // push out, so the key is refused.
    if (at >= 0 && !hasSelectedText() && cursorPosition() > at && t.size() - at - 1 >= decimals_) {
        int pos = cursorPosition();
        if (pos < t.size()) {
            setText(t.left(t.size() - 1));
            setCursorPosition(pos);
        } else {
            refuse();
            return false;
        }
    }
    insert(QString(c));
    return true;
}

void TNumEdit::pasteText(const QString& text)
{
    for (QChar c : text)
        if (!(c == QLatin1Char('\r') || c == QLatin1Char('\n')))
            typeChar(c);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            pasteText(QApplication::clipboard()->text());
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::SelectAll) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString t = e->text();
    bool control = t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127;
    if (control || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Navigation, Backspace, Delete, Tab, Enter and Esc keep the edit's own handling.
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (isReadOnly())
        return;
    for (QChar c : t)
        typeChar(c);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) {
            // The built-in paste would insert the clipboard text whole; reconnected, the menu
            // entry follows the key rules.
            disconnect(a, nullptr, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { pasteText(QApplication::clipboard()->text()); });
        }
    // popup() returns at once, so the menu has to free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    setText(plainText(value()));
    QLineEdit::focusInEvent(e);
    selectAll();
}

bool TNumEdit::checkRange()
{
    double v = value();
    // The limits belong together: minValue 5 with maxValue left at 0 accepts no number.
    if ((minValue == 0 && maxValue == 0) || (minValue <= v && v <= maxValue))
        return true;
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        QApplication::beep();
    selectAll();
    return false;
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Switching windows or opening a popup, such as the context menu, is no exit: no range check
    // and no OnExit.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        update();
        return;
    }
    if (!checkRange()) {
        // The focus change is still under way here, so taking the focus back waits for the event
        // loop; with this as context, the call is dropped if the edit is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled()) {
                setFocus(Qt::OtherFocusReason);
                selectAll();
            }
        });
        return;
    }
    update();
    if (OnExit)
        OnExit(this);
    emit exited();
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    bool had = hasFocus();
    QLineEdit::mousePressEvent(e);
    if (!had)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    QMargins m = textMargins();
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.setClipRect(r);
    p.drawText(r, int(QLineEdit::alignment()), displayText());
}

} // namespace korva::framework
