#pragma once
// The two dialogs through which the order list puts its orders on manifests share one core
// (TF_AdicionaPedidoCore): order list on the left, the manifest in work on the right, ">",
// ">>", "<", "<<", up and down, "Romaneio", the release for dispatch, the delivery-date
// filter, totals and layout. What tells them apart is a policy, handed to the core when the
// dialog is made. Hooks with a body keep the loading dialog's behaviour unless overridden.
#include "manifests/adiciona_pedido/adiciona_pedido_rules.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace korva::db { class Query; }

namespace korva::manifests::adiciona_pedido {

class TF_AdicionaPedidoCore;

// What the order list hands the dialog when it opens it (read once: the list stays behind
// the modal dialog unchanged).
struct ContextoLista {
    qint64 empresa = 0;                    // the company box
    QDate data, dataFinal;                 // the period edits
    QDate dataPesquisa, dataPesquisaFinal; // the period of the list's last search
    QString filtro;                        // "R": orders by sales region; otherwise by sales team
    QString equipe = QStringLiteral("0");  // the list's team filter (EqpVenda), "0" for every team
    QString regiao = QStringLiteral("0");  // the list's region filter (RegVenda), "0" for every region
    int alterarPedidos = 0;                // the user's ALTERAR_PEDIDOS
    int visualizaPedidosUsuario = 0;       // the user's VISUALIZA_PEDIDOS_USUARIO
    bool somentePedidosDaLista = false;    // the list wrote the orders it shows under IN-list key 2
    // The list's condition on those orders, which replaces the marker line "/*FILTRO_PEDIDOS*/"
    // of a dialog's base texts (empty when the list wrote none).
    QString filtroPedidos;
    // One freight modality per manifest (the list's check; false refuses and has told the user).
    std::function<bool(qint64 romaneio)> validaTipoFrete;
};

// The four base texts of the order list.
enum class TextoPedidos { Equipe, Regiao, EquipeFiltroData, RegiaoFiltroData };

// A grid column: field, title, width in pixels, display format (empty: the field's own).
struct Coluna {
    QString campo;
    QString titulo;
    int largura = 80;
    QString formato;
};

// Texts that differ between the dialogs.
struct Mensagens {
    QString romaneioComMarchant = romaneioComMarchantCarregamento;
    // Asked when the window is closed with orders in the panel (perguntaAoFechar).
    QString perguntaFechar;
    // The company has no row for parametroInverteOrdem (warning; nothing is released).
    QString semParametroInverteOrdem;
};

class AdicionaPedidoPolitica {
public:
    virtual ~AdicionaPedidoPolitica() = default;

    // --- the form -------------------------------------------------------------------------
    // Window caption and objectName of the form ("F_" + class name without its T).
    virtual QString titulo() const = 0;
    virtual QString nomeFormulario() const = 0;
    // objectName of the release button ("b_Enviar" or "b_enviar").
    virtual QString nomeBotaoEnviar() const { return QStringLiteral("b_Enviar"); }
    // Label between the two delivery-date edits (none when empty).
    virtual QString rotuloEntreDatas() const { return {}; }
    // "<" and "<<" enabled when the dialog opens.
    virtual bool removerHabilitadoAoAbrir() const { return true; }
    // The manifest grid sorts by a click on a column title (the order grid always does).
    virtual bool painelOrdenaPorTitulo() const { return true; }
    // Columns of the order grid and of the manifest grid, in order. The sixth column of
    // each shows the customer's name ("Nome Fantasia" / "Razão Social" switch).
    virtual std::vector<Coluna> colunasPedidos() const = 0;
    virtual std::vector<Coluna> colunasRomaneio() const = 0;
    // Adds the dialog's own controls (the top panel is core.painelFiltros()); runs while the
    // form is built, before anything is opened.
    virtual void montaControles(TF_AdicionaPedidoCore& core) { (void)core; }

