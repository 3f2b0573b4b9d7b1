// The single release form's field exits, proposals and searches.
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "approvals/liberacao/liberacao_preco_rules.h"
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include <QToolButton>

namespace korva::approvals {

namespace {

// Turns the codes typed or searched on the release form into the keys, names and reference price
// that the current row stores. A search button writes the chosen code into the row and calls the
// matching field exit, so typed and searched codes take the same path. The exits for client and
// representative go on to propose a price table and then a payment condition. The product exit
// goes on to fetch the reference price. A code that fails its check ends in abortAction, so the
// steps after it do not run.
bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
// Compares trimmed text, not a number: "0" and " 0 " count as zero, while "00" and "0,00" do not.
bool vazioOuZero(const db::Value& v) { return vazio(v) || v.toString().trimmed() == QLatin1String("0"); }

// Operators of the search dialog (1-based).
constexpr int kIniciado = 1;
// Used by the representative, client, table and condition searches; the product search opens with
// kIniciado instead.
constexpr int kContendo = 3;

} // namespace

// Resolves in two steps: the typed entity code gives ID_ENTIDADE, and that id gives the client or
// representative key. The row keeps both the code and the key, and later queries filter by the
// key.
void TF_LiberacaoPrecoDetalhe::saidaEntidade(bool cliente)
{
    db::Query& q = row();
    ui::DBEdit* e = cliente ? DBEdit1 : DBEdit3;
    const db::Value codigo = q.fieldByName(cliente ? QStringLiteral("CODIGO_ENTIDADE_CLIENTE")
                                                   : QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"))
                                 .value();
    // A representative code of 0 skips the lookup like an empty one, whereas a client code of 0 is
    // still looked up.
    const bool confere = !vazio(codigo) && (cliente || codigo.toDouble() != 0);
    if (confere && core::RegistroAlterado(&q)) {
        Q_Entidade->close();
        Q_Entidade->paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(codigo);
        Q_Entidade->open();
        // An unknown entity code gives a null id; the key lookup still runs with it, and a missing
        // result leads to the warning below.
        const db::Value id = Q_Entidade->isEmpty() ? db::Value() : Q_Entidade->fieldByName(QStringLiteral("ID_ENTIDADE")).value();
        auto chave = dados::primeiraLinha(cliente ? sql::clienteDaEntidade() : sql::representanteDaEntidade(),
                                          {{QStringLiteral("ID_ENTIDADE"), id}});
        const QString campoChave = cliente ? QStringLiteral("CODIGO_CLIENTE") : QStringLiteral("CODIGO_REPRESENTANTE");
        // Written before the warning, so a failed lookup leaves a null key in the row and not the
        // key of the previous code.
        q.fieldByName(campoChave).setValue(chave ? (*chave)[campoChave].value() : db::Value());
        if (!chave) {
            ui::warning(cliente ? QStringLiteral("Cliente não cadastrado!") : QStringLiteral("Representante não cadastrado!"));
            e->setFocus(Qt::OtherFocusReason);
            abortAction();
        }
        q.fieldByName(cliente ? QStringLiteral("Cliente") : QStringLiteral("Representante"))
            .setValue(Q_Entidade->fieldByName(QStringLiteral("FANTASIA")).value());
        // Code 0 is exempt from the active check. For other codes, a result of 0 from
        // EntidadeAtiva stops the exit before a table or condition is proposed.
        if (codigo.toDouble() != 0 && core::EntidadeAtiva(id.toDouble()) == 0) {
            ui::error(cliente ? QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")
                              : QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
            abortAction();
        }
    }
    // Reached also when the lookup was skipped, so leaving the field without a change can still
    // renew the proposals.
    SugereTabelaCondicao();
}

void TF_LiberacaoPrecoDetalhe::DBEdit3Exit() { saidaEntidade(false); }
void TF_LiberacaoPrecoDetalhe::DBEdit1Exit() { saidaEntidade(true); }

// Needs both entity codes; until the second is filled in, nothing is proposed. The table comes
// first because the condition query filters by the SEQUENCIAL_TABELA_PRECO that the table step may
// just have written.
void TF_LiberacaoPrecoDetalhe::SugereTabelaCondicao()
{
    db::Query& q = row();
    if (vazio(q.fieldByName(QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE")).value())
        || vazio(q.fieldByName(QStringLiteral("CODIGO_ENTIDADE_CLIENTE")).value()))
        return;
    SugereTabelaPreco();
    SugereCondicaoPagamento();
}

// A table of the client's wins and replaces what the row holds. The representative's tables are a
// fallback for a row whose table number is still empty.
void TF_LiberacaoPrecoDetalhe::SugereTabelaPreco()
{
    db::Query& q = row();
    const bool porEmpresa = lista_.tabelaDescentralizada();
    const db::Value empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    // Key, number and description are written together so that the number shown and the key stored
    // refer to the same table.
    auto toma = [&q](db::Query& t) {
        q.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).setValue(t.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value());
        q.fieldByName(QStringLiteral("Número Tabela")).setValue(t.fieldByName(QStringLiteral("NUMERO_TABELA")).value());
        q.fieldByName(QStringLiteral("Tabela Preço")).setValue(t.fieldByName(QStringLiteral("DESCRICAO")).value());
    };
    db::Query t;
    t.setSql(sql::tabelasCliente(porEmpresa));
    t.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
    // CODIGO_EMPRESA is bound only when the SQL was asked for its per-company form.
    if (porEmpresa)
        t.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    t.open();
    // With several client tables, the first row of the result is taken.
    if (!t.isEmpty())
        toma(t);
    const db::Value representante = q.fieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).value();
    // The number may come from the client's table just taken or may have been in the row before;
    // either one ends the search here.
    if (!vazio(q.fieldByName(QStringLiteral("Número Tabela")).value()) || vazio(representante))
        return;
    db::Query r;
    r.setSql(sql::tabelasRepresentante(porEmpresa));
    r.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(representante);
    if (porEmpresa)
        r.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    r.open();
    // Proposed only when there is no choice to make: one table is taken, but with two the field
    // stays empty for the user to decide.
    if (r.recordCount() == 1)
        toma(r);
}

// Tries two queries: a single row from the first is taken at once, otherwise the first row of the
// second is used. With three conditions, for example, the principal query decides; if that is
// empty too, the row keeps the condition it had.
void TF_LiberacaoPrecoDetalhe::SugereCondicaoPagamento()
{
    db::Query& q = row();
    auto condicoes = [&q](bool principal) {
        auto c = std::make_unique<db::Query>();
        c->setSql(sql::condicoesPermitidas(principal));
        c->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
        c->paramByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))
            .setValue(q.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value());
        c->open();
        return c;
    };
    auto toma = [&q](db::Query& c) {
        q.fieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).setValue(c.fieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).value());
        q.fieldByName(QStringLiteral("Condição Pagamento")).setValue(c.fieldByName(QStringLiteral("DESCRICAO")).value());
        q.fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))
            .setValue(c.fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).value());
    };
    auto todas = condicoes(false);
    if (todas->recordCount() == 1) {
        toma(*todas);
        return;
    }
    auto principal = condicoes(true);
    if (!principal->isEmpty())
        toma(*principal);
}

