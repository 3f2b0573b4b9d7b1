// The delivery, freight and optional header fields' rules without widgets, against the
// database: the date box, the place boxes and labels, the freight modality and its charge,
// the client's order number of a re-invoiced order, the section, port, remittance customer,
// return note and what the client query decides about the section line.
#include "tests/orders/pedido_cabecalho_fixture.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "orders/detalhe/pedido_credito_sql.h"
#include "orders/detalhe/pedido_entrega_rules.h"
#include "orders/detalhe/pedido_entrega_sql.h"
#include "orders/detalhe/pedido_opcionais_rules.h"
#include <set>

using namespace korva;
using namespace korva::orders::detalhe;

namespace {

// Calls the delivery, freight and optional-field rules directly on an order row and checks both
// what they return and what they leave in the row's fields. A test loads an order through
// pedido(), sets fields as a user would leave them, calls the rule and compares. Where the
// fixture's rows are not enough, the test first inserts its own through admin. Table-driven tests
// that change the order load a fresh row for each case, except the date test, which reuses one row
// and sets its origin each time. The client's order number is read back from the database, since
// that rule writes there.
class EntregaRules : public test::HeaderFixture {
protected:
    QString texto(db::Query& q, const char* c) { return q.fieldByName(c).asString(); }
    // The order in edit state with the descriptions the optional fields fill.
    std::unique_ptr<db::Query> pedido(int sequencial)
    {
        // The left joins keep the order in the result when it has no price table, section or port.
        // The three CAST(NULL ...) columns are empty typed fields, which give the remittance
        // customer and return note rules a place to put their texts.
        auto q = std::make_unique<db::Query>();
        q->setSql({"SELECT P.*, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO, SEC.DESCRICAO DESCRICAO_SECAO_COMERCIAL,",
                   "       PORTO.DESCRICAO DESCRICAO_PORTO, CAST(NULL AS VARCHAR) RAZAO_CLIENTE_REMESSA,",
                   "       CAST(NULL AS NUMERIC) NRO_NOTA_DEV, CAST(NULL AS VARCHAR) DESC_ENTRADA_DEV",
                   "  FROM KORVA_VEN.PEDIDO P",
                   "  LEFT JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO",
                   "  LEFT JOIN KORVA_VEN.SECAO_COMERCIAL SEC ON SEC.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL",
                   "  LEFT JOIN KORVA_VEN.PORTO PORTO ON PORTO.SEQUENCIAL_PORTO = P.SEQUENCIAL_PORTO",
                   " WHERE P.SEQUENCIAL_PEDIDO = :S"});
        q->paramByName("S").setAsInteger(sequencial);
        q->open();
        // The row is handed over in edit state and not posted here, so tests can assign fields and
        // the rules can write their results into the same row.
        q->edit();
        return q;
    }
};

TEST_F(EntregaRules, FreightModalityAndChargeDecideTheBoxAndTheValue)
{
    // The first three fields and valor are the order before the calls, the others what must be
    // true afterwards. An empty optional means the rule gives no verdict, so the form has nothing
    // to change.
    struct Case {
        int modalidade, cobrar, fechado;
        double valor;
        std::optional<bool> caixa;        // the charge box enabled
        int cobrarDepois;
        std::optional<bool> valorEditavel;
        double valorDepois;
    } cases[] = {
        {0, 1, 0, 50, true, 1, true, 50},
        {3, 1, 0, 50, true, 1, true, 50},
        {3, 0, 0, 50, true, 0, false, 0},               // not charged: a typed value goes back to 0
        {1, 1, 0, 50, false, 0, false, 0},              // modality 1 unticks the charge and zeroes the value
        {2, 1, 0, 50, false, 0, false, 0},
        {4, 0, 0, 0, false, 0, false, 0},
        {0, 1, 1, 50, std::nullopt, 1, std::nullopt, 50},   // a closed order's boxes stay as they are
    };
    // The modality rule runs first and the charge rule gets the row it leaves. With modality 1,
    // charge 1 and value 50 both return false, and charge and value end at 0. With modality 3,
    // charge 0 and value 50 the box is enabled, but the value is not editable and ends at 0.
    for (const Case& c : cases) {
        auto row = pedido(101);
        row->fieldByName("CODIGO_MODALIDADE_FRETE").setAsInteger(c.modalidade);
        row->fieldByName("COBRAR_FRETE_VENDA").setAsInteger(c.cobrar);
        row->fieldByName("FECHADO").setAsInteger(c.fechado);
        row->fieldByName("VALOR_FRETE").setAsFloat(c.valor);
        // Goes into each expectation's output, because a failure inside the loop would not show
        // which case it belongs to.
        const std::string what = "modality " + std::to_string(c.modalidade) + " charge " + std::to_string(c.cobrar);
        EXPECT_EQ(modalidadeFreteEscolhida(*row), c.caixa) << what;
        EXPECT_EQ(cobrancaFreteAlterada(*row), c.valorEditavel) << what;
        EXPECT_EQ(row->fieldByName("COBRAR_FRETE_VENDA").asInteger(), c.cobrarDepois) << what;
        EXPECT_DOUBLE_EQ(row->fieldByName("VALOR_FRETE").asFloat(), c.valorDepois) << what;
    }
}

TEST_F(EntregaRules, TheDateBoxClearsTheDateAndADerivedOrdersChangeIsSavedAtOnce)
{
    auto row = pedido(101);
    // A valid date with a null QTime becomes midnight in Qt, so the field holds just the day.
    row->fieldByName("DATA_ENTREGA").setAsDateTime(QDateTime(QDate(2024, 5, 20), QTime()));
    EXPECT_TRUE(habilitaDataEntrega(*row, true));
    EXPECT_FALSE(row->fieldByName("DATA_ENTREGA").isNull());
    EXPECT_FALSE(habilitaDataEntrega(*row, false));
    EXPECT_TRUE(row->fieldByName("DATA_ENTREGA").isNull()) << "an unchecked date is cleared";

    // The first case is the only one that saves: derived, not closing, date changed. Each of the
    // other three turns exactly one of those conditions around, so a rule that dropped one of them
    // would fail on its case.
    struct Case { bool derivado, fechar, alterado, grava; } cases[] = {
        {true, false, true, true}, {false, false, true, false}, {true, true, true, false}, {true, false, false, false}};
    for (const Case& c : cases) {
        // The origin is set or emptied for each case because they share one row; without the empty
        // value a derived case would leak into the next one.
        row->fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").setValue(c.derivado ? db::Value(90) : db::Value());
        EXPECT_EQ(gravaDataPedidoDerivado(*row, c.fechar, c.alterado), c.grava) << c.derivado << c.fechar << c.alterado;
    }
}

TEST_F(EntregaRules, PlaceBoxesAndTheLabelsOfThePlaceShown)
{
    // Both places belong to client 7. 901 comes without a postal code, to show that the label is
    // then empty and not a bare "Cep: ".
    admin(R"SQL(
INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, cep, uf)
  VALUES (900, 7, 'RUA B', '9', 'CENTRO', 'DOURADOS', '79800', 'MS'), (901, 7, 'RUA C', '1', 'JARDIM', 'MARACAJU', NULL, 'MS');
)SQL");
    auto row = pedido(101);
    // The key is set beforehand to show that choosing another place keeps one already on the
    // order.
    row->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").setAsInteger(901);
    // The second argument chooses another place over the main address, the third says the order is
    // only consulted. Only the ticked box is enabled, so the user switches by unticking it.
    const CaixasLocal outro = escolheLocal(*row, true, false);
    EXPECT_TRUE(outro.outro && outro.outroHabilitada && outro.listaHabilitada && outro.buscaHabilitada);
    EXPECT_FALSE(outro.principal || outro.principalHabilitada);
    EXPECT_EQ(outro.localEntrega, 1);
    EXPECT_EQ(row->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").asInteger(), 901);

    db::Query locais;
    locais.setSql(orders::detalhe::sql::localEntrega());
    locais.paramByName("CODIGO_CLIENTE").setAsInteger(7);
    // With key 0 and LOCAL_ENTREGA 1 the query gives the client's places and not a single one:
    // both 900 and 901 are found in this result below.
    locais.paramByName("SEQUENCIAL_LOCAL_ENTREGA").setAsInteger(0);
    locais.paramByName("LOCAL_ENTREGA").setAsInteger(1);
    locais.open();
    EXPECT_EQ(rotulosLocal(locais, db::Value(901)), (RotulosLocal{"Bairro: JARDIM", "Cidade: MARACAJU", "", "UF: MS"}))
        << "the labels of the place shown, not of the first row; an empty postal code shows nothing";
    EXPECT_EQ(rotulosLocal(locais, db::Value(900)), (RotulosLocal{"Bairro: CENTRO", "Cidade: DOURADOS", "Cep: 79800", "UF: MS"}));
    EXPECT_EQ(rotulosLocal(locais, db::Value()), RotulosLocal{});
    EXPECT_EQ(rotulosLocal(locais, db::Value(5)), RotulosLocal{}) << "a key that matches no row leaves them empty";

    // The same row still holds 901 here, so the null key checked afterwards can only come from
    // this call.
    const CaixasLocal principal = escolheLocal(*row, false, false);
    EXPECT_TRUE(principal.principal && principal.principalHabilitada);
    EXPECT_FALSE(principal.outro || principal.outroHabilitada || principal.listaHabilitada || principal.buscaHabilitada);
    EXPECT_EQ(principal.localEntrega, 0);
    EXPECT_TRUE(row->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").isNull()) << "the main address takes the place off the order";
    // Consultation wins over the choice: another place is chosen, yet its box, the list and the
    // search all stay disabled.
    const CaixasLocal consulta = escolheLocal(*row, true, true);
    EXPECT_FALSE(consulta.outroHabilitada || consulta.listaHabilitada || consulta.buscaHabilitada);

    // The order still has its client, so the check passes silently. Only after the client is
    // cleared does it refuse by throwing.
    EXPECT_NO_THROW(confereClienteLocal(*row));
    row->fieldByName("CODIGO_CLIENTE").clear();
    // Caught by hand and not with EXPECT_THROW, because the whole refusal is compared: text,
    // title, kind, buttons and the names of the controls. ADD_FAILURE covers the path on which
    // nothing is thrown.
    try {
        confereClienteLocal(*row);
        ADD_FAILURE() << "a place search without a client";
    } catch (const PedidoRecusado& r) {
        EXPECT_EQ(r.recusa, (PedidoRecusa{"É necessário informar o Cliente!", "Atenção", ui::MsgKind::Warning, {ui::Ok},
                                         {"DBEdit4", "Panel_AgenteCliente"}}));
    }
}

// The client's order number on exit: written at once only for an order generated from
// another order without an authorised outgoing invoice, as the text typed.
TEST_F(EntregaRules, TheClientsOrderNumberOnExit)
{
    // All three orders come from order 101. 202 is the telling one: a check of the situation alone
    // would accept document 62, and a check of the outgoing type alone would accept 63. 203 has no
    // invoice at all.
    admin(R"SQL(
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, codigo_cliente, pedido_cliente,
                              sequencial_pedido_origem)
  VALUES (201, 201, 1, 'A', 7, 'VELHO', 101), (202, 202, 1, 'A', 7, 'VELHO', 101), (203, 203, 1, 'A', 7, 'VELHO', 101);
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, situacao, sequencial_pedido)
  VALUES (61, 1, 'I', 201), (62, 1, 'I', 202), (63, 1, 'I', 202);
-- 201's invoice authorised; 202's only an inbound document authorised and an outgoing one denied
INSERT INTO korva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, tipo_documento, situacao)
  VALUES (1, 61, 1, 'A'), (2, 62, 0, 'A'), (3, 63, 1, 'D');
)SQL");
    struct Case {
        const char* what;
        int pedido;
        const char* digitado;   // null: the field emptied
        bool consulta, grava;
    } cases[] = {
        {"ordinary", 101, "123", false, false},
        {"authorised", 201, "123", false, false},
        {"re-invoiced, invoice not authorised", 202, "00123", false, true},
        {"re-invoiced without invoice", 203, "S/N", false, true},
        {"emptied", 203, nullptr, false, false},
        {"consultation", 203, "456", true, false},
    };
    for (const Case& c : cases) {
        // Order 203 serves three cases and one of them writes, so the stored text is put back
        // before each case. It must happen before the row is loaded, or the row would carry the
        // earlier text.
        admin(QString("UPDATE korva_ven.pedido SET pedido_cliente = 'VELHO' WHERE sequencial_pedido = %1").arg(c.pedido));
        auto row = pedido(c.pedido);
        row->fieldByName("PEDIDO_CLIENTE").setValue(c.digitado ? db::Value(QString(c.digitado)) : db::Value());
        // 101 fails the condition because it has no origin, 201 because its outgoing invoice is
        // authorised. The condition holds for 203 even when emptied or only consulted; those cases
        // are stopped by the writing rule itself.
        EXPECT_EQ(pedidoOrigemSemNotaAutorizada(*row), c.pedido != 101 && c.pedido != 201) << c.what;
        EXPECT_EQ(gravaPedidoClienteNaSaida(*row, c.consulta), c.grava) << c.what;
        // Read from the database, because the row in memory holds the typed text whether or not it
        // was written. "00123" must come back with its zeros, so it may not pass through a number.
        EXPECT_EQ(scalar(QString("SELECT pedido_cliente FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(c.pedido)),
                  c.grava ? QString(c.digitado) : QString("VELHO"))
            << c.what << ": the text as typed, zeros kept";
    }
}

TEST_F(EntregaRules, SectionFixesThePriceTableAndThePortItsDescription)
{
    // The table's key 31 and its number 30 differ on purpose, so the test can tell the stored key
    // from the number shown. Section 5 exists but is not linked to client 7.
    admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (31, 30, 'ATACADO', 1);
INSERT INTO korva_ven.secao_comercial (id_secao_comercial, descricao) VALUES (4, 'ACOUGUE'), (5, 'PADARIA');
INSERT INTO korva_ven.secao_comercial_cliente (id_secao_comercial, codigo_cliente, sequencial_tabela_preco) VALUES (4, 7, 31);
INSERT INTO korva_ven.porto (sequencial_porto, descricao, uf) VALUES (3, 'SANTOS', 'SP');
)SQL");
    auto row = pedido(101);
    row->fieldByName("ID_SECAO_COMERCIAL").setAsInteger(4);
    EXPECT_FALSE(saidaSecao(*row, false)) << "an unchanged record checks nothing";
    EXPECT_TRUE(saidaSecao(*row, true));
    EXPECT_EQ(texto(*row, "DESCRICAO_SECAO_COMERCIAL"), "ACOUGUE");
    EXPECT_EQ(texto(*row, "NUMERO_TABELA"), "30");
    EXPECT_EQ(texto(*row, "DESCRICAO_TABELA_PRECO"), "ATACADO");
    EXPECT_EQ(texto(*row, "SEQUENCIAL_TABELA_PRECO"), "31") << "the table the order stores";
    // The section's existence is not enough: it must be linked to the order's client. After the
    // refusal the row still shows the description filled in for section 4.
    row->fieldByName("ID_SECAO_COMERCIAL").setAsInteger(5);   // not the client's
    EXPECT_FALSE(saidaSecao(*row, true));
    EXPECT_EQ(texto(*row, "DESCRICAO_SECAO_COMERCIAL"), "ACOUGUE") << "an unknown section changes nothing";

    // The three port steps share one row on purpose. SANTOS from the first must survive the
    // emptied key and be wiped by the unknown key 99, which shows that empty and not found are
    // treated differently.
    row->fieldByName("SEQUENCIAL_PORTO").setAsInteger(3);
    saidaPorto(*row);
    EXPECT_EQ(texto(*row, "DESCRICAO_PORTO"), "SANTOS");
    row->fieldByName("SEQUENCIAL_PORTO").clear();
    saidaPorto(*row);
    EXPECT_EQ(texto(*row, "DESCRICAO_PORTO"), "SANTOS") << "an emptied port keeps its former text";
    row->fieldByName("SEQUENCIAL_PORTO").setAsInteger(99);
    saidaPorto(*row);
    EXPECT_TRUE(row->fieldByName("DESCRICAO_PORTO").isNull()) << "an unknown port empties it";
}

