/*
 * Checks and completes one order item while it is being posted. The steps run in a fixed order
 * over a shared Passo, which holds the row, the caller's context and what earlier steps found,
 * such as the table, the product and the price row. They write straight into the row, so later
 * steps read values that earlier ones have already changed. A refusal leaves by exception, which
 * ends the chain at once. When every step passes, the units, the weight and the change in the
 * order's total go back to the caller.
 */
#include "orders/detalhe/item_pedido_chain.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include <QLocale>
#include <cmath>

namespace korva::orders::detalhe {

// A marker that travels in a refusal's focus list where recusaEm puts a control's name.
QString focoVolta()
{
    return QStringLiteral("@FocaEditAposMensagem");
}

double arredonda4(double v)
{
    return core::ArredondaDecimais(v, 4);
}

double arredonda2(double v)
{
    return core::ArredondaDecimais(v, 2);
}

double trunca4(double v)
{
    // a price typed as 10.1234 is held as 10.12339999...: it stays 10.1234
    const long double s = static_cast<long double>(v) * 10000.0L;
    // The nudge of 0.000001 on the scaled value, away from zero, outweighs the binary error
    // without rounding real digits up: 10.1234 scales to about 101233.99999999999 and becomes
    // 101234, while 10.12349 scales to 101234.9 and still gives 10.1234.
    return double(truncl(s + (s < 0 ? -1e-6L : 1e-6L)) / 10000.0L);
}

namespace {

using db::Value;

// The row being posted and what the chain found so far.
struct Passo {
    // A reference to the caller's row: whatever a step sets is in the row at once, and stays there
    // if a later step refuses.
    db::Query& item;
    const ItemChainContext& c;
    Value tabela;              // the item's table, else the order's
    Value produto;             // SEQUENCIAL_PRODUTO resolved from the code
    // Set by produtoEPreco before the price query, which takes it as one of its inputs.
    double q = 0;              // quantity of the price
    sql::PrecoTabela preco;
    double precoFifo = 0;
    double precoMinimoTabelaC = 0;   // PRECO_MINIMO_TABELA as branch c read it
    ItemChainResultado r;

