// The order header as a user meets it (offscreen): the client search in its four modes, the
// representative user's defaults and lock at opening, the colours and provider logo of the
// "Situação do Cliente " box and the discount view on the "&Descontos" tab's widgets.
#include "core/framework/C_PesquisaGlobal5.h"
#include "tests/orders/pedido_cabecalho_form_fixture.h"
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// Opens the order detail through the fixture's novo and altera helpers and checks, inside the open
// dialog, what the header shows and which values its dataset holds. Each test first writes its
// rows with admin, then opens the form, because the defaults and locks are taken at opening; rows
// changed later need a form method called to show. A search is prepared with escolhe before the
// click that opens it, and its handler leaves the offered codes in oferecidos for the next
// expectation. The expectations run while the dialog is modal, so the form pointer is used only
// inside the callbacks.
class HeaderOpening : public test::HeaderFormFixture {
protected:
    // Holds the codes of the latest search only: the handler clears it before filling it, so it
    // must be checked before another search runs.
    QStringList oferecidos;
    // The next search lists its rows' codes into `oferecidos` and picks `codigo` (none: cancels).
    void escolhe(std::optional<int> codigo)
    {
        // The handler is only queued here and runs when a dialog opens, so codigo is captured by
        // value; it would be gone by then as a reference to the parameter.
        dialogs->modalHandlers.push_back([this, codigo](QDialog* d) {
            auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
            oferecidos.clear();
            for (int r = 0; r < p->Query->recordCount(); ++r)
                oferecidos << p->Query->valueAt(r, 0).toString();
            // Sorted as text so that the expectations do not depend on the query's row order. The
            // codes here all have three digits, so text order equals numeric order.
            oferecidos.sort();
            if (!codigo)
                return int(ui::mrCancel);
            // Column 0 is both the code listed above and the key located, so a code missing from
            // the offer fails here before the OK button is pressed.
            EXPECT_TRUE(p->Query->locate(p->Query->field(0).fieldName(), {db::Value(*codigo)}));
            // The pick goes through the dialog's own OK button, so the form receives it as from a
            // user; mrNone then adds no result of the handler's own.
            p->B_OK->click();
            return int(ui::mrNone);
        });
    }
    static QColor texto(QWidget* w) { return w->palette().color(QPalette::Text); }
};

