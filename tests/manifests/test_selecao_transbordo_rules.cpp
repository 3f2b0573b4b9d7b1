// Decisions of the transshipment selection as tables, without widgets.
#include "manifests/transbordo/selecao_transbordo_rules.h"
#include <gtest/gtest.h>

namespace korva::test {

using namespace manifests::transbordo;

// Checks the decisions behind the selection form with plain values, so they can be tested without
// a database or a window. Inputs such as the current time are passed in, which makes each result
// repeatable. Most tests run a table with one case per row, inputs first and expected results
// last. The mode test chains two steps: modoSelecao turns the stored number into a mode, and
// apresentacao turns that mode into title, pages and window button.
TEST(SelecaoTransbordoRules, ModeAndWhatEachModeShows)
{
    struct Caso {
        long long altera;
        const char* titulo;
        bool carga, avulso, notas, maximizar;
    };
    // Tried on both sides of the limit: -1 and 0 give the order mode, 1 and 2 the invoice mode.
    for (const Caso& c : {Caso{-1, "Pedidos", true, true, false, false}, Caso{0, "Pedidos", true, true, false, false},
                          Caso{1, "Transbordo de Notas Autorizadas", false, false, true, true},
                          Caso{2, "Transbordo de Notas Autorizadas", false, false, true, true}}) {
        SCOPED_TRACE(c.altera);
        const Apresentacao a = apresentacao(modoSelecao(c.altera));
        EXPECT_EQ(a.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(a.carga, c.carga);
        EXPECT_EQ(a.avulso, c.avulso);
        EXPECT_EQ(a.notas, c.notas);
        EXPECT_EQ(a.maximizar, c.maximizar);
    }
    EXPECT_EQ(tituloNotasMestre(120), " Romaneio 120 - Notas Fiscais Disponíveis ");
    EXPECT_EQ(tituloNotasFilho(121), " Romaneio 121 (Novo Romaneio) - Notas Transferidas ");
}

TEST(SelecaoTransbordoRules, TicksInvertAndCount)
{
    // An empty tick counts as not ticked, so it inverts to "1". The four values become 0, 1, 0, 1,
    // and two are counted.
    QStringList ticks = {"1", "0", "1", ""};
    for (QString& t : ticks)
        t = inverte(t);
    EXPECT_EQ(ticks, QStringList({"0", "1", "0", "1"}));
    EXPECT_EQ(contaMarcados(ticks), 2);
    // Just the exact text "1" counts as a tick; other text such as "x" is ignored, not treated as
    // true.
    EXPECT_EQ(contaMarcados({"0", "", "x"}), 0);
    EXPECT_EQ(marca(true), "1");
    EXPECT_EQ(marca(false), "0");
    EXPECT_EQ(avisoSemNotas(true), "Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo.");
    EXPECT_EQ(avisoSemNotas(false), "Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.");
}

TEST(SelecaoTransbordoRules, ButtonsFollowTheActiveListAndTheLoad)
{
    struct Caso {
        bool setor, lista, setores, carga, adiciona, remove;
    };
    // Adding looks at the sector list when setor is true and at the order list otherwise, so the
    // list that isn't active can't enable it. Removing and items follow the load alone.
    for (const Caso& c : {Caso{false, true, false, false, true, false}, Caso{false, false, true, true, false, true},
                          Caso{true, true, false, false, false, false}, Caso{true, false, true, true, true, true}}) {
        const BotoesPedidos b = habilitaBotoes(c.setor, c.lista, c.setores, c.carga);
        EXPECT_EQ(b.adiciona, c.adiciona);
        EXPECT_EQ(b.remove, c.remove);
        EXPECT_EQ(b.itens, c.carga);
    }
}

TEST(SelecaoTransbordoRules, RowColoursPerGrid)
{
    // A fixed moment stands for now, with preferences one minute to either side of it.
    const QDateTime agora(QDate(2026, 12, 17), QTime(10, 0));
    const QDateTime depois = agora.addSecs(60), antes = agora.addSecs(-60);
    const QColor verde(0, 128, 0);
    struct Caso {
        Grade grade;
        int feriado;
        QDateTime preferencia;
        int antecipado;
        QColor cor;
    };
    // In the free list a holiday wins over a later preferred time, which wins over antecipado:
    // red, green, blue, then black. The assembled list ignores antecipado and the load looks at
    // the holiday alone. An empty date counts as no preference.
    for (const Caso& c : {Caso{Grade::Disponiveis, 1, depois, 1, Qt::red}, Caso{Grade::Disponiveis, 0, depois, 1, verde},
                          Caso{Grade::Disponiveis, 0, antes, 1, Qt::blue}, Caso{Grade::Disponiveis, 0, {}, 0, Qt::black},
                          Caso{Grade::Montados, 0, depois, 0, verde}, Caso{Grade::Montados, 0, antes, 1, Qt::black},
                          Caso{Grade::Carga, 1, antes, 0, Qt::red}, Caso{Grade::Carga, 0, depois, 1, Qt::black}}) {
        SCOPED_TRACE(int(c.grade));
        EXPECT_EQ(corLinha(c.grade, c.feriado, c.preferencia, agora, c.antecipado), c.cor);
    }
}

TEST(SelecaoTransbordoRules, OrdersLeftAloneAreNamed)
{
    MovimentoNotas m;
    // With nothing left behind the text is empty, so there is nothing to tell the user.
    EXPECT_EQ(mensagemNaoMovidos(m), "");
    m.movidos = {5};
    m.alterados = {7, 9};
    // Moved order 5 isn't named; the two that were left alone are joined with commas.
    EXPECT_EQ(mensagemNaoMovidos(m), "Não foram transferidos porque já foram alterados por outro usuário: pedidos 7, 9.");
}

} // namespace korva::test
