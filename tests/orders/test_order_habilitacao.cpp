// "&Habilitar Pedido" on the order detail: the rule as a table (who may enable, who may confirm,
// a cancelled reason, a failed save put back), then the screen (offscreen) with real second
// logins on the database: no permission shows no login, a confirming user without the
// permission is refused, an enabling writes one occurrence in the order's save, and a failing
// save is shown with the label, the button and the order as they were.
#include "core/U_Login_Confirmacao.h"
#include "core/U_MotivoSintegra.h"
#include "orders/detalhe/habilitacao_rules.h"
#include "platform/app_error.h"
#include "platform/ui/data_controls.h"
#include "tests/orders/order_fixture.h"
#include "tests/support/qt_print.h"
#include <QPlainTextEdit>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;
using namespace orders::detalhe;

namespace {

// Runs habilitaPedido without a database: the callbacks of Habilitacao are lambdas that answer
// from the table row and append their name to a list. Comparing the joined list checks the order
// of the steps and also that no further step ran.
TEST(HabilitacaoRules, WhoMayEnableAndConfirmAndWhatIsSaved)
{
    // The row "the connected user confirms" logs in as "korva_app " while confirmantePode is
    // false. The permite lambda would refuse that raw spelling, so the expected Habilitado holds
    // only if the rule matches the name to KORVA_APP despite case and trailing space.
    struct Caso {
        const char* o_que;
        bool conectadoPode;
        LoginConfirmado login;
        bool confirmantePode;
        // nullopt stands for a cancelled reason. The expected steps then are "login|motivo|grava":
        // the save still runs, but nothing is enabled.
        std::optional<QString> motivo;
        bool falhaGravacao;
        // Compared only when falhaGravacao is false, because a failing save leaves habilitaPedido
        // by exception and returns no result.
        ResultadoHabilitacao resultado;
        const char* passos;
    } casos[] = {
        {"no permission: no login", false, {true, "KORVA_APP"}, true, "M", false, ResultadoHabilitacao::SemPermissao,
         "recusa"},
        {"login cancelled", true, {false, ""}, true, "M", false, ResultadoHabilitacao::LoginCancelado, "login"},
        {"the connected user confirms", true, {true, "korva_app "}, false, "M", false, ResultadoHabilitacao::Habilitado,
         "login|motivo|habilita M|grava"},
        {"another user without the permission", true, {true, "JOAO"}, false, "M", false,
         ResultadoHabilitacao::ConfirmanteSemPermissao, "login|recusa"},
        {"another user with it", true, {true, "JOAO"}, true, "M", false, ResultadoHabilitacao::Habilitado,
         "login|motivo|habilita M|grava"},
        {"reason cancelled: saved unchanged", true, {true, "JOAO"}, true, std::nullopt, false,
         ResultadoHabilitacao::MotivoCancelado, "login|motivo|grava"},
        {"a failed save is put back", true, {true, "JOAO"}, true, "M", true, ResultadoHabilitacao::Habilitado,
         "login|motivo|habilita M|grava|desfaz"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.o_que);
        QStringList passos;
        QString recusa;
        Habilitacao h;
        h.usuarioConectado = "KORVA_APP";
        // Exact comparison: a name spelled differently from "KORVA_APP" gets the confirming user's
        // answer.
        h.permite = [&](const QString& u) { return u == "KORVA_APP" ? c.conectadoPode : c.confirmantePode; };
        h.confirmaLogin = [&] { passos << "login"; return c.login; };
        h.pedeMotivo = [&] { passos << "motivo"; return c.motivo; };
        h.habilita = [&](const QString& m) { passos << "habilita " + m; };
        // The step is recorded before the throw, so a failed save still shows as "grava" and the
        // list can prove that "desfaz" came after it.
        h.grava = [&] {
            passos << "grava";
            if (c.falhaGravacao)
                throw AppError("falhou");
        };
        h.desfaz = [&] { passos << "desfaz"; };
        h.recusa = [&](const QString& t) { passos << "recusa"; recusa = t; };
        // The undo must not swallow the error: the AppError has to reach the caller, and the steps
        // checked below show that desfaz ran before it did.
        if (c.falhaGravacao) {
            EXPECT_THROW(habilitaPedido(h), AppError);
        } else {
            EXPECT_EQ(habilitaPedido(h), c.resultado);
        }
        EXPECT_EQ(passos.join("|"), c.passos);
        if (passos.contains("recusa"))
            EXPECT_EQ(recusa, "Usuário sem permissão para Habilitar o Pedido");
    }
}

// Sets up order 101 with status 'N', a connected user who may enable, and a second database role
// who may not. Tests change one of the two permissions and then drive the real forms through
// queued handlers.
class HabilitacaoForm : public test::OrderFixture {
protected:
    void SetUp() override
    {
        // Must come first: the statements below need the admin connection and the test database
        // whose name goes into the role's name.
        OrderFixture::SetUp();
        // Order 101: open, its client's registry query failed.
        admin("UPDATE korva_ven.pedido SET fechado = 0, situacao_sintegra = 'N' WHERE sequencial_pedido = 101;"
              "UPDATE korva_rh.funcionario SET libera_pedido_sem_sintegra = 1 WHERE username = 'KORVA_APP'");
        // PostgreSQL roles belong to the whole server, not to one database, so the name is taken
        // from the test database's name to keep it distinct. It is kept in lower case here, while
        // the employee row and the login form use upper case.
        role = "hab_" + tdb->name().right(12).toLower();
        // The second user starts with the permission flag at 0. A test that needs this user to
        // confirm has to set it to 1 itself.
        admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_login TO %1;"
                      "INSERT INTO korva_rh.funcionario (codigo_funcionario, username, libera_pedido_sem_sintegra)"
                      " VALUES (2, '%2', 0)").arg(role, role.toUpper()));
    }
    // The second login as `role`, then (when given) the reason.
    void confirma(const std::optional<QString>& motivo)
    {
        // Handlers are taken in the order they were queued, one for each modal form, so the
        // login's handler has to go in before the reason's.
        dialogs->modalHandlers.push_back([this](QDialog*) {
            core::F_Login_Confirmacao->Usuario->setText(role.toUpper());
            core::F_Login_Confirmacao->Senha->setText("senha123");
            core::F_Login_Confirmacao->B_OK->click();
            return int(ui::mrNone);
        });
        // The reason is captured by value because the handler runs after this function has
        // returned, when the referenced argument may be gone.
        if (motivo)
            dialogs->modalHandlers.push_back([motivo](QDialog*) {
                core::F_MotivoSintegra->Memo1->setPlainText(*motivo);
                core::F_MotivoSintegra->B_Sair->click();
                return int(ui::mrNone);
            });
    }
    // Reads the text shown to the user, not the stored code: 'N' appears as "Não foi possível
    // consultar..." and 'F' as "HABILITADO PELO USUÁRIO".
    QString rotulo(TF_DigitacaoPedidoDetalhe& d)
    {
        return test::control<ui::DBEdit>(&d, "txtSituacaoConsultaSefaz")->text();
    }
    QString situacao() { return adminScalar("SELECT situacao_sintegra FROM korva_ven.pedido WHERE sequencial_pedido = 101"); }
    // Joins the occurrences with ';', so a second one would show up in the comparison. string_agg
    // gives NULL for an empty table, which coalesce turns into "". The two dates vary from run to
    // run and are therefore tested only for presence, as t or f.
    QString ocorrencias()
    {
        return adminScalar("SELECT coalesce(string_agg(concat_ws('|', codigo_cliente, tipo_consulta, tipo_ocorrencia, historico,"
                           " usuario, data IS NOT NULL, data_criacao IS NOT NULL), ';'), '') FROM korva_fin.ocorrencia_cliente");
    }
    QString role;
};

