/*
 * Reads the order and item queries into plain structures that the reports use without touching the
 * database again. Orders are read first and indexed by their sequential key, then each item row is
 * attached to its order, and a last pass computes the per-item freight and IPI values, which need
 * the total of the whole order. The remaining functions work on that list: they look for
 * registration problems, drop orders already printed, or reduce the orders to what the dot-matrix
 * layout needs.
 */
#include "orders/lista/relatorio/relatorio_pedido_dados.h"
#include "platform/db/query.h"
#include <QHash>
#include <algorithm>

namespace korva::orders::relatorio {

// One item marked with exactly "*" is enough; an order without items has no problem.
bool PedidoRelatorio::temProblemaCadastral() const
{
    return std::any_of(itens.begin(), itens.end(), [](const ItemRelatorio& i) { return i.problema == QStringLiteral("*"); });
}

namespace {

// Reads fields by name through indexes looked up once.
class Leitor {
public:
    explicit Leitor(db::Query& q) : q_(q) {}
    db::Value valor(int row, const char* name)
    {
        // The cache is keyed by the pointer, not by the characters, so names should be string
        // literals, which outlive the reader. The same name at another address just costs a second
        // lookup.
        auto it = cols_.find(name);
        if (it == cols_.end())
            it = cols_.insert(name, q_.fieldByName(QString::fromLatin1(name)).index());
        return q_.valueAt(row, *it);
    }
    QString texto(int row, const char* name) { return valor(row, name).toString(); }
    double numero(int row, const char* name) { return valor(row, name).toDouble(); }
    QDate data(int row, const char* name)
    {
        const db::Value v = valor(row, name);
        // A null field becomes an invalid QDate, which the reports can test for and leave blank.
        return v.isNull() ? QDate() : v.toDateTime().date();
    }

private:
    db::Query& q_;
    QHash<const char*, int> cols_;
};

PedidoRelatorio lePedido(Leitor& p, int r)
{
    PedidoRelatorio o;
    // The key is converted through double here and for the item rows alike, so the two sides
    // match.
    o.sequencial = qint64(p.numero(r, "SEQUENCIAL_PEDIDO"));
    o.numero = p.texto(r, "NUMERO_PEDIDO");
    o.situacao = p.texto(r, "SITUACAO_PED");
    o.empresa = p.texto(r, "RAZAO_SOCIAL_EMPRESA");
    o.cnpjEmpresa = p.texto(r, "CNPJ_EMPRESA");
    o.codigoCliente = p.texto(r, "CODIGO_CLIENTE");
    o.nomeCliente = p.texto(r, "NOME_CLIENTE");
    o.cnpjCliente = p.texto(r, "CGC_CLIENTE");
    o.endereco = p.texto(r, "CLIENTE_ENDERECO_NUMERO");
    o.bairro = p.texto(r, "CLIENTE_BAIRRO");
    o.cidade = p.texto(r, "CLIENTE_CIDADE");
    o.uf = p.texto(r, "CLIENTE_UF");
    o.cep = p.texto(r, "CLIENTE_CEP");
    o.fone = p.texto(r, "FONE_CLIENTE");
    o.vendedor = p.texto(r, "NOME_FANTASIA_REPRESENTANTE");
    const QString codigoAgente = p.texto(r, "CODIGO_REPRESENTANTE");
    // Gives "12 - Name" when there is a code, and the name alone when there is none, avoiding a
    // dangling separator.
    o.agente = codigoAgente.isEmpty() ? o.vendedor : codigoAgente + QStringLiteral(" - ") + o.vendedor;
    o.ordemEntrega = p.texto(r, "ORDEM_CARREGAMENTO");
    o.romaneio = p.texto(r, "SEQUENCIAL_ROMANEIO");
    o.categoria = p.texto(r, "DESCRICAO_CATEGORIA_GRID");
    o.tabela = p.texto(r, "DESCRICAO_TABELA_PRECO");
    o.condicao = p.texto(r, "DESCRICAO_CONDICAO_PAGAMENTO");
    o.especie = p.texto(r, "DESCRICAO_ESPECIE_COBRANCA");
    o.especieCobranca = p.texto(r, "ESPECIE_COBRANCA");
    o.usuario = p.texto(r, "USUARIO_DIGITACAO");
    o.observacoes = p.texto(r, "OBSERVACOES_CONCATENADAS");
    o.emissao = p.data(r, "DATA_EMISSAO");
    o.entrega = p.data(r, "DATA_ENTREGA");
    o.embarque = p.data(r, "DATA_FATURAMENTO");
    o.impresso = p.numero(r, "IMPRESSO") == 1;
    return o;
}

} // namespace

std::vector<PedidoRelatorio> lePedidos(db::Query& pedidos, db::Query& itens)
{
    std::vector<PedidoRelatorio> out;
    Leitor p(pedidos);
    // Maps the key to a position in out and not to a pointer, because the vector may move its
    // elements as it grows.
    QHash<qint64, size_t> porChave;
    for (int r = 0; r < pedidos.recordCount(); ++r) {
        out.push_back(lePedido(p, r));
        // If a key is repeated, the later row replaces the earlier one in the index and receives
        // the items.
        porChave.insert(out.back().sequencial, out.size() - 1);
    }
    Leitor it(itens);
    // Runs parallel to the orders and their items: valores[n][k] belongs to out[n].itens[k]. Both
    // are appended to in the same loop turn and must stay in step for the calculation below.
    std::vector<std::vector<ItemValor>> valores(out.size());
    // With the item query closed the loop does not run, and the orders come back without items.
    for (int r = 0; itens.active() && r < itens.recordCount(); ++r) {
        auto o = porChave.find(qint64(it.numero(r, "SEQUENCIAL_PEDIDO")));
        if (o == porChave.end())
            continue;   // an order left out of the printing
        PedidoRelatorio& pedido = out[*o];
        ItemRelatorio i;
        i.codigo = it.texto(r, "CODIGO_PRODUTO");
        i.descricao = it.texto(r, "NOME");
        i.codNome = it.texto(r, "COD_NOME_PRODUTO");
        i.tipoUnidade = it.texto(r, "TIPO_UNIDADE");
        i.unidadeProduto = it.texto(r, "TIPO_UNIDADE_MEDIDA_PRODUTO");
        i.problema = it.texto(r, "PROBLEMA_CADASTRAL");
        i.quantidade = it.numero(r, "QUANTIDADE");
        i.pesoLiquido = it.numero(r, "PESO_LIQUIDO");
        i.pesoBruto = it.numero(r, "PESO_BRUTO");
        i.valorUnitario = it.numero(r, "VALOR_UNITARIO");
        i.valorTotal = it.numero(r, "VALOR_TOTAL");
        i.aliqIcms = it.numero(r, "ALIQ_ICMS");
        i.aliqIpi = it.numero(r, "ALIQ_IPI");
        // The number of decimals comes with the item rows but is kept on the order, so the last
        // item read decides it; an order without items keeps its default.
        pedido.qtdeDecimal = int(it.numero(r, "QTDE_DECIMAL"));
        ItemValor v;
        v.valorItem = i.valorTotal;
        v.aliqIpi = i.aliqIpi;
        v.expedido = it.numero(r, "EXPEDIDO") == 1;
        // Anything other than "U", an empty unit included, counts as an item sold by weight.
        v.itemPeso = it.texto(r, "TIPO_UNIDADE_MEDIDA") != QStringLiteral("U");
        v.unidadePeso = it.texto(r, "CODIGO_UNIDADE_PESO");
        v.pesoLiquido = i.pesoLiquido;
        v.valorUnitario = i.valorUnitario;
        valores[*o].push_back(v);
        pedido.itens.push_back(std::move(i));
    }
    // Freight of type "C" and IPI per item, over the order's item total.
    Leitor fr(pedidos);
    for (size_t n = 0; n < out.size(); ++n) {
        // The total needs the order's items complete, hence a separate pass. Reading the freight
        // at row n works because out still has one entry per query row, in the same order;
        // filtering has to come later.
        const double total = totalItemGeral(valores[n]);
        const QString tipoFrete = fr.texto(int(n), "TIPO_FRETE");
        const double frete = fr.numero(int(n), "VALOR_FRETE");
        for (size_t k = 0; k < out[n].itens.size(); ++k)
            out[n].itens[k].calculado = calculaItem(valores[n][k], tipoFrete, frete, total);
    }
    return out;
}

bool haDivergencia(const std::vector<PedidoRelatorio>& pedidos)
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const PedidoRelatorio& p) { return p.temProblemaCadastral(); });
}

