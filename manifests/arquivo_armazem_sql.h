#pragma once
// Statements of the warehouse file: its rows, the stored copy, the mail settings and the
// warehouse's way of integration.
#include "manifests/arquivo_armazem_rules.h"
#include <QByteArray>
#include <vector>

namespace korva::manifests {

// Q_Arquivo: items (with their reservations) of the manifest's own orders dispatched from
// the warehouse ("A"); transshipment children are not included.
std::vector<ItemArquivo> itensArquivoArmazem(qint64 sequencialRomaneio);
// Stores the file's bytes as the manifest's ARQUIVO_GERADO; false when there is no such manifest.
bool gravaArquivoGerado(qint64 sequencialRomaneio, const QByteArray& arquivo);
// Q_DadosEmail.
DadosEmail dadosEmail(qint64 sequencialRomaneio);
// The warehouse's FORMA_INTEGRACAO (empty without warehouse).
QString formaIntegracaoArmazem(qint64 idArmazem);

} // namespace korva::manifests
