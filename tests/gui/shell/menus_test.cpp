/*
 * Checks the main window's menus, toolbar, status bar and piano panel right after start, each test
 * first calling the Shell fixture's startAndWait. describe turns the menu actions, recursing into
 * submenus, into one text line per item, and menuTree feeds it the menu bar, so MenuTreeAtStart
 * can compare the whole tree with kStartMenus in a single equality and then name the first
 * differing index. The other tests find widgets and actions by object name, check their tooltips
 * and visibility, and trigger or click them to see the panel toggle, the setting follow, and the
 * messages the fixture collects in received.
 */
#include <QLabel>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include "instrument/messages.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

// One line per item: indentation for the depth, "---" for a separator, the caption, then the
// shortcut and the marks the item carries.
void describe(const QList<QAction*>& actions, int depth, std::vector<std::string>& out) {
    // Two spaces per level: depth 0 gives none, depth 2 (items of Combo Part's submenu) gives
    // four.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (QAction* a : actions) {
        // A separator's caption is ignored. An item with an empty caption still yields a line,
        // e.g. the two-space indent plus " (hidden)" gives "   (hidden)".
        std::string line = indent + (a->isSeparator() ? "---" : a->text().toStdString());
        if (!a->shortcut().isEmpty()) {
            // toString with no argument uses the portable form, so the expected lines read
            // "Ctrl+O" on every platform.
            line += " [" + a->shortcut().toString().toStdString() + "]";
        }
        if (!a->isVisible()) {
            line += " (hidden)";
        }
        // A hidden item also reports itself disabled; only a shown one tells.
        if (a->isVisible() && !a->isEnabled()) {
            line += " (disabled)";
        }
        // isChecked is false for items that are not checkable, so only checkable, ticked items
        // such as Poly get the mark.
        if (a->isChecked()) {
            line += " (ticked)";
        }
        out.push_back(line);
        // Recursing after the parent's line is pushed keeps each submenu's lines directly below
        // its item, one level deeper.
        if (a->menu() != nullptr) {
            describe(a->menu()->actions(), depth + 1, out);
        }
    }
}

std::vector<std::string> menuTree(QMainWindow& w) {
    std::vector<std::string> out;
    // Starting at depth 0 leaves the top-level menus unindented.
    describe(w.menuBar()->actions(), 0, out);
    return out;
}

