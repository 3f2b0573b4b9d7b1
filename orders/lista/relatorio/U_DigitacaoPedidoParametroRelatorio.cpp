/*
 * Lets the user choose the layout and page format of an order printout, then previews or prints
 * the orders selected by contexto. A click on either radio group runs a rule from relatorio on the
 * current Parametros, and aplica writes the outcome back to the controls. B_ImprimeClick reads the
 * orders with their items, filters them if asked, and sends them either to a band report or to
 * text pages. The band path marks its orders as printed once printWithDialog has succeeded, and
 * not after a preview.
 */
#include "orders/lista/relatorio/U_DigitacaoPedidoParametroRelatorio.h"
#include "core/framework/U_Preview.h"
#include "core/framework/report_printing.h"
#include "core/shared_routines.h"
#include "orders/lista/relatorio/relatorio_pedido_bandas.h"
#include "orders/lista/relatorio/relatorio_pedido_sql.h"
#include "platform/report/report.h"
#include "platform/report/text_pages.h"
#include "platform/report/text_printer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

namespace korva::orders {

TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio = nullptr;

namespace {

// Builds a titled box with one radio button per item and returns the button group through the last
// parameter; the box owns that group. A button's id is its index in items, and the form casts
// checkedId() straight to Layout or Formato, so the items must stay in the order of those enums'
// values.
QGroupBox* radioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items, QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return box;
}

} // namespace

TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoParametroRelatorio"));
    setWindowTitle(QStringLiteral("Impressão de Pedidos"));
    auto* layout = new QVBoxLayout(body());
    Label2 = new QLabel(body());
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);
    RadioGroup1 = radioGroup(body(), QStringLiteral("RadioGroup1"), QStringLiteral("Layout"),
                             {relatorio::nomeLayout(relatorio::Layout::Venda), relatorio::nomeLayout(relatorio::Layout::VendaMatricial),
                              relatorio::nomeLayout(relatorio::Layout::Distribuicao)},
                             layouts);
    RadioGroup2 = radioGroup(body(), QStringLiteral("RadioGroup2"), QStringLiteral("Formato Página"),
                             {QStringLiteral("Contínuo"), QStringLiteral("Um por Página"), QStringLiteral("Dois por Página")}, formatos);
    // One button of each group is checked from the start, so parametros() has a choice to read
    // before the first click.
    layouts->button(0)->setChecked(true);
    formatos->button(0)->setChecked(true);
    layout->addWidget(RadioGroup1);
    layout->addWidget(RadioGroup2);
    CheckBox2 = new QCheckBox(QStringLiteral("Somente Pedidos não Impressos"), body());
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    layout->addWidget(CheckBox2);
    layout->addStretch();

    Q_Pedidos = new db::Query(this);
    Q_Pedidos->setObjectName(QStringLiteral("Q_Pedidos"));
    Q_Pedidos->setSql(relatorio::sql::pedidos());
    Q_ItemPedido = new db::Query(this);
    Q_ItemPedido->setObjectName(QStringLiteral("Q_ItemPedido"));
    Q_ItemPedido->setSql(relatorio::sql::itensPedidos());
    Q_Pedido_Impresso = new db::Query(this);
    Q_Pedido_Impresso->setObjectName(QStringLiteral("Q_Pedido_Impresso"));
    Q_Pedido_Impresso->setSql(relatorio::sql::pedidoImpresso());

    // idClicked is emitted for clicks and not for setChecked(), so aplica can check buttons from
    // within these handlers without starting them again.
    connect(layouts, &QButtonGroup::idClicked, this, [this](int) { ui::guarded(this, [this] { RadioGroup1Click(); }); });
    connect(formatos, &QButtonGroup::idClicked, this, [this](int) { ui::guarded(this, [this] { RadioGroup2Click(); }); });
}

TF_DigitacaoPedidoParametroRelatorio::~TF_DigitacaoPedidoParametroRelatorio()
{
    if (F_DigitacaoPedidoParametroRelatorio == this)
        F_DigitacaoPedidoParametroRelatorio = nullptr;
}

