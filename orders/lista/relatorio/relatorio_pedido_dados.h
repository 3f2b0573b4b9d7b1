#pragma once
// The orders of a printing as read from Q_Pedidos and Q_ItemPedido, with the item values
// the rules compute (freight share, IPI, item total).
#include "orders/lista/relatorio/relatorio_pedido_rules.h"
#include <QDate>
#include <QString>
#include <vector>

namespace korva::db { class Query; }

namespace korva::orders::relatorio {

struct ItemRelatorio {
    QString codigo, descricao, codNome, tipoUnidade, unidadeProduto, problema;
    double quantidade = 0, pesoLiquido = 0, pesoBruto = 0, valorUnitario = 0, valorTotal = 0;
    double aliqIcms = 0, aliqIpi = 0;
    ItemCalculado calculado;
};

struct PedidoRelatorio {
    qint64 sequencial = 0;
    QString numero, situacao, empresa, cnpjEmpresa, codigoCliente, nomeCliente, cnpjCliente, endereco, bairro, cidade, uf,
        cep, fone, agente, vendedor, ordemEntrega, romaneio, categoria, tabela, condicao, especie, especieCobranca, usuario,
        observacoes;
    QDate emissao, entrega, embarque;
    bool impresso = false;
    int qtdeDecimal = 2;
    std::vector<ItemRelatorio> itens;

    bool temProblemaCadastral() const;
};

// The orders of the open Q_Pedidos with their items from the open Q_ItemPedido (the items
// of every order at once, ordered by order).
std::vector<PedidoRelatorio> lePedidos(db::Query& pedidos, db::Query& itens);
// Any order of the printing with an item outside the ICMS groups.
bool haDivergencia(const std::vector<PedidoRelatorio>& pedidos);
// The orders not printed yet.
std::vector<PedidoRelatorio> naoImpressos(std::vector<PedidoRelatorio> pedidos);
// The orders as the dot-matrix layout prints them.
std::vector<PedidoMatricial> paraMatricial(const std::vector<PedidoRelatorio>& pedidos);

} // namespace korva::orders::relatorio
