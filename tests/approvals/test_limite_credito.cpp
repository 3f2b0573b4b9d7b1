// Credit-limit requests: the gate, the colours and the document labels as rules; the list's
// period, client filter and new request; the request form's read-only approved requests, the
// client's situation with its chain column, and the opening from another screen.
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "approvals/credito/limite_credito_rules.h"
#include "core/framework/NumEdit.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include "tests/approvals/approvals_fixture.h"
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

using namespace korva;
using namespace korva::approvals;

namespace {

TEST(LimiteCreditoRegras, GateDocumentLabelsPeriodAndColours)
{
    const std::string parametro = "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de "
                                  "Análise de Crédito\" estiver marcado. Por favor, verifique!";
    const std::string usuario = "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique "
                                "em Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito.";
    // Runs the rule on a row flag, the activation parameter and the user's right, in that order;
    // an empty string stands for permission granted.
    auto gate = [](bool linha, int ativar, int solicitar) {
        const auto r = validaPermissaoSolicitacao({linha, db::Value(ativar), db::Value(solicitar)});
        return r ? r->toStdString() : std::string();
    };
    EXPECT_EQ(gate(false, 1, 1), parametro) << "no row for the user: the parameter message, whatever it says";
    EXPECT_EQ(gate(true, 0, 1), parametro);
    EXPECT_EQ(gate(true, 1, 0), usuario);
    EXPECT_EQ(gate(true, 1, 1), "");

    // The trailing space belongs to the label texts, and the form tests below compare it as well.
    EXPECT_EQ(rotulosDocumento("F")->documento, "CPF ");
    EXPECT_EQ(rotulosDocumento("F")->nome, "Nome ");
    EXPECT_EQ(rotulosDocumento("F")->mascara, "999.999.999-99;0;_");
    EXPECT_EQ(rotulosDocumento("J")->documento, "CNPJ ");
    EXPECT_EQ(rotulosDocumento("J")->mascara, "99.999.999/9999-99;0;_");
    // An unknown kind of person gives no labels at all rather than falling back on one of the two
    // known sets.
    EXPECT_FALSE(rotulosDocumento("X"));

    // The end is exclusive: the chosen last day plus one, at midnight. A request of 31 May at
    // 23:59 is inside and one of 1 June at 00:00 is outside, with no need for a "last second" of
    // the day.
    const Periodo p = periodoSolicitacoes(QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(p.inicio, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(p.fimExclusivo, QDateTime(QDate(2024, 6, 1), QTime(0, 0)));

    EXPECT_EQ(coresSolicitacao("Pendente", false).texto, QColor(Qt::red));
    // An invalid QColor means that the rule sets no text colour for this situation.
    EXPECT_FALSE(coresSolicitacao("Aprovada", false).texto.isValid());
    // 6956042 is 0x6A240A with blue in the high byte, so red is 0x0A, green 0x24 and blue 0x6A.
    // Selection wins over the situation: the red text of a pending request turns white.
    EXPECT_EQ(coresSolicitacao("Pendente", true).fundo, QColor(0x0A, 0x24, 0x6A)) << "6956042, the selection colour";
    EXPECT_EQ(coresSolicitacao("Pendente", true).texto, QColor(Qt::white));
}

// Adds the credit data to the base fixture and owns the list form. The screens find the list
// through a global pointer, which abre() sets and TearDown() clears.
class LimiteCredito : public test::ApprovalsFixture {
protected:
    void SetUp() override
    {
        ApprovalsFixture::SetUp();
        // The three requests sit on the edges of May 2024: 103 at its first instant, 101 in its
        // last minute and 102 at the first instant of June. Their ids start at 101, so a test can
        // pick out a newly saved request by an id below 100. Client 7 is updated, not inserted,
        // and so must already exist in the base data.
        admin(R"SQL(
UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 1 WHERE codigo_empresa = 1;
INSERT INTO korva_ven.permissao_analise_credito (codigo_empresa, usuario, solicitar_credito) VALUES (1, 'KORVA_APP', 1);
UPDATE korva_fin.cliente SET tipo_pessoa = 'J', limite_credito = 1000, limite_pedido = 200 WHERE codigo_cliente = 7;
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, cgc_matriz, tipo_pessoa, limite_pedido,
                               limite_credito)
  VALUES (8, 'JOAO DA SILVA', 'JOAO', '123.456.789-09', '11.222.333/0001-81', 'F', 50, 100);
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, codigo_cliente, valor) VALUES (1, 7, 300);
INSERT INTO korva_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, data, usuario, valor_solicitado, motivo,
                                          situacao, origem)
  VALUES (101, 7, '2024-05-31 23:59:00', 'OUTRO', 5000, 'AUMENTO', 'A', 'TE'),
         (102, 8, '2024-06-01 00:00:00', 'OUTRO', 900, 'NOVO', 'C', 'PW'),
         (103, 8, '2024-05-01 00:00:00', 'OUTRO', 100, 'PRIMEIRA', 'C', 'MA');
)SQL");
    }
    void TearDown() override
    {
        // The global is cleared before the form it points to is destroyed, and the base fixture is
        // torn down last, once no form is left that could use its database.
        F_Solicita_Alteracao_Limite_Credito = nullptr;
        lista.reset();
        ApprovalsFixture::TearDown();
    }
    // Creates the list and, unless told otherwise, shows it for May 2024. The dates are set before
    // show() because showing runs the gate and the first search; abre(false) leaves both to the
    // caller, who can still change settings first.
    TF_Solicita_Alteracao_Limite_Credito& abre(bool mostra = true)
    {
        lista.reset(ui::Form::create<TF_Solicita_Alteracao_Limite_Credito>());
        F_Solicita_Alteracao_Limite_Credito = lista.get();
        if (mostra) {
            lista->edtDataInicial->setDate(QDate(2024, 5, 1));
            lista->edtDataFinal->setDate(QDate(2024, 5, 31));
            lista->show();
        }
        return *lista;
    }
    // Ids in the order of the list, for the rows read so far: recordCount() does not include pages
    // still to be fetched.
    std::vector<int> ids()
    {
        std::vector<int> r;
        db::Query& q = *lista->MainTable;
        for (int i = 0; i < q.recordCount(); ++i)
            r.push_back(q.valueAt(i, q.fieldByName("ID_LIMITE_SOLICITACAO").index()).toInt());
        return r;
    }
    // Dereferences the global detail form without a check, so abre() must have run before it is
    // used.
    TF_Solicita_Alteracao_Limite_Credito_Detalhe& detalhe() { return *F_Solicita_Alteracao_Limite_Credito_Detalhe; }

