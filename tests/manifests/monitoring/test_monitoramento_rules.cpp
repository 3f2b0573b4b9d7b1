/*
 * Pins down the pure rules behind the monitoring page, without a database or a form. Most tests
 * walk a table of inputs and expected results and print the input on failure, so a new case is one
 * more row. They cover how values are formatted for the copy, which buttons a state allows, how a
 * typed protocol is read and when the page shows.
 */
#include "manifests/monitoring/monitoramento_rules.h"
#include "tests/support/qt_print.h"
#include <gtest/gtest.h>

using namespace korva::manifests::monitoring;

TEST(MonitoramentoRules, DecimalsOfTheCopy)
{
    // Trailing zeros go, and so does a bare decimal point. The last case shows the limit of 15
    // significant digits: nine before the point leave six after it, so .123456789 is rounded to
    // .123457.
    const std::pair<const char*, const char*> casos[] = {
        {"12345.67", "12345.67"}, {"1234.50", "1234.5"}, {"0", "0"}, {"0.0", "0"}, {"30.5", "30.5"},
        {"-27.650000", "-27.65"}, {"19000.5", "19000.5"}, {"0.1", "0.1"}, {"123456789.123456789", "123456789.123457"},
    };
    for (const auto& [exato, copia] : casos)
        EXPECT_EQ(decimalCopia(exato), copia) << exato;
}

TEST(MonitoramentoRules, ItemSequenceAndDates)
{
    EXPECT_EQ(sequenciaItem(1), 1);
    EXPECT_EQ(sequenciaItem(255), 255);
    // The sequence wraps as a byte does: 256 gives 0 and 257 gives 1 again.
    EXPECT_EQ(sequenciaItem(256), 0);
    EXPECT_EQ(sequenciaItem(257), 1);
    // A null date does not stay null; it becomes midnight of 30 December 1899.
    EXPECT_EQ(dataViagem(QDateTime()), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    const QDateTime local(QDate(2026, 5, 31), QTime(14, 5, 9));
    EXPECT_EQ(dataViagem(local).time(), QTime(14, 5, 9));     // clock unchanged, labelled UTC
    EXPECT_EQ(dataViagem(local).timeSpec(), Qt::UTC);
    EXPECT_EQ(dataCopia(QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9), Qt::LocalTime)), "2024-05-31 14:05:09");
}

TEST(MonitoramentoRules, TabStateByMonitoringState)
{
    // No state and "P" behave alike. Only "M" leaves the protocol editable, and after "C" just the
    // two exports remain.
    struct Caso {
        QString status;
        bool enviar, marcar, cancelar, envio, retorno, editavel;
        QColor cor;
    } casos[] = {
        {"", true, true, false, true, false, false, Qt::darkBlue},
        {"P", true, true, false, true, false, false, Qt::darkBlue},
        {"C", false, false, false, true, true, false, Qt::red},
        {"M", false, false, true, true, true, true, Qt::darkGreen},
        {"A", false, false, true, true, true, false, Qt::darkGreen},
    };
    for (const auto& c : casos) {
        const EstadoAba e = estadoAba(c.status);
        EXPECT_EQ(e.enviar, c.enviar) << c.status.toStdString();
        EXPECT_EQ(e.marcarEnviado, c.marcar) << c.status.toStdString();
        EXPECT_EQ(e.cancelar, c.cancelar) << c.status.toStdString();
        EXPECT_EQ(e.exportarEnvio, c.envio) << c.status.toStdString();
        EXPECT_EQ(e.exportarRetorno, c.retorno) << c.status.toStdString();
        EXPECT_EQ(e.protocoloEditavel, c.editavel) << c.status.toStdString();
        EXPECT_EQ(e.corSituacao, c.cor) << c.status.toStdString();
    }
}

TEST(MonitoramentoRules, TypedProtocol)
{
    // Each row expects either a number or a refusal, and each refusal here is of a different kind.
    // The bound is the largest 32-bit int: 2147483647 is read, one more is refused.
    struct Caso {
        QString texto;
        std::optional<int> numero;
        std::optional<ProtocoloRecusado::Tipo> recusa;
    } casos[] = {
        {"", std::nullopt, ProtocoloRecusado::Erro},
        {"12a", std::nullopt, ProtocoloRecusado::Informacao},
        {"2147483648", std::nullopt, ProtocoloRecusado::Aviso},
        {"2147483647", 2147483647, std::nullopt},
        {"42", 42, std::nullopt},
    };
    for (const auto& c : casos) {
        const ProtocoloLido p = leProtocolo(c.texto);
        EXPECT_EQ(p.numero, c.numero) << c.texto.toStdString();
        EXPECT_EQ(p.recusa ? std::optional(p.recusa->tipo) : std::nullopt, c.recusa) << c.texto.toStdString();
    }
    EXPECT_EQ(leProtocolo("").recusa->mensagem, "Atenção! É necessário informar o número do protocolo.");
}

TEST(MonitoramentoRules, TabVisibilityAndPendingLists)
{
    // The page shows when the first argument is 1 and the other two are 0; each later line changes
    // one argument and hides it.
    EXPECT_TRUE(exibeAbaMonitoramento(1, 0, 0));
    EXPECT_FALSE(exibeAbaMonitoramento(0, 0, 0));
    EXPECT_FALSE(exibeAbaMonitoramento(1, 1, 0));
    EXPECT_FALSE(exibeAbaMonitoramento(1, 0, 1));
    // Nine characters repeated 20 times make 180, which are cut to 100. A short list comes back
    // unchanged.
    const QString longa = QString("123456 / ").repeated(20);
    EXPECT_EQ(listaPendente(longa).size(), 100);
    EXPECT_EQ(listaPendente("91 / 92"), "91 / 92");
}
