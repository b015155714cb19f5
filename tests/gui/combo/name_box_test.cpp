// Name boxes take only what the instrument can store: typed or pasted, an accented letter
// becomes its plain letter, a tab a blank, what has no plain form is left out, and a name
// stops at 16 characters; each time the box says so. Every box where a name is typed for the
// instrument carries these rules and the tip that states them.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "../dialogs/modal_helper.h"
#include "combo_fixture.h"
#include "editors/ui/name_field.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/name_characters.h"
#include "library/ui/bank_grid.h"
#include "library/ui/combo_bank_window.h"
#include "library/ui/rename_box.h"
#include "library/ui/write_dialog.h"

namespace veltrix::testing {
namespace {

enum class Way { Typed, Pasted };

// Types the text as a keyboard would; QTest knows keys only for ASCII, so other characters
// arrive as the text of a key the toolkit does not name, as a compose key or keyboard layout
// delivers them.
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

struct NameCase {
    const char* what;
    QString input;
    Way way;
    QString kept;
    bool said;
};

const NameCase kCases[] = {
    {"plain", QStringLiteral("Warm Pad 2"), Way::Typed, QStringLiteral("Warm Pad 2"), false},
    {"signs", QStringLiteral("~Pad~ #1 (soft)"), Way::Typed, QStringLiteral("~Pad~ #1 (soft)"),
     false},
    {"accented, typed", QStringLiteral("Caf\u00e9"), Way::Typed, QStringLiteral("Cafe"), true},
    {"accented, pasted", QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e"), Way::Pasted,
     QStringLiteral("Creme brulee"), true},
    {"tab", QStringLiteral("Lead\tTone"), Way::Pasted, QStringLiteral("Lead Tone"), true},
    {"delete character", QStringLiteral("Bell\u007f"), Way::Pasted, QStringLiteral("Bell"), true},
    {"no plain form", QStringLiteral("5\u20ac Bass"), Way::Pasted, QStringLiteral("5 Bass"), true},
    {"too long, typed", QStringLiteral("ABCDEFGHIJKLMNOPQRST"), Way::Typed,
     QStringLiteral("ABCDEFGHIJKLMNOP"), true},
    {"too long, pasted", QStringLiteral("Sixteen and more letters"), Way::Pasted,
     QStringLiteral("Sixteen and more"), true},
};

TEST(NameBox, TakesOnlyWhatTheInstrumentCanStoreAndSaysWhatItRefused) {
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QLineEdit field;
        field.setMaxLength(kNameLength);
        NameRules* rules = NameRules::attach(&field);
        QString heard;
        QObject::connect(rules, &NameRules::refused, [&heard](const QString& m) { heard = m; });
        field.show();
        field.setFocus();
        if (c.way == Way::Typed) {
            typeText(&field, c.input);
        } else {
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(field.text(), c.kept);
        EXPECT_EQ(!heard.isEmpty(), c.said) << heard.toStdString();
        EXPECT_EQ(rules->lastMessage(), heard);
        EXPECT_EQ(field.accessibleDescription(), heard);
        for (const QChar ch : field.text()) {
            EXPECT_TRUE(isTypableNameCode(ch.unicode())) << static_cast<int>(ch.unicode());
        }
    }
}

// A name the program puts into the box (one read from a file) is shown as it is.
TEST(NameBox, ANameSetByTheProgramIsKept) {
    QLineEdit field;
    NameRules::attach(&field);
    field.setText(QStringLiteral("Caf\u00e9\tSoir"));
    EXPECT_EQ(field.text(), QStringLiteral("Caf\u00e9\tSoir"));
}

class NameBoxes : public ComboShell {};

TEST_F(NameBoxes, EveryBoxWhereANameIsTypedCarriesTheRules) {
    startAndWait();
    enterComboMode();
    std::vector<std::pair<const char*, QLineEdit*>> boxes;
    auto* editor = harness->mainWindow()->findChild<ProgramEditorWindow*>();
    ASSERT_NE(editor, nullptr);
    boxes.emplace_back("Program name", editor->findChild<QLineEdit*>(QStringLiteral("RenPText")));
    boxes.emplace_back("Combo bank rename",
                       harness->comboBankWindow()->findChild<QLineEdit*>(QStringLiteral("RenTxT")));
    RenameBox rename(nullptr);
    boxes.emplace_back("librarian rename", &rename);
    WriteDialog writeCombo(WriteDialog::Kind::Combo, harness->context(), harness->stores(),
                           harness->mainWindow());
    boxes.emplace_back("Write Combo name", writeCombo.findChild<QLineEdit*>("txtName"));
    WriteDialog writeProgram(WriteDialog::Kind::Program, harness->context(), harness->stores(),
                             harness->mainWindow());
    boxes.emplace_back("Write Program name", writeProgram.findChild<QLineEdit*>("txtName"));
    for (const auto& [what, box] : boxes) {
        SCOPED_TRACE(what);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(NameRules::of(box), nullptr);
        EXPECT_TRUE(box->toolTip().contains(nameRulesTip()));
    }
}

// Renamed through the Combo bank window with an accented letter typed, the Combo reaches the
// instrument as the editor shows it, so the two agree.
TEST_F(NameBoxes, AComboRenamedInTheBankWindowReachesTheInstrumentUnchanged) {
    startAndWait();
    enterComboMode();
    ComboBankWindow* bank = harness->comboBankWindow();
    harness->stores().combo.writeComboToSlot(initialCombo(), 0, 4);
    auto* box = bank->findChild<QLineEdit*>(QStringLiteral("RenTxT"));
    ASSERT_NE(box, nullptr);
    bank->grid(0)->startRename(4);
    ASSERT_TRUE(box->isVisible());
    box->clear();
    typeText(box, QStringLiteral("Caf\u00e9 Soir"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(
        settle([&] { return simulator->instrument().combo(0, 4).name == padName("Cafe Soir"); }));
    EXPECT_EQ(harness->data().comboBanks[0][4].name, padName("Cafe Soir"));
}

} // namespace
} // namespace veltrix::testing
