#include "manifests/romaneio_save_chain.h"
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
bool blank(const Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

[[noreturn]] void refuse(const QString& msg, const QString& caption, ui::MsgKind kind, const char* control = nullptr)
{
    throw RomaneioRefused({msg, caption, kind, {ui::Ok}, control ? QString::fromLatin1(control) : QString()});
}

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
    Q_ASSERT_X(ctx.ask, "runRomaneioSaveChain", "no question service wired into the save");
    if (!ctx.ask)
        throw std::logic_error("manifest save chain: no way to ask the user was provided");
    return ctx.ask(question);
}

// Freight modalities 2 (third parties) and 9 (no transport) switch most checks off.
bool modalidadeConfere(db::Query& row)
{
    const Value m = val(row, "CODIGO_MODALIDADE_FRETE");
    if (m.isNull())
        return true;
    const qint64 v = m.toInt64();
    return v != 2 && v != 9;
}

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
    const bool runs = inserting || (blank(lacre.oldValue()) && !blank(lacre.value()));
    if (!runs)
        return;
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ COUNT(*) QTDE",
              "  FROM KORVA_VEN.PEDIDO P",
              " WHERE P.EXPEDIDO = 0",
              "   AND P.SEQUENCIAL_ROMANEIO IN (SELECT C.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO C",
              "                                 WHERE (C.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              "                                        AND C.SEQUENCIAL_ROMANEIO_MESTRE IS NULL)",
              "                                    OR C.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO)"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(val(row, "SEQUENCIAL_ROMANEIO").toInt64());
    q.open();
    if (q.field(0).asInteger() > 0) {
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
    if (ctx.pedidoCteVisible && pedidoCte.isNull() && !transportadora.isNull()
        && TransportadoraTerceira(transportadora.toInt64()))
        refuseInfo(QStringLiteral("Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de "
                                  "Transporte.\r\nÉ necessário informar o Pedido CT-e. "),
                   "edtPedidoCTe");
    if (pedidoCte.isNull())
        return;

    db::Query q;
    // An order issued by an entity that is no carrier is not found; where one entity has
    // several carriers the manifest's own comes first.
    q.setSql({"SELECT /*PRG # 4232*/ C.STATUS, T.SEQUENCIAL_TRANSPORTADORA,",
              "       KORVA_FIS.PKG_CTE_PEDIDO_SALDO_PEDIDO_CTE(C.ID_CTE_PEDIDO) SALDO",
              "  FROM KORVA_FIS.CTE_PEDIDO C",
              "  JOIN KORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = C.ID_EMITENTE",
              " WHERE C.ID_CTE_PEDIDO = :ID_CTE_PEDIDO",
              " ORDER BY CASE WHEN T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA THEN 0 ELSE 1 END",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("ID_CTE_PEDIDO")).setAsLargeInt(pedidoCte.toInt64());
    q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"))
        .setValue(transportadora.isNull() ? Value() : Value(transportadora.toInt64()));
    q.open();
    if (q.isEmpty())
        refuseInfo(QStringLiteral("Atenção! Pedido CT-e não cadastrado."), "edtPedidoCTe");
    if (transportadora.isNull()
        || q.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).asLargeInt() != transportadora.toInt64())
        refuseConfirm(QStringLiteral("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."),
                      "edtPedidoCTe");
    const QString status = q.fieldByName(QStringLiteral("STATUS")).asString();
    if (status == QLatin1String("F"))
        refuseConfirm(QStringLiteral("Atenção! O Pedido CT-e informado já está Fechado."), "edtPedidoCTe");
    if (status == QLatin1String("C"))
        refuseConfirm(QStringLiteral("Atenção! O Pedido CT-e informado foi Cancelado."), "edtPedidoCTe");
    if (q.fieldByName(QStringLiteral("SALDO")).asFloat() <= 0)
        refuseInfo(QStringLiteral("Atenção! O Saldo do Pedido CT-e deve ser maior que zero."), "edtPedidoCTe");
}

// Does any order point to this manifest now? Orders linked while the detail form is
// open are not in the cached row's order count.
bool possuiPedidos(qint64 sequencialRomaneio)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PEDIDO P",
              " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    return !q.isEmpty();
}

// 7. Customers of the load checked at the state registry when it is released.
void checkRegistro(db::Query& row, const RomaneioSaveContext& ctx)
{
    if (!ctx.liberacao.released())
        return;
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
    const bool inTransaction = d.inTransaction();
    if (inTransaction)
        d.commit();
    check->consultar(val(row, "SEQUENCIAL_ROMANEIO").toInt64());
    if (inTransaction)
        d.startTransaction();
    if (check->bloqueado())
        refuseError(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não é possível ") + ctx.releaseCaption
                        + QStringLiteral(". O Romaneio possui Cliente(s) Bloqueado(s). \r") + check->sMsg());
    if (check->qtdeNaoConsultado() > 0) {
        if (!ask(ctx, {QStringLiteral("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o "
                                      "Romaneio para Expedição?"),
                       QStringLiteral("Confirmação"), ui::MsgKind::Confirmation, {ui::Yes, ui::No}}))
            abortAction();
        if (!check->validarPedidosSemConsulta())
            abortAction();
    }
}

