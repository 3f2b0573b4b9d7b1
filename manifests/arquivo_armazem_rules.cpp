/*
 * Turns order items into the fixed-width text the warehouse receives and fills the e-mail that
 * carries it, without touching the database. arquivoArmazem asks linhaArquivo for each line, which
 * takes its numbers from quantidadeArquivo and pesoArquivo; these convert between units and weight
 * through pesoMedio. montaEmail does not build the text: it attaches bytes stored earlier, so the
 * file has to be generated and stored before it is mailed.
 */
#include "manifests/arquivo_armazem_rules.h"
#include <QStringEncoder>
#include <cmath>

namespace korva::manifests {

const char* const kMsgSalvarSemLiberacao =
    "Para Salvar o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!";
const char* const kMsgEnviarSemLiberacao =
    "Para Enviar o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!";
const char* const kMsgRemetente = "ATENÇÃO! É necessário configurar os dados do E-mail do Remetente no\r\n"
                                  "Cadastro de Empresas aba Parâmetros Internet. Por favor verifique.";
const char* const kMsgDestinatario =
    "ATENÇÃO! É necessário configurar o E-mail do Destinatário no Cadastro do Armazem. Por favor verifique.";
const char* const kMsgSemArquivo =
    "O arquivo do Romaneio %1 ainda não foi gerado. Use \"Salvar Arquivo\" antes de enviá-lo.";
const char* const kMsgErroEnvio = "ERRO NO ENVIO DO EMAIL, ERRO : ";

namespace {

// Rounds half away from zero, as the database's number formats do.
double roundTo(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// Absent reads as zero here, so callers that must tell null from zero also test the optional
// itself.
double valor(const std::optional<double>& v) { return v.value_or(0.0); }

// Pads but never cuts: 42 in width 5 gives "00042", while a longer number would widen the field
// and shift the rest of the line. linhaArquivo therefore checks the range first.
QString zeros(qint64 v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); }

} // namespace

QString completarDireita(const QString& texto, int largura)
{
    return texto.size() >= largura ? texto : texto.leftJustified(largura, QLatin1Char(' '));
}

double pesoMedio(const ItemArquivo& i)
{
    // Tested first, so an average from stock is ignored when the item has no reservation. It also
    // guards the division and the two dereferences below.
    if (valor(i.reservadaPeso) == 0.0 || valor(i.reservada) == 0.0)
        return 0.0;
    if (i.pesoMedioEstoque)
        return *i.pesoMedioEstoque;
    // For example, 125.5 reserved in weight over 10 reserved units gives 12.55.
    return roundTo(*i.reservadaPeso / *i.reservada, 3);
}

double quantidadeArquivo(const ItemArquivo& i)
{
    const double expedido = valor(i.quantidadeExpedido);
    if (expedido > 0)
        return expedido;
    // A shipped quantity of zero and a missing one differ: zero converts a weight item's ordered
    // quantity into units, null passes the ordered quantity on unchanged.
    if (i.quantidadeExpedido && expedido == 0.0) {
        if (i.tipoUnidade == QLatin1String("P")) {
            // An unknown average counts as 1, which avoids dividing by zero and leaves the
            // quantity unconverted.
            const double media = pesoMedio(i) == 0.0 ? 1.0 : pesoMedio(i);
            // Adding 0.499 rounds up to whole units but forgives a tiny excess: 101 / 12.5 = 8.08
            // becomes 8.579 and gives 9, while an exact 8 becomes 8.499 and stays 8.
            return std::round(valor(i.quantidade) / media + 0.499);
        }
        return valor(i.quantidade);
    }
    return valor(i.quantidade);
}

double pesoArquivo(const ItemArquivo& i)
{
    const double peso = valor(i.quantidadePeso);
    if (peso > 0)
        return peso;
    // The mirror of quantidadeArquivo: a weight item's ordered quantity already is its weight, and
    // a unit item is multiplied by the average, so 8 units at 12.55 give 100.4.
    if (i.quantidadePeso && peso == 0.0) {
        if (i.tipoUnidade == QLatin1String("P"))
            return valor(i.quantidade);
        const double media = pesoMedio(i) == 0.0 ? 1.0 : pesoMedio(i);
        return roundTo(valor(i.quantidade) * media, 3);
    }
    return valor(i.quantidade);
}

QString linhaArquivo(const ItemArquivo& i)
{
    // Rounded before the range check, so 99999.4 still fits as 99999 but 99999.5 becomes 100000
    // and is refused.
    const double q = std::round(quantidadeArquivo(i));
    if (q < 0 || q > 99999)
        throw ArquivoArmazemErro(QStringLiteral("A quantidade %1 do produto %2 do pedido %3 não cabe nas 5 posições do "
                                                "arquivo do armazém.")
                                     .arg(QString::number(quantidadeArquivo(i), 'f', 3), i.codigoProduto)
                                     .arg(i.pedido)
                                     .toStdString());
    // The weight travels as an integer with four implied decimals: 100.4 becomes 1004000 and is
    // written "00000001004000".
    const double p = std::round(pesoArquivo(i) * 10000.0);
    if (p < 0 || p > 99999999999999.0)
        throw ArquivoArmazemErro(QStringLiteral("O peso %1 do produto %2 do pedido %3 não cabe nas 14 posições do "
                                                "arquivo do armazém.")
                                     .arg(QString::number(pesoArquivo(i), 'f', 4), i.codigoProduto)
                                     .arg(i.pedido)
                                     .toStdString());
    QString placa = i.placa;
    // Blanks go before the cut to seven characters; otherwise "ABC 1234" would lose its last
    // digit.
    placa.remove(QLatin1Char(' '));
    const QString setor = i.setorEntrega.trimmed().isEmpty() ? QStringLiteral("0") : i.setorEntrega.trimmed();
    const QString data = i.emissao.toString(QStringLiteral("dd/MM/yyyy"));
    const QString sep = QStringLiteral("  ");
    QString l;
    // The order and widths below are the layout itself. The quantity follows the product code with
    // no separator, unlike the later fields, and an invalid issue date formats as empty text,
    // which leaves ten blanks in each date column.
    l += completarDireita(i.codigoProduto, 20);
    l += zeros(qint64(q), 5) + sep;
    l += completarDireita(i.unidade, 5) + sep;
    l += zeros(qint64(p), 14) + sep;
    l += completarDireita(placa.left(7), 7) + sep;
    l += completarDireita(QString::number(i.romaneio), 20) + sep;
    l += completarDireita(QString::number(i.pedido), 20) + sep;
    l += setor.rightJustified(20, QLatin1Char('0')) + sep;
    l += completarDireita(data, 10) + sep;
    l += completarDireita(data, 10) + sep;
    l += QStringLiteral("00") + QString(6, QLatin1Char(' '));
    l += QStringLiteral("N") + QString(6, QLatin1Char(' '));
    l += i.classificacao == QLatin1String("CCO") ? QStringLiteral("S") : QStringLiteral("N");
    return l;
}

QByteArray arquivoArmazem(const std::vector<ItemArquivo>& itens)
{
    QString texto;
    // An item that does not fit throws out of the loop, so a partial file is never returned.
    for (const ItemArquivo& i : itens)
        texto += linhaArquivo(i) + QStringLiteral("\r\n");
    QStringEncoder enc("windows-1252");
    // Windows-1252 may be unavailable to the encoder in a given Qt build. Latin-1 agrees with it
    // on the accented Portuguese letters, but lacks characters such as the euro sign.
    if (!enc.isValid())
        return texto.toLatin1();
    return QByteArray(enc(texto));
}

QString nomeArquivoArmazem(qint64 romaneio) { return QStringLiteral("Romaneio%1.TXT").arg(romaneio); }
QString nomeAnexoArmazem(qint64 romaneio) { return QStringLiteral("ROMANEIO%1.TXT").arg(romaneio); }

BotoesArquivo botoesArquivo(const QString& local, const QString& formaIntegracao)
{
    BotoesArquivo b;
    b.visiveis = formaIntegracao != QLatin1String("W");
    // Set independently of visibility: local "A" with integration "W" gives buttons that are
    // enabled but hidden.
    b.habilitados = local == QLatin1String("A") || local == QLatin1String("M");
    return b;
}

TEmail montaEmail(const DadosEmail& d, qint64 romaneio)
{
    // The checks run from sender to recipient to file, and the user sees only the first failure. A
    // manifest without company or warehouse row also ends in the sender message.
    if (!d.encontrado || d.hostSmtp.trimmed().isEmpty() || d.portSmtp <= 0 || d.userSmtp.trimmed().isEmpty())
        throw std::runtime_error(kMsgRemetente);
    if (d.destino.trimmed().isEmpty())
        throw std::runtime_error(kMsgDestinatario);
    // Only an absent file is refused; one that was stored with no bytes passes.
    if (!d.arquivoGerado)
        throw std::runtime_error(QString::fromUtf8(kMsgSemArquivo).arg(romaneio).toStdString());
    TEmail e;
    e.hostSmtp = d.hostSmtp.trimmed();
    e.portSmtp = int(d.portSmtp);
    e.userSmtp = d.userSmtp.trimmed();
    e.passSmtp = d.passSmtp;
    e.origem = d.remetente.trimmed();
    e.displayLabel = d.remetente.trimmed();
    e.destino = d.destino.trimmed();
    e.subject = QStringLiteral("Referente ao Romaneio %1").arg(romaneio);
    e.corpo = QStringLiteral("Segue e-mail com o arquivo em anexo referente ao Romaneio %1").arg(romaneio);
    e.anexoNome = nomeAnexoArmazem(romaneio);
    e.anexo = *d.arquivoGerado;
    e.autenticado = d.autenticado;
    e.possuiSSL = d.possuiSsl;
    e.identidade = d.remetente.trimmed();
    return e;
}

} // namespace korva::manifests
