/*
 * Runs the real order list and detail forms against a seeded database with six orders. SetUp
 * installs the screens the forms call, inserts the data and then selects company 1 and the user. A
 * test calls openList, search and locate in that order, since the later helpers use the form and
 * the current row left by the earlier ones; abreDetalhe does all three itself. TearDown undoes
 * this from the forms down to the database. Derived fixtures extend the seed and rely on its fixed
 * keys.
 */
#pragma once
// Orders of two companies for the order list and detail tests: the test user KORVA_APP sees
// every order of a region-free user, orders of region 10 only, or those of its teams.
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "library/approvals_wiring.h"
#include "library/payments_wiring.h"
#include "library/reinvoice_wiring.h"
#include "tests/support/find_control.h"
#include "tests/support/order_detail_opening.h"
#include "tests/support/test_db.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <functional>
#include <set>

namespace korva::test {

// Derived fixtures change rows by key, among them order 101, product 1 and table 91, so
// renumbering the seed means following those keys through them as well.
class OrderFixture : public DbTest {
protected:
    void SetUp() override
    {
        // The base comes first because admin and database are used below.
        DbTest::SetUp();
        // The card and approval screens, as the library installs them at start-up.
        library::wirePayments();
        library::wireApprovals();
        library::wireReinvoice();
        // Rows go in under literal keys, which does not move the sequences; fixtures that let the
        // program create items push the item sequence to 1000 first. The UPDATE giving orders
        // table, condition, category and charge kind 91 reaches just the orders present at that
        // moment, so an order added later has to bring these four itself. Order 102 lies in region
        // 20 while the user is assigned to region 10, and order 103 belongs to team 1, whose
        // orders the user may see: these rows separate the visibility filters.
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA R', 'MS'), (2, 'KORVA E', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, filtro_digitacao_pedido, dias_maximo_entrega, tipo_dias_maximo_entrega,
                                  frete_padrao, utiliza_ordem_carregamento)
  VALUES (1, 'R', 2, 'U', 9, 0), (2, 'E', 3, 'C', 0, 1);
INSERT INTO korva.config_korva (id_config, gerar_romaneio_pedido, ativa_log_auditoria) VALUES (1, 1, 0);
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia) VALUES (500, 'AGENTE UM LTDA', 'AGENTE UM'),
  (700, 'MERCADO SETE LTDA', 'SETE'), (800, 'MERCADO OITO LTDA', 'OITO');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (1, 'AGENTE UM LTDA', 500);
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, uf)
  VALUES (7, 700, 'MERCADO SETE LTDA', 'SETE', '11.222.333/0001-81', 'MS'), (8, 800, 'MERCADO OITO LTDA', 'OITO', '99', 'EX');
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa) VALUES (10, 'NORTE', 1), (20, 'SUL', 1);
INSERT INTO korva_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, codigo_empresa)
  VALUES (1, 12, 'EQUIPE DOZE', 1), (2, 13, 'EQUIPE TREZE', 1);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) VALUES (1, 'P1', 'PICANHA', 1.5);
INSERT INTO korva_rh.funcionario (codigo_funcionario, username, id_entidade, visualizar_pedidos, visualiza_pedidos_usuario,
                                  alterar_pedidos, altera_pedido_aprovado, cancelar_pedido, permite_gerar_rom_tela_pedido)
  VALUES (1, 'KORVA_APP', 900, 1, 0, 1, 1, 1, 1);
-- 101 approved with two items; 102 cancelled, region 20, typed by another user; 103 of team 12;
-- 104 an export order; 105 with two invoices; 106 of company 2.
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              codigo_cliente, codigo_representante, sequencial_regiao_venda, id_equipe_venda,
                              usuario_digitacao, pedido_cliente)
  VALUES (101, 101, 1, 'A', 1, '2024-05-15', 7, 1, 10, NULL, 'KORVA_APP', 'S/N'),
         (102, 102, 1, 'C', 0, '2024-05-15', 7, 1, 20, NULL, 'OUTRO', 'S/N'),
         (103, 103, 1, 'A', 0, '2024-05-15', 8, 1, 10, 1, 'OUTRO', 'S/N'),
         (104, 104, 1, 'A', 0, '2024-05-15', 8, 1, 10, NULL, 'KORVA_APP', 'S/N'),
         (105, 105, 1, 'F', 1, '2024-05-14', 7, 1, 10, NULL, 'KORVA_APP', 'S/N'),
         (106, 106, 2, 'A', 0, '2024-05-15', 7, 1, 10, NULL, 'KORVA_APP', 'S/N');
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (1, 101, 1, 10, 2.5, 'P', 0), (2, 101, 1, 4, 10, 'U', 0), (3, 105, 1, 1, 100, 'P', 1);
-- Every order with the registries the list requires.
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (91, 91, 'TABELA', 1);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (91, 91, 'A VISTA');
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (91, 'VENDA');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (91, 'CARTEIRA', 'CA');
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 91, sequencial_condicao_pagamento = 91,
                            sequencial_categoria_pedido = 91, id_especie_cobranca = 91;
