#pragma once
// Taxpayer-registry query through the installation's electronic-document manager,
// with its answers cached a day in the database.
#include <QObject>
#include <QString>
#include <vector>

namespace korva::core {

// The answer of one registry query.
struct TXMLCadastro {
    QString XML, SituacaoRetorno, MotivoRetorno, SituacaoCadastro, Nome, Fantasia, CNPJ, IE, Endereco, Numero,
        Bairro, Cidade, CEP, UF, RegimeApuracao, CNAE;
};

class TF_SEFAZ : public QObject {
    Q_OBJECT
public:
    explicit TF_SEFAZ(QObject* owner = nullptr);

    // 0 the registration is active, 1 it is not, -1 no usable answer (reason in
    // XMLCadastro.MotivoRetorno). The manager settings are those of the session's
    // current company; CodigoEmpresa takes no part in the query.
    int ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF);

    static QString GetValueTag(const QString& sTag, const QString& sXML);
    static bool FindString(const QString& sSubString, const QString& sString);
    void Inicializa();

    TXMLCadastro XMLCadastro;
    // While set, the answers to keep in the cache are written only by gravaCacheAdiado(): a
    // caller inside a transaction asks the registry first and writes afterwards, so that no
    // row it locks waits on the network.
    bool adiaCache = false;
    void gravaCacheAdiado();
    void descartaCacheAdiado() { cacheAdiado_.clear(); }
    // Time-outs of the manager's request (the read time-out bounds the whole request).
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 12000;

private:
    TXMLCadastro consultaGerenciador(const QString& documento, const QString& uf);
    void preencheCadastro(TXMLCadastro& c, const QString& bloco);
    struct CacheAdiado {
        QString documento, uf, xml;
    };
    std::vector<CacheAdiado> cacheAdiado_;
};

// Does the answer of a query that found no registration leave the customer exempt from the
// check? Yes when the registry says the document is not a taxpayer in the state, or when the
// company has no manager settings (it does not use the registry). Every other answer without
// a registration (a failure of the registry service, of the manager or of the network, or an
// answer that cannot be read) means the customer could not be checked.
bool registryExempt(const TXMLCadastro& c);

// Decodes the character references of a text (&amp; &#231; &#xE7; &ccedil; ...).
QString decodeHtmlEntities(const QString& text);

} // namespace korva::core
