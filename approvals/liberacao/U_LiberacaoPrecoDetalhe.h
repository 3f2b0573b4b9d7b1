#pragma once
// The single price release form ("Detalhes da Liberação de Preço"): edits the release list's
// current row; the list's save checks run on every post. Opened from an order item it fills
// and locks the release from the order's context.
#include "approvals/liberacao/liberacao_tela_pedido.h"
#include "core/framework/C_DetailGrid5.h"
#include "platform/db/query.h"

class QLabel;
class QToolButton;
class QWidget;

namespace korva::ui {
class DBCheckBox;
class DBEdit;
class DataSource;
} // namespace korva::ui

namespace korva::approvals {

class TF_LiberacaoPreco;

class TF_LiberacaoPrecoDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LiberacaoPrecoDetalhe(TF_LiberacaoPreco& lista);
    ~TF_LiberacaoPrecoDetalhe() override;

    // --- handlers -----------------------------------------------------------------
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void DBEdit3Exit();
    void DBEdit1Exit();
    void DBEdit5Exit();
    void DBEdit6Exit();
    void DBEdit2Exit();
    void AdrockDBDateTimeEdit1Exit();
    void DBEdit9Exit();
    void DBEdit4Exit();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void AdrockDBCheckBox1Click();
    void cxDBCheckBox1Click();

    // Gives the focus to a control of the form (by objectName) when it can take it.
    void focaControle(const QString& nome);

    // --- state ----------------------------------------------------------------------
    bool CondicaoAtiva = true;
    bool Ativo = false;
    TLiberacoesTelaPedido vLiberacaoTelaPedido;

    // --- components -----------------------------------------------------------------
    ui::DBEdit *DBEdit3, *DBEdit1, *DBEdit5, *DBEdit6, *DBEdit2, *AdrockDBDateTimeEdit1, *DBEdit9, *DBEdit4, *DBEdit8,
        *DBEdit7;
    ui::DBEdit *DBText1, *DBText2, *DBText3, *DBText4, *DBText5, *DBText6, *DBText7, *DBText8;
    QToolButton *SpeedButton2, *SpeedButton8, *SpeedButton3, *SpeedButton4, *SpeedButton1;
    ui::DBCheckBox *ckhLiberarRede, *DBChk_VendaLiberada, *cxDBCheckBox1, *AdrockDBCheckBox1;
    QLabel* lblPrecoLiberado;
    QWidget *pnlLiberacao, *Panel2, *pnlValores;
    db::Query* Q_Entidade;

private:
    void buildScreen();
    db::Query& row() const;
    void CarregaDadosPedido();
    void SugereTabelaCondicao();
    void SugereTabelaPreco();
    void SugereCondicaoPagamento();
    void HabilitaCondicaoLiberacao(bool emUso);
    void ExibeQuantidadePrevista(bool variacao);
    void aplicaCheckBox(ui::DBCheckBox* box, ui::DBEdit* edit, const char* campo);
    bool editando() const;
    // The client or representative exit: entity code -> key, name, active check.
    void saidaEntidade(bool cliente);
    TF_LiberacaoPreco& lista_;
};

} // namespace korva::approvals
