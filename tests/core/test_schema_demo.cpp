// The demo data set loads into a fresh database, loads again without changes, and makes a
// coherent set: manifests in every state, no dangling references, a permission row for the
// application's login and sequences past the demo keys.
#include "core/U_ExpedicaoLogin.h"
#include "core/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "platform/abort.h"
#include "platform/ui/form.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Loads the SQL scripts of the source tree's db/demo over the administrative connection and checks
// the outcome with queries and through one of the application's own forms. The directory is found
// relative to this source file, so the tree has to stay where the compiler saw it. The fixture
// loads nothing by itself: a test calls loadDemo first, and may call it again to reload over
// existing rows. One test then asks coherence questions of the data, the other drives the
// confirming login with the password it handed to the load.
QString demoDir()
{
    // tests/core/<this file> -> <source root>/db/demo
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../db/demo"));
}

class schema_demo : public korva::test::DbTest {
protected:
    // Loads every file of db/demo; demoPassword is the demo's setting for its confirming login.
    void loadDemo(const QString& demoPassword = {})
    {
        // QDir::Name makes the file names decide the order in which the scripts run, so renaming
        // one can move it ahead of rows it refers to.
        const QDir dir(demoDir());
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        // Without this check a wrong path would load nothing, and comparing the counts of two
        // empty loads would still succeed.
        ASSERT_FALSE(files.isEmpty()) << dir.absolutePath().toStdString();
        for (const QString& name : files) {
            QFile f(dir.absoluteFilePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            // The third argument of set_config is false, so the value lasts for the session and
            // not just for one transaction. With no password the prefix is empty and the scripts
            // run without the setting.
            const QString setting = demoPassword.isEmpty()
                                        ? QString()
                                        : QStringLiteral("SELECT set_config('korva.demo_password', '%1', false);").arg(demoPassword);
            // The setting travels in the same string as the script, so both run in the same
            // session and the script can read it.
            admin(setting + QString::fromUtf8(f.readAll()));
        }
    }
    // Reduces the main tables to one string of row counts separated by spaces, for comparing two
    // loads. Only amounts are compared: a reload that adds a row changes the string, one that
    // rewrites a row in place does not.
    QString counts()
    {
        return adminScalar(QStringLiteral(
            "SELECT concat_ws(' ', (SELECT count(*) FROM korva_fis.empresa), (SELECT count(*) FROM korva_fin.cliente), "
            "(SELECT count(*) FROM korva_ven.romaneio), (SELECT count(*) FROM korva_ven.pedido), "
            "(SELECT count(*) FROM korva_ven.item_pedido), (SELECT count(*) FROM korva_mat.nota_saida), "
            "(SELECT count(*) FROM korva_rh.funcionario))"));
    }
};

// All the checks after the comparison read the state left by the second load, so they cover a
// reload as well. The state query looks only at company 1's manifests dated today, which means the
// scripts must date their rows by the day of the load. Its CASE tests cancellation first, so a
// cancelled manifest counts as cancelled even if it has an invoice.
TEST_F(schema_demo, LoadsTwiceIntoAFreshDatabaseAndIsCoherent)
{
    loadDemo();
    const QString first = counts();
    loadDemo();
    EXPECT_EQ(counts().toStdString(), first.toStdString());

    // Manifest states as the list paints them: invoiced, released, in assembly, cancelled.
    EXPECT_EQ(adminScalar(QStringLiteral(
                  "SELECT string_agg(DISTINCT CASE WHEN r.situacao = 'C' THEN 'cancelado' "
                  "  WHEN EXISTS (SELECT 1 FROM korva_mat.nota_saida n WHERE n.sequencial_romaneio = r.sequencial_romaneio) "
                  "    THEN 'faturado' WHEN r.liberado = 1 THEN 'liberado' ELSE 'montagem' END, ',') "
                  "FROM korva_ven.romaneio r WHERE r.codigo_empresa = 1 AND korva.trunc(r.data) = korva.trunc(localtimestamp)"))
                  .toStdString(),
              "cancelado,faturado,liberado,montagem");

    // Each query counts the rows that break one rule, so a new rule is added as a query whose
    // right answer is 0. In the invoice query IS DISTINCT FROM treats null as a value: an invoice
    // with a manifest whose order has none is counted, where <> would yield null and miss it. In
    // the box query b is the row sold by the box and u the one sold by the unit: a unit of 0.5
    // with 12 to the box requires a box of 6.
    const char* dangling[] = {
        "SELECT count(*) FROM korva_ven.pedido p WHERE NOT EXISTS "
        "(SELECT 1 FROM korva_fin.cliente c WHERE c.codigo_cliente = p.codigo_cliente)",
        "SELECT count(*) FROM korva_ven.pedido p WHERE p.sequencial_romaneio IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM korva_ven.romaneio r WHERE r.sequencial_romaneio = p.sequencial_romaneio "
        " AND r.codigo_empresa = p.codigo_empresa AND r.situacao = 'A')",
        "SELECT count(*) FROM korva_ven.item_pedido i WHERE NOT EXISTS "
        "(SELECT 1 FROM korva_ven.produto pr WHERE pr.sequencial_produto = i.sequencial_produto) "
        "OR NOT EXISTS (SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_pedido = i.sequencial_pedido)",
        "SELECT count(*) FROM korva_ven.romaneio r WHERE NOT EXISTS "
        "(SELECT 1 FROM korva_ven.transportadora t WHERE t.sequencial_transportadora = r.sequencial_transportadora) "
        "OR NOT EXISTS (SELECT 1 FROM korva_ven.parametros pa WHERE pa.codigo_empresa = r.codigo_empresa)",
        "SELECT count(*) FROM korva_ven.romaneio r WHERE (r.codigo_motorista IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM korva_rh.funcionario f WHERE f.codigo_funcionario = r.codigo_motorista)) "
        "OR (r.codigo_veiculo IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM korva_fro.equipamento e WHERE e.codigo_equipamento = r.codigo_veiculo))",
        "SELECT count(*) FROM korva_ven.transportadora t WHERE NOT EXISTS "
        "(SELECT 1 FROM korva_ven.entidade e WHERE e.id_entidade = t.id_entidade)",
        "SELECT count(*) FROM korva_mat.nota_saida n JOIN korva_ven.pedido p ON p.sequencial_pedido = n.sequencial_pedido "
        "WHERE p.situacao <> 'F' OR n.sequencial_romaneio IS DISTINCT FROM p.sequencial_romaneio",
        // Items as the host writes them: nothing dispatched is 0, not empty.
        "SELECT count(*) FROM korva_ven.item_pedido WHERE quantidade_expedido IS NULL",
        // Products carry the name their invoices show.
        "SELECT count(*) FROM korva_ven.produto WHERE descricao_faturamento IS NULL",
        // A box weighs what its units weigh; a product sold by the box is one package.
        "SELECT count(*) FROM korva_ven.produto u JOIN korva_ven.produto b ON b.codigo_material = u.codigo_material "
        " AND b.quantidade_caixa = 1 AND b.sequencial_produto <> u.sequencial_produto "
        "WHERE u.quantidade_caixa <> 1 AND (b.peso_bruto <> u.peso_bruto * u.quantidade_caixa "
        " OR b.peso_liquido <> u.peso_liquido * u.quantidade_caixa OR b.volume <> u.volume * u.quantidade_caixa)",
        "SELECT count(*) FROM korva_ven.produto WHERE codigo_unidade_medida = 'CX' AND quantidade_embalagem <> 1",
        // Every transshipment child's carrier has the transshipment freight method.
        "SELECT count(*) FROM korva_ven.romaneio r WHERE r.transbordo_carga = 1 AND NOT EXISTS "
        "(SELECT 1 FROM korva_ven.transportadora_frete_venda f WHERE f.sequencial_transportadora = r.sequencial_transportadora "
        " AND f.codigo_empresa = r.codigo_empresa AND f.id_calculo_transbordo IS NOT NULL)",
        // every order has the registries the order list requires of it
        "SELECT count(*) FROM korva_ven.pedido p WHERE p.sequencial_pedido > 0 AND NOT EXISTS ("
        " SELECT 1 FROM korva_fis.empresa e"
        " JOIN korva_fin.representante r ON r.codigo_representante = p.codigo_representante"
        " JOIN korva_ven.entidade er ON er.id_entidade = r.id_entidade"
        " JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente"
        " JOIN korva_ven.entidade ec ON ec.id_entidade = c.id_entidade"
        " JOIN korva_fin.situacao_cliente sc ON sc.sequencial_situacao_cliente = c.sequencial_situacao_cliente"
        " JOIN korva_ven.tabela_preco tp ON tp.sequencial_tabela_preco = p.sequencial_tabela_preco"
        " JOIN korva_ven.condicao_pagamento cp ON cp.sequencial_condicao_pagamento = p.sequencial_condicao_pagamento"
        " JOIN korva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = p.sequencial_categoria_pedido"
        " JOIN korva_fin.especie_cobranca ec2 ON ec2.id_especie_cobranca = p.id_especie_cobranca"
        " JOIN korva_fin.regiao_venda rv ON rv.sequencial_regiao_venda = p.sequencial_regiao_venda"
        " WHERE e.codigo_empresa = p.codigo_empresa)",
    };
    // EXPECT lets the loop go on after a failure, so one run reports all the broken rules, each
    // with its query.
    for (const char* sql : dangling)
        EXPECT_EQ(adminScalar(QString::fromUtf8(sql)).toStdString(), "0") << sql;

    // Still exactly one row after two loads: the scripts may not add a second configuration.
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva.config_korva")).toStdString(), "1");
    // A carrier without the method is left for the refusal.
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT string_agg(sequencial_transportadora::text, ',') "
                                         "FROM korva_ven.transportadora_frete_venda "
                                         "WHERE codigo_empresa = 1 AND id_calculo_transbordo IS NULL")).toStdString(),
              "2");

    // The companies' logos are pictures the report headers can draw.
    for (int company : {1, 2}) {
        // Read over the application's connection, so this also needs the login to have access to
        // the logo column.
        const QByteArray logo = database->scalar(QStringLiteral("SELECT logotipo FROM korva_fis.empresa "
                                                                "WHERE codigo_empresa = :E"),
                                                 {{QStringLiteral("E"), korva::db::Value(company)}})
                                    .toBlob();
        // fromData recognises the format from the bytes themselves and gives a null image when
        // they are empty or unreadable.
        EXPECT_FALSE(QImage::fromData(logo).isNull()) << "company " << company;
    }

    // The application's login has its employee row with the load rights; new numbers follow the demo keys.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT permite_gerar_rom_tela_pedido FROM korva_rh.funcionario "
                                              "WHERE username = korva.usuario()")).toInt(),
              1);
    // The next number must lie strictly above the highest key in the table: with a highest key of
    // 500, 501 passes and 500 fails, since a new manifest would collide with an existing one. The
    // call uses up a number, which does no harm here.
    EXPECT_GT(database->scalar(QStringLiteral("SELECT nextval('korva_ven.sq_romaneio')")).toInt64(),
              adminScalar(QStringLiteral("SELECT max(sequencial_romaneio) FROM korva_ven.romaneio")).toLongLong());
    EXPECT_GT(database->scalar(QStringLiteral("SELECT nextval('korva_ven.sq_pedido')")).toInt64(),
              adminScalar(QStringLiteral("SELECT max(sequencial_pedido) FROM korva_ven.pedido")).toLongLong());
}