    Value val(const char* nome) const { return item.fieldByName(QString::fromLatin1(nome)).value(); }
    double num(const char* nome) const { return item.fieldByName(QString::fromLatin1(nome)).asFloat(); }
    QString txt(const char* nome) const { return item.fieldByName(QString::fromLatin1(nome)).asString(); }
    void set(const char* nome, const Value& v) { item.fieldByName(QString::fromLatin1(nome)).setValue(v); }
    Value ped(const char* nome) const { return c.pedido->fieldByName(QString::fromLatin1(nome)).value(); }
    bool inserindo() const { return item.state() == db::DataSetState::Insert; }
    bool editando() const { return item.state() == db::DataSetState::Edit; }
    // Going to or from null counts as a change, null to null does not. Two values that differ in
    // type but read the same as text are taken as unchanged, so a field rewritten with an equal
    // value does not trigger the edit checks.
    bool mudou(const char* nome) const
    {
        const db::Field& f = item.fieldByName(QString::fromLatin1(nome));
        const Value a = f.oldValue(), b = f.value();
        if (a.isNull() || b.isNull())
            return a.isNull() != b.isNull();
        return !(a == b) && a.toString() != b.toString();
    }
    bool unidades() const
    {
        const QString t = txt("TIPO_UNIDADE_MEDIDA");
        return t == QLatin1String("U") || t == QLatin1String("UN");
    }
    bool campanhaFifo() const { return num("ID_CAMPANHA_FIFO") > 0; }
    // A product code is typed (a numeric code above 0, or any other code).
    bool temProduto() const
    {
        // "0" and an empty code mean no product, "15" and "AB-1" mean one: the numeric test
        // applies only when the whole code converts to a number.
        const QString codigo = txt("CODIGO_PRODUTO").trimmed();
        bool numero = false;
        const double n = codigo.toDouble(&numero);
        return numero ? n > 0 : !codigo.isEmpty();
    }
    ItemEntry* form() const { return c.formulario; }
};

// Refusal that sends the focus back through the focoVolta marker. Being noreturn, it lets the
// callers go on without a return or an else after the call.
[[noreturn]] void volta(const QString& texto, ui::MsgKind icone = ui::MsgKind::Warning)
{
    throw PedidoRecusado({texto, icone == ui::MsgKind::Error ? QStringLiteral("Erro") : QStringLiteral("Atenção"), icone,
                          {ui::Ok}, {focoVolta()}});
}
// Refusal that names the control to focus; an empty name gives an empty focus list.
[[noreturn]] void recusaEm(const QString& texto, const QString& controle, ui::MsgKind icone = ui::MsgKind::Warning)
{
    throw PedidoRecusado({texto, icone == ui::MsgKind::Error ? QStringLiteral("Erro") : QStringLiteral("Atenção"), icone,
                          {ui::Ok}, controle.isEmpty() ? QStringList() : QStringList{controle}});
}

QString precoTexto(double v)
{
    // Four decimals with a point whatever the system's locale, so 10.5 reads 10.5000; the maximum
    // price text uses the system's currency format instead.
    return QString::asprintf("%.4f", v);
}

// 1 to 8: table, credit flag, limits, dispatch, quantity, agent's line.
void inicio(Passo& p)
{
    const Value tabelaPedido = p.ped("SEQUENCIAL_TABELA_PRECO");
    const Value propria = p.val("SEQUENCIAL_TABELA_PRECO");
    // Taken before the row's own table may be cleared below, so the later steps always work with
    // the effective table.
    p.tabela = propria.isNull() ? tabelaPedido : propria;
    // A table equal to the order's is stored as null, meaning "the order's table". The form's
    // table check that follows therefore runs only for an item whose table really differs.
    if (!propria.isNull() && !tabelaPedido.isNull() && propria.toDouble() == tabelaPedido.toDouble())
        p.set("SEQUENCIAL_TABELA_PRECO", Value());
    if (p.form() && !p.val("SEQUENCIAL_TABELA_PRECO").isNull())
        p.form()->validaTabelaPrecoItem();
    // The caller's flag is lowered when the item adds to or changes the order's value, so that a
    // limit update done earlier no longer counts as done.
    if (p.c.executouAtualizacaoLimite && (p.inserindo() || p.mudou("VALOR_TOTAL")))
        *p.c.executouAtualizacaoLimite = false;
    // Tested only on insert, before the new row is counted: with a limit of 10, the tenth item
    // passes and the eleventh finds 10 and is refused. A limit of 0 turns the check off.
    if (p.c.limiteItensPedido > 0 && p.inserindo() && p.c.quantidadeItensPedido &&
        p.c.quantidadeItensPedido(p.ped("SEQUENCIAL_PEDIDO")) >= p.c.limiteItensPedido)
        volta(QStringLiteral("Quantidade de itens maior que a quantidade permitida."));
    // Once the item has a lot, its dispatch mode is frozen. This error carries only text and no
    // focus list, so the focus is asked of the form before the throw.
    if (p.editando() && p.mudou("MODO_EMBARQUE") && sql::itemTemLote(p.val("SEQUENCIAL_ITEM_PEDIDO"))) {
        if (p.form() && p.form()->visivel())
            p.form()->focaEditAposMensagem();
        throw AppError(QStringLiteral("Existe Expedição efetuada para este item!\r\n"
                                      "Faça o estorno para poder alterar a \"Forma de Expedição\"!"));
    }
    if (p.num("QUANTIDADE") <= 0)
        volta(QStringLiteral("Valor inválido para o campo quantidade.\r\nValor informado: ") +
              QLocale::system().toString(p.num("QUANTIDADE")));
    if (!sql::produtoNaLinhaDoAgente(p.val("CODIGO_PRODUTO"), p.c.representanteLista))
        volta(QStringLiteral("Este produto pertence a uma linha que não está liberada para o agente.\r\n"
                             "Verifique as preferências do cadastro do agente."));
    if (p.c.reabrePercentualAgente)
        p.c.reabrePercentualAgente();
}

// 9 to 12: units and weight, the product, the quantity of the price and the price row.
void produtoEPreco(Passo& p)
{
    const ItemEntry* f = p.form();
    // The typed quantity is either units or weight; the other measure comes from the form's
    // averages and is 0 when there is no form. Both wait in the result until conclusao writes them
    // to the row.
    if (p.unidades()) {
        p.r.unidades = p.num("QUANTIDADE");
        p.r.peso = f ? f->mediaPeso() : 0;
    } else {
        p.r.unidades = f ? f->mediaQuantidade() : 0;
        p.r.peso = p.num("QUANTIDADE");
    }
    const auto produto = sql::produtoItem(p.txt("CODIGO_PRODUTO"));
    p.produto = produto ? produto->sequencial : Value();
    p.set("SEQUENCIAL_PRODUTO", p.produto);
    // Material type S is exempt from the net weight requirement.
    if (produto && produto->pesoLiquido <= 0 && produto->tipoMaterial != QLatin1String("S"))
        volta(QStringLiteral("Produto sem Peso Líquido Cadastrado!"));
    // In mix mode the larger quantity decides the price: 40 on the item with 100 expected on the
    // order is priced as 100. Otherwise the factor is worked out again only for a new row or a
    // changed quantity, and any other edit reuses the stored QUANTIDADE_ITEM_FATOR.
    if (p.c.modoMix) {
        p.q = std::max(p.num("QUANTIDADE"), p.ped("QUANTIDADE_PREVISTA").toDouble());
    } else if (p.inserindo() || (p.editando() && p.mudou("QUANTIDADE"))) {
        const QString t = p.txt("TIPO_UNIDADE_MEDIDA");
        // contains() is true for an empty string, so without the isEmpty test a row with no unit
        // type would be taken as weight.
        const bool peso = !t.isEmpty() && QStringLiteral("KG,P").contains(t);
        // For weight the base is the form's average, not the typed quantity, and 0 without a form.
        const double base = peso ? (f ? f->media() : 0) : p.num("QUANTIDADE");
        p.q = sql::calculaFator(p.tabela, p.produto, base);
    } else {
        p.q = p.num("QUANTIDADE_ITEM_FATOR");
    }
    sql::ConsultaPreco c{p.tabela, p.produto, p.c.empresaLista, p.ped("CODIGO_CLIENTE"),
                         p.ped("SEQUENCIAL_CONDICAO_PAGAMENTO"), p.c.sequencialLinha, p.ped("SEQUENCIAL_REGIAO_VENDA"),
                         p.ped("CODIGO_REPRESENTANTE"), p.ped("ID_ESPECIE_COBRANCA"), p.ped("ID_SECAO_COMERCIAL"),
                         0, p.q, p.val("SEQUENCIAL_ITEM_PEDIDO"), p.val("ID_CAMPANHA_FIFO"),
                         p.ped("DATA_EMISSAO").toDateTime()};
    // The context may supply its own price query; the database one is the default. The row it
    // returns feeds every price check that follows.
    p.preco = p.c.consultaPrecoTabela ? p.c.consultaPrecoTabela(c) : sql::consultaPrecoTabela(c);
    if (p.preco.vendaLiberada != 1)
        volta(QStringLiteral("Este produto não está liberado na tabela de preço ! "));
}

[[noreturn]] void abaixoDe(double v)
{
    recusaEm(QStringLiteral("Valor unitário não pode ser menor que %1 !").arg(precoTexto(v)), QStringLiteral("DBEdit3"));
}

// 15. The maximum price.
void precoMaximo(Passo& p)
{
    const double preco = arredonda4(p.num("VALOR_UNITARIO"));
    const double maximo = arredonda4(p.preco.precoMaximo);
    const double liberado = arredonda4(p.preco.precoLiberado);
    const bool aprovacao = sql::categoriaNecessitaAprovacao(p.ped("SEQUENCIAL_CATEGORIA_PEDIDO"));
    // A price within the maximum needs no look at the released price. Campaign items are exempt,
    // and a zero price is left for expedicaoEPreco to refuse.
    if (preco == 0 || maximo >= preco || p.campanhaFifo())
        return;
    // A released price above 0 replaces the maximum in both the test and the message: with maximum
    // 10 and released 12, a price of 11 passes and 13 is refused quoting 12.
    const double limite = liberado > 0 ? liberado : maximo;
    if (limite >= preco)
        return;
    const QString texto = QStringLiteral("O valor máximo permitido é de ") +
                          QLocale::system().toCurrencyString(limite, QString(), 4);
    // When the order's category requires approval and billing uses METODO_O, an excessive price
    // only warns and the chain goes on; in the other cases it is refused.
    if (aprovacao && p.c.calculoFaturamento == QLatin1String("METODO_O")) {
        if (p.c.avisa)
            p.c.avisa({texto + QStringLiteral(". O Pedido será enviado para Aprovação!"), QStringLiteral("Atenção"),
                       ui::MsgKind::Warning, {ui::Ok}});
        return;
    }
    recusaEm(texto, QString());
}

// 13 and 14: the FIFO campaign price and the minimum price.
void precoMinimo(Passo& p)
{
    const sql::PrecoTabela& t = p.preco;
    p.precoFifo = 0;
    if (p.temProduto() && p.campanhaFifo()) {
        p.precoFifo = t.precoFifo;
        // The quantity and the price are cleared before the refusal because volta does not return;
        // the row is left without them and both must be entered again.
        if (p.precoFifo > 0 && arredonda4(p.precoFifo) > arredonda4(p.num("VALOR_UNITARIO"))) {
            const QString texto =
                QStringLiteral("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ %1 ) !")
                    .arg(precoTexto(p.precoFifo));
            p.set("QUANTIDADE", Value());
            p.set("VALOR_UNITARIO", Value());
            volta(texto);
        }
    }
    const bool fifo = p.campanhaFifo();
    // Cut to four decimals before comparing, so digits beyond the fourth cannot lift a price to
    // the minimum: 10.12349 counts as 10.1234, where rounding alone would give 10.1235.
    const double v = arredonda4(trunca4(p.num("VALOR_UNITARIO")));
    // Branches a to d are exclusive and the first that applies ends the step. Here, with items
    // below the table allowed, neither the minimum nor the maximum is checked and only the table
    // price is recorded.
    if (p.c.itemPedidoAbaixoTabela != 0) {                                              // a
        p.set("VALOR_UNITARIO_TABELA", Value(t.precoMinimoTabela));
        return;
    }
    // The order's discount or surcharge condition makes the negotiated price the floor: the
    // released price when above 0, otherwise the agreement price. The maximum still applies
    // afterwards.
    if (p.ped("CONDICAO_DESCONTO_ACRESCER").toInt() == 1) {                              // b
        if (t.precoLiberado <= 0) {
            if (arredonda4(t.precoAcordo) > v && !fifo)
                abaixoDe(arredonda4(t.precoAcordo));
        } else {
            p.set("PESO_MINIMO_NEGOCIADO", Value(t.pesoMinimoNegociado));
            if (arredonda4(t.precoLiberado) > v && !fifo)
                abaixoDe(arredonda4(t.precoLiberado));
        }
        precoMaximo(p);
        return;
    }
    // An absent callback counts as "do not validate". This exit also skips precoMaximo, unlike
    // branches b and c.
    if (!(p.c.validaTabelaPreco && p.c.validaTabelaPreco()))                             // d
        return;
    // Kept for creditoETabela, which may write it as the table price; the other branches leave it
    // at 0.
    p.precoMinimoTabelaC = t.precoMinimoTabela;                                          // c
    if (t.tabelaPrecoBase != 0) {
        if (t.sequencialProdutoBase.isNull())
            recusaEm(QStringLiteral("O Produto ") + p.txt("CODIGO_PRODUTO") + QStringLiteral(" não está informado na Tabela Base ") +
                         t.numeroTabelaBase.toString() + QStringLiteral(" .Verifique!"),
                     QStringLiteral("Codigo_Produto"));
        // The lower floors matter only when the price is under the base table's. With base 10 and
        // released 9, a price of 9.5 passes and 8.9 is refused quoting 9.0000. With no released
        // price, the promotion price and then the table price are the floors.
        if (arredonda4(t.precoBase) > v) {
            if (t.precoLiberado <= 0) {
                if (t.precoPromocao > 0 && arredonda4(t.precoPromocao) > arredonda4(p.num("VALOR_UNITARIO")) && !fifo)
                    abaixoDe(arredonda4(t.precoPromocao));
                if (arredonda4(t.precoTabela) > v && !fifo)
                    abaixoDe(arredonda4(t.precoTabela));
            } else {
                p.set("PESO_MINIMO_NEGOCIADO", Value(t.pesoMinimoNegociado));
                // The released price is cut the same way as v, so an item priced at exactly the
                // released value is not refused over a fifth decimal.
                if (arredonda4(trunca4(t.precoLiberado)) > v && !fifo)
                    abaixoDe(arredonda4(trunca4(t.precoLiberado)));
            }
        }
        p.set("PESO_MINIMO_NEGOCIADO", Value(t.pesoMinimoNegociado));
        p.set("VALOR_UNITARIO_TABELA", Value(t.precoMinimoTabela));
        p.set("VALOR_UNITARIO_MINIMO", Value(t.precoMinimo));
    } else {
        if (arredonda4(t.precoMinimo) > arredonda4(p.num("VALOR_UNITARIO")) && !fifo)
            abaixoDe(arredonda4(t.precoMinimo));
        p.set("VALOR_UNITARIO_TABELA", Value(t.precoMinimoTabela));
        p.set("PESO_MINIMO_NEGOCIADO", Value(t.pesoMinimoNegociado));
        p.set("VALOR_UNITARIO_MINIMO", Value(t.precoMinimo));
    }
    precoMaximo(p);
}

// 16 to 19: table price by commission type, credit limits, the order's total, product in table.
void creditoETabela(Passo& p)
{
    const auto composicao = sql::composicaoTipoComissao(p.ped("CODIGO_REPRESENTANTE"));
    // For commission type O the table price written by precoMinimo is replaced, so this must run
    // after it: by the query when the parameter is T, otherwise by the value branch c kept.
    if (composicao && *composicao == QLatin1String("O")) {
        if (p.c.valorUnitarioTabelaPreco != QLatin1String("T"))
            p.set("VALOR_UNITARIO_TABELA", Value(p.precoMinimoTabelaC));
        else
            p.set("VALOR_UNITARIO_TABELA",
                  Value(sql::valorUnitarioTabela(p.tabela, p.produto, p.c.sequencialLinha,
                                                 p.ped("SEQUENCIAL_CONDICAO_PAGAMENTO"), p.ped("CODIGO_CLIENTE"),
                                                 p.ped("SEQUENCIAL_REGIAO_VENDA"))));
    }
    const db::Field& total = p.item.fieldByName(QStringLiteral("VALOR_TOTAL"));
    // An insert adds its whole total, an edit only the difference: from 100 to 130 gives 30.
    // Rounding to cents keeps binary residue from looking like an increase.
    const double delta = arredonda2(p.editando() ? total.asFloat() - total.oldValue().toDouble() : total.asFloat());
    p.r.deltaTotal = delta;
    // An edit that lowers the total or leaves it alone skips the limits, so such an item can still
    // be corrected for a client already over them.
    if (p.inserindo() || (p.editando() && delta > 0)) {
        // The client is reopened before the limits are tested, and this also yields the limit
        // type. Without the callback the type is empty and the per-order limit applies.
        const QString tipoLimite = p.c.reabreCliente ? p.c.reabreCliente() : QString();
        if (p.c.ultrapassouLimiteCredito && p.c.ultrapassouLimiteCredito(delta))
            throw PedidoRecusado({QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"),
                                  QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok}, {focoVolta()}});
        // The credit limit is tested for every type; after it, type D uses the daily limit and any
        // other type the per-order one.
        if (tipoLimite != QLatin1String("D")) {
            if (p.c.ultrapassouLimitePedido && p.c.ultrapassouLimitePedido(delta))
                throw PedidoRecusado({QStringLiteral("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !"),
                                      QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok}, {focoVolta()}});
        } else if (p.c.ultrapassouLimiteDia && p.c.ultrapassouLimiteDia(delta)) {
            throw PedidoRecusado({QStringLiteral("Valor do Pedido Ultrapassou o limite por Dia do Cliente !"),
                                  QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok}, {focoVolta()}});
        }
    }
    // 18: the order's new total is applied by the caller once every check has passed.
    if (!sql::produtoNaTabela(p.produto, p.tabela))
        volta(QStringLiteral("Este produto não pertence à esta tabela! "));
}