TEST_F(EntregaRules, RemittanceCustomerOfTheRepresentative)
{
    // Each customer stands for one kind of link: 71 is linked to representative 1, 72 to
    // representative 2, and 73 was linked to 1 but the link carries an exclusion date.
    admin(R"SQL(
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cpf_cnpj) VALUES (710, 'REMESSA LTDA', 'REMESSA', '44'),
  (720, 'OUTRO LTDA', 'OUTRO', '55'), (730, 'SAIU LTDA', 'SAIU', '66');
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social) VALUES (71, 710, 'REMESSA LTDA'),
  (72, 720, 'OUTRO LTDA'), (73, 730, 'SAIU LTDA');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (2, 'AGENTE DOIS', 500);
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante, data_exclusao, usuario_exclusao)
  VALUES (71, 1, NULL, NULL), (72, 2, NULL, NULL), (73, 1, '2024-01-01', 'ANA');
)SQL");
    struct Case { const char* what; std::optional<int> codigo; ClienteRemessa resultado; const char* razao; } cases[] = {
        {"linked", 71, ClienteRemessa::Encontrado, "REMESSA LTDA"},
        {"another representative's", 72, ClienteRemessa::NaoEncontrado, ""},
        {"a removed link", 73, ClienteRemessa::NaoEncontrado, ""},
        {"empty", std::nullopt, ClienteRemessa::Vazio, "ANTES"},
    };
    for (const Case& c : cases) {
        auto row = pedido(101);
        // A former name is placed in the row so the outcome shows: a hit replaces it, a miss
        // empties it, and an empty code leaves "ANTES" untouched.
        row->fieldByName("RAZAO_CLIENTE_REMESSA").setAsString("ANTES");
        row->fieldByName("CODIGO_CLIENTE_REMESSA").setValue(c.codigo ? db::Value(*c.codigo) : db::Value());
        EXPECT_EQ(saidaClienteRemessa(*row), c.resultado) << c.what;
        EXPECT_EQ(texto(*row, "RAZAO_CLIENTE_REMESSA"), c.razao) << c.what;
        // Only the misses are checked for a cleared code. The empty case starts without one and
        // would prove nothing.
        if (c.resultado == ClienteRemessa::NaoEncontrado) {
            EXPECT_TRUE(row->fieldByName("CODIGO_CLIENTE_REMESSA").isNull()) << c.what;
        }
    }
    EXPECT_EQ(mensagemClienteRemessaNaoEncontrado(), "Cliente não Encontrado");

    // The search returns the client's own code (what the exit looks up), of the representative's current links.
    auto q = orders::detalhe::sql::abre(orders::detalhe::sql::pesquisaClientesRemessa(db::Value(1)));
    ASSERT_EQ(q->recordCount(), 2);   // clients 7 and 71
    // A set, so the check depends on which clients are found and not on the order the search
    // returns them in.
    std::set<QString> codigos;
    for (q->first(); !q->eof(); q->next())
        codigos.insert(q->fieldByName("Código").asString());
    EXPECT_EQ(codigos, (std::set<QString>{"7", "71"}));
    EXPECT_EQ(orders::detalhe::sql::abre(orders::detalhe::sql::pesquisaClientesRemessa(db::Value()))->recordCount(), 4)
        << "without a representative every linked client, once";
}

