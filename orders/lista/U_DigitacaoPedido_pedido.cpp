// The life of the order row in the list: "&Novo" and "&Altera" open the order detail on it
// and find it again afterwards; the defaults of a new order, the delivery-date limit after
// each save, the audit log and the routines that delete an order with its routing rows.
#include "core/shared_routines.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/lista/digitacao_pedido_sql.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include "platform/db/database.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include <QCheckBox>
#include <QTabWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

namespace {
QString usuario() { return core::RetornaUsuario(); }
} // namespace

// Two independent conditions make the list view-only, so visualizaPedido(false) does not lift it
// while origem is "CO".
bool TF_DigitacaoPedido::somenteVisualizacao() const
{
    return visualiza_ || origem == QStringLiteral("CO");
}

void TF_DigitacaoPedido::visualizaPedido(bool ativa)
{
    visualiza_ = ativa;
}

void TF_DigitacaoPedido::B_NovoClick()
{
    openDetail(true);
}

void TF_DigitacaoPedido::B_AlteraClick()
{
    // Without a current row there are no fields to read for the log and no order to open, so
    // nothing happens, not even the inherited click.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    TF_EntryGrid5::B_AlteraClick();
    auto f = [this](const char* n) { return MainTable->fieldByName(QString::fromLatin1(n)).displayText(); };
    // Log is built from the row as it stands before openDetail, so it describes the order before
    // the user edits it. The day comes from the server, not from the local clock.
    rules::ResumoAlteracao r{f("NUMERO_PEDIDO"), usuario(), core::RetornaDataServidor().date().toString(QStringLiteral("dd/MM/yyyy")),
                             f("CODIGO_CLIENTE"), f("NOME_FANTASIA_CLIENTE"), f("CODIGO_REPRESENTANTE"),
                             f("NOME_FANTASIA_REPRESENTANTE"), f("VALOR_TOTAL"), f("CODIGO_CONDICAO_PAGAMENTO"),
                             f("DESCRICAO_CONDICAO_PAGAMENTO"), f("PESO"), f("QUANTIA_ITENS"), f("SEQUENCIAL_CATEGORIA_PEDIDO")};
    Log = rules::logAlteracao(r);
    BuscaPermissaoUsuario();
    openDetail(false);
}

// Opens the detail on a new row or on the current one, then searches again and focuses the
// order; the detail is released in every case.
void TF_DigitacaoPedido::openDetail(bool novoPedido)
{
    auto* d = ui::Form::create<TF_DigitacaoPedidoDetalhe>(this);
    F_DigitacaoPedidoDetalhe = d;
    // The guard clears the shared pointer before the form is freed, so handlers that test
    // F_DigitacaoPedidoDetalhe, such as MainTableAfterPost, do not reach a dead form. It also runs
    // when an exception leaves this method.
    auto release = qScopeGuard([d] {
        F_DigitacaoPedidoDetalhe = nullptr;
        d->free();
    });
    d->realiza_consulta = true;
    d->btnHabilitaPedido->setEnabled(false);
    if (novoPedido) {
        novo = true;
        altera = false;
        // Inserting through the detail brings in MainTableAfterInsert, which fills the defaults
        // while F_DigitacaoPedidoDetalhe is already set.
        d->NovoRegistro(*MainTable);
    } else if (origem != QStringLiteral("CA")) {
        d->AlteraRegistro(*MainTable);
    } else {
        // With origem "CA" the change must first pass decideAltera, which weighs the order's
        // condition and situation against the two permission flags. Other origins open the detail
        // without this test.
        rules::PedidoAlteracao p;
        auto v = [this](const char* n) { return MainTable->fieldByName(QString::fromLatin1(n)).asString(); };
        p.condicaoPedido = v("CONDICAO_PEDIDO");
        p.catgNecessitaAprovacao = v("CATG_NECESSITA_APROVACAO");
        p.situacao = v("SITUACAO");
        p.situacaoPed = v("SITUACAO_PED");
        p.modoEmbarque = MainTable->fieldByName(QStringLiteral("MODO_EMBARQUE")).asInteger();
        const rules::Altera decisao = rules::decideAltera(p, flag("ALTERAR_PEDIDOS"), flag("ALTERA_PEDIDO_APROVADO"));
        if (decisao != rules::Altera::Abre) {
            ui::message(rules::mensagemAltera(decisao), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
            // Both the button and its menu item go off, so the refused order cannot be opened by
            // the other route.
            B_Altera->setEnabled(false);
            Altera1->setEnabled(false);
        } else {
            altera = true;
            novo = false;
            d->AlteraRegistro(*MainTable);
        }
    }
    // The key is read after the detail has done its work, so a new order gives its own key, and
    // before the search, which may move the current row. It is null when the table is closed or
    // empty.
    const db::Value seq = MainTable->active() && !MainTable->isEmpty()
                              ? MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value()
                              : db::Value();
    // Kept before the search so that a button switched off above stays off, whatever the search
    // does to it.
    const bool alteraLigado = B_Altera->isEnabled();
    searchAgainAndLocate(seq);
    // A refused change leaves "&Altera" off until another order is focused.
    if (!alteraLigado) {
        B_Altera->setEnabled(false);
        Altera1->setEnabled(false);
    }
}

void TF_DigitacaoPedido::searchAgainAndLocate(const db::Value& sequencial)
{
    // The flag tells the search that it was started on the way back from the detail. The inner
    // block ends it before the locate below, and the guard resets it even if the search throws.
    ChamadaTelaDetalhe = true;
    {
        auto clear = qScopeGuard([this] { ChamadaTelaDetalhe = false; });
        B_LocalizaClick();
    }
    // A null key means there was no order to return to, so the row left current by the search
    // stays.
    if (!sequencial.isNull())
        MainTable->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {sequencial});
}

