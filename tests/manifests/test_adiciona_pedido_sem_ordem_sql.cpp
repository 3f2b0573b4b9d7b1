// Statements of "Adiciona Pedido ao Romaneio" on the real database: which orders the list
// offers (closed, visible to the user as the order list shows them, the list's own orders
// under IN-list key 2, the issue period, own orders), its computed columns, the manifest
// panel.
#include "core/shared_routines.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_sql.h"
#include "tests/manifests/adiciona_pedido_fixture.h"
#include <QSet>

// Cases name only the fields that differ from the defaults (designated initializers).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace korva;
using namespace korva::test;
using namespace korva::manifests::adiciona_pedido;

namespace {

struct Filtro {
    ModoLista modo = ModoLista::Regiao;
    bool filtroData = false;
    int empresa = 2;
    int filtrarData = 1;
    int visualiza = 0;
    QString equipe = QStringLiteral("0");
    int regiao = 0;
    int diasDe = 30, diasAte = 0;        // issue period relative to today
    int entregaDe = 0, entregaAte = 10;  // delivery range relative to today
    QList<int> chave2;                   // orders of the order list (marker replaced)
};

class AdicionaPedidoSemOrdemSql : public AdicionaPedidoTest {
protected:
    QDateTime dia(int dias) const { return QDateTime(today.addDays(dias), QTime(0, 0)); }

    std::unique_ptr<db::Query> abre(const Filtro& f)
    {
        auto q = std::make_unique<db::Query>();
        q->setSql(pedidosSemOrdemSql(f.modo, f.filtroData));
        if (!f.chave2.isEmpty()) {
            core::LimpaClausulaIn(2);
            for (int k : f.chave2)
                core::InsereClausulaIn(2, db::Value(k));
            core::SubstituiNoSQL(*q, QStringLiteral("/*FILTRO_PEDIDOS*/"),
                                 QStringLiteral(" AND EXISTS (SELECT 1 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = "
                                                "PEDIDO.SEQUENCIAL_PEDIDO) "));
        }
        q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(f.empresa));
        q->paramByName(QStringLiteral("DATA")).setValue(db::Value(dia(-f.diasDe)));
        q->paramByName(QStringLiteral("DATA_FINAL")).setValue(db::Value(dia(-f.diasAte)));
        q->paramByName(QStringLiteral("VISUALIZA_PEDIDOS_USUARIO")).setValue(db::Value(f.visualiza));
        if (f.modo == ModoLista::Equipe)
            q->paramByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).setValue(db::Value(f.equipe));
        else
            q->paramByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).setValue(db::Value(f.regiao));
        if (f.filtroData) {
            q->paramByName(QStringLiteral("DATA_INICIAL_FILTRO")).setValue(db::Value(dia(f.entregaDe)));
            q->paramByName(QStringLiteral("DATA_FINAL_FILTRO")).setValue(db::Value(dia(f.entregaAte)));
        } else {
            q->paramByName(QStringLiteral("FILTRAR_DATA")).setValue(db::Value(f.filtrarData));
        }
        q->open();
        return q;
    }
    QSet<int> listados(const Filtro& f)
    {
        auto q = abre(f);
        QSet<int> r;
        for (q->first(); !q->eof(); q->next())
            r.insert(q->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger());
        return r;
    }
};

