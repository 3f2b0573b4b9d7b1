#pragma once
// The loading positions of one manifest's approved orders: typed one by one, a taken
// position pushing the later orders down, and the conference report of the loading order.
#include "core/framework/C_Form.h"
#include "platform/db/query.h"
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace korva::report { class Report; }
namespace korva::ui { class DataGrid; }

namespace korva::manifests {

// What the editor reads of the screens that open it.
struct OrdemCarregamentoContexto {
    qint64 numeroRomaneio = 0;                        // the manifest whose orders are shown
    std::optional<qint64> ordemCarregamentoRomaneio;  // the installation switch
    bool obrigaHorarioRecebimento = false;            // the company asks for the receiving time
    std::function<bool()> roteirizado;                // the load assembly's routing check
    qint64 empresa = 0;                               // the company chosen in the manifest list
};

class TF_Romaneio_Detalhe_Ordem_Carregamento : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Detalhe_Ordem_Carregamento(QWidget* parent = nullptr);
    ~TF_Romaneio_Detalhe_Ordem_Carregamento() override;

    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    // From "&Visualiza" (preview) or "&Imprime" (printer or file).
    void B_PrintClick(bool imprime);

    // Set by the opener before showing.
    OrdemCarregamentoContexto contexto;

    db::Query* Q_Pedido_Romaneio;
    db::Query* Q_Relatorio;
    ui::DataGrid* cxgOrdemCarregamento;
    QToolButton* B_Visualiza;
    QToolButton* B_Print;

private:
    void Q_Pedido_RomaneioAfterPost();
    bool fechamentoPermitido();
    void posicionaHorario();
    std::unique_ptr<report::Report> montaRelatorio();

    std::unique_ptr<db::UpdateSql> upd_;
    bool InicializandoForm = false;
    QString vNomeCampoOrdenacao;
    bool logoCarregado_ = false;
    QImage logo_;
};

extern TF_Romaneio_Detalhe_Ordem_Carregamento* F_Romaneio_Detalhe_Ordem_Carregamento;

// Creates the editor, shows it modally with the context and frees it, also when showing raises.
void abreOrdemCarregamento(QWidget* owner, const OrdemCarregamentoContexto& contexto);

} // namespace korva::manifests
