#pragma once
#include <optional>
// The loading manifest row as the workbench edits it: the list query with its
// computed columns, the update statements, the values of a new manifest and the
// states the list paints.
#include "platform/db/query.h"
#include "platform/db/value.h"
#include <QColor>
#include <QString>
#include <QStringList>

namespace korva::manifests {

// Text of the manifest list query (parameters CODIGO_EMPRESA, DATA_INICIAL,
// DATA_FINAL, SEQUENCIAL_ROMANEIO, SITUACAO).
QStringList romaneioListSql();
// Insert, modify and delete statements of the manifest row.
db::UpdateSql romaneioUpdateSql();

// Sets up a query as the workbench's manifest query: list text, cached updates,
// the update object (kept by the caller).
void setupRomaneioQuery(db::Query& q, db::UpdateSql& upd);

// Binds the list filter.
void bindRomaneioFilter(db::Query& q, const db::Value& empresa, const QDate& dataInicial, const QDate& dataFinal,
                        qint64 numero, const QString& situacao);

// Values of a new manifest, in the order they are given; the company is the one
// picked in the list. Takes the number from the manifest sequence.
// The freight modality comes from the company's FRETE_PADRAO when the caller has read it
// already, and is read here otherwise.
void applyNewRomaneioDefaults(db::Query& q, const db::Value& empresa,
                              std::optional<qint64> modalidadeFrete = std::nullopt);

// Freight modality of a new manifest: FRETE_PADRAO of the company's sales
// parameters, 0 without a row.
qint64 freteModalidadePadrao(const db::Value& empresa);

enum class RomaneioState { EmMontagem, Liberado, Faturado, Cancelado };

// State of a manifest from its list columns: invoiced, released or in assembly,
// cancelled over any of them.
RomaneioState romaneioState(const db::Value& sequencialNotaSaida, const db::Value& liberado, const db::Value& situacao);
QColor romaneioStateColor(RomaneioState s);
QString romaneioStateCaption(RomaneioState s);
// Colour of a selected row's background.
QColor romaneioSelectionColor();

} // namespace korva::manifests
