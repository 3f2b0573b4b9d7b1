/*
 * Judges values that were already read for the manifest header, without touching the database. An
 * empty optional means the field is accepted; otherwise the refusal carries message, caption, icon
 * and the control to focus. Where a function has several checks, they run in order and the first
 * that fails decides the message.
 */
#include "manifests/romaneio_cabecalho_rules.h"

namespace korva::manifests {

namespace {

RomaneioRefusal recusa(const QString& texto, ui::MsgKind icon, const QString& foco,
                       const QString& caption = QStringLiteral("Atenção"))
{
    RomaneioRefusal r;
    r.text = texto;
    r.caption = caption;
    r.icon = icon;
    r.focus = foco;
    return r;
}

} // namespace

std::optional<RomaneioRefusal> recusaVeiculo(const VeiculoLido& v)
{
    if (!v.found)
        return recusa(QStringLiteral("Atenção! Veículo não localizado. Verifique!"), ui::MsgKind::Warning,
                      QStringLiteral("DBEdit4"));
    // Anything but exactly "A" counts as inactive, an empty status included.
    if (v.ativo != QLatin1String("A"))
        return recusa(QStringLiteral("Atenção! Veículo encontra-se Inativo no sistema. Verifique!"), ui::MsgKind::Warning,
                      QStringLiteral("DBEdit4"));
    return std::nullopt;
}

TripulacaoPadrao tripulacaoPadrao(const TripulacaoLida& t, bool motoristaVazio, bool entregadorVazio)
{
    TripulacaoPadrao out;
    // One filled field is enough to leave both alone, so a crew member already entered is not
    // overwritten.
    if (!motoristaVazio || !entregadorVazio)
        return out;
    // Set before the row test, because a vehicle without a crew row still changes the columns.
    // With driver 12 an employee and deliverer 0, the result is driver 12 and an empty deliverer.
    out.aplica = true;
    if (!t.linha)
        return out;   // no crew row: both cleared
    // Each code that names an employee (other than 0) is taken; the other is cleared.
    if (t.motorista != 0 && t.motoristaFuncionario)
        out.motorista = t.motorista;
    if (t.entregador != 0 && t.entregadorFuncionario)
        out.entregador = t.entregador;
    return out;
}

std::optional<RomaneioRefusal> recusaFuncionario(const FuncionarioLido& f, bool entidadeAtiva, bool motorista,
                                                 const QString& foco)
{
    // An unknown code or an employee without a name passes here; this check is about inactivity
    // alone. The motorista flag just picks the wording.
    if (!f.found || f.nome.isEmpty() || entidadeAtiva)
        return std::nullopt;
    return recusa(motorista ? QStringLiteral("Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o "
                                             "Cadastro de Entidades! ")
                            : QStringLiteral("Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o "
                                             "Cadastro de Entidades! "),
                  ui::MsgKind::Error, foco, QStringLiteral("Erro"));
}

std::optional<RomaneioRefusal> recusaMestre(qint64 mestre, qint64 proprio, const MestreLido& m)
{
    // Tested first because leMestre does not exclude the manifest's own number and could report it
    // as a valid candidate.
    if (mestre == proprio)
        return recusa(QStringLiteral("Atenção! O Romaneio não pode ser Mestre dele mesmo. Verifique!"),
                      ui::MsgKind::Warning, QStringLiteral("DBEdit8"));
    if (!m.found)
        return recusa(QStringLiteral("Atenção! Romaneio mestre incompatível."), ui::MsgKind::Information,
                      QStringLiteral("DBEdit8"), QStringLiteral("Informação"));
    return std::nullopt;
}

QString descricaoMestre(const MestreLido& m)
{
    // Plate "ABC 1234" and driver "X" give "ABC 1234 - X"; a blank plate leaves the driver alone.
    return m.placa.trimmed().isEmpty() ? m.motorista : m.placa + QStringLiteral(" - ") + m.motorista;
}

std::optional<RomaneioRefusal> recusaPesagem(const PesagemLida& p)
{
    // A weighing that was not found is not refused.
    if (p.found && p.cancelada)
        return recusa(QStringLiteral("ATENÇÃO! Pesagem Balanção informada foi Cancelada."), ui::MsgKind::Error,
                      QStringLiteral("DBEdit13"), QStringLiteral("Erro"));
    return std::nullopt;
}

std::optional<RomaneioRefusal> recusaPedidoCte(const PedidoCteLido& p, const db::Value& transportadora)
{
    const QString foco = QStringLiteral("edtPedidoCTe");
    if (!p.found)
        return recusa(QStringLiteral("Atenção! Pedido CT-e não cadastrado."), ui::MsgKind::Information, foco,
                      QStringLiteral("Informação"));
    // A missing carrier on either side counts as a difference, and the null tests come before the
    // numbers are compared.
    if (p.transportadora.isNull() || transportadora.isNull() || p.transportadora.toInt64() != transportadora.toInt64())
        return recusa(QStringLiteral("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."),
                      ui::MsgKind::Confirmation, foco);
    if (p.situacao == QLatin1String("F"))
        return recusa(QStringLiteral("Atenção! O Pedido CT-e informado já está Fechado."), ui::MsgKind::Confirmation, foco);
    if (p.situacao == QLatin1String("C"))
        return recusa(QStringLiteral("Atenção! O Pedido CT-e informado foi Cancelado."), ui::MsgKind::Confirmation, foco);
    // A balance of exactly 0 is refused too.
    if (p.saldo <= 0)
        return recusa(QStringLiteral("Atenção! O Saldo do Pedido CT-e deve ser maior que zero."),
                      ui::MsgKind::Information, foco, QStringLiteral("Informação"));
    return std::nullopt;
}

} // namespace korva::manifests
