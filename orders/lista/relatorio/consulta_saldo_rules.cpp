/*
 * Small conversions from parameter and search texts to typed values, plus the striping of report
 * rows.
 */
#include "orders/lista/relatorio/consulta_saldo_rules.h"

namespace korva::orders::relatorio {

ModoSaldo modoSaldo(const QString& filtroDigitacaoPedido)
{
    const QString f = filtroDigitacaoPedido.trimmed();
    if (f == QStringLiteral("R"))
        return ModoSaldo::Regiao;
    if (f == QStringLiteral("E"))
        return ModoSaldo::Equipe;
    return ModoSaldo::Nenhum;
}

// Spaces around the number are accepted: " 12 " gives 12, while "12a", an empty text or an
// overflowing number gives 0.
qint64 regiaoDoTexto(const QString& texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QColor fundoLinha(int n)
{
    return n % 2 == 0 ? QColor(219, 219, 219) : QColor(Qt::white);
}

} // namespace korva::orders::relatorio
