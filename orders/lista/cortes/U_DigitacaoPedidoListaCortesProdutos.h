#pragma once
// "Lista de Cortes de Produtos": the pending cuts of the order's client (or of the order alone),
// with the stock of each product today; the user ticks cuts and takes them back into the order
// ("&Recuperar") or discards them for good ("&Descartar"). A second tab lists the discarded cuts.
// It reads the order through the open order detail.
#include "core/framework/C_Form5.h"
#include "platform/db/value.h"
#include "orders/lista/cortes/cortes_rules.h"

class QGroupBox;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace korva::db { class Query; }
namespace korva::ui { class DataGrid; }

namespace korva::orders {

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedidoListaCortesProdutos : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoListaCortesProdutos(TF_DigitacaoPedidoDetalhe* detalhe);

    void FormShow() override;
    void Q_PendentesBeforeOpen();
    void Q_PendentesAfterOpen();
    void Q_DescartadosBeforeOpen();
    void Q_DescartadosAfterOpen();
    void rdgTipoFiltroClick();
    void btnSelecionarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();
    void btnDescartarClick();
    void btnRecuperarClick();

    // The filter's item index: 0 "Todos", 1 "Meu Pedido".
    int tipoFiltro() const;

    db::Query *Q_Pendentes, *Q_Descartados;
    ui::DataGrid *cxGridPendentes, *cxGridDescartados;
    QToolButton *btnRecuperar, *btnDescartar, *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao;
    QGroupBox* rdgTipoFiltro;
    QTabWidget* pcCortes;
    QWidget *tsPendentes, *tsDescartados, *pnlSelecao;

private:
    void montaGrades();
    void reabreListas();
    void abreLista(db::Query& q);
    // Sets FLAG on every row the grid shows: `novo` gives the new value from the old one.
    void marca(int (*novo)(int));
    std::vector<cortes::LinhaPendente> linhas() const;
    db::Value campoPedido(const char* nome) const;
    TF_DigitacaoPedidoDetalhe* detalhe_;
    QRadioButton *rbTodos_, *rbMeuPedido_;
};

extern TF_DigitacaoPedidoListaCortesProdutos* F_DigitacaoPedidoListaCortesProdutos;

} // namespace korva::orders
