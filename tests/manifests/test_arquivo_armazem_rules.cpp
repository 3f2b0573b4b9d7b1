// The warehouse file's layout and quantities, the file buttons and the mail's settings,
// as tables without widgets.
#include "manifests/arquivo_armazem_rules.h"
#include <gtest/gtest.h>

using namespace korva::manifests;

namespace {

// Checks the file's text, its numbers, the button states and the mail's content by calling the
// rule functions directly, with no database or server. item() supplies one complete, valid row,
// and each test copies it and changes only the fields it is about. linhaArquivo turns a row into
// one line and arquivoArmazem joins lines into the file's bytes, while quantidadeArquivo and
// pesoArquivo are checked apart from the layout. Refusals come as exceptions, so a row that does
// not fit yields no partial file.
ItemArquivo item()
{
    ItemArquivo i;
    i.codigoProduto = QStringLiteral("PRD-77");
    i.unidade = QStringLiteral("CX");
    i.tipoUnidade = QStringLiteral("U");
    i.classificacao = QStringLiteral("CCO");
    i.quantidade = 12;
    i.quantidadePeso = 240.5;
    i.quantidadeExpedido = 10;
    i.placa = QStringLiteral("ABC 1D23X");
    i.romaneio = 4711;
    i.pedido = 90001;
    i.setorEntrega = QStringLiteral("37");
    i.emissao = QDate(2026, 3, 9);
    return i;
}

} // namespace

TEST(ArquivoArmazem, LineHas165CharactersFieldByField)
{
    const QString l = linhaArquivo(item());
    ASSERT_EQ(l.size(), 165);
    struct F { int from, width; const char* text; };
    // The fields follow one another without a gap from 0 to 165, so any shift shows up at the
    // first wrong column. The quantity is the shipped 10, not the ordered 12, and the weight is
    // written without a point in ten-thousandths: 240.5 becomes 2405000, filled to 14 digits.
    const F fields[] = {
        {0, 20, "PRD-77              "}, {20, 5, "00010"}, {25, 2, "  "}, {27, 5, "CX   "}, {32, 2, "  "},
        {34, 14, "00000002405000"}, {48, 2, "  "}, {50, 7, "ABC1D23"}, {57, 2, "  "},
        {59, 20, "4711                "}, {79, 2, "  "}, {81, 20, "90001               "}, {101, 2, "  "},
        {103, 20, "00000000000000000037"}, {123, 2, "  "}, {125, 10, "09/03/2026"}, {135, 2, "  "},
        {137, 10, "09/03/2026"}, {147, 2, "  "}, {149, 2, "00"}, {151, 6, "      "}, {157, 1, "N"},
        {158, 6, "      "}, {164, 1, "S"},
    };
    for (const F& f : fields)
        EXPECT_EQ(l.mid(f.from, f.width), QString::fromLatin1(f.text)) << "at " << f.from;

    // The other side of three fields: no sector gives 20 zeros, a short plate is filled with
    // blanks on the right, and a classification other than CCO ends this line with N instead of S.
    ItemArquivo semSetor = item();
    semSetor.setorEntrega.clear();
    semSetor.classificacao = QStringLiteral("XYZ");
    semSetor.placa = QStringLiteral("AB 1");
    const QString s = linhaArquivo(semSetor);
    EXPECT_EQ(s.mid(103, 20), QString(20, QLatin1Char('0')));
    EXPECT_EQ(s.mid(50, 7), QStringLiteral("AB1    "));
    EXPECT_EQ(s.right(1), QStringLiteral("N"));
}

