// The release spreadsheet (offscreen): the header's refusals and proposals, the grid's default
// and released rows, saves of the same and of an overlapping period, a price of 0, "Rede",
// a 'UN' table, the rights and the company it writes to, the delete, the default product list,
// and two connections saving one row at once.
#include "approvals/liberacao/U_LiberacaoPrecoProduto.h"
#include "approvals/liberacao/U_LiberacaoPrecoProdutoPadrao.h"
#include "core/framework/NumEdit.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include "tests/approvals/approvals_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <thread>

using namespace korva;
using approvals::TF_LiberacaoPrecoProduto;

namespace {

// Runs the release spreadsheet against the test database, from header to grid to stored releases.
// cabecalho types a client, whose exit proposes representative, table and condition; linha then
// adds a grid row and posts it, and posting is what saves the release. b_executeClick reads the
// grid again for the current header and period, which the cases need after changing either.
// liberacoes shows what was written, read by SQL apart from the grid.
class LiberacaoPlanilha : public test::ApprovalsFixture {
protected:
    void SetUp() override
    {
        ApprovalsFixture::SetUp();
        faixas("1, 2");
        // Makes product 2 the default product, the row the grid shows before any release exists.
        admin("INSERT INTO korva_ven.liberacao_preco_produto VALUES (1, 2)");
    }
    // The rights are handed over before the form is shown. With the default argument the cases can
    // write and delete.
    TF_LiberacaoPrecoProduto& abre(framework::ScreenRights direitos = {})
    {
        planilha.reset(ui::Form::create<TF_LiberacaoPrecoProduto>());
        planilha->usaDireitos(direitos);
        planilha->show();
        return *planilha;
    }
    // Tells a refused exit from an accepted one: Abort becomes false, while other exceptions pass
    // through and fail the case.
    bool roda(const std::function<void()>& fn)
    {
        try {
            fn();
            return true;
        } catch (const Abort&) {
            return false;
        }
    }
    // Client 7000 with its proposals: representative 5010 (the highest), table 10, condition 30.
    void cabecalho(double cliente = 7000)
    {
        // Setting the value does not run the exit, so it is called next. Its result is dropped;
        // cases that expect a refusal look at the messages.
        planilha->NumEdit2->setValue(cliente);
        roda([this] { planilha->NumEdit2Exit(); });
    }
    db::Query& grade() { return *planilha->Q_Produtos; }
    db::Field& f(const char* nome) { return grade().fieldByName(QString::fromLatin1(nome)); }
    // A new grid row for a product code at a released price, posted as the grid would.
    void linha(const char* codigo, double liberado)
    {
        planilha->B_AdicionaClick();
        // The product goes in before the price because setting it runs the lookup at once, which
        // brings the previous price or drops the row if the code is unknown.
        f("CODIGO_PRODUTO").setValue(db::Value(QString::fromLatin1(codigo)));
        f("PRECO_LIBERADO").setValue(db::Value(liberado));
        // The guard lets a case go on after a refused save and read its message.
        ui::guarded(planilha.get(), [this] { planilha->postaPendente(); });
    }
    // Joins the releases in key order, or gives an empty text if there are none. concat_ws skips
    // nulls, so a caller that expects a null column has to wrap it in coalesce.
    QString liberacoes(const char* cols = "sequencial_produto, preco_liberado")
    {
        return scalar(QStringLiteral("SELECT coalesce(string_agg(concat_ws(',', %1), ';' ORDER BY id_liberacao_preco), '')"
                                     " FROM korva_ven.liberacao_preco").arg(QString::fromLatin1(cols)));
    }

