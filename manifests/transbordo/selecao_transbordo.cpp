/*
 * Creates the selection form and shows it: each showing replaces the whole context first, because
 * preparaJanela() runs next, and then blocks in showModal().
 */
#include "manifests/transbordo/selecao_transbordo.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"

namespace korva::manifests::transbordo {

TF_Romaneio_Detalhe_Pedido_Transbordo* criaSelecaoTransbordo(QWidget* owner)
{
    return ui::Form::create<TF_Romaneio_Detalhe_Pedido_Transbordo>(owner);
}

void mostraSelecaoTransbordo(TF_Romaneio_Detalhe_Pedido_Transbordo* f, const SelecaoTransbordoContexto& contexto)
{
    f->contexto = contexto;
    f->preparaJanela();
    f->showModal();
}

} // namespace korva::manifests::transbordo
