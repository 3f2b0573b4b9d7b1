// The order detail's price conditions: the host's price function for one product, the minimum
// price of every item in the grid with the painting of items sold below it and the hint of the
// units column, the planned quantity of the product mix and its recalculation, and whether the
// order may still be changed.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/item_pedido_rules.h"
#include "orders/detalhe/preco_minimo_rules.h"
#include "orders/detalhe/preco_minimo_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace korva::orders {

namespace {

// A row being inserted counts as being edited. The painting uses this to hold back one of its
// inputs during an edit, and the recalculation uses it to know whether there is anything to save.
bool editando(const db::Query& q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// A column of a record of the items (null when the query has no such column).
db::Value valorItem(const db::Query& q, int registro, const char* campo)
{
    db::Field* f = q.findField(QString::fromLatin1(campo));
    // Reads by record number, not from the current row, so painting can ask for a row the user is
    // not standing on. Record numbers start at 0 here.
    return f ? q.valueAt(registro, f->index()) : db::Value();
}

} // namespace

// The grid's hint and painting, the message panel under it and the planned quantity's exit.
void TF_DigitacaoPedidoDetalhe::ligaPrecos()
{
    // ConsultaPrecoTabela runs on this one query, so ligaPrecos has to come before the first call
    // to it.
    Q_PPL_TABELA_PRECO = new db::Query(this);
    Q_PPL_TABELA_PRECO->setObjectName(QStringLiteral("Q_PPL_TABELA_PRECO"));
    Q_PPL_TABELA_PRECO->setSql(detalhe::sql::pplTabelaPreco());

    pnlMensagemGrid = new QWidget(Tab_Produto);
    pnlMensagemGrid->setObjectName(QStringLiteral("pnlMensagemGrid"));
    auto* l = new QHBoxLayout(pnlMensagemGrid);
    l->setContentsMargins(0, 0, 0, 0);
    auto* texto = new QLabel(detalhe::mensagemPrecoMinimo(), pnlMensagemGrid);
    texto->setStyleSheet(QStringLiteral("color: red"));
    l->addWidget(texto);
    l->addStretch();
    // Starts hidden. pintaItem shows it when it paints the first row below its minimum, and
    // AtualizaPrecoMinimoGrid may hide it again before a new set of prices is read.
    pnlMensagemGrid->hide();
    if (auto* lp = qobject_cast<QVBoxLayout*>(Tab_Produto->layout()))
        lp->addWidget(pnlMensagemGrid);

    // The minimum price of each row lives in the grid only (a calculated column of the items).
    db::Field& minimo = Q_Item_Pedido->addCalculatedField(QStringLiteral("PRECO_MINIMO"), db::DataType::Float);
    minimo.displayFormat = QStringLiteral("###,##0.0000");
    // Looks the price up in precoMinimo_ and runs no SQL per row. The map therefore has to be
    // filled before the items are recalculated, or the column shows the old state.
    Q_Item_Pedido->onCalcFields = [this](db::Query& q) {
        const std::optional<double> p = precoMinimoItem(q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value());
        // A row without a known minimum shows 0 in the column. The painting does not read this
        // column but asks precoMinimoItem itself, so it can still tell "no minimum" from a minimum
        // of 0.
        q.fieldByName(QStringLiteral("PRECO_MINIMO")).setValue(db::Value(p.value_or(0)));
    };

    QPalette pal = cxGridItens->palette();
    pal.setColor(QPalette::Highlight, detalhe::corSelecao());
    pal.setColor(QPalette::HighlightedText, Qt::white);
    cxGridItens->setPalette(pal);
    cxGridItens->rowStyle = [this](int registro, ui::RowStyle& s) { pintaItem(registro, s); };
    cxGridItens->setMouseTracking(true);
    // Without tracking, Qt sends mouse moves only while a button is held down. The viewport is the
    // widget that receives them, which is why both the tracking and the event filter go there.
    cxGridItens->viewport()->setMouseTracking(true);
    cxGridItens->viewport()->installEventFilter(this);

    // The edit is found by its object name. If the form has none with this name, leaving the
    // planned quantity triggers nothing.
    if (auto* e = findChild<ui::DBEdit*>(QStringLiteral("DBQuantidadePrevista")))
        e->onExit = [this](QWidget*) { edtQuantidadePrevistaExit(); };
    ui::onClick(btnCalcular, [this] { btnCalcularClick(); });
}

// Only watches the grid's mouse events. Each event still goes on to the base class, whose answer
// decides whether it is consumed, so the grid's own handling is not cut off.
bool TF_DigitacaoPedidoDetalhe::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGridItens->viewport()) {
        if (e->type() == QEvent::MouseMove)
            dicaUnidades(static_cast<QMouseEvent*>(e)->position().toPoint());
        else if (e->type() == QEvent::Leave) {
            // No more moves arrive once the mouse has left the viewport, so the hint's state has
            // to be told here and the tooltip closed by hand.
            dicaUnidades_.sai();
            QToolTip::hideText();
        }
    }
    return TF_DetailGrid5::eventFilter(o, e);
}

