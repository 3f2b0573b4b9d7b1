// The item entry's commission: its display, the commission proposed by the product exit, the
// user's right to change it and the commission's exit.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/items/item_comissao_rules.h"
#include "orders/items/item_comissao_sql.h"
#include "platform/ui/data_controls.h"
#include <QLabel>

namespace korva::orders {

namespace {

// Reads a flag column from the query's current row. A closed query, an empty result and a null
// column all yield 0, so callers can't tell "no row" from "not set" through this function.
int inteiro(const db::Query& q, const char* nome)
{
    if (!q.active() || q.isEmpty())
        return 0;
    const db::Value v = q.fieldByName(QString::fromLatin1(nome)).value();
    return v.isNull() ? 0 : v.toInt();
}

// Without an employee row both rights come out as 0.
items::UsuarioComissao usuario(const db::Query& q)
{
    return {inteiro(q, "PERMITE_VISUALIZAR_COMISSAO"), inteiro(q, "MODO_ALTERACAO_COMISSAO")};
}

// An empty optional means the order has no commission row at all, which is different from a row
// whose columns are null.
std::optional<items::ConfigComissao> config(const db::Query& q)
{
    if (!q.active() || q.isEmpty())
        return std::nullopt;
    items::ConfigComissao c;
    c.utilizaComissaoPedido = inteiro(q, "UTILIZA_COMISSAO_PEDIDO");
    // The type and the composition stay as db::Value so that the rules can still tell null from 0;
    // the two flags around them lose that difference.
    c.idTipoComissao = q.fieldByName(QStringLiteral("ID_TIPO_COMISSAO")).value();
    c.composicao = q.fieldByName(QStringLiteral("COMPOSICAO")).value();
    c.alteraComissaoItemPedido = inteiro(q, "ALTERA_COMISSAO_ITEM_PEDIDO");
    return c;
}

} // namespace

// Reopens the user's rights, which mostraComissao, comissaoPadrao and ValidaPermissaoUsuario then
// read without opening the query themselves. It must therefore run before them.
void TF_DigitacaoPedidoDetalheProduto::abreComissao()
{
    // Hidden first because mostraComissao only ever shows the field and its label; without this
    // they would stay visible from the previous item.
    DBEdit1->setVisible(false);
    lbComissao->setVisible(false);
    Q_Parametro_Funcionario->close();
    Q_Parametro_Funcionario->open();
    if (!inserindo()) {
        // an existing item's stored commission is what its changes are measured against, until a
        // product exit proposes another
        const db::Value c = campoItem("COMISSAO");
        OldComissao = c.isNull() ? 0.0 : c.toDouble();
        mostraComissao();
    }
}

void TF_DigitacaoPedidoDetalheProduto::mostraComissao()
{
    Q_Comissao->close();
    Q_Comissao->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        .setValue(detalhe_->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
    Q_Comissao->open();
    if (items::comissaoVisivel(config(*Q_Comissao), usuario(*Q_Parametro_Funcionario))) {
        DBEdit1->setVisible(true);
        lbComissao->setVisible(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::comissaoPadrao()
{
    Q_Comissao->close();
    Q_Comissao->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        .setValue(detalhe_->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
    Q_Comissao->open();
    // Q_Comissao was just reopened for the order's key, so the decision rests on its current
    // settings. When the commission isn't visible the method leaves before touching the row or
    // OldComissao.
    const std::optional<items::ConfigComissao> c = config(*Q_Comissao);
    const items::UsuarioComissao u = usuario(*Q_Parametro_Funcionario);
    if (!items::comissaoVisivel(c, u))
        return;
    const db::Value proposta =
        items::sql::comissaoProposta(detalhe_->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value(),
                                     produtoDoItem(), campoItem("SEQUENCIAL_TABELA_PRECO"));
    const std::optional<items::ComissaoPadrao> p =
        items::comissaoPadrao(c, u, proposta, inserindo(), campoItem("COMISSAO").isNull());
    db::Query& it = item();
    // The row must be in edit or insert state before a field is set; edit() is skipped when it
    // already is.
    if (it.state() != db::DataSetState::Edit && it.state() != db::DataSetState::Insert)
        it.edit();
    if (p->gravaNoItem)
        it.fieldByName(QStringLiteral("COMISSAO")).setValue(db::Value(p->proposta));
    // The proposal becomes the reference even when it isn't written to the row. With a proposal of
    // 3.5, a later ValidaPermissaoUsuario(3.0) compares 3.0 with 3.5, not with the commission
    // stored before.
    OldComissao = p->proposta;
    DBEdit1->setVisible(true);
    lbComissao->setVisible(true);
}

// Yields null unless the row has a code and the key is positive. If the code was erased while
// sequencial_produto still holds 42, the result is null, so the old key reaches neither the
// commission proposal nor the campaign search.
db::Value TF_DigitacaoPedidoDetalheProduto::produtoDoItem() const
{
    // the key the product exit found for the code typed (the row gets its own at the save)
    if (campoItem("CODIGO_PRODUTO").toString().trimmed().isEmpty() || sequencial_produto <= 0)
        return {};
    return db::Value(sequencial_produto);
}

// The rule in recusaComissao returns a refusal with its complete message, or nothing when Value is
// allowed. False means the user has already been told why, so the caller needn't show another
// message.
bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value)
{
    const auto recusa = items::recusaComissao(usuario(*Q_Parametro_Funcionario), Value, OldComissao);
    if (!recusa)
        return true;
    ui::message(recusa->text, recusa->caption, recusa->icon, recusa->buttons);
    return false;
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit()
{
    Valor_Total();
    Codigo_Produto->setEnabled(true);
    AvancaProximoItem();
}

} // namespace korva::orders
