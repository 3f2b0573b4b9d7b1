// The price release list and its single release form (offscreen): a new release saved through
// the form, the copy of the newest release under "METODO_C", a change that writes only the
// changeable columns, the delete button's gate, the title sort, the field exits with their
// messages and focus, the proposals, the save's refusals and the order item's context.
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include "tests/approvals/approvals_fixture.h"
#include <QLabel>
#include <QToolButton>

using namespace korva;
using approvals::TF_LiberacaoPreco;
using approvals::TF_LiberacaoPrecoDetalhe;

namespace {

// Runs the price release list and its single release form against the test database, with the
// fixture capturing the messages and standing in for the modal loop. A case opens the list with
// abre, then novo queues a handler that works on the form while it is open: it puts values in the
// list's MainTable and calls the exit methods itself. List and form share that table, so f and poe
// reach the record being edited. What was stored is read back by SQL, apart from the form's own
// data. The global F_LiberacaoPreco has to point at the list while a case uses it.
class LiberacaoForms : public test::ApprovalsFixture {
protected:
    // The base set-up comes first, because faixas relies on the fixture it prepares. The cases
    // count on these bands: a 4 % discount passes and 7 % is refused.
    void SetUp() override
    {
        ApprovalsFixture::SetUp();
        faixas("1, 2");
    }
    // The global is cleared before the list is destroyed, so it does not point at a dead form, and
    // the list goes before the base tears down what the fixture set up.
    void TearDown() override
    {
        approvals::F_LiberacaoPreco = nullptr;
        lista.reset();
        ApprovalsFixture::TearDown();
    }
    // Publishes the list in the global before the company is set and the first search runs. The
    // search happens here, so a case that inserts rows afterwards has to call B_LocalizaClick
    // again.
    TF_LiberacaoPreco& abre()
    {
        lista.reset(ui::Form::create<TF_LiberacaoPreco>());
        approvals::F_LiberacaoPreco = lista.get();
        lista->setEmpresa(db::Value(1));
        lista->B_LocalizaClick();
        return *lista;
    }
    // Reaches the form through the list before it is shown; the order item case fills its context
    // this way ahead of novo.
    TF_LiberacaoPrecoDetalhe& detalhe() { return *lista->F_LiberacaoPrecoDetalhe; }
    // The names are read as UTF-8 because several carry accents, such as "Número Tabela". The
    // result belongs to the table's current record, so it follows a move or a new insert.
    db::Field& f(const char* nome) { return lista->MainTable->fieldByName(QString::fromUtf8(nome)); }
    // Writes to the table and not to the edit control, so no field exit runs by itself and even a
    // read-only control does not stop the value.
    void poe(const char* nome, const db::Value& v) { f(nome).setValue(v); }
    // Opens the single form on a new release and runs `fill` inside it, then saves.
    void novo(const std::function<void(TF_LiberacaoPrecoDetalhe&)>& fill, bool grava = true)
    {
        // Queued before the click below, since the form opens and closes inside that click. The
        // handler copies fill, so it does not depend on this method's parameter still being there
        // when it runs.
        dialogs->modalHandlers.push_back([=, this](QDialog* d) {
            auto& det = *qobject_cast<TF_LiberacaoPrecoDetalhe*>(d);
            fill(det);
            // The guard keeps a refused save from leaving the handler as an exception; the refusal
            // ends up among the captured messages instead.
            if (grava)
                ui::guarded(&det, [&det] { det.B_GravaClick(); });
            // Cancel is returned even after a save: the record is already written by B_GravaClick,
            // and the result only closes the form.
            return int(ui::mrCancel);
        });
        // One handler serves the new, change and delete buttons, and the sender passed here picks
        // the action.
        lista->B_NovoClick(lista->B_Novo);
    }
    // The exits of a typed client, representative, table and product.
    void digita(TF_LiberacaoPrecoDetalhe& d, int representante, int cliente, int tabela, const char* produto)
    {
        // These are entity codes, not the keys that get stored: 5000 leads to representative 1 and
        // 7000 to client 7.
        poe("CODIGO_ENTIDADE_REPRESENTANTE", db::Value(representante));
        roda([&] { d.DBEdit3Exit(); });
        poe("CODIGO_ENTIDADE_CLIENTE", db::Value(cliente));
        roda([&] { d.DBEdit1Exit(); });
        // The table has to come after the client, because the client's exit proposes that client's
        // usual table and would replace a number typed earlier.
        poe("Número Tabela", db::Value(tabela));
        roda([&] { d.DBEdit5Exit(); });
        poe("CODIGO_PRODUTO", db::Value(QString::fromLatin1(produto)));
        roda([&] { d.DBEdit2Exit(); });
    }
    // Returns the stored column as text. Callers turn prices into doubles before comparing, so
    // trailing zeros in the database's text do not matter.
    QString release(const char* col, int id)
    {
        return scalar(QStringLiteral("SELECT %1 FROM korva_ven.liberacao_preco WHERE id_liberacao_preco = %2").arg(col).arg(id));
    }

