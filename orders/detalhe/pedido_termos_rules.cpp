/*
 * Checks what was entered in the price table, payment condition and charge kind fields against the
 * database and completes the order row with the descriptions and codes found. Keys come mostly
 * from the row, the sql functions answer, and the returned flags tell the form what to show. A
 * refusal leaves by exception, so the caller then gets no flags, and values written before the
 * throw stay in the row. The fields depend on each other through the row: the condition is checked
 * against NUMERO_TABELA, and the charge kind against SEQUENCIAL_CONDICAO_PAGAMENTO.
 */
#include "orders/detalhe/pedido_termos_rules.h"
#include "orders/detalhe/pedido_credito_rules.h"

namespace korva::orders::detalhe {

namespace {

using db::Value;

Value val(db::Query& row, const char* name) { return row.fieldByName(QString::fromLatin1(name)).value(); }
void set(db::Query& row, const char* name, const Value& v) { row.fieldByName(QString::fromLatin1(name)).setValue(v); }
bool editando(db::Query& row)
{
    return row.state() == db::DataSetState::Edit || row.state() == db::DataSetState::Insert;
}
// Null, blank text and 0 all mean that no key was chosen; the null and blank tests come first so
// that only real content is converted to a number.
bool nuloOuZero(const Value& v) { return v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() == 0; }
bool pais5860(const AjustesTermos& a) { return a.codigoPais.trimmed() == QLatin1String("5860"); }

// A null type counts as "I" and a null variation as 0. The two quantity flags need a variation of
// exactly 1, the columns any positive one: null with 1 sets qtdeNegociadaPorItem and
// colunasVariacao, while "P" with 2 sets colunasVariacao alone.
void flagsDaTabela(SaidaTabela& s, const Value& tipoQtde, const Value& variacao)
{
    const QString tipo = tipoQtde.isNull() ? QStringLiteral("I") : tipoQtde.toString().trimmed();
    const int v = variacao.isNull() ? 0 : variacao.toInt();
    s.exibirQtdeNegociadaMix = tipo == QLatin1String("P") && v == 1;
    s.qtdeNegociadaPorItem = tipo == QLatin1String("I") && v == 1;
    s.colunasVariacao = v > 0;
}

} // namespace

// The null returned for any setting other than 1 switches off the company filter in the statements
// that test :EMPRESA for null.
db::Value empresaDasTabelas(const AjustesTermos& a)
{
    return a.tabelaPrecoDescentralizada == 1 ? a.empresaLista : Value();
}

// The text only tells whether the field was left empty; the table itself is looked up by the row's
// NUMERO_TABELA.
SaidaTabela saidaTabelaPreco(db::Query& row, const AjustesTermos& a, bool alterado, const QString& texto)
{
    SaidaTabela s;
    if (texto.trimmed().isEmpty()) {
        if (editando(row))
            set(row, "DESCRICAO_TABELA_PRECO", Value());
        return s;
    }
    const Value numero = val(row, "NUMERO_TABELA");
    // An unchanged row returns with conferida false, so false means that nothing was checked now,
    // not that the table was refused.
    if (nuloOuZero(numero) || !alterado)
        return s;
    const Value empresa = empresaDasTabelas(a);
    // The block has to be tested on its own, because the lookup of the order's tables below
    // filters cancelled tables but not blocked ones.
    if (sql::tabelaBloqueada(numero, empresa))
        recusaAviso(QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"), {"DBEdit5"});
    const std::optional<sql::TabelaPreco> t =
        sql::tabelaDoPedido(numero, val(row, "CODIGO_CLIENTE"), val(row, "CODIGO_REPRESENTANTE"), empresa);
    if (!t)
        recusaAviso(QStringLiteral("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!"), {"DBEdit5"});
    // Defaults are settled once here, so the flags and the row agree: a table without these
    // settings is stored as "I" and 0, not as null.
    const Value tipoQtde = t->tipoQtdeNegociada.isNull() ? Value("I") : t->tipoQtdeNegociada;
    const Value variacao = t->variacaoUnidadeVendida.isNull() ? Value(0) : t->variacaoUnidadeVendida;
    flagsDaTabela(s, tipoQtde, variacao);
    set(row, "SEQUENCIAL_TABELA_PRECO", t->sequencial);
    set(row, "TIPO_PRECO", sql::tipoPrecoTabela(t->sequencial));
    set(row, "VARIACAO_UNIDADE_VENDIDA", variacao);
    set(row, "TIPO_QTDE_NEGOCIADA", tipoQtde);
    // This differs from empresaDasTabelas: for country 5860 the description is taken from the
    // list's company even when tables are not kept per company.
    const bool semEmpresa = a.tabelaPrecoDescentralizada != 1 && !pais5860(a);
    set(row, "DESCRICAO_TABELA_PRECO", sql::descricaoTabela(numero, semEmpresa ? Value() : a.empresaLista));
    if (pais5860(a)) {
        // For this country the index row replaces the description, flags and quantity settings
        // written above. Without one they stay and codigoIndice becomes 0.0, which the caller can
        // tell from the unset value left for other countries.
        const std::optional<sql::IndiceTabela> i = sql::indiceTabela(numero, a.empresaLista);
        s.codigoIndice = i ? i->codigoIndice.toDouble() : 0.0;
        if (i) {
            set(row, "DESCRICAO_TABELA_PRECO", Value(i->descricaoTabela.toString() + QStringLiteral(" - ") + i->descricao.toString()));
            flagsDaTabela(s, i->tipoQtdeNegociada, i->variacaoUnidadeVendida);
            set(row, "VARIACAO_UNIDADE_VENDIDA", i->variacaoUnidadeVendida);
            set(row, "TIPO_QTDE_NEGOCIADA", i->tipoQtdeNegociada);
        }
    }
    s.conferida = true;
    return s;
}

bool saidaCondicaoPagamento(db::Query& row, const AjustesTermos&, bool alterado, const QString& texto)
{
    if (texto.trimmed().isEmpty()) {
        if (editando(row)) {
            set(row, "DESCRICAO_CONDICAO_PAGAMENTO", Value());
            set(row, "SEQUENCIAL_CONDICAO_PAGAMENTO", Value());
        }
        return false;
    }
    // The typed text is the key here, unlike the other two exits, and the query runs even for an
    // unchanged row.
    const std::optional<sql::Condicao> c = sql::condicaoPorCodigo(texto);
    if ((!c && texto.trimmed() == QLatin1String("0")) || !alterado)
        return false;   // an unknown "0" does nothing
    set(row, "DESCRICAO_CONDICAO_PAGAMENTO", c ? c->descricao : Value());
    set(row, "SEQUENCIAL_CONDICAO_PAGAMENTO", c ? c->sequencial : Value());
    const Value sequencial = c ? c->sequencial : Value();
    // An unknown code stops at the first test, so the client check never runs with a null
    // condition; both cases share one message.
    if (!c || !sql::condicaoDaSituacao(sequencial, val(row, "CODIGO_CLIENTE"), val(row, "CODIGO_EMPRESA")))
        recusaErro(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"));
    if (!sql::condicaoTemParcelas(sequencial))
        recusaAviso(QStringLiteral("Esta Condição de Pagamento não possui parcelas cadastradas !"));
    // A row without a table number matches no table and is refused here, so the price table has to
    // be filled in before the condition.
    if (!sql::condicaoDaTabela(sequencial, val(row, "NUMERO_TABELA")))
        recusaAviso(QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"));
    return true;
}

SaidaEspecie saidaEspecieCobranca(db::Query& row, const AjustesTermos& a, bool alterado, const QString& texto)
{
    SaidaEspecie s;
    if (texto.trimmed().isEmpty()) {
        if (editando(row))
            for (const char* c : {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
                set(row, c, Value());
        return s;
    }
    const Value id = val(row, "ID_ESPECIE_COBRANCA");
    if (nuloOuZero(id) || !alterado)
        return s;
    const Value condicao = val(row, "SEQUENCIAL_CONDICAO_PAGAMENTO");
    // Without a condition the permission check is skipped and the description, type and minimum
    // instalment text are not reloaded.
    if (!condicao.isNull() && condicao.toDouble() > 0) {
        const std::optional<sql::Especie> e = sql::especiePermitida(id, condicao);
        if (!e) {
            set(row, "DESCRICAO_ESPECIE_COBRANCA", Value());
            set(row, "DESCR_VALOR_MIN_PARCELA", Value());
            recusaAviso(QStringLiteral("Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!"));
        }
        set(row, "DESCRICAO_ESPECIE_COBRANCA", e->descricao);
        set(row, "TIPO_ESPECIE_COBRANCA", e->tipo);
        set(row, "DESCR_VALOR_MIN_PARCELA", Value(descricaoValorMinimoParcela(e->validaMinimoParcelas, e->valorMinimoParcela)));
    }
    // The count of the client's own kinds picks the list to check: with 3 the kind must be linked
    // to the client, with 0 to the representative.
    if (a.buscaEspecieCobrancaVenda == 0) {
        if (a.especiePagamentoCliente != 0) {
            if (!sql::especieDoCliente(id, val(row, "CODIGO_CLIENTE")))
                recusaAviso(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente!"));
        } else if (!sql::especieDoRepresentante(id, val(row, "CODIGO_REPRESENTANTE"))) {
            recusaAviso(QStringLiteral("Essa Espécie Cobrança não é deste Representante!"));
        }
    }
    s.conferida = true;
    // The type is read back from the row, so it is the one just stored or, when no condition was
    // set, the one the row already had.
    s.painelCartao = val(row, "TIPO_ESPECIE_COBRANCA").toString().trimmed() == QLatin1String("CT");
    // Only a null status is filled in, so a status the card payment already has is kept.
    if (s.painelCartao && editando(row) && val(row, "DESCRICAO_CARTAO_SITUACAO").isNull())
        set(row, "DESCRICAO_CARTAO_SITUACAO", Value("Aguardando geração do link."));
    return s;
}

void autorizaEspecieNaAbertura(db::Query& row, const AjustesTermos& a)
{
    if (a.buscaEspecieCobrancaVenda != 0)
        return;
    const Value id = val(row, "ID_ESPECIE_COBRANCA");
    const Value cliente = val(row, "CODIGO_CLIENTE");
    // Whether the client has kinds of its own is asked from the database here, not taken from
    // especiePagamentoCliente as the field's exit does.
    const bool autorizada = sql::clienteTemEspecies(cliente) ? sql::especieDoCliente(id, cliente)
                                                             : sql::especieDoRepresentante(id, val(row, "CODIGO_REPRESENTANTE"));
    if (!autorizada)
        recusaErro(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente!"), {"DBEdit11"});
}

db::Value buscaEspecieCobrancaPadrao(const db::Value& codigoEmpresa, const db::Value& codigoCliente,
                                     const db::Value& codigoCategoria, const db::Value& sequencialCondicaoPagamento)
{
    // Each source is asked only when the one before gave null, blank or 0: no client kind, a last
    // order with 0 and a company default of 3 give 3. Only the first source considers the
    // condition. A null at the end becomes 0.
    Value id = sql::especieClientePadrao(codigoCliente, sequencialCondicaoPagamento);
    if (nuloOuZero(id))
        id = sql::especieUltimoPedidoFaturado(codigoEmpresa, codigoCliente, codigoCategoria);
    if (nuloOuZero(id))
        id = sql::especiePadraoEmpresa(codigoEmpresa);
    return id.isNull() ? Value(0) : id;
}

sql::Pesquisa alimentaSqlTabelaPreco(db::Query& row, const AjustesTermos& a, const QString& tipo)
{
    const Value empresa = empresaDasTabelas(a);
    const Value cliente = val(row, "CODIGO_CLIENTE");
    // The client's own tables, if there are valid ones, replace the representative's; the two
    // lists are never merged. The list statement is returned without being opened.
    return sql::tabelasPreco(tipo, sql::clienteTemTabelas(cliente, empresa), cliente, val(row, "CODIGO_REPRESENTANTE"),
                             empresa);
}

sql::Pesquisa pesquisaEspeciesPedido(db::Query& row, const AjustesTermos& a)
{
    const bool doCliente = a.especiePagamentoCliente != 0;
    const Value condicao = val(row, "SEQUENCIAL_CONDICAO_PAGAMENTO");
    // doCliente selects both the link table and the column that supplies the code, so the two must
    // change together. A null condition is searched as 0.
    sql::Pesquisa p = sql::pesquisaEspecies(doCliente, val(row, doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE"),
                                            condicao.isNull() ? Value(0) : condicao);
    if (!sql::temLinhas(p))
        recusaAviso(doCliente ? QStringLiteral("As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na "
                                               "Condição, verifique!")
                              : QStringLiteral("As Espécies de Cobrança permitidas neste Representante não estão cadastradas "
                                               "na Condição, verifique!"));
    return p;
}

} // namespace korva::orders::detalhe