// Closed orders only, by the order list's team or region; what the order list lets the user
// see (his teams, his regions, his employee row) does not narrow the list.
TEST_F(AdicionaPedidoSemOrdemSql, ofereceSoPedidosFechadosDaEquipeOuRegiao)
{
    const int regiao1 = pedido({});
    const int regiao2 = pedido({.regiao = 2});
    const int regiao3 = pedido({.regiao = 3});                         // not a region of the user
    const int equipe10Outro = pedido({.equipe = "10", .usuario = "VENDEDOR"});
    const int equipe20Outro = pedido({.equipe = "20", .usuario = "VENDEDOR"});
    const int equipe20Meu = pedido({.equipe = "20"});
    const int equipe30 = pedido({.equipe = "30"});                     // the user is not in the team
    const int aberto = pedido({.fechado = 0});
    const int digitando = pedido({.situacao = "E"});
    const int recusado = pedido({.situacao = "R"});
    const int cancelado = pedido({.situacao = "C"});
    const int bloqueado = pedido({.sintegra = "B"});
    const int outraEmpresa = pedido({.empresa = 1});
    (void)aberto, (void)digitando, (void)recusado, (void)cancelado, (void)bloqueado, (void)outraEmpresa;
    const QSet<int> todos{regiao1, regiao2, regiao3, equipe10Outro, equipe20Outro, equipe20Meu, equipe30};

    // every region (0), every team ("0"), and the delivery-date texts
    EXPECT_EQ(listados({}), todos);
    EXPECT_EQ(listados({.modo = ModoLista::Equipe}), todos);
    EXPECT_EQ(listados({.filtroData = true}), todos);
    EXPECT_EQ(listados({.modo = ModoLista::Equipe, .filtroData = true}), todos);
    // a region or team narrows the list to its orders, the user's or not
    EXPECT_EQ(listados({.regiao = 3}), QSet<int>{regiao3});
    EXPECT_EQ(listados({.modo = ModoLista::Equipe, .equipe = "30"}), QSet<int>{equipe30});
    EXPECT_EQ(listados({.modo = ModoLista::Equipe, .equipe = "20"}), (QSet<int>{equipe20Outro, equipe20Meu}));
    // a user without an employee row sees the same
    admin("UPDATE korva_rh.funcionario SET username = 'OUTRO' WHERE username = 'KORVA_APP'");
    EXPECT_EQ(listados({}), todos);
}

TEST_F(AdicionaPedidoSemOrdemSql, pedidosDaListaPeriodoEMeusPedidos)
{
    const int hoje = pedido({});
    const int antigo = pedido({.diasEmissao = 60});
    const int outroUsuario = pedido({.usuario = "VENDEDOR"});
    const int entregaLonge = pedido({.diasEntrega = 20});
    admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 1 WHERE username = 'KORVA_APP'");

    EXPECT_EQ(listados({}), (QSet<int>{hoje, outroUsuario, entregaLonge}));
    // FILTRAR_DATA 0: any issue date
    EXPECT_EQ(listados({.filtrarData = 0}), (QSet<int>{hoje, antigo, outroUsuario, entregaLonge}));
    // only the user's own orders
    EXPECT_EQ(listados({.visualiza = 1}), (QSet<int>{hoje, entregaLonge}));
    // the order list's orders take the place of the period, whatever their issue date
    EXPECT_EQ(listados({.filtrarData = 0, .chave2 = {antigo, outroUsuario}}), (QSet<int>{antigo, outroUsuario}));
    // the delivery-date text ignores key 2 and always applies the period
    EXPECT_EQ(listados({.filtroData = true, .chave2 = {antigo}}), (QSet<int>{hoje, outroUsuario}));
    EXPECT_EQ(listados({.filtroData = true, .entregaDe = 15, .entregaAte = 25}), QSet<int>{entregaLonge});
}

