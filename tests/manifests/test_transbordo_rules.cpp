// Decisions of the transshipment manifest detail as tables: leaving the carrier and the
// vehicle's default crew.
#include "manifests/transbordo/transbordo_detalhe_rules.h"
#include <gtest/gtest.h>

using namespace korva::manifests::transbordo;
using korva::db::Value;

// Each row feeds one situation to saidaTransportadora and compares the outcome. Being refused or
// unknown outranks copying: the inactive row has an empty plate, a new child and a changed
// carrier, all reasons to copy, and still expects no copy.
TEST(TransshipmentDetailRules, LeavingTheCarrier)
{
    TransportadoraTransbordo ativa{true, "RAPIDO", "TRP1A23", "SC", true, true};
    // Each variant copies ativa and switches off one flag, so a failing row points at that flag.
    TransportadoraTransbordo semMetodo = ativa;
    semMetodo.metodoFrete = false;
    TransportadoraTransbordo inativa = ativa;
    inativa.entidadeAtiva = false;
    struct Case {
        const char* nome;
        bool nula;
        TransportadoraTransbordo t;
        bool placaVazia, novo, mudou;
        const char* razao;   // "" cleared
        bool recusa, aviso, copia;
    };
    // The copy needs just one reason. With no freight method it comes from mudou alone, in the
    // last two rows from placaVazia or novo alone, and with all three false the typed plate stays.
    const Case cases[] = {
        {"no carrier: name cleared, nothing else", true, {}, true, true, true, "", false, false, false},
        {"inactive: refused before anything is copied", false, inativa, true, true, true, "RAPIDO", true, false, false},
        {"unknown: name cleared, no method, no plate to copy", false, {}, true, true, true, "", false, true, false},
        {"no freight method: warned, the plate still copied", false, semMetodo, false, false, true, "RAPIDO", false, true, true},
        {"unchanged with a typed plate: kept", false, ativa, false, false, false, "RAPIDO", false, false, false},
        {"unchanged with no plate: the carrier's", false, ativa, true, false, false, "RAPIDO", false, false, true},
        {"a new child: the carrier's", false, ativa, false, true, false, "RAPIDO", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const SaidaTransportadora s = saidaTransportadora(c.nula, c.t, c.placaVazia, c.novo, c.mudou);
        // Qt compares a null QString equal to an empty one, so "" accepts a cleared name in either
        // form.
        EXPECT_EQ(s.razaoSocial.toString(), QString::fromLatin1(c.razao));
        EXPECT_EQ(s.recusa.has_value(), c.recusa);
        EXPECT_EQ(s.avisoMetodo, c.aviso);
        EXPECT_EQ(s.copiaPlaca, c.copia);
        if (c.copia) {
            EXPECT_EQ(s.placa + "/" + s.uf, QStringLiteral("TRP1A23/SC"));
        }
    }
}

TEST(TransshipmentDetailRules, VehicleCrew)
{
    // The two plates differ by a hyphen or a space, which is how a row tells the vehicle's plate
    // from the crew's.
    auto veiculo = [](bool linha, qint64 motorista, qint64 entregador) {
        return VeiculoTransbordo{"TRUCK", "ABC-1234", "SC", linha, motorista, entregador, "ABC 1234"};
    };
    struct Case {
        const char* nome;
        VeiculoTransbordo v;
        bool veiculoVazio, motoristaVazio, entregadorVazio, placaVazia;
        bool aplica;
        qint64 motorista, entregador;   // 0: cleared
        const char* placa;              // "": not copied
    };
    const Case cases[] = {
        {"driver and deliverer, the crew's plate", veiculo(true, 1, 3), false, true, true, true, true, 1, 3, "ABC 1234"},
        {"only a driver", veiculo(true, 1, 0), false, true, true, true, true, 1, 0, "ABC 1234"},
        {"only a deliverer", veiculo(true, 0, 3), false, true, true, true, true, 0, 3, "ABC 1234"},
        {"no crew: cleared, the vehicle's plate", veiculo(false, 0, 0), false, true, true, true, true, 0, 0, "ABC-1234"},
        {"a plate typed is kept", veiculo(true, 1, 3), false, true, true, false, true, 1, 3, ""},
        {"a driver typed: untouched", veiculo(true, 1, 3), false, false, true, true, false, 0, 0, ""},
        {"a deliverer typed: untouched", veiculo(true, 1, 3), false, true, false, true, false, 0, 0, ""},
        {"no vehicle: untouched", veiculo(true, 1, 3), true, true, true, true, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // One filled driver or deliverer stops the whole default, while a filled plate stops just
        // the plate: the crew 1 and 3 is still applied there.
        const TripulacaoFilho t = tripulacaoFilho(c.v, c.veiculoVazio, c.motoristaVazio, c.entregadorVazio, c.placaVazia);
        EXPECT_EQ(t.aplica, c.aplica);
        // An empty optional counts as 0 here. Rows with aplica false are compared too, so an
        // untouched result must carry no crew.
        EXPECT_EQ(t.motorista.value_or(0), c.motorista);
        EXPECT_EQ(t.entregador.value_or(0), c.entregador);
        EXPECT_EQ(t.copiaPlaca ? t.placa : QString(), QString::fromLatin1(c.placa));
    }
}