// Works on its own copy of the list, so the caller's stays complete, and the remaining orders keep
// their sequence.
std::vector<PedidoRelatorio> naoImpressos(std::vector<PedidoRelatorio> pedidos)
{
    std::erase_if(pedidos, [](const PedidoRelatorio& p) { return p.impresso; });
    return pedidos;
}

std::vector<PedidoMatricial> paraMatricial(const std::vector<PedidoRelatorio>& pedidos)
{
    std::vector<PedidoMatricial> out;
    for (const PedidoRelatorio& p : pedidos) {
        PedidoMatricial m;
        m.numero = p.numero;
        m.emissao = p.emissao;
        m.codigoCliente = p.codigoCliente;
        m.nomeCliente = p.nomeCliente;
        m.vendedor = p.vendedor;
        m.endereco = p.endereco;
        m.bairro = p.bairro;
        m.cidade = p.cidade;
        m.uf = p.uf;
        m.fone = p.fone;
        m.condicao = p.condicao;
        // Takes the field read from ESPECIE_COBRANCA, not the description that the banded reports
        // print.
        m.especie = p.especieCobranca;
        m.qtdeDecimal = p.qtdeDecimal;
        // The unit is the product's own, not the tipoUnidade shown in the banded layouts.
        for (const ItemRelatorio& i : p.itens)
            m.itens.push_back({i.codigo, i.descricao, i.unidadeProduto, i.quantidade, i.valorUnitario});
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace korva::orders::relatorio