    // Owns the list; the global holds a plain pointer to the same object. It is empty until a case
    // opens the list.
    ui::FormPtr<TF_LiberacaoPreco> lista;
};

TEST_F(LiberacaoForms, NewReleaseThroughTheFormIsSavedWithItsProposalsAndFlags)
{
    abre();
    novo([this](TF_LiberacaoPrecoDetalhe& d) {
        // User and company are already on the new record before anything is typed.
        EXPECT_EQ(f("Usuário Liberação").asString(), "KORVA_APP");
        EXPECT_EQ(f("CODIGO_EMPRESA").asInteger(), 1);
        digita(d, 5000, 7000, 10, "1");
        // The client's usual table and the situation's principal condition were proposed.
        EXPECT_EQ(f("SEQUENCIAL_TABELA_PRECO").asInteger(), 10);
        EXPECT_EQ(f("CODIGO_CONDICAO_PAGAMENTO").asInteger(), 30);
        EXPECT_EQ(f("Cliente").asString(), "SETE");
        EXPECT_EQ(f("Representante").asString(), "AGENTE UM");
        EXPECT_DOUBLE_EQ(f("Preço Anterior").asFloat(), 10.0);
        EXPECT_EQ(f("VENDA_LIBERADA").asInteger(), 1) << "the table item's own flag";
        poe("Preço Liberado", db::Value(9.6));   // 4 %: band 0-5 covers
    });
    // Neither the proposals nor the save gave a message; if one did, its text is printed with the
    // failure.
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.liberacao_preco"), "1");
    // The save assigns the key, so it is read back before the single columns are checked.
    const QString id = scalar("SELECT id_liberacao_preco FROM korva_ven.liberacao_preco");
    EXPECT_EQ(release("preco_liberado", id.toInt()).toDouble(), 9.6);
    EXPECT_EQ(release("preco_anterior", id.toInt()).toDouble(), 10.0);
    EXPECT_EQ(release("codigo_cliente", id.toInt()), "7");
    EXPECT_EQ(release("sequencial_condicao_pagamento", id.toInt()), "30");
    // The 4 % discount lies inside a band, so the release is not marked as outside the user's
    // limits.
    EXPECT_EQ(release("liberado_preco_fora_alcada", id.toInt()), "0");
    EXPECT_EQ(release("usuario", id.toInt()), "KORVA_APP");
    // The list holds the new release without another search.
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
}

TEST_F(LiberacaoForms, SaveRefusalsKeepTheFormInEditAndWriteNothing)
{
    abre();
    QString foco;
    // Capturing by reference works here because the handler runs before novo returns.
    novo([&](TF_LiberacaoPrecoDetalhe& d) {
        digita(d, 5000, 7000, 10, "1");
        poe("Preço Liberado", db::Value(9.3));   // 7 %: between the bands 0-5 and 10-15
        ui::guarded(&d, [&d] { d.B_GravaClick(); });
        // The refused record is still being inserted, so the values can be corrected and saved
        // again from the same form.
        EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Insert);
        // Without a price, the product comes first, with focus to its field.
        poe("Preço Liberado", db::Value());
        // Price and product are now both missing, which makes the next message show which of the
        // two checks runs first.
        poe("SEQUENCIAL_PRODUTO", db::Value());
        d.show();
        ui::guarded(&d, [&d] { d.B_GravaClick(); });
        // The name is taken while the form is open. Qt's focusWidget gives the child that last
        // received setFocus, so it does not need an active window, which offscreen runs may lack.
        foco = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    }, false);
    // An assertion that stops the case, because the lines below index both messages.
    ASSERT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), "Usuário não tem permissão de liberação de preço de 7%");
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
    EXPECT_EQ(dialogs->shown[1].message.text.toStdString(), "Não foi informado o produto. Por favor, verifique!");
    EXPECT_EQ(foco, "DBEdit2");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.liberacao_preco"), "0");

    // With the permission the same discount is saved outside the bands.
    permissao(1);
    // Drops the two refusals so that later messages are not mixed with them.
    dialogs->reset();
    novo([&](TF_LiberacaoPrecoDetalhe& d) {
        digita(d, 5000, 7000, 10, "1");
        poe("Preço Liberado", db::Value(9.3));
    });
    // The permission lets 7 % through, but the release keeps a mark that it lies outside the
    // bands.
    EXPECT_EQ(scalar("SELECT liberado_preco_fora_alcada FROM korva_ven.liberacao_preco"), "1");
}

