// The order detail's items: the items query and what it writes through, the grid, the order's
// weight and commission entries, the guards and defaults of a new item.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/item_pedido_chain_sql.h"
#include "orders/detalhe/item_pedido_rules.h"
#include "orders/detalhe/item_pedido_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"

namespace korva::orders {

namespace {

// Sets up the order's items query and grid, and handles what happens when the query opens or a row
// is inserted. configuraItens creates the helper queries, keeps the default update statement and
// connects the events, so it must run before instalaModificacaoItem, which chooses between the two
// statements. reabreItens then reloads items and weight for the current order: the before-open
// handler settles the price index, and the after-open handler uses it to format totals. An insert
// first passes a guard that can stop it, then receives its key and defaults. Integer parameters
// read through inteiro count as 0 when the query is null, closed or empty, or lacks the field.
int inteiro(db::Query* q, const char* campo)
{
    if (!q || !q->active() || q->isEmpty())
        return 0;
    db::Field* f = q->findField(QString::fromLatin1(campo));
    return f ? f->asInteger() : 0;
}

// A field the query does not have is skipped, so a format can be asked for without checking the
// column list first.
void formato(db::Query& q, const char* campo, const QString& f)
{
    if (db::Field* c = q.findField(QString::fromLatin1(campo)))
        c->displayFormat = f;
}

} // namespace

void TF_DigitacaoPedidoDetalhe::configuraItens()
{
    UpdQ_Item_Pedido = detalhe::sql::updItemPedido();
    // Kept so that instalaModificacaoItem can return to the default statement after the commission
    // one has been in use.
    modificaItemPadrao_ = UpdQ_Item_Pedido.modifySql;
    Q_UpdateItemPedido = new db::Query(this);
    Q_UpdateItemPedido->setObjectName(QStringLiteral("Q_UpdateItemPedido"));
    Q_UpdateItemPedido->setSql(detalhe::sql::modificaItemPedidoComissao());
    Q_PercentualAgente = new db::Query(this);
    Q_PercentualAgente->setObjectName(QStringLiteral("Q_PercentualAgente"));
    Q_PercentualAgente->setSql(detalhe::sql::percentualAgente());
    // With cached updates a posted row stays pending until gravaItensPendentes applies it, using
    // the statements of the update object set on the next line.
    Q_Item_Pedido->setCachedUpdates(true);
    Q_Item_Pedido->setUpdateObject(&UpdQ_Item_Pedido);
    Q_Item_Pedido->beforeOpen = [this](db::Query&) { Q_Item_PedidoBeforeOpen(); };
    Q_Item_Pedido->afterOpen = [this](db::Query&) { Q_Item_PedidoAfterOpen(); };
    Q_Item_Pedido->beforeInsert = [this](db::Query&) { Q_Item_PedidoBeforeInsert(); };
    Q_Item_Pedido->afterInsert = [this](db::Query&) { Q_Item_PedidoAfterInsert(); };
    Q_Item_Pedido->beforePost = [this](db::Query&) { Q_Item_PedidoBeforePost(); };
    // A cancelled edit drops the remembered totals, so the next post of that item starts from
    // fresh figures.
    Q_Item_Pedido->afterCancel = [this](db::Query&) { esqueceTotalDoItem(); };
    configuraEfeitosItens();
    Q_Peso->afterOpen = [this](db::Query&) { Q_PesoAfterOpen(); };
    Q_ItemComissao->afterOpen = [this](db::Query&) { Q_ItemComissaoAfterOpen(); };
}

void TF_DigitacaoPedidoDetalhe::montaGradeItens()
{
    ui::DataGrid* g = cxGridItens;
    g->setReadOnly(true);   // items change through the item entry only
    struct Coluna { const char* campo; const char* titulo; int largura; const char* formato; };
    const Coluna colunas[] = {
        {"CODIGO_PRODUTO", "Produto", 70, nullptr},
        {"DESCRICAO", "Descrição", 240, nullptr},
        {"NUMERO_TABELA", "Código", 60, nullptr},
        {"DESCRICAO_TABELA", "Tabela de Preço", 160, nullptr},
        {"TIPO_UNIDADE_MEDIDA", "Unid.", 45, nullptr},
        {"QUANTIDADE", "Quantidade", 80, "#,##0.000"},
        {"QUANTIDADE_ITEM", "Unidades", 70, "###,##0.#"},
        {"QUANTIDADE_ITEM_FATOR", "Nº Itens", 70, "###,##0.##"},
        {"PESO_ITEM", "Peso", 80, "###,###0.000"},
        {"VALOR_UNITARIO", "Unitário", 80, "###,##0.0000"},
        {"PRECO_MINIMO", "Preço Mínimo", 90, nullptr},
        {"VALOR_TOTAL", "Total", 90, "###,##0.00"},
        {"DATA_VALIDADE", "Validade", 80, nullptr},
    };
    {
        // The batch has its own block because its destructor ends it; the footer is switched on
        // after that.
        ui::DataGrid::ColumnBatch lote(*g);
        for (const Coluna& c : colunas) {
            ui::GridColumn& col = g->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
            if (c.formato)
                col.displayFormat = QString::fromLatin1(c.formato);
        }
        // This must follow the loop above, as it looks the columns up by name and copies their
        // format: the VALOR_TOTAL footer, for example, gets "###,##0.00".
        for (const char* soma : {"PESO_ITEM", "VALOR_TOTAL"}) {
            ui::GridColumn& col = g->column(g->columnIndex(QString::fromLatin1(soma)));
            col.footerSum = true;
            col.footerFormat = col.displayFormat;
        }
        // The minimum price is shown where the order's table varies its prices by the units sold.
        g->column(g->columnIndex(QStringLiteral("PRECO_MINIMO"))).visible = false;
    }   // the batch's end lays the columns out
    g->setFooterVisible(true);
}

void TF_DigitacaoPedidoDetalhe::instalaModificacaoItem()
{
    // Any value other than 0 selects the commission statement. A parameters query that is closed
    // or empty reads as 0 and so gives the default one.
    UpdQ_Item_Pedido.modifySql = inteiro(lista().Q_Parametros, "ALTERA_COMISSAO_ITEM_PEDIDO") != 0
                                     ? Q_UpdateItemPedido->sql()
                                     : modificaItemPadrao_;
}

void TF_DigitacaoPedidoDetalhe::reabreItens()
{
    // Without an order table the parameter is a null value, and both queries are still reopened
    // with it. Items and weight take the same key, so they always describe the same order.
    const db::Value pedido = MainTable ? MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value() : db::Value();
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    Q_Item_Pedido->open();
    Q_Peso->close();
    Q_Peso->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    Q_Peso->open();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeOpen()
{
    // The country code is cut to a whole number before the comparison. For 5860 the index goes
    // into the query as a parameter; for other countries it is reset to 0, and the after-open
    // handler later passes that 0 to formatosTotal.
    if (qint64(v_codigo_pais_empresa) == 5860)
        Q_Item_Pedido->paramByName(QStringLiteral("V_INDICE_DOLAR")).setValue(db::Value(CodigoIndiceTabelaPreco));
    else
        CodigoIndiceTabelaPreco = 0;
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen()
{
    // The rows have just been reloaded, so totals remembered from an earlier edit no longer apply.
    esqueceTotalDoItem();
    db::Query& q = *Q_Item_Pedido;
    formato(q, "DESCONTO", QStringLiteral("#,###,###,##0.00"));
    for (const char* c : {"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"})
        formato(q, c, QStringLiteral("###,##0.0000"));
    for (const char* c : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"})
        formato(q, c, QStringLiteral("###,##0.00"));
    for (const char* c : {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
        formato(q, c, QStringLiteral("###,###0.000"));
    formato(q, "QUANTIDADE_ITEM", QStringLiteral("###,##0.#"));
    const detalhe::FormatosTotal f = detalhe::formatosTotal(v_codigo_pais_empresa, abertura("MOEDA_ESTRANGEIRA1").toDouble(),
                                                            CodigoIndiceTabelaPreco);
    formato(q, "VALOR_TOTAL", f.valorTotal);
    formato(q, "VALOR_TOTAL_GERAL_PEDIDO", f.valorTotalGeral);
    // The list form is tested before lista() is used, and the query must have a row because
    // TOTAL_QUANTIDADE_ITEM is read from the current one.
    if (F_DigitacaoPedido && lista().vExibirQtdeNegociadaMixProduto && MainTable && !q.isEmpty()) {
        const double restante = detalhe::restanteMix(registro("QUANTIDADE_PREVISTA").toDouble(),
                                                     q.fieldByName(QStringLiteral("TOTAL_QUANTIDADE_ITEM")).asFloat());
        db::Field& r = MainTable->fieldByName(QStringLiteral("RESTANTE_MIX_PRODUTO"));
        // Written only when it is null or different, so reopening the items does not touch the
        // order record without need.
        if (r.isNull() || r.asFloat() != restante)
            r.setValue(db::Value(restante));
    }
    if (F_DigitacaoPedido && MainTable)
        AtualizaPrecoMinimoGrid();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert()
{
    const bool mix = F_DigitacaoPedido && lista().vExibirQtdeNegociadaMixProduto;
    // The refusal depends on the registry situation and, in mix mode, the planned quantity is
    // passed along with it. The message is shown first, then abortAction stops the insert before a
    // row is added.
    if (const auto recusa = detalhe::recusaNovoItem(registro("SITUACAO_SINTEGRA").toString(), mix,
                                                    registro("QUANTIDADE_PREVISTA").toDouble())) {
        ui::message(recusa->text, recusa->caption, recusa->icon, recusa->buttons);
        abortAction();
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert()
{
    esqueceTotalDoItem();
    db::Query& q = *Q_Item_Pedido;
    auto define = [&q](const char* campo, const db::Value& v) { q.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    // The key is drawn at insert and not at post, because the before-post handler uses it to tell
    // whether the remembered totals belong to this item.
    define("SEQUENCIAL_ITEM_PEDIDO", db::Value(core::ProximoValorSequencia(QStringLiteral("korva_ven.SQ_ITEM_PEDIDO"))));
    define("SEQUENCIAL_PEDIDO", registro("SEQUENCIAL_PEDIDO"));
    define("TIPO_UNIDADE_MEDIDA", db::Value("U"));
    define("DESCONTO", db::Value(0));
    const bool simplificada = F_DigitacaoPedido && lista().ProcessoSimplificadoExpedicaoManual;
    // The shipping mode and the daily production flag depend on three things: simplified manual
    // dispatch in the list, whether the return note panel is visible, and the billing calculation.
    const detalhe::PadroesNovoItem p =
        detalhe::padroesNovoItem(simplificada, pnlNotaDevolucao && pnlNotaDevolucao->isVisible(), calculoFaturamento_);
    define("MODO_EMBARQUE", db::Value(p.modoEmbarque));
    define("PRECO_CUSTO", db::Value(0));
    define("DESATIVAR_CONTRATO", db::Value(0));
    define("PERMITE_CARREGAR_PRODUCAO_DIA", db::Value(p.permiteCarregarProducaoDia));
    // Closed and opened again so that the client's credit is read anew for the item about to be
    // entered.
    Q_Credito_Cliente->close();
    Q_Credito_Cliente->open();
}

void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen()
{
    formato(*Q_Peso, "PESO_BRUTO", QStringLiteral("#,###,###,##0.000"));
}

void TF_DigitacaoPedidoDetalhe::Q_ItemComissaoAfterOpen()
{
    for (const char* c : {"VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_COMISSAO"})
        formato(*Q_ItemComissao, c, QStringLiteral("###,###0.00"));
}

} // namespace korva::orders