// Entities 710 (a link to representative 1 removed), 720 (representative 1, region 20) and 730
// (another representative) besides 700 and 800 (representative 1, region 10).
TEST_F(HeaderOpening, ClientSearchInItsFourModes)
{
    // Each extra client differs from the others in one respect, so a wrong filter shows up as one
    // code too many or too few: 710 has data_exclusao filled, 720 lies in region 20 and 730 is
    // linked to representative 2. Entity and client codes are different numbers, for example
    // entity 720 is client 72.
    admin(R"SQL(
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cep) VALUES (710, 'REMOVIDO LTDA', 'REMOVIDO', '79000000'),
  (720, 'SUL LTDA', 'SUL', '79000000'), (730, 'OUTRO LTDA', 'OUTRO', '79000000'), (600, 'AGENTE DOIS LTDA', 'DOIS', '79000000');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (2, 'AGENTE DOIS LTDA', 600);
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc, uf, cep, sequencial_regiao_venda)
  VALUES (71, 710, 'REMOVIDO LTDA', '71', 'MS', '79000000', 10), (72, 720, 'SUL LTDA', '72', 'MS', '79000000', 20),
         (73, 730, 'OUTRO LTDA', '73', 'MS', '79000000', 10);
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante, data_exclusao, usuario_exclusao)
  VALUES (71, 1, '2024-01-01', 'X'), (72, 1, NULL, NULL), (73, 2, NULL, NULL);
)SQL");
    // Kept in ascending order, because oferecidos is sorted before the comparison.
    const QStringList todos{"700", "710", "720", "730", "800"};
    novo([&](TF_DigitacaoPedidoDetalhe* f) {
        // Writes straight to the dataset field, so each mode is set up without typing into an
        // edit.
        auto define = [f](const char* c, const db::Value& v) { f->MainTable->fieldByName(c).setValue(v); };
        // 1. Typed by team: every client, or the representative's current ones.
        f->vFiltro_digitacao_pedido = "E";
        // Queued before the click, since the click opens the search and needs the handler by then.
        // Cancelling leaves the order without a client for the next step.
        escolhe(std::nullopt);
        f->B_ClienteClick();
        EXPECT_EQ(oferecidos, todos) << "no representative yet";
        define("CODIGO_REPRESENTANTE", db::Value(1));
        escolhe(700);
        f->B_ClienteClick();
        // 710 drops out for its removed link and 730 for its other representative, while 720
        // stays: the region plays no part in this mode.
        EXPECT_EQ(oferecidos, (QStringList{"700", "720", "800"}));
        // The search picks entity 700, and the order receives client code 7.
        EXPECT_EQ(f->MainTable->fieldByName("CODIGO_CLIENTE").asInteger(), 7) << "the client is resolved";
        EXPECT_EQ(f->vcodClienteNovo, 0) << "the exit waits for the focus to leave";

        // 2. By region without a representative: every client, removed links too.
        f->vFiltro_digitacao_pedido = "R";
        // A null representative undoes the value set in step 1; the filter would otherwise still
        // have a representative to work with.
        define("CODIGO_REPRESENTANTE", db::Value());
        escolhe(std::nullopt);
        f->B_ClienteClick();
        EXPECT_EQ(oferecidos, todos);

        // 3. With a representative and a region: its current clients of that region; the exit runs at once.
        define("CODIGO_ENTIDADE_REPRESENTANTE", db::Value(500));
        define("CODIGO_REPRESENTANTE", db::Value(1));
        // Region 10 excludes 720, which is linked to the same representative but belongs to region
        // 20.
        define("SEQUENCIAL_REGIAO_VENDA", db::Value(10));
        escolhe(800);
        f->B_ClienteClick();
        EXPECT_EQ(oferecidos, (QStringList{"700", "800"}));
        // vcodClienteNovo carries the entity code 800 while CODIGO_CLIENTE carries 8. In step 1 it
        // was still 0 after the pick, which is how the two modes differ in running the exit.
        EXPECT_EQ(f->vcodClienteNovo, 800) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(f->MainTable->fieldByName("CODIGO_CLIENTE").asInteger(), 8);

        // 4. Without a region: the clients of the representative's regions, or of none.
        define("SEQUENCIAL_REGIAO_VENDA", db::Value(0));
        // Region 0 counts as no region. 720 comes back because representative 1 still has region
        // 20 at this point.
        escolhe(std::nullopt);
        f->B_ClienteClick();
        EXPECT_EQ(oferecidos, (QStringList{"700", "720", "800"}));
        // With region 20 gone from the representative, 720 drops out although its client link is
        // untouched, so the filter follows regiao_representante as well as the link.
        admin("DELETE FROM korva_fin.regiao_representante WHERE codigo_representante = 1 AND sequencial_regiao_venda = 20");
        escolhe(std::nullopt);
        f->B_ClienteClick();
        EXPECT_EQ(oferecidos, (QStringList{"700", "800"}));
        admin("DELETE FROM korva_fin.regiao_representante WHERE codigo_representante = 1");
        escolhe(std::nullopt);
        f->B_ClienteClick();
        EXPECT_TRUE(oferecidos.isEmpty()) << "a representative without regions";
        // Client 8 was picked in step 3, and the three searches since then were all cancelled.
        EXPECT_EQ(f->MainTable->fieldByName("CODIGO_CLIENTE").asInteger(), 8) << "a cancelled search changes nothing";
    });
}

