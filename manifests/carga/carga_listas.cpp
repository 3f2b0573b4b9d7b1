/*
 * Keeps the manifest, the list kind and the two criteria, and opens the order queries from them.
 * The manifest and the filter mode must be set before a criterion is picked or a list is opened,
 * because the texts and parameters are taken from them at that moment. Opening goes through bind,
 * which replaces a query's text and fills its parameters; the working list first passes through
 * filtro, which adds the criteria that have a value, and abre, which reads the available lists by
 * pages of keys.
 */
#include "manifests/carga/carga_listas.h"
#include "platform/db/key_pages.h"

namespace korva::manifests::carga {

namespace {

db::Query* query(QObject* parent, const char* name)
{
    auto* q = new db::Query(parent);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

// Sends a key held as double as a whole number: 12.0 goes as 12, and a fraction would be cut off.
db::Value key(double v) { return db::Value(qint64(v)); }

} // namespace

CargaListas::CargaListas(QObject* parent) : QObject(parent)
{
    Q_Pedido_Disponivel = query(this, "Q_Pedido_Disponivel");
    Q_Reentregas = query(this, "Q_Reentregas");
    Q_Pedido_Setor = query(this, "Q_Pedido_Setor");
    Q_Carga = query(this, "Q_Carga");
    Q_Valor1 = query(this, "Q_Valor1");
    Q_Valor2 = query(this, "Q_Valor2");
    Q_Reentregas->setSql(reentregasSql());
    Q_Pedido_Setor->setSql(pedidoSetorSql());
    Q_Carga->setSql(cargaSql());
    Paginas = new ui::IdlePages(Q_Pedido_Disponivel, this);
}

// Serves all the lists: a parameter that the text lacks is skipped, so a new text may use any
// subset of these names. An invalid date is bound as null.
void CargaListas::bind(db::Query& q, const QStringList& text)
{
    q.close();
    q.setSql(text);
    db::Params& p = q.params();
    auto set = [&p](const char* name, const db::Value& v) {
        if (db::Param* x = p.find(QString::fromLatin1(name)))
            x->setValue(v);
    };
    set("CODIGO_EMPRESA", key(romaneio_.empresa));
    set("SEQUENCIAL_ROMANEIO", key(romaneio_.romaneio));
    set("DATA_SAIDA", romaneio_.dataSaida.isValid() ? db::Value(romaneio_.dataSaida) : db::Value());
    set("DATA_PREFERENCIA", romaneio_.data.isValid() ? db::Value(romaneio_.data) : db::Value());
    set("ORDEM_CARREGAMENTO_ROMANEIO", db::Value(romaneio_.ordemCarregamento));
    for (int n = 0; n < 2; ++n)
        if (db::Param* x = p.find(QStringLiteral("VALOR%1").arg(n + 1)))
            x->setValue(valor_[n]);
}

void CargaListas::escolheCriterio(int n, int item)
{
    const int i = n - 1;
    item_[i] = item;
    // The old value belongs to the previous criterion and must not be applied to the new one.
    valor_[i] = db::Value();
    escolhido_[i] = false;
    db::Query* q = n == 1 ? Q_Valor1 : Q_Valor2;
    q->close();
    const QStringList sql = criterioValoresSql(criterioDoItem(filtroDigitacao, item));
    q->setSql(sql);
    // Without a text the query stays closed, and the filter panel disables the value combo on
    // seeing that.
    if (!sql.isEmpty()) {
        q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(key(romaneio_.empresa));
        q->open();
    }
}

void CargaListas::escolheValor(int n, const db::Value& chave)
{
    valor_[n - 1] = chave;
    escolhido_[n - 1] = true;
}

void CargaListas::limpaFiltros()
{
    for (int i = 0; i < 2; ++i) {
        item_[i] = -1;
        valor_[i] = db::Value();
        escolhido_[i] = false;
    }
    Q_Valor1->close();
    Q_Valor2->close();
}

FiltroLista CargaListas::filtro() const
{
    FiltroLista f;
    f.base = workingListSql(lista_);
    f.orderBy = workingListOrderBy(lista_);
    for (int i = 0; i < 2; ++i) {
        // A criterion picked without a value adds no condition. If only the second has one,
        // condicao2 is filled with VALOR2 and condicao1 stays empty.
        if (!escolhido_[i] || !criterioAplica(filtroDigitacao, item_[i]))
            continue;
        (i == 0 ? f.condicao1 : f.condicao2) =
            criterioCondicao(criterioDoItem(filtroDigitacao, item_[i]), QStringLiteral("VALOR%1").arg(i + 1));
    }
    f.preferencia = preferencia;
    return f;
}

void CargaListas::abreLista()
{
    abre(filtro());
}

void CargaListas::abreListaSemFiltro()
{
    FiltroLista f;
    f.base = workingListSql(lista_);
    f.orderBy = workingListOrderBy(lista_);
    abre(f);
}

// The keys of the orders the list may hold, under the same criteria and preference, then
// the list's text driven by a page of them.
void CargaListas::abre(const FiltroLista& f)
{
    db::Query& q = *Q_Pedido_Disponivel;
    q.close();
    // A page source left from an earlier available list must not drive a list that is read whole.
    q.paging.source.reset();
    if (!workingListByPages(lista_)) {
        bind(q, textoFiltrado(f));
        q.open();
        return;
    }
    db::Query chaves(q.database());
    FiltroLista fc = f;
    fc.base = workingListKeysSql(lista_);
    bind(chaves, workingListKeys(textoFiltradoSemOrdem(fc)));
    chaves.open();
    bind(q, workingListPage(textoFiltrado(f)));
    // Must be in place before the query opens. With 450 keys and 200 per page, the pages take 200,
    // 200 and 50 keys.
    q.paging.source = std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"), db::readKeys(chaves), tamanhoPagina);
    // The rest read at once (select-all over 15,000 orders, say) takes a plan of its own.
    q.paging.restPlannedPerRun = true;
    q.open();
    // Pages that the pending rule thinned are followed until the first screen is full.
    ui::fillFirstScreen(q, tamanhoPagina);
    Paginas->start();
    if (listaAberta)
        listaAberta();
}

void CargaListas::abreReentregas()
{
    bind(*Q_Reentregas, reentregasSql());
    Q_Reentregas->open();
}

void CargaListas::abreSetores()
{
    bind(*Q_Pedido_Setor, pedidoSetorSql());
    Q_Pedido_Setor->open();
}

void CargaListas::abreCarga()
{
    bind(*Q_Carga, cargaSql(cargaPorPedido));
    Q_Carga->open();
}

void CargaListas::abreFeriados(db::Query& q, bool reentregas)
{
    QStringList lista;
    if (reentregas) {
        lista = reentregasSql();
        // Works because reentregasSql puts its whole sort in one last line; a sort split over two
        // lines would leave half of it here.
        lista.removeLast();   // its sort
    } else {
        // Built from the full text, not from a page, so orders on pages still unread count too.
        lista = textoFiltradoSemOrdem(filtro());
    }
    bind(q, feriadosSql(lista));
    q.open();
}

void CargaListas::abreFeriadosCarga(db::Query& q)
{
    bind(q, feriadosSql(cargaSemOrdemSql()));
    q.open();
}

} // namespace korva::manifests::carga
