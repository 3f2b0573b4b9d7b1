/*
 * Lays out the filter group and turns what the user picks in it into criteria and values stored in
 * the CargaListas. A picked criterion has the list object read its values, which then fill the
 * value combo beside it; a picked value, or leaving that combo, stores the value's key. Picks do
 * not reopen the working list: the button calls filtrar for that, while unticking the filter box
 * opens the unfiltered list at once. The handlers hang on signals that setChecked and
 * setCurrentIndex do not raise, so code that sets a control must call its handler itself, as
 * prepara does.
 */
#include "manifests/carga/carga_filtro_painel.h"
#include "core/shared_routines.h"
#include "manifests/carga/carga_menus.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace korva::manifests::carga {

namespace {

const QColor kAtivo(238, 243, 253), kInativo(216, 216, 216);

// Sets both roles because a combo box may be painted from either, depending on the style; the
// other roles keep the widget's palette.
void colour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

// Runs fn when the watched control loses the focus (a filter object of its own: the form's
// filter also sees the application's keys).
class SaidaValor : public QObject {
public:
    SaidaValor(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            fn_();
        // The event goes on to the combo box, which still needs it for its own focus handling.
        return false;
    }

private:
    std::function<void()> fn_;
};

// Keys of the criterion values as the combo boxes keep them.
QVariant chave(const db::Field& f)
{
    // A null key becomes an invalid QVariant, which the overload below turns back into a null
    // db::Value.
    if (f.isNull())
        return {};
    if (f.dataType() == db::DataType::Date || f.dataType() == db::DataType::DateTime)
        return f.asDateTime();
    // Other keys travel as double, which is exact for whole numbers up to 2^53.
    return f.asFloat();
}

db::Value chave(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return db::Value(v.toDateTime());
    return v.isValid() ? db::Value(v.toDouble()) : db::Value();
}

} // namespace

FiltroPainel::FiltroPainel(QWidget* parent, CargaListas* listas) : QGroupBox(parent), listas_(listas)
{
    setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QHBoxLayout(this);
    CheckBox1 = new QCheckBox(QStringLiteral("F&iltro"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    g->addWidget(CheckBox1);
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(160);
        return c;
    };
    Criterio1 = combo("Criterio1");
    LookupValor1 = combo("LookupValor1");
    Criterio2 = combo("Criterio2");
    LookupValor2 = combo("LookupValor2");
    for (auto [c, v] : {std::pair{Criterio1, LookupValor1}, std::pair{Criterio2, LookupValor2}}) {
        g->addWidget(new QLabel(QStringLiteral("Critério"), this));
        g->addWidget(c);
        g->addWidget(new QLabel(QStringLiteral("Valor"), this));
        g->addWidget(v);
    }
    b_executa = botaoTexto(this, "b_executa", QStringLiteral("&Filtrar"), QStringLiteral("Executa o filtro"));
    g->addWidget(b_executa);
    CheckBox2 = new QCheckBox(QStringLiteral("Preferência Faturamento"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    RadioButton1 = new QRadioButton(QStringLiteral("Vencidas"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("A Vencer"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // With auto-exclusion Qt would refuse to uncheck the checked button, and CheckBox2Click has to
    // clear both; the two clicked handlers below do the exclusion instead. A second click on the
    // checked button leaves neither checked, which preferencia() reads as Nenhuma.
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox2, RadioButton1, RadioButton2}) {
        g->addWidget(w);
        w->setVisible(false);   // the preference filter follows the configuration alone
    }
    g->addStretch();
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { CheckBox1Click(); }); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { CheckBox2Click(); }); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton2->setChecked(false); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1->setChecked(false); });
    connect(Criterio1, qOverload<int>(&QComboBox::activated), this, [this] { ui::guarded(this, [this] { Criterio1Click(); }); });
    connect(Criterio2, qOverload<int>(&QComboBox::activated), this, [this] { ui::guarded(this, [this] { Criterio2Click(); }); });
    connect(LookupValor1, qOverload<int>(&QComboBox::activated), this,
            [this] { ui::guarded(this, [this] { LookupValor1CloseUp(); }); });
    connect(LookupValor2, qOverload<int>(&QComboBox::activated), this,
            [this] { ui::guarded(this, [this] { LookupValor2CloseUp(); }); });
    // Leaving a value drop-down counts as a choice too (its first value when none was picked).
    for (QComboBox* v : {LookupValor1, LookupValor2})
        v->installEventFilter(new SaidaValor(v, [this, v] {
            // An empty combo has no first value to take, so leaving it stores nothing and the
            // criterion goes on waiting.
            if (v->isEnabled() && v->count() > 0)
                ui::guarded(this, [&] { v == LookupValor1 ? LookupValor1CloseUp() : LookupValor2CloseUp(); });
        }));
    ui::onClick(b_executa, [this] {
        if (filtrar)
            filtrar();
    });
}

