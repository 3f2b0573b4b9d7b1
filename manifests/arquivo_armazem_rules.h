#pragma once
// The warehouse file of a load that leaves from an export warehouse: one fixed-layout line
// of 165 characters per order item and stock reservation, in Windows-1252 with CRLF line
// ends; the e-mail that carries the stored file; when the file buttons are offered.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace korva::manifests {

// A value that does not fit the layout; the file is not written.
class ArquivoArmazemErro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of the file's query: an item of an order of the manifest with one of its
// stock reservations (or none).
struct ItemArquivo {
    QString codigoProduto;
    QString unidade;                          // the product's unit code
    QString tipoUnidade;                      // "U" unit item, "P" weight item
    QString classificacao;                    // "CCO" marks the line
    std::optional<double> quantidade, quantidadePeso, quantidadeExpedido, pesoMedioEstoque;
    std::optional<double> reservadaPeso, reservada;
    QString placa;                            // the manifest's plate
    qint64 romaneio = 0;
    qint64 pedido = 0;
    QString setorEntrega;                     // the manifest's delivery sector code; empty: none
    QDate emissao;
};

// The text followed by blanks up to the width; a longer text comes back whole.
QString completarDireita(const QString& texto, int largura);

// Average stock weight of the item (0 without a reserved weight or quantity).
double pesoMedio(const ItemArquivo& item);
// The quantity and the weight the line carries (before formatting).
double quantidadeArquivo(const ItemArquivo& item);
double pesoArquivo(const ItemArquivo& item);

// The line without its end; ArquivoArmazemErro when a number does not fit its field.
QString linhaArquivo(const ItemArquivo& item);
// The whole file: every line in Windows-1252 followed by CRLF.
QByteArray arquivoArmazem(const std::vector<ItemArquivo>& itens);

QString nomeArquivoArmazem(qint64 romaneio);              // "Romaneio<n>.TXT"
QString nomeAnexoArmazem(qint64 romaneio);                // "ROMANEIO<n>.TXT"

// The two file buttons of the dispatch group.
struct BotoesArquivo {
    bool visiveis = true;
    bool habilitados = false;
    bool operator==(const BotoesArquivo&) const = default;
};
BotoesArquivo botoesArquivo(const QString& localExpedicao, const QString& formaIntegracaoArmazem);

// The mail settings of the manifest's company and warehouse as the database holds them.
struct DadosEmail {
    bool encontrado = false;                 // the manifest has a company and a warehouse
    QString hostSmtp;
    qint64 portSmtp = 0;
    QString userSmtp, passSmtp;
    bool autenticado = false, possuiSsl = false;
    QString remetente;                       // the user's "TA" address, else the company's invoicing one
    QString destino;                         // the warehouse's address
    std::optional<QByteArray> arquivoGerado; // the stored file; empty optional: never saved
};

// The values handed to the mail sender.
struct TEmail {
    QString hostSmtp;
    int portSmtp = 0;
    QString userSmtp, passSmtp;
    QString origem, displayLabel, destino, subject, corpo;
    QString anexoNome;
    QByteArray anexo;                        // the stored file, byte for byte
    bool autenticado = false, possuiSSL = false;
    QString identidade;
};

// Fills the mail from the settings; throws std::runtime_error with the user's message when
// a setting is missing or the file was never saved.
TEmail montaEmail(const DadosEmail& dados, qint64 romaneio);

extern const char* const kMsgSalvarSemLiberacao;
extern const char* const kMsgEnviarSemLiberacao;
extern const char* const kMsgRemetente;
extern const char* const kMsgDestinatario;
extern const char* const kMsgSemArquivo;
extern const char* const kMsgErroEnvio;

} // namespace korva::manifests
