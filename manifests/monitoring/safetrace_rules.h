#pragma once
// The traceability document: its objects, their XML, and the small rules of generating,
// sending and exporting it, without database or widgets.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::manifests::monitoring {

struct LoteDesossaST {
    QString inter;
};

struct CaixaST {
    int codigoArquivo = 2;
    QString numeroPedido;
    qint64 codigoProduto = 0;
    QString nomeProduto, pesoLiquidoProduto, idCaixa, dataDesossa;
    LoteDesossaST loteDesossa;
    QString sifFrigorifico, numeroNota, palete;
    qint64 cnpjDestino = 0;
};

struct EntradaST {
    int codigoArquivo = 1;
    QString numeroPedido, dataAbate, loteAbate, sequencialAbateLote, sexo, idBanda;
    int qtdeDentes = 0;
    QString acabamento, pesoCarcacaQuente, dataDesossa, loteDesossa, nomeQuarto, sifFrigorifico,
        razaosocialFrigorifico;
    qint64 cnpjFrigorifico = 0;
    QString ufFrigorifico, municipioFrigorifico, nomePropriedade, razaoSocialPropriedade;
    qint64 cnpjPropriedade = 0;
    QString ufPropriedade, nirfPropriedade, municipioPropriedade, latitudePropriedade, longitudePropriedade, CAR,
        codPropriedade, nfPropriedade, GTA, sifDesossa;
};

struct PedidoST {
    QString tipoProteina, numeroPedido, emailRetorno, sifFrigorifico, siglaWebService;
    std::vector<EntradaST> entradas;
    std::vector<CaixaST> caixas;
    qint64 sequencialPedido = 0;    // the order's key (not part of the document)
};

struct RomaneioST {
    std::vector<PedidoST> pedidos;
};

// The document of a manifest (its "pedidos" element) or of one order (its "pedido"
// element): declaration line, then the tree, each line ending in CR LF. With a file name
// whose folder exists, also written there ("XMLEnvioSafeTrace.xml" for a bare folder).
QString GeraXMLSafeTrace(const RomaneioST& romaneio, const QString& arquivo = QString());
QString GeraXMLSafeTrace(const PedidoST& pedido, const QString& arquivo = QString());

// A weight as the format "9G990D000" writes it: three decimals, "," between thousands,
// "." before the decimals, no blanks ("0.500", "1,234.500"); "##########" when too large.
QString formataPeso(double valor);
// A text of digits as a 64-bit integer; anything else is an error naming the text.
qint64 inteiro64(const QString& texto, const QString& campo);
// "YYYY-MM-DD HH24:MI:SS UTC" and "YYYY-MM-DD UTC"; empty for a null date.
QString dataHoraUtc(const QDateTime& d);
QString dataUtc(const QDateTime& d);

// An answer of the traceability service fails when it contains "FALHA" in any letter case.
bool respostaFalhou(const QString& resposta);

// The failure notice's subject and body from the template (either may be empty).
struct AvisoFalha {
    QString assunto, mensagem;
};
AvisoFalha avisoFalha(const QString& assuntoModelo, const QString& mensagemModelo, const QString& resposta,
                      const QString& romaneio);

// The file of one order's export: folder and name of the chosen file, "_PED", the order
// number, the chosen extension.
QString arquivoExportacaoPedido(const QString& escolhido, const QString& numeroPedido);

} // namespace korva::manifests::monitoring
