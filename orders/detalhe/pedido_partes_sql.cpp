/*
 * Finds and checks the parties and defaults of an order's header, from representative, team,
 * region and client to category, price table, payment condition and charge type. Functions that
 * return a Pesquisa only build a list's text and parameters; those that return an optional, a bool
 * or a vector query at once. The default lookups sort the preferred candidate first, read that row
 * and add a count, so the caller can tell a sole choice from one among many. Shared SQL pieces are
 * joined into several queries and rely on fixed aliases such as C, CR, T and X. KORVA.USUARIO()
 * ties the team checks, and on request the region checks, to the current user.
 */
#include "orders/detalhe/pedido_partes_sql.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

namespace {

db::Value f(const db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }

// The representative's entity as the header shows it.
const char* kRepresentante = "SELECT /*PRG#270*/ R.CODIGO_REPRESENTANTE, E.FANTASIA, R.VENDA_PADRAO, R.TIPO_AGENTE, E.ID_ENTIDADE\n"
                             "  FROM KORVA_FIN.REPRESENTANTE R JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n";

// The text passed in must select the five columns read here, which is why the callers start from
// kRepresentante. No row gives nullopt.
std::optional<Representante> leRepresentante(const Pesquisa& p)
{
    auto q = abre(p);
    if (q->isEmpty())
        return std::nullopt;
    return Representante{f(*q, "CODIGO_REPRESENTANTE"), f(*q, "FANTASIA"), f(*q, "VENDA_PADRAO"), f(*q, "TIPO_AGENTE"),
                         f(*q, "ID_ENTIDADE")};
}

// Links of a client (C) to the representative :CODIGO_REPRESENTANTE that are current.
const char* kLigacaoAtual = "JOIN KORVA_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
                            "      AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n";

// The linked categories of the filter mode: each row tagged 'R' (representative) or 'C' (client).
QString categoriasVinculadas(int filtro)
{
    // Both halves must list the same columns in the same order, since UNION matches them by
    // position, and the queries around them read them through the alias X. "default" is quoted
    // because it is a reserved word in SQL.
    const QString rep = QStringLiteral("SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO, CP.DESCRICAO, L.\"default\" PADRAO, CP.CATEGORIA_DEFAULT,\n"
                                       "       CP.ATIVA, CP.PERMISSAO_EMPRESA, CP.FATURAMENTO_PRODUTO_FALTA, 'R' TIPO\n"
                                       "  FROM KORVA_VEN.CATEGORIA_PEDIDO CP JOIN KORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE L\n"
                                       "    ON L.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO\n"
                                       " WHERE L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    const QString cli = QStringLiteral("SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO, CP.DESCRICAO, L.\"default\" PADRAO, CP.CATEGORIA_DEFAULT,\n"
                                       "       CP.ATIVA, CP.PERMISSAO_EMPRESA, CP.FATURAMENTO_PRODUTO_FALTA, 'C' TIPO\n"
                                       "  FROM KORVA_VEN.CATEGORIA_PEDIDO CP JOIN KORVA_VEN.CATEGORIA_PEDIDO_CLIENTE L\n"
                                       "    ON L.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO\n"
                                       " WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    // 0 takes the representative's links, 1 the client's, 2 and 3 both; 2 and 3 differ only in the
    // order that ordemCategorias gives. UNION drops repeats within one half, but a category linked
    // on both sides stays as two rows, as TIPO differs. Any other filter throws before a query is
    // opened.
    switch (filtro) {
    case 0: return rep;
    case 1: return cli;
    case 2:
    case 3: return rep + QStringLiteral("\nUNION\n") + cli;
    default: throw std::invalid_argument("FILTRO_CATEGORIA_PEDIDO fora de 0 a 3");
    }
}

QString ordemCategorias(int filtro)
{
    // 'R' sorts after 'C', so TIPO DESC puts the representative's links first for filter 2, and
    // TIPO puts the client's first for filter 3. This outranks the default flag: under filter 2 a
    // representative's category with PADRAO 0 comes before a client's with PADRAO 1.
    const QString tipo = filtro == 2 ? QStringLiteral("X.TIPO DESC, ") : filtro == 3 ? QStringLiteral("X.TIPO, ") : QString();
    // Null flags count as 0, and the key comes last to settle ties between equal flags.
    return QStringLiteral(" ORDER BY %1COALESCE(X.PADRAO, 0) DESC, COALESCE(X.CATEGORIA_DEFAULT, 0) DESC, X.SEQUENCIAL_CATEGORIA_PEDIDO")
        .arg(tipo);
}

} // namespace

std::optional<Representante> representanteDaEntidade(const db::Value& entidade)
{
    return leRepresentante({QLatin1String(kRepresentante) + QStringLiteral(" WHERE E.ID_ENTIDADE = :ENTIDADE LIMIT 1"),
                            {{"ENTIDADE", entidade}}});
}

// Goes from the current user to the employee with that USERNAME and from there, by the shared
// entity, to a representative. A user who is no employee, or whose entity is no representative,
// gives nullopt.
std::optional<Representante> representanteDoUsuario()
{
    return leRepresentante({QLatin1String(kRepresentante) +
                                QStringLiteral("  JOIN KORVA_RH.FUNCIONARIO F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"
                                               " WHERE F.USERNAME = KORVA.USUARIO() LIMIT 1"),
                            {}});
}

// Looks only at the entity table, so an entity that exists without being a representative gives
// true; representanteDaEntidade answers that other question.
bool entidadeExiste(const db::Value& entidade)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = :ENTIDADE"),
                      {{"ENTIDADE", entidade}}});
}

