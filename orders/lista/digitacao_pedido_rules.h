#pragma once
// Rules of the order list without widgets: the search's period, field condition and
// situation filter, the sales team and region handed to the manifest dialogs, the button
// states of the focused order, the change gates, the defaults of a new order and the
// delivery-date limit checked after each save.
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace korva::orders::rules {

// Search fields (ComboCampo items).
enum Campo { NumeroPedido = 0, Categoria, Romaneio, Cliente, CnpjCpf, EquipeVenda, RegiaoVenda };

// Period items (ComboPeriodo): the dates for t, the server's day.
struct Periodo {
    QDate data, dataFinal;
};
Periodo periodo(int item, const QDate& t, const QDate& personalizadoInicio, const QDate& personalizadoFim);

// With "Número Pedido" or "Romaneio" and a non-empty text the period and situation filters
// are off (disabled and ignored).
bool filtrosPeriodoAtivos(int campo, const QString& texto);

// The search condition placed at a marker line; its value is bound as :VALOR_BUSCA.
struct CondicaoBusca {
    QString marcador;
    QString condicao;
    db::Value valor;
};
// None for an empty text; throws a refusal for a number field whose text is not a number.
std::optional<CondicaoBusca> condicaoBusca(int campo, const QString& operador, const QString& texto);

// The status words of the checked situation boxes (order Incompletos, Pendentes, Expedidos,
// Em Expedição, Aprovados, Cancelados, Faturados, Reprovados); no condition for none or all.
extern const std::array<QString, 8> palavrasSituacao;
std::optional<QString> filtroSituacao(const std::array<bool, 8>& marcados);

// The list's sales team and region for the manifest dialogs and new orders ("0" for all).
QString eqpVenda(int campo, const QString& texto);
QString regVenda(int campo, const QString& texto);
// The region a new order takes: RegVenda as an integer, 0 when it is not a number.
qint64 regiaoNovoPedido(const QString& regVenda);

// The panel with a search button that a search field offers.
enum class PainelPesquisa { Nenhum, Cliente, EquipeVenda, RegiaoVenda };
PainelPesquisa painelPesquisa(int campo);
// Clients are named by the company's kind of name: "R" legal name, else trade name.
bool clientePorRazaoSocial(const QString& tipoNomeCliente);

// Button states for the focused order.
struct PedidoFocado {
    bool vazio = true;
    db::Value sequencialRomaneio, romExpedido, idContrato;
    QString situacao, situacaoPedido, condicaoPedido;
};
bool pedidoCancelado(const PedidoFocado& p);
struct EstadoBotoes {
    bool gerarRomaneio = false, cancela = false, altera = false;
};
EstadoBotoes estadoBotoes(const PedidoFocado& p, bool podeCancelar);

// Whether a change may open, and which warning refuses it.
enum class Altera { Abre, NegadoExpedido, NegadoAprovado };
struct PedidoAlteracao {
    QString condicaoPedido, catgNecessitaAprovacao, situacao, situacaoPed;
    int modoEmbarque = 0;
};
Altera decideAltera(const PedidoAlteracao& p, bool alterarPedidos, bool alteraPedidoAprovado);
QString mensagemAltera(Altera a);

// Numbering and dates of a new order.
QString sequenciaPedido(const db::Value& sqPedidoDaEmpresa);
QDate dataEmissaoNovoPedido(const QDate& hoje, const QDate& dataDaLista);

// Delivery-date limit: refusal text, or nothing when the date is within the limit.
// proximoDiaUtil(d) is the finance function's next working day from d.
QDate dataLimiteEntrega(const QDate& emissao, int dias, bool diasUteis,
                        const std::function<QDate(const QDate&)>& proximoDiaUtil);
std::optional<QString> validaDataEntrega(const QDate& emissao, const QDate& entrega, int dias, const QString& tipoDias,
                                         const std::function<QDate(const QDate&)>& proximoDiaUtil);

// The change summary prepared by "&Altera".
struct ResumoAlteracao {
    QString numero, usuario, data, cliente, nomeCliente, agente, nomeAgente, valor, codCondicao, descCondicao, peso,
        qtdeItens, categoria;
};
QString logAlteracao(const ResumoAlteracao& r);

} // namespace korva::orders::rules
