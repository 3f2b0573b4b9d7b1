/*
 * Applies the rules for leaving the optional header fields and for the moment the client query is
 * open. An exit reads its code from the order's row, looks it up and writes the found texts and
 * keys back to the same row; the lookup comes before the writes, so a miss does not leave the row
 * half filled. How a miss ends differs: the section reports false, the remittance customer empties
 * its columns, and the return note throws.
 */
#include "orders/detalhe/pedido_opcionais_rules.h"
#include "orders/detalhe/pedido_entrega_sql.h"
#include "core/shared_routines.h"

namespace korva::orders::detalhe {

namespace {

bool editando(db::DataSetState s) { return s == db::DataSetState::Edit || s == db::DataSetState::Insert; }

db::Field& campo(const db::Query& row, const char* nome) { return row.fieldByName(QString::fromLatin1(nome)); }
db::Value valor(const db::Query& row, const char* nome) { return campo(row, nome).value(); }
bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

// The two optionals stay unset outside Edit and Insert, so browsing leaves the screen as it was. A
// client query that is closed or empty counts as a client without sections: the line is hidden
// while editing, and on insert the price table is not locked.
ClienteAberto clienteAberto(db::DataSetState estado, const db::Query& cliente)
{
    ClienteAberto c;
    const bool temLinha = cliente.active() && !cliente.isEmpty();
    if (editando(estado)) {
        const bool temSecao = temLinha && cliente.fieldByName(QStringLiteral("TEM_SECAO")).asInteger() > 0;
        c.secaoVisivel = temSecao;
        if (estado == db::DataSetState::Insert)
            c.tabelaTravada = temSecao;
    }
    c.exigeInfPedidoCompraXml = temLinha ? cliente.fieldByName(QStringLiteral("EXIGE_INF_PEDIDO_COMPRA_XML")).asInteger() : 0;
    return c;
}

bool saidaSecao(db::Query& row, bool alterado)
{
    // Without a change the lookup is skipped; it would otherwise write the link's price table over
    // the one in the row.
    if (vazio(valor(row, "ID_SECAO_COMERCIAL")) || !alterado)
        return false;
    const std::optional<sql::Secao> s = sql::secaoDoCliente(valor(row, "ID_SECAO_COMERCIAL"), valor(row, "CODIGO_CLIENTE"));
    if (!s)
        return false;
    campo(row, "DESCRICAO_SECAO_COMERCIAL").setValue(s->descricao);
    campo(row, "NUMERO_TABELA").setValue(s->numeroTabela);
    campo(row, "DESCRICAO_TABELA_PRECO").setValue(s->descricaoTabela);
    // the order stores the table by its key
    campo(row, "SEQUENCIAL_TABELA_PRECO").setValue(s->sequencialTabela);
    return true;
}

void saidaPorto(db::Query& row)
{
    const db::Value porto = valor(row, "SEQUENCIAL_PORTO");
    if (vazio(porto))
        return;
    campo(row, "DESCRICAO_PORTO")
        .setValue(core::BuscaValor(QStringLiteral("KORVA_VEN.PORTO"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("SEQUENCIAL_PORTO"), QString(), porto));
}

QString mensagemClienteRemessaNaoEncontrado() { return QStringLiteral("Cliente não Encontrado"); }

ClienteRemessa saidaClienteRemessa(db::Query& row)
{
    const db::Value remessa = valor(row, "CODIGO_CLIENTE_REMESSA");
    if (remessa.isNull())
        return ClienteRemessa::Vazio;
    const std::optional<db::Value> nome = sql::clienteRemessa(remessa, valor(row, "CODIGO_REPRESENTANTE"));
    if (nome) {
        campo(row, "RAZAO_CLIENTE_REMESSA").setValue(*nome);
        return ClienteRemessa::Encontrado;
    }
    campo(row, "RAZAO_CLIENTE_REMESSA").clear();
    campo(row, "CODIGO_CLIENTE_REMESSA").clear();
    return ClienteRemessa::NaoEncontrado;
}

bool saidaNotaDevolucao(db::Query& row)
{
    if (campo(row, "NOTA_DEVOLUCAO").asFloat() == 0 || !editando(row.state()))
        return false;
    const std::optional<sql::NotaDevolucao> n = sql::notaDevolucao(valor(row, "NOTA_DEVOLUCAO"), valor(row, "CODIGO_CLIENTE"));
    // recusaErro throws, so n holds a value in the lines below and a refused note leaves the row
    // unwritten.
    if (!n)
        recusaErro(QStringLiteral("Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! "
                                  "Por favor Verifique!"));
    // Note 123 of series 1 reads "Nota: 123 Série: 1".
    campo(row, "DESC_ENTRADA_DEV").setAsString(QStringLiteral("Nota: ") + n->numero.toString() + QStringLiteral(" Série: ") +
                                              n->serie.toString());
    campo(row, "NRO_NOTA_DEV").setValue(n->numero);
    return true;
}

} // namespace korva::orders::detalhe
