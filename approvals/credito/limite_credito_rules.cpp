/*
 * Decides who may request credit, how a client's document is labelled, which instants a period
 * covers and how a row is coloured. The functions are independent, keep no state and work from
 * their arguments alone.
 */
#include "approvals/credito/limite_credito_rules.h"

namespace korva::approvals {

std::optional<QString> validaPermissaoSolicitacao(const PermissaoSolicitacao& p)
{
    // The company's switch is tested before the user's right, so when both are off the user is
    // told about the switch.
    if (!p.temLinha || p.ativarControle.toDouble() == 0)
        return QStringLiteral("Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle "
                              "de Análise de Crédito\" estiver marcado. Por favor, verifique!");
    if (p.solicitarCredito.toDouble() == 0)
        return QStringLiteral("Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique "
                              "em Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito.");
    return std::nullopt;
}

std::optional<RotulosDocumento> rotulosDocumento(const QString& tipoPessoa)
{
    if (tipoPessoa == QLatin1String("F"))
        return RotulosDocumento{QStringLiteral("CPF "), QStringLiteral("Nome "), QStringLiteral("999.999.999-99;0;_")};
    if (tipoPessoa == QLatin1String("J"))
        return RotulosDocumento{QStringLiteral("CNPJ "), QStringLiteral("Razão Social "), QStringLiteral("99.999.999/9999-99;0;_")};
    return std::nullopt;
}

Periodo periodoSolicitacoes(const QDate& inicial, const QDate& final_)
{
    // From 10 to 10 March gives 10 March 00:00 up to, but not including, 11 March 00:00: one full
    // day.
    return {QDateTime(inicial, QTime(0, 0)), QDateTime(final_.addDays(1), QTime(0, 0))};
}

CoresLinha coresSolicitacao(const QString& infoSituacao, bool selecionada)
{
    // 6956042 is the style sheets' selection colour ($006A240A: red 10, green 36, blue 106).
    if (selecionada)
        return {Qt::white, QColor(10, 36, 106)};
    if (infoSituacao == QLatin1String("Pendente"))
        return {Qt::red, QColor()};
    return {};
}

} // namespace korva::approvals
