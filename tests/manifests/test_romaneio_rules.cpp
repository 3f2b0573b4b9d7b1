// Decisions of the manifest list and of the detail's showing, as tables of cases without
// widgets or database.
#include "manifests/romaneio_detalhe_rules.h"
#include "manifests/romaneio_rules.h"
#include <gtest/gtest.h>

using namespace korva::manifests;

namespace {

// Checks the decision functions of the manifest list and detail by building their input structs in
// memory and comparing the returned values, with no set-up shared between tests. The builders give
// a found company with code 1 and a detail context around it; each test then changes the fields
// its rule reads. Some rules are tested twice, once by direct call and once through
// exibicaoDetalhe, so that a correct rule fed from the wrong setting is also noticed. Results are
// mostly compared as whole structs, so a new field in one of them takes part in these comparisons
// once its equality includes it.
EmpresaRomaneio empresa(const char* ramo)
{
    EmpresaRomaneio e;
    e.found = true;
    e.codigo = 1;
    e.ramoAtividade = QString::fromLatin1(ramo);
    return e;
}

// The default "DIST" is the plain case: it gets neither the dispatch release of "FRIG" nor the
// seal that "FRIG" and "SOAP" show.
DetalheContexto contexto(const char* ramo = "DIST")
{
    DetalheContexto c;
    c.empresa = empresa(ramo);
    return c;
}

} // namespace

// "&Altera" is offered for an empty list, or when the invoice value is "0" and the status is "A".
// Either an invoice or status "C" is enough to turn it into "&Detalhes".
TEST(ManifestListRules, ButtonsFollowTheCurrentManifest)
{
    struct Case {
        bool vazia;
        const char *nota, *situacao;
        ListaBotoes esperado;
    };
    const ListaBotoes altera{"&Altera", true}, detalhes{"&Detalhes", false};
    for (const Case& c : {Case{true, "", "", altera}, Case{false, "0", "A", altera}, Case{false, "1", "A", detalhes},
                          Case{false, "0", "C", detalhes}, Case{false, "1", "C", detalhes}}) {
        SCOPED_TRACE(std::string(c.nota) + c.situacao);
        EXPECT_EQ(botoesDaLista(c.vazia, c.nota, c.situacao), c.esperado);
    }
}