// A region passes only if it has a REGIAO_USUARIO row: any user's when doUsuario is false, the
// current user's when it is true. A null or 0 region drops the region filter, so one fitting
// region is enough. For a representative with regions 3 and 7 and a user allowed on 7 alone,
// doUsuario with a null region gives true and with region 3 gives false.
bool representanteDaRegiao(const db::Value& entidade, const db::Value& regiao, bool doUsuario)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.REPRESENTANTE R\n"
                                     "  JOIN KORVA_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                                     "  JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
                                     " WHERE R.ID_ENTIDADE = :ENTIDADE\n"
                                     "   AND (COALESCE(CAST(:REGIAO AS NUMERIC), 0) = 0 OR RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO)\n"
                                     "   AND EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU\n"
                                     "                WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
                                     "                  AND (:DO_USUARIO = 0 OR RU.USUARIO = KORVA.USUARIO()))\n"
                                     " LIMIT 1"),
                      {{"ENTIDADE", entidade}, {"REGIAO", regiao}, {"DO_USUARIO", db::Value(doUsuario ? 1 : 0)}}});
}

// The team must have the representative as a member and the current user among its users. A blank
// code is bound as null, and null or '0' means any such team.
bool representanteDaEquipeDoUsuario(const db::Value& entidade, const QString& codigoEquipe)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.REPRESENTANTE R\n"
                                     "  JOIN KORVA_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                                     "  JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA\n"
                                     "  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
                                     "                                        AND EVU.USERNAME = KORVA.USUARIO()\n"
                                     " WHERE R.ID_ENTIDADE = :ENTIDADE\n"
                                     "   AND (COALESCE(:CODIGO_EQUIPE, '0') = '0' OR EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE)\n"
                                     " LIMIT 1"),
                      {{"ENTIDADE", entidade}, {"CODIGO_EQUIPE", codigoEquipe.trimmed().isEmpty() ? db::Value() : db::Value(codigoEquipe.trimmed())}}});
}

