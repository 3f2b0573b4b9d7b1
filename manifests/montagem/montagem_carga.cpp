/*
 * Links orders to a manifest and takes them off again through SQL statements that report what they
 * did. Selected grid rows become order or sector lines, pass through one of the add methods of
 * MontagemCarga, and the linked ones then leave the list while warnings are composed for the rest.
 * Before linking, the customers are checked for overdue titles, and the name of whoever confirmed
 * goes along with the link. The add methods return one result per input line in the same order;
 * rows, labels and results are matched by index alone.
 */
#include "manifests/montagem/montagem_carga.h"
#include "manifests/montagem/montagem_regras.h"
#include "manifests/montagem/montagem_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace korva::manifests::montagem {

namespace {

// Keys are carried as double, which is exact for whole numbers up to 2^53, and are bound as 64-bit
// integers.
db::Value key(double v) { return db::Value(qint64(v)); }

QString keyText(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("NULL") : QString::number(qint64(v.toDouble()));
}

} // namespace

// Writes an array literal: keys 12, null and 7 give {12,NULL,7}, and no keys give {}. A null keeps
// its place, which matters where several arrays are read side by side, as in remove.
QString arrayKeys(const std::vector<db::Value>& keys)
{
    QStringList items;
    for (const db::Value& k : keys)
        items << keyText(k);
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString mensagemNaoVinculados(const std::vector<ResultadoLinha>& resultados, const QStringList& rotulos)
{
    QStringList movidos;
    // Only ForaDoLugar rows are named; routing refusals get their own text in adicionaDaLista.
    // With results Vinculado and ForaDoLugar for labels 101 and 102, the message lists 102 alone.
    for (size_t i = 0; i < resultados.size() && int(i) < rotulos.size(); ++i)
        if (resultados[i].resultado == Resultado::ForaDoLugar)
            movidos << rotulos[int(i)];
    if (movidos.isEmpty())
        return {};
    return QStringLiteral("Não foram adicionados à carga porque já foram alterados por outro usuário: ")
           + movidos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

namespace {

// The routing warning for a manifest, naming its routing system.
QString avisoRoteirizadoDe(db::Database& db, const db::Value& romaneio)
{
    db::Query q(db);
    q.setSql(verificaRoteirizacaoSql());
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(romaneio);
    q.open();
    // When the query finds no row, the warning is built with an empty system name.
    return avisoRoteirizado(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("ROTEIRIZADOR")).asString());
}

} // namespace

// Expects the order numbers that pedidosExpedidos returns, not the SEQUENCIAL_PEDIDO keys used for
// linking.
QString avisoExpedidos(const std::vector<double>& numeros)
{
    QStringList n;
    for (double v : numeros)
        n << QString::number(qint64(v));
    return QStringLiteral("Existem ") + QString::number(numeros.size())
        + QStringLiteral(" pedidos selecionados com situação \"expedido/em expedição\".") + QLatin1Char('\r')
        + QStringLiteral("Pedidos => ") + n.join(QStringLiteral(", ")) + QLatin1Char('\r')
        + QStringLiteral("Deseja remover esses pedidoS desse romaneio?") + QLatin1Char('\r') + QLatin1Char('\r')
        + QStringLiteral("OBSERVAÇÃO: Retirar esses pedidos não anulará a expedição dos mesmos que já se encontra baixado "
                         "no estoque.");
}

namespace {

db::Value fieldAt(const db::Query& q, int row, const char* f)
{
    db::Field* x = q.findField(QString::fromLatin1(f));
    return x ? q.valueAt(row, x->index()) : db::Value();
}

} // namespace

LinhaPedido linhaDaLista(const db::Query& q, int row, bool listado)
{
    LinhaPedido l;
    l.pedido = fieldAt(q, row, "SEQUENCIAL_PEDIDO").toDouble();
    l.numeroPedido = fieldAt(q, row, "NUMERO_PEDIDO").toDouble();
    l.cliente = fieldAt(q, row, "CODIGO_CLIENTE").toDouble();
    // Only the list of assembled orders passes its manifest on. For other lists the field keeps
    // its default.
    if (listado)
        l.romaneioListado = fieldAt(q, row, "ROMANEIO");
    l.boletim = fieldAt(q, row, "ID_BOLETIM_OCORRENCIA_DEV");
    return l;
}

AdicaoLista adicionaDaLista(MontagemCarga& m, db::Query& q, const QList<int>& linhas, ListaOrigem origem)
{
    // Each label is pushed together with its line, so linhas[i], rotulos[i] and res[i] all concern
    // the same row.
    std::vector<ResultadoLinha> res;
    QStringList rotulos;
    if (origem == ListaOrigem::Setores) {
        std::vector<LinhaSetor> setores;
        for (int r : linhas) {
            setores.push_back({fieldAt(q, r, "ID_SETOR_ENTREGA"), fieldAt(q, r, "ID_CIDADE")});
            rotulos << fieldAt(q, r, "NOME_SETOR").toString() + QStringLiteral(" / ") + fieldAt(q, r, "NOME_CIDADE").toString();
        }
        res = m.adicionaSetores(setores);
    } else {
        std::vector<LinhaPedido> pedidos;
        for (int r : linhas) {
            pedidos.push_back(linhaDaLista(q, r, origem == ListaOrigem::Montados));
            rotulos << QString::number(qint64(pedidos.back().numeroPedido));
        }
        res = origem == ListaOrigem::Reentregas ? m.adicionaReentregas(pedidos) : m.adicionaPedidos(pedidos);
    }
    AdicaoLista a;
    // Read before linked rows leave the list.
    for (size_t i = 0; i < res.size() && a.roteirizado.isEmpty(); ++i) {
        if (res[i].resultado == Resultado::OrigemRoteirizada)
            a.roteirizado = avisoRoteirizadoDe(q.database(), fieldAt(q, linhas[int(i)], "ROMANEIO"));
        else if (res[i].resultado == Resultado::DestinoRoteirizado)
            a.roteirizado = avisoRoteirizadoDe(q.database(), db::Value(qint64(m.romaneio())));
    }
    std::vector<int> ligados;
    for (size_t i = 0; i < res.size(); ++i)
        if (res[i].resultado == Resultado::Vinculado) {
            ligados.push_back(linhas[int(i)]);
            // One sector line can link several orders, so its last one counts. This runs before
            // the sort below, so the final value follows the order of the selection.
            if (!res[i].pedidos.empty())
                a.ultimo = res[i].pedidos.back();
        }
    // Highest row first, because removing a row shifts those after it. With rows 2 and 5 linked, 5
    // goes first and 2 still points at the right row; the other way round, 5 would hit what used
    // to be row 6.
    std::sort(ligados.rbegin(), ligados.rend());
    for (int r : ligados) {
        // Grid rows count from 0, record numbers from 1.
        q.setRecNo(r + 1);
        q.remove();
    }
    a.aviso = mensagemNaoVinculados(res, rotulos);
    return a;
}

MontagemCarga::MontagemCarga(db::Database& db, double romaneio, double empresa, core::OverdueCheckUi ui)
    : db_(db), romaneio_(romaneio), empresa_(empresa), ui_(std::move(ui))
{
}

// Reads the titles of all customers in one go, then decides customer by customer. The outcomes
// keep the order of the input, and adicionaSetores pairs them with its customers by index.
std::vector<core::OverdueOutcome> MontagemCarga::checa(const std::vector<double>& clientes)
{
    const auto titulos = core::overdueTitles(db_, clientes, empresa_);
    std::vector<core::OverdueOutcome> out;
    for (double c : clientes) {
        const auto it = titulos.find(c);
        // A customer missing from the map is decided as having no overdue titles.
        out.push_back(core::decideOverdue(it == titulos.end() ? std::nullopt : std::optional(it->second), ui_));
    }
    return out;
}

ResultadoLinha MontagemCarga::vincula(const QString& sql, const LinhaPedido& l, const QString& usuario, bool reentrega)
{
    db::Params p{{QStringLiteral("PEDIDO"), key(l.pedido)},
                 {QStringLiteral("ROMANEIO"), key(romaneio_)},
                 {QStringLiteral("USUARIO"), usuario.isEmpty() ? db::Value() : db::Value(usuario)}};
    // The two statements differ in one parameter: re-deliveries take the bulletin, plain orders
    // the manifest they were listed on. Either may be null.
    if (reentrega)
        p.set(QStringLiteral("BOLETIM"), l.boletim.isNull() ? db::Value() : key(l.boletim.toDouble()));
    else
        p.set(QStringLiteral("ROMANEIO_LISTADO"),
              l.romaneioListado.isNull() ? db::Value() : key(l.romaneioListado.toDouble()));
    ResultadoLinha r;
    // The statement answers with a code: 0 is linked, 2 a routed origin, 3 a routed destination.
    // Every other number, 1 included, counts as ForaDoLugar.
    switch (db_.scalar(sql, p).toInt()) {
    case 0:
        r.resultado = Resultado::Vinculado;
        r.pedidos.push_back(l.pedido);
        break;
    case 2: r.resultado = Resultado::OrigemRoteirizada; break;
    case 3: r.resultado = Resultado::DestinoRoteirizado; break;
    default: r.resultado = Resultado::ForaDoLugar; break;
    }
    return r;
}

std::vector<ResultadoLinha> MontagemCarga::adiciona(const std::vector<LinhaPedido>& linhas, bool reentrega)
{
    std::vector<double> clientes;
    for (const LinhaPedido& l : linhas)
        clientes.push_back(l.cliente);
    // Titles are read once for the whole batch, but the decision is taken order by order,
    // immediately before each link. Orders linked earlier in the loop stay linked when a later one
    // is refused, and two orders of one customer are decided twice.
    const auto titulos = core::overdueTitles(db_, clientes, empresa_);
    std::vector<ResultadoLinha> out;
    for (const LinhaPedido& l : linhas) {
        const auto it = titulos.find(l.cliente);
        const auto c = core::decideOverdue(it == titulos.end() ? std::nullopt : std::optional(it->second), ui_);
        // A refused customer still produces a default result and no statement is run. Skipping the
        // entry would shift all later results against their rows.
        out.push_back(c.passes ? vincula(reentrega ? vinculaReentregaSql() : vinculaPedidoSql(), l, c.confirmedBy, reentrega)
                               : ResultadoLinha{});
    }
    return out;
}

// Each sector and city pair is all or nothing: its customers are all decided first, and one
// refusal keeps the whole pair from being linked. The other pairs go on independently.
std::vector<ResultadoLinha> MontagemCarga::adicionaSetores(const std::vector<LinhaSetor>& linhas)
{
    std::vector<ResultadoLinha> out;
    for (const LinhaSetor& s : linhas) {
        db::Query q(db_);
        q.setSql(clientesSetorSql());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(key(empresa_));
        q.paramByName(QStringLiteral("ID_SETOR_ENTREGA")).setValue(s.setor.isNull() ? db::Value() : key(s.setor.toDouble()));
        q.paramByName(QStringLiteral("ID_CIDADE")).setValue(s.cidade.isNull() ? db::Value() : key(s.cidade.toDouble()));
        q.open();
        std::vector<double> clientes;
        for (q.first(); !q.eof(); q.next())
            clientes.push_back(q.field(0).asFloat());
        ResultadoLinha r;
        const auto decisoes = checa(clientes);
        // Starts false for a pair without customers, so the linking statement is not run with
        // empty arrays.
        bool todos = !clientes.empty();
        std::vector<db::Value> chaves;
        QStringList usuarios;
        for (size_t i = 0; i < clientes.size(); ++i) {
            if (!decisoes[i].passes) {
                todos = false;
                break;
            }
            chaves.push_back(key(clientes[i]));
            QString u = decisoes[i].confirmedBy;
            // Backslashes are doubled before quotes are escaped; in reverse order, the backslashes
            // added for the quotes would be doubled too. The name a"b\c becomes "a\"b\\c". An
            // empty name becomes a quoted empty element, so the user array stays as long as the
            // customer array.
            usuarios << QLatin1Char('"') + u.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""))
                            + QLatin1Char('"');
        }
        if (clientes.empty())
            r.resultado = Resultado::ForaDoLugar;
        if (todos) {
            db::Query v(db_);
            v.setSqlText(vinculaSetorSql());
            v.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(key(empresa_));
            v.paramByName(QStringLiteral("ID_SETOR_ENTREGA")).setValue(s.setor.isNull() ? db::Value() : key(s.setor.toDouble()));
            v.paramByName(QStringLiteral("ID_CIDADE")).setValue(s.cidade.isNull() ? db::Value() : key(s.cidade.toDouble()));
            v.paramByName(QStringLiteral("ROMANEIO")).setValue(key(romaneio_));
            // The statement receives exactly the customers decided above, with the confirming user
            // of each at the same position in USUARIOS.
            v.paramByName(QStringLiteral("CLIENTES")).setAsString(arrayKeys(chaves));
            v.paramByName(QStringLiteral("USUARIOS")).setAsString(QLatin1Char('{') + usuarios.join(QLatin1Char(',')) + QLatin1Char('}'));
            v.open();
            for (v.first(); !v.eof(); v.next())
                r.pedidos.push_back(v.field(0).asFloat());
            // The statement returns the orders it linked. If none come back the pair counts as
            // ForaDoLugar, and its label appears in the warning.
            r.resultado = r.pedidos.empty() ? Resultado::ForaDoLugar : Resultado::Vinculado;
        }
        out.push_back(r);
    }
    return out;
}