// 20 to 24: dispatch state and the stored unit price.
void expedicaoEPreco(Passo& p)
{
    // Outside origin BO the dispatch fields are rewritten from the item's lots, and set to zero
    // without lots, so what the row held before does not survive. BO rows keep theirs, and
    // conclusao recalculates them when the quantity changes.
    if (p.c.origem != QLatin1String("BO")) {
        const auto e = sql::expedicaoItem(p.val("SEQUENCIAL_ITEM_PEDIDO"));
        if (e && e->temItemLote > 0) {
            p.set("QUANTIDADE_EXPEDIDO", e->quantidadeExpedido);
            p.set("QUANTIDADE_PESO", e->quantidadePeso);
            p.set("EXPEDIDO_ITEM", e->expedido);
        } else {
            p.set("QUANTIDADE_EXPEDIDO", Value(0));
            p.set("QUANTIDADE_PESO", Value(0));
            p.set("EXPEDIDO_ITEM", Value(0));
        }
    }
    // A quantity above the form's makes the item undispatched again. The mode rules below come
    // later and have the last word: mode B sets the flag back to 1.
    if (p.form() && p.num("QUANTIDADE") > p.form()->quantidade())
        p.set("EXPEDIDO_ITEM", Value(0));
    if (!p.c.expedicaoManualSimplificada) {
        const QString modo = p.txt("MODO_EMBARQUE");
        if (modo == QLatin1String("B"))
            p.set("EXPEDIDO_ITEM", Value(1));
        else if (modo == QLatin1String("L") && p.num("QUANTIDADE_EXPEDIDO") == 0 && p.num("QUANTIDADE_PESO") == 0)
            p.set("EXPEDIDO_ITEM", Value(0));
    }
    // precoMinimo has already refused a price that is lower at four decimals, so for a positive
    // campaign price only the remainder arrives here: 9.99996 against 10 rounds to 10.0000, passes
    // there and is raised to 10.
    if (p.num("VALOR_UNITARIO") < p.precoFifo && p.campanhaFifo())
        p.set("VALOR_UNITARIO", Value(p.precoFifo));
    else
        p.set("VALOR_UNITARIO", sql::truncaValor(p.val("VALOR_UNITARIO")));
    // Tested on the value just stored, after truncation, not on the one typed.
    if (p.num("VALOR_UNITARIO") == 0)
        recusaEm(QStringLiteral("O item está com o valor unitário zerado. Verifique!"),
                 p.form() && p.form()->visivel() ? QStringLiteral("DBEdit3") : QString(), ui::MsgKind::Error);
}

