// The warehouse file on the manifest detail: saved whole and stored, mailed as stored
// through a local SMTP server, and the refusals on the way.
#include "tests/manifests/manifest_fixture.h"
#include "manifests/arquivo_armazem_rules.h"
#include "tests/support/fake_smtp_server.h"
#include <QFile>
#include <QTemporaryDir>

namespace korva::test {

namespace {

// Clicks the save and send buttons of the manifest detail against the test database and a local
// mail server, then compares the file on disk, the stored column and the mail received. SetUp
// builds one manifest whose orders differ in what belongs in the file; the tests change single
// settings by SQL and open the detail through onDetail. Dialog answers and file names are queued
// before a click, because the click runs through its dialogs before it returns. Sending attaches
// what is stored, so a test that only mails puts the bytes in the column itself.
class ArquivoArmazemTest : public ManifestTest {
protected:
    void SetUp() override
    {
        ManifestTest::SetUp();
        // The fake server is a local relay without TLS: the installation allows its login.
        qputenv("KORVA_SMTP_PLAIN_LOGIN", "1");
        // The port comes from the running fake server, so it can only be filled in here. Employee
        // 9 carries the user name KORVA_APP and a mail address through entity 900, which makes
        // that address the sender; the company's own address stays the login.
        admin(QStringLiteral(R"SQL(
UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1;
UPDATE korva_ven.armazem_exportacao SET e_mail = 'armazem@porto.test', forma_integracao = 'E';
UPDATE korva_fis.empresa SET smtp = '127.0.0.1', porta = %1, mail_faturamento_saida = 'fatura@korva.test',
       senha_faturamento = 'cx-Senha-1', utiliza_autenticacao_servidor = 1, possui_conexao_segura_ssl = 0
 WHERE codigo_empresa = 1;
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, codigo_unidade_medida, tipo_classificacao) VALUES
  (501, 'FRANGO-INTEIRO', 'CX', 'CCO'), (502, 'COXA', 'KG', NULL);
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, username) VALUES (9, 'EXPEDIDOR', 900, 'KORVA_APP');
INSERT INTO korva_ven.entidade_email (id_entidade, tipo_mail, email) VALUES (900, 'TA', 'expedidor@korva.test');
)SQL").arg(smtp.port()));
        romaneio = addManifest("sequencial_transportadora, liberado, expedido, local_expedicao, id_armazem_exportacao, "
                               "placa_veiculo, uf_placa, id_setor_entrega",
                               "10, 1, 1, 'A', 1, 'ABC 1D23', 'SC', 1");
        pedidoArmazem = addOrder(romaneio);
        const int pedidoLocal = addOrder(romaneio);
        // A transshipment manifest with the first one as its master. Its order is also marked 'A',
        // so it would show up in the file if the items of child manifests were taken in.
        const int filho = addManifest("sequencial_transportadora, transbordo_carga, sequencial_romaneio_mestre",
                                      QStringLiteral("10, 1, %1").arg(romaneio));
        const int pedidoFilho = addOrder(filho);
        // Only items 7001 and 7002 belong in the file: 7003 sits on an order dispatched from 'L'
        // and 7004 on the child manifest. The reservations set the average box weight: 50 / 4 =
        // 12.5 kg for 7001, and 60 / 3 = 20 and 20 / 1 = 20 kg for the two of 7002.
        admin(QStringLiteral(R"SQL(
UPDATE korva_ven.pedido SET local_expedicao = CASE WHEN sequencial_pedido = %2 THEN 'L' ELSE 'A' END,
       data_emissao = TIMESTAMP '2026-03-09 10:00:00' WHERE sequencial_pedido IN (%1, %2, %3);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   quantidade_peso, quantidade_expedido, tipo_unidade_medida) VALUES
  (7001, %1, 501, 12, 0, 0, 'U'), (7002, %1, 502, 101, 0, 0, 'P'), (7003, %2, 501, 1, 1, 1, 'U'),
  (7004, %3, 501, 1, 1, 1, 'U');
INSERT INTO korva_ven.estoque_reservado (sequencial_item_pedido, quantidade_reservada, quantidade_reservada_peso) VALUES
  (7001, 4, 50), (7002, 3, 60), (7002, 1, 20);
)SQL").arg(pedidoArmazem).arg(pedidoLocal).arg(pedidoFilho));
    }

    void TearDown() override
    {
        // The variable belongs to the whole process, so leaving it set would let later tests log
        // in without TLS too.
        qunsetenv("KORVA_SMTP_PLAIN_LOGIN");
        ManifestTest::TearDown();
    }