// 9 to 12. Carrier and crew must be active entities.
void checkEntidade(db::Query& row, const char* codigo, const char* nome,
                   const QString& tabela, const QString& chave, const QString& msg)
{
    const Value v = val(row, codigo);
    if (v.isNull() || v.toInt64() <= 0 || text(row, nome).isEmpty())
        return;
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
    db::Query q;
    q.setSql({"SELECT /*PRG# 8242*/ E.CODIGO_EQUIPAMENTO,",
              "       SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) DESCRICAO,",
              "       E.NUMERO_PLACA, E.ATIVO_INATIVO",
              "  FROM KORVA_FRO.EQUIPAMENTO E",
              " WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO"});
    q.paramByName(QStringLiteral("CODIGO_EQUIPAMENTO")).setAsLargeInt(v.toInt64());
    q.open();
    if (q.isEmpty())
        refuseWarning(QStringLiteral("Atenção! Veículo não localizado. Verifique!"));
    if (q.fieldByName(QStringLiteral("ATIVO_INATIVO")).asString() != QLatin1String("A"))
        refuseWarning(QStringLiteral("Atenção! Veículo encontra-se Inativo no sistema. Verifique!"));
}

// 14. The weighing must exist and not be cancelled.
void checkPesagemExiste(db::Query& row)
{
    const Value p = val(row, "ID_PESAGEM");
    if (p.isNull())
        return;
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ 1 FROM KORVA_PEC.PESAGEM P",
              " WHERE P.ID_PESAGEM = :ID_PESAGEM AND COALESCE(P.CANCELADO, 0) = 0"});
    q.paramByName(QStringLiteral("ID_PESAGEM")).setAsLargeInt(p.toInt64());
    q.open();
    if (q.isEmpty())
        refuseWarning(QStringLiteral("Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!"));
}

// 18. An export load takes container and seals from the container of one of its orders.
void applyContainer(db::Query& row)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ C.NUMERO_CONTAINER, C.LACRE, C.LACRE_SIF",
              "  FROM KORVA_VEN.CONTAINER C",
              " WHERE C.SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P",
              "                                WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)",
              "   AND EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETRO_EXPORTACAO PE WHERE PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA)",
              " ORDER BY C.ID_CONTAINER",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(val(row, "SEQUENCIAL_ROMANEIO").toInt64());
    q.open();
    auto set = [&row](const char* name, const Value& v) {
        db::Field& f = row.fieldByName(QString::fromLatin1(name));
        if (f.value() != v)
            f.setValue(v);
    };
    if (!q.isEmpty()) {
        set("NUMERO_CONTAINER", q.fieldByName(QStringLiteral("NUMERO_CONTAINER")).value());
        set("NUMERO_LACRE_AGENCIA", q.fieldByName(QStringLiteral("LACRE")).value());
        set("NUMERO_LACRE", q.fieldByName(QStringLiteral("LACRE_SIF")).value());
    } else {
        set("NUMERO_CONTAINER", Value());
        set("NUMERO_LACRE_AGENCIA", Value());
    }
}

} // namespace

bool TransportadoraTerceira(qint64 sequencialTransportadora)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ KORVA.SO_NUMERO(T.CGC) CGC,",
              "       (SELECT COUNT(*) FROM KORVA_FIS.EMPRESA E",
              "         WHERE KORVA.SO_NUMERO(E.CGC) = KORVA.SO_NUMERO(T.CGC)) EMPRESAS",
              "  FROM KORVA_VEN.TRANSPORTADORA T",
              " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"});
    q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setAsLargeInt(sequencialTransportadora);
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("EMPRESAS")).asInteger() == 0;
}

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
    checkRegistro(row, ctx);                                                  // 7

    // 8. The weighing may be used for this manifest.
    auto& pesagem = row.fieldByName(QStringLiteral("ID_PESAGEM"));
    const bool pesagemMudou = inserting ? (confere && !pesagem.isNull()) : (pesagem.value() != pesagem.oldValue());
    if (pesagemMudou) {
        const QString problemas = core::ValidaPesagemRomaneio(pesagem.isNull() ? 0.0 : double(pesagem.value().toInt64()),
                                                              double(val(row, "SEQUENCIAL_ROMANEIO").toInt64()));
        if (!problemas.isEmpty())
            refuseWarning(problemas);
    }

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
    checkVeiculo(row);                                                        // 13
    checkPesagemExiste(row);                                                  // 14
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
    for (const char* col : {"HORARIO_SAIDA", "HORARIO_SAIDA_REMESSA"}) {
        auto& f = row.fieldByName(QString::fromLatin1(col));
        if (f.isNull())
            continue;
        if (f.asString().trimmed() == QLatin1String("0") || f.value().toDateTime() == zeroTime)
            f.clear();
    }

    if (!inserting) {
        applyContainer(row);                                                  // 18
        auto& data = row.fieldByName(QStringLiteral("DATA"));                 // 19
        const QDateTime antes = data.oldValue().toDateTime();
        const QDateTime depois = data.value().toDateTime();
        if (antes != depois) {
            if (!ask(ctx, {QStringLiteral("A Data do Romaneio Foi Alterada de: ") + dateText(antes)
                               + QStringLiteral(" para ") + dateText(depois) + QStringLiteral(" deseja Continuar?"),
                           QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Yes, ui::No}}))
                abortAction();
        }
    }

    // 20. Transport operation type, only with the multi freight-bill integration.
    auto& tipoOperacao = row.fieldByName(QStringLiteral("ID_TIPO_OPERACAO_TRANSP"));
    if (!ctx.integracaoMultiCte) {
        if (!tipoOperacao.isNull())
            tipoOperacao.clear();
    } else if (tipoOperacao.isNull() || tipoOperacao.value().toInt64() == 0) {
        refuseInfo(QStringLiteral("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique."));
    }
}

} // namespace korva::manifests
