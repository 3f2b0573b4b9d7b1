/*
 * Decides whether a spreadsheet row may be saved and whether a write is allowed at all, without
 * touching the screen or the database. Callers pass in the row, the lookups, the company and the
 * rights; a refusal leaves as a LiberacaoRecusada carrying the message to show.
 */
#include "approvals/liberacao/liberacao_planilha_rules.h"

namespace korva::approvals {

ResultadoPlanilha preGravacaoPlanilha(const LinhaPlanilha& linha, const ServicosPlanilha& s)
{
    ResultadoPlanilha r;
    if (linha.codigoProduto.isNull() || linha.codigoProduto.toString().trimmed().isEmpty()) {
        r.destino = DestinoLinha::Descarta;
        return r;
    }
    // A released price of 0 carries no commission; the caller resets both commission fields.
    r.zeraComissao = linha.precoLiberado == 0;
    // The lookup runs only if a condition was given.
    if (s.condicaoInformada && !s.condicaoPertence())
        throw LiberacaoRecusada({QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"),
                                 ui::MsgKind::Warning, {}});
    // Only a price cut is measured against the bands: 10.00 down to 9.50 is evaluated, 10.00 up to
    // 10.50 is not.
    if (linha.precoAnterior > linha.precoLiberado) {
        const ResultadoFaixa f =
            avaliaFaixas(s.faixasMescladas(), linha.precoAnterior, linha.precoLiberado, s.permissao, ModoFaixas::Mesclado);
        if (f.aprovacao == Aprovacao::Recusada)
            throw LiberacaoRecusada({f.mensagem, ui::MsgKind::Warning, {}});
        r.foraAlcada = f.aprovacao == Aprovacao::ForaAlcada ? 1 : 0;
    }
    return r;
}

void confereEscritaPlanilha(EscritaPlanilha escrita, qint64 empresa, const framework::ScreenRights& direitos)
{
    if (empresa == 0)
        throw LiberacaoRecusada({escrita == EscritaPlanilha::Grava
                                     ? QStringLiteral("Selecione uma empresa para gravar liberações de preço.")
                                     : QStringLiteral("Selecione uma empresa para excluir liberações de preço."),
                                 ui::MsgKind::Warning, QStringLiteral("dblEmpresa")});
    // Saving needs both rights; lacking either one refuses it.
    if (escrita == EscritaPlanilha::Grava && (direitos.noInsert || direitos.noUpdate))
        throw LiberacaoRecusada({QStringLiteral("Usuário sem permissão para gravar liberações de preço."),
                                 ui::MsgKind::Warning, {}});
    if (escrita == EscritaPlanilha::Exclui && direitos.noDelete)
        throw LiberacaoRecusada({QStringLiteral("Usuário sem permissão para excluir liberações de preço."),
                                 ui::MsgKind::Warning, {}});
}

} // namespace korva::approvals
