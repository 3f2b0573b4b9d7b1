#pragma once
// Base of the forms on which a user sets a report's parameters and then previews,
// prints or exports it.
#include "platform/ui/form.h"
#include <QString>
#include <functional>

class QFrame;
class QFrame;
class QToolButton;
class QPrintDialog;

namespace korva::db { class Query; }
namespace korva::report { class Report; }

namespace korva::framework {

class TF_Print_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    // --- offered to derived forms -------------------------------------------------
    // Shows the report in the preview window and releases the window afterwards.
    void Preview(QObject* Sender, report::Report& Report);
    // The query's rows into a spreadsheet file, the first NumeroTotalColunas fields
    // (0: all), column widths following the texts.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // The query's rows into an .xlsx file (sheet "Relatório"); offers to open it.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The report into a PDF file.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The export dialog for the query and the report.
    void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);

    // --- handlers -------------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override {}
    void FormKeyPress(QChar& key) override;
    // The derived form's own report handlers; the base runs them guarded.
    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_SairClick();
    void ToolButton6Click();
    void B_ConfiguraClick();

    // --- components -----------------------------------------------------------------
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* Bevel_Panel;
    QFrame* ToolBar1;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QPrintDialog* PrintDialog1;

    // Offered to derived forms; the base does not read them.
    db::Query* MainTable = nullptr;
    report::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    bool botaoClicado() const { return BotaoClicado; }

protected:
    QWidget* body() const { return body_; }

private:
    void ExecutaVisualizaFilho();
    void ExecutaImprimeFilho();
    void runGuarded(const std::function<void()>& handler);
    void abrir_planilha(const QString& arquivo);
    bool confirmaSobrescrever(const QString& arquivo);

    bool BotaoClicado = false;
    std::function<void()> EventoVisualizaFilho;
    std::function<void()> EventoImprimeFilho;
    QWidget* body_;
};

extern TF_Print_Form5* F_Print_Form5;

// A PDF path ends in exactly one ".pdf": the extension is added only when missing.
QString pdfFileName(const QString& path);

} // namespace korva::framework
