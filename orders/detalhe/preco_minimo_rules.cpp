/*
 * Decides from plain values and opens no query itself, so results depend on the arguments alone,
 * apart from the record that DicaUnidades remembers between mouse moves. The caller gathers the
 * order's state and prices, asks alterarPedido whether editing is allowed and gives pinturaItem
 * one grid row at a time. Whether orders were generated comes in as a callback, so its cost is
 * paid only when the answer matters.
 */
#include "orders/detalhe/preco_minimo_rules.h"
#include "core/shared_routines.h"
#include <cmath>

namespace korva::orders::detalhe {

bool alterarPedido(const SituacaoAlteracao& s, const std::function<bool()>& pedidosDistribuicaoGerados)
{
    if (!s.sequencialPedidoOrigem.isNull() || s.fechado == 1 || s.situacaoPed == QStringLiteral("Faturado"))
        return false;
    if (s.pedidoRefaturado == 1 && s.origem != QStringLiteral("BO"))
        return false;
    if (s.condicaoPedido == QStringLiteral("FATURADO"))
        return false;
    // A cancelled order stays changeable when orders were generated from it. The && keeps the
    // callback from running for orders in other conditions.
    if (s.condicaoPedido == QStringLiteral("CANCELADO") && !pedidosDistribuicaoGerados())
        return false;
    if (s.origem != QStringLiteral("CA") && s.origem != QStringLiteral("BO"))
        return false;
    return s.numeroLacre.isNull();
}

bool podeTerPedidosDistribuicao(const db::Value& sequencialPedidoOrigem, int distribuicaoRede)
{
    return sequencialPedidoOrigem.isNull() && distribuicaoRede == 1;
}

double inteiroPar(double v) { return core::ArredondaDecimais(v, 0); }

double quantidadePrecoMinimo(bool mix, double quantidadePrevista, double totalQuantidadeItem,
                             double quantidadeItemFator)
{
    if (!mix)
        return quantidadeItemFator;
    // Planned 100 against a total of 80 gives 100; against a total of 120 it gives 120.
    return quantidadePrevista >= totalQuantidadeItem ? quantidadePrevista : totalQuantidadeItem;
}

db::Value tabelaDoItem(const db::Value& tabelaItem, const db::Value& tabelaPedido)
{
    return tabelaItem.isNull() ? tabelaPedido : tabelaItem;
}

QColor corSelecao() { return QColor(10, 36, 106); }

PinturaItem pinturaItem(const LinhaItem& l, bool conferePreco)
{
    PinturaItem p;
    p.texto = Qt::black;
    if (l.rotulo == QStringLiteral("CANCELADO"))
        p.texto = Qt::red;
    else if (l.quantidade == 0 && l.quantidadeCorte > 0)
        p.texto = Qt::green;
    if (l.selecionada) {
        p.texto = Qt::white;
        p.fundo = corSelecao();
    }
    // Runs last so that red also wins over the white of a selected row, whose background stays. A
    // known price of 0 is compared too. With a minimum of 10, 9.99996 rounds to 10.0000 and
    // passes, while 9.9999 is below.
    if (conferePreco && l.unitario && l.precoMinimo &&
        core::ArredondaDecimais(*l.unitario, 4) < core::ArredondaDecimais(*l.precoMinimo, 4)) {
        p.texto = Qt::red;
        p.abaixoMinimo = true;
    }
    return p;
}

bool DicaUnidades::move(int registro)
{
    if (registro < 0) {
        registro_ = -1;
        return false;
    }
    // Moves over 3, 3, -1, 3 give true, false, false, true: leaving the cells lets the same record
    // show its hint again.
    if (registro == registro_)
        return false;
    registro_ = registro;
    return true;
}

QString DicaUnidades::texto() { return QStringLiteral("Base de calculo para variação de preços por unidade vendida"); }

QString mensagemPrecoMinimo() { return QStringLiteral("* Preço unitário venda menor que o preço mínimo permitido"); }

QString perguntaQuantidadePrevista()
{
    return QStringLiteral("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade "
                          "prevista e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova "
                          "quantidade prevista).");
}

} // namespace korva::orders::detalhe
