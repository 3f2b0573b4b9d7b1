// The order list's search: period, field condition and situation boxes turned into the list
// query's marker lines, the items of the listed orders, the button states of the focused
// order, the print selection and the export.
#include "core/grid_export.h"
#include "core/shared_routines.h"
#include "core/user_preferences.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/lista/digitacao_pedido_sql.h"
#include "platform/db/key_pages.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

void TF_DigitacaoPedido::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    // Raised before anything else, so that page readings still scheduled under the previous number
    // can be told from those of this search.
    ++leitura_;
    MainTable->close();
    // The page source holds the keys of the previous search and must not feed the new one.
    MainTable->paging.source.reset();
    // aplicaBusca replaces marker lines in the text, so each search has to start from the
    // original. Otherwise the markers would be gone and the conditions of the last search would
    // remain.
    MainTable->setSql(MainTableOriginal);
    // The server's day is read once and kept, so the list and the statement of its keys work with
    // the same period even when midnight passes between them.
    hojeBusca_ = core::RetornaDataServidor().date();
    BuscaPermissaoUsuario();
    aplicaBusca(*MainTable);
    preparaPaginas();
    MainTable->open();
    // The first screen: pages that the situation or price-release conditions thinned are followed
    // until it is full.
    while (MainTable->canFetchMore() && MainTable->recordCount() < tamanhoPagina)
        MainTable->fetchMore();
    // Back to the first record before the button states are worked out, because they describe the
    // current record.
    MainTable->first();
    applyButtonStates();
    agendaPagina(leitura_, 0);
}

// The search's markers and parameters on the list or on its keys' statement (a marker or a
// parameter the text lacks is left out).
void TF_DigitacaoPedido::aplicaBusca(db::Query& q)
{
    auto param = [&q](const char* nome, const db::Value& v) {
        if (db::Param* p = q.params().find(QString::fromLatin1(nome)))
            p->setValue(v);
    };
    const int campo = ComboCampo->currentIndex();
    const QString texto = Word_Search->text();
    // The rules may return no condition for this field and text; the marker and VALOR_BUSCA are
    // then left as they are.
    const auto cond = rules::condicaoBusca(campo, ComboOperador->currentText(), texto);
    if (cond) {
        core::SubstituiNoSQL(q, cond->marcador, cond->condicao);
        param("VALOR_BUSCA", cond->valor);
    }
    // Both ends start as the day of the search. DATA and DATA_FINAL receive these values even when
    // the period filter is not put into the text.
    rules::Periodo p{hojeBusca_, hojeBusca_};
    // Date and situation go together: when the rules switch the period off for a search, the
    // situation boxes are ignored too, since both markers are replaced only in this branch.
    if (rules::filtrosPeriodoAtivos(campo, texto)) {
        core::SubstituiNoSQL(q, QStringLiteral("/*FILTRO_DATA*/"), sql::filtroPeriodo());
        param("TIPO_DATA", db::Value(ComboTipoData->currentIndex()));
        p = rules::periodo(ComboPeriodo->currentIndex(), hojeBusca_, Data->date(), DataFinal->date());
        if (const auto sit = rules::filtroSituacao(situacoesMarcadas()))
            core::SubstituiNoSQL(q, QStringLiteral("/*FILTRO_SITUACAO*/"), *sit);
    }
    param("DATA", db::Value(p.data));
    param("DATA_FINAL", db::Value(p.dataFinal));
    // The box counts only when enabled, ticked and on a panel that is not hidden. The test is
    // isHidden and not isVisible because a panel in a window not yet shown is not visible either,
    // though nobody hid it.
    param("SOMENTE_AGUARDANDO_LIBERACAO",
          db::Value(cb_somente_aguardando_liberacao->isEnabled() && cb_somente_aguardando_liberacao->isChecked() &&
                            !pnLiberacao->isHidden()
                        ? 1
                        : 0));
    param("CONSULTA", db::Value(origem == QStringLiteral("CO") ? 1 : 0));
    param("REGIAO_VENDA", db::Value(0));
    param("CODIGO_EQUIPE_VENDA", db::Value(0));
    param("CODIGO_EMPRESA", db::Value(empresaAtual()));
}

