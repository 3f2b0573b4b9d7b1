#pragma once
// Rules of the return bulletin's actions on the order detail: whether the client's registry
// situation lets the bulletin's products in, which bulletin products become items and with what
// quantities, shipping form and billing, the value a new item adds to the order, and the
// refusal of a product without composition.
#include "platform/db/value.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// The client's registry situation (the order's SITUACAO_SINTEGRA) before the bulletin's products
// come in: 'B' refuses, 'N' asks the user, anything else goes on.
enum class RegistroBoletim { Segue, Bloqueado, Pergunta };
RegistroBoletim registroBoletim(const QString& situacaoSintegra);
QString mensagemClienteBloqueadoSefaz();
QString perguntaClienteNaoConsultado();

// One product of the bulletin as its items query gives it.
struct LinhaBoletim {
    QString tipoUnidadeMedida;          // the returned item's ('P' when it had none)
    QString codigoUnidadeMedidaBo;      // the returned unit ('KG' when none)
    double pesoBo = 0, quantidadeBo = 0;
    QString modoEmbarqueDevolvido;      // the returned item's MODO_EMBARQUE
    bool rastreabilidade = false;       // the company's RASTREABILIDADE_REFATURAMENTO is not 0
    db::Value valorUnitario, valorUnitarioTabela, unidadeMedidaFaturamento, valorUnitarioFaturamento,
        sequencialProdutoFaturamento, quantidadeFaturamento;   // of the returned item
};

// What the bulletin still has to invoice again of one product.
struct QuantidadeRefaturar {
    double quantidade = 0, peso = 0, pesoBruto = 0;
};
// A product with nothing left in quantity or in weight is skipped.
bool nadaARefaturar(const QuantidadeRefaturar& q);

// The columns of the re-invoiced item that come from the bulletin (the key, order, product and
// the product's flag are the caller's).
struct ItemRefaturado {
    double quantidade = 0, quantidadePesoBruto = 0;
    db::Value valorUnitario, valorUnitarioTabela;
    QString tipoUnidadeMedida, modoEmbarque;
    int travaQtdeItemRefaturado = 0;
    double quantidadeExpedido = 0, quantidadePeso = 0;   // the database rounds the first to whole units
    db::Value unidadeMedidaFaturamento, valorUnitarioFaturamento, sequencialProdutoFaturamento, quantidadeFaturamento;
};
// Weight items take the weight to re-invoice, others the quantity. With re-invoice traceability
// (and goods not shipped in bulk, 'B') the item waits to be loaded with its lots read ('L',
// locked, nothing dispatched); otherwise it leaves dispatched in bulk with what is re-invoiced.
ItemRefaturado itemRefaturado(const LinhaBoletim& linha, const QuantidadeRefaturar& q);

// The value a new item adds to the order: quantity × unit price to 2 decimals, halves to even.
double valorPendenteItem(double quantidade, double valorUnitario);

QString mensagemSemComposicao();

} // namespace korva::orders::detalhe