    ui::FormPtr<TF_Solicita_Alteracao_Limite_Credito> lista;
};

TEST_F(LimiteCredito, GateRefusesAndClosesTheList)
{
    // Withdrawn before abre(), since the gate is evaluated when the list is shown.
    admin("UPDATE korva_ven.permissao_analise_credito SET solicitar_credito = 0");
    abre();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    EXPECT_TRUE(dialogs->shown[0].message.text.startsWith("Atenção! Usuário concectado não possui permissão"));
    // The list does not close inside its own show(): it is still visible here and goes away only
    // when the pending events are processed.
    EXPECT_TRUE(lista->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(lista->isVisible()) << "the list closes as soon as the message loop runs";
}

TEST_F(LimiteCredito, PeriodUpToTheLastMinuteClientFilterAndUnknownClient)
{
    abre();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    // 103 comes before 101 because the list is ordered by date, not by id.
    EXPECT_EQ(ids(), (std::vector<int>{103, 101})) << "23:59 of the last day is in, the next day's midnight is not";
    EXPECT_EQ(lista->lblCliente->text(), "< Todos >");
    lista->edtCliente->setValue(8);
    lista->B_LocalizaClick();
    // Client 8 also has request 102, which stays out because the filter is combined with the
    // period.
    EXPECT_EQ(ids(), (std::vector<int>{103}));
    EXPECT_EQ(lista->lblCliente->text(), "JOAO DA SILVA");
    lista->edtCliente->setValue(4242);
    // Leaving the field is what looks the client up; an unknown code brings the message and
    // empties the field.
    lista->edtClienteExit();
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Cliente não Cadastrado no Sistema!");
    EXPECT_EQ(lista->edtCliente->text(), "");
    // The words of the list.
    lista->edtCliente->setValue(0);
    // Client 0 lifts the filter, so request 101 of client 7 can be found again below.
    lista->B_LocalizaClick();
    db::Query& q = *lista->MainTable;
    ASSERT_TRUE(q.locate("ID_LIMITE_SOLICITACAO", {db::Value(101)}));
    EXPECT_EQ(q.fieldByName("INFO_SITUACAO").asString(), "Aprovada");
    EXPECT_EQ(q.fieldByName("ORIGEM_SOLICITACAO").asString(), "Telemarketing");
    EXPECT_EQ(q.fieldByName("VALOR_SOLICITADO").displayText(), "5.000,00");
}

// A month of requests is read a page at a time by date, then key (equal dates in key order),
// the rest following as the grid walks on.
TEST_F(LimiteCredito, AMonthIsReadAPageAtATimeByDate)
{
    // g % 3 spreads six requests over three days: 203 and 206 on the 10th, 201 and 204 on the
    // 11th, 202 and 205 on the 12th. Every date is shared by two ids, which puts the key order
    // within equal dates to the test.
    admin("INSERT INTO korva_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, data, usuario, valor_solicitado,"
          " motivo, situacao, origem)"
          " SELECT 200 + g, 7, timestamp '2024-05-10' + (g % 3) * interval '1 day', 'OUTRO', 10, 'M', 'P', 'MA'"
          " FROM generate_series(1, 6) g");
    abre(false);
    // Must be set before show(), which reads the first page.
    lista->MainTable->paging.pageSize = 3;
    lista->edtDataInicial->setDate(QDate(2024, 5, 1));
    lista->edtDataFinal->setDate(QDate(2024, 5, 31));
    lista->show();
    EXPECT_EQ(ids(), (std::vector<int>{103, 203, 206})) << "the first page only";
    EXPECT_TRUE(lista->MainTable->canFetchMore());
    lista->MainTable->fetchAll();
    // Eight rows in all: the six new ones between 103 and 101. The page break fell right after
    // 206, and no row is lost or repeated there.
    EXPECT_EQ(ids(), (std::vector<int>{103, 203, 206, 201, 204, 202, 205, 101}));
}

TEST_F(LimiteCredito, NewRequestThroughTheForm)
{
    abre();
    // The handler stands in for the user at the modal form and its return value is the modal
    // result, so it has to be queued before the click that opens the form. Form and list share
    // MainTable: the fields set here are those of the row being inserted.
    dialogs->modalHandlers.push_back([this](QDialog* d) {
        auto& f = *qobject_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe*>(d);
        db::Query& q = *lista->MainTable;
        EXPECT_EQ(q.fieldByName("SITUACAO").asString(), "P");
        EXPECT_EQ(q.fieldByName("INFO_SITUACAO").asString(), "Pendente");
        q.fieldByName("CODIGO_CLIENTE").setValue(db::Value(8));
        // Setting the field does not look the client up by itself; the exit handler fills in the
        // name and switches labels and mask to the client's kind of person.
        f.DBE_CodigoExit();
        EXPECT_EQ(f.LBL_CNPJ->text(), "CPF ");
        EXPECT_EQ(f.LBL_RazaoSocial->text(), "Nome ");
        EXPECT_EQ(f.mascaraDocumento, "999.999.999-99;0;_");
        EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL").asString(), "JOAO DA SILVA");
        q.fieldByName("VALOR_SOLICITADO").setValue(db::Value(750.0));
        q.fieldByName("MOTIVO").setValue(db::Value("COMPRA DE NATAL"));
        ui::guarded(&f, [&f] { f.B_GravaClick(); });
        return int(ui::mrOk);
    });
    lista->B_NovoClick();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT concat_ws(',', codigo_cliente, usuario, valor_solicitado, motivo, situacao, origem,"
                     " data::date = current_date) FROM korva_fin.limite_solicitacao WHERE id_limite_solicitacao < 100"),
              "8,KORVA_APP,750,COMPRA DE NATAL,P,MA,t");
}

