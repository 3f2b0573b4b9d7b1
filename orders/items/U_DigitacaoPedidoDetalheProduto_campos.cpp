// The item entry's fields: product and price table, quantities and units, unit price and the
// billing criterion.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "core/framework/pesquisa_campo.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/items/item_entrada_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/field_controls.h"
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

namespace {
// Null counts as 0, so the "greater than 0" tests below turn down an empty field and a zero alike.
double numero(const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }
} // namespace

// --- product and prices -----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoEnter()
{
    // Keeps the code as it stood before typing, trimmed as in FormShow so that padding does not
    // look like a change.
    Old_produto = campoItem("CODIGO_PRODUTO").toString().trimmed();
    DBEdit3->setEnabled(true);
}

// The centre of the entry: items::saidaProduto fills the item from the typed code and returns what
// the form should change. The form applies that, then brings availability, commission, stock,
// customer code and campaign up to date for the new product.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit()
{
    // The availability shown belongs to the previous product; it is opened again further down only
    // if the new one exists.
    fechaDisponibilidade();
    executa([this] {
        items::ContextoItem ctx = contexto();
        const QString codigo = Codigo_Produto->text();
        const items::SaidaProduto s =
            items::saidaProduto(item(), ctx, *this, codigo, PageControl1->isTabVisible(PageControl1->indexOf(TabSheetExport)));
        // The rule worked on a copy of the line, so its result is handed to the detail even when
        // the product is refused just below.
        detalhe_->sequencial_linha = ctx.sequencialLinha;
        mostraMedias();
        // This return leaves only the lambda, but it skips every later step, so a refused line
        // gets no commission, stock or campaign.
        if (s.linhaNaoLiberada) {
            detalhe::mostraRecusa(*s.linhaNaoLiberada, [this](const QString& c) { return focaPorNome(c); });
            return;
        }
        // As with the locks, an empty optional means that the rule has no opinion and the control
        // keeps its state.
        if (s.radioFormaExpedicao)
            AdrockDBRadioGroup2->setEnabled(*s.radioFormaExpedicao);
        if (s.destinoVisivel)
            destinoAbate->setVisible(*s.destinoVisivel);
        if (s.descontoHabilitado) {
            DBEdit5->setEnabled(*s.descontoHabilitado);
            detalhe::setGrey(DBEdit5, !*s.descontoHabilitado);
        }
        if (s.produtoExiste)
            abreDisponibilidade();
        comissaoPadrao();
        if (!codigo.trimmed().isEmpty())
            Estoque_Vendas(codigo.trimmed());
        items::codigoProdutoCliente(item(), ctx, codigo);
        detectaCampanha();
        // Last, because it sets the dispatch group whatever radioFormaExpedicao said above.
        HabilitaFormaExpedicao();
    });
}