void TF_DigitacaoPedido::MainTableAfterOpen(db::Query& q)
{
    TF_EntryGrid5::MainTableAfterOpen(q);
    // The fields are looked up with findField because the statement may lack them; a missing one
    // is passed over.
    for (const char* f : {"DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "VALOR_FRETE"})
        if (db::Field* fd = q.findField(QString::fromLatin1(f)))
            fd->displayFormat = QStringLiteral("#,##0.00");
    if (db::Field* fd = q.findField(QStringLiteral("DESCONTO_PROMOCIONAL")))
        fd->displayFormat = QStringLiteral("#,##0.000000");
    // The list read whole at once has its totals now; else they come with its last page.
    completa_ = !q.canFetchMore();
    itensPendentes_ = false;
    totais_ = {};
    if (completa_)
        calculaTotais(q);
    // Comes after completa_ is set, because the loading of the items reads it to choose between
    // pages and a single statement.
    CarregaItensPedidos();
}

// The items of every listed order, read in one statement over IN-list key 2 and driven by the
// orders' keys (the session's list alone gives the planner no idea of how few they are).
void TF_DigitacaoPedido::CarregaItensPedidos()
{
    // Done before the test for an empty list, so that a search without orders does not keep the
    // items of the one before.
    Q_ItemPedido->close();
    Q_ItemPedido->paging.source.reset();
    if (MainTable->isEmpty())
        return;
    // The rows are numbered from 0 here, as valueAt expects, while recNo and setRecNo count from
    // 1.
    std::vector<int> todas(size_t(MainTable->recordCount()));
    for (int r = 0; r < int(todas.size()); ++r)
        todas[size_t(r)] = r;
    QStringList chaves;
    pedidosNaChave2(todas, &chaves);
    Q_ItemPedido->setSql(SqlItemPedido);
    core::SubstituiNoSQL(*Q_ItemPedido, QStringLiteral("/*FILTRO*/"), sql::filtroItensChave2());
    // The key condition goes after the last line, so the text is copied, extended and set again.
    // Its CHAVES parameter is then fed by pages when a complete list has more than one page, or
    // else bound with the keys read so far, such as "101,102,105".
    QStringList texto = Q_ItemPedido->sql();
    texto << sql::filtroItensPagina();
    Q_ItemPedido->setSql(texto);
    // The items of a list read by pages come by pages of its orders as well.
    if (const auto* paginas = dynamic_cast<const db::KeyListPages*>(MainTable->paging.source.get());
        paginas && paginas->pageCount() > 1 && completa_)
        Q_ItemPedido->paging.source =
            std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"), paginas->keys(), tamanhoPagina);
    else
        Q_ItemPedido->paramByName(QStringLiteral("CHAVES")).setAsString(chaves.join(QLatin1Char(',')));
    Q_ItemPedido->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(empresaAtual()));
    Q_ItemPedido->open();
}

int TF_DigitacaoPedido::pedidosNaChave2(const std::vector<int>& linhas, QStringList* inseridas)
{
    // Cleared before the keys are looked at, so a call that finds none leaves the list empty
    // instead of holding the keys of an earlier call.
    core::LimpaClausulaIn(2);
    QStringList chaves;
    QSet<QString> vistas;
    const int col = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).index();
    // Null, blank and repeated keys are passed over while the order of the rows is kept: rows 101,
    // 101 and 102 give "101,102" and a result of 2.
    for (int r : linhas) {
        const db::Value v = MainTable->valueAt(r, col);
        if (v.isNull() || v.toString().trimmed().isEmpty() || vistas.contains(v.toString()))
            continue;
        vistas.insert(v.toString());
        chaves << v.toString();
    }
    // Filled before the early return, so that the caller gets an empty list and not its old
    // contents when there are no keys.
    if (inseridas)
        *inseridas = chaves;
    if (chaves.isEmpty())
        return 0;
    // One call for every key, bound as one text.
    db::Query ins;
    ins.setSql(sql::insereChave2());
    ins.paramByName(QStringLiteral("CHAVES")).setAsString(chaves.join(QLatin1Char(',')));
    ins.execSql();
    return int(chaves.size());
}

// Counts distinct keys among the records read so far: rows 101, 101 and 102 count as 2. A caller
// that means the whole search has to call leRestante first.
int TF_DigitacaoPedido::pedidosListados() const
{
    if (!MainTable->active())
        return 0;
    const int key = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).index();
    QSet<QString> pedidos;
    for (int r = 0; r < MainTable->recordCount(); ++r)
        pedidos.insert(MainTable->valueAt(r, key).toString());
    return int(pedidos.size());
}

