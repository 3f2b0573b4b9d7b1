/*
 * Feeds the shared add-order core with the choices of the dialog used without a loading order, and
 * opens that dialog modally. The constructor hands a PoliticaSemOrdem to the core, which calls its
 * hooks: montaControles while the form is built, parametrosPedidos before each opening of the
 * order list, and aoAbrir after the first one. These three share the check box, so montaControles
 * has to come first. The context received from the order list decides the SQL text, the bound
 * values and the box's first state.
 */
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_rules.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_sql.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QHBoxLayout>

namespace korva::manifests::adiciona_pedido {

// Set by mostraAdicionaPedidoRomaneio while the dialog is shown and put back to null afterwards,
// so test it before use.
TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio = nullptr;

namespace {
const QString valor = QStringLiteral(",0.00");
const QString peso = QStringLiteral("###,###0.000");
} // namespace

QString PoliticaSemOrdem::titulo() const { return sem_ordem::titulo(); }

// FANTASIA has to stay the sixth entry, because the customer-name switch works on that position.
// DATA_ENTREGA feeds two columns, so a field name alone does not identify a column of this grid.
std::vector<Coluna> PoliticaSemOrdem::colunasPedidos() const
{
    return {
        {"NUMERO_PEDIDO", "Pedido", 60, {}},
        {"DATA_EMISSAO", "Emissão", 75, {}},
        {"DATA_ENTREGA", "Entrega", 75, {}},
        {"VALOR_TOTAL", "Valor", 80, valor},
        {"CODIGO_CLIENTE", "Código", 55, {}},
        {"FANTASIA", "Nome Fantasia Cliente", 180, {}},
        {"LOCAL_ENTREGA", "Local de Entrega", 220, {}},
        {"CODIGO_MODALIDADE_FRETE", "Frete", 40, {}},
        {"CEP", "CEP", 70, {}},
        {"CIDADE", "Cidade", 120, {}},
        {"UF", "UF", 30, {}},
        {"BAIRRO", "Bairro", 120, {}},
        {"DESCRICAO_COMPOSICAO", "Tipo Comissão", 90, {}},
        {"DATA_ENTREGA", "Previsão Embarque", 100, {}},
        {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80, peso},
    };
}

// ORDEM_CARREGAMENTO comes first and there is no "Entrega" column, which keeps FANTASIA sixth here
// too.
std::vector<Coluna> PoliticaSemOrdem::colunasRomaneio() const
{
    return {
        {"ORDEM_CARREGAMENTO", "Ord.", 35, {}},
        {"NUMERO_PEDIDO", "Pedido", 60, {}},
        {"DATA_EMISSAO", "Emissão", 75, {}},
        {"VALOR_TOTAL", "Valor", 80, valor},
        {"CODIGO_CLIENTE", "Código", 55, {}},
        {"FANTASIA", "Nome Fantasia Cliente", 180, {}},
        {"LOCAL_ENTREGA", "Local de Entrega", 220, {}},
        {"CODIGO_MODALIDADE_FRETE", "Frete", 40, {}},
        {"DATA_ENTREGA", "Previsão Embarque", 100, {}},
        {"CIDADE", "Cidade", 120, {}},
        {"UF", "UF", 30, {}},
        {"BAIRRO", "Bairro", 120, {}},
        {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80, peso},
    };
}

void PoliticaSemOrdem::montaControles(TF_AdicionaPedidoCore& core)
{
    // The form's widget tree owns the box; the policy keeps a plain pointer and must not delete
    // it.
    chkMeusPedidos_ = new QCheckBox(sem_ordem::legendaMeusPedidos(), &core);
    chkMeusPedidos_->setObjectName(QStringLiteral("chkMeusPedidos"));
    core.painelFiltros()->insertWidget(0, chkMeusPedidos_);
    // The box reopens the base list of the current kind; its state is bound at every opening.
    ui::onClick(chkMeusPedidos_, [&core] { core.abrePedidosBase(); });
}

QStringList PoliticaSemOrdem::sqlPedidos(TextoPedidos texto, const ContextoLista& ctx) const
{
    // The four texts are split into two independent choices: RegiaoFiltroData, for example, gives
    // ModoLista::Regiao here and filtroData true below.
    const ModoLista modo =
        texto == TextoPedidos::Regiao || texto == TextoPedidos::RegiaoFiltroData ? ModoLista::Regiao : ModoLista::Equipe;
    const bool filtroData = texto == TextoPedidos::EquipeFiltroData || texto == TextoPedidos::RegiaoFiltroData;
    // The list is a copy of this call's own, so the marker can be replaced in place. With an empty
    // filtroPedidos a marker stays behind as an SQL comment and adds no condition.
    QStringList s = pedidosSemOrdemSql(modo, filtroData);
    // The order list's own orders, when it handed them over under IN-list key 2.
    if (!filtroData && !ctx.filtroPedidos.isEmpty())
        s.replaceInStrings(QStringLiteral("/*FILTRO_PEDIDOS*/"), ctx.filtroPedidos);
    return s;
}

void PoliticaSemOrdem::parametrosPedidos(TF_AdicionaPedidoCore& core, db::Query& q)
{
    // A parameter is bound only if the current text has it, since the same hook serves every base
    // text. The rule receives 1 when the order list handed over a condition on its orders,
    // otherwise 0.
    if (db::Param* p = q.params().find(QStringLiteral("FILTRAR_DATA")))
        p->setValue(db::Value(sem_ordem::filtrarData(core.contexto().filtroPedidos.isEmpty() ? 0 : 1)));
    if (db::Param* p = q.params().find(QStringLiteral("VISUALIZA_PEDIDOS_USUARIO")))
        p->setValue(db::Value(chkMeusPedidos_ && chkMeusPedidos_->isChecked() ? 1 : 0));
}

void PoliticaSemOrdem::aoAbrir(TF_AdicionaPedidoCore& core)
{
    // The list was first opened with the box still unchecked, so VISUALIZA_PEDIDOS_USUARIO was
    // bound as 0. A box that starts checked therefore needs a second opening; an unchecked one
    // does not.
    const sem_ordem::MeusPedidos m = sem_ordem::meusPedidos(core.contexto().visualizaPedidosUsuario);
    chkMeusPedidos_->setChecked(m.marcado);
    chkMeusPedidos_->setEnabled(m.habilitado);
    if (m.marcado)
        core.abrePedidosBase();
    core.rdgNomeSocialRazaoSocialClick();
}

QStringList PoliticaSemOrdem::sqlPedidoRomaneio() const { return pedidoRomaneioSemOrdemSql(); }

QStringList PoliticaSemOrdem::sqlPeso() const { return pesoRomaneioSql(); }

DecisaoMarchant PoliticaSemOrdem::regraMarchant(const EntradaMarchant& e) const
{
    return sem_ordem::marchantSemOrdem(e);
}

Numeracao PoliticaSemOrdem::numeracao(Acao acao, bool existeRomaneio, bool criadoNestaAcao) const
{
    // A manifest chosen among existing ones wins over the other two conditions. With highest
    // position 5 and three orders gathered, the second of which cannot be linked, the others take
    // 6 and 8. The "Romaneio" button does not count as such a choice in this dialog.
    if (existeRomaneio)
        return Numeracao::AposMaior;
    // ">" numbers the whole manifest again (the orders just linked, without a position, last);
    // ">>" into a shown manifest appends after its last position.
    if (criadoNestaAcao || acao == Acao::Adiciona)
        return Numeracao::RenumeraTudo;
    // Without gaps: in the same case, the two linked orders would take 6 and 7.
    return Numeracao::Consecutiva;
}

Mensagens PoliticaSemOrdem::mensagens() const
{
    // The last two texts are needed because this policy asks on closing and names a
    // parametroInverteOrdem; their defaults are empty.
    Mensagens m;
    m.romaneioComMarchant = sem_ordem::mensagemRomaneioComMarchant();
    m.perguntaFechar = sem_ordem::perguntaFechar();
    m.semParametroInverteOrdem = sem_ordem::mensagemConfigurarOrdem();
    return m;
}

TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(ContextoLista contexto, QWidget* parent)
    : TF_AdicionaPedidoCore(std::make_unique<PoliticaSemOrdem>(), std::move(contexto), parent)
{
}

void mostraAdicionaPedidoRomaneio(const ContextoLista& contexto, QWidget* parent)
{
    ui::FormPtr<TF_AdicionaPedidoRomaneio> f(ui::Form::create<TF_AdicionaPedidoRomaneio>(contexto, parent));
    F_AdicionaPedidoRomaneio = f.get();
    // Declared after f and so destroyed before it: the global pointer is cleared before the form
    // is released, also when showModal throws.
    struct Limpa {
        ~Limpa() { F_AdicionaPedidoRomaneio = nullptr; }
    } limpa;
    f->showModal();
}

} // namespace korva::manifests::adiciona_pedido
