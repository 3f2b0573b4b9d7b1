#pragma once
// A group box that works out its minimum size once per title, font and contents. Every layout
// pass of the window around it asks for that size, and the title's width is shaped text: a
// window shown again with the same groups measures nothing again.
#include <QGroupBox>
#include <optional>

namespace korva::ui {

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
    explicit GroupBox(const QString& title, QWidget* parent = nullptr) : QGroupBox(title, parent) {}
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;

private:
    struct Measure {
        QString title;
        QSize contents;   // the contents' own minimum
        bool checkable = false, flat = false;
        QSize hint;
    };
    mutable std::optional<Measure> measure_;
};

} // namespace korva::ui
