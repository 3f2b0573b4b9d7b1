/*
 * Runs the page's operations on a manifest's traceability documents: each button handler passes
 * the work to the integration functions and reports the outcome in the progress log. The read-only
 * fields share one query, Q_SafeTrace. The constructor only prepares it and atualizarSafeTrace
 * opens it, so the fields have no rows to show until entrar or a handler has called that method.
 * Handlers refresh it again when they finish, because their work may have changed the state on
 * display. Sending is the one operation that runs with the buttons disabled and a timer printing
 * dots.
 */
#include "manifests/monitoring/TraceabilityTab.h"
#include "manifests/monitoring/MonitoringTab.h"
#include "manifests/monitoring/U_IntegracaoSafeTrace.h"
#include "manifests/monitoring/progress_log.h"
#include "manifests/monitoring/safetrace_sql.h"
#include "platform/app_error.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korva::manifests::monitoring {

namespace {
// Green marks a finished step in the log and red the text of a caught exception; neutral lines
// keep the default black.
const QColor kVerde(Qt::darkGreen);
const QColor kVermelho(Qt::red);
} // namespace

// Builds the page without reading the manifest: the query gets its text here, but its parameter is
// set and its rows are read in atualizarSafeTrace.
TraceabilityTab::TraceabilityTab(QWidget* parent, DetalheRomaneio detalhe) : QWidget(parent), d_(std::move(detalhe))
{
    setObjectName(QStringLiteral("TraceabilityTab"));
    Q_SafeTrace = new db::Query(this);
    Q_SafeTrace->setObjectName(QStringLiteral("Q_SafeTrace"));
    Q_SafeTrace->setSqlText(sql::estadoSafeTrace());
    // Has to exist before the first call of campo below, which binds each field to it.
    DS_SafeTrace = new ui::DataSource(this, Q_SafeTrace);
    DS_SafeTrace->setObjectName(QStringLiteral("DS_SafeTrace"));

    auto* raiz = new QVBoxLayout(this);
    auto* dados = new QFormLayout;
    // Adds one labelled row bound to a query column. The field is read-only since the state is
    // changed through the buttons, not by typing.
    auto campo = [this, dados](const char* nome, const char* field, const QString& rotulo) {
        auto* e = new ui::DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->bind(DS_SafeTrace, QLatin1String(field));
        e->setReadOnly(true);
        dados->addRow(rotulo, e);
        return e;
    };
    auto* situacao = campo("txtSituacaoSafeTrace", "DESCRICAO_SITUACAO", QStringLiteral("Situação"));
    QFont grande = situacao->font();
    grande.setBold(true);
    // The status stands out at one and a half times the normal size: 10 points become 15.
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    situacao->setFont(grande);
    campo("txtDataGeracaoSafeTrace", "DATA_GERACAO", QStringLiteral("Data geração XML"));
    campo("txtUsuarioGeracaoSafeTrace", "USUARIO_GERACAO", QStringLiteral("Usuário geração XML"));
    campo("txtDataEnvioSafeTrace", "DATA_ENVIO", QStringLiteral("Data envio XML"));
    campo("txtUsuarioEnvioSafeTrace", "USUARIO_ENVIO", QStringLiteral("Usuário envio XML"));
    raiz->addLayout(dados);

    auto* operacoes = new QGroupBox(QStringLiteral("Operações"), this);
    auto* op = new QHBoxLayout(operacoes);
    auto botao = [operacoes, op](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, operacoes);
        b->setObjectName(QLatin1String(nome));
        op->addWidget(b);
        return b;
    };
    btnRegrarXMLSafeTrace = botao("btnRegrarXMLSafeTrace", QStringLiteral("Regerar XML"));
    btnEnviarXMLSafeTrace = botao("btnEnviarXMLSafeTrace", QStringLiteral("Enviar XML"));
    btnExportarXMLSafeTrace = botao("btnExportarXMLSafeTrace", QStringLiteral("Exportar XML"));
    op->addStretch();
    btnMarcarEnviadoSafeTrace = botao("btnMarcarEnviadoSafeTrace", QStringLiteral("Marcar Enviado"));
    raiz->addWidget(operacoes);

    auto* progresso = new QGroupBox(QStringLiteral("Progresso"), this);
    auto* pr = new QVBoxLayout(progresso);
    richPregressoSafeTrace = new QTextEdit(progresso);
    richPregressoSafeTrace->setObjectName(QStringLiteral("richPregressoSafeTrace"));
    richPregressoSafeTrace->setReadOnly(true);
    pr->addWidget(richPregressoSafeTrace);
    // The stretch factor of 1 gives the log the spare height; the fields and buttons above keep
    // theirs.
    raiz->addWidget(progresso, 1);

    pontos_ = new QTimer(this);
    pontos_->setInterval(1000);
    connect(pontos_, &QTimer::timeout, this, [this] {
        // The count is kept in the timer's "tag" property and grows by one per tick, so the log
        // gets ".", then "..", then "..." after three seconds. The sender sets it back to 0 before
        // each start.
        const int n = pontos_->property("tag").toInt() + 1;
        pontos_->setProperty("tag", n);
        linha(QString(n, QLatin1Char('.')));
    });

    ui::onClick(btnRegrarXMLSafeTrace, [this] { btnRegrarXMLSafeTraceClick(); });
    ui::onClick(btnEnviarXMLSafeTrace, [this] { btnEnviarXMLSafeTraceClick(); });
    ui::onClick(btnExportarXMLSafeTrace, [this] { btnExportarXMLSafeTraceClick(); });
    ui::onClick(btnMarcarEnviadoSafeTrace, [this] { btnMarcarEnviadoSafeTraceClick(); });
}

