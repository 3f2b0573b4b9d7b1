/*
 * Lays out the rows of a stock balance query as a printable report with a fixed page header, a
 * fixed page footer and one body group. The column table drives the whole body: its captions
 * become the column header and its field names pick the values of each detail row, both built by
 * the same row function. Values that belong to the report as a whole, such as the group, the date
 * and the user, are taken from the first row. A closed or empty query still gives a complete page,
 * with those values blank and no detail rows.
 */
#include "orders/lista/relatorio/consulta_saldo_relatorio.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/value_format.h"

namespace korva::orders::relatorio {

namespace {

using report::Band;
using report::textItem;

constexpr double kLinha = 16;
struct Coluna {
    const char* campo;
    const char* titulo;
    double x, largura;
};
// The first entry is printed as text and left-aligned, the others as right-aligned numbers, so the
// description has to stay first. The widths add up to 400 + 100 + 100 + 118 = 718, the width of
// the row background drawn in linha.
const Coluna kColunas[] = {
    {"DESCRICAO_PRODUTO", "Produto", 0, 400},
    {"ESTOQUE", "Alocado", 400, 100},
    {"VENDIDOS", "Vendido", 500, 100},
    {"DISPONIVEL", "Saldo para Venda", 600, 118},
};

// Builds the heading row and the detail rows alike. textos needs one entry per column, in the
// table's order, since it is indexed without a size check; a null fundo leaves the background out.
Band linha(const std::vector<QString>& textos, bool negrito, const QColor* fundo)
{
    Band b;
    b.height = kLinha;
    // The background goes in before the texts so that it comes first in the band's items and does
    // not cover them.
    if (fundo)
        b.add(report::shapeItem(QStringLiteral("ppShape1"), QRectF(0, 0, 718, kLinha), *fundo, Qt::NoPen));
    for (size_t c = 0; c < std::size(kColunas); ++c) {
        const Qt::Alignment a = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        // The inset keeps neighbouring texts apart: ESTOQUE runs from 402 to 496 and VENDIDOS
        // starts at 502.
        b.add(textItem(QString::fromLatin1(kColunas[c].campo), QRectF(kColunas[c].x + 2, 0, kColunas[c].largura - 6, kLinha),
                       textos[c], 10, negrito, a));
    }
    return b;
}

} // namespace

std::unique_ptr<report::Report> relatorioSaldo(db::Query& q, ModoSaldo modo, const QImage& logo)
{
    auto r = std::make_unique<report::Report>();
    r->documentTitle = QStringLiteral("Saldo Estoque");
    const double largura = r->printableSize().width();
    const bool regiao = modo == ModoSaldo::Regiao;
    // Activity is tested first, so isEmpty is not asked of a closed query.
    const bool vazio = !q.active() || q.isEmpty();
    // Looks up the field just when there is a row to read, and otherwise gives a default value.
    const auto primeiro = [&](const char* campo) {
        return vazio ? db::Value() : q.valueAt(0, q.fieldByName(QString::fromLatin1(campo)).index());
    };

    Band& h = r->pageHeader;
    h.height = 96;
    report::BandItem imagem;
    imagem.name = QStringLiteral("ppImage1");
    imagem.kind = report::BandItem::Kind::Image;
    imagem.rect = QRectF(0, 0, 130, 50);
    imagem.image = logo;
    h.add(imagem);
    h.add(textItem(QStringLiteral("ppTitulo"), QRectF(0, 10, largura, 26), QStringLiteral("Saldo Estoque"), 16, true, Qt::AlignCenter));
    h.add(textItem(QStringLiteral("ppLabelGrupo"), QRectF(0, 58, 120, 16),
                   regiao ? QStringLiteral("Região de Venda:") : QStringLiteral("Equipe de Venda:"), 11, true));
    h.add(textItem(QStringLiteral("ppGrupo"), QRectF(120, 58, 420, 16), primeiro(regiao ? "REGIAO_VENDA" : "EQUIPE_VENDA").toString(), 11));
    h.add(textItem(QStringLiteral("ppLabelData"), QRectF(560, 58, 40, 16), QStringLiteral("Data:"), 11, true));
    // A null date prints as blank text instead of being formatted.
    const db::Value data = primeiro("DATA");
    h.add(textItem(QStringLiteral("ppData"), QRectF(600, 58, 118, 16),
                   data.isNull() ? QString() : data.toDateTime().toString(QStringLiteral("dd/MM/yyyy")), 11));
    h.add(report::lineItem(QStringLiteral("ppLinha"), QRectF(0, 80, largura, 4)));

    Band& f = r->pageFooter;
    f.height = 22;
    f.add(report::lineItem(QStringLiteral("ppLinhaRodape"), QRectF(0, 0, largura, 4)));
    f.add(textItem(QStringLiteral("ppSistema"), QRectF(0, 5, 200, 15), QStringLiteral("KORVA - Sistemas Corporativos"), 9));
    f.add(textItem(QStringLiteral("ppLabelEmissao"), QRectF(210, 5, 55, 15), QStringLiteral("Emissão:"), 9, true));
    // The text of this item is a date pattern, which goes with the PrintDate kind set on the next
    // line.
    report::BandItem emissao = textItem(QStringLiteral("ppEmissao"), QRectF(265, 5, 120, 15), QStringLiteral("dd/MM/yyyy hh:mm"), 9);
    emissao.kind = report::BandItem::Kind::PrintDate;
    f.add(emissao);
    f.add(textItem(QStringLiteral("ppLabelUsuario"), QRectF(400, 5, 55, 15), QStringLiteral("Usuário:"), 9, true));
    f.add(textItem(QStringLiteral("ppUsuario"), QRectF(455, 5, 150, 15), primeiro("USUARIO").toString(), 9));
    f.add(textItem(QStringLiteral("ppLabelPagina"), QRectF(620, 5, 40, 15), QStringLiteral("Pag.:"), 9, true));
    report::BandItem pagina = textItem(QStringLiteral("ppPagina"), QRectF(660, 5, 58, 15), QString(), 9, false,
                                       Qt::AlignRight | Qt::AlignVCenter);
    pagina.kind = report::BandItem::Kind::PageNumber;
    f.add(pagina);

    report::BandGroup g;
    std::vector<QString> titulos;
    for (const Coluna& c : kColunas)
        titulos.push_back(QString::fromUtf8(c.titulo));
    g.columnHeader.push_back(linha(titulos, true, nullptr));
    if (!vazio) {
        // Field indexes are resolved once, ahead of the row loop, and in the table's order, so
        // cols[0] is the description.
        std::vector<int> cols;
        for (const Coluna& c : kColunas)
            cols.push_back(q.fieldByName(QString::fromLatin1(c.campo)).index());
        for (int row = 0; row < q.recordCount(); ++row) {
            std::vector<QString> t{q.valueAt(row, cols[0]).toString()};
            // Starts at 1 because the description is already in t; the quantities are shown with
            // three decimals.
            for (size_t c = 1; c < cols.size(); ++c)
                t.push_back(ui::formatNumber(q.valueAt(row, cols[c]).toDouble(), 3, true));
            const QColor fundo = fundoLinha(row);
            g.details.push_back(linha(t, false, &fundo));
        }
    }
    std::vector<report::BandGroup> grupos;
    grupos.push_back(std::move(g));
    r->setBodyGroups(std::move(grupos));
    return r;
}

} // namespace korva::orders::relatorio
