/*
 * Reads a company's monitoring settings and assembles the trip of a loading manifest in memory.
 * MontaViagem leads the second task: it takes the header, deliveries, invoices and items from one
 * statement each, and small functions turn each row into its structure. The order is fixed,
 * because invoices find their delivery through a key map and items find their invoice through a
 * map of positions, both filled by the preceding loop. The column structures hold references into
 * an open query, so that query must outlive them. The trip's time span is worked out last, from
 * the finished deliveries.
 */
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/monitoramento_sql.h"
#include "platform/db/query.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <map>

namespace korva::manifests::monitoring {

namespace {

// Every statement opened through here must have a ROMANEIO parameter. The caller owns the query
// and has to keep it while it uses fields taken from it.
std::unique_ptr<db::Query> abre(const QString& sqlText, int romaneio)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(sqlText);
    q->paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneio);
    q->open();
    return q;
}

// A column of a statement, found by name once; read for each row through it.
const db::Field& coluna(const db::Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)); }
QString texto(const db::Query& q, const char* campo) { return coluna(q, campo).asString(); }
// The one route by which deliveries, invoices and items get their dates, so a change to the
// conversion reaches all three.
QDateTime data(const db::Field& f) { return dataViagem(f.asDateTime()); }
// Fills text members for which no column is read; they hold one space instead of an empty string.
const QString kBranco = QStringLiteral(" ");

// Expects the query to stand on a row. The trip's value, time span and deliveries are not set
// here; MontaViagem derives them from the later statements.
void preencheCabecalho(Viagem& v, const db::Query& q)
{
    v.Identificador = texto(q, "IDENTIFICADOR");
    v.IdCliente = 0;
    v.IdEmbarcador = 0;
    v.IdUnidade = 0;
    v.IdCooperativa = 0;
    v.CNPJUnidade = texto(q, "CGC");
    v.IdTransportadora = coluna(q, "SEQUENCIAL_TRANSPORTADORA").asInteger();
    v.CodigoOrigem = texto(q, "CODIGO_ORIGEM");
    v.Origem = kBranco;
    v.CodigoDestino = texto(q, "CODIGO_DESTINO");
    v.Destino = texto(q, "NOME_REGIAO");
    v.TemperaturaMinima = coluna(q, "TEMPERATURA_MINIMA").asInteger();
    v.TemperaturaMaxima = coluna(q, "TEMPERATURA_MAXIMA").asInteger();
    v.Produto = kBranco;
    v.Observacoes = kBranco;
    v.Motorista = texto(q, "NOME_MOTORISTA");
    v.Placa = texto(q, "PLACA_VEICULO");
    v.FoneMotorista = texto(q, "FONE_MOTORISTA");
    v.Tipo = texto(q, "TIPO_MONITORAMENTO");
    v.Peso = texto(q, "PESO_BRUTO");
    v.Cubagem = QStringLiteral("0");
    v.ViagemPrioritaria = 0;
}

// The columns of the deliveries' statement.
struct ColunasEntrega {
    // Looks up all the columns once, before the loop, so the rows are read without a search by
    // name. The members are references: the structure must not be used after its query is gone.
    explicit ColunasEntrega(const db::Query& q)
        : sequencia(coluna(q, "SEQUENCIA")), codigo(coluna(q, "CODIGO")), referencia(coluna(q, "REFERENCIA")),
          latitude(coluna(q, "LATITUDE")), longitude(coluna(q, "LONGITUDE")), estimativa(coluna(q, "ESTIMATIVA")),
          endereco(coluna(q, "ENDERECO")), bairro(coluna(q, "BAIRRO")), cidade(coluna(q, "CIDADE")),
          chave(coluna(q, "CHAVE"))
    {
    }
    const db::Field &sequencia, &codigo, &referencia, &latitude, &longitude, &estimativa, &endereco, &bairro, &cidade,
        &chave;
};

