/*
 * Lays out the totals of a load in a grid of labels, with the colour legend and the holidays
 * button below, and fills the labels from one row of a query. The constructor creates the value
 * labels without text, so they stay blank until the first call of mostra. Nothing is recalculated
 * or remembered between calls: each one rewrites all eight figures from the row it is given.
 */
#include "manifests/carga/carga_totais.h"
#include "manifests/carga/carga_menus.h"
#include "platform/db/query.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::manifests::carga {

namespace {

// The locale is fixed, so the figures look the same whatever the system's settings: 1234.5 with 2
// decimals gives "1.234,50".
QString fmt(double v, int decimals)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', decimals);
}

} // namespace

TotaisPainel::TotaisPainel(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* g = new QGridLayout(Panel5);
    g->setContentsMargins(0, 0, 0, 0);
    auto mk = [this](const char* name) {
        auto* x = new QLabel(Panel5);
        x->setObjectName(QString::fromLatin1(name));
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        x->setMinimumWidth(90);
        return x;
    };
    LBL_Bruto = mk("LBL_Bruto");
    LBL_Capacidade = mk("LBL_Capacidade");
    LBL_Disponivel = mk("LBL_Disponivel");
    LBL_ValorTotal = mk("LBL_ValorTotal");
    LBL_Entregas = mk("LBL_Entregas");
    LBL_Volume = mk("LBL_Volume");
    LBL_CapacidadeM3 = mk("LBL_CapacidadeM3");
    LBL_DisponivelM3 = mk("LBL_DisponivelM3");
    int c = 0;
    // Each figure takes three columns: caption at c, value at c + 1, unit at c + 2. "Capacidade"
    // is second, so it starts at column 3, with its value in 4 and its unit in 5.
    for (auto [cap, lab, unit] : std::initializer_list<std::tuple<const char*, QLabel*, const char*>>{
             {"Bruto", LBL_Bruto, "Kg"}, {"Capacidade", LBL_Capacidade, "Kg"}, {"Disponível", LBL_Disponivel, "Kg"},
             {"Valor Total", LBL_ValorTotal, ""}, {"Entregas", LBL_Entregas, ""}}) {
        g->addWidget(new QLabel(QString::fromUtf8(cap), Panel5), 0, c);
        g->addWidget(lab, 0, c + 1);
        g->addWidget(new QLabel(QStringLiteral(" ") + QString::fromUtf8(unit), Panel5), 0, c + 2);
        c += 3;
    }
    // Starting again at column 0 puts each M³ figure under its counterpart above: volume under
    // gross weight in column 1, capacity in 4, what is left in 7. The second row has no captions,
    // so this order is what ties the two rows together.
    c = 0;
    for (QLabel* lab : {LBL_Volume, LBL_CapacidadeM3, LBL_DisponivelM3}) {
        g->addWidget(lab, 1, c + 1);
        g->addWidget(new QLabel(QStringLiteral("M³"), Panel5), 1, c + 2);
        c += 3;
    }
    auto* legenda = new QGroupBox(QStringLiteral("Legenda"), this);
    legenda->setObjectName(QStringLiteral("Legenda"));
    Legenda = legenda;
    auto* lg = new QHBoxLayout(legenda);
    for (auto [t, col] : {std::pair{"Feriado no local de entrega", "red"}, std::pair{"Pref. Fat. maior que data atual", "green"},
                          std::pair{"Faturamento Antecipado", "blue"}}) {
        auto* x = new QLabel(QString::fromUtf8(t), legenda);
        x->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(col)));
        lg->addWidget(x);
    }
    b_Feriados = botaoTexto(legenda, "b_Feriados", QStringLiteral("Feriados"), QStringLiteral("Exibir Feriados"));
    lg->addWidget(b_Feriados);
    l->addWidget(Panel5);
    l->addWidget(legenda);
}

void TotaisPainel::mostra(db::Query* q)
{
    // A null, closed or empty query and a missing column all give 0, so the panel can be refreshed
    // before the manifest has any row.
    auto v = [q](const char* f) {
        db::Field* x = q && q->active() && !q->isEmpty() ? q->findField(QString::fromLatin1(f)) : nullptr;
        return x ? x->asFloat() : 0.0;
    };
    LBL_Bruto->setText(fmt(v("PESO_BRUTO"), 2));
    LBL_Capacidade->setText(fmt(v("CAPACIDADE_CARGA"), 2));
    LBL_Disponivel->setText(fmt(v("CAPACIDADE_DISPONIVEL"), 2));
    LBL_ValorTotal->setText(fmt(v("VALOR_TOTAL"), 2));
    LBL_Entregas->setText(fmt(v("QUANTIDADE_TOTAL"), 0));
    LBL_Volume->setText(fmt(v("VOLUME_M3"), 2));
    LBL_CapacidadeM3->setText(fmt(v("CAPACIDADE_M3"), 2));
    LBL_DisponivelM3->setText(fmt(v("CAPACIDADE_DISPONIVEL_M3"), 2));
}

} // namespace korva::manifests::carga
