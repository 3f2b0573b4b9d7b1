/*
 * Checks the customers of a manifest's orders against the tax registry and records the answers on
 * the orders. A run selects the orders, asks about every customer, and only then writes the
 * outcomes and shows one log line for each. Outcomes held in memory connect the two phases, so no
 * write waits for the network. The totals, the blocked flag and the list of blocked customers are
 * members that the caller reads after the run. Progress, label and log output go through optional
 * callbacks.
 */
#include "core/registry_check.h"
#include "core/U_SEFAZ.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include <QDate>
#include <functional>
#include <vector>

namespace korva::core {

namespace {

// The column widths 8, 31, 17 and 12 are repeated in the prefix built for each order and in the
// fixed result texts, so a change here has to be made there too.
const QString kSeparator = QStringLiteral("+--------+-------------------------------+-----------------+------------+");
const QString kHeader = QStringLiteral("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |");
const QColor kBlack(Qt::black), kGreen(Qt::darkGreen), kRed(Qt::red);

const QString kConsultaSefaz = QStringLiteral("Consulta Automática Sefaz");
const QString kSemConexao = QStringLiteral(
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.");

// The lookup is repeated on each call, and a missing database becomes an exception rather than a
// null pointer for the callers to test.
db::Database& dataBase()
{
    db::Database* d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        throw db::DbError(QStringLiteral("Banco de dados Data_Base não encontrado"));
    return *d;
}

// Kind 1 selects the order's own customer, kind 2 the customer of its remittance note. Both return
// the same columns, so the two texts can be joined by UNION, and the kind column keeps the two
// rows of one order apart even when both name the same customer. A manifest with LOCAL_EXPEDICAO
// 'M' takes only its orders marked 'L'; one with another non-null value takes them all.
QString selectOrders(int kind)
{
    const QString common = QStringLiteral(
        "SELECT /*PRG #9001*/ PD.SEQUENCIAL_PEDIDO, %1 TIPO_CONSULTA, PD.CODIGO_EMPRESA, CL.CODIGO_CLIENTE, CL.CGC, CL.UF,\n"
        "       SUBSTR(RPAD(COALESCE(CL.NOME_FANTAZIA, ' '), 22, ' '), 1, 22) NOME_FANTASIA, CL.TIPO_PESSOA\n"
        "  FROM KORVA_FIN.CLIENTE CL, KORVA_VEN.PEDIDO PD, KORVA_VEN.CATEGORIA_PEDIDO CP, KORVA_VEN.ROMANEIO R\n"
        " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = PD.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "   AND R.SEQUENCIAL_ROMANEIO = PD.SEQUENCIAL_ROMANEIO\n"
        "   AND PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "   AND ((R.LOCAL_EXPEDICAO = 'M' AND PD.LOCAL_EXPEDICAO = 'L') OR R.LOCAL_EXPEDICAO <> 'M')\n");
    // The defaults differ: a category with no setting is checked for kind 1 but left out for kind
    // 2.
    if (kind == 1)
        return common.arg(1) + QStringLiteral("   AND COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1\n"
                                              "   AND CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE\n");
    return common.arg(2) + QStringLiteral("   AND COALESCE(CP.GERAR_NOTA_REMESSA, 0) = 1\n"
                                          "   AND PD.CODIGO_CLIENTE_REMESSA IS NOT NULL\n"
                                          "   AND CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE_REMESSA\n");
}

QString blockState(double cliente)
{
    // The newest history row decides, with the higher id winning between equal dates. A customer
    // without history counts as "N", not blocked.
    db::Query q;
    q.setSql({QStringLiteral("SELECT H.TIPO FROM KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H"),
              QStringLiteral(" WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
              QStringLiteral(" ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO DESC"),
              QStringLiteral(" LIMIT 1")});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(cliente);
    q.open();
    return q.isEmpty() ? QStringLiteral("N") : q.fieldByName(QStringLiteral("TIPO")).asString();
}

void setOrderStatus(int kind, const QString& status, double pedido)
{
    // One statement serves both kinds: the CASE that does not match writes its column's old value
    // back. Kind 2 therefore changes SITUACAO_SEFAZ_REMESSA and leaves SITUACAO_SEFAZ_EXPEDICAO as
    // it was.
    dataBase().exec(QStringLiteral("UPDATE /*PRG #9001*/ KORVA_VEN.PEDIDO\n"
                                   "   SET SITUACAO_SEFAZ_EXPEDICAO = CASE WHEN :TIPO = 1 THEN :SITUACAO ELSE SITUACAO_SEFAZ_EXPEDICAO END,\n"
                                   "       SITUACAO_SEFAZ_REMESSA = CASE WHEN :TIPO = 2 THEN :SITUACAO ELSE SITUACAO_SEFAZ_REMESSA END\n"
                                   " WHERE SEQUENCIAL_PEDIDO = :PEDIDO"),
                    db::Params{{QStringLiteral("TIPO"), db::Value(kind)},
                               {QStringLiteral("SITUACAO"), db::Value(status)},
                               {QStringLiteral("PEDIDO"), db::Value(pedido)}});
}

// The registry's answer kept with an occurrence is capped: a normal answer is a few
// kilobytes, and a failing manager may send megabytes for every order.
constexpr qsizetype kMaxStoredAnswer = 65536;

void writeOccurrence(double cliente, const QString& cgc, const QString& historico, const QString& answer)
{
    const QString xml = answer.left(kMaxStoredAnswer);
    // An empty answer gets no file name. Otherwise the name is the customer's CGC followed by the
    // day, so on 5 March 2024 it ends in 05032024.xml.
    const QString fileName =
        xml.isEmpty() ? QString() : cgc + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml");
    dataBase().exec(QStringLiteral(
        "INSERT INTO KORVA_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA,\n"
        "       TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)\n"
        "VALUES (nextval('KORVA_FIN.SQ_OCORRENCIA_CLIENTE'), :CODIGO_CLIENTE, korva.sysdate(), 'Z',\n"
        "       0, :HISTORICO, korva.sysdate(), korva.usuario(), :NOME_ARQUIVO, :ARQUIVO)"),
        db::Params{{QStringLiteral("CODIGO_CLIENTE"), db::Value(cliente)},
                   {QStringLiteral("HISTORICO"), db::Value(historico)},
                   {QStringLiteral("NOME_ARQUIVO"), db::Value(fileName)},
                   {QStringLiteral("ARQUIVO"), db::Value(xml)}});
}

// The row has type 'B', the value blockState looks for, so a later run reports this customer as
// blocked without asking the registry, until a newer history row says otherwise.
void writeBlock(double cliente)
{
    dataBase().exec(QStringLiteral(
        "INSERT INTO KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE,\n"
        "       USUARIO, TIPO_MOTIVO)\n"
        "VALUES (nextval('KORVA_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE'), korva.sysdate(), 'NEGATIVADO - INATIVO NA SEFAZ', 'B',\n"
        "       :CODIGO_CLIENTE, korva.usuario(), 7)"),
        db::Params{{QStringLiteral("CODIGO_CLIENTE"), db::Value(cliente)}});
}

QString code(double v) { return QString::number(qint64(v)); }

} // namespace

double orderChecksOfManifest(double romaneio)
{
    db::Query q;
    // This adds up the category flags, with a missing flag counted as 1: flags 1, 0 and NULL give
    // 2. Remittance customers are not part of the sum.
    q.setSql({QStringLiteral("SELECT SUM(COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) QTDE"),
              QStringLiteral("  FROM KORVA_VEN.PEDIDO PD, "),
              QStringLiteral("       KORVA_VEN.CATEGORIA_PEDIDO CP"),
              QStringLiteral(" WHERE PD.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO"),
              QStringLiteral("   AND PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO")});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    q.open();
    return q.fieldByName(QStringLiteral("QTDE")).asFloat();
}

void RegistryCheck::append(const QString& line, const QColor& colour)
{
    if (appendLine)
        appendLine(line, colour);
}

namespace {

// What the registry said of one order's customer, before anything is written.
struct Outcome {
    // The defaults describe a failure, so an outcome counts as consulted only after it has been
    // set so. The result and the answer text have meaning only for Consulted.
    double pedido = 0, cliente = 0;
    int kind = 1;
    QString cgc, prefix;
    enum { Blocked, NaturalPerson, Consulted, Failed } what = Failed;
    int result = 9;
    QString xml;
};

// The writes of one order, whole or not at all: in a savepoint of the caller's transaction,
// or in a short transaction of their own.
bool writeWhole(db::Database& d, const std::function<void()>& fn)
{
    try {
        // Inside the caller's transaction a failure undoes just this order's writes and leaves the
        // earlier ones in place. Without one, each order is committed by itself.
        if (d.inTransaction())
            return db::tryInSavepoint(d, fn);
        d.startTransaction();
        try {
            fn();
            d.commit();
        } catch (...) {
            // A failing commit also comes through here. The rollback precedes the rethrow so that
            // the connection is out of the transaction before the outer handler turns the
            // exception into false.
            d.rollback();
            throw;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Asks the registry about the customer of one row of the order selection (nothing is written).
Outcome ask(TF_SEFAZ& sefaz, const db::Query& q)
{
    Outcome o;
    o.pedido = q.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asFloat();
    o.kind = q.fieldByName(QStringLiteral("TIPO_CONSULTA")).asInteger();
    o.cliente = q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat();
    o.cgc = q.fieldByName(QStringLiteral("CGC")).asString();
    // The widths 8, 1 and 22 add up to the 31 characters of the customer column, and the query has
    // already cut the name to 22. Order 1234 is padded with four spaces on the left.
    o.prefix = QLatin1Char('|') + code(o.pedido).rightJustified(8) + QLatin1Char('|') +
               code(o.cliente).rightJustified(8) + QLatin1Char('-') +
               q.fieldByName(QStringLiteral("NOME_FANTASIA")).asString().leftJustified(22) + QLatin1Char('|');
    // The cheap local tests come first, so neither a blocked customer nor a natural person costs a
    // network call. They stand outside the try block, so a database error here ends the run before
    // anything is written.
    if (blockState(o.cliente) == QLatin1String("B")) {
        o.what = Outcome::Blocked;
        return o;
    }
    // Any type other than "J", an empty one included, is treated as a natural person.
    if (q.fieldByName(QStringLiteral("TIPO_PESSOA")).asString() != QLatin1String("J")) {
        o.what = Outcome::NaturalPerson;
        return o;
    }
    try {
        o.result = sefaz.ConsultaCNPJ(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), o.cgc,
                                      q.fieldByName(QStringLiteral("UF")).asString());
        // Without a registration the customer is exempt only when the registry says it is
        // not a taxpayer there, or the company does not use the registry; a failure of the
        // service, the manager or the network means it could not be checked.
        if (o.result == -1 && !registryExempt(sefaz.XMLCadastro))
            o.result = 9;
        // The answer is kept for result 9 too, so its occurrence can store what came back. It is
        // taken row by row because one sefaz object serves the whole run.
        o.xml = sefaz.XMLCadastro.XML;
        o.what = Outcome::Consulted;
    } catch (const std::exception&) {
        // An exception differs from result 9: it leaves the order untouched and shows an error
        // line, while 9 is stored as "N" and counted as not consulted.
        o.what = Outcome::Failed;
    }
    return o;
}

// A consulted customer's outcome, written on the order with its occurrence (and block).
struct Recorded {
    bool ok = false, blocked = false, unchecked = false;
    QString line;
    QColor colour = kGreen;
};

Recorded record(const Outcome& o)
{
    Recorded r;
    // "H" stands for results 0, 2 and -1; only 1 and the default case replace it. A -1 that is not
    // a real exemption arrives as 9, so it takes the default case and is stored as "N".
    QString status = QStringLiteral("H");
    switch (o.result) {
    case 0:
        r.line = QStringLiteral(" HABILITADO      |     NÃO    |");
        break;
    case 1:
        r.line = QStringLiteral(" BLOQUEADO       |     SIM    |");
        r.colour = kRed;
        status = QStringLiteral("B");
        r.blocked = true;
        break;
    case 2:
        r.line = QStringLiteral("UF sem Webservice|     NÃO    |");
        break;
    case -1:
        r.line = QStringLiteral(" ISENTO          |     NÃO    |");
        break;
    default:
        r.line = QStringLiteral(" NAO CONSULTADO  |     NÃO    |");
        r.colour = kBlack;
        status = QStringLiteral("N");
        r.unchecked = true;
        break;
    }
    // Occurrence, block and status belong together: if the status update fails, the block is
    // undone as well, and the customer is not left blocked by an order that shows no result.
    r.ok = writeWhole(dataBase(), [&] {
        writeOccurrence(o.cliente, o.cgc, r.unchecked ? kSemConexao : kConsultaSefaz, o.xml);
        if (r.blocked)
            writeBlock(o.cliente);
        setOrderStatus(o.kind, status, o.pedido);
    });
    return r;
}

} // namespace

void RegistryCheck::run(double romaneio)
{
    // The totals are cleared before the query, so a manifest without orders does not keep those of
    // an earlier run.
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();

    db::Query q;
    // The numbers sort by order and then by kind, so an order's own customer comes directly before
    // its remittance customer.
    q.setSqlText(selectOrders(1) + QStringLiteral("UNION\n") + selectOrders(2) + QStringLiteral("ORDER BY 1, 2"));
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    q.open();
    if (q.isEmpty()) {
        append(QStringLiteral("NÃO EXISTEM PEDIDOS PARA CONSULTAR"), kBlack);
        return;
    }
    if (setProgressMaximum)
        setProgressMaximum(q.recordCount());
    if (setLabel)
        setLabel(QStringLiteral("Consultando o Romaneio... ") + code(romaneio));
    append(kSeparator, kBlack);
    append(kHeader, kBlack);
    append(kSeparator, kBlack);

    // First every customer is asked, with nothing written: no row of this run is locked while
    // the registry answers over the network.
    std::vector<Outcome> outcomes;
    // Blocks are written only in the second loop, so a customer with two orders is asked about
    // twice, even if the first answer already leads to a block.
    for (q.first(); !q.eof(); q.next()) {
        if (stepProgress)
            stepProgress();
        ui::processEventsWithoutInput();
        outcomes.push_back(ask(sefaz_, q));
    }

    // Then the outcomes are written and shown, order by order.
    for (const Outcome& o : outcomes) {
        // Each continue moves on to the next order; only a consulted customer breaks out of the
        // switch and reaches record.
        switch (o.what) {
        case Outcome::Blocked:
            append(o.prefix + QStringLiteral(" NAO CONSULTADO  |     SIM    |"), kRed);
            bloqueado = true;
            // A customer is added once per row, separated by carriage returns, so the same code
            // can appear several times.
            sMsg += code(o.cliente) + QLatin1Char('\r');
            continue;
        case Outcome::NaturalPerson:
            // A natural person gets the status without an occurrence, and a single update needs no
            // grouping through writeWhole.
            setOrderStatus(o.kind, QStringLiteral("H"), o.pedido);
            append(o.prefix + QStringLiteral(" HABILITADO      |     NÃO    |"), kGreen);
            continue;
        case Outcome::Failed:
            append(QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"), kRed);
            continue;
        case Outcome::Consulted:
            break;
        }
        const Recorded r = record(o);
        // When the writes were undone, the prepared line is dropped and neither the blocked list
        // nor the counter changes, so the totals match what was stored.
        if (!r.ok) {
            append(QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"), kRed);
            continue;
        }
        append(o.prefix + r.line, r.colour);
        if (r.blocked) {
            bloqueado = true;
            sMsg += code(o.cliente) + QLatin1Char('\r');
        }
        if (r.unchecked)
            qtdeNaoConsultado += 1;
    }
    append(kSeparator, kBlack);
}

} // namespace korva::core