std::array<bool, 8> TF_DigitacaoPedido::situacoesMarcadas() const
{
    std::array<bool, 8> m{};
    for (size_t i = 0; i < 8; ++i)
        m[i] = cbSituacao[i]->isChecked();
    return m;
}

// Disabling also changes the search itself, since aplicaBusca ignores
// cb_somente_aguardando_liberacao while it is disabled. The null test is needed because lbPeriodo
// is looked up by name and may not be found.
void TF_DigitacaoPedido::habilitaFiltrosPeriodo(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{findChild<QLabel*>(QStringLiteral("lbPeriodo")), ComboPeriodo,
                                                      ComboTipoData, Data, DataFinal, cb_somente_aguardando_liberacao,
                                                      gbSituacoes, cbSituacoes})
        if (w)
            w->setEnabled(on);
    for (QCheckBox* cb : cbSituacao)
        cb->setEnabled(on);
}

void TF_DigitacaoPedido::ComboEmpresaCloseUp()
{
    // Moves the company query to the chosen company first, because the move dialog takes the
    // company name from its current record.
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), {db::Value(empresaAtual())});
    B_LocalizaClick();
    reloadCompany();
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp()
{
    // Item 6 is the period with dates of the user's own, and only then are the date boxes shown.
    // For the other items the dates are still passed to rules::periodo.
    const bool personalizado = ComboPeriodo->currentIndex() == 6;
    pnData->setVisible(personalizado);
    if (personalizado)
        Data->setFocus();
}

// Starts the search condition afresh for the newly chosen field: the text and the names found for
// the old field are dropped, the period filters are enabled again and the operator returns to "=".
void TF_DigitacaoPedido::ComboCampoCloseUp()
{
    Word_Search->clear();
    lbCliente->clear();
    lbEquipeVenda->clear();
    lbRegiaoVenda->clear();
    mostraPaineisPesquisa();
    habilitaFiltrosPeriodo(true);
    ComboOperador->setCurrentText(QStringLiteral("="));
    Word_Search->setFocus();
}

// Uses the same rule as aplicaBusca, so the filters that look enabled are those the next search
// will apply.
void TF_DigitacaoPedido::Word_SearchChange()
{
    habilitaFiltrosPeriodo(rules::filtrosPeriodoAtivos(ComboCampo->currentIndex(), Word_Search->text()));
}

void TF_DigitacaoPedido::Word_SearchEnter()
{
    const int campo = ComboCampo->currentIndex();
    if (campo == rules::EquipeVenda || campo == rules::RegiaoVenda)
        BuscaPermissaoUsuario();
}

// Puts the name belonging to the typed code beside the search text. Client and region codes must
// be whole numbers: "12a" fails the conversion and empties the label without a query. The team
// code is passed as text. A code that is not found also leaves an empty label.
void TF_DigitacaoPedido::Word_SearchExit()
{
    const QString texto = Word_Search->text().trimmed();
    bool ok = false;
    const qint64 codigo = texto.toLongLong(&ok);
    auto nome = [&](const QStringList& sqlText, const db::Value& valor) {
        db::Query q;
        q.setSql(sqlText);
        q.paramByName(QStringLiteral("CODIGO")).setValue(valor);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    };
    switch (ComboCampo->currentIndex()) {
    case rules::Cliente:
        lbCliente->setText(!ok ? QString() : nomeCliente(codigo));
        break;
    case rules::EquipeVenda:
        lbEquipeVenda->setText(texto.isEmpty() ? QString() : nome(sql::nomeEquipeVenda(), db::Value(texto)));
        break;
    case rules::RegiaoVenda:
        lbRegiaoVenda->setText(!ok ? QString() : nome(sql::nomeRegiaoVenda(), db::Value(codigo)));
        break;
    default: break;
    }
}

// Searches at once and, when an order number searched with "=" leads to exactly one order, opens
// it. Blank text does nothing, and ChamadaTelaDetalhe keeps the order from being opened here.
void TF_DigitacaoPedido::Word_SearchKeyDown()
{
    if (Word_Search->text().trimmed().isEmpty())
        return;
    B_LocalizaClick();
    // One order found: an order with several invoices is listed once per invoice.
    if (ChamadaTelaDetalhe || ComboCampo->currentIndex() != rules::NumeroPedido ||
        ComboOperador->currentText() != QStringLiteral("="))
        return;
    // The remaining pages are read before counting, as otherwise a single order among the first
    // ones could pass for the only match.
    leRestante();
    if (pedidosListados() == 1)
        B_AlteraClick();
}

