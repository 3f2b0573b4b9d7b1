#pragma once
// The credit-limit request list ("Solicitação de Limite de Crédito"): the requests of a period,
// of one client or of all, and the dataset its request form edits. The order detail creates one
// unshown only to open a new request for its client.
#include "core/framework/C_EntryGrid5.h"
#include "platform/db/query.h"

class QDateEdit;
class QLabel;
class QToolButton;

namespace korva::framework { class TNumEdit; }
namespace korva::ui { class DataGrid; }

namespace korva::approvals {

class TF_Solicita_Alteracao_Limite_Credito_Detalhe;

class TF_Solicita_Alteracao_Limite_Credito : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Solicita_Alteracao_Limite_Credito(QWidget* parent = nullptr);
    ~TF_Solicita_Alteracao_Limite_Credito() override;

    // --- handlers -----------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void FormDestroy() override;
    void B_LocalizaClick() override;
    void Localiza1Click();
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    void gridManutencaoCreditoDBBandedTableView1CellDblClick();
    void MainTableAfterInsert();
    void MainTableAfterOpen(db::Query& q) override;
    void edtClienteExit();
    void B_ClienteSolicitaLimiteClick();

    // The gate: true when the user may request credit; otherwise the message is shown and the
    // form closes as soon as the message loop runs.
    bool ValidaPermissaoSolicitacao();
    // Reopens the list with the filter's client and period.
    void abreSolicitacoes();

    // --- components -----------------------------------------------------------------
    QDateEdit *edtDataInicial, *edtDataFinal;
    framework::TNumEdit* edtCliente;
    QToolButton* B_ClienteSolicitaLimite;
    QLabel* lblCliente;
    ui::DataGrid* gridManutencaoCredito;
    QAction* Localiza1;
    db::Query* Q_ValidaUsuario;

private:
    void buildScreen();
};

extern TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito;

} // namespace korva::approvals
