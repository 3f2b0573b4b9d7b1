/*
 * Edits one child manifest of a transshipment: a general tab with carrier, vehicle, crew and
 * plate, and a load tab with its weights and orders. The controls work on the current row of the
 * query behind ds_, which the methods reach through filho and fld. Leaving a code field, or
 * picking a value in its search, runs the same exit method, which fills in the name and may refuse
 * the code; the carrier and vehicle exits also read the weights again. Assembling the load saves
 * the row first, then hands the selection window the weight query and a callback to refresh it.
 */
#include "manifests/transbordo/U_Romaneio_Detalhe_Transbordo.h"
#include "core/control_enabling.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/pesquisa_campo.h"
#include "manifests/romaneio_cabecalho_sql.h"
#include "manifests/romaneio_cabecalho_rules.h"
#include "manifests/romaneio_peso.h"
#include "manifests/transbordo/transbordo_detalhe_rules.h"
#include "manifests/transbordo/transbordo_rules.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QValidator>

namespace korva::manifests {

using framework::busca;
using framework::ligaPesquisa;
using framework::pesquisa5;
using framework::pesquisaPalavra;

namespace {

// Plates and their state are typed in upper case.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Nothing is refused; the validator is used only because it may rewrite the text as it is
    // typed, so "abc1d23" becomes "ABC1D23".
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};


// The layout has no parent yet: the caller must add it to another layout, which takes it over. The
// stretch at the end keeps the widgets at the left at their own widths.
QHBoxLayout* linha(std::initializer_list<QWidget*> ws)
{
    auto* l = new QHBoxLayout;
    for (QWidget* w : ws)
        l->addWidget(w);
    l->addStretch(1);
    return l;
}

// A null field stays a null parameter. Reading it straight as a number would lose the difference
// between no code and a code of 0.
db::Value chave(const db::Field& f) { return f.isNull() ? db::Value() : db::Value(f.asLargeInt()); }

} // namespace

