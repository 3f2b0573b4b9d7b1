/*
 * Runs small lookups and updates on the database and offers text, rounding and date helpers that
 * need no database. The database routines build a local query, bind their values, run it and copy
 * the result out before the query ends with its scope, so nothing is cached between calls. How a
 * missing row is reported differs by routine: an empty string or value, a null pointer, zero, a
 * message or an exception. SubstituiTexto is the base of the routines that rewrite a query's SQL,
 * and buildLookup gives BuscaValor and BuscaRegistro the same statement.
 */
#include "core/shared_routines.h"
#include "platform/app_error.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <cmath>

namespace korva::core {

namespace {

// A short-lived query on the library's database with its SQL lines.
struct Q {
    db::Query q;
    explicit Q(std::initializer_list<QString> lines) { q.setSql(QStringList(lines)); }
    db::Query* operator->() { return &q; }
};

} // namespace

// Zero or a negative code stands for all companies and needs no query; an unknown code gives an
// empty string.
QString RetornaNomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Q q{QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")};
    q->paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QString RetornaUsuario()
{
    // USER is a reserved word in PostgreSQL, so the alias has to stay in quotes.
    Q q{QStringLiteral("select korva.usuario() \"USER\"")};
    q->open();
    return q->fieldByName(QStringLiteral("USER")).asString();
}

int RetornaCodigoUsuario()
{
    Q q{QStringLiteral("select korva.uid() \"CODIGO_USER\"")};
    q->open();
    return q->fieldByName(QStringLiteral("CODIGO_USER")).asInteger();
}

// Table, columns and conditions become part of the statement text; only the key travels as a
// parameter, named 1.
static void buildLookup(db::Query& q, const QString& tabela, const QString& campos, const QString& campoChave,
                        const QString& condicaoExtra)
{
    QStringList lines{QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") +
                      campoChave + QStringLiteral(" = :1")};
    // The parentheses keep an OR in the extra condition from escaping the key test: without them
    // "key = :1 AND a = 1 OR b = 2" would also return rows of other keys.
    if (!condicaoExtra.isEmpty())
        lines << QStringLiteral("AND (") + condicaoExtra + QStringLiteral(")");
    q.setSql(lines);
}

// Gives the first column of the first row. No row gives an empty Value, so a caller that must tell
// a missing row from a null column needs BuscaRegistro, which returns a null pointer for the
// former.
Value BuscaValor(const QString& tabela, const QString& campos, const QString& campoChave, const QString& condicaoExtra,
                 const Value& valorChave)
{
    db::Query q;
    buildLookup(q, tabela, campos, campoChave, condicaoExtra);
    // Bound as text: the server converts it to the key column's type.
    q.paramByName(QStringLiteral("1")).setAsString(valorChave.isNull() ? QString() : valorChave.toSqlText());
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

// Copies the first row into a list that the caller owns, one entry per column under the column's
// name. The values are handed over as text, with null turned into an empty string. Unlike in
// BuscaValor, the key is bound with its own type, so it has to suit the key column.
std::unique_ptr<db::Params> BuscaRegistro(const QString& tabela, const QString& campos, const QString& campoChave,
                                          const QString& condicaoExtra, const Value& valorChave)
{
    db::Query q;
    buildLookup(q, tabela, campos, campoChave, condicaoExtra);
    q.paramByName(QStringLiteral("1")).setValue(valorChave);
    q.open();
    if (q.isEmpty())
        return nullptr;
    auto list = std::make_unique<db::Params>();
    for (int i = 0; i < q.fieldCount(); ++i) {
        const db::Field& f = q.field(i);
        list->add(f.fieldName(), Value(f.isNull() ? QString() : f.asString()));
    }
    return list;
}

// The text is used twice, in the statement and as the name of the field to read, so it has to be a
// plain column name and not an expression. Only the first row is read.
Value LeConfiguracao(const QString& coluna)
{
    Q q{QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM KORVA.CONFIG_KORVA")};
    q->open();
    if (q->isEmpty())
        return {};
    return q->fieldByName(coluna).value();
}

Value RetornaEmpresa()
{
    Q q{QStringLiteral("select KORVA.PKG_KORVA_GET_EMPRESA() EMPRESA")};
    q->open();
    return Value(q->fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QString RetornaRamoAtividade(double codigoEmpresa)
{
    Q q{QStringLiteral("SELECT RAMO_ATIVIDADE FROM KORVA_FIS.EMPRESA "),
        QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ")};
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("RAMO_ATIVIDADE")).asString();
}

// Each successful call uses up a number, and PostgreSQL does not give it back when the transaction
// is rolled back, so gaps are normal. The number is returned as a double, which is exact up to
// 2^53.
double ProximoValorSequencia(const QString& nomeSequencia)
{
    const QString nome = nomeSequencia.trimmed();
    bool ok = false;
    double value = 0;
    try {
        // The name is bound, not written into the statement.
        Q q{QStringLiteral("SELECT nextval(CAST(:NOME AS regclass)) SEQUENCIAL")};
        q->paramByName(QStringLiteral("NOME")).setAsString(nome);
        // In PostgreSQL a failed statement aborts the whole transaction. The savepoint confines
        // the failure of an unknown sequence name, so the caller's pending work survives the
        // exception thrown below.
        ok = db::tryInSavepoint(q->database(), [&] { q->open(); }) && !q->isEmpty();
        if (ok)
            value = q->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        throw AppError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    return value;
}

QDateTime RetornaDataServidor()
{
    Q q{QStringLiteral("SELECT korva.sysdate() \"Data\"")};
    q->open();
    return q->fieldByName(QStringLiteral("Data")).asDateTime();
}

void LimpaClausulaIn(int chave)
{
    Q q{QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :Chave")};
    q->paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q->execSql();
}

// Adds one value to the list stored under chave, in the column that fits its type. Calls add up,
// so LimpaClausulaIn has to empty the key before a new list is built. Null and other kinds are
// refused before anything is written.
void InsereClausulaIn(int chave, const Value& valor)
{
    QString coluna;
    switch (valor.kind()) {
    case db::ValueKind::Int:
    case db::ValueKind::Int64: // whole numbers of bigint columns and counts
    case db::ValueKind::Double:
    case db::ValueKind::Currency: coluna = QStringLiteral("NUMERO ) "); break;
    case db::ValueKind::DateTime: coluna = QStringLiteral("DATA )"); break;
    case db::ValueKind::Text: coluna = QStringLiteral("CARACTER ) "); break;
    default: throw AppError(QStringLiteral("Tipo de dado inválido!"));
    }
    // The text in coluna brings the closing parenthesis of the column list with it.
    Q q{QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), coluna, QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
    q->paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // Bound with its own type (a number as a number, a date as a date).
    q->paramByName(QStringLiteral("DADOS")).setValue(valor);
    q->execSql();
}

// The search goes on behind each match in the source text, so inserted text is never searched
// again: ":" replaced by "::" turns "a:b" into "a::b" and stops. Matches do not overlap; "aaa"
// with "aa" replaced by "x" gives "xa".
QString SubstituiTexto(const QString& texto, const QString& procura, const QString& substituto)
{
    // An empty search text would match at every position without moving forward, and the loop
    // would never end.
    if (procura.isEmpty())
        return texto;
    QString out;
    int from = 0;
    for (;;) {
        int at = texto.indexOf(procura, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        out += QStringView(texto).mid(from, at - from);
        out += substituto;
        from = at + procura.size();
    }
    out += QStringView(texto).mid(from);
    return out;
}

// Each line is searched on its own, so a text that runs over a line break is not found.
void SubstituiNoSQL(db::Query& query, const QString& procura, const QString& substituto)
{
    QStringList lines = query.sql();
    for (QString& line : lines)
        line = SubstituiTexto(line, procura, substituto);
    query.setSql(lines);
}

void AtivaBlocoSQL(db::Query& query, const QStringList& blocos, bool ativar)
{
    QString texto = query.sqlText();
    for (const QString& n : blocos) {
        const QString inactiveStart = QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString inactiveEnd = n + QStringLiteral("(R)*/");
        const QString activeStart = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString activeEnd = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString& findStart = ativar ? inactiveStart : activeStart;
        const QString& findEnd = ativar ? inactiveEnd : activeEnd;
        const QString& replStart = ativar ? activeStart : inactiveStart;
        const QString& replEnd = ativar ? activeEnd : inactiveEnd;
        // A name may mark several blocks. Each pass rewrites the markers of one, so the next
        // search finds the following block, and the loop ends when no complete pair is left. A
        // start without an end stays as it is.
        for (;;) {
            int s = texto.indexOf(findStart);
            // The end is looked for after the start, so that a block whose name ends
            // another block's name is not cut at the other block's end.
            int e = s < 0 ? -1 : texto.indexOf(findEnd, s + findStart.size());
            if (s < 0 || e < 0)
                break;
            int blockEnd = e + findEnd.size();
            QString before = texto.left(s);
            QString block = texto.mid(s, blockEnd - s);
            QString after = texto.mid(blockEnd);
            block = SubstituiTexto(block, findStart, replStart);
            block = SubstituiTexto(block, findEnd, replEnd);
            // Colons are kept doubled while a block is inactive. A cast x::int is stored as
            // x::::int and comes back whole, so a block written inactive by hand needs the same
            // doubling, or its cast would become x:int.
            block = ativar ? SubstituiTexto(block, QStringLiteral("::"), QStringLiteral(":"))
                           : SubstituiTexto(block, QStringLiteral(":"), QStringLiteral("::"));
            texto = before + block + after;
        }
    }
    query.setSqlText(texto);
}

// Tells the user the reason itself, so the caller only has to stop on false. Category 0 means that
// none was chosen and passes without a query.
bool ValidaCategoriaPedido(double categoria)
{
    if (categoria == 0)
        return true;
    Q q{QStringLiteral(" Select Ativa "), QStringLiteral("   from korva_ven.categoria_pedido "),
        QStringLiteral("  where sequencial_categoria_pedido = :sequencial_categoria_pedido")};
    q->paramByName(QStringLiteral("sequencial_categoria_pedido")).setAsFloat(categoria);
    q->open();
    if (q->isEmpty()) {
        ui::message(QStringLiteral("Categoria não cadastrada!"), QStringLiteral("Atenção"), ui::MsgKind::Warning);
        return false;
    }
    if (q->fieldByName(QStringLiteral("ATIVA")).asInteger() == 0) {
        ui::message(QStringLiteral("Atenção! Esta categoria está desativada!"), QStringLiteral("Atenção"),
                    ui::MsgKind::Error);
        return false;
    }
    return true;
}

// An unknown entity gives 0, the same as an inactive one.
int EntidadeAtiva(double idEntidade)
{
    Q q{QStringLiteral(" select ativa "), QStringLiteral("   from korva_ven.entidade "),
        QStringLiteral("  where id_entidade = :id_entidade ")};
    q->paramByName(QStringLiteral("id_entidade")).setAsFloat(idEntidade);
    q->open();
    return q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("ATIVA")).asInteger();
}

// An empty result means that the weighing can be used. A missing or too old weighing and one tied
// to another manifest end the check at once; the other findings are collected, so the result can
// hold several lines.
QString ValidaPesagemRomaneio(double idPesagem, double sequencialRomaneio)
{
    static const QString crlf = QStringLiteral("\r\n");
    {
        // Existence is asked separately because the next query also drops weighings by age;
        // without this step an unknown number would be reported as too old.
        Q q{QStringLiteral(" SELECT P.ID_PESAGEM "), QStringLiteral("   FROM KORVA_PEC.PESAGEM P "),
            QStringLiteral("  WHERE P.ID_PESAGEM = :ID_PESAGEM")};
        q->paramByName(QStringLiteral("ID_PESAGEM")).setAsFloat(idPesagem);
        q->open();
        if (q->isEmpty())
            return QStringLiteral("A Pesagem informada não está cadastrada!");
    }
    // The window covers today and the three days before it: a weighing created on the 10th is
    // found up to the 13th and gives no row on the 14th.
    Q q{QStringLiteral(" SELECT COALESCE(P.TARA,0) TARA, COALESCE(P.CANCELADO,0) CANCELADO, C.CONFERE_FATURAMENTO, "
                       "P.PESO_BRUTO, PR.DESABILITAR_PESAGEM_BALANCAO, PR.PERMITE_PESAGEM_MULT_ROMANEIO "),
        QStringLiteral("   FROM KORVA_PEC.PESAGEM P, KORVA_PEC.CATEGORIA_PESAGEM C, KORVA_VEN.PARAMETROS PR "),
        QStringLiteral("  WHERE P.ID_CATEGORIA_PESAGEM = C.ID_CATEGORIA_PESAGEM "),
        QStringLiteral("    AND PR.CODIGO_EMPRESA = P.CODIGO_EMPRESA "),
        // The creation day counts, not its time: a weighing made today is within the window.
        QStringLiteral("    AND date_trunc('day', P.DATA_CRIACAO) BETWEEN date_trunc('day', korva.sysdate()) - interval '3 days' "
                       "AND date_trunc('day', korva.sysdate()) "),
        QStringLiteral("    AND P.ID_PESAGEM = :ID_PESAGEM")};
    q->paramByName(QStringLiteral("ID_PESAGEM")).setAsFloat(idPesagem);
    q->open();
    if (q->isEmpty())
        return QStringLiteral("A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!");

    QString result;
    if (q->fieldByName(QStringLiteral("CANCELADO")).asInteger() == 1)
        result += QStringLiteral("Esta Pesagem está cancelada!") + crlf;
    // Unless the company lets several manifests share a weighing, another manifest that holds it
    // is a conflict. The NOT EXISTS part lifts the conflict when the holder is a sub-manifest of
    // this one or its master, since those belong together.
    if (q->fieldByName(QStringLiteral("PERMITE_PESAGEM_MULT_ROMANEIO")).asInteger() == 0) {
        Q r{QStringLiteral("SELECT R.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO R "),
            QStringLiteral(" WHERE R.ID_PESAGEM = :ID_PESAGEM "),
            QStringLiteral("   AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO "),
            QStringLiteral("   AND R.ID_PESAGEM = :ID_PESAGEM "),
            QStringLiteral("   AND NOT EXISTS (SELECT RM.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO RM, KORVA_VEN.ROMANEIO RR "),
            QStringLiteral("                    WHERE RM.ID_PESAGEM = :ID_PESAGEM "),
            QStringLiteral("                      AND RR.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO "),
            QStringLiteral("                      AND RR.SEQUENCIAL_ROMANEIO = RM.SEQUENCIAL_ROMANEIO "),
            QStringLiteral("                   UNION ALL "),
            QStringLiteral("                   SELECT RM.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO RM, KORVA_VEN.ROMANEIO RR "),
            QStringLiteral("                    WHERE RM.ID_PESAGEM = :ID_PESAGEM "),
            QStringLiteral("                      AND RR.SEQUENCIAL_ROMANEIO_MESTRE = RM.SEQUENCIAL_ROMANEIO "),
            QStringLiteral("                      AND RR.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) ")};
        r->paramByName(QStringLiteral("ID_PESAGEM")).setAsFloat(idPesagem);
        r->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(sequencialRomaneio);
        r->open();
        if (!r->isEmpty())
            return result + QStringLiteral("A Pesagem informada já está relacionada ao Romaneio: ") +
                   r->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asString() + QStringLiteral(". Verifique!") + crlf;
    }
    if (q->fieldByName(QStringLiteral("TARA")).asFloat() == 0)
        result += QStringLiteral("Esta Pesagem não possui a tara informada!") + crlf;
    // Either flag is enough to let the weighing through; the message appears only when both are 0.
    if (q->fieldByName(QStringLiteral("CONFERE_FATURAMENTO")).asInteger() == 0 &&
        q->fieldByName(QStringLiteral("DESABILITAR_PESAGEM_BALANCAO")).asInteger() == 0)
        result += QStringLiteral("A categoria desta Pesagem não está configurada para estar disponível no Fechamento de "
                                 "Expedição! Verifique!");
    return result;
}

// For amounts of zero or more, a half goes up: 25000 (2.5) leaves a rest of 5000 and gives 3,
// while 24999 gives 2. Integer arithmetic keeps binary fractions out of the decision.
int ArredondaMoeda(qint64 valorEscalado)
{
    const qint64 t = valorEscalado / 10000; // truncates toward zero
    return int(valorEscalado - t * 10000 >= 5000 ? t + 1 : t);
}

// nearbyintl follows the current rounding mode, by default ties to the even neighbour: 0.125 with
// 2 decimals becomes 12.5, then 12, and gives 0.12. This differs from ArredondaMoeda, where a half
// goes up, so the two are not interchangeable.
double ArredondaDecimais(double valor, int decimais)
{
    const long double f = powl(10.0L, decimais);
    return double(nearbyintl(static_cast<long double>(valor) * f) / f);
}

// The range test accepts ASCII digits only; QChar::isDigit would also let digits of other scripts
// through. "12.345-6" gives "123456".
QString ApenasDigitos(const QString& texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

// The result is the start of that day in the system's local time, whatever time zone data carries.
// An invalid date gives an invalid result.
QDateTime PrimeiroDiaDoMes(const QDateTime& data)
{
    return QDate(data.date().year(), data.date().month(), 1).startOfDay();
}

// An ordinary function, so both values are computed before the call, whichever is chosen; a value
// that must not be evaluated needs a real if. Text counts as a condition when it is true, false or
// a number: "0" picks seFalso, "2" picks seVerdadeiro.
Value Se(const Value& condicao, const Value& seVerdadeiro, const Value& seFalso)
{
    bool c = false;
    switch (condicao.kind()) {
    case db::ValueKind::Null: throw AppError(QStringLiteral("Could not convert variant of type (Null) into type (Boolean)"));
    case db::ValueKind::Text: {
        const QString t = condicao.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            c = true;
        else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            c = false;
        else {
            double d;
            if (!db::parseUserNumber(t, d))
                throw AppError(QStringLiteral("Could not convert variant of type (String) into type (Boolean)"));
            c = d != 0;
        }
        break;
    }
    default: c = condicao.toBool();
    }
    return c ? seVerdadeiro : seFalso;
}

// Can be read once: a second call returns an empty text unless new rows have been written. A row
// named *BDE*USER NAME with the value ANA becomes the line "USER NAME=ANA", and n_value sets the
// order of the lines.
QString LeParametrosSessao()
{
    QStringList lines;
    {
        Q q{QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")};
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            QString name = q->fieldByName(QStringLiteral("NAME")).asString();
            name.remove(QStringLiteral("*BDE*"));
            lines << name + QLatin1Char('=') + q->fieldByName(QStringLiteral("C_VALUE")).asString();
        }
    }
    Q d{QStringLiteral("delete from korva.korva_session where name like '*BDE*%'")};
    d->execSql();
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1Char('\n');
    return text;
}

} // namespace korva::core