// The hint of the units column ("Nº Itens"), once per record.
void TF_DigitacaoPedidoDetalhe::dicaUnidades(const QPoint& pos)
{
    const QModelIndex i = cxGridItens->indexAt(pos);
    const int coluna = cxGridItens->columnIndex(QStringLiteral("QUANTIDADE_ITEM_FATOR"));
    // -1 stands for "not over the units column": the mouse is below the last row, over another
    // column, or the column is not in the grid. Otherwise the visible row is turned into its
    // record number, which need not be the same once the grid is sorted.
    const int registro = i.isValid() && coluna >= 0 && i.column() == coluna ? cxGridItens->recordOfRow(i.row()) : -1;
    if (dicaUnidades_.move(registro))
        QToolTip::showText(cxGridItens->viewport()->mapToGlobal(pos), detalhe::DicaUnidades::texto(), cxGridItens->viewport());
    else if (registro < 0)
        QToolTip::hideText();
}

// Runs for a row each time the grid asks for its style, so it reads only loaded values and the
// price map. It collects the facts of the row and leaves the choice of colours to
// detalhe::pinturaItem.
void TF_DigitacaoPedidoDetalhe::pintaItem(int registro, ui::RowStyle& s)
{
    const db::Query& q = *Q_Item_Pedido;
    detalhe::LinhaItem l;
    l.rotulo = valorItem(q, registro, "ROTULO").toString();
    l.quantidade = valorItem(q, registro, "QUANTIDADE").toDouble();
    l.quantidadeCorte = valorItem(q, registro, "QUANTIDADE_CORTE").toDouble();
    l.selecionada = cxGridItens->isRecordSelected(registro);
    // The unit price is set only when the row has one, so a missing price does not reach the rule
    // as a price converted from null.
    if (const db::Value u = valorItem(q, registro, "VALOR_UNITARIO"); !u.isNull())
        l.unitario = u.toDouble();
    l.precoMinimo = precoMinimoItem(valorItem(q, registro, "SEQUENCIAL_ITEM_PEDIDO"));
    // The last argument is true only for a user with the price release permission and while the
    // items are not in edit or insert. With the permission and a row in edit, it is false.
    const detalhe::PinturaItem p = detalhe::pinturaItem(l, vPERMITE_LIBERAR_PRECO_VENDA && !editando(q));
    s.foreground = p.texto;
    s.background = p.fundo;
    s.whenSelected = true;   // a selected row below its minimum keeps its red text
    // Painting can only show the message, as a row that is fine says nothing about the others. The
    // visibility test avoids a repeated show for each further row below its minimum.
    if (p.abaixoMinimo && !pnlMensagemGrid->isVisible())
        pnlMensagemGrid->show();
}

std::optional<double> TF_DigitacaoPedidoDetalhe::precoMinimoItem(const db::Value& item) const
{
    // A row without a key yet, such as one being inserted, has no entry to look for.
    if (item.isNull())
        return std::nullopt;
    const auto i = precoMinimo_.find(item.toInt64());
    // Nothing is returned for an item absent from the last price reading. With {10: 4.5} in the
    // map, item 10 gives 4.5 and item 11 gives no value, not 0.
    return i == precoMinimo_.end() ? std::nullopt : std::optional<double>(i->second);
}

