// Rules of "Adiciona Pedido ao Romaneio" as tables, without widgets.
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_rules.h"
#include <gtest/gtest.h>

using namespace korva::manifests::adiciona_pedido::sem_ordem;

namespace {

const PedidoAdicao normal1{11, "S", 0}, normal2{12, QString(), 3}, repasseSemMarchant{13, "R", 0};
const PedidoAdicao marchant1{21, "R", 1}, marchant2{22, "R", 2};

struct CasoMarchant {
    const char* nome;
    std::vector<PedidoAdicao> pedidos;
    bool emTrabalho;
    int marchantNoRomaneio;
    std::vector<qint64> adicionar;
    Aviso aviso;
    QString mensagem;
    bool para;
};

TEST(AdicionaPedidoSemOrdemRegras, divisaoMarchant)
{
    const QString excluidos2122 = QStringLiteral(
        " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: 21, 22, não serão "
        "incluidos no romaneio!");
    const QString recusa =
        QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
    const QString jaPossui = QStringLiteral("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ");
    const std::vector<CasoMarchant> casos = {
        {"sem Marchant", {normal1, normal2, repasseSemMarchant}, false, 0, {11, 12, 13}, Aviso::Nenhum, {}, false},
        {"um Marchant sozinho abre o seu romaneio", {marchant1}, false, 0, {21}, Aviso::Nenhum, {}, false},
        {"dois Marchant sozinhos", {marchant1, marchant2}, false, 0, {}, Aviso::Erro, recusa, true},
        {"dois Marchant e um outro", {marchant1, normal1, marchant2}, false, 0, {11}, Aviso::Informacao, excluidos2122, false},
        {"Marchant em romaneio mostrado", {marchant1, marchant2}, true, 0, {}, Aviso::Informacao, excluidos2122, true},
        {"Marchant e outro em romaneio mostrado", {normal1, marchant1, marchant2}, true, 0, {11}, Aviso::Informacao,
         excluidos2122, false},
        {"romaneio mostrado com Marchant recusa tudo", {normal1, normal2}, true, 1, {}, Aviso::Informacao, jaPossui, true},
        {"romaneio mostrado sem Marchant", {normal1, normal2}, true, 0, {11, 12}, Aviso::Nenhum, {}, false},
    };
    for (const CasoMarchant& c : casos) {
        SCOPED_TRACE(c.nome);
        const DivisaoMarchant d = divideMarchant(c.pedidos, c.emTrabalho, c.marchantNoRomaneio);
        EXPECT_EQ(d.adicionar, c.adicionar);
        EXPECT_EQ(d.aviso, c.aviso);
        EXPECT_EQ(d.mensagem, c.mensagem);
        EXPECT_EQ(d.para, c.para);
    }
}

TEST(AdicionaPedidoSemOrdemRegras, aberturaPeriodoEFechamento)
{
    EXPECT_EQ(filtrarData(0), 1);
    EXPECT_EQ(filtrarData(3), 0);
    EXPECT_TRUE(meusPedidos(1).marcado);
    EXPECT_FALSE(meusPedidos(1).habilitado);
    EXPECT_FALSE(meusPedidos(0).marcado);
    EXPECT_TRUE(meusPedidos(0).habilitado);
    EXPECT_TRUE(meusPedidos(2).habilitado);

    EXPECT_EQ(ordemEntrega(std::nullopt), OrdemEntrega::Recusa);
    EXPECT_EQ(ordemEntrega(1), OrdemEntrega::Inverte);
    EXPECT_EQ(ordemEntrega(0), OrdemEntrega::Mantem);
    EXPECT_EQ(mensagemConfigurarOrdem(),
              QStringLiteral("É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. "));

    int perguntas = 0;
    EXPECT_EQ(fechamento(false, [&] { ++perguntas; return true; }), Fechamento::Fecha);
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(fechamento(true, [&] { ++perguntas; return true; }), Fechamento::Envia);
    EXPECT_EQ(fechamento(true, [&] { ++perguntas; return false; }), Fechamento::RemoveTodos);
    EXPECT_EQ(perguntas, 2);
}

TEST(AdicionaPedidoSemOrdemRegras, posicoesERemocao)
{
    // chosen manifest with highest position 4: 5, 6...; shown manifest: after the last row, 1 when empty
    EXPECT_EQ(posicaoAdicao(true, 4, 1, 9), 5);
    EXPECT_EQ(posicaoAdicao(true, 4, 2, 9), 6);
    EXPECT_EQ(posicaoAdicao(false, 4, 2, 3), 4);
    EXPECT_EQ(posicaoAdicao(false, 0, 1, 0), 1);
    // "<<" leaves the orders being dispatched (lot rows) on the manifest
    EXPECT_EQ(pedidosRemoveTodos({{1, 0}, {2, 3}, {3, 0}}), (std::vector<qint64>{1, 3}));
}

} // namespace