Entrega entrega(const ColunasEntrega& c)
{
    Entrega e;
    e.Sequencia = qint16(c.sequencia.asInteger());
    e.Codigo = c.codigo.asString();
    e.Referencia = c.referencia.asString();
    e.Latitude = c.latitude.asString();
    e.Longitude = c.longitude.asString();
    // One estimate column serves as both start and end, so a delivery has a moment rather than a
    // time window.
    e.EstimativaInicio = e.EstimativaFim = data(c.estimativa);
    e.Cubagem = QStringLiteral("0");
    // MontaViagem overwrites both as soon as an invoice of this delivery turns up.
    e.Peso = e.Valor = QStringLiteral("0.0");   // the sums start at 0, also without invoices
    e.Endereco = c.endereco.asString();
    e.Bairro = c.bairro.asString();
    e.Cidade = c.cidade.asString();
    return e;
}

// The columns of the invoices' statement.
struct ColunasNota {
    explicit ColunasNota(const db::Query& q)
        : chave(coluna(q, "CHAVE")), pesoEntrega(coluna(q, "PESO_ENTREGA")), valorEntrega(coluna(q, "VALOR_ENTREGA")),
          valorViagem(coluna(q, "VALOR_VIAGEM")), sequencial(coluna(q, "SEQUENCIAL_NOTA_SAIDA")),
          ordem(coluna(q, "ORDEM_CARREGAMENTO")), numero(coluna(q, "NUMERO_NOTA")), serie(coluna(q, "SERIE")),
          razaoSocial(coluna(q, "RAZAO_SOCIAL")), estimativa(coluna(q, "ESTIMATIVA")), peso(coluna(q, "PESO_BRUTO")),
          pesoLiquido(coluna(q, "PESO_LIQUIDO")), valor(coluna(q, "VALOR_TOTAL")), observacoes(coluna(q, "OBSERVACOES")),
          representante(coluna(q, "CODIGO_REPRESENTANTE")), nomeVendedor(coluna(q, "NOME_VENDEDOR")),
          foneVendedor(coluna(q, "FONE_VENDEDOR")), emailVendedor(coluna(q, "EMAIL_VENDEDOR"))
    {
    }
    const db::Field &chave, &pesoEntrega, &valorEntrega, &valorViagem, &sequencial, &ordem, &numero, &serie,
        &razaoSocial, &estimativa, &peso, &pesoLiquido, &valor, &observacoes, &representante, &nomeVendedor,
        &foneVendedor, &emailVendedor;
};

// Turns the current row into an invoice without items; those are added later by MontaViagem.
// Throws when the series is not a number, which ends the assembly of the whole trip.
NotaFiscal nota(const ColunasNota& c)
{
    NotaFiscal n;
    n.Sequencia = qint16(c.ordem.asInteger());
    n.Numero = c.numero.asString();
    // The series travels as a number: a series that is none stops the send.
    const QString serie = c.serie.asString().trimmed();
    // Starts as true because an empty series never reaches toInt and counts as 0. So "" gives 0, "
    // 12 " is trimmed and gives 12, and "A1" sets the flag to false and raises the error.
    bool numero = true;
    n.Serie = serie.isEmpty() ? 0 : serie.toInt(&numero);
    if (!numero)
        throw std::runtime_error(QStringLiteral("A série \"%1\" da nota fiscal %2 não é um número.")
                                     .arg(serie, c.numero.asString())
                                     .toStdString());
    n.TipoOperacao = QStringLiteral("E");
    n.Referencia = c.razaoSocial.asString();
    n.EstimativaInicio = n.EstimativaFim = data(c.estimativa);
    n.Peso = c.peso.asString();
    n.PesoLiquido = c.pesoLiquido.asString();
    n.Cubagem = QStringLiteral("0");
    n.Valor = c.valor.asString();
    n.Observacoes = c.observacoes.asString();
    n.CodigoVendedor = c.representante.asString();
    n.NomeVendedor = c.nomeVendedor.asString();
    n.FoneVendedor = c.foneVendedor.asString();
    n.EmailVendedor = c.emailVendedor.asString();
    // The invoice statement supplies only the seller; the contact data of promoter, supervisor and
    // manager are filled with the blank in one go.
    for (auto* f : {&n.CodigoPromotor, &n.CodigoSupervisor, &n.CodigoGerente, &n.NomePromotor, &n.NomeSupervisor,
                    &n.NomeGerente, &n.FonePromotor, &n.FoneSupervisor, &n.FoneGerente, &n.EmailPromotor,
                    &n.EmailSupervisor, &n.EmailGerente})
        *f = kBranco;
    n.DivisaoEmpresarial = 1;
    return n;
}

