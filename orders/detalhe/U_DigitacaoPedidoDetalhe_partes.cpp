// The order detail's parties: the representative and sales team fields (searches, F3,
// exits, the representative user's defaults at opening), the client (search in its four
// modes, resolution, exit) and the category (search, exit and the panels it decides).
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/pedido_chain.h"
#include "orders/detalhe/pedido_partes_rules.h"
#include "orders/detalhe/pedido_partes_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/framework/pesquisa_campo.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include <QCoreApplication>
#include <QShortcut>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

namespace {
bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
// For keys where 0 also means not filled in. The blank test comes first, so the numeric conversion
// is never tried on a null.
bool nuloOuZero(const db::Value& v) { return vazio(v) || v.toDouble() == 0; }
} // namespace

// Gathers the form's state into one value, so the rule functions can decide without access to the
// form. It is built again at each call because sair and the permission query can change.
detalhe::AjustesPartes TF_DigitacaoPedidoDetalhe::ajustesPartes() const
{
    detalhe::AjustesPartes a;
    a.filtroDigitacao = vFiltro_digitacao_pedido;
    db::Query* p = lista().Q_VerificaPermissao;
    // A closed or empty permission query counts as 0, the same as a permission that is not
    // granted.
    a.visualizarPedidos = p->active() && !p->isEmpty() ? p->fieldByName(QStringLiteral("VISUALIZAR_PEDIDOS")).asInteger() : 0;
    a.sair = sair;
    a.representanteDigitando = vRepresentanteDigitando;
    return a;
}

void TF_DigitacaoPedidoDetalhe::defineCampo(const char* nome, const db::Value& v)
{
    MainTable->fieldByName(QString::fromLatin1(nome)).setValue(v);
}

void TF_DigitacaoPedidoDetalhe::ligaPartes()
{
    // Ties a search button and its field to one pair of actions. Both go through executaRegra, so
    // a rule behaves the same from the button and from the exit. The actions are captured by value
    // because they are called long after this function has returned.
    auto liga = [this](QToolButton* botao, ui::DBEdit* e, std::function<void()> pesquisa, std::function<void()> saida) {
        framework::ligaPesquisa(this, botao, e, [this, pesquisa] { executaRegra(pesquisa); });
        e->onExit = [this, saida](QWidget*) { executaRegra(saida); };
    };
    liga(b_representante, DBEdit1, [this] { b_representanteClick(); }, [this] { DBEdit1Exit(); });
    liga(findChild<QToolButton*>(QStringLiteral("b_EquipeVenda")), dbEquipeVenda, [this] { b_EquipeVendaClick(); },
         [this] { dbEquipeVendaExit(); });
    liga(B_Cliente, DBEdit4, [this] { B_ClienteClick(); }, [this] { DBEdit4Exit(); });
    liga(B_Categoria, DBEdit3, [this] { B_CategoriaClick(); }, [this] { DBEdit3Exit(); });
    // Remembers the client on entry, as DBEdit4Exit and regiaoDoCliente's caller detect a change
    // by comparing it with the value at exit.
    DBEdit4->onEnter = [this](QWidget*) { vcodClienteAntigo = campoPedido("CODIGO_ENTIDADE_CLIENTE").toDouble(); };
    // Escape in the client field goes back to the representative.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), DBEdit4, nullptr, nullptr, Qt::WidgetShortcut);
    // The shortcut has widget scope, so Escape keeps its usual meaning elsewhere on the form.
    esc->setObjectName(QStringLiteral("DBEdit4_Esc"));
    connect(esc, &QShortcut::activated, this, [this] {
        // The panel is the fallback for when the representative field cannot take the focus, for
        // instance when it is locked.
        if (!focaControle(QStringLiteral("DBEdit1")))
            focaControle(QStringLiteral("Panel_AgenteCliente"));
    });
    // Owned by the form through its Qt parent. The afterOpen hook is set before the first open, so
    // the two category settings are refreshed on every opening.
    Q_Categoria = new db::Query(this);
    Q_Categoria->setObjectName(QStringLiteral("Q_Categoria"));
    Q_Categoria->setSql(detalhe::sql::categoriaPedido());
    Q_Categoria->afterOpen = [this](db::Query&) { Q_CategoriaAfterOpen(); };
}

void TF_DigitacaoPedidoDetalhe::abreCategoria()
{
    // Closed first so that the new key takes effect; opening it again also runs
    // Q_CategoriaAfterOpen.
    Q_Categoria->close();
    Q_Categoria->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
}