TEST_F(LiberacaoForms, MethodCCopiesTheNewestReleaseOfTheCompany)
{
    // The calculation method is set before the list is created, so the form works under it from
    // the start.
    admin("UPDATE korva.config_korva SET calculo_faturamento = 'METODO_C'");
    abre();
    novo([this](TF_LiberacaoPrecoDetalhe&) { EXPECT_TRUE(f("CODIGO_CLIENTE").isNull()) << "no release yet: nothing copied"; }, false);
    // Release 3 has the latest date but belongs to company 2. For company 1 the newest is release
    // 2, with representative 2 and table 11; a choice by date alone would give representative 1
    // and table 20.
    admin("INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,"
          " sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, data_vencimento)"
          " VALUES (1, 1, 7, 1, 10, 60, 1, '2024-05-01'), (2, 1, 7, 2, 11, 60, 2, '2024-05-02'),"
          " (3, 2, 7, 1, 20, 30, 1, '2024-06-01')");
    // The rows were inserted by SQL behind the list's back, so the search runs again before the
    // form opens.
    lista->B_LocalizaClick();
    novo([this](TF_LiberacaoPrecoDetalhe&) {
        EXPECT_EQ(f("CODIGO_REPRESENTANTE").asInteger(), 2);
        // The stored release holds representative 2; the form also needs the entity code that goes
        // with it, 5010, for the field the user sees.
        EXPECT_EQ(f("CODIGO_ENTIDADE_REPRESENTANTE").asInteger(), 5010);
        EXPECT_EQ(f("Número Tabela").asInteger(), 11);
        EXPECT_EQ(f("Condição Pagamento").asString(), "60 DIAS");
        EXPECT_TRUE(f("SEQUENCIAL_PRODUTO").isNull()) << "the product is not copied";
    }, false);
}

