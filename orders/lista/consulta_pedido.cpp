#include "orders/lista/consulta_pedido.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/consulta_pedido_sql.h"
#include <QScopeGuard>

namespace korva::orders {

bool consultaPedido(const PedidoConsultado& p)
{
    // An order entry open behind the manifests keeps its own list and detail.
    TF_DigitacaoPedido* listaAnterior = F_DigitacaoPedido;
    TF_DigitacaoPedidoDetalhe* detalheAnterior = F_DigitacaoPedidoDetalhe;
    auto* lista = ui::Form::create<TF_DigitacaoPedido>();
    F_DigitacaoPedido = lista;
    TF_DigitacaoPedidoDetalhe* detalhe = nullptr;
    auto release = qScopeGuard([&] {
        if (detalhe)
            detalhe->free();
        lista->free();
        F_DigitacaoPedidoDetalhe = detalheAnterior;
        F_DigitacaoPedido = listaAnterior;
    });
    lista->origem = QStringLiteral("CO");
    db::Query& mt = *lista->MainTable;
    mt.close();
    // One order by its key, through a statement of its own: prepared once, the same plan
    // serves every order.
    mt.setSql(sql::pedidoConsultado());
    mt.planning = db::Planning::Reused;
    mt.paramByName(QStringLiteral("SOMENTE_AGUARDANDO_LIBERACAO")).setAsInteger(0);
    mt.paramByName(QStringLiteral("REGIAO_VENDA")).setValue(db::Value(p.regiaoVenda));
    mt.paramByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).setAsInteger(0);
    mt.paramByName(QStringLiteral("CONSULTA")).setAsInteger(1);
    mt.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(p.empresa));
    mt.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(db::Value(p.sequencialPedido));
    mt.paramByName(QStringLiteral("DATA")).setValue(db::Value(p.dataEmissao));
    mt.paramByName(QStringLiteral("DATA_FINAL")).setValue(db::Value(p.dataEmissao));
    mt.open();
    if (mt.isEmpty())
        return false;
    detalhe = ui::Form::create<TF_DigitacaoPedidoDetalhe>(lista);
    F_DigitacaoPedidoDetalhe = detalhe;
    // A consultation shows the order and saves nothing: the detail opens read-only.
    detalhe->ConsultaRegistro(mt);
    return true;
}

} // namespace korva::orders
