/*
 * Turns orders and manifests into XML documents and holds the text rules around them: weights,
 * dates, numbers, the failure test, the notice and export file names. Both GeraXMLSafeTrace
 * overloads pass a callback to documento, which frames the tree, optionally saves it, and returns
 * it without the frame. The callback writes through Escritor, whose call order is the element
 * order of the document.
 */
#include "manifests/monitoring/safetrace_rules.h"
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <cmath>
#include <stdexcept>

namespace korva::manifests::monitoring {

namespace {

// Thin layer over a stream writer it does not own, so the writer must outlive it. Each abre needs
// its fecha; elements close in reverse order of opening.
class Escritor {
public:
    explicit Escritor(QXmlStreamWriter& w) : w_(w) {}
    void texto(const char* nome, const QString& v)
    {
        // An empty value still produces its element, in the short closed form, so the set of tags
        // does not depend on the data.
        if (v.isEmpty())
            w_.writeEmptyElement(QLatin1String(nome));
        else
            w_.writeTextElement(QLatin1String(nome), v);
    }
    void inteiro(const char* nome, int v) { w_.writeTextElement(QLatin1String(nome), QString::number(v)); }
    // Zero means "no value" here and gives an empty element, whereas inteiro writes "0".
    void inteiro64(const char* nome, qint64 v) { texto(nome, v == 0 ? QString() : QString::number(v)); }
    void abre(const char* nome) { w_.writeStartElement(QLatin1String(nome)); }
    void fecha() { w_.writeEndElement(); }

    // The deboning lot is a nested element holding inter, while in entrada the tag of the same
    // name is plain text.
    void caixa(const CaixaST& c)
    {
        abre("caixa");
        inteiro("codigoArquivo", c.codigoArquivo);
        texto("numeroPedido", c.numeroPedido);
        inteiro64("codigoProduto", c.codigoProduto);
        texto("nomeProduto", c.nomeProduto);
        texto("pesoLiquidoProduto", c.pesoLiquidoProduto);
        texto("idCaixa", c.idCaixa);
        texto("dataDesossa", c.dataDesossa);
        abre("loteDesossa");
        texto("inter", c.loteDesossa.inter);
        fecha();
        texto("sifFrigorifico", c.sifFrigorifico);
        texto("numeroNota", c.numeroNota);
        texto("palete", c.palete);
        inteiro64("cnpjDestino", c.cnpjDestino);
        fecha();
    }

    void entrada(const EntradaST& e)
    {
        abre("entrada");
        inteiro("codigoArquivo", e.codigoArquivo);
        texto("numeroPedido", e.numeroPedido);
        texto("dataAbate", e.dataAbate);
        texto("loteAbate", e.loteAbate);
        texto("sequencialAbateLote", e.sequencialAbateLote);
        texto("sexo", e.sexo);
        texto("idBanda", e.idBanda);
        inteiro("qtdeDentes", e.qtdeDentes);
        texto("acabamento", e.acabamento);
        texto("pesoCarcacaQuente", e.pesoCarcacaQuente);
        texto("dataDesossa", e.dataDesossa);
        texto("loteDesossa", e.loteDesossa);
        texto("nomeQuarto", e.nomeQuarto);
        texto("sifFrigorifico", e.sifFrigorifico);
        texto("razaosocialFrigorifico", e.razaosocialFrigorifico);
        inteiro64("cnpjFrigorifico", e.cnpjFrigorifico);
        texto("ufFrigorifico", e.ufFrigorifico);
        texto("municipioFrigorifico", e.municipioFrigorifico);
        texto("nomePropriedade", e.nomePropriedade);
        texto("razaoSocialPropriedade", e.razaoSocialPropriedade);
        inteiro64("cnpjPropriedade", e.cnpjPropriedade);
        texto("ufPropriedade", e.ufPropriedade);
        texto("nirfPropriedade", e.nirfPropriedade);
        texto("municipioPropriedade", e.municipioPropriedade);
        texto("latitudePropriedade", e.latitudePropriedade);
        texto("longitudePropriedade", e.longitudePropriedade);
        texto("CAR", e.CAR);
        texto("codPropriedade", e.codPropriedade);
        texto("nfPropriedade", e.nfPropriedade);
        texto("GTA", e.GTA);
        texto("sifDesossa", e.sifDesossa);
        fecha();
    }

