#pragma once
// The order lists of load assembly as one component: the working list (available or
// assembled orders) with its criteria and billing-preference filter, re-deliveries, the
// delivery-sector summary, the load, and the holidays of their delivery cities. Screens
// that put a load together (load assembly, transshipment selection) show its queries.
#include "manifests/carga/carga_filtro.h"
#include "manifests/carga/carga_listas_sql.h"
#include "platform/db/query.h"
#include <QDateTime>
#include <QObject>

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

    // Opens the working list with the criteria and the preference condition.
    void abreLista();
    // Opens the working list's text alone (no criteria, no preference).
    void abreListaSemFiltro();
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

private:
    FiltroLista filtro() const;
    void bind(db::Query& q, const QStringList& text);

    RomaneioCarga romaneio_;
    WorkingList lista_ = WorkingList::AvailableFirst;
    int item_[2] = {-1, -1};
    db::Value valor_[2];
    bool escolhido_[2] = {false, false};
};

} // namespace korva::manifests::carga
