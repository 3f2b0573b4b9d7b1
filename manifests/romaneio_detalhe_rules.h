#pragma once
// What the manifest detail shows at each showing, decided from the manifest row, the
// picked company and the settings read once for that showing. The form applies it.
#include "manifests/romaneio_link.h"
#include <QString>
#include <optional>

namespace korva::manifests {

// What the showing reads of the manifest row.
struct DetalheLinha {
    bool inserindo = false;
    bool faturado = false;                    // SEQUENCIAL_NOTA_SAIDA reads "1"
    bool comPesagem = false;                  // ID_PESAGEM filled
    qint64 possuiRomaneioTransbordo = 0;
    qint64 alteraTransbordo = 0;
    bool temFilhos = false;                   // transshipment children listed
    QString situacao;
    QString localExpedicao;
};

struct DetalheContexto {
    EmpresaRomaneio empresa;
    DetalheAjustes ajustes;
    Abertura abertura = Abertura::Nenhuma;
    OrigemAcesso origem = OrigemAcesso::Lista;
    bool semDireitoInclusao = false;          // the user may not insert
};

// Background of an edit that is switched on and off.
enum class Fundo { Branco, Botao, Menu };

// The release box: shown or not; when shown, its caption and bound column, and whether
// LIBERADO is set to 1 (a dispatch release implies the invoicing release).
struct CaixaLiberacao {
    bool visivel = false;
    QString caption;                          // empty: caption and binding stay as they are
    QString campo;
    bool marcaLiberado = false;
    bool operator==(const CaixaLiberacao&) const = default;
};

struct ExibicaoDetalhe {
    // header
    bool datasSomenteLeitura = false;         // the three dates, the date picker and the export box
    bool novoHabilitado = true;
    bool placaHabilitada = true;              // plate and its state, unless a weighing supplies them
    bool modoConsulta = false;                // only the first deliverer can change
    bool tipoOperacaoVisivel = false;
    bool horasVisiveis = false;
    bool carregamentoVisivel = false;
    bool cancelamentoVisivel = false;
    CaixaLiberacao liberacao;
    // general page
    bool lacreVisivel = false;
    bool seloFiscalVisivel = false;
    bool armazemHabilitado = false;
    Fundo armazemFundo = Fundo::Menu;
    bool transbordoHabilitado = true;
    bool mestreHabilitado = true;
    // defaults of a new row
    bool aplicaFrete = false;
    // orders grid
    QString ordemCaption;
    int ordemLargura = 70;
    bool colunasAposReentrega = false;
    bool operator==(const ExibicaoDetalhe&) const = default;
};

ExibicaoDetalhe exibicaoDetalhe(const DetalheLinha& linha, const DetalheContexto& ctx);

// The column the release box is bound to for the company's line of business.
QString campoLiberacao(const EmpresaRomaneio& empresa);
CaixaLiberacao caixaLiberacao(const EmpresaRomaneio& empresa, bool liberacaoRomaneio);

// The export box switches the remittance date and time and the vessel on.
struct CamposExportacao {
    bool habilitados = false;
    Fundo embarcacao = Fundo::Botao;
    bool operator==(const CamposExportacao&) const = default;
};
CamposExportacao camposExportacao(bool exportacao);

// Dispatch place: any place but "Local" asks for the export warehouse; "Local" clears it.
struct LocalExpedicao {
    bool armazemHabilitado = false;
    Fundo fundo = Fundo::Menu;
    bool limpaArmazem = true;
    bool operator==(const LocalExpedicao&) const = default;
};
LocalExpedicao localExpedicao(const QString& local);

// Freight letter of a new manifest from the company's FRETE_PADRAO.
QString freteLetra(const DetalheAjustes& ajustes);

} // namespace korva::manifests
