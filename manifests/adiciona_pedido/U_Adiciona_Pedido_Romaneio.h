#pragma once
// "Adiciona Pedido ao Romaneio": the add-order dialog that the order list opens when the
// company works without a loading order. It lists only closed orders, only those the order
// list shows when it handed them over, and may show the user's own orders alone; it splits
// Marchant orders off an add, checks no cost object, reverses the loading order on release
// when the company asks for it, and offers to release or empty the manifest on closing.
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Core.h"

class QCheckBox;

namespace korva::manifests::adiciona_pedido {

class PoliticaSemOrdem : public AdicionaPedidoPolitica {
public:
    QString titulo() const override;
    QString nomeFormulario() const override { return QStringLiteral("F_AdicionaPedidoRomaneio"); }
    QString nomeBotaoEnviar() const override { return QStringLiteral("b_enviar"); }
    QString rotuloEntreDatas() const override { return QStringLiteral("a"); }
    bool removerHabilitadoAoAbrir() const override { return false; }
    bool painelOrdenaPorTitulo() const override { return false; }
    std::vector<Coluna> colunasPedidos() const override;
    std::vector<Coluna> colunasRomaneio() const override;
    void montaControles(TF_AdicionaPedidoCore& core) override;

    QStringList sqlPedidos(TextoPedidos texto, const ContextoLista& ctx) const override;
    std::pair<QDate, QDate> periodo(const ContextoLista& ctx) const override
    {
        return {ctx.dataPesquisa, ctx.dataPesquisaFinal};
    }
    void parametrosPedidos(TF_AdicionaPedidoCore& core, db::Query& q) override;
    void aoAbrir(TF_AdicionaPedidoCore& core) override;

    QStringList sqlPedidoRomaneio() const override;
    QStringList sqlPeso() const override;
    bool sairSegueOPainel() const override { return false; }
    bool zeroPorUltimo() const override { return true; }
    QString campoLotesDoPedido() const override { return QStringLiteral("ITEM_EXPEDIDO"); }

    DecisaoMarchant regraMarchant(const EntradaMarchant& e) const override;
    bool verificaObjetoCusto() const override { return false; }
    Numeracao numeracao(Acao acao, bool existeRomaneio, bool criadoNestaAcao) const override;
    bool botaoRomaneioMarcaExistente() const override { return false; }

    QString parametroInverteOrdem() const override { return QStringLiteral("UTILIZA_ORDEM_ENTREGA"); }
    bool perguntaAoFechar() const override { return true; }
    Mensagens mensagens() const override;

private:
    QCheckBox* chkMeusPedidos_ = nullptr;
};

class TF_AdicionaPedidoRomaneio : public TF_AdicionaPedidoCore {
    Q_OBJECT
public:
    explicit TF_AdicionaPedidoRomaneio(ContextoLista contexto, QWidget* parent = nullptr);
};

extern TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio;

// Creates the dialog for the order list's context, shows it modally and releases it.
void mostraAdicionaPedidoRomaneio(const ContextoLista& contexto, QWidget* parent = nullptr);

} // namespace korva::manifests::adiciona_pedido