TEST_F(AdicionaPedidoSemOrdemSql, colunasCalculadas)
{
    const int marchant = pedido({.cliente = 1061, .representante = 2});
    const int repasse = pedido({.representante = 3, .valor = 2.345});
    const int padrao = pedido({.equipe = "10", .valor = 3});
    // an item by the unit of a product weighed in KG (weight unit set): 3 x 2 kg x 1.5; a unit
    // item with no dispatched quantity (null) by its quantity: 4 x 5
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                         " quantidade, quantidade_expedido, valor_unitario, tipo_unidade_medida) VALUES"
                         " (nextval('korva_ven.sq_item_pedido'), %1, 2, 3, NULL, 1.5, 'U'),"
                         " (nextval('korva_ven.sq_item_pedido'), %1, 3, 4, NULL, 5, 'U')")
              .arg(padrao));
    // a cancelled item and a weighed one: the weight is the host function's
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                         " quantidade, quantidade_peso, valor_unitario, tipo_unidade_medida, rotulo) VALUES"
                         " (nextval('korva_ven.sq_item_pedido'), %1, 3, 2, 0, 0, 'U', 'CANCELADO'),"
                         " (nextval('korva_ven.sq_item_pedido'), %1, 2, 3, 7.5, 0, 'U', NULL)")
              .arg(marchant));
    auto q = abre({});
    for (q->first(); !q->eof(); q->next())
        EXPECT_EQ(q->fieldByName("PESO_TOTAL_PEDIDO").asFloat(),
                  scalar(QStringLiteral("SELECT korva_ven.calcula_peso_itens_pedido(%1)")
                             .arg(q->fieldByName("SEQUENCIAL_PEDIDO").asInteger()))
                      .toDouble());
    QMap<int, QStringList> linhas;
    for (q->first(); !q->eof(); q->next())
        linhas[q->fieldByName("SEQUENCIAL_PEDIDO").asInteger()] = {
            q->fieldByName("COMPOSICAO").asString(), q->fieldByName("DESCRICAO_COMPOSICAO").asString(),
            q->fieldByName("QTDE_MARCHANT").asString(), QString::number(q->fieldByName("VALOR_TOTAL").asFloat(), 'f', 2),
            q->fieldByName("FRETE").asString(), q->fieldByName("LOCAL_ENTREGA").asString(),
            q->fieldByName("CIDADE").asString(), QString::number(q->fieldByName("PESO_TOTAL_PEDIDO").asFloat(), 'f', 3)};
    EXPECT_EQ(linhas.value(marchant), (QStringList{"R", "Repasse", "1", "100.00", "CIF", "RUA M - 61 ,CAMPO GRANDE", "", "17.500"}));
    EXPECT_EQ(linhas.value(repasse),
              (QStringList{"R", "Repasse", "1", "23.45", "CIF", "RUA A - 10 ,CAMPO GRANDE", "CAMPO GRANDE", "10.000"}));
    EXPECT_EQ(linhas.value(padrao),
              (QStringList{"S", "Padrão", "0", "59.00", "CIF", "RUA A - 10 ,CAMPO GRANDE", "CAMPO GRANDE", "36.000"}));
}

TEST_F(AdicionaPedidoSemOrdemSql, painelDoRomaneio)
{
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, usuario_visto) "
          "VALUES (900, 2, korva.sysdate(), 'KORVA_APP')");
    const int a = pedido({}), b = pedido({}), c = pedido({.cliente = 1061, .representante = 2}), d = pedido({});
    admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = 900, ordem_carregamento = CASE sequencial_pedido"
                         " WHEN %1 THEN 2 WHEN %2 THEN 0 WHEN %3 THEN 1 WHEN %4 THEN 3 END"
                         " WHERE sequencial_pedido IN (%1, %2, %3, %4)")
              .arg(a).arg(b).arg(c).arg(d));
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, lote, quantidade)"
                         " SELECT 1, sequencial_item_pedido, 'L1', 1 FROM korva_ven.item_pedido WHERE sequencial_pedido = %1")
              .arg(d));
    auto painel = [&] {
        db::Query q;
        q.setSql(pedidoRomaneioSemOrdemSql());
        q.paramByName("CODIGO_EMPRESA").setValue(db::Value(2));
        q.paramByName("ROMANEIO").setValue(db::Value(900));
        q.open();
        QList<QList<int>> r;
        for (q.first(); !q.eof(); q.next())
            r << QList<int>{q.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), q.fieldByName("ORDEM_CARREGAMENTO").asInteger(),
                            q.fieldByName("POSICAO").asInteger(), q.fieldByName("ITEM_EXPEDIDO").asInteger(),
                            q.fieldByName("QDTE_EXPEDIDO").asInteger(), q.fieldByName("QUANTIDADE_REGISTROS").asInteger(),
                            q.fieldByName("MARCHANT").asInteger()};
        return r;
    };
    // an order without a position comes last; the lot rows of the manifest count on every row
    EXPECT_EQ(painel(), (QList<QList<int>>{{c, 1, 1, 0, 1, 4, 1}, {a, 2, 2, 0, 1, 4, 1}, {d, 3, 3, 1, 1, 4, 1},
                                           {b, 0, 4, 0, 1, 4, 1}}));

}

} // namespace
