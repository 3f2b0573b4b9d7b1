#pragma once
// "Impressão de Pedidos": layout and page format of the orders the order list prints, shown
// on screen or sent to the printer (the dot-matrix layout to a raw queue or a file).
#include "core/framework/C_Print_Form5.h"
#include "orders/lista/relatorio/relatorio_pedido_dados.h"
#include "orders/lista/relatorio/relatorio_pedido_rules.h"
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

namespace korva::report { class TextPrinter; }

namespace korva::orders {

class TF_DigitacaoPedidoParametroRelatorio : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoParametroRelatorio(QWidget* parent = nullptr);
    ~TF_DigitacaoPedidoParametroRelatorio() override;

    // What the order list tells the form before showing it.
    struct Contexto {
        qint64 codigoEmpresa = 0;
        QString nomeEmpresa;
        QString modeloImpressao;   // the company's MODELO_IMPRESSAO_PEDIDO ("B": model B)
        bool consulta = false;
    };
    Contexto contexto;

    // --- handlers -----------------------------------------------------------------------
    void FormShow() override;
    void RadioGroup1Click();
    void RadioGroup2Click();
    void B_VisualizaClick() override { B_ImprimeClick(false); }
    void B_ImprimeClick() override { B_ImprimeClick(true); }
    void B_ImprimeClick(bool imprime);
    // The orders of the printing with their items (Q_Pedidos and Q_ItemPedido opened once each).
    std::vector<relatorio::PedidoRelatorio> lePedidosImpressao();
    // The dot-matrix block of one order from line a (used by the printing above).
    void ImprimePedidoMatricial(report::TextPrinter& impressora, const relatorio::PedidoMatricial& pedido, int a);

    // --- state ----------------------------------------------------------------------------
    int vQtdePedidos = 1;
    QString codigo_representante = QStringLiteral("0");
    QStringList Sql_Relatorio;
    QStringList SQL_Impressos;

    // --- components -----------------------------------------------------------------------
    QLabel* Label2;
    QGroupBox* RadioGroup1;
    QGroupBox* RadioGroup2;
    QButtonGroup* layouts;
    QButtonGroup* formatos;
    QCheckBox* CheckBox2;
    db::Query* Q_Pedidos;
    db::Query* Q_ItemPedido;
    db::Query* Q_Pedido_Impresso;

private:
    relatorio::Parametros parametros() const;
    void aplica(const relatorio::Parametros& p);
    bool modeloB() const { return contexto.modeloImpressao.trimmed() == QStringLiteral("B"); }
    void imprimeBandas(const std::vector<relatorio::PedidoRelatorio>& pedidos, relatorio::Saida saida, bool divergencia, bool imprime);
    void imprimeMatricial(const std::vector<relatorio::PedidoRelatorio>& pedidos, bool imprime);
    void marcaImpressos(const std::vector<relatorio::PedidoRelatorio>& pedidos);
};

extern TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio;

} // namespace korva::orders
