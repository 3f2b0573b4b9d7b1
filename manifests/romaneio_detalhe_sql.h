#pragma once
// Statements of the manifest detail: the settings read once per showing, the lists of
// its boxes, the orders of the load, the carrier and the names shown beside codes.
#include "manifests/romaneio_detalhe_rules.h"
#include "platform/db/value.h"
#include <QList>
#include <QStringList>

namespace korva::manifests {

// KORVA.CONFIG_KORVA and the company's KORVA_VEN.PARAMETROS row, in one round trip.
DetalheAjustes leAjustesDetalhe(const db::Value& empresa);

// Fills IN-list key 1 with the manifest and its transshipment children, in one round trip;
// returns the children.
QList<qint64> preencheCargaDoRomaneio(qint64 sequencialRomaneio);

// The carrier as the carrier's exit step reads it.
struct TransportadoraDetalhe {
    bool found = false;
    db::Value razaoSocial;
    bool geraConhecimento = false;
    db::Value utilizaMonitoramento;
    db::Value entidade;
    db::Value placa;
    db::Value ufPlaca;
};
TransportadoraDetalhe leTransportadora(qint64 sequencialTransportadora);

// The name shown beside a code (parameter CODIGO).
QString veiculoDescricaoSql();
QString funcionarioNomeSql();
QString regiaoVendaNomeSql();
db::Value nomeDoCodigo(const QString& sql, qint64 codigo);

// Lists of the boxes and the orders of the load (IN-list key 1).
QStringList ufSql();
QStringList modalidadeFreteSql();             // parameter VERSAO_XML_NFE
QStringList tipoOperacaoTranspSql();
QStringList pedidosDaCargaSql();

} // namespace korva::manifests