void FiltroPainel::prepara()
{
    CheckBox1->setChecked(true);
    CheckBox1Click();
    const bool vencidas = core::LeConfiguracao(QStringLiteral("FILTRO_PREFERENCIA_FAT_CARGA")).toString() == QLatin1String("1");
    // With the setting at 1 the run ends with CheckBox2 and RadioButton1 checked, so preferencia()
    // gives Vencidas; any other setting gives Nenhuma.
    CheckBox2->setChecked(vencidas);
    CheckBox2Click();
}

void FiltroPainel::leModoEReconstroi()
{
    // The mode must be stored before the rebuild, because criterioItens makes the combo items from
    // it.
    listas_->filtroDigitacao = core::BuscaValor(QStringLiteral("KORVA_VEN.PARAMETROS"), QStringLiteral("FILTRO_DIGITACAO_PEDIDO"),
                                                QStringLiteral("CODIGO_EMPRESA"), {}, core::RetornaEmpresa())
                                   .toString();
    rebuildCriteria();
}

void FiltroPainel::rebuildCriteria()
{
    for (QComboBox* c : {Criterio1, Criterio2}) {
        c->clear();
        c->addItems(criterioItens(listas_->filtroDigitacao));
        // The criteria stored in listas_ stay as they were, since setCurrentIndex does not raise
        // activated.
        c->setCurrentIndex(c->count() - 1);
    }
}

void FiltroPainel::CheckBox1Click()
{
    // Stored criteria and shown values are dropped on ticking as well as on unticking, so both
    // start with nothing chosen.
    listas_->limpaFiltros();
    LookupValor1->clear();
    LookupValor2->clear();
    const bool on = CheckBox1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox2, Criterio1, Criterio2, LookupValor1, LookupValor2, b_executa}) {
        w->setEnabled(on);
        if (w != CheckBox2 && w != b_executa)
            colour(w, on ? kAtivo : kInativo);
    }
    // "< Nenhum >" is the last item; with ten items, item 10 does not exist and no item shows.
    Criterio1->setCurrentIndex(on && Criterio1->count() > 10 ? 10 : (on ? -1 : Criterio1->count() - 1));
    // Unticked, the last item shows whatever the count: index 9 of ten, or -1 in an empty combo.
    Criterio2->setCurrentIndex(on && Criterio2->count() > 10 ? 10 : (on ? -1 : Criterio2->count() - 1));
    if (!on) {
        listas_->preferencia = Preferencia::Nenhuma;
        listas_->abreListaSemFiltro();
    }
}

void FiltroPainel::CheckBox2Click()
{
    RadioButton1->setEnabled(CheckBox2->isChecked());
    RadioButton2->setEnabled(CheckBox2->isChecked());
    RadioButton1->setChecked(CheckBox2->isChecked());
    RadioButton2->setChecked(false);
}

Preferencia FiltroPainel::preferencia() const
{
    return !CheckBox2->isChecked()    ? Preferencia::Nenhuma
           : RadioButton1->isChecked() ? Preferencia::Vencidas
           : RadioButton2->isChecked() ? Preferencia::AVencer
                                       : Preferencia::Nenhuma;
}

void FiltroPainel::criterioClick(int n)
{
    QComboBox* c = n == 1 ? Criterio1 : Criterio2;
    QComboBox* v = n == 1 ? LookupValor1 : LookupValor2;
    // This closes or reopens the value query for the new criterion, so it must run before active()
    // is read below.
    listas_->escolheCriterio(n, c->currentIndex());
    v->clear();
    db::Query* q = n == 1 ? listas_->Q_Valor1 : listas_->Q_Valor2;
    const bool lista = q->active();
    v->setEnabled(lista);
    colour(v, lista ? kAtivo : kInativo);
    if (!lista)
        return;
    for (q->first(); !q->eof(); q->next())
        v->addItem(q->fieldByName(QStringLiteral("DESCRICAO")).asString(), chave(q->fieldByName(QStringLiteral("CHAVE"))));
    // Adding to an empty combo selects its first item; this clears that, so the user sees that
    // nothing is chosen yet.
    v->setCurrentIndex(-1);
}

void FiltroPainel::valorCloseUp(int n)
{
    QComboBox* v = n == 1 ? LookupValor1 : LookupValor2;
    // Left without a pick: the lookup's first row.
    const int i = v->currentIndex() >= 0 ? v->currentIndex() : 0;
    // With five values and no pick, i is 0 and the first key is stored. In an empty combo 0 < 0
    // fails and a null value is stored, which still counts as chosen.
    listas_->escolheValor(n, i < v->count() ? chave(v->itemData(i)) : db::Value());
}

} // namespace korva::manifests::carga
