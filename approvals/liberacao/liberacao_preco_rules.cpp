/*
 * Decides whether a price release may be saved and what the save must write back, with database
 * access left to callables given by the caller. preGravacaoLiberacao runs its checks in a fixed
 * order and leaves by exception at the first refusal; for a discount it asks avaliaFaixas, which
 * measures it with medidasDesconto and compares it with the user's bands. mostraRecusa is the
 * display end, for a caller that catches the refusal.
 */
#include "approvals/liberacao/liberacao_preco_rules.h"
#include "core/shared_routines.h"
#include "platform/ui/value_format.h"
#include <stdexcept>

namespace korva::approvals {

namespace {

// Text made of spaces counts as missing too, as does null.
bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Leaves by exception, so code after a call can rely on the check having passed. Without a focus
// name the field stays empty.
[[noreturn]] void recusa(const QString& texto, ui::MsgKind icone, const char* foco = nullptr)
{
    throw LiberacaoRecusada({texto, icone, foco ? QString::fromLatin1(foco) : QString()});
}

// The users' decimal separator, as the number formatting writes it.
QChar separadorDecimal()
{
    // Formats 1.5 and takes the middle of the three characters; any other length falls back to a
    // comma.
    const QString um = ui::formatNumber(1.5, 1, false);
    return um.size() == 3 ? um.at(1) : QLatin1Char(',');
}

template <class F>
const F& exige(const F& f, const char* nome)
{
    // An unset callable is a wiring error, so it raises logic_error and not a refusal meant for
    // the user. It is noticed only when a save reaches that service.
    if (!f)
        throw std::logic_error(std::string("price release save: no ") + nome + " service");
    return f;
}

} // namespace

void mostraRecusa(const Recusa& r)
{
    if (r.icone == ui::MsgKind::Error)
        ui::error(r.texto);
    else if (r.icone == ui::MsgKind::Information)
        ui::information(r.texto);
    else
        ui::warning(r.texto);
}

MedidasDesconto medidasDesconto(double referencia, double liberado)
{
    MedidasDesconto m;
    // Written as a negation so that a NaN, for which every comparison is false, also yields zero
    // measures.
    if (!(referencia > liberado))
        return m;
    // With reference 80 and released 70 this is 10 / 80 * 100 = 12.5%, and the amount is 10.
    const long double pct = (static_cast<long double>(referencia) - liberado) / referencia * 100.0L;
    m.percentual = core::ArredondaDecimais(static_cast<double>(pct), 2);
    m.valor = core::ArredondaDecimais(referencia - liberado, 2);
    return m;
}

QString mensagemSemFaixa()
{
    return QStringLiteral("Usuário não tem permissão para liberação de preço.");
}

QString mensagemForaDaFaixa(const FaixaLiberacao& ultima, double liberado, double percentual)
{
    QString texto = QStringLiteral("Usuário não tem permissão de liberação de preço de ");
    // For a money band the text names the released price, not the discount amount.
    if (ultima.valor())
        return texto + QStringLiteral("R$ ") + ui::formatNumber(liberado, 4, true);
    // The 'g' format drops trailing zeros, so 12.50 reads 12.5. It writes a point in any locale,
    // hence the replacement.
    QString numero = QString::number(percentual, 'g', 15);
    numero.replace(QLatin1Char('.'), separadorDecimal());
    return texto + numero + QLatin1Char('%');
}

ResultadoFaixa avaliaFaixas(const std::vector<FaixaLiberacao>& faixas, double referencia, double liberado,
                            const std::function<bool()>& permissao, ModoFaixas modo)
{
    const MedidasDesconto m = medidasDesconto(referencia, liberado);
    // Asked only once the bands have failed, so a covered discount costs no permission read.
    auto pelaPermissao = [&](const QString& recusada) {
        if (exige(permissao, "permission")())
            return ResultadoFaixa{Aprovacao::ForaAlcada, {}};
        return ResultadoFaixa{Aprovacao::Recusada, recusada};
    };
    // A user without bands is not refused outright: the permission can still accept the price.
    if (faixas.empty())
        return pelaPermissao(mensagemSemFaixa());
    for (size_t i = 0; i < faixas.size(); ++i) {
        const FaixaLiberacao& f = faixas[i];
        const double figura = f.valor() ? m.valor : m.percentual;
        // Both limits are inclusive and the figure is already rounded: a discount of 10.004%
        // counts as 10.00 and fits a band ending at 10.
        const bool cobre = f.minimo <= figura && figura <= f.maximo;
        const bool ultima = i + 1 == faixas.size();
        // Take 100 released at 90, a percentage band 0 to 15 and then a money band 0 to 5.
        // Individual accepts at the first band; Mesclado goes on to the last, where 10 exceeds 5,
        // and needs the permission.
        if (cobre && (modo == ModoFaixas::Individual || ultima))
            return {Aprovacao::Coberta, {}};
        if (!cobre && ultima)
            return pelaPermissao(mensagemForaDaFaixa(f, liberado, m.percentual));
    }
    return {Aprovacao::Coberta, {}};
}

ResultadoGravacao preGravacaoLiberacao(const LiberacaoEmGravacao& row, const ServicosGravacao& s)
{
    ResultadoGravacao r;
    // 1, 2: the client's and the representative's entities must be active.
    if (!vazio(row.entidadeCliente) && row.entidadeCliente.toDouble() != 0
        && !exige(s.entidadeAtiva, "entity")(row.entidadeCliente))
        recusa(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
               ui::MsgKind::Error);
    // A blank or zero code means that no entity is given and skips the check, as for the client
    // above.
    if (!vazio(row.entidadeRepresentante) && row.entidadeRepresentante.toDouble() != 0
        && !exige(s.entidadeAtiva, "entity")(row.entidadeRepresentante))
        recusa(QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
               ui::MsgKind::Error);
    // 3, 4: product and released price.
    if (vazio(row.sequencialProduto))
        recusa(QStringLiteral("Não foi informado o produto. Por favor, verifique!"), ui::MsgKind::Error, "DBEdit2");
    // Only null is refused, so a released price of 0 passes here and goes on to the bands as a
    // full discount.
    if (row.precoLiberado.isNull())
        recusa(QStringLiteral("Não foi informado o Preço Liberado. Por favor, verifique!"), ui::MsgKind::Error, "DBEdit4");
    // 5: the bands, only for a discount; the flag is recomputed on every save.
    const double referencia = row.precoAnterior.toDouble();
    const double liberado = row.precoLiberado.toDouble();
    // Without a discount the result keeps foraAlcada 0 and registraUsuario false, and the bands
    // are not read.
    if (referencia > liberado) {
        const ResultadoFaixa f = avaliaFaixas(exige(s.faixas, "bands")(), referencia, liberado, s.permissao);
        if (f.aprovacao == Aprovacao::Recusada)
            recusa(f.mensagem, ui::MsgKind::Warning);
        r.registraUsuario = true;
        r.foraAlcada = f.aprovacao == Aprovacao::ForaAlcada ? 1 : 0;
    }
    // 6: the table must exist (within the company when tables belong to companies).
    const std::optional<TabelaPreco> tabela =
        exige(s.tabela, "table")(row.numeroTabela, s.tabelaDescentralizada ? row.codigoEmpresa : db::Value());
    if (!tabela)
        recusa(QStringLiteral("Tabela de Preço não existente ou não permitida para a empresa selecionada! "),
               ui::MsgKind::Error);
    // 7: the reference price again for a new row or a changed product or table.
    if (row.recalculaReferencia) {
        // The quantity affects the price only on a table whose flag is 1; for others 0 is passed.
        // This flag comes from the table just read, while check 9 uses the one held in the row.
        const double unidade = tabela->variacaoUnidadeVendida == 1 ? row.pesoMinimo.toDouble() : 0;
        // May stay empty when no price is found, just as when no recalculation was asked for, so
        // the caller must test it before use.
        r.referencia = exige(s.referencia, "reference price")(row.sequencialTabela, row.sequencialProduto,
                                                              row.sequencialCondicao, unidade);
    }
    // 8: the condition belongs to the table (a table of price type 'UN' stores none).
    if (tabela->tipoPreco == QLatin1String("UN"))
        r.limpaCondicao = true;
    else if (!exige(s.condicaoPertence, "condition")(row.codigoCliente, row.sequencialTabela, row.sequencialCondicao))
        recusa(QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"),
               ui::MsgKind::Warning);
    // 9: a table priced by quantity needs the forecast quantity.
    if (row.variacaoUnidadeVendida == 1 && row.pesoMinimo.toDouble() <= 0)
        recusa(QStringLiteral("A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique."),
               ui::MsgKind::Error);
    // Reached only when no check refused. The row itself is never changed here; applying the
    // result is up to the caller.
    return r;
}

} // namespace korva::approvals
