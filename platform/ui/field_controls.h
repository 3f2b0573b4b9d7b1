#pragma once
// Builders of the data controls that record forms lay out by the dozen: a data edit
// bound to a field, and a box of radio buttons bound to a text field.
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <functional>

namespace korva::ui {

// A data edit named `name` bound to `field`; a width above 0 fixes it; a read-only
// edit (a shown name beside a code) takes no focus either.
DBEdit* dataEdit(QWidget* parent, const QString& name, DataSource* ds, const QString& field, int width = 0,
                 bool readOnly = false);

// Two or more radio buttons bound to a text column: each item is (caption, value);
// the buttons are named `name` + "_" + value. A value the box does not list shows no
// item ticked. Read-only, it stays enabled and shows the value, but a click changes nothing.
class FieldRadio : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    FieldRadio(const QString& name, const QString& caption, const QList<QPair<QString, QString>>& items,
               QWidget* parent);
    void refresh() override;
    void updateRecord() override {}   // a click writes its value at once
    void setDataReadOnly(bool ro) override;
    bool dataReadOnly() const override { return readOnly_; }
    QString value() const;
    int itemIndex() const;
    QRadioButton* button(int i) const { return buttons_[i]; }
    // Runs after a click has written the button's value into the field.
    std::function<void()> onClick;

private:
    QList<QRadioButton*> buttons_;
    QStringList values_;
    bool loading_ = false;
    bool readOnly_ = false;
};

} // namespace korva::ui