// Keeps the "all" box ticked exactly while all eight boxes are. updatingBoxes_ is shared with
// cbSituacoesClick: without it, unticking one box would untick the "all" box, whose handler would
// then untick the other seven.
void TF_DigitacaoPedido::situacaoClick(int)
{
    if (updatingBoxes_)
        return;
    updatingBoxes_ = true;
    auto reset = qScopeGuard([this] { updatingBoxes_ = false; });
    const auto m = situacoesMarcadas();
    cbSituacoes->setChecked(std::all_of(m.begin(), m.end(), [](bool b) { return b; }));
}

void TF_DigitacaoPedido::cbSituacoesClick()
{
    if (updatingBoxes_)
        return;
    // Raised during the loop so that situacaoClick does not change the "all" box while only some
    // of the eight have been set.
    updatingBoxes_ = true;
    auto reset = qScopeGuard([this] { updatingBoxes_ = false; });
    for (QCheckBox* cb : cbSituacao)
        cb->setChecked(cbSituacoes->isChecked());
}

void TF_DigitacaoPedido::cxButton1Click()
{
    // The filters are stored under the window's object name, so renaming the object would separate
    // users from their saved preferences.
    if (ui::message(QStringLiteral("Deseja salvar as personalização de filtros da tela?"), QStringLiteral("Confirmação"),
                    ui::MsgKind::Confirmation, {ui::Yes, ui::No}) == ui::Yes)
        core::SalvaPreferenciasUsuario(objectName(), gbSituacoes);
}

// A double-click opens the order as "&Altera" does, and only while that button is enabled
// (a refused change or an order under contract stays shut).
void TF_DigitacaoPedido::view_PedidoCellDblClick()
{
    if (B_Altera->isEnabled())
        B_AlteraClick();
}

void TF_DigitacaoPedido::view_PedidoFocusedRecordChanged()
{
    // Focus also moves while the window is not shown, and the permission query is spared then.
    if (!isVisible())
        return;
    BuscaPermissaoUsuario();
    applyButtonStates();
}

// Gathers the focused order into a plain struct and lets rules::estadoBotoes decide. With a closed
// or empty list the struct keeps its defaults: moving is disabled, B_Carregamento stays enabled
// and B_Altera keeps the state it had.
void TF_DigitacaoPedido::applyButtonStates()
{
    rules::PedidoFocado p;
    p.vazio = !MainTable->active() || MainTable->isEmpty();
    if (!p.vazio) {
        auto v = [this](const char* f) { return MainTable->fieldByName(QString::fromLatin1(f)).value(); };
        p.sequencialRomaneio = v("SEQUENCIAL_ROMANEIO");
        p.romExpedido = v("ROM_EXPEDIDO");
        p.idContrato = v("ID_CONTRATO");
        p.situacao = v("SITUACAO").toString();
        p.situacaoPedido = v("SITUACAO_PEDIDO").toString();
        p.condicaoPedido = v("CONDICAO_PEDIDO").toString();
    }
    const rules::EstadoBotoes b = rules::estadoBotoes(p, flag("CANCELAR_PEDIDO"));
    B_Cancela->setEnabled(b.cancela);
    B_MoverPedido->setEnabled(!p.vazio);
    B_Carregamento->setEnabled(p.vazio || b.gerarRomaneio);
    if (!p.vazio)
        B_Altera->setEnabled(b.altera);
}

