/*
 * Lays out two data grids side by side over one data source: a read-only one on the left, fixed to
 * the width of its columns, and one on the right with a column for each store quantity. The
 * constructor creates every column once; mostraColunas later changes only visibility, captions and
 * width, and setEditavel changes only the right grid's read-only state. The two vertical scroll
 * bars drive each other so the rows stay level. An event filter on both grids emits saiu() when
 * focus goes from one of them to somewhere outside this widget.
 */
#include "orders/detalhe/distribuicao/grade_distribuicao.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

namespace korva::orders::distribuicao {

namespace {

// Both parts are made here so that they share the same minimum header height.
ui::DataGrid* grade(QWidget* parent, const char* nome, ui::DataSource* ds)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setDataSource(ds);
    g->horizontalHeader()->setMinimumHeight(32);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return g;
}

} // namespace

GradeDistribuicao::GradeDistribuicao(ui::DataSource* ds, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxGridDistribuicaoRede"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    fixa_ = grade(this, "cxGridDistribuicaoRedeFixa", ds);
    struct C { const char* campo; const char* legenda; int largura; };
    {
        // The inner block ends the batch before the bands are set and columnsChanged() runs.
        ui::DataGrid::ColumnBatch lote(*fixa_);
        for (const C& c : {C{"CODIGO_PRODUTO", "Produto", 61}, C{"DESCRICAO", "Descrição", 205},
                           C{"QUANTIDADE_ITEM", "Qtde", 74}, C{"PESO_ITEM", "Peso", 78}, C{"TIPO_UNIDADE_MEDIDA", "Und.", 29},
                           C{"TOTAL_DISTRIBUIDO", "Total   Distribuido", 84}})
            fixa_->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.legenda), c.largura);
    }
    fixa_->setReadOnly(true);
    fixa_->setBands({{QString(), 0, fixa_->columnCount()}});
    fixa_->columnsChanged();
    fixa_->horizontalHeader()->setSectionsMovable(false);
    fixa_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixa_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->verticalHeader()->hide();
    // The band is as wide as its columns (531 at their own widths; a caption wider in the
    // font in use widens its column).
    auto ajusta = [this] { fixa_->setFixedWidth(fixa_->horizontalHeader()->length() + 2 * fixa_->frameWidth()); };
    // The signal covers later width changes only, so ajusta() is also called once by hand for the
    // initial width.
    connect(fixa_->horizontalHeader(), &QHeaderView::sectionResized, this, ajusta);
    ajusta();
    l->addWidget(fixa_);

    distribuicao_ = grade(this, "cxGridDistribuicaoRedeDistribuicao", ds);
    {
        ui::DataGrid::ColumnBatch lote(*distribuicao_);
        // The hidden key takes index 0, which is why the band below starts at column 1.
        distribuicao_->addColumn(QStringLiteral("ID_PEDIDO_DISTRIBUICAO_REDE")).visible = false;
        for (int n = 1; n <= kColunas; ++n) {
            ui::GridColumn& c = distribuicao_->addColumn(QStringLiteral("QUANTIDADE_%1").arg(n), QString(), 100);
            c.visible = false;
            c.readOnly = false;
            c.postOnEdit = true;
            c.alignment = Qt::AlignCenter;
            c.displayFormat = QStringLiteral("#,##0.000");
        }
    }
    distribuicao_->setBands({{QStringLiteral("Distribuição"), 1, kColunas}});
    distribuicao_->columnsChanged();
    distribuicao_->horizontalHeader()->setSectionsMovable(false);
    distribuicao_->horizontalHeader()->setMinimumSectionSize(100);
    distribuicao_->verticalHeader()->hide();
    l->addWidget(distribuicao_, 1);
    l->addStretch(0);   // takes the room of a hidden band

    // One vertical position for both parts.
    connect(distribuicao_->verticalScrollBar(), &QScrollBar::valueChanged, fixa_->verticalScrollBar(), &QScrollBar::setValue);
    connect(fixa_->verticalScrollBar(), &QScrollBar::valueChanged, distribuicao_->verticalScrollBar(), &QScrollBar::setValue);
    fixa_->installEventFilter(this);
    distribuicao_->installEventFilter(this);
    setEditavel(false);
    mostraColunas({});
}

// The number goes through colunaValida before it becomes part of a field name.
int GradeDistribuicao::colunaQuantidade(int n) const
{
    return distribuicao_->columnIndex(QStringLiteral("QUANTIDADE_%1").arg(colunaValida(n)));
}

// All store columns are hidden first, so one that lost its store since the last call disappears.
// The band's width is kept even while the band is hidden, but the minimum width then drops to 0 to
// give the room back.
void GradeDistribuicao::mostraColunas(const ColunasDistribuicao& c)
{
    for (int n = 1; n <= kColunas; ++n)
        distribuicao_->column(colunaQuantidade(n)).visible = false;
    for (const ColunaLoja& loja : c.colunas) {
        ui::GridColumn& col = distribuicao_->column(colunaQuantidade(loja.coluna));
        col.visible = true;
        col.caption = QString(loja.legenda).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    larguraBanda_ = c.larguraBanda;
    // While the query tells its controls nothing, the grid takes the columns with the rows.
    if (!distribuicao_->query() || !distribuicao_->query()->controlsDisabled())
        distribuicao_->columnsChanged();
    distribuicao_->setVisible(c.bandaVisivel);
    distribuicao_->setMinimumWidth(c.bandaVisivel ? larguraBanda_ : 0);
}

void GradeDistribuicao::setEditavel(bool on)
{
    editavel_ = on;
    distribuicao_->setReadOnly(!on);
}

// isVisibleTo answers for the band itself, so the result is right even while this widget or its
// window is not shown yet.
bool GradeDistribuicao::bandaVisivel() const
{
    return distribuicao_->isVisibleTo(this);
}

// Hidden columns are skipped: from index 5, with 4 and 3 hidden, the focus lands on 2. With no
// visible column to the left, the current cell stays.
void GradeDistribuicao::voltaUmaCelula()
{
    const int atual = distribuicao_->currentColumn();
    for (int c = atual - 1; c >= 0; --c)
        if (!distribuicao_->isColumnHidden(c)) {
            distribuicao_->setCurrentColumn(c);
            return;
        }
}

bool GradeDistribuicao::eventFilter(QObject* o, QEvent* e)
{
    // Qt has already moved the focus when FocusOut arrives, so focusWidget() is the new holder. A
    // child of this widget, such as the other grid, does not count as leaving; no focus widget at
    // all does. The event is only observed and goes on to the grid.
    if (e->type() == QEvent::FocusOut) {
        QWidget* agora = QApplication::focusWidget();
        if (!agora || (!isAncestorOf(agora) && agora != this))
            emit saiu();
    }
    return QWidget::eventFilter(o, e);
}

} // namespace korva::orders::distribuicao