TF_Romaneio_Detalhe_Transbordo::TF_Romaneio_Detalhe_Transbordo(QWidget* parent, ui::DataSource* ds)
    : TF_DetailGrid2(parent), ds_(ds)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe_Transbordo"));
    setWindowTitle(QStringLiteral("Detalhes Romaneio Transbordo"));
    resize(860, 520);
    Q_Peso = new db::Query(this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->setSql(romaneioTransbordoPesoSql());
    // The parameters are taken from the current row at every opening, so closing and opening
    // Q_Peso is enough to follow a new carrier or vehicle, even one not saved yet.
    Q_Peso->beforeOpen = [this](db::Query& q) {
        q.paramByName(QStringLiteral("ROMANEIO")).setValue(chave(fld("SEQUENCIAL_ROMANEIO")));
        q.paramByName(QStringLiteral("CODIGO_VEICULO")).setValue(chave(fld("CODIGO_VEICULO")));
        q.paramByName(QStringLiteral("TIPO_TRANSPORTE")).setAsString(fld("TIPO_TRANSPORTE").asString());
        q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setValue(chave(fld("SEQUENCIAL_TRANSPORTADORA")));
    };
    // The formats are set first because displayText uses them. The totals are plain labels not
    // bound to the query, so they are filled here after each opening; totais_ gets its entries in
    // buildCarga, which must run before the query is first opened.
    Q_Peso->afterOpen = [this](db::Query& q) {
        for (const char* f : {"PESO_BRUTO", "PESO_LIQUIDO", "CAPACIDADE_CARGA", "CAPACIDADE_DISPONIVEL", "VALOR_TOTAL"})
            q.fieldByName(QString::fromLatin1(f)).displayFormat = QStringLiteral("###,##0.00");
        for (const char* f : {"CAPACIDADE_M3", "VOLUME_M3", "CAPACIDADE_DISPONIVEL_M3"})
            q.fieldByName(QString::fromLatin1(f)).displayFormat = QStringLiteral(",0.00");
        for (auto [l, f] : totais_)
            l->setText(q.fieldByName(f).displayText());
    };
    DS_Peso = new ui::DataSource(this, Q_Peso);
    DS_Peso->setObjectName(QStringLiteral("DS_Peso"));
    Q_Pedido = new db::Query(this);
    Q_Pedido->setObjectName(QStringLiteral("Q_Pedido"));
    Q_Pedido->setSql(transbordo::pedidoTransbordoSql());
    Q_Pedido->afterOpen = [](db::Query& q) {
        q.fieldByName(QStringLiteral("VALOR_PEDIDO")).displayFormat = QStringLiteral("#,###,###,##0.00");
    };
    DS_Pedido = new ui::DataSource(this, Q_Pedido);
    DS_Pedido->setObjectName(QStringLiteral("DS_Pedido"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("G&eral"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Carga"));
    body()->addWidget(PageControl1, 1);
    buildGeral(TabSheet1);
    buildCarga(TabSheet2);
    // Runs after the two build methods because it needs the edits they created and finds the
    // search buttons by name.
    wireSaidas();
    // Created last, so that lookups by name find this form's own controls first.
    selecao_ = transbordo::criaSelecaoTransbordo(this);
}

void TF_Romaneio_Detalhe_Transbordo::buildGeral(QWidget* t)
{
    auto* f = new QFormLayout(t);
    // Name fields are collected in nomes_ so that habilitaEdicao can make them read-only again
    // after enabling everything else.
    auto nome = [this, t](const char* name, const char* field, int width) {
        ui::DBEdit* e = ui::dataEdit(t, QString::fromLatin1(name), ds_, QString::fromLatin1(field), width, true);
        nomes_ << e;
        return e;
    };
    f->addRow(QStringLiteral("Número"), linha({nome("DBTextNumero", "SEQUENCIAL_ROMANEIO", 90)}));
    // One row holds the code, its search button and the name that goes with it. The button is not
    // kept in a member: wireSaidas looks it up by the text in botao, so the two places must use
    // the same name.
    auto codigo = [this, t, f, &nome](const QString& caption, const char* edit, const char* field, const char* botao,
                                      const char* nomeEdit, const char* nomeField) {
        ui::DBEdit* e = ui::dataEdit(t, QString::fromLatin1(edit), ds_, QString::fromLatin1(field), 80);
        f->addRow(caption, linha({e, busca(t, botao), nome(nomeEdit, nomeField, 320)}));
        return e;
    };
    DBEditTransportadora = codigo(QStringLiteral("Transportadora"), "DBEditTransportadora", "SEQUENCIAL_TRANSPORTADORA",
                                  "b_transportadora", "DBTextTransportadora", "RAZAO_SOCIAL_TRANSPORTADORA");
    DBEditVeiculo = codigo(QStringLiteral("Veículo"), "DBEditVeiculo", "CODIGO_VEICULO", "b_veiculo", "DBTextVeiculo",
                           "VEICULO_DESCRICAO");
    DBEditMotorista = codigo(QStringLiteral("Motorista"), "DBEditMotorista", "CODIGO_MOTORISTA", "b_motorista",
                             "DBTextMotorista", "MOTORISTA_NOME");
    DBEditEntregador = codigo(QStringLiteral("Entregador 1"), "DBEditEntregador", "CODIGO_ENTREGADOR", "b_entregador",
                              "DBTextEntregador", "ENTREGADOR_NOME");
    DBE_Entregador2 = codigo(QStringLiteral("Entregador 2"), "DBE_Entregador2", "CODIGO_ENTREGADOR2", "b_entregador2",
                             "DBTextEntregador2", "ENTREGADOR_NOME2");
    ui::DBEdit* placa = ui::dataEdit(t, QStringLiteral("DBEditPlaca"), ds_, QStringLiteral("PLACA_VEICULO"), 90);
    ui::DBEdit* uf = ui::dataEdit(t, QStringLiteral("DBEditUFPlaca"), ds_, QStringLiteral("UF_PLACA"), 40);
    // Each edit owns its own validator, which is destroyed with it.
    for (ui::DBEdit* e : {placa, uf})
        e->setValidator(new Maiusculas(e));
    f->addRow(QStringLiteral("Placa Veículo / UF"), linha({placa, uf}));
    auto memo = [this, t](const char* name, const char* field) {
        auto* m = new ui::DBMemo(t);
        m->setObjectName(QString::fromLatin1(name));
        m->bind(ds_, QString::fromLatin1(field));
        m->setFixedHeight(70);
        return m;
    };
    f->addRow(QStringLiteral("Observações"), memo("DBMemo1", "OBSERVACOES"));
    ui::DBMemo* nota = memo("DBMemo2", "OBSERVACAO_NOTA_GERAL");
    nota->setToolTip(QStringLiteral("A mensagem contida neste campo será impressa em todas \nas notas fiscais do romaneio."));
    f->addRow(QStringLiteral("Observações Nota"), nota);
    FirstTabField = DBEditTransportadora;
}

void TF_Romaneio_Detalhe_Transbordo::buildCarga(QWidget* t)
{
    auto* l = new QVBoxLayout(t);
    auto* tot = new QGridLayout;
    // Creates the label and pairs it with its field in totais_, from which Q_Peso's afterOpen
    // fills it, so the field must exist in that query. A total takes three columns, caption, value
    // and unit, which is why the calls pass 0, 3 and 6.
    auto total = [&](int r, int c, const QString& caption, const char* name, const char* field, const QString& unit) {
        auto* e = new QLabel(t);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(90);
        totais_.append({e, QString::fromLatin1(field)});
        tot->addWidget(new QLabel(caption, t), r, c);
        tot->addWidget(e, r, c + 1);
        tot->addWidget(new QLabel(unit, t), r, c + 2);
    };
    total(0, 0, QStringLiteral("Bruto"), "DBTextPesoBruto", "PESO_BRUTO", QStringLiteral("Kg"));
    total(0, 3, QStringLiteral("Capacidade"), "DBTextCapacidade", "CAPACIDADE_CARGA", QStringLiteral("Kg"));
    total(0, 6, QStringLiteral("Disponível"), "DBTextDisponivel", "CAPACIDADE_DISPONIVEL", QStringLiteral("Kg"));
    total(1, 0, QString(), "DBTextVolume", "VOLUME_M3", QStringLiteral("m³"));
    total(1, 3, QString(), "DBTextCapacidadeM3", "CAPACIDADE_M3", QStringLiteral("m³"));
    total(1, 6, QString(), "DBTextDisponivelM3", "CAPACIDADE_DISPONIVEL_M3", QStringLiteral("m³"));
    l->addLayout(tot);

    DBGrid1 = new ui::DataGrid(t);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Pedido);
    DBGrid1->setReadOnly(true);
    for (auto [f, c, w] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"NUMERO_PEDIDO", "Pedido", 61}, {"CGC", "CNPJ", 110}, {"NOME_FANTAZIA", "Fantasia", 202},
             {"RAZAO_SOCIAL", "Cliente", 246}, {"VALOR_PEDIDO", "Valor Total", 66}, {"CODIGO_REPRESENTANTE", "Agente", 50}})
        DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(c), w);
    DBGrid1->columnsChanged();
    connect(DBGrid1, &ui::DataGrid::titleClicked, this,
            [this](int c) { ui::guarded(this, [&] { framework::OrdenaPorColuna(DBGrid1, c); }); });
    l->addWidget(DBGrid1, 1);

    b_montagem = new QToolButton(t);
    b_montagem->setObjectName(QStringLiteral("b_montagem"));
    b_montagem->setText(QStringLiteral("&Montagem"));
    l->addLayout(linha({b_montagem}));
    ui::onClick(b_montagem, [this] { b_montagemClick(); });

    // The grid's menu: "&Detalhes" (Enter) opens the assembly; nothing is changed or deleted here.
    Adiciona1->setText(QStringLiteral("&Detalhes"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Return));
    // With the action added to the grid and the shortcut limited to the widget, Enter opens the
    // assembly only while the grid has the focus and keeps its usual meaning in the other
    // controls.
    Adiciona1->setShortcutContext(Qt::WidgetShortcut);
    Modifica1->setEnabled(false);
    Exclui1->setVisible(false);
    DBGrid1->addAction(Adiciona1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(DBGrid1->mapToGlobal(p)); });
    // The menu, Enter and the double click all go through the button, so whatever disables
    // b_montagem also stops these three.
    auto detalhes = [this] {
        if (b_montagem->isEnabled())
            b_montagem->click();
    };
    ui::onTrigger(Adiciona1, detalhes);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, detalhes);
}

