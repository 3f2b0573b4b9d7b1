// The order detail's chain-store distribution: the box "Distribuição Rede", the tab with the
// button "Destinos" and the banded grid of the items' quantities per store, the completion of
// the distribution rows and the check and immediate writing of every quantity typed.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/distribuicao/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_sql.h"
#include "orders/detalhe/distribuicao/grade_distribuicao.h"
#include "platform/abort.h"
#include "platform/db/one_unit.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

namespace {

// Name of a numbered column, such as QUANTIDADE_7 for column 7. The number passes through
// colunaValida first, so field and parameter names are built only from what that function returns.
QString campo(const char* prefixo, int n)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefixo)).arg(distribuicao::colunaValida(n));
}

// Reads the current row, so the query must be open and standing on one. Columns count from 1 and
// the array from 0: QUANTIDADE_1 lands in r[0].
distribuicao::Quantidades quantidades(const db::Query& q)
{
    distribuicao::Quantidades r;
    for (int n = 1; n <= distribuicao::kColunas; ++n)
        r[size_t(n - 1)] = q.fieldByName(campo("QUANTIDADE", n)).value();
    return r;
}

} // namespace

void TF_DigitacaoPedidoDetalhe::criaDistribuicao()
{
    Q_ItemDistribuicaoRede = new db::Query(this);
    Q_ItemDistribuicaoRede->setObjectName(QStringLiteral("Q_ItemDistribuicaoRede"));
    Q_ItemDistribuicaoRede->setSql(distribuicao::sql::itemDistribuicaoRede());
    // With cached updates a post stays in the query until Q_ItemDistribuicaoRedeAfterPost applies
    // it through the update object. That object is handed over by address, which is why it is a
    // member and not a local.
    Q_ItemDistribuicaoRede->setCachedUpdates(true);
    UPD_ItemDistribuicaoRede = distribuicao::sql::updItemDistribuicaoRede();
    Q_ItemDistribuicaoRede->setUpdateObject(&UPD_ItemDistribuicaoRede);
    Q_ItemDistribuicaoRede->beforePost = [this](db::Query&) { Q_ItemDistribuicaoRedeBeforePost(); };
    Q_ItemDistribuicaoRede->afterPost = [this](db::Query&) { Q_ItemDistribuicaoRedeAfterPost(); };
    Q_ItemDistribuicaoRede->afterOpen = [this](db::Query&) { Q_ItemDistribuicaoRedeAfterOpen(); };
    DSQ_ItemDistribuicaoRede = new ui::DataSource(this, Q_ItemDistribuicaoRede);
    DSQ_ItemDistribuicaoRede->setObjectName(QStringLiteral("DSQ_ItemDistribuicaoRede"));
    Q_LocalizaColuna = new db::Query(this);
    Q_LocalizaColuna->setObjectName(QStringLiteral("Q_LocalizaColuna"));
    Q_LocalizaColuna->setSql(distribuicao::sql::localizaColuna());

    // gradeDistribuicao later casts this layout back to QVBoxLayout and adds the grid below the
    // button bar, so its type must stay the same.
    auto* l = new QVBoxLayout(tabDistribuicaoRede);
    auto* barra = new QHBoxLayout;
    btnDestinos = new QToolButton(tabDistribuicaoRede);
    btnDestinos->setObjectName(QStringLiteral("btnDestinos"));
    btnDestinos->setText(QStringLiteral("Destinos"));
    btnDestinos->setToolTip(QStringLiteral("Adicionar Clientes Distribuição"));
    barra->addWidget(btnDestinos);
    barra->addStretch();
    l->addLayout(barra);

    ui::onClick(btnDestinos, [this] { btnDestinosClick(); });
    // clicked fires on the user's action and not on setChecked, so code that sets the box while
    // showing an order does not write the field or reopen the query.
    connect(cbDistribuicaoRede, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { ckbDistribuicaoRedeClick(); }); });
}

distribuicao::GradeDistribuicao* TF_DigitacaoPedidoDetalhe::gradeDistribuicao()
{
    // The grid is built at its first use and the same one is returned from then on.
    // criaDistribuicao must have run before, since the data source and the tab's layout come from
    // there.
    if (cxGridDistribuicaoRede)
        return cxGridDistribuicaoRede;
    cxGridDistribuicaoRede = new distribuicao::GradeDistribuicao(DSQ_ItemDistribuicaoRede, tabDistribuicaoRede);
    cxGridDistribuicaoRede->setEditavel(true);
    static_cast<QVBoxLayout*>(tabDistribuicaoRede->layout())->addWidget(cxGridDistribuicaoRede, 1);
    // Leaving the grid may post a row, and the post may be refused or fail in the database;
    // ui::guarded stands between that exception and Qt's signal delivery.
    connect(cxGridDistribuicaoRede, &distribuicao::GradeDistribuicao::saiu, this,
            [this] { ui::guarded(this, [this] { cxGridDistribuicaoRedeExit(); }); });
    // Built during a consultation: locked as the consultation locked the form's other grids.
    if (consulting())
        for (ui::DataGrid* g : cxGridDistribuicaoRede->findChildren<ui::DataGrid*>())
            g->setReadOnly(true);
    return cxGridDistribuicaoRede;
}