TEST_F(EntregaRules, ReturnNoteMustBeAnOpenReturnOfTheClient)
{
    // Note 11 is the valid one and the others depart from it in one respect that counts: 12 is
    // closed, 13 has another category, 14 another client, 15 no situation, 16 another company. 16
    // is used only by the search at the end.
    admin(R"SQL(
INSERT INTO korva_mat.categoria_nota_entrada (id_categoria_nota_entrada, descricao, solicitar_boletim_ocorrencia)
  VALUES (1, 'DEVOLUCAO', 1), (2, 'COMPRA', 0);
INSERT INTO korva_mat.nota_entrada (sequencial_nota_entrada, especie, serie, nota_entrada, data_entrada, codigo_cliente,
                                    codigo_empresa, situacao, id_categoria_nota_entrada)
  VALUES (11, 'NFE', '1', 4455, '2024-05-10', 7, 1, 'A', 1), (12, 'NFE', '1', 4456, '2024-05-11', 7, 1, 'F', 1),
         (13, 'NFE', '2', 4457, '2024-05-12', 7, 1, 'A', 2), (14, 'NFE', '1', 4458, '2024-05-13', 8, 1, 'A', 1),
         (15, 'NFE', '3', 4459, '2024-05-14', 7, 1, NULL, 1), (16, 'NFE', '1', 4460, '2024-05-15', 7, 2, 'A', 1);
)SQL");
    const PedidoRecusa recusa{"Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! "
                              "Por favor Verifique!",
                              "Erro", ui::MsgKind::Error, {ui::Ok}, {}};
    struct Case { const char* what; int nota; bool aceita; const char* descricao; } cases[] = {
        {"open return of the client", 11, true, "Nota: 4455 Série: 1"},
        {"no situation yet", 15, true, "Nota: 4459 Série: 3"},
        {"closed", 12, false, ""},
        {"another category", 13, false, ""},
        {"another client's", 14, false, ""},
    };
    for (const Case& c : cases) {
        auto row = pedido(101);
        row->fieldByName("NOTA_DEVOLUCAO").setAsInteger(c.nota);
        if (c.aceita) {
            EXPECT_TRUE(saidaNotaDevolucao(*row)) << c.what;
            EXPECT_EQ(texto(*row, "DESC_ENTRADA_DEV"), c.descricao) << c.what;
            // The number is cut out of the expected description: "Nota: " is six characters long,
            // so mid(6, 4) of "Nota: 4455 Série: 1" gives "4455". This holds only for notes of
            // four digits.
            EXPECT_EQ(texto(*row, "NRO_NOTA_DEV"), QString(c.descricao).mid(6, 4)) << c.what;
            continue;
        }
        try {
            saidaNotaDevolucao(*row);
            ADD_FAILURE() << c.what;
        } catch (const PedidoRecusado& r) {
            EXPECT_EQ(r.recusa, recusa) << c.what;
            // Unlike the remittance customer's code, a refused note key is not cleared, so the
            // user still sees what was typed.
            EXPECT_EQ(row->fieldByName("NOTA_DEVOLUCAO").asInteger(), c.nota) << "the key stays";
        }
    }
    auto row = pedido(101);
    // Zero counts as no note: the rule returns false without throwing, although no note 0 exists.
    row->fieldByName("NOTA_DEVOLUCAO").setAsInteger(0);
    EXPECT_FALSE(saidaNotaDevolucao(*row)) << "no note, no check";

    // The search: the company's open returns, newest entry first.
    auto q = orders::detalhe::sql::abre(orders::detalhe::sql::pesquisaNotasDevolucao(db::Value(1)));
    std::vector<QString> chaves;
    for (q->first(); !q->eof(); q->next())
        chaves.push_back(q->fieldByName("Chave").asString());
    EXPECT_EQ(chaves, (std::vector<QString>{"15", "14", "11"}));
}