// Checks a typed table number and stores its key. An empty number, "0" or an unaltered record
// returns early, leaving key and description as they are.
void TF_LiberacaoPrecoDetalhe::DBEdit5Exit()
{
    db::Query& q = row();
    const db::Value numero = q.fieldByName(QStringLiteral("Número Tabela")).value();
    if (vazioOuZero(numero) || !core::RegistroAlterado(&q))
        return;
    const bool porEmpresa = lista_.tabelaDescentralizada();
    // A null company stands for a lookup that is not tied to a company.
    auto t = dados::tabela(numero, porEmpresa ? q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : db::Value());
    if (!t) {
        ui::warning(QStringLiteral("Tabela de preço não cadastrada!"));
        DBEdit5->setFocus(Qt::OtherFocusReason);
        abortAction();
    }
    q.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).setValue(t->sequencial);
    q.fieldByName(QStringLiteral("Tabela Preço")).setValue(t->descricao);
    // The table's type and unit variation drive two parts of the form, so both are refreshed
    // whenever another table is accepted.
    HabilitaCondicaoLiberacao(t->tipoPreco != QLatin1String("UN"));
    ExibeQuantidadePrevista(t->variacaoUnidadeVendida == 1);
}

// Resolves the condition code, then checks that the condition belongs to the row's client and
// table. The second check does not depend on the code having changed, since a new client or table
// can make an old condition invalid.
void TF_LiberacaoPrecoDetalhe::DBEdit6Exit()
{
    db::Query& q = row();
    db::Field& codigo = q.fieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"));
    if (vazio(codigo.value())) {
        // A code made of blanks also counts as empty and is cleared to null, but only while the
        // row is being edited.
        if (editando())
            codigo.clear();
        return;
    }
    if (!vazioOuZero(codigo.value()) && core::RegistroAlterado(&q)) {
        auto c = dados::primeiraLinha(sql::condicaoPorCodigo(), {{QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), db::Value(codigo.asString())}});
        // An unknown code sets key and description to null without a message of its own; the
        // membership check below then runs with the null key.
        q.fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).setValue(c ? (*c)[QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")].value() : db::Value());
        q.fieldByName(QStringLiteral("Condição Pagamento")).setValue(c ? (*c)[QStringLiteral("DESCRICAO")].value() : db::Value());
    }
    if (!dados::condicaoPertence(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value(),
                                 q.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value(),
                                 q.fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).value())) {
        ui::warning(QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"));
        // Code, key and description are cleared together so that no part of the rejected condition
        // stays in the row.
        for (const char* f : {"SEQUENCIAL_CONDICAO_PAGAMENTO", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"})
            q.fieldByName(QString::fromUtf8(f)).clear();
        abortAction();
    }
}

// Looks the product up on each exit, without the RegistroAlterado test used by the other code
// fields, then refreshes the reference price. That refresh runs even for an empty code.
void TF_LiberacaoPrecoDetalhe::DBEdit2Exit()
{
    db::Query& q = row();
    const db::Value codigo = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value();
    if (!vazio(codigo)) {
        auto p = dados::primeiraLinha(sql::produtoPorCodigo(), {{QStringLiteral("CODIGO_PRODUTO"), db::Value(codigo.toString())}});
        q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(p ? (*p)[QStringLiteral("SEQUENCIAL_PRODUTO")].value() : db::Value());
        if (!p) {
            ui::warning(QStringLiteral("Produto não cadastrado!"));
            DBEdit2->setFocus(Qt::OtherFocusReason);
            // The lines below dereference p, so they rely on abortAction not returning.
            abortAction();
        }
        q.fieldByName(QStringLiteral("Produto")).setValue((*p)[QStringLiteral("DESCRICAO")].value());
    }
    AdrockDBDateTimeEdit1Exit();
}

void TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit()
{
    db::Query& q = row();
    // The reference is taken only while the release is being inserted; editing an existing one
    // keeps the previous price and cost it was saved with.
    if (q.state() != db::DataSetState::Insert)
        return;
    const bool variacao = q.fieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA")).asInteger() == 1;
    auto r = dados::referencia(q.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value(),
                               q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value(),
                               q.fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).value(),
                               variacao ? q.fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO")).asFloat() : 0.0);
    // Without a reference the three fields below keep their present values.
    if (!r)
        return;
    q.fieldByName(QStringLiteral("Preço Anterior")).setValue(db::Value(r->preco));
    q.fieldByName(QStringLiteral("PRECO_CUSTO_ANTERIOR")).setValue(db::Value(r->precoCusto));
    q.fieldByName(QStringLiteral("VENDA_LIBERADA")).setValue(r->vendaLiberada);
}

void TF_LiberacaoPrecoDetalhe::DBEdit9Exit() { AdrockDBDateTimeEdit1Exit(); }

// Compares the released price with the reference only when it is lower: 9.50 against 10.00 goes to
// the range check, 10.00 against 10.00 returns. A refusal here warns without aborting, so the user
// can leave the field with the value in place.
void TF_LiberacaoPrecoDetalhe::DBEdit4Exit()
{
    db::Query& q = row();
    const double referencia = q.fieldByName(QStringLiteral("Preço Anterior")).asFloat();
    const double liberado = q.fieldByName(QStringLiteral("Preço Liberado")).asFloat();
    if (!(referencia > liberado))
        return;
    const ResultadoFaixa r = avaliaFaixas(dados::faixas(ModoFaixas::Individual), referencia, liberado, dados::permissaoForaFaixa);
    if (r.aprovacao == Aprovacao::Recusada)
        ui::warning(r.mensagem);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton2Click()
{
    // A null result means nothing was chosen, and the row stays untouched.
    const db::Value v = framework::pesquisaGlobal5(this, sql::pesquisaRepresentantes(), 1, 2, kContendo, framework::pgWordSearch);
    if (v.isNull())
        return;
    row().fieldByName(QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE")).setValue(v);
    DBEdit3Exit();
}

// Filters by the representative's key, which saidaEntidade fills in, and not by the entity code
// the user types.
void TF_LiberacaoPrecoDetalhe::SpeedButton8Click()
{
    const db::Value v = framework::pesquisaGlobal5(
        this, sql::pesquisaClientesDoRepresentante(row().fieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).value()), 1, 2,
        kContendo, framework::pgWordSearch);
    if (v.isNull())
        return;
    row().fieldByName(QStringLiteral("CODIGO_ENTIDADE_CLIENTE")).setValue(v);
    DBEdit1Exit();
}

void TF_LiberacaoPrecoDetalhe::SpeedButton3Click()
{
    // The search filters by the company chosen in the list, the exit by the release's own.
    const db::Value empresa = lista_.tabelaDescentralizada() ? lista_.empresaAtual() : db::Value();
    const db::Value v = framework::pesquisaGlobal5(
        this, sql::pesquisaTabelasRepresentante(row().fieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).value(), empresa),
        1, 1, kContendo, framework::pgWordSearch);
    if (v.isNull())
        return;
    row().fieldByName(QStringLiteral("Número Tabela")).setValue(v);
    // The search returns just the table number; the exit finds the key and adjusts the form to the
    // table.
    DBEdit5Exit();
}

void TF_LiberacaoPrecoDetalhe::SpeedButton4Click()
{
    // The client and table keys go into the search, so both should be settled before it is opened.
    const db::Value v = framework::pesquisaGlobal5(
        this, sql::pesquisaCondicoes(row().fieldByName(QStringLiteral("CODIGO_CLIENTE")).value(),
                                     row().fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value()),
        2, 1, kContendo, framework::pgWordSearch);
    if (v.isNull())
        return;
    row().fieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).setValue(v);
    DBEdit6Exit();
}

void TF_LiberacaoPrecoDetalhe::SpeedButton1Click()
{
    const db::Value v = framework::pesquisaGlobal5(
        this, sql::pesquisaProdutosTabela(row().fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value()), 1, 2,
        kIniciado, framework::pgWordSearch);
    if (v.isNull())
        return;
    row().fieldByName(QStringLiteral("CODIGO_PRODUTO")).setValue(v);
    // Besides the product's key and description, this exit brings the reference price up to date.
    DBEdit2Exit();
}

} // namespace korva::approvals