// Marks the orders the grid shows with valor, or inverts their marks when valor is negative. The
// targets are settled first and the records written afterwards, with the focused record restored
// at the end.
void TF_DigitacaoPedido::DefineSelecaoTodos(int valor)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    leRestante();
    const int atual = MainTable->recNo();
    MainTable->disableControls();
    // Keeps marcaLinhasDoPedido from reacting to the posts below. The guard undoes this on each
    // way out, exceptions included.
    marcandoSelecao_ = true;
    auto restore = qScopeGuard([&] {
        marcandoSelecao_ = false;
        vSelecao = false;
        MainTable->setRecNo(atual);
        MainTable->enableControls();
    });
    // The rows the grid's filter lets through; every row of such an order (one per invoice)
    // gets the same mark: an inversion follows the order's first shown row.
    const int key = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).index();
    const int sel = MainTable->fieldByName(QStringLiteral("SELECIONA")).index();
    // One target per order, taken from its first shown row. Inverting an order whose rows hold 1
    // and 0 gives the target 0, so both rows end at 0 instead of swapping.
    QHash<QString, int> alvos;
    for (int r : view_Pedido->shownRecords()) {
        const QString chave = MainTable->valueAt(r, key).toString();
        if (!alvos.contains(chave))
            alvos.insert(chave, valor < 0 ? (MainTable->valueAt(r, sel).toInt() == 1 ? 0 : 1) : valor);
    }
    // Runs over the records and not just the shown rows, so that a filtered-out row of a shown
    // order is marked too. Here r counts from 1 for setRecNo, hence r - 1 for valueAt. Rows
    // already at their target are not posted.
    for (int r = 1; r <= MainTable->recordCount(); ++r) {
        const QString chave = MainTable->valueAt(r - 1, key).toString();
        if (!alvos.contains(chave) || MainTable->valueAt(r - 1, sel).toInt() == alvos.value(chave))
            continue;
        const int alvo = alvos.value(chave);
        MainTable->setRecNo(r);
        db::Field& f = MainTable->fieldByName(QStringLiteral("SELECIONA"));
        MainTable->edit();
        f.setAsInteger(alvo);
        // Set before post, so that the posting is taken for a tick and not for an order being
        // saved.
        vSelecao = true;
        MainTable->post();
    }
}

// The "Imprime" box of one row marks the order's other rows (one per invoice) alike.
void TF_DigitacaoPedido::marcaLinhasDoPedido()
{
    if (marcandoSelecao_ || !MainTable->active() || MainTable->isEmpty())
        return;
    const int atual = MainTable->recNo();
    const QString chave = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString();
    const int alvo = MainTable->fieldByName(QStringLiteral("SELECIONA")).asInteger();
    // The posts below would otherwise call for this same work again for each row.
    marcandoSelecao_ = true;
    auto restore = qScopeGuard([&] {
        marcandoSelecao_ = false;
        MainTable->setRecNo(atual);
    });
    const int key = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).index();
    const int sel = MainTable->fieldByName(QStringLiteral("SELECIONA")).index();
    for (int r = 0; r < MainTable->recordCount(); ++r) {
        // Here r counts from 0 and atual from 1: with atual at 3, the row left out is r = 2.
        if (r + 1 == atual || MainTable->valueAt(r, key).toString() != chave || MainTable->valueAt(r, sel).toInt() == alvo)
            continue;
        MainTable->setRecNo(r + 1);
        MainTable->edit();
        MainTable->fieldByName(QStringLiteral("SELECIONA")).setAsInteger(alvo);
        vSelecao = true;
        MainTable->post();
    }
}

void TF_DigitacaoPedido::InverteSelecao()
{
    DefineSelecaoTodos(-1);
}

// Counts orders and not rows: an order with three ticked rows counts once. Rows hidden by the
// grid's filter are left out, even when ticked.
int TF_DigitacaoPedido::ContaSelecionados() const
{
    if (!MainTable->active())
        return 0;
    const int col = MainTable->fieldByName(QStringLiteral("SELECIONA")).index();
    const int key = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).index();
    QSet<QString> pedidos;
    for (int r : view_Pedido->shownRecords())
        if (MainTable->valueAt(r, col).toString() == QStringLiteral("1"))
            pedidos.insert(MainTable->valueAt(r, key).toString());
    return int(pedidos.size());
}

void TF_DigitacaoPedido::b_ExpandirClick()
{
    view_Pedido->setAllExpanded(true);
}

void TF_DigitacaoPedido::b_RetrairClick()
{
    view_Pedido->setAllExpanded(false);
}

void TF_DigitacaoPedido::btnExportaExcelClick()
{
    // Without a statement there is no list to export.
    if (MainTable->sql().join(QString()).trimmed().isEmpty())
        return;
    // Reads the pages still missing, so that the sheet holds the whole search and not only what
    // has been shown so far.
    leRestante();
    core::ExportaGridExcel(view_Pedido);
}

} // namespace korva::orders
