#pragma once
// Orders of one company for the loading dialog: two customers of an ordinary representative,
// a Marchant customer (representative and customer the same entity, composition 'R'), two
// categories with different cost objects, team 12 and region 10 of the test user.
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "platform/ui/form.h"
#include "tests/support/test_db.h"
#include <QDate>

namespace korva::test {

class CarregamentoTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An order of company 1 issued today, with one item, without manifest; `extra` is a SET list.
    void pedido(int seq, const QString& extra = {});
    // A manifest of company 1 made by `usuario`; returns its number.
    int romaneio(int seq, const QString& usuario = QStringLiteral("KORVA_APP"), const QString& extra = {});
    // Opens the dialog on today's orders of every team (or region with filtro "R").
    void abre(const QString& filtro = QStringLiteral("E"), const QString& equipeOuRegiao = QStringLiteral("0"));
    // The customer owes a title due yesterday and the company checks overdue customers.
    void vencido(int cliente);
    // Scripts the picker: chooses `numero` with "&Ok" (0: "&Cancel"); texts shown meanwhile
    // are recorded by the dialog service as usual.
    void escolheNoSeletor(qint64 numero);
    // Selects the order list's rows of these orders.
    void seleciona(std::initializer_list<int> pedidos);
    void selecionaPainel(std::initializer_list<int> pedidos);
    // Orders listed on the left / on the panel, in their order.
    QStringList listados() const;
    QStringList noPainel() const;
    // "pedido:ordem" of the manifest's orders by position.
    QString posicoes(int romaneio) const;
    QString scalar(const QString& sql) const { return adminScalar(sql); }

    manifests::adiciona_pedido::ContextoLista contexto;
    ui::FormPtr<manifests::adiciona_pedido::TF_AdicionaPedidoRomaneioCarregamento> F;
    QDate hoje;
};

} // namespace korva::test
