// Control enabling of containers, per-user check-box preferences and grid export.
#include "core/control_enabling.h"
#include "core/framework/NumEdit.h"
#include "core/grid_export.h"
#include "core/user_preferences.h"
#include "platform/app_error.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/field_controls.h"
#include "tests/support/output_files.h"
#include "tests/support/test_db.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::core;

namespace {

// The parent owns the new control. Its object name is what the failure messages print and what the
// stored preferences use as the section name.
template <class T>
T* add(QWidget* parent, const char* name)
{
    T* w = new T(parent);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// The colour behind the text of an edit, which changes when a control goes into view mode.
QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }
// Tests the one focus bit for the Tab key, so a control that still takes focus by mouse counts as
// no tab stop.
bool tabStop(QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

} // namespace

TEST(ControlEnabling, LockingReachesNestedControlsByTheirKind)
{
    QWidget panel;
    // The edit, the memo and the numeric edit sit one level down, so they change only if the call
    // goes into nested containers.
    auto* inner = add<QFrame>(&panel, "inner");
    auto* dbEdit = add<ui::DBEdit>(inner, "dbEdit");
    auto* memo = add<QPlainTextEdit>(inner, "memo");
    auto* num = add<framework::TNumEdit>(inner, "num");
    auto* button = add<QPushButton>(&panel, "button");
    auto* speed = add<QToolButton>(&panel, "speed");
    auto* check = add<QCheckBox>(&panel, "check");
    auto* radios = add<QGroupBox>(&panel, "radios");
    auto* radio = add<QRadioButton>(radios, "radio");
    auto* date = add<QDateEdit>(&panel, "date");
    auto* lookup = add<ui::DBLookupCombo>(&panel, "lookup");
    auto* grid = add<ui::DataGrid>(&panel, "grid");
    auto* combo = add<QComboBox>(&panel, "combo");
    auto* label = add<QLabel>(&panel, "label");

    HabilitaControles(&panel, false);
    EXPECT_TRUE(dbEdit->isReadOnly());
    EXPECT_TRUE(dbEdit->isEnabled());   // an edit stays enabled, only read-only
    EXPECT_FALSE(memo->isEnabled());    // a memo is disabled
    EXPECT_FALSE(num->isEnabled());     // so is the numeric edit, which is no plain edit
    EXPECT_FALSE(num->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{button, speed, check, radios, date, lookup, grid})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Asks about the radio's own state below its group. isEnabled() would be false here merely
    // because the group around it is disabled.
    EXPECT_TRUE(radio->isEnabledTo(radios));   // the group decides, not each radio
    EXPECT_TRUE(combo->isEnabled());           // a plain combo box is left alone
    EXPECT_TRUE(label->isEnabled());
    // The inner frame must stay enabled: disabling it would disable the edit inside, which is
    // meant to be read-only yet enabled.
    EXPECT_TRUE(inner->isEnabled());

    HabilitaControles(&panel, true);
    EXPECT_FALSE(dbEdit->isReadOnly());
    // The database edit is absent from this loop because locking never disabled it; its read-only
    // state is checked above.
    for (QWidget* w : std::initializer_list<QWidget*>{memo, num, button, speed, check, radios, date, lookup, grid})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST(ControlEnabling, EditModeWalksContainersOfTwoOrMoreOnly)
{
    QWidget panel;
    // This frame holds one control and the next holds two, which is the difference that decides
    // whether the call looks inside.
    auto* single = add<QFrame>(&panel, "single");
    auto* lonely = add<QLineEdit>(single, "lonely");
    auto* pair = add<QFrame>(&panel, "pair");
    auto* a = add<QLineEdit>(pair, "a");
    auto* b = add<ui::DBEdit>(pair, "b");
    auto* button = add<QPushButton>(&panel, "button");
    auto* date = add<QDateEdit>(&panel, "date");
    auto* radios = add<QGroupBox>(&panel, "radios");
    add<QRadioButton>(radios, "r1");
    add<QRadioButton>(radios, "r2");

    // Mode 0 is viewing and mode 1 is editing.
    HabilitaEdicao(&panel, 0);
    EXPECT_FALSE(lonely->isReadOnly());   // its panel was tested as a control and left alone
    EXPECT_TRUE(a->isReadOnly());
    EXPECT_TRUE(b->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(radios->isEnabled());   // a group of two radios is walked as a container; radios are left alone
    // Here a date becomes read-only and stays enabled, whereas HabilitaControles disables it.
    EXPECT_TRUE(date->isReadOnly());
    EXPECT_TRUE(date->isEnabled());

    // Returning to edit mode must undo each change of view mode, for the nested edit as well as
    // for the date and the button.
    HabilitaEdicao(&panel, 1);
    EXPECT_FALSE(a->isReadOnly());
    EXPECT_FALSE(date->isReadOnly());
    EXPECT_TRUE(button->isEnabled());
}

// These radio groups are bound to a query, so they need a database, unlike the plain controls
// above.
class RadioGroupTest : public test::DbTest {};

TEST_F(RadioGroupTest, DataRadioGroupIsMadeReadOnlyAndStaysEnabled)
{
    db::Query q(*database);
    // One constant row without a table gives the groups a field that starts at L.
    q.setSqlText(QStringLiteral("SELECT 'L'::text AS local_expedicao"));
    // With cached updates a changed field stays in the query's memory, so the row can be edited
    // though no table stands behind it.
    q.setCachedUpdates(true);
    q.open();
    // The row is already being edited, so if a click fails to change the field, the group's
    // read-only state is the cause and not the state of the query.
    q.edit();
    ui::DataSource ds(nullptr, &q);
    QWidget panel;
    // Each pair is the caption and the value stored for it, so button 0 means L and button 1 means
    // A.
    const QList<QPair<QString, QString>> items{{QStringLiteral("Local"), QStringLiteral("L")},
                                               {QStringLiteral("Armazém"), QStringLiteral("A")}};
    auto* radios = new ui::FieldRadio(QStringLiteral("radios"), QString(), items, &panel);
    radios->bind(&ds, QStringLiteral("LOCAL_EXPEDICAO"));
    auto* inner = new QWidget(&panel);
    // Brings the container to two children. With the nested group alone it would not be walked, as
    // the test before this one shows.
    new QLineEdit(inner);
    auto* nested = new ui::FieldRadio(QStringLiteral("nested"), QString(), items, inner);   // inside a walked container
    nested->bind(&ds, QStringLiteral("LOCAL_EXPEDICAO"));
    // Takes the field's value into the buttons, so button 0 is checked before the mode changes.
    radios->refresh();
    nested->refresh();
    panel.show();
    db::Field& f = q.fieldByName(QStringLiteral("LOCAL_EXPEDICAO"));

    HabilitaEdicao(&panel, 0);
    for (ui::FieldRadio* g : {radios, nested}) {
        EXPECT_TRUE(g->dataReadOnly());
        EXPECT_TRUE(g->isEnabled());
        EXPECT_TRUE(g->button(1)->isEnabled());
        // The mouse is kept out by letting its events pass through the button, which avoids
        // disabling it and keeps its normal look.
        EXPECT_TRUE(g->button(1)->testAttribute(Qt::WA_TransparentForMouseEvents));
        // click() sends no mouse event, so the transparent attribute can't stop it. The group
        // itself has to refuse the change and put the check mark back on button 0.
        g->button(1)->click();   // nor through the keyboard or code
        EXPECT_EQ(f.asString(), QStringLiteral("L"));
        EXPECT_TRUE(g->button(0)->isChecked());
        EXPECT_FALSE(g->button(1)->isChecked());
    }

    HabilitaEdicao(&panel, 1);
    EXPECT_FALSE(radios->dataReadOnly());
    EXPECT_TRUE(radios->isEnabled());
    EXPECT_FALSE(radios->button(1)->testAttribute(Qt::WA_TransparentForMouseEvents));
    radios->button(1)->click();
    EXPECT_EQ(f.asString(), QStringLiteral("A"));
    // The nested group was not clicked. It shares the data source and the field, so it follows the
    // change from L to A.
    EXPECT_TRUE(nested->button(1)->isChecked());
}

TEST(ControlEnabling, SingleControlByExactClass)
{
    QWidget parent;
    auto* memo = add<QPlainTextEdit>(&parent, "memo");
    auto* edit = add<QLineEdit>(&parent, "edit");
    auto* num = add<framework::TNumEdit>(&parent, "num");   // a descendant of the plain edit
    // Starts disabled so the test can tell whether a mode touches the enabled state: viewing
    // leaves it, editing turns it on.
    edit->setEnabled(false);

    ConfiguraEdicaoControle(memo, 0);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(base(memo), corSomenteLeitura());
    // The memo stays reachable by Tab in view mode, while the single-line edit further down loses
    // its tab stop.
    EXPECT_TRUE(tabStop(memo));

    ConfiguraEdicaoControle(edit, 0);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());   // view mode leaves enabled as it was
    EXPECT_EQ(base(edit), corSomenteLeitura());
    EXPECT_FALSE(tabStop(edit));

    // The colour and focus policy are noted first, so the checks can show that the call changed
    // nothing on the numeric edit. Being derived from a handled class is not enough to be handled.
    const QColor numBase = base(num);
    const auto numPolicy = num->focusPolicy();
    ConfiguraEdicaoControle(num, 0);
    EXPECT_FALSE(num->isReadOnly());
    EXPECT_EQ(base(num), numBase);
    EXPECT_EQ(num->focusPolicy(), numPolicy);

    ConfiguraEdicaoControle(edit, 1);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(tabStop(edit));
    // Edit mode sets a white background and doesn't bring back an earlier colour.
    EXPECT_EQ(base(edit), QColor(Qt::white));
}

namespace {

// A group box as a screen builds it: two boxes of its own, two in a panel inside,
// and a data-aware box that belongs to the record.
struct PreferenceGroup {
    // The group is a plain member and owns the boxes as its children, so the pointers below are
    // valid as long as the structure lives.
    QGroupBox group;
    QCheckBox *cbAtivos, *cbCancelados, *cbManha, *cbTarde;
    ui::DBCheckBox* dbLiberado;
    PreferenceGroup()
    {
        cbAtivos = add<QCheckBox>(&group, "cbAtivos");
        // The panel is created before cbCancelados. The stored text follows this order and goes
        // into the panel when it meets it, so the panel's two boxes come before cbCancelados.
        auto* panel = add<QFrame>(&group, "Panel1");
        cbManha = add<QCheckBox>(panel, "cbManha");
        cbTarde = add<QCheckBox>(panel, "cbTarde");
        cbCancelados = add<QCheckBox>(&group, "cbCancelados");
        dbLiberado = new ui::DBCheckBox(QString(), &group);
        dbLiberado->setObjectName(QStringLiteral("dbLiberado"));
    }
};

class PreferencesTest : public test::DbTest {};

} // namespace

TEST_F(PreferencesTest, StoredPerUserAndScreenAndRestoredOnTheNextOpening)
{
    {
        PreferenceGroup g;
        g.cbAtivos->setChecked(true);
        g.cbTarde->setChecked(true);
        SalvaPreferenciasUsuario(QStringLiteral("F_Romaneio"), &g.group);
        g.cbAtivos->setChecked(false);
        g.cbManha->setChecked(true);
        // The first save had cbAtivos and cbTarde checked. This one has cbManha and cbTarde, and
        // it must replace the first without adding a row.
        SalvaPreferenciasUsuario(QStringLiteral("F_Romaneio"), &g.group);   // updates the same row
    }
    EXPECT_EQ(adminScalar(QStringLiteral("select count(*) from korva.preferencia_usuario")), QStringLiteral("1"));
    // The user name is stored in upper case, the screen name as it was passed.
    EXPECT_EQ(adminScalar(QStringLiteral("select username || '/' || form from korva.preferencia_usuario")),
              QStringLiteral("KORVA_APP/F_Romaneio"));
    // The column holds bytes, so encode makes them readable. Each box has a section, unchecked
    // ones too, and the order is that of the controls with the panel's boxes in the middle. The
    // data-aware box has no section.
    EXPECT_EQ(adminScalar(QStringLiteral("select encode(preferencia, 'escape') from korva.preferencia_usuario")),
              QStringLiteral("[cbAtivos]\r\nChecked=False\r\n\r\n[cbManha]\r\nChecked=True\r\n\r\n"
                             "[cbTarde]\r\nChecked=True\r\n\r\n[cbCancelados]\r\nChecked=False\r\n\r\n"));

    // Next opening: fresh controls take the stored states.
    PreferenceGroup next;
    // These boxes start opposite to their stored state, so they pass only if loading also clears
    // check marks.
    next.cbAtivos->setChecked(true);
    next.cbCancelados->setChecked(true);
    next.dbLiberado->setChecked(true);
    CarregaPreferenciasUsuario(QStringLiteral("F_Romaneio"), &next.group);
    EXPECT_FALSE(next.cbAtivos->isChecked());
    EXPECT_TRUE(next.cbManha->isChecked());
    EXPECT_TRUE(next.cbTarde->isChecked());
    EXPECT_FALSE(next.cbCancelados->isChecked());
    EXPECT_TRUE(next.dbLiberado->isChecked());   // the record's box is no preference

    // Another screen (and another user's row for this screen) changes nothing.
    admin(QStringLiteral("insert into korva.preferencia_usuario values (nextval('korva.sq_preferencia_usuario'), "
                         "'OUTRO', 'F_Pedido', convert_to('[cbAtivos]' || chr(13) || chr(10) || 'Checked=False', 'LATIN1'))"));
    PreferenceGroup other;
    // The other user's row for this screen says False for this box. If loading ignored the user
    // name, the check mark would be lost.
    other.cbAtivos->setChecked(true);
    CarregaPreferenciasUsuario(QStringLiteral("F_Pedido"), &other.group);
    EXPECT_TRUE(other.cbAtivos->isChecked());
    EXPECT_FALSE(other.cbManha->isChecked());
}

TEST(PreferencesIni, UnknownOrBrokenValuesLeaveTheirBoxAlone)
{
    PreferenceGroup g;
    g.cbManha->setChecked(true);
    g.cbTarde->setChecked(true);
    // Section and key names are written in another case to show that case doesn't matter, and 1 is
    // accepted as true beside the word.
    const QByteArray ini("[CBATIVOS]\r\nchecked=true\r\n\r\n[cbManha]\r\nChecked=talvez\r\n\r\n[cbCancelados]\r\nChecked=1\r\n");
    // The result counts the boxes that were set: cbAtivos and cbCancelados. The unreadable value
    // of cbManha and the absent section of cbTarde don't count.
    EXPECT_EQ(applyPreferencesIni(ini, &g.group), 2);
    EXPECT_TRUE(g.cbAtivos->isChecked());
    EXPECT_TRUE(g.cbManha->isChecked());        // not a Boolean text: left as it was
    EXPECT_TRUE(g.cbTarde->isChecked());        // no section: left as it was
    EXPECT_TRUE(g.cbCancelados->isChecked());
    EXPECT_FALSE(RetornaDiretorioTemporario().isEmpty());
    // The separator at the end lets a caller append a file name directly.
    EXPECT_TRUE(RetornaDiretorioTemporario().endsWith(QDir::separator()));
}

namespace {

class GridExportTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The code with leading zeros would change if written as a number, and the second row's
        // NULL date tests an empty cell. The application reads the table through its own role,
        // hence the grant.
        admin(QStringLiteral(
            "CREATE TABLE korva.grid_teste (codigo varchar(10), quantidade integer, valor numeric(12,2), emissao date);"
            "INSERT INTO korva.grid_teste VALUES ('00123', 3, 10.25, DATE '2026-12-17'), ('A-7', NULL, 1.5, NULL);"
            "GRANT SELECT ON korva.grid_teste TO korva_user;"));
        query = std::make_unique<db::Query>();
        query->setSqlText(QStringLiteral("SELECT codigo, quantidade, valor, emissao FROM korva.grid_teste ORDER BY codigo"));
        query->open();
        grid = std::make_unique<ui::DataGrid>();
        grid->setQuery(query.get());
        grid->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80);
        grid->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde"), 60);
        grid->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
        grid->addColumn(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 90);
        // visible is a plain field, so columnsChanged() must follow for the grid to take the
        // change.
        grid->column(1).visible = false;
        grid->columnsChanged();
        grid->selectRow(1);   // every row goes, not only the selected one
    }
    void TearDown() override
    {
        // The grid was given a bare pointer to the query, so it goes first. Both go before the
        // base class takes down the database they read from.
        grid.reset();
        query.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<db::Query> query;
    std::unique_ptr<ui::DataGrid> grid;
    QTemporaryDir dir;
};

} // namespace