// Compared as exact strings in order, access-key ampersands and spacing included. The last line is
// the two-space indent plus a caption that itself begins with eight spaces, and "Sa&ve Single
// Combo" has two spaces because the caption does.
const std::vector<std::string> kStartMenus = {
    "&File",
    "  &Load All Veltrix Data [Ctrl+O]",
    "  &Save All Veltrix Data As [Ctrl+S]",
    "  ---",
    "  Program Librarian [Ctrl+Y]",
    "  Program Phantom Banks [Ctrl+M]",
    "  &Patch View [Ctrl+P]",
    "  ---",
    "  &Veltrix OS Update",
    "  ---",
    "   (hidden)",
    "   (hidden)",
    "   (hidden)",
    "   (hidden)",
    "   (hidden)",
    "   (hidden)",
    "   (hidden)",
    "   (hidden)",
    "  --- (hidden)",
    "  E&xit",
    "&Edit",
    "  Undo [Ctrl+Z] (disabled)",
    "  Redo [Ctrl+Shift+Z] (disabled)",
    "  ---",
    "  &Copy Program [Ctrl+C]",
    "  &Paste Program [Ctrl+V] (disabled)",
    "  --- (hidden)",
    "  C&opy Combo [Ctrl+F] (hidden)",
    "  P&aste Combo [Ctrl+G] (hidden)",
    "  Combo Pa&rt (hidden)",
    "    &Copy Part",
    "    &Paste Part (disabled)",
    "    &Initialize Part",
    "  ---",
    "  Initialize Program [Ctrl+I]",
    "  Initialize Combo [Ctrl+U] (hidden)",
    "M&idi",
    "  &Receive All Data [Ctrl+R]",
    "  &Transmit All Data [Ctrl+T]",
    "  &Compare With Veltrix…",
    "  ---",
    "  &Main Settings [F5]",
    "  ---",
    "  &Midi Setup [F2]",
    "  ---",
    "  &Panic (All Notes Off)",
    "&Combo (hidden)",
    "  &Receive Bank",
    "    Combo Bank &A",
    "    Combo Bank &B",
    "    Combo Bank &C",
    "    ---",
    "    All C&ombo Banks",
    "  &Transmit Bank",
    "    Combo Bank &A",
    "    Combo Bank &B",
    "    Combo Bank &C",
    "    ---",
    "    All C&ombo Banks",
    "  ---",
    "  &Load Combo Bank To",
    "    Combo Bank &A",
    "    Combo Bank &B",
    "    Combo Bank &C",
    "  &Save Combo Bank",
    "    Combo Bank &A",
    "    Combo Bank &B",
    "    Combo Bank &C",
    "  ---",
    "  L&oad Single Combo",
    "  Sa&ve Single  Combo",
    "  ---",
    "  &Initialize",
    "    Combo Bank &A",
    "    Combo Bank &B",
    "    Combo Bank &C",
    "&Program",
    "  Sequencer [F6]",
    "  ---",
    "  &Receive Bank",
    "    Program Bank &A",
    "    Program Bank &B",
    "    Program Bank &C",
    "    Program Bank &D",
    "    ---",
    "    All &Program Banks",
    "  &Transmit Bank",
    "    Program Bank &A",
    "    Program Bank &B",
    "    Program Bank &C",
    "    Program Bank &D",
    "    ---",
    "    All &Program Banks",
    "  ---",
    "  &Load Program Bank To",
    "    Program Bank &A",
    "    Program Bank &B",
    "    Program Bank &C",
    "    Program Bank &D",
    "  &Save Program Bank",
    "    Program Bank &A",
    "    Program Bank &B",
    "    Program Bank &C",
    "    Program Bank &D",
    "  ---",
    "  L&oad Single Program",
    "  Sa&ve Single Program",
    "  ---",
    "  &Initialize",
    "    Program Bank &A",
    "    Program Bank &B",
    "    Program Bank &C",
    "    Program Bank &D",
    "&WaveShape",
    "  &OSC Wave Shapes",
    "  ---",
    "  &Receive WaveShape Bank",
    "  &Transmit WaveShape Bank",
    "&Options",
    "  Veltrix &Model",
    "    &Veltrix",
    "    &Poly (ticked)",
    "  ---",
    "  Program G&enetics",
    "  M&orpher",
    "  ---",
    "  &V-Piano [F4]",
    "  &CC Joystick [Ctrl+J]",
    "  CC &Sliders",
    "  Contoller M&ap",
    "  ---",
    "  O&FF-LINE Editing",
    "  &Background (disabled)",
    "    &Default",
    "    &None",
    "    &Program Bmp",
    "    &Combo Bmp",
    "  ---",
    "  S&ysex Commands",
    "  ---",
    "  &Look",
    "    &Follow the Desktop",
    "    L&ight",
    "    &Dark",
    "&Snapshots",
    "  &Add Snapshot [F7]",
    "  &View Snapshots [F8]",
    "&Window",
    "  No tool windows open (disabled)",
    "&Help",
    "  &Help Contents [F1]",
    "  How &to...",
    "  &Keyboard Assignment",
    "  &About...",
    "          SYSE&X COMMANDS (hidden)",
};

TEST_F(Shell, MenuTreeAtStart) {
    MainWindow& main = startAndWait();
    const auto tree = menuTree(main);
    // Equality over the whole vector catches any change, including a longer or shorter tree; the
    // loop below only adds where the lists first part.
    EXPECT_EQ(tree, kStartMenus);
    // A readable difference when the lists disagree.
    for (std::size_t i = 0; i < std::min(tree.size(), kStartMenus.size()); ++i) {
        if (tree[i] != kStartMenus[i]) {
            ADD_FAILURE() << "first difference at " << i << ": '" << tree[i] << "' expected '"
                          << kStartMenus[i] << "'";
            break;
        }
    }
}