bool TF_DigitacaoPedidoDetalhe::distribuicaoEditavel() const
{
    return !somenteLeitura() && registro("FECHADO").toInt() != 1;
}

void TF_DigitacaoPedidoDetalhe::abreDistribuicao()
{
    // Closed and opened again with the current order's key, so that rows written by direct
    // statements, as CompletaLinhasDistribuicao does, are read back.
    Q_ItemDistribuicaoRede->close();
    Q_ItemDistribuicaoRede->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    Q_ItemDistribuicaoRede->open();
    // Only a consultation or a closed order locks the quantities here; the editing state of
    // the detail decides the rest.
    distribuicao::GradeDistribuicao* grade = gradeDistribuicao();
    if (!distribuicaoEditavel())
        grade->setEditavel(false);
}

void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick()
{
    if (!cbDistribuicaoRede->isEnabled())
        return;
    const bool marcado = cbDistribuicaoRede->isChecked();
    // The field is written only while the main table is being edited or inserted; in other states
    // the click just shows or hides the tab and opens or closes the query.
    if (MainTable && (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert))
        MainTable->fieldByName(QStringLiteral("DISTRIBUICAO_REDE")).setValue(db::Value(marcado ? 1 : 0));
    PageControl1->setTabVisible(PageControl1->indexOf(tabDistribuicaoRede), marcado);
    if (marcado)
        abreDistribuicao();
    else
        Q_ItemDistribuicaoRede->close();
}

void TF_DigitacaoPedidoDetalhe::CompletaLinhasDistribuicao()
{
    db::Database& d = Q_ItemDistribuicaoRede->database();
    const db::Value pedido = registro("SEQUENCIAL_PEDIDO");
    const bool cancelado = registro("SITUACAO").toString() == QStringLiteral("C");
    // The new rows and the stores copied to them are committed at once, whole.
    db::runAsOneUnit(d, [&] {
        d.exec(distribuicao::sql::travaPedido(), {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}});
        // The missing rows are completed before propagaLojas runs, so that the new ones receive
        // their stores too.
        d.exec(distribuicao::sql::completaLinhas(), {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}});
        Q_LocalizaColuna->close();
        Q_LocalizaColuna->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
        Q_LocalizaColuna->open();
        // This return leaves only the lambda: the completed rows still belong to the unit, but no
        // stores are copied for a cancelled order or when no column has a store yet.
        if (cancelado || Q_LocalizaColuna->isEmpty())
            return;
        db::Params lojas;
        lojas.add(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido);
        std::array<db::Value, distribuicao::kColunas> porColuna;
        for (Q_LocalizaColuna->first(); !Q_LocalizaColuna->eof(); Q_LocalizaColuna->next()) {
            // The column number comes from the database and is used as an index, so it passes
            // through colunaValida first. COLUNA 3 fills porColuna[2], which is bound below as
            // CODIGO_CLIENTE_3; if two rows name the same column, the last one read wins.
            const int n = distribuicao::colunaValida(Q_LocalizaColuna->fieldByName(QStringLiteral("COLUNA")).asInteger());
            porColuna[size_t(n - 1)] = Q_LocalizaColuna->fieldByName(QStringLiteral("CODIGO_CLIENTE")).value();
        }
        // Every column's parameter is bound, used or not; a column without a store gets a default
        // db::Value.
        for (int n = 1; n <= distribuicao::kColunas; ++n)
            lojas.add(campo("CODIGO_CLIENTE", n), porColuna[size_t(n - 1)]);
        d.exec(distribuicao::sql::propagaLojas(), lojas);
    });
}