TEST_F(LimiteCredito, ApprovedRequestOpensReadOnlyWithTheClientsSituation)
{
    abre();
    // B_AlteraClick opens the row the list stands on, so the cursor is placed first.
    ASSERT_TRUE(lista->MainTable->locate("ID_LIMITE_SOLICITACAO", {db::Value(101)}));
    dialogs->modalHandlers.push_back([](QDialog* d) {
        auto& f = *qobject_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe*>(d);
        EXPECT_FALSE(f.DBE_LimiteSolicitado->isEnabled());
        EXPECT_FALSE(f.DBM_Motivo->isEnabled());
        EXPECT_FALSE(f.B_Grava->isEnabled());
        EXPECT_FALSE(f.DBE_Codigo->isEnabled());
        EXPECT_EQ(f.LBL_CNPJ->text(), "CNPJ ");
        EXPECT_EQ(f.valoresCliente.at("VALOR_CREDITO_TOTAL")->text(), "1.000,00");
        EXPECT_EQ(f.valoresCliente.at("VALOR_TOLERANCIA_CTG")->text(), "0,00");
        EXPECT_EQ(f.valoresCliente.at("VALOR_DEBITO_FINANCEIRO")->text(), "300,00");
        // Credit 1.000,00 plus tolerance 0,00 less the open debt of 300,00.
        EXPECT_EQ(f.valoresCliente.at("VALOR_DISPONIVEL_EXIBICAO")->text(), "700,00") << "Saldo";
        // isVisibleTo() asks whether the label would show if the form did; isVisible() would be
        // false for any label of a form that is not on screen.
        EXPECT_FALSE(f.lblTituloRede->isVisibleTo(&f)) << "no head office: no chain column";
        f.close();
        return int(ui::mrCancel);
    });
    lista->B_AlteraClick();
    // A refused request stays editable; its change writes the limit and the reason only. A
    // client with a head office shows the chain's per-order limit.
    ASSERT_TRUE(lista->MainTable->locate("ID_LIMITE_SOLICITACAO", {db::Value(103)}));
    dialogs->modalHandlers.push_back([this](QDialog* d) {
        auto& f = *qobject_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe*>(d);
        EXPECT_TRUE(f.DBE_LimiteSolicitado->isEnabled());
        EXPECT_TRUE(f.lblTituloRede->isVisibleTo(&f));
        // 50,00 is client 8's own limit; 200,00 matches the per-order limit that SetUp gives
        // client 7.
        EXPECT_EQ(f.valoresCliente.at("VALOR_LIMITE_PEDIDO")->text(), "50,00");
        EXPECT_EQ(f.valoresRede.at("VALOR_LIMITE_PEDIDO_REDE")->text(), "200,00");
        db::Query& q = *lista->MainTable;
        q.fieldByName("VALOR_SOLICITADO").setValue(db::Value(150.0));
        // Situation and user are changed on purpose: the row read back must still hold C and
        // OUTRO, with only the amount moved to 150.
        q.fieldByName("SITUACAO").setValue(db::Value("A"));
        q.fieldByName("USUARIO").setValue(db::Value("EU"));
        ui::guarded(&f, [&f] { f.B_GravaClick(); });
        return int(ui::mrOk);
    });
    lista->B_AlteraClick();
    EXPECT_EQ(scalar("SELECT concat_ws(',', valor_solicitado, situacao, usuario) FROM korva_fin.limite_solicitacao"
                     " WHERE id_limite_solicitacao = 103"),
              "150,C,OUTRO");
}