// Gives a team only when the choice is clear. The inner DISTINCT counts a team once however many
// members it has, and COUNT over the outer rows puts the number of teams in EQUIPES. One team
// returns its code; two give EQUIPES 2 and an empty string, as does none. A null or 0
// representative considers the user's teams whoever their members are.
QString equipeVendaRepresentante(const db::Value& codigoRepresentante)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ X.CODIGO_EQUIPE_VENDA, COUNT(*) OVER () EQUIPES\n"
                                  "  FROM (SELECT DISTINCT EV.ID_EQUIPE_VENDA, EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO\n"
                                  "          FROM KORVA_VEN.EQUIPE_VENDA EV\n"
                                  "          JOIN KORVA_VEN.EQUIPE_VENDA_MEMBRO M ON M.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
                                  "          JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
                                  "         WHERE EVU.USERNAME = KORVA.USUARIO()\n"
                                  "           AND (COALESCE(CAST(:REPRESENTANTE AS NUMERIC), 0) = 0\n"
                                  "                OR M.CODIGO_REPRESENTANTE = :REPRESENTANTE)) X\n"
                                  " ORDER BY X.CODIGO_EQUIPE_VENDA"),
                   {{"REPRESENTANTE", codigoRepresentante}}});
    if (q->isEmpty() || f(*q, "EQUIPES").toInt() != 1)
        return {};
    return f(*q, "CODIGO_EQUIPE_VENDA").toString();
}

// Uses the same joins as representanteDaEquipeDoUsuario, so what is offered here passes that check
// for the same team code. DISTINCT is needed because a representative in two of the user's teams
// would show twice.
Pesquisa pesquisaRepresentantesEquipe(const QString& codigoEquipe)
{
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT E.ID_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome Fantasia\",\n"
                           "       R.RAZAO_SOCIAL \"Razão Social\"\n"
                           "  FROM KORVA_FIN.REPRESENTANTE R JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
                           "  JOIN KORVA_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                           "  JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA\n"
                           "  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
                           "                                        AND EVU.USERNAME = KORVA.USUARIO()\n"
                           " WHERE COALESCE(:CODIGO_EQUIPE, '0') = '0' OR EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE"),
            {{"CODIGO_EQUIPE", codigoEquipe.trimmed().isEmpty() ? db::Value() : db::Value(codigoEquipe.trimmed())}}};
}

// Three filters can each be switched off: by a null or 0 region, by doUsuario false and by a null
// entidadeCliente. The client filter keeps only representatives with a current link to that
// client. Joining REGIAO_USUARIO repeats a representative for each region and user, which DISTINCT
// folds.
Pesquisa pesquisaRepresentantesRegiao(const db::Value& regiao, bool doUsuario, const db::Value& entidadeCliente)
{
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT E.ID_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
                           "  FROM KORVA_FIN.REPRESENTANTE R JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
                           "  JOIN KORVA_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                           "  JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
                           "  JOIN KORVA_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
                           " WHERE (COALESCE(CAST(:REGIAO AS NUMERIC), 0) = 0 OR RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO)\n"
                           "   AND (:DO_USUARIO = 0 OR RU.USUARIO = KORVA.USUARIO())\n"
                           "   AND (CAST(:ENTIDADE_CLIENTE AS NUMERIC) IS NULL OR EXISTS (\n"
                           "        SELECT 1 FROM KORVA_FIN.CLIENTE C JOIN KORVA_FIN.CLIENTE_REPRESENTANTE CR\n"
                           "            ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
                           "         WHERE C.ID_ENTIDADE = :ENTIDADE_CLIENTE AND CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE))"),
            {{"REGIAO", regiao}, {"DO_USUARIO", db::Value(doUsuario ? 1 : 0)}, {"ENTIDADE_CLIENTE", entidadeCliente}}};
}

Pesquisa regioesDoRepresentante(const db::Value& codigoRepresentante)
{
    return {QStringLiteral("SELECT /*PRG#270*/ RR.SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN.REGIAO_REPRESENTANTE RR "
                           "WHERE RR.CODIGO_REPRESENTANTE = :CODIGO"),
            {{"CODIGO", codigoRepresentante}}};
}

Pesquisa pesquisaEquipes()
{
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\"\n"
                           "  FROM KORVA_VEN.EQUIPE_VENDA EV JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU\n"
                           "    ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EVU.USERNAME = KORVA.USUARIO()\n"
                           " ORDER BY 2"),
            {}};
}

