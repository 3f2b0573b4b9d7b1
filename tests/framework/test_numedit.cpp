/*
 * These tests drive a numeric line edit with key events, a clipboard paste and focus changes, then
 * compare its text, caret, selection and number of refused keys. A small host window supplies the
 * edit, a plain second edit that can take the focus away, and the refusal counter. The key, paste
 * and range tables build a new host for each row, so no text or count carries over. Number parsing
 * is checked directly, without a window.
 */
#include "core/framework/NumEdit.h"
#include "tests/framework/ui_keys.h"
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using korva::framework::TNumEdit;
using namespace korva::test;

namespace {

// Both edits are children of the window and die with it, so the raw pointers are valid exactly as
// long as the Host.
struct Host {
    QWidget window;
    TNumEdit* edit;
    QLineEdit* other;
    int refused = 0;
    Host()
    {
        auto* l = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        l->addWidget(edit);
        l->addWidget(other);
        // The lambda captures this, so the Host has to stay where it was built.
        QObject::connect(edit, &TNumEdit::keyRefused, [this] { ++refused; });
        focus(edit);
    }
    // Puts the text in with the caret at pos (-1: end) and nothing selected.
    void start(const QString& text, int pos = -1)
    {
        // The caret is set last because setText moves it to the end. A pos of 0 is a real
        // position, before the first character; only negative values mean the end.
        edit->setText(text);
        edit->deselect();
        edit->setCursorPosition(pos < 0 ? int(text.size()) : pos);
    }
};

// One row of the key table: keys are typed one after another, expected is the text after the last
// of them, and refused adds up the refusals of the whole sequence.
struct KeyCase {
    const char* name;
    int decimals;
    const char* start;
    int caret;           // -1: end; -2: all selected
    const char* keys;
    const char* expected;
    int refused;
};

} // namespace

