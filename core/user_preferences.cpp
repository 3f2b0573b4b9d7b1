/*
 * Keeps the state of a group's check boxes per user and form as a small INI text in the database.
 * Saving walks the boxes, writes one section per box name and stores the bytes; loading reads the
 * bytes, parses them and walks the same boxes to set them. The link between text and screen is the
 * box's object name, so renaming a box loses its stored state. preferencesIni and
 * applyPreferencesIni do the conversion without touching the database.
 */
#include "core/user_preferences.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include <QCheckBox>
#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace korva::core {

namespace {

// Plain check boxes of the group, depth first in child order. A data-aware check box
// shows its record's field and is no preference.
void walkCheckBoxes(QWidget* w, const std::function<void(QCheckBox*)>& fn)
{
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Containers are entered before the widget itself is tested, so boxes at any depth are
        // found. Saving and loading share this walk and therefore agree on which boxes are
        // preferences.
        if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            walkCheckBoxes(child, fn);
        auto* box = qobject_cast<QCheckBox*>(child);
        if (box && !dynamic_cast<ui::DataControl*>(child))
            fn(box);
    }
}

// Qt may lack this codec, depending on its build; Latin-1 then stands in. fromAnsi makes the same
// choice, so both directions match. The two differ only in bytes 0x80 to 0x9F, where Windows-1252
// has characters such as the euro sign.
QByteArray toAnsi(const QString& s)
{
    QStringEncoder enc("windows-1252");
    return enc.isValid() ? QByteArray(enc(s)) : s.toLatin1();
}

QString fromAnsi(const QByteArray& b)
{
    QStringDecoder dec("windows-1252");
    return dec.isValid() ? QString(dec(b)) : QString::fromLatin1(b);
}

// Sections and keys of an INI text; names compare without regard to case, the
// first occurrence wins.
using IniData = std::map<QString, std::map<QString, QString>>;

// Names are stored in upper case, so lookups have to use upper case too. Trimming removes the
// carriage return left by the split. Entries before the first section and lines without "=" are
// ignored, and a section that appears twice is merged, its earlier keys winning.
IniData parseIni(const QString& text)
{
    IniData data;
    QString section;
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).toUpper();
            inSection = true;
            data[section];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0)
            continue;
        auto& keys = data[section];
        const QString key = line.left(eq).trimmed().toUpper();
        if (!keys.count(key))
            keys[key] = line.mid(eq + 1).trimmed();
    }
    return data;
}

// "True"/"False" in any case, or a number (0 false, anything else true).
std::optional<bool> textToBool(const QString& s)
{
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = s.toDouble(&ok);
    if (ok)
        return n != 0;
    return std::nullopt;
}

} // namespace

QByteArray preferencesIni(QWidget* group)
{
    // One section per check box name, in the order first met.
    std::vector<std::pair<QString, bool>> sections;
    // Boxes that share a name share one section: it keeps the place of the first and takes the
    // state of the last one visited.
    walkCheckBoxes(group, [&](QCheckBox* box) {
        for (auto& s : sections)
            if (s.first.compare(box->objectName(), Qt::CaseInsensitive) == 0) {
                s.second = box->isChecked();
                return;
            }
        sections.emplace_back(box->objectName(), box->isChecked());
    });
    QString text;
    // Both arguments go into one arg call, so a "%2" inside a box name is not replaced by the
    // state.
    for (const auto& [name, checked] : sections)
        text += QStringLiteral("[%1]\r\nChecked=%2\r\n\r\n").arg(name, checked ? QLatin1String("True") : QLatin1String("False"));
    return toAnsi(text);
}

// Returns how many boxes were set. A box without a section, without a Checked key or with an
// unreadable value keeps its present state, so boxes added later start with their default.
// setChecked emits the box's signals when the state changes, so connected slots run during
// loading.
int applyPreferencesIni(const QByteArray& ini, QWidget* group)
{
    const IniData data = parseIni(fromAnsi(ini));
    int set = 0;
    walkCheckBoxes(group, [&](QCheckBox* box) {
        auto section = data.find(box->objectName().toUpper());
        if (section == data.end())
            return;
        auto value = section->second.find(QStringLiteral("CHECKED"));
        if (value == section->second.end())
            return;
        if (std::optional<bool> b = textToBool(value->second)) {
            box->setChecked(*b);
            ++set;
        }
    });
    return set;
}

// One statement inserts or replaces, so two sessions saving at once cannot create a second row. ON
// CONFLICT relies on a unique index over USERNAME and FORM. The text is built from this group
// alone and replaces the stored one entirely.
void SalvaPreferenciasUsuario(const QString& form, QWidget* group)
{
    db::Query q;
    q.setSql({QStringLiteral("INSERT INTO KORVA.PREFERENCIA_USUARIO ( "),
              QStringLiteral("  ID_PREFERENCIA_USUARIO, "),
              QStringLiteral("  USERNAME, "),
              QStringLiteral("  FORM, "),
              QStringLiteral("  PREFERENCIA) "),
              QStringLiteral("VALUES ( "),
              QStringLiteral("  nextval('KORVA.SQ_PREFERENCIA_USUARIO'), "),
              QStringLiteral("  korva.usuario(), "),
              QStringLiteral("  :FORM, "),
              QStringLiteral("  :PREFERENCIA ) "),
              QStringLiteral("ON CONFLICT (USERNAME, FORM) DO UPDATE "),
              QStringLiteral("  SET PREFERENCIA = EXCLUDED.PREFERENCIA ")});
    q.paramByName(QStringLiteral("FORM")).setAsString(form);
    q.paramByName(QStringLiteral("PREFERENCIA")).setAsBlob(preferencesIni(group));
    q.execSql();
}

void CarregaPreferenciasUsuario(const QString& form, QWidget* group)
{
    db::Query q;
    q.setSql({QStringLiteral("SELECT P.PREFERENCIA "),
              QStringLiteral("  FROM KORVA.PREFERENCIA_USUARIO P "),
              QStringLiteral(" WHERE P.USERNAME = korva.usuario() "),
              QStringLiteral("   AND P.FORM = :FORM ")});
    q.paramByName(QStringLiteral("FORM")).setAsString(form);
    q.open();
    // A user who never saved this form has no row; the empty text then changes no box.
    const QByteArray ini = q.isEmpty() ? QByteArray() : q.fieldByName(QStringLiteral("PREFERENCIA")).asBytes();
    applyPreferencesIni(ini, group);
}

// The result ends in exactly one added separator, or the one already there, so callers can append
// a file name directly.
QString RetornaDiretorioTemporario()
{
    QString dir = QDir::toNativeSeparators(QDir::tempPath());
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

} // namespace korva::core
