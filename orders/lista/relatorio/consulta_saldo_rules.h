#pragma once
// Rules of the stock balance query: which kind of availability the company works by, the
// region searched and the report rows' backgrounds.
#include <QColor>
#include <QString>

namespace korva::orders::relatorio {

// The company's FILTRO_DIGITACAO_PEDIDO: "R" by sales region, "E" by sales team, else none.
enum class ModoSaldo { Regiao, Equipe, Nenhum };
ModoSaldo modoSaldo(const QString& filtroDigitacaoPedido);

// The region of the list's search text: a whole number, else 0 (a region no availability has).
qint64 regiaoDoTexto(const QString& texto);

// Background of the report's row n (0-based): each row flips the previous one's, the
// first grey RGB (219, 219, 219).
QColor fundoLinha(int n);

} // namespace korva::orders::relatorio
