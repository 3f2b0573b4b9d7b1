#pragma once
#include <QLineEdit>
#include <functional>

namespace korva::framework {

// Edit control for a number. Focused, it shows the plain number and only lets a
// well-formed number with at most `decimals` decimals be typed or pasted; unfocused,
// it paints the number formatted (thousands separators when wanted). A range, when
// set, is checked when the focus leaves: a value outside keeps the focus.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment alignment() const { return QLineEdit::alignment(); }
    void setAlignment(Qt::Alignment a);

    int decimals() const { return decimals_; }
    void setDecimals(int d);

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);

    double value() const;
    void setValue(double v);

    // Both 0: no range.
    double minValue = 0;
    double maxValue = 0;

    // Called when the value leaves the range (else a beep); the focus stays.
    std::function<void(TNumEdit* sender)> OnOutOfRange;
    // Called when the focus leaves with a value inside the range.
    std::function<void(TNumEdit* sender)> OnExit;

    // Text as painted without the focus.
    QString displayText() const;
    // Parses a text the way the control reads its own ("1.234,50" -> 1234.5; "12abc3" -> 123).
    static double parseValue(const QString& text);
    // Feeds one character through the key rules; false when it was refused (beep).
    bool typeChar(QChar c);
    // Pastes a text: each character goes through the key rules.
    void pasteText(const QString& text);
    // The range check of leaving the control; false when out of range.
    bool checkRange();

signals:
    void keyRefused();     // every refused key or paste character (with the beep)
    void exited();         // as OnExit

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void refuse();
    bool allSelected() const;
    QString plainText(double v) const;

    int decimals_ = 2;
    bool showSeparator_ = true;
};

} // namespace korva::framework
