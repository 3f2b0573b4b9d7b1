/*
 * Holds the statements behind the order warnings, the invoice-number reservations and the registry
 * check of a client. The functions return plain values or optionals and leave messages and
 * decisions to the rules that call them. They work on the shared Data_Base connection, so their
 * writes belong to whatever transaction is open there. Two pairs depend on each other:
 * reservaNumero writes the rows that motivoReservaDeOutroPedido looks for, and gravaBloqueioSefaz
 * writes the reason type that inativoNaSefaz tests.
 */
#include "orders/lista/avisos_reserva_sefaz_sql.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace korva::orders::sql {

namespace {

// Throws when the connection is not registered, so callers can use the reference without a test.
// The database stays owned by its registry.
db::Database& base()
{
    db::Database* d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        throw db::DbError(QStringLiteral("Banco de dados Data_Base não encontrado"));
    return *d;
}

// The orders of the company still typed or approved, in no manifest, whose agent is the
// user's own entity.
const char* const kPedidosDoAgente =
    "  FROM KORVA_VEN.PEDIDO P\n"
    "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE\n"
    "  JOIN KORVA_RH.FUNCIONARIO F ON F.ID_ENTIDADE = R.ID_ENTIDADE AND F.USERNAME = KORVA.USUARIO()\n";
// Kept apart from the joins above because diasPedidoPendente puts further joins between the two
// pieces, and those must come before WHERE. A statement using it has to bind CODIGO_EMPRESA.
const char* const kPendentes =
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND P.SITUACAO IN ('E', 'A')\n"
    "   AND P.SEQUENCIAL_ROMANEIO IS NULL\n";

} // namespace

