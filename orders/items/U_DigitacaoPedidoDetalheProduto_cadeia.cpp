// What the order detail's item checks and effects see of the item entry, and the price
// function the entry asks through the detail.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include <QDateTime>

namespace korva::orders {

namespace {

// The detail's checks work with plain numbers, so a null amount reaches them as 0.
double real(const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The item entry as the detail's item checks read it while it exists.
class EntradaItem : public detalhe::ItemEntry {
public:
    // Holds no values of its own: each call reads the form at that moment, so the checks see what
    // is typed now and not what was there at registration.
    explicit EntradaItem(TF_DigitacaoPedidoDetalheProduto& f) : f_(f) {}
    bool visivel() const override { return f_.isVisible(); }
    double xPeso() const override { return f_.xPeso; }
    double mediaPeso() const override { return f_.MediaPeso; }
    int mediaQuantidade() const override { return f_.MediaQuantidade; }
    double quantidade() const override { return f_.Quantidade; }
    double media() const override { return f_.numeroMedia; }
    QString unidadeMedida() const override { return f_.vUnidadeMedida; }
    int visualizaCriterioFat() const override { return f_.vVisualizaCriterioFat; }
    bool validaTabelaPrecoItem() override { return f_.validaTabelaPrecoItem(); }
    void verificaExpedicao() override { f_.VerificaExpedicao(); }
    bool validaPermissaoUsuario(double valor) override { return f_.ValidaPermissaoUsuario(valor); }
    void focaEditAposMensagem() override { f_.FocaEditAposMensagem(); }
    bool focaControle(const QString& nome) override { return f_.focaControle(nome); }
    // No value means that the stock query is closed or empty. That differs from a row with 0
    // available, which is returned as real zeros.
    std::optional<detalhe::EstoqueVenda> estoqueVenda() const override
    {
        const db::Query& q = *f_.Q_Estoque_venda;
        if (!q.active() || q.isEmpty())
            return std::nullopt;
        return detalhe::EstoqueVenda{real(q.fieldByName(QStringLiteral("DISPONIVEL_CAIXA")).value()),
                                     real(q.fieldByName(QStringLiteral("DISPONIVEL_PESO")).value())};
    }

private:
    // The form owns this object through entrada_, so the reference stays valid for as long as the
    // object does, provided that nobody else takes ownership.
    TF_DigitacaoPedidoDetalheProduto& f_;
};

} // namespace

// The form keeps ownership and the detail gets a bare pointer, so retiraDoDetalhe has to run
// before the form goes away. The price function set here is copied into each context by contexto,
// which is how the item rules' price questions come back to precoDoDetalhe.
void TF_DigitacaoPedidoDetalheProduto::registraNoDetalhe()
{
    entrada_ = std::make_unique<EntradaItem>(*this);
    detalhe_->itemEntry = entrada_.get();
    consultaPreco = [this](const items::ConsultaPreco& c) { return precoDoDetalhe(c); };
}

void TF_DigitacaoPedidoDetalheProduto::retiraDoDetalhe()
{
    // Clears the pointer only if it is still this form's, so that an entry registered later by
    // another instance is not removed.
    if (detalhe_ && detalhe_->itemEntry == entrada_.get())
        detalhe_->itemEntry = nullptr;
}

// Completes the question with the order's customer, payment terms, region and the like, has the
// detail run its price query, and reads the answer from that query's current row.
items::LinhaPreco TF_DigitacaoPedidoDetalheProduto::precoDoDetalhe(const items::ConsultaPreco& c)
{
    db::Query& pedido = *detalhe_->MainTable;
    auto v = [&](const char* nome) { return real(pedido.fieldByName(QString::fromLatin1(nome)).value()); };
    // A closed or empty company query leads to company 0 in the call below.
    const db::Value empresa = lista().Q_Empresa->active() && !lista().Q_Empresa->isEmpty()
                                  ? lista().Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                  : db::Value();
    // Arguments go by position and many are doubles, so two swapped ones would still compile and
    // quietly price the item wrongly.
    detalhe_->ConsultaPrecoTabela(real(c.tabela), real(c.produto), real(empresa), v("CODIGO_CLIENTE"),
                                  v("SEQUENCIAL_CONDICAO_PAGAMENTO"), real(c.linha), v("SEQUENCIAL_REGIAO_VENDA"),
                                  v("CODIGO_REPRESENTANTE"), v("ID_ESPECIE_COBRANCA"), v("ID_SECAO_COMERCIAL"), c.peso,
                                  c.quantidadePrevista, real(c.itemPedido), real(c.campanhaFifo),
                                  pedido.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime());
    // Read only after the call above, which is what fills it. With no price row the result is a
    // default LinhaPreco.
    db::Query& q = *detalhe_->Q_PPL_TABELA_PRECO;
    if (q.isEmpty())
        return {};
    auto p = [&](const char* nome) { return real(q.fieldByName(QString::fromLatin1(nome)).value()); };
    // The order must match the members of LinhaPreco: minimum, table, released, promotion,
    // agreement.
    return {p("PRECO_MINIMO"), p("PRECO_TABELA"), p("PRECO_LIBERADO"), p("PRECO_PROMOCAO"), p("PRECO_ACORDO")};
}

} // namespace korva::orders
