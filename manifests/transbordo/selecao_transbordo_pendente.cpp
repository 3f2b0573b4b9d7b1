// Placeholder until the selection screen is in: says so instead of opening nothing.
#include "manifests/transbordo/selecao_transbordo.h"
#include <stdexcept>

namespace korva::manifests::transbordo {

void mostraSelecaoTransbordo(QWidget*, db::Database&, const SelecaoTransbordoContexto&)
{
    throw std::runtime_error("A seleção de pedidos do transbordo ainda não está disponível.");
}

} // namespace korva::manifests::transbordo
