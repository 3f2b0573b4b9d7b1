/*
 * Finds the vehicle data for a return bulletin by going from the bulletin to its order and on to
 * that order's manifest in a single query.
 */
#include "manifests/refaturamento_origem.h"
#include "platform/db/query.h"

namespace korva::manifests {

RomaneioOrigem romaneioOrigemBoletim(qint64 boletim)
{
    db::Query q;
    // Inner joins make the chain all or nothing: if the order or its manifest is missing, no row
    // comes back.
    q.setSql({"SELECT /*PRG# 8339*/ R.UF_PLACA, R.CODIGO_VEICULO, R.PLACA_VEICULO, R.PLACA_CARRETA, R.PLACA_CARRETA2,",
              "       R.SEQUENCIAL_TRANSPORTADORA, R.NUMERO_LACRE",
              "  FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV BO",
              "  JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = BO.SEQUENCIAL_PEDIDO",
              "  JOIN KORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
              " WHERE BO.ID_BOLETIM_OCORRENCIA_DEV = :ID"});
    q.paramByName(QStringLiteral("ID")).setAsLargeInt(boletim);
    q.open();
    RomaneioOrigem o;
    if (q.isEmpty())
        return o;
    auto texto = [&q](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); };
    o.ufPlaca = texto("UF_PLACA");
    // Vehicle and carrier codes stay db::Value, so a null column reaches the new manifest as null
    // and not as 0.
    o.codigoVeiculo = q.fieldByName(QStringLiteral("CODIGO_VEICULO")).value();
    o.placaVeiculo = texto("PLACA_VEICULO");
    o.placaCarreta = texto("PLACA_CARRETA");
    o.placaCarreta2 = texto("PLACA_CARRETA2");
    o.transportadora = q.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).value();
    o.numeroLacre = texto("NUMERO_LACRE");
    return o;
}

} // namespace korva::manifests