void TF_DigitacaoPedidoDetalhe::MontaColunasDistribuicao()
{
    // Must come before the query is opened, otherwise the grid would lack the rows just added. It
    // also runs before the controls are disabled, so a failure here leaves them untouched.
    CompletaLinhasDistribuicao();
    // The grid is told once, when its rows and store columns are both in place.
    Q_ItemDistribuicaoRede->disableControls();
    // A scope guard, so the controls are enabled again even when opening the query throws; without
    // it the grid would stay cut off from its data.
    const auto avisa = qScopeGuard([this] { Q_ItemDistribuicaoRede->enableControls(); });
    abreDistribuicao();
    std::array<db::Value, distribuicao::kColunas> codigos, nomes;
    // The first row speaks for the whole order, since propagaLojas gives the order's rows one set
    // of stores. Without rows the arrays keep their default values and montaColunas still runs.
    if (!Q_ItemDistribuicaoRede->isEmpty()) {
        Q_ItemDistribuicaoRede->first();
        for (int n = 1; n <= distribuicao::kColunas; ++n) {
            codigos[size_t(n - 1)] = Q_ItemDistribuicaoRede->fieldByName(campo("CODIGO_CLIENTE", n)).value();
            nomes[size_t(n - 1)] = Q_ItemDistribuicaoRede->fieldByName(campo("NOME_FANTASIA", n)).value();
        }
    }
    gradeDistribuicao()->mostraColunas(distribuicao::montaColunas(codigos, nomes));
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick()
{
    if (MainTable && (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert)) {
        // The pending edit is saved first because the rebuild afterwards works on the database,
        // not on what is still on the screen. The qualified name calls the base class's Grava,
        // bypassing any override, and the table then returns to editing. If saving throws, neither
        // the dialog nor the rebuild happens.
        TF_DetailGrid5::Grava();
        MainTable->edit();
    }
    // Declared before the guard that frees the dialog, so it runs after it: the form goes first,
    // then the columns are rebuilt, however the dialog ended. ui::guarded is needed because an
    // exception leaving a scope guard's destructor would end the program.
    const auto monta = qScopeGuard([this] { ui::guarded(this, [this] { MontaColunasDistribuicao(); }); });
    F_DigitacaoPedidoDetalhesRedeLojas = ui::Form::create<TF_DigitacaoPedidoDetalhesRedeLojas>(this);
    // The pointer is shared beyond this method, so it is tested before the release and set to null
    // after it, leaving no reference to a freed form.
    const auto libera = qScopeGuard([] {
        if (F_DigitacaoPedidoDetalhesRedeLojas)
            F_DigitacaoPedidoDetalhesRedeLojas->free();
        F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
    });
    F_DigitacaoPedidoDetalhesRedeLojas->showModal();
}

double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const db::Value& novoValor, int coluna)
{
    // Without a current row there are no fields to read, so the rule gets a null row and only the
    // new value.
    if (!Q_ItemDistribuicaoRede->active() || Q_ItemDistribuicaoRede->isEmpty())
        return distribuicao::calculaTotalDistribuido(nullptr, novoValor, coluna);
    const distribuicao::Quantidades linha = quantidades(*Q_ItemDistribuicaoRede);
    return distribuicao::calculaTotalDistribuido(&linha, novoValor, coluna);
}

void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(int coluna, const db::Value& valor)
{
    db::Query& q = *Q_ItemDistribuicaoRede;
    // Checks one typed quantity against the item's quantity together with the row's other columns;
    // the result is the refusal text, or nothing when it is accepted.
    const auto recusa = distribuicao::validaQuantidade(quantidades(q), q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                                                       valor, coluna);
    if (!recusa)
        return;
    ui::message(*recusa, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
    abortAction();
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeBeforePost()
{
    db::Query& q = *Q_ItemDistribuicaoRede;
    // The whole row is checked again at the post, beyond the check of each typed field, and the
    // same call gives the total to store.
    const distribuicao::TotalLinha t =
        distribuicao::validaLinha(quantidades(q), q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat());
    if (t.recusa) {
        ui::message(*t.recusa, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        gradeDistribuicao()->voltaUmaCelula();
        // The refused row depends on abortAction not returning: the total below must be set only
        // on an accepted row.
        abortAction();
    }
    q.fieldByName(QStringLiteral("TOTAL_DISTRIBUIDO")).setValue(db::Value(t.total));
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterPost()
{
    // Each quantity is written and committed at once, apart from the order's save.
    db::Query& q = *Q_ItemDistribuicaoRede;
    try {
        // commitUpdates comes after the unit has ended, so the cached change is let go only once
        // the database holds it.
        db::runAsOneUnit(q.database(), [&q] { q.applyUpdates(); });
        q.commitUpdates();
    } catch (...) {
        // Drops the failed change from the cache, so that the next post does not try to apply it
        // again; the error then goes on to the caller.
        q.cancelUpdates();
        throw;
    }
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterOpen()
{
    db::Query& q = *Q_ItemDistribuicaoRede;
    q.fieldByName(QStringLiteral("TOTAL_DISTRIBUIDO")).displayFormat = QStringLiteral("###,###0.000");
    q.fieldByName(QStringLiteral("QUANTIDADE_ITEM")).displayFormat = QStringLiteral("###,##0.#");
    q.fieldByName(QStringLiteral("PESO_ITEM")).displayFormat = QStringLiteral("###,###0.000");
    // One check for the 50 quantity columns, told which column it checks.
    for (int n = 1; n <= distribuicao::kColunas; ++n)
        q.fieldByName(campo("QUANTIDADE", n)).onValidate = [this, n](db::Field& f) {
            // n is captured by copy, so the validator of column 7 still passes 7 after the loop
            // has ended; a reference would outlive its variable.
            cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(n, f.value());
        };
}

void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeExit()
{
    // Posts the row still being edited when the focus leaves the grid, which sets off the row
    // check and the immediate writing. Without it the last quantity typed could remain only in the
    // query.
    if (Q_ItemDistribuicaoRede->state() == db::DataSetState::Edit)
        Q_ItemDistribuicaoRede->post();
}

} // namespace korva::orders