TEST(ManifestListRules, DetailHeaderForAnExistingManifestUnderInvoicingFormR)
{
    // An empty optional means that the rule does not decide. The "E" case carries the same numbers
    // as the "R" case that yields false, so the invoicing form alone makes the difference.
    struct Case {
        const char* forma;
        qint64 semFaturar, nota, alteraTransbordo;
        std::optional<bool> esperado;
    };
    // Under "R" the header is locked only when nothing is left to invoice, an invoice exists and
    // the transshipment may not be altered (0, 1, 0). Changing any one of these three frees it.
    for (const Case& c : {Case{"E", 0, 1, 0, std::nullopt}, Case{"R", 1, 1, 0, true}, Case{"R", 0, 0, 0, true},
                          Case{"R", 0, 1, 0, false}, Case{"R", 0, 1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.forma << c.semFaturar << c.nota << c.alteraTransbordo);
        EXPECT_EQ(cabecalhoLiberado(c.forma, c.semFaturar, c.nota, c.alteraTransbordo), c.esperado);
    }
}

TEST(ManifestListRules, CompanyColumnsAndStatusFilter)
{
    // Title, monitoring and traceability are switched on and off separately, to show that each
    // column follows its own company field. A default company must give the default columns.
    EmpresaRomaneio e = empresa("DIST");
    e.tituloIntegracao = "Ravex";
    e.monitoramentoViagem = true;
    EXPECT_EQ(colunasDaEmpresa(e), (ColunasEmpresa{"Ravex", true, false}));
    e.safeTrace = true;
    e.monitoramentoViagem = false;
    EXPECT_EQ(colunasDaEmpresa(e), (ColunasEmpresa{"Ravex", false, true}));
    EXPECT_EQ(colunasDaEmpresa(EmpresaRomaneio{}), ColunasEmpresa{});
    EXPECT_EQ(situacaoFiltro(false), "A");
    EXPECT_EQ(situacaoFiltro(true), "C");
}

// The release box and the column its markers read: a dispatch release for a meat packer,
// an invoicing release for anyone else; hidden boxes keep their caption and binding.
TEST(ManifestDetailRules, ReleaseBoxAndMarkers)
{
    struct Case {
        const char* ramo;
        bool config;
        CaixaLiberacao esperado;
        const char* campo;
    };
    // The field the markers read depends on the line of business alone: "FRIG" without the setting
    // still gives "EXPEDIDO", although its box is the default one.
    for (const Case& c :
         {Case{"FRIG", true, {true, "Liberar para a Expedição", "EXPEDIDO", true}, "EXPEDIDO"},
          Case{"DIST", true, {true, "Liberar para o Faturamento", "LIBERADO", false}, "LIBERADO"},
          Case{"SOAP", true, {true, "Liberar para o Faturamento", "LIBERADO", false}, "LIBERADO"},
          Case{"FRIG", false, {}, "EXPEDIDO"}, Case{"DIST", false, {}, "LIBERADO"}}) {
        SCOPED_TRACE(testing::Message() << c.ramo << c.config);
        EXPECT_EQ(caixaLiberacao(empresa(c.ramo), c.config), c.esperado);
        EXPECT_EQ(campoLiberacao(empresa(c.ramo)), c.campo);
        // The same setting now goes in through the context, to check that exibicaoDetalhe hands
        // company and setting on to the box rule.
        DetalheContexto ctx = contexto(c.ramo);
        ctx.ajustes.liberacaoRomaneio = c.config;
        EXPECT_EQ(exibicaoDetalhe(DetalheLinha{}, ctx).liberacao, c.esperado);
    }
    // A release is the change from unset to set. A manifest that was already released, {true,
    // true}, is not released again, and taking the mark away is no release either.
    EXPECT_TRUE((ReleaseMarkers{false, true}).released());
    for (const ReleaseMarkers m : {ReleaseMarkers{false, false}, ReleaseMarkers{true, true}, ReleaseMarkers{true, false}})
        EXPECT_FALSE(m.released());
}

// Invoiced manifests keep their dates; a preset manifest opens for viewing; a weighing
// supplies the plate; "Novo" needs the insert right and an open manifest.
TEST(ManifestDetailRules, EditingAndViewMode)
{
    struct Case {
        bool faturado, pesagem, semDireito;
        OrigemAcesso origem;
        bool somenteLeitura, novo, placa, consulta;
    };
    // The first row is the plain case, the next four change one input each and the last combines
    // three. Read-only dates follow invoicing, the plate follows the weighing and view mode
    // follows the origin; "Novo" is lost through either invoicing or the missing right.
    for (const Case& c : {Case{false, false, false, OrigemAcesso::Lista, false, true, true, false},
                          Case{true, false, false, OrigemAcesso::Lista, true, false, true, false},
                          Case{false, true, false, OrigemAcesso::Lista, false, true, false, false},
                          Case{false, false, true, OrigemAcesso::Lista, false, false, true, false},
                          Case{false, false, false, OrigemAcesso::Preset, false, true, true, true},
                          Case{true, true, false, OrigemAcesso::Preset, true, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.faturado << c.pesagem << c.semDireito << int(c.origem));
        DetalheLinha l;
        l.faturado = c.faturado;
        l.comPesagem = c.pesagem;
        DetalheContexto ctx = contexto();
        ctx.semDireitoInclusao = c.semDireito;
        ctx.origem = c.origem;
        const ExibicaoDetalhe e = exibicaoDetalhe(l, ctx);
        EXPECT_EQ(e.datasSomenteLeitura, c.somenteLeitura);
        EXPECT_EQ(e.novoHabilitado, c.novo);
        EXPECT_EQ(e.placaHabilitada, c.placa);
        EXPECT_EQ(e.modoConsulta, c.consulta);
    }
}

TEST(ManifestDetailRules, ExportFieldsAndTheirColours)
{
    EXPECT_EQ(camposExportacao(true), (CamposExportacao{true, Fundo::Branco}));
    EXPECT_EQ(camposExportacao(false), (CamposExportacao{false, Fundo::Botao}));
}

// Seal of the meat and soap lines, fiscal seal row, loading reference and departure times
// by the company's parameters.
TEST(ManifestDetailRules, SealBlockRowsAndHeaderFields)
{
    struct Case {
        const char* ramo;
        bool selo, csn, horas;
        bool lacre;
    };
    // The seal depends on the line of business and on none of the three settings: it shows for
    // "FRIG" with all of them off and stays hidden for "DIST" with two on. The other three rows
    // follow one setting each.
    for (const Case& c : {Case{"FRIG", false, false, false, true}, Case{"SOAP", true, false, true, true},
                          Case{"DIST", true, true, false, false}, Case{"DIST", false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.ramo << c.selo << c.csn << c.horas);
        DetalheContexto ctx = contexto(c.ramo);
        ctx.ajustes.seloFiscal = c.selo;
        ctx.ajustes.controleCsn = c.csn;
        ctx.ajustes.horaSaidaFaturamento = c.horas;
        const ExibicaoDetalhe e = exibicaoDetalhe(DetalheLinha{}, ctx);
        EXPECT_EQ(e.lacreVisivel, c.lacre);
        EXPECT_EQ(e.seloFiscalVisivel, c.selo);
        EXPECT_EQ(e.carregamentoVisivel, c.csn);
        EXPECT_EQ(e.horasVisiveis, c.horas);
    }
}

TEST(ManifestDetailRules, DispatchPlaceAsksForTheWarehouseOutsideLocal)
{
    struct Case {
        const char* local;
        LocalExpedicao esperado;
    };
    // An empty place counts as "L": the warehouse stays disabled with the menu colour. "A" and "M"
    // both enable it on white.
    for (const Case& c : {Case{"L", {false, Fundo::Menu, true}}, Case{"", {false, Fundo::Menu, true}},
                          Case{"A", {true, Fundo::Branco, false}}, Case{"M", {true, Fundo::Branco, false}}}) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(localExpedicao(c.local), c.esperado);
        DetalheLinha l;
        l.localExpedicao = c.local;
        const ExibicaoDetalhe e = exibicaoDetalhe(l, contexto());
        EXPECT_EQ(e.armazemHabilitado, c.esperado.armazemHabilitado);
        EXPECT_EQ(e.armazemFundo, c.esperado.fundo);
    }
}

TEST(ManifestDetailRules, TransshipmentMasterCancellationAndOrderColumns)
{
    struct Case {
        bool filhos;
        qint64 altera, possui;
        const char* situacao;
        qint64 ordem;
        bool obriga;
        bool transbordo, mestre, cancelamento;
        const char* caption;
        int largura;
    };
    // The last two rows both have children and a transshipment, but the master is enabled again
    // where alteraTransbordo is 1. Only order setting 1 gives the loading caption with width 100;
    // 0 and 2 both keep the boarding caption with width 70.
    for (const Case& c : {Case{false, 0, 0, "A", 0, false, true, true, false, "Ordem Embarque", 70},
                          Case{true, 0, 1, "A", 1, true, false, false, false, "Ordem Carregamento", 100},
                          Case{true, 1, 1, "C", 2, false, true, false, true, "Ordem Embarque", 70}}) {
        SCOPED_TRACE(testing::Message() << c.filhos << c.altera << c.possui << c.situacao << c.ordem);
        DetalheLinha l;
        l.temFilhos = c.filhos;
        l.alteraTransbordo = c.altera;
        l.possuiRomaneioTransbordo = c.possui;
        l.situacao = c.situacao;
        DetalheContexto ctx = contexto();
        ctx.ajustes.ordemCarregamentoRomaneio = c.ordem;
        ctx.ajustes.obrigaHorarioRecebimento = c.obriga;
        const ExibicaoDetalhe e = exibicaoDetalhe(l, ctx);
        EXPECT_EQ(e.transbordoHabilitado, c.transbordo);
        EXPECT_EQ(e.mestreHabilitado, c.mestre);
        EXPECT_EQ(e.cancelamentoVisivel, c.cancelamento);
        EXPECT_EQ(e.ordemCaption, c.caption);
        EXPECT_EQ(e.ordemLargura, c.largura);
        EXPECT_EQ(e.colunasAposReentrega, c.obriga);
    }
}

// A new manifest's freight letter; "Novo" of the list applies it, "Altera" does not.
TEST(ManifestDetailRules, FreightLetterOfANewManifest)
{
    struct Case {
        bool parametros;
        const char* frete;
        const char* letra;
    };
    // An empty default gives "E" when the company has no parameters but "D" when it has them, so
    // the missing parameter row must not be treated as an empty value. Of the defaults tried with
    // parameters, "C" gives "E".
    for (const Case& c : {Case{false, "", "E"}, Case{true, "C", "E"}, Case{true, "0", "D"}, Case{true, "", "D"}}) {
        DetalheAjustes a;
        a.temParametros = c.parametros;
        a.fretePadrao = c.frete;
        EXPECT_EQ(freteLetra(a), c.letra) << c.parametros << c.frete;
    }
    DetalheContexto ctx = contexto();
    ctx.abertura = Abertura::Novo;
    EXPECT_TRUE(exibicaoDetalhe(DetalheLinha{}, ctx).aplicaFrete);
    ctx.abertura = Abertura::Altera;
    EXPECT_FALSE(exibicaoDetalhe(DetalheLinha{}, ctx).aplicaFrete);
}