TEST(NumEdit, KeysFollowTheRules)
{
    // With two decimals, "1,234" takes 1 , 2 3 and refuses the 4. In "12,5" with the caret at 1,
    // the typed comma only moves the caret behind the existing one, so the 9 lands before the 5:
    // "12,95". In "12345" a comma at 1 would give "1,2345", which is cut to "1,23".
    const KeyCase cases[] = {
        {"separator refused without decimals", 0, "12", -1, ",", "12", 1},
        {"fourth key after two decimals beeps", 2, "", -1, "1,234", "1,23", 1},
        {"dot becomes the comma", 2, "", -1, "7.5", "7,5", 0},
        {"letters are refused", 2, "", -1, "a1b", "1", 2},
        {"minus flips a positive number", 2, "12,50", 2, "-", "-12,50", 0},
        {"minus again flips back", 2, "-12,50", 3, "-", "12,50", 0},
        {"minus on zero does nothing", 2, "0,00", 1, "-", "0,00", 0},
        {"minus in an empty field is typed", 2, "", -1, "-", "-", 0},
        {"minus over a whole selection replaces it", 2, "12,50", -2, "-", "-", 0},
        {"nothing may be typed before the sign", 2, "-5", 0, "3", "-5", 1},
        {"second separator jumps after the first", 2, "12,5", 1, ",9", "12,95", 0},
        {"digit inside full decimals pushes the last out", 2, "1,23", 2, "9", "1,92", 0},
        {"separator far from the end cuts to the decimals", 2, "12345", 1, ",", "1,23", 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host h;
        h.edit->setDecimals(c.decimals);
        // The selected case cannot go through start(), which clears the selection.
        if (c.caret == -2) {
            h.edit->setText(QString::fromUtf8(c.start));
            h.edit->selectAll();
        } else {
            h.start(QString::fromUtf8(c.start), c.caret);
        }
        typeText(h.edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(h.edit->text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(h.refused, c.refused);
    }
}

TEST(NumEdit, MinusKeepsTheCaretAfterTheSameDigit)
{
    Host h;
    // The caret starts between the 2 and the comma. The sign adds one character in front, so the
    // same place is 3 in "-12,50" and 2 again once the sign is gone.
    h.start(QStringLiteral("12,50"), 2);
    typeText(h.edit, QStringLiteral("-"));
    EXPECT_EQ(h.edit->cursorPosition(), 3);
    typeText(h.edit, QStringLiteral("-"));
    EXPECT_EQ(h.edit->text(), QStringLiteral("12,50"));
    EXPECT_EQ(h.edit->cursorPosition(), 2);
}

TEST(NumEdit, ParsesTextTheWayItReadsItsOwn)
{
    // Dots are dropped as thousand marks, the first comma starts the decimals and later commas are
    // ignored, so "1,2,3" reads as 1.23. Letters are skipped rather than ending the number, and
    // text without digits gives 0.
    const std::pair<const char*, double> cases[] = {
        {"1.234,50", 1234.5}, {"-12", -12}, {"abc", 0}, {"12abc3", 123}, {"-0", 0}, {"", 0}, {"1,2,3", 1.23},
    };
    for (auto [text, value] : cases)
        EXPECT_DOUBLE_EQ(TNumEdit::parseValue(QString::fromUtf8(text)), value) << text;
}

TEST(NumEdit, PastedTextGoesThroughTheKeyRules)
{
    struct PasteCase {
        const char* clip;
        const char* expected;
        int refused;
    };
    // Each pasted character counts as a key: of "3.14159" the last three digits are refused one by
    // one, hence 3. The limit of two decimals is the edit's own default, since this test sets
    // none.
    const PasteCase cases[] = {
        {"3.14159", "3,14", 3},      // the dot becomes the separator; decimals stop at 2
        {"12a3", "123", 1},
        {"-45", "-45", 0},
        {"abc", "", 3},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.clip);
        Host h;
        h.start(QString());
        QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
        keyClick(h.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(h.edit->text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(h.refused, c.refused);
    }
}

TEST(NumEdit, RangeCheckedWhenLeaving)
{
    struct RangeCase {
        double min, max, value;
        bool handler;
        bool inRange;
    };
    // Both limits are inclusive, so 10 passes in 1..10, and a range of 0..0 means no check at all.
    // Without a handler the value is still held back; only the notification is missing.
    const RangeCase cases[] = {
        {1, 10, 15, true, false}, {1, 10, 15, false, false}, {1, 10, 10, true, true},
        {1, 10, 0.5, true, false}, {0, 0, 99999, true, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " value " << c.value);
        Host h;
        h.edit->minValue = c.min;
        h.edit->maxValue = c.max;
        int outOfRange = 0, exits = 0;
        if (c.handler)
            h.edit->OnOutOfRange = [&](TNumEdit* s) { EXPECT_EQ(s, h.edit); ++outOfRange; };
        h.edit->OnExit = [&](TNumEdit*) { ++exits; };
        h.edit->setValue(c.value);
        // Leaving is what starts the check. A value out of range takes the focus back and skips
        // OnExit, so exits stays 0.
        h.other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(exits, c.inRange ? 1 : 0);
        EXPECT_EQ(outOfRange, !c.inRange && c.handler ? 1 : 0);
        if (!c.inRange) {
            EXPECT_TRUE(h.edit->hasFocus());
            EXPECT_EQ(h.edit->selectedText(), h.edit->text());
        }
    }
}

TEST(NumEdit, FormatsWithoutFocusAndShowsThePlainNumberFocused)
{
    Host h;
    h.edit->setValue(1234567.5);
    EXPECT_EQ(h.edit->text(), QStringLiteral("1234567,50"));
    EXPECT_EQ(h.edit->displayText(), QStringLiteral("1.234.567,50"));
    h.edit->setShowSeparator(false);
    EXPECT_EQ(h.edit->displayText(), QStringLiteral("1234567,50"));
    // Fewer decimals round the number instead of cutting it: 1234567,50 becomes 1234568.
    h.edit->setDecimals(0);
    EXPECT_EQ(h.edit->text(), QStringLiteral("1234568"));
    EXPECT_EQ(h.edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Entering shows the plain number, all selected.
    h.edit->setText(QStringLiteral("1.000"));
    // The focus has to go elsewhere first, because setFocus on an edit that already has it brings
    // no entering event.
    h.other->setFocus();
    h.edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(h.edit->text(), QStringLiteral("1000"));
    EXPECT_EQ(h.edit->selectedText(), QStringLiteral("1000"));
}
