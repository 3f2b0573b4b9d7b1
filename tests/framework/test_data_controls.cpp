#include "platform/ui/data_controls.h"
#include "platform/ui/form.h"
#include "tests/framework/test_screens.h"
#include "tests/framework/ui_keys.h"
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTextCursor>
#include "platform/app_error.h"
#include <QVBoxLayout>

using namespace korva;
using namespace korva::test;

TEST_F(FormsTest, DataControlsWriteTheirFieldsAndRefuseBadValues)
{
    admin(QStringLiteral("CREATE TABLE korva.teste_situacao (id numeric(1), descricao varchar(20));"
                         "INSERT INTO korva.teste_situacao VALUES (0, 'INATIVO'), (1, 'ATIVO');"));
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(q, upd);
    q.open();
    db::Query situacoes(nullptr, QStringLiteral("Data_Base"));
    situacoes.setSqlText(QStringLiteral("SELECT id, descricao FROM korva.teste_situacao ORDER BY id"));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ui::DataSource ds(nullptr, &q);
    auto* valor = new ui::DBEdit(&window);
    auto* obs = new ui::DBMemo(&window);
    auto* ativo = new ui::DBCheckBox(QStringLiteral("Ativo"), &window);
    auto* combo = new ui::DBLookupCombo(&window);
    for (QWidget* w : {static_cast<QWidget*>(valor), static_cast<QWidget*>(obs), static_cast<QWidget*>(ativo),
                       static_cast<QWidget*>(combo)})
        layout->addWidget(w);
    valor->bind(&ds, QStringLiteral("valor"));
    obs->bind(&ds, QStringLiteral("OBS"));
    ativo->bind(&ds, QStringLiteral("ATIVO"));
    combo->bind(&ds, QStringLiteral("ATIVO"));
    combo->setList(&situacoes, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    activate(&window);

    // The first row: BETA, 10, active.
    EXPECT_EQ(valor->text(), QStringLiteral("10"));
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(combo->currentText(), QStringLiteral("ATIVO"));

    // A number that is none: reported, the focus comes back, the field keeps its value.
    focus(valor);
    valor->selectAll();
    typeText(valor, QStringLiteral("12x"));
    focus(obs);
    QApplication::processEvents();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(window.focusWidget(), valor);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asFloat(), 10.0);
    valor->selectAll();
    typeText(valor, QStringLiteral("7,25"));
    focus(obs);
    EXPECT_EQ(q.state(), db::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("VALOR")).asFloat(), 7.25);

    // Memo: written when left.
    typeText(obs, QStringLiteral("linha"));
    focus(valor);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).asString(), QStringLiteral("linha"));

    // Text pasted through the menu (no key typed) is written as well.
    q.cancel();
    ASSERT_EQ(q.state(), db::DataSetState::Browse);
    focus(obs);
    obs->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("colado"));
    obs->paste();
    focus(valor);
    EXPECT_EQ(q.state(), db::DataSetState::Edit);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).asString(), QStringLiteral("colado"));
    valor->selectAll();
    typeText(valor, QStringLiteral("7,25"));
    focus(obs);
    obs->selectAll();
    typeText(obs, QStringLiteral("linha"));
    focus(valor);

    // Check box and lookup combo write the same field; each shows what the other wrote.
    ativo->click();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ATIVO")).asInteger(), 0);
    EXPECT_FALSE(ativo->isChecked());
    EXPECT_EQ(combo->currentText(), QStringLiteral("INATIVO"));
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ATIVO")).asInteger(), 1);
    EXPECT_TRUE(ativo->isChecked());

    q.post();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT concat(valor, '|', obs, '|', ativo) FROM korva.teste_cadastro WHERE codigo = 1")),
              QStringLiteral("7.25|linha|1"));

    // Moving to another row shows it; read-only controls change nothing.
    q.next();
    EXPECT_EQ(valor->text(), QStringLiteral("30"));
    EXPECT_FALSE(ativo->isChecked());
    valor->setDataReadOnly(true);
    ativo->setDataReadOnly(true);
    focus(valor);
    typeText(valor, QStringLiteral("9"));
    ativo->click();
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_EQ(valor->text(), QStringLiteral("30"));

    // A value the combo's list does not hold survives passing through the combo.
    valor->setDataReadOnly(false);
    admin(QStringLiteral("UPDATE korva.teste_cadastro SET ativo = 2 WHERE codigo = 3"));
    q.close();
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO"), {db::Value(3)}));
    EXPECT_EQ(combo->currentIndex(), -1);
    focus(combo);
    focus(valor);
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ATIVO")).asInteger(), 2);
}

