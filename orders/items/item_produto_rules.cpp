/*
 * Carries out the exits of the item entry: it checks the product, fills the item's fields, and
 * works out averages, unit price and total. saidaProduto stores the product's sequence and line in
 * the state and context, and retornaPrecoTabela reads them from there, so the product must be
 * settled before a price is asked for. Price and total both rest on the averages that
 * atualizaPesoMedio leaves in EstadoItem. Refusals leave by exception, except the one for an
 * unreleased line, which saidaProduto returns.
 */
#include "orders/items/item_produto_rules.h"
#include "orders/detalhe/pedido_termos_sql.h"
#include "orders/items/item_entrada_sql.h"

namespace korva::orders::items {

namespace {

using db::Value;
using detalhe::recusaAviso;

Value val(db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }
QString texto(db::Query& q, const char* name) { return val(q, name).toString().trimmed(); }
// Null reads as 0, so a missing number looks like a zero; code that must tell them apart asks val
// for isNull.
double numero(db::Query& q, const char* name) { return val(q, name).isNull() ? 0.0 : val(q, name).toDouble(); }
void set(db::Query& q, const char* name, const Value& v) { q.fieldByName(QString::fromLatin1(name)).setValue(v); }
bool editando(db::Query& q) { return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert; }

const QString kProduto = QStringLiteral("Codigo_Produto");

} // namespace

db::Value ContextoItem::doPedido(const char* campo) const
{
    return pedido->fieldByName(QString::fromLatin1(campo)).value();
}

// Reads the shipped and average weights in one go, hands them to calculaMedias with the item's
// unit and quantity, and copies the result into e. The item itself is not changed.
void atualizaPesoMedio(db::Query& item, const ContextoItem& ctx, EstadoItem& e)
{
    const sql::Expedicao x = sql::expedicao(val(item, "SEQUENCIAL_ITEM_PEDIDO"), texto(item, "CODIGO_PRODUTO"),
                                            ctx.utilizaEstoqueReservado == 1, ctx.doPedido("CODIGO_EMPRESA"),
                                            e.Codigo_Almoxarifado);
    BaseMedia b;
    b.pesoExpedido = x.peso;
    b.quantidadeExpedida = x.quantidade;
    b.expedidoItem = numero(item, "EXPEDIDO_ITEM") == 1;
    b.tipoUnidade = texto(item, "TIPO_UNIDADE_MEDIDA");
    b.codigoUnidade = texto(item, "CODIGO_UNIDADE_MEDIDA");
    b.quantidade = numero(item, "QUANTIDADE");
    b.estoqueReservado = ctx.utilizaEstoqueReservado == 1;
    b.pesoMedio = x.pesoMedio;
    b.pesoLiquido = x.pesoLiquido;
    const Medias m = calculaMedias(b);
    e.xPeso = m.xPeso;
    e.MediaPeso = m.MediaPeso;
    e.MediaQuantidade = m.MediaQuantidade;
    e.descMedia = m.descMedia;
    e.textoMedia = m.textoMedia;
    e.numeroMedia = m.media;
}

double retornaPrecoTabela(db::Query& item, const ContextoItem& ctx, EstadoItem& e)
{
    e.descricaoPreco.clear();
    // A positive average already held is reused; otherwise it is worked out again. If it is still
    // not positive the factor becomes 1, so pesoDoPreco does not get a factor of 0.
    if (e.numeroMedia <= 0)
        atualizaPesoMedio(item, ctx, e);
    const double fator = e.numeroMedia > 0 ? e.numeroMedia : 1.0;
    ConsultaPreco c;
    c.tabela = e.vSequencialTabelaPreco;
    c.produto = Value(e.sequencial_produto);
    c.linha = ctx.sequencialLinha;
    c.itemPedido = val(item, "SEQUENCIAL_ITEM_PEDIDO");
    c.campanhaFifo = val(item, "ID_CAMPANHA_FIFO");
    const PesoPreco p = pesoDoPreco(ctx.mix, texto(item, "TIPO_UNIDADE_MEDIDA"), numero(item, "QUANTIDADE"), fator,
                                    numero(item, "TOTAL_QUANTIDADE_ITEM"), ctx.doPedido("QUANTIDADE_PREVISTA").toDouble());
    c.peso = p.peso;
    c.quantidadePrevista = p.quantidadePrevista;
    const PrecoSugerido s = precoSugerido(ctx.consultaPreco(c));
    e.v_preco_tabela = s.precoTabela;
    e.descricaoPreco = s.origem;
    return s.preco;
}

void atualizaValorTotal(db::Query& item, const ContextoItem& ctx, EstadoItem& e)
{
    // The averages come first because e.xPeso enters the total and is worked out from the item's
    // current quantity.
    atualizaPesoMedio(item, ctx, e);
    const double t = valorTotal(numero(item, "QUANTIDADE"), numero(item, "VALOR_UNITARIO"), numero(item, "DESCONTO"),
                                texto(item, "TIPO_UNIDADE_MEDIDA"), texto(item, "CODIGO_UNIDADE_MEDIDA"), e.xPeso,
                                ctx.moeda.estrangeira());
    // The total can be written only while the item is being edited; an item in Insert stays in
    // Insert.
    if (!editando(item))
        item.edit();
    set(item, "VALOR_TOTAL", Value(t));
}

SaidaProduto saidaProduto(db::Query& item, ContextoItem& ctx, EstadoItem& e, const QString& codigo,
                          bool exportacaoVisivel)
{
    SaidaProduto s;
    if (codigo.trimmed().isEmpty())
        return s;
    e.New_produto = texto(item, "CODIGO_PRODUTO");
    const Value notaDevolucao = ctx.doPedido("NOTA_DEVOLUCAO");
    if (!sql::produtoNaTabela(codigo.trimmed(), e.vSequencialTabelaPreco, ctx.doPedido("TIPO_PRECO"),
                              ctx.doPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), notaDevolucao)) {
        set(item, "CODIGO_PRODUTO", Value());
        set(item, "NOME", Value());
        // Code and name are cleared before this call because it throws and nothing after it runs.
        recusaAviso(QStringLiteral("Este produto não pertence à tabela de preço selecionada ! "), {kProduto});
    }
    const std::optional<sql::Produto> p = sql::produto(codigo.trimmed(), ctx.doPedido("CODIGO_REPRESENTANTE"));
    const bool novo = item.state() == db::DataSetState::Insert;
    // Defaults go only into a new item whose product changed, and not on an order that re-invoices
    // a return; otherwise this block leaves shipping mode and unit as they are.
    if (p && novo && e.New_produto != e.Old_produto && notaDevolucao.isNull()) {
        const ModoEmbarque m = modoEmbarquePadrao(p->tipoMaterial.toString(), ctx.processoSimplificado, exportacaoVisivel,
                                                  p->formaExpedicaoPadrao.toString());
        if (m.mudaRadio)
            s.radioFormaExpedicao = m.radioHabilitado;
        set(item, "MODO_EMBARQUE", Value(m.modo));
        set(item, "DESC_UNIDADE_PRODUTO", p->descricaoUnidade);
        set(item, "TIPO_UNIDADE_MEDIDA", p->tipoUnidadeExpedicao);
        set(item, "CODIGO_UNIDADE_MEDIDA", p->codigoUnidade);
    }
    // A product not found is treated like a line not released. The refusal is returned for the
    // caller to show, and past this block p holds a product.
    if (!p || !p->linhaLiberada) {
        s.linhaNaoLiberada = detalhe::PedidoRecusa{
            QStringLiteral("Este produto pertence a uma linha que não está liberada para o agente.\r"
                           "Verifique as preferências do cadastro do agente."),
            QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok}, {kProduto}};
        set(item, "CODIGO_PRODUTO", Value());
        return s;
    }
    if (e.Old_produto != texto(item, "CODIGO_PRODUTO")) {
        set(item, "PERMITE_CARREGAR_PRODUCAO_DIA", p->permiteCarregarProducaoDia);
        // Set only when the product changed. For a classification other than CCO the destination
        // is also emptied, so no value stays behind in a hidden field.
        s.destinoVisivel = p->tipoClassificacao.toString().trimmed() == QLatin1String("CCO");
        if (!*s.destinoVisivel) {
            set(item, "ID_DESTINO_ABATE", Value());
            set(item, "DESCRICAO_DESTINO_ABATE", Value());
        }
    }
    set(item, "NOME", p->descricao);
    // Thrown before the line and sequence are stored, so the pricing state is still the one from
    // before this exit.
    if (p->bloqueado)
        throw detalhe::PedidoRecusado({QStringLiteral("Não é possível realizar esta operação com um material bloqueado"),
                                       QStringLiteral("Material bloqueado"), ui::MsgKind::Warning, {ui::Ok}, {kProduto}});
    s.descontoHabilitado = p->descontoLinha;
    // retornaPrecoTabela reads this line and e.sequencial_produto, so both are set ahead of the
    // price below.
    ctx.sequencialLinha = p->sequencialLinha;
    if (!val(item, "CODIGO_PRODUTO").isNull()) {
        e.sequencial_produto = p->sequencial.toDouble();
        s.produtoExiste = true;
    }
    const int cda = ctx.doPedido("CONDICAO_DESCONTO_ACRESCER").toInt();
    // Also reaches new items that the defaults above skipped, such as those of an order with a
    // return invoice.
    if (novo && !ctx.qtdeNegociadaPorItem && ctx.exigeInfQtdeAuxiliar == 1)
        set(item, "CODIGO_UNIDADE_MEDIDA", p->codigoUnidade);
    const bool produtoMudou = texto(item, "CODIGO_PRODUTO") != item.fieldByName(QStringLiteral("CODIGO_PRODUTO")).oldValue().toString().trimmed();
    if (usaPrecoTabela(Gatilho::Produto, ctx.qtdeNegociadaPorItem, novo, true, e.AlteraPreco, cda,
                       val(item, "VALOR_UNITARIO").isNull(), produtoMudou))
        set(item, "VALOR_UNITARIO", Value(retornaPrecoTabela(item, ctx, e)));
    return s;
}

