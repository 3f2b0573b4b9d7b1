/*
 * Checks an order header before it is saved and fills some of its columns on the way.
 * runPedidoChain calls the numbered steps in turn on one row; a refusal leaves as an exception, so
 * later steps don't run, but columns set by earlier steps keep their new values on the row. The
 * order matters: step 6 may fill the sales region that step 8 tests, and the reserved number is
 * checked in step 7 but recorded only after the last step. The context carries the modes and the
 * callbacks, several of which may be absent.
 */
#include "orders/detalhe/pedido_chain.h"
#include "orders/detalhe/pedido_chain_campos.h"
#include "orders/detalhe/pedido_chain_passos.h"
#include "orders/detalhe/pedido_chain_sql.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include <stdexcept>

namespace korva::orders::detalhe {

namespace {

using db::Value;
using namespace campos;

// A time of exactly 00:00:00 is taken as no time: midnight shows as the bare date, while half past
// two in the afternoon adds 14:30:00. An invalid date gives an empty string.
QString dataTexto(const QDateTime& d)
{
    if (!d.isValid())
        return {};
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// 1. The category is active (ValidaCategoriaPedido shows its own message).
void categoriaAtiva(db::Query& row, const PedidoChainContext& ctx)
{
    // An edit that keeps its category isn't checked again, so an order can still be saved after
    // its category became inactive.
    if (!inserindo(row) && !mudou(row, "SEQUENCIAL_CATEGORIA_PEDIDO"))
        return;
    const Value c = val(row, "SEQUENCIAL_CATEGORIA_PEDIDO");
    // A missing category is validated as 0 rather than skipped, which leaves the decision to the
    // validator.
    const double categoria = c.isNull() ? 0 : c.toDouble();
    const bool ok = ctx.validaCategoria ? ctx.validaCategoria(categoria) : core::ValidaCategoriaPedido(categoria);
    // The refusal carries no text, because the validator has already told the user; it is still
    // thrown so that the chain stops.
    if (!ok)
        throw PedidoRecusado({QString(), QString(), ui::MsgKind::Information, {ui::Ok}, {QStringLiteral("DBEdit3")}});
}

// 2. Freight type from the freight modality.
void tipoFrete(db::Query& row)
{
    // Modalities 1, 2 and 4 give "F" and the rest give "C", including a null, which is read as 0.
    // The previous TIPO_FRETE is overwritten on each run.
    const Value m = val(row, "CODIGO_MODALIDADE_FRETE");
    const qint64 modalidade = m.isNull() ? 0 : m.toInt64();
    row.fieldByName(QStringLiteral("TIPO_FRETE"))
        .setValue(Value(modalidade == 1 || modalidade == 2 || modalidade == 4 ? "F" : "C"));
}

// 3. Every item has an ICMS group row for a changed category and the order's destination.
void grupoIcms(db::Query& row, const PedidoChainContext& ctx)
{
    const Value categoria = val(row, "SEQUENCIAL_CATEGORIA_PEDIDO");
    // Inserts are skipped, and so is a category cleared to null. A change of destination alone
    // doesn't start this check.
    if (row.state() != db::DataSetState::Edit || categoria.isNull() || !mudou(row, "SEQUENCIAL_CATEGORIA_PEDIDO"))
        return;
    const Value destino = val(row, "CODIGO_REGIAO_UF");
    const sql::GrupoIcmsItens itens = sql::itensSemGrupoIcms(val(row, "SEQUENCIAL_PEDIDO"), categoria, destino);
    if (itens.semGrupo.empty())
        return;
    QStringList linhas;
    // Each product takes one line of the message: its code, a space and at most 20 characters of
    // its description.
    for (const sql::ItemSemGrupoIcms& i : itens.semGrupo)
        linhas << i.codigoProduto + QLatin1Char(' ') + i.descricao.left(20);
    throw PedidoRecusado({QStringLiteral("Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
                                         "categoria ")
                              + texto(categoria) + QStringLiteral(" e destino ") + texto(destino) + QStringLiteral("\r")
                              + QStringLiteral("Grupo ICMS: ") + itens.grupoUltimoItem + QStringLiteral("\r")
                              + QStringLiteral("Produtos: ") + QStringLiteral("\r") + linhas.join(QStringLiteral("\r")),
                          ctx.caption, ui::MsgKind::Warning, {ui::Ok}, {}});
}

// Goes from the postal code to its city and then to the city's IBGE code; the first gap refuses,
// so one problem is reported at a time. The postal code is appended to semCidade, which must
// therefore end with its label.
void verificaEndereco(const std::optional<sql::Endereco>& e, const QString& semCep, const QString& semCidade)
{
    // No address row at all is accepted; only an address that exists but is incomplete refuses.
    if (!e)
        return;
    if (vazio(e->cep))
        recusaAviso(semCep);
    if (e->idCidade.isNull())
        recusaAviso(semCidade + texto(e->cep));
    if (e->codigoMunicipioIbge.isNull())
        recusaAviso(QStringLiteral("Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: ")
                    + texto(e->idCidade) + QStringLiteral(" - ") + texto(e->descricaoCidade));
}

// 6. The sales region taken from the client when the order has none.
void regiaoDoCliente(db::Query& row)
{
    // Null and 0 both mean that no region was chosen; another value is kept, even if it differs
    // from the client's region.
    const Value r = val(row, "SEQUENCIAL_REGIAO_VENDA");
    if (!r.isNull() && r.toDouble() != 0)
        return;
    const Value codigoCliente = val(row, "CODIGO_CLIENTE");
    // Without a client the lookup is skipped, and the order ends in the same refusal as a client
    // that has no region.
    const Value regiao = codigoCliente.isNull()
                             ? Value()
                             : core::BuscaValor(QStringLiteral("KORVA_FIN.CLIENTE"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                                                QStringLiteral("CODIGO_CLIENTE"), QString(), codigoCliente);
    if (regiao.isNull())
        recusaInformacao(mensagemClienteSemRegiao());
    row.fieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).setValue(regiao);
}

// 7. A reserved invoice number needs its series; another order holding the number refuses.
// True when the reservation is to be recorded (once the registry was asked).
bool numeroReservado(db::Query& row, const PedidoChainContext& ctx)
{
    if (!ctx.numeroReservadoVisivel)
        return false;
    const Value numero = val(row, "NUMERO_RESERVADO_NOTA");
    // A null or 0 number reserves nothing and needs no series: 120 with an empty series refuses, 0
    // with an empty series passes.
    if (!numero.isNull() && numero.toDouble() > 0 && vazio(val(row, "SERIE_RESERVADO_NOTA")))
        recusaAviso(QStringLiteral("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por "
                                   "Favor Verifique!"));
    // No result is read from this callback, so it can stop the save only by throwing.
    if (ctx.verificaNumeroReservado)
        ctx.verificaNumeroReservado();
    // True depends on the field being shown, not on a number being typed, so the recording
    // callback also runs for an order whose number is empty.
    return true;
}

// 8. The region is one the user may type orders for (region mode).
void regiaoDoUsuario(db::Query& row, const PedidoChainContext& ctx)
{
    if (ctx.filtroDigitacao != QLatin1String("R"))
        return;
    // Step 6 has either filled the region or refused, so the value tested here is never null.
    if (!sql::regiaoPermitida(val(row, "SEQUENCIAL_REGIAO_VENDA"), ctx.visualizarPedidos == 0))
        recusaErro(QStringLiteral("Região de Venda não permitida para o usuário! "));
}

// 9. The sales team of the user and its representative (team mode); cleared otherwise.
void equipeVenda(db::Query& row, const PedidoChainContext& ctx)
{
    // Outside team mode a team already on the row is removed, so the order isn't saved with a team
    // that nobody checked.
    if (ctx.filtroDigitacao != QLatin1String("E")) {
        row.fieldByName(QStringLiteral("ID_EQUIPE_VENDA")).clear();
        return;
    }
    // Trimming makes a code of blanks count as missing.
    const QString codigo = texto(val(row, "CODIGO_EQUIPE_VENDA")).trimmed();
    if (codigo.isEmpty())
        recusaInformacao(QStringLiteral("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."));
    const std::optional<sql::EquipeVenda> equipe = sql::equipeDoUsuario(codigo);
    if (!equipe)
        recusaInformacao(QStringLiteral("O usuário \"") + core::RetornaUsuario()
                             + QStringLiteral("\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a "
                                              "equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!"),
                         {QStringLiteral("dbEquipeVenda")});
    // Both columns come from the team found by the typed code, replacing what the row held. They
    // are set before the representative is tested, so they stay on the row if that test refuses.
    row.fieldByName(QStringLiteral("ID_EQUIPE_VENDA")).setValue(equipe->id);
    row.fieldByName(QStringLiteral("DESCRICAO_EQUIPE_VENDA")).setValue(equipe->descricao);
    if (!sql::representanteNaEquipe(val(row, "CODIGO_ENTIDADE_REPRESENTANTE"), codigo))
        recusaAviso(QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !"),
                    {QStringLiteral("DBEdit1"), QStringLiteral("PageControl1")});
}

// 11. Another order of the client for the same delivery: the user decides.
void mesmoDia(db::Query& row, const PedidoChainContext& ctx)
{
    if (ctx.validarDuplicidadePedido != 1)
        return;
    const std::optional<sql::PedidoMesmoDia> outro = sql::pedidoMesmoDia(
        val(row, "SEQUENCIAL_PEDIDO"), ctx.empresaLista, val(row, "CODIGO_CLIENTE"), val(row, "DATA_ENTREGA"));
    if (!outro)
        return;
    // Tested only once another order was found, so a caller that gives no ask callback fails just
    // in that case. It is a logic_error because the mistake lies in the calling code, not in the
    // order.
    if (!ctx.ask)
        throw std::logic_error("order header chain: no way to ask the user was provided");
    const bool continua = ctx.ask({QStringLiteral("Esse cliente já possui pedido para a entrega no dia ") + dataTexto(outro->entrega)
                                       + QStringLiteral(". Este pedido foi digitado em ") + dataTexto(outro->digitacao)
                                       + QStringLiteral("! Deseja continuar?"),
                                   QStringLiteral("Confirmação"), ui::MsgKind::Confirmation, {ui::Yes, ui::No}, ui::NoButton});
    // Answering no ends the save through abortAction, with no refusal message built here.
    if (!continua)
        abortAction();
}

// 12 and 13. Blocked client; remittance client inactive at the tax registry (card orders skip both).
void bloqueios(db::Query& row)
{
    // The kind is trimmed first, so a padded "CT " skips both checks too.
    if (texto(val(row, "TIPO_ESPECIE_COBRANCA")).trimmed() == QLatin1String("CT"))
        return;
    const std::optional<sql::Bloqueio> cliente = sql::ultimoBloqueio(val(row, "CODIGO_CLIENTE"));
    if (cliente && cliente->tipo == QLatin1String("B"))
        recusaErro(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"));
    const std::optional<sql::Bloqueio> remessa = sql::ultimoBloqueio(val(row, "CODIGO_CLIENTE_REMESSA"));
    // The remittance client is held to a narrower rule than the order's client: type "B" refuses
    // only with reason 7, so "B" with reason 3 or with none passes. The null test comes before the
    // conversion so that a missing reason isn't read as a number.
    if (remessa && remessa->tipo == QLatin1String("B") && !remessa->tipoMotivo.isNull() && remessa->tipoMotivo.toInt() == 7)
        recusaErro(QStringLiteral("Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO - "
                                  "INATIVO NA SEFAZ\"!"));
}

} // namespace

QString mensagemClienteSemRegiao()
{
    return QStringLiteral(" Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
                          "informe uma região \r na tela de seleção de pedidos.");
}

void verificaEnderecosCliente(const db::Value& codigoCliente)
{
    // A null client passes here without a message.
    if (codigoCliente.isNull())
        return;
    // The entity's address is checked before the client's own, so when both are incomplete the
    // user is told about the entity first.
    verificaEndereco(sql::enderecoEntidadeCliente(codigoCliente),
                     QStringLiteral("Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"),
                     QStringLiteral("Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: "));
    verificaEndereco(sql::enderecoCliente(codigoCliente),
                     QStringLiteral("Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!"),
                     QStringLiteral("Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: "));
}

// False means that the chain was skipped and the row left untouched; true means that every step
// passed. A refusal returns neither, as it leaves by exception.
bool runPedidoChain(db::Query& row, const PedidoChainContext& ctx)
{
    if (ctx.vSelecao || !ctx.validarGravacaoPedido)
        return false;
    categoriaAtiva(row, ctx);                              // 1
    tipoFrete(row);                                        // 2
    grupoIcms(row, ctx);                                   // 3
    verificaEnderecosCliente(val(row, "CODIGO_CLIENTE"));  // 4, 5
    regiaoDoCliente(row);                                  // 6
    const bool reserva = numeroReservado(row, ctx);        // 7
    regiaoDoUsuario(row, ctx);                             // 8
    equipeVenda(row, ctx);                                 // 9
    if (ctx.anotaAgente) {                                 // 10
        const Value agente = val(row, "CODIGO_REPRESENTANTE");
        // A null agent is reported as 0.
        ctx.anotaAgente(agente.isNull() ? 0 : agente.toDouble());
    }
    mesmoDia(row, ctx);                                    // 11
    bloqueios(row);                                        // 12, 13
    // Applies in every typing mode and pairs the client with CODIGO_REPRESENTANTE, whereas step 9
    // tests CODIGO_ENTIDADE_REPRESENTANTE against the team, and only in team mode.
    if (!sql::clienteDoRepresentante(val(row, "CODIGO_CLIENTE"), val(row, "CODIGO_REPRESENTANTE")))   // 14
        recusaErro(QStringLiteral("Esse Cliente não é deste Representante!"));
    // These later steps see the row with its freight type, region and team already settled by the
    // steps above.
    passosTermos(row, ctx);                                // 15 to 25
    passosFinais(row, ctx);                                // 26 to 45
    // The reservation of step 7 is written last: no row of this save is held while the
    // registry of steps 35 and 36 answers over the network.
    if (reserva && ctx.gravaNumeroReservado)
        ctx.gravaNumeroReservado();
    return true;
}

} // namespace korva::orders::detalhe