// The joins need a link row in every mode, so a client with none does not appear; where the
// representative is filtered, the link must also be current. In modes 3 and 4 a null
// representative gives an empty list, since an equality with null is not true.
Pesquisa pesquisaClientes(int modo, const db::Value& codigoRepresentante, const db::Value& regiao)
{
    // 1 with a representative, 3 and 4: the representative's current links; 1 without and 2: all
    const bool doRepresentante = (modo == 1 && !codigoRepresentante.isNull()) || modo == 3 || modo == 4;
    QString filtro;
    if (doRepresentante)
        filtro += QStringLiteral("   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                                 "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n");
    if (modo == 3)
        filtro += QStringLiteral("   AND C.SEQUENCIAL_REGIAO_VENDA = :REGIAO\n");
    // The regions are read from KORVA.CLAUSULA_IN under key 2, so those rows must be there before
    // the list opens; without them no client comes back.
    if (modo == 4)
        filtro += QStringLiteral("   AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 2)\n");
    // Parameters are added under the same conditions as the text that names them; a new filter
    // needs both.
    db::Params p;
    if (doRepresentante)
        p.add(QStringLiteral("CODIGO_REPRESENTANTE"), codigoRepresentante);
    if (modo == 3)
        p.add(QStringLiteral("REGIAO"), regiao);
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT E.ID_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
                           "       E.CGC \"CNPJ\"\n"
                           "  FROM KORVA_FIN.CLIENTE C\n"
                           "  JOIN KORVA_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
                           "  JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                           " WHERE 1 = 1\n%1"
                           " ORDER BY 2")
                .arg(filtro),
            p};
}

// Two region tests work independently: a non-null regiao must equal the client's region, and
// regioesDoRepresentante asks that the client's region be one of the representative's. With null
// and false only the current link counts. Unlike in representanteDaRegiao, a region of 0 is not
// read as none here, so null has to be passed for that.
bool clienteDoRepresentanteAtual(const db::Value& entidadeCliente, const db::Value& codigoRepresentante,
                                 const db::Value& regiao, bool regioesDoRepresentante)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.CLIENTE C\n%1"
                                     " WHERE C.ID_ENTIDADE = :ENTIDADE AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                                     "   AND (CAST(:REGIAO AS NUMERIC) IS NULL OR C.SEQUENCIAL_REGIAO_VENDA = :REGIAO)\n"
                                     "   AND (:DAS_REGIOES = 0 OR C.SEQUENCIAL_REGIAO_VENDA IN (\n"
                                     "        SELECT RR.SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN.REGIAO_REPRESENTANTE RR\n"
                                     "         WHERE RR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE))\n"
                                     " LIMIT 1")
                          .arg(QLatin1String(kLigacaoAtual)),
                      {{"ENTIDADE", entidadeCliente}, {"CODIGO_REPRESENTANTE", codigoRepresentante}, {"REGIAO", regiao},
                       {"DAS_REGIOES", db::Value(regioesDoRepresentante ? 1 : 0)}}});
}

// Needs a region: a null one matches nothing and gives an empty vector. The EXISTS asks only that
// the region has some user, not that it is the current one. DISTINCT gives each entity once, so
// the size tells whether the client has a single representative there.
std::vector<db::Value> representantesDoCliente(const db::Value& entidadeCliente, const db::Value& regiao)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ DISTINCT R.ID_ENTIDADE ENTIDADE_REPRESENTANTE\n"
                                  "  FROM KORVA_FIN.CLIENTE C\n%1"
                                  "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
                                  "  JOIN KORVA_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                                  "                                      AND RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO\n"
                                  " WHERE C.ID_ENTIDADE = :ENTIDADE\n"
                                  "   AND EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = :REGIAO)")
                       .arg(QString::fromLatin1(kLigacaoAtual)),
                   {{"ENTIDADE", entidadeCliente}, {"REGIAO", regiao}}});
    std::vector<db::Value> r;
    for (q->first(); !q->eof(); q->next())
        r.push_back(q->field(0).value());
    return r;
}