void TF_DigitacaoPedidoDetalhe::Q_CategoriaAfterOpen()
{
    const bool achou = !Q_Categoria->isEmpty();
    auto c = [this](const char* n) { return Q_Categoria->fieldByName(QString::fromLatin1(n)).value(); };
    // Both settings are assigned on every opening, so a category that is not found resets them to
    // 0 and false and the previous one's do not linger. The auxiliary quantity also depends on the
    // list's billing method: a category asking for it gives 0 under any method but METODO_M.
    vExigeInfQtdeAuxiliar =
        achou && lista().vCalculoFaturamento == QLatin1String("METODO_M") ? c("INFORMAR_QTDE_AUX_MOV_ESTOQUE").toInt() : 0;
    vValidarCotaEstoqueComercial = achou && c("UTILIZA_COTA_ESTOQUE").toInt() == 1;
}

// --- representative and sales team ---------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::b_representanteClick()
{
    const detalhe::AjustesPartes a = ajustesPartes();
    detalhe::sql::Pesquisa p;
    const bool comCliente = !vazio(campoPedido("CODIGO_ENTIDADE_CLIENTE"));
    // Filter R searches by the order's region, narrowed by the client if one is filled in; any
    // other filter searches by sales team.
    if (a.filtroDigitacao != QLatin1String("R"))
        p = detalhe::sql::pesquisaRepresentantesEquipe(campoPedido("CODIGO_EQUIPE_VENDA").toString());
    else
        p = detalhe::sql::pesquisaRepresentantesRegiao(campoPedido("SEQUENCIAL_REGIAO_VENDA"), a.visualizarPedidos == 0,
                                                      comCliente ? campoPedido("CODIGO_ENTIDADE_CLIENTE") : db::Value());
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 3, p.params), "CODIGO_ENTIDADE_REPRESENTANTE", [&] {
        DBEdit1Exit();
        // A new representative has to be checked against the client again, so the client's exit
        // follows. It is skipped only under filter R with no client yet.
        if (a.filtroDigitacao != QLatin1String("R") || comCliente)
            DBEdit4Exit();
    });
}

void TF_DigitacaoPedidoDetalhe::DBEdit1Exit()
{
    // The rule runs inside a lambda so that its result can be const while a refusal is still
    // intercepted.
    const detalhe::SaidaRepresentante s = [&] {
        try {
            return detalhe::saidaRepresentante(*MainTable, ajustesPartes(), registroAlterado(), DBEdit1->text());
        } catch (const detalhe::PedidoRecusado&) {
            // On a refusal no result comes back, so the flag is worked out from what the record
            // now holds: a nonzero representative that exists. The refusal is then passed on, and
            // the team exit and discount refresh below are skipped.
            Agente_OK = !nuloOuZero(campoPedido("CODIGO_ENTIDADE_REPRESENTANTE")) &&
                        detalhe::sql::entidadeExiste(campoPedido("CODIGO_ENTIDADE_REPRESENTANTE"));
            throw;
        }
    }();
    Agente_OK = s.agenteOk;
    // The rule can fill in the team itself. The user never leaves that field in this case, so its
    // exit is run from here.
    if (s.equipePreenchida)
        dbEquipeVendaExit();
    Visualiza_Descontos();
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick()
{
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaEquipes();
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 1, p.params), "CODIGO_EQUIPE_VENDA", [this] { dbEquipeVendaExit(); });
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit() { detalhe::saidaEquipeVenda(*MainTable, registroAlterado()); }

QString TF_DigitacaoPedidoDetalhe::RetornaEquipeVendaRepresentante(double codigoRepresentante)
{
    return detalhe::sql::equipeVendaRepresentante(db::Value(codigoRepresentante));
}

