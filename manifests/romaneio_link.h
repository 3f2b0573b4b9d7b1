#pragma once
// How the manifest list and the manifest detail talk. The list owns the cached manifest
// row, the company box and the release markers; it opens the detail for a new or an
// existing manifest. The detail reads what it needs through RomaneioLista and tells the
// list what the release box shows; neither reaches into the other's members.
#include "core/framework/screen_rights.h"
#include "platform/db/query.h"
#include <QString>
#include <optional>

namespace korva::ui {
class DataSource;
}

namespace korva::manifests {

struct RomaneioSaveContext;

// How the detail was opened last: by the list's "Novo" or by its "Altera".
enum class Abertura { Nenhuma = 0, Novo = 1, Altera = 2 };

// Where the workbench was opened from: the list itself, or a caller that presets one
// manifest (company, day and number) and opens it for viewing.
enum class OrigemAcesso { Lista = 0, Preset = 1 };

// What a commit of the record form did: the save of the row or its delete.
enum class CommitKind { Grava = 0, Exclui = 1 };

// The company picked in the list's company box, as the manifest screens read it.
struct EmpresaRomaneio {
    bool found = false;
    qint64 codigo = 0;
    QString ramoAtividade;
    bool integracaoMultiCte = false;
    QString versaoXmlNfe = QStringLiteral("3.10");
    bool monitoramentoViagem = false;
    QString tituloIntegracao;
    bool safeTrace = false;
    QString caminhoExportacaoXml;   // where the XML exports start
    // The company key for a statement's parameter (null when no company is picked).
    db::Value key() const { return found ? db::Value(codigo) : db::Value(); }
};

// Installation and company settings of one opening of the detail, read once by the list
// (which decides the header's state from them) and handed to the detail's showing.
struct DetalheAjustes {
    qint64 ordemCarregamentoRomaneio = 0;     // 1: "Ordem Carregamento", else "Ordem Embarque"
    bool liberacaoRomaneio = false;           // the release box is offered
    QString formaFaturamento;                 // how the installation invoices
    bool temParametros = false;               // the company has a sales-parameters row
    std::optional<qint64> transportadoraPadrao;
    QString fretePadrao;
    bool controleCsn = false;                 // sanitary certificates and the loading reference
    bool obrigaHorarioRecebimento = false;    // the customer's receiving time matters
    bool horaSaidaFaturamento = false;        // departure times are typed
    bool seloFiscal = false;
};

// What the list read before opening the detail: the settings and the user's rights on the
// screen, which the detail's showing takes instead of reading them again.
struct AberturaDetalhe {
    DetalheAjustes ajustes;
    framework::ScreenRights direitos;
};

// The release box as the detail showed it and as it stands now; 0 -> 1 is a release.
struct ReleaseMarkers {
    bool shown = false;
    bool now = false;
    bool released() const { return !shown && now; }
    bool operator==(const ReleaseMarkers&) const = default;
};

// A manifest preset by the caller that opens the workbench on it.
struct RomaneioPreset {
    qint64 empresa = 0;
    QDate data;
    qint64 numero = 0;
};

// What the detail needs of the list that opened it.
class RomaneioLista {
public:
    virtual ~RomaneioLista() = default;
    virtual db::Query& romaneio() = 0;
    virtual ui::DataSource* romaneioSource() = 0;
    virtual EmpresaRomaneio empresaSelecionada() const = 0;
    virtual Abertura abertura() const = 0;
    virtual OrigemAcesso origemAcesso() const = 0;
    virtual void setReleaseMarkers(const ReleaseMarkers& m) = 0;
    virtual void setReleaseNow(bool ticked) = 0;
};

// What the list needs of the detail it owns.
class RomaneioDetalhe {
public:
    virtual ~RomaneioDetalhe() = default;
    // A new manifest: the header and the general page are open for typing.
    virtual void abrirNovo(const AberturaDetalhe& lido) = 0;
    // An existing manifest; the header's state when the list decides it, else as it was.
    virtual void abrirExistente(const AberturaDetalhe& lido, std::optional<bool> cabecalhoLiberado) = 0;
    // The removal, consultation and loading-order buttons and the removal column, when
    // the list decides them for the manifest it opens next.
    virtual void liberaPedidos(std::optional<bool> liberados) = 0;
    // What the save checks read from the detail's controls.
    virtual void fillSaveContext(RomaneioSaveContext& ctx) = 0;
};

} // namespace korva::manifests