// 25 to 29: billing product and unit, billing criterion, dispatched quantity, commission.
void faturamento(Passo& p)
{
    const QString codigoFat = p.txt("CODIGO_PRODUTO_FATURAMENTO");
    // The key follows the typed code each time, so clearing the code also clears the key.
    p.set("SEQUENCIAL_PRODUTO_FATURAMENTO", codigoFat.isEmpty() ? Value() : sql::sequencialProduto(codigoFat));
    const QString unidade = p.txt("UNIDADE_MEDIDA_FATURAMENTO").trimmed();
    if (!unidade.isEmpty()) {
        // The unit must be convertible for the product that will be billed: the billing product
        // when one is given, otherwise the item's own.
        const QString produto = codigoFat.trimmed().isEmpty() ? p.txt("CODIGO_PRODUTO") : codigoFat.trimmed();
        if (!sql::unidadeConvertida(unidade, produto))
            volta(QStringLiteral("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
                                 "conversões de unidade do cadastro de produto."));
    }
    ItemEntry* f = p.form();
    if (f && f->visualizaCriterioFat() == 1 && p.txt("UNIDADE_MEDIDA_FATURAMENTO") == f->unidadeMedida())
        recusaEm(QStringLiteral("A unidade de medida do critério de faturamento tem que ser diferente da unidade de "
                                "medida informada no folder geral opção \"Tipo de Medida\"."),
                 QStringLiteral("DBEdit6"), ui::MsgKind::Error);
    if (f)
        f->verificaExpedicao();
    // Only edits outside origin BO ask the form about the commission; a denial ends the post
    // through abortAction with no message from here.
    if (p.editando() && p.c.origem != QLatin1String("BO") && f && !f->validaPermissaoUsuario(p.num("COMISSAO")))
        abortAction();
}