db::Value nomeRegiao(const db::Value& regiao)
{
    return primeiroValor({QStringLiteral("SELECT /*PRG#270*/ RV.NOME FROM KORVA_FIN.REGIAO_VENDA RV "
                                         "WHERE RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO"),
                          {{"REGIAO", regiao}}});
}

// Reads the first row of the ordered links and counts the different categories in CANDIDATAS. A
// category linked on both sides makes two rows in X but counts once, so a count of 1 means there
// is no other choice.
std::optional<CategoriaPadrao> categoriaPadrao(int filtro, const db::Value& codigoRepresentante, const db::Value& codigoCliente)
{
    // The two-argument arg replaces every %1 and %2 in one pass, so the same links feed both the
    // rows and the count, and the inserted SQL is not searched for markers again.
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ X.SEQUENCIAL_CATEGORIA_PEDIDO, X.DESCRICAO, X.PADRAO,\n"
                                  "       (SELECT COUNT(DISTINCT Y.SEQUENCIAL_CATEGORIA_PEDIDO) FROM (%1) Y) CANDIDATAS\n"
                                  "  FROM (%1) X\n%2")
                       .arg(categoriasVinculadas(filtro), ordemCategorias(filtro)),
                   {{"CODIGO_REPRESENTANTE", codigoRepresentante}, {"CODIGO_CLIENTE", codigoCliente}}});
    if (q->isEmpty())
        return std::nullopt;
    return CategoriaPadrao{f(*q, "SEQUENCIAL_CATEGORIA_PEDIDO"), f(*q, "DESCRICAO"), f(*q, "PADRAO"), f(*q, "CANDIDATAS").toInt()};
}

// nullopt says the category is not linked or not active; a value, 0 included, says it is and
// carries FATURAMENTO_PRODUTO_FALTA, so test the optional before its number. Where both sides link
// the category, the two rows carry the same flag, as it comes from the category itself.
std::optional<int> categoriaVinculada(int filtro, const db::Value& categoria, const db::Value& codigoRepresentante,
                                      const db::Value& codigoCliente)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ COALESCE(X.FATURAMENTO_PRODUTO_FALTA, 0) FATURAMENTO_PRODUTO_FALTA\n"
                                  "  FROM (%1) X\n"
                                  " WHERE X.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND X.ATIVA = 1\n%2")
                       .arg(categoriasVinculadas(filtro), ordemCategorias(filtro)),
                   {{"CODIGO_REPRESENTANTE", codigoRepresentante}, {"CODIGO_CLIENTE", codigoCliente}, {"CATEGORIA", categoria}}});
    if (q->isEmpty())
        return std::nullopt;
    return q->field(0).asInteger();
}

// Lists the active categories the company may use: PERMISSAO_EMPRESA null or 0 opens a category to
// all companies, any other value asks for a CATEGORIA_PEDIDO_EMPRESA row of this one.
Pesquisa pesquisaCategorias(int filtro, const db::Value& codigoRepresentante, const db::Value& codigoCliente,
                            const db::Value& empresa)
{
    // The main flag and the side are shown only when both sides are listed; there a category
    // linked on both takes two lines, told apart by Tipo.
    const QString colunas = filtro >= 2 ? QStringLiteral("X.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", X.DESCRICAO \"Descrição\", "
                                                         "X.PADRAO \"Padrão\", X.CATEGORIA_DEFAULT \"Principal\", X.TIPO \"Tipo\"")
                                        : QStringLiteral("X.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", X.DESCRICAO \"Descrição\", "
                                                         "X.PADRAO \"Padrão\"");
    return {QStringLiteral("SELECT /*PRG#270*/ %1\n"
                           "  FROM (%2) X\n"
                           " WHERE X.ATIVA = 1\n"
                           "   AND (COALESCE(X.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO_EMPRESA CE\n"
                           "        WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = X.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :EMPRESA))\n%3")
                .arg(colunas, categoriasVinculadas(filtro), ordemCategorias(filtro)),
            {{"CODIGO_REPRESENTANTE", codigoRepresentante}, {"CODIGO_CLIENTE", codigoCliente}, {"EMPRESA", empresa}}};
}

