// The order list's "&Gerar Romaneio" opens the installed loading dialog for a company that
// works with a loading order, with the list's orders under IN-list key 2.
#include "core/shared_routines.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include "tests/support/library_test.h"
#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>

using namespace korva;
using korva::test::LibraryTest;

// Seeds one company with two closed orders, lists them on the order list and clicks the loading
// button, then checks which dialog came up and what it was given. The dialog is modal, so it is
// examined from a handler queued before the click; the handler copies its findings into locals
// that are compared once the click has returned. The global form pointer has to follow the list's
// lifetime: set after creation, cleared before the list is destroyed.
TEST_F(LibraryTest, GerarRomaneioOpensTheLoadingDialogWithTheListsOrdersUnderKeyTwo)
{
    // Orders 31 and 32 differ only in their numbers and have one item each, so both must pass the
    // same filters. The values set here return in the later checks: company 1, alterar_pedidos 1
    // and the issue date 2024-05-15.
    admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA ALIMENTOS', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, filtro_digitacao_pedido, utiliza_ordem_carregamento, frete_padrao)
  VALUES (1, 'E', 1, 9);
INSERT INTO korva.config_korva (id_config, gerar_romaneio_pedido, ativa_log_auditoria) VALUES (1, 1, 0);
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia) VALUES (500, 'AGENTE', 'AGENTE'), (700, 'MERCADO SETE LTDA', 'SETE');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (1, 'AGENTE', 500);
INSERT INTO korva_fin.situacao_cliente (sequencial_situacao_cliente, descricao) VALUES (1, 'ATIVO') ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, sequencial_situacao_cliente)
  VALUES (7, 700, 'MERCADO SETE LTDA', 'SETE', 1);
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (1, 1, 'T', 1);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (1, 1, 'A VISTA');
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, 'VENDA');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (1, 'BOLETO', 'BO');
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto) VALUES (1, 'P1', 'PICANHA', 1);
INSERT INTO korva_rh.funcionario (codigo_funcionario, username, visualizar_pedidos, visualiza_pedidos_usuario,
                                  alterar_pedidos, permite_gerar_rom_tela_pedido)
  VALUES (1, 'KORVA_APP', 1, 0, 1, 1);
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              codigo_cliente, codigo_representante, sequencial_tabela_preco, sequencial_condicao_pagamento,
                              sequencial_categoria_pedido, id_especie_cobranca, usuario_digitacao, pedido_cliente,
                              sequencial_regiao_venda)
  VALUES (31, 31, 1, 'A', 1, '2024-05-15', 7, 1, 1, 1, 1, 1, 'KORVA_APP', 'S/N', 10),
         (32, 32, 1, 'A', 1, '2024-05-15', 7, 1, 1, 1, 1, 1, 'KORVA_APP', 'S/N', 10);
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa) VALUES (10, 'NORTE', 1);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida)
  VALUES (1, 31, 1, 1, 1, 'P'), (2, 32, 1, 1, 1, 'P');
)SQL");
    sync();
    ui::FormPtr<orders::TF_DigitacaoPedido> list(ui::Form::create<orders::TF_DigitacaoPedido>());
    orders::F_DigitacaoPedido = list.get();
    list->origem = "CA";
    // The company is picked by the key stored with the entry, not by its position. findData gives
    // -1 for an absent key, which would leave the combo with nothing selected.
    list->ComboEmpresa->setCurrentIndex(list->ComboEmpresa->findData(qint64(1)));
    list->ComboPeriodo->setCurrentIndex(6);
    // Both ends of the period fall on the seeded issue date, and the dialog is later expected to
    // carry this same day.
    list->Data->setDate(QDate(2024, 5, 15));
    list->DataFinal->setDate(QDate(2024, 5, 15));
    list->B_LocalizaClick();
    // Stops here if the search missed an order, since the checks on the dialog rest on both being
    // listed.
    ASSERT_EQ(list->MainTable->recordCount(), 2);

    QString aberto;
    QStringList listados;
    QString chave2;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        aberto = d->objectName();
        chave2 = hostScalar("SELECT count(*) FROM korva.clausula_in WHERE chave = 2");   // rows private to the session
        // The cast gives null for a dialog of another class; listados then stays empty and the
        // comparison after the click fails.
        auto* f = qobject_cast<manifests::adiciona_pedido::TF_AdicionaPedidoCore*>(d);
        if (f) {
            EXPECT_EQ(f->contexto().empresa, 1);
            EXPECT_EQ(f->contexto().alterarPedidos, 1);
            EXPECT_TRUE(f->contexto().somentePedidosDaLista);
            EXPECT_EQ(f->contexto().data, QDate(2024, 5, 15));
            // Rows are gathered in the dialog's own order, so the final comparison checks sequence
            // as well as content: 31, then 32.
            for (int r = 0; r < f->Q_Pedidos->recordCount(); ++r)
                listados << f->Q_Pedidos->valueAt(r, f->Q_Pedidos->fieldByName("SEQUENCIAL_PEDIDO").index()).toString();
        }
        return int(ui::mrCancel);
    });
    list->B_Carregamento->click();
    // If no dialog opened, the handler never ran and this name is still empty.
    EXPECT_EQ(aberto, "F_AdicionaPedidoRomaneioCarregamento");
    EXPECT_EQ(chave2, "2");
    EXPECT_EQ(listados, (QStringList{"31", "32"}));
    EXPECT_EQ(manifests::adiciona_pedido::F_AdicionaPedidoRomaneioCarregamento, nullptr) << "released after the showing";
    // Cleared while the list is still alive, because the local owner destroys the form at the end
    // of the test and the global would be left dangling.
    orders::F_DigitacaoPedido = nullptr;
}
