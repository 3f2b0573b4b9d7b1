/*
 * Builds the traceability document of a loading manifest from database rows and stores it as XML.
 * MontaRomaneioSafeTrace walks the qualifying orders; for each, montaCaixas adds the shipped boxes
 * and collects the ids of their tables, and montaEntradas uses those ids to read the production
 * rows. adicionaEntradas then joins these rows in memory with the slaughter rows, first on the
 * local database and then on that of each supplying unit. The boxes must therefore be read before
 * the entries. GravaXMLSafeTrace works on the finished document and queries none of this again.
 */
#include "manifests/monitoring/U_IntegracaoSafeTrace.h"
#include "core/data_module.h"
#include "core/second_login.h"
#include "core/settings.h"
#include "manifests/monitoring/safetrace_sql.h"
#include "platform/app_error.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <libpq-fe.h>
#include <map>
#include <set>

namespace korva::manifests::monitoring {

namespace {

QString texto(const db::Query& q, const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); }

// Gives the ids as a PostgreSQL array literal, so that one text parameter carries any number of
// them: 7, 3 and 12 become {3,7,12}, sorted because the set is. An empty set gives {}.
QString arrayTexto(const std::set<qint64>& ids)
{
    QStringList l;
    for (qint64 id : ids)
        l << QString::number(id);
    return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The production side of one entry, as read locally.
struct Producao {
    // via tells the select a row belongs to: "S" for the second boning, "D" for the direct one.
    // dblink names the supplying unit's connection and is empty when the row names none.
    QString via, numeroPedido, banda, loteDesossa, nomeQuarto, sifDesossa, dblink;
    QDateTime dataMovimento;
    // Key to the slaughter row, matched with its ID_REGISTRO_ABATE.
    qint64 registro = 0;
};

// Merges a production row with the row the slaughter query stands on, so the caller must first
// move the query to the matching record.
EntradaST entrada(const Producao& p, const db::Query& a)
{
    EntradaST e;
    e.numeroPedido = p.numeroPedido;
    e.dataAbate = dataHoraUtc(a.fieldByName(QStringLiteral("DATA_ABATE")).asDateTime());
    e.loteAbate = texto(a, "LOTE_ABATE");
    e.sequencialAbateLote = texto(a, "SEQUENCIAL_ABATE_LOTE");
    e.sexo = texto(a, "SEXO");
    e.idBanda = p.banda;
    e.qtdeDentes = a.fieldByName(QStringLiteral("NUMERO_DENTES")).asInteger();
    e.acabamento = texto(a, "ACABAMENTO");
    // The slaughter row carries two weights: banda "1" takes PESO1, every other value PESO2.
    e.pesoCarcacaQuente = formataPeso(a.fieldByName(p.banda == QLatin1String("1") ? QStringLiteral("PESO1")
                                                                                    : QStringLiteral("PESO2")).asFloat());
    e.dataDesossa = dataHoraUtc(p.dataMovimento);
    e.loteDesossa = p.loteDesossa;
    e.nomeQuarto = p.nomeQuarto;
    e.sifFrigorifico = texto(a, "SIF");
    e.razaosocialFrigorifico = texto(a, "RAZAO_SOCIAL");
    e.cnpjFrigorifico = inteiro64(texto(a, "CNPJ_FRIGORIFICO"), QStringLiteral("cnpjFrigorifico"));
    e.ufFrigorifico = texto(a, "UF");
    e.municipioFrigorifico = texto(a, "MUNICIPIO_FRIGORIFICO");
    e.nomePropriedade = texto(a, "NOME_PROPRIEDADE");
    // The second boning names the purchase order's owner; the direct boning the property's entity.
    const bool segunda = p.via == QLatin1String("S");
    e.razaoSocialPropriedade = texto(a, segunda ? "RAZAO_SOCIAL_DONO" : "RAZAO_SOCIAL_PROPRIEDADE");
    e.cnpjPropriedade = inteiro64(texto(a, segunda ? "CNPJ_DONO" : "CNPJ_PROPRIEDADE"), QStringLiteral("cnpjPropriedade"));
    e.ufPropriedade = texto(a, "UF_PROPRIEDADE");
    e.nirfPropriedade = texto(a, "NIRF");
    e.municipioPropriedade = texto(a, "MUNICIPIO_PROPRIEDADE");
    e.latitudePropriedade = texto(a, "LATITUDE");
    e.longitudePropriedade = texto(a, "LONGITUDE");
    e.CAR = texto(a, "NUMERO_CAR");
    e.codPropriedade = texto(a, "COD_PROPRIEDADE");
    e.nfPropriedade = texto(a, "NF_PROPRIEDADE");
    e.GTA = texto(a, "GTA");
    e.sifDesossa = p.sifDesossa;
    return e;
}

// Reads the slaughter side of the given records on one database and adds an entry for each
// production row whose record it holds.
void adicionaEntradas(db::Database& banco, const std::vector<Producao>& linhas, const std::set<qint64>& registros,
                      PedidoST& pedido, std::set<QString>& vistas)
{
    if (registros.empty())
        return;
    db::Query a(banco);
    a.setSqlText(sql::entradasAbate());
    a.paramByName(QStringLiteral("REGISTROS")).setAsString(arrayTexto(registros));
    a.open();
    // Maps a record to its position in the open result, so that each production row finds its
    // slaughter row without another query. If a record came on two rows, the later position would
    // win.
    std::map<qint64, int> linhaDoRegistro;
    for (a.first(); !a.eof(); a.next())
        linhaDoRegistro[a.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asLargeInt()] = a.recNo();
    for (const Producao& p : linhas) {
        const auto achado = linhaDoRegistro.find(p.registro);
        // linhas is the order's full list on each call, so rows whose record was not asked for, or
        // is not held by this database, are passed over and not treated as errors.
        if (!registros.count(p.registro) || achado == linhaDoRegistro.end())
            continue;
        // The indexing loop left the query at its end; every field read below depends on this
        // move.
        a.setRecNo(achado->second);
        // Each select's own joins: the direct boning needs the property's entity; the second
        // boning the owner's entity and the property's postal code and city (inner joins).
        const char* junta = p.via == QLatin1String("S") ? "COM_DONO_CIDADE" : "COM_ENTIDADE";
        if (a.fieldByName(QLatin1String(junta)).asInteger() != 1)
            continue;
        EntradaST e = entrada(p, a);
        // The entries are the distinct rows of all selects.
        const QString chave = GeraXMLSafeTrace(PedidoST{{}, {}, {}, {}, {}, {e}, {}, 0});
        // The key is the XML of an order holding just this entry, so two rows are equal when their
        // whole serialised text is. vistas is shared by the local pass and the units' passes, so
        // an entry that comes out the same from both is added once.
        if (!vistas.insert(chave).second)
            continue;
        // Set again with each entry added, so the order keeps the value of the last one.
        pedido.tipoProteina = texto(a, "TIPO_PROTEINA");
        pedido.entradas.push_back(std::move(e));
    }
}

// The slaughter side of a supplying unit is read on that unit's database, through the
// connection its link names among the installation's settings, read-only.
std::unique_ptr<db::Database> abreUnidade(const QString& dblink)
{
    const QString conninfo = core::databaseLink(dblink);
    // A unit without settings stops the whole build with an error; passing over it would drop its
    // entries unnoticed.
    if (conninfo.isEmpty())
        throw AppError(QStringLiteral("Ligação com a unidade %1 não configurada nesta instalação.").arg(dblink));
    auto banco = std::make_unique<db::Database>(QStringLiteral("SafeTraceUnidade"));
    // Assigned before open so that it is in place when the connection is made. The SET makes the
    // session's later transactions read-only by default, so a write attempted in them fails on the
    // unit's server.
    banco->afterConnect = [](db::Database& d) {
        core::afterConnectSteps(d);
        d.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    };
    banco->open(conninfo);
    return banco;
}

// Reads the production rows once, sorts their records by the database to ask, and runs
// adicionaEntradas over the same rows for each database.
void montaEntradas(PedidoST& pedido, const std::set<qint64>& tabelas)
{
    db::Query q;
    q.setSqlText(sql::entradasProducao());
    q.paramByName(QStringLiteral("TABELAS")).setAsString(arrayTexto(tabelas));
    q.open();
    std::vector<Producao> linhas;
    std::set<qint64> locais;
    std::map<QString, std::set<qint64>> remotos;
    for (q.first(); !q.eof(); q.next()) {
        Producao p;
        p.via = texto(q, "VIA");
        p.numeroPedido = texto(q, "NUMERO_PEDIDO");
        p.registro = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asLargeInt();
        p.banda = texto(q, "BANDA");
        p.dataMovimento = q.fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDateTime();
        p.loteDesossa = texto(q, "LOTE_DESOSSA");
        p.nomeQuarto = texto(q, "NOME_QUARTO");
        p.sifDesossa = texto(q, "SIF_DESOSSA");
        // Trimmed so that a link made only of blanks counts as none.
        p.dblink = texto(q, "DBLINK").trimmed();
        // Every record is looked up locally, even one whose row names a unit; what the local
        // database does not hold simply adds no entry there.
        locais.insert(p.registro);
        // Grouping by link opens each unit once, however many rows name it. Rows of the second
        // boning are looked up only locally, whatever their link.
        if (!p.dblink.isEmpty() && p.via == QLatin1String("D"))
            remotos[p.dblink].insert(p.registro);
        linhas.push_back(std::move(p));
    }
    std::set<QString> vistas;
    adicionaEntradas(q.database(), linhas, locais, pedido, vistas);
    // Every supplying unit reached from the order's lots.
    for (const auto& [dblink, registros] : remotos) {
        // Lives for one turn of the loop, so a unit's connection is released before the next one
        // is opened.
        auto unidade = abreUnidade(dblink);
        adicionaEntradas(*unidade, linhas, registros, pedido, vistas);
    }
}

// Appends the order's boxes and hands back, through tabelas, the distinct ids that montaEntradas
// needs.
void montaCaixas(PedidoST& pedido, const QString& tipoInstalacao, std::set<qint64>& tabelas)
{
    db::Query q;
    q.setSqlText(sql::caixasPedido());
    // The 64-bit key travels as a double, which holds whole numbers exactly up to 2^53
    // (9007199254740992).
    q.paramByName(QStringLiteral("PEDIDO")).setAsFloat(double(pedido.sequencialPedido));
    q.paramByName(QStringLiteral("TIPO")).setAsString(tipoInstalacao);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        CaixaST c;
        c.numeroPedido = texto(q, "NUMERO_PEDIDO");
        c.codigoProduto = inteiro64(texto(q, "CODIGO_PRODUTO"), QStringLiteral("codigoProduto"));
        c.nomeProduto = texto(q, "NOME_PRODUTO");
        c.pesoLiquidoProduto = formataPeso(q.fieldByName(QStringLiteral("PESO")).asFloat());
        c.idCaixa = texto(q, "ID_CAIXA");
        c.dataDesossa = dataHoraUtc(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime());
        c.loteDesossa.inter = dataUtc(q.fieldByName(QStringLiteral("DATA_ABATE")).asDateTime());
        c.sifFrigorifico = texto(q, "SIF");
        c.numeroNota = texto(q, "NUMERO_NOTA");
        c.palete = texto(q, "PALETE");
        c.cnpjDestino = inteiro64(texto(q, "CNPJ_DESTINO"), QStringLiteral("cnpjDestino"));
        // A box without a table still goes into the document but leads to no entries. Three boxes
        // with tables 5, 5 and null leave {5}.
        if (!q.fieldByName(QStringLiteral("ID_TABELA_PCP")).isNull())
            tabelas.insert(q.fieldByName(QStringLiteral("ID_TABELA_PCP")).asLargeInt());
        pedido.caixas.push_back(std::move(c));
    }
}

// Single source of the qualifying orders, so the list from PedidosSafeTrace and the built document
// follow the same selection. An order key of 0 asks for all of the manifest's orders. The caller
// owns the open query.
std::unique_ptr<db::Query> abrePedidos(qint64 pedido, int romaneioNumero)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(sql::pedidosSafeTrace());
    q->paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneioNumero);
    q->paramByName(QStringLiteral("PEDIDO")).setAsFloat(double(pedido));
    q->open();
    return q;
}

