/*
 * Asks for a format and a path and exports records or a report to that file. The form reuses the
 * inherited B_Localiza as its save button and hides three other inherited buttons. A hidden print
 * form, created in FormCreate and freed in FormDestroy, does the exporting, so B_LocalizaClick
 * needs FormCreate to have run. Q_Registro feeds the Excel export and ppRelatorio the PDF one.
 */
#include "core/framework/U_RelatorioExportar.h"
#include "core/framework/C_Print_Form5.h"
#include "core/framework/form_parts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace korva::framework {

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    b_grafico->setVisible(false);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Campos"));
    auto* grid = new QGridLayout(panel);
    Label_Formato = new QLabel(QStringLiteral("Formato"), panel);
    cxComboFormaExportar = new QComboBox(panel);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // FormShow and B_LocalizaClick use these texts, so a renamed entry has to change there too.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label_Formato->setBuddy(cxComboFormaExportar);
    Label_Caminho = new QLabel(QStringLiteral("Caminho"), panel);
    caminho = new QLineEdit(panel);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(360);
    Label_Caminho->setBuddy(caminho);
    b_arquivo = new QToolButton(panel);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    grid->addWidget(Label_Formato, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1, 1, 2);
    grid->addWidget(Label_Caminho, 1, 0);
    grid->addWidget(caminho, 1, 1);
    grid->addWidget(b_arquivo, 1, 2);
    body()->addWidget(panel);
    body()->addStretch();

    ui::onClick(b_arquivo, [this] { b_arquivoClick(); });
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    // The hidden print form that performs the exports.
    F_Print_Form5 = ui::Form::create<TF_Print_Form5>(nullptr);
}

void TF_RelatorioExportar::FormDestroy()
{
    TF_Consult_Form5::FormDestroy();
    // The print form was created with nullptr instead of this form, so it is freed here.
    if (F_Print_Form5) {
        TF_Print_Form5* f = F_Print_Form5;
        // Cleared before free(), so that a second call finds null and frees nothing.
        F_Print_Form5 = nullptr;
        f->free();
    }
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // The format goes back to Excel on each showing, while the path keeps its last text.
    cxComboFormaExportar->setCurrentText(QStringLiteral("Excel"));
}

// Only fills the path field; the export waits for B_LocalizaClick.
void TF_RelatorioExportar::b_arquivoClick()
{
    QString file = ui::dialogs().saveFileName(QStringLiteral("Salvar"), caminho->text(),
                                              QStringLiteral("Planilha Excel (*.xlsx);;Todos os arquivos (*)"));
    // An empty name means the dialog was cancelled; the path stays as it was.
    if (file.isEmpty())
        return;
    // Looks at the file name alone, not at dots in folder names: "vendas" becomes "vendas.xlsx",
    // "vendas.csv" is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");   // the dialog's default extension
    caminho->setText(file);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    const QString path = caminho->text();
    if (path.isEmpty()) {
        ui::message(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                    QStringLiteral("Informação"), ui::MsgKind::Information);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentText() == QLatin1String("Excel")) {
        if (Q_Registro)
            F_Print_Form5->exportar_excel2(*Q_Registro, path);
    } else if (cxComboFormaExportar->currentText() == QLatin1String("PDF")) {
        // The path may end in the .xlsx that b_arquivoClick adds, so the PDF's name goes through
        // pdfFileName first.
        if (ppRelatorio)
            F_Print_Form5->exportar_pdf(*ppRelatorio, pdfFileName(path));
    }
}

} // namespace korva::framework
