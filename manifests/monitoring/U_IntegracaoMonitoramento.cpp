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

std::unique_ptr<db::Query> abre(const QString& sqlText, int romaneio)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(sqlText);
    q->paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneio);
    q->open();
    return q;
}

QString texto(const db::Query& q, const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); }
QDateTime data(const db::Query& q, const char* campo) { return dataViagem(q.fieldByName(QLatin1String(campo)).asDateTime()); }
const QString kBranco = QStringLiteral(" ");

void preencheCabecalho(Viagem& v, const db::Query& q)
{
    v.Identificador = texto(q, "IDENTIFICADOR");
    v.IdCliente = 0;
    v.IdEmbarcador = 0;
    v.IdUnidade = 0;
    v.IdCooperativa = 0;
    v.CNPJUnidade = texto(q, "CGC");
    v.IdTransportadora = q.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).asInteger();
    v.CodigoOrigem = texto(q, "CODIGO_ORIGEM");
    v.Origem = kBranco;
    v.CodigoDestino = texto(q, "CODIGO_DESTINO");
    v.Destino = texto(q, "NOME_REGIAO");
    v.TemperaturaMinima = q.fieldByName(QStringLiteral("TEMPERATURA_MINIMA")).asInteger();
    v.TemperaturaMaxima = q.fieldByName(QStringLiteral("TEMPERATURA_MAXIMA")).asInteger();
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

NotaFiscal nota(const db::Query& q)
{
    NotaFiscal n;
    n.Sequencia = qint16(q.fieldByName(QStringLiteral("ORDEM_CARREGAMENTO")).asInteger());
    n.Numero = texto(q, "NUMERO_NOTA");
    // The series travels as a number: a series that is none stops the send.
    const QString serie = texto(q, "SERIE").trimmed();
    bool numero = true;
    n.Serie = serie.isEmpty() ? 0 : serie.toInt(&numero);
    if (!numero)
        throw std::runtime_error(QStringLiteral("A série \"%1\" da nota fiscal %2 não é um número.")
                                     .arg(serie, texto(q, "NUMERO_NOTA"))
                                     .toStdString());
    n.TipoOperacao = QStringLiteral("E");
    n.Referencia = texto(q, "RAZAO_SOCIAL");
    n.EstimativaInicio = n.EstimativaFim = data(q, "ESTIMATIVA");
    n.Peso = texto(q, "PESO_BRUTO");
    n.PesoLiquido = texto(q, "PESO_LIQUIDO");
    n.Cubagem = QStringLiteral("0");
    n.Valor = texto(q, "VALOR_TOTAL");
    n.Observacoes = texto(q, "OBSERVACOES");
    n.CodigoVendedor = texto(q, "CODIGO_REPRESENTANTE");
    n.NomeVendedor = texto(q, "NOME_VENDEDOR");
    n.FoneVendedor = texto(q, "FONE_VENDEDOR");
    n.EmailVendedor = texto(q, "EMAIL_VENDEDOR");
    for (auto* f : {&n.CodigoPromotor, &n.CodigoSupervisor, &n.CodigoGerente, &n.NomePromotor, &n.NomeSupervisor,
                    &n.NomeGerente, &n.FonePromotor, &n.FoneSupervisor, &n.FoneGerente, &n.EmailPromotor,
                    &n.EmailSupervisor, &n.EmailGerente})
        *f = kBranco;
    n.DivisaoEmpresarial = 1;
    return n;
}

Item item(const db::Query& q, int numero)
{
    Item i;
    i.Sequencia = sequenciaItem(numero);
    i.Codigo = texto(q, "CODIGO_PRODUTO");
    i.Descricao = texto(q, "DESCRICAO");
    i.Unidade = texto(q, "UNIDADE");
    i.Quantidade = texto(q, "QUANTIDADE");
    i.ValorUnitario = texto(q, "VALOR_UNITARIO");
    i.PesoUnitario = i.PesoTotalLiquido = texto(q, "PESO");
    i.PesoTotalBruto = texto(q, "PESO_TOTAL_BRUTO");
    i.PesoLiquidoUnitario = i.CubagemUnitaria = QStringLiteral("0");
    i.Lote = kBranco;
    i.ValidoAte = data(q, "VALIDADE");
    i.FabricadoEm = data(q, "FABRICADO");
    i.DiasValidade = q.fieldByName(QStringLiteral("DIAS_VALIDADE")).asInteger();
    return i;
}

