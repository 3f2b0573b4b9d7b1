#pragma once
// What the two reservation dialogs of the item entry share: the free stock of the item's product
// in a grid with a tick per row, the search over it, "Selecionar Todos" / "Desmarcar Todos", the
// toolbar's "&Reservar" (no "Novo"), and Enter, which moves nowhere (in the search edit it
// searches). Each dialog keeps the text of its selection query and rebuilds it for a search.
#include "core/framework/C_DetailGrid5.h"
#include "platform/db/query.h"

class QLineEdit;
class QPushButton;

namespace korva::ui { class DataGrid; }

namespace korva::orders {

class TF_DigitacaoPedidoDetalheProduto;

namespace items {

class ReservaSelecao : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    void FormCreate() override;
    void FormKeyPress(QChar& key) override;
    void B_NovoClick() override {}

    // Opens the selection for the product (the item's SEQUENCIAL_PRODUTO).
    void abre(const db::Value& produto);
    void B_PesquisaClick();
    void b_SelecionarTodosClick() { MarcaSelecao(1); }
    void b_DesmarcarTodosClick() { MarcaSelecao(0); }
    // Ticks (1) or clears (0) every row the grid shows (the rows not read yet are read first).
    void MarcaSelecao(int valor);
    void Word_SearchKeyDown(int key);

    QLineEdit* Word_Search;
    QPushButton *B_Pesquisa, *b_SelecionarTodos, *b_DesmarcarTodos;
    ui::DataGrid* DBGrid1;
    db::Query* Q_Selecao;

protected:
    struct Texto {
        QString objectName, caption, pesquisa;   // form name, caption, search button's caption
        QStringList sql;                         // the selection query
        QString filtro;                          // its search condition
    };
    ReservaSelecao(TF_DigitacaoPedidoDetalheProduto* itemForm, const Texto& texto);
    // The rows ticked, in the query's order.
    std::vector<int> selecionados() const;
    db::Value valor(int linha, const char* campo) const;
    TF_DigitacaoPedidoDetalheProduto* item_;

private:
    Texto texto_;
    QStringList sqlOriginal_;
    db::Value produto_;
};

} // namespace items
} // namespace korva::orders
