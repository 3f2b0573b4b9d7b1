#pragma once
// Load totals of a manifest and its transshipment children (the orders whose manifest
// is listed under IN-list key 1), and the truck's last weighing.
#include <QStringList>

namespace korva::manifests {

// Parameters CODIGO_VEICULO, TIPO_TRANSPORTE, SEQUENCIAL_TRANSPORTADORA. One row:
// QUANTIDADE_TOTAL, VALOR_TOTAL, PESO_BRUTO, PESO_LIQUIDO, VOLUME_M3, CAPACIDADE_CARGA,
// CAPACIDADE_M3, CAPACIDADE_DISPONIVEL, CAPACIDADE_DISPONIVEL_M3.
QStringList romaneioPesoSql();

// The same totals for the orders of one transshipment manifest (parameter ROMANEIO besides
// those three): dispatched single-unit items by their weighed gross and net weight.
QStringList romaneioTransbordoPesoSql();

// Parameters PLACA, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL: PESO_LIQUIDO of the
// plate's latest weighing with a gross weight in those days.
QStringList romaneioPesagemSql();

// The weighed net weight agrees with the load's gross weight within 40 kg.
bool pesagemConfere(double pesoBrutoCarga, double pesoLiquidoBalanca);

} // namespace korva::manifests