relatorio::Parametros TF_DigitacaoPedidoParametroRelatorio::parametros() const
{
    relatorio::Parametros p;
    // checkedId() is -1 when no button is checked; max turns that into 0, the first choice, before
    // the cast.
    p.layout = relatorio::Layout(std::max(0, layouts->checkedId()));
    p.formato = relatorio::Formato(std::max(0, formatos->checkedId()));
    p.layoutHabilitado = RadioGroup1->isEnabled();
    p.formatoHabilitado = RadioGroup2->isEnabled();
    p.somenteNaoImpressosHabilitado = CheckBox2->isEnabled();
    return p;
}

void TF_DigitacaoPedidoParametroRelatorio::aplica(const relatorio::Parametros& p)
{
    layouts->button(int(p.layout))->setChecked(true);
    formatos->button(int(p.formato))->setChecked(true);
    RadioGroup1->setEnabled(p.layoutHabilitado);
    RadioGroup2->setEnabled(p.formatoHabilitado);
    CheckBox2->setEnabled(p.somenteNaoImpressosHabilitado);
    // Shown last, when the controls already hold the state the message goes with.
    if (!p.mensagem.isEmpty())
        ui::message(p.mensagem, QStringLiteral("Informação"), ui::MsgKind::Information);
}

void TF_DigitacaoPedidoParametroRelatorio::FormShow()
{
    TF_Print_Form5::FormShow();
    // The rule starts from what the controls hold now, so choices made at an earlier showing of
    // the same form are its input.
    aplica(relatorio::aoMostrar(parametros(), modeloB()));
    Label2->setText(contexto.nomeEmpresa);
    codigo_representante = QStringLiteral("0");
    Sql_Relatorio = Q_Pedidos->sql();
    SQL_Impressos = Q_Pedido_Impresso->sql();
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click()
{
    // The clicked button is already checked when this runs, so parametros() carries the new layout
    // too, not the previous one.
    aplica(relatorio::aoEscolherLayout(parametros(), relatorio::Layout(layouts->checkedId())));
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click()
{
    aplica(relatorio::aoEscolherFormato(parametros(), relatorio::Formato(formatos->checkedId())));
}

std::vector<relatorio::PedidoRelatorio> TF_DigitacaoPedidoParametroRelatorio::lePedidosImpressao()
{
    // Reads afresh at each call: a print that follows a preview queries the orders again. The
    // orders are prepared and opened before the items, and lePedidos then joins the two open
    // queries into one list.
    Q_Pedidos->close();
    relatorio::sql::preparaPedidos(*Q_Pedidos, contexto.codigoEmpresa, contexto.consulta);
    Q_Pedidos->open();
    // The items of every order of the printing in one read.
    Q_ItemPedido->close();
    Q_ItemPedido->open();
    return relatorio::lePedidos(*Q_Pedidos, *Q_ItemPedido);
}

void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(bool imprime)
{
    std::vector<relatorio::PedidoRelatorio> pedidos = lePedidosImpressao();
    const relatorio::Parametros p = parametros();
    // The output depends on modeloB() as well as on the chosen layout, so the later branches test
    // saida and not p.layout.
    const relatorio::Saida saida = relatorio::saidaEscolhida(modeloB(), p.layout);
    // Filter before anything else uses the list: haDivergencia, the pages and the marking must all
    // see the same orders. If one of three orders is dropped here, the other two alone decide the
    // divergence and are marked.
    if (relatorio::filtraNaoImpressos(saida, CheckBox2->isChecked()))
        pedidos = relatorio::naoImpressos(std::move(pedidos));
    if (saida == relatorio::Saida::Matricial)
        imprimeMatricial(pedidos, imprime);
    else
        imprimeBandas(pedidos, saida, relatorio::haDivergencia(pedidos), imprime);
}

void TF_DigitacaoPedidoParametroRelatorio::imprimeBandas(const std::vector<relatorio::PedidoRelatorio>& pedidos,
                                                         relatorio::Saida saida, bool divergencia, bool imprime)
{
    relatorio::OpcoesRelatorio o;
    o.saida = saida;
    o.formato = parametros().formato;
    o.divergencia = divergencia;
    o.logo = framework::RetornaLogotipoEmpresa();
    vQtdePedidos = 1;
    const std::unique_ptr<report::Report> r = relatorio::montaRelatorio(pedidos, o);
    if (!imprime) {
        framework::showPreview(*r, this);
        return;
    }
    // Without a completed print the method leaves here, and no order is marked.
    if (!framework::printWithDialog(*r, this))
        return;
    // Once the output is made, its orders count as printed.
    marcaImpressos(pedidos);
}

void TF_DigitacaoPedidoParametroRelatorio::marcaImpressos(const std::vector<relatorio::PedidoRelatorio>& pedidos)
{
    std::vector<qint64> chaves;
    for (const relatorio::PedidoRelatorio& p : pedidos)
        chaves.push_back(p.sequencial);
    // An empty list, for example when the filter dropped every order, must not reach the update
    // with no keys.
    if (chaves.empty())
        return;
    // All keys go into one text parameter, so a single statement marks the whole printing.
    Q_Pedido_Impresso->paramByName(QStringLiteral("CHAVES")).setAsString(relatorio::sql::chaves(chaves));
    Q_Pedido_Impresso->execSql();
}

void TF_DigitacaoPedidoParametroRelatorio::ImprimePedidoMatricial(report::TextPrinter& impressora,
                                                                 const relatorio::PedidoMatricial& pedido, int a)
{
    // The relatorio:: prefix is needed: without it the name would find this method itself and
    // recurse without end.
    relatorio::ImprimePedidoMatricial(impressora, pedido, a);
}

void TF_DigitacaoPedidoParametroRelatorio::imprimeMatricial(const std::vector<relatorio::PedidoRelatorio>& pedidos, bool imprime)
{
    const QString titulo = QStringLiteral("Impressão de Pedidos");
    const relatorio::Formato formato = parametros().formato;
    report::TextPrinter impressora;
    // Set before any text is written. The page length and the arrangement of the orders below come
    // from the same formato, so they agree.
    impressora.setLinesPerPage(relatorio::linhasPorPagina(formato));
    impressora.openDocument();
    relatorio::imprimePedidosMatricial(impressora, relatorio::paraMatricial(pedidos), formato);
    if (!imprime) {
        // The text is composed the same way for preview and print. Here the document ends before a
        // queue or file name is set, and its pages are then taken over into a report for the
        // preview window.
        impressora.abandonDocument();
        report::Report r;
        r.documentTitle = titulo;
        report::setBodyTextPages(r, impressora);
        auto preview = std::make_unique<framework::TF_Preview>(this);
        preview->setWindowTitle(titulo);
        framework::F_Preview = preview.get();
        // Declared after preview, so it runs first on leaving: F_Preview is null again before the
        // window is destroyed, even if Execute throws.
        const auto release = qScopeGuard([] { framework::F_Preview = nullptr; });
        preview->Execute(r);
        return;
    }
    // A raw queue when one is set, else a file the user names.
    impressora.queue = qEnvironmentVariable("KORVA_TEXT_PRINTER_QUEUE");
    // The code page is replaced only when the variable exists; otherwise the printer keeps the one
    // it has. A variable set to an empty text counts as existing.
    if (qEnvironmentVariableIsSet("KORVA_TEXT_PRINTER_CODEPAGE"))
        impressora.queueCodePage = qEnvironmentVariable("KORVA_TEXT_PRINTER_CODEPAGE");
    // True both when the queue variable is missing and when it is empty, since either gives an
    // empty string.
    if (impressora.queue.isEmpty()) {
        impressora.fileName = ui::dialogs().saveFileName(titulo, QStringLiteral("pedidos.txt"), QStringLiteral("Texto (*.txt);;Todos (*)"));
        // A cancelled dialog gives an empty name; the composed document is then dropped and no
        // file is chosen for it.
        if (impressora.fileName.isEmpty()) {
            impressora.abandonDocument();
            return;
        }
    }
    // Reached only with a queue or a file name set, so the destination is known before the
    // document is closed.
    impressora.closeDocument();
}

} // namespace korva::orders
