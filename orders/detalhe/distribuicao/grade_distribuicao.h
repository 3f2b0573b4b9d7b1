#pragma once
// The banded grid of the chain-store distribution: a fixed band on the left (product,
// description, quantity, weight, unit, total distributed) that stays in place while the band
// "Distribuição" of the 50 store quantities scrolls beside it; both show the same rows of one
// data source and scroll together.
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"
#include <QWidget>

namespace korva::ui {
class DataGrid;
class DataSource;
} // namespace korva::ui

namespace korva::orders::distribuicao {

class GradeDistribuicao : public QWidget {
    Q_OBJECT
public:
    GradeDistribuicao(ui::DataSource* ds, QWidget* parent = nullptr);

    ui::DataGrid* fixa() const { return fixa_; }
    ui::DataGrid* distribuicao() const { return distribuicao_; }
    // The grid column of the quantity of store column n (1 to 50).
    int colunaQuantidade(int n) const;
    // Shows the store columns chosen with their captions, the band and its width.
    void mostraColunas(const ColunasDistribuicao& c);
    // The quantities may be typed (the order is editable).
    void setEditavel(bool on);
    bool editavel() const { return editavel_; }
    int larguraBanda() const { return larguraBanda_; }
    bool bandaVisivel() const;
    // The focus moves back one cell of the band (a refused row).
    void voltaUmaCelula();

signals:
    // The focus left both parts of the grid.
    void saiu();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    ui::DataGrid* fixa_;
    ui::DataGrid* distribuicao_;
    int larguraBanda_ = 0;
    bool editavel_ = false;
};

} // namespace korva::orders::distribuicao
