#pragma once
// The order lists of load assembly as one component: the working list (available or
// assembled orders) with its criteria and billing-preference filter, re-deliveries, the
// delivery-sector summary, the load, and the holidays of their delivery cities. Screens
// that put a load together (load assembly, transshipment selection) show its queries.
#include "manifests/carga/carga_filtro.h"
#include "manifests/carga/carga_listas_sql.h"
#include "platform/db/query.h"
#include "platform/ui/idle_pages.h"
#include <QDateTime>
#include <QObject>
#include <functional>

namespace korva::manifests::carga {

// The manifest the lists are read for.
struct RomaneioCarga {
    double romaneio = 0;
    double empresa = 0;
    QDateTime dataSaida;
    QDateTime data;
    int ordemCarregamento = 0;   // 1: the load is listed by descending position
};

class CargaListas : public QObject {
    Q_OBJECT
public:
    explicit CargaListas(QObject* parent = nullptr);

    void setRomaneio(const RomaneioCarga& r) { romaneio_ = r; }
    const RomaneioCarga& romaneio() const { return romaneio_; }

    // Which text the working list starts from (base text A, B or the assembled text).
    void setLista(WorkingList w) { lista_ = w; }
    WorkingList lista() const { return lista_; }

    // The company's order-filter mode ("E", "R" or other).
    QString filtroDigitacao;
    // Criterion n (1 or 2) on list item `item`: its values are read into Q_Valor1/Q_Valor2
    // and its condition waits for a value.
    void escolheCriterio(int n, int item);
    // The value chosen for criterion n (null: the criterion gives an empty list).
    void escolheValor(int n, const db::Value& chave);
    // No criterion, no preference.
    void limpaFiltros();
    Preferencia preferencia = Preferencia::Nenhuma;
    // The load listed by order number (else by loading position).
    bool cargaPorPedido = false;

    // Opens the working list with the criteria and the preference condition. The available
    // lists come a page of orders at a time: the first screen at once, the other pages while
    // the window waits (and at once where the whole list is meant: select-all, a title sort,
    // a walk or a search over its rows).
    void abreLista();
    // Opens the working list's text alone (no criteria, no preference).
    void abreListaSemFiltro();
    // Orders per page of the available lists.
    int tamanhoPagina = 200;
    // Reads the working list's other pages while the window waits.
    ui::IdlePages* Paginas;
    void abreReentregas();
    void abreSetores();
    void abreCarga();
    // Opens `q` with the holidays of the delivery cities of the working list (or of the
    // re-delivery list) and of the load.
    void abreFeriados(db::Query& q, bool reentregas);
    void abreFeriadosCarga(db::Query& q);

    db::Query* Q_Pedido_Disponivel;
    db::Query* Q_Reentregas;
    db::Query* Q_Pedido_Setor;
    db::Query* Q_Carga;
    db::Query* Q_Valor1;
    db::Query* Q_Valor2;

    // Runs once a working list read by pages has its first screen in (its first page may have
    // needed the next ones).
    std::function<void()> listaAberta;

private:
    FiltroLista filtro() const;
    void abre(const FiltroLista& f);
    void bind(db::Query& q, const QStringList& text);

    RomaneioCarga romaneio_;
    WorkingList lista_ = WorkingList::AvailableFirst;
    int item_[2] = {-1, -1};
    db::Value valor_[2];
    bool escolhido_[2] = {false, false};
};

} // namespace korva::manifests::carga