    ui::FormPtr<TF_LiberacaoPrecoProduto> planilha;
};

TEST_F(LiberacaoPlanilha, HeaderRefusalsAndProposals)
{
    abre();
    // This client has no representative, so the header stops there and proposes nothing further.
    cabecalho(7200);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text.toStdString(),
              "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!");
    EXPECT_EQ(planilha->NumEdit3->text(), "") << "refused before any table is proposed";
    cabecalho(7100);
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(),
              "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    // The held client key stays at 0 after a refusal, so later steps do not work with a client
    // that was turned down.
    EXPECT_EQ(planilha->v_codigo_cliente, 0);
    dialogs->reset();
    cabecalho();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(planilha->v_codigo_cliente, 7);
    EXPECT_EQ(planilha->NumEdit1->value(), 5010) << "the representative with the highest entity code";
    // The field shows entity code 5010, while the form holds the representative's own key, 2,
    // which is what a release stores.
    EXPECT_EQ(planilha->v_codigo_representante, 2);
    EXPECT_EQ(planilha->NumEdit3->text(), "10");
    EXPECT_EQ(planilha->NumEdit4->text(), "30");
    EXPECT_EQ(planilha->Label9->text(), "30 DIAS");
    EXPECT_TRUE(planilha->B_Adiciona->isEnabled());
    // A condition of the client that the table does not list.
    admin("DELETE FROM korva_ven.tabela_preco_condicao WHERE sequencial_condicao_pagamento = 60");
    // Condition 60 still exists but was just removed from the table's list; 77 below does not
    // exist, and it gets a different message.
    planilha->NumEdit4->setText("60");
    EXPECT_FALSE(roda([this] { planilha->NumEdit4Exit(); }));
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(),
              "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
    // The earlier condition 30 is dropped, so a save cannot go on using it while the field shows
    // 60.
    EXPECT_EQ(planilha->v_sequencial_condicao_pagamento, 0);
    EXPECT_EQ(planilha->v_sequencial_tabela_preco, 10) << "the held table stays";
    planilha->NumEdit4->setText("77");
    EXPECT_FALSE(roda([this] { planilha->NumEdit4Exit(); }));
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Condição não informada ou não cadastrada!");
    EXPECT_EQ(dialogs->shown.back().message.caption.toStdString(), "Atenção");
}

TEST_F(LiberacaoPlanilha, SavesUpdateTheSamePeriodAndInsertAnOverlappingOne)
{
    abre();
    cabecalho();
    // The default product shows with its table price before any release.
    ASSERT_EQ(grade().recordCount(), 1);
    // The header's exits already loaded the grid; no search was needed for this row.
    EXPECT_EQ(f("CODIGO_PRODUTO").asString(), "2");
    EXPECT_DOUBLE_EQ(f("PRECO_ANTERIOR").asFloat(), 3.0);
    EXPECT_EQ(f("PADRAO").asInteger(), 1);
    EXPECT_FALSE(planilha->B_Exclui->isEnabled()) << "default rows cannot be deleted";

    linha("1", 9.6);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    // Both ends of the period start as today, so the same date is expected twice in the stored
    // release.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(liberacoes("sequencial_produto, preco_anterior, preco_liberado, data_vencimento::date,"
                         " data_vencimento_final::date, codigo_empresa, codigo_cliente, codigo_representante,"
                         " sequencial_condicao_pagamento, usuario"),
              QStringLiteral("1,10,9.6,%1,%1,1,7,2,30,KORVA_APP").arg(hoje));
    // The grid now has the default product 2 and the released product 1.
    planilha->b_executeClick();
    EXPECT_EQ(grade().recordCount(), 2) << "the released product joins the grid";
    // Adds a second grid row for a product already shown. The save finds the release by header,
    // product and period, not by grid row, and so updates it.
    linha("1", 9.7);
    EXPECT_EQ(liberacoes(), "1,9.7") << "the same period updates the release";
    // A period that only overlaps inserts another.
    planilha->AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(-1));
    // The period now runs from yesterday to today. It overlaps the stored one but is not equal to
    // it, so it counts as another release.
    planilha->b_executeClick();
    linha("1", 9.8);
    EXPECT_EQ(liberacoes(), "1,9.7;1,9.8");
    // A price of 0 (a full discount, here through the permission) posts the row and writes
    // nothing; an unknown product is refused and dropped.
    permissao(1);
    // From 3.00 to 0 is a 100 % discount, which the bands would refuse before the rule about a
    // zero price could be seen.
    linha("2", 0);
    EXPECT_EQ(grade().state(), db::DataSetState::Browse);
    EXPECT_EQ(liberacoes(), "1,9.7;1,9.8");
    // Taken back so that the band refusal at the end of the case still applies.
    permissao(0);
    dialogs->reset();
    planilha->B_AdicionaClick();
    // The lookup runs on this assignment, so the message arrives and the row is gone before
    // anything is posted.
    f("CODIGO_PRODUTO").setValue(db::Value("X9"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), "Produto não encontrado!");
    EXPECT_EQ(grade().state(), db::DataSetState::Browse);
    // A band refusal writes nothing: 3.00 -> 2.00 is 33 %, over every band.
    linha("2", 2);
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Usuário não tem permissão de liberação de preço de 33,33%");
    EXPECT_EQ(liberacoes(), "1,9.7;1,9.8");
}