TEST_F(LiberacaoForms, ChangeWritesOnlyTheChangeableColumnsAndDisabledDeleteDoesNothing)
{
    // Release 1 has the later date and a null sale flag, while release 2 has another product, so
    // the two serve the date order, the null reading and the title sort below.
    admin("INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,"
          " sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_anterior, preco_liberado,"
          " data_vencimento, rede, venda_liberada)"
          " VALUES (1, 1, 7, 1, 10, 30, 1, 10, 9.8, '2024-05-01', 0, NULL), (2, 1, 7, 1, 10, 30, 2, 3, 3, '2024-04-01', 0, 1)");
    abre();
    ASSERT_EQ(lista->MainTable->recordCount(), 2);
    EXPECT_EQ(f("ID_LIBERACAO_PRECO").asInteger(), 1) << "newest first";
    EXPECT_EQ(f("VENDA_LIBERADA").asInteger(), 1) << "null read as 1";
    // Queued by hand instead of through novo, which would press the new button; this case has to
    // enter by the change button.
    dialogs->modalHandlers.push_back([this](QDialog* d) {
        auto& det = *qobject_cast<TF_LiberacaoPrecoDetalhe*>(d);
        // A saved release keeps its client: the field is read-only and its search button is off.
        EXPECT_TRUE(det.DBEdit1->isReadOnly());
        EXPECT_FALSE(det.SpeedButton8->isEnabled());
        poe("Preço Liberado", db::Value(9.7));
        poe("REDE", db::Value(1));
        // Put straight into the table, past the locked field, so what is tested is the update
        // statement and not the control.
        poe("CODIGO_CLIENTE", db::Value(9));           // a key the update never writes
        poe("Preço Anterior", db::Value(9.9));
        poe("Data", db::Value(QDateTime(QDate(2030, 1, 1), QTime())));
        ui::guarded(&det, [&det] { det.B_GravaClick(); });
        return int(ui::mrCancel);
    });
    lista->B_NovoClick(lista->B_Altera);
    EXPECT_EQ(release("preco_liberado", 1).toDouble(), 9.7) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(release("rede", 1), "1");
    // Client 9, previous price 9.9 and the 2030 date were all in the record when it was saved, yet
    // the row keeps 7, 10 and its own date.
    EXPECT_EQ(release("codigo_cliente", 1), "7");
    EXPECT_EQ(release("preco_anterior", 1).toDouble(), 10.0);
    EXPECT_EQ(release("data_vencimento", 1), "2024-05-01 00:00:00");

    // The grid's title sort re-reads the list by the clicked column.
    lista->DBGrid1TitleClick(lista->DBGrid1->columnIndex("Produto"));
    // Moves to the top explicitly, because the check is about the first row and not about where
    // the sort leaves the cursor.
    lista->MainTable->first();
    EXPECT_EQ(f("Produto").asString(), "ALCATRA");

    // Delete without the right: the button is off and the shared handler does nothing.
    lista->B_Exclui->setEnabled(false);
    // Called directly, since a disabled Qt button would not send the click. The handler therefore
    // has to look at the button's state itself, and it does so before asking for confirmation.
    lista->B_NovoClick(lista->B_Exclui);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.liberacao_preco"), "2");
    lista->B_NovoClick(lista.get());   // any other sender: nothing
    // The change was the one time a form opened; neither the disabled delete nor the unknown
    // sender opened another.
    EXPECT_TRUE(dialogs->modalForms.size() == 1u);
}

// A company's releases are read a page at a time, newest first; the title sort orders every
// release (the first client's only one sits on the last page of the date order) and is read a
// page at a time too.
TEST_F(LiberacaoForms, TheListAndItsTitleSortAreReadAPageAtATime)
{
    // Dates rise with the key, so newest first means 7 down to 1. Release 1 alone belongs to
    // client 9, which puts it last by date and first by client name.
    admin("INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,"
          " sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_anterior, preco_liberado,"
          " data_vencimento)"
          " SELECT g, 1, CASE WHEN g = 1 THEN 9 ELSE 7 END, 1, 10, 30, 1, 10, 9.8, timestamp '2024-05-01' + g * interval '1 day'"
          " FROM generate_series(1, 7) g");
    lista.reset(ui::Form::create<TF_LiberacaoPreco>());
    approvals::F_LiberacaoPreco = lista.get();
    // The page size has to be set before the first search, which is why abre is not used. Seven
    // releases make pages of 3, 3 and 1.
    lista->MainTable->paging.pageSize = 3;
    lista->setEmpresa(db::Value(1));
    lista->B_LocalizaClick();
    // Reads the loaded rows by position, without moving the current record. recordCount covers
    // what has been fetched so far, so the result also shows how many pages are in.
    auto ids = [this] {
        std::vector<int> r;
        db::Query& q = *lista->MainTable;
        for (int i = 0; i < q.recordCount(); ++i)
            r.push_back(q.valueAt(i, q.fieldByName("ID_LIBERACAO_PRECO").index()).toInt());
        return r;
    };
    EXPECT_EQ(ids(), (std::vector<int>{7, 6, 5}));
    EXPECT_TRUE(lista->MainTable->canFetchMore());
    lista->DBGrid1TitleClick(lista->DBGrid1->columnIndex("Cliente"));
    // Release 1 had not been loaded by the date order, so sorting the three rows in memory could
    // not have brought it up.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3})) << "INATIVO before SETE, then by key";
    EXPECT_TRUE(lista->MainTable->canFetchMore());
    lista->MainTable->fetchAll();
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // Sorted again by another column: the page's line follows the new order.
    lista->DBGrid1TitleClick(lista->DBGrid1->columnIndex("Data"));
    // The title sort goes from oldest to newest, the reverse of the list's first order, and it
    // goes back to a single page although all seven rows were loaded.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    lista->B_LocalizaClick();
    // Without the kept sort the search would return 7, 6, 5 again.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3})) << "a search keeps the sort";
}

