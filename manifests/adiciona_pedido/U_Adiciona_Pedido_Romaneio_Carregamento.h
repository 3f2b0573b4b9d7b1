#pragma once
// The loading dialog of order entry: the add-order dialog that the order list opens when the
// company works with a loading order.
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Core.h"

namespace korva::manifests::adiciona_pedido {

// The loading dialog's side of the core: its texts and columns, the Marchant refusal, the
// cost-object check and the weight by the items' gross weights.
class PoliticaCarregamento : public AdicionaPedidoPolitica {
public:
    QString titulo() const override { return QStringLiteral("-"); }
    QString nomeFormulario() const override { return QStringLiteral("F_AdicionaPedidoRomaneioCarregamento"); }
    std::vector<Coluna> colunasPedidos() const override;
    std::vector<Coluna> colunasRomaneio() const override;
    QStringList sqlPedidos(TextoPedidos texto, const ContextoLista& ctx) const override;
    QStringList sqlPedidoRomaneio() const override;
    QStringList sqlPeso() const override;
};

class TF_AdicionaPedidoRomaneioCarregamento : public TF_AdicionaPedidoCore {
    Q_OBJECT
public:
    explicit TF_AdicionaPedidoRomaneioCarregamento(ContextoLista contexto, QWidget* parent = nullptr);
};

extern TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento;

// Creates the dialog for the order list's context, shows it modally and releases it.
void mostraAdicionaPedidoRomaneioCarregamento(const ContextoLista& contexto, QWidget* parent = nullptr);

} // namespace korva::manifests::adiciona_pedido
