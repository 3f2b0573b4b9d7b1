#pragma once
// The core of the dialogs that put the order list's orders on a manifest: the orders that
// may still be loaded on the left, the manifest in work on the right. ">" and ">>" move
// orders onto the manifest (creating one, or choosing an existing one, on the first add),
// "<" and "<<" take them off, up and down change the loading order, "Romaneio" takes up one
// of the user's open manifests and the release button sends the manifest to dispatch. What
// differs between the two dialogs comes from the policy (adiciona_pedido_politica.h).
#include "core/framework/C_Form5.h"
#include "manifests/adiciona_pedido/adiciona_pedido_politica.h"
#include "manifests/adiciona_pedido/adiciona_todos_rules.h"
#include "manifests/romaneio_save_chain.h"
#include "platform/db/query.h"
#include <map>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace korva::ui {
class DataGrid;
class DataSource;
}

namespace korva::manifests::adiciona_pedido {

class TF_AdicionaPedidoCore : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    TF_AdicionaPedidoCore(std::unique_ptr<AdicionaPedidoPolitica> politica, ContextoLista contexto,
                          QWidget* parent = nullptr);
    ~TF_AdicionaPedidoCore() override;

    // --- handlers -------------------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void b_AdicionaClick();          // ">" (also a double click in the order list)
    void b_Adiciona_TodosClick();    // ">>"
    void b_RemoveClick();            // "<"
    void b_Remove_TodosClick();      // "<<"
    void b_SobeClick();
    void b_DesceClick();
    void b_RomaneioClick();
    void b_EnviarClick();            // "&Enviar Expedição"
    void CHK_FiltroDataClick();
    void B_FiltrarClick();
    void rdgNomeSocialRazaoSocialClick();
    void ReposicionaRegistro();

    // --- what a policy uses -------------------------------------------------------------------
    AdicionaPedidoPolitica& politica() const { return *politica_; }
    const ContextoLista& contexto() const { return contexto_; }
    // The top panel's row of filters, where a dialog adds its own controls.
    QHBoxLayout* painelFiltros() const { return painelFiltros_; }
    // The kind of text the order list shows now (base or date-filtered; team or region).
    TextoPedidos textoAtual() const { return textoAtual_; }
    // Reopens the order list with the base text of the current kind (team or region).
    void abrePedidosBase();
    // Reopens the order list with its current text and parameters.
    void AtribuiParametrosPedidos();
    void abrePedidos();
    // Whether the panel shows a manifest.
    bool painelAberto() const;
    // The registry check of the release (the library's dialog unless replaced).
    void setRegistryCheck(RegistryCheckFactory factory) { registryCheck_ = std::move(factory); }

    // --- state ------------------------------------------------------------------------------
    QString sequencial_romaneio;          // the manifest in work; empty when none
    qint64 codigo_empresa = 0;            // company of the manifest created last
    bool existe_romaneio = false;         // a manifest was chosen among existing ones
    QString vFiltro_digitacao_pedido = QStringLiteral("R");
    bool FIsRegiao = false;
    bool FIsEquipe = false;

    db::Query* Q_Pedidos;                 // read kPedidosPorPagina orders at a time
    db::Query* Q_Pedido_Romaneio;
    static constexpr int kPedidosPorPagina = 200;

    // An order row of the list as an add reads it.
    struct Linha {
        qint64 pedido = 0;
        qint64 numero = 0;
        qint64 empresa = 0;
        double cliente = 0;
        db::Value emissao;
        db::Value regiao;
        db::Value modalidade;
        QString composicao;
        int qtdeMarchant = 0;
    };

private:
    void buildForm();
    QWidget* buildTopo();
    QWidget* buildListas();
    void buildColunas(ui::DataGrid* grid, const std::vector<Coluna>& colunas);
    void wire();
    void AjustaLayout();
    void ordenaPedidos(int coluna);
    // Runs an action; a refusal of the rules is shown and ends it.
    void run(const std::function<void()>& acao);