// Edits and memos take no more characters than their column holds; a value still too long
// (set by the program) is refused at the post, naming the field as the user sees it.
TEST_F(FormsTest, TextControlsKeepToTheColumnSizeAndTheRefusalNamesTheCaption)
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(q, upd);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).size(), 40);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).size(), 200);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).size(), 0);

    QWidget window;
    auto* form = new QFormLayout(&window);
    ui::DataSource ds(nullptr, &q);
    auto* nome = new ui::DBEdit(&window);
    auto* box = new QGroupBox(QStringLiteral(" Observações do Cadastro "), &window);
    auto* obs = new ui::DBMemo(box);
    (new QVBoxLayout(box))->addWidget(obs);
    form->addRow(QStringLiteral("&Nome:"), nome);
    form->addRow(box);
    nome->bind(&ds, QStringLiteral("NOME"));
    obs->bind(&ds, QStringLiteral("OBS"));
    activate(&window);
    EXPECT_EQ(ui::controlCaption(nome), QStringLiteral("Nome"));
    EXPECT_EQ(ui::controlCaption(obs), QStringLiteral("Observações do Cadastro"));

    focus(nome);
    nome->selectAll();
    typeText(nome, QString(45, QLatin1Char('n')));
    EXPECT_EQ(nome->text().size(), 40);

    // Typed past the end, and a long text pasted in the middle: the memo keeps 200 characters,
    // the text around the cursor stays.
    focus(obs);
    obs->selectAll();
    typeText(obs, QString(198, QLatin1Char('a')) + QStringLiteral("bcd"));
    EXPECT_EQ(obs->toPlainText(), QString(198, QLatin1Char('a')) + QStringLiteral("bc"));
    obs->moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText(QString(4100, QLatin1Char('x')));
    obs->paste();
    EXPECT_EQ(obs->toPlainText(), QString(198, QLatin1Char('a')) + QStringLiteral("bc"));
    obs->selectAll();
    obs->paste();
    EXPECT_EQ(obs->toPlainText(), QString(200, QLatin1Char('x')));
    focus(nome);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).asString().size(), 200);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    q.fieldByName(QStringLiteral("OBS")).setAsString(QString(201, QLatin1Char('y')));
    try {
        q.post();
        ADD_FAILURE() << "a text longer than its column was posted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor informado maior que o tamanho permitido para o campo "
                                              "\"Observações do Cadastro\" (máximo de 200 caracteres)."));
    }
    EXPECT_EQ(q.state(), db::DataSetState::Edit) << "the row stays in edit for the user to mend";
}

// A hidden form refreshes its controls at every reopening of the list it is bound to; a caption
// looked up in vain there is looked up again once a form has been created or shown since.
TEST_F(FormsTest, AHiddenFormsMissingCaptionIsLookedUpAgainAfterAFormIsCreatedOrShown)
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(q, upd);
    q.open();
    ui::FormPtr<ui::Form> form(ui::Form::create<ui::Form>());
    auto* nome = new ui::DBEdit(form.get());
    auto* valor = new ui::DBEdit(form.get());
    ui::DataSource ds(nullptr, &q);
    nome->bind(&ds, QStringLiteral("NOME"));
    valor->bind(&ds, QStringLiteral("VALOR"));
    const db::Field& fNome = q.fieldByName(QStringLiteral("NOME"));
    const db::Field& fValor = q.fieldByName(QStringLiteral("VALOR"));
    ASSERT_EQ(fNome.displayLabel, QStringLiteral("NOME"));

    auto reopen = [&] {
        q.close();
        q.open();
    };
    (new QLabel(QStringLiteral("&Nome do Cliente:"), form.get()))->setBuddy(nome);
    reopen();
    EXPECT_EQ(fNome.displayLabel, QStringLiteral("NOME")) << "the miss stands while no form came";
    ui::FormPtr<ui::Form> other(ui::Form::create<ui::Form>());
    reopen();
    EXPECT_EQ(fNome.displayLabel, QStringLiteral("Nome do Cliente"));

    (new QLabel(QStringLiteral("Valor:"), form.get()))->setBuddy(valor);
    reopen();
    EXPECT_EQ(fValor.displayLabel, QStringLiteral("VALOR"));
    other->show();
    other->hide();
    reopen();
    EXPECT_EQ(fValor.displayLabel, QStringLiteral("Valor")) << "another form was shown meanwhile";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The controls a save writes from: those bound to its query anywhere under its form (also in
// windows the form owns), in the order they were made; a control destroyed drops out.
TEST_F(FormsTest, TheControlsBoundUnderAFormAreFoundWithoutWalkingItsWidgets)
{
    db::Query q(nullptr, QStringLiteral("Data_Base")), outra(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(q, upd);
    QWidget form, fora;
    auto* painel = new QGroupBox(&form);
    auto* janela = new QWidget(&form, Qt::Window);   // a window the form owns
    ui::DataSource ds(nullptr, &q), dsOutra(nullptr, &outra);
    auto* nome = new ui::DBEdit(painel);
    auto* semVinculo = new ui::DBEdit(&form);
    auto* daOutra = new ui::DBEdit(&form);
    auto* obs = new ui::DBMemo(janela);
    auto* ativo = new ui::DBCheckBox(QStringLiteral("Ativo"), &form);
    auto* deFora = new ui::DBEdit(&fora);
    (void)semVinculo;
    nome->bind(&ds, QStringLiteral("NOME"));
    daOutra->bind(&dsOutra, QStringLiteral("NOME"));
    obs->bind(&ds, QStringLiteral("OBS"));
    ativo->bind(&ds, QStringLiteral("ATIVO"));
    deFora->bind(&ds, QStringLiteral("NOME"));

    const std::vector<ui::DataControl*> esperado{nome, obs, ativo};
    EXPECT_EQ(ui::DataControl::boundUnder(&form, &q), esperado);
    EXPECT_EQ(ui::DataControl::boundUnder(painel, &q), std::vector<ui::DataControl*>{nome});
    delete obs;
    EXPECT_EQ(ui::DataControl::boundUnder(&form, &q), (std::vector<ui::DataControl*>{nome, ativo}));
}
