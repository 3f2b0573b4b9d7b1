#pragma once
// The search button beside a code field of a record form (manifests and orders): the search
// dialogs it opens and its wiring (the click focuses the field first; F3 in the field clicks
// the button).
#include "platform/db/params.h"
#include "platform/db/value.h"
#include <QString>
#include <functional>

class QToolButton;
class QWidget;

namespace korva::framework {

// The older word-search dialog over `sql` (binding :WordSearch): column `resultado` of the
// row picked, null when none was.
db::Value pesquisaPalavra(QWidget* owner, const QString& sql, int resultado);
// The newer search dialog over the finished statement `sql`, searching column `coluna` with
// operator `operador` (1-based: "Iniciado", "Finalizado", "Contendo" ...); `params` holds the
// values of the statement's named parameters.
db::Value pesquisa5(QWidget* owner, const QString& sql, int resultado, int coluna, int operador = 1,
                    const db::Params& params = {});

// The search button "..." beside a code field (takes no focus).
QToolButton* busca(QWidget* parent, const char* name);

// Wires the search button `b` of the code edit `edit` (guarded by `context`).
void ligaPesquisa(QWidget* context, QToolButton* b, QWidget* edit, const std::function<void()>& fn);

} // namespace korva::framework