TEST_F(EntregaRules, TheClientQueryDecidesTheSectionLineAndTheTableLock)
{
    // The link to section 4 names no price table, so the lock expected below follows from having
    // sections and not from a table already given.
    admin(R"SQL(
INSERT INTO korva_ven.secao_comercial (id_secao_comercial, descricao) VALUES (4, 'ACOUGUE');
INSERT INTO korva_ven.secao_comercial_cliente (id_secao_comercial, codigo_cliente) VALUES (4, 7);
UPDATE korva_fin.cliente SET exige_inf_pedido_compra_xml = 1 WHERE codigo_cliente = 7;
)SQL");
    // Opens the client query by entity code, not client code: 700 leads to client 7, and 999
    // stands for an entity without a client.
    auto cliente = [&](int entidade) {
        auto q = std::make_unique<db::Query>();
        q->setSql(orders::detalhe::sql::clientePedido());
        q->paramByName("CODIGO_ENTIDADE").setAsInteger(entidade);
        q->paramByName("CODIGO_EMPRESA").setAsInteger(1);
        q->open();
        return q;
    };
    struct Case {
        const char* what;
        int entidade;
        db::DataSetState estado;
        // An empty optional tells the form to leave things alone. A new order decides both the
        // section line and the table lock, a changed order only the line, a consultation neither.
        std::optional<bool> secao, travada;
        int exige;
    } cases[] = {
        {"new order, client with sections", 700, db::DataSetState::Insert, true, true, 1},
        {"changed order, client with sections", 700, db::DataSetState::Edit, true, std::nullopt, 1},
        {"consultation", 700, db::DataSetState::Browse, std::nullopt, std::nullopt, 1},
        {"new order, unknown client", 999, db::DataSetState::Insert, false, false, 0},
    };
    for (const Case& c : cases) {
        auto q = cliente(c.entidade);
        // The order's state is passed separately because the query holds the client, not the
        // order. The purchase order flag is taken from the client in all three states, and is 0
        // when no client is found.
        const ClienteAberto a = clienteAberto(c.estado, *q);
        EXPECT_EQ(a.secaoVisivel, c.secao) << c.what;
        EXPECT_EQ(a.tabelaTravada, c.travada) << c.what;
        EXPECT_EQ(a.exigeInfPedidoCompraXml, c.exige) << c.what;
    }
}

} // namespace