// All the arguments but the date are plain doubles, so two of them swapped at the call compile
// without a warning; copying them into named fields keeps the risk to this one signature. None can
// be passed as null either: a 0 is sent as the value 0. The result is left in Q_PPL_TABELA_PRECO.
void TF_DigitacaoPedidoDetalhe::ConsultaPrecoTabela(double tabela, double produto, double empresa, double cliente,
                                                    double condicaoPagamento, double linha, double regiaoVenda,
                                                    double representante, double especieCobranca, double secaoComercial,
                                                    double peso, double quantidadePrevista, double itemPedido,
                                                    double campanhaFifo, const QDateTime& data)
{
    detalhe::sql::ArgumentosPreco a;
    a.tabela = db::Value(tabela);
    a.produto = db::Value(produto);
    a.empresa = db::Value(empresa);
    a.cliente = db::Value(cliente);
    a.condicaoPagamento = db::Value(condicaoPagamento);
    a.linha = db::Value(linha);
    a.regiaoVenda = db::Value(regiaoVenda);
    a.representante = db::Value(representante);
    a.especieCobranca = db::Value(especieCobranca);
    a.secaoComercial = db::Value(secaoComercial);
    a.peso = db::Value(peso);
    a.quantidadePrevista = db::Value(quantidadePrevista);
    a.itemPedido = db::Value(itemPedido);
    a.campanhaFifo = db::Value(campanhaFifo);
    a.data = data;
    detalhe::sql::consultaPrecoTabela(*Q_PPL_TABELA_PRECO, a);
}

// The order's values the price function takes; `empresa`: the company asked for.
detalhe::sql::PedidoPreco TF_DigitacaoPedidoDetalhe::pedidoPreco(const db::Value& empresa) const
{
    detalhe::sql::PedidoPreco p;
    // The company comes from the caller because the two uses differ: the minimum prices are asked
    // for the order's own company, the repricing for the list's current company.
    p.empresa = empresa;
    p.cliente = registro("CODIGO_CLIENTE");
    p.condicaoPagamento = registro("SEQUENCIAL_CONDICAO_PAGAMENTO");
    p.regiaoVenda = registro("SEQUENCIAL_REGIAO_VENDA");
    p.representante = registro("CODIGO_REPRESENTANTE");
    p.especieCobranca = registro("ID_ESPECIE_COBRANCA");
    p.secaoComercial = registro("ID_SECAO_COMERCIAL");
    p.dataEmissao = registro("DATA_EMISSAO").toDateTime();
    return p;
}

