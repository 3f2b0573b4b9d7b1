// The order list's services used by the manifest dialogs.
#include "core/U_Login_Confirmacao.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

using namespace korva;
using orders::TF_DigitacaoPedido;

namespace {

// Runs three services of the order list against a test database: the team and region filter, the
// single-freight rule of a manifest, and the confirmation asked for an overdue client. SetUp seeds
// the rows before it creates the form, and each test then alters rows through admin() or fields on
// the form and checks what the service returns. Answers and modal handlers are queued in `dialogs`
// before the call that uses them, and the messages shown are read back from the same object.
class OrderListServices : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Both manifest checks start switched on for company 1, so a test that wants one off has
        // to update korva_ven.parametros itself.
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'KORVA ALIMENTOS');
INSERT INTO korva_ven.parametros (codigo_empresa, validar_tipo_frete_romaneio, valida_cliente_dev_romaneio)
  VALUES (1, 1, 1);
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social) VALUES (7, 'MERCADO SETE'), (8, 'MERCADO OITO');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, tipo) VALUES (1, 'CO'), (2, 'DP');
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data) VALUES (1, 1, korva.sysdate());
)SQL");
        database->exec("SELECT korva.pkg_korva_set_empresa(1)");
        // This name is what the overdue test expects as the including user when no confirmation is
        // needed.
        database->setParams({"USER NAME=KORVA_APP"});
        f.reset(ui::Form::create<TF_DigitacaoPedido>());
        // The global only borrows the form; `f` owns it.
        orders::F_DigitacaoPedido = f.get();
    }
    void TearDown() override
    {
        // Cleared before the form is destroyed, so the global never points at a dead object.
        orders::F_DigitacaoPedido = nullptr;
        f.reset();
        // PostgreSQL roles belong to the server, not to one database, so a role made by a test has
        // to be dropped by name. The name stays empty in tests that create none.
        if (!role.isEmpty())
            admin(QString("DROP ROLE IF EXISTS %1").arg(role));
        DbTest::TearDown();
    }
    // `modalidade` is pasted in as SQL text, so "0" stores a number and "NULL" stores a null.
    void order(int n, const char* modalidade)
    {
        admin(QString("INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, "
                      "codigo_modalidade_frete) VALUES (%1, 1, 1, %2)").arg(n).arg(modalidade));
    }
    ui::FormPtr<TF_DigitacaoPedido> f;
    QString role;
};

TEST_F(OrderListServices, TeamAndRegionComeFromTheSearchFieldOnly)
{
    struct Case { int campo; const char* texto; const char* equipe; const char* regiao; };
    // Index 5 feeds the team and index 6 the region, with the text trimmed: " 12 " gives "12". The
    // field not searched answers "0". Blank text differs between the two: the region falls back to
    // "0", the team stays empty.
    for (const Case& c : {Case{5, " 12 ", "12", "0"}, Case{6, " 3 ", "0", "3"}, Case{6, "  ", "0", "0"},
                          Case{0, "99", "0", "0"}, Case{5, "", "", "0"}}) {
        f->ComboCampo->setCurrentIndex(c.campo);
        f->Word_Search->setText(c.texto);
        EXPECT_EQ(f->EqpVenda(), c.equipe) << c.campo << c.texto;
        EXPECT_EQ(f->RegVenda(), c.regiao) << c.campo << c.texto;
    }
    // Ties the bare indexes used above to their captions, so reordering the combo's items fails
    // here.
    EXPECT_EQ(f->ComboCampo->itemText(5), "Equipe de Venda");
    EXPECT_EQ(f->ComboCampo->itemText(6), "Região de Venda");
}

TEST_F(OrderListServices, OneFreightModalityPerManifest)
{
    EXPECT_TRUE(f->ValidaTipoFretePedidoRomaneio(1)) << "no orders";
    order(1, "0");
    order(2, "0");
    EXPECT_TRUE(f->ValidaTipoFretePedidoRomaneio(1));
    // A missing modality counts as a different one: orders 1 and 2 carry 0, order 3 carries null,
    // and the manifest is refused. A plain COUNT(DISTINCT) would skip the null and see a single
    // value.
    order(3, "NULL");
    EXPECT_FALSE(f->ValidaTipoFretePedidoRomaneio(1));
    // Exactly one message also proves that the two accepted calls above showed nothing.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com "
                                              "Modalidades de Frete diferentes. Verifique!");
    EXPECT_EQ(dialogs->shown[0].message.caption, "Atenção");
    admin("UPDATE korva_ven.parametros SET validar_tipo_frete_romaneio = 0");
    // The form reloads the company's settings before the switched-off check is tried on the same
    // mixed manifest.
    f->reloadCompany();
    EXPECT_TRUE(f->ValidaTipoFretePedidoRomaneio(1));
}

