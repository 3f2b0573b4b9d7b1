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
    db::Value cliente, entidade, representante, entidadeRepresentante;
};

Loja lojaDaRede()
{
    db::Query q;
    q.setSql({"SELECT C.CODIGO_CLIENTE, C.ID_ENTIDADE, R.CODIGO_REPRESENTANTE, R.ID_ENTIDADE ENTIDADE_REPRESENTANTE",
              "  FROM KORVA_FIN.CLIENTE C JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = C.CODIGO_REPRESENTANTE",
              " WHERE C.CGC_MATRIZ IS NOT NULL AND C.CGC <> C.CGC_MATRIZ ORDER BY C.CODIGO_CLIENTE LIMIT 1"});
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("the volume database has no chain store (db/bench/088_pedido_cabecalho.sql)");
    return {q.field(0).value(), q.field(1).value(), q.field(2).value(), q.field(3).value()};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool falhou = false;
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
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
            f->MainTable->fieldByName(QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE")).setValue(loja.entidadeRepresentante);
            f->MainTable->fieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(loja.representante);
            f->Agente_OK = true;
            const QString codigo = loja.entidade.toString();
            // The client typed and left as a user does (its exit runs with every default).
            auto confirma = [&] {
                f->DBEdit4->setText(codigo);
                emit f->DBEdit4->textEdited(codigo);
                f->DBEdit4->updateRecord();
                try {
                    f->DBEdit4->onExit(f->DBEdit4);
                } catch (const korva::Abort&) {
                }
            };
            confirma();
            if (!dialogs.shown.empty() || f->MainTable->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asString() != loja.cliente.toString()) {
                std::fprintf(stderr, "bench_pedido_cabecalho: the chain store was not confirmed: %s\n",
                             qPrintable(bench::messagesLine(dialogs.texts())));
                falhou = true;
                return int(ui::mrCancel);
            }
            std::printf("chain store %s (entity %s) of representative %s: category %s, table %s, condition %s, kind %s\n",
                        qPrintable(loja.cliente.toString()), qPrintable(codigo), qPrintable(loja.representante.toString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).asString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("NUMERO_TABELA")).asString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).asString()),
                        qPrintable(f->MainTable->fieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).asString()));
            bench::compareWithRaw(db, QStringLiteral("order header: a chain store confirmed as client"), confirma, kLargeTables);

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
