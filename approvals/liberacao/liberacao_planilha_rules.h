#pragma once
// Rules of the release spreadsheet without widgets: the checks of a grid row's save and the
// gates of its writes (a company chosen, the release list's rights).
#include "approvals/liberacao/liberacao_preco_rules.h"
#include "core/framework/screen_rights.h"

namespace korva::approvals {

struct LinhaPlanilha {
    db::Value codigoProduto;
    double precoAnterior = 0;
    double precoLiberado = 0;
};

struct ServicosPlanilha {
    bool condicaoInformada = false;                 // a condition is held
    std::function<bool()> condicaoPertence;         // for the held client, table and condition
    std::function<std::vector<FaixaLiberacao>()> faixasMescladas;
    std::function<bool()> permissao;
};

enum class DestinoLinha { Descarta, Grava };
struct ResultadoPlanilha {
    DestinoLinha destino = DestinoLinha::Grava;
    bool zeraComissao = false;       // released price 0: commission and its switch := 0
    int foraAlcada = 0;
};

// The checks of a grid row's save, in order; throws LiberacaoRecusada.
ResultadoPlanilha preGravacaoPlanilha(const LinhaPlanilha& linha, const ServicosPlanilha& s);

// Writes of the spreadsheet go to one company and need the release list's rights.
enum class EscritaPlanilha { Grava, Exclui };
void confereEscritaPlanilha(EscritaPlanilha escrita, qint64 empresa, const framework::ScreenRights& direitos);

} // namespace korva::approvals
