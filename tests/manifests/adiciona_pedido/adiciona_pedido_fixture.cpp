/*
 * Seeds a small company and drives the loading dialog over it, so that a test can state its
 * orders, act through the real controls and compare the result. SetUp writes the master data and
 * fills the context, the order, manifest and overdue-title helpers add rows, and abre() then
 * builds the dialog from that context. Selection and listing helpers work on the rows the grids
 * have loaded, while posicoes() reads the database itself. Context changes belong before abre(),
 * and a picker script before the click that opens the picker.
 */
#include "tests/manifests/adiciona_pedido/adiciona_pedido_fixture.h"
#include "core/framework/NumEdit.h"
#include "manifests/adiciona_pedido/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include <QItemSelectionModel>
#include <QToolButton>

namespace korva::test {

using namespace manifests::adiciona_pedido;

void CarregamentoTest::SetUp()
{
    DbTest::SetUp();
    // The day comes from the database's own clock because the orders are dated with the same
    // function; the client's date could differ.
    hoje = QDate::fromString(adminScalar("SELECT CAST(korva.sysdate() AS date)"), Qt::ISODate);
    // The user belongs to team 12 and region 10 only, which leaves team 13 and region 20 for
    // orders outside his own. Customer 9 and representative 2 share entity 900, which with
    // composition 'R' makes the Marchant case. Categories 2 and 3 share cost object 5 and category
    // 1 has none. The overdue check and the right to alter an integrated manifest start at 0, for
    // tests to switch on.
    admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA ALIMENTOS', 'MS'), (2, 'OUTRA', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, frete_padrao, utiliza_ordem_carregamento, valida_cliente_dev_romaneio)
  VALUES (1, 9, 1, 0), (2, 9, 1, 0);
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, endereco, numero, bairro, cep)
  VALUES (500, 'AGENTE UM LTDA', 'AGENTE', 'RUA A', '1', 'CENTRO', '79000-000'),
         (700, 'MERCADO SETE LTDA', 'SETE', 'RUA SETE', '7', 'VILA', '79000-000'),
         (800, 'MERCADO OITO LTDA', 'OITO', 'RUA OITO', '8', 'BAIRRO', NULL),
         (900, 'ACOUGUE NOVE LTDA', 'NOVE', 'RUA NOVE', '9', 'CENTRO', NULL);
INSERT INTO korva_fin.cidade (codigo, descricao, uf) VALUES (1, 'CAMPO GRANDE', 'MS');
INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79000-000', 1);
INSERT INTO korva_fin.tipo_comissao (id_tipo_comissao, descricao, composicao) VALUES (1, 'PADRAO', 'S'), (2, 'REPASSE', 'R');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade, id_tipo_comissao)
  VALUES (1, 'AGENTE UM LTDA', 500, 1), (2, 'ACOUGUE NOVE LTDA', 900, 2);
INSERT INTO korva_fin.situacao_cliente (sequencial_situacao_cliente, descricao) VALUES (1, 'ATIVO')
  ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, sequencial_situacao_cliente)
  VALUES (7, 700, 'MERCADO SETE LTDA', 'SETE', 1), (8, 800, 'MERCADO OITO LTDA', 'OITO', 1),
         (9, 900, 'ACOUGUE NOVE LTDA', 'NOVE', 1);
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa)
  VALUES (1, 1, 'TABELA', 1);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (1, 1, 'A VISTA');
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, codigo_objeto_custo)
  VALUES (1, 'VENDA', NULL), (2, 'VENDA FILIAL', 5), (3, 'VENDA FILIAL 2', 5);
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (1, 'BOLETO', 'BO');
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa) VALUES (10, 'NORTE', 1), (20, 'SUL', 1);
INSERT INTO korva_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, codigo_empresa)
  VALUES (1, '12', 'EQUIPE DOZE', 1), (2, '13', 'EQUIPE TREZE', 1);
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username, visualiza_pedido_equipe) VALUES (1, 'KORVA_APP', 1);
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES ('KORVA_APP', 10);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida, peso_bruto)
  VALUES (1, 'P1', 'PICANHA', 'KG', 2), (2, 'P2', 'CAIXA', 'CX', 3);
INSERT INTO korva_rh.funcionario (codigo_funcionario, username, id_entidade, visualizar_pedidos, visualiza_pedidos_usuario,
                                  alterar_pedidos, permite_gerar_rom_tela_pedido, permite_alterar_rom_integrado)
  VALUES (1, 'KORVA_APP', 990, 1, 0, 0, 1, 0);
)SQL");
    database->exec("SELECT korva.pkg_korva_set_empresa(1)");
    contexto.empresa = 1;
    contexto.data = hoje;
    // All the dates are the same day, so an order issued one day earlier already falls outside the
    // period.
    contexto.dataFinal = hoje;
    contexto.dataPesquisa = hoje;
    contexto.dataPesquisaFinal = hoje;
}

void CarregamentoTest::TearDown()
{
    // The dialog goes first, while the base fixture still has the database its queries use.
    F.reset();
    DbTest::TearDown();
}

