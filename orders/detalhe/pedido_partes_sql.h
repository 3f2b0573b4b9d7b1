#pragma once
// Statements of the order's parties on the detail: the representative and its regions and
// sales teams, the client and its links, regions and registers of defaults, the category
// and its links. Entity codes are the entities' keys (ID_ENTIDADE).
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/value.h"
#include <QString>
#include <optional>
#include <vector>

namespace korva::orders::detalhe::sql {

// The representative of an entity with its name and default sales form.
struct Representante {
    db::Value codigo, fantasia, vendaPadrao, tipoAgente, entidade;
};
std::optional<Representante> representanteDaEntidade(const db::Value& entidade);
// The database user's own representative (nothing when the user is none).
std::optional<Representante> representanteDoUsuario();
// The entity exists / is active (EntidadeAtiva).
bool entidadeExiste(const db::Value& entidade);

// Region mode: the representative is linked to the region (or, without one, to any region)
// having users, of the database user when `doUsuario`.
bool representanteDaRegiao(const db::Value& entidade, const db::Value& regiao, bool doUsuario);
// Team mode: the representative belongs to a team of the user (to that team when given).
bool representanteDaEquipeDoUsuario(const db::Value& entidade, const QString& codigoEquipe);
// The code of the only team the representative (any when 0) shares with the user; empty otherwise.
QString equipeVendaRepresentante(const db::Value& codigoRepresentante);

// Searches of the representative, the team and the client.
Pesquisa pesquisaRepresentantesEquipe(const QString& codigoEquipe);
Pesquisa pesquisaRepresentantesRegiao(const db::Value& regiao, bool doUsuario, const db::Value& entidadeCliente);
Pesquisa pesquisaEquipes();
// modo 1: all clients (of the representative's current links when given); 2: all clients;
// 3: the representative's clients of the region; 4: of the representative's regions.
Pesquisa pesquisaClientes(int modo, const db::Value& codigoRepresentante, const db::Value& regiao);
// The sales regions of a representative (they fill key 2 for the client search of mode 4).
Pesquisa regioesDoRepresentante(const db::Value& codigoRepresentante);

// The client's current link to the representative (through the client's entity); `regiao`
// set: the client of that region; `regioesDoRepresentante`: of one of the representative's.
bool clienteDoRepresentanteAtual(const db::Value& entidadeCliente, const db::Value& codigoRepresentante,
                                 const db::Value& regiao, bool regioesDoRepresentante);
// The representatives of the client in the region (entity codes), and how many.
std::vector<db::Value> representantesDoCliente(const db::Value& entidadeCliente, const db::Value& regiao);
db::Value nomeRegiao(const db::Value& regiao);

// Category candidates of the order by the company's filter mode (0 to 3): the first row and
// how many distinct categories there are.
struct CategoriaPadrao {
    db::Value codigo, descricao, padrao;
    int candidatas = 0;
};
std::optional<CategoriaPadrao> categoriaPadrao(int filtro, const db::Value& codigoRepresentante,
                                               const db::Value& codigoCliente);
// The active category linked by the filter mode; FATURAMENTO_PRODUTO_FALTA of the first row.
std::optional<int> categoriaVinculada(int filtro, const db::Value& categoria, const db::Value& codigoRepresentante,
                                      const db::Value& codigoCliente);
Pesquisa pesquisaCategorias(int filtro, const db::Value& codigoRepresentante, const db::Value& codigoCliente,
                            const db::Value& empresa);
// The category's columns the detail adapts to (null when it does not exist).
struct Categoria {
    db::Value ativa, descricao, subOperacao, gerarNotaRemessa, utilizaNumeracaoReservada, consultaSitClienteSefaz;
};
std::optional<Categoria> categoria(const db::Value& categoria);
// The detail's Q_Categoria: what the credit check, the items and the tabs read of the order's
// category (SEQUENCIAL_CATEGORIA_PEDIDO).
QStringList categoriaPedido();
// The remittance client was once recorded as inactive at the tax registry.
bool remessaNegativada(const db::Value& codigoClienteRemessa);

// Price table defaults of the client (default first) or the representative's only table.
struct TabelaPadrao {
    db::Value numero, descricao, tipoQtdeNegociada, variacaoUnidadeVendida, sequencial;
    int quantas = 0;
};
std::optional<TabelaPadrao> tabelaPadraoCliente(const db::Value& codigoCliente, const db::Value& empresa);
std::optional<TabelaPadrao> tabelaPadraoRepresentante(const db::Value& codigoRepresentante, const db::Value& empresa);
// Condition defaults for the client's credit situation and the table (PRINCIPAL only when asked).
struct CondicaoPadrao {
    db::Value codigo, descricao, sequencial;
    int quantas = 0;
};
std::optional<CondicaoPadrao> condicaoPadrao(const db::Value& codigoCliente, const db::Value& numeroTabela, bool principal);
// The client's charge kinds: ids (of the client's links) and, allowed with the condition, the
// rows with the count and the sum of the default flags.
std::vector<db::Value> especiesCliente(const db::Value& codigoCliente);
std::vector<db::Value> especiesRepresentante(const db::Value& codigoRepresentante);
struct EspeciePadrao {
    db::Value id, descricao, tipo, validaMinimoParcelas, valorMinimoParcela;
    int quantas = 0, padroes = 0;
};
std::optional<EspeciePadrao> especiesPermitidasCliente(const db::Value& codigoCliente, const db::Value& condicao);
std::optional<EspeciePadrao> especieUnicaRepresentante(const db::Value& codigoRepresentante);

} // namespace korva::orders::detalhe::sql
