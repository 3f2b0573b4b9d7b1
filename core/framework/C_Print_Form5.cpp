/*
 * Gives report parameter forms their toolbar, an empty body for their own fields, and helpers to
 * preview a report or export it to a spreadsheet or PDF. A click on the preview or print button
 * goes through runGuarded() to a stored function, which calls the virtual handler the derived form
 * overrides. BotaoClicado is shared by both buttons, so one report at a time can run from a form.
 * The export helpers work on the query or report passed to them, not on the form's own members.
 */
#include "core/framework/C_Print_Form5.h"
#include "core/framework/U_Preview.h"
#include "core/framework/U_RelatorioExportar.h"
#include "core/framework/enter_key.h"
#include "core/framework/form_parts.h"
#include "core/framework/sheet_cells.h"
#include "core/framework/wait_cursor.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/report/open_file.h"
#include "platform/report/report.h"
#include "platform/report/xlsx_export.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva::framework {

TF_Print_Form5* F_Print_Form5 = nullptr;

// The test ignores case: "vendas" becomes "vendas.pdf", while "vendas.PDF" stays as it is.
QString pdfFileName(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    keyPreview = true;
    QVBoxLayout* layout = mainLayout(this);
    ToolbarParts parts = buildToolbar(this, layout);
    Panel_ToolBar = parts.Panel_ToolBar;
    Panel_TopToolBar = parts.Panel_TopToolBar;
    ToolBar1 = parts.ToolBar1;
    Bevel_Panel = parts.Bevel_Panel;
    B_Visualiza = addToolButton(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = addToolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    B_Exportar = addToolButton(ToolBar1, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Envia = addToolButton(ToolBar1, QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    // These two start hidden and get no click handler here; a derived form that wants them has to
    // show and connect them.
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton1"));
    divider->setFrameShape(QFrame::VLine);
    addToolBarWidget(ToolBar1, divider);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("Panel_Body"));
    layout->addWidget(body_, 1);

    auto* printer = new QPrinter(QPrinter::HighResolution);
    PrintDialog1 = new QPrintDialog(printer, this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    // QPrintDialog does not own a printer passed to it. The destroyed signal comes after the
    // dialog's own destructor has run, so the printer outlives its last use there.
    connect(PrintDialog1, &QObject::destroyed, [printer] { delete printer; });

    // The report buttons run the derived form's handlers through the guard below.
    EventoVisualizaFilho = [this] { B_VisualizaClick(); };
    // The lambdas are made in the base constructor but call the virtual method only at the click,
    // when the derived override is in place.
    EventoImprimeFilho = [this] { B_ImprimeClick(); };
    ui::onClick(B_Visualiza, [this] { ExecutaVisualizaFilho(); });
    ui::onClick(B_Imprime, [this] { ExecutaImprimeFilho(); });
    ui::onClick(B_Sair, [this] { B_SairClick(); });
}

TF_Print_Form5::~TF_Print_Form5()
{
    // Clears the global only if it points to this form; the end of another instance must not
    // unregister it.
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

void TF_Print_Form5::FormCreate()
{
    ui::processEvents();
    BotaoClicado = false;
}

void TF_Print_Form5::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = true});
}

void TF_Print_Form5::B_SairClick() { close(); }
void TF_Print_Form5::ToolButton6Click() { close(); }

void TF_Print_Form5::B_ConfiguraClick()
{
    ui::showModal(PrintDialog1);
}

// Runs a report handler unless one is already running on this form. A second click can arrive in
// between when the handler lets events through, for example with a modal window.
void TF_Print_Form5::runGuarded(const std::function<void()>& handler)
{
    clearActiveControl();
    // abortAction() has to leave this function, otherwise the second handler would start too.
    if (BotaoClicado)
        abortAction();   // the report of the first click is still running
    BotaoClicado = true;
    // Set only after the check, so a refused click does not release the flag that the first one
    // still holds. It also frees the buttons when the handler throws.
    const auto release = qScopeGuard([this] { BotaoClicado = false; });
    handler();
}

void TF_Print_Form5::ExecutaVisualizaFilho() { runGuarded(EventoVisualizaFilho); }
void TF_Print_Form5::ExecutaImprimeFilho() { runGuarded(EventoImprimeFilho); }

void TF_Print_Form5::Preview(QObject* /*Sender*/, report::Report& Report)
{
    showPreview(Report, nullptr);
}

// True when the file does not exist or the user answers Yes; another answer counts as a refusal.
bool TF_Print_Form5::confirmaSobrescrever(const QString& arquivo)
{
    if (!QFile::exists(arquivo))
        return true;
    return ui::message(QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                       QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Yes, ui::No}) == ui::Yes;
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!confirmaSobrescrever(caminho))
        return;
    const int fields = Q_Registro.fieldCount();
    // Zero, a negative number or more than the query has means all fields: with 8 fields, 0 and 12
    // both give 8, and 5 gives 5.
    const int columns = (NumeroTotalColunas <= 0 || NumeroTotalColunas > fields) ? fields : NumeroTotalColunas;
    report::XlsxWriter sheet(caminho, QStringLiteral("Plan1"));
    constexpr double kDefaultWidth = 8.43;   // the spreadsheet's standard column
    std::vector<double> widths(size_t(columns), kDefaultWidth);

    WaitCursor wait;
    // A query that is not open counts as having no rows.
    const int rows = Q_Registro.active() ? Q_Registro.recordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (row == 0) {
            // The header goes with the first row: an empty query leaves the sheet empty.
            for (int c = 0; c < columns; ++c) {
                const QString name = displayName(Q_Registro.field(c));
                // Widths are counted in characters and grow only when a text does not fit: a
                // 12-character name sets 15, an 8-character one leaves the default.
                if (widths[size_t(c)] < name.size())
                    widths[size_t(c)] = name.size() + 3;
                sheet.writeText(0, c, name);
            }
        }
        for (int c = 0; c < columns; ++c) {
            const db::Field& field = Q_Registro.field(c);
            const db::Value v = Q_Registro.valueAt(row, c);
            if (!v.isNull()) {
                // Measured on the value's plain text. A 20-character value sets 30, so a later one
                // of 25 changes nothing and one of 31 sets 41.
                const int len = int(v.toString().size());
                if (widths[size_t(c)] < len)
                    widths[size_t(c)] = len + 10;
            }
            // Sheet row 0 holds the header, so record 0 goes to row 1.
            sheet.write(row + 1, c, sheetCell(field.dataType(), v));
        }
    }
    // Columns that never outgrew the default are left without a width of their own.
    for (int c = 0; c < columns; ++c)
        if (widths[size_t(c)] != kDefaultWidth)
            sheet.setColumnWidth(c, widths[size_t(c)]);
    sheet.close();
    ui::message(QStringLiteral("Relatório exportado com sucesso"), QStringLiteral("Informação"), ui::MsgKind::Information);
}