int TraceabilityTab::empresa() const { return int(d_.empresa().codigo); }
int TraceabilityTab::romaneio() const
{
    // Asked of d_ on each call instead of being stored, so the handlers work with the manifest
    // that the detail gives at that moment.
    return d_.romaneio().fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger();
}

void TraceabilityTab::linha(const QString& texto, const QColor& cor)
{
    AdicionaMensagemProgresso(richPregressoSafeTrace, texto, cor);
}

bool TraceabilityTab::possuiIntegracaoSafeTrace()
{
    // The namespace qualifier is needed: without it the name would resolve to this member, which
    // takes no arguments, and the call would not compile.
    return monitoring::possuiIntegracaoSafeTrace(empresa(), romaneio());
}

void TraceabilityTab::atualizarSafeTrace()
{
    // Closing first makes the open below run the statement again with the current manifest number,
    // which is how changes made by the handlers reach the bound fields.
    Q_SafeTrace->close();
    Q_SafeTrace->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsInteger(romaneio());
    Q_SafeTrace->open();
}

void TraceabilityTab::entrar()
{
    // Entering the page shows fresh state and an empty log, so messages from an earlier visit are
    // not taken for the present manifest's.
    atualizarSafeTrace();
    LimpaProgresso(richPregressoSafeTrace);
}

void TraceabilityTab::btnRegrarXMLSafeTraceClick()
{
    // Pending edits are saved before the question, so they stay saved even if the user answers no.
    d_.gravaPendentes();
    if (!ui::confirm(QStringLiteral("Confirma a geração do XML Integração SafeTrace?")))
        return;
    // Created only after the confirmation: declining skips the refresh, while any later exit, an
    // exception from PedidosSafeTrace included, still performs it.
    const auto fim = qScopeGuard([this] { atualizarSafeTrace(); });
    const auto pedidos = PedidosSafeTrace(romaneio());
    linha(QString());
    linha(QStringLiteral("Iniciando a geração do XML de Integração SafeTrace..."));
    for (const PedidoSafeTrace& p : pedidos) {
        // Each order has its own try, so one failure is logged in red and the loop goes on. With
        // three orders and an error in the second, the first and third are still generated and
        // saved.
        try {
            auto dados = GeraDadosSafeTrace(p.sequencial, romaneio());
            GravaXMLSafeTrace(*dados, romaneio());
            linha(QStringLiteral("Pedido: ") + p.numero + QStringLiteral(" XML de Integração SafeTrace gerado com sucesso!"),
                  kVerde);
        } catch (const std::exception& e) {
            linha(messageOf(e), kVermelho);
        }
    }
}