// The title sort by client reads in the order of every release sorted by the client's name and
// key, page by page: clients of one name (of one entity, or of two), a client without a name
// (last), and another company's releases left out.
TEST_F(LiberacaoForms, TheClientSortPagesThroughEveryReleaseInNameAndKeyOrder)
{
    // Clients 13 and 17 both show the name SETE, 13 through a new entity and 17 through entity
    // 700; client 15 has no name. Since 5 is one less than 6, the index walks the client array
    // backwards: release 1 gets client 17, release 2 client 15, release 3 client 13. Each seventh
    // release goes to company 2.
    admin("INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cgc, ativa)"
          "  VALUES (730, 7300, 'OUTRO SETE LTDA', 'SETE', '5', 1), (740, 7400, 'SEM NOME LTDA', NULL, '6', 1);"
          "INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc, sequencial_situacao_cliente)"
          "  VALUES (13, 730, 'OUTRO SETE LTDA', '5', 1), (15, 740, 'SEM NOME LTDA', '6', 1), (17, 700, 'FILIAL SETE', '7', 1);"
          "INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,"
          " sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_anterior, preco_liberado,"
          " data_vencimento)"
          " SELECT g, CASE WHEN g % 7 = 0 THEN 2 ELSE 1 END, (ARRAY[7, 9, 11, 13, 15, 17])[1 + (g * 5) % 6], 1, 10, 30, 1,"
          "        10, 9.8, timestamp '2024-05-01' + g * interval '1 hour'"
          " FROM generate_series(1, 40) g");
    // The database works out the expected order, so its own collation decides on both sides.
    // PostgreSQL puts nulls last in an ascending order, and the key settles equal names.
    const QString esperado = scalar(
        "SELECT string_agg(lp.id_liberacao_preco::text, ',' ORDER BY e.fantasia, lp.id_liberacao_preco)"
        "  FROM korva_ven.liberacao_preco lp JOIN korva_fin.cliente c ON c.codigo_cliente = lp.codigo_cliente"
        "  JOIN korva_ven.entidade e ON e.id_entidade = c.id_entidade WHERE lp.codigo_empresa = 1");
    lista.reset(ui::Form::create<TF_LiberacaoPreco>());
    approvals::F_LiberacaoPreco = lista.get();
    // Pages of four let a page end in the middle of a run of equal names, where continuing by name
    // alone would skip or repeat releases.
    lista->MainTable->paging.pageSize = 4;
    lista->setEmpresa(db::Value(1));
    lista->B_LocalizaClick();
    auto ids = [this] {
        QStringList r;
        db::Query& q = *lista->MainTable;
        for (int i = 0; i < q.recordCount(); ++i)
            r << q.valueAt(i, q.fieldByName("ID_LIBERACAO_PRECO").index()).toString();
        // Joined with commas to match the text that string_agg returns.
        return r.join(',');
    };
    lista->DBGrid1TitleClick(lista->DBGrid1->columnIndex("Cliente"));
    // Sections 0 to 3 are the first four keys, one page.
    EXPECT_EQ(ids(), esperado.section(',', 0, 3));
    EXPECT_TRUE(lista->MainTable->canFetchMore());
    lista->MainTable->fetchMore();
    EXPECT_EQ(ids(), esperado.section(',', 0, 7));
    lista->MainTable->fetchAll();
    EXPECT_EQ(ids(), esperado);
    // Of the 40 releases, 7, 14, 21, 28 and 35 belong to company 2, which leaves 35.
    EXPECT_EQ(esperado.count(',') + 1, 35);
    lista->MainTable->last();
    EXPECT_EQ(f("Cliente").asString(), "") << "the client without a name comes last";
}

