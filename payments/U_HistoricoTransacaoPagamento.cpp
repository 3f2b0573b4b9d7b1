/*
 * Builds a form with one grid and reloads it from the database each time FormShow runs. The
 * constructor wires query, data source and grid into a chain, so rows reach the grid without
 * further code. The order number must be stored through SetSequencialPedido first, because
 * FormShow binds whatever is stored, 0 at the start, before it reopens the query. That opening
 * triggers the after-open handler, which puts the number format on the value column.
 */
#include "payments/U_HistoricoTransacaoPagamento.h"
#include "payments/historico_transacao_sql.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include <QHeaderView>
#include <QScopeGuard>

namespace korva::payments {

TF_HistoricoTransacaoPagamento* F_HistoricoTransacaoPagamento = nullptr;

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_HistoricoTransacaoPagamento"));
    setWindowTitle(QStringLiteral("Histórico Transação Pagamento"));
    resize(900, 360);
    Q_HistoricoTransacaoPagamento = new db::Query(this);
    Q_HistoricoTransacaoPagamento->setObjectName(QStringLiteral("Q_HistoricoTransacaoPagamento"));
    Q_HistoricoTransacaoPagamento->setSql(sql::historicoTransacaoPagamento());
    Q_HistoricoTransacaoPagamento->afterOpen = [this](db::Query&) { Q_HistoricoTransacaoPagamentoAfterOpen(); };
    DS_HistoricoTransacaoPagamento = new ui::DataSource(this, Q_HistoricoTransacaoPagamento);
    DS_HistoricoTransacaoPagamento->setObjectName(QStringLiteral("DS_HistoricoTransacaoPagamento"));

    cxGridTransacao = new ui::DataGrid(this);
    cxGridTransacao->setObjectName(QStringLiteral("cxGridTransacao"));
    cxGridTransacao->setDataSource(DS_HistoricoTransacaoPagamento);
    // Column positions matter: the after-open handler reaches VALOR as column 4, counting OPERACAO
    // as 0, so a column inserted before it shifts that index.
    const struct { const char* field; const char* caption; int width; } cols[] = {
        {"OPERACAO", "Operação", 150}, {"DATA", "Data", 120},       {"DATA_EVENTO", "Data Evento", 120},
        {"VIGENCIA_AUTORIZACAO", "Vigência", 120}, {"VALOR", "Valor", 90}, {"STATUS", "Status", 100},
        {"MOTIVO", "Motivo", 200}};
    for (const auto& c : cols) {
        auto& col = cxGridTransacao->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        col.readOnly = true;
    }
    cxGridTransacao->columnsChanged();
    cxGridTransacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridTransacao->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGridTransacao->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    body()->addWidget(cxGridTransacao, 1);
}

void TF_HistoricoTransacaoPagamento::SetSequencialPedido(double ASequencialPedido) { VSequencialPedido = ASequencialPedido; }

void TF_HistoricoTransacaoPagamento::FormShow()
{
    TF_Single_Form5::FormShow();
    // The grid is told once, when the order's rows are in (not at the close and again at the open).
    Q_HistoricoTransacaoPagamento->disableControls();
    // Runs on every way out of FormShow, so the grid gets its controls back even when the open
    // throws.
    const auto avisa = qScopeGuard([this] { Q_HistoricoTransacaoPagamento->enableControls(); });
    Q_HistoricoTransacaoPagamento->close();
    // The number arrives as a double and is bound as a 64-bit integer; the cast drops any
    // fraction, so 1234.0 binds 1234. It is set before the open, which runs with it.
    Q_HistoricoTransacaoPagamento->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(db::Value(qint64(VSequencialPedido)));
    Q_HistoricoTransacaoPagamento->open();
}

void TF_HistoricoTransacaoPagamento::Q_HistoricoTransacaoPagamentoAfterOpen()
{
    // The value's format: the columns laid out again only when it is new (not at every opening).
    const QString formato = QStringLiteral("#,##0.00");
    if (cxGridTransacao->column(4).displayFormat != formato) {
        cxGridTransacao->column(4).displayFormat = formato;
        cxGridTransacao->columnsChanged();
    }
}

} // namespace korva::payments
