#include "manifests/adiciona_pedido/registro_sql.h"

namespace korva::manifests::adiciona_pedido {

QString registroSql(bool obrigatorio, const char* tabela, const char* alias, const char* chave, const char* valor)
{
    if (obrigatorio)
        return QStringLiteral("  CROSS JOIN LATERAL (SELECT * FROM %1 X WHERE X.%3 = %4 LIMIT 1) %2")
            .arg(QLatin1String(tabela), QLatin1String(alias), QLatin1String(chave), QLatin1String(valor));
    return QStringLiteral("  LEFT JOIN %1 %2 ON %2.%3 = %4")
        .arg(QLatin1String(tabela), QLatin1String(alias), QLatin1String(chave), QLatin1String(valor));
}

} // namespace korva::manifests::adiciona_pedido
