// ">>" and ">" over a list selected whole: the orders are not read into the dialog. The server
// reads the list once and names the orders the rules look at (the current order, the
// Marchant-type ones, the first of each cost object, those of overdue customers) with every key
// in list order; the rules decide on them as on the whole list, the overdue customers are
// asked about order by order, and one link step takes every order that passed.
#include "core/overdue_customer.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Core.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sql.h"
#include "manifests/adiciona_pedido/adiciona_todos_sql.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace korva::manifests::adiciona_pedido {

namespace {

// The list's own parameters, with its page ones bound for every row.
void parametrosDaListaInteira(db::Query& lista, db::Query& q)
{
    db::Params& p = q.params();
    for (int i = 0; i < p.count(); ++i)
        if (const db::Param* v = lista.params().find(p.at(i).name()))
            p.at(i).setValue(v->value());
    const db::Paging& paging = lista.paging;
    if (db::Param* x = p.find(paging.afterParam))
        x->setValue(paging.firstKey);
    if (db::Param* x = p.find(paging.limitParam))
        x->setValue(db::Value());
    if (db::Param* x = p.find(paging.offsetParam))
        x->setValue(db::Value(0));
}

} // namespace

void TF_AdicionaPedidoCore::adicionaLista(Acao acao)
{
    db::Database& db = Q_Pedidos->database();

    // 1. The summary of the list as it stands now (its text, filter and sort).
    db::Query q(db, this);
    q.planning = db::Planning::PerRun;
    q.setSql(sql::resumoDaLista(Q_Pedidos->sql()));
    parametrosDaListaInteira(*Q_Pedidos, q);
    q.open();
    if (q.isEmpty())
        abortAction();
    std::vector<PedidoResumo> resumo;
    resumo.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next()) {
        PedidoResumo p;
        p.k = q.fieldByName(QStringLiteral("K")).asLargeInt();
        p.marchant.pedido = q.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt();
        p.marchant.composicao = q.fieldByName(QStringLiteral("COMPOSICAO")).asString();
        p.marchant.qtdeMarchant = q.fieldByName(QStringLiteral("QTDE_MARCHANT")).asInteger();
        p.objeto = {p.marchant.pedido, q.fieldByName(QStringLiteral("TEM_CATEGORIA")).asInteger() == 1,
                    q.fieldByName(QStringLiteral("OBJETO_CUSTO")).asLargeInt()};
        p.primeiroDoObjeto = q.fieldByName(QStringLiteral("PRIMEIRO_DO_OBJETO")).asInteger() == 1;
        if (!q.fieldByName(QStringLiteral("VENCIDO_DESDE")).isNull())
            p.vencido = core::OverdueTitle{q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat(),
                                           q.fieldByName(QStringLiteral("VENCIDO_RAZAO_SOCIAL")).asString(),
                                           q.fieldByName(QStringLiteral("VENCIDO_DESDE")).asDateTime().date()};
        resumo.push_back(std::move(p));
    }
    q.first();
    Linha atual;
    atual.pedido = resumo.front().marchant.pedido;
    atual.numero = q.fieldByName(QStringLiteral("NUMERO_PEDIDO")).asLargeInt();
    atual.empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt();
    atual.cliente = q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat();
    atual.emissao = q.fieldByName(QStringLiteral("DATA_EMISSAO")).value();
    atual.regiao = q.fieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).value();
    atual.modalidade = q.fieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE")).value();
    atual.composicao = resumo.front().marchant.composicao;
    atual.qtdeMarchant = resumo.front().marchant.qtdeMarchant;
    const std::vector<qint64> chaves = chavesDoArray(q.fieldByName(QStringLiteral("PEDIDOS")).asString());

    // 2. Marchant orders.
    const bool emTrabalho = painelAberto();
    const DecisaoMarchant d =
        politica_->regraMarchant(entradaMarchantResumo(acao, resumo, emTrabalho, marchantNoPainel()));
    if (d.aviso)
        ui::message(d.aviso->texto, QStringLiteral("Informação"), d.aviso->tipo, {ui::Ok});
    if (d.incluir.empty())
        abortAction();
    const ExclusaoMarchant exclusao = exclusaoMarchant(resumo, d);

    // 3. The manifest: the one in work, one chosen now, or one to create from the current order.
    const bool criar = emTrabalho ? false : CriaOuSelecionaRomaneio();
    const qint64 romaneio = criar ? 0 : sequencial_romaneio.toLongLong();

    // 4. Cost objects, before anything is written (a new manifest takes the current order's).
    if (politica_->verificaObjetoCusto()) {
        const qint64 objetoRomaneio =
            criar ? resumo.front().objeto.objetoCusto
                  : db.scalar(sql::objetoCustoRomaneio(), {{QStringLiteral("ROMANEIO"), db::Value(romaneio)}}).toInt64();
        if (const auto p = objetoCustoDiferente(objetoRomaneio, objetosDoResumo(resumo, exclusao)))
            recusa(mensagemObjetoCusto(*p));
    }

    // 5. Customers with overdue titles: a question per such order, in list order.
    const core::OverdueCheckUi dialogos = core::overdueCheckDialogs(this);
    std::set<qint64> recusados;
    std::map<qint64, QString> confirmados;
    for (const PedidoResumo& p : resumo) {
        if (!p.vencido || exclusao.exclui(p))
            continue;
        const core::OverdueOutcome o = core::decideOverdue(p.vencido, dialogos);
        if (!o.passes)
            recusados.insert(p.marchant.pedido);
        else if (!o.confirmedBy.isEmpty())
            confirmados[p.marchant.pedido] = o.confirmedBy;
    }

    // 6. The manifest (when created) and the link of every order that passed, together.
    liga(acao, atual, resumo.front().objeto, criar, romaneio,
         reunidosDaLista(chaves, resumo, exclusao, recusados, confirmados));
}

void TF_AdicionaPedidoCore::wireSelecaoInteira()
{
    DBGrid1->installEventFilter(this);
    // Rows read after the whole list was selected join the selection.
    connect(DBGrid1->model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int primeira, int ultima) {
        if (!listaInteira_)
            return;
        selecionando_ = true;
        DBGrid1->selectionModel()->select(
            QItemSelection(DBGrid1->model()->index(primeira, 0), DBGrid1->model()->index(ultima, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selecionando_ = false;
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selecionando_)
            listaInteira_ = false;
    });
    // A list read again (sorted by a title, filtered) starts with nothing selected, and the
    // selection model says so without a signal: the whole list is no longer chosen.
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, [this] { listaInteira_ = false; });
}

bool TF_AdicionaPedidoCore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        selecionaListaInteira();
        return true;
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_AdicionaPedidoCore::selecionaListaInteira()
{
    if (!Q_Pedidos->active() || Q_Pedidos->isEmpty())
        return;
    selecionando_ = true;
    DBGrid1->QTableView::selectAll();   // the rows read; the rest stay on the server
    selecionando_ = false;
    listaInteira_ = true;
}

} // namespace korva::manifests::adiciona_pedido