// The columns of the items' statement.
struct ColunasItem {
    explicit ColunasItem(const db::Query& q)
        : sequencial(coluna(q, "SEQUENCIAL_NOTA_SAIDA")), codigo(coluna(q, "CODIGO_PRODUTO")),
          descricao(coluna(q, "DESCRICAO")), unidade(coluna(q, "UNIDADE")), quantidade(coluna(q, "QUANTIDADE")),
          valorUnitario(coluna(q, "VALOR_UNITARIO")), peso(coluna(q, "PESO")),
          pesoTotalBruto(coluna(q, "PESO_TOTAL_BRUTO")), validade(coluna(q, "VALIDADE")),
          fabricado(coluna(q, "FABRICADO")), diasValidade(coluna(q, "DIAS_VALIDADE"))
    {
    }
    const db::Field &sequencial, &codigo, &descricao, &unidade, &quantidade, &valorUnitario, &peso, &pesoTotalBruto,
        &validade, &fabricado, &diasValidade;
};

// The number is passed in because it is not a column: the caller counts the items within each
// invoice.
Item item(const ColunasItem& c, int numero)
{
    Item i;
    i.Sequencia = sequenciaItem(numero);
    i.Codigo = c.codigo.asString();
    i.Descricao = c.descricao.asString();
    i.Unidade = c.unidade.asString();
    i.Quantidade = c.quantidade.asString();
    i.ValorUnitario = c.valorUnitario.asString();
    i.PesoUnitario = i.PesoTotalLiquido = c.peso.asString();
    i.PesoTotalBruto = c.pesoTotalBruto.asString();
    i.PesoLiquidoUnitario = i.CubagemUnitaria = QStringLiteral("0");
    i.Lote = kBranco;
    i.ValidoAte = data(c.validade);
    i.FabricadoEm = data(c.fabricado);
    i.DiasValidade = c.diasValidade.asInteger();
    return i;
}

// Recognises the unset date, so that it does not take part in the search for the trip's start and
// end.
bool dataZero(const QDateTime& d) { return d == zeroDate(); }

} // namespace

// Reads one row of settings by company code. With no row the result keeps its initial values;
// encontrado is set to true only after a row was found, so callers can tell the two cases apart.
ParametrosMonitoramento LeParametrosMonitoramento(int codigoEmpresa)
{
    db::Query q;
    q.setSqlText(sql::parametrosEmpresa());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q.open();
    ParametrosMonitoramento p;
    if (q.isEmpty())
        return p;
    p.encontrado = true;
    p.utilizaMonitoramento = coluna(q, "UTILIZA_MONITORAMENTO_VIAGEM").asInteger();
    p.layoutIntegracao = texto(q, "LAYOUT_INTEGRACAO");
    p.url = texto(q, "WEB_SERVICE_URL");
    p.usuario = texto(q, "WEB_SERVICE_USUARIO");
    p.senha = texto(q, "WEB_SERVICE_SENHA");
    p.caminhoExportacao = texto(q, "CAMINHO_EXPORTACAO_XML");
    p.codigoCancelamento = texto(q, "CODIGO_CANCELAMENTO");
    p.tipoMonitoramento = texto(q, "TIPO_MONITORAMENTO");
    return p;
}

