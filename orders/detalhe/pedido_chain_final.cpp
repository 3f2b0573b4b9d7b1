// The order header's save chain, last steps: credit and discount limits, delivery place and
// commercial section, SUFRAMA, locks of grouped and invoiced orders, export port, the tax
// registry of client and remittance client, commercial agreement, return note, sales sector,
// chain-store distribution, delivery date, inactive entities and the freight charge.
#include "orders/detalhe/pedido_chain_campos.h"
#include "orders/detalhe/pedido_chain_final_sql.h"
#include "orders/detalhe/pedido_chain_passos.h"
#include "core/shared_routines.h"

namespace korva::orders::detalhe {

namespace {

using db::Value;
using namespace campos;

// 26, 27. The client's credit limit (on insert with a value, on edit when value, client or
// category changed) and the per-order limit (always).
void limitesCredito(db::Query& row, const PedidoChainContext& ctx)
{
    // On insert the credit check runs only for an order with a value: a null or zero VALOR_TOTAL
    // skips it. On edit it runs when one of the three columns differs from its old value, so an
    // edit of 500.00 to 450.00 asks again, while a change of some other column asks nothing.
    bool ultrapassou = false;
    const bool consulta = inserindo(row) ? numero(val(row, "VALOR_TOTAL")) != 0
                                         : mudou(row, "VALOR_TOTAL") || mudou(row, "CODIGO_CLIENTE")
                                               || mudou(row, "SEQUENCIAL_CATEGORIA_PEDIDO");
    // The context names these arguments valorPendente and atualizaItem: here no pending value is
    // passed and no item is updated.
    if (consulta && ctx.ultrapassouLimiteCredito)
        ultrapassou = ctx.ultrapassouLimiteCredito(0, false);
    if (ultrapassou)
        recusaAdvertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"));
    // Reached only when the credit check did not refuse, since a refusal leaves by exception.
    // Unlike that check it has no condition on state or changed columns, so an edit that leaves
    // the value alone is measured again too.
    if (ctx.ultrapassouLimitePedido && ctx.ultrapassouLimitePedido(0))
        recusaAdvertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite por pedido do Cliente !"));
}

// 28. The discounts within the detail's maxima (0: no maximum).
void maximosDesconto(db::Query& row, const PedidoChainContext& ctx)
{
    // One row per discount: the column read, its maximum and the word put into the message.
    struct Maximo {
        const char* campo;
        double ate;
        const char* nome;
    };
    for (const Maximo& m : {Maximo{"DESCONTO_PROMOCIONAL", ctx.promocionalAte, "promocional"},
                            Maximo{"DESCONTO_ESPECIAL", ctx.especialAte, "especial"},
                            Maximo{"DESCONTO_DUPLICATA", ctx.financeiroAte, "financeiro"}}) {
        // The comparison is strict: with a maximum of 5 a discount of 5 passes and 5.01 refuses. A
        // null discount counts as 0.
        if (m.ate != 0 && numero(val(row, m.campo)) > m.ate) {
            const QString nome = QString::fromLatin1(m.nome);
            // A single arg() fills both %1 markers, because Qt replaces every occurrence of the
            // lowest numbered one.
            recusaErro(QStringLiteral("O desconto %1 informado é maior que o desconto %1 máximo permitido.").arg(nome));
        }
    }
}

// 29, 30. The delivery place chosen in the detail; a section of the client's sections, or none.
void localESecao(db::Query& row, const PedidoChainContext& ctx)
{
    // Overwritten on every run: without a chosen place, or without the callback, the column
    // becomes null whatever it held before.
    row.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).setValue(ctx.localEntrega ? ctx.localEntrega() : Value());
    const Value secao = val(row, "ID_SECAO_COMERCIAL");
    // With a null section the query still counts the client's sections, but daSecao comes back
    // false; hence the null test next to the count below.
    const sql::SecoesCliente s = sql::secoesCliente(val(row, "CODIGO_CLIENTE"), secao);
    // A client with 3 sections keeps section 12 if it is one of them and refuses it otherwise. A
    // client with no sections, or an order without one, falls through to the clear below.
    if (s.quantidade > 0 && !secao.isNull()) {
        if (!s.daSecao)
            recusaErro(QStringLiteral("Seção inválida para o cliente informado !"));
        return;
    }
    // Step 38 reads this column later. Clearing a section on an edit makes it differ from its old
    // value, which is enough for the agreement to be searched again.
    row.fieldByName(QStringLiteral("ID_SECAO_COMERCIAL")).clear();
}

// 31. A SUFRAMA registration still valid, for categories that check it.
void suframa(db::Query& row, const PedidoChainContext& ctx, const sql::ChavesCategoria& categoria)
{
    if (categoria.validaSuframa != 1)
        return;
    const std::optional<sql::Suframa> s = sql::suframaCliente(val(row, "CODIGO_CLIENTE"));
    // A client without a SUFRAMA number has no registration to expire, so the date is not looked
    // at.
    if (!s || s->numero.isEmpty())
        return;
    // A null date becomes an invalid QDate, which fails the next test: a number without a validity
    // date is refused like an expired one.
    const QDate validade = s->validade.isNull() ? QDate() : s->validade.toDateTime().date();
    // The last day is included: a validity of 30/06 passes on 30/06 and refuses from 01/07. Today
    // comes from core::RetornaDataServidor, not from the workstation's clock.
    if (validade.isValid() && core::RetornaDataServidor().date() <= validade)
        return;
    // Must come before the refusal, which leaves the function by exception.
    if (ctx.categoriaInvalida)
        ctx.categoriaInvalida();
    recusaErro(QStringLiteral("A data de validade SUFRAMA deste cliente venceu dia ")
               + (validade.isValid() ? validade.toString(QStringLiteral("dd/MM/yyyy")) : QString())
               + QStringLiteral("!\r\nAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide "
                                "clientes suframa."));
}

// 32, 33. Orders grouped by the grouping program, and invoiced orders whose invoice went out,
// keep their data.
void travas(db::Query& row, const PedidoChainContext& ctx)
{
    // Both locks look up stored data by the order's key, so an order being inserted is not tested.
    if (!editando(row))
        return;
    const Value plataforma = val(row, "PEDIDO_PLATAFORMA");
    // The order of the tests matters: the configuration callback comes last, so it is called only
    // for a flagged order whose detail has modifica_item off.
    if (!ctx.modificaItem && !plataforma.isNull() && plataforma.toInt() == 1 && ctx.utilizaPedidoPlataforma
        && ctx.utilizaPedidoPlataforma() == QLatin1String("1")) {
        const sql::Agrupamento a = sql::agrupamento(val(row, "SEQUENCIAL_PEDIDO"));
        if (a.temDistribuicao != 0 && a.temNota == 1)
            recusaErro(QStringLiteral("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
                                      "Pedidos!"));
    }
    // The invoice lock concerns a change of situation; an edit that leaves SITUACAO alone ends
    // here without the query.
    if (!mudou(row, "SITUACAO"))
        return;
    const std::optional<sql::NotaTransmitida> n = sql::notaTransmitida(val(row, "SEQUENCIAL_PEDIDO"));
    // situacaoPedido is read from the PEDIDO table, not from the row being edited, so "F" is the
    // situation stored before this post. An order without an electronic invoice gives an empty
    // optional and passes.
    if (n && n->situacaoPedido == QLatin1String("F") && n->situacaoNfe != QLatin1String("D"))
        recusaErro(QStringLiteral("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!"));
}

// 34. A port given on an indirect export exists.
void porto(db::Query& row, const PedidoChainContext& ctx, const sql::ChavesCategoria& categoria)
{
    const Value p = val(row, "SEQUENCIAL_PORTO");
    // A null port is accepted here; only a filled one is looked up. portoExiste stands last so
    // that the query runs only when the cheaper tests have not already settled the matter.
    if (!ctx.exportacaoComItens || categoria.vendaExportacaoIndireta <= 0 || p.isNull() || sql::portoExiste(p))
        return;
    // The export tab is brought forward before the refusal, which names a field to focus and ends
    // the step.
    if (ctx.mostraPaginaExportacao)
        ctx.mostraPaginaExportacao();
    recusaAviso(QStringLiteral("ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor "
                               "válido! Por favor verifique."),
                {QStringLiteral("DBEdit14")});
}

// Any code other than "H" and "B", including "N" and an empty string, gets the text for a failed
// consultation.
QString textoSituacaoSefaz(const QString& s)
{
    if (s == QLatin1String("H"))
        return QStringLiteral("HABILITADO");
    if (s == QLatin1String("B"))
        return QStringLiteral("NÃO HABILITADO - VENDA BLOQUEADA!");
    return QStringLiteral("Não foi possível consultar...");
}

// 35, 36. The registry situation of the client (for a new order, or a changed client or
// category) and the remittance client's check.
void registro(db::Query& row, const PedidoChainContext& ctx)
{
    const bool novo = inserindo(row);
    // The category is asked first whether it uses the consultation, a null one as 0; the registry
    // is consulted only after a yes. With any of these tests false, SITUACAO_SINTEGRA keeps its
    // value.
    if ((novo || (editando(row) && (mudou(row, "CODIGO_CLIENTE") || mudou(row, "SEQUENCIAL_CATEGORIA_PEDIDO"))))
        && ctx.ativaConsultaSEFAZ && ctx.ativaConsultaSEFAZ(numero(val(row, "SEQUENCIAL_CATEGORIA_PEDIDO")))
        && ctx.consultaSituacaoSefazCliente) {
        // The company is the one chosen on the list, not the row's CODIGO_EMPRESA.
        const QString s = ctx.consultaSituacaoSefazCliente(ctx.empresaLista, val(row, "CODIGO_CLIENTE"));
        row.fieldByName(QStringLiteral("SITUACAO_SINTEGRA")).setValue(Value(s));
        // the detail's registry box shows the row's description
        define(row, "DESCRICAO_SITUACAO_SINTEGRA", Value(textoSituacaoSefaz(s)));
        // Only "N" enables the box; "H" and "B" disable it. A blocked client is not refused at
        // this point, the step just records the answer.
        if (ctx.habilitaPedido)
            ctx.habilitaPedido(s == QLatin1String("N"));
    }
    // Independent of the block above: it watches the remittance client instead of the client and
    // does not ask ativaConsultaSEFAZ.
    if ((novo || (editando(row) && (mudou(row, "CODIGO_CLIENTE_REMESSA") || mudou(row, "SEQUENCIAL_CATEGORIA_PEDIDO"))))
        && ctx.consultaClienteNotaRemessa)
        ctx.consultaClienteNotaRemessa();
}

// 38. The discounts of the first commercial agreement that applies (none: cleared).
void acordoComercial(db::Query& row, const PedidoChainContext& ctx)
{
    // These six columns are the inputs of the agreement search. An edit that changes none of them
    // keeps the discounts already on the row; a new input of the search has to be added here as
    // well.
    if (!inserindo(row)
        && !(editando(row)
             && (mudou(row, "CODIGO_EMPRESA") || mudou(row, "CODIGO_CLIENTE") || mudou(row, "CODIGO_REPRESENTANTE")
                 || mudou(row, "ID_ESPECIE_COBRANCA") || mudou(row, "SEQUENCIAL_CONDICAO_PAGAMENTO")
                 || mudou(row, "ID_SECAO_COMERCIAL"))))
        return;
    // The list's query is used with the SQL it already carries; only the local one gets its text
    // here. Both must therefore know the same six parameters and the two discount columns.
    db::Query proprio;
    db::Query& q = ctx.qAcordoComercial ? *ctx.qAcordoComercial : proprio;
    if (!ctx.qAcordoComercial)
        q.setSql(sql::acordoComercial());
    // The list's query may still be open from an earlier post; closing it makes the open below run
    // with the new parameters.
    q.close();
    const Value secao = val(row, "ID_SECAO_COMERCIAL");
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(val(row, "CODIGO_EMPRESA"));
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(val(row, "CODIGO_CLIENTE"));
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(val(row, "CODIGO_REPRESENTANTE"));
    q.paramByName(QStringLiteral("SEQ_ESPECIE_COBRANCA")).setValue(val(row, "ID_ESPECIE_COBRANCA"));
    q.paramByName(QStringLiteral("SEQ_CONDICAO_PAGAMENTO")).setValue(val(row, "SEQUENCIAL_CONDICAO_PAGAMENTO"));
    // The SQL reads 0 as "any section". A null would make both of its section tests unknown and no
    // agreement would be found.
    q.paramByName(QStringLiteral("ID_SECAO_COMERCIAL")).setValue(secao.isNull() ? Value(0) : secao);
    q.open();
    // Only the first row counts, so the ORDER BY of the statement decides which agreement wins.
    // With no row both columns become null, removing discounts left by an earlier agreement.
    const bool achou = !q.isEmpty();
    for (const char* c : {"CONDICAO_DESCONTO_VALOR", "CONDICAO_DESCONTO_ACRESCER"})
        row.fieldByName(QString::fromLatin1(c)).setValue(achou ? q.fieldByName(QString::fromLatin1(c)).value() : Value());
}

// 40. The sales sector of the region.
void setorVenda(db::Query& row)
{
    const Value regiao = val(row, "SEQUENCIAL_REGIAO_VENDA");
    // Without a region the sector on the row is left as it is, not cleared.
    if (numero(regiao) == 0)
        return;
    define(row, "SEQUENCIAL_SETOR_VENDA",
           core::BuscaValor(QStringLiteral("KORVA_FIN.REGIAO_VENDA"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
                            QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QString(), regiao));
}

// 41. Switching the chain-store distribution off deletes the order's store rows at once.
void distribuicaoRede(db::Query& row)
{
    const db::Field& f = row.fieldByName(QStringLiteral("DISTRIBUICAO_REDE"));
    // A new order has no earlier value, so it counts as off. The delete needs a move from 1 to 0
    // or null: 1 to 0 deletes, 0 to 0 and 0 to 1 do not.
    const double anterior = inserindo(row) ? 0 : numero(f.oldValue());
    if (numero(f.value()) == 0 && anterior == 1)
        sql::excluiDistribuicaoRede(row.database(), val(row, "SEQUENCIAL_PEDIDO"));
}

// 43, 44. The entity of the client and of the agent is active.
void entidadeAtiva(db::Query& row, const char* campo, const QString& tabela, const QString& chave, const QString& texto)
{
    const Value codigo = val(row, campo);
    // An order without this client or agent has nothing to check and passes.
    if (numero(codigo) == 0)
        return;
    // tabela and chave tell where the code is found; activity belongs to the entity behind it, so
    // the code is first turned into its ID_ENTIDADE.
    const Value entidade = core::BuscaValor(tabela, QStringLiteral("ID_ENTIDADE"), chave, QString(), codigo);
    if (core::EntidadeAtiva(entidade.isNull() ? 0 : entidade.toString().toDouble()) == 0)
        recusaErro(texto);
}

} // namespace

// Refusals are exceptions, so a step may rely on the ones before it having passed. The order also
// carries data: step 30 settles the section that step 38 searches with. Columns written before a
// refusal stay on the row.
void passosFinais(db::Query& row, const PedidoChainContext& ctx)
{
    limitesCredito(row, ctx);                                        // 26, 27
    maximosDesconto(row, ctx);                                       // 28
    localESecao(row, ctx);                                           // 29, 30
    // Read once and shared by the SUFRAMA and port steps.
    const sql::ChavesCategoria categoria = sql::chavesCategoria(val(row, "SEQUENCIAL_CATEGORIA_PEDIDO"));
    suframa(row, ctx, categoria);                                    // 31
    travas(row, ctx);                                                // 32, 33
    porto(row, ctx, categoria);                                      // 34
    registro(row, ctx);                                              // 35, 36
    // A team is demanded only when typing is filtered by team and the order's ORIGEM is "R";
    // blanks count as missing.
    if (ctx.filtroDigitacao == QLatin1String("E") && texto(val(row, "ORIGEM")) == QLatin1String("R")   // 37
        && vazio(val(row, "CODIGO_EQUIPE_VENDA")))
        recusaAviso(QStringLiteral("Atenção! Informe a Equipe de Venda!"));
    acordoComercial(row, ctx);                                       // 38
    if (val(row, "NOTA_DEVOLUCAO").isNull() && ctx.notaDevolucaoVisivel)   // 39
        recusaErro(QStringLiteral("Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor "
                                  "verifique!"),
                   {QStringLiteral("DBNotaDevolucao")});
    setorVenda(row);                                                 // 40
    distribuicaoRede(row);                                           // 41
    // Only layouts 3 and 5 demand a delivery date. The box is ticked before the refusal so that
    // the date can be entered on return.
    if ((ctx.layoutExportacaoDados == 3 || ctx.layoutExportacaoDados == 5) && val(row, "DATA_ENTREGA").isNull()) {   // 42
        if (ctx.marcaDataEntrega)
            ctx.marcaDataEntrega();
        recusaInformacao(QStringLiteral("É necessário informar a data de entrega!"), {QStringLiteral("AdrockDBDateTimeEdit1")});
    }
    entidadeAtiva(row, "CODIGO_CLIENTE", QStringLiteral("KORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE"),   // 43
                  QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    entidadeAtiva(row, "CODIGO_REPRESENTANTE", QStringLiteral("KORVA_FIN.REPRESENTANTE"),                          // 44
                  QStringLiteral("CODIGO_REPRESENTANTE"),
                  QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    const double modalidade = numero(val(row, "CODIGO_MODALIDADE_FRETE"));                                         // 45
    // A null modality reads as 0 and may charge freight, as may 3. Modality 1 with
    // COBRAR_FRETE_VENDA = 1 refuses; with 0 it passes.
    if (modalidade != 0 && modalidade != 3 && numero(val(row, "COBRAR_FRETE_VENDA")) == 1)
        recusaErro(QStringLiteral("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! "));
}

} // namespace korva::orders::detalhe
