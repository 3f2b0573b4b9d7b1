#pragma once
// The order context handed to a price release opened from an order item: the single release
// form fills and locks the release from it. CODIGO_CLIENTE and CODIGO_REPRESENTANTE hold
// entity codes.
#include <QDateTime>
#include <QString>
#include <vector>

namespace korva::approvals {

struct TLiberacaoTelaPedido {
    double CODIGO_CLIENTE = 0;
    double CODIGO_EMPRESA = 0;
    double CODIGO_REPRESENTANTE = 0;
    double SEQUENCIAL_TABELA_PRECO = 0;
    QString NUMERO_TABELA;
    QString CODIGO_PRODUTO;      // product codes are text in this database
    double PRECO_ANTERIOR = 0;
    double PRECO_LIBERADO = 0;
    QDateTime DATA;
    double COMISSAO = 0;
    double ALTERA_COMISSAO = 0;
    double PRECO_CUSTO_ANTERIOR = 0;
    double PRECO_CUSTO_LIBERADO = 0;
    double ALTERA_PRECO_CUSTO = 0;
    double VENDA_LIBERADA = 0;
    double LIBERADO_PRECO_FORA_ALCADA = 0;
    double PESO_MINIMO_LIBERACAO = 0;
    double SEQUENCIAL_CONDICAO_PAGAMENTO = 0;
    QString CODIGO_CONDICAO_PAGAMENTO;
    double SEQUENCIAL_ITEM_PEDIDO = 0;
};

using TLiberacoesTelaPedido = std::vector<TLiberacaoTelaPedido>;

} // namespace korva::approvals