TEST_F(OrderListServices, OverdueClientNeedsAPermittedUsersConfirmation)
{
    // Due today, settled, or of another charge kind: not overdue.
    admin(R"SQL(
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca, codigo_cliente, codigo_empresa_local,
                                      numero_titulo, data_vencimento, data_baixa, valor) VALUES
  (1, 1, 7, 1, 'T1', korva.trunc(korva.sysdate()), NULL, 10),
  (2, 1, 7, 1, 'T2', korva.trunc(korva.sysdate()) - interval '9 days', korva.sysdate(), 10),
  (3, 2, 7, 1, 'T3', korva.trunc(korva.sysdate()) - interval '9 days', NULL, 10);
)SQL");
    EXPECT_TRUE(f->validaClienteInadimplenteRomaneio(7, 1));
    // With nothing overdue, the connected user and a date are recorded without any question.
    EXPECT_EQ(f->usuarioInclusaoRomaneio, "KORVA_APP");
    EXPECT_TRUE(f->dataInclusaoRomaneio.isValid());
    EXPECT_TRUE(dialogs->shown.empty());

    // A returned cheque and an overdue receivable: the earliest due date is quoted.
    admin(R"SQL(
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca, codigo_cliente, codigo_empresa_local,
                                      numero_titulo, data_vencimento, valor) VALUES
  (4, 1, 7, 1, 'T4', timestamp '2026-03-05', 10);
INSERT INTO korva_fin.motivo_devolucao (codigo_motivo_devolucao, descricao) VALUES (11, 'SEM FUNDOS');
INSERT INTO korva_fin.cheque_pre (sequencial_cheque_pre, codigo_cliente, codigo_empresa_local, numero_cheque, vencimento)
  VALUES (1, 7, 1, 123, timestamp '2026-02-10');
INSERT INTO korva_fin.movimento_cheque_pre (sequencial_cheque_pre, tipo, codigo_motivo_devolucao) VALUES (1, 2, 11);
)SQL");
    // Emptied so that the check after the refusal can't pass or fail on the name left by the
    // earlier call.
    f->usuarioInclusaoRomaneio.clear();
    dialogs->answers.push_back(ui::No);
    EXPECT_FALSE(f->validaClienteInadimplenteRomaneio(7, 1));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // The cheque due 10/02/2026 comes before receivable T4, due 05/03/2026, so the date is the
    // minimum across both sources.
    EXPECT_EQ(dialogs->shown[0].message.text, "O cliente \"7 - MERCADO SETE\" possui título vencido desde 10/02/2026. "
                                              "Confirma a inclusão deste pedido no Romaneio?");
    EXPECT_EQ(dialogs->shown[0].message.caption, ".:Aviso:.");
    EXPECT_TRUE(f->usuarioInclusaoRomaneio.isEmpty());

    // Yes, then the confirmation closed without connecting.
    dialogs->answers.push_back(ui::Yes);
    dialogs->modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
    EXPECT_FALSE(f->validaClienteInadimplenteRomaneio(7, 1));
    // The confirmation form's global must be null again once the dialog has closed.
    EXPECT_EQ(core::F_Login_Confirmacao, nullptr);

    // Yes, a user without the permission, then one with it.
    role = "rom_" + tdb->name().right(12).toLower();
    // The login is a real database role, named after the test database, and the employee row holds
    // the same name in upper case. Its permission starts at 0.
    admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_login TO %1; "
                  "INSERT INTO korva_rh.funcionario (codigo_funcionario, username, permite_cliente_dev_romaneio) "
                  "VALUES (1, '%2', 0)").arg(role, role.toUpper()));
    // Returns mrNone so that the outcome comes from the click on B_OK, not from the handler.
    auto confirm = [this](QDialog*) {
        core::F_Login_Confirmacao->Usuario->setText(role.toUpper());
        core::F_Login_Confirmacao->Senha->setText("senha123");
        core::F_Login_Confirmacao->B_OK->click();
        return int(ui::mrNone);
    };
    dialogs->shown.clear();
    dialogs->answers.push_back(ui::Yes);
    dialogs->modalHandlers.push_back(confirm);
    EXPECT_FALSE(f->validaClienteInadimplenteRomaneio(7, 1));
    // The question is shown first, so the refusal is the last message.
    EXPECT_EQ(dialogs->shown.back().message.text,
              "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de Romaneio!");

    // Login and answers stay the same; only this flag changes, so it alone explains the different
    // result.
    admin(QString("UPDATE korva_rh.funcionario SET permite_cliente_dev_romaneio = 1 WHERE codigo_funcionario = 1"));
    dialogs->answers.push_back(ui::Yes);
    dialogs->modalHandlers.push_back(confirm);
    EXPECT_TRUE(f->validaClienteInadimplenteRomaneio(7, 1));
    // The user who confirmed is recorded, not the connected KORVA_APP.
    EXPECT_EQ(f->usuarioInclusaoRomaneio, role.toUpper());

    // A company that does not check debts lets the client through.
    admin("UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 0");
    // Client 7 still has the cheque and T4 overdue, so an empty list here shows that the company's
    // switch skipped the question.
    dialogs->shown.clear();
    EXPECT_TRUE(f->validaClienteInadimplenteRomaneio(7, 1));
    EXPECT_TRUE(dialogs->shown.empty());
}

} // namespace