// 30 and 31: grouped and invoiced orders.
void pedidoAlteravel(Passo& p)
{
    const bool criterio = p.form() && p.form()->visualizaCriterioFat() == 1;
    // The product keys compared here were rewritten by produtoEPreco and faturamento, so this step
    // has to follow both. The unit price counts as a change only while the form shows the billing
    // criterion.
    bool mudou = false;
    for (const char* c : {"SEQUENCIAL_PRODUTO_FATURAMENTO", "UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO",
                          "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO", "QUANTIDADE"})
        mudou = mudou || p.mudou(c);
    mudou = mudou || (p.mudou("VALOR_UNITARIO") && criterio);
    if (p.editando() && mudou && p.c.utilizaPedidoPlataforma == QLatin1String("1")) {
        const Value pedido = p.ped("SEQUENCIAL_PEDIDO");
        // A platform order is blocked only when it has both a distribution and an invoice; any
        // other order is blocked when the grouping itself generated it.
        if (p.ped("PEDIDO_PLATAFORMA").toInt() == 1) {
            const sql::AgrupamentoPedido a = sql::agrupamentoPedido(pedido);
            if (a.temDistribuicao != 0 && a.temNota == 1)
                recusaEm(QStringLiteral("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento "
                                        "de Pedidos!"),
                         QString(), ui::MsgKind::Error);
        } else if (sql::pedidoGeradoPorAgrupamento(pedido)) {
            recusaEm(QStringLiteral("Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É "
                                    "necessário Desfazer o Agrupamento para efetuar a alteração!"),
                     QString(), ui::MsgKind::Error);
        }
    }
    // Outside the conditions above: an invoiced order refuses inserts and edits alike, whichever
    // fields changed.
    if (sql::situacaoPedido(p.ped("SEQUENCIAL_PEDIDO")) == QLatin1String("F"))
        recusaEm(QStringLiteral("Alteração não permitida! O Pedido já foi faturado!"), QString(), ui::MsgKind::Error);
}

