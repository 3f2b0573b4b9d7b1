// The order list's "&Gerar Romaneio" opens the add-order dialog of the company: without a
// loading order "Adiciona Pedido ao Romaneio", which offers only the orders the list shows
// (its grid filter included), whatever their issue date, until the delivery-date filter is
// applied.
#include "library/loading_dialogs_wiring.h"
#include "library/order_entry_wiring.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio.h"
#include "platform/ui/data_grid.h"
#include "tests/orders/order_fixture.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QToolButton>

using namespace korva;

namespace {

class GerarRomaneio : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (1, 1, 'T', 1);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (1, 1, 'A VISTA');
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa) VALUES (1, 'VENDA', 1);
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              codigo_cliente, codigo_representante, sequencial_regiao_venda, usuario_digitacao, pedido_cliente)
  VALUES (110, 110, 1, 'A', 1, '2024-05-14', 7, 1, 10, 'KORVA_APP', 'S/N'),
         (111, 111, 1, 'A', 1, '2024-05-15', 8, 1, 10, 'KORVA_APP', 'S/N');
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (10, 110, 1, 5, 2, 'P', 0), (11, 111, 1, 5, 2, 'P', 0);
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 1, sequencial_condicao_pagamento = 1,
                            sequencial_categoria_pedido = 1, id_especie_cobranca = 91, data_entrega = '2024-05-20';
)SQL");
        library::wireOrderEntryServices();
        library::wireLoadingDialogs();
    }
    void TearDown() override
    {
        library::unwireLoadingDialogs();
        library::unwireOrderEntryServices();
        OrderFixture::TearDown();
    }
    void filter(const char* field, const QString& text)
    {
        auto* box = test::control<QLineEdit>(list.get(), QString("Filtro_") + field);
        box->setText(text);
        emit box->returnPressed();
    }
    static QList<int> pedidos(QDialog* d)
    {
        QList<int> r;
        db::Query* q = test::control<db::Query>(d, "Q_Pedidos");
        for (int i = 0; i < q->recordCount(); ++i)
            r << q->valueAt(i, q->fieldByName("SEQUENCIAL_PEDIDO").index()).toInt();
        return r;
    }
};

TEST_F(GerarRomaneio, OfereceSoOsPedidosDaListaAteOFiltroDeEntrega)
{
    openList();
    list->show();
    search();
    filter("CODIGO_CLIENTE", "7");   // the list shows 101, 102, 105 and 110; 111 only without the filter
    QList<int> daLista, comFiltroDeEntrega;
    bool meusHabilitado = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        daLista = pedidos(d);
        meusHabilitado = test::control<QCheckBox>(d, "chkMeusPedidos")->isEnabled();
        test::control<QCheckBox>(d, "CHK_FiltroData")->click();
        test::control<QDateEdit>(d, "EDT_DataInicial")->setDate(QDate(2024, 5, 20));
        test::control<QDateEdit>(d, "EDT_DataFinal")->setDate(QDate(2024, 5, 20));
        test::control<QToolButton>(d, "B_Filtrar")->click();
        comFiltroDeEntrega = pedidos(d);
        return int(ui::mrCancel);
    });
    list->B_Carregamento->click();
    ASSERT_EQ(dialogs->modalForms, std::vector<QString>{"F_AdicionaPedidoRomaneio"});
    EXPECT_TRUE(meusHabilitado);
    // 102 is cancelled; 105 is invoiced but on no manifest, closed and with items
    EXPECT_EQ(daLista, (QList<int>{101, 105, 110}));
    // the delivery-date text drops the list's restriction (and applies the search's period)
    EXPECT_EQ(comFiltroDeEntrega, (QList<int>{101, 105, 110, 111}));
    EXPECT_TRUE(dialogs->shown.empty());

    // A company that works with a loading order gets the loading dialog.
    admin("UPDATE korva_ven.parametros SET utiliza_ordem_carregamento = 1 WHERE codigo_empresa = 1");
    list->reloadCompany();
    dialogs->modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
    list->B_Carregamento->click();
    EXPECT_EQ(dialogs->modalForms.back(), "F_AdicionaPedidoRomaneioCarregamento");
}

} // namespace
