/*
 * Applies the delivery and freight choices of the order detail to the order's row and returns the
 * state its controls should take. Functions that change the row first check that it is being
 * edited or inserted, so on a row merely being viewed they still return a state but write nothing.
 * The freight functions answer in three ways: enabled, disabled, or nothing when the control is to
 * stay as it is. The client's order number takes another path and is written through the sql
 * functions, whatever state the row is in.
 */
#include "orders/detalhe/pedido_entrega_rules.h"
#include "orders/detalhe/pedido_entrega_sql.h"

namespace korva::orders::detalhe {

namespace {

bool editando(const db::Query& row)
{
    return row.state() == db::DataSetState::Edit || row.state() == db::DataSetState::Insert;
}

// Gives a writable field even from a const row; const on a parameter here does not by itself
// prevent field changes.
db::Field& campo(const db::Query& row, const char* nome) { return row.fieldByName(QString::fromLatin1(nome)); }

} // namespace

// The date is cleared only if there is one, so a row without it is not touched. The answer follows
// the box even when the row cannot change.
bool habilitaDataEntrega(db::Query& row, bool marcada)
{
    if (!marcada && editando(row) && !campo(row, "DATA_ENTREGA").isNull())
        campo(row, "DATA_ENTREGA").clear();
    return marcada;
}

bool gravaDataPedidoDerivado(const db::Query& row, bool fecharHabilitado, bool alterado)
{
    return !campo(row, "SEQUENCIAL_PEDIDO_ORIGEM").isNull() && !fecharHabilitado && alterado;
}

// The two boxes are derived from `outro` alone and so cannot both be checked. Read-only disables
// all the controls but leaves the checks showing the choice.
CaixasLocal escolheLocal(db::Query& row, bool outro, bool somenteLeitura)
{
    CaixasLocal c;
    c.principal = !outro;
    c.outro = outro;
    c.localEntrega = outro ? 1 : 0;
    c.principalHabilitada = !outro && !somenteLeitura;
    c.outroHabilitada = outro && !somenteLeitura;
    c.listaHabilitada = c.buscaHabilitada = outro && !somenteLeitura;
    // the main address: the order keeps no delivery place
    if (!outro && editando(row) && !campo(row, "SEQUENCIAL_LOCAL_ENTREGA").isNull())
        campo(row, "SEQUENCIAL_LOCAL_ENTREGA").clear();
    return c;
}

// The order of the tests matters: locate runs only with a key and an open query. It moves the
// cursor of `locais`, and the texts are read from the row it lands on.
RotulosLocal rotulosLocal(db::Query& locais, const db::Value& chave)
{
    if (chave.isNull() || !locais.active() ||
        !locais.locate(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), {chave}))
        return {};
    auto texto = [&](const char* f) { return locais.fieldByName(QString::fromLatin1(f)).asString(); };
    return {texto("BAIRRO_LOCAL_ENTREGA"), texto("CIDADE_LOCAL_ENTREGA"), texto("CEP_LOCAL_ENTREGA"), texto("UF_LOCAL_ENTREGA")};
}

// A client of blanks only counts as missing, like a null one.
void confereClienteLocal(const db::Query& row)
{
    const db::Value cliente = campo(row, "CODIGO_CLIENTE").value();
    if (cliente.isNull() || cliente.toString().trimmed().isEmpty())
        recusaAviso(QStringLiteral("É necessário informar o Cliente!"), {QStringLiteral("DBEdit4"), QStringLiteral("Panel_AgenteCliente")});
}

// In an edited row, modality 1 with the charge at 1 sets the charge to 0 and returns false;
// modality 3 returns true while FECHADO is 0 and nothing otherwise.
std::optional<bool> modalidadeFreteEscolhida(db::Query& row)
{
    const int modalidade = campo(row, "CODIGO_MODALIDADE_FRETE").asInteger();
    if (modalidade != 0 && modalidade != 3) {
        if (editando(row) && campo(row, "COBRAR_FRETE_VENDA").asInteger() != 0)
            campo(row, "COBRAR_FRETE_VENDA").setAsInteger(0);
        return false;
    }
    if (campo(row, "FECHADO").asInteger() == 0)
        return true;
    return std::nullopt;
}

// The freight value is zeroed here and not in modalidadeFreteEscolhida, so this has to run after
// that one has removed the charge.
std::optional<bool> cobrancaFreteAlterada(db::Query& row)
{
    if (campo(row, "COBRAR_FRETE_VENDA").asInteger() != 1) {
        if (editando(row) && campo(row, "VALOR_FRETE").asFloat() > 0)
            campo(row, "VALOR_FRETE").setAsInteger(0);
        return false;
    }
    if (campo(row, "FECHADO").asInteger() == 0)
        return true;
    return std::nullopt;
}

bool pedidoOrigemSemNotaAutorizada(const db::Query& row)
{
    if (campo(row, "SEQUENCIAL_PEDIDO_ORIGEM").isNull())
        return false;
    return !sql::pedidoTemNotaAutorizada(campo(row, "SEQUENCIAL_PEDIDO").value());
}

// The tests run from cheap to costly: the invoice query is reached only outside a consultation,
// with a number present and an order of origin.
bool gravaPedidoClienteNaSaida(const db::Query& row, bool consulta)
{
    if (consulta || campo(row, "PEDIDO_CLIENTE").isNull() || !pedidoOrigemSemNotaAutorizada(row))
        return false;
    sql::gravaPedidoCliente(campo(row, "SEQUENCIAL_PEDIDO").value(), campo(row, "PEDIDO_CLIENTE").asString());
    return true;
}

} // namespace korva::orders::detalhe