// 32 to 36: re-invoiced quantities, items per invoice, customer references, auxiliary
// quantity and the completion of the row.
void conclusao(Passo& p)
{
    if (p.c.origem == QLatin1String("BO") && p.mudou("QUANTIDADE")) {
        const double q = p.num("QUANTIDADE"), pesoBruto = p.num("PESO_BRUTO");
        // The gross weight converts between the measures. At 2.5 per unit, 10 units weigh 25, or 5
        // when a package holds 5 and the unit code is not P; an empty package size skips that
        // division. The other way, a weight of 26 gives 10.4, stored as 10 units.
        if (p.unidades()) {
            p.set("QUANTIDADE_EXPEDIDO", Value(q));
            const double embalagem = p.num("QUANTIDADE_EMBALAGEM");
            p.set("QUANTIDADE_PESO", Value(p.txt("CODIGO_UNIDADE_MEDIDA") == QLatin1String("P") || embalagem == 0
                                               ? q * pesoBruto
                                               : q * pesoBruto / embalagem));
        } else {
            p.set("QUANTIDADE_PESO", Value(q));
            p.set("QUANTIDADE_EXPEDIDO", Value(pesoBruto > 0 ? std::round(q / pesoBruto) : 0.0));
        }
        // Reads QUANTIDADE_EXPEDIDO as set just above. A result of 0 or less leaves the stored
        // gross weight alone.
        const double bruto = sql::pesoBrutoProduto(p.produto, q, p.num("QUANTIDADE_EXPEDIDO"));
        if (bruto > 0)
            p.set("QUANTIDADE_PESO_BRUTO", Value(bruto));
    }
    if (qint64(p.c.codigoPaisEmpresa) == 5860 && p.c.totalItensNota > 0) {
        // Counts the other items plus this one, so an edited item is not counted twice: with a
        // total of 20, 19 others pass and 20 are refused.
        const int n = 1 + sql::outrosItensPedido(p.ped("SEQUENCIAL_PEDIDO"), p.val("SEQUENCIAL_ITEM_PEDIDO"));
        if (n > p.c.totalItensNota)
            volta(QStringLiteral("Este pedido excedeu o total de ") + QString::number(p.c.totalItensNota) +
                      QStringLiteral(" itens! Por favor, gere um novo pedido! "),
                  ui::MsgKind::Error);
    }
    if (p.c.exigeInfPedidoCompraXML == 1) {
        if (p.num("CODIGO_ITEM_PEDIDO_CLIENTE") <= 0)
            recusaEm(QStringLiteral("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"),
                     QStringLiteral("edtItemPedidoCliente"));
        if (p.txt("CODIGO_PRODUTO_CLIENTE").isEmpty())
            recusaEm(QStringLiteral("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!"),
                     QStringLiteral("edtCodigoProdutoCliente"));
    }
    // The auxiliary quantity is required only for dispatch mode B.
    if (p.c.exigeInfQtdeAuxiliar == 1 && p.txt("MODO_EMBARQUE") == QLatin1String("B") && p.num("QUANTIDADE_AUXILIAR") <= 0)
        recusaEm(QStringLiteral("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!"),
                 QStringLiteral("DBEdit10"));
    if (!p.unidades() && p.form())
        p.set("PESO_MEDIO_ESTOQUE", Value(p.form()->xPeso()));
    p.set("QUANTIDADE_ITEM", Value(p.r.unidades));
    p.set("PESO_ITEM", Value(p.r.peso));
    // Normalized last: KG becomes P, UN becomes U and other values stay. The earlier steps accept
    // both spellings, so a new test placed before this point must do so too.
    const QString t = p.txt("TIPO_UNIDADE_MEDIDA");
    if (t == QLatin1String("KG"))
        p.set("TIPO_UNIDADE_MEDIDA", Value("P"));
    else if (t == QLatin1String("UN"))
        p.set("TIPO_UNIDADE_MEDIDA", Value("U"));
}

} // namespace

// The order of the calls is part of the rules: the product and price row come before the price
// checks, and the price checks before the price is stored. Fields set before a refusal are not
// restored here.
ItemChainResultado runItemChain(db::Query& item, const ItemChainContext& ctx)
{
    // The values follow the order in which Passo declares its fields, so a field inserted among
    // them shifts the ones after it.
    Passo p{item, ctx, {}, {}, 0, {}, 0, 0, {}};
    inicio(p);
    produtoEPreco(p);
    precoMinimo(p);
    creditoETabela(p);
    expedicaoEPreco(p);
    faturamento(p);
    pedidoAlteravel(p);
    conclusao(p);
    return p.r;
}

} // namespace korva::orders::detalhe
