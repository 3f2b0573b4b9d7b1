// The search buttons of the order list: the client, sales-team and region panels, each shown
// for its search field, pick a code through the common search dialog.
#include "core/framework/C_PesquisaGlobal5.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/lista/digitacao_pedido_sql.h"
#include "platform/ui/form.h"
#include <QComboBox>
#include <QLineEdit>

namespace korva::orders {

void TF_DigitacaoPedido::mostraPaineisPesquisa()
{
    const rules::PainelPesquisa p = rules::painelPesquisa(ComboCampo->currentIndex());
    pnPesquisaCliente->setVisible(p == rules::PainelPesquisa::Cliente);
    pnPesquisaEquipeVenda->setVisible(p == rules::PainelPesquisa::EquipeVenda);
    pnPesquisaRegiaoVenda->setVisible(p == rules::PainelPesquisa::RegiaoVenda);
}

static bool razaoSocial(db::Query* empresa)
{
    db::Field* f = empresa->active() && !empresa->isEmpty() ? empresa->findField(QStringLiteral("TIPO_NOME_CLIENTE"))
                                                           : nullptr;
    return f && rules::clientePorRazaoSocial(f->asString());
}

QString TF_DigitacaoPedido::nomeCliente(qint64 codigo) const
{
    db::Query q;
    q.setSql(sql::nomeCliente(razaoSocial(Q_Empresa)));
    q.paramByName(QStringLiteral("CODIGO")).setValue(db::Value(codigo));
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// The picked code (first column) goes into the search text, which names it in its label.
void TF_DigitacaoPedido::pesquisaCodigo(const QString& sqlText, const QString& ordem)
{
    const db::Value v = framework::pesquisaGlobal5(this, sqlText, 1, 1, 1, framework::pgWordSearch, ordem);
    if (v.isNull())
        return;
    Word_Search->setText(v.toString().trimmed());
    Word_SearchExit();
}

void TF_DigitacaoPedido::btnPesquisaClienteClick()
{
    pesquisaCodigo(sql::pesquisaClientes(razaoSocial(Q_Empresa)), {});
}

void TF_DigitacaoPedido::btnPesqEquipeVendasClick()
{
    pesquisaCodigo(sql::pesquisaEquipes(), QStringLiteral("Descrição"));
}

void TF_DigitacaoPedido::btnPesqRegiaoVendaClick()
{
    pesquisaCodigo(sql::pesquisaRegioes(), QStringLiteral("Código"));
}

} // namespace korva::orders
