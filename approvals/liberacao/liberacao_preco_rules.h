#pragma once
// Rules of a price release without widgets: the discount measures, the users' discount bands
// (single and merged by kind), and the checks every save of a single release runs. Database
// reads come in as callables; a refusal is a LiberacaoRecusada carrying what to show.
#include "platform/db/value.h"
#include "platform/ui/dialogs.h"
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace korva::approvals {

// What a refused step shows: the message, its icon and the control that gets the focus
// (objectName; empty for none).
struct Recusa {
    QString texto;
    ui::MsgKind icone = ui::MsgKind::Warning;
    QString foco;
    bool operator==(const Recusa&) const = default;
};

class LiberacaoRecusada : public std::exception {
public:
    explicit LiberacaoRecusada(Recusa r) : recusa(std::move(r)) {}
    const char* what() const noexcept override { return "price release refused"; }
    Recusa recusa;
};

// Shows the refusal through the dialog service (warning or error box).
void mostraRecusa(const Recusa& r);

// Discount of a released price below the reference price, each rounded to 2 decimals (halves
// to even); zero when the released price is not below the reference.
struct MedidasDesconto {
    double percentual = 0;
    double valor = 0;
};
MedidasDesconto medidasDesconto(double referencia, double liberado);

// A discount band of the user: TIPO_FAIXA 'V' an amount of money, anything else a percentage.
struct FaixaLiberacao {
    double minimo = 0;
    double maximo = 0;
    QString tipo;
    bool valor() const { return tipo == QLatin1String("V"); }
};

enum class Aprovacao {
    Coberta,       // a band covers the discount
    ForaAlcada,    // accepted outside the bands through the user's permission
    Recusada,      // refused: `mensagem` tells why
};
struct ResultadoFaixa {
    Aprovacao aprovacao = Aprovacao::Coberta;
    QString mensagem;
};

// How the bands are walked: a single release stops at the first covering band; the
// spreadsheet reads them merged by kind and lets the last one decide.
enum class ModoFaixas { Individual, Mesclado };

// The band rule for a discount (reference > released). `permissao` reads the user's
// out-of-band permission and is called only when no band covers.
ResultadoFaixa avaliaFaixas(const std::vector<FaixaLiberacao>& faixas, double referencia, double liberado,
                            const std::function<bool()>& permissao, ModoFaixas modo = ModoFaixas::Individual);

// The texts of a refusal.
QString mensagemSemFaixa();
QString mensagemForaDaFaixa(const FaixaLiberacao& ultima, double liberado, double percentual);

// --- pre-save of a single release ---------------------------------------------------------

// A price table as the save sees it.
struct TabelaPreco {
    db::Value sequencial;
    QString tipoPreco;
    int variacaoUnidadeVendida = 0;
    db::Value descricao;
};

// The reference price of a product on a table (one row of the reference query).
struct PrecoReferencia {
    double preco = 0;
    double precoCusto = 0;
    db::Value vendaLiberada;
};

// What the save reads of the row.
struct LiberacaoEmGravacao {
    db::Value entidadeCliente, entidadeRepresentante;   // entity codes
    db::Value codigoCliente;
    db::Value sequencialProduto;
    db::Value precoAnterior, precoLiberado;
    db::Value numeroTabela, codigoEmpresa;
    db::Value sequencialTabela, sequencialCondicao;
    db::Value pesoMinimo;
    int variacaoUnidadeVendida = 0;                     // the row's flag, set by the table choice
    bool recalculaReferencia = false;                   // inserted, or product or table changed
};

// The database as the save reads it.
struct ServicosGravacao {
    std::function<bool(const db::Value& codigoEntidade)> entidadeAtiva;
    std::function<std::vector<FaixaLiberacao>()> faixas;
    std::function<bool()> permissao;
    // The table by number (and by company when `empresa` is not null).
    std::function<std::optional<TabelaPreco>(const db::Value& numero, const db::Value& empresa)> tabela;
    std::function<std::optional<PrecoReferencia>(const db::Value& tabela, const db::Value& produto,
                                                 const db::Value& condicao, double unidade)>
        referencia;
    std::function<bool(const db::Value& cliente, const db::Value& tabela, const db::Value& condicao)> condicaoPertence;
    bool tabelaDescentralizada = false;
};

// What the save writes back into the row.
struct ResultadoGravacao {
    int foraAlcada = 0;                         // LIBERADO_PRECO_FORA_ALCADA
    bool registraUsuario = false;               // "Usuário Liberação" := the database user
    std::optional<PrecoReferencia> referencia;  // new "Preço Anterior" and cost
    bool limpaCondicao = false;                 // a table of price type 'UN'
};

// The checks in order; throws LiberacaoRecusada at the first that fails.
ResultadoGravacao preGravacaoLiberacao(const LiberacaoEmGravacao& row, const ServicosGravacao& s);

} // namespace korva::approvals
