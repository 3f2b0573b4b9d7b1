// The warehouse file of the manifest detail: "&Salvar Arquivo" writes it and stores a copy
// in the manifest, "&Enviar Arquivo" mails the stored copy to the export warehouse.
#include "manifests/U_Romaneio_Detalhe.h"
#include "core/settings.h"
#include "manifests/arquivo_armazem_sql.h"
#include "platform/db/query.h"
#include "platform/net/smtp_client.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QBoxLayout>
#include <QFrame>
#include <QSaveFile>
#include <QToolButton>

namespace korva::manifests {

// Expects DBELocalExpedicao to exist already, since its exit handler is set at the end. onExit
// holds one handler and wirePesquisas() assigns the same member, so the later assignment replaces
// the earlier; that is why DBELocalExpedicaoExit() calls atualizaBotoesArquivo() itself.
void TF_Romaneio_Detalhe::buildArquivo(QBoxLayout* expedicao)
{
    // The parent is taken from the layout, so the layout must already belong to a widget when this
    // runs.
    auto botao = [&](const char* name, const QString& caption) {
        auto* b = new QToolButton(expedicao->parentWidget());
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(QStringLiteral("Grava e fecha a tela"));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        expedicao->addWidget(b);
        return b;
    };
    B_SalvarArquivo = botao("B_SalvarArquivo", QStringLiteral("&Salvar Arquivo"));
    B_EnviarArquivo = botao("B_EnviarArquivo", QStringLiteral("&Enviar Arquivo"));
    ui::onClick(B_SalvarArquivo, [this] { B_SalvarArquivoClick(); });
    ui::onClick(B_EnviarArquivo, [this] { B_EnviarArquivoClick(); });
    DBELocalExpedicao->onExit = [this](QWidget*) { atualizaBotoesArquivo(); };
}

// Set anew at every showing and when the dispatch place or the warehouse changes (their handlers call it).
void TF_Romaneio_Detalhe::atualizaBotoesArquivo()
{
    const db::Field& armazem = fld("ID_ARMAZEM_EXPORTACAO");
    // Without a warehouse the way of integration stays empty and no lookup is made;
    // botoesArquivo() then decides with the dispatch place alone.
    const QString forma = armazem.isNull() ? QString() : formaIntegracaoArmazem(armazem.asLargeInt());
    const BotoesArquivo b = botoesArquivo(fld("LOCAL_EXPEDICAO").asString(), forma);
    for (QToolButton* t : {B_SalvarArquivo, B_EnviarArquivo}) {
        t->setVisible(b.visiveis);
        t->setEnabled(b.habilitados);
    }
}

qint64 TF_Romaneio_Detalhe::numeroRomaneio() const { return fld("SEQUENCIAL_ROMANEIO").asLargeInt(); }

void TF_Romaneio_Detalhe::B_SalvarArquivoClick()
{
    // The file is built from the manifest number only, so values still being edited have to be
    // saved first or they would be left out. The row goes back to edit mode afterwards so the user
    // can carry on in the form.
    if (editing()) {
        Grava();
        row().edit();
    }
    // Tested after the save, so a release ticked just now counts.
    if (fld("EXPEDIDO").asLargeInt() != 1) {
        ui::error(QString::fromUtf8(kMsgSalvarSemLiberacao));
        return;
    }
    const qint64 numero = numeroRomaneio();
    const QString caminho = ui::dialogs().saveFileName(QStringLiteral("Salvar Arquivo"), nomeArquivoArmazem(numero),
                                                      QStringLiteral("Arquivo texto (*.TXT *.txt)"));
    if (caminho.isEmpty())
        return;
    // The whole file is built first: a value that does not fit stops before anything is written.
    QByteArray conteudo;
    try {
        conteudo = arquivoArmazem(itensArquivoArmazem(numero));
    } catch (const ArquivoArmazemErro& e) {
        ui::error(QString::fromUtf8(e.what()));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves a file already at that path as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit()) {
        ui::error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
        return;
    }
    // The copy is stored only once the file is on disk, and it holds the same bytes. When the
    // manifest is not found, the file on disk stays and the message says so.
    if (!gravaArquivoGerado(numero, conteudo)) {
        ui::error(QStringLiteral("Romaneio %1 não encontrado: o arquivo foi gravado, mas a cópia não foi guardada.").arg(numero));
        return;
    }
    ui::information(QStringLiteral("Arquivo Gerado com Sucesso! "));
}

void TF_Romaneio_Detalhe::B_EnviarArquivoClick()
{
    // Besides the release, the panel Panel2 has to be showing; when it is hidden, sending is
    // refused with the same message.
    if (fld("EXPEDIDO").asLargeInt() != 1 || Panel2->isHidden()) {
        ui::error(QString::fromUtf8(kMsgEnviarSemLiberacao));
        return;
    }
    const QString pergunta = QStringLiteral("Deseja enviar o Arquivo referente ao Romaneio %1 por e-mail ao Armazém?")
                                 .arg(numeroRomaneio());
    if (ui::message(pergunta, QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Yes, ui::No}) != ui::Yes)
        return;
    // Failures while loading the data and while sending both arrive here as exceptions and end in
    // one dialog.
    try {
        enviarArquivoEmail();
    } catch (const std::exception& e) {
        ui::error(QString::fromUtf8(e.what()));
    }
}

bool TF_Romaneio_Detalhe::carregarDadosEmail(TEmail& email)
{
    // Emptied first, so that if the lookup throws, the caller's object holds nothing from an
    // earlier manifest.
    email = TEmail{};
    email = montaEmail(dadosEmail(numeroRomaneio()), numeroRomaneio());
    return true;
}

void TF_Romaneio_Detalhe::enviarArquivoEmail()
{
    TEmail email;
    if (!carregarDadosEmail(email))
        return;
    net::SmtpServer servidor;
    servidor.host = email.hostSmtp;
    servidor.port = email.portSmtp;
    servidor.tls = email.possuiSSL;
    servidor.authenticate = email.autenticado;
    servidor.user = email.userSmtp;
    servidor.password = email.passSmtp;
    // Comes from the application settings, while the other server values come with the e-mail
    // data.
    servidor.plainLoginAllowed = core::smtpPlainLoginAllowed();
    net::MailMessage m;
    m.senderAddress = email.origem;
    m.senderName = email.displayLabel;
    m.recipient = email.destino;
    m.subject = email.subject;
    m.body = email.corpo;
    // The stored bytes are attached unconverted, so the charset named here has to change together
    // with the encoding of the file.
    m.attachments.push_back({email.anexoNome, email.anexo, "text/plain; charset=windows-1252"});
    // Only errors of the sending itself get the kMsgErroEnvio prefix; those raised while loading
    // the data reach the click handler with their own text.
    try {
        net::sendMail(servidor, m);
    } catch (const std::exception& e) {
        throw std::runtime_error(kMsgErroEnvio + std::string(e.what()));
    }
}

} // namespace korva::manifests
