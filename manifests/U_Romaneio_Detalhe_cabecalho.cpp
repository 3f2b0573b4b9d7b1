// The manifest detail's header lookups: the search button and F3 of each code field, and
// the exit checks that fill the names and refuse unknown or inactive records.
#include "core/shared_routines.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "core/framework/pesquisa_campo.h"
#include "manifests/romaneio_cabecalho_rules.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>
#include <QEvent>
#include <QPointer>
#include <QToolButton>

namespace korva::manifests {

using framework::ligaPesquisa;

namespace {

// Keeps a null field null instead of turning it into a number, so callers can tell "no code" from
// code 0.
db::Value chave(const db::Field& f) { return f.isNull() ? db::Value() : db::Value(f.asLargeInt()); }

// Remembers the value a field had when its edit got the focus.
class AoEntrar : public QObject {
public:
    AoEntrar(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            fn_();
        // False lets the edit handle the event as usual; the filter only watches.
        return false;
    }

private:
    std::function<void()> fn_;
};

// Keeps a button enabled exactly while its edit is.
class SegueHabilitado : public QObject {
public:
    // The state is copied once here because EnabledChange tells only of later changes. The filter
    // is a child of the edit and is destroyed with it.
    SegueHabilitado(QWidget* edit, QWidget* botao) : QObject(edit), botao_(botao) { botao->setEnabled(edit->isEnabled()); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Qt also sends this event when a parent widget is enabled or disabled, so the button
        // follows the edit's effective state and not just direct calls on it.
        if (e->type() == QEvent::EnabledChange && botao_)
            botao_->setEnabled(static_cast<QWidget*>(o)->isEnabled());
        return false;
    }

private:
    // Turns null if the button is destroyed before the edit, which the filter tests before using
    // it.
    QPointer<QWidget> botao_;
};

} // namespace

// Shows the refusal, puts the focus back on the field at fault and ends the running action.
// Callers have no return after it and count on abortAction() not coming back, so whatever must be
// cleared has to be cleared before the call.
void TF_Romaneio_Detalhe::recusa(const RomaneioRefusal& r)
{
    ui::message(r.text, r.caption, r.icon, r.buttons);
    // The focus is given as an object name; if no widget has it, the focus just stays where it is.
    if (QWidget* w = findChild<QWidget*>(r.focus))
        w->setFocus(Qt::OtherFocusReason);
    abortAction();
}

// Setting the field from code does not make the edit lose focus, so the exit check is run by hand
// to fill the names. A search that returns null changes nothing and runs no check. "saida" must
// hold a function here, while pesquisa5() accepts an empty one.
void TF_Romaneio_Detalhe::pesquisaPalavra(const QString& sql, int resultado, const char* campo,
                                          const std::function<void()>& saida)
{
    const db::Value v = framework::pesquisaPalavra(this, sql, resultado);
    if (v.isNull())
        return;
    fld(campo).setValue(v);
    saida();
}

void TF_Romaneio_Detalhe::pesquisa5(const QString& sql, int resultado, int coluna, const char* campo,
                                    const std::function<void()>& saida, const db::Params& params)
{
    const db::Value v = framework::pesquisa5(this, sql, resultado, coluna, 1, params);
    if (v.isNull())
        return;
    fld(campo).setValue(v);
    if (saida)
        saida();
}

// Finds both controls by object name, so they must have been built and named before the wiring.
void TF_Romaneio_Detalhe::pesquisa(const char* botao, const char* edit, const std::function<void()>& fn)
{
    ligaPesquisa(this, findChild<QToolButton*>(QString::fromLatin1(botao)), findChild<ui::DBEdit*>(QString::fromLatin1(edit)),
                 fn);
}

// Run once the header controls exist: the edits are looked up by name and used without a null
// test. Each code field gets its exit check, and its search ends in that same check, so typed and
// picked codes follow one path.
void TF_Romaneio_Detalhe::wirePesquisas()
{
    auto exit = [this](const char* edit, std::function<void()> fn) {
        findChild<ui::DBEdit*>(QString::fromLatin1(edit))->onExit = [this, fn](QWidget*) {
            // Closing the form checks nothing: the save checks what is kept.
            if (editing() && isVisible())
                fn();
        };
    };
    exit("DBEdit4", [this] { DBEdit4Exit(); });
    exit("DBEdit5", [this] { funcionarioExit("CODIGO_MOTORISTA", "MOTORISTA_NOME", true, "DBEdit5"); });
    exit("DBEdit6", [this] { funcionarioExit("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", false, "DBEdit6"); });
    exit("DBE_Entregador2", [this] { funcionarioExit("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", false, "DBE_Entregador2"); });
    exit("edt_SetorEntrega", [this] { edt_SetorEntregaExit(); });
    exit("DBEdit8", [this] { DBEdit8Exit(); });
    exit("DBEdit13", [this] { DBEdit13Exit(); });
    exit("edtPedidoCTe", [this] { edtPedidoCTeExit(); });
    exit("DBELocalExpedicao", [this] { DBELocalExpedicaoExit(); });
    // The warehouse search is offered while the warehouse can be typed (dispatch place not "Local").
    DBELocalExpedicao->installEventFilter(
        new SegueHabilitado(DBELocalExpedicao, findChild<QToolButton*>(QStringLiteral("B_Armazem"))));
    DBEdit4->installEventFilter(new AoEntrar(DBEdit4, [this] {
        // Null when there is no row to read. DBEdit4Exit() compares with this value to tell
        // whether the vehicle was really changed.
        veiculoAoEntrar_ = row().active() && !row().isEmpty() ? chave(fld("CODIGO_VEICULO")) : db::Value();
    }));

    pesquisa("b_transportadora", "DBEdit2",
             [this] { pesquisaPalavra(pesquisaTransportadoraSql(), 3, "SEQUENCIAL_TRANSPORTADORA", [this] { DBEdit2Exit(); }); });
    pesquisa("b_veiculo", "DBEdit4",
             [this] { pesquisa5(pesquisaVeiculoSql(), 2, 1, "CODIGO_VEICULO", [this] { DBEdit4Exit(); }); });
    pesquisa("b_motorista", "DBEdit5", [this] {
        pesquisaPalavra(pesquisaFuncionarioSql(), 2, "CODIGO_MOTORISTA",
                        [this] { funcionarioExit("CODIGO_MOTORISTA", "MOTORISTA_NOME", true, "DBEdit5"); });
    });
    pesquisa("b_entregador", "DBEdit6", [this] {
        pesquisaPalavra(pesquisaFuncionarioSql(), 2, "CODIGO_ENTREGADOR",
                        [this] { funcionarioExit("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", false, "DBEdit6"); });
    });
    pesquisa("b_entregador2", "DBE_Entregador2", [this] {
        pesquisaPalavra(pesquisaFuncionarioSql(), 2, "CODIGO_ENTREGADOR2",
                        [this] { funcionarioExit("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", false, "DBE_Entregador2"); });
    });
    // The region has no exit check wired here; its search only fills the name.
    pesquisa("b_regiao_venda", "DBEdit7", [this] {
        pesquisaPalavra(pesquisaRegiaoSql(), 1, "SEQUENCIAL_REGIAO_VENDA", [this] {
            fld("NOME_REGIAO").setValue(nomeDoCodigo(regiaoVendaNomeSql(), fld("SEQUENCIAL_REGIAO_VENDA").asLargeInt()));
        });
    });
    pesquisa("b_setor_entrega", "edt_SetorEntrega",
             [this] { pesquisaPalavra(pesquisaSetorEntregaSql(), 2, "CODIGO_SETOR_ENTREGA", [this] { edt_SetorEntregaExit(); }); });
    pesquisa("b_romaneio_mestre", "DBEdit8", [this] {
        // Uses the manifest's date, or the server's when it has none, just as DBEdit8Exit() does,
        // so the search and the check look at the same day.
        const QDateTime d = fld("DATA").asDateTime();
        const PesquisaSql p = pesquisaMestreSql(lista_->empresaSelecionada().codigo,
                                                d.isValid() ? d.date() : core::RetornaDataServidor().date(),
                                                fld("SEQUENCIAL_ROMANEIO").asLargeInt());
        pesquisa5(p.sql, 1, 2, "SEQUENCIAL_ROMANEIO_MESTRE", [this] { DBEdit8Exit(); }, p.params);
    });
    pesquisa("btn_pesagem", "DBEdit13", [this] {
        const QString veiculo = DBEdit4->text().trimmed();
        // The last argument says whether a vehicle code is typed: an empty edit or "0" gives
        // false, "15" gives true.
        const PesquisaSql p = pesquisaPesagemSql(fld("CODIGO_EMPRESA").asLargeInt(), fld("PLACA_VEICULO").asString(),
                                                 fld("UF_PLACA").asString(),
                                                 !veiculo.isEmpty() && veiculo != QLatin1String("0"));
        pesquisa5(p.sql, 3, 1, "ID_PESAGEM", [this] { DBEdit13Exit(); }, p.params);
    });
    pesquisa("btnPesquisaPedidoCTe", "edtPedidoCTe", [this] {
        // Without a carrier, an empty record stands in and no lookup is made.
        const TransportadoraDetalhe t = fld("SEQUENCIAL_TRANSPORTADORA").isNull()
                                            ? TransportadoraDetalhe{}
                                            : leTransportadora(fld("SEQUENCIAL_TRANSPORTADORA").asLargeInt());
        // A cancelled search clears the order; the exit runs when the focus leaves the edit.
        const PesquisaSql p = pesquisaPedidoCteSql(fld("CODIGO_EMPRESA").asLargeInt(), t.entidade.toInt64());
        // Calls the framework search directly, because this form's pesquisa5() returns on a null
        // result and would leave the old order in place.
        fld("ID_CTE_PEDIDO").setValue(framework::pesquisa5(this, p.sql, 1, 2, 1, p.params));
    });
    pesquisa("B_Armazem", "DBELocalExpedicao",
             [this] { pesquisa5(pesquisaArmazemSql(), 2, 1, "ID_ARMAZEM_EXPORTACAO", [this] { DBELocalExpedicaoExit(); }); });
}

// Checks the vehicle, then refreshes what depends on it. The description and the weight query are
// renewed at each valid exit; plate, state, weighing and default crew only when the code changed.
void TF_Romaneio_Detalhe::DBEdit4Exit()
{
    if (DBEdit4->text().trimmed().isEmpty()) {
        fld("VEICULO_DESCRICAO").clear();
        return;
    }
    const qint64 codigo = fld("CODIGO_VEICULO").asLargeInt();
    const VeiculoLido v = leVeiculoCabecalho(codigo);
    // Refused before anything is written, so the row keeps its former description and plate.
    if (auto r = recusaVeiculo(v))
        recusa(*r);
    fld("VEICULO_DESCRICAO").setAsString(v.descricao);
    reopenPeso();
    // Leaving the vehicle unchanged keeps the plate, its state and the weighing.
    if (!veiculoAoEntrar_.isNull() && veiculoAoEntrar_.toInt64() == codigo)
        return;
    // Moves the remembered code on, so a second exit with the same vehicle is not taken for a
    // change. Entering with 12 and picking 15 resets the plate and weighing once; leaving the edit
    // later with 15 still there stops at the test above.
    veiculoAoEntrar_ = db::Value(codigo);
    fld("PLACA_VEICULO").setAsString(v.placa);
    fld("UF_PLACA").setAsString(v.uf);
    fld("ID_PESAGEM").clear();
    // The rule is told whether the driver and the first deliverer are still blank, and decides
    // whether the vehicle's default crew is used at all.
    const TripulacaoPadrao t = tripulacaoPadrao(leTripulacao(codigo), DBEdit5->text().trimmed().isEmpty(),
                                                DBEdit6->text().trimmed().isEmpty());
    if (!t.aplica)
        return;
    auto aplica = [this](const std::optional<qint64>& codigoCrew, const char* campo, const char* nome, bool motorista,
                         const char* edit) {
        // Once the default crew applies, a position without a default is cleared, code and name
        // together, so nobody from the former crew stays beside the new one.
        if (codigoCrew) {
            fld(campo).setValue(db::Value(*codigoCrew));
            // A default employee passes the same check as a typed one. The driver comes first, so
            // if he is refused the deliverer is not filled.
            funcionarioExit(campo, nome, motorista, edit);
        } else {
            fld(campo).clear();
            fld(nome).clear();
        }
    };
    aplica(t.motorista, "CODIGO_MOTORISTA", "MOTORISTA_NOME", true, "DBEdit5");
    aplica(t.entregador, "CODIGO_ENTREGADOR", "ENTREGADOR_NOME", false, "DBEdit6");
}

// Shared by the driver and both deliverers; "motorista" tells the rule which kind is being
// checked, and "edit" names the field that gets the focus on refusal.
void TF_Romaneio_Detalhe::funcionarioExit(const char* codigo, const char* nome, bool motorista, const char* edit)
{
    const db::Value c = chave(fld(codigo));
    const FuncionarioLido f = c.isNull() ? FuncionarioLido{} : leFuncionario(c.toInt64());
    // Written before the check, unlike the vehicle's description: an emptied code clears the name,
    // and a refused one does not keep the name of the employee before it.
    fld(nome).setValue(f.nome.isEmpty() ? db::Value() : db::Value(f.nome));
    // An employee without an entity counts as inactive, and EntidadeAtiva() is not called for him.
    const bool ativa = !f.entidade.isNull() && core::EntidadeAtiva(f.entidade.toDouble()) == 1;
    if (auto r = recusaFuncionario(f, ativa, motorista, QString::fromLatin1(edit)))
        recusa(*r);
}

void TF_Romaneio_Detalhe::edt_SetorEntregaExit()
{
    const QString codigo = fld("CODIGO_SETOR_ENTREGA").asString().trimmed();
    if (codigo.isEmpty())
        return;
    // The sector code is handled as text, unlike the numeric codes of the other fields.
    // Description and id come from the same lookup, so they describe the same sector.
    const SetorLido s = leSetor(codigo);
    fld("DESCRICAO_SETOR_ENTREGA").setValue(s.descricao);
    fld("ID_SETOR_ENTREGA").setValue(s.id);
}

void TF_Romaneio_Detalhe::DBEdit8Exit()
{
    // A new master manifest may change which integration pages the manifest shows.
    if (fld("SEQUENCIAL_ROMANEIO_MESTRE").isNull()) {
        exibeIntegracoes();
        return;
    }
    const qint64 mestre = fld("SEQUENCIAL_ROMANEIO_MESTRE").asLargeInt();
    const QDateTime d = fld("DATA").asDateTime();
    const QDate dia = d.isValid() ? d.date() : core::RetornaDataServidor().date();
    const MestreLido m = leMestre(lista_->empresaSelecionada().codigo, dia, mestre);
    // The manifest's own number goes to the rule along with the master's, so the two can be
    // compared.
    if (auto r = recusaMestre(mestre, fld("SEQUENCIAL_ROMANEIO").asLargeInt(), m)) {
        // Cleared, and the pages refreshed, before recusa(), since nothing after that call runs.
        fld("SEQUENCIAL_ROMANEIO_MESTRE").clear();
        fld("DESCRICAO_ROMANEIO_MESTRE").clear();
        exibeIntegracoes();
        recusa(*r);
    }
    fld("DESCRICAO_ROMANEIO_MESTRE").setAsString(descricaoMestre(m));
    exibeIntegracoes();
}

void TF_Romaneio_Detalhe::DBEdit13Exit()
{
    // With no weighing chosen, plate and state are open for typing.
    if (fld("ID_PESAGEM").isNull()) {
        DBEdit1->setEnabled(true);
        cmbUF->setEnabled(true);
        return;
    }
    const PesagemLida p = lePesagem(fld("ID_PESAGEM").asLargeInt());
    if (auto r = recusaPesagem(p)) {
        // A refused weighing takes plate and state with it, so the row keeps no vehicle data
        // beside a weighing that was turned down.
        for (const char* c : {"ID_PESAGEM", "PLACA_VEICULO", "UF_PLACA"})
            fld(c).clear();
        recusa(*r);
    }
    if (!p.found)
        return;   // the save refuses an unknown weighing
    fld("UF_PLACA").setAsString(p.uf);
    // The state is always taken from the weighing, but a weighing without a plate leaves the one
    // already in the row.
    if (!p.placa.isEmpty())
        fld("PLACA_VEICULO").setAsString(p.placa);
    // Each edit is locked on its own while its field holds a value, wherever that came from: a
    // plate kept from before is locked too, while a null state stays open for typing.
    DBEdit1->setEnabled(fld("PLACA_VEICULO").isNull());
    cmbUF->setEnabled(fld("UF_PLACA").isNull());
}

void TF_Romaneio_Detalhe::edtPedidoCTeExit()
{
    if (fld("ID_CTE_PEDIDO").isNull())
        return;
    // The order is checked against the manifest's carrier, which goes in as null when none is
    // chosen. A refused order stays in the field, and the focus is sent where the refusal says.
    if (auto r = recusaPedidoCte(lePedidoCteCabecalho(fld("ID_CTE_PEDIDO").asLargeInt()), chave(fld("SEQUENCIAL_TRANSPORTADORA"))))
        recusa(*r);
}

void TF_Romaneio_Detalhe::DBELocalExpedicaoExit()
{
    const db::Value id = chave(fld("ID_ARMAZEM_EXPORTACAO"));
    // An emptied warehouse clears the name without a lookup. Nothing is refused at this exit.
    fld("NOME_ARMAZEM").setValue(id.isNull() ? db::Value() : leArmazem(id.toInt64()).nome);
    atualizaBotoesArquivo();   // the file buttons follow the warehouse's way of integration
}

} // namespace korva::manifests
