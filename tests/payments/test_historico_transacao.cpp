// The card history viewer of one order.
#include "payments/U_HistoricoTransacaoPagamento.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"

using namespace korva;

namespace {

// Works on the form itself: rows go into the history table and are read back through the form's
// own query or its grid, so the SQL and the display texts are tested together.
class Historico : public test::DbTest {
protected:
    // Returns the rows in the order of the query, each as operation, date, event date, status and
    // reason. A new form is made for each call.
    QStringList linhas(double pedido)
    {
        ui::FormPtr<payments::TF_HistoricoTransacaoPagamento> f(ui::Form::create<payments::TF_HistoricoTransacaoPagamento>());
        // The order number has to be set before FormShow, which loads the rows for it.
        f->SetSequencialPedido(pedido);
        f->FormShow();
        db::Query& q = *f->Q_HistoricoTransacaoPagamento;
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << QStringList{q.fieldByName("OPERACAO").asString(), q.fieldByName("DATA").asDateTime().toString("dd HH:mm"),
                             q.fieldByName("DATA_EVENTO").asDateTime().toString("dd HH:mm"), q.fieldByName("STATUS").asString(),
                             q.fieldByName("MOTIVO").asString()}
                     .join('|');
        return r;
    }
};

} // namespace

TEST_F(Historico, WordsReasonsAndOrder)
{
    // Rows 2 and 3 share their date, so the event date decides and 08:00 comes before 08:30,
    // against the order of the ids. Row 3 has a reason that isn't in the reason table: it must
    // still appear, with an empty text. Row 6 has an operation without a word, and row 7 belongs
    // to another order and must stay out.
    admin(R"SQL(
INSERT INTO korva_ven.motivo_autorizacao_pagamento (codigo_resposta, significado) VALUES (57, 'Cartão expirado');
INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data, data_evento,
                                                  valor, status, motivo) VALUES
  (1, 10, 'A', '2024-05-15 10:00', '2024-05-15 10:00', 1234.5, 1, NULL),
  (2, 10, 'P', '2024-05-16 09:00', '2024-05-16 08:30', 1234.5, 2, 57),
  (3, 10, 'C', '2024-05-16 09:00', '2024-05-16 08:00', 1234.5, 8, 99),
  (4, 10, 'F', '2024-05-17 09:00', '2024-05-17 09:00', 10, 99, NULL),
  (5, 10, 'V', '2024-05-18 09:00', '2024-05-18 09:00', 10, 7, NULL),
  (6, 10, 'X', '2024-05-19 09:00', '2024-05-19 09:00', 10, 5, NULL),
  (7, 11, 'A', '2024-05-19 09:00', '2024-05-19 09:00', 10, 1, NULL);
)SQL");
    // Status 99 in row 4 shows the same word as status 8, so a number outside the known ones is
    // displayed as Chargeback and not left empty.
    EXPECT_EQ(linhas(10), (QStringList{"Pré-Autorização Crédito|15 10:00|15 10:00|Pendente|",
                                       "Cancelamento|16 09:00|16 08:00|Chargeback|",   // same date: by event date
                                       "Consulta Pré-Autorização|16 09:00|16 08:30|Pago|Cartão expirado",
                                       "Consulta Faturamento|17 09:00|17 09:00|Chargeback|",
                                       "Captura de Valor|18 09:00|18 09:00|Autorizado|", "|19 09:00|19 09:00|Cancelado|"}));
    // An order without history gives no rows and no error.
    EXPECT_TRUE(linhas(12).isEmpty());
}

TEST_F(Historico, GridColumnsAndValueFormat)
{
    // The value has seven digits before the comma, so that both thousands separators have to
    // appear in the grid.
    admin("INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data, "
          "valor, status) VALUES (1, 10, 'A', '2024-05-15 10:00', 1234567.5, 3)");
    ui::FormPtr<payments::TF_HistoricoTransacaoPagamento> f(ui::Form::create<payments::TF_HistoricoTransacaoPagamento>());
    EXPECT_EQ(f->windowTitle(), "Histórico Transação Pagamento");
    f->SetSequencialPedido(10);
    f->FormShow();
    ui::DataGrid* g = f->cxGridTransacao;
    QStringList titulos;
    for (int i = 0; i < g->columnCount(); ++i)
        titulos << g->column(i).caption;
    // The order of the columns matters to the checks below, which reach Valor as column 4 and
    // Status as column 5.
    EXPECT_EQ(titulos, (QStringList{"Operação", "Data", "Data Evento", "Vigência", "Valor", "Status", "Motivo"}));
    EXPECT_EQ(g->model()->data(g->model()->index(0, 4)).toString(), "1.234.567,50");
    // The model hands out the word for status 3 and not the stored number.
    EXPECT_EQ(g->model()->data(g->model()->index(0, 5)).toString(), "Negado");
    // The history is for reading only, so no key or click may start an edit in the grid.
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// One form is shown three times for different orders. Each time the rows of the order before must
// go, including when the new order has none.
TEST_F(Historico, ShownAgainForAnotherOrderTheGridShowsThatOrdersRows)
{
    admin("INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, data, "
          "valor, status) VALUES (1, 10, 'A', '2024-05-15 10:00', 1234567.5, 3), (2, 10, 'P', '2024-05-16 10:00', 10, 1), "
          "(3, 11, 'C', '2024-05-17 10:00', 99.5, 1)");
    ui::FormPtr<payments::TF_HistoricoTransacaoPagamento> f(ui::Form::create<payments::TF_HistoricoTransacaoPagamento>());
    ui::DataGrid* g = f->cxGridTransacao;
    f->SetSequencialPedido(10);
    f->FormShow();
    EXPECT_EQ(g->model()->rowCount(), 2);
    int avisos = 0;
    // Connected after the first show, so the counter covers only the change to order 11.
    QObject::connect(f->Q_HistoricoTransacaoPagamento, &db::Query::dataChanged, [&] { ++avisos; });
    f->SetSequencialPedido(11);
    f->FormShow();
    // A second signal would mean that the grid was also told while the query was closed or still
    // without its rows.
    EXPECT_EQ(avisos, 1) << "the grid is told once, when the order's rows are in";
    // ASSERT stops the test here if the row is missing, because the checks below read from row 0.
    ASSERT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(g->model()->data(g->model()->index(0, 0)).toString(), "Cancelamento");
    EXPECT_EQ(g->model()->data(g->model()->index(0, 4)).toString(), "99,50");
    // The first row is selected again after the change, so the grid doesn't keep a position from
    // the order before.
    EXPECT_EQ(g->currentIndex().row(), 0);
    f->SetSequencialPedido(12);
    f->FormShow();
    EXPECT_EQ(g->model()->rowCount(), 0);
}
