// The release spreadsheet's grid: loading, new rows, a row's product and quantity, the save of a
// posted row and the delete.
#include "approvals/liberacao/U_LiberacaoPrecoProduto.h"
#include "approvals/liberacao/U_LiberacaoPrecoProdutoPadrao.h"
#include "approvals/liberacao/liberacao_planilha_rules.h"
#include "approvals/liberacao/liberacao_planilha_sql.h"
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace korva::approvals {

namespace {

// The chosen day at midnight, the form in which both ends of the period go to the database.
db::Value dia(const QDateEdit* d) { return db::Value(QDateTime(d->date(), QTime(0, 0))); }

constexpr int kIniciado = 1;

} // namespace

// True while the current row has unposted changes pending, new or existing. The field handlers
// check it before they write.
bool TF_LiberacaoPrecoProduto::editandoLinha() const
{
    const db::DataSetState s = Q_Produtos->state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Settles the row being edited before the dataset moves on. A blank product code, spaces included,
// cancels the row; otherwise post() leads to the checks in Q_ProdutosBeforePost, and a refusal
// there aborts the caller too, so the user stays on the row.
void TF_LiberacaoPrecoProduto::postaPendente()
{
    if (!editandoLinha())
        return;
    const db::Value codigo = Q_Produtos->fieldByName(QStringLiteral("CODIGO_PRODUTO")).value();
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        Q_Produtos->cancel();
    else
        Q_Produtos->post();
}

// Reloads the grid for the current header and period. It ends the header cascade and also follows
// a delete and a visit to the default products.
void TF_LiberacaoPrecoProduto::b_executeClick()
{
    // Settled while the dataset is still open; after close() there is no row left to post.
    if (Q_Produtos->active())
        postaPendente();
    Q_Produtos->close();
    db::Params& p = Q_Produtos->params();
    p[QStringLiteral("empresa")].setValue(db::Value(empresaCaixa()));
    p[QStringLiteral("representante")].setValue(db::Value(v_codigo_representante));
    p[QStringLiteral("cliente")].setValue(db::Value(v_codigo_cliente));
    p[QStringLiteral("tabela")].setValue(db::Value(v_sequencial_tabela_preco));
    p[QStringLiteral("condicao_pagamento")].setValue(db::Value(v_sequencial_condicao_pagamento));
    p[QStringLiteral("data_vencimento")].setValue(dia(AdrockDateTimeEdit1));
    p[QStringLiteral("data_vencimento_final")].setValue(dia(AdrockDateTimeEdit2));
    Q_Produtos->open();
    // The company's parameters are read again before ajustaQuantidade, which takes its flag from
    // them. That call also has to follow the opening of Q_Produtos: Q_ProdutosAfterOpen gives the
    // quantity three decimals, and ajustaQuantidade may replace that format.
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(empresaCaixa()));
    Q_Parametros->open();
    ajustaQuantidade();
}

// Editing needs client, representative and table; the condition is not required, since some tables
// have none. With client 12, representative 3 and table 0, for example, the grid and all three
// buttons are disabled.
void TF_LiberacaoPrecoProduto::habilitaBotoes()
{
    const bool cabecalho = v_codigo_representante != 0 && v_codigo_cliente != 0 && v_sequencial_tabela_preco != 0;
    B_Adiciona->setEnabled(cabecalho);
    NovoRegistro->setEnabled(cabecalho);
    DTVProduto->setEnabled(cabecalho);
    // Default products (PADRAO other than 0) cannot be deleted from here. The tests for an open,
    // filled dataset come first, so that PADRAO is read only when there is a row.
    B_Exclui->setEnabled(cabecalho && Q_Produtos->active() && !Q_Produtos->isEmpty()
                         && Q_Produtos->fieldByName(QStringLiteral("PADRAO")).asInteger() == 0);
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterOpen()
{
    // A typed code and a typed quantity are checked as soon as the grid writes them.
    Q_Produtos->fieldByName(QStringLiteral("CODIGO_PRODUTO")).onChange = [this](db::Field&) {
        DTVProdutoCODIGO_PRODUTOPropertiesValidate();
    };
    // The quantity handler writes this same field, so the flag keeps it from being called again by
    // its own write. For the product code the same test sits inside the handler.
    Q_Produtos->fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO")).onChange = [this](db::Field&) {
        if (!carregando_)
            DTVProdutoPESO_MINIMOPropertiesValidate();
    };
    habilitaBotoes();
    for (const char* f : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO"})
        Q_Produtos->fieldByName(QString::fromLatin1(f)).displayFormat = QStringLiteral(",0.00");
    Q_Produtos->fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO")).displayFormat = QStringLiteral(",0.000");
}

// The delete button depends on the current row's PADRAO, so it is worked out again on each move.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterScroll() { habilitaBotoes(); }

// Whether the quantity can be typed, and what its column is called.
void TF_LiberacaoPrecoProduto::ajustaQuantidade()
{
    // A company without a parameter row counts as having the option off.
    const bool acordo = !Q_Parametros->isEmpty()
                        && Q_Parametros->fieldByName(QStringLiteral("LIBERAR_PRECO_ACORDO_QTDE_NEG")).asInteger() == 1;
    const bool variacao = v_variacao_unidade_vendida == 1;
    ui::GridColumn& c = DTVProduto->column(DTVProduto->columnIndex(QStringLiteral("PESO_MINIMO_LIBERACAO")));
    // The quantity opens in two cases: the table has variation 1, whatever the check box says, or
    // the box is clear and the company's option is on. With variation 0, option 1 and the box
    // ticked, the column is locked.
    c.readOnly = !((!CheckBox1->isChecked() && acordo) || variacao);
    db::Field& f = Q_Produtos->fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO"));
    if (variacao) {
        c.caption = QStringLiteral("Qtde Prevista");
        // Set on both the field and the column, so that the two formats stay equal.
        f.displayFormat = c.displayFormat = QStringLiteral(",0");
    } else if (!CheckBox1->isChecked() && acordo) {
        c.caption = QStringLiteral("Peso Mínimo");
        f.displayFormat = c.displayFormat = QStringLiteral(",0.000");
    }
    DTVProduto->columnsChanged();
}

void TF_LiberacaoPrecoProduto::CheckBox1Click()
{
    const bool acordo = !Q_Parametros->isEmpty()
                        && Q_Parametros->fieldByName(QStringLiteral("LIBERAR_PRECO_ACORDO_QTDE_NEG")).asInteger() == 1;
    ui::GridColumn& c = DTVProduto->column(DTVProduto->columnIndex(QStringLiteral("PESO_MINIMO_LIBERACAO")));
    c.readOnly = CheckBox1->isChecked() || !acordo;
    DTVProduto->columnsChanged();
}

void TF_LiberacaoPrecoProduto::B_AdicionaClick()
{
    // Settled first: if the pending row is refused, the abort prevents the append and the user
    // stays on that row.
    postaPendente();
    Q_Produtos->append();
    DTVProduto->setFocus(Qt::OtherFocusReason);
}

// Gives a new row its flags, so they reach the save as 0 and not as null. PADRAO 0 also lets
// habilitaBotoes allow its deletion.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterInsert()
{
    for (const char* f : {"PADRAO", "ALTERA_COMISSAO", "VENDA_LIBERADA"})
        Q_Produtos->fieldByName(QString::fromLatin1(f)).setValue(db::Value(0));
}

void TF_LiberacaoPrecoProduto::FormKeyUp(int key)
{
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Limited to new rows, so leaving the commission of an existing row does not add one.
    if (Q_Produtos->state() != db::DataSetState::Insert
        || DTVProduto->currentColumn() != DTVProduto->columnIndex(QStringLiteral("COMISSAO")))
        return;
    postaPendente();
    Q_Produtos->append();
    // Back to the first column, ready for the next row's entry.
    DTVProduto->setCurrentColumn(0);
}

void TF_LiberacaoPrecoProduto::DTVProdutoFocusedItemChanged()
{
    const bool venda = DTVProduto->currentColumn() == DTVProduto->columnIndex(QStringLiteral("VENDA_LIBERADA"));
    // The hint belongs to this one column; moving to another clears it.
    Panel1->setText(venda ? QStringLiteral("* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente "
                                           "de estar bloqueada na tabela de preço")
                          : QString());
}

void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick()
{
    const db::Value v =
        framework::pesquisaGlobal5(this, sql::pesquisaProdutosForaDoPadrao(), 1, 2, kIniciado, framework::pgWordSearch);
    if (v.isNull())
        return;
    // The row has to be in edit state before CarregaProduto writes to it. A cancelled search
    // returns earlier and so does not start an edit.
    if (!editandoLinha())
        Q_Produtos->edit();
    CarregaProduto(v.toString());
}

// Runs on every change of the product code, including the ones CarregaProduto makes itself;
// carregando_ stops those from starting another load.
void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesValidate()
{
    if (carregando_ || !editandoLinha())
        return;
    CarregaProduto(Q_Produtos->fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());
}

// Fills the current row from a product code, typed or searched: description, key and table price
// for the held table, client, condition and start date. The row must already be in edit or insert
// state.
void TF_LiberacaoPrecoProduto::CarregaProduto(const QString& codigo)
{
    carregando_ = true;
    // Clears the flag on every way out, exceptions and the early return included. Left set, it
    // would silence the checks of later typed codes and quantities.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{carregando_};
    auto p = dados::primeiraLinha(sql::produtoPlanilha(), {{QStringLiteral("CODIGO_PRODUTO"), db::Value(codigo)},
                                                            {QStringLiteral("tabela"), db::Value(v_sequencial_tabela_preco)},
                                                            {QStringLiteral("empresa"), db::Value(empresaCaixa())},
                                                            {QStringLiteral("cliente"), db::Value(v_codigo_cliente)},
                                                            {QStringLiteral("condicao_pagamento"), db::Value(v_sequencial_condicao_pagamento)},
                                                            {QStringLiteral("data_vencimento"), dia(AdrockDateTimeEdit1)}});
    db::Query& q = *Q_Produtos;
    if (!p) {
        ui::error(QStringLiteral("Produto não encontrado!"));
        // An unknown code is blanked so that postaPendente sees a row without product and cancels
        // it instead of posting.
        q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).clear();
        postaPendente();
        return;
    }
    q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).setValue(db::Value(codigo));
    q.fieldByName(QStringLiteral("DESCRICAO")).setValue((*p)[QStringLiteral("DESCRICAO")].value());
    q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue((*p)[QStringLiteral("SEQUENCIAL_PRODUTO")].value());
    // This becomes the reference that the released price is measured against when the row is
    // posted.
    q.fieldByName(QStringLiteral("PRECO_ANTERIOR")).setValue((*p)[QStringLiteral("PRECO_TABELA")].value());
    // A released price and commission entered for the previous product must not carry over to the
    // new one.
    for (const char* f : {"PRECO_LIBERADO", "COMISSAO", "ALTERA_COMISSAO"})
        q.fieldByName(QString::fromLatin1(f)).setValue(db::Value(0));
}