// Reads inactive categories too and returns ATIVA with the rest, leaving the decision to the
// caller; nullopt only means that no category has this key.
std::optional<Categoria> categoria(const db::Value& c)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ CP.ATIVA, CP.DESCRICAO, CP.SUB_OPERACAO, CP.GERAR_NOTA_REMESSA,\n"
                                  "       CP.UTILIZA_NUMERACAO_NF_RESERVADA, CP.CONSULTA_SIT_CLIENTE_SEFAZ\n"
                                  "  FROM KORVA_VEN.CATEGORIA_PEDIDO CP WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"),
                   {{"CATEGORIA", c}}});
    if (q->isEmpty())
        return std::nullopt;
    return Categoria{f(*q, "ATIVA"), f(*q, "DESCRICAO"), f(*q, "SUB_OPERACAO"), f(*q, "GERAR_NOTA_REMESSA"),
                     f(*q, "UTILIZA_NUMERACAO_NF_RESERVADA"), f(*q, "CONSULTA_SIT_CLIENTE_SEFAZ")};
}

// Gives the text alone: whoever opens it must set SEQUENCIAL_CATEGORIA_PEDIDO, and a renamed
// column or parameter has to be changed there as well.
QStringList categoriaPedido()
{
    return {QStringLiteral("SELECT /*PRG#270*/ CP.BLOQUEIO_POR_LIMITE, CP.NECESSITA_APROVACAO, CP.SUB_OPERACAO, CP.GERAR_NOTA_REMESSA,"),
            QStringLiteral("       CP.INFORMAR_QTDE_AUX_MOV_ESTOQUE, CP.UTILIZA_COTA_ESTOQUE"),
            QStringLiteral("  FROM KORVA_VEN.CATEGORIA_PEDIDO CP"),
            QStringLiteral(" WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO")};
}

// One row with TIPO_MOTIVO 7 is enough, whatever its age, since nothing else in the history is
// tested.
bool remessaNegativada(const db::Value& codigoClienteRemessa)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H\n"
                                     " WHERE H.CODIGO_CLIENTE = :CLIENTE AND H.TIPO_MOTIVO = 7 LIMIT 1"),
                      {{"CLIENTE", codigoClienteRemessa}}});
}

namespace {
// Reads the first row only, so the ORDER BY of the text passed in decides which table is the
// default; QUANTAS carries the number of all rows found.
std::optional<TabelaPadrao> leTabelaPadrao(const Pesquisa& p)
{
    auto q = abre(p);
    if (q->isEmpty())
        return std::nullopt;
    return TabelaPadrao{f(*q, "NUMERO_TABELA"), f(*q, "DESCRICAO"), f(*q, "TIPO_QTDE_NEGOCIADA"),
                        f(*q, "VARIACAO_UNIDADE_VENDIDA"), f(*q, "SEQUENCIAL_TABELA_PRECO"), f(*q, "QUANTAS").toInt()};
}
// COUNT(*) OVER () puts the number of matching rows on each row, so one query gives both the first
// table and the count: three tables give QUANTAS 3 beside the first. A query that uses this text
// must name the price table T.
const char* kColunasTabela = "T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA, "
                             "T.SEQUENCIAL_TABELA_PRECO, COUNT(*) OVER () QUANTAS";
// A null CANCELADO counts as not cancelled; without the COALESCE the comparison would be null and
// drop the table. A null company lifts the company filter.
const char* kTabelaAtiva = "COALESCE(T.CANCELADO, 0) <> 1 AND (CAST(:EMPRESA AS NUMERIC) IS NULL OR T.CODIGO_EMPRESA = :EMPRESA)";
} // namespace

