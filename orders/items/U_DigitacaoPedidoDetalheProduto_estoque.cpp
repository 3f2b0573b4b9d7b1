// The item entry's FIFO campaign and the stock of its product: the stock boxes and their queries,
// the refresh buttons, the campaign's detection, search and exit.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/pesquisa_campo.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/items/item_comissao_sql.h"
#include "orders/items/item_entrada_sql.h"
#include "orders/items/item_estoque_rules.h"
#include "orders/items/item_estoque_sql.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "platform/ui/value_format.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

namespace {

// The parent owns the query, so nothing here deletes it.
db::Query* consulta(QObject* parent, const char* nome)
{
    auto* q = new db::Query(parent);
    q->setObjectName(QString::fromLatin1(nome));
    return q;
}

// A stock box: "Volumes", "Quantidade" and the unit, with its refresh button.
QToolButton* caixa(QGroupBox* g, const char* botao, QLabel*& volumes, QLabel*& quantidade, QLabel*& unidade,
                   const char* nomes[3])
{
    auto* l = new QGridLayout(g);
    // Builds one right-aligned value label. The object name comes from the caller because both
    // boxes share this layout but need distinct names.
    auto valor = [g](const char* nome) {
        auto* v = new QLabel(g);
        v->setObjectName(QString::fromLatin1(nome));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(90);
        return v;
    };
    // The labels go back to the caller through the reference parameters, which is how the form's
    // members get set; nomes must follow the order volumes, quantity, unit.
    volumes = valor(nomes[0]);
    quantidade = valor(nomes[1]);
    unidade = valor(nomes[2]);
    l->addWidget(new QLabel(QStringLiteral("Volumes"), g), 0, 0);
    l->addWidget(volumes, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Quantidade"), g), 1, 0);
    l->addWidget(quantidade, 1, 1);
    l->addWidget(unidade, 1, 2);
    auto* b = new QToolButton(g);
    b->setObjectName(QString::fromLatin1(botao));
    b->setText(QStringLiteral("↻"));
    b->setToolTip(QStringLiteral("Atualizar Situação do Cliente"));
    // Clicking the button leaves the focus where it is, so a refresh doesn't set off the exit
    // handler of the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    l->addWidget(b, 0, 2);
    return b;
}

// Fills one stock box from the first row of its query. The box count column is a parameter because
// the two queries name it differently, while weight and unit share their names.
void mostra(const db::Query& q, const char* caixas, QLabel* volumes, QLabel* quantidade, QLabel* unidade)
{
    const bool linha = q.active() && !q.isEmpty();
    auto texto = [&](const char* campo, bool numero) {
        // A closed or empty query blanks the three labels, so figures of an earlier product don't
        // remain on screen.
        if (!linha)
            return QString();
        const db::Value v = q.fieldByName(QString::fromLatin1(campo)).value();
        return numero ? ui::formatValue(v, QStringLiteral(",0.000")) : v.toString();
    };
    volumes->setText(texto(caixas, true));
    quantidade->setText(texto("DISPONIVEL_PESO", true));
    unidade->setText(texto("UNIDADE_MEDIDA", false));
}

} // namespace

// Creates the queries and labels that the other stock and commission methods use without checking
// for null, so it must run once before any of them. The group boxes and edit fields it connects
// must already exist.
void TF_DigitacaoPedidoDetalheProduto::criaComissaoEstoque()
{
    Q_Comissao = consulta(this, "Q_Comissao");
    Q_Comissao->setSql(items::sql::comissao());
    Q_Parametro_Funcionario = consulta(this, "Q_Parametro_Funcionario");
    Q_Parametro_Funcionario->setSql(items::sql::parametroFuncionario());
    // This query gets no SQL here; escolheCaixaEstoque sets it, since the text depends on the
    // version read at that moment.
    Q_Estoque_venda = consulta(this, "Q_Estoque_venda");
    Q_Disponibilidade = consulta(this, "Q_Disponibilidade");
    Q_Disponibilidade->setSql(items::sql::disponibilidade());
    const char* comercial[3] = {"lbVolumesComercial", "lbQuantidadeComercial", "lbUnidadeComercial"};
    btnAtualizaEstoque = caixa(gbEstoqueVirtual, "btnAtualizaEstoque", lbVolumesComercial, lbQuantidadeComercial,
                               lbUnidadeComercial, comercial);
    const char* cota[3] = {"lbVolumesCota", "lbQuantidadeCota", "lbUnidadeCota"};
    SpeedButton1 = caixa(gbEstoqueDisponibilidade, "SpeedButton1", lbVolumesCota, lbQuantidadeCota, lbUnidadeCota, cota);
    ui::onClick(btnAtualizaEstoque, [this] { btnAtualizaEstoqueClick(); });
    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    DBEdit1->onExit = [this](QWidget*) { DBEdit1Exit(); };
    edtI_CamanhaFIFO->onExit = [this](QWidget*) { edtI_CamanhaFIFOExit(); };
    framework::ligaPesquisa(this, B_Campanha, edtI_CamanhaFIFO, [this] { B_CampanhaClick(); });
}

// --- stock ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::escolheCaixaEstoque()
{
    // If the employee query is closed or empty the rule receives null, and the choice is left to
    // caixaEstoque.
    const db::Value verifica = Q_Funcionario->active() && !Q_Funcionario->isEmpty()
                                   ? Q_Funcionario->fieldByName(QStringLiteral("VERIFICA_ESTOQUE")).value()
                                   : db::Value();
    const items::CaixaEstoque c = items::caixaEstoque(!inserindo(), campoItem("MODO_EMBARQUE").toString(),
                                                      detalhe_->vValidarCotaEstoqueComercial, verifica);
    // Both tests look at the same value, so at most one box is visible; any other choice hides
    // both. This has to come before Estoque_Vendas, which does nothing while the commercial box is
    // hidden.
    gbEstoqueVirtual->setVisible(c == items::CaixaEstoque::Comercial);
    gbEstoqueDisponibilidade->setVisible(c == items::CaixaEstoque::Cota);
    Q_Estoque_venda->close();
    // The SQL is set while the query is closed and before Estoque_Vendas looks up its parameters,
    // because the parameters belong to the chosen text.
    Q_Estoque_venda->setSql(items::sql::estoqueVenda(items::sql::versaoEstoqueComercial()));
    if (!inserindo())
        Estoque_Vendas(campoItem("CODIGO_PRODUTO").toString().trimmed());
    else
        Q_Disponibilidade->close();   // the next item shows no stock of the one before
    // Needed even after Estoque_Vendas, which returns without updating the labels when its box is
    // hidden, and on an insert, where both queries are now closed.
    mostraEstoque();
}

// Loads the commercial stock of the given product code, taking company and dates from the order
// and the warehouse from the form. The SQL must already have been set by escolheCaixaEstoque.
void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const QString& Codigo_Produto)
{
    // isHidden looks at the box's own flag, whereas isVisible would also be false while the form
    // around it isn't shown yet, and the stock would then not load during opening.
    if (gbEstoqueVirtual->isHidden())
        return;
    db::Query& pedido = *detalhe_->MainTable;
    auto dp = [&](const char* c) { return pedido.fieldByName(QString::fromLatin1(c)).value(); };
    Q_Estoque_venda->close();
    Q_Estoque_venda->paramByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(db::Value(Codigo_Almoxarifado));
    // The SQL text varies by version and may lack this parameter, so it is looked up with find and
    // skipped when absent.
    if (db::Param* e = Q_Estoque_venda->params().find(QStringLiteral("CODIGO_EMPRESA")))
        e->setValue(dp("CODIGO_EMPRESA"));
    Q_Estoque_venda->paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(db::Value(Codigo_Produto));
    // Both the shipping and the delivery date are passed; dataEmbarqueEstoque settles which date
    // the query gets.
    Q_Estoque_venda->paramByName(QStringLiteral("DATA_EMBARQUE"))
        .setValue(items::dataEmbarqueEstoque(dp("DATA_EMBARQUE"), dp("DATA_ENTREGA")));
    Q_Estoque_venda->open();
    mostraEstoque();
}

