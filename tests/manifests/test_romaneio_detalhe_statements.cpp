// What opening the manifest detail sends to the database: each statement once, the totals
// for the manifest shown, nothing per order, and the lists that cannot change read once.
#include "tests/manifests/manifest_fixture.h"
#include "platform/db/database.h"
#include <QMap>

namespace korva::test {

namespace {

// Statements sent while a detail opening runs, in order.
struct StatementLog {
    explicit StatementLog(db::Database* db) : db_(db)
    {
        db_->statementSent = [this](const QString& sql) { sent << sql.simplified(); };
    }
    ~StatementLog() { db_->statementSent = nullptr; }
    QStringList repeated() const
    {
        QMap<QString, int> n;
        for (const QString& s : sent)
            ++n[s];
        QStringList out;
        for (auto it = n.cbegin(); it != n.cend(); ++it)
            if (it.value() > 1)
                out << QStringLiteral("%1x %2").arg(it.value()).arg(it.key().left(160));
        return out;
    }
    int matching(const QString& fragment) const
    {
        int n = 0;
        for (const QString& s : sent)
            n += s.contains(fragment, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }
    QStringList sent;
    db::Database* db_;
};

} // namespace

TEST_F(ManifestTest, OpeningTheDetailSendsEachStatementOnceAndNothingPerOrder)
{
    const int other = addManifest("data_saida, sequencial_transportadora, tipo_transporte, situacao, local_expedicao",
                                  "korva.sysdate(), 10, 'TE', 'A', 'L'");
    const int n = addManifest("data_saida, sequencial_transportadora, tipo_transporte, codigo_veiculo, codigo_motorista, "
                              "codigo_entregador, placa_veiculo, uf_placa, situacao, local_expedicao, sequencial_regiao_venda",
                              "korva.sysdate(), 10, 'PR', 1, 1, 3, 'ABC1D23', 'SC', 'A', 'L', NULL");
    for (int i = 0; i < 6; ++i)
        addOrder(n);
    addOrder(other);
    openWorkbench();
    ASSERT_EQ(listedNumbers().size(), 2);
    // The other manifest first, so that a totals query run before the IN-list is refilled
    // would count it again for the second.
    ASSERT_TRUE(L().Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(qint64(other))}));
    withDetail(L().B_Altera, [](DetalheView*) {});

    ASSERT_TRUE(L().Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(qint64(n))}));
    QStringList first;
    {
        StatementLog log(database.get());
        withDetail(L().B_Altera, [&](DetalheView* d) {
            first = log.sent;
            EXPECT_EQ(d->Q_Pedido->recordCount(), 6);
        });
        EXPECT_EQ(log.repeated(), QStringList()) << log.sent.join("\n").toStdString();
        EXPECT_EQ(log.matching("WITH /*PRG # 4233*/ PED AS"), 1) << "the load totals, once";
        EXPECT_EQ(log.matching("KORVA.CONFIG_KORVA"), 1) << "the settings, once for the list and the detail";
        EXPECT_EQ(log.matching("KORVA_MAT.ESTADO"), 0) << "the list of states does not change";
        EXPECT_EQ(log.matching("MODALIDADE_FRETE_NFE"), 0) << "nor the freight modalities of a layout version";
    }
    EXPECT_FALSE(first.isEmpty());
}

} // namespace korva::test