// Takes order keys but returns order numbers, ready for the confirmation text.
std::vector<double> MontagemCarga::pedidosExpedidos(const std::vector<LinhaPedido>& linhas)
{
    std::vector<db::Value> chaves;
    for (const LinhaPedido& l : linhas)
        chaves.push_back(key(l.pedido));
    db::Query q(db_);
    q.setSql(pedidosExpedidosSql());
    q.paramByName(QStringLiteral("PEDIDOS")).setAsString(arrayKeys(chaves));
    q.open();
    std::vector<double> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(q.fieldByName(QStringLiteral("NUMERO_PEDIDO")).asFloat());
    return out;
}

std::vector<double> MontagemCarga::remove(const std::vector<LinhaPedido>& linhas)
{
    std::vector<db::Value> pedidos, boletins;
    QStringList reentregas;
    for (const LinhaPedido& l : linhas) {
        pedidos.push_back(key(l.pedido));
        boletins.push_back(l.boletim);
        // The three arrays run in parallel, one place per order. A re-delivery 15 with bulletin 4
        // and a plain order 16 give {15,16}, {4,NULL} and {t,f}. A flagged line without a bulletin
        // sends t with NULL, which is why the flag travels separately.
        reentregas << (l.reentrega || !l.boletim.isNull() ? QStringLiteral("t") : QStringLiteral("f"));
    }
    db::Query q(db_);
    q.setSqlText(removeSql());
    q.paramByName(QStringLiteral("ROMANEIO")).setValue(key(romaneio_));
    q.paramByName(QStringLiteral("PEDIDOS")).setAsString(arrayKeys(pedidos));
    q.paramByName(QStringLiteral("BOLETINS")).setAsString(arrayKeys(boletins));
    q.paramByName(QStringLiteral("REENTREGAS")).setAsString(QLatin1Char('{') + reentregas.join(QLatin1Char(',')) + QLatin1Char('}'));
    q.open();
    // Holds the keys the statement returned, which the caller uses to place its cursor, not a copy
    // of the input.
    std::vector<double> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(q.field(0).asFloat());
    return out;
}

} // namespace korva::manifests::montagem
