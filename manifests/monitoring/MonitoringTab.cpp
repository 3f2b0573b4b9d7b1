/*
 * Shows the monitoring state of a manifest and lets the user send its trip, mark it as sent by
 * hand, cancel it or export its XML. The methods work on the detail's current row, reached through
 * d_: estadoAba turns its status into the buttons that may be used, and a successful send, mark or
 * cancel goes back into the row through registraNaLinha before the buttons are worked out again.
 * Sending and cancelling hand their call to aguarda, which blocks the buttons and shows progress
 * meanwhile. The exports only store or read XML and leave the row's situation as it is.
 */
#include "manifests/monitoring/MonitoringTab.h"
#include "core/shared_routines.h"
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/U_RomaneioDetalheMonitoramento.h"
#include "manifests/monitoring/monitoramento_sql.h"
#include "manifests/monitoring/progress_log.h"
#include "platform/app_error.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korva::manifests::monitoring {

namespace {

// Every field starts read-only; atualizarBotoesMonitoramento later opens the protocol alone, when
// the state allows it.
ui::DBEdit* campo(QWidget* pai, const char* nome, ui::DataSource* ds, const char* field)
{
    auto* e = new ui::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->bind(ds, QLatin1String(field));
    e->setReadOnly(true);
    return e;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

const QColor kVerde(Qt::darkGreen);
const QColor kVermelho(Qt::red);

} // namespace

// Returns an empty text when the user cancels, and callers must stop there. A name without a
// suffix gets ".xml" whichever filter was picked: "viagem" becomes "viagem.xml", while
// "viagem.txt" is kept.
QString SaveDialogXML(const QString& pasta, const QString& nome)
{
    const QString sugerido = pasta.isEmpty() ? nome + QStringLiteral(".xml")
                                             : QDir(pasta).filePath(nome + QStringLiteral(".xml"));
    QString escolhido = ui::dialogs().saveFileName(
        QStringLiteral("Salvar XML"), sugerido,
        QStringLiteral("EXtensible Markup Language(*.XML);;Rich Text Files (*.RTF);;Text Files (*.TXT)"));
    if (!escolhido.isEmpty() && QFileInfo(escolhido).suffix().isEmpty())
        escolhido += QStringLiteral(".xml");
    return escolhido;
}

// The detail is moved into d_, so the body must use d_ and not the emptied parameter. The buttons
// are not set to the row's state here; that waits for atualizarBotoesMonitoramento, which
// exibirAbaMonitoramento and entrar call.
MonitoringTab::MonitoringTab(QWidget* parent, DetalheRomaneio detalhe) : QWidget(parent), d_(std::move(detalhe))
{
    setObjectName(QStringLiteral("MonitoringTab"));
    auto* raiz = new QVBoxLayout(this);
    auto* dados = new QFormLayout;
    txtSituacao = campo(this, "txtSituacao", d_.dataSource, "SITUACAO_INTEGRACAO");
    QFont grande = txtSituacao->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    txtSituacao->setFont(grande);
    txtDataEnvio = campo(this, "txtDataEnvio", d_.dataSource, "DATA_ENVIO_MONITORAMENTO");
    txtUsuarioEnvio = campo(this, "txtUsuarioEnvio", d_.dataSource, "USUARIO_ENVIO_MONITORAMENTO");
    txtDataCancelamento = campo(this, "txtDataCancelamento", d_.dataSource, "DATA_CANCELAMENTO_MONI");
    txtUsuarioCancelamento = campo(this, "txtUsuarioCancelamento", d_.dataSource, "USUARIO_CANCELAMENTO_MONI");
    edtProtocoloMonitoramento = campo(this, "edtProtocoloMonitoramento", d_.dataSource, "PROTOCOLO_ENVIO_MONI");
    dados->addRow(QStringLiteral("Status"), txtSituacao);
    dados->addRow(QStringLiteral("Data Envio"), txtDataEnvio);
    dados->addRow(QStringLiteral("Usuário Envio"), txtUsuarioEnvio);
    dados->addRow(QStringLiteral("Data Cancelamento"), txtDataCancelamento);
    dados->addRow(QStringLiteral("Usuário Cancelamento"), txtUsuarioCancelamento);
    dados->addRow(QStringLiteral("Protocolo"), edtProtocoloMonitoramento);
    raiz->addLayout(dados);

    auto* grupos = new QHBoxLayout;
    auto* operacoes = new QGroupBox(QStringLiteral("Operações"), this);
    auto* op = new QHBoxLayout(operacoes);
    btnEnvia = botao(operacoes, "btnEnvia", QStringLiteral("Enviar"));
    btnMarcarEnviado = botao(operacoes, "btnMarcarEnviado", QStringLiteral("Marcar Enviado"));
    btnCancelar = botao(operacoes, "btnCancelar", QStringLiteral("Cancelar"));
    op->addWidget(btnEnvia);
    op->addWidget(btnMarcarEnviado);
    op->addWidget(btnCancelar);
    auto* exportar = new QGroupBox(QStringLiteral("Exportar XML"), this);
    auto* ex = new QHBoxLayout(exportar);
    btnExportarXMLEnvio = botao(exportar, "btnExportarXMLEnvio", QStringLiteral("Envio"));
    btnExportarXMLRetorno = botao(exportar, "btnExportarXMLRetorno", QStringLiteral("Retorno"));
    ex->addWidget(btnExportarXMLEnvio);
    ex->addWidget(btnExportarXMLRetorno);
    grupos->addWidget(operacoes);
    grupos->addWidget(exportar);
    grupos->addStretch();
    raiz->addLayout(grupos);

    auto* progresso = new QGroupBox(QStringLiteral("Progresso"), this);
    auto* pr = new QVBoxLayout(progresso);
    richProgresso = new QTextEdit(progresso);
    richProgresso->setObjectName(QStringLiteral("richProgresso"));
    richProgresso->setReadOnly(true);
    pr->addWidget(richProgresso);
    raiz->addWidget(progresso, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1Timer divides this interval by 1000 to get its step, so a value under one second would
    // give a step of 0 and the dots would stop growing.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { ui::guarded(this, [this] { Timer1Timer(); }); });

    ui::onClick(btnEnvia, [this] { btnEnviaClick(); });
    ui::onClick(btnMarcarEnviado, [this] { btnMarcarEnviadoClick(); });
    ui::onClick(btnCancelar, [this] { btnCancelarClick(); });
    ui::onClick(btnExportarXMLEnvio, [this] { btnExportarXMLEnvioClick(); });
    ui::onClick(btnExportarXMLRetorno, [this] { btnExportarXMLRetornoClick(); });
}

int MonitoringTab::empresa() const { return int(d_.empresa().codigo); }
int MonitoringTab::romaneio() const
{
    return d_.romaneio().fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger();
}
QString MonitoringTab::status() const
{
    return d_.romaneio().fieldByName(QStringLiteral("STATUS_MONITORAMENTO")).asString();
}

void MonitoringTab::linha(const QString& texto, const QColor& cor) { AdicionaMensagemProgresso(richProgresso, texto, cor); }

// Tells whether the tab applies to the current manifest, from the company's setting, the
// transshipment flag and the presence of orders not yet invoiced. The buttons are brought up to
// date only when it does.
bool MonitoringTab::exibirAbaMonitoramento()
{
    db::Query& r = d_.romaneio();
    const bool exibe = exibeAbaMonitoramento(
        d_.empresa().monitoramentoViagem ? 1 : 0,
        r.fieldByName(QStringLiteral("TRANSBORDO_CARGA")).asInteger(),
        int(r.fieldByName(QStringLiteral("POSSUI_PEDIDO_SEM_FATURAR")).asFloat()));
    if (exibe)
        atualizarBotoesMonitoramento();
    return exibe;
}

// The one place that derives the tab's look from the row's status. It has to run after every
// change of that status, since nothing here listens to the row.
void MonitoringTab::atualizarBotoesMonitoramento()
{
    // The fields show the row as it stands now (the page may have been built before it).
    for (ui::DBEdit* campo : findChildren<ui::DBEdit*>())
        campo->refresh();
    const EstadoAba e = estadoAba(status());
    btnEnvia->setEnabled(e.enviar);
    btnMarcarEnviado->setEnabled(e.marcarEnviado);
    btnCancelar->setEnabled(e.cancelar);
    btnExportarXMLEnvio->setEnabled(e.exportarEnvio);
    btnExportarXMLRetorno->setEnabled(e.exportarRetorno);
    QPalette p = txtSituacao->palette();
    p.setColor(QPalette::Text, e.corSituacao);
    txtSituacao->setPalette(p);
    edtProtocoloMonitoramento->setReadOnly(!e.protocoloEditavel);
    QPalette pp = edtProtocoloMonitoramento->palette();
    // An editable protocol gets the normal field background and a locked one the button colour, so
    // the user can tell them apart.
    pp.setColor(QPalette::Base, e.protocoloEditavel ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    edtProtocoloMonitoramento->setPalette(pp);
}

void MonitoringTab::entrar()
{
    atualizarBotoesMonitoramento();
    LimpaProgresso(richProgresso);
}

// Turning it on disables all five buttons. Turning it off cannot restore them in the loop, as each
// is already disabled and stays so; the refresh that follows enables those the current status
// allows.
void MonitoringTab::ocupado(bool sim)
{
    for (QPushButton* b : {btnEnvia, btnMarcarEnviado, btnCancelar, btnExportarXMLEnvio, btnExportarXMLRetorno})
        b->setEnabled(!sim && b->isEnabled());
    if (!sim)
        atualizarBotoesMonitoramento();
}

// The call runs while the window keeps painting: the buttons stay disabled and a line of
// dots grows each second until the answer.
void MonitoringTab::aguarda(const std::function<void()>& chamada)
{
    ocupado(true);
    Timer1->setProperty("tag", 0);
    Timer1->start();
    // The guard also runs when the call throws, so a failure leaves neither the timer running nor
    // the buttons blocked. The timer stops first, so no more dots follow the answer.
    const auto fim = qScopeGuard([this] { Timer1->stop(); ocupado(false); });
    aguardaSemCongelar(chamada);
}

// The count is kept in the timer's "tag" property, which whoever starts the timer sets to 0. With
// the interval of 1000 ms it grows by 1 a tick: ".", then "..", then "...".
void MonitoringTab::Timer1Timer()
{
    const int n = Timer1->property("tag").toInt() + Timer1->interval() / 1000;
    Timer1->setProperty("tag", n);
    linha(QString(n, QLatin1Char('.')));
}

// Called only after the operation has been recorded on the manifest, because it reads the saved
// values back. The situation text comes from the caller, the other fields from that reading.
void MonitoringTab::registraNaLinha(const QString& situacao)
{
    // The cached row takes the values as the manifest holds them, so that its save (with
    // whatever else is pending) writes the same and finds the row as it expects.
    db::Query& r = d_.romaneio();
    db::Query gravado;
    gravado.setSqlText(sql::monitoramentoGravado());
    gravado.paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneio());
    gravado.open();
    r.fieldByName(QStringLiteral("SITUACAO_INTEGRACAO")).setAsString(situacao);
    // Columns are matched by name, and those already equal are left alone, so the row receives
    // only real differences.
    for (const db::Field* f : gravado.fields())
        if (r.fieldByName(f->fieldName()).value() != f->value())
            r.fieldByName(f->fieldName()).setValue(f->value());
    d_.gravaPendentes();
}

void MonitoringTab::btnEnviaClick()
{
    linha(QString());
    linha(QStringLiteral("Iniciando o envio do XML da Viagem..."));
    // aguarda refreshes the buttons as soon as the call ends, when the row still holds its old
    // status. This guard does it again on leaving, after registraNaLinha, and on the early returns
    // too.
    const auto fim = qScopeGuard([this] { atualizarBotoesMonitoramento(); });

    db::Query pend;
    pend.setSqlText(sql::pendencias());
    pend.paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneio());
    pend.open();
    const QString pedidos = listaPendente(pend.fieldByName(QStringLiteral("PEDIDOS")).asString());
    const QString notas = listaPendente(pend.fieldByName(QStringLiteral("NOTAS")).asString());
    // Orders are tested before invoices and end the send at once, so with both pending only the
    // orders are listed.
    if (!pedidos.isEmpty()) {
        linha(QStringLiteral("Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que todos os pedidos "
                             "estejam faturados e as notas fiscais transmitidas.\r\nPedidos pendentes: ") + pedidos,
              kVermelho);
        return;
    }
    if (!notas.isEmpty()) {
        linha(QStringLiteral("Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que todas as notas "
                             "fiscais estejam transmitidas.\r\nNotas Fiscais pendentes: ") + notas,
              kVermelho);
        return;
    }

    // An accepted trip is written on the manifest at once by its own statement.
    const ResultadoMonitoramento r =
        EnviaViagemMonitoramento(empresa(), romaneio(), true, [this](const std::function<void()>& c) { aguarda(c); });
    // Accepted but not written on the manifest: the failure is shown first (with the protocol),
    // and the row keeps its state, as the manifest does.
    if (r.naoRegistrado)
        linha(QStringLiteral("Erro: ") + r.mensagem, kVermelho);
    // Both texts are stored before the result is tested, so the XML of a refused trip can still be
    // exported. The flag tells them apart: false for what was sent, true for the answer.
    GravaXMLMonitoramento(r.xmlEnvio, false, romaneio());
    GravaXMLMonitoramento(r.xmlRetorno, true, romaneio());
    if (r.naoRegistrado)
        return;
    // A code below 1 means the trip was not accepted; the row is then left untouched.
    if (r.codigo < 1) {
        linha(QStringLiteral("Erro: ") + r.mensagem, kVermelho);
        return;
    }
    linha(QStringLiteral("Envio do XML Concluído!"), kVerde);
    linha(r.mensagem, kVerde);
    registraNaLinha(QStringLiteral("Integrado"));
}

void MonitoringTab::btnMarcarEnviadoClick()
{
    if (!ui::confirm(QStringLiteral("Deseja marcar como enviado o romaneio?")))
        return;
    const auto fim = qScopeGuard([this] { atualizarBotoesMonitoramento(); });
    // Pending edits are saved before the dialog opens, so they stay saved even if the user then
    // gives up.
    d_.gravaPendentes();
    linha(QString());
    auto* dialogo = ui::Form::create<TF_RomaneioDetalheMonitoramento>(window());
    // The protocol is read from the dialog after it closes, so the form must live until the method
    // returns; the guard frees it on every way out.
    const auto libera = qScopeGuard([dialogo] { dialogo->free(); });
    if (dialogo->showModal() != ui::mrOk)
        return;
    GravaEnvioManualMonitoramento(dialogo->numeroProtocolo, romaneio());
    registraNaLinha(QStringLiteral("Enviado Manualmente"));
    linha(QStringLiteral("Romaneio Integrado!"), kVerde);
}

void MonitoringTab::btnCancelarClick()
{
    if (!ui::confirm(QStringLiteral("Deseja cancelar a Integração da Viagem?")))
        return;
    const auto fim = qScopeGuard([this] { atualizarBotoesMonitoramento(); });
    d_.gravaPendentes();
    linha(QString());
    linha(QStringLiteral("Iniciando o cancelamento da Integração da Viagem..."));
    // The trip is cancelled by the protocol held in the row, so it is read after the pending edits
    // are saved, which may include one typed by the user.
    const int idViagem = d_.romaneio().fieldByName(QStringLiteral("PROTOCOLO_ENVIO_MONI")).asInteger();
    const ResultadoMonitoramento r =
        CancelaViagemMonitoramento(idViagem, QString::number(romaneio()), QString(), empresa(), true,
                                   [this](const std::function<void()>& c) { aguarda(c); });
    if (r.codigo < 1) {
        linha(r.mensagem, kVermelho);
        return;
    }
    registraNaLinha(QStringLiteral("Cancelado"));
    linha(QStringLiteral("Integração Viagem Cancelada! ") + r.mensagem, kVerde);
}

// The last path chosen is remembered for both exports, and a cancelled dialog leaves it unchanged.
// The return export quotes it when there is nothing to export.
QString MonitoringTab::arquivoEscolhido(const QString& nome)
{
    const QString pasta = d_.empresa().caminhoExportacaoXml;
    const QString escolhido = SaveDialogXML(pasta, nome);
    if (!escolhido.isEmpty())
        ultimoArquivo_ = escolhido;
    return escolhido;
}

void MonitoringTab::btnExportarXMLEnvioClick()
{
    const QString arquivo =
        arquivoEscolhido(QStringLiteral("XMLViagemRavex-Identificador(%1)").arg(romaneio()));
    if (arquivo.isEmpty())
        return;
    linha(QString());
    linha(QStringLiteral("Iniciando a geração XML da Viagem..."));
    Timer1->setProperty("tag", 0);
    Timer1->start();
    try {
        const QString armazenado = RetornaXMLMonitoramento(false, romaneio());
        // Regenerating is offered only while the status is empty or "P". With any other status the
        // stored copy is written without a question, and with no stored copy the XML is generated,
        // also without one.
        const bool pendente = status().isEmpty() || status() == QLatin1String("P");
        if (!armazenado.isEmpty() &&
            !(pendente && ui::confirm(QStringLiteral("Deseja regerar o arquivo Viagem XML?")))) {
            // The stored copy, also when the user keeps it instead of regenerating.
            GravaArquivoXML(arquivo, armazenado);
        } else {
            // The generated text goes back onto the manifest, so the next export finds it as the
            // stored copy.
            const QString copia = GeraXMLEnvioViagem(empresa(), romaneio(), arquivo);
            GravaXMLMonitoramento(copia, false, romaneio());
        }
        Timer1->stop();
        linha(QStringLiteral("Arquivo XML da Viagem gerado com sucesso! ") + arquivo, kVerde);
    } catch (const std::exception& e) {
        // The timer is stopped on both paths, before the final message, so that no dots come after
        // it. The failure is shown in the progress box and goes no further.
        Timer1->stop();
        linha(QStringLiteral("Falha na geração do arquivo! ") + messageOf(e), kVermelho);
    }
}

void MonitoringTab::btnExportarXMLRetornoClick()
{
    // The stored answer is looked up before a file name is asked for, so the user is not made to
    // choose one for nothing.
    const QString retorno = RetornaXMLMonitoramento(true, romaneio());
    if (retorno.isEmpty()) {
        linha(QStringLiteral("Não foi localizado o Arquivo de Retorno! ") + ultimoArquivo_, kVermelho);
        return;
    }
    const QString arquivo =
        arquivoEscolhido(QStringLiteral("XMLRetornoViagemRavex-Identificador(%1)").arg(romaneio()));
    if (arquivo.isEmpty())
        return;
    linha(QString());
    linha(QStringLiteral("Iniciando a geração do XML de Retorno Viagem..."));
    Timer1->setProperty("tag", 0);
    Timer1->start();
    try {
        GravaArquivoXML(arquivo, retorno);
        Timer1->stop();
        linha(QStringLiteral("Arquivo Retorno XML da Viagem gerado com sucesso! ") + arquivo, kVerde);
    } catch (const std::exception& e) {
        Timer1->stop();
        linha(QStringLiteral("Falha na geração do arquivo! ") + messageOf(e), kVermelho);
    }
}

} // namespace korva::manifests::monitoring