// Expects a fresh trip: deliveries are appended to those already in it, and without a header row
// the header members stay as the caller passed them. Exceptions are not caught here, so a failure
// can leave the trip partly filled.
void MontaViagem(Viagem& v, int romaneio)
{
    auto cab = abre(sql::cabecalhoViagem(), romaneio);
    if (!cab->isEmpty())
        preencheCabecalho(v, *cab);

    // Deliveries by key, in their order; each invoice and item is put under its own parent.
    auto ent = abre(sql::entregasViagem(), romaneio);
    // Bound after the query was opened and valid as long as it lives; the same holds for the
    // invoice and item columns further down.
    const ColunasEntrega ce(*ent);
    std::map<QString, size_t> porChave;
    v.Entregas.reserve(size_t(ent->recordCount()));
    for (ent->first(); !ent->eof(); ent->next()) {
        // Stores the position the delivery is about to take, so this must come before the
        // push_back. The first delivery gets 0, the second 1. If a key came twice, the later
        // delivery would receive the invoices.
        porChave[ce.chave.asString()] = v.Entregas.size();
        v.Entregas.push_back(entrega(ce));
    }

    // The trip's value is the sum over every invoice of every delivery, with one decimal.
    v.Valor = QStringLiteral("0.0");
    // Maps an invoice to its delivery's position and its own position within it. Positions are
    // used rather than pointers because adding invoices to a vector may move the earlier ones in
    // memory.
    std::map<qint64, std::pair<size_t, size_t>> notaPorSequencial;
    auto nf = abre(sql::notasViagem(), romaneio);
    const ColunasNota cn(*nf);
    for (nf->first(); !nf->eof(); nf->next()) {
        auto it = porChave.find(cn.chave.asString());
        // An invoice whose delivery is not in the trip is left out, and since it gets no entry in
        // notaPorSequencial, its items are left out as well.
        if (it == porChave.end())
            continue;
        Entrega& e = v.Entregas[it->second];
        // The totals are not added up here: each row brings them ready for its delivery and for
        // the trip, and the last row read decides.
        e.Peso = cn.pesoEntrega.asString();
        e.Valor = cn.valorEntrega.asString();
        v.Valor = cn.valorViagem.asString();
        // Has to precede the push_back, as the current size is the position the new invoice will
        // have.
        notaPorSequencial[cn.sequencial.asLargeInt()] = {it->second, e.NotasFiscais.size()};
        e.NotasFiscais.push_back(nota(cn));
    }

    auto it = abre(sql::itensViagem(), romaneio);
    const ColunasItem ci(*it);
    // Starts at a number meant to match no invoice, so that the first item begins its own count.
    qint64 notaAtual = -1;
    int numero = 0;
    for (it->first(); !it->eof(); it->next()) {
        const qint64 sequencial = ci.sequencial.asLargeInt();
        auto pos = notaPorSequencial.find(sequencial);
        if (pos == notaPorSequencial.end())
            continue;
        // Counts within an invoice and restarts when the invoice changes: rows for invoices 10,
        // 10, 12 are numbered 1, 2, 1. The rows of one invoice must therefore arrive together;
        // were 10 to come back after 12, its count would restart at 1. Skipped rows do not affect
        // the count.
        numero = sequencial == notaAtual ? numero + 1 : 1;
        notaAtual = sequencial;
        v.Entregas[pos->second.first].NotasFiscais[pos->second.second].Itens.push_back(item(ci, numero));
    }

    // The trip runs from the earliest to the latest delivery estimate; zero dates are unset.
    QDateTime inicio, fim;
    // An invalid QDateTime means that no estimate was found yet. For deliveries at 08:00, unset
    // and 14:00 on one day, the start becomes 08:00 and the end 14:00; the unset one would
    // otherwise win as the earliest.
    for (const Entrega& e : v.Entregas) {
        if (!dataZero(e.EstimativaInicio) && (!inicio.isValid() || e.EstimativaInicio < inicio))
            inicio = e.EstimativaInicio;
        if (!dataZero(e.EstimativaFim) && (!fim.isValid() || e.EstimativaFim > fim))
            fim = e.EstimativaFim;
    }
    // With no deliveries, or none with an estimate, both ends fall back to the zero date instead
    // of staying invalid.
    v.EstimativaInicio = inicio.isValid() ? inicio : zeroDate();
    v.EstimativaFim = fim.isValid() ? fim : zeroDate();
}

} // namespace korva::manifests::monitoring