std::optional<int> diasPedidoPendente(qint64 empresa)
{
    // Days left are the delivery date, or the issue date when there is none, plus the cancelling
    // term, minus today. The agent's exception wins over the company's term, and 0 is used when
    // both are null. An order issued 10 days ago without a delivery date gives 5 with a term of
    // 15, and 0 instead of -3 with a term of 7. Sorting and taking one row returns the most urgent
    // order.
    const db::Value v = base().scalar(
        QStringLiteral("SELECT /*PRG#263*/ GREATEST(0, CAST(COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO) AS DATE)\n"
                       "         + CAST(COALESCE(EX.DIAS_CANCELAMENTO, PAR.DIAS_CANCELAMENTO_PEDIDO, 0) AS INTEGER)\n"
                       "         - CAST(KORVA.SYSDATE() AS DATE)) DIAS\n")
            + QString::fromLatin1(kPedidosDoAgente)
            + QStringLiteral("  LEFT JOIN KORVA_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
                             "  LEFT JOIN KORVA_VEN.PARAMETROS_EXCECAO_AGENTE_CAN EX\n"
                             "         ON EX.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND EX.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n")
            + QString::fromLatin1(kPendentes)
            + QStringLiteral("   AND P.DATA_EMISSAO < CAST(KORVA.SYSDATE() AS DATE)\n"
                             " ORDER BY 1\n"
                             " LIMIT 1"),
        {{QStringLiteral("CODIGO_EMPRESA"), db::Value(empresa)}});
    // GREATEST skips nulls in PostgreSQL, so a found order gives at least 0 and null can just mean
    // that no order matched.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

bool existePedidoEntregaFutura(qint64 empresa)
{
    // The query selects a constant, so a non-null result means that a row exists. Both dates are
    // compared with today: an order created yesterday for tomorrow counts, one for today does not.
    // Here the age comes from DATA_CRIACAO, while the pending warning uses DATA_EMISSAO.
    return !base()
                .scalar(QStringLiteral("SELECT /*PRG#263*/ 1\n") + QString::fromLatin1(kPedidosDoAgente) + QString::fromLatin1(kPendentes)
                            + QStringLiteral("   AND P.DATA_CRIACAO < CAST(KORVA.SYSDATE() AS DATE)\n"
                                             "   AND CAST(P.DATA_ENTREGA AS DATE) > CAST(KORVA.SYSDATE() AS DATE)\n"
                                             " LIMIT 1"),
                        {{QStringLiteral("CODIGO_EMPRESA"), db::Value(empresa)}})
                .isNull();
}

std::optional<QString> motivoReservaDeOutroPedido(const db::Value& sequencialPedido, const db::Value& serie,
                                                  const db::Value& numero)
{
    db::Query q;
    // In SQL a comparison with null is not true, so rows without an order are passed over and just
    // reservations of other orders are found.
    q.setSql({"SELECT /*PRG#263*/ I.MOTIVO FROM KORVA_MAT.INUTILIZACAO_NFE I",
              " WHERE I.SERIE = :SERIE AND I.NUMERO_INICIAL = :NUMERO",
              "   AND I.SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("SERIE")).setValue(serie);
    q.paramByName(QStringLiteral("NUMERO")).setValue(numero);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.open();
    // The caller refuses on the presence of a value, not on its text, so a row with a blank reason
    // still blocks the number.
    if (q.isEmpty())
        return std::nullopt;
    return q.fieldByName(QStringLiteral("MOTIVO")).asString();
}

void excluiReservasDoPedido(const db::Value& sequencialPedido)
{
    // Every reservation of the order goes, whatever its series or number. Finding none is not an
    // error.
    base().exec(QStringLiteral("DELETE /*PRG#263*/ FROM KORVA_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
                {{QStringLiteral("SEQUENCIAL_PEDIDO"), sequencialPedido}});
}

bool reservaNumero(const db::Value& sequencialPedido, const db::Value& empresa, const db::Value& serie,
                   const db::Value& numero)
{
    // One reservation per series and number: a save reserving it at the same time is waited
    // for; when it kept the number, this one records nothing.
    const db::ExecResult r = base().exec(
        QStringLiteral("INSERT /*PRG#263*/ INTO KORVA_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL,\n"
                       "       NUMERO_FINAL, MOTIVO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO)\n"
                       "VALUES (nextval('KORVA_MAT.SQ_INUTILIZACAO_NFE'), :SERIE, :NUMERO, :NUMERO,\n"
                       "        CONCAT('Numeração Reservada para o Pedido ', :SEQUENCIAL_PEDIDO), KORVA.USUARIO(),\n"
                       "        KORVA.SYSDATE(), :CODIGO_EMPRESA, :SEQUENCIAL_PEDIDO)\n"
                       "ON CONFLICT (SERIE, NUMERO_INICIAL) WHERE SEQUENCIAL_PEDIDO IS NOT NULL DO NOTHING"),
        {{QStringLiteral("SERIE"), serie},
         {QStringLiteral("NUMERO"), numero},
         {QStringLiteral("SEQUENCIAL_PEDIDO"), sequencialPedido},
         {QStringLiteral("CODIGO_EMPRESA"), empresa}});
    // One row means that the number is now held by this order; 0 means that the conflict clause
    // skipped the insert.
    return r.rowsAffected == 1;
}

std::optional<ClienteSefaz> clienteSefaz(double codigoCliente)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ C.CGC, C.UF, C.TIPO_PESSOA FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(codigoCliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The person type is trimmed because the caller compares it with exactly "J", and a padded
    // column value would fail that test.
    return ClienteSefaz{q.fieldByName(QStringLiteral("CGC")).asString(), q.fieldByName(QStringLiteral("UF")).asString(),
                        q.fieldByName(QStringLiteral("TIPO_PESSOA")).asString().trimmed()};
}

void gravaOcorrenciaSefaz(double codigoCliente, const QString& nomeArquivo, const QString& arquivo)
{
    // The key, the dates and the user come from the database, so the caller supplies just the
    // client, the file name and the answer text. Each call adds a row, even for a client already
    // queried that day.
    base().exec(QStringLiteral("INSERT /*PRG#263*/ INTO KORVA_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE,\n"
                               "       CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO,\n"
                               "       NOME_ARQUIVO, ARQUIVO)\n"
                               "VALUES (nextval('KORVA_FIN.SQ_OCORRENCIA_CLIENTE'), :CODIGO_CLIENTE, KORVA.SYSDATE(), 'Z', 0,\n"
                               "        'Consulta Automática Sefaz', KORVA.SYSDATE(), KORVA.USUARIO(), :NOME_ARQUIVO, :ARQUIVO)"),
                {{QStringLiteral("CODIGO_CLIENTE"), db::Value(codigoCliente)},
                 {QStringLiteral("NOME_ARQUIVO"), db::Value(nomeArquivo)},
                 {QStringLiteral("ARQUIVO"), db::Value(arquivo)}});
}

void gravaBloqueioSefaz(double codigoCliente)
{
    // The reason type 7 is the link to inativoNaSefaz, so the two must change together. Nothing
    // here looks for an earlier block: a repeated inactive answer adds another row.
    base().exec(QStringLiteral("INSERT /*PRG#263*/ INTO KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA,\n"
                               "       MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)\n"
                               "VALUES (nextval('KORVA_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE'), KORVA.SYSDATE(),\n"
                               "        'NEGATIVADO - INATIVO NA SEFAZ', 'B', :CODIGO_CLIENTE, KORVA.USUARIO(), 7)"),
                {{QStringLiteral("CODIGO_CLIENTE"), db::Value(codigoCliente)}});
}

int geraNotaRemessa(const db::Value& categoria)
{
    const db::Value v = base().scalar(QStringLiteral("SELECT /*PRG#263*/ COALESCE(CP.GERAR_NOTA_REMESSA, 0)\n"
                                                     "  FROM KORVA_VEN.CATEGORIA_PEDIDO CP\n"
                                                     " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"),
                                      {{QStringLiteral("CATEGORIA"), categoria}});
    // COALESCE covers a category whose flag is null, this test a category that does not exist;
    // both give 0, which means no remittance invoice.
    return v.isNull() ? 0 : v.toInt();
}

bool inativoNaSefaz(const db::Value& codigoCliente)
{
    // One row with reason type 7 is enough, whatever its date or block type, so repeated rows make
    // no difference.
    return !base()
                .scalar(QStringLiteral("SELECT /*PRG#263*/ 1 FROM KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H\n"
                                       " WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE AND H.TIPO_MOTIVO = 7 LIMIT 1"),
                        {{QStringLiteral("CODIGO_CLIENTE"), codigoCliente}})
                .isNull();
}

} // namespace korva::orders::sql