// The client's default link comes first, then the order of the table numbers, so a table comes
// back even when none is marked as default.
std::optional<TabelaPadrao> tabelaPadraoCliente(const db::Value& codigoCliente, const db::Value& empresa)
{
    return leTabelaPadrao({QStringLiteral("SELECT /*PRG#270*/ %1\n"
                                          "  FROM KORVA_FIN.CLIENTE_TABELA_PRECO CT\n"
                                          "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO\n"
                                          " WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE AND %2\n"
                                          " ORDER BY COALESCE(CT.PADRAO, 0) DESC, T.NUMERO_TABELA")
                               .arg(QLatin1String(kColunasTabela), QLatin1String(kTabelaAtiva)),
                           {{"CODIGO_CLIENTE", codigoCliente}, {"EMPRESA", empresa}}});
}

// No default flag takes part here, so the first table number wins and QUANTAS tells whether it was
// the only one.
std::optional<TabelaPadrao> tabelaPadraoRepresentante(const db::Value& codigoRepresentante, const db::Value& empresa)
{
    return leTabelaPadrao({QStringLiteral("SELECT /*PRG#270*/ %1\n"
                                          "  FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
                                          "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO\n"
                                          " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND %2\n"
                                          " ORDER BY T.NUMERO_TABELA")
                               .arg(QLatin1String(kColunasTabela), QLatin1String(kTabelaAtiva)),
                           {{"CODIGO_REPRESENTANTE", codigoRepresentante}, {"EMPRESA", empresa}}});
}

// A condition must be linked to the client's situation, as a main one when principal is true, and
// fit the table's TIPO_PRECO: 'CA' needs a TABELA_PRECO_CONDICAO row, 'CO' an ITEM_PRECO row with
// that condition, 'UN' accepts any. Other types match none, and neither does a null table number.
std::optional<CondicaoPadrao> condicaoPadrao(const db::Value& codigoCliente, const db::Value& numeroTabela, bool principal)
{
    // DISTINCT works before the count, so a condition that several situation rows bring in counts
    // once in QUANTAS; a count inside the inner query would include the repeats.
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ X.CODIGO_CONDICAO_PAGAMENTO, X.DESCRICAO, X.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
                                  "       COUNT(*) OVER () QUANTAS\n"
                                  "  FROM (SELECT DISTINCT CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
                                  "          FROM KORVA_VEN.CONDICAO_PAGAMENTO CP\n"
                                  "          JOIN KORVA_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
                                  "          JOIN KORVA_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE\n"
                                  "         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND (:PRINCIPAL = 0 OR CS.PRINCIPAL = 1)\n"
                                  "           AND (EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO T JOIN KORVA_VEN.TABELA_PRECO_CONDICAO TC\n"
                                  "                          ON TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                                  "                        WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.TIPO_PRECO = 'CA'\n"
                                  "                          AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)\n"
                                  "                OR EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO T JOIN KORVA_VEN.ITEM_PRECO IP\n"
                                  "                          ON IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                                  "                        WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.TIPO_PRECO = 'CO'\n"
                                  "                          AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)\n"
                                  "                OR EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO T\n"
                                  "                        WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.TIPO_PRECO = 'UN'))) X\n"
                                  " ORDER BY X.CODIGO_CONDICAO_PAGAMENTO"),
                   {{"CODIGO_CLIENTE", codigoCliente}, {"NUMERO_TABELA", numeroTabela}, {"PRINCIPAL", db::Value(principal ? 1 : 0)}}});
    if (q->isEmpty())
        return std::nullopt;
    return CondicaoPadrao{f(*q, "CODIGO_CONDICAO_PAGAMENTO"), f(*q, "DESCRICAO"), f(*q, "SEQUENCIAL_CONDICAO_PAGAMENTO"),
                          f(*q, "QUANTAS").toInt()};
}