// Decides at opening whether the user is a representative, fills a new order with that
// representative's data and sets the lock on the field. The three connection fields are reset
// first, so nothing remains from an earlier opening.
void TF_DigitacaoPedidoDetalhe::representanteNaAbertura()
{
    const std::optional<detalhe::sql::Representante> r = detalhe::sql::representanteDoUsuario();
    vRepresentanteDigitando = r.has_value();
    vCodigoRepresentanteConectado = 0;
    vTipoRepresentante.clear();
    const bool novo = MainTable->state() == db::DataSetState::Insert;
    const QString condicao = campoPedido("CONDICAO_PEDIDO").toString();
    // Billed, cancelled and rebilled orders are not open, and for them the lock on the
    // representative is left untouched.
    const bool aberto = condicao != QLatin1String("FATURADO") && condicao != QLatin1String("CANCELADO") &&
                        campoPedido("PEDIDO_REFATURADO").toInt() != 1;
    if (r) {
        vCodigoRepresentanteConectado = r->entidade.toDouble();
        vTipoRepresentante = r->tipoAgente.toString().trimmed();
        if (novo) {
            defineCampo("CODIGO_ENTIDADE_REPRESENTANTE", r->entidade);
            defineCampo("CODIGO_REPRESENTANTE", r->codigo);
            defineCampo("NOME_FANTASIA_REPRESENTANTE", r->fantasia);
            defineCampo("FORMA_PEDIDO", r->vendaPadrao);
            Agente_OK = true;
            // The team is filled only under filter E and only if still blank, so a team already on
            // the order wins.
            if (vazio(campoPedido("CODIGO_EQUIPE_VENDA")) && vFiltro_digitacao_pedido == QLatin1String("E")) {
                const QString equipe = RetornaEquipeVendaRepresentante(r->codigo.toDouble());
                defineCampo("CODIGO_EQUIPE_VENDA", equipe.isEmpty() ? db::Value() : db::Value(equipe));
                // True is passed in place of registroAlterado(), so the team rule treats the
                // record as changed whatever its actual state.
                detalhe::saidaEquipeVenda(*MainTable, true);
            }
        }
        if (vFiltro_digitacao_pedido == QLatin1String("E") && aberto) {
            // Types S and G may pick another representative; every other type is held to its own.
            const bool livre = vTipoRepresentante == QLatin1String("S") || vTipoRepresentante == QLatin1String("G");
            DBEdit1->setDataReadOnly(!livre);
            travaCampo(DBEdit1, b_representante, !livre);
            // Comes after travaCampo so that the locked field remains enabled: it is read-only but
            // can still take the focus.
            DBEdit1->setEnabled(true);
        }
        return;
    }
    // The user is no representative, so a new order starts with these four fields null.
    if (novo)
        for (const char* c : {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "CODIGO_REPRESENTANTE", "FORMA_PEDIDO"})
            defineCampo(c, db::Value());
    if (aberto) {
        DBEdit1->setDataReadOnly(false);
        travaCampo(DBEdit1, b_representante, false);
    }
}

bool TF_DigitacaoPedidoDetalhe::representanteTravado() const
{
    // The same filter and type test as in representanteNaAbertura, without regard to whether the
    // order is open. A change to the free types has to be made in both places.
    return vRepresentanteDigitando && vFiltro_digitacao_pedido == QLatin1String("E") &&
           vTipoRepresentante != QLatin1String("S") && vTipoRepresentante != QLatin1String("G");
}

// --- client --------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_ClienteClick()
{
    const bool regiao = vFiltro_digitacao_pedido == QLatin1String("R");
    const db::Value representante = campoPedido("CODIGO_REPRESENTANTE");
    const db::Value regiaoPedido = campoPedido("SEQUENCIAL_REGIAO_VENDA");
    int modo = 1;
    // Mode 1 is any filter but R. Under R, mode 2 has no representative yet, mode 3 has a
    // representative and an order region, and mode 4 has a representative but a null or zero
    // region, so that representative's regions are used.
    if (regiao)
        modo = vazio(campoPedido("CODIGO_ENTIDADE_REPRESENTANTE")) ? 2 : nuloOuZero(regiaoPedido) ? 4 : 3;
    if (modo == 4) {
        // The numbered list outlives the call, so the regions of the previous search are cleared
        // before new ones go in.
        core::LimpaClausulaIn(2);
        auto q = detalhe::sql::abre(detalhe::sql::regioesDoRepresentante(representante));
        // A representative without regions puts a 0 in the list, so it is never left empty for the
        // search.
        if (q->isEmpty())
            core::InsereClausulaIn(2, db::Value(0));
        for (q->first(); !q->eof(); q->next())
            core::InsereClausulaIn(2, q->field(0).value());
    }
    const detalhe::sql::Pesquisa p =
        detalhe::sql::pesquisaClientes(modo, nuloOuZero(representante) ? db::Value() : representante, regiaoPedido);
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 3, p.params), "CODIGO_ENTIDADE_CLIENTE", [&] {
        // Modes 3 and 4 already have a representative, so the client can go straight to its exit.
        // Modes 1 and 2 first look up the region and the client's representatives.
        if (modo >= 3)
            DBEdit4Exit();
        else
            buscaDadosCliente();
    });
}

