#include "manifests/transbordo/selecao_transbordo.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"

namespace korva::manifests::transbordo {

// The screen's queries run on the session's database, the one the opener passes.
void mostraSelecaoTransbordo(QWidget* parent, db::Database&, const SelecaoTransbordoContexto& contexto)
{
    ui::FormPtr<TF_Romaneio_Detalhe_Pedido_Transbordo> f(ui::Form::create<TF_Romaneio_Detalhe_Pedido_Transbordo>(parent));
    f->contexto = contexto;
    f->preparaJanela();
    f->showModal();
}

} // namespace korva::manifests::transbordo