// A session of its own for reading stored documents, with the main connection's settings
// and the library's after-connect steps; closed when it goes out of scope.
}  // namespace

// Stands between the two unnamed namespaces so that it has external linkage and can be called from
// other sources.
std::unique_ptr<db::Database> abreSessaoSafeTrace()
{
    return core::abreSessaoPropria(QStringLiteral("SafeTrace"),
                                   {QStringLiteral("BLOB SIZE=32768"), QStringLiteral("BLOBS TO CACHE=32768")});
}

namespace {

// Runs one statement; bind is called once the text is set and before execution, the only point
// where its parameters can be filled.
void executa(const QString& sqlText, const std::function<void(db::Query&)>& bind)
{
    db::Query q;
    q.setSqlText(sqlText);
    bind(q);
    q.execSql();
}

} // namespace

ParametrosSafeTrace LeParametrosSafeTrace(int codigoEmpresa)
{
    db::Query q;
    q.setSqlText(sql::parametrosSafeTrace());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q.open();
    // A company without a row gets the defaults: integra 0, empty texts and idAutoTexto 0.
    ParametrosSafeTrace p;
    if (q.isEmpty())
        return p;
    p.integra = q.fieldByName(QStringLiteral("INTEGRA_SAFE_TRACE")).asInteger();
    p.url = texto(q, "URL_SAFE_TRACE");
    p.usuario = texto(q, "USUARIO_SAFE_TRACE").trimmed();
    p.senha = texto(q, "SENHA_SAFE_TRACE").trimmed();
    p.destinatario = texto(q, "DESTINATARIO_SAFE_TRACE");
    p.idAutoTexto = q.fieldByName(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE")).asInteger();
    return p;
}

std::vector<PedidoSafeTrace> PedidosSafeTrace(int romaneioNumero)
{
    auto q = abrePedidos(0, romaneioNumero);
    std::vector<PedidoSafeTrace> l;
    for (q->first(); !q->eof(); q->next())
        l.push_back({q->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt(), texto(*q, "NUMERO_PEDIDO"),
                     q->fieldByName(QStringLiteral("ATIVO_SAFE_TRACE")).asInteger() == 1});
    return l;
}

// Appends to romaneio.pedidos without clearing it, so a second call on the same document adds to
// the first one's orders.
void MontaRomaneioSafeTrace(RomaneioST& romaneio, qint64 pedido, int romaneioNumero)
{
    db::Query tipo;
    tipo.setSqlText(sql::possuiAbateProprio());
    tipo.open();
    // Read once, since the same value goes to the box query of every order.
    const QString tipoInstalacao = tipo.field(0).asString();

    auto q = abrePedidos(pedido, romaneioNumero);
    for (q->first(); !q->eof(); q->next()) {
        PedidoST p;
        p.sequencialPedido = q->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt();
        p.numeroPedido = texto(*q, "NUMERO_PEDIDO");
        p.sifFrigorifico = texto(*q, "SIF");
        p.emailRetorno = texto(*q, "DESTINATARIO_SAFE_TRACE");
        p.siglaWebService = QStringLiteral("SAFETRACE");
        // A fresh set for each order keeps the entries of one order from being drawn from
        // another's tables.
        std::set<qint64> tabelas;
        montaCaixas(p, tipoInstalacao, tabelas);
        // An order whose boxes name no table is still added, with its boxes and without entries.
        if (!tabelas.empty())
            montaEntradas(p, tabelas);
        romaneio.pedidos.push_back(std::move(p));
    }
}

std::unique_ptr<RomaneioST> GeraDadosSafeTrace(qint64 pedido, int romaneioNumero)
{
    auto r = std::make_unique<RomaneioST>();
    try {
        // If this throws, the half-filled document is destroyed with its unique_ptr, so a caller
        // gets a complete document or an error.
        MontaRomaneioSafeTrace(*r, pedido, romaneioNumero);
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Erro na geração dos dados de Integração Safe Trace: ") + messageOf(e));
    }
    return r;
}

void GravaXMLSafeTrace(const RomaneioST& romaneio, int romaneioNumero)
{
    QString xml;
    // The whole document is serialised before the first write, so an error here has its own
    // message and no row has been touched.
    try {
        xml = GeraXMLSafeTrace(romaneio);
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - ") +
                       messageOf(e));
    }
    try {
        executa(sql::gravaRomaneio(), [&](db::Query& q) {
            q.paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneioNumero);
            q.paramByName(QStringLiteral("XML")).setAsString(xml);
        });
        // Each order is serialised again on its own, since its row stores only its part. An error
        // in that step is reported with the storage message, not with the serialisation one above.
        for (const PedidoST& p : romaneio.pedidos) {
            const QString doc = GeraXMLSafeTrace(p);
            executa(sql::gravaPedido(), [&](db::Query& q) {
                q.paramByName(QStringLiteral("PEDIDO")).setAsFloat(double(p.sequencialPedido));
                q.paramByName(QStringLiteral("XML")).setAsString(doc);
            });
        }
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Erro na gravação do XML de Integração Safe Trace ") + messageOf(e));
    }
}

} // namespace korva::manifests::monitoring