    // --- the order list -------------------------------------------------------------------
    // The text of each base query. Parameters the core binds when the text has them:
    // CODIGO_EMPRESA, DATA, DATA_FINAL (periodo), CODIGO_EQUIPE_VENDA (text) or
    // SEQUENCIAL_REGIAO_VENDA (whole number), DATA_INICIAL_FILTRO, DATA_FINAL_FILTRO.
    // Rows must carry SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, NUMERO_PEDIDO,
    // DATA_EMISSAO, SEQUENCIAL_REGIAO_VENDA, CODIGO_MODALIDADE_FRETE, SEQUENCIAL_CATEGORIA_PEDIDO,
    // COMPOSICAO, QTDE_MARCHANT, FANTASIA, RAZAO_SOCIAL_CLIENTE. Every text must keep to the
    // orders the order list would show the user (visibilidade_pedido_sql.h).
    virtual QStringList sqlPedidos(TextoPedidos texto, const ContextoLista& ctx) const = 0;
    // The period bound as DATA and DATA_FINAL.
    virtual std::pair<QDate, QDate> periodo(const ContextoLista& ctx) const { return {ctx.data, ctx.dataFinal}; }
    // Binds the dialog's own parameters before every opening of the order list.
    virtual void parametrosPedidos(TF_AdicionaPedidoCore& core, db::Query& q) { (void)core; (void)q; }
    // Runs at the end of the opening, after the order list has been opened once.
    virtual void aoAbrir(TF_AdicionaPedidoCore& core) { (void)core; }

    // --- the manifest panel ---------------------------------------------------------------
    // Parameters CODIGO_EMPRESA and ROMANEIO. Rows carry SEQUENCIAL_PEDIDO, NUMERO_PEDIDO,
    // SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, SITUACAO, QDTE_EXPEDIDO, QUANTIDADE_REGISTROS,
    // MARCHANT, POSICAO, FANTASIA, RAZAO_SOCIAL_CLIENTE.
    virtual QStringList sqlPedidoRomaneio() const = 0;
    // The manifest's weight in kg, one row one column; parameter ROMANEIO.
    virtual QStringList sqlPeso() const = 0;
    // "&Sair" follows the panel when it opens (disabled with orders, enabled empty).
    virtual bool sairSegueOPainel() const { return true; }
    // "<<" also takes orders with lot rows (otherwise they stay on the manifest).
    virtual bool removeTodosComLotes() const { return false; }
    // The panel's column with an order's own lot rows, which "<<" looks at.
    virtual QString campoLotesDoPedido() const { return QStringLiteral("QDTE_EXPEDIDO"); }
    // Renumbering after a removal, and RenumeraTudo, put position 0 after every other.
    virtual bool zeroPorUltimo() const { return false; }

    // --- adding ---------------------------------------------------------------------------
    // Which of the orders being added go on; throws AcaoRecusada to stop the add.
    virtual DecisaoMarchant regraMarchant(const EntradaMarchant& e) const { return marchantCarregamento(e); }
    // The categories' cost objects must match the manifest's (checked before any write).
    virtual bool verificaObjetoCusto() const { return true; }
    // How the add numbers the orders it links. `existeRomaneio`: a manifest has been chosen
    // among existing ones during the dialog's life; `criadoNestaAcao`: this add created it.
    virtual Numeracao numeracao(Acao acao, bool existeRomaneio, bool criadoNestaAcao) const
    {
        (void)acao;
        if (existeRomaneio)
            return Numeracao::AposMaior;
        return criadoNestaAcao ? Numeracao::RenumeraTudo : Numeracao::Consecutiva;
    }
    // The "Romaneio" button's choice counts as a manifest chosen among existing ones.
    virtual bool botaoRomaneioMarcaExistente() const { return true; }

    // --- release and closing --------------------------------------------------------------
    // Column of KORVA_VEN.PARAMETROS that, at 1, reverses the loading order inside the
    // release's transaction (empty: no reversal). A company without a row is refused with
    // mensagens().semParametroInverteOrdem.
    virtual QString parametroInverteOrdem() const { return {}; }
    // Closing with orders in the panel asks mensagens().perguntaFechar: Yes releases, No
    // empties the panel ("<<"); otherwise such a close is refused silently.
    virtual bool perguntaAoFechar() const { return false; }
    virtual Mensagens mensagens() const { return {}; }
};

} // namespace korva::manifests::adiciona_pedido