// The database user KORVA_APP (entity 900) as a representative.
TEST_F(HeaderOpening, RepresentativeUsersDefaultsAndLockAtOpening)
{
    // The login is tied to the representative twice: through entity 900 and through sales team 2,
    // where representative 2 is a member and KORVA_APP a user. The value 3 in venda_padrao is what
    // a new order must show in FORMA_PEDIDO.
    admin(R"SQL(
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia) VALUES (900, 'AGENTE DOIS LTDA', 'DOIS');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade, tipo_agente, venda_padrao)
  VALUES (2, 'AGENTE DOIS LTDA', 900, 'V', 3);
INSERT INTO korva_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) VALUES (2, 2);
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES (2, 'KORVA_APP');
)SQL");
    auto campo = [](TF_DigitacaoPedidoDetalhe* f, const char* c) { return f->MainTable->fieldByName(c).asString(); };
    novo([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_TRUE(f->vRepresentanteDigitando);
        EXPECT_EQ(f->vCodigoRepresentanteConectado, 900);
        EXPECT_EQ(campo(f, "CODIGO_ENTIDADE_REPRESENTANTE"), "900");
        EXPECT_EQ(campo(f, "CODIGO_REPRESENTANTE"), "2");
        EXPECT_EQ(campo(f, "NOME_FANTASIA_REPRESENTANTE"), "DOIS");
        EXPECT_EQ(campo(f, "FORMA_PEDIDO"), "3");
        EXPECT_TRUE(f->Agente_OK);
        EXPECT_FALSE(f->DBEdit1->dataReadOnly()) << "typed by region: no lock";
    });
    // The defaults belong to new orders only: the same user opening a stored order must not
    // replace representative 1 with 2.
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_EQ(campo(f, "CODIGO_REPRESENTANTE"), "1") << "an existing order keeps its representative";
    });

    // Typed by team (company 2): the representative's team, and the field locked unless 'S' or 'G'.
    for (const char* tipo : {"V", "S"}) {
        // Changed before the form opens, because the lock is decided from tipo_agente at opening.
        admin(QString("UPDATE korva_fin.representante SET tipo_agente = '%1' WHERE codigo_representante = 2").arg(tipo));
        openList();
        // Company 2 is chosen by the item's data instead of its text, and before the search and
        // the new order, which depend on the selected company.
        list->ComboEmpresa->setCurrentIndex(list->ComboEmpresa->findData(qint64(2)));
        search();
        // A handler that never ran would skip its expectations silently; the flag turns that into
        // a failure after the click.
        bool visto = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* f = detail(d);
            EXPECT_EQ(f->vFiltro_digitacao_pedido, "E");
            // The field holds 13 while the membership rows use id 2, so the team's code and its id
            // are not interchangeable.
            EXPECT_EQ(campo(f, "CODIGO_EQUIPE_VENDA"), "13") << tipo;
            const bool travado = QString(tipo) == "V";
            EXPECT_EQ(f->DBEdit1->dataReadOnly(), travado) << tipo;
            EXPECT_EQ(f->b_representante->isEnabled(), !travado) << tipo;
            // Compares two roles of the edit's own palette instead of a fixed grey, so the check
            // holds under another colour scheme: equal when locked for V, different when free for
            // S.
            EXPECT_EQ(f->DBEdit1->palette().color(QPalette::Base) == f->DBEdit1->palette().color(QPalette::Button), travado)
                << tipo << ": grey while locked";
            visto = true;
            return int(ui::mrNone);
        });
        list->B_NovoClick();
        EXPECT_TRUE(visto) << dialogs->texts().join("|").toStdString();
    }
}

