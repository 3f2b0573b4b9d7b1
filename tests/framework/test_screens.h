/*
 * The setup SQL creates a small table with three rows, and two list screens show it in a grid. In
 * FormCreate each list screen builds a record screen and later hands it its own MainTable by
 * reference, so list and record work on the same query. The record controls are bound in the
 * constructor, but their data source gets its query only in FormShow. The fixture runs the SQL
 * after the base set-up and collects in errors what the application-wide exception handler
 * receives.
 */
#pragma once
// Small derived screens over a test table, built the way real screens are built on the
// list and record form bases.
#include "core/framework/C_DetailGrid2.h"
#include "core/framework/C_DetailGrid5.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/C_EntryGrid5.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include "tests/support/test_db.h"
#include <QPlainTextEdit>

namespace korva::test {

// The rows sort differently by each of the first three columns: 1, 2, 3 by codigo, 2, 1, 3 by nome
// and 1, 3, 2 by valor, so a sort on the wrong column shows. NOT NULL on nome and the CHECK on
// valor give tests a way to make the server refuse a row.
inline const char* kCadastroSchema = R"SQL(
CREATE TABLE korva.teste_cadastro (
  codigo numeric(10) PRIMARY KEY,
  nome   varchar(40) NOT NULL,
  valor  numeric(12,2) CONSTRAINT teste_cadastro_valor_check CHECK (valor >= 0),
  ativo  numeric(1) DEFAULT 1,
  obs    varchar(200));
CREATE TABLE korva.teste_log (codigo numeric(10), acao numeric(1));
INSERT INTO korva.teste_cadastro (codigo, nome, valor, ativo) VALUES
  (1, 'BETA', 10, 1), (2, 'ALFA', 30, 0), (3, 'GAMA', 20, 1);
)SQL";

// Gives the query a pointer to upd, not a copy, so upd has to live as long as the query may apply
// changes.
inline void setupCadastro(db::Query& q, db::UpdateSql& upd)
{
    q.setSql({QStringLiteral("SELECT codigo, nome, valor, ativo, obs"), QStringLiteral("  FROM korva.teste_cadastro"),
              QStringLiteral(" ORDER BY codigo")});
    q.setCachedUpdates(true);
    upd.insertSql = {QStringLiteral("INSERT INTO korva.teste_cadastro (codigo, nome, valor, ativo, obs)"),
                     QStringLiteral("VALUES (:CODIGO, :NOME, :VALOR, :ATIVO, :OBS)")};
    // The OLD_ parameter finds the row by its key before the edit. Changing codigo 1 to 7 must
    // send SET codigo = 7 with WHERE codigo = 1, or no row would match.
    upd.modifySql = {QStringLiteral("UPDATE korva.teste_cadastro SET codigo = :CODIGO, nome = :NOME, valor = :VALOR,"),
                     QStringLiteral("       ativo = :ATIVO, obs = :OBS WHERE codigo = :OLD_CODIGO")};
    upd.deleteSql = {QStringLiteral("DELETE FROM korva.teste_cadastro WHERE codigo = :OLD_CODIGO")};
    q.setUpdateObject(&upd);
}

// The record controls every test record screen has.
template <class Base>
class TestRecord : public Base {
public:
    // Members of Base are reached through this-> because Base is a template parameter and a plain
    // name would not be looked up in it.
    explicit TestRecord(QWidget* parent = nullptr) : Base(parent)
    {
        this->setObjectName(QStringLiteral("F_TesteDetalhe"));
        DS = new ui::DataSource(this);
        // Binds a control and returns it with its own type, so one helper serves edits, memo and
        // check box. The data source has no query yet at this point.
        auto add = [this](auto* w, const char* name, const char* field) {
            w->setObjectName(QString::fromLatin1(name));
            w->bind(DS, QString::fromLatin1(field));
            this->body()->addWidget(w);
            return w;
        };
        E_Codigo = add(new ui::DBEdit(this), "E_Codigo", "CODIGO");
        E_Nome = add(new ui::DBEdit(this), "E_Nome", "NOME");
        E_Valor = add(new ui::DBEdit(this), "E_Valor", "VALOR");
        M_Obs = add(new ui::DBMemo(this), "M_Obs", "OBS");
        C_Ativo = add(new ui::DBCheckBox(QStringLiteral("Ativo"), this), "C_Ativo", "ATIVO");
        G_Itens = new ui::DataGrid(this);
        G_Itens->setObjectName(QStringLiteral("G_Itens"));
        this->body()->addWidget(G_Itens);
    }
    void FormShow() override
    {
        // MainTable is read here and not in the constructor, so the controls follow whatever table
        // is set when the screen is shown. This comes before the base's FormShow, so that code
        // already finds them connected.
        DS->setQuery(this->MainTable);
        G_Itens->setDataSource(DS);
        Base::FormShow();
        // Counted last, so a FormShow that throws in the base is not counted.
        ++shows;
    }

    ui::DataSource* DS;
    ui::DBEdit *E_Codigo, *E_Nome, *E_Valor;
    ui::DBMemo* M_Obs;
    ui::DBCheckBox* C_Ativo;
    ui::DataGrid* G_Itens;
    int shows = 0;
};

