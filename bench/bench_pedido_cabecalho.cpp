// The order header on the volume database: a store of a retail chain confirmed as the client
// of a new order (the client's data, region, defaults, address checks, discounts, freight
// default and credit view), and the three credit checks the header and the items run (the
// available credit, the limit per order and the chain's limit per day over the day's orders
// of the chain). Each is compared pair by pair with the raw replay of the statements it sends.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "cliente", "entidade", "titulo_receber", "cliente_representante",
                               "cliente_tabela_preco", "especie_cobranca_cliente"};

struct Loja {
    db::Value cliente, entidade, representante, entidadeRepresentante, equipe;
};

// Company 1 types its orders by sales team: a chain store whose representative is a member of
// a team of the company the user types for (db/bench/092 and 114 make the representative of
// their orders one of team 4).
Loja lojaDaRede()
{
    db::Query q;
    q.setSql({"SELECT C.CODIGO_CLIENTE, C.ID_ENTIDADE, R.CODIGO_REPRESENTANTE, R.ID_ENTIDADE ENTIDADE_REPRESENTANTE,",
              "       EV.CODIGO_EQUIPE_VENDA",
              "  FROM KORVA_FIN.CLIENTE C JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = C.CODIGO_REPRESENTANTE",
              "  JOIN KORVA_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE",
              "  JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND EV.CODIGO_EMPRESA = 1",
              "  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
              "                                        AND EVU.USERNAME = KORVA.USUARIO()",
              " WHERE C.CGC_MATRIZ IS NOT NULL AND C.CGC <> C.CGC_MATRIZ ORDER BY C.CODIGO_CLIENTE LIMIT 1"});
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("the volume database has no chain store of a representative in one of the user's sales "
                                 "teams (db/bench/088_pedido_cabecalho.sql, 092_pedido_cadeia_final.sql)");
    return {q.field(0).value(), q.field(1).value(), q.field(2).value(), q.field(3).value(), q.field(4).value()};
}

// A code typed into an edit and left, as a user does (its exit runs with every default).
void digita(ui::DBEdit* edit, const QString& codigo)
{
    edit->setText(codigo);
    emit edit->textEdited(codigo);
    edit->updateRecord();
    try {
        edit->onExit(edit);
    } catch (const korva::Abort&) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool falhou = false;
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
        const bench::ModoDigitacao porEquipe(db, QStringLiteral("E"));   // as the volume data sets it
        ui::ScopedScriptedDialogs dialogs;
        const Loja loja = lojaDaRede();

        ui::FormPtr<orders::TF_DigitacaoPedido> list(ui::Form::create<orders::TF_DigitacaoPedido>());
        orders::F_DigitacaoPedido = list.get();
        list->origem = QStringLiteral("CA");
        list->ComboPeriodo->setCurrentIndex(6);   // today's orders: the new order goes after them
        list->Data->setDate(QDate::currentDate());
        list->DataFinal->setDate(QDate::currentDate());
        list->B_LocalizaClick();
        bool mediu = false;
        dialogs.modalHandlers.push_back([&](QDialog* d) {
            auto* f = qobject_cast<orders::TF_DigitacaoPedidoDetalhe*>(d);
            auto campo = [f](const char* nome) { return f->MainTable->fieldByName(QString::fromLatin1(nome)).asString(); };
            // The representative typed first: its exit fills in its sales team (the company's
            // orders are typed by team; the save refuses an order without one).
            digita(f->DBEdit1, loja.entidadeRepresentante.toString());
            if (!dialogs.shown.empty() || campo("CODIGO_REPRESENTANTE") != loja.representante.toString() ||
                campo("CODIGO_EQUIPE_VENDA").trimmed() != loja.equipe.toString().trimmed() || campo("ID_EQUIPE_VENDA").isEmpty()) {
                std::fprintf(stderr, "bench_pedido_cabecalho: the representative and its sales team %s were not confirmed: %s\n",
                             qPrintable(loja.equipe.toString()), qPrintable(bench::messagesLine(dialogs.texts())));
                falhou = true;
                return int(ui::mrCancel);
            }
            // With the header complete the client's exit goes on to the items, whose first step
            // saves the new order (a save measured by bench_pedido_cadeia_final): held back, every
            // run confirms the client of the same unsaved order and no order is left behind.
            f->btnIncluiItem->setEnabled(false);
            const QString codigo = loja.entidade.toString();
            auto confirma = [&] { digita(f->DBEdit4, codigo); };
            confirma();
            if (!dialogs.shown.empty() || campo("CODIGO_CLIENTE") != loja.cliente.toString()) {
                std::fprintf(stderr, "bench_pedido_cabecalho: the chain store was not confirmed: %s\n",
                             qPrintable(bench::messagesLine(dialogs.texts())));
                falhou = true;
                return int(ui::mrCancel);
            }
            std::printf("chain store %s (entity %s) of representative %s in sales team %s: category %s, table %s, condition %s, kind %s\n",
                        qPrintable(loja.cliente.toString()), qPrintable(codigo), qPrintable(loja.representante.toString()),
                        qPrintable(campo("CODIGO_EQUIPE_VENDA")),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).asString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("NUMERO_TABELA")).asString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).asString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).asString()));
            bench::compareWithRaw(db, QStringLiteral("order header: a chain store confirmed as client"), confirma, kLargeTables);
            if (f->MainTable->state() != db::DataSetState::Insert || !dialogs.shown.empty()) {
                std::fprintf(stderr, "bench_pedido_cabecalho: the runs did not keep to the new order's client: %s\n",
                             qPrintable(bench::messagesLine(dialogs.texts())));
                falhou = true;
                return int(ui::mrCancel);
            }

            // The three checks as the items run them on a new value (credit first, then the
            // limits per order and per day; the chain's limit makes the day's value the chain's).
            f->UltrapassouLimiteDia(0);
            std::printf("chain's limit per order %s, available %s, the chain's other orders of the day: %s\n",
                        qPrintable(f->Q_Credito_Cliente->fieldByName(QStringLiteral("VALOR_LIMITE_PEDIDO_REDE")).asString()),
                        qPrintable(f->Q_Credito_Cliente->fieldByName(QStringLiteral("VALOR_DISPONIVEL")).asString()),
                        qPrintable(f->Q_Pedidos_Dia->field(0).asString()));
            bench::compareWithRaw(db, QStringLiteral("order header: the three credit checks of a chain store"), [&] {
                f->UltrapassouLimiteCredito(100, false);
                f->UltrapassouLimitePedido(100);
                f->UltrapassouLimiteDia(100);
            }, kLargeTables);
            mediu = true;
            return int(ui::mrCancel);
        });
        dialogs.answers = {ui::No, ui::No, ui::No};
        list->B_NovoClick();
        if (!mediu && !falhou) {
            std::fprintf(stderr, "bench_pedido_cabecalho: the order detail did not open\n");
            falhou = true;
        }
        orders::F_DigitacaoPedido = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pedido_cabecalho: %s\n", e.what());
        return 1;
    }
    if (falhou)
        return 2;
    return bench::finish();
}
