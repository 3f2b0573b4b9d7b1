// The conference report of the loading order: previewed or printed (to a printer or a file).
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "core/framework/U_Preview.h"
#include "core/framework/report_printing.h"
#include "core/shared_routines.h"
#include "manifests/ordem_carregamento/ordem_carregamento_rules.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include <QLocale>

namespace korva::manifests {

namespace {

// Makes a text item for a header or footer band. Callers that need the print date or page number
// change the kind of the returned item before adding it.
report::BandItem texto(const QString& name, const QRectF& rect, const QString& text, int size = 11, bool bold = false,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    report::BandItem i;
    i.name = name;
    i.rect = rect;
    i.text = text;
    i.font = report::reportFont(size, bold);
    i.alignment = align;
    return i;
}

const QColor kFundoCabecalho(0xC0, 0xC0, 0xC0);   // silver

// Brazilian format whatever the system's locale: 1234.5 gives "1.234,50".
QString peso(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }

} // namespace

// Chooses the sort order, runs the report query, builds the report from its rows and then previews
// or prints it. The query keeps its SQL between clicks, so each run starts by resetting the sort
// blocks.
void TF_Romaneio_Detalhe_Ordem_Carregamento::B_PrintClick(bool imprime)
{
    QStringList blocos;
    for (const ordem::BlocoOrdenacao& b : ordem::blocosOrdenacao())
        blocos << b.bloco;
    // All sort blocks are switched off before at most one is switched on; without this the block
    // of the previous run would stay active beside the new one.
    core::AtivaBlocoSQL(*Q_Relatorio, blocos, false);
    Q_Relatorio->close();
    Q_Relatorio->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(contexto.numeroRomaneio));
    // Stays false when the list is closed or no order has a position. The scan stops at the first
    // position found and reads by row number, leaving the grid's current row in place. A position
    // of 0 counts as filled, since the test is for null.
    bool algumaOrdem = false;
    if (Q_Pedido_Romaneio->active()) {
        const int col = Q_Pedido_Romaneio->fieldByName(QStringLiteral("ORDEM_CARREGAMENTO")).index();
        for (int r = 0; r < Q_Pedido_Romaneio->recordCount() && !algumaOrdem; ++r)
            algumaOrdem = !Q_Pedido_Romaneio->valueAt(r, col).isNull();
    }
    // An empty name means that no block is switched on and the query runs with all of them off.
    const QString bloco = ordem::blocoRelatorio(algumaOrdem, vNomeCampoOrdenacao);
    if (!bloco.isEmpty())
        core::AtivaBlocoSQL(*Q_Relatorio, {bloco}, true);
    Q_Relatorio->open();
    // Needs the query open, because the rows are copied into the report here. The report stays
    // owned by this method until the preview or the print dialog returns.
    const std::unique_ptr<report::Report> relatorio = montaRelatorio();
    if (!imprime) {
        framework::showPreview(*relatorio, this);
        return;
    }
    framework::printWithDialog(*relatorio, this);
}