TEST(ArquivoArmazem, QuantityAndWeightByShippedReservedAndKind)
{
    // An empty optional stands for a NULL column. The last three numbers are the expected average
    // weight, quantity and file weight.
    struct Case {
        const char* name;
        QString tipo;
        std::optional<double> quantidade, peso, expedido, medioEstoque, reservadaPeso, reservada;
        double media, qtd, pesoEsperado;
    };
    // A shipped quantity or weight of 0 counts as not set, just like an empty one. The average is
    // the item's own stock average or else reserved weight / reserved quantity, such as 50 / 4 =
    // 12.5, so 12 units weigh 150. For kind P the ordered figure is already a weight: 101 / 20 =
    // 5.05 gives 6 boxes while the weight stays 101. With no average, 7.2 is divided by 1 and
    // rounds up to 8.
    const Case cases[] = {
        {"shipped quantity and weight", "U", 12, 240.5, 10, {}, {}, {}, 0, 10, 240.5},
        {"unit item, nothing shipped nor reserved", "U", 12, 0, 0, {}, {}, {}, 0, 12, 12},
        {"unit item, weight from the reservation's average", "U", 12, 0, 0, {}, 50.0, 4.0, 12.5, 12, 150},
        {"unit item, the item's own stock average wins", "U", 12, 0, 0, 9.0, 50.0, 4.0, 9, 12, 108},
        {"weight item: whole boxes", "P", 100, 0, 0, {}, 60.0, 3.0, 20, 5, 100},
        {"weight item: a started box counts", "P", 101, 0, 0, {}, 60.0, 3.0, 20, 6, 101},
        {"weight item without average counts 1", "P", 7.2, 0, 0, {}, 0.0, 3.0, 0, 8, 7.2},
        {"average rounded to 3 decimals", "U", 3, 0, 0, {}, 10.0, 3.0, 3.333, 3, 9.999},
        {"nothing set: the ordered quantity", "U", 5, {}, {}, {}, {}, {}, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArquivo i = item();
        i.tipoUnidade = c.tipo;
        i.quantidade = c.quantidade;
        i.quantidadePeso = c.peso;
        i.quantidadeExpedido = c.expedido;
        i.pesoMedioEstoque = c.medioEstoque;
        i.reservadaPeso = c.reservadaPeso;
        i.reservada = c.reservada;
        EXPECT_DOUBLE_EQ(pesoMedio(i), c.media);
        EXPECT_DOUBLE_EQ(quantidadeArquivo(i), c.qtd);
        // Compared with a tolerance, since products such as 3 * 3.333 are not exact in binary.
        EXPECT_NEAR(pesoArquivo(i), c.pesoEsperado, 1e-9);
    }
}

TEST(ArquivoArmazem, ValuesTooWideStopTheFileAndLongCodesWidenTheLine)
{
    ItemArquivo q = item();
    // The quantity has five digits: 99999 is the last that fits, and one more must throw rather
    // than push the later columns aside.
    q.quantidadeExpedido = 100000;
    EXPECT_THROW(linhaArquivo(q), ArquivoArmazemErro);
    q.quantidadeExpedido = 99999;
    EXPECT_EQ(linhaArquivo(q).mid(20, 5), QStringLiteral("99999"));
    ItemArquivo p = item();
    p.quantidadePeso = 1e10;
    // The valid first row does not save the file: one bad item stops it as a whole.
    EXPECT_THROW(arquivoArmazem({item(), p}), ArquivoArmazemErro);
    // The largest weight that fits, 14 nines once the point is gone; 1e10 would need 15 digits.
    p.quantidadePeso = 9999999999.9999;
    EXPECT_EQ(linhaArquivo(p).mid(34, 14), QStringLiteral("99999999999999"));
    ItemArquivo n = item();
    // With nothing shipped the ordered quantity is used, so the negative number reaches the field
    // and is refused.
    n.quantidadeExpedido = {};
    n.quantidade = -3;
    EXPECT_THROW(linhaArquivo(n), ArquivoArmazemErro);

    ItemArquivo longo = item();
    // This code has 24 characters against a width of 20. Codes are not cut, so the line grows by 4
    // and every later column moves.
    longo.codigoProduto = QStringLiteral("CODIGO-MUITO-LONGO-DE-26");
    EXPECT_EQ(linhaArquivo(longo).size(), 165 + 4);
}

TEST(ArquivoArmazem, FileIsWindows1252WithCrlfAndEmptyWithoutItems)
{
    ItemArquivo a = item();
    a.codigoProduto = QStringLiteral("AÇÚCAR");
    const QByteArray f = arquivoArmazem({a, item()});
    // Each line is 165 characters plus CR and LF. The size also proves one byte per accented
    // letter, as UTF-8 would take two for each.
    ASSERT_EQ(f.size(), 2 * 167);
    // The literal is split because the C of CAR is a hex digit and would otherwise be read as part
    // of the escape before it.
    EXPECT_EQ(f.left(6), QByteArray("A\xc7\xda" "CAR", 6));
    EXPECT_EQ(f.mid(165, 2), QByteArray("\r\n"));
    EXPECT_TRUE(f.endsWith("\r\n"));
    EXPECT_TRUE(arquivoArmazem({}).isEmpty());
    EXPECT_EQ(completarDireita(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(completarDireita(QStringLiteral("abcdef"), 5), QStringLiteral("abcdef"));
}

TEST(ArquivoArmazem, ButtonsByDispatchPlaceAndWarehouseIntegration)
{
    struct Case { const char* local; const char* forma; BotoesArquivo b; };
    // The expected pair is shown, then enabled. 'L' and an empty place only disable the buttons,
    // and 'W' only hides them.
    const Case cases[] = {
        {"L", "", {true, false}}, {"A", "", {true, true}}, {"M", "E", {true, true}},
        {"A", "W", {false, true}}, {"", "", {true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(botoesArquivo(QString::fromLatin1(c.local), QString::fromLatin1(c.forma)), c.b) << c.local << c.forma;
}

TEST(ArquivoArmazem, MailFromSettingsAndItsRefusals)
{
    DadosEmail d;
    d.encontrado = true;
    d.hostSmtp = QStringLiteral("smtp.korva.test");
    d.portSmtp = 587;
    d.userSmtp = QStringLiteral("fatura@korva.test");
    d.passSmtp = QStringLiteral("x");
    d.autenticado = true;
    d.remetente = QStringLiteral("joao@korva.test");
    d.destino = QStringLiteral("armazem@porto.test");
    d.arquivoGerado = QByteArray("L1\r\n");
    const TEmail e = montaEmail(d, 55);
    EXPECT_EQ(e.subject, QStringLiteral("Referente ao Romaneio 55"));
    EXPECT_EQ(e.corpo, QStringLiteral("Segue e-mail com o arquivo em anexo referente ao Romaneio 55"));
    EXPECT_EQ(e.anexoNome, QStringLiteral("ROMANEIO55.TXT"));
    EXPECT_EQ(e.anexo, QByteArray("L1\r\n"));
    EXPECT_EQ(e.origem, d.remetente);
    EXPECT_TRUE(e.autenticado);
    EXPECT_FALSE(e.possuiSSL);

    // Returns the message of the refusal, or an empty string when the mail was built, so a missing
    // refusal fails the comparison.
    auto refusal = [](const DadosEmail& x) {
        try {
            montaEmail(x, 55);
        } catch (const std::runtime_error& err) {
            return QString::fromUtf8(err.what());
        }
        return QString();
    };
    const QString remetente = QString::fromUtf8(kMsgRemetente);
    // Each copy lacks one thing, except semLinha, which stays default-built as when no settings
    // row was read.
    DadosEmail semHost = d, semPorta = d, semUsuario = d, semLinha, semDestino = d, semArquivo = d;
    semHost.hostSmtp.clear();
    semPorta.portSmtp = 0;
    // Blanks alone count as no user name.
    semUsuario.userSmtp = QStringLiteral("  ");
    semDestino.destino.clear();
    semArquivo.arquivoGerado.reset();
    EXPECT_EQ(refusal(semHost), remetente);
    EXPECT_EQ(refusal(semPorta), remetente);
    EXPECT_EQ(refusal(semUsuario), remetente);
    EXPECT_EQ(refusal(semLinha), remetente);
    EXPECT_EQ(refusal(semDestino), QString::fromUtf8(kMsgDestinatario));
    EXPECT_TRUE(refusal(semArquivo).contains(QStringLiteral("ainda não foi gerado")));
}
