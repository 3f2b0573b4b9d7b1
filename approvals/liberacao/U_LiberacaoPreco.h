#pragma once
// The price release list ("Liberação de Preço"): the releases of one company, the dataset its
// single release form edits, and the checks every save of a release runs. The order detail
// keeps one hidden to open the release of an order item.
#include "core/framework/C_EntryGrid5.h"
#include "platform/db/query.h"

class QComboBox;
class QToolButton;

namespace korva::ui { class DataGrid; }

namespace korva::approvals {

class TF_LiberacaoPrecoDetalhe;
class TF_LiberacaoPrecoProduto;

class TF_LiberacaoPreco : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_LiberacaoPreco(QWidget* parent = nullptr);
    ~TF_LiberacaoPreco() override;

    // --- handlers -----------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_LocalizaClick() override;
    void DBLookupComboBox1CloseUp();
    // Shared by the new, change and delete buttons and the grid's double-click: acts by sender.
    void B_NovoClick(QObject* Sender);
    void B_NovoClick() override { B_NovoClick(B_Novo); }
    void B_AlteraClick() override { B_NovoClick(B_Altera); }
    void B_ExcluiClick() override { B_NovoClick(B_Exclui); }
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableAfterOpen(db::Query& q) override;
    void SpeedButton1Click();
    void B_PrintClick() override;
    void DBGrid1TitleClick(int column);

    // --- operations ---------------------------------------------------------------------
    // Sets the company box to a company (positions Q_Empresa on it) and loads its parameters.
    void setEmpresa(const db::Value& codigoEmpresa);
    // The company of the current Q_Empresa row.
    db::Value empresaAtual() const;
    // TABELA_PRECO_DESCENTRALIZADA of the company's parameter row is 1.
    bool tabelaDescentralizada() const;

    // --- components -----------------------------------------------------------------
    QComboBox* DBLookupComboBox1;
    ui::DataGrid* DBGrid1;
    QWidget* Panel2;
    QToolButton* SpeedButton1;
    db::Query* Q_Empresa;
    db::Query* Q_Parametros;
    db::Query* Q_PermissaoUsuario;

    TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe = nullptr;
    TF_LiberacaoPrecoProduto* F_LiberacaoPrecoProduto = nullptr;

private:
    void buildScreen();
    void loadParametros();
    void copiaUltimaLiberacao();
};

// The list the order detail keeps (null while none lives).
extern TF_LiberacaoPreco* F_LiberacaoPreco;

} // namespace korva::approvals