// Lays out the page header and footer, sets the hook that supplies the logo, and turns the rows of
// Q_Relatorio into one flat list of cells closed by a total row. The query must be open; it is
// read from first to last and left at its end.
std::unique_ptr<report::Report> TF_Romaneio_Detalhe_Ordem_Carregamento::montaRelatorio()
{
    auto r = std::make_unique<report::Report>();
    r->documentTitle = QStringLiteral("Listagem Detalhes Ordem Carregamento");
    r->setOrientation(QPageLayout::Landscape);
    r->setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    // Read after orientation and margins are set, as both change the printable width that the
    // positions below are computed from.
    const double largura = r->printableSize().width();

    r->pageHeader.height = 72;
    // The silver background behind logo, manifest number and title, down to above the line.
    r->pageHeader.add(report::shapeItem(QStringLiteral("HeaderBackground"), QRectF(0, 0, largura, 58), kFundoCabecalho));
    // Only the place of the logo is fixed here; beforePrint finds the item by its name and puts
    // the image in, so the two names must match.
    report::BandItem logo;
    logo.name = QStringLiteral("ppImage2");
    logo.kind = report::BandItem::Kind::Image;
    logo.rect = QRectF(0, 0, 130, 50);
    r->pageHeader.add(logo);
    r->pageHeader.add(texto(QStringLiteral("LabelRomaneio"), QRectF(140, 0, 80, 20), QStringLiteral("Romaneio:"), 11, true));
    r->pageHeader.add(texto(QStringLiteral("NUMERO_ROMANEIO"), QRectF(222, 0, 150, 20),
                            QString::number(contexto.numeroRomaneio), 11, true));
    r->pageHeader.add(texto(QStringLiteral("Titulo"), QRectF(0, 24, largura, 26),
                            QStringLiteral("Listagem Detalhes Ordem Carregamento"), 16, true, Qt::AlignCenter));
    report::BandItem linha;
    linha.name = QStringLiteral("Linha");
    linha.kind = report::BandItem::Kind::Line;
    linha.rect = QRectF(0, 62, largura, 1);
    r->pageHeader.add(linha);

    r->pageFooter.height = 22;
    r->pageFooter.add(texto(QStringLiteral("Sistema"), QRectF(0, 2, 250, 18), QStringLiteral("VELANTRO Software"), 9));
    r->pageFooter.add(texto(QStringLiteral("LabelEmissao"), QRectF(largura / 2 - 90, 2, 60, 18), QStringLiteral("Emissão:"), 9));
    report::BandItem data = texto(QStringLiteral("Emissao"), QRectF(largura / 2 - 28, 2, 120, 18), QStringLiteral("dd/MM/yyyy"), 9);
    data.kind = report::BandItem::Kind::PrintDate;
    r->pageFooter.add(data);
    r->pageFooter.add(texto(QStringLiteral("LabelPagina"), QRectF(largura - 90, 2, 40, 18), QStringLiteral("Pag.:"), 9));
    report::BandItem pagina = texto(QStringLiteral("Pagina"), QRectF(largura - 48, 2, 48, 18), QString(), 9);
    pagina.kind = report::BandItem::Kind::PageNumber;
    r->pageFooter.add(pagina);

    // The company's logo, once per form instance; a missing one prints nothing.
    r->beforePrint = [this](report::Report& rep) {
        // The item is looked up in the report being printed, and a missing or disabled one ends
        // the hook before the logo is loaded.
        report::BandItem* img = rep.pageHeader.item(QStringLiteral("ppImage2"));
        if (!img || !img->enabled)
            return;
        if (!logoCarregado_) {
            // Set before the attempt, so a load that fails is not repeated: the empty image is
            // kept for later reports of this form, and the error does not stop the printing.
            logoCarregado_ = true;
            try {
                logo_ = core::RetornaLogotipoEmpresa();
            } catch (...) {
                logo_ = QImage();
            }
        }
        img->image = logo_;
    };

    // The nine columns and their gaps fit the landscape page's printable width (1074 px).
    const Qt::Alignment dir = Qt::AlignRight;
    // The widths add up to 990, which leaves 84 of the 1074 for the gaps; widening a column must
    // stay within that. The order of the columns is also the order in which the cells are added
    // below.
    std::vector<report::TableColumn> cols{
        {ordem::rotuloOrdemRelatorio(contexto.ordemCarregamentoRomaneio), 140, Qt::AlignLeft, dir},
        {QStringLiteral("Pedido"), 60, Qt::AlignLeft, dir},
        {QStringLiteral("Cliente"), 55, dir, dir},
        {QStringLiteral("Razão Social"), 165, Qt::AlignLeft, Qt::AlignLeft},
        {QStringLiteral("Setor Entrega"), 100, Qt::AlignLeft, Qt::AlignLeft},
        {QStringLiteral("Endereço"), 150, Qt::AlignLeft, Qt::AlignLeft},
        {QStringLiteral("Bairro"), 100, Qt::AlignLeft, Qt::AlignLeft},
        {QStringLiteral("Cidade"), 140, Qt::AlignLeft, Qt::AlignLeft},
        {QStringLiteral("Peso Bruto"), 80, dir, dir},
    };
    // Row after row in one list without separators, so each row must add exactly nine cells: the
    // position, seven texts and the weight. One cell too few would shift all that follow.
    std::vector<QString> cells;
    double total = 0;
    auto f = [this](const char* n) -> db::Field& { return Q_Relatorio->fieldByName(QString::fromLatin1(n)); };
    for (Q_Relatorio->first(); !Q_Relatorio->eof(); Q_Relatorio->next()) {
        const db::Field& ordemField = f("ORDEM_CARREGAMENTO");
        // An order without a position prints blank and so differs from one on position 0.
        cells.push_back(ordemField.isNull() ? QString() : ordem::textoOrdem(ordemField.asFloat()));
        for (const char* n : {"NUMERO_PEDIDO", "CODIGO_CLIENTE", "RAZAO_SOCIAL", "DESCRICAO_SETOR_ENTREGA", "ENDERECO",
                              "BAIRRO", "CIDADE"})
            cells.push_back(f(n).asString());
        // Sums the unrounded weights: three of 1.004 print as 1,00 each, yet the total is 3,01.
        total += f("PESO_BRUTO").asFloat();
        cells.push_back(peso(f("PESO_BRUTO").asFloat()));
    }
    // Seven blanks put "TOTAL" under "Cidade" and the sum under "Peso Bruto", completing the nine
    // cells. With no orders this row is still printed, with 0,00.
    for (int i = 0; i < 7; ++i)
        cells.push_back(QString());
    cells.push_back(QStringLiteral("TOTAL"));
    cells.push_back(peso(total));
    r->setBodyTable(std::move(cols), std::move(cells));
    return r;
}

} // namespace korva::manifests
