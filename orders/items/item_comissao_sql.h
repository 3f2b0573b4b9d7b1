#pragma once
// Statements of the item's commission: the order's commission settings (Q_Comissao), the user's
// commission flags (Q_Parametro_Funcionario) and the commission the host proposes.
#include "platform/db/value.h"
#include <QStringList>

namespace korva::orders::items::sql {

// One row per order (:SEQUENCIAL_PEDIDO) with a valid category: UTILIZA_COMISSAO_PEDIDO of the
// configuration, the agent's ID_TIPO_COMISSAO, that type's COMPOSICAO (null without a type) and
// the company's ALTERA_COMISSAO_ITEM_PEDIDO.
QStringList comissao();
// The user's PERMITE_VISUALIZAR_COMISSAO, MODO_ALTERACAO_COMISSAO and PERMITE_DESATIVAR_VALIDACAO
// (the user's row by its name in upper case).
QStringList parametroFuncionario();
// KORVA_VEN.PKG_PEDIDO.COMISSAO for the order, the product and the price table (null: none).
db::Value comissaoProposta(const db::Value& sequencialPedido, const db::Value& sequencialProduto,
                           const db::Value& sequencialTabelaPreco);

} // namespace korva::orders::items::sql