// Refreshes the commercial stock from the code in the edit box, which may differ from the one last
// queried.
void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick()
{
    Q_Estoque_venda->close();
    const QString codigo = Codigo_Produto->text().trimmed();
    if (!codigo.isEmpty())
        Estoque_Vendas(codigo);
    // The query is still closed here if the box was empty or Estoque_Vendas gave up. It is then
    // rerun with the product it was last given; with a null product it stays closed and the labels
    // go blank.
    if (!Q_Estoque_venda->active() && !Q_Estoque_venda->paramByName(QStringLiteral("CODIGO_PRODUTO")).value().isNull())
        Q_Estoque_venda->open();
    mostraEstoque();
}

// Binds the quota stock query to the product key, the order's company, region, sector and issue
// date, and the item's campaign. The campaign is a parameter, so a change of campaign needs a new
// call, as edtI_CamanhaFIFOExit makes.
void TF_DigitacaoPedidoDetalheProduto::abreDisponibilidade()
{
    db::Query& pedido = *detalhe_->MainTable;
    auto dp = [&](const char* c) {
        // A field the order's query doesn't have is bound as null instead of being an error.
        db::Field* f = pedido.findField(QString::fromLatin1(c));
        return f ? f->value() : db::Value();
    };
    Q_Disponibilidade->close();
    auto p = [&](const char* nome, const db::Value& v) { Q_Disponibilidade->paramByName(QString::fromLatin1(nome)).setValue(v); };
    p("p_codigo_empresa", dp("CODIGO_EMPRESA"));
    p("p_sequencial_produto", db::Value(sequencial_produto));
    p("p_sequencial_regiao_venda", dp("SEQUENCIAL_REGIAO_VENDA"));
    p("p_sequencial_setor_venda", dp("SEQUENCIAL_SETOR_VENDA"));
    p("p_data", dp("DATA_EMISSAO"));
    p("p_id_campanha_fifo", campoItem("ID_CAMPANHA_FIFO"));
    Q_Disponibilidade->open();
    mostraEstoque();
}

