/*
 * Decides what the order list may search for and do, from plain values and without touching a
 * widget or the database. condicaoBusca and filtroSituacao turn the search panel into SQL
 * fragments for the markers in listaPedidos, so the column names and status words used here must
 * match that statement. The remaining rules answer for one order: button states, whether a change
 * may open, and whether its delivery date is within the limit. condicaoBusca throws when a number
 * field holds other text.
 */
#include "orders/lista/digitacao_pedido_rules.h"
#include "core/shared_routines.h"
#include "platform/app_error.h"
#include <QRegularExpression>

namespace korva::orders::rules {

PainelPesquisa painelPesquisa(int campo)
{
    switch (campo) {
    case Cliente: return PainelPesquisa::Cliente;
    case EquipeVenda: return PainelPesquisa::EquipeVenda;
    case RegiaoVenda: return PainelPesquisa::RegiaoVenda;
    default: return PainelPesquisa::Nenhum;
    }
}

bool clientePorRazaoSocial(const QString& tipoNomeCliente)
{
    return tipoNomeCliente.trimmed().compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
}

namespace {
QDate inicioSemana(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }   // weeks start on Monday
QDate inicioMes(const QDate& d) { return core::PrimeiroDiaDoMes(d.startOfDay()).date(); }
QString digitos(const QString& s) { return core::ApenasDigitos(s); }
} // namespace

Periodo periodo(int item, const QDate& t, const QDate& personalizadoInicio, const QDate& personalizadoFim)
{
    switch (item) {
    case 0: return {t, t};
    case 1: return {t.addDays(-1), t.addDays(-1)};
    case 2: return {inicioSemana(t), t};
    // Going one day back from this Monday lands on last Sunday, whose own week start is the Monday
    // six days earlier; a Wednesday thus gives the full week before.
    case 3: {
        const QDate fim = inicioSemana(t).addDays(-1);
        return {inicioSemana(fim), fim};
    }
    case 4: return {inicioMes(t), t};
    // The day before the first of this month is the last of the previous one, whatever its length:
    // any day in March gives the whole of February.
    case 5: {
        const QDate fim = inicioMes(t).addDays(-1);
        return {inicioMes(fim), fim};
    }
    default: return {personalizadoInicio, personalizadoFim};
    }
}

bool filtrosPeriodoAtivos(int campo, const QString& texto)
{
    return !((campo == NumeroPedido || campo == Romaneio) && !texto.trimmed().isEmpty());
}

std::optional<CondicaoBusca> condicaoBusca(int campo, const QString& operador, const QString& textoDigitado)
{
    QString texto = textoDigitado.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    // Indexed by Campo, so the order must follow the enum. The names with a table prefix belong to
    // the markers inside the list's branches; the bare ones are columns of its outer level, where
    // the FILTRO marker stands.
    static const char* colunas[] = {"PEDIDO.NUMERO_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO", "ROMANEIO.SEQUENCIAL_ROMANEIO",
                                    "CODIGO_CLIENTE", "CGC_CLIENTE", "CODIGO_EQUIPE_VENDA", "SEQUENCIAL_REGIAO_VENDA"};
    if (campo < 0 || campo > RegiaoVenda)
        return std::nullopt;
    // Drops separators typed with the code; with no digit left, a comparison ends in the refusal
    // below.
    if (campo == EquipeVenda)
        texto = digitos(texto);
    CondicaoBusca c;
    c.marcador = campo == NumeroPedido ? QStringLiteral("/*FILTRO_PEDIDO*/")
                 : campo == Romaneio   ? QStringLiteral("/*FILTRO_ROMANEIO*/")
                                       : QStringLiteral("/*FILTRO*/");
    const QString coluna = QString::fromLatin1(colunas[campo]);
    QString op = operador;
    bool like = true;
    if (operador == QStringLiteral("Contendo"))
        texto = QLatin1Char('%') + texto + QLatin1Char('%');
    else if (operador == QStringLiteral("Iniciado"))
        texto = texto + QLatin1Char('%');
    else if (operador == QStringLiteral("Finalizado"))
        texto = QLatin1Char('%') + texto;
    else
        like = false;
    static const QStringList comparacoes{QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="),
                                         QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<>")};
    // An operator that is neither a text search nor a listed comparison counts as "=".
    if (!like && !comparacoes.contains(op))
        op = QStringLiteral("=");
    const bool comoTexto = like || campo == NumeroPedido || campo == CnpjCpf;
    // The team code of a branch-1 order is an empty text: only orders with a team can match.
    const QString alvo = comoTexto ? QStringLiteral("CAST(%1 AS VARCHAR)").arg(coluna) : coluna;
    if (comoTexto) {
        c.valor = db::Value(texto);
    } else {
        // Whole numbers only: "12" binds 12, while "12,5" is refused, and the message shows the
        // text as it was typed.
        bool ok = false;
        const qint64 n = texto.toLongLong(&ok);
        if (!ok)
            throw AppError(QStringLiteral("Valor de pesquisa inválido: ") + textoDigitado.trimmed());
        c.valor = db::Value(n);
    }
    // NULLIF is repeated inside the cast because SQL does not promise to test the first condition
    // before it, and casting an empty text fails. Team 7 with "=" becomes
    // CAST(NULLIF(CODIGO_EQUIPE_VENDA, '') AS NUMERIC) = :VALOR_BUSCA.
    if (campo == EquipeVenda && !comoTexto)
        c.condicao = QStringLiteral(" AND NULLIF(%1, '') IS NOT NULL AND CAST(NULLIF(%1, '') AS NUMERIC) %2 :VALOR_BUSCA ")
                         .arg(coluna, op);
    else
        c.condicao = QStringLiteral(" AND %1 %2 :VALOR_BUSCA ").arg(alvo, like ? QStringLiteral("LIKE") : op);
    return c;
}

// Spelled exactly as SITUACAO_PED in listaPedidos, and in the order of the flags that
// filtroSituacao receives.
const std::array<QString, 8> palavrasSituacao{
    QStringLiteral("Incompleto"), QStringLiteral("Pendente"),  QStringLiteral("Expedido"), QStringLiteral("Em Expedição"),
    QStringLiteral("Aprovado"),   QStringLiteral("Cancelado"), QStringLiteral("Faturado"), QStringLiteral("Reprovado")};

std::optional<QString> filtroSituacao(const std::array<bool, 8>& marcados)
{
    QStringList palavras;
    for (size_t i = 0; i < marcados.size(); ++i)
        if (marcados[i])
            palavras << QLatin1Char('\'') + palavrasSituacao[i] + QLatin1Char('\'');
    // None checked would give an empty IN list, which is not valid SQL; all checked adds no
    // condition, which also keeps orders without a status word.
    if (palavras.isEmpty() || palavras.size() == int(marcados.size()))
        return std::nullopt;
    return QStringLiteral(" AND L.SITUACAO_PED IN (%1) ").arg(palavras.join(QStringLiteral(", ")));
}

QString eqpVenda(int campo, const QString& texto)
{
    return campo == EquipeVenda ? texto.trimmed() : QStringLiteral("0");
}

QString regVenda(int campo, const QString& texto)
{
    const QString t = texto.trimmed();
    return campo == RegiaoVenda && !t.isEmpty() ? t : QStringLiteral("0");
}

qint64 regiaoNovoPedido(const QString& regVendaTexto)
{
    bool ok = false;
    const qint64 r = regVendaTexto.trimmed().toLongLong(&ok);
    return ok ? r : 0;
}

bool pedidoCancelado(const PedidoFocado& p)
{
    return p.situacao == QStringLiteral("C") && p.situacaoPedido == QStringLiteral("CA") &&
           p.condicaoPedido == QStringLiteral("CANCELADO");
}

EstadoBotoes estadoBotoes(const PedidoFocado& p, bool podeCancelar)
{
    EstadoBotoes b;
    if (p.vazio)
        return b;
    // Blocked when the order is on a manifest that has been shipped; an order without a manifest,
    // or on one not yet shipped, passes here.
    b.gerarRomaneio = !(!p.sequencialRomaneio.isNull() && p.romExpedido.toInt() != 0);
    if (pedidoCancelado(p)) {
        b.cancela = false;
        b.gerarRomaneio = false;
    } else {
        b.cancela = podeCancelar;
    }
    // Set outside the branch: a contract blocks changes, a cancellation by itself does not.
    b.altera = p.idContrato.isNull();
    return b;
}

Altera decideAltera(const PedidoAlteracao& p, bool alterarPedidos, bool alteraPedidoAprovado)
{
    // This gate decides alone: an order both shipped and approved is judged by alterarPedidos and
    // does not reach the approval test.
    if (p.condicaoPedido == QStringLiteral("EXPEDIDO") || p.modoEmbarque > 0)
        return alterarPedidos ? Altera::Abre : Altera::NegadoExpedido;
    if (p.catgNecessitaAprovacao == QStringLiteral("S") && p.situacao == QStringLiteral("A") &&
        p.situacaoPed == QStringLiteral("Aprovado"))
        return alteraPedidoAprovado ? Altera::Abre : Altera::NegadoAprovado;
    return Altera::Abre;
}

QString mensagemAltera(Altera a)
{
    switch (a) {
    case Altera::NegadoExpedido:
        return QStringLiteral("ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do "
                              "funcionário!");
    case Altera::NegadoAprovado:
        return QStringLiteral("ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do "
                              "funcionário!");
    default: return {};
    }
}

QString sequenciaPedido(const db::Value& sqPedidoDaEmpresa)
{
    const QString s = sqPedidoDaEmpresa.isNull() ? QString() : sqPedidoDaEmpresa.toString().trimmed();
    return s.isEmpty() ? QStringLiteral("Korva_Ven.SQ_Pedido") : s;
}

QDate dataEmissaoNovoPedido(const QDate& hoje, const QDate& dataDaLista)
{
    return dataDaLista.isValid() && dataDaLista > hoje ? dataDaLista : hoje;
}

QDate dataLimiteEntrega(const QDate& emissao, int dias, bool diasUteis,
                        const std::function<QDate(const QDate&)>& proximoDiaUtil)
{
    if (!diasUteis)
        return emissao.addDays(dias);
    QDate d = emissao;
    // Two working days from a Friday: Saturday moves on to Monday, then Tuesday stays, so the
    // limit is Tuesday. The day is added first so that a working day already reached is not
    // counted again; zero days give the issue date itself.
    for (int i = 0; i < dias; ++i)
        d = proximoDiaUtil(d.addDays(1));
    return d;
}

std::optional<QString> validaDataEntrega(const QDate& emissao, const QDate& entrega, int dias, const QString& tipoDias,
                                         const std::function<QDate(const QDate&)>& proximoDiaUtil)
{
    // "U" alone counts working days; another type counts calendar days. Both ends are allowed:
    // with 5 calendar days, an order issued on the 10th accepts the 10th to the 15th.
    const bool uteis = tipoDias == QStringLiteral("U");
    const QDate limite = dataLimiteEntrega(emissao, dias, uteis, proximoDiaUtil);
    // A ticked box without a date is no date within the limit either.
    if (!entrega.isValid() || entrega > limite || entrega < emissao)
        return QStringLiteral("Data de Entrega ultrapassou o limite permitido de ") + QString::number(dias) +
               QStringLiteral(" dias") + (uteis ? QStringLiteral(" úteis") : QString()) +
               QStringLiteral("! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!");
    return std::nullopt;
}

QString logAlteracao(const ResumoAlteracao& r)
{
    return QStringLiteral("(Alteração): Pedido: ") + r.numero + QStringLiteral(" - Usuário: ") + r.usuario +
           QStringLiteral("; Data: ") + r.data + QStringLiteral("; Cliente: ") + r.cliente + QLatin1Char('-') +
           r.nomeCliente + QStringLiteral("; Agente: ") + r.agente + QLatin1Char('-') + r.nomeAgente +
           QStringLiteral("; Valor: ") + r.valor + QStringLiteral("; Cond Pagto: ") + r.codCondicao + QLatin1Char('-') +
           r.descCondicao + QStringLiteral("; Peso: ") + r.peso + QStringLiteral("; Qtde Itens: ") + r.qtdeItens +
           QStringLiteral("; Categoria Pedido: ") + r.categoria;
}

} // namespace korva::orders::rules