void TF_DigitacaoPedidoDetalhe::regiaoDoCliente()
{
    // The lookup uses CODIGO_CLIENTE, not the entity code typed in the field, so clienteDoCadastro
    // has to have filled it for the current client.
    const db::Value regiao = core::BuscaValor(QStringLiteral("KORVA_FIN.CLIENTE"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                                              QStringLiteral("CODIGO_CLIENTE"), QString(), campoPedido("CODIGO_CLIENTE"));
    if (regiao.isNull())
        detalhe::recusaInformacao(detalhe::mensagemClienteSemRegiao());
    defineCampo("SEQUENCIAL_REGIAO_VENDA", regiao);
    defineCampo("REGIAO_VENDA", detalhe::sql::nomeRegiao(regiao));
}

// Derives the client code, name and state from the register. If nothing is found, both fields
// become null and vUf_Cliente empty, so the previous client's data do not stay on the order.
void TF_DigitacaoPedidoDetalhe::clienteDoCadastro()
{
    abreCliente();
    auto c = [this](const char* n) { return Q_Cliente->isEmpty() ? db::Value() : Q_Cliente->fieldByName(QString::fromLatin1(n)).value(); };
    defineCampo("CODIGO_CLIENTE", c("CODIGO_CLIENTE"));
    defineCampo("NOME_CLIENTE", c("NOME"));
    vUf_Cliente = c("UF").toString().trimmed();
}

void TF_DigitacaoPedidoDetalhe::buscaDadosCliente()
{
    if (!vazio(campoPedido("CODIGO_ENTIDADE_CLIENTE")) && registroAlterado() && !sair)
        clienteDoCadastro();
    // Comes before the search for representatives, which uses the region it writes.
    regiaoDoCliente();
    const std::vector<db::Value> reps =
        detalhe::sql::representantesDoCliente(campoPedido("CODIGO_ENTIDADE_CLIENTE"), campoPedido("SEQUENCIAL_REGIAO_VENDA"));
    if (reps.empty())
        detalhe::recusaAviso(QStringLiteral("Não existe Representante relacionado com este cliente!"),
                             {"DBEdit4", "Panel_AgenteCliente"});
    // A sole representative is taken without asking. It is written before DBEdit4Exit runs,
    // because that method calls back here while the representative is blank.
    if (!DBEdit1->text().trimmed().isEmpty() && reps.size() == 1) {
        defineCampo("CODIGO_ENTIDADE_REPRESENTANTE", reps.front());
        DBEdit1Exit();
        DBEdit4Exit();
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit()
{
    const bool editando = MainTable->state() != db::DataSetState::Browse;
    // An emptied field also clears what was derived from it, but only in an editing state, since a
    // record being browsed cannot be written to.
    if (DBEdit4->text().trimmed().isEmpty()) {
        if (editando) {
            defineCampo("CODIGO_CLIENTE", db::Value());
            defineCampo("NOME_CLIENTE", db::Value());
            vUf_Cliente.clear();
        }
        return;
    }
    const bool alterado = registroAlterado();
    if (vazio(campoPedido("CODIGO_ENTIDADE_REPRESENTANTE")) && alterado)
        buscaDadosCliente();
    // Taken after buscaDadosCliente and before padroesDoCliente, which compares it with the old
    // code to decide whether the region must be read again.
    vcodClienteNovo = campoPedido("CODIGO_ENTIDADE_CLIENTE").toDouble();
    if (!vazio(campoPedido("CODIGO_ENTIDADE_REPRESENTANTE")) && alterado) {
        // While closing, padroesDoCliente is skipped, so the client's data are refreshed here for
        // the check that follows.
        if (sair && !vazio(campoPedido("CODIGO_CLIENTE")))   // the defaults, which read it, do not run
            clienteDoCadastro();
        // The last argument tells the rule whether the client is still the one present on entering
        // the field.
        detalhe::verificaClienteDoRepresentante(*MainTable, ajustesPartes(), vcodClienteAntigo == vcodClienteNovo);
        if (!sair)
            padroesDoCliente();
        // Comes after the defaults because the price table they apply sets the mix flag this panel
        // depends on.
        AtualizaQuantidadeNegociada();
    }
    // closing actions
    Visualiza_Descontos();
    // What was worked out for the previous client no longer holds: the credit limit is marked for
    // updating and the default freight is searched again.
    if (vcodClienteAntigo != vcodClienteNovo) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        buscaModalidadeFretePadrao();
    }
    if (!campoPedido("CODIGO_ENTIDADE_CLIENTE").toString().trimmed().isEmpty())
        AtualizaSituacaoCredito();
    // The inactive client test comes last, so the fields are already filled when the refusal
    // appears. It converts the client code to the entity code, which is what EntidadeAtiva
    // expects.
    if (Cliente_OK) {
        const db::Value entidade = core::BuscaValor(QStringLiteral("KORVA_FIN.CLIENTE"), QStringLiteral("ID_ENTIDADE"),
                                                    QStringLiteral("CODIGO_CLIENTE"), QString(), campoPedido("CODIGO_CLIENTE"));
        if (core::EntidadeAtiva(entidade.toDouble()) == 0)
            detalhe::recusaErro(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
                                               "Entidades! "));
    }
}

// --- category ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick()
{
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaCategorias(vFiltroCategoriaVenda, campoPedido("CODIGO_REPRESENTANTE"),
                                                                      campoPedido("CODIGO_CLIENTE"), campoPedido("CODIGO_EMPRESA"));
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 3, p.params), "SEQUENCIAL_CATEGORIA_PEDIDO", [this] { DBEdit3Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit()
{
    if (DBEdit3->text().trimmed().isEmpty()) {
        if (MainTable->state() != db::DataSetState::Browse)
            defineCampo("DESCRICAO_CATEGORIA", db::Value());
        return;
    }
    const db::Value categoria = campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO");
    const bool alterado = registroAlterado();
    if (!nuloOuZero(categoria) && alterado) {
        // Runs first because it opens Q_Categoria and sets the tabs for the new category, even if
        // the link check below goes on to refuse it.
        configuraAbasCategoria();
        const std::optional<detalhe::sql::Categoria> c = detalhe::sql::categoria(categoria);
        // An inactive or unknown category leaves the description null, although its code stays in
        // the field.
        defineCampo("DESCRICAO_CATEGORIA", c && c->ativa.toInt() == 1 ? c->descricao : db::Value());
        // No value means that the category is not linked to this client or representative; a value
        // of 1 marks a return category.
        const std::optional<int> vinculada = detalhe::sql::categoriaVinculada(vFiltroCategoriaVenda, categoria,
                                                                               campoPedido("CODIGO_REPRESENTANTE"),
                                                                               campoPedido("CODIGO_CLIENTE"));
        Categoria_OK = vinculada.has_value();
        AtualizaSituacaoCredito();
        // Example: 1 shows the return note panel and leaves NotaDevolucao_Ok false; 0 hides it,
        // clears the note and sets the flag to true. A missing link is handled like 0 and then
        // refused.
        const bool devolucao = vinculada.value_or(0) == 1;
        if (!devolucao)
            defineCampo("NOTA_DEVOLUCAO", db::Value());
        pnlNotaDevolucao->setVisible(devolucao);
        NotaDevolucao_Ok = !devolucao;
        if (!vinculada)
            detalhe::recusaAviso(QStringLiteral("Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
                                                "Representante, ou se está ativa!"),
                                 {"DBEdit3"});
        abreCategoria();
        gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(categoria.toDouble()));
        regraPrimeiroItem();
    }
    verificaNumeracaoReservada();
    // The heights are computed from which panels are hidden, so this has to follow all the
    // visibility changes above.
    ajustaAlturaPaineis();
    // Only a setting of exactly 1 searches for the kind again here, whereas especiePadrao accepts
    // any nonzero value. The search depends on the category, so a new one can bring another kind.
    if (ajustesTermos().buscaEspecieCobrancaVenda == 1 && alterado) {
        const db::Value id = detalhe::buscaEspecieCobrancaPadrao(campoPedido("CODIGO_EMPRESA"), campoPedido("CODIGO_CLIENTE"),
                                                                 categoria, campoPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        defineCampo("ID_ESPECIE_COBRANCA", id);
        const std::optional<detalhe::sql::Especie> e = detalhe::sql::especie(id);
        defineCampo("DESCRICAO_ESPECIE_COBRANCA", e ? e->descricao : db::Value(QString()));
        DBEdit11->setDataReadOnly(true);
        findChild<QToolButton*>(QStringLiteral("B_EspeciePagamento"))->setEnabled(false);
    }
}

// Writes only when there is something to clear and the record is being edited, so a cleanup never
// touches a browsed record or a field that is already null.
void TF_DigitacaoPedidoDetalhe::limpaCampo(const char* nome)
{
    if (MainTable->state() != db::DataSetState::Browse && !campoPedido(nome).isNull())
        defineCampo(nome, db::Value());
}

void TF_DigitacaoPedidoDetalhe::configuraAbasCategoria()
{
    abreCategoria();
    const int exp = PageControl1->indexOf(Tab_Exp);
    // Without a category the export tab is hidden and its port cleared, so no value remains in a
    // field the user cannot see. The remittance tab is left as it is.
    if (Q_Categoria->isEmpty()) {
        PageControl1->setTabVisible(exp, false);
        limpaCampo("SEQUENCIAL_PORTO");
        return;
    }
    auto c = [this](const char* n) { return Q_Categoria->fieldByName(QString::fromLatin1(n)).value(); };
    // Either the category's operation or the client's state makes it an export: a client in EX
    // shows the tab even when the category is not EXP.
    const bool exportacao = c("SUB_OPERACAO").toString().trimmed() == QLatin1String("EXP") || vUf_Cliente == QLatin1String("EX");
    PageControl1->setTabVisible(exp, exportacao);
    if (!exportacao)
        limpaCampo("SEQUENCIAL_PORTO");
    const int remessa = PageControl1->indexOf(tabRemessaContaOrdem);
    if (c("GERAR_NOTA_REMESSA").toInt() != 1) {
        PageControl1->setTabVisible(remessa, false);
        tabRemessaContaOrdemPanelSituacaoSEFAZ->hide();
        limpaCampo("CODIGO_CLIENTE_REMESSA");
        db::Query* obs = lista().Q_Observacoes;
        if (obs->active() && !obs->isEmpty() && !obs->fieldByName(QStringLiteral("OBSERVACAO_NOTA_REMESSA")).asString().trimmed().isEmpty()) {
            // The notes are a query of the list form with its own state. It is put into edit only
            // from Browse, so an edit or insert already in progress goes on, and only when there
            // is text to clear.
            if (obs->state() == db::DataSetState::Browse)
                obs->edit();
            obs->fieldByName(QStringLiteral("OBSERVACAO_NOTA_REMESSA")).clear();
        }
    } else {
        PageControl1->setTabVisible(remessa, true);
        tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(detalhe::sql::remessaNegativada(campoPedido("CODIGO_CLIENTE_REMESSA")));
    }
}

void TF_DigitacaoPedidoDetalhe::verificaNumeracaoReservada()
{
    if (qint64(v_codigo_pais_empresa) != 5860)
        return;
    const std::optional<detalhe::sql::Categoria> c = detalhe::sql::categoria(campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
    // A category that is not found hides the panel, as does one that does not use reserved
    // numbering.
    pnlNumeroReservado->setVisible(c && c->utilizaNumeracaoReservada.toInt() == 1);
}

void TF_DigitacaoPedidoDetalhe::ajustaAlturaPaineis()
{
    // isHidden tells whether the panel itself was hidden, even while the form is not yet on
    // screen, when isVisible would be false for all of them. A widget without a valid size hint
    // reports -1, which is raised to 0 so that it does not reduce the sum.
    auto painel = [](QWidget* w) { return detalhe::Painel{!w->isHidden(), std::max(0, w->sizeHint().height())}; };
    const detalhe::AlturasPaineis a = detalhe::alturasPaineis(
        {painel(Panel4), painel(pnlNotaDevolucao), painel(pnlDataEntrega)}, !gbConsultaSefaz->isHidden(),
        !Panel_Categoria_Tabela_Condi_Esp->isHidden(),
        {painel(Panel7), painel(Panel_Agente_Cliente), painel(Panel_EquipeVenda), painel(Panel_AgenteCliente), painel(Panel_Secao)});
    Panel_Categoria_Tabela_Condi_Esp->setFixedHeight(a.categoriaTabelaCondicao);
    Panel_Abaixo_DbEdits->setFixedHeight(a.abaixoEdits);
    // the new heights are laid out before anything else runs
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoriaPedido)
{
    // Category 0 means none chosen yet, and the panel is then shown. An existing category shows it
    // when its setting is null or 1, so only another value turns it off; a code that finds no
    // category gives false.
    if (categoriaPedido == 0)
        return true;
    const std::optional<detalhe::sql::Categoria> c = detalhe::sql::categoria(db::Value(categoriaPedido));
    return c && (c->consultaSitClienteSefaz.isNull() || c->consultaSitClienteSefaz.toInt() == 1);
}

} // namespace korva::orders