    // The column is binary, so it travels as hex text and is turned back into bytes here; that
    // keeps the CR, LF and accented bytes intact for an exact comparison.
    QByteArray stored() const
    {
        return QByteArray::fromHex(
            scalar(QStringLiteral("SELECT encode(arquivo_gerado, 'hex') FROM korva_ven.romaneio WHERE sequencial_romaneio = %1")
                       .arg(romaneio))
                .toLatin1());
    }
    QString storedIsNull() const
    {
        return scalar(QStringLiteral("SELECT (arquivo_gerado IS NULL)::text FROM korva_ven.romaneio WHERE sequencial_romaneio = %1")
                          .arg(romaneio));
    }

    // Opens the detail of the manifest and runs fn on it.
    void onDetail(const std::function<void(DetalheView*)>& fn)
    {
        openWorkbench();
        ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(romaneio)}));
        bool ran = false;
        withDetail(L().B_Altera, [&](DetalheView* d) {
            ran = true;
            fn(d);
        });
        // The expectations sit inside fn, so a detail that never opened would otherwise let the
        // test pass without checking anything. An ASSERT that fails within fn leaves only the
        // lambda, not the test.
        ASSERT_TRUE(ran);
    }
    QToolButton* salvar(DetalheView* d) const { return d->c<QToolButton>("B_SalvarArquivo"); }
    QToolButton* enviar(DetalheView* d) const { return d->c<QToolButton>("B_EnviarArquivo"); }

    // Built with the fixture object, before SetUp runs, so its port is known when the company row
    // is written.
    FakeSmtpServer smtp;
    QTemporaryDir dir;
    int romaneio = 0, pedidoArmazem = 0;
};

} // namespace

TEST_F(ArquivoArmazemTest, SavedFileIsStoredAsWrittenAndMailedAsStored)
{
    const QString path = dir.filePath("saida.txt");
    onDetail([&](DetalheView* d) {
        ASSERT_TRUE(salvar(d)->isEnabled());
        dialogs->fileNames.push_back(path);
        salvar(d)->click();
        ASSERT_NE(dialogs->last(), nullptr);
        EXPECT_EQ(dialogs->last()->text, QStringLiteral("Arquivo Gerado com Sucesso! "));

        // Sending asks for confirmation first. It runs in the same showing of the detail as the
        // save, so it also proves that the stored file can be mailed without reopening the screen.
        dialogs->answers.push_back(ui::Yes);
        enviar(d)->click();
    });
    // Opened without text translation, so the CRLF line ends are compared as they are on disk.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, stored());
    // Only the warehouse order's items: the unit item once, the weight item once per reservation.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);   // three lines and the empty rest after the last CRLF
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].size(), 166) << i;   // 165 and the CR
        // The order number in every line shows that neither the order from 'L' nor the one on the
        // child manifest slipped in.
        EXPECT_EQ(lines[i].mid(81, 20).trimmed(), QByteArray::number(pedidoArmazem));
        // The plate is stored as 'ABC 1D23'; the blank is dropped so that it fits the seven
        // columns.
        EXPECT_EQ(lines[i].mid(50, 7), "ABC1D23");
        EXPECT_EQ(lines[i].mid(125, 10), "09/03/2026");
    }
    EXPECT_EQ(lines[0].left(27), "FRANGO-INTEIRO      00012  ");
    EXPECT_EQ(lines[0].mid(34, 14), "00000001500000");   // 12 boxes of 12.5 kg
    // The delivery sector's code is filled with zeros on the left up to 20 characters, even though
    // it contains a letter.
    EXPECT_EQ(lines[0].mid(103, 20), "00000000000000000S01");
    EXPECT_EQ(lines[0].right(2), "S\r");
    // 101 / 20 = 5.05, and a started box counts as a whole one, hence 6. Both reservations average
    // 20 kg, so the two lines agree whichever comes first.
    EXPECT_EQ(lines[1].mid(20, 5), "00006");             // 101 kg in boxes of 20 kg
    EXPECT_EQ(lines[2].mid(20, 5), "00006");

    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails.front();
    EXPECT_EQ(m.mailFrom, "expedidor@korva.test");
    EXPECT_EQ(m.rcptTo, std::vector<QByteArray>{"armazem@porto.test"});
    // The login stays the company's address although the mail goes out in the employee's name.
    EXPECT_EQ(m.authUser, "fatura@korva.test");
    EXPECT_EQ(m.authPassword, "cx-Senha-1");
    EXPECT_EQ(QString::fromUtf8(m.header("Subject")), QStringLiteral("Referente ao Romaneio %1").arg(romaneio));
    EXPECT_EQ(QString::fromUtf8(m.bodyText()),
              QStringLiteral("Segue e-mail com o arquivo em anexo referente ao Romaneio %1").arg(romaneio));
    QString name;
    // This call also fills name, so it has to come before the check of the attachment's name.
    EXPECT_EQ(m.attachment(&name), bytes);
    EXPECT_EQ(name, QStringLiteral("ROMANEIO%1.TXT").arg(romaneio));
}

