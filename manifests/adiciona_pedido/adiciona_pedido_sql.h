#pragma once
// Statements the add-order dialogs share: the manifest in work
// (creation, Marchant count, routing state, highest position, cost objects), the link and
// removal steps, up and down, the user's open manifests and the release.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::manifests::adiciona_pedido::sql {

// Parameters ROMANEIO. One row: QUANTIDADE.
QStringList marchantRomaneio();
// Parameters ROMANEIO. One row: POSSUI_ROTEIRIZACAO, ROTEIRIZADOR, DESCRICAO_ROTEIRIZACAO.
QStringList verificaRoteirizacao();
// One row: whether the session's user may change an integrated manifest (1/0).
QString permiteAlterarRomIntegrado();
// Parameters ROMANEIO. One row: the highest ORDEM_CARREGAMENTO (0 when none).
QString ordemCarregamento();
// Parameters PEDIDOS (array). Rows: SEQUENCIAL_PEDIDO, TEM_CATEGORIA, OBJETO_CUSTO (0 for none).
QString objetosCustoPedidos();
// Parameters ROMANEIO. One row: CODIGO_OBJETO_CUSTO (0 for none).
QString objetoCustoRomaneio();
// Parameters CODIGO_EMPRESA. One row: FRETE_PADRAO (null when the company has no row).
QString fretePadrao();
// Creates the manifest; parameters CODIGO_EMPRESA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA,
// CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE. Returns its number.
QString criaRomaneio();
// Links the orders (see korva_ven.adiciona_pedido_vincula); rows: the orders linked.
QString vinculaPedidos();
// Removes the orders and renumbers the rest, or deletes the user's emptied manifest
// (korva_ven.adiciona_pedido_remove); one row: REMOVIDOS, RESTANTES, EXCLUIDO.
QString removePedidos();
// Up and down: parameters ROMANEIO, PEDIDO.
QString adiantaOrdem();
QString retardaOrdem();
// The session user's manifests not released for dispatch: how many (one row) and the
// search listing ("Romaneio", "Data") for the "Romaneio" button, finished text; the
// company's manifests only, not cancelled (parameter CODIGO_EMPRESA).
QString romaneiosAbertosUsuario();
QString pesquisaRomaneiosAbertos();   // binds :CODIGO_EMPRESA
// The release: parameters ROMANEIO, OBSERVACOES. Rows affected: 1 when released.
QString liberaRomaneio();
// The company's parameter that asks for the reversed loading order (null: no row).
QString parametroEmpresa(const QString& coluna);   // parameter CODIGO_EMPRESA
// Reverses the loading order of the manifest's orders; parameter ROMANEIO.
QString inverteOrdem();

} // namespace korva::manifests::adiciona_pedido::sql