INSERT INTO korva_ven.container (id_container, codigo_empresa, sequencial_pedido) VALUES (1, 1, 104);
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, situacao, sequencial_pedido)
  VALUES (1, 1, 5001, 'I', 105), (2, 1, 5002, 'A', 105);
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username, visualiza_pedido_equipe) VALUES (1, 'KORVA_APP', 1);
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES ('KORVA_APP', 10);
-- what the header's save checks: addresses, regions, the clients' representative and its charge kind
INSERT INTO korva_fin.cidade (codigo, descricao, uf, codigo_municipio_ibge) VALUES (1, 'CAMPO GRANDE', 'MS', 5002704);
INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79000000', 1);
UPDATE korva_ven.entidade SET cep = '79000000';
UPDATE korva_fin.cliente SET cep = '79000000', sequencial_regiao_venda = 10;
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante) VALUES (7, 1), (8, 1);
INSERT INTO korva_fin.regiao_representante (codigo_representante, sequencial_regiao_venda) VALUES (1, 10), (1, 20);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca) VALUES (1, 91);
-- the commercial terms the save checks: the representative's table taking any condition, the
-- condition allowed for the clients' situation with one instalment, the category of the representative
UPDATE korva_ven.tabela_preco SET tipo_preco = 'UN' WHERE sequencial_tabela_preco = 91;
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco) VALUES (1, 91);
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (91, 1, 0);
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento) VALUES (1, 91);
UPDATE korva_ven.parametros SET filtro_categoria_pedido = 0;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante) VALUES (91, 1);
)SQL");
        // Company 1 is selected on `database`, not through admin. Order 106 is the one order
        // outside it.
        database->exec("SELECT korva.pkg_korva_set_empresa(1)");
        // The name has to match the username in funcionario, regiao_usuario and
        // equipe_venda_usuario and the usuario_digitacao of the user's own orders. With another
        // name those rows no longer belong to the current user.
        database->setParams({"USER NAME=KORVA_APP"});
    }
    void TearDown() override
    {
        // The globals are plain pointers and do not own their forms. They are cleared before
        // list.reset() destroys the form, so nothing reaches a deleted form through them.
        orders::F_DigitacaoPedidoDetalhe = nullptr;
        orders::F_DigitacaoPedido = nullptr;
        // The form goes while the database fixture is still up, because its MainTable belongs to
        // that database. The base TearDown comes last for the same reason.
        list.reset();
        library::unwirePayments();
        library::unwireApprovals();
        library::unwireReinvoice();
        DbTest::TearDown();
    }

    orders::TF_DigitacaoPedido& openList()
    {
        // The new form is built before reset destroys a previous one, so a second call starts with
        // a fresh list and drops the earlier search and current row.
        list.reset(ui::Form::create<orders::TF_DigitacaoPedido>());
        // The global is set by hand because the form is created here and not by the program's
        // start-up; it has to follow each new list.
        orders::F_DigitacaoPedido = list.get();
        list->origem = "CA";
        return *list;
    }
    // Searches a custom period (15/05/2024 by default) and returns the order numbers listed.
    std::multiset<int> search(const QString& from = "2024-05-14", const QString& to = "2024-05-15")
    {
        // Index 6 is a position in the combo, so an entry added before it would make this search
        // another period. The default range spans two days: order 105 is dated the 14th, the five
        // others the 15th.
        list->ComboPeriodo->setCurrentIndex(6);
        list->Data->setDate(QDate::fromString(from, Qt::ISODate));
        list->DataFinal->setDate(QDate::fromString(to, Qt::ISODate));
        list->B_LocalizaClick();
        return numbers();
    }
    // A multiset keeps repeats. Order 105 has two invoices, and if a join listed it twice the
    // result would hold 105 twice, which a plain set would hide.
    std::multiset<int> numbers()
    {
        std::multiset<int> r;
        db::Query& q = *list->MainTable;
        // The column is looked up once and the rows are then read by index, without stepping
        // through the query.
        const int col = q.fieldByName("NUMERO_PEDIDO").index();
        for (int i = 0; i < q.recordCount(); ++i)
            r.insert(q.valueAt(i, col).toInt());
        return r;
    }
    // Besides telling whether the number is listed, this makes its row the current one, which
    // field reads and the change action opens.
    bool locate(int numero) { return list->MainTable->locate("NUMERO_PEDIDO", {db::Value(numero)}); }
    // Opens the listed order of that number for a change; `f` runs on the detail while it shows,
    // then the detail is left without saving.
    void abreDetalhe(int numero, const std::function<void(orders::TF_DigitacaoPedidoDetalhe&)>& f)
    {
        openList();
        search();
        // A failed ASSERT leaves just this method: f does not run, but the calling test goes on.
        // It fails for an order that exists but is filtered out of the list or dated outside the
        // default search range.
        ASSERT_TRUE(locate(numero));
        alteraPedidoListado(*list, *dialogs, f);
    }
    // Product P1 sellable by agent 1 (its line), through table 91 (whose type keeps prices) at 2 to
    // 100, table price 3: what the item entry needs to take an item of it.
    void produtoVendidoPelaTabela()
    {
        admin(R"SQL(
INSERT INTO korva_ven.tipo_tabela (id_tipo_tabela, permitir_alterar_preco) VALUES (1, 0);
UPDATE korva_ven.tabela_preco SET id_tipo_tabela = 1;
INSERT INTO korva_ven.linha (sequencial_linha, descricao) VALUES (1, 'BOVINOS');
INSERT INTO korva_ven.linha_representante (codigo_representante, sequencial_linha) VALUES (1, 1);
INSERT INTO korva_mat.material (codigo_material, tipo_material) VALUES (1, 'P');
UPDATE korva_ven.produto SET sequencial_linha = 1, codigo_material = 1, codigo_unidade_medida = 'KG',
                             tipo_unidade_expedicao = 'P', forma_expedicao_padrao = 'L';
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto) VALUES (91, 1);
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, preco_minimo_tabela, preco_tabela,
                                            preco_minimo, preco_maximo)
  VALUES (91, 1, 2, 3, 2, 100);
)SQL");
    }

    // Reads the current row of the list, so search and usually locate come first.
    QString field(const char* name) { return list->MainTable->fieldByName(name).asString(); }

    // Owns the list form. It is empty until openList, and the helpers here that read the list do
    // not check for that.
    ui::FormPtr<orders::TF_DigitacaoPedido> list;
};

} // namespace korva::test
