/*
 * Builds a page with three buttons over a read-only grid of child manifests. The constructor wires
 * query, data source and grid together but leaves the query closed, so temFilhos() is false and
 * the grid has no rows to show until reabre() runs. reabre() asks the host for the master's number
 * through mestre_, and the delete handler removes the current row, calls reabre() and reports back
 * through aposAlteracao_. Only the delete button gets its click handler here.
 */
#include "manifests/transbordo/U_Romaneio_Detalhe_Transbordos.h"
#include "manifests/transbordo/transbordo_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::manifests {

TF_Romaneio_Detalhe_Transbordos::TF_Romaneio_Detalhe_Transbordos(QWidget* parent, std::function<qint64()> mestre,
                                                                 std::function<void(bool)> aposAlteracao)
    : QWidget(parent), mestre_(std::move(mestre)), aposAlteracao_(std::move(aposAlteracao))
{
    setObjectName(QStringLiteral("Tab_Transbordo"));
    Q_RomaneioTransbordo = new db::Query(this);
    Q_RomaneioTransbordo->setObjectName(QStringLiteral("Q_RomaneioTransbordo"));
    Q_RomaneioTransbordo->setSql(transbordo::romaneioTransbordoSql());
    Q_RomaneioTransbordo->setCachedUpdates(true);
    // The query is given the address of this object, so it has to be a member: a local would be
    // gone once the constructor returns.
    Upd_RomaneioTransbordo = transbordo::updRomaneioTransbordo();
    Q_RomaneioTransbordo->setUpdateObject(&Upd_RomaneioTransbordo);
    DS_RomaneioTransbordo = new ui::DataSource(this, Q_RomaneioTransbordo);
    DS_RomaneioTransbordo->setObjectName(QStringLiteral("DS_RomaneioTransbordo"));

    auto* l = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    // Captions and hints are decoded as UTF-8 because they may carry accents, while object names
    // are plain ASCII. The same split applies to the grid's captions and field names below.
    auto botao = [this, botoes](const char* name, const char* caption, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(hint));
        botoes->addWidget(b);
        return b;
    };
    b_incluitransbordo = botao("b_incluitransbordo", "Incluir", "Inclui Romaneio Transbordo");
    b_excluitransbordo = botao("b_excluitransbordo", "Excluir", "Exclui Romaneio Transbordo");
    b_alteratransbordo = botao("b_alteratransbordo", "Alterar", "Altera Romaneio Transbordo");
    botoes->addStretch();
    l->addLayout(botoes);
    Grd_Transbordo = new ui::DataGrid(this);
    Grd_Transbordo->setObjectName(QStringLiteral("Grd_Transbordo"));
    Grd_Transbordo->setDataSource(DS_RomaneioTransbordo);
    Grd_Transbordo->setReadOnly(true);
    for (auto [f, c, w] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"SEQUENCIAL_ROMANEIO", "Romaneio", 70}, {"SEQUENCIAL_TRANSPORTADORA", "Transportadora", 90},
             {"RAZAO_SOCIAL_TRANSPORTADORA", "Razão Social Transportadora", 200}, {"CODIGO_VEICULO", "Veículo", 60},
             {"VEICULO_DESCRICAO", "Descrição Veículo", 180}, {"PLACA_VEICULO", "Placa", 80},
             {"CODIGO_MOTORISTA", "Motorista", 70}, {"MOTORISTA_NOME", "Nome Motorista", 160},
             {"CODIGO_ENTREGADOR", "Entregador", 70}, {"ENTREGADOR_NOME", "Nome Entregador", 160}})
        Grd_Transbordo->addColumn(QString::fromLatin1(f), QString::fromUtf8(c), w);
    Grd_Transbordo->columnsChanged();
    // Stretch 1 gives the spare height to the grid, and the button row keeps its natural size.
    l->addWidget(Grd_Transbordo, 1);
    ui::onClick(b_excluitransbordo, [this] { b_excluitransbordoClick(); });
}

void TF_Romaneio_Detalhe_Transbordos::reabre()
{
    // The master's number is asked for again at each call, so moving to another manifest needs
    // nothing more than a new reabre(). The parameter is set while the query is closed and takes
    // effect with the open that follows.
    Q_RomaneioTransbordo->close();
    Q_RomaneioTransbordo->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(mestre_());
    Q_RomaneioTransbordo->open();
}

// The current child goes at once, without a question; a child that still holds orders is
// refused by the database with its reason, and nothing is deleted.
void TF_Romaneio_Detalhe_Transbordos::b_excluitransbordoClick()
{
    // The guard fires on each way out: the early return, a normal delete and an exception. It
    // evaluates temFilhos() at that moment, so deleting the last child reports false, while a
    // refused delete still reports the rows that stayed. An exception leaving a scope guard's
    // destructor would end the program, hence the ui::guarded wrapper.
    auto depois = qScopeGuard([this] { ui::guarded(this, [this] { aposAlteracao_(temFilhos()); }); });
    if (!temFilhos()) {
        ui::warning(QStringLiteral("Não existe nenhum registro para ser excluído!"), QStringLiteral(".:: Advertência ::."));
        return;
    }
    transbordo::excluiRomaneioTransbordo(
        Q_RomaneioTransbordo->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt());
    // Must come before the function ends, since the guard reads temFilhos() from the reopened
    // list.
    reabre();
}

} // namespace korva::manifests
