#pragma once
// The one preview window of the system: pages of a ready report, page navigation,
// a go-to-page field, zoom and printing.
#include <QDialog>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace korva::report {
class Report;
class ReportViewer;
} // namespace korva::report

namespace korva::framework {

class TNumEdit;

class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Shows the report modally; returns when the window is closed. The report
    // stays the caller's.
    void Execute(korva::report::Report& Report);

    korva::report::ReportViewer* ppViewer1;
    QWidget* Panel1;
    QLabel* L_Status;
    QWidget* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QWidget* Panel4;
    QWidget* Panel2;
    QLabel* Label2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QWidget* Panel3;
    QLabel* Label3;
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    bool executed() const { return Executed; }

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_SairClick();
    void AdrockComboBox1Change();
    void Imprime1Click();
    void Sair1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    // Not bound here; offered for binding: print through the viewer, close the form.
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool Executed = false;
};

// The preview while one is shown.
extern TF_Preview* F_Preview;

// Creates the preview into F_Preview, shows the report and releases the form,
// also when showing fails.
void showPreview(korva::report::Report& report, QWidget* owner = nullptr);

} // namespace korva::framework