void TF_Romaneio_Detalhe_Transbordo::wireSaidas()
{
    auto saida = [this](ui::DBEdit* e, std::function<void()> fn) {
        // The exit runs only while the row is being edited or inserted; tabbing through a row that
        // is merely browsed neither looks up nor writes anything.
        e->onExit = [this, fn](QWidget*) {
            // Closing the form checks nothing: the checks before the save see what is kept.
            if (editando() && isVisible())
                fn();
        };
    };
    saida(DBEditTransportadora, [this] { DBEditTransportadoraExit(); });
    saida(DBEditVeiculo, [this] { DBEditVeiculoExit(); });
    saida(DBEditMotorista, [this] { DBEditMotoristaExit(); });
    saida(DBEditEntregador, [this] { DBEditEntregadorExit(); });
    saida(DBE_Entregador2, [this] { DBE_Entregador2Exit(); });

    // Each search writes the value picked and runs the field's exit at once.
    auto pesquisa = [this](const char* botao, ui::DBEdit* e, const char* campo, std::function<db::Value()> abre,
                           std::function<void()> exit) {
        // The stored callback keeps campo as a bare pointer, which outlives this method only
        // because the calls below pass string literals. Text built at run time would have to be
        // copied.
        ligaPesquisa(this, findChild<QToolButton*>(QString::fromLatin1(botao)), e, [this, campo, abre, exit] {
            // A null result means nothing was picked: the field keeps its value and its exit is
            // not run.
            const db::Value v = abre();
            if (v.isNull())
                return;
            fld(campo).setValue(v);
            exit();
        });
    };
    pesquisa("b_transportadora", DBEditTransportadora, "SEQUENCIAL_TRANSPORTADORA",
             [this] { return pesquisaPalavra(this, transbordo::pesquisaTransportadoraTransbordoSql(), 2); },
             [this] { DBEditTransportadoraExit(); });
    pesquisa("b_veiculo", DBEditVeiculo, "CODIGO_VEICULO",
             [this] { return pesquisa5(this, pesquisaTodosVeiculosSql(), 2, 1); },
             [this] { DBEditVeiculoExit(); });
    pesquisa("b_motorista", DBEditMotorista, "CODIGO_MOTORISTA",
             [this] { return pesquisaPalavra(this, pesquisaFuncionarioSql(), 2); }, [this] { DBEditMotoristaExit(); });
    pesquisa("b_entregador", DBEditEntregador, "CODIGO_ENTREGADOR",
             [this] { return pesquisaPalavra(this, pesquisaFuncionarioSql(), 2); }, [this] { DBEditEntregadorExit(); });
    // The second deliveryman is searched with a different statement from the driver and the first
    // deliveryman, so the three buttons do not share one list.
    pesquisa("b_entregador2", DBE_Entregador2, "CODIGO_ENTREGADOR2",
             [this] { return pesquisaPalavra(this, transbordo::pesquisaTodosFuncionariosSql(), 2); },
             [this] { DBE_Entregador2Exit(); });
}

