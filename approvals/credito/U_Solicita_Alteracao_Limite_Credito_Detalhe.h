#pragma once
// The credit-limit request form ("Detalhes Solicitação de Limite de Crédito"): one request of
// the request list with the client's current credit situation beside it.
#include "core/framework/C_DetailGrid5.h"
#include "platform/db/query.h"
#include <map>

class QGroupBox;
class QLabel;
class QToolButton;

namespace korva::ui {
class DBEdit;
class DBMemo;
} // namespace korva::ui

namespace korva::approvals {

class TF_Solicita_Alteracao_Limite_Credito;

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // Edits the rows of this request list (owned by the application, not by the list).
    explicit TF_Solicita_Alteracao_Limite_Credito_Detalhe(TF_Solicita_Alteracao_Limite_Credito& lista);
    ~TF_Solicita_Alteracao_Limite_Credito_Detalhe() override;

    // Opens a new request for a client from another screen (the order detail passes "PD").
    // The request list must exist; its gate runs first, and a refused user gets no request.
    void DadosCliente(double ACodigoCliente, const QString& AOrigem);

    // --- handlers -----------------------------------------------------------------
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void DBE_CodigoExit();
    void B_ProcuraClienteClick();
    void B_GravaClick() override;
    void Q_Situacao_ClienteAfterOpen();
    void ConfiguraMascaraValorSolicitado();

    // The edit mask of the client's document ("999.999.999-99;0;_" or "99.999.999/9999-99;0;_").
    QString mascaraDocumento;

    // --- components -----------------------------------------------------------------
    ui::DBEdit *DBE_Codigo, *DBT_CNPJ, *DBT_RazaoSocial, *DBT_NomeFantasia, *DBE_LimiteSolicitado;
    ui::DBMemo* DBM_Motivo;
    QToolButton* B_ProcuraCliente;
    QLabel *LBL_CNPJ, *LBL_RazaoSocial;
    ui::DBEdit *DBT_Situacao, *DBT_Usuario, *DBT_DataSituacao, *DBT_UsuarioAprovacao, *DBT_Origem;
    QGroupBox *gbEstaSolicitacao, *gbSituacaoCliente;
    QLabel* lblTituloRede;
    QLabel* lblDescricaoSituacao;
    // The figures of the client's situation: field -> label, for the client and the chain.
    std::map<QString, QLabel*> valoresCliente, valoresRede;
    db::Query* Q_Situacao_Cliente;

private:
    void buildScreen();
    db::Query& row() const;
    void ExibeDadosRede();
    void ConfiguraTipoPessoa(const QString& tipoPessoa);
    void AplicaRotulosDocumento(const QString& documento, const QString& nome, const QString& mascara);
    void habilitaEdicao(bool on);
    TF_Solicita_Alteracao_Limite_Credito& lista_;
};

extern TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe;

} // namespace korva::approvals
