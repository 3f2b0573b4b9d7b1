// The library installs the order list's services where the manifests look for them.
#include "library/library.h"
#include "manifests/order_entry_services.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "tests/support/library_test.h"
#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

using namespace korva;
using korva::test::LibraryTest;

// The services answer from the global orders::F_DigitacaoPedido, so the test moves from no open
// list to an open one by setting that pointer itself, then asks for the consultation of a single
// order.
TEST_F(LibraryTest, ManifestsReachTheOpenOrderListThroughTheInstalledServices)
{
    // Two orders with different freight modalities, 0 and 1, share manifest 4 while the company's
    // validation is switched on; this is what makes checkFreightModality(4) refuse below.
    admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'KORVA ALIMENTOS');
INSERT INTO korva_ven.parametros (codigo_empresa, validar_tipo_frete_romaneio) VALUES (1, 1);
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data) VALUES (4, 1, korva.sysdate());
INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, codigo_modalidade_frete)
  VALUES (1, 1, 4, 0), (2, 1, 4, 1);
)SQL");
    sync();
    const manifests::OrderEntryServices& services = manifests::orderEntry();
    // First that the function is installed, then what it answers. Without an open list it returns
    // false, and asking for a filter throws instead of returning an empty value.
    ASSERT_TRUE(services.available);
    EXPECT_FALSE(services.available());
    EXPECT_THROW(services.salesTeamFilter(), std::logic_error);

    ui::FormPtr<orders::TF_DigitacaoPedido> list(ui::Form::create<orders::TF_DigitacaoPedido>());
    // The global does not own the form; list does, so the pointer must be cleared before list goes
    // out of scope.
    orders::F_DigitacaoPedido = list.get();
    // With this field chosen the search text counts as the sales team: " 12 " comes back trimmed
    // as "12", and the region filter, which is not the chosen field, gives "0".
    list->ComboCampo->setCurrentIndex(5);
    list->Word_Search->setText(" 12 ");
    list->usuarioInclusaoRomaneio = QStringLiteral("ANA");
    EXPECT_TRUE(services.available());
    EXPECT_EQ(services.salesTeamFilter(), "12");
    EXPECT_EQ(services.salesRegionFilter(), "0");
    EXPECT_EQ(services.inclusionUser(), "ANA");
    EXPECT_FALSE(services.checkFreightModality(4)) << "two freight modalities on manifest 4";
    // The refusal also tells the user, with exactly one message.
    EXPECT_EQ(dialogs->shown.size(), 1u);

    // The consultation of one order needs no open list and leaves the open one in place.
    ASSERT_TRUE(services.consultOrder);
    // Sets up the user's employee row and gives the orders a number and the same issue date that
    // is passed to consultOrder below.
    admin("INSERT INTO korva_rh.funcionario (codigo_funcionario, username, visualizar_pedidos, visualiza_pedidos_usuario)"
          " VALUES (1, 'KORVA_APP', 1, 0);"
          "UPDATE korva_ven.pedido SET numero_pedido = sequencial_pedido, data_emissao = '2024-05-15'");
    // the registries the list joins
    admin(R"SQL(
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia) VALUES (500, 'AGENTE', 'AGENTE'), (700, 'MERCADO', 'MERCADO');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (1, 'AGENTE', 500);
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia) VALUES (7, 700, 'MERCADO', 'MERCADO');
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (1, 1, 'T', 1);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (1, 1, 'A VISTA');
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, 'VENDA');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (1, 'BOLETO', 'BO');
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa) VALUES (10, 'NORTE', 1);
UPDATE korva_ven.pedido SET codigo_cliente = 7, codigo_representante = 1, sequencial_tabela_preco = 1,
       sequencial_condicao_pagamento = 1, sequencial_categoria_pedido = 1, id_especie_cobranca = 1,
       sequencial_regiao_venda = 10;
)SQL");
    QString shown;
    // Stands in for the user at the modal dialog, so it has to be queued before consultOrder is
    // called. It notes which form was shown and cancels it.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        shown = d->objectName();
        return int(ui::mrCancel);
    });
    EXPECT_TRUE(services.consultOrder({1, 2, 0, QDateTime(QDate(2024, 5, 15), QTime(0, 0))}));
    EXPECT_EQ(shown, "F_DigitacaoPedidoDetalhe");
    // The consultation works with a list of its own, so the global must point to the user's list
    // again afterwards.
    EXPECT_EQ(orders::F_DigitacaoPedido, list.get());
    orders::F_DigitacaoPedido = nullptr;
}

TEST_F(LibraryTest, ShutDownRemovesTheOrderEntryServices)
{
    // The services are in place before any hand-over, as no sync() has run here.
    ASSERT_TRUE(manifests::orderEntry().available);
    library::libExit();
    // After the shut-down the members are empty again, so manifests can test one before calling it
    // and do not reach into a library that has shut down.
    EXPECT_FALSE(manifests::orderEntry().available);
    EXPECT_FALSE(manifests::orderEntry().checkFreightModality);
}