// The password goes from the load's setting, through the scripts, to the login that the dialog
// checks. The form opens that dialog itself while validating, so the handler that plays the user
// must be queued before the call.
TEST_F(schema_demo, TheDemosConfirmingLoginReleasesOrdersThatCouldNotBeChecked)
{
    loadDemo(QStringLiteral("senhademo"));
    // The refused load must also leave the first password in force, because the login below still
    // has to succeed with it.
    EXPECT_THROW(loadDemo(QStringLiteral("SenhaDemo")), std::exception) << "a password that cannot be typed is refused";
    database->setParams({QStringLiteral("SERVER NAME=demo"), QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("USER NAME=KORVA_APP")});
    korva::ui::FormPtr<korva::core::TF_ExpedicaoNovoConsultaClienteSefaz> f(
        korva::ui::Form::create<korva::core::TF_ExpedicaoNovoConsultaClienteSefaz>());
    // The user types SUPERVISOR and the password as the README gives it; the box keeps it in lower case.
    dialogs->modalHandlers.push_back([](QDialog* d) {
        // The cast gives null if some other dialog opens.
        auto* login = qobject_cast<korva::core::TF_ExpedicaoLogin*>(d);
        EXPECT_NE(login, nullptr);
        // EXPECT does not leave the handler, so this return prevents the null pointer from being
        // used below.
        if (!login)
            return int(korva::ui::mrCancel);
        login->Usuario->setText(QStringLiteral("SUPERVISOR"));
        // Key presses are sent one by one because setText would bypass the box's key handling,
        // which is what turns SenhaDemo into senhademo. sendEvent delivers at once, so an event on
        // the stack is enough.
        for (QChar c : QStringLiteral("SenhaDemo")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(login->Senha, &press);
        }
        // click runs the button's handler before it returns, so Conectou can be read on the next
        // line.
        login->B_OK->click();
        EXPECT_TRUE(login->Conectou);
        return int(korva::ui::mrNone);
    });
    // Starts as false so that an exception in the call also fails the check of the result.
    bool released = false;
    EXPECT_NO_THROW(released = f->validarPedidosSemConsulta());
    EXPECT_TRUE(released);
    // No message box may appear on the way; if one does, its text is printed.
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(QStringLiteral("|")).toStdString();
    // The login was asked for exactly once, and no other form was opened modally.
    EXPECT_EQ(dialogs->modalForms, std::vector<QString>{QStringLiteral("F_ExpedicaoLogin")});
}

} // namespace