bool dataZero(const QDateTime& d) { return d == zeroDate(); }

} // namespace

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
    p.utilizaMonitoramento = q.fieldByName(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).asInteger();
    p.layoutIntegracao = texto(q, "LAYOUT_INTEGRACAO");
    p.url = texto(q, "WEB_SERVICE_URL");
    p.usuario = texto(q, "WEB_SERVICE_USUARIO");
    p.senha = texto(q, "WEB_SERVICE_SENHA");
    p.caminhoExportacao = texto(q, "CAMINHO_EXPORTACAO_XML");
    p.codigoCancelamento = texto(q, "CODIGO_CANCELAMENTO");
    p.tipoMonitoramento = texto(q, "TIPO_MONITORAMENTO");
    return p;
}

void MontaViagem(Viagem& v, int romaneio)
{
    auto cab = abre(sql::cabecalhoViagem(), romaneio);
    if (!cab->isEmpty())
        preencheCabecalho(v, *cab);

    // Deliveries by key, in their order; each invoice and item is put under its own parent.
    auto ent = abre(sql::entregasViagem(), romaneio);
    std::map<QString, size_t> porChave;
    v.Entregas.reserve(size_t(ent->recordCount()));
    for (ent->first(); !ent->eof(); ent->next()) {
        Entrega e;
        e.Sequencia = qint16(ent->fieldByName(QStringLiteral("SEQUENCIA")).asInteger());
        e.Codigo = texto(*ent, "CODIGO");
        e.Referencia = texto(*ent, "REFERENCIA");
        e.Latitude = texto(*ent, "LATITUDE");
        e.Longitude = texto(*ent, "LONGITUDE");
        e.EstimativaInicio = e.EstimativaFim = data(*ent, "ESTIMATIVA");
        e.Cubagem = QStringLiteral("0");
        e.Peso = e.Valor = QStringLiteral("0.0");   // the sums start at 0, also without invoices
        e.Endereco = texto(*ent, "ENDERECO");
        e.Bairro = texto(*ent, "BAIRRO");
        e.Cidade = texto(*ent, "CIDADE");
        porChave[texto(*ent, "CHAVE")] = v.Entregas.size();
        v.Entregas.push_back(std::move(e));
    }

    // The trip's value is the sum over every invoice of every delivery, with one decimal.
    v.Valor = QStringLiteral("0.0");
    std::map<qint64, std::pair<size_t, size_t>> notaPorSequencial;
    auto nf = abre(sql::notasViagem(), romaneio);
    for (nf->first(); !nf->eof(); nf->next()) {
        auto it = porChave.find(texto(*nf, "CHAVE"));
        if (it == porChave.end())
            continue;
        Entrega& e = v.Entregas[it->second];
        e.Peso = texto(*nf, "PESO_ENTREGA");
        e.Valor = texto(*nf, "VALOR_ENTREGA");
        v.Valor = texto(*nf, "VALOR_VIAGEM");
        notaPorSequencial[nf->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asLargeInt()] = {it->second, e.NotasFiscais.size()};
        e.NotasFiscais.push_back(nota(*nf));
    }

    auto it = abre(sql::itensViagem(), romaneio);
    qint64 notaAtual = -1;
    int numero = 0;
    for (it->first(); !it->eof(); it->next()) {
        const qint64 sequencial = it->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asLargeInt();
        auto pos = notaPorSequencial.find(sequencial);
        if (pos == notaPorSequencial.end())
            continue;
        numero = sequencial == notaAtual ? numero + 1 : 1;
        notaAtual = sequencial;
        v.Entregas[pos->second.first].NotasFiscais[pos->second.second].Itens.push_back(item(*it, numero));
    }

    // The trip runs from the earliest to the latest delivery estimate; zero dates are unset.
    QDateTime inicio, fim;
    for (const Entrega& e : v.Entregas) {
        if (!dataZero(e.EstimativaInicio) && (!inicio.isValid() || e.EstimativaInicio < inicio))
            inicio = e.EstimativaInicio;
        if (!dataZero(e.EstimativaFim) && (!fim.isValid() || e.EstimativaFim > fim))
            fim = e.EstimativaFim;
    }
    v.EstimativaInicio = inicio.isValid() ? inicio : zeroDate();
    v.EstimativaFim = fim.isValid() ? fim : zeroDate();
}

} // namespace korva::manifests::monitoring