    // The panel on the manifest in work, its totals and buttons.
    void abrePainel();
    void fechaPainel(bool zeraTotais);
    void atualizaContagem();
    void atualizaPeso();
    void aposMoverPainel();
    void HabilitaBotaoRomaneio();
    void habilitaAdicionar();

    // Adding.
    bool CriaOuSelecionaRomaneio();
    std::map<qint64, ObjetoCustoPedido> verificaObjetosCusto(const std::vector<Linha>& reunidos, qint64 atual, bool criar,
                                                             qint64 romaneio);
    Reunidos checaInadimplentes(const std::vector<Linha>& reunidos);
    void ValidaRomaneioIntegrado(qint64 romaneio);
    void adiciona(Acao acao, const std::vector<int>& linhas, int linhaAtual);
    // The whole order list, decided on the server's summary and linked in one step
    // (U_Adiciona_Pedido_Core_todos.cpp).
    void adicionaLista(Acao acao);
    // The manifest of the current order (created when `criar`) and the link of the gathered
    // orders, in one transaction; then the lists, panel and totals, and the orders that another
    // user took meanwhile named.
    void liga(Acao acao, const Linha& atual, const ObjetoCustoPedido& objetoAtual, bool criar, qint64 romaneio,
              const Reunidos& reunidos);
    // The panel's Marchant count (0 without a manifest in work).
    int marchantNoPainel() const;
    // Selecting all in the order list (Ctrl+A) selects the whole list without reading it: the
    // rows read are selected, those read later join the selection, and ">" adds the whole list
    // as ">>" does (with the rules of ">"). Any other change of the selection ends it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void selecionaListaInteira();
    void wireSelecaoInteira();
    bool listaInteira_ = false;
    bool selecionando_ = false;
    std::vector<int> linhasSelecionadas(ui::DataGrid* grid) const;

    // Removing, moving, releasing.
    std::vector<qint64> pedidosARemover(const std::vector<int>& linhas) const;
    void removePedidos(const std::vector<qint64>& pedidos, bool todos, const std::vector<qint64>& semLotes = {});
    void move(bool sobe);
    void verificaClientes(qint64 romaneio);

    std::unique_ptr<AdicionaPedidoPolitica> politica_;
    ContextoLista contexto_;
    TextoPedidos textoAtual_ = TextoPedidos::Equipe;
    QStringList FSQLRomaneio;
    QDate dataInicialFiltro_, dataFinalFiltro_;
    RegistryCheckFactory registryCheck_;

    QHBoxLayout* painelFiltros_ = nullptr;
    ui::DataSource* DS_Pedidos;
    ui::DataSource* DS_Pedido_Romaneio;

public:
    // --- components -----------------------------------------------------------------------
    QToolButton* b_Enviar = nullptr;
    QToolButton* b_Romaneio = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CHK_FiltroData = nullptr;
    QDateEdit* EDT_DataInicial = nullptr;
    QDateEdit* EDT_DataFinal = nullptr;
    QToolButton* B_Filtrar = nullptr;
    QGroupBox* rdgNomeSocialRazaoSocial = nullptr;
    QRadioButton* rbNomeFantasia = nullptr;
    QRadioButton* rbRazaoSocial = nullptr;
    QGroupBox* GroupBoxPedidos = nullptr;
    QGroupBox* GroupBoxRomaneio = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QToolButton* b_Adiciona_Todos = nullptr;
    QToolButton* b_Adiciona = nullptr;
    QToolButton* b_Remove_Todos = nullptr;
    QToolButton* b_Remove = nullptr;
    QToolButton* b_Sobe = nullptr;
    QToolButton* b_Desce = nullptr;
    QLabel* Label4 = nullptr;   // "Quantidade Pedidos"
    QLabel* Label5 = nullptr;   // "Peso"
};

} // namespace korva::manifests::adiciona_pedido