// The price-table index and the log text belong to the order handled before, so both are reset
// before the new row is filled.
void TF_DigitacaoPedido::MainTableAfterInsert()
{
    CodigoIndiceTabelaPreco = 0;
    Log.clear();
    db::Query& q = *MainTable;
    // A default whose column is not in the query is skipped, so the list's SELECT may leave some
    // of these columns out.
    auto set = [&q](const char* f, const db::Value& v) {
        if (db::Field* fd = q.findField(QString::fromLatin1(f)))
            fd->setValue(v);
    };
    const qint64 empresa = empresaAtual();
    // The sequence that numbers the order is chosen per company through the SQ_PEDIDO parameter,
    // and sequenciaPedido turns that value into the name used.
    const db::Value sq = core::BuscaValor(QStringLiteral("KORVA_VEN.PARAMETROS"), QStringLiteral("SQ_PEDIDO"),
                                          QStringLiteral("CODIGO_EMPRESA"), QString(), QString::number(empresa));
    // One value serves as key and as visible number: if the sequence gives 1500, SEQUENCIAL_PEDIDO
    // and NUMERO_PEDIDO are both 1500, and the occurrence written below refers to 1500 too.
    const qint64 chave = qint64(core::ProximoValorSequencia(rules::sequenciaPedido(sq)));
    set("SEQUENCIAL_PEDIDO", db::Value(chave));
    vExibirQtdeNegociadaMixProduto = vQtdeNegociadaPorItem = false;
    set("CODIGO_EMPRESA", db::Value(empresa));
    set("USUARIO_DIGITACAO", db::Value(usuario()));
    set("SEQUENCIAL_REGIAO_VENDA", db::Value(rules::regiaoNovoPedido(RegVenda())));
    const QString eqp = EqpVenda().trimmed();
    // The team is preset just when the list is filtered by "E" and has a real code; an empty text
    // and "0" both count as no team.
    if (vFiltro_digitacao_pedido == QStringLiteral("E") && !eqp.isEmpty() && eqp != QStringLiteral("0")) {
        set("CODIGO_EQUIPE_VENDA", db::Value(eqp));
        set("ID_EQUIPE_VENDA", core::BuscaValor(QStringLiteral("KORVA_VEN.EQUIPE_VENDA"), QStringLiteral("ID_EQUIPE_VENDA"),
                                                QStringLiteral("CODIGO_EQUIPE_VENDA"), QString(), eqp));
        set("DESCRICAO_EQUIPE_VENDA", db::Value(lblEqpVenda->text()));
    }
    // The server clock is read once, so DATA_CHEGADA and CRIACAO cannot fall on different days
    // when the insert happens around midnight.
    const QDateTime agora = core::RetornaDataServidor();
    const QDate hoje = agora.date();
    set("MERCADO", db::Value("I"));
    set("SITUACAO", db::Value("A"));
    set("DATA_CHEGADA", db::Value(hoje));
    set("CRIACAO", db::Value(agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    set("DATA_EMISSAO", db::Value(rules::dataEmissaoNovoPedido(hoje, Data->date())));
    set("PERCENTUAL_FATURAMENTO", db::Value(0));
    set("PERCENTUAL_RECEBIMENTO", db::Value(0));
    set("NUMERO_PEDIDO", db::Value(chave));
    set("ORDEM_CARREGAMENTO", db::Value(0));
    set("REGIAO_VENDA", db::Value(lbRegiaoVenda->text()));
    set("TIPO_FRETE", db::Value("C"));
    // These start at 0 instead of null.
    for (const char* f : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
                          "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"})
        set(f, db::Value(0));
    set("SITUACAO_PED", db::Value("Incompleto"));
    // The freight mode stays unset when the company query is closed or has no row.
    if (Q_Empresa->active() && !Q_Empresa->isEmpty())
        set("CODIGO_MODALIDADE_FRETE", Q_Empresa->fieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE")).value());
    set("DESCRICAO_CARTAO_SITUACAO", db::Value("Aguardando geração do link."));
    // The client is preset for origem "BO" alone, and just with a positive code; 0 leaves the
    // field for the user to fill.
    if (origem == QStringLiteral("BO") && CODIGO_CLIENTE_REFATURAMENTO > 0)
        set("CODIGO_ENTIDADE_CLIENTE", db::Value(CODIGO_CLIENTE_REFATURAMENTO));
    MarcaOrigemRefaturamento(q);
    if (v_controla_numeracao_pedido == 1) {
        // Written at once, apart from the order's save: it stays when the new order is abandoned.
        db::Query occ;
        occ.setSql(sql::ocorrenciaNovoPedido());
        occ.paramByName(QStringLiteral("PEDIDO")).setValue(db::Value(chave));
        occ.paramByName(QStringLiteral("EMPRESA")).setValue(db::Value(empresa));
        occ.execSql();
    }
    // The row can also be inserted while no detail is open, hence the test.
    if (F_DigitacaoPedidoDetalhe)
        F_DigitacaoPedidoDetalhe->DBEdit1->setEnabled(true);
    verificaPedidoPedentes();
    verificaPedidoEntregaFutura();
}

void TF_DigitacaoPedido::MarcaOrigemRefaturamento(db::Query& pedido)
{
    if (origem == QStringLiteral("BO"))
        pedido.fieldByName(QStringLiteral("ORIGEM")).setAsString(QStringLiteral("R"));
}

void TF_DigitacaoPedido::MainTableAfterPost(db::Query& q)
{
    // A post that comes from marking rows is not an order save: it marks the order's lines, uses
    // up the flag and leaves before the inherited handler and the date check.
    if (vSelecao) {
        marcaLinhasDoPedido();
        vSelecao = false;
        return;
    }
    // With validation off the post has no follow-up here, neither the inherited one nor the
    // locking of fields.
    if (!validarGravacaoPedido)
        return;
    TF_EntryGrid5::MainTableAfterPost(q);
    TF_DigitacaoPedidoDetalhe* d = F_DigitacaoPedidoDetalhe;
    // Once the order is saved, DBEdit5 and the price-table button are locked in the detail.
    if (d) {
        d->DBEdit5->setEnabled(false);
        detalhe::setGrey(d->DBEdit5, true);
        d->B_TabelaPreco->setEnabled(false);
    }
    // The delivery limit is tested when CheckBox1 is ticked and the parameters have a row. In the
    // other case an open detail gets the focus moved instead, so a save that passes the date check
    // leaves the focus where it was.
    if (d && d->CheckBox1->isChecked() && !Q_Parametros->isEmpty()) {
        const int dias = Q_Parametros->fieldByName(QStringLiteral("DIAS_MAXIMO_ENTREGA")).asInteger();
        const QString tipo = Q_Parametros->fieldByName(QStringLiteral("TIPO_DIAS_MAXIMO_ENTREGA")).asString();
        const db::Value empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        // Passed to the rule as a function, so the database is asked just for the dates the rule
        // needs. Each call runs one query for the order's own company.
        auto proximoDiaUtil = [&empresa](const QDate& data) {
            db::Query f;
            f.setSql(sql::vencimentoProrrogado());
            f.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
            f.paramByName(QStringLiteral("DATA")).setValue(db::Value(data));
            f.open();
            return f.field(0).asDateTime().date();
        };
        const auto recusa = rules::validaDataEntrega(q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date(),
                                                     q.fieldByName(QStringLiteral("DATA_ENTREGA")).asDateTime().date(), dias,
                                                     tipo, proximoDiaUtil);
        // A value here is the refusal text; an empty result means the delivery date is accepted.
        if (recusa) {
            ui::message(*recusa, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
            abortAction();
        }
    } else if (d) {
        // The first control in this order that is both visible and enabled takes the focus. If
        // DBEdit1 is disabled and dbEquipeVenda can be used, the focus goes to dbEquipeVenda and
        // the rest are not tried.
        for (QWidget* w : std::initializer_list<QWidget*>{d->DBEdit1, d->dbEquipeVenda, d->Panel_AgenteCliente, d->PageControl1})
            if (w->isVisible() && w->isEnabled()) {
                w->setFocus();
                break;
            }
    }
    vSelecao = false;
}

void TF_DigitacaoPedido::MainTableAfterCancel()
{
    // The notes are a dataset of their own, so cancelling the order does not drop a pending edit
    // in them. The state is tested because there is something to cancel just in Edit or Insert.
    if (Q_Observacoes->state() == db::DataSetState::Edit || Q_Observacoes->state() == db::DataSetState::Insert)
        Q_Observacoes->cancel();
}

void TF_DigitacaoPedido::MainTableBeforeDelete()
{
    // This must run before the delete, while the current row can still give the key that the
    // statement needs.
    db::Query q;
    q.setSql(sql::excluiInutilizacao());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
    q.execSql();
}

void TF_DigitacaoPedido::Registra_Log_Korva(QString& log, const QString& action, const QString& form)
{
    const db::Value ativa = core::LeConfiguracao(QStringLiteral("ativa_log_auditoria"));
    // The row is written just when the setting reads 0. A missing or blank setting, or another
    // number such as 1, returns at once and leaves the log text as it was.
    if (ativa.isNull() || ativa.toString().trimmed().isEmpty() || ativa.toInt() != 0)
        return;
    db::Query q;
    q.setSql(sql::registraLogKorva());
    q.paramByName(QStringLiteral("FORM")).setAsString(form);
    q.paramByName(QStringLiteral("ACTION")).setAsString(action);
    q.paramByName(QStringLiteral("OBSERVACAO")).setAsString(log);
    // An audit row that cannot be written is let go; the work goes on.
    db::tryInSavepoint(q.database(), [&] { q.execSql(); });
    // The text is cleared even when the insert failed, so it cannot be written again under a later
    // action.
    log.clear();
}

TF_DigitacaoPedido::TRetornoPedido TF_DigitacaoPedido::verificaPedidoTemRoteirizador(qint64 codigoEmpresa, qint64 pedido)
{
    db::Query q;
    q.setSql(sql::retornoRoteirizador());
    q.paramByName(QStringLiteral("PEDIDO")).setValue(db::Value(pedido));
    q.paramByName(QStringLiteral("EMPRESA")).setValue(db::Value(codigoEmpresa));
    q.open();
    TRetornoPedido r;
    // Without a routing row the result keeps its initial values. The second id is the one
    // excluiPedidoRoteirizador takes to delete the row.
    if (!q.isEmpty()) {
        r.idRoteirizador = q.field(0).asLargeInt();
        r.idRoteirizadorPedido = q.field(1).asLargeInt();
    }
    return r;
}

void TF_DigitacaoPedido::excluiPedidoRoteirizador(qint64 codigoEmpresa, qint64 idRoteirizadorPedido)
{
    db::Query q;
    q.setSql(sql::excluiRetornoRoteirizador());
    q.paramByName(QStringLiteral("ID")).setValue(db::Value(idRoteirizadorPedido));
    q.paramByName(QStringLiteral("EMPRESA")).setValue(db::Value(codigoEmpresa));
    q.execSql();
}

void TF_DigitacaoPedido::excluiIntegracao(qint64, qint64 sequencialPedido)
{
    // The rows are matched by the order key alone; the first argument, the company in the
    // neighbouring routines, plays no part.
    db::Query q;
    q.setSql(sql::excluiIntegracao());
    q.paramByName(QStringLiteral("PEDIDO")).setValue(db::Value(sequencialPedido));
    q.execSql();
}

// Items, integration rows and the order go in one transaction: all of them or none.
void TF_DigitacaoPedido::excluiPedido(qint64 codigoEmpresa, qint64 sequencialPedido)
{
    db::Query q;
    q.setSql(sql::excluiPedido());
    q.paramByName(QStringLiteral("PEDIDO")).setValue(db::Value(sequencialPedido));
    q.paramByName(QStringLiteral("EMPRESA")).setValue(db::Value(codigoEmpresa));
    q.execSql();
}

} // namespace korva::orders
