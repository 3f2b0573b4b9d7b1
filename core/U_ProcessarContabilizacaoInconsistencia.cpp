#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "core/framework/form_parts.h"
#include "core/shared_routines.h"
#include "platform/app_error.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace korva::core {

namespace {

QString esc(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contabilização"));
    resize(900, 450);

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSql({QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i"),
                              QStringLiteral(" order by i.DATA, i.ESPECIE")});
    DS_Inconsistencia = new ui::DataSource(this, Q_Inconsistencia);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));

    B_Imprime = framework::addToolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"));
    ui::onClick(B_Imprime, [this] { B_ImprimeClick(); });

    Grid = new ui::DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setDataSource(DS_Inconsistencia);
    const struct { const char* caption; const char* field; int width; } cols[] = {
        {"Empresa", "CODIGO_EMPRESA", 60}, {"Data", "DATA", 80},       {"Chave", "CHAVE", 80},
        {"Espécie", "ESPECIE", 70},        {"Documento", "DOCUMENTO", 100}, {"Descrição", "DESCRICAO", 400}};
    for (const auto& c : cols)
        Grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    FooterTotal = new QLabel(this);
    FooterTotal->setObjectName(QStringLiteral("FooterTotal"));
    body()->addWidget(Grid);
    body()->addWidget(FooterTotal);
    connect(Q_Inconsistencia, &db::Query::dataChanged, this,
            [this] { FooterTotal->setText(QStringLiteral("Total:") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Q_Inconsistencia->recordCount())); });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresa().toDouble());
    const QString hoje = RetornaDataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

std::unique_ptr<report::Report> TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    auto r = std::make_unique<report::Report>();
    r->documentTitle = QStringLiteral("Relação Inconsistências Contabilização");
    r->setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    r->pageHeader.height = 90;
    auto text = [](const QString& name, const QString& t, QRectF rect, Qt::Alignment a, bool bold = false) {
        report::BandItem i;
        i.name = name;
        i.text = t;
        i.rect = rect;
        i.alignment = a | Qt::AlignVCenter;
        i.font = report::reportFont(bold ? 14 : 11, bold);
        return i;
    };
    r->pageHeader.add(text(QStringLiteral("Titulo"), QStringLiteral("Relação Inconsistências Contabilização"), {300, 0, 418, 24}, Qt::AlignRight, true));
    r->pageHeader.add(text(QStringLiteral("LabelEmpresa"), QStringLiteral("Empresa:"), {0, 30, 70, 18}, Qt::AlignLeft));
    r->pageHeader.add(text(QStringLiteral("Empresa"), QString(), {72, 30, 500, 18}, Qt::AlignLeft));
    r->pageHeader.add(text(QStringLiteral("LabelPeriodo"), QStringLiteral("Período:"), {0, 50, 70, 18}, Qt::AlignLeft));
    r->pageHeader.add(text(QStringLiteral("Periodo"), QString(), {72, 50, 500, 18}, Qt::AlignLeft));
    r->pageFooter.height = 24;
    r->pageFooter.add(text(QStringLiteral("Rodape"), QStringLiteral("Korva - Sistemas Corporativos - RB"), {0, 0, 300, 20}, Qt::AlignLeft));
    report::BandItem date = text(QStringLiteral("Emissao"), QStringLiteral("'Emissão: 'dd/MM/yyyy hh:mm:ss"), {300, 0, 250, 20}, Qt::AlignLeft);
    date.kind = report::BandItem::Kind::PrintDate;
    r->pageFooter.add(date);
    report::BandItem page = text(QStringLiteral("Pagina"), QStringLiteral("Pag.: "), {600, 0, 118, 20}, Qt::AlignRight);
    page.kind = report::BandItem::Kind::PageNumber;
    r->pageFooter.add(page);

    QString html = QStringLiteral("<table width='100%' cellspacing='0' cellpadding='2'><thead><tr>"
                                  "<th align='right'>Empresa</th><th align='left'>Espécie</th><th align='left'>Documento</th>"
                                  "<th align='left'>Descrição</th><th align='left'>Data</th><th align='right'>Chave</th></tr></thead><tbody>");
    Q_Inconsistencia->disableControls();
    const int keep = Q_Inconsistencia->recNo();
    for (Q_Inconsistencia->first(); !Q_Inconsistencia->eof(); Q_Inconsistencia->next()) {
        auto f = [this](const char* n) { return esc(Q_Inconsistencia->fieldByName(QString::fromLatin1(n)).asString()); };
        html += QStringLiteral("<tr><td align='right'>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td align='right'>%6</td></tr>")
                    .arg(f("CODIGO_EMPRESA"), f("ESPECIE"), f("DOCUMENTO"), f("DESCRICAO_ERRO"), f("DATA"), f("CHAVE"));
    }
    if (keep > 0)
        Q_Inconsistencia->setRecNo(keep);
    Q_Inconsistencia->enableControls();
    r->setBodyHtml(html + QStringLiteral("</tbody></table>"));
    // Before printing: the company and the period.
    r->beforePrint = [this](report::Report& rep) {
        rep.pageHeader.item(QStringLiteral("Empresa"))->text = sEmpresaContabil;
        rep.pageHeader.item(QStringLiteral("Periodo"))->text = sPeriodoContabil;
    };
    return r;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw AppError(QStringLiteral("Nenhuma impressora instalada."));
    QPrinter printer(info);
    auto r = buildReport();
    r->print(printer);
}

void showInconsistencies()
{
    ui::FormPtr<TF_ProcessarContabilizacaoInconsistencia> form(
        ui::Form::create<TF_ProcessarContabilizacaoInconsistencia>());
    form->Q_Inconsistencia->close();
    form->Q_Inconsistencia->open();
    if (!form->Q_Inconsistencia->isEmpty())
        ui::showModal(form.get());
}

} // namespace korva::core
