/*
 * Pins down the text rules behind the SafeTrace integration by calling its free functions
 * directly: weights, the XML document, the reading of the service's answer, the failure notice and
 * the export file names. No state is shared, so the tests run in any order. Expected texts are
 * compared character by character, because the receiver and the users see exactly these strings.
 */
#include "manifests/monitoring/safetrace_rules.h"
#include "tests/support/qt_print.h"
#include <gtest/gtest.h>

using namespace korva::manifests::monitoring;

TEST(SafeTraceRules, WeightsInTheNineGroupFormat)
{
    // 9999.9994 rounds down to 9,999.999 and still fits. 10000 would need the ten characters of
    // 10,000.000 and becomes ten hashes, never a cut number.
    const std::pair<double, const char*> casos[] = {
        {0.5, "0.500"}, {12.5, "12.500"}, {1234.5, "1,234.500"}, {0, "0.000"}, {9999.9994, "9,999.999"},
        {999.0005, "999.001"}, {-12.5, "-12.500"}, {10000, "##########"}, {12345.6, "##########"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(formataPeso(valor), texto) << valor;
}

TEST(SafeTraceRules, TheDocumentDropsItsFrameAndEndsLinesInCrLf)
{
    PedidoST p;
    p.numeroPedido = "91";
    p.siglaWebService = "SAFETRACE";
    CaixaST c;
    // Thirteen digits do not fit 32 bits, so this also proves the code stays 64-bit up to the XML.
    c.codigoProduto = 7890000000017;
    c.loteDesossa.inter = "2026-11-30 UTC";
    c.nomeProduto = "AÇÉM <1>";
    p.caixas.push_back(c);
    const QString doc = GeraXMLSafeTrace(p);
    EXPECT_TRUE(doc.startsWith("<?xml version=\"1.0\"?>\r\n<pedido><tipoProteina/><numeroPedido>91</numeroPedido>"))
        << doc.toStdString();
    EXPECT_TRUE(doc.endsWith("</caixas></pedido>\r\n"));
    EXPECT_TRUE(doc.contains("<entradas/>"));
    EXPECT_TRUE(doc.contains("<caixa><codigoArquivo>2</codigoArquivo><numeroPedido/><codigoProduto>7890000000017"
                             "</codigoProduto><nomeProduto>AÇÉM &lt;1&gt;</nomeProduto>"));
    EXPECT_TRUE(doc.contains("<loteDesossa><inter>2026-11-30 UTC</inter></loteDesossa>"));
    EXPECT_TRUE(doc.contains("<cnpjDestino/>"));      // a 64-bit zero is empty

    RomaneioST r;
    r.pedidos = {p, p};
    const QString todos = GeraXMLSafeTrace(r);
    EXPECT_TRUE(todos.startsWith("<?xml version=\"1.0\"?>\r\n<pedidos><pedido>"));
    EXPECT_TRUE(todos.endsWith("</pedido></pedido></pedidos>\r\n") || todos.endsWith("</pedido></pedidos>\r\n"));
    EXPECT_FALSE(todos.contains("Envelope"));
    EXPECT_FALSE(todos.contains("romaneio"));
}

TEST(SafeTraceRules, AnswersNoticesAndExportNames)
{
    EXPECT_TRUE(respostaFalhou("FALHA: estrutura"));
    EXPECT_TRUE(respostaFalhou("houve uma falha"));
    EXPECT_FALSE(respostaFalhou(""));
    EXPECT_FALSE(respostaFalhou("Recebido"));

    AvisoFalha a = avisoFalha("", "", " FALHA X", "512");
    EXPECT_EQ(a.assunto, "Falha envio/estrutura Integração Safe Trace");
    EXPECT_EQ(a.mensagem, "Falha ao enviar o XML de Integração Safe Trace para o romanenio 512. FALHA X");
    // A configured text replaces the default, and its placeholder is filled in either letter case.
    a = avisoFalha("Rastreio", "Romaneio <sequencial_romaneio> e <Sequencial_Romaneio>: ", "erro", "512");
    EXPECT_EQ(a.assunto, "Rastreio");
    EXPECT_EQ(a.mensagem, "Romaneio 512 e 512: erro");

    EXPECT_EQ(arquivoExportacaoPedido("/tmp/x/XMLIntegracaoSafeTrace_ROM512.xml", "4711"),
              "/tmp/x/XMLIntegracaoSafeTrace_ROM512_PED4711.xml");
    // Bad or empty digits throw instead of giving 0, which the document would write as an empty
    // element.
    EXPECT_THROW(inteiro64("ABC", "codigoProduto"), std::exception);
    EXPECT_THROW(inteiro64("", "cnpjDestino"), std::exception);
    EXPECT_EQ(inteiro64("55555555000155", "cnpjDestino"), 55555555000155LL);
}