TEST_F(LiberacaoForms, FieldExitsRefuseWithTheirMessagesAndFocus)
{
    abre();
    // One refused exit: the value typed into a field, the exit to run, and the message, icon and
    // focus expected. An empty foco means the focus is not checked.
    struct Saida {
        const char* nome;
        const char* campo;
        db::Value valor;
        std::function<void(TF_LiberacaoPrecoDetalhe&)> sai;
        const char* mensagem;
        ui::MsgKind icone;
        const char* foco;
    };
    const std::vector<Saida> casos = {
        {"representative unknown", "CODIGO_ENTIDADE_REPRESENTANTE", db::Value(1234), [](auto& d) { d.DBEdit3Exit(); },
         "Representante não cadastrado!", ui::MsgKind::Warning, "DBEdit3"},
        {"client unknown", "CODIGO_ENTIDADE_CLIENTE", db::Value(1234), [](auto& d) { d.DBEdit1Exit(); },
         "Cliente não cadastrado!", ui::MsgKind::Warning, "DBEdit1"},
        {"client inactive", "CODIGO_ENTIDADE_CLIENTE", db::Value(7100), [](auto& d) { d.DBEdit1Exit(); },
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", ui::MsgKind::Error, ""},
        {"table unknown", "Número Tabela", db::Value(77), [](auto& d) { d.DBEdit5Exit(); },
         "Tabela de preço não cadastrada!", ui::MsgKind::Warning, "DBEdit5"},
        {"product unknown", "CODIGO_PRODUTO", db::Value("X9"), [](auto& d) { d.DBEdit2Exit(); },
         "Produto não cadastrado!", ui::MsgKind::Warning, "DBEdit2"},
        {"condition not of the table", "CODIGO_CONDICAO_PAGAMENTO", db::Value(90), [](auto& d) { d.DBEdit6Exit(); },
         "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", ui::MsgKind::Warning, ""},
    };
    for (const Saida& c : casos) {
        dialogs->reset();
        // Starts as true, so a handler that did not run would fail the check below instead of
        // passing it.
        bool passou = true;
        QString foco;
        novo([&](TF_LiberacaoPrecoDetalhe& d) {
            // Client and table are set beforehand because the last case needs a table to test its
            // condition against: 90 is not listed for table 11.
            poe("CODIGO_CLIENTE", db::Value(7));
            poe("SEQUENCIAL_TABELA_PRECO", db::Value(11));
            // Focus starts on a field none of the cases expects, so finding it on the refused
            // field proves that the exit moved it.
            d.DBEdit4->setFocus();
            poe(c.campo, c.valor);
            passou = roda([&] { c.sai(d); });
            foco = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        }, false);
        EXPECT_FALSE(passou) << c.nome;
        // (Closing the form runs the focused field's exit once more.)
        ASSERT_GE(dialogs->shown.size(), 1u) << c.nome;
        EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), c.mensagem) << c.nome;
        EXPECT_EQ(dialogs->shown[0].message.kind, c.icone) << c.nome;
        if (*c.foco) {
            EXPECT_EQ(foco.toStdString(), c.foco) << c.nome;
        }
    }
}

