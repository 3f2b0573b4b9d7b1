#pragma once
// Customers with overdue receivables or returned cheques join a manifest only after a
// permitted user confirms it with their own login. One routine for every screen that links
// orders to manifests.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QWidget;
namespace korva::db { class Database; }

namespace korva::core {

// The earliest overdue title of a customer.
struct OverdueTitle {
    double cliente = 0;
    QString razaoSocial;
    QDate vencimento;
};

// One round trip: the earliest overdue title of each customer that has one (only when the
// company checks overdue customers on manifests).
// `clientes`: the customers as an SQL array expression (by default the parameter CLIENTES,
// "{k1,k2}"); a statement that knows its customers on the server passes its own.
QStringList overdueTitlesSql(const QString& clientes = QStringLiteral("CAST(:CLIENTES AS NUMERIC[])"));   // and CODIGO_EMPRESA
std::map<double, OverdueTitle> overdueTitles(db::Database& db, const std::vector<double>& clientes, double empresa);

// "O cliente \"...\" possui título vencido desde ... Confirma a inclusão deste pedido no Romaneio?"
QString overdueQuestion(const OverdueTitle& t);

// What a confirmation by a second login gave.
struct ConfirmedLogin {
    bool connected = false;
    bool permitted = false;   // may include overdue customers on manifests
    QString user;             // the login as the database spells its users (upper case)
};

// The user's side of the check, injected (tests script it).
struct OverdueCheckUi {
    std::function<bool(const QString& question)> ask;   // Yes/No
    std::function<ConfirmedLogin()> confirmLogin;       // second login; throws to end the whole operation
    std::function<void(const QString& text)> refuse;    // error box
};

// Outcome for one customer: passes or not; who confirmed it (empty: nobody had to, the
// inclusion is stamped with the session's user).
struct OverdueOutcome {
    bool passes = true;
    QString confirmedBy;
};

// The decision for a customer given their earliest overdue title (none: passes).
OverdueOutcome decideOverdue(const std::optional<OverdueTitle>& title, const OverdueCheckUi& ui);

// The message of a confirming user without the permission.
QString overdueNotPermittedText();

// The login as RetornaUsuario spells the users: the database login is the typed name in
// lower case, shown in upper case.
QString confirmedLoginName(const QString& typed);

// The dialogs of the check for a screen: the question box, TF_Login_Confirmacao owned by
// `owner`, and the refusal box.
OverdueCheckUi overdueCheckDialogs(QWidget* owner);

} // namespace korva::core