// The number serves as order key, order number and item key alike, so each may be used once per
// test. The item counts as 10 kg worth 25: two such orders show 20,000 KG on the panel.
void CarregamentoTest::pedido(int seq, const QString& extra)
{
    admin(QString("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado,"
                  " data_emissao, data_entrega, codigo_cliente, codigo_representante, sequencial_tabela_preco,"
                  " sequencial_condicao_pagamento, sequencial_categoria_pedido, id_especie_cobranca,"
                  " sequencial_regiao_venda, id_equipe_venda, usuario_digitacao, tipo_frete)"
                  " VALUES (%1, %1, 1, 'A', 1, CAST(korva.sysdate() AS date), CAST(korva.sysdate() AS date), 7, 1, 1,"
                  " 1, 1, 1, 10, 1, 'KORVA_APP', 'C');"
                  "INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                  " quantidade, valor_unitario, tipo_unidade_medida) VALUES (%1, %1, 1, 10, 2.5, 'P')")
              .arg(seq));
    // Running after the insert, the list can replace a default or build on it, as in "data_emissao
    // = data_emissao - interval '1 day'". It must hold no %1-style marker, since the second arg()
    // would fill that instead of the key.
    if (!extra.isEmpty())
        admin(QString("UPDATE korva_ven.pedido SET %1 WHERE sequencial_pedido = %2").arg(extra).arg(seq));
}

// The caller picks the number. Company 1 and region 10 are only defaults, which `extra` can
// replace, for instance with "codigo_empresa = 2".
int CarregamentoTest::romaneio(int seq, const QString& usuario, const QString& extra)
{
    admin(QString("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, usuario_visto,"
                  " sequencial_regiao_venda) VALUES (%1, 1, korva.sysdate(), korva.sysdate(), '%2', 10)")
              .arg(seq)
              .arg(usuario));
    if (!extra.isEmpty())
        admin(QString("UPDATE korva_ven.romaneio SET %1 WHERE sequencial_romaneio = %2").arg(extra).arg(seq));
    return seq;
}

void CarregamentoTest::abre(const QString& filtro, const QString& equipeOuRegiao)
{
    contexto.filtro = filtro;
    // Just one of the two fields is written; the other keeps its value from an earlier call. After
    // abre("E", "12"), abre("R", "0") still carries team 12, and the list is expected to ignore
    // it.
    if (filtro == QLatin1String("R"))
        contexto.regiao = equipeOuRegiao;
    else
        contexto.equipe = equipeOuRegiao;
    // The new dialog is created before reset() releases the previous one, so both exist for a
    // moment.
    F.reset(ui::Form::create<TF_AdicionaPedidoRomaneioCarregamento>(contexto));
    F->show();
}

// The title takes the customer's number as its key: vencido(8) writes title 8, numbered T8. Call
// it once per customer.
void CarregamentoTest::vencido(int cliente)
{
    admin(QString("UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 1 WHERE codigo_empresa = 1;"
                  "INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (9, 'CARTEIRA', 'CO')"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca, codigo_cliente,"
                  " codigo_empresa_local, numero_titulo, data_vencimento, valor)"
                  " VALUES (%1, 9, %1, 1, 'T%1', CAST(korva.sysdate() AS date) - 1, 100)")
              .arg(cliente));
}

void CarregamentoTest::escolheNoSeletor(qint64 numero)
{
    // The number is captured by value because the handler runs later, when the dialog under test
    // opens the picker.
    dialogs->modalHandlers.push_back([numero](QDialog* d) {
        auto* picker = dynamic_cast<TF_DigitacaoPedidoSelecionaRomaneio*>(d);
        if (!picker)
            return int(ui::mrCancel);
        if (numero == 0) {
            picker->SpeedButton3->click();
            return int(ui::mrCancel);
        }
        picker->NumEdit1->setValue(double(numero));
        // B_Sair is the confirming button here. The handler answers mrOk whether or not the picker
        // accepted the number, so a test of a refused number scripts its own handler.
        picker->B_Sair->click();
        return int(ui::mrOk);
    });
}

namespace {
void selecionaEm(ui::DataGrid* g, std::initializer_list<int> pedidos)
{
    db::Query* q = g->query();
    // Each call replaces the former selection; inside the loop rows are only added.
    g->clearSelection();
    const int col = q->fieldByName("SEQUENCIAL_PEDIDO").index();
    // Only rows already read are searched, and an order that is not among them is skipped
    // silently. With pages of two, a row of the second page needs a fetch first. The record number
    // doubles as the grid row.
    for (int r = 0; r < q->recordCount(); ++r)
        for (int p : pedidos)
            if (q->valueAt(r, col).toInt() == p)
                g->selectionModel()->select(g->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QStringList chaves(ui::DataGrid* g)
{
    QStringList out;
    db::Query* q = g->query();
    // A closed query has no column to look up, so it counts as an empty list.
    if (!q->active())
        return out;
    const int col = q->fieldByName("SEQUENCIAL_PEDIDO").index();
    for (int r = 0; r < q->recordCount(); ++r)
        out << q->valueAt(r, col).toString();
    return out;
}
} // namespace

void CarregamentoTest::seleciona(std::initializer_list<int> pedidos)
{
    selecionaEm(control<ui::DataGrid>(F.get(), "DBGrid1"), pedidos);
}

void CarregamentoTest::selecionaPainel(std::initializer_list<int> pedidos)
{
    selecionaEm(control<ui::DataGrid>(F.get(), "DBGrid2"), pedidos);
}

QStringList CarregamentoTest::listados() const { return chaves(control<ui::DataGrid>(F.get(), "DBGrid1")); }

QStringList CarregamentoTest::noPainel() const { return chaves(control<ui::DataGrid>(F.get(), "DBGrid2")); }

QString CarregamentoTest::posicoes(int romaneio) const
{
    // The key settles ties, so orders sharing a position still give a stable text. Gaps stay
    // visible, as in "311:6,313:8". An order with a null position drops out, because the
    // concatenation is null and string_agg skips it.
    return adminScalar(QString("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento, ','"
                               " ORDER BY ordem_carregamento, sequencial_pedido) FROM korva_ven.pedido"
                               " WHERE sequencial_romaneio = %1")
                           .arg(romaneio));
}

} // namespace korva::test
