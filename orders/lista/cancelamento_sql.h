#pragma once
#include <QString>
#include <QStringList>

// Statements of cancelling and moving an order.
namespace korva::orders::sql {

QStringList verificaBoletimOcorrencia();   // Q_VerificaBoletimOcorrencia: :SEQUENCIAL_PEDIDO
QStringList notaSaida();                   // Q_Nota_Saida: :SEQUENCIAL_PEDIDO
QStringList motivosCancelamento();         // Q_Motivo
QStringList pedidoCartao();                // Q_Pedido of the cancel dialog: :SEQUENCIAL_PEDIDO
QString cancelar();                        // :sequencial_pedido, :data, :sequencial_motivo
QStringList empresasDestino();             // Q_Empresa of the move dialog: :CODIGO_EMPRESA_ORIGEM
QString moverPedidoEmpresa();              // :SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO

} // namespace korva::orders::sql
