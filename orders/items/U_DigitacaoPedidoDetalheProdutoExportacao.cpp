/*
 * Edits one export record of an order item and ties it to an incoming invoice. The invoice key is
 * either typed or picked in a search, and both ways end in the same exit handler, which looks the
 * invoice up again and copies its details into the row. Search and lookup use the same product,
 * item and row id, taken afresh from the item callbacks and MainTable each time.
 */
#include "orders/items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "core/framework/pesquisa_campo.h"
#include "orders/items/exportacao_rules.h"
#include "orders/items/exportacao_sql.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/field_controls.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace korva::orders {

// Left null by the constructor; the destructor resets it only if it refers to the form being
// destroyed.
TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;

TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(QWidget* owner, ui::DataSource* ds,
                                                                                       Item item)
    : TF_DetailGrid5(owner), item_(std::move(item))
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoDetalheProdutoExportacao"));
    setWindowTitle(QStringLiteral("Detalhe Itens Exportação"));
    resize(480, 300);
    auto* corpo = new QWidget(this);
    auto* f = new QFormLayout(corpo);
    DBEditRE = ui::dataEdit(corpo, QStringLiteral("DBEditRE"), ds, QStringLiteral("NUMERO_RE"), 160);
    f->addRow(QStringLiteral("Número R.E."), DBEditRE);
    auto* linha = new QWidget(corpo);
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    DBEditnota = ui::dataEdit(linha, QStringLiteral("DBEditnota"), ds, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 110);
    btnNE = framework::busca(linha, "btnNE");
    l->addWidget(DBEditnota);
    l->addWidget(btnNE);
    l->addStretch();
    f->addRow(QStringLiteral("Chave Nota de Entrada"), linha);
    // This edit and the next three display fields that DBEditnotaExit fills from the invoice
    // found.
    f->addRow(QStringLiteral("Nota de Entrada"), ui::dataEdit(corpo, QStringLiteral("edtNotaEntrada"), ds, QStringLiteral("NOTA_ENTRADA"), 110, true));
    f->addRow(QStringLiteral("Série"), ui::dataEdit(corpo, QStringLiteral("edtSerie"), ds, QStringLiteral("SERIE"), 60, true));
    auto* data = ui::dataEdit(corpo, QStringLiteral("edtDataEntrada"), ds, QStringLiteral("DATA_ENTRADA"), 110, true);
    data->dateOnly = true;
    f->addRow(QStringLiteral("Data de Entrada"), data);
    f->addRow(QStringLiteral("Fornecedor"), ui::dataEdit(corpo, QStringLiteral("edtFornecedor"), ds, QStringLiteral("FORNECEDOR"), 300, true));
    // QUANTIDADE_EXPORTADA is the user's own entry and is separate from QUANTIDADE, which
    // DBEditnotaExit copies from the invoice and which has no edit here.
    DBEditqtd = ui::dataEdit(corpo, QStringLiteral("DBEditqtd"), ds, QStringLiteral("QUANTIDADE_EXPORTADA"), 110);
    f->addRow(QStringLiteral("Quantidade Exportada"), DBEditqtd);
    body()->addWidget(corpo);
    body()->addStretch();
    framework::ligaPesquisa(this, btnNE, DBEditnota, [this] { btnNEClick(); });
    DBEditnota->onExit = [this](QWidget*) { DBEditnotaExit(); };
}

TF_DigitacaoPedidoDetalheProdutoExportacao::~TF_DigitacaoPedidoDetalheProdutoExportacao()
{
    if (F_DigitacaoPedidoDetalheProdutoExportacao == this)
        F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
}

// Identifies the export row being edited to both invoice queries; it is a null value when no table
// is attached.
db::Value TF_DigitacaoPedidoDetalheProdutoExportacao::referencia() const
{
    return MainTable ? MainTable->fieldByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO")).value() : db::Value();
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNEClick()
{
    DBEditnota->setFocus(Qt::OtherFocusReason);
    const detalhe::sql::Pesquisa p =
        items::sql::pesquisaNotasEntrada(item_.codigoProduto(), item_.sequencialItem(), referencia());
    const db::Value escolhida = framework::pesquisa5(this, p.sql, 1, 1, 1, p.params);
    // A null result means nothing was picked, so the row is left untouched and not even put in
    // edit.
    if (escolhida.isNull())
        return;
    // Only a browsing row needs to be switched to edit before the field is written; one being
    // inserted or edited carries on in its state.
    if (MainTable->state() == db::DataSetState::Browse)
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(escolhida);
    DBEditnota->refresh();
    // Called directly because the focus was moved to this edit above and writing the field does
    // not make it leave, so its exit handler would not run by itself.
    DBEditnotaExit();
}

// Accepts or refuses the invoice key held by the row. A null key returns before any query; a key
// that finds no invoice is refused with a message, and one that does has six fields copied to the
// row.
void TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaExit()
{
    db::Query& q = *MainTable;
    const db::Value nota = q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    if (nota.isNull())
        return;
    const std::optional<items::sql::NotaEntrada> n =
        items::sql::notaEntradaComSaldo(nota, item_.codigoProduto(), item_.sequencialItem(), referencia());
    if (!n) {
        // The rule raises the refusal as an exception, which is caught at once to show its
        // message. The focus callback returns false, so it moves the focus to no control.
        try {
            items::recusaNotaEntrada();
        } catch (const detalhe::PedidoRecusado& r) {
            detalhe::mostraRecusa(r.recusa, [](const QString&) { return false; });
            // `n` is empty on this path and is dereferenced below, so execution must not continue
            // past this abort.
            abortAction();
        }
    }
    q.fieldByName(QStringLiteral("NOTA_ENTRADA")).setValue(n->notaEntrada);
    q.fieldByName(QStringLiteral("DATA_ENTRADA")).setValue(n->dataEntrada);
    q.fieldByName(QStringLiteral("SERIE")).setValue(n->serie);
    q.fieldByName(QStringLiteral("FORNECEDOR")).setValue(n->fornecedor);
    q.fieldByName(QStringLiteral("ESPECIE")).setValue(n->especie);
    q.fieldByName(QStringLiteral("QUANTIDADE")).setValue(n->quantidade);
}

} // namespace korva::orders
