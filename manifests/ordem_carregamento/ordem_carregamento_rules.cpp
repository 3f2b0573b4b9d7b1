/*
 * Makes the small decisions of the loading-order editor as plain functions of their arguments,
 * touching no database or widget. The table from blocosOrdenacao is the only data kept between
 * calls. blocoRelatorio picks a name from it and the report statement writes its blocks from the
 * same table, so both agree on the names.
 */
#include "manifests/ordem_carregamento/ordem_carregamento_rules.h"
#include <QLocale>
#include <algorithm>

namespace korva::manifests::ordem {

ColunaOrdem colunaOrdem(std::optional<qint64> sw)
{
    // Only 1 gives the wider column; null, 0 and other values share the second caption, by the
    // same test as rotuloOrdemRelatorio.
    if (sw.value_or(0) == 1)
        return {QStringLiteral("Ordem Carregamento"), 100};
    return {QStringLiteral("Ordem Embarque"), 70};
}

QString rotuloOrdemRelatorio(std::optional<qint64> sw)
{
    return sw.value_or(0) == 1 ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque");
}

const std::vector<BlocoOrdenacao>& blocosOrdenacao()
{
    // The position block has to stay first: blocoRelatorio takes it with front() and starts its
    // search one entry later.
    static const std::vector<BlocoOrdenacao> blocos{
        {QStringLiteral("P_ORDER_CARREGAMENTO"), QStringLiteral("ORDEM_CARREGAMENTO")},
        {QStringLiteral("P_ORDER_PEDIDO"), QStringLiteral("NUMERO_PEDIDO")},
        {QStringLiteral("P_ORDER_CLIENTE"), QStringLiteral("CODIGO_CLIENTE")},
        {QStringLiteral("P_ORDER_FANTAZIA"), QStringLiteral("NOME_FANTAZIA")},
        {QStringLiteral("P_ORDER_RAZAO"), QStringLiteral("RAZAO_SOCIAL")},
        {QStringLiteral("P_ORDER_ENTREGA"), QStringLiteral("DESCRICAO_SETOR_ENTREGA")},
        {QStringLiteral("P_ORDER_ENDERECO"), QStringLiteral("ENDERECO")},
        {QStringLiteral("P_ORDER_BAIRRO"), QStringLiteral("BAIRRO")},
        {QStringLiteral("P_ORDER_PESO"), QStringLiteral("PESO_BRUTO")},
        {QStringLiteral("P_ORDER_CIDADE"), QStringLiteral("CIDADE")},
        {QStringLiteral("P_ORDER_VALOR_TOTAL"), QStringLiteral("VALOR_TOTAL")},
        {QStringLiteral("P_ORDER_VALOR_FATURAR"), QStringLiteral("VALOR_TOTAL_FATURAR")},
    };
    return blocos;
}

QString blocoRelatorio(bool algumaOrdem, const QString& campoClicado)
{
    const auto& blocos = blocosOrdenacao();
    if (algumaOrdem)
        return blocos.front().bloco;
    // Upper-casing lets "bairro" match BAIRRO and return P_ORDER_BAIRRO; an unlisted field gives
    // an empty name.
    const QString campo = campoClicado.toUpper();
    // The position itself is not among the clicked columns the report sorts by.
    const auto it = std::find_if(blocos.begin() + 1, blocos.end(),
                                 [&](const BlocoOrdenacao& b) { return b.campo == campo; });
    return it == blocos.end() ? QString() : it->bloco;
}

std::optional<double> ordemRepetida(const std::vector<std::optional<double>>& ordens)
{
    std::vector<double> vistas;
    for (const auto& o : ordens) {
        const double v = o.value_or(0);
        if (std::find(vistas.begin(), vistas.end(), v) != vistas.end())
            return v;
        // Zeros are not remembered, so they do not count as repeated: 3, empty, 0, 5, 5, 3 returns
        // 5, the first repeat met, not 3.
        if (v != 0)
            vistas.push_back(v);
    }
    return std::nullopt;
}

QString textoOrdem(double ordem)
{
    // The Brazilian format groups with points and has a decimal comma, so removing the points
    // turns 1.234,5 into 1234,5.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(ordem, 'g', 15).remove(QLatin1Char('.'));
}

QString avisoOrdemRepetida(double ordem)
{
    return QStringLiteral("Existem várias Ordens de Carregamento na Posição \"") + textoOrdem(ordem)
           + QStringLiteral("\" !\r\n\r\nCorrija as ordens antes de Confirmar ou sair da Tela.");
}

QString perguntaOrdemDuplicada(const QString& numeroPedido)
{
    return QStringLiteral("Existe outro pedido com esta mesma ordem (Pedido: ") + numeroPedido
           + QStringLiteral("), deseja reorganizar o mesmo e o(s) demais subsequente(s) ?");
}

} // namespace korva::manifests::ordem
