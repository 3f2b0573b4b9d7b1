#pragma once
// What the two filter dialogs share: caption, toolbar with OK and Cancela, the
// parameters of the list's query kept while the filter is built, the messages for a
// typed value the column cannot take, and the test of a built command.
#include "core/framework/form_parts.h"
#include "core/framework/search_support.h"
#include "platform/ui/form.h"
#include <QToolButton>
#include <vector>

namespace korva::framework {

// One parameter of the list's query: its value (which carries its type) and its name.
struct FilterParameter {
    db::Value value;
    QString name;
};

// The parameters of a query, in order.
std::vector<FilterParameter> queryParameters(db::Query& q);

class FilterDialogBase : public ui::Form {
    Q_OBJECT
public:
    decltype(ToolbarParts::ToolBar1) ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;

protected:
    // dateWord: the word of the invalid-date message ("Estilo" or "Formato").
    FilterDialogBase(QWidget* parent, const QString& name, const QString& dateWord);
    QVBoxLayout* body() const { return body_; }

    // The messages for a typed value that a date or a number column cannot take.
    QString dateErrorText() const;
    QString numberErrorText() const;
    // Opens and closes q so that nothing can be written or kept; false with the
    // database's message when it cannot be opened.
    static bool testOpens(db::Query& q, QString* failure = nullptr);

private:
    QVBoxLayout* body_;
    QString dateWord_;
};

} // namespace korva::framework