// ds_ must already have its query, since the pointer is followed without a test by every method
// that reads or writes a field.
db::Query& TF_Romaneio_Detalhe_Transbordo::filho() const { return *ds_->query(); }

db::Field& TF_Romaneio_Detalhe_Transbordo::fld(const char* name) const
{
    return filho().fieldByName(QString::fromLatin1(name));
}

bool TF_Romaneio_Detalhe_Transbordo::editando() const
{
    const db::DataSetState s = filho().state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool TF_Romaneio_Detalhe_Transbordo::vazio(const char* campo) const
{
    // Text made only of spaces counts as empty, so a blank plate can still be filled from the
    // carrier or the vehicle.
    return fld(campo).asString().trimmed().isEmpty();
}

void TF_Romaneio_Detalhe_Transbordo::FormShow()
{
    PageControl1->setCurrentWidget(TabSheet1);
    FirstTabField = DBEditTransportadora;
    TF_DetailGrid2::FormShow();
    // The carrier is remembered as the form opens, and DBEditTransportadoraExit compares with it
    // to tell whether it was changed. It is not updated on exit: going from 5 to 7 and back to 5
    // counts as unchanged.
    old_transportadora = fld("SEQUENCIAL_TRANSPORTADORA").asFloat();
    reabrePedido();
    reabrePeso();
}

void TF_Romaneio_Detalhe_Transbordo::reabrePeso()
{
    // An open query would keep its old figures; opening it again runs beforeOpen, which takes the
    // parameters from the row as it stands now.
    Q_Peso->close();
    Q_Peso->open();
}

void TF_Romaneio_Detalhe_Transbordo::reabrePedido()
{
    Q_Pedido->close();
    // Unlike Q_Peso, this query has no beforeOpen, so the manifest number has to be set here
    // between closing and opening.
    Q_Pedido->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(chave(fld("SEQUENCIAL_ROMANEIO")));
    Q_Pedido->open();
}

void TF_Romaneio_Detalhe_Transbordo::habilitaEdicao(bool habilita)
{
    // Sets all the controls alike, and the lines after it restore the exceptions, so they must
    // stay below it: names remain read-only, the exit button remains usable, and the assembly also
    // needs its own release. With habilita true and montagemLiberada_ false, b_montagem stays
    // disabled.
    core::HabilitaControles(this, habilita);
    for (ui::DBEdit* e : nomes_)
        e->setDataReadOnly(true);
    B_Sair->setEnabled(true);
    b_montagem->setEnabled(habilita && montagemLiberada_);
}

void TF_Romaneio_Detalhe_Transbordo::setMontagemLiberada(bool liberada)
{
    // The flag is kept, not just applied, so that a later habilitaEdicao(true) does not switch the
    // button on against it.
    montagemLiberada_ = liberada;
    b_montagem->setEnabled(liberada);
}

// Saves the child and moves orders onto it or back; the child stays in edit.
void TF_Romaneio_Detalhe_Transbordo::b_montagemClick()
{
    // The save comes first because the selection works on the stored manifest by its number. If
    // saving leaves the row in browse, it is put back in edit so the user can go on changing the
    // fields.
    Grava();
    if (filho().state() == db::DataSetState::Browse)
        filho().edit();
    transbordo::SelecaoTransbordoContexto c = contextoSelecao ? contextoSelecao() : transbordo::SelecaoTransbordoContexto{};
    // The number, the weight query and the callback are set over whatever contextoSelecao
    // supplied. The number is read after the save, so a newly inserted row already has the one it
    // was saved with.
    c.filho.romaneio = fld("SEQUENCIAL_ROMANEIO").asFloat();
    c.pesoQuery = Q_Peso;
    c.reabrePeso = [this] { reabrePeso(); };
    // The orders are read again however the selection ends, by an exception too. The inner guarded
    // call matters because the guard runs in a destructor, where an escaping error would end the
    // program.
    const auto depois = qScopeGuard([this] { ui::guarded(this, [this] { reabrePedido(); }); });
    transbordo::mostraSelecaoTransbordo(selecao_, c);
}

void TF_Romaneio_Detalhe_Transbordo::DBEditTransportadoraExit()
{
    const bool nula = fld("SEQUENCIAL_TRANSPORTADORA").isNull();
    // Without a carrier nothing is looked up, and the rules receive an empty record together with
    // nula.
    const transbordo::TransportadoraTransbordo t =
        nula ? transbordo::TransportadoraTransbordo{}
             : transbordo::leTransportadoraTransbordo(fld("SEQUENCIAL_TRANSPORTADORA").asLargeInt(),
                                                      fld("CODIGO_EMPRESA").asLargeInt());
    const transbordo::SaidaTransportadora s =
        transbordo::saidaTransportadora(nula, t, vazio("PLACA_VEICULO"), filho().state() == db::DataSetState::Insert,
                                        fld("SEQUENCIAL_TRANSPORTADORA").asFloat() != old_transportadora);
    // The name is written before the refusal is handled, so the screen shows which carrier the
    // message is about. A refusal then ends the exit, leaving the plate and the weights untouched.
    fld("RAZAO_SOCIAL_TRANSPORTADORA").setValue(s.razaoSocial);
    if (s.recusa) {
        ui::error(*s.recusa);
        abortAction();
    }
    // This is only a notice: the carrier stays, and the plate and weights are still updated.
    if (s.avisoMetodo)
        ui::error(QString::fromUtf8(transbordo::kSemMetodoFrete));
    if (s.copiaPlaca) {
        fld("PLACA_VEICULO").setAsString(s.placa);
        fld("UF_PLACA").setAsString(s.uf);
    }
    // The weights come last because the carrier is one of the parameters of Q_Peso.
    reabrePeso();
}

void TF_Romaneio_Detalhe_Transbordo::DBEditVeiculoExit()
{
    // Either sign is enough: a text just erased in the edit counts as no vehicle even if the field
    // still holds a code.
    const bool veiculoVazio = DBEditVeiculo->text().trimmed().isEmpty() || fld("CODIGO_VEICULO").isNull();
    const transbordo::VeiculoTransbordo v =
        veiculoVazio ? transbordo::VeiculoTransbordo{} : transbordo::leVeiculoTransbordo(fld("CODIGO_VEICULO").asLargeInt());
    fld("VEICULO_DESCRICAO").setValue(veiculoVazio ? db::Value() : db::Value(v.descricao));
    // Done before the crew is decided, because the method may return just below or be aborted by a
    // refused employee, and the capacity must follow the new vehicle in either case.
    reabrePeso();
    const transbordo::TripulacaoFilho t =
        transbordo::tripulacaoFilho(v, veiculoVazio, DBEditMotorista->text().trimmed().isEmpty(),
                                    DBEditEntregador->text().trimmed().isEmpty(), vazio("PLACA_VEICULO"));
    if (!t.aplica)
        return;
    // A missing code clears the field instead of keeping the old person, and pessoaExit then sets
    // the name to match. With no motorista in t, both CODIGO_MOTORISTA and MOTORISTA_NOME end up
    // null.
    auto aplica = [this](const std::optional<qint64>& codigo, const char* campo, const char* nome, bool motorista) {
        if (codigo)
            fld(campo).setValue(db::Value(*codigo));
        else
            fld(campo).clear();
        pessoaExit(campo, nome, motorista);
    };
    // The driver goes first: if he is refused, the abort in pessoaExit leaves the deliveryman and
    // the plate as they were.
    aplica(t.motorista, "CODIGO_MOTORISTA", "MOTORISTA_NOME", true);
    aplica(t.entregador, "CODIGO_ENTREGADOR", "ENTREGADOR_NOME", false);
    if (t.copiaPlaca) {
        fld("PLACA_VEICULO").setAsString(t.placa);
        fld("UF_PLACA").setAsString(t.uf);
    }
}

void TF_Romaneio_Detalhe_Transbordo::DBEditMotoristaExit() { pessoaExit("CODIGO_MOTORISTA", "MOTORISTA_NOME", true); }
void TF_Romaneio_Detalhe_Transbordo::DBEditEntregadorExit() { pessoaExit("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", false); }
void TF_Romaneio_Detalhe_Transbordo::DBE_Entregador2Exit() { pessoaExit("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", false); }

// The employee's name; an employee whose entity is not active is refused and the focus stays.
void TF_Romaneio_Detalhe_Transbordo::pessoaExit(const char* codigo, const char* nome, bool motorista)
{
    const db::Value c = chave(fld(codigo));
    // A null code is not looked up. It gives an empty name, which clears the name field and
    // returns before any check, so emptying the field is accepted.
    const FuncionarioLido f = c.isNull() ? FuncionarioLido{} : leFuncionario(c.toInt64());
    fld(nome).setValue(f.nome.isEmpty() ? db::Value() : db::Value(f.nome));
    if (f.nome.isEmpty())
        return;
    // The active check is made only for an employee with a name. motorista tells the rule whether
    // the person is taken as driver, true for CODIGO_MOTORISTA and false for both deliverymen; no
    // result means the person is accepted.
    if (auto r = recusaFuncionario(f, transbordo::funcionarioAtivo(c.toInt64()), motorista, QString())) {
        ui::error(r->text);
        abortAction();
    }
}

} // namespace korva::manifests