TEST_F(LiberacaoPlanilha, RedeStoresNoQuantityAndUnitTablesNoCondition)
{
    abre();
    cabecalho();
    planilha->CheckBox1->setChecked(true);
    // Written out instead of calling linha, because the quantity has to be in the row before it is
    // posted.
    planilha->B_AdicionaClick();
    f("CODIGO_PRODUTO").setValue(db::Value("1"));
    f("PESO_MINIMO_LIBERACAO").setValue(db::Value(50));
    f("PRECO_LIBERADO").setValue(db::Value(9.9));
    // Posted without the guard, so a refusal would fail the case. From 10 to 9.9 is 1 %, inside
    // the bands.
    planilha->postaPendente();
    EXPECT_EQ(liberacoes("rede, coalesce(peso_minimo_liberacao::text, 'null')"), "1,null");

    admin("DELETE FROM korva_ven.liberacao_preco");
    planilha->CheckBox1->setChecked(false);
    // Table 12 is priced by unit, so its exit clears the condition and disables the field.
    planilha->NumEdit3->setText("12");
    planilha->NumEdit3Exit();
    EXPECT_EQ(planilha->NumEdit4->text(), "");
    EXPECT_FALSE(planilha->NumEdit4->isEnabled());
    planilha->b_executeClick();
    linha("1", 14.9);
    EXPECT_EQ(liberacoes("sequencial_tabela_preco, coalesce(sequencial_condicao_pagamento::text, 'null')"), "12,null");
    // The release was stored with a null condition, and in SQL a null does not equal a null.
    // Reading the grid and deleting both have to find it all the same.
    planilha->b_executeClick();
    // Makes the released row current, which both the price check and the delete below work on.
    ASSERT_TRUE(grade().locate("CODIGO_PRODUTO", {db::Value("1")}));
    EXPECT_DOUBLE_EQ(f("PRECO_LIBERADO").asFloat(), 14.9) << "found again by the grid";
    EXPECT_TRUE(planilha->B_Exclui->isEnabled());
    // The answer is queued first because the question is asked inside the click.
    dialogs->answers.push_back(ui::Yes);
    planilha->B_ExcluiClick();
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Deseja excluir registro?");
    EXPECT_EQ(liberacoes(), "") << "and by the delete";
}

TEST_F(LiberacaoPlanilha, WritesNeedTheListsRightsAndOneCompany)
{
    // Insert and delete are withheld while update stays allowed, so each refusal below comes from
    // its own right.
    abre({.noInsert = true, .noUpdate = false, .noDelete = true});
    cabecalho();
    linha("1", 9.6);
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Usuário sem permissão para gravar liberações de preço.");
    EXPECT_EQ(liberacoes(), "");
    EXPECT_EQ(grade().state(), db::DataSetState::Insert) << "the refused row stays in edit";
    // The refused row is still pending, so it is dropped before the grid is read again.
    grade().cancel();
    // Inserted by SQL, since this user may not save one. It gives the delete something it could
    // remove.
    admin("INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,"
          " sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_liberado, data_vencimento)"
          " VALUES (1000, 1, 7, 2, 10, 30, 1, 9, current_date)");
    planilha->b_executeClick();
    ASSERT_TRUE(grade().locate("CODIGO_PRODUTO", {db::Value("1")}));
    // Confirmation is answered with yes, so the release survives because of the missing right and
    // not because of the answer.
    dialogs->answers.push_back(ui::Yes);
    planilha->B_ExcluiClick();
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Usuário sem permissão para excluir liberações de preço.");
    EXPECT_EQ(liberacoes(), "1,9");

    // With the rights, "<Todas>" still writes nothing: the releases belong to the box's company.
    planilha->usaDireitos({});
    // The entry for all companies carries the value 0. It serves for looking, but a release needs
    // one company to belong to.
    planilha->dblEmpresa->setCurrentIndex(planilha->dblEmpresa->findData(qint64(0)));
    EXPECT_EQ(planilha->dblEmpresa->currentText(), "<Todas>");
    planilha->dblEmpresaClick();
    linha("3", 1);
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(), "Selecione uma empresa para gravar liberações de preço.");
    EXPECT_EQ(liberacoes(), "1,9");
    grade().cancel();
    // The second company writes its own releases.
    planilha->dblEmpresa->setCurrentIndex(planilha->dblEmpresa->findData(qint64(2)));
    // The same table number means another table in each company, so the exit has to resolve it
    // again for company 2.
    planilha->NumEdit3->setText("10");
    planilha->NumEdit3Exit();
    EXPECT_EQ(planilha->v_sequencial_tabela_preco, 20) << "table 10 of company 2";
    planilha->b_executeClick();
    linha("1", 49);
    // The text is ordered by key, and the saved release got a lower one than the 1000 given by
    // hand, so company 2 comes first. From 50 to 49 is 2 %, within the bands.
    EXPECT_EQ(liberacoes("codigo_empresa, sequencial_tabela_preco, preco_anterior, preco_liberado"), "2,20,50,49;1,10,9")
        << dialogs->texts().join("|").toStdString();
}

