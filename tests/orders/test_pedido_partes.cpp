// The order's parties: the representative's checks and defaults by filter mode, the sales
// team, the client's link to the representative, the readiness focus table, and through the
// form the client's exit with its defaults, the client search modes and the category exit.
#include "orders/detalhe/pedido_partes_rules.h"
#include "tests/orders/pedido_cabecalho_form_fixture.h"
#include "tests/orders/pedido_cabecalho_fixture.h"
#include "tests/orders/recusa_rule.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QCoreApplication>
#include <QToolButton>

using namespace korva;
using namespace korva::orders::detalhe;
using korva::test::recusa;

namespace {

// The tests work at three levels: readiness flags in a plain struct, exit rules applied to an
// order row, and the real form driven by typed input. The row tests set fields, call a rule and
// read the columns it filled; recusa() turns a refusal into an optional that is empty when the
// rule accepts. SQL run through admin() changes the data the rules look up, and those changes last
// for the following steps of the same test. The form tests type into the edits and then read
// MainTable, the _OK flags and the recorded dialogs.
TEST(HeaderReadiness, FirstMissingFlagSendsTheFocusToTheFieldBefore)
{
    // The flags are given by position and all start true, so a complete header has an empty focus
    // target.
    Prontidao p{true, true, true, true, true, true, true, true, true, true};
    EXPECT_TRUE(cabecalhoCompleto(p));
    EXPECT_EQ(focoDaProntidao(p), "");
    // The two functions differ on purpose here: without the section the header still counts as
    // complete, yet focoDaProntidao() names a control. One can't be replaced by a test on the
    // other.
    p.secao = false;
    EXPECT_TRUE(cabecalhoCompleto(p)) << "the section takes no part in the first-item rule";
    EXPECT_EQ(focoDaProntidao(p), "DBEdit4");
    struct Case { bool Prontidao::*flag; const char* foco; };
    // The target is usually not the missing field's own control. A missing client leads to
    // DBEdit1, where the form tests below type the representative, not to DBEdit4, where they type
    // the client.
    for (const Case& c : {Case{&Prontidao::cliente, "DBEdit1"}, Case{&Prontidao::categoria, "DBEdit9"},
                          Case{&Prontidao::tabelaPreco, "DBEdit3"}, Case{&Prontidao::condicaoPagamento, "DBEdit5"},
                          Case{&Prontidao::especiePagamento, "DBEdit6"}, Case{&Prontidao::notaDevolucao, "DBEdit11"},
                          Case{&Prontidao::dataEntrega, "DBNotaDevolucao"},
                          Case{&Prontidao::quantidadePrevista, "edtQuantidadePrevista"}}) {
        // A new struct for each case keeps a single flag missing; reusing one would leave earlier
        // flags false, and the first of them could decide the focus.
        Prontidao q{true, true, true, true, true, true, true, true, true, true};
        q.*c.flag = false;
        EXPECT_FALSE(cabecalhoCompleto(q)) << c.foco;
        EXPECT_EQ(focoDaProntidao(q), c.foco);
    }
}

class HeaderParties : public test::HeaderFixture {
protected:
    // Builds the settings for one filter mode: "R" checks the sales region and "E" the sales team.
    // Fields not set here keep their defaults, and tests that need sair or representanteDigitando
    // set them on the returned copy.
    AjustesPartes ajustes(const char* filtro, int visualizar = 1)
    {
        AjustesPartes a;
        a.filtroDigitacao = filtro;
        a.visualizarPedidos = visualizar;
        return a;
    }
};

TEST_F(HeaderParties, RepresentativeChecksByFilterMode)
{
    // The three region texts are almost alike and differ in small words and line breaks, so they
    // are spelled out separately; merging them would hide which branch produced the message.
    const QString regiaoA = "Este representante não está relacionado com a região de venda ou \rnão há permissões na região de "
                            "venda para o usuário ! ";
    const QString regiaoB = "Este representante não está relacionado com pelo a região de venda ou \rnão há permissões nas "
                            "região de venda para o usuário ! ";
    const QString nenhuma = "Este representante não está relacionado com pelo menos uma região de venda ou \rnão há "
                            "permissões nas regiões de venda para o usuário ! ";
    const QString equipe = "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";
    auto q = pedido(101);
    q->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsInteger(500);
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(20);
    // The row is captured by reference, so each call sees the fields as last set. The normal
    // result is dropped and only the refusal, if there is one, comes back.
    auto saida = [&](const AjustesPartes& a) { return recusa([&] { saidaRepresentante(*q, a, true, "500"); }); };
    // Compares the whole refusal once: text, title, icon, buttons and focus. The following steps
    // check only the part that changes, as in the next line, where visualizarPedidos 0 selects
    // another text for the same region 20.
    EXPECT_EQ(saida(ajustes("R", 1)), (PedidoRecusa{regiaoA, "Atenção", ui::MsgKind::Warning, {ui::Ok}, {"DBEdit1"}}));
    EXPECT_EQ(saida(ajustes("R", 0))->text, regiaoB);
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(10);
    EXPECT_EQ(saida(ajustes("R", 0)), std::nullopt);
    // Region 0 stands for no particular region, so one link to any region of the user is enough.
    // That is why it passes here and fails once the user's regions are deleted.
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(0);
    EXPECT_EQ(saida(ajustes("R", 0)), std::nullopt) << "linked to a region of the user";
    // This has to come after the accepted region cases, since it removes every user region. The
    // team checks that follow don't need them.
    admin("DELETE FROM korva_fin.regiao_usuario");
    EXPECT_EQ(saida(ajustes("R", 1))->text, nenhuma);

    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("13");
    EXPECT_EQ(saida(ajustes("E"))->focus, QStringList{"DBEdit1"});
    EXPECT_EQ(saida(ajustes("E"))->text, equipe);
    AjustesPartes digitando = ajustes("E");
    digitando.representanteDigitando = true;
    EXPECT_EQ(saida(digitando)->focus, QStringList{}) << "a representative user keeps the focus where it is";
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("12");
    EXPECT_EQ(saida(ajustes("E")), std::nullopt);
    AjustesPartes saindo = ajustes("E");
    saindo.sair = true;
    // Team 13 was refused above with the same mode, so accepting it now can only be the effect of
    // sair.
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("13");
    EXPECT_EQ(saida(saindo), std::nullopt) << "leaving the form skips the checks";
}

TEST_F(HeaderParties, RepresentativeFillsItsColumnsTeamAndReadiness)
{
    // A distinct default makes the copy visible: this value must arrive in the order's
    // FORMA_PEDIDO.
    admin("UPDATE korva_fin.representante SET venda_padrao = 2");
    auto q = pedido(101);
    q->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsInteger(500);
    SaidaRepresentante s = saidaRepresentante(*q, ajustes("E"), false, "500");
    EXPECT_TRUE(s.agenteOk);
    EXPECT_EQ(q->fieldByName("CODIGO_REPRESENTANTE").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("NOME_FANTASIA_REPRESENTANTE").asString(), "AGENTE UM");
    EXPECT_EQ(q->fieldByName("FORMA_PEDIDO").asInteger(), 2);
    EXPECT_EQ(q->fieldByName("CODIGO_EQUIPE_VENDA").asString(), "12") << "the only team shared with the user";
    EXPECT_TRUE(s.equipePreenchida);

    // Both rows are needed, because a team is proposed only when the user and the representative
    // share it. With team 2 added there are two candidates and no single choice.
    admin("INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES (2, 'KORVA_APP');"
          "INSERT INTO korva_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) VALUES (2, 1)");
    // The previous call left 12 in the column. It is cleared so that an empty result shows nothing
    // was proposed.
    q->fieldByName("CODIGO_EQUIPE_VENDA").clear();
    saidaRepresentante(*q, ajustes("E"), false, "500");
    EXPECT_TRUE(q->fieldByName("CODIGO_EQUIPE_VENDA").isNull()) << "two teams: none proposed";

    // An emptied agent is not refused: the call returns agenteOk false and clears the
    // representative's code, so no data of the former agent stays on the order.
    q->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").clear();
    EXPECT_FALSE(saidaRepresentante(*q, ajustes("R"), true, "").agenteOk) << "an empty agent is not ready";
    EXPECT_TRUE(q->fieldByName("CODIGO_REPRESENTANTE").isNull());

    admin("UPDATE korva_ven.entidade SET ativa = 0 WHERE id_entidade = 500");
    q->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsInteger(500);
    // The code was cleared above, so finding 1 afterwards shows that the columns are filled before
    // the inactive check. A refusal doesn't undo them, and callers can't take it to mean an
    // unchanged row.
    const auto r = recusa([&] { saidaRepresentante(*q, ajustes("R"), false, "500"); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    EXPECT_EQ(r->icon, ui::MsgKind::Error);
    EXPECT_EQ(q->fieldByName("CODIGO_REPRESENTANTE").asInteger(), 1) << "filled before the refusal";
}

TEST_F(HeaderParties, TeamExitAndTheClientsLinkToTheRepresentative)
{
    auto q = pedido(101);
    // The typed code and the internal id are different keys: code "12" resolves to id 1. The exit
    // has to keep id and description in step with the code, and empties both when the code is
    // unknown.
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("12");
    saidaEquipeVenda(*q, true);
    EXPECT_EQ(q->fieldByName("ID_EQUIPE_VENDA").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "EQUIPE DOZE");
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("13");
    saidaEquipeVenda(*q, true);
    EXPECT_TRUE(q->fieldByName("ID_EQUIPE_VENDA").isNull());
    EXPECT_TRUE(q->fieldByName("DESCRICAO_EQUIPE_VENDA").isNull()) << "an unknown team only empties, without a message";

    EXPECT_EQ(recusa([&] { verificaClienteDoRepresentante(*q, ajustes("E"), true); }), std::nullopt);
    // Links are removed logically by filling usuario_exclusao, so the row still exists and the
    // check must filter on that column.
    admin("UPDATE korva_fin.cliente_representante SET usuario_exclusao = 'X'");
    EXPECT_EQ(recusa([&] { verificaClienteDoRepresentante(*q, ajustes("E"), true); }),
              (PedidoRecusa{"Este Cliente não é deste Representante!", "Atenção", ui::MsgKind::Warning, {ui::Ok}, {"DBEdit4"}}))
        << "a removed link does not count here";
    // The link is restored first; otherwise the next refusal could come from the removed link
    // instead of the region.
    admin("UPDATE korva_fin.cliente_representante SET usuario_exclusao = NULL");
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(20);
    const auto r = recusa([&] { verificaClienteDoRepresentante(*q, ajustes("R"), true); });
    ASSERT_TRUE(r) << "the same client must be of the order's region";
    EXPECT_EQ(r->text, "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!");
    EXPECT_TRUE(q->fieldByName("CODIGO_ENTIDADE_CLIENTE").isNull()) << "the client field is emptied";
    // The refusal emptied the client, so it is set again before the last call. The region is still
    // 20, which leaves the final argument as the difference that lets the client through.
    q->fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsInteger(700);
    EXPECT_EQ(recusa([&] { verificaClienteDoRepresentante(*q, ajustes("R"), false); }), std::nullopt)
        << "a changed client may be of any region of the representative";
}

// A separate suite, so that these tests get the form fixture instead of the row fixture used
// above.
class HeaderPartiesForm : public test::HeaderFormFixture {};

TEST_F(HeaderPartiesForm, ConfirmingTheClientFillsAndLocksTheSingleChoices)
{
    // (the representative's category, the condition's instalment and situation: the fixture's)
    admin(R"SQL(
INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco) VALUES (7, 91);
UPDATE korva_ven.tabela_preco SET tipo_preco = 'UN';
INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (7, 91);
)SQL");
    novo([&](orders::TF_DigitacaoPedidoDetalhe* f) {
        int itens = 0;
        QObject::connect(f->btnIncluiItem, &QToolButton::clicked, [&] { ++itens; });
        // A disabled button emits no clicked signal, so the counter would stay at 0 even if the
        // form tried to open the item entry.
        f->btnIncluiItem->setEnabled(true);
        // The representative is confirmed before the client, because the client's exit checks the
        // link to it and the category default comes from it.
        digita(f->DBEdit1, "500");
        EXPECT_TRUE(f->Agente_OK) << dialogs->texts().join("|").toStdString();
        digita(f->DBEdit4, "700");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        auto v = [f](const char* c) { return f->MainTable->fieldByName(c).asString(); };
        // The user types the entity id, 700, and the exit resolves it to the client code, 7. The
        // other defaults follow from that client and representative.
        EXPECT_EQ(v("CODIGO_CLIENTE"), "7");
        EXPECT_EQ(v("SEQUENCIAL_REGIAO_VENDA"), "10");
        EXPECT_EQ(v("SEQUENCIAL_CATEGORIA_PEDIDO"), "91") << "the representative's only category";
        EXPECT_EQ(v("NUMERO_TABELA"), "91");
        EXPECT_EQ(v("SEQUENCIAL_TABELA_PRECO"), "91");
        EXPECT_FALSE(f->DBEdit5->isEnabled()) << "a single table is locked";
        EXPECT_EQ(v("SEQUENCIAL_CONDICAO_PAGAMENTO"), "91");
        EXPECT_FALSE(f->DBEdit6->isEnabled());
        EXPECT_EQ(v("ID_ESPECIE_COBRANCA"), "91");
        EXPECT_TRUE(f->Cliente_OK && f->Categoria_OK && f->TabelaPreco_OK && f->CondicaoPagamento_OK && f->EspeciePagamento_OK);
        // At least one click is required instead of exactly one, so the test doesn't depend on how
        // many exits find the header complete.
        EXPECT_GE(itens, 1) << "the complete header opens the item entry";

        // Emptying the client must also clear the columns derived from it, or the order would keep
        // the code and name of a client no longer chosen.
        digita(f->DBEdit4, "");
        EXPECT_TRUE(f->MainTable->fieldByName("CODIGO_CLIENTE").isNull());
        EXPECT_TRUE(f->MainTable->fieldByName("NOME_CLIENTE").isNull());
    });
}

TEST_F(HeaderPartiesForm, AClientWithoutRepresentativeAndAnUnknownCategoryAreRefused)
{
    // The client has a region but gets no row linking it to a representative, so the missing link
    // is what the form reports.
    admin("INSERT INTO korva_ven.entidade (id_entidade, nome) VALUES (950, 'SEM AGENTE');"
          "INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, sequencial_regiao_venda, cep) VALUES (95, 950, 10, '79000000')");
    novo([&](orders::TF_DigitacaoPedidoDetalhe* f) {
        digita(f->DBEdit4, "950");
        // Calling back() on an empty list is undefined, hence ASSERT. Inside the lambda it leaves
        // only the lambda, not the whole test.
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().message.text, "Não existe Representante relacionado com este cliente!");
        digita(f->DBEdit4, "");   // the client field emptied lets the focus go
        // Pending events are handled before the list is cleared, so a late dialog from the client
        // field can't be mistaken for the category's message.
        QCoreApplication::processEvents();
        dialogs->shown.clear();
        digita(f->DBEdit3, "77");
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().message.text, "Categoria não localizada! Verifique se a Categoria pertence a este Cliente "
                                                      "ou Representante, ou se está ativa!");
        EXPECT_FALSE(f->Categoria_OK);
        EXPECT_TRUE(f->MainTable->fieldByName("DESCRICAO_CATEGORIA").isNull());
        // The form is in the same state for all three calls, so the answer depends on the
        // argument: 0 and 91 give true, 404 gives false.
        EXPECT_TRUE(f->ativaConsultaSEFAZ(0));
        EXPECT_TRUE(f->ativaConsultaSEFAZ(91)) << "a null registry switch consults";
        EXPECT_FALSE(f->ativaConsultaSEFAZ(404));
    });
}

} // namespace