// Every item of the grid as its price is asked for: on its own table, else the order's; for
// the minimum price of the grid (`recalculo` false) or for the recalculation (the items' total).
std::vector<detalhe::sql::LinhaPreco> TF_DigitacaoPedidoDetalhe::linhasPreco(bool recalculo) const
{
    const db::Query& q = *Q_Item_Pedido;
    const bool mix = lista().vExibirQtdeNegociadaMixProduto;
    const double prevista = registro("QUANTIDADE_PREVISTA").toDouble();
    std::vector<detalhe::sql::LinhaPreco> linhas;
    // With the items closed there are no rows to price, and the callers get an empty list.
    if (!q.active())
        return linhas;
    linhas.reserve(size_t(q.recordCount()));
    // the columns found once for every row
    const db::Field *item = q.findField(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")),
                    *tabela = q.findField(QStringLiteral("SEQUENCIAL_TABELA_PRECO")),
                    *produto = q.findField(QStringLiteral("SEQUENCIAL_PRODUTO")),
                    *linha = q.findField(QStringLiteral("SEQUENCIAL_LINHA")),
                    *campanha = q.findField(QStringLiteral("ID_CAMPANHA_FIFO")),
                    *total = q.findField(QStringLiteral("TOTAL_QUANTIDADE_ITEM")),
                    *fator = q.findField(QStringLiteral("QUANTIDADE_ITEM_FATOR"));
    // A column the items query does not have gives null for each row instead of failing, as in
    // valorItem.
    auto valor = [&q](int r, const db::Field* f) { return f ? q.valueAt(r, f->index()) : db::Value(); };
    const db::Value tabelaPedido = registro("SEQUENCIAL_TABELA_PRECO");
    for (int r = 0; r < q.recordCount(); ++r) {
        const double t = valor(r, total).toDouble();
        // The recalculation prices each item on its own total. The minimum price leaves the
        // quantity to quantidadePrecoMinimo, which also weighs the mix switch, the planned
        // quantity and the row's factor.
        const double quantidade =
            recalculo ? t : detalhe::quantidadePrecoMinimo(mix, prevista, t, valor(r, fator).toDouble());
        // The values are given by position, so their order has to follow the members of
        // LinhaPreco.
        linhas.push_back({valor(r, item), detalhe::tabelaDoItem(valor(r, tabela), tabelaPedido), valor(r, produto),
                          valor(r, linha), db::Value(quantidade), valor(r, campanha)});
    }
    return linhas;
}

void TF_DigitacaoPedidoDetalhe::AtualizaPrecoMinimoGrid()
{
    // Cleared before anything else, so that no price of a removed item or of an earlier order
    // survives.
    precoMinimo_.clear();
    // A closed order is not priced: the map stays empty, the recalculation sets the column to 0
    // and no row has a minimum to be compared with.
    if (registro("FECHADO").toInt() > 0) {
        Q_Item_Pedido->recalculate();
        return;
    }
    // Hidden before the new prices are read; the next painting brings it back if a row is still
    // below its minimum.
    if (registro("VARIACAO_UNIDADE_VENDIDA").toInt() > 0)
        pnlMensagemGrid->hide();
    // Asks for the prices of all items in one call and stores them by item key. Should a key come
    // twice, the later price wins.
    for (const auto& [item, preco] : detalhe::sql::precosMinimos(pedidoPreco(registro("CODIGO_EMPRESA")), linhasPreco(false)))
        precoMinimo_[item.toInt64()] = preco.toDouble();
    // Has to come last, because the calculated column reads the map just filled.
    Q_Item_Pedido->recalculate();
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit()
{
    if (!lista().vExibirQtdeNegociadaMixProduto || !MainTable)
        return;
    db::Query& mt = *MainTable;
    // The fields below can only be set on a row in edit; a row already in edit or insert is left
    // in its state.
    if (mt.state() == db::DataSetState::Browse)
        mt.edit();
    const double prevista = mt.fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).asFloat();
    // The total is taken from the current row. recNo counts from 1 and valorItem from 0, so the
    // third row is read as record 2. An order without items has a total of 0.
    const double total = Q_Item_Pedido->isEmpty() ? 0 : valorItem(*Q_Item_Pedido, Q_Item_Pedido->recNo() - 1,
                                                                   "TOTAL_QUANTIDADE_ITEM").toDouble();
    mt.fieldByName(QStringLiteral("RESTANTE_MIX_PRODUTO")).setValue(db::Value(detalhe::restanteMix(prevista, total)));
    QuantidadePrevista_OK = prevista > 0;
    // On a new order whose other header fields are all accepted, leaving a positive planned
    // quantity goes straight on to adding an item. A disabled button ignores click(), so its state
    // still counts.
    if (mt.state() == db::DataSetState::Insert && prevista > 0 && Agente_OK && Cliente_OK && Categoria_OK &&
        DataEntrega_OK && TabelaPreco_OK && CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok)
        btnIncluiItem->click();
    // The planned quantity is one of the inputs of linhasPreco, so the minimum prices have to be
    // read again.
    AtualizaPrecoMinimoGrid();
}

// Saves the order row being edited (it may still be changed: the recalculation asked) and puts
// it back into edit.
void TF_DigitacaoPedidoDetalhe::gravaParaRecalculo(bool modificaItem)
{
    db::Query& mt = *MainTable;
    if (!editando(mt))
        return;
    // Set before the save, so that it already holds while Grava runs.
    modifica_item = modificaItem;
    TF_DetailGrid5::Grava();
    // A save that ends in browse would make the caller's next field changes fail, so the row is
    // reopened.
    if (mt.state() == db::DataSetState::Browse)
        mt.edit();
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick()
{
    // Only an order that may still be changed is repriced (the order is saved first).
    if (!btnCalcular->isEnabled() || !MainTable || !alterarPedido())
        return;
    db::Query& mt = *MainTable;
    // A quantity still open in the mix needs the user's consent. Answering no leaves before
    // anything has been saved or repriced.
    if (mt.fieldByName(QStringLiteral("RESTANTE_MIX_PRODUTO")).asFloat() > 0) {
        if (ui::message(detalhe::perguntaQuantidadePrevista(), QStringLiteral("Confirmação"), ui::MsgKind::Confirmation,
                        {ui::Yes, ui::No}) != ui::Yes)
            return;
        if (editando(mt)) {
            gravaParaRecalculo(true);
            const double total = Q_Item_Pedido->isEmpty() ? 0 : valorItem(*Q_Item_Pedido, Q_Item_Pedido->recNo() - 1,
                                                                           "TOTAL_QUANTIDADE_ITEM").toDouble();
            // The planned quantity is brought to what was really ordered, through inteiroPar, and
            // nothing remains open. Both fields are set after the first save, so the second one
            // below is what stores them.
            mt.fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).setValue(db::Value(detalhe::inteiroPar(total)));
            mt.fieldByName(QStringLiteral("RESTANTE_MIX_PRODUTO")).setValue(db::Value(0));
        }
    }
    gravaParaRecalculo(false);
    cxGridItens->setFocus();
    // Drops pending changes of the items before their rows are collected, so the repricing starts
    // from the loaded values and the later reload has nothing left to overwrite.
    Q_Item_Pedido->cancelUpdates();
    const std::vector<detalhe::sql::LinhaPreco> linhas = linhasPreco(true);
    Q_Item_Pedido->disableControls();
    try {
        detalhe::sql::repricaItens(Q_Item_Pedido->database(), registro("SEQUENCIAL_PEDIDO"),
                                   pedidoPreco(db::Value(lista().empresaAtual())), linhas);
    } catch (...) {
        // The controls were disabled once and have to be enabled once on this path too, or the
        // grid would stay frozen after an error. The error still reaches the caller.
        Q_Item_Pedido->enableControls();
        throw;
    }
    Q_Item_Pedido->enableControls();
    // The repricing works in the database, so the grid sees the new prices only after the items
    // are read again for this order.
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->open();
    // The order's total follows its items.
    const db::Value total = Q_Item_Pedido->isEmpty() ? db::Value(0)
                                                     : valorItem(*Q_Item_Pedido, 0, "VALOR_TOTAL_GERAL_PEDIDO");
    // The new total is put on the order only while it is in edit, and this method does not save
    // it.
    if (editando(mt))
        mt.fieldByName(QStringLiteral("VALOR_TOTAL")).setValue(total);
    esqueceTotalDoItem();
}

bool TF_DigitacaoPedidoDetalhe::PedidosDistribuicaoGerados()
{
    // The order's own fields are tested first, so the database is asked only when such orders can
    // exist at all.
    if (!detalhe::podeTerPedidosDistribuicao(registro("SEQUENCIAL_PEDIDO_ORIGEM"), registro("DISTRIBUICAO_REDE").toInt()))
        return false;
    return detalhe::sql::existePedidoGerado(registro("SEQUENCIAL_PEDIDO"));
}

bool TF_DigitacaoPedidoDetalhe::alterarPedido()
{
    detalhe::SituacaoAlteracao s;
    s.sequencialPedidoOrigem = registro("SEQUENCIAL_PEDIDO_ORIGEM");
    s.fechado = registro("FECHADO").toInt();
    s.situacaoPed = registro("SITUACAO_PED").toString();
    s.pedidoRefaturado = registro("PEDIDO_REFATURADO").toInt();
    s.condicaoPedido = registro("CONDICAO_PEDIDO").toString();
    s.origem = lista().origem;
    s.numeroLacre = registro("NUMERO_LACRE");
    // The check for generated orders is passed as a function, since it may run a query; the rule
    // calls it only if its answer matters.
    return detalhe::alterarPedido(s, [this] { return PedidosDistribuicaoGerados(); });
}

} // namespace korva::orders