// Differs from exportar_excel in writing all the fields, putting the header in even when there are
// no rows, and leaving the column widths alone.
void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    // Covers writing the file and the offer to open it; a standard exception from either ends in
    // the one message below, without its cause.
    try {
        report::XlsxWriter sheet(caminho, QStringLiteral("Relatório"));
        const int fields = Q_Registro.fieldCount();
        for (int c = 0; c < fields; ++c)
            sheet.writeText(0, c, displayName(Q_Registro.field(c)));
        const int rows = Q_Registro.active() ? Q_Registro.recordCount() : 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < fields; ++c)
                sheet.write(row + 1, c, sheetCell(Q_Registro.field(c).dataType(), Q_Registro.valueAt(row, c)));
        sheet.close();
        // Asked after close(), so the file is finished before another program opens it; the path
        // comes from the writer.
        if (ui::message(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                        QStringLiteral(".:: Processo Concluído ::."), ui::MsgKind::Confirmation, {ui::Yes, ui::No}) == ui::Yes)
            abrir_planilha(sheet.path());
    } catch (const std::exception&) {
        ui::message(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."),
                    QStringLiteral("Informação"), ui::MsgKind::Information);
    }
}

void TF_Print_Form5::abrir_planilha(const QString& arquivo)
{
    if (!report::openWithDefaultProgram(arquivo))
        ui::message(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares estão instalado!"),
                    QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    // The extension is settled first so that the overwrite question is about the file really
    // written: for "vendas" it checks "vendas.pdf".
    const QString arquivo = pdfFileName(caminho);
    if (!confirmaSobrescrever(arquivo))
        return;
    ppRelatorio.writePdf(arquivo);
    ui::message(QStringLiteral("Relatório exportado com sucesso"), QStringLiteral("Informação"), ui::MsgKind::Information);
}

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    // Created without a parent and owned by this pointer, so the dialog is destroyed when the
    // function ends.
    ui::FormPtr<TF_RelatorioExportar> dialog(ui::Form::create<TF_RelatorioExportar>(nullptr));
    F_RelatorioExportar = dialog.get();
    // Declared after the dialog and therefore run before its destruction: the global never points
    // to a destroyed dialog, even after an exception.
    const auto release = qScopeGuard([] { F_RelatorioExportar = nullptr; });
    // The dialog receives plain pointers, so the query and the report must stay alive until
    // showModal() returns. They are set before it because the call blocks.
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->showModal();
}

} // namespace korva::framework
