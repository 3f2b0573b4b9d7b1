// ">" and ">>": the orders being added pass the Marchant rule, a manifest is chosen or
// decided on, the cost objects and the customers' overdue titles are checked, and only then
// is anything written: the manifest (when one is created) and the link of the orders that
// passed, together.
#include "core/overdue_customer.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Core.h"
#include "manifests/adiciona_pedido/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sql.h"
#include "manifests/adiciona_pedido/adiciona_todos_sql.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <set>

namespace korva::manifests::adiciona_pedido {

namespace {

using Linha = TF_AdicionaPedidoCore::Linha;

Linha leLinha(const db::Query& q, int row)
{
    auto v = [&](const char* nome) { return q.valueAt(row, q.fieldByName(QString::fromLatin1(nome)).index()); };
    Linha l;
    l.pedido = v("SEQUENCIAL_PEDIDO").toInt64();
    l.numero = v("NUMERO_PEDIDO").toInt64();
    l.empresa = v("CODIGO_EMPRESA").toInt64();
    l.cliente = v("CODIGO_CLIENTE").toDouble();
    l.emissao = v("DATA_EMISSAO");
    l.regiao = v("SEQUENCIAL_REGIAO_VENDA");
    l.modalidade = v("CODIGO_MODALIDADE_FRETE");
    l.composicao = v("COMPOSICAO").toString();
    l.qtdeMarchant = v("QTDE_MARCHANT").toInt();
    return l;
}

// Runs fn inside a transaction of its own, or inside the open one.
template <class F>
auto emTransacao(db::Database& db, F fn)
{
    if (db.inTransaction())
        return fn();
    db.startTransaction();
    try {
        auto r = fn();
        db.commit();
        return r;
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace

std::vector<int> TF_AdicionaPedidoCore::linhasSelecionadas(ui::DataGrid* grid) const
{
    std::vector<int> linhas;
    if (!grid->query() || !grid->query()->active())
        return linhas;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows())
        linhas.push_back(i.row());
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

void TF_AdicionaPedidoCore::b_AdicionaClick()
{
    run([this] {
        if (listaInteira_ && Q_Pedidos->active() && !Q_Pedidos->isEmpty()) {
            adicionaLista(Acao::Adiciona);
            return;
        }
        const std::vector<int> linhas = linhasSelecionadas(DBGrid1);
        if (linhas.empty())
            recusa(semSelecao);
        adiciona(Acao::Adiciona, linhas, std::max(Q_Pedidos->recNo() - 1, 0));
    });
}

void TF_AdicionaPedidoCore::b_Adiciona_TodosClick()
{
    run([this] {
        AtribuiParametrosPedidos();
        if (Q_Pedidos->isEmpty())
            return;
        // Every order of the list, whether read yet or not; the grid's selection is not changed.
        adicionaLista(Acao::AdicionaTodos);
    });
}

void TF_AdicionaPedidoCore::ValidaRomaneioIntegrado(qint64 romaneio)
{
    db::Query q(this);
    q.setSql(sql::verificaRoteirizacao());
    q.paramByName(QStringLiteral("ROMANEIO")).setValue(db::Value(romaneio));
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("POSSUI_ROTEIRIZACAO")).asInteger() != 1)
        return;
    if (q.database().scalar(sql::permiteAlterarRomIntegrado()).toInt() == 1)
        return;
    recusa(mensagemRoteirizado(q.fieldByName(QStringLiteral("ROTEIRIZADOR")).asString()), ui::MsgKind::Warning);
}

// Asks whether to create a manifest or to choose one (users who may alter orders); the
// choice is made, checked and kept, nothing is written. True when one is to be created.
bool TF_AdicionaPedidoCore::CriaOuSelecionaRomaneio()
{
    sequencial_romaneio.clear();
    codigo_empresa = 0;
    if (contexto_.alterarPedidos != 1)
        return true;
    if (ui::message(perguntaNovoRomaneio, QStringLiteral("Confirmação"), ui::MsgKind::Confirmation, {ui::Yes, ui::No})
        == ui::Yes)
        return true;
    ui::FormPtr<TF_DigitacaoPedidoSelecionaRomaneio> picker(
        ui::Form::create<TF_DigitacaoPedidoSelecionaRomaneio>(this, vFiltro_digitacao_pedido, contexto_.empresa));
    picker->showModal();
    if (picker->cancela)
        abortAction();
    sequencial_romaneio = QString::number(picker->romaneio);
    existe_romaneio = true;
    ValidaRomaneioIntegrado(picker->romaneio);
    const db::Value marchant = Q_Pedidos->database().scalar(sql::marchantRomaneio().join(QLatin1Char('\n')),
                                                             {{QStringLiteral("ROMANEIO"), db::Value(picker->romaneio)}});
    if (marchant.toInt() > 0)
        recusa(marchantPorRomaneio);
    return false;
}

// The categories' cost objects of the orders (and of the current order, which gives a new
// manifest its own); refuses the first order whose cost object differs from the manifest's.
std::map<qint64, ObjetoCustoPedido> TF_AdicionaPedidoCore::verificaObjetosCusto(const std::vector<Linha>& reunidos,
                                                                                qint64 atual, bool criar, qint64 romaneio)
{
    db::Database& db = Q_Pedidos->database();
    std::map<qint64, ObjetoCustoPedido> objetos;
    std::vector<qint64> chaves{atual};
    for (const Linha& l : reunidos)
        chaves.push_back(l.pedido);
    db::Query q(db, this);
    q.setSqlText(sql::objetosCustoPedidos());
    q.paramByName(QStringLiteral("PEDIDOS")).setAsString(arrayNumeros(chaves));
    q.open();
    for (q.first(); !q.eof(); q.next())
        objetos[q.field(0).asLargeInt()] = {q.field(0).asLargeInt(), q.field(1).asInteger() == 1, q.field(2).asLargeInt()};
    if (!politica_->verificaObjetoCusto())
        return objetos;
    const qint64 objetoRomaneio =
        criar ? objetos[atual].objetoCusto
              : db.scalar(sql::objetoCustoRomaneio(), {{QStringLiteral("ROMANEIO"), db::Value(romaneio)}}).toInt64();
    std::vector<ObjetoCustoPedido> lista;
    for (const Linha& l : reunidos)
        lista.push_back(objetos[l.pedido]);
    if (const auto p = objetoCustoDiferente(objetoRomaneio, lista))
        recusa(mensagemObjetoCusto(*p));
    return objetos;
}

// The overdue-customer check of each gathered order: those that pass, with their place k
// among the gathered orders and who confirmed them (empty: nobody had to).
Reunidos TF_AdicionaPedidoCore::checaInadimplentes(const std::vector<Linha>& reunidos)
{
    std::vector<double> clientes;
    for (const Linha& l : reunidos)
        clientes.push_back(l.cliente);
    const auto titulos = core::overdueTitles(Q_Pedidos->database(), clientes, double(contexto_.empresa));
    const core::OverdueCheckUi dialogos = core::overdueCheckDialogs(this);
    Reunidos r;
    for (size_t k = 0; k < reunidos.size(); ++k) {
        const auto it = titulos.find(reunidos[k].cliente);
        const core::OverdueOutcome o =
            core::decideOverdue(it == titulos.end() ? std::nullopt : std::optional(it->second), dialogos);
        if (!o.passes)
            continue;
        r.pedidos.push_back(reunidos[k].pedido);
        r.indices.push_back(qint64(k + 1));
        r.usuarios << o.confirmedBy;
    }
    return r;
}

int TF_AdicionaPedidoCore::marchantNoPainel() const
{
    if (!painelAberto() || Q_Pedido_Romaneio->isEmpty())
        return 0;
    return Q_Pedido_Romaneio->fieldByName(QStringLiteral("MARCHANT")).asInteger();
}

void TF_AdicionaPedidoCore::adiciona(Acao acao, const std::vector<int>& linhas, int linhaAtual)
{
    std::vector<Linha> pedidos;
    for (int r : linhas)
        pedidos.push_back(leLinha(*Q_Pedidos, r));
    const Linha atual = leLinha(*Q_Pedidos, std::clamp(linhaAtual, 0, Q_Pedidos->recordCount() - 1));

    // 1. Marchant orders.
    const bool emTrabalho = painelAberto();
    EntradaMarchant e;
    e.acao = acao;
    e.romaneioEmTrabalho = emTrabalho;
    e.marchantNoRomaneio = marchantNoPainel();
    for (const Linha& l : pedidos)
        e.pedidos.push_back({l.pedido, l.composicao, l.qtdeMarchant});
    e.composicaoAtual = atual.composicao;
    const DecisaoMarchant d = politica_->regraMarchant(e);
    if (d.aviso)
        ui::message(d.aviso->texto, QStringLiteral("Informação"), d.aviso->tipo, {ui::Ok});
    std::vector<Linha> reunidos;
    for (const Linha& l : pedidos)
        if (std::find(d.incluir.begin(), d.incluir.end(), l.pedido) != d.incluir.end())
            reunidos.push_back(l);
    if (reunidos.empty())
        abortAction();

    // 2. The manifest: the one in work, one chosen now, or one to create from the current order.
    const bool criar = emTrabalho ? false : CriaOuSelecionaRomaneio();
    const qint64 romaneio = criar ? 0 : sequencial_romaneio.toLongLong();

    // 3. Cost objects, before anything is written.
    const std::map<qint64, ObjetoCustoPedido> objetos = verificaObjetosCusto(reunidos, atual.pedido, criar, romaneio);
    const auto oc = objetos.find(atual.pedido);

    // 4. Customers with overdue titles (one round trip, then a question per such order).
    const Reunidos passaram = checaInadimplentes(reunidos);

    // 5. The manifest (when created) and the link, together.
    liga(acao, atual, oc == objetos.end() ? ObjetoCustoPedido{} : oc->second, criar, romaneio, passaram);
}

void TF_AdicionaPedidoCore::liga(Acao acao, const Linha& atual, const ObjetoCustoPedido& objetoAtual, bool criar,
                                 qint64 romaneio, const Reunidos& reunidos)
{
    db::Database& db = Q_Pedidos->database();
    std::vector<qint64> ligados;
    if (!reunidos.pedidos.empty()) {
        const Numeracao n = politica_->numeracao(acao, existe_romaneio, criar);
        auto vincula = [&](qint64 alvo) {
            db::Query v(db, this);
            v.setSqlText(sql::vinculaPedidos());
            v.paramByName(QStringLiteral("ROMANEIO")).setValue(db::Value(alvo));
            v.paramByName(QStringLiteral("PEDIDOS")).setAsString(arrayNumeros(reunidos.pedidos));
            v.paramByName(QStringLiteral("INDICES")).setAsString(arrayNumeros(reunidos.indices));
            // Nobody confirmed an overdue customer: every inclusion is the session user's.
            const bool semConfirmacao =
                std::all_of(reunidos.usuarios.begin(), reunidos.usuarios.end(), [](const QString& u) { return u.isEmpty(); });
            v.paramByName(QStringLiteral("USUARIOS")).setValue(semConfirmacao ? db::Value() : db::Value(arrayTextos(reunidos.usuarios)));
            v.paramByName(QStringLiteral("DATAS")).setValue(db::Value());
            v.paramByName(QStringLiteral("NUMERACAO")).setValue(db::Value(int(n)));
            v.paramByName(QStringLiteral("ZERO_POR_ULTIMO")).setValue(db::Value(politica_->zeroPorUltimo()));
            v.open();
            std::vector<qint64> out;
            out.reserve(reunidos.pedidos.size());
            const int c = v.field(0).index();
            for (int r = 0; r < v.recordCount(); ++r)
                out.push_back(v.valueAt(r, c).toInt64());
            return out;
        };
        if (criar) {
            const qint64 novo = emTransacao(db, [&] {
                db::Value modalidade = atual.modalidade;
                if (modalidade.isNull()) {
                    modalidade = db.scalar(sql::fretePadrao(), {{QStringLiteral("CODIGO_EMPRESA"), db::Value(atual.empresa)}});
                    if (modalidade.isNull())
                        modalidade = db::Value(qint64(0));
                }
                const qint64 numero =
                    db.scalar(sql::criaRomaneio(),
                              {{QStringLiteral("CODIGO_EMPRESA"), db::Value(atual.empresa)},
                               {QStringLiteral("DATA_SAIDA"), atual.emissao},
                               {QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), atual.regiao},
                               {QStringLiteral("CODIGO_OBJETO_CUSTO"), objetoAtual.temCategoria && objetoAtual.objetoCusto != 0
                                                                           ? db::Value(objetoAtual.objetoCusto)
                                                                           : db::Value()},
                               {QStringLiteral("CODIGO_MODALIDADE_FRETE"), modalidade}})
                        .toInt64();
                ligados = vincula(numero);
                if (ligados.empty())
                    throw Abort();   // nothing could be linked: no empty manifest is left behind
                return numero;
            });
            sequencial_romaneio = QString::number(novo);
            codigo_empresa = atual.empresa;
        } else {
            ligados = vincula(romaneio);
        }
    }

    // 6. Orders another user took meanwhile are named, by their numbers in list order.
    std::vector<qint64> fora;
    if (ligados.size() < reunidos.pedidos.size()) {
        const std::set<qint64> feitos(ligados.begin(), ligados.end());
        for (qint64 p : reunidos.pedidos)
            if (!feitos.count(p))
                fora.push_back(p);
    }
    QStringList numeros;
    if (!fora.empty()) {
        db::Query q(db, this);
        q.setSqlText(sql::numerosPedidos());
        q.paramByName(QStringLiteral("PEDIDOS")).setAsString(arrayNumeros(fora));
        q.open();
        for (q.first(); !q.eof(); q.next())
            numeros << q.field(0).asString();
    }

    // 7. Lists, panel, totals and buttons.
    AtribuiParametrosPedidos();
    if (!sequencial_romaneio.isEmpty()) {
        abrePainel();
        atualizaPeso();
        B_Sair->setEnabled(false);
        b_Enviar->setEnabled(true);
    }
    if (!numeros.isEmpty())
        ui::message(mensagemNaoIncluidos(numeros), QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Ok});
}

} // namespace korva::manifests::adiciona_pedido