TEST_F(ArquivoArmazemTest, SenderFallsBackToTheCompanyAndLoginIsOptional)
{
    // Without any entity address the sender falls back to mail_faturamento_saida, and with the
    // authentication flag at 0 no login is made. The hex literal is the four bytes of "L1" and
    // CRLF, stored directly so that no save is needed first.
    admin(QStringLiteral("DELETE FROM korva_ven.entidade_email; UPDATE korva_fis.empresa SET utiliza_autenticacao_servidor = 0;"
                         "UPDATE korva_ven.romaneio SET arquivo_gerado = '\\x4c310d0a' WHERE sequencial_romaneio = %1")
              .arg(romaneio));
    onDetail([&](DetalheView* d) {
        dialogs->answers.push_back(ui::Yes);
        enviar(d)->click();
    });
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails.front().mailFrom, "fatura@korva.test");
    EXPECT_TRUE(mails.front().authUser.isEmpty());
    EXPECT_EQ(mails.front().attachment(), QByteArray("L1\r\n"));
}

// Each case breaks one precondition of the good state from SetUp, clicks one button and expects an
// error with no file, no stored bytes and no mail.
TEST_F(ArquivoArmazemTest, RefusalsShowTheirMessageAndNothingIsWrittenOrSent)
{
    struct Case {
        const char* name;
        const char* setup;        // {N}: the manifest
        const char* button;
        // Empty where the refusal comes before the confirmation; the later checks need a Yes to be
        // reached.
        std::vector<ui::Button> answers;
        QString expected;         // the error shown (start of it)
    };
    // The last case overflows the weight field, which has 14 digits of which 4 are decimals:
    // 12345678901 has 11 digits before the point and only 10 fit. The "never saved" case needs no
    // SQL, since SetUp leaves the column NULL.
    const std::vector<Case> cases = {
        {"save without release", "UPDATE korva_ven.romaneio SET expedido = 0 WHERE sequencial_romaneio = {N}",
         "B_SalvarArquivo", {}, QString::fromUtf8(manifests::kMsgSalvarSemLiberacao)},
        {"send without release", "UPDATE korva_ven.romaneio SET expedido = 0 WHERE sequencial_romaneio = {N}",
         "B_EnviarArquivo", {}, QString::fromUtf8(manifests::kMsgEnviarSemLiberacao)},
        {"send without release panel", "UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 0", "B_EnviarArquivo", {},
         QString::fromUtf8(manifests::kMsgEnviarSemLiberacao)},
        {"no sender settings", "UPDATE korva_fis.empresa SET smtp = NULL", "B_EnviarArquivo", {ui::Yes},
         QString::fromUtf8(manifests::kMsgRemetente)},
        {"no warehouse address", "UPDATE korva_ven.armazem_exportacao SET e_mail = ''", "B_EnviarArquivo", {ui::Yes},
         QString::fromUtf8(manifests::kMsgDestinatario)},
        {"never saved", "", "B_EnviarArquivo", {ui::Yes}, QStringLiteral("O arquivo do Romaneio")},
        {"weight too wide", "UPDATE korva_ven.item_pedido SET quantidade_peso = 12345678901 WHERE sequencial_item_pedido = 7001",
         "B_SalvarArquivo", {}, QStringLiteral("O peso ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup)
            admin(QString::fromLatin1(c.setup).replace("{N}", QString::number(romaneio)));
        // Done for each case, so that a message from the case before cannot pass for this one's.
        dialogs->reset();
        onDetail([&](DetalheView* d) {
            dialogs->fileNames.push_back(dir.filePath("recusa.txt"));
            for (ui::Button b : c.answers)
                dialogs->answers.push_back(b);
            d->c<QToolButton>(c.button)->click();
        });
        ASSERT_NE(dialogs->last(), nullptr);
        // Only the start is compared, because some messages go on with details of the manifest or
        // item.
        EXPECT_TRUE(dialogs->last()->text.startsWith(c.expected)) << dialogs->last()->text.toStdString();
        EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Error);
        // For the wide weight this means the content is checked before anything is left on disk.
        EXPECT_FALSE(QFile::exists(dir.filePath("recusa.txt")));
        EXPECT_EQ(storedIsNull(), QStringLiteral("true"));
        EXPECT_TRUE(smtp.mails().empty());
        // onDetail opens a new workbench for each case, so the old one is closed first and the
        // pointer cleared to keep it from dangling.
        F->hide();
        F->free();
        F = nullptr;
        // Puts back whatever any of the cases may have changed, not just the current one. A new
        // case that touches another column needs its reset added here, or it will spoil the cases
        // after it.
        admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1;"
              "UPDATE korva_fis.empresa SET smtp = '127.0.0.1' WHERE codigo_empresa = 1;"
              "UPDATE korva_ven.armazem_exportacao SET e_mail = 'armazem@porto.test';"
              "UPDATE korva_ven.item_pedido SET quantidade_peso = 0 WHERE sequencial_item_pedido = 7001;"
              "UPDATE korva_ven.romaneio SET expedido = 1");
    }
}