void TF_DigitacaoPedidoDetalheProduto::fechaDisponibilidade()
{
    Q_Disponibilidade->close();
    mostraEstoque();
}

// Reruns the quota query with the values bound by the last abreDisponibilidade. Changes made since
// then to the order or the campaign aren't picked up, because nothing is bound again here.
void TF_DigitacaoPedidoDetalheProduto::SpeedButton1Click()
{
    Q_Disponibilidade->close();
    // A null product key leaves the query closed, and mostraEstoque then blanks the box.
    if (!Q_Disponibilidade->paramByName(QStringLiteral("p_sequencial_produto")).value().isNull())
        Q_Disponibilidade->open();
    mostraEstoque();
}

// Redraws both boxes from whatever state the queries are in. It opens nothing, so each method that
// opens or closes one of them calls it afterwards.
void TF_DigitacaoPedidoDetalheProduto::mostraEstoque()
{
    mostra(*Q_Estoque_venda, "DISPONIVEL_CAIXA", lbVolumesComercial, lbQuantidadeComercial, lbUnidadeComercial);
    mostra(*Q_Disponibilidade, "DISPONIVEL", lbVolumesCota, lbQuantidadeCota, lbUnidadeCota);
}

// --- FIFO campaign ----------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::detectaCampanha()
{
    const QString codigo = campoItem("CODIGO_PRODUTO").toString().trimmed();
    // Without a product there is nothing to look up, so the panel is hidden and the row is left as
    // it is.
    if (codigo.isEmpty()) {
        PnlItemPedidoCampanhaFIFO->setVisible(false);
        return;
    }
    db::Query& pedido = *detalhe_->MainTable;
    auto dp = [&](const char* c) {
        db::Field* f = pedido.findField(QString::fromLatin1(c));
        return f ? f->value() : db::Value();
    };
    if (items::sql::campanhaAplicavel({dp("CODIGO_EMPRESA"), dp("CODIGO_ENTIDADE_REPRESENTANTE"), dp("NUMERO_TABELA"),
                                       dp("DATA_EMISSAO")},
                                      codigo)) {
        PnlItemPedidoCampanhaFIFO->setVisible(true);
        foca(edtI_CamanhaFIFO);
        return;
    }
    PnlItemPedidoCampanhaFIFO->setVisible(false);
    // With no applicable campaign, a value left from another product is removed; otherwise the row
    // would keep a campaign the user can no longer see. The null test avoids writing to a row that
    // has none.
    if (!campoItem("ID_CAMPANHA_FIFO").isNull())
        item().fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).clear();
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick()
{
    foca(edtI_CamanhaFIFO);
    db::Query& pedido = *detalhe_->MainTable;
    const detalhe::sql::Pesquisa p = items::sql::pesquisaCampanhas(
        pedido.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(), produtoDoItem(),
        pedido.fieldByName(QStringLiteral("DATA_EMISSAO")).value());
    // The shared search dialog is used if it exists. Otherwise one is created for this call, and
    // propria destroys it when the method ends.
    framework::TF_PesquisaGlobal5* d = framework::F_PesquisaGlobal5;
    ui::FormPtr<framework::TF_PesquisaGlobal5> propria;
    if (!d) {
        propria.reset(ui::Form::create<framework::TF_PesquisaGlobal5>(this));
        d = propria.get();
    }
    d->setWindowTitle(QStringLiteral("Pesquisa Campanha FIFO"));
    // The shared dialog outlives this call, so its title must be put back on every way out,
    // exceptions included. Declared after propria, the guard runs before a dialog created here is
    // destroyed.
    const auto volta = qScopeGuard([d] { d->setWindowTitle(QStringLiteral("Pesquisa")); });
    // The exit handler is handed over with the field, so that a campaign picked from the list gets
    // the same checks as a typed one.
    escolhe(d->Open(p.sql, 1, 2, 3, framework::pgWordSearch, {}, p.params), edtI_CamanhaFIFO,
            &TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit);
}