TEST_F(GridExportTest, AllRowsOfTheVisibleColumnsWithTheirKinds)
{
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    // The queued name answers the file dialog that the export opens.
    dialogs->fileNames.push_back(path);
    ExportaGridExcel(grid.get());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Exportação do grid concluída.")});
    auto cells = test::readSheet(path);
    EXPECT_EQ(cells["A1"].text, QStringLiteral("Código"));
    // Quantidade was the second column, and hiding it leaves no gap: Valor moves to B and Emissão
    // to C.
    EXPECT_EQ(cells["B1"].text, QStringLiteral("Valor"));   // the hidden column is left out
    EXPECT_EQ(cells["C1"].text, QStringLiteral("Emissão"));
    // The kind matters as much as the text: as a number, 00123 would come out as 123.
    EXPECT_EQ(cells["A2"].kind, test::SheetCell::Kind::Text);
    EXPECT_EQ(cells["A2"].text, QStringLiteral("00123"));
    EXPECT_EQ(cells["B2"].kind, test::SheetCell::Kind::Number);
    EXPECT_DOUBLE_EQ(cells["B2"].number, 10.25);
    EXPECT_EQ(cells["C2"].kind, test::SheetCell::Kind::Date);
    EXPECT_EQ(cells["A3"].text, QStringLiteral("A-7"));
    EXPECT_DOUBLE_EQ(cells["B3"].number, 1.5);
    // The second row's date is NULL and must leave no cell. count() is used because the brackets
    // would create the entry they look for.
    EXPECT_EQ(cells.count("C3"), 0u);
    EXPECT_EQ(cells.count("D1"), 0u);
}