TEST_F(HabilitacaoForm, WithoutThePermissionNoLoginIsShown)
{
    // Takes back the permission that SetUp gave the connected user. No handler is queued for a
    // login, since none may open.
    admin("UPDATE korva_rh.funcionario SET libera_pedido_sem_sintegra = 0 WHERE username = 'KORVA_APP'");
    abreDetalhe(101, [this](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.btnHabilitaPedido->isEnabled());
        d.btnHabilitaPedido->click();
        // A failed ASSERT inside the lambda leaves only the lambda, so the checks after
        // abreDetalhe still run. Here it also protects the access to shown[0].
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, "Usuário sem permissão para Habilitar o Pedido");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
    });
    EXPECT_EQ(dialogs->modalForms, std::vector<QString>{"F_DigitacaoPedidoDetalhe"});
    EXPECT_EQ(situacao(), "N");
    EXPECT_EQ(ocorrencias(), "");
}

// The connected user keeps the permission from SetUp, so the click gets as far as the login. The
// second user's flag is still 0, and the refusal comes from there.
TEST_F(HabilitacaoForm, AConfirmingUserWithoutThePermissionIsRefused)
{
    abreDetalhe(101, [this](TF_DigitacaoPedidoDetalhe& d) {
        confirma("NAO DEVE SER PEDIDO");
        d.btnHabilitaPedido->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, "Usuário sem permissão para Habilitar o Pedido");
        // Two handlers were queued and the login used one; the one left over is the reason's.
        EXPECT_EQ(dialogs->modalHandlers.size(), 1u) << "the reason was never asked";
        // Drops the unused handler so that it cannot answer a later modal form.
        dialogs->modalHandlers.clear();
        EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
        EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "N");
    });
    EXPECT_EQ(situacao(), "N");
    EXPECT_EQ(ocorrencias(), "");
}

