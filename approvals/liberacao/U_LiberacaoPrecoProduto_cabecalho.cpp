// The release spreadsheet's header: client, representative, table and condition exits and searches.
#include "approvals/liberacao/U_LiberacaoPrecoProduto.h"
#include "approvals/liberacao/liberacao_planilha_sql.h"
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/NumEdit.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korva::approvals {

namespace {

constexpr int kContendo = 3;

// A lookup without a row gives a null value, so callers can read a column without testing the
// lookup first.
db::Value valorDe(const std::unique_ptr<db::Params>& row, const char* campo)
{
    return row ? (*row)[QString::fromLatin1(campo)].value() : db::Value();
}

} // namespace

// Starts the header's cascade: the client brings its representative, the representative its first
// table, and NumEdit3Exit goes on to the condition, whose exit loads the grid. Each step reads
// keys held by the one before, so the order must stay. An abort in a nested exit also ends this
// one.
void TF_LiberacaoPrecoProduto::NumEdit2Exit()
{
    // Cleared first, so a failed lookup leaves 0 and not the previous client's key.
    v_codigo_cliente = 0;
    const db::Value id = dados::idEntidade(db::Value(NumEdit2->value()));
    auto cliente = dados::primeiraLinha(sql::clienteDaEntidade(), {{QStringLiteral("ID_ENTIDADE"), id}});
    if (cliente)
        v_codigo_cliente = valorDe(cliente, "CODIGO_CLIENTE").toDouble();
    auto entidade = dados::primeiraLinha(sql::entidade(), {{QStringLiteral("CODIGO_ENTIDADE"), db::Value(NumEdit2->value())}});
    Label5->setText(valorDe(entidade, "FANTASIA").toString());
    // A code without an entity has no id to check and skips this test.
    if (!id.isNull() && id.toDouble() != 0 && core::EntidadeAtiva(id.toDouble()) == 0) {
        ui::error(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
        // The key was already set above, so it is taken back before the abort; an inactive client
        // must not stay held.
        v_codigo_cliente = 0;
        abortAction();
    }
    // A code that belongs to no client arrives here with key 0.
    auto representantes = dados::primeiraLinha(sql::representantesCliente(),
                                               {{QStringLiteral("CODIGO_CLIENTE"), db::Value(v_codigo_cliente)}});
    if (!representantes) {
        ui::error(QStringLiteral("Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!"));
        abortAction();
    }
    NumEdit1->setValue(valorDe(representantes, "CODIGO_ENTIDADE").toDouble());
    // Setting the text does not resolve the key, so the exit is called by hand. It must run before
    // the table search, which filters by v_codigo_representante.
    NumEdit1Exit();
    auto tabela = dados::primeiraLinha(sql::primeiraTabelaRepresentante(),
                                       {{QStringLiteral("CODIGO_REPRESENTANTE"), db::Value(v_codigo_representante)},
                                        {QStringLiteral("CODIGO_EMPRESA"), db::Value(empresaCaixa())}});
    // With no table for the representative the text becomes empty, and NumEdit3Exit can then fall
    // back to the client's own table.
    NumEdit3->setText(valorDe(tabela, "NUMERO_TABELA").toString());
    NumEdit3Exit();
}

void TF_LiberacaoPrecoProduto::NumEdit1Exit()
{
    v_codigo_representante = 0;
    const db::Value id = dados::idEntidade(db::Value(NumEdit1->value()));
    auto representante = dados::primeiraLinha(sql::representanteDaEntidade(), {{QStringLiteral("ID_ENTIDADE"), id}});
    if (representante) {
        v_codigo_representante = valorDe(representante, "CODIGO_REPRESENTANTE").toDouble();
        // Only an entity that is a representative is checked for being active.
        if (core::EntidadeAtiva(id.toDouble()) == 0) {
            ui::error(QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
            v_codigo_representante = 0;
            abortAction();
        }
    }
    // The name comes from the entity, not from the representative, so a name can show while the
    // key is still 0.
    auto entidade = dados::primeiraLinha(sql::entidade(), {{QStringLiteral("CODIGO_ENTIDADE"), db::Value(NumEdit1->value())}});
    Label2->setText(valorDe(entidade, "FANTASIA").toString());
}

// Resolves the table number within the current company. A table found also decides whether a
// payment condition applies; otherwise the client's own table is tried.
void TF_LiberacaoPrecoProduto::NumEdit3Exit()
{
    v_sequencial_tabela_preco = 0;
    auto tabela = dados::tabela(db::Value(NumEdit3->text().trimmed()), db::Value(empresaCaixa()));
    if (tabela) {
        v_sequencial_tabela_preco = tabela->sequencial.toDouble();
        Label6->setText(tabela->descricao.toString());
        // Must be stored before NumEdit4Exit runs, because the grid load it starts reads this
        // value in ajustaQuantidade.
        v_variacao_unidade_vendida = tabela->variacaoUnidadeVendida;
        // A table of type UN takes no condition: the field and its search are disabled and the key
        // goes to 0. Other types get the client's first condition as a proposal, which
        // NumEdit4Exit checks like a typed one.
        const bool usaCondicao = tabela->tipoPreco != QLatin1String("UN");
        NumEdit4->setEnabled(usaCondicao);
        SpeedButton4->setEnabled(usaCondicao);
        if (usaCondicao) {
            auto condicao = dados::primeiraLinha(sql::primeiraCondicaoCliente(),
                                                 {{QStringLiteral("CODIGO_CLIENTE"), db::Value(v_codigo_cliente)}});
            NumEdit4->setText(valorDe(condicao, "CODIGO_CONDICAO_PAGAMENTO").toString());
            NumEdit4Exit();
        } else {
            NumEdit4->clear();
            Label9->clear();
            v_sequencial_condicao_pagamento = 0;
        }
        return;
    }
    // If the client has no table either, the key stays 0, which habilitaBotoes treats as an
    // incomplete header.
    auto doCliente = dados::primeiraLinha(sql::tabelaDoCliente(), {{QStringLiteral("CODIGO_CLIENTE"), db::Value(v_codigo_cliente)}});
    if (doCliente) {
        v_sequencial_tabela_preco = valorDe(doCliente, "SEQUENCIAL_TABELA_PRECO").toDouble();
        NumEdit3->setText(valorDe(doCliente, "NUMERO_TABELA").toString());
        Label6->setText(valorDe(doCliente, "DESCRICAO").toString());
    }
}

// An empty code is allowed: it leaves the key at 0 and does not load the grid. A code that is
// given must exist and belong to the held client and table, so both must be resolved first.
void TF_LiberacaoPrecoProduto::NumEdit4Exit()
{
    v_sequencial_condicao_pagamento = 0;
    const QString codigo = NumEdit4->text().trimmed();
    if (codigo.isEmpty())
        return;
    auto condicao = dados::primeiraLinha(sql::condicaoPorCodigo(), {{QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), db::Value(codigo)}});
    if (!condicao) {
        ui::message(QStringLiteral("Condição não informada ou não cadastrada!"), QStringLiteral("Atenção"), ui::MsgKind::Warning);
        NumEdit4->setFocus(Qt::OtherFocusReason);
        abortAction();
    }
    v_sequencial_condicao_pagamento = valorDe(condicao, "SEQUENCIAL_CONDICAO_PAGAMENTO").toDouble();
    if (!dados::condicaoPertence(db::Value(v_codigo_cliente), db::Value(v_sequencial_tabela_preco),
                                 db::Value(v_sequencial_condicao_pagamento))) {
        ui::warning(QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"));
        // The condition exists but does not fit the table, so the key set just above is withdrawn.
        v_sequencial_condicao_pagamento = 0;
        NumEdit4->setFocus(Qt::OtherFocusReason);
        Label9->clear();
        abortAction();
    }
    Label9->setText(valorDe(condicao, "DESCRICAO").toString());
    // The grid loads only once the condition has been accepted.
    b_executeClick();
}

void TF_LiberacaoPrecoProduto::SpeedButton8Click()
{
    const db::Value v = framework::pesquisaGlobal5(this, sql::pesquisaClientesComRepresentante(), 1, 2, kContendo,
                                                   framework::pgWordSearch);
    // A null result leaves the header untouched. A chosen code takes the same path as a typed one,
    // with all its checks.
    if (v.isNull())
        return;
    NumEdit2->setValue(v.toDouble());
    NumEdit2Exit();
}

void TF_LiberacaoPrecoProduto::SpeedButton2Click()
{
    // Limited to the representatives of the held client.
    const db::Value v = framework::pesquisaGlobal5(this, sql::pesquisaRepresentantesDoCliente(db::Value(v_codigo_cliente)),
                                                   1, 2, kContendo, framework::pgWordSearch);
    if (v.isNull())
        return;
    NumEdit1->setValue(v.toDouble());
    NumEdit1Exit();
}

void TF_LiberacaoPrecoProduto::SpeedButton3Click()
{
    // Filtered by company and representative, so the result depends on both being set beforehand.
    const db::Value v = framework::pesquisaGlobal5(
        this, sql::pesquisaTabelasEmpresaRepresentante(db::Value(empresaCaixa()), db::Value(v_codigo_representante)), 1, 1,
        kContendo, framework::pgWordSearch);
    if (v.isNull())
        return;
    NumEdit3->setText(v.toString());
    NumEdit3Exit();
}

void TF_LiberacaoPrecoProduto::SpeedButton4Click()
{
    const db::Value v = framework::pesquisaGlobal5(
        this, sql::pesquisaCondicoes(db::Value(v_codigo_cliente), db::Value(v_sequencial_tabela_preco)), 2, 1, kContendo,
        framework::pgWordSearch);
    if (v.isNull())
        return;
    NumEdit4->setText(v.toString());
    NumEdit4Exit();
}

} // namespace korva::approvals