// Runs on one open order and changes the client or the parameters between steps, calling a form
// method after each change. The steps build on each other, so their order matters: the provider
// case starts from the outdated state left by the case before it.
TEST_F(HeaderOpening, CreditBoxColoursAndTheProvidersLogo)
{
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        auto* saldo = f->findChild<QWidget*>("dbSaldoC");
        // Confirms the starting point: red means nothing is available, so the colour check would
        // prove nothing with a positive balance.
        ASSERT_LE(f->Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").asFloat(), 0);
        EXPECT_EQ(texto(saldo), QColor(Qt::red)) << "nothing available";
        EXPECT_EQ(texto(f->dbObsAtualizacaoLimiteCredito), QColor(Qt::black)) << "the live source is current";
        EXPECT_TRUE(f->pnlLogoAnaliseCredito->isHidden());

        auto* saldoRede = f->findChild<QWidget*>("dbSaldoR");
        EXPECT_EQ(texto(saldoRede), QColor(Qt::red)) << "the chain's balance is coloured alike";
        admin("UPDATE korva_fin.cliente SET limite_credito = 1000 WHERE codigo_cliente = 7");
        // The open form does not follow the database by itself; this call reads the new limit of
        // 1000 and recolours both balances.
        f->AtualizaSituacaoCredito();
        EXPECT_EQ(texto(saldo), QColor(Qt::darkBlue));
        EXPECT_EQ(texto(saldoRede), QColor(Qt::darkBlue));

        // A store of a chain shows the chain's figures in place of its own (its debit stays).
        const auto mostradas = [f](const char* lado) {
            QStringList r;
            for (const char* n : {"dbLimiteCredito", "dbTolLimiteCredito", "dbDebito", "dbSaldo", "dbLimitePedido", "dbPedPendente"})
                if (!f->findChild<QWidget*>(QString::fromLatin1(n) + lado)->isHidden())
                    r << n;
            return r.join(',');
        };
        const auto comMatriz = [&](const char* matriz) {
            // matriz goes into the SQL as written, which is why a caller passes the quotes with
            // the value and NULL without them.
            admin(QString("UPDATE korva_fin.cliente SET cgc_matriz = %1 WHERE codigo_cliente = 7").arg(matriz));
            // Closed and reopened so that the dataset holds the new cgc_matriz before the display
            // is decided from it.
            f->Q_Cliente->close();
            f->Q_Cliente->open();
            f->ExibeLimiteCreditoRede();
        };
        comMatriz("'00000000000191'");
        EXPECT_EQ(mostradas("R"), "dbLimiteCredito,dbTolLimiteCredito,dbDebito,dbSaldo,dbLimitePedido,dbPedPendente");
        EXPECT_EQ(mostradas("C"), "dbDebito");
        // Clearing the head office must restore the client's own figures, which shows that the
        // switch works both ways on an open form.
        comMatriz("NULL");
        EXPECT_EQ(mostradas("R"), "");
        EXPECT_EQ(mostradas("C"), "dbLimiteCredito,dbTolLimiteCredito,dbDebito,dbSaldo,dbLimitePedido,dbPedPendente");

        // replicated source without a history row: outdated, in red
        admin("UPDATE korva_ven.parametros SET utiliza_limite_credito_rpl = 1");
        // The form is already open, so its own copy of the parameter is set along with the stored
        // row. The flag below marks the refresh as already done, and the case needs the history to
        // stay without a row.
        f->vUtilizaLimiteCreditoRpl = db::Value(1);
        f->vExecutouAtualizacaoLimiteCredCliente = true;
        f->AtualizaSituacaoCredito();
        EXPECT_EQ(f->Q_Credito_Cliente->fieldByName("OBSERVACAO_ATUALIZACAO").asString(), "LIMITE DESATUALIZADO!!!");
        EXPECT_EQ(texto(f->dbObsAtualizacaoLimiteCredito), QColor(Qt::red));
        EXPECT_FALSE(f->btnAtualizaLimiteCredito->isHidden());

        // analysed by an outside provider: its logo instead of the refresh and the request
        admin("UPDATE korva_fin.cliente SET forma_analise_credito = 2 WHERE codigo_cliente = 7;"
              "INSERT INTO korva_fin.tipo_analise_credito (id_tipo_analise_credito, descricao, supplier_logotipo) VALUES (2, 'EXTERNA',"
              " decode('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC', 'base64'))");
        f->AtualizaSituacaoCredito();
        EXPECT_FALSE(f->pnlLogoAnaliseCredito->isHidden());
        // The size comes from the stored picture, so it shows that the image was loaded and not
        // just that an empty panel appeared.
        EXPECT_EQ(f->pnlLogoAnaliseCredito->pixmap().size(), QSize(1, 1));
        // The source is still the outdated one, where this button and the note were visible a step
        // earlier; the provider takes precedence over both.
        EXPECT_TRUE(f->btnAtualizaLimiteCredito->isHidden());
        EXPECT_TRUE(f->dbObsAtualizacaoLimiteCredito->isHidden());
        EXPECT_TRUE(f->B_SolicitaCredito->isHidden());
    });
}

