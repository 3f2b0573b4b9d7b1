#include "core/registry_check.h"
#include "core/U_SEFAZ.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include <QDate>

namespace korva::core {

namespace {

const QString kSeparator = QStringLiteral("+--------+-------------------------------+-----------------+------------+");
const QString kHeader = QStringLiteral("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |");
const QColor kBlack(Qt::black), kGreen(Qt::darkGreen), kRed(Qt::red);

const QString kConsultaSefaz = QStringLiteral("Consulta Automática Sefaz");
const QString kSemConexao = QStringLiteral(
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.");

db::Database& dataBase()
{
    db::Database* d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        throw db::DbError(QStringLiteral("Banco de dados Data_Base não encontrado"));
    return *d;
}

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
    if (kind == 1)
        return common.arg(1) + QStringLiteral("   AND COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1\n"
                                              "   AND CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE\n");
    return common.arg(2) + QStringLiteral("   AND COALESCE(CP.GERAR_NOTA_REMESSA, 0) = 1\n"
                                          "   AND PD.CODIGO_CLIENTE_REMESSA IS NOT NULL\n"
                                          "   AND CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE_REMESSA\n");
}

QString blockState(double cliente)
{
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
    dataBase().exec(QStringLiteral("UPDATE /*PRG #9001*/ KORVA_VEN.PEDIDO\n"
                                   "   SET SITUACAO_SEFAZ_EXPEDICAO = CASE WHEN :TIPO = 1 THEN :SITUACAO ELSE SITUACAO_SEFAZ_EXPEDICAO END,\n"
                                   "       SITUACAO_SEFAZ_REMESSA = CASE WHEN :TIPO = 2 THEN :SITUACAO ELSE SITUACAO_SEFAZ_REMESSA END\n"
                                   " WHERE SEQUENCIAL_PEDIDO = :PEDIDO"),
                    db::Params{{QStringLiteral("TIPO"), db::Value(kind)},
                               {QStringLiteral("SITUACAO"), db::Value(status)},
                               {QStringLiteral("PEDIDO"), db::Value(pedido)}});
}

void writeOccurrence(double cliente, const QString& cgc, const QString& historico, const QString& xml)
{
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

void RegistryCheck::run(double romaneio)
{
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();

    db::Query q;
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

    for (q.first(); !q.eof(); q.next()) {
        if (stepProgress)
            stepProgress();
        ui::processEventsWithoutInput();
        const double pedido = q.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asFloat();
        const int kind = q.fieldByName(QStringLiteral("TIPO_CONSULTA")).asInteger();
        const double empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
        const double cliente = q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat();
        const QString cgc = q.fieldByName(QStringLiteral("CGC")).asString();
        const QString uf = q.fieldByName(QStringLiteral("UF")).asString();
        const QString prefix = QLatin1Char('|') + code(pedido).rightJustified(8) + QLatin1Char('|') +
                               code(cliente).rightJustified(8) + QLatin1Char('-') +
                               q.fieldByName(QStringLiteral("NOME_FANTASIA")).asString().leftJustified(22) + QLatin1Char('|');

        if (blockState(cliente) == QLatin1String("B")) {
            append(prefix + QStringLiteral(" NAO CONSULTADO  |     SIM    |"), kRed);
            bloqueado = true;
            sMsg += code(cliente) + QLatin1Char('\r');
            continue;
        }
        if (q.fieldByName(QStringLiteral("TIPO_PESSOA")).asString() != QLatin1String("J")) {
            setOrderStatus(kind, QStringLiteral("H"), pedido);
            append(prefix + QStringLiteral(" HABILITADO      |     NÃO    |"), kGreen);
            continue;
        }

        QString line;
        QColor colour;
        bool blocked = false, unchecked = false;
        auto consult = [&] {
            int result = sefaz_.ConsultaCNPJ(empresa, cgc, uf);
            // No answer from the registry at all (network, manager or settings failure):
            // the customer could not be checked, which is not the same as exempt.
            if (result == -1 && sefaz_.XMLCadastro.SituacaoRetorno.isEmpty())
                result = 9;
            const QString xml = sefaz_.XMLCadastro.XML;
            QString status = QStringLiteral("H");
            switch (result) {
            case 0:
                line = QStringLiteral(" HABILITADO      |     NÃO    |");
                colour = kGreen;
                break;
            case 1:
                line = QStringLiteral(" BLOQUEADO       |     SIM    |");
                colour = kRed;
                status = QStringLiteral("B");
                blocked = true;
                break;
            case 2:
                line = QStringLiteral("UF sem Webservice|     NÃO    |");
                colour = kGreen;
                break;
            case -1:
                line = QStringLiteral(" ISENTO          |     NÃO    |");
                colour = kGreen;
                break;
            default:
                line = QStringLiteral(" NAO CONSULTADO  |     NÃO    |");
                colour = kBlack;
                status = QStringLiteral("N");
                unchecked = true;
                break;
            }
            writeOccurrence(cliente, cgc, unchecked ? kSemConexao : kConsultaSefaz, xml);
            if (blocked)
                writeBlock(cliente);
            setOrderStatus(kind, status, pedido);
        };
        bool ok = false;
        try {
            ok = db::tryInSavepoint(dataBase(), consult);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            append(QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"), kRed);
            continue;
        }
        append(prefix + line, colour);
        if (blocked) {
            bloqueado = true;
            sMsg += code(cliente) + QLatin1Char('\r');
        }
        if (unchecked)
            qtdeNaoConsultado += 1;
    }
    append(kSeparator, kBlack);
}

} // namespace korva::core
