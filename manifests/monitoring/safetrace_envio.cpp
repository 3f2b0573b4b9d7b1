// Sending, notices, export and state of the traceability documents.
#include "manifests/monitoring/U_IntegracaoSafeTrace.h"
#include "core/data_module.h"
#include "core/second_login.h"
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/safetrace_sql.h"
#include "manifests/monitoring/traceability_library.h"
#include "platform/app_error.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <libpq-fe.h>

namespace korva::manifests::monitoring {

std::unique_ptr<db::Database> abreSessaoSafeTrace();   // U_IntegracaoSafeTrace.cpp

namespace {

QString texto(const db::Query& q, const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); }

// Returns the query unopened, so callers can set further parameters before open or execSql. The
// statement must contain :ROMANEIO.
std::unique_ptr<db::Query> consulta(const QString& sqlText, int romaneioNumero)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(sqlText);
    q->paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneioNumero);
    return q;
}

// Whether the order has a stored document to send.
bool possuiXmlArmazenado(qint64 pedido)
{
    db::Query q;
    q.setSqlText(QStringLiteral("SELECT 1 FROM korva_ven.safetrace_pedido WHERE sequencial_pedido = :PEDIDO "
                                "AND xml_remessa IS NOT NULL"));
    // The key travels as a double, which holds whole numbers exactly up to 2^53.
    q.paramByName(QStringLiteral("PEDIDO")).setAsFloat(double(pedido));
    q.open();
    return !q.isEmpty();
}

} // namespace

// Sends the stored documents of one order and returns the answers joined with ", ", or an empty
// string when the query gives no row. Answers are not judged here; EnviaSafeTrace searches the
// joined text, so one failure among several is enough to fail the order.
QString EnviaPedidosSafeTrace(const QString& url, const QString& login, const QString& senha, qint64 pedido,
                              int romaneioNumero, const Aguarda& aguarda)
{
    // Declared before the query that runs on it, so that the session is destroyed after the query.
    auto sessao = abreSessaoSafeTrace();
    db::Query q(*sessao);
    q.setSqlText(sql::xmlPedidoEnvio());
    q.paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneioNumero);
    q.paramByName(QStringLiteral("PEDIDO")).setAsFloat(double(pedido));
    q.open();
    QStringList respostas;
    for (q.first(); !q.eof(); q.next()) {
        const QString xml = q.field(0).asString();
        std::optional<QString> resposta;
        // The lambda writes to a local by reference, so espera must not return before the call has
        // ended. A missing value afterwards means the library gave no answer, which is different
        // from an answer reporting a failure.
        espera(aguarda, [&] { resposta = EnvioXMLSafeTraceDLL(url, xml, login, senha); });
        if (!resposta)
            throw AppError(QStringLiteral("Falha na comunicação com o WebService Safe Trace: a biblioteca não respondeu."));
        respostas << *resposta;
    }
    return respostas.join(QStringLiteral(", "));
}

// Returns the number of orders sent, 0 when the integration is off. Missing parameters are raised
// before the try block, so they neither change the manifest's state nor produce a notice. Inside
// it the first error ends the run: if the second of three orders fails, the first has already gone
// out, the third is not tried and the whole manifest goes to 'P'.
int EnviaSafeTrace(bool regerar, int romaneioNumero, int codigoEmpresa, const Aguarda& aguarda)
{
    const ParametrosSafeTrace p = LeParametrosSafeTrace(codigoEmpresa);
    if (p.integra != 1)
        return 0;
    if (p.url.isEmpty())
        throw AppError(QStringLiteral("URL do webservice não está parametrizado!"));
    if (p.usuario.isEmpty())
        throw AppError(QStringLiteral("O Usuário do webservice não está parametrizado!"));
    if (p.senha.isEmpty())
        throw AppError(QStringLiteral("A Senha do webservice não está parametrizado!"));
    if (p.destinatario.isEmpty())
        throw AppError(QStringLiteral("O email do destinatário de Notificação em caso de falha de envio/estrutura não "
                                      "está parametrizado!"));
    // Lives outside the try block so that the handler can put the service's answer into the
    // notice; it is still empty when generating the first document fails.
    QString ultimaResposta;
    int enviados = 0;
    try {
        for (const PedidoSafeTrace& pedido : PedidosSafeTrace(romaneioNumero)) {
            // An order without a stored document is generated and stored before it is sent.
            if (regerar || (pedido.clienteAtivo && !possuiXmlArmazenado(pedido.sequencial))) {
                auto dados = GeraDadosSafeTrace(pedido.sequencial, romaneioNumero);
                GravaXMLSafeTrace(*dados, romaneioNumero);
            }
            // With regerar the document of an inactive client has been generated and stored above,
            // yet it is not sent or counted.
            if (!pedido.clienteAtivo)
                continue;
            ultimaResposta = EnviaPedidosSafeTrace(p.url, p.usuario, p.senha, pedido.sequencial, romaneioNumero, aguarda);
            if (respostaFalhou(ultimaResposta))
                throw AppError(ultimaResposta + QStringLiteral(" Pedido: ") + pedido.numero);
            ++enviados;
        }
        // A manifest whose orders all belong to inactive clients keeps its former state.
        if (enviados > 0)
            AtualizaSituacaoSafeTrace(QStringLiteral("E"), romaneioNumero);
    } catch (const std::exception& e) {
        const QString erro = messageOf(e);
        AtualizaSituacaoSafeTrace(QStringLiteral("P"), romaneioNumero);
        NotificaFalhaSafeTrace(p.destinatario, ultimaResposta, romaneioNumero, p.idAutoTexto, codigoEmpresa);
        // Callers get one message with the cause at its end, for example "Falha no envio do XML.
        // Erro: <answer> Pedido: 1201".
        throw AppError(QStringLiteral("Falha no envio do XML. Erro: ") + erro);
    }
    return enviados;
}