TEST_F(GridExportTest, ExtensionsCancelAndOverwrite)
{
    // Cancelled dialog: nothing happens.
    ExportaGridExcel(grid.get());
    // No file name was queued, which the scripted dialog treats as cancelling, and even the
    // closing message is left out.
    EXPECT_TRUE(dialogs->shown.empty());

    // Any case of the extension is accepted; other extensions are refused.
    const QString lower = dir.filePath(QStringLiteral("Dados.XlSx"));
    dialogs->fileNames.push_back(lower);
    ExportaGridExcel(grid.get());
    // The file keeps the name exactly as typed, with the mixed case of its extension.
    EXPECT_EQ(test::readSheet(lower)["A2"].text, QStringLiteral("00123"));
    dialogs->fileNames.push_back(dir.filePath(QStringLiteral("dados.csv")));
    try {
        ExportaGridExcel(grid.get());
        // Reached only when the export accepts the csv name, so the catch below can't be skipped
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Extensão de arquivo não suportada!"));
    }
    dialogs->fileNames.push_back(dir.filePath(QStringLiteral("sem_extensao")));
    EXPECT_THROW(ExportaGridExcel(grid.get()), AppError);   // gets the dialog's default extension "Null"

    // An existing file is replaced only when the user says so.
    dialogs->reset();
    // This file exists from the export above, which is what brings up the question.
    dialogs->fileNames.push_back(lower);
    dialogs->answers.push_back(ui::No);
    // Declining gives the same empty name as having no file, so a caller has one case to handle.
    EXPECT_EQ(SelecionaArquivoExportacao(), QString());
    // Position 0 is this question because reset() emptied the record of earlier messages.
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Arquivo já existe. Deseja substituí-lo?"));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Confirmation);
    dialogs->fileNames.push_back(lower);
    dialogs->answers.push_back(ui::Yes);
    // The function only chooses a name and leaves the existing file alone, so the same question
    // could be asked a second time with the other answer.
    EXPECT_EQ(SelecionaArquivoExportacao(), lower);
}
