#pragma once
// Rules of the order detail without widgets: the showing decisions of its opening, the
// customer purchase-order check, the negotiated-quantity panel and the item buttons.
#include "platform/db/value.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// Width of each observation box: the bottom panel shared by the two fixed boxes and the two
// optional ones that are shown.
int larguraObservacao(int larguraPainel, int exibirObsCorpo, int exibirObsFaturamento);

// The customer purchase-order check: applies when the client requires the number and the
// order has items; the refusal text, or nothing when it passes.
std::optional<QString> validaPedidoCliente(int exigeInfPedidoCompraXml, bool temItens, const QString& pedidoCliente);
QString mensagemPedidoCliente();

// The negotiated-quantity panel and the close button's caption.
struct QuantidadeNegociada {
    bool painelVisivel = false;
    bool quantidadePrevistaOk = true;
    bool calcularHabilitado = false;
    bool quantidadeEditavel = false;
    QString legendaFechar;
};
QuantidadeNegociada quantidadeNegociada(const db::Value& sequencialPedidoOrigem, bool exibirQtdeNegociadaMix,
                                        double quantidadePrevista, int fechado, bool temItens);

// Item buttons (step 26 of the opening): nothing changes for installations invoicing by
// method "METODO_C".
struct BotoesItens {
    bool muda = false;     // false: the buttons are left as they are
    bool aberto = false;   // add and change enabled (delete by the current item)
};
struct SituacaoItens {
    QString calculoFaturamento, formaFaturamento, origem, situacaoPed, condicaoPedido;
    db::Value numeroLacre;
    int modoEmbarque = 0, pedidoRefaturado = 0;
};
BotoesItens botoesItens(const SituacaoItens& s);

// Showing decisions of the opening that depend on settings and the order's row alone.
struct ContextoExibicao {
    int multiTabelaAppPedido = 0;          // configuration MULTI_TABELA_APP_PEDIDO
    int distribuicaoRede = 0;              // the order's DISTRIBUICAO_REDE
    int ativarControleAnaliCredito = 0;    // the current company's ATIVAR_CONTROLE_ANALI_CREDITO
    int solicitarCredito = 0;              // the user's SOLICITAR_CREDITO
    int buscaEspecieCobrancaVenda = 0;     // list parameter busca_especie_cobranca_venda
};
struct Exibicao {
    bool colunasTabelaPreco = false;       // "Código" and "Tabela de Preço" in the items grid
    bool ajustaColunas = true;             // the grid fits its columns to its width
    bool distribuicaoRede = false;         // the "Distribuição Rede" box and its tab
    bool creditoVisivel = false;           // "Solicitar &Crédito"
    bool creditoPermitido = false;
    QString creditoDica;
    bool especieCobrancaHabilitada = true; // the charge-kind field and its button
};
Exibicao exibicao(const ContextoExibicao& c);

// The text of the transfer-order lock.
QString mensagemOrdemTransferencia();

} // namespace korva::orders::detalhe