// For tables with variation 1 the reference price depends on the quantity, so a new quantity
// fetches the price again. Other tables keep the price loaded with the product.
void TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMOPropertiesValidate()
{
    if (v_variacao_unidade_vendida != 1 || !editandoLinha())
        return;
    db::Query& q = *Q_Produtos;
    // Raised before the writes below, because writing the quantity would otherwise call this
    // method again through onChange.
    carregando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{carregando_};
    const double quantidade = q.fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO")).asFloat();
    auto r = dados::referencia(db::Value(v_sequencial_tabela_preco), q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value(),
                               db::Value(v_sequencial_condicao_pagamento), quantidade);
    // Without a reference for this quantity the row keeps the price it had.
    if (!r)
        return;
    q.fieldByName(QStringLiteral("PRECO_ANTERIOR")).setValue(db::Value(r->preco));
    q.fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO")).setValue(db::Value(quantidade));
}

// Checks the row and then saves it: the rules decide on discard, commission and price bands, and
// grava writes the result. A refusal is shown to the user and ends in an abort, so the row is not
// saved.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforePost()
{
    db::Query& q = *Q_Produtos;
    // The rules get their data through these functions and do not query the database themselves.
    // The lambdas run only if the rules reach them, so an uncut price does not load the bands.
    ServicosPlanilha s;
    s.condicaoInformada = v_sequencial_condicao_pagamento != 0;
    s.condicaoPertence = [this] {
        return dados::condicaoPertence(db::Value(v_codigo_cliente), db::Value(v_sequencial_tabela_preco),
                                       db::Value(v_sequencial_condicao_pagamento));
    };
    s.faixasMescladas = [] { return dados::faixas(ModoFaixas::Mesclado); };
    s.permissao = dados::permissaoForaFaixa;
    ResultadoPlanilha r;
    try {
        r = preGravacaoPlanilha({q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value(),
                                 q.fieldByName(QStringLiteral("PRECO_ANTERIOR")).asFloat(),
                                 q.fieldByName(QStringLiteral("PRECO_LIBERADO")).asFloat()},
                                s);
        // Leaves the handler here; the catch below takes only LiberacaoRecusada, so a discarded
        // row shows no message.
        if (r.destino == DestinoLinha::Descarta)
            abortAction();
        // Must come before grava, which reads the commission again from the fields.
        if (r.zeraComissao) {
            q.fieldByName(QStringLiteral("COMISSAO")).setValue(db::Value(0));
            q.fieldByName(QStringLiteral("ALTERA_COMISSAO")).setValue(db::Value(0));
        }
        if (q.fieldByName(QStringLiteral("PRECO_LIBERADO")).asFloat() != 0)
            confereEscritaPlanilha(EscritaPlanilha::Grava, empresaCaixa(), direitos_);
    } catch (const LiberacaoRecusada& e) {
        mostraRecusa(e.recusa);
        abortAction();
    }
    grava(q, r.foraAlcada);
}