// Fills the notice from the company's template and inserts it as a row. Its own errors are shown
// and not passed on, because it runs inside the handler of EnviaSafeTrace, where a second
// exception would replace the send error.
void NotificaFalhaSafeTrace(const QString& destinatario, const QString& resposta, int romaneioNumero, int idAutoTexto,
                            int codigoEmpresa)
{
    try {
        db::Query modelo;
        modelo.setSqlText(sql::modeloAviso());
        modelo.paramByName(QStringLiteral("ID_AUTO_TEXTO")).setAsInteger(idAutoTexto);
        modelo.open();
        const AvisoFalha aviso = avisoFalha(texto(modelo, "ASSUNTO"), texto(modelo, "MENSAGEM"), resposta,
                                            QString::number(romaneioNumero));
        auto id = consulta(sql::idSafeTrace(), romaneioNumero);
        id->open();
        db::Query ins;
        ins.setSqlText(sql::insereAviso());
        // Without a template row the process number is 0, and avisoFalha supplies default texts
        // for an empty subject or message.
        ins.paramByName(QStringLiteral("PROCESSO")).setAsInteger(
            modelo.isEmpty() ? 0 : modelo.fieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).asInteger());
        ins.paramByName(QStringLiteral("REMETENTE")).setAsString(texto(modelo, "REMETENTE_DEFAULT"));
        ins.paramByName(QStringLiteral("DESTINATARIO")).setAsString(destinatario);
        ins.paramByName(QStringLiteral("ASSUNTO")).setAsString(aviso.assunto);
        ins.paramByName(QStringLiteral("MENSAGEM")).setAsString(aviso.mensagem);
        ins.paramByName(QStringLiteral("CHAVE")).setAsFloat(id->isEmpty() ? 0.0 : id->field(0).asFloat());
        ins.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
        ins.execSql();
    } catch (const std::exception& e) {
        ui::error(QStringLiteral("Erro ao gerar Notificação. Erro: ") + messageOf(e));
    }
}

// An empty string stands for a manifest without a row as well as for an empty document.
QString RetornaXMLSafeTrace(int romaneioNumero)
{
    auto q = consulta(sql::xmlRomaneio(), romaneioNumero);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

// The state belongs to the manifest as a whole, not to single orders: 'E' once a run has sent its
// orders, 'P' when one failed.
void AtualizaSituacaoSafeTrace(const QString& situacao, int romaneioNumero)
{
    auto q = consulta(sql::atualizaSituacao(), romaneioNumero);
    q->paramByName(QStringLiteral("SITUACAO")).setAsString(situacao);
    q->execSql();
}

void MarcaEnviadoSafeTrace(int romaneioNumero) { consulta(sql::marcaEnviado(), romaneioNumero)->execSql(); }

// Writes one file per order, named by arquivoExportacaoPedido from the chosen path, and returns
// the names, each followed by CRLF, the last one too. No rows give an empty list. If an order
// raises an error, the files already written stay on disk.
QString ExportaXMLSafeTrace(const QString& arquivo, int romaneioNumero)
{
    auto sessao = abreSessaoSafeTrace();
    db::Query q(*sessao);
    q.setSqlText(sql::xmlPedidosExportacao());
    q.paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneioNumero);
    q.open();
    QString lista;
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = arquivoExportacaoPedido(arquivo, texto(q, "NUMERO_PEDIDO"));
        GravaArquivoXML(nome, texto(q, "XML_REMESSA"));
        lista += nome + QStringLiteral("\r\n");
    }
    return lista;
}

bool possuiIntegracaoSafeTrace(int codigoEmpresa, int romaneioNumero)
{
    auto q = consulta(sql::possuiIntegracao(), romaneioNumero);
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q->open();
    return q->field(0).asInteger() == 1;
}

} // namespace korva::manifests::monitoring
