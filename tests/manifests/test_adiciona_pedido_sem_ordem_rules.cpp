// Rules of "Adiciona Pedido ao Romaneio" as tables, without widgets.
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_rules.h"
#include <gtest/gtest.h>

using namespace korva::manifests::adiciona_pedido;
using namespace korva::manifests::adiciona_pedido::sem_ordem;
using korva::ui::MsgKind;

namespace {

// An order counts as Marchant here only with composition "R" and a nonzero count. 12 has a count
// of 3 but a null composition, and 13 has "R" with a count of 0, so both pass as ordinary orders.
const PedidoMarchant normal1{11, "S", 0}, normal2{12, QString(), 3}, repasseSemMarchant{13, "R", 0};
const PedidoMarchant marchant1{21, "R", 1}, marchant2{22, "R", 2};

// A row sets at most one of `aviso` and `recusa`. When `recusa` is set, `incluir` is never
// compared.
struct CasoMarchant {
    const char* nome;
    std::vector<PedidoMarchant> pedidos;
    bool emTrabalho;
    int marchantNoRomaneio;
    std::vector<qint64> incluir;
    std::optional<Recusa> aviso;     // shown, the add goes on with `incluir`
    std::optional<Recusa> recusa;    // the add is refused
};

TEST(AdicionaPedidoSemOrdemRegras, divisaoMarchant)
{
    // The id list keeps its ", " after the last number too, so 21 and 22 read "21, 22, não".
    const Recusa excluidos{QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo "
                                          "Marchant! Os pedidos: 21, 22, não serão incluidos no romaneio!"),
                           MsgKind::Information};
    const Recusa umPorRomaneio{
        QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! "),
        MsgKind::Error};
    const Recusa jaPossui{QStringLiteral("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! "),
                          MsgKind::Information};
    // Without a shown manifest, two Marchant orders alone are refused, but next to order 11 they
    // are only dropped with a notice. With a shown manifest they are dropped even when nothing is
    // left to add, and a Marchant already in it refuses ordinary orders as well.
    const std::vector<CasoMarchant> casos = {
        {"sem Marchant", {normal1, normal2, repasseSemMarchant}, false, 0, {11, 12, 13}, {}, {}},
        {"um Marchant sozinho abre o seu romaneio", {marchant1}, false, 0, {21}, {}, {}},
        {"dois Marchant sozinhos", {marchant1, marchant2}, false, 0, {}, {}, umPorRomaneio},
        {"dois Marchant e um outro", {marchant1, normal1, marchant2}, false, 0, {11}, excluidos, {}},
        {"Marchant em romaneio mostrado", {marchant1, marchant2}, true, 0, {}, excluidos, {}},
        {"Marchant e outro em romaneio mostrado", {normal1, marchant1, marchant2}, true, 0, {11}, excluidos, {}},
        {"romaneio mostrado com Marchant recusa tudo", {normal1, normal2}, true, 1, {}, {}, jaPossui},
        {"romaneio mostrado sem Marchant", {normal1, normal2}, true, 0, {11, 12}, {}, {}},
    };
    for (const CasoMarchant& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both actions must reach the same decision for the same input.
        for (Acao acao : {Acao::Adiciona, Acao::AdicionaTodos}) {
            const EntradaMarchant e{acao, c.pedidos, c.emTrabalho, c.marchantNoRomaneio};
            try {
                const DecisaoMarchant d = marchantSemOrdem(e);
                // Reached only when nothing was thrown, so a row that expects a refusal fails
                // here.
                EXPECT_FALSE(c.recusa);
                EXPECT_EQ(d.incluir, c.incluir);
                EXPECT_EQ(d.aviso, c.aviso);
            } catch (const AcaoRecusada& r) {
                // ASSERT rather than EXPECT, because the next line dereferences the optional.
                ASSERT_TRUE(c.recusa);
                EXPECT_EQ(r.recusa, *c.recusa);
            }
        }
    }
}

TEST(AdicionaPedidoSemOrdemRegras, aberturaEMensagens)
{
    // The result is inverted, not passed through: 0 gives 1, and 3 gives 0.
    EXPECT_EQ(filtrarData(0), 1);
    EXPECT_EQ(filtrarData(3), 0);
    // Only 1 locks the box, and it locks it checked; 0 and 2 leave it enabled.
    EXPECT_TRUE(meusPedidos(1).marcado);
    EXPECT_FALSE(meusPedidos(1).habilitado);
    EXPECT_FALSE(meusPedidos(0).marcado);
    EXPECT_TRUE(meusPedidos(0).habilitado);
    EXPECT_TRUE(meusPedidos(2).habilitado);
    EXPECT_EQ(mensagemConfigurarOrdem(),
              QStringLiteral("É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. "));
    EXPECT_EQ(legendaMeusPedidos(), QStringLiteral("Visualizar Somente  meus Pedidos"));
}

} // namespace
