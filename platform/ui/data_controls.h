#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <vector>

namespace korva::ui {

// What every control bound to a field of a query shares: the binding, the exit
// handler (a field validation that may throw, e.g. korva::Abort, to keep the focus)
// and the editing lock of read-only openings.
class DataControl {
public:
    DataControl();
    virtual ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    // The controls of the program that are bound to the query, in the order they were made,
    // whose widget lies under root (its children, their children...).
    static std::vector<DataControl*> boundUnder(const QObject* root, const db::Query* query);

    void bind(DataSource* ds, const QString& fieldName);
    DataSource* dataSource() const { return ds_; }
    const QString& fieldName() const { return fieldName_; }
    db::Field* field() const;

    // Runs when the focus leaves the control, after its text was written to the field.
    std::function<void(QWidget* sender)> onExit;
    // Runs when the control gets the focus.
    std::function<void(QWidget* sender)> onEnter;

    // Writes what the user typed into the field (throws on a value the field cannot take).
    virtual void updateRecord() = 0;
    // Shows the field's current value.
    virtual void refresh() = 0;
    // Read-only: the control shows the field but changes nothing.
    virtual void setDataReadOnly(bool ro) = 0;
    virtual bool dataReadOnly() const = 0;

    QWidget* widget() { return dynamic_cast<QWidget*>(this); }

protected:
    // Puts the query into edit mode (when browsing) before the first change.
    bool beginChange();
    // The exit step: writes, then runs onExit; a failure is reported and the focus comes back.
    void exitControl(QWidget* self);
    virtual void rebind() {}
    // Gives the field the control's caption where the field has none of its own, so that
    // a message about the field names it as the user sees it.
    void nameField();

    QPointer<DataSource> ds_;
    QWidget* self_ = nullptr;   // the widget, known once bound
    QString fieldName_;
    QList<QMetaObject::Connection> links_;
    bool changing_ = false;     // the user has changed the text since the last refresh
    const db::Field* unnamed_ = nullptr;   // the field looked up in vain for a caption
    // The field looked up in vain while its window was hidden, and when (captionLookups()).
    const db::Field* missed_ = nullptr;
    quint64 missedAt_ = 0;
};

// Captions may have come since a lookup missed (a form was created or shown): hidden
// controls look for theirs again at their next refresh.
void captionsMayHaveChanged();

// The caption the user sees for a control: its form row's label, a label naming it as
// buddy, or else the title of the group box around it; empty when it has none.
QString controlCaption(const QWidget* control);

// Converts a text typed by the user into a value for the field (numbers and dates in
// the users' notation; an empty text is null). Throws std::invalid_argument.
db::Value textToFieldValue(const db::Field& f, const QString& text);

class DBEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    // A date edit that keeps no time of day: a date-and-time field shows its date only.
    bool dateOnly = false;
    // Grows to show the whole value (a name or a date shown beside others on a line).
    bool fitText = false;
    void updateRecord() override;
    void refresh() override;
    void setDataReadOnly(bool ro) override { setReadOnly(ro); }
    bool dataReadOnly() const override { return isReadOnly(); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Fits the minimum width to the text shown (fitText).
    void fitWidth();
    struct {
        QString text;
        QFont font;
    } fitted_;         // what the width was fitted to
    struct Shown {
        const db::Field* field = nullptr;
        db::Value value;
        QString text;
        bool dateOnly = false;
    } shown_;          // what the last refresh put on show
};

class DBMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void updateRecord() override;
    void refresh() override;
    void setDataReadOnly(bool ro) override { setReadOnly(ro); }
    bool dataReadOnly() const override { return isReadOnly(); }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void textChangedByUser();
    // Cuts text beyond the characters the column holds.
    void limitText();
    bool showing_ = false;     // refresh() is writing the field's text
    bool limiting_ = false;
};

class DBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    db::Value valueChecked = db::Value(1);
    db::Value valueUnchecked = db::Value(0);
    void updateRecord() override;
    void refresh() override;
    void setDataReadOnly(bool ro) override { readOnly_ = ro; setEnabled(!ro); }
    bool dataReadOnly() const override { return readOnly_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void nextCheckState() override;

private:
    bool readOnly_ = false;
};

// Combo whose items come from a list query: shows listField, writes keyField's value
// into the bound field.
class DBLookupCombo : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);
    void setList(db::Query* listQuery, const QString& keyField, const QString& listField);
    void reloadList();
    db::Value keyValue() const;
    void updateRecord() override;
    void refresh() override;
    void setDataReadOnly(bool ro) override { readOnly_ = ro; setEnabled(!ro); }
    bool dataReadOnly() const override { return readOnly_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QPointer<db::Query> list_;
    QString keyField_, listField_;
    std::vector<db::Value> keys_;
    bool readOnly_ = false;
    bool loading_ = false;
};

} // namespace korva::ui