TEST_F(LimiteCredito, OpeningFromAnotherScreenKeepsTheOriginAndTheGate)
{
    // The list is created but not shown, so its own gate and search do not run; the detail form
    // works on its MainTable all the same.
    abre(false);
    dialogs->modalHandlers.push_back([this](QDialog* d) {
        auto& f = *qobject_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe*>(d);
        // The calling screen has already chosen the client, so neither the code nor the search can
        // change it, and no further request can be started.
        EXPECT_FALSE(f.DBE_Codigo->isEnabled());
        EXPECT_FALSE(f.B_ProcuraCliente->isEnabled());
        EXPECT_FALSE(f.B_Novo->isEnabled());
        EXPECT_EQ(lista->MainTable->fieldByName("RAZAO_SOCIAL").asString(), "MERCADO SETE LTDA");
        lista->MainTable->fieldByName("VALOR_SOLICITADO").setValue(db::Value(2000.0));
        lista->MainTable->fieldByName("MOTIVO").setValue(db::Value("PEDIDO GRANDE"));
        ui::guarded(&f, [&f] { f.B_GravaClick(); });
        return int(ui::mrOk);
    });
    // Takes the client's code and the origin to store; the handler above runs inside this call, so
    // the row is already saved when it returns.
    detalhe().DadosCliente(7, "PD");
    EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_Solicita_Alteracao_Limite_Credito_Detalhe"}));
    EXPECT_EQ(scalar("SELECT concat_ws(',', codigo_cliente, origem, valor_solicitado) FROM korva_fin.limite_solicitacao"
                     " WHERE id_limite_solicitacao < 100"),
              "7,PD,2000");
    EXPECT_TRUE(detalhe().DBE_Codigo->isEnabled()) << "closing enables the controls again";
    // The new request carries today's date, and the seeded ones are from 2024, which leaves
    // exactly one row for the search.
    lista->edtDataInicial->setDate(QDate::currentDate());
    lista->edtDataFinal->setDate(QDate::currentDate());
    lista->B_LocalizaClick();
    ASSERT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_EQ(lista->MainTable->fieldByName("ORIGEM_SOLICITACAO").asString(), "Pedido Desktop");

    // A user without the right gets the list's message and no request.
    admin("DELETE FROM korva_ven.permissao_analise_credito");
    // Forgets the dialogs and forms of the first opening, so the counts below belong to the second
    // alone. With the permission row deleted, the gate takes its "no row" path and gives the
    // parameter message, not the one about the user.
    dialogs->reset();
    detalhe().DadosCliente(7, "PD");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].message.text.startsWith("Atenção! Só é permitido utilizar esse programa"));
    EXPECT_TRUE(dialogs->modalForms.empty());
}

} // namespace
