/*
 * Shows the stock balance per product for a sales region or a sales team, and prints the same
 * rows. The caller fills contexto before the form is shown. FormShow then reads the company's
 * parameter into vFiltro_digitacao_pedido, and modo() derives from it which of the two queries
 * applies. That query is bound, attached to the grid and opened; SpeedButton1Click finds it again
 * through modo() and hands it to the report and its preview. Under ModoSaldo::Nenhum no query is
 * opened and nothing is printed.
 */
#include "orders/lista/relatorio/U_DigitacaoPedidoConsultaSaldo.h"
#include "core/framework/U_Preview.h"
#include "core/framework/form_parts.h"
#include "core/framework/record_lookups.h"
#include "core/shared_routines.h"
#include "orders/lista/relatorio/consulta_saldo_relatorio.h"
#include "orders/lista/relatorio/consulta_saldo_sql.h"
#include "platform/report/report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QToolButton>

namespace korva::orders {

TF_DigitacaoPedidoConsultaSaldo* F_DigitacaoPedidoConsultaSaldo = nullptr;

TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoConsultaSaldo"));
    setWindowTitle(QStringLiteral("Consulta Saldo Estoque"));
    resize(760, 480);
    SpeedButton1 = framework::addToolButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Imprime"),
                                            QStringLiteral("Imprime o saldo"));
    // Both queries get their SQL here but stay closed: their parameters come from contexto, which
    // is filled only after construction.
    Q_ConsultaEstoqueR = new db::Query(this);
    Q_ConsultaEstoqueR->setObjectName(QStringLiteral("Q_ConsultaEstoqueR"));
    Q_ConsultaEstoqueR->setSql(relatorio::sql::consultaEstoqueRegiao());
    Q_ConsultaEstoqueE = new db::Query(this);
    Q_ConsultaEstoqueE->setObjectName(QStringLiteral("Q_ConsultaEstoqueE"));
    Q_ConsultaEstoqueE->setSql(relatorio::sql::consultaEstoqueEquipe());
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    // Captions go through fromUtf8 because they hold accented letters ("Descrição"), which
    // fromLatin1 would garble; the field names are plain ASCII.
    for (auto [f, c, w] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"DESCRICAO_PRODUTO", "Descrição Produto", 380}, {"ESTOQUE", "Alocado ", 100},
             {"VENDIDOS", "Vendidos", 100}, {"DISPONIVEL", "Saldo p/ Venda", 110}})
        DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(c), w);
    DBGrid1->columnsChanged();
    body()->addWidget(DBGrid1, 1);
    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
}

TF_DigitacaoPedidoConsultaSaldo::~TF_DigitacaoPedidoConsultaSaldo()
{
    // Cleared only when it points to this instance, so destroying a second form leaves the pointer
    // to another one intact.
    if (F_DigitacaoPedidoConsultaSaldo == this)
        F_DigitacaoPedidoConsultaSaldo = nullptr;
}

void TF_DigitacaoPedidoConsultaSaldo::FormShow()
{
    TF_Single_Form5::FormShow();
    // Must run before the first modo() below, which decides from this value alone.
    vFiltro_digitacao_pedido = core::BuscaValor(QStringLiteral("KORVA_VEN.PARAMETROS"), QStringLiteral("FILTRO_DIGITACAO_PEDIDO"),
                                                QStringLiteral("CODIGO_EMPRESA"), QString(), db::Value(contexto.codigoEmpresa))
                                   .toString();
    db::Query* q = nullptr;
    switch (modo()) {
    case relatorio::ModoSaldo::Regiao:
        q = Q_ConsultaEstoqueR;
        // Closed before its parameters change, so showing the same form again reads the rows of
        // the new contexto.
        q->close();
        // A search text that is no whole number is region 0, which no availability has.
        q->paramByName(QStringLiteral("REGIAO_VENDA")).setValue(db::Value(relatorio::regiaoDoTexto(contexto.regiaoVenda)));
        break;
    case relatorio::ModoSaldo::Equipe:
        q = Q_ConsultaEstoqueE;
        q->close();
        // The team's code is bound as text without outer blanks, " 12 " as "12", while the region
        // above is bound as a number.
        q->paramByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).setAsString(contexto.equipeVenda.trimmed());
        break;
    case relatorio::ModoSaldo::Nenhum:
        return;
    }
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(contexto.codigoEmpresa));
    q->paramByName(QStringLiteral("DATA")).setAsDate(contexto.data);
    DBGrid1->setQuery(q);
    q->open();
    for (const char* f : {"ESTOQUE", "VENDIDOS", "DISPONIVEL"})
        q->fieldByName(QString::fromLatin1(f)).displayFormat = QStringLiteral(",0.000");
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click()
{
    const relatorio::ModoSaldo m = modo();
    if (m == relatorio::ModoSaldo::Nenhum)
        return;
    // Nenhum has already returned, so whatever is not Regiao is Equipe here.
    db::Query& q = m == relatorio::ModoSaldo::Regiao ? *Q_ConsultaEstoqueR : *Q_ConsultaEstoqueE;
    QImage logo;
    try {
        logo = framework::RetornaLogotipoEmpresa();
    } catch (const std::exception&) {
        // printed without the logo
    }
    const std::unique_ptr<report::Report> r = relatorio::relatorioSaldo(q, m, logo);
    framework::showPreview(*r, this);
}

} // namespace korva::orders