// Runs one send for each way the server or the connection can fail. The message must begin with
// the common text, carry the server's reason where there is one, and never show the password.
TEST_F(ArquivoArmazemTest, ServerRefusalsAreShownWithTheirReason)
{
    admin(QStringLiteral("UPDATE korva_ven.romaneio SET arquivo_gerado = '\\x4c310d0a' WHERE sequencial_romaneio = %1").arg(romaneio));
    FakeSmtpServer::Behaviour login;
    login.refuseLogin = true;
    FakeSmtpServer::Behaviour data;
    data.failCommand = "DATA";
    FakeSmtpServer::Behaviour drop;
    // The connection is cut at MAIL, so there is no reply to quote; the empty reason in its row
    // matches any text and only the common beginning is really checked.
    drop.dropAt = "MAIL";
    // Without the installation's leave for a plain login, a server without STARTTLS never
    // sees the password.
    for (const auto& [name, b, reason, plain] :
         {std::tuple{"login", login, "login", true}, std::tuple{"5xx", data, "554", true},
          std::tuple{"dropped", drop, "", true},
          std::tuple{"no STARTTLS", FakeSmtpServer::Behaviour{}, "não oferece conexão segura (STARTTLS)", false}}) {
        SCOPED_TRACE(name);
        smtp.setBehaviour(b);
        // Set again on each round, because the row without STARTTLS removes it.
        if (plain)
            qputenv("KORVA_SMTP_PLAIN_LOGIN", "1");
        else
            qunsetenv("KORVA_SMTP_PLAIN_LOGIN");
        // received() keeps adding up over the rounds, and the earlier ones do contain AUTH.
        // Remembering the length limits the check below to what this round sent.
        const qsizetype before = smtp.received().size();
        dialogs->reset();
        onDetail([&](DetalheView* d) {
            dialogs->answers.push_back(ui::Yes);
            enviar(d)->click();
        });
        ASSERT_NE(dialogs->last(), nullptr);
        const QString text = dialogs->last()->text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(manifests::kMsgErroEnvio))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(reason))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("cx-Senha-1")));
        if (!plain)
            EXPECT_FALSE(smtp.received().mid(before).contains("AUTH")) << smtp.received().mid(before).toStdString();
        F->hide();
        F->free();
        F = nullptr;
    }
    EXPECT_TRUE(smtp.mails().empty());
}

// Dispatch place decides whether the buttons are enabled, the warehouse's integration whether they
// are shown.
TEST_F(ArquivoArmazemTest, ButtonsFollowThePlaceAndTheWarehouseAtEveryShowing)
{
    struct Case { const char* setup; bool visible, enabled; };
    // The rows build on each other: the fourth leaves the place at 'M' from the third, so the
    // buttons are hidden but still enabled, and the fifth shows them again.
    const Case cases[] = {
        {"UPDATE korva_ven.romaneio SET local_expedicao = 'A'", true, true},
        {"UPDATE korva_ven.romaneio SET local_expedicao = 'L'", true, false},
        {"UPDATE korva_ven.romaneio SET local_expedicao = 'M'", true, true},
        {"UPDATE korva_ven.armazem_exportacao SET forma_integracao = 'W'", false, true},
        {"UPDATE korva_ven.armazem_exportacao SET forma_integracao = 'E'", true, true},
    };
    openWorkbench();
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(romaneio)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        admin(QString::fromLatin1(c.setup));
        // The workbench stays open for all rows, so the search is repeated to read the changed
        // data, and the manifest is located anew in the fresh result.
        L().B_Localiza->click();
        ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(romaneio)}));
        bool ran = false;
        withDetail(L().B_Altera, [&](DetalheView* d) {
            ran = true;
            for (QToolButton* b : {salvar(d), enviar(d)}) {
                // isHidden() reads the button's own flag, whereas isVisible() would also depend on
                // its parents being on screen.
                EXPECT_EQ(!b->isHidden(), c.visible);
                EXPECT_EQ(b->isEnabled(), c.enabled);
                EXPECT_EQ(b->toolTip(), QStringLiteral("Grava e fecha a tela"));
            }
        });
        EXPECT_TRUE(ran);
    }
}

} // namespace korva::test
