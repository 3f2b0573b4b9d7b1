/*
 * Keeps the list of default products in a small window with a read-only grid: products come in
 * through a search and go out through a confirmed delete. The constructor builds the query, the
 * grid and the buttons but loads nothing; the rows are read when the window is shown. Both button
 * handlers write straight to the database through the query's own connection, then close and
 * reopen the query, so the grid shows the stored list and is never edited in place.
 */
#include "approvals/liberacao/U_LiberacaoPrecoProdutoPadrao.h"
#include "approvals/liberacao/liberacao_planilha_sql.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::approvals {

TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_LiberacaoPrecoProdutoPadrao"));
    setWindowTitle(QStringLiteral("Produtos Padrão"));
    resize(520, 420);
    Q_ProdutosPadrao = new db::Query(this);
    Q_ProdutosPadrao->setObjectName(QStringLiteral("Q_ProdutosPadrao"));
    Q_ProdutosPadrao->setSql(sql::produtosPadrao());
    auto* l = new QHBoxLayout;
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(Q_ProdutosPadrao);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), 90);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    DBGrid1->columnsChanged();
    l->addWidget(DBGrid1, 1);
    auto* side = new QVBoxLayout;
    auto botao = [&](const char* name, const QString& text) {
        // Parented to the form, so Qt deletes the button with it.
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        side->addWidget(b);
        return b;
    };
    B_Adiciona = botao("B_Adiciona", QStringLiteral("&Incluir"));
    B_Exclui = botao("B_Exclui", QStringLiteral("&Excluir"));
    side->addStretch();
    l->addLayout(side);
    body()->addLayout(l, 1);
    ui::onClick(B_Adiciona, [this] { B_AdicionaClick(); });
    ui::onClick(B_Exclui, [this] { B_ExcluiClick(); });
}

void TF_LiberacaoPrecoProdutoPadrao::FormShow()
{
    TF_Single_Form5::FormShow();
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick()
{
    const db::Value codigo =
        framework::pesquisaGlobal5(this, sql::pesquisaProdutosForaDoPadrao(), 1, 2, 1, framework::pgWordSearch);
    // A null code means nothing was chosen, and the list stays as it is.
    if (codigo.isNull())
        return;
    Q_ProdutosPadrao->database().exec(sql::insereProdutoPadrao(), {{QStringLiteral("CODIGO_PRODUTO"), db::Value(codigo.toString())}});
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick()
{
    if (!ui::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    // The delete goes by SEQUENCIAL_PRODUTO, which the grid does not show, not by the visible
    // code. An empty list has no row to read, so the key is then null.
    const db::Value produto = Q_ProdutosPadrao->isEmpty() ? db::Value()
                                                           : Q_ProdutosPadrao->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
    Q_ProdutosPadrao->database().exec(sql::excluiProdutoPadrao(), {{QStringLiteral("SEQUENCIAL_PRODUTO"), produto}});
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}

} // namespace korva::approvals
