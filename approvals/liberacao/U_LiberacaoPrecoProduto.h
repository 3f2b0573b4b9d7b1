#pragma once
// The release spreadsheet ("Planilha de Liberação"): prices of many products for one client,
// representative, table, condition and period; each grid row posted is written at once.
#include "core/framework/C_Form5.h"
#include "core/framework/screen_rights.h"
#include "platform/db/query.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QGroupBox;

namespace korva::framework { class TNumEdit; }
namespace korva::ui { class DataGrid; class DataSource; }

namespace korva::approvals {

class TF_LiberacaoPrecoProduto : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_LiberacaoPrecoProduto(QWidget* parent = nullptr);
    ~TF_LiberacaoPrecoProduto() override;

    // The release list's rights, which the writes need.
    void usaDireitos(const framework::ScreenRights& direitos) { direitos_ = direitos; }

    // --- handlers -----------------------------------------------------------------
    void FormShow() override;
    void B_SairClick() override;
    void NumEdit1Exit();
    void NumEdit2Exit();
    void NumEdit3Exit();
    void NumEdit4Exit();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void b_executeClick();
    void dblEmpresaClick();
    void AdrockDateTimeEdit2Exit();
    void CheckBox1Click();
    void b_produtosClick();
    void B_AdicionaClick();
    void B_ExcluiClick();
    void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();
    void DTVProdutoCODIGO_PRODUTOPropertiesValidate();
    void DTVProdutoPESO_MINIMOPropertiesValidate();
    void DTVProdutoFocusedItemChanged();
    void Q_ProdutosAfterOpen();
    void Q_ProdutosAfterScroll();
    void Q_ProdutosAfterInsert();
    void Q_ProdutosBeforePost();
    // Tab or Enter released in the commission column of a new row: next new row.
    void FormKeyUp(int key);

    // Posts a pending grid row (a row without product is dropped).
    void postaPendente();

    // --- held keys (0: not chosen) --------------------------------------------------
    double v_codigo_representante = 0, v_codigo_cliente = 0, v_sequencial_tabela_preco = 0,
           v_sequencial_condicao_pagamento = 0, v_codigo_empresa = 0, v_variacao_unidade_vendida = 0;

    // --- components -----------------------------------------------------------------
    QComboBox* dblEmpresa;
    framework::TNumEdit *NumEdit2, *NumEdit1;
    QLineEdit *NumEdit3, *NumEdit4;
    QToolButton *SpeedButton8, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    QLabel *Label5, *Label2, *Label6, *Label9;
    QCheckBox* CheckBox1;
    QDateEdit *AdrockDateTimeEdit1, *AdrockDateTimeEdit2;
    QToolButton* b_execute;
    QGroupBox* gbProdutos;
    ui::DataGrid* DTVProduto;
    QToolButton *B_Adiciona, *B_Exclui, *b_produtos, *NovoRegistro;
    QLabel* Panel1;
    db::Query* QEmpresa;
    db::Query* Q_Produtos;
    db::UpdateSql UPD_Produtos;
    ui::DataSource* DataSource1;
    db::Query* Q_Parametros;

private:
    void buildHeader();
    void buildGrid();
    void wire();
    qint64 empresaCaixa() const;
    void CarregaProduto(const QString& codigo);
    void ajustaQuantidade();
    void habilitaBotoes();
    bool editandoLinha() const;
    void grava(db::Query& q, int foraAlcada);
    framework::ScreenRights direitos_;
    bool carregando_ = false;
};

} // namespace korva::approvals