// The save block of a grid row: one statement that commits at once.
void TF_LiberacaoPrecoProduto::grava(db::Query& q, int foraAlcada)
{
    // Row values are read from the fields at this point, so changes made by the checks before the
    // call are included.
    auto f = [&q](const char* nome) { return q.fieldByName(QString::fromLatin1(nome)).value(); };
    // A new sequence number is drawn on each save, for edited rows as well as new ones.
    const double id = core::ProximoValorSequencia(QStringLiteral("KORVA_VEN.SQ_LIBERACAO_PRECO"));
    // Client, company, representative, table, condition and period come from the header, not from
    // the row, as does REDE, which follows the check box at the moment of posting.
    db::Params p{{QStringLiteral("ID"), db::Value(id)},
                 {QStringLiteral("CLIENTE"), db::Value(v_codigo_cliente)},
                 {QStringLiteral("EMPRESA"), db::Value(empresaCaixa())},
                 {QStringLiteral("REPRESENTANTE"), db::Value(v_codigo_representante)},
                 {QStringLiteral("TABELA"), db::Value(v_sequencial_tabela_preco)},
                 {QStringLiteral("CONDICAO"), db::Value(v_sequencial_condicao_pagamento)},
                 {QStringLiteral("PRODUTO"), f("SEQUENCIAL_PRODUTO")},
                 {QStringLiteral("PRECO_ANTERIOR"), f("PRECO_ANTERIOR")},
                 {QStringLiteral("PRECO_LIBERADO"), f("PRECO_LIBERADO")},
                 {QStringLiteral("PESO"), f("PESO_MINIMO_LIBERACAO")},
                 {QStringLiteral("DATA_INICIO"), dia(AdrockDateTimeEdit1)},
                 {QStringLiteral("DATA_FINAL"), dia(AdrockDateTimeEdit2)},
                 {QStringLiteral("COMISSAO"), f("COMISSAO")},
                 {QStringLiteral("ALTERA_COMISSAO"), f("ALTERA_COMISSAO")},
                 {QStringLiteral("REDE"), db::Value(CheckBox1->isChecked() ? 1 : 0)},
                 {QStringLiteral("VENDA_LIBERADA"), f("VENDA_LIBERADA")},
                 {QStringLiteral("FORA_ALCADA"), db::Value(foraAlcada)}};
    db::Database& d = Q_Produtos->database();
    d.execBlock(sql::gravaLiberacaoPlanilha(), p);
}