// The check on the button keeps the search closed while the product is locked, even if this is
// called without a click.
void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick()
{
    if (!B_Produto->isEnabled())
        return;
    foca(Codigo_Produto);
    db::Query& pedido = *detalhe_->MainTable;
    auto v = [&](const char* c) { return pedido.fieldByName(QString::fromLatin1(c)).value(); };
    // Searches in the item's price table, which can differ from the order's when several tables
    // are allowed.
    const detalhe::sql::Pesquisa p = items::sql::pesquisaProdutos(v("CODIGO_REPRESENTANTE"), vSequencialTabelaPreco,
                                                                  v("TIPO_PRECO"), v("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                                                  v("NOTA_DEVOLUCAO"));
    escolhe(framework::pesquisa5(this, p.sql, 2, 1, 3, p.params), Codigo_Produto,
            &TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit);
}

// Shared end of the searches: null means that nothing was chosen and changes nothing. Otherwise
// the value goes to the field behind the edit, and that edit's exit method runs as if the user had
// typed it.
void TF_DigitacaoPedidoDetalheProduto::escolhe(const db::Value& v, ui::DBEdit* edit, void (TF_DigitacaoPedidoDetalheProduto::*saida)())
{
    if (v.isNull())
        return;
    item().fieldByName(edit->fieldName()).setValue(v);
    // Needed before the exit method, since Codigo_ProdutoExit takes the code from the edit's text
    // and not from the field.
    edit->refresh();
    (this->*saida)();
}

// Both arguments are unused: the product, quantity and table come from the item and the context.
double TF_DigitacaoPedidoDetalheProduto::RetornaPrecoTabela(const QString&, double)
{
    // every caller prices against the item's table (vSequencialTabelaPreco)
    const double preco = items::retornaPrecoTabela(item(), contexto(), *this);
    mostraMedias();
    return preco;
}

double TF_DigitacaoPedidoDetalheProduto::ArredondaPreco(int decimais, double valor)
{
    return items::ArredondaPreco(decimais, valor);
}

bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarPreco(const db::Value& tabela)
{
    return items::sql::permiteAlterarPreco(tabela);
}

double TF_DigitacaoPedidoDetalheProduto::RetornaSequencialProduto(double ACod)
{
    // Format 'f' with no decimals writes the code out in full: 1234567 becomes "1234567", where
    // the default format would give "1.23457e+06".
    return items::sql::sequencialProduto(QString::number(ACod, 'f', 0)).toDouble();
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoCloseUp()
{
    trocaTabela(true);
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoExit()
{
    trocaTabela(false);
}

// Closing the list and leaving the combo both come here, and the comparison keeps the second from
// repeating the first. After 7 is picked, vSequencialTabelaPreco is already 7 on exit, so the
// product typed since then is not cleared.
void TF_DigitacaoPedidoDetalheProduto::trocaTabela(bool fechouLista)
{
    const db::Value escolhida = cmbTabelaPreco->keyValue();
    if (escolhida.isNull() || numero(escolhida) == numero(vSequencialTabelaPreco))
        return;
    // The query has to stand on the chosen table because validaTabelaPrecoItem reads the table
    // number from its current row.
    Q_TabelaPreco->locate(QStringLiteral("SEQUENCIAL_TABELA_PRECO"), {escolhida});
    vSequencialTabelaPreco = escolhida;
    // The product was accepted under the old table, so it has to be entered again under the new
    // one.
    item().fieldByName(QStringLiteral("CODIGO_PRODUTO")).clear();
    item().fieldByName(QStringLiteral("NOME")).clear();
    if (fechouLista)
        Codigo_ProdutoExit();
    validaTabelaPrecoItem();
}

// The result is true whenever the call returns, whatever the rule found. With the list closed or
// empty the rule gets a null table number.
bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem()
{
    const db::Value numeroTabela = Q_TabelaPreco->active() && !Q_TabelaPreco->isEmpty()
                                       ? Q_TabelaPreco->fieldByName(QStringLiteral("NUMERO_TABELA")).value()
                                       : db::Value();
    executa([&] { items::validaTabelaPrecoItem(numeroTabela, contexto()); });
    return true;
}

// --- quantities, units and totals ----------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter()
{
    vUnidadeMedida = campoItem("TIPO_UNIDADE_MEDIDA").toString().trimmed() != QLatin1String("U") ? QStringLiteral("KG")
                                                                                                 : QStringLiteral("UN");
    // A quantity means nothing without a product, so the focus goes back to the code.
    if (Codigo_Produto->text().trimmed().isEmpty())
        foca(Codigo_Produto);
    Old_quantidade = numero(campoItem("QUANTIDADE"));
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit()
{
    // The dispatch check is skipped when no control of the form is active; the quantity rule still
    // runs.
    if (activeControl())
        VerificaExpedicao();
    items::saidaQuantidade(item(), contexto(), *this);
    mostraMedias();
}

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao()
{
    items::verificaExpedicaoItem(item(), contexto());
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick()
{
    // A quantity typed in one unit must not be read in the other: 500 units would otherwise turn
    // into 500 kilos.
    item().fieldByName(QStringLiteral("QUANTIDADE")).clear();
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit()
{
    db::Query& it = item();
    // Fields are written here only while the item is being edited or inserted; just looking at a
    // stored item must not change it.
    if (it.state() == db::DataSetState::Edit || it.state() == db::DataSetState::Insert) {
        it.fieldByName(QStringLiteral("QUANTIDADE")).displayFormat = QStringLiteral("###,###,##0.000");
        it.fieldByName(QStringLiteral("DESC_UNIDADE"))
            .setAsString(campoItem("TIPO_UNIDADE_MEDIDA").toString().trimmed() != QLatin1String("U") ? QStringLiteral("QUILOS")
                                                                                                     : QStringLiteral("UNIDADE"));
        AtualizaPesoMedio();
    }
    it.fieldByName(QStringLiteral("NOME")).setValue(items::sql::descricaoProduto(Codigo_Produto->text().trimmed()));
}

// Keeps the auxiliary quantity panel in step with the mode: "L" hides it and "B" shows it if the
// order demands it. Under the simplified process "B" locks the group instead. Other values change
// nothing.
void TF_DigitacaoPedidoDetalheProduto::AdrockDBRadioGroup2Click()
{
    if (AdrockDBRadioGroup2->value() == QLatin1String("L")) {
        pnlItemPedidoQtdeAuxiliar->setVisible(false);
    } else if (AdrockDBRadioGroup2->value() == QLatin1String("B")) {
        if (lista().ProcessoSimplificadoExpedicaoManual)
            AdrockDBRadioGroup2->setEnabled(false);
        else if (detalhe_->vExigeInfQtdeAuxiliar == 1)
            pnlItemPedidoQtdeAuxiliar->setVisible(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaPesoMedio()
{
    items::atualizaPesoMedio(item(), contexto(), *this);
    mostraMedias();
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total()
{
    items::atualizaValorTotal(item(), contexto(), *this);
    mostraMedias();
}

// Leaving the unit price can finish the item without a button: a new item is stored and the next
// one begins, a stored one is just saved.
void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit()
{
    Valor_Total();
    // While DBEdit5 or DBEdit1 is visible there is still something to fill in, so the item is not
    // finished here; DBEdit5Exit has its own way on.
    if (lista().origem == QLatin1String("BO") || DBEdit5->isVisible() || DBEdit1->isVisible())
        return;
    const bool exportacao = PageControl1->isTabVisible(PageControl1->indexOf(TabSheetExport));
    // Both amounts must be above 0: quantity 10 with price 0 stays on screen. A visible export tab
    // also holds the item back, since its references are still to be entered.
    if (numero(campoItem("VALOR_UNITARIO")) > 0 && numero(campoItem("QUANTIDADE")) > 0 && !exportacao) {
        // AvancaProximoItem does nothing while the code is disabled, so the code is opened here if
        // its search button is.
        if (!Codigo_Produto->isEnabled())
            Codigo_Produto->setEnabled(B_Produto->isEnabled());
        if (inserindo())
            AvancaProximoItem();
        else
            B_GravaClick();
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5Exit()
{
    Valor_Total();
    if (!DBEdit1->isVisible() && numero(campoItem("VALOR_UNITARIO")) > 0) {
        // Enabled for the check in AvancaProximoItem, which also means that a stored item stays
        // where it is, because only an insertion moves on.
        Codigo_Produto->setEnabled(true);
        AvancaProximoItem();
    }
}

void TF_DigitacaoPedidoDetalheProduto::AvancaProximoItem()
{
    // Uses the button's click and not B_NovoClick, so a disabled B_Novo also stops the advance.
    if (!Codigo_Produto->text().trimmed().isEmpty() && Codigo_Produto->isEnabled() && inserindo())
        B_Novo->click();
}

// Uses the same country, currency and index as contexto puts in moeda, so both must change
// together. Trunca, by contrast, depends on the value alone.
double TF_DigitacaoPedidoDetalheProduto::Truncar(double Valor)
{
    return items::Truncar(Valor, {abertura("CODIGO_PAIS_EMPRESA").toString(), abertura("MOEDA_ESTRANGEIRA1"),
                                  CodigoIndiceTabelaPreco});
}

double TF_DigitacaoPedidoDetalheProduto::Trunca(double vr)
{
    return items::Trunca(vr);
}

// --- billing criterion ------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::b_DescFaturamentoClick()
{
    foca(DBEdit4);
    const detalhe::sql::Pesquisa p = items::sql::pesquisaProdutosFaturamento();
    escolhe(framework::pesquisa5(this, p.sql, 2, 2, 3, p.params), DBEdit4, &TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit()
{
    item().fieldByName(QStringLiteral("NOME_PRODUTO_FATURAMENTO"))
        .setValue(items::sql::descricaoProduto(campoItem("CODIGO_PRODUTO_FATURAMENTO").toString().trimmed()));
}

namespace {
// The product of the billing unit: the billing product when one is typed, else the item's.
QString produtoDaUnidade(const db::Value& faturamento, const db::Value& produto)
{
    // A billing code made only of spaces counts as none: with blanks there and "1020" on the item,
    // the unit is looked up for "1020".
    const QString f = faturamento.toString().trimmed();
    return f.isEmpty() ? produto.toString().trimmed() : f;
}
} // namespace

void TF_DigitacaoPedidoDetalheProduto::btnUnidadeClick()
{
    const QString produto = produtoDaUnidade(campoItem("CODIGO_PRODUTO_FATURAMENTO"), campoItem("CODIGO_PRODUTO"));
    foca(DBEdit6);
    const detalhe::sql::Pesquisa p = items::sql::pesquisaUnidadesConversao(produto);
    escolhe(framework::pesquisa5(this, p.sql, 2, 1, 1, p.params), DBEdit6, &TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit);
}

// Accepts only a unit found among the product's conversions and fills in its description. An empty
// unit is allowed and clears the description.
void TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit()
{
    db::Field& descricao = item().fieldByName(QStringLiteral("DESC_UNIDADE_MEDIDA_FAT"));
    // Trimmed and in capitals for the lookup only, so "kg " is searched as "KG" while the field
    // keeps what was typed.
    const QString unidade = campoItem("UNIDADE_MEDIDA_FATURAMENTO").toString().trimmed().toUpper();
    if (unidade.isEmpty()) {
        descricao.clear();
        return;
    }
    const QString produto = produtoDaUnidade(campoItem("CODIGO_PRODUTO_FATURAMENTO"), campoItem("CODIGO_PRODUTO"));
    const std::optional<db::Value> nome = items::sql::unidadeConversao(produto, unidade);
    // No value means that the unit is not registered for the product. The old description is
    // cleared before the message so that it does not stand beside a refused unit, and the abort
    // stops whatever action caused the exit.
    if (!nome) {
        descricao.clear();
        ui::message(QStringLiteral("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
                                   "conversões de unidade do cadastro de produto."),
                    QStringLiteral("Atenção"), ui::MsgKind::Warning);
        abortAction();
    }
    descricao.setValue(*nome);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit7Exit()
{
    CalculaValorFaturamento();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit8Exit()
{
    CalculaValorFaturamento();
}

// Runs when either factor is left, so the total follows both: 12.5 at 8.00 gives 100. While one of
// them is empty the total is 0, and no rounding is done here.
void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento()
{
    item().fieldByName(QStringLiteral("VALOR_TOTAL_FATURAMENTO"))
        .setValue(db::Value(numero(campoItem("QUANTIDADE_FATURAMENTO")) * numero(campoItem("VALOR_UNITARIO_FATURAMENTO"))));
}

} // namespace korva::orders