// Tests the item's campaign against the product code passed in, using the order's company and
// issue date, not today's date.
bool TF_DigitacaoPedidoDetalheProduto::CampanhaVigente(const QString& codigoProduto)
{
    db::Query& pedido = *detalhe_->MainTable;
    return items::sql::campanhaVigente(campoItem("ID_CAMPANHA_FIFO"), pedido.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(),
                                       codigoProduto, pedido.fieldByName(QStringLiteral("DATA_EMISSAO")).value());
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit()
{
    executa([this] {
        db::Query& it = item();
        const QString produto = campoItem("CODIGO_PRODUTO").toString().trimmed();
        // The lookups are passed as functions, so saidaCampanha decides which of them to run. They
        // refer to locals of this block and must not be kept beyond the call.
        items::ConsultaCampanha c;
        c.descricao = [](const db::Value& id) { return items::sql::descricaoCampanha(id); };
        c.vigente = [&] { return CampanhaVigente(produto); };
        const bool podeFocar = edtI_CamanhaFIFO->isEnabled() && edtI_CamanhaFIFO->isVisible();
        const auto s = items::saidaCampanha(campoItem("ID_CAMPANHA_FIFO"), podeFocar, c, [&] {
            it.fieldByName(QStringLiteral("DESCRICAO_CAMPANHA")).clear();
        });
        // No result means the exit ends here: description, price and quota stock are not updated
        // below.
        if (!s)
            return;
        it.fieldByName(QStringLiteral("DESCRICAO_CAMPANHA")).setValue(s->descricao);
        // The table price replaces the item's unit price, including one typed by hand, but only
        // when the rule asks for it.
        if (s->reprecifica)
            it.fieldByName(QStringLiteral("VALOR_UNITARIO")).setValue(db::Value(RetornaPrecoTabela(produto, 0)));
        // Comes last so that the quota stock is queried with the campaign now in the row. A code
        // that matches no product is skipped.
        if (!produto.isEmpty() && !items::sql::sequencialProduto(produto).isNull())
            abreDisponibilidade();
    });
}

} // namespace korva::orders
