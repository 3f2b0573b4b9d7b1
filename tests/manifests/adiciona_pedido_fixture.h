#pragma once
// Registries and orders of the loading dialogs of order entry: company 1 works with a loading
// order, company 2 without (and reverses the positions on release), company 3 has no sales
// parameters. The session's user (KORVA_APP) belongs to sales teams 10 (sees the team's
// orders) and 20 (only his own), not to 30, and to regions 1 and 2, not 3. Representative 2
// is a Marchant representative of customer 1061; representative 3 has the Marchant commission
// type but sells to others.
#include "tests/support/test_db.h"
#include <QDate>

namespace korva::test {

struct Pedido {
    int empresa = 2;
    int cliente = 1001;
    int representante = 1;
    QString equipe;              // "10", "20", "30" or empty (no team)
    int regiao = 1;
    QString situacao = QStringLiteral("A");
    int fechado = 1;
    QString usuario = QStringLiteral("KORVA_APP");
    int diasEmissao = 0;         // issue date = today - days
    int diasEntrega = 1;         // delivery date = today + days
    int categoria = 1;
    double valor = 10;           // one weight item of 10 kg at this unit price
    QString sintegra;
};

class AdicionaPedidoTest : public DbTest {
protected:
    void SetUp() override;
    // A new order with one weight item of 10 kg; returns its key (also its number).
    int pedido(const Pedido& p = {});
    QString scalar(const QString& sql) const { return adminScalar(sql); }
    QDate today;
};

} // namespace korva::test