TEST_F(HabilitacaoForm, AnEnablingWritesOneOccurrenceWithTheOrder)
{
    admin(QString("UPDATE korva_rh.funcionario SET libera_pedido_sem_sintegra = 1 WHERE username = '%1'").arg(role.toUpper()));
    abreDetalhe(101, [this](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(rotulo(d), "Não foi possível consultar...");
        confirma("CLIENTE LIBERADO PELO GERENTE");
        d.btnHabilitaPedido->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(rotulo(d), "HABILITADO PELO USUÁRIO");
        EXPECT_FALSE(d.btnHabilitaPedido->isEnabled());
        EXPECT_EQ(d.MainTable->state(), db::DataSetState::Edit) << "back into edit after the save";
        // Read while the detail is still open, which shows that the click itself saved the order
        // and not the closing of the form.
        EXPECT_EQ(situacao(), "F");
    });
    EXPECT_EQ(dialogs->modalForms,
              (std::vector<QString>{"F_DigitacaoPedidoDetalhe", "F_Login_Confirmacao", "F_MotivoSintegra"}));
    // The global pointer is valid only while its form is up, which is why the handlers in confirma
    // use it only from inside the running dialog.
    EXPECT_EQ(core::F_Login_Confirmacao, nullptr);
    // The user recorded is the connected KORVA_APP, although the second login confirmed. The
    // leading 7 is the order's client.
    EXPECT_EQ(ocorrencias().toStdString(), "7|O|0|CLIENTE LIBERADO PELO GERENTE|KORVA_APP|t|t");
}

// The occurrence cannot be written, or the order cannot be saved: neither is kept without the
// other, the failure is shown, and the label, the button and the row are as before.
TEST_F(HabilitacaoForm, AFailingSaveIsShownAndPutBack)
{
    admin(QString("UPDATE korva_rh.funcionario SET libera_pedido_sem_sintegra = 1 WHERE username = '%1'").arg(role.toUpper()));
    // One failure hits each half of the save: the first forbids inserting the occurrence, the
    // second rejects the order's update. The trigger's WHEN limits it to rows turning 'F', so
    // other updates of orders still pass.
    const char* falhas[] = {
        "REVOKE INSERT ON korva_fin.ocorrencia_cliente FROM korva_user",
        "CREATE FUNCTION korva_ven.t_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " RAISE EXCEPTION 'pedido recusado pelo banco'; END $$;"
        "CREATE TRIGGER t_recusa BEFORE UPDATE ON korva_ven.pedido FOR EACH ROW"
        " WHEN (NEW.situacao_sintegra = 'F') EXECUTE FUNCTION korva_ven.t_recusa()",
    };
    for (const char* falha : falhas) {
        SCOPED_TRACE(falha);
        // Each pass rebuilds the fixture so that the failure of one does not carry into the next.
        // The first call closes the SetUp made by the test framework, and the framework's final
        // TearDown closes the last one made here.
        TearDown();
        SetUp();
        // Needed again in each pass, because SetUp inserts the second user with the flag at 0 and
        // the click would otherwise end in the permission warning without reaching the save.
        admin(QString("UPDATE korva_rh.funcionario SET libera_pedido_sem_sintegra = 1 WHERE username = '%1'").arg(role.toUpper()));
        admin(falha);
        abreDetalhe(101, [this](TF_DigitacaoPedidoDetalhe& d) {
            confirma("MOTIVO");
            d.btnHabilitaPedido->click();
            ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
            // The kind tells a failed save from a refusal, which is shown as a Warning.
            EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
            EXPECT_EQ(rotulo(d), "Não foi possível consultar...");
            EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
            // Checks the row held by the open form; the stored row and the occurrences are checked
            // after it closes.
            EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "N");
        });
        EXPECT_EQ(situacao(), "N");
        EXPECT_EQ(ocorrencias(), "");
    }
}

} // namespace
