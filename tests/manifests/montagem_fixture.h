#pragma once
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "tests/manifests/manifest_fixture.h"
#include <QStringList>

namespace korva::test {

// Cities, delivery sectors, customers (customer 2 with an overdue title), products and the
// orders of load assembly, on top of the manifest fixture.
class AssemblyTest : public ManifestTest {
protected:
    void SetUp() override;

    // An approved order of company 1 without manifest, with one item of product 1 unless
    // told otherwise; returns its key. Its number is `numero`.
    int pedido(int cliente, int numero, const QString& colunas = {}, const QString& valores = {}, bool comItem = true);
    void item(int pedido, int produto, double quantidade, double preco, const QString& tipo = QStringLiteral("U"),
              double faturar = -1, double desconto = 0);
    // A manifest of company 1 leaving today.
    int romaneio();
    // The assembly screen's context for manifest `romaneio` of company 1, leaving and dated today.
    manifests::MontagemContexto contextoHoje(int romaneio) const;
    // Orders of a manifest by position: "numero:ordem" sorted by position then number.
    QString carga(int romaneio) const;
    QString col(const QString& sql) const { return scalar(sql); }
};

} // namespace korva::test