TEST_F(LiberacaoPlanilha, DefaultProductList)
{
    // Opened by itself, without the spreadsheet; its one row is the default product from the
    // set-up.
    ui::FormPtr<approvals::TF_LiberacaoPrecoProdutoPadrao> padrao(ui::Form::create<approvals::TF_LiberacaoPrecoProdutoPadrao>());
    padrao->show();
    EXPECT_EQ(padrao->Q_ProdutosPadrao->recordCount(), 1);
    QStringList oferecidos;
    // Stands in for the product search: notes the codes in the first column of the dialog's query
    // and then cancels. If the dialog had no query, the list would stay empty and the check below
    // would fail.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* q = d->findChild<db::Query*>();
        for (int i = 0; q && i < q->recordCount(); ++i)
            oferecidos << q->valueAt(i, 0).toString();
        return int(ui::mrCancel);
    });
    padrao->B_AdicionaClick();
    EXPECT_EQ(oferecidos, (QStringList{"1", "3"})) << "a product already listed is not offered";
    EXPECT_EQ(padrao->Q_ProdutosPadrao->recordCount(), 1) << "a cancelled search adds nothing";
    dialogs->answers.push_back(ui::Yes);
    padrao->B_ExcluiClick();
    EXPECT_EQ(padrao->Q_ProdutosPadrao->recordCount(), 0);
    dialogs->answers.push_back(ui::Yes);
    padrao->B_ExcluiClick();
    // Two messages means that the second delete asked its question too, although there was no row
    // left.
    EXPECT_EQ(dialogs->shown.size(), 2u) << "an empty list asks and removes nothing";
}

// Two spreadsheets saving the same product, header and period at once: the second waits for the
// first and then updates the release it wrote.
TEST_F(LiberacaoPlanilha, TwoConnectionsSavingOneRowLeaveOneRelease)
{
    abre();
    cabecalho();
    // A connection of its own, because the two saves have to run in separate transactions to be
    // able to wait for each other.
    db::Database outra(QStringLiteral("Data_Base_Outra"));
    // Switches the new connection to the application's role, so both saves run with the same
    // database rights.
    outra.afterConnect = [](db::Database& d) { test::enableAppRole(d); };
    outra.open(tdb->appConninfo());
    std::atomic<bool> gravou{false}, esperou{false};
    std::string erro;
    std::thread primeira([&] {
        try {
            const QDateTime hoje(QDate::currentDate(), QTime());
            outra.startTransaction();
            // Same company, client, representative, table, condition, product and day as the row
            // the grid saves below, with 9.5 as the released price. Until the commit the other
            // connection cannot see this release.
            outra.exec("SELECT korva_ven.liberacao_preco_planilha_grava(900, 7, 1, 2, 10, 30, 1, 10, 9.5, NULL,"
                       " :D, :D, 0, 0, 0, 0, 0)", {{"D", db::Value(hoje)}});
            gravou = true;
            // Keeps the transaction open until PostgreSQL reports an advisory lock that someone is
            // waiting for. It gives up after 400 rounds of 25 ms, about ten seconds, and commits
            // anyway, so a second save that did not wait fails the check instead of hanging the
            // test.
            for (int i = 0; i < 400 && !esperou; ++i) {
                esperou = outra.scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted").toInt() > 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            outra.commit();
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the whole program, so its text is
            // kept and checked after the join.
            erro = e.what();
        }
    });
    while (!gravou && erro.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Runs on the main thread once the first save is done but not committed, and blocks inside the
    // post until that commit.
    linha("1", 9.7);
    primeira.join();
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(esperou) << "the second save waited for the first";
    // The second save updated the 9.5 release to 9.7. Had it looked before the first one
    // committed, there would be two.
    EXPECT_EQ(liberacoes(), "1,9.7");
}

} // namespace