void TF_LiberacaoPrecoProduto::B_ExcluiClick()
{
    if (!ui::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    // Checked before the pending edit is touched, so a refusal leaves the row as the user had it.
    try {
        confereEscritaPlanilha(EscritaPlanilha::Exclui, empresaCaixa(), direitos_);
    } catch (const LiberacaoRecusada& e) {
        mostraRecusa(e.recusa);
        return;
    }
    db::Query& q = *Q_Produtos;
    if (q.state() == db::DataSetState::Insert)
        q.cancel();
    else if (q.state() == db::DataSetState::Edit)
        q.post();
    db::Params p{{QStringLiteral("produto"), q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value()},
                 {QStringLiteral("empresa"), db::Value(empresaCaixa())},
                 {QStringLiteral("representante"), db::Value(v_codigo_representante)},
                 {QStringLiteral("cliente"), db::Value(v_codigo_cliente)},
                 {QStringLiteral("tabela"), db::Value(v_sequencial_tabela_preco)},
                 {QStringLiteral("condicao_pagamento"), db::Value(v_sequencial_condicao_pagamento)},
                 {QStringLiteral("data_vencimento"), dia(AdrockDateTimeEdit1)},
                 {QStringLiteral("data_vencimento_final"), dia(AdrockDateTimeEdit2)}};
    q.database().execBlock(sql::excluiLiberacaoPlanilha(), p);
    // Loads the grid again so that it shows what the query returns after the delete.
    b_executeClick();
}

void TF_LiberacaoPrecoProduto::b_produtosClick()
{
    ui::FormPtr<TF_LiberacaoPrecoProdutoPadrao> padrao(ui::Form::create<TF_LiberacaoPrecoProdutoPadrao>(this));
    padrao->showModal();
    // The window is destroyed before the reload, which is needed because the default products
    // decide which rows the sheet shows.
    padrao.reset();
    b_executeClick();
}

} // namespace korva::approvals
