#pragma once
// The order's parties on the detail without widgets: the representative and sales team
// exits, the client's link to the representative, the readiness of a new order's header
// and where its first missing field sends the focus, and the sales-team default of a
// representative user. A refused exit throws PedidoRecusado.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <vector>

namespace korva::orders::detalhe {

struct AjustesPartes {
    QString filtroDigitacao;          // "R" by sales region, "E" by sales team
    int visualizarPedidos = 0;        // the user sees every sales region
    bool sair = false;                // the form is closing
    bool representanteDigitando = false;   // the database user is a representative
};

// The representative field (DBEdit1) left with `texto`: the region or team checks, the
// representative's code, name and sales form, the team default; `agenteOk` as the Part's
// Agente_OK (false for an empty or 0 field). Refuses an inactive agent after filling.
struct SaidaRepresentante {
    bool agenteOk = false;
    bool equipePreenchida = false;    // the team code was filled: the team exit runs next
};
SaidaRepresentante saidaRepresentante(db::Query& row, const AjustesPartes& a, bool alterado, const QString& texto);

// The sales team field: the user's team with that code fills id and description, none empties them.
void saidaEquipeVenda(db::Query& row, bool alterado);

// The client's link to the order's representative checked by the client field's exit: a
// current link (any region outside region mode); in region mode with a region set and the
// client unchanged since the field got focus, a client of that region; otherwise one of the
// representative's regions.
void verificaClienteDoRepresentante(db::Query& row, const AjustesPartes& a, bool clienteInalterado);

// Readiness of a new order's header (the first-item rule and its focus table).
struct Prontidao {
    bool agente = false, cliente = false, secao = false, categoria = false, tabelaPreco = false, condicaoPagamento = false,
         especiePagamento = false, notaDevolucao = true, dataEntrega = true, quantidadePrevista = true;
};
bool cabecalhoCompleto(const Prontidao& p);   // the section takes no part
// The control that gets the focus for the first flag found false (in the client exit's
// order); empty when every flag is set.
QString focoDaProntidao(const Prontidao& p);

// Heights of the header's two stacked panels: the category block (category and terms, return
// note, delivery date) takes the heights of its visible parts, at least 170 while the registry
// box shows; the block under the edits takes the heights of its visible panels.
struct Painel {
    bool visivel = false;
    int altura = 0;
};
struct AlturasPaineis {
    int categoriaTabelaCondicao = 0;
    int abaixoEdits = 0;
};
// `categoria`: the category and terms, return-note and delivery-date panels; `abaixo`: the
// panels of the block under the edits other than the category block.
AlturasPaineis alturasPaineis(const std::vector<Painel>& categoria, bool consultaSefazVisivel, bool categoriaVisivel,
                              const std::vector<Painel>& abaixo);

} // namespace korva::orders::detalhe