void TraceabilityTab::btnEnviarXMLSafeTraceClick()
{
    d_.gravaPendentes();
    if (!ui::confirm(QStringLiteral("Deseja transmitir o xml gerado?")))
        return;
    const auto fim = qScopeGuard([this] { atualizarSafeTrace(); });
    linha(QString());
    linha(QStringLiteral("Iniciando o envio do XML de Integração SafeTrace..."));
    // The library's calls run while the window keeps painting, buttons disabled.
    auto aguarda = [this](const std::function<void()>& chamada) {
        // Disabled because the window goes on handling events during the wait, and a second click
        // could otherwise start another operation in the middle of this one.
        for (QPushButton* b : {btnRegrarXMLSafeTrace, btnEnviarXMLSafeTrace, btnExportarXMLSafeTrace,
                               btnMarcarEnviadoSafeTrace})
            b->setEnabled(false);
        pontos_->setProperty("tag", 0);
        pontos_->start();
        // Set up before the call so that an exception from it also stops the dots and enables the
        // buttons again, on its way to the catch below.
        const auto volta = qScopeGuard([this] {
            pontos_->stop();
            for (QPushButton* b : {btnRegrarXMLSafeTrace, btnEnviarXMLSafeTrace, btnExportarXMLSafeTrace,
                                   btnMarcarEnviadoSafeTrace})
                b->setEnabled(true);
        });
        aguardaSemCongelar(chamada);
    };
    try {
        int enviados = 0;
        // A stored document is sent with the first argument false; with none stored, the user is
        // asked and a yes passes true to have it generated again. A no leaves enviados at 0, which
        // ends in the "Nenhum pedido" line rather than in an error.
        if (!RetornaXMLSafeTrace(romaneio()).isEmpty())
            enviados = EnviaSafeTrace(false, romaneio(), empresa(), aguarda);
        else if (ui::confirm(QStringLiteral("Não foi localizado o arquivo XML, deseja regerar?")))
            enviados = EnviaSafeTrace(true, romaneio(), empresa(), aguarda);
        if (enviados > 0)
            linha(QStringLiteral("XML de Integração SafeTrace enviado com sucesso!"), kVerde);
        else
            linha(QStringLiteral("Nenhum pedido foi enviado."));
    } catch (const std::exception& e) {
        linha(messageOf(e), kVermelho);
    }
}

void TraceabilityTab::btnMarcarEnviadoSafeTraceClick()
{
    // Here the question comes before the saving, so a no leaves pending edits untouched. There is
    // no catch: an exception from the marking leaves the handler and skips the refresh.
    if (!ui::confirm(QStringLiteral("Atenção! Com esta operação a situação da integração será alterada para Enviado. "
                                    "Confirma?")))
        return;
    d_.gravaPendentes();
    MarcaEnviadoSafeTrace(romaneio());
    atualizarSafeTrace();
}

void TraceabilityTab::btnExportarXMLSafeTraceClick()
{
    d_.gravaPendentes();
    // Placed ahead of the save dialog, so the fields are refreshed even when the user cancels it.
    const auto fim = qScopeGuard([this] { atualizarSafeTrace(); });
    // The suggested name carries the manifest number: manifest 123 gives
    // "XMLIntegracaoSafeTrace_ROM123".
    const QString arquivo = SaveDialogXML(d_.empresa().caminhoExportacaoXml,
                                          QStringLiteral("XMLIntegracaoSafeTrace_ROM%1").arg(romaneio()));
    if (arquivo.isEmpty())
        return;
    linha(QString());
    linha(QStringLiteral("Iniciando a geração XML de Integração Safe Trace..."));
    try {
        const QString lista = ExportaXMLSafeTrace(arquivo, romaneio());
        // An empty result means there was nothing to export, which is answered with a warning;
        // otherwise the returned text is appended to the success line.
        if (lista.isEmpty())
            ui::warning(QStringLiteral("Atenção! O XML de Integração Safe Trace ainda não foi gerado! "));
        else
            linha(QStringLiteral("Arquivo XML de Integração Safe Trace gerado com sucesso! \r\n") + lista, kVerde);
    } catch (const std::exception& e) {
        linha(QStringLiteral("Falha na geração do arquivo! ") + messageOf(e), kVermelho);
    }
}

} // namespace korva::manifests::monitoring
