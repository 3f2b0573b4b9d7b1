/*
 * Supplies the columns, the SQL texts and the opening function of the dialog used with a loading
 * order. PoliticaCarregamento overrides only what has no default in AdicionaPedidoPolitica, so a
 * changed default there changes this dialog directly. The constructor gives the policy and the
 * context to the core, which runs the dialog.
 */
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "manifests/adiciona_pedido/carregamento_sql.h"
#include "platform/ui/form.h"

namespace korva::manifests::adiciona_pedido {

// Points to the dialog only while mostraAdicionaPedidoRomaneioCarregamento is showing it.
TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento = nullptr;

namespace {
const QString valor = QStringLiteral(",0.00");
const QString peso = QStringLiteral("###,###0.000");
} // namespace

// The customer's name must remain the sixth column for the name switch. The freight column reads
// FRETE, so the order query has to return that field besides the ones the core requires.
std::vector<Coluna> PoliticaCarregamento::colunasPedidos() const
{
    return {
        {"NUMERO_PEDIDO", "Pedido", 60, {}},
        {"DATA_ENTREGA", "Entrega", 88, {}},
        {"DATA_EMISSAO", "Emissão", 88, {}},
        {"VALOR_TOTAL", "Valor", 80, valor},
        {"CODIGO_CLIENTE", "Código", 55, {}},
        {"FANTASIA", "Nome Fantasia Cliente", 180, {}},
        {"LOCAL_ENTREGA", "Local de Entrega", 220, {}},
        {"FRETE", "Frete", 40, {}},
        {"CEP", "CEP", 70, {}},
        {"CIDADE", "Cidade", 120, {}},
        {"UF", "UF", 30, {}},
        {"BAIRRO", "Bairro", 120, {}},
        {"DATA_ENTREGA", "Previsão Embarque", 100, {}},
        {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80, peso},
    };
}

// FANTASIA is sixth here as well; insert new columns after it, or the name switch would hit
// another one.
std::vector<Coluna> PoliticaCarregamento::colunasRomaneio() const
{
    return {
        {"ORDEM_CARREGAMENTO", "Ord.", 35, {}},
        {"NUMERO_PEDIDO", "Pedido", 60, {}},
        {"DATA_EMISSAO", "Emissão", 88, {}},
        {"VALOR_TOTAL", "Valor", 80, valor},
        {"CODIGO_CLIENTE", "Código", 55, {}},
        {"FANTASIA", "Nome Fantasia Cliente", 180, {}},
        {"LOCAL_ENTREGA", "Local de Entrega", 220, {}},
        {"FRETE", "Frete", 40, {}},
        {"CIDADE", "Cidade", 120, {}},
        {"UF", "UF", 30, {}},
        {"BAIRRO", "Bairro", 120, {}},
        {"DATA_ENTREGA", "Previsão Embarque", 100, {}},
        {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80, peso},
    };
}

// The context is ignored: the kind of list alone selects the text.
QStringList PoliticaCarregamento::sqlPedidos(TextoPedidos texto, const ContextoLista&) const
{
    return carregamento::pedidosSql(texto);
}

QStringList PoliticaCarregamento::sqlPedidoRomaneio() const { return carregamento::pedidoRomaneioSql(); }

QStringList PoliticaCarregamento::sqlPeso() const { return carregamento::pesoSql(); }

TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(ContextoLista contexto, QWidget* parent)
    : TF_AdicionaPedidoCore(std::make_unique<PoliticaCarregamento>(), std::move(contexto), parent)
{
}

void mostraAdicionaPedidoRomaneioCarregamento(const ContextoLista& contexto, QWidget* parent)
{
    ui::FormPtr<TF_AdicionaPedidoRomaneioCarregamento> f(
        ui::Form::create<TF_AdicionaPedidoRomaneioCarregamento>(contexto, parent));
    F_AdicionaPedidoRomaneioCarregamento = f.get();
    // Runs its destructor before that of f, so the global is already null when the form goes away,
    // even after an exception.
    struct Limpa {
        ~Limpa() { F_AdicionaPedidoRomaneioCarregamento = nullptr; }
    } limpa;
    f->showModal();
}

} // namespace korva::manifests::adiciona_pedido
