#pragma once
// The banded order reports: "Pedidos de Venda" of sale (Report1), distribution (Report2) and
// model B (RepModeloB), one group per order, laid out for the format chosen.
#include "orders/lista/relatorio/relatorio_pedido_dados.h"
#include <QImage>
#include <memory>

namespace korva::report { class Report; }

namespace korva::orders::relatorio {

inline const QString kAvisoDivergencia =
    QStringLiteral("* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)");

struct OpcoesRelatorio {
    Saida saida = Saida::Venda;   // Venda, Distribuicao or ModeloB
    Formato formato = Formato::Continuo;
    bool divergencia = false;     // shows the warning
    QImage logo;
};

std::unique_ptr<report::Report> montaRelatorio(const std::vector<PedidoRelatorio>& pedidos, const OpcoesRelatorio& opcoes);

} // namespace korva::orders::relatorio