void codigoProdutoCliente(db::Query& item, const ContextoItem& ctx, const QString& codigo)
{
    // Only an empty field is filled, so a client code already entered is not replaced.
    if (ctx.exigeInfPedidoCompraXML != 1 || codigo.trimmed().isEmpty() || !texto(item, "CODIGO_PRODUTO_CLIENTE").isEmpty())
        return;
    const Value anterior = sql::codigoProdutoClienteAnterior(codigo.trimmed(), ctx.doPedido("CODIGO_CLIENTE"),
                                                             ctx.doPedido("CODIGO_EMPRESA"), ctx.doPedido("SEQUENCIAL_PEDIDO"));
    if (!anterior.isNull())
        set(item, "CODIGO_PRODUTO_CLIENTE", anterior);
}

void saidaQuantidade(db::Query& item, const ContextoItem& ctx, EstadoItem& e)
{
    e.New_quantidade = numero(item, "QUANTIDADE");
    // With 10 before and 10 now, neither price nor total is touched; New_quantidade is recorded
    // even then.
    if (!editando(item) || e.Old_quantidade == e.New_quantidade)
        return;
    const bool novo = item.state() == db::DataSetState::Insert;
    if (usaPrecoTabela(Gatilho::Quantidade, ctx.qtdeNegociadaPorItem, novo, ctx.exigeInfQtdeAuxiliar == 1, e.AlteraPreco,
                       ctx.doPedido("CONDICAO_DESCONTO_ACRESCER").toInt(), val(item, "VALOR_UNITARIO").isNull(), false))
        set(item, "VALOR_UNITARIO", Value(retornaPrecoTabela(item, ctx, e)));
    // An item with a campaign is priced again whatever usaPrecoTabela answered.
    if (numero(item, "ID_CAMPANHA_FIFO") != 0)
        set(item, "VALOR_UNITARIO", Value(retornaPrecoTabela(item, ctx, e)));
    // Comes last because the total reads the VALOR_UNITARIO set above.
    atualizaValorTotal(item, ctx, e);
}

