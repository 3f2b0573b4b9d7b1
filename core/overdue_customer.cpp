/*
 * Decides whether a customer with overdue debts may still join a manifest. One query finds the
 * earliest overdue title of each customer, and the decision then runs through three injected
 * callbacks: a question, a second login and a refusal. The decision itself touches neither
 * database nor windows; the dialog version of the callbacks is built separately. A caller looks
 * its customer up in the map and passes the title, or nothing, to the decision.
 */
#include "core/overdue_customer.h"
#include "core/U_Login_Confirmacao.h"
#include "platform/db/database.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include <QLineEdit>
#include <QScopeGuard>

namespace korva::core {

QStringList overdueTitlesSql(const QString& clientes)
{
    // DISTINCT ON keeps the first row per customer, so the closing ORDER BY on customer and due
    // date is what makes it the earliest. Unpaid titles count only when due before today; an
    // unpaid cheque counts once it has a movement of TIPO 2 with a return reason, whatever its due
    // date. The last EXISTS empties the whole result for a company whose parameter is not 1.
    QStringList s{
        "SELECT DISTINCT ON (D.CODIGO_CLIENTE) D.CODIGO_CLIENTE, D.RAZAO_SOCIAL, D.DATA_VENCIMENTO FROM (",
        "  SELECT T.CODIGO_CLIENTE, C.RAZAO_SOCIAL, T.NUMERO_TITULO NUMERO, T.DATA_VENCIMENTO, T.VALOR",
        "    FROM KORVA_FIN.TITULO_RECEBER T",
        "    JOIN KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
        "    JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        "   WHERE T.CODIGO_CLIENTE = ANY (%1) AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA",
        "     AND T.DATA_BAIXA IS NULL AND T.DATA_VENCIMENTO < KORVA.TRUNC(KORVA.SYSDATE())",
        "     AND E.TIPO IN ('CO', 'CA')",
        "  UNION",
        "  SELECT CH.CODIGO_CLIENTE, C.RAZAO_SOCIAL, CAST(CH.NUMERO_CHEQUE AS VARCHAR), CH.VENCIMENTO, CH.VALOR",
        "    FROM KORVA_FIN.CHEQUE_PRE CH",
        "    JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CH.CODIGO_CLIENTE",
        "   WHERE CH.CODIGO_CLIENTE = ANY (%1) AND CH.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA",
        "     AND CH.DATA_BAIXA IS NULL",
        "     AND EXISTS (SELECT 1 FROM KORVA_FIN.MOVIMENTO_CHEQUE_PRE M",
        "                   JOIN KORVA_FIN.MOTIVO_DEVOLUCAO MD ON MD.CODIGO_MOTIVO_DEVOLUCAO = M.CODIGO_MOTIVO_DEVOLUCAO",
        "                  WHERE M.SEQUENCIAL_CHEQUE_PRE = CH.SEQUENCIAL_CHEQUE_PRE AND M.TIPO = 2)",
        ") D",
        " WHERE EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETROS PR",
        "                WHERE PR.CODIGO_EMPRESA = :CODIGO_EMPRESA AND PR.VALIDA_CLIENTE_DEV_ROMANEIO = 1)",
        " ORDER BY D.CODIGO_CLIENTE, D.DATA_VENCIMENTO",
    };
    // The marker stands in both halves of the UNION, so the same customer expression must fit both
    // places.
    return s.replaceInStrings(QStringLiteral("%1"), clientes);
}

std::map<double, OverdueTitle> overdueTitles(db::Database& db, const std::vector<double>& clientes, double empresa)
{
    std::map<double, OverdueTitle> out;
    if (clientes.empty())
        return out;
    QStringList keys;
    // The conversion to an integer keeps the key in plain digits: 1234567 as a double would be
    // formatted as 1.23457e+06.
    for (double c : clientes)
        keys << QString::number(qint64(c));
    db::Query q(db);
    q.setSql(overdueTitlesSql());
    // Customers 12 and 40 become the text {12,40}, which the statement casts to a numeric array,
    // so one parameter carries any number of keys.
    q.paramByName(QStringLiteral("CLIENTES")).setAsString(QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}'));
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        OverdueTitle t;
        t.cliente = q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat();
        t.razaoSocial = q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        t.vencimento = q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date();
        // The statement yields one row per customer, so no entry overwrites another. A customer
        // missing from the map has nothing overdue, or the company does not check.
        out[t.cliente] = t;
    }
    return out;
}

QString overdueQuestion(const OverdueTitle& t)
{
    return QStringLiteral("O cliente \"") + QString::number(qint64(t.cliente)) + QStringLiteral(" - ") + t.razaoSocial
        + QStringLiteral("\" possui título vencido desde ") + t.vencimento.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(". Confirma a inclusão deste pedido no Romaneio?");
}

QString overdueNotPermittedText()
{
    return QStringLiteral("O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de "
                          "Romaneio!");
}

QString confirmedLoginName(const QString& typed)
{
    return typed.toLower().toUpper();
}

// Each step runs only if the one before it allowed it, so a customer without an overdue title
// causes no dialog. Declining the question or failing to connect ends quietly; the refusal text
// appears only for a user who connected but lacks the permission. Once a title is given, the
// callbacks that are reached must be set, because calling an empty std::function throws.
OverdueOutcome decideOverdue(const std::optional<OverdueTitle>& title, const OverdueCheckUi& ui)
{
    if (!title)
        return {true, {}};
    if (!ui.ask(overdueQuestion(*title)))
        return {false, {}};
    const ConfirmedLogin login = ui.confirmLogin();
    if (!login.connected)
        return {false, {}};
    if (!login.permitted) {
        ui.refuse(overdueNotPermittedText());
        return {false, {}};
    }
    return {true, login.user};
}

OverdueCheckUi overdueCheckDialogs(QWidget* owner)
{
    OverdueCheckUi ui;
    ui.ask = [](const QString& question) {
        // An answer other than Yes counts as a refusal to include the order.
        return ui::message(question, QStringLiteral(".:Aviso:."), ui::MsgKind::Confirmation, {ui::Yes, ui::No}) == ui::Yes;
    };
    ui.confirmLogin = [owner] {
        ConfirmedLogin out;
        try {
            F_Login_Confirmacao = ui::Form::create<TF_Login_Confirmacao>(owner);
            ui::FormPtr<TF_Login_Confirmacao> login(F_Login_Confirmacao);
            // Declared after the form pointer, the guard runs before it on leaving the scope, also
            // after an exception, so the global is null by the time the pointer lets go of the
            // form.
            const auto clear = qScopeGuard([] { F_Login_Confirmacao = nullptr; });
            login->showModal();
            out.connected = login->conectou;
            // Permission and user name are read while the form still exists, and keep their
            // defaults of false and empty without a connection.
            if (out.connected) {
                out.permitted = login->permiteClienteDevRomaneio();
                out.user = confirmedLoginName(login->Usuario->text());
            }
        } catch (const std::exception&) {
            abortAction();   // the caller's whole operation ends silently
        }
        return out;
    };
    ui.refuse = [](const QString& text) {
        ui::message(text, QStringLiteral(".:Aviso:."), ui::MsgKind::Error, {ui::Ok});
    };
    return ui;
}

} // namespace korva::core