namespace {
// Takes the first column of each row in query order; an empty result gives an empty vector.
std::vector<db::Value> ids(const Pesquisa& p)
{
    auto q = abre(p);
    std::vector<db::Value> r;
    for (q->first(); !q->eof(); q->next())
        r.push_back(q->field(0).value());
    return r;
}
} // namespace

// This and especiesRepresentante both sort by key, so equal sets of charge types come out in the
// same order.
std::vector<db::Value> especiesCliente(const db::Value& codigoCliente)
{
    return ids({QStringLiteral("SELECT /*PRG#270*/ EC.ID_ESPECIE_COBRANCA FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC\n"
                               " WHERE EC.CODIGO_CLIENTE = :CODIGO ORDER BY 1"),
                {{"CODIGO", codigoCliente}}});
}

std::vector<db::Value> especiesRepresentante(const db::Value& codigoRepresentante)
{
    return ids({QStringLiteral("SELECT /*PRG#270*/ ER.ID_ESPECIE_COBRANCA FROM KORVA_FIN.ESPECIE_COBRANCA_REPRES ER\n"
                               " WHERE ER.CODIGO_REPRESENTANTE = :CODIGO ORDER BY 1"),
                {{"CODIGO", codigoRepresentante}}});
}

namespace {
// QUANTAS and PADROES must be in every text passed here, with a constant where one has no source.
std::optional<EspeciePadrao> leEspeciePadrao(const Pesquisa& p)
{
    auto q = abre(p);
    if (q->isEmpty())
        return std::nullopt;
    return EspeciePadrao{f(*q, "ID_ESPECIE_COBRANCA"), f(*q, "DESCRICAO"), f(*q, "TIPO"), f(*q, "VALIDA_MINIMO_PARCELAS"),
                         f(*q, "VALOR_MINIMO_PARCELA"), f(*q, "QUANTAS").toInt(), f(*q, "PADROES").toInt()};
}
} // namespace

// Counts only the types that the package function accepts for this condition. QUANTAS is their
// number and PADROES the sum of their default flags: two types, one of them flagged 1, give 2 and
// 1, with the default in the returned row. With PADROES 0 the returned row is merely the one with
// the lowest key.
std::optional<EspeciePadrao> especiesPermitidasCliente(const db::Value& codigoCliente, const db::Value& condicao)
{
    return leEspeciePadrao({QStringLiteral("SELECT /*PRG#270*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,\n"
                                           "       E.VALOR_MINIMO_PARCELA, COUNT(*) OVER () QUANTAS,\n"
                                           "       SUM(COALESCE(EC.PADRAO, 0)) OVER () PADROES\n"
                                           "  FROM KORVA_FIN.ESPECIE_COBRANCA E\n"
                                           "  JOIN KORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC ON EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA\n"
                                           " WHERE EC.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                                           "   AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,\n"
                                           "         :CONDICAO) = 1\n"
                                           " ORDER BY COALESCE(EC.PADRAO, 0) DESC, E.ID_ESPECIE_COBRANCA"),
                            {{"CODIGO_CLIENTE", codigoCliente}, {"CONDICAO", condicao}}});
}

std::optional<EspeciePadrao> especieUnicaRepresentante(const db::Value& codigoRepresentante)
{
    // The constant 0 supplies the PADROES column that leEspeciePadrao reads. No ORDER BY is
    // needed, as the result is used only when there is exactly one row; none or several give
    // nullopt.
    auto e = leEspeciePadrao({QStringLiteral("SELECT /*PRG#270*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,\n"
                                             "       E.VALOR_MINIMO_PARCELA, COUNT(*) OVER () QUANTAS, 0 PADROES\n"
                                             "  FROM KORVA_FIN.ESPECIE_COBRANCA E\n"
                                             "  JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ER ON ER.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA\n"
                                             " WHERE ER.CODIGO_REPRESENTANTE = :CODIGO"),
                              {{"CODIGO", codigoRepresentante}}});
    if (!e || e->quantas != 1)
        return std::nullopt;
    return e;
}

} // namespace korva::orders::detalhe::sql