class TestRecord2 : public TestRecord<framework::TF_DetailGrid2> {
public:
    using TestRecord::TestRecord;
    void FormCreate() override
    {
        TF_DetailGrid2::FormCreate();
        FirstTabField = E_Codigo;
    }
    // Reached through the base's virtual call.
    void Novo() override
    {
        // The base goes first, as the value below is written to the current row of MainTable. The
        // insert statement names ativo, so the column's DEFAULT 1 does not apply and an unset
        // field would be stored as null.
        TF_DetailGrid2::Novo();
        ++novos;
        MainTable->fieldByName(QStringLiteral("ATIVO")).setAsInteger(1);
    }
    int novos = 0;
};

class TestRecord5 : public TestRecord<framework::TF_DetailGrid5> {
public:
    using TestRecord::TestRecord;
};

class TestList2 : public framework::TF_EntryGrid2 {
public:
    explicit TestList2(QWidget* parent = nullptr) : TF_EntryGrid2(parent)
    {
        setWindowTitle(QStringLiteral("Cadastro de Teste"));
        Q_Cadastro = new db::Query(this, QStringLiteral("Data_Base"));
        setupCadastro(*Q_Cadastro, Upd_Cadastro);
        DBGrid1 = new ui::DataGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setQuery(Q_Cadastro);
        body()->addWidget(DBGrid1);
        E_Busca = new QLineEdit(this);
        E_Busca->setObjectName(QStringLiteral("E_Busca"));
        body()->addWidget(E_Busca);
        // The sort runs inside ui::guarded because an exception must not travel out through Qt's
        // signal delivery.
        QObject::connect(DBGrid1, &ui::DataGrid::titleClicked, this,
                         [this](int c) { ui::guarded(this, [&] { OnCliqueTitulo(DBGrid1, c); }); });
    }
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        // This screen makes its own query, so it has to point MainTable at it before a button
        // handler dereferences it.
        MainTable = Q_Cadastro;
        Grid = DBGrid1;
        B_Print->setEnabled(true);
        F_Detalhe = ui::Form::create<TestRecord2>(this);
    }
    void B_NovoClick() override { F_Detalhe->NovoRegistro(*MainTable); }
    void B_AlteraClick() override { F_Detalhe->AlteraRegistro(*MainTable); }
    void B_ExcluiClick() override { F_Detalhe->ExcluiRegistro(*MainTable); }

    db::Query* Q_Cadastro;
    db::UpdateSql Upd_Cadastro;
    ui::DataGrid* DBGrid1;
    QLineEdit* E_Busca;
    TestRecord2* F_Detalhe = nullptr;
};

class TestList5 : public framework::TF_EntryGrid5 {
public:
    explicit TestList5(QWidget* parent = nullptr) : TF_EntryGrid5(parent)
    {
        setWindowTitle(QStringLiteral("Cadastro 5"));
        setupCadastro(*MainTable, UPD_MainTable);
        // Replaces the text set by setupCadastro, while its update statements stay in use. The two
        // marker lines are SQL comments, so the server ignores them and the query runs as it
        // stands.
        MainTable->setSql({QStringLiteral("SELECT codigo, nome, valor, ativo, obs"),
                           QStringLiteral("  FROM korva.teste_cadastro"), QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY codigo")});
        DBGrid1 = new ui::DataGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_MainTable);
        body()->addWidget(DBGrid1);
        QObject::connect(DBGrid1, &ui::DataGrid::titleClicked, this,
                         [this](int c) { ui::guarded(this, [&] { CliqueTitulo(DBGrid1, c); }); });
    }
    void FormCreate() override
    {
        TF_EntryGrid5::FormCreate();
        Grid = DBGrid1;
        F_Detalhe = ui::Form::create<TestRecord5>(this);
    }
    void B_NovoClick() override { F_Detalhe->NovoRegistro(*MainTable); }
    void B_AlteraClick() override { F_Detalhe->AlteraRegistro(*MainTable); }
    void B_ExcluiClick() override { F_Detalhe->ExcluiRegistro(*MainTable); }

    ui::DataGrid* DBGrid1;
    TestRecord5* F_Detalhe = nullptr;
};

// Fixture: the test table, a recorder of what reaches the application-wide handler.
class FormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin(QString::fromUtf8(kCadastroSchema));
        ui::setExceptionHandler([this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture goes away.
        ui::setExceptionHandler(nullptr);
        DbTest::TearDown();
    }
    // The arguments go into the SQL text unquoted, so each must be a valid SQL literal.
    void rights(const char* noInsert, const char* noUpdate, const char* noDelete)
    {
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_direitos(%1, %2, %3)")
                           .arg(QString::fromLatin1(noInsert), QString::fromLatin1(noUpdate), QString::fromLatin1(noDelete)));
    }
    // Reads the table itself, so changes still held in a query's cache do not appear. Code 1 gives
    // "BETA|10.00|1" at the start; concat turns a null valor into nothing, as in "BETA||1".
    QString row(int codigo)
    {
        return adminScalar(QStringLiteral("SELECT concat(nome, '|', valor, '|', ativo) FROM korva.teste_cadastro WHERE codigo = %1")
                               .arg(codigo));
    }
    int count(const char* table) { return adminScalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt(); }

    QStringList errors;
};

} // namespace korva::test