void verificaExpedicaoItem(db::Query& item, const ContextoItem& ctx)
{
    // The shipped amount is read in units for 'U' and in kilos otherwise, so that it compares with
    // QUANTIDADE in the item's own measure.
    const bool unidades = texto(item, "TIPO_UNIDADE_MEDIDA") == QLatin1String("U");
    verificaExpedicao(sql::quantidadeExpedida(val(item, "SEQUENCIAL_ITEM_PEDIDO"), unidades), ctx.origem,
                      numero(item, "QUANTIDADE"));
}

void validaTabelaPrecoItem(const db::Value& numeroTabela, const ContextoItem& ctx)
{
    if (!detalhe::sql::condicaoDaTabela(ctx.doPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), numeroTabela))
        recusaAviso(QStringLiteral("Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de "
                                   "preço informada neste Item !"));
    if (detalhe::sql::tabelaBloqueada(numeroTabela, Value()))
        recusaAviso(QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"));
    // A null company turns off the company test, so unless the switch is 1 the table may be of
    // another company.
    const Value empresa = ctx.tabelaPrecoDescentralizada == 1 ? ctx.doPedido("CODIGO_EMPRESA") : Value();
    if (!sql::tabelaDoClienteOuRepresentante(numeroTabela, ctx.doPedido("CODIGO_CLIENTE"),
                                             ctx.doPedido("CODIGO_REPRESENTANTE"), empresa))
        recusaAviso(QStringLiteral("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!"));
}

// The company's block outranks the order's: at 1, only a listed user may change the shipping form,
// whatever the order says. Otherwise the order decides: a null or 0 flag allows it, and a flag of
// 1 refuses it even for a listed user.
bool permiteAlterarFormaExpedicao(int bloqueiaEmpresa, bool usuarioListado, const db::Value& bloqueiaPedido)
{
    if (bloqueiaEmpresa == 1)
        return usuarioListado;
    return bloqueiaPedido.isNull() || bloqueiaPedido.toInt() == 0;
}

} // namespace korva::orders::items