TEST_F(HeaderOpening, DiscountViewOnTheTabsWidgets)
{
    // Gives the representative only the promotional right and the client an agreement with a
    // financial discount of 2. The stored special discount of 9 is there to be cleared, as no
    // right covers it.
    admin(R"SQL(
UPDATE korva_fin.representante SET desconto_promocional = 1, desconto_concedido = 0, desconto_especial = 0;
INSERT INTO korva_ven.condicao_desconto (id_condicao_desconto, codigo_empresa, codigo_cliente, desconto_financeiro,
                                         desconto_promocional_ate, desconto_especial_ate, desconto_financeiro_ate)
  VALUES (1, 1, 7, 2, 5, 3, 2);
UPDATE korva_ven.pedido SET desconto_especial = 9 WHERE sequencial_pedido = 101;
)SQL");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        auto e = [f](const char* n) { return f->findChild<ui::DBEdit*>(n); };
        auto valor = [f](const char* c) { return f->MainTable->fieldByName(c).asFloat(); };
        // The label is found by its exact text, so the spelling here must match the form's letter
        // for letter. The assertion after the loop stops the test before a null pointer is used.
        QLabel* nota = nullptr;
        for (QLabel* l : f->TabSheet1->findChildren<QLabel*>())
            if (l->text() == "* Desconto referênte ao Suframa")
                nota = l;
        ASSERT_TRUE(nota);
        EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet1)));
        EXPECT_FALSE(e("DBDescPromocional")->isHidden()) << "the representative's right";
        EXPECT_FALSE(e("DBDescPromocional")->dataReadOnly());
        EXPECT_FALSE(e("DBDescFinanceiro")->isHidden()) << "the agreement";
        EXPECT_TRUE(e("DBDescFinanceiro")->dataReadOnly());
        // The agreement's desconto_financeiro arrives in the order under another name,
        // DESCONTO_DUPLICATA.
        EXPECT_EQ(valor("DESCONTO_DUPLICATA"), 2);
        EXPECT_TRUE(e("DBDescEspecial")->isHidden()) << "no right to the special discount";
        // The order was stored with 9; without the right, the value is set to 0 as well as the
        // edit being hidden.
        EXPECT_EQ(valor("DESCONTO_ESPECIAL"), 0);
        EXPECT_TRUE(nota->isHidden());
        EXPECT_EQ(f->promocional_ate, 5);
        // The agreement's ceiling of 3 is loaded even though the special discount edit is hidden.
        EXPECT_EQ(f->especial_ate, 3);

        // a SUFRAMA registration valid on the issue day: its rate, not typable, with the note
        admin("UPDATE korva_fin.cliente SET suframa = '200123', data_validade_suframa = '2024-05-15' WHERE codigo_cliente = 7;"
              "INSERT INTO korva_ven.item_grupo_icms (sequencial_grupo_icms, destino, sequencial_categoria_pedido,"
              " sequencial_produto, desconto_suframa) VALUES (1, 'MS', 91, 1, 7)");
        // Recomputes the view for the new registration. The promotional edit, typable a moment
        // ago, turns read-only and takes the 7 of the matching item_grupo_icms row.
        f->Visualiza_Descontos();
        EXPECT_TRUE(e("DBDescPromocional")->dataReadOnly());
        EXPECT_EQ(valor("DESCONTO_PROMOCIONAL"), 7);
        EXPECT_FALSE(nota->isHidden());
    });
}

} // namespace