TEST_F(LiberacaoForms, UnitTableLocksTheConditionAndTheBandWarningChangesNothing)
{
    abre();
    novo([this](TF_LiberacaoPrecoDetalhe& d) {
        // (Leaving the representative field, focused at showing, would propose the client's table again.)
        d.DBEdit4->setFocus();
        // Table 12 is priced by unit and takes no payment condition, so its exit empties the
        // condition and locks both the field and its search button.
        digita(d, 5000, 7000, 12, "1");
        EXPECT_TRUE(f("CODIGO_CONDICAO_PAGAMENTO").isNull()) << "a 'UN' table clears the condition";
        EXPECT_TRUE(d.DBEdit6->isReadOnly());
        EXPECT_FALSE(d.SpeedButton4->isEnabled());
        poe("Número Tabela", db::Value(10));
        roda([&] { d.DBEdit5Exit(); });
        EXPECT_FALSE(d.DBEdit6->isReadOnly()) << "a 'CA' table unlocks it, empty";
        EXPECT_TRUE(f("CODIGO_CONDICAO_PAGAMENTO").isNull());
        // Back to the unit table, whose price of 15 is the base for the discounts below.
        poe("Número Tabela", db::Value(12));
        roda([&] { d.DBEdit5Exit(); });
        poe("Preço Liberado", db::Value(12.5));   // 15.00 -> 12.50: 16.67 %, no band
        // The exit shows the band message but does not abort, and it leaves the outside-limits
        // flag alone. Refusing is left to the save.
        EXPECT_TRUE(roda([&] { d.DBEdit4Exit(); }));
        EXPECT_EQ(f("LIBERADO_PRECO_FORA_ALCADA").asInteger(), 0);
        // Unticking "Altera Comissão" zeroes the commission.
        poe("COMISSAO", db::Value(3.5));
        // Setting a Qt check box from code does not send clicked, so the handler is called on the
        // next line.
        d.AdrockDBCheckBox1->setChecked(false);
        d.AdrockDBCheckBox1Click();
        EXPECT_EQ(f("COMISSAO").asFloat(), 0.0);
        EXPECT_FALSE(d.DBEdit7->isEnabled());
        // From 15.00 to 14.50 is 3.33 %, inside the 0-5 band, so the save that follows goes
        // through.
        poe("Preço Liberado", db::Value(14.5));
    });
    ASSERT_GE(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), "Usuário não tem permissão de liberação de preço de 16,67%")
        << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.liberacao_preco WHERE sequencial_condicao_pagamento IS NULL"), "1");
}

TEST_F(LiberacaoForms, OrderItemContextFillsAndLocksTheRelease)
{
    abre();
    approvals::TLiberacaoTelaPedido p;
    // The context carries entity codes for client and representative, the same numbers a user
    // would type, not the stored keys.
    p.CODIGO_CLIENTE = 7000;
    p.CODIGO_EMPRESA = 1;
    p.CODIGO_REPRESENTANTE = 5000;
    p.SEQUENCIAL_TABELA_PRECO = 13;
    p.NUMERO_TABELA = "13";
    p.CODIGO_PRODUTO = "1";
    p.PRECO_LIBERADO = 9.5;
    p.DATA = QDateTime(QDate(2024, 5, 15), QTime());
    p.SEQUENCIAL_ITEM_PEDIDO = 77;
    p.PESO_MINIMO_LIBERACAO = 15;
    p.SEQUENCIAL_CONDICAO_PAGAMENTO = 30;
    p.CODIGO_CONDICAO_PAGAMENTO = "30";
    // The context has to be in place before the form opens, because opening is when it fills and
    // locks the fields.
    detalhe().vLiberacaoTelaPedido = {p};
    // Nothing is typed here, so the release saved afterwards comes from the context alone.
    novo([this](TF_LiberacaoPrecoDetalhe& d) {
        EXPECT_FALSE(d.DBEdit1->isEnabled());
        EXPECT_FALSE(d.DBEdit5->isEnabled());
        EXPECT_FALSE(d.SpeedButton1->isEnabled());
        EXPECT_TRUE(d.DBEdit4->isEnabled());
        EXPECT_TRUE(d.DBChk_VendaLiberada->isEnabled());
        EXPECT_FALSE(d.B_Novo->isEnabled());
        // The previous price depends on the minimum quantity: 15 selects 9.0. The released 9.5
        // lies above it, so there is no discount to refuse.
        EXPECT_DOUBLE_EQ(f("Preço Anterior").asFloat(), 9.0) << "the quantity band of 15";
        EXPECT_DOUBLE_EQ(f("PESO_MINIMO_LIBERACAO").asFloat(), 15.0);
    });
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    // concat_ws leaves nulls out, so a column that was not filled would shorten the text and fail
    // the comparison.
    EXPECT_EQ(scalar("SELECT concat_ws(',', sequencial_item_pedido, peso_minimo_liberacao, preco_liberado,"
                     " sequencial_tabela_preco, data_vencimento::date) FROM korva_ven.liberacao_preco"),
              "77,15,9.5,13,2024-05-15");
}

} // namespace
