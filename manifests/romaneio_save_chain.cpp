/*
 * Checks a manifest row before it is posted, in a fixed order where the first broken rule stops
 * the rest. The refuse helpers throw RomaneioRefused with the message and the control to focus,
 * while a No to a question goes through abortAction. The facts come from the row's old and new
 * values, the save queries, the core routines and the context. Some steps also write to the row:
 * seal, container, departure times and operation type. The registry check in the middle commits
 * the caller's open transaction and starts another.
 */
#include "manifests/romaneio_save_chain.h"
#include "manifests/romaneio_save_sql.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include <stdexcept>

namespace korva::manifests {

namespace {

using db::Value;

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

Value val(db::Query& row, const char* name) { return row.fieldByName(QString::fromLatin1(name)).value(); }
QString text(db::Query& row, const char* name) { return val(row, name).toString().trimmed(); }
// Null, empty and spaces-only all count as not filled in, so typing spaces into an empty seal does
// not start the seal check on an edit.
bool blank(const Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

[[noreturn]] void refuse(const QString& msg, const QString& caption, ui::MsgKind kind, const char* control = nullptr)
{
    throw RomaneioRefused({msg, caption, kind, {ui::Ok}, control ? QString::fromLatin1(control) : QString()});
}

// This wrapper and the three below differ only in the caption and icon they pair; a refusal with
// another caption calls refuse directly.
[[noreturn]] void refuseInfo(const QString& msg, const char* control = nullptr)
{
    refuse(msg, QStringLiteral("Informação"), ui::MsgKind::Information, control);
}
[[noreturn]] void refuseWarning(const QString& msg, const char* control = nullptr)
{
    refuse(msg, QStringLiteral("Atenção"), ui::MsgKind::Warning, control);
}
[[noreturn]] void refuseError(const QString& msg, const char* control = nullptr)
{
    refuse(msg, QStringLiteral("Erro"), ui::MsgKind::Error, control);
}
[[noreturn]] void refuseConfirm(const QString& msg, const char* control = nullptr)
{
    refuse(msg, QStringLiteral("Confirmação"), ui::MsgKind::Confirmation, control);
}

bool ask(const RomaneioSaveContext& ctx, const ui::Message& question)
{
    // A missing callable is a wiring error, not an answer: with assertions on it stops here,
    // otherwise the throw below keeps the save from going on as if the user had said Yes.
    Q_ASSERT_X(ctx.ask, "runRomaneioSaveChain", "no question service wired into the save");
    if (!ctx.ask)
        throw std::logic_error("manifest save chain: no way to ask the user was provided");
    return ctx.ask(question);
}

// Freight modalities 2 (third parties) and 9 (no transport) switch most checks off.
bool modalidadeConfere(db::Query& row)
{
    const Value m = val(row, "CODIGO_MODALIDADE_FRETE");
    // A modality not filled in keeps the checks on: null and 1 give true, 2 and 9 give false.
    if (m.isNull())
        return true;
    const qint64 v = m.toInt64();
    return v != 2 && v != 9;
}

// A value at midnight prints as a date alone, one at 14:30 ends in 14:30:00, and an invalid one
// gives an empty text.
QString dateText(const QDateTime& d)
{
    if (!d.isValid())
        return {};
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// 1. A seal number only once every order of the load is closed in dispatch.
void checkLacre(db::Query& row, bool inserting)
{
    auto& lacre = row.fieldByName(QStringLiteral("NUMERO_LACRE"));
    // An insert always runs the check; an edit only when the seal goes from blank to filled, so
    // changing 123 to 456 skips the count.
    const bool runs = inserting || (blank(lacre.oldValue()) && !blank(lacre.value()));
    if (!runs)
        return;
    if (pedidosAbertosNaExpedicao(val(row, "SEQUENCIAL_ROMANEIO").toInt64()) > 0) {
        // Must come before refuse, which throws and never returns here.
        lacre.clear();   // stays cleared in the cached row
        refuse(QStringLiteral("Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não "
                              "foram encerrados na Expedição. Por favor, verifique!"),
               kAdvertencia, ui::MsgKind::Warning, "DBEdit9");
    }
}

// 2 and 3. The freight-bill order of a carrier that issues freight bills.
void checkPedidoCte(db::Query& row, const RomaneioSaveContext& ctx)
{
    const Value transportadora = val(row, "SEQUENCIAL_TRANSPORTADORA");
    const Value pedidoCte = val(row, "ID_CTE_PEDIDO");
    // The order is demanded only while its edit is shown, since the refusal sends the focus there.
    // The carrier's null test comes before the query, which needs a number.
    if (ctx.pedidoCteVisible && pedidoCte.isNull() && !transportadora.isNull()
        && TransportadoraTerceira(transportadora.toInt64()))
        refuseInfo(QStringLiteral("Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de "
                                  "Transporte.\r\nÉ necessário informar o Pedido CT-e. "),
                   "edtPedidoCTe");
    if (pedidoCte.isNull())
        return;

    // A null carrier is passed on as null: the order can still be found, and the comparison below
    // then refuses it for lacking a matching carrier.
    const PedidoCte p =
        lePedidoCte(pedidoCte.toInt64(), transportadora.isNull() ? Value() : Value(transportadora.toInt64()));
    if (!p.found)
        refuseInfo(QStringLiteral("Atenção! Pedido CT-e não cadastrado."), "edtPedidoCTe");
    // The lookup prefers the manifest's own carrier when several belong to the issuer, so a
    // difference here means that none of them is that carrier.
    if (transportadora.isNull() || p.transportadora != transportadora.toInt64())
        refuseConfirm(QStringLiteral("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."),
                      "edtPedidoCTe");
    if (p.status == QLatin1String("F"))
        refuseConfirm(QStringLiteral("Atenção! O Pedido CT-e informado já está Fechado."), "edtPedidoCTe");
    if (p.status == QLatin1String("C"))
        refuseConfirm(QStringLiteral("Atenção! O Pedido CT-e informado foi Cancelado."), "edtPedidoCTe");
    // A balance of exactly 0 is refused as well.
    if (p.saldo <= 0)
        refuseInfo(QStringLiteral("Atenção! O Saldo do Pedido CT-e deve ser maior que zero."), "edtPedidoCTe");
}

// 7. Customers of the load checked at the state registry when it is released.
void checkRegistro(db::Query& row, const RomaneioSaveContext& ctx)
{
    if (!ctx.liberacao.released())
        return;
    // Without orders there are no customers to look up, so neither the dialog nor the commit below
    // happens.
    if (!possuiPedidos(val(row, "SEQUENCIAL_ROMANEIO").toInt64()))
        return;
    Q_ASSERT_X(ctx.registryCheck, "runRomaneioSaveChain", "no registry check wired into the save");
    if (!ctx.registryCheck)
        throw std::logic_error("manifest save chain: no customer registry check was provided");
    std::unique_ptr<RomaneioRegistryCheck> check = ctx.registryCheck();   // released on every path
    // The registry answers over the network: the check runs outside the save's transaction,
    // so that no lock is held while it waits, and what it records (order outcomes,
    // occurrences, blocked customers) stays whatever becomes of this save. Nothing of the
    // manifest is written yet; the save goes on in a new transaction afterwards.
    db::Database& d = row.database();
    // Remembered so that a transaction is started again only when the caller had one open; the
    // caller then still finds one to finish.
    const bool inTransaction = d.inTransaction();
    if (inTransaction)
        d.commit();
    check->consultar(val(row, "SEQUENCIAL_ROMANEIO").toInt64());
    if (inTransaction)
        d.startTransaction();
    // Blocked customers end the save outright and are tested before the unchecked orders, which
    // the user may still accept.
    if (check->bloqueado())
        refuseError(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não é possível ") + ctx.releaseCaption
                        + QStringLiteral(". O Romaneio possui Cliente(s) Bloqueado(s). \r") + check->sMsg());
    // Two consents are needed here: Yes to the question, then a successful
    // validarPedidosSemConsulta. With 0 unchecked orders neither is asked for.
    if (check->qtdeNaoConsultado() > 0) {
        if (!ask(ctx, {QStringLiteral("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o "
                                      "Romaneio para Expedição?"),
                       QStringLiteral("Confirmação"), ui::MsgKind::Confirmation, {ui::Yes, ui::No}}))
            abortAction();
        // The confirming login was given up: the user is told that nothing was saved.
        if (!check->validarPedidosSemConsulta())
            refuseWarning(QStringLiteral("O Romaneio não foi gravado: a liberação dos pedidos não consultados na Sefaz "
                                         "foi cancelada."));
    }
}

// 9 to 12. Carrier and crew must be active entities.
void checkEntidade(db::Query& row, const char* codigo, const char* nome,
                   const QString& tabela, const QString& chave, const QString& msg)
{
    // Code 0 and negative codes count as not filled in, and a code whose name column is empty is
    // skipped too.
    const Value v = val(row, codigo);
    if (v.isNull() || v.toInt64() <= 0 || text(row, nome).isEmpty())
        return;
    // EntidadeAtiva works on entities, so the row's code is first turned into its ID_ENTIDADE
    // through the given table and key column.
    const Value entidade = core::BuscaValor(tabela, QStringLiteral("ID_ENTIDADE"), chave, QString(), Value(v.toInt64()));
    // A missing entity counts as inactive.
    if (entidade.isNull() || core::EntidadeAtiva(entidade.toDouble()) != 1)
        refuseError(msg);
}

// 13. The vehicle must be registered and active.
void checkVeiculo(db::Query& row)
{
    const Value v = val(row, "CODIGO_VEICULO");
    if (v.isNull())
        return;
    const VeiculoSituacao veiculo = leVeiculo(v.toInt64());
    if (!veiculo.found)
        refuseWarning(QStringLiteral("Atenção! Veículo não localizado. Verifique!"));
    // Any status other than "A" refuses, an empty one included.
    if (veiculo.ativoInativo != QLatin1String("A"))
        refuseWarning(QStringLiteral("Atenção! Veículo encontra-se Inativo no sistema. Verifique!"));
}

// 14. The weighing must exist and not be cancelled.
void checkPesagemExiste(db::Query& row)
{
    const Value p = val(row, "ID_PESAGEM");
    if (p.isNull())
        return;
    if (!pesagemValida(p.toInt64()))
        refuseWarning(QStringLiteral("Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!"));
}

// 18. An export load takes container and seals from the container of one of its orders.
void applyContainer(db::Query& row)
{
    // Run on edits only, and after the seal check, so the seal written here does not pass through
    // checkLacre in the same save.
    const ContainerCarga c = containerDaCarga(val(row, "SEQUENCIAL_ROMANEIO").toInt64());
    // Assigns only a value that differs, so applying the same container again leaves the fields
    // untouched.
    auto set = [&row](const char* name, const Value& v) {
        db::Field& f = row.fieldByName(QString::fromLatin1(name));
        if (f.value() != v)
            f.setValue(v);
    };
    // Without a container its number and the agency seal are emptied, while NUMERO_LACRE keeps
    // what the row holds.
    if (c.found) {
        set("NUMERO_CONTAINER", c.numero);
        set("NUMERO_LACRE_AGENCIA", c.lacre);
        set("NUMERO_LACRE", c.lacreSif);
    } else {
        set("NUMERO_CONTAINER", Value());
        set("NUMERO_LACRE_AGENCIA", Value());
    }
}

} // namespace

// Returns normally only when every step has passed. Steps that depend on confere are skipped for
// modalities 2 and 9; the others run for every manifest.
void runRomaneioSaveChain(db::Query& row, const RomaneioSaveContext& ctx)
{
    const bool inserting = row.state() == db::DataSetState::Insert;
    const bool confere = modalidadeConfere(row);

    checkLacre(row, inserting);                                                // 1
    if (confere)
        checkPedidoCte(row, ctx);                                             // 2, 3
    if (confere && text(row, "LOCAL_EXPEDICAO") == QLatin1String("A") && val(row, "ID_ARMAZEM_EXPORTACAO").isNull())
        refuseError(QStringLiteral("Atenção: Para Local de Expedição Armazem, é necessário informar o Armazem! Por "
                                   "favor, verifique!"));   // 4
    if (confere && val(row, "POSSUI_ROMANEIO_TRANSBORDO").toInt64() == 1 && val(row, "ID_SETOR_ENTREGA").isNull())
        refuseError(QStringLiteral("Atenção: Para Romaneio que possui Transbordo de Carga é necessário informar o Setor "
                                   "de Entrega! Por favor, verifique!"));   // 5
    if (confere && !text(row, "PLACA_VEICULO").isEmpty() && text(row, "UF_PLACA").isEmpty())
        refuseError(QStringLiteral("Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por "
                                   "favor, verifique!"));   // 6
    // Placed after steps 1 to 6, so a row they refuse neither opens the dialog nor commits the
    // transaction.
    checkRegistro(row, ctx);                                                  // 7

    // 8. The weighing may be used for this manifest.
    auto& pesagem = row.fieldByName(QStringLiteral("ID_PESAGEM"));
    // A new row is checked when it has a weighing and the modality calls for it. An edited row is
    // checked whenever the weighing differs from the old value, whatever the modality, so emptying
    // it counts as a change.
    const bool pesagemMudou = inserting ? (confere && !pesagem.isNull()) : (pesagem.value() != pesagem.oldValue());
    if (pesagemMudou) {
        // An emptied weighing goes in as 0.0; an empty text coming back means no objection, and
        // any other text is shown to the user as it stands.
        const QString problemas = core::ValidaPesagemRomaneio(pesagem.isNull() ? 0.0 : double(pesagem.value().toInt64()),
                                                              double(val(row, "SEQUENCIAL_ROMANEIO").toInt64()));
        if (!problemas.isEmpty())
            refuseWarning(problemas);
    }

    // The driver and both deliverers are looked up in KORVA_RH.FUNCIONARIO and the carrier in its
    // own table. Each call stops the save by itself, so with two inactive people only the first is
    // reported.
    if (confere) {                                                            // 9 to 12
        checkEntidade(row, "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA",
                      QStringLiteral("KORVA_VEN.TRANSPORTADORA"), QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                      QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro "
                                     "de Entidades! "));
        checkEntidade(row, "CODIGO_MOTORISTA", "MOTORISTA_NOME", QStringLiteral("KORVA_RH.FUNCIONARIO"),
                      QStringLiteral("CODIGO_FUNCIONARIO"),
                      QStringLiteral("Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de "
                                     "Entidades! "));
        checkEntidade(row, "CODIGO_ENTREGADOR", "ENTREGADOR_NOME", QStringLiteral("KORVA_RH.FUNCIONARIO"),
                      QStringLiteral("CODIGO_FUNCIONARIO"),
                      QStringLiteral("Atenção! Esse Entregador 1 encontra-se inativado no Sistema. Verificar o Cadastro "
                                     "de Entidades! "));
        checkEntidade(row, "CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", QStringLiteral("KORVA_RH.FUNCIONARIO"),
                      QStringLiteral("CODIGO_FUNCIONARIO"),
                      QStringLiteral("Atenção! Esse Entregador 2 encontra-se inativado no Sistema. Verificar o Cadastro "
                                     "de Entidades! "));
    }
    // Vehicle and weighing are checked for every modality, 2 and 9 included; a null column passes
    // both.
    checkVeiculo(row);                                                        // 13
    checkPesagemExiste(row);                                                  // 14
    // The edit's text is tested beside the column, so a code wiped from the screen refuses the
    // save even while the row still holds a carrier.
    if (confere && (val(row, "SEQUENCIAL_TRANSPORTADORA").isNull() || ctx.transportadoraEditText.trimmed().isEmpty()))
        refuseWarning(QStringLiteral("Atenção! Transportadora não informada, verifique!"));   // 15
    if (val(row, "DATA").isNull())
        refuseWarning(QStringLiteral("Atenção! Data não informada, verifique!"));              // 16

    // A manifest cannot be its own master.
    if (!val(row, "SEQUENCIAL_ROMANEIO_MESTRE").isNull()
        && val(row, "SEQUENCIAL_ROMANEIO_MESTRE").toInt64() == val(row, "SEQUENCIAL_ROMANEIO").toInt64())
        refuseWarning(QStringLiteral("Atenção! O Romaneio não pode ser Mestre dele mesmo. Verifique!"), "DBEdit8");

    // 17. A time that reads "0" is stored empty: the times are kept as times of day on the
    // zero date, so the time 0 is midnight of 30/12/1899.
    static const QDateTime zeroTime(QDate(1899, 12, 30), QTime(0, 0));
    // Both the text "0" and the zero-date midnight are caught; 08:30 on the zero date stays, and a
    // null is left alone.
    for (const char* col : {"HORARIO_SAIDA", "HORARIO_SAIDA_REMESSA"}) {
        auto& f = row.fieldByName(QString::fromLatin1(col));
        if (f.isNull())
            continue;
        if (f.asString().trimmed() == QLatin1String("0") || f.value().toDateTime() == zeroTime)
            f.clear();
    }

    // A new row has no earlier date to compare with, so the date question belongs to edits.
    if (!inserting) {
        applyContainer(row);                                                  // 18
        auto& data = row.fieldByName(QStringLiteral("DATA"));                 // 19
        // The new date is known to be filled, since step 16 has refused a null. An old date that
        // was null is invalid and shows as an empty text in the question.
        const QDateTime antes = data.oldValue().toDateTime();
        const QDateTime depois = data.value().toDateTime();
        // The time of day takes part in the comparison: moving from 08:00 to 09:00 on the same day
        // asks as well.
        if (antes != depois) {
            if (!ask(ctx, {QStringLiteral("A Data do Romaneio Foi Alterada de: ") + dateText(antes)
                               + QStringLiteral(" para ") + dateText(depois) + QStringLiteral(" deseja Continuar?"),
                           QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Yes, ui::No}}))
                abortAction();
        }
    }

    // 20. Transport operation type, only with the multi freight-bill integration.
    auto& tipoOperacao = row.fieldByName(QStringLiteral("ID_TIPO_OPERACAO_TRANSP"));
    // Without the integration a leftover type is emptied rather than refused; with it, null and 0
    // both count as not given.
    if (!ctx.integracaoMultiCte) {
        if (!tipoOperacao.isNull())
            tipoOperacao.clear();
    } else if (tipoOperacao.isNull() || tipoOperacao.value().toInt64() == 0) {
        refuseInfo(QStringLiteral("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique."));
    }
}

} // namespace korva::manifests