TEST_F(Shell, ToolbarKeysAndTooltips) {
    MainWindow& main = startAndWait();
    const std::pair<const char*, const char*> tools[] = {
        {"modeML", "Change to Combo Mode"},
        {"modePR", "Change to Program Mode"},
        {"openPL", "Load All Veltrix Data"},
        {"savePL", "Save All Veltrix Data"},
        {"getprgPL", "Receive Current Program"},
        {"dumpprgPL", "Send Current Program"},
        {"writeM", "Write Combo to Veltrix"},
        {"writeS", "Write Program To Veltrix"},
        {"globalPL", "Veltrix Main Settings"},
        {"midisetPL", "Editor's Midi Setup and Test"},
        {"joystick", "Continuous Controllers  & PC Joystick"},
        {"piano", "Virtual Mouse Piano"},
        {"panic", "Panic: all notes and controllers off (Esc in a play window)"},
    };
    // The tool actions must be found by the fixture's action lookup and also sit on this visible
    // bar; a tooltip alone would pass for an action that was never placed on it.
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // ASSERT_NE ends the test at the first missing action, so the keys after it go unchecked.
    for (const auto& [key, tip] : tools) {
        QAction* a = action(key);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toolTip(), tip) << key;
        EXPECT_TRUE(bar->actions().contains(a)) << key;
    }
    // These are looked up as QToolButton widgets, not actions; the two library buttons carry the
    // same tip.
    const std::pair<const char*, const char*> buttons[] = {
        {"libraryButton_0", "Sound Banks Library"},
        {"libraryButton_1", "Sound Banks Library"},
        {"snapshotButton", "Add current program to snap shots"},
        {"seqStart", "Seqencer Start (F9)"},
        {"seqStop", "Seqencer Stop (F11)"},
        {"seqContinue", "Seqencer Continue (F12)"},
        {"seqReset", "Seqencer Reset (F10)"},
    };
    for (const auto& [name, tip] : buttons) {
        auto* b = main.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->toolTip(), tip) << name;
        EXPECT_TRUE(b->isVisible()) << name;
    }
}

TEST_F(Shell, StatusBarFieldsAndPianoPanel) {
    MainWindow& main = startAndWait();
    // Only presence is checked: findChild returns nullptr when no QLabel has the name.
    for (const char* name : {"StatA", "StatB", "StatC", "modelPanel"}) {
        EXPECT_NE(main.findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
    }
    auto* panel = main.findChild<QWidget*>(QStringLiteral("pianoPanel"));
    ASSERT_NE(panel, nullptr);
    // The panel stays hidden until the V-Piano item shows it.
    EXPECT_FALSE(panel->isVisible()) << "hidden until V-Piano";
    // The slider's own tip is its first line; its gestures follow.
    EXPECT_EQ(main.velocitySlider()->toolTip().section(QLatin1Char('\n'), 0, 0), "Note Velocity");
    EXPECT_EQ(main.channelSlider()->toolTip().section(QLatin1Char('\n'), 0, 0), "Midi Channel");
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lblChannel"))->text(), "Ch. 1");

    // The menu item shows the panel and stores 1 in the settings; the toolbar's piano action then
    // hides it and stores 0, so both routes drive the same panel and setting.
    trigger("mnuVPiano");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(harness->settings().virtualPianoShown, 1);
    trigger("piano");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(harness->settings().virtualPianoShown, 0);
}

TEST_F(Shell, TransportButtonsSendRealTimeMessagesAndTheSequencerReset) {
    MainWindow& main = startAndWait();
    int sequencerResetShown = 0;
    // The hook stands in for showing the reset window, so the counter shows it was asked for
    // exactly once.
    main.hooks().showSequencerReset = [&] { ++sequencerResetShown; };
    // Start, stop and continue are expected as single bytes; reset must match
    // msg::sequencerReset() in full.
    const std::pair<const char*, Bytes> cases[] = {
        {"seqStart", {kMidiStart}},
        {"seqStop", {kMidiStop}},
        {"seqContinue", {kMidiContinue}},
        {"seqReset", msg::sequencerReset()},
    };
    for (const auto& [name, expected] : cases) {
        // Clearing before each click makes the size of one mean that click sent exactly one
        // message.
        received.clear();
        main.findChild<QToolButton*>(QString::fromLatin1(name))->click();
        ASSERT_EQ(received.size(), 1U) << name;
        EXPECT_EQ(received.front(), expected) << name;
    }
    EXPECT_EQ(sequencerResetShown, 1);
    // The simulated instrument also counted the reset, so the message reached it, not just the
    // hook.
    EXPECT_EQ(simulator->instrument().sequencerResets(), 1);
}

} // namespace
} // namespace veltrix::testing