    // The list elements entradas and caixas are written even when the lists are empty.
    void pedido(const PedidoST& p)
    {
        abre("pedido");
        texto("tipoProteina", p.tipoProteina);
        texto("numeroPedido", p.numeroPedido);
        texto("emailRetorno", p.emailRetorno);
        texto("sifFrigorifico", p.sifFrigorifico);
        texto("siglaWebService", p.siglaWebService);
        abre("entradas");
        for (const auto& e : p.entradas)
            entrada(e);
        fecha();
        abre("caixas");
        for (const auto& c : p.caixas)
            caixa(c);
        fecha();
        fecha();
    }

private:
    QXmlStreamWriter& w_;
};

// The saved file and the returned text differ: the file keeps the Envelope and Body frame, the
// result has it cut off. An empty path skips saving.
QString documento(const std::function<void(Escritor&)>& objeto, const QString& arquivo)
{
    QString arvore;
    QXmlStreamWriter w(&arvore);
    Escritor e(w);
    e.abre("Envelope");
    e.abre("Body");
    objeto(e);
    e.fecha();
    e.fecha();
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>\r\n") + arvore + QStringLiteral("\r\n");
    if (!arquivo.isEmpty()) {
        const QFileInfo fi(arquivo);
        // A path that ends in a slash or is an existing folder receives the fixed file name; any
        // other path is taken as the file itself.
        const bool pasta = arquivo.endsWith(QLatin1Char('/')) || fi.isDir();
        const QString destino = pasta ? QDir(arquivo).filePath(QStringLiteral("XMLEnvioSafeTrace.xml")) : arquivo;
        // When the folder does not exist no file is written, and the document is still returned.
        if (QFileInfo(destino).dir().exists())
            GravaArquivoXML(destino, doc);
    }
    // The envelope is only a frame: the document starts at the object's content.
    for (const char* corte : {"<Envelope><Body><romaneio>", "</romaneio></Body></Envelope>", "<Envelope><Body>",
                              "</Body></Envelope>"}) {
        // The longer cuts come first: for a manifest they remove the romaneio tags along with the
        // frame, and the short ones then find nothing. Were the short ones first, romaneio would
        // remain. For a single order only the short ones match. Text values cannot match, since
        // the writer escapes "<". The writer must stay without automatic formatting, as line
        // breaks between the tags would defeat the search.
        const int i = int(doc.indexOf(QLatin1String(corte)));
        if (i >= 0)
            doc.remove(i, int(qstrlen(corte)));
    }
    return doc;
}

} // namespace

// The returned text begins with pedidos, because the romaneio element is removed with the frame;
// it is present only in the saved file.
QString GeraXMLSafeTrace(const RomaneioST& romaneio, const QString& arquivo)
{
    return documento(
        [&](Escritor& e) {
            e.abre("romaneio");
            e.abre("pedidos");
            for (const auto& p : romaneio.pedidos)
                e.pedido(p);
            e.fecha();
            e.fecha();
        },
        arquivo);
}

QString GeraXMLSafeTrace(const PedidoST& pedido, const QString& arquivo)
{
    return documento([&](Escritor& e) { e.pedido(pedido); }, arquivo);
}

// Formats a weight with three decimals and a thousands comma: 1234.5678 gives "1,234.568".
// Rounding comes before the limit check, so 9999.9996 becomes 10000 and gives the row of "#".
QString formataPeso(double valor)
{
    const double arredondado = std::round(std::abs(valor) * 1000.0) / 1000.0;
    if (arredondado >= 10000.0)
        return QStringLiteral("##########");
    // Whole thousandths make the digits exact: 1234568 splits into 1234 and 568. Below the limit
    // there are at most four integer digits, so one comma is enough.
    const qint64 milesimos = qint64(std::llround(arredondado * 1000.0));
    const qint64 inteiros = milesimos / 1000;
    QString parteInteira = QString::number(inteiros);
    if (parteInteira.size() > 3)
        parteInteira.insert(parteInteira.size() - 3, QLatin1Char(','));
    QString s = parteInteira + QLatin1Char('.') + QStringLiteral("%1").arg(milesimos % 1000, 3, 10, QLatin1Char('0'));
    // The sign depends on the rounded value, so -0.0004 gives "0.000" and not "-0.000".
    return (valor < 0 && milesimos != 0) ? QLatin1Char('-') + s : s;
}

// Surrounding blanks are accepted; empty text, stray characters and values beyond 64 bits raise an
// error that names the field.
qint64 inteiro64(const QString& texto, const QString& campo)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número válido (%2)").arg(texto, campo).toStdString());
    return v;
}

// The suffix is only a label, no time zone is converted: a clock value of 14:30:00 is written as
// 14:30:00 UTC. An invalid date gives an empty string, which Escritor turns into an empty element.
QString dataHoraUtc(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC") : QString();
}

QString dataUtc(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" UTC") : QString();
}

// The word counts anywhere in the answer and in any case, so "Falha" matches too; an empty answer
// is not a failure.
bool respostaFalhou(const QString& resposta) { return resposta.contains(QLatin1String("FALHA"), Qt::CaseInsensitive); }

AvisoFalha avisoFalha(const QString& assuntoModelo, const QString& mensagemModelo, const QString& resposta,
                      const QString& romaneio)
{
    AvisoFalha a;
    a.mensagem = mensagemModelo.isEmpty()
                     ? QStringLiteral("Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.")
                     : mensagemModelo;
    // The answer is appended before the placeholder is replaced, so a placeholder inside the
    // answer is filled in as well. The subject is used as it stands.
    a.mensagem += resposta;
    a.mensagem.replace(QStringLiteral("<SEQUENCIAL_ROMANEIO>"), romaneio, Qt::CaseInsensitive);
    a.assunto = assuntoModelo.isEmpty() ? QStringLiteral("Falha envio/estrutura Integração Safe Trace") : assuntoModelo;
    return a;
}

// Puts the order number before the last suffix: "carga.v2.xml" with order 1201 becomes
// "carga.v2_PED1201.xml" in the same folder, and "carga" becomes "carga_PED1201" without a
// trailing dot.
QString arquivoExportacaoPedido(const QString& escolhido, const QString& numeroPedido)
{
    const QFileInfo fi(escolhido);
    const QString sufixo = fi.suffix();
    const QString nome = fi.completeBaseName() + QStringLiteral("_PED") + numeroPedido +
                         (sufixo.isEmpty() ? QString() : QLatin1Char('.') + sufixo);
    return fi.dir().filePath(nome);
}

} // namespace korva::manifests::monitoring
