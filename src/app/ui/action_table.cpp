/*
 * Holds the main window's actions as one constant table of rows and turns each row into what the
 * window and the manual show. Lookups scan the table by object name: find gives nullptr for an
 * unknown name, while row throws. The text helpers derive a row's shortcut, its caption without
 * access-key marks and its tool tip, and both apply overloads build on them to dress a QAction or
 * a button. keyboardPageKeys walks the same rows in table order to write the Markdown key table,
 * so the page and the menus read from one source.
 */
#include "app/ui/action_table.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

#include <array>
#include <stdexcept>
#include <string>

#include "app/ui/theme.h"

namespace veltrix::actions {

namespace {

// One-letter aliases for the Place values, so each row of the table stays on few lines.
constexpr Place M = Place::Menu;
constexpr Place T = Place::Toolbar;
constexpr Place B = Place::Button;
constexpr Place K = Place::Key;

// Items that the menus make while the editor runs (the recent files, the bank items of the
// submenus, the looks, the open windows) carry their captions where they are made.
constexpr std::array kRows = {
    // clang-format off
    ActionRow{"mnuLoadAll", M, "File", "&Load All Veltrix Data", "Ctrl+O",
              "Loads every bank and setting of the editor from an all-data file.", "", "", ""},
    ActionRow{"mnuSaveAll", M, "File", "&Save All Veltrix Data As", "Ctrl+S",
              "Saves every bank and setting of the editor to an all-data file.", "", "", ""},
    ActionRow{"mnuLibrarian", M, "File", "Program Librarian", "Ctrl+Y",
              "Shows the Program library, where Programs are kept by category.", "", "", ""},
    ActionRow{"mnuPhantomBanks", M, "File", "Program Phantom Banks", "Ctrl+M",
              "Shows the phantom banks, fifteen banks of Programs kept on the computer.", "", "",
              ""},
    ActionRow{"mnuPatchView", M, "File", "&Patch View", "Ctrl+P",
              "Shows every value of the Program being edited on one page.", "", "", ""},
    ActionRow{"mnuOsUpdate", M, "File", "&Veltrix OS Update", "",
              "Sends a new operating system to the instrument.", "", "", ""},
    ActionRow{"mnuExit", M, "File", "E&xit", "", "Closes the editor.", "", "", ""},

    ActionRow{"mnuUndo", M, "Edit", "Undo", "Ctrl+Z",
              "Undoes the last edit of the window in front.", "", "", ""},
    ActionRow{"mnuRedo", M, "Edit", "Redo", "Ctrl+Shift+Z",
              "Makes again the edit last undone in the window in front.", "", "", ""},
    ActionRow{"mnuCopyProgram", M, "Edit", "&Copy Program", "Ctrl+C",
              "Copies the Program being edited to the Program clipboard.", "", "", ""},
    ActionRow{"mnuPasteProgram", M, "Edit", "&Paste Program", "Ctrl+V",
              "Puts the copied Program into the current bank slot and sends it to the "
              "instrument.", "", "", ""},
    ActionRow{"mnuCopyCombo", M, "Edit", "C&opy Combo", "Ctrl+F",
              "Copies the Combo being edited to the Combo clipboard (Combo mode only).", "", "",
              ""},
    ActionRow{"mnuPasteCombo", M, "Edit", "P&aste Combo", "Ctrl+G",
              "Puts the copied Combo into the current Combo slot and sends it to the instrument "
              "(Combo mode only).", "", "", ""},
    ActionRow{"mnuCopyPart", M, "Combo Part", "&Copy Part", "",
              "Copies the 16 values of the current Combo part.", "", "", ""},
    ActionRow{"mnuPastePart", M, "Combo Part", "&Paste Part", "",
              "Gives the current Combo part the values of the copied part.", "", "", ""},
    ActionRow{"mnuInitPart", M, "Combo Part", "&Initialize Part", "",
              "Gives the current Combo part the values of the initial Combo.", "", "", ""},
    ActionRow{"mnuInitProgram", M, "Edit", "Initialize Program", "Ctrl+I",
              "Makes the current bank slot the initial Program and sends it to the instrument.",
              "", "", ""},
    ActionRow{"mnuInitCombo", M, "Edit", "Initialize Combo", "Ctrl+U",
              "Makes the current Combo slot the initial Combo and sends it to the instrument "
              "(Combo mode only).", "", "", ""},

    ActionRow{"mnuReceiveAll", M, "Midi", "&Receive All Data", "Ctrl+R",
              "Receives all the instrument's banks and settings into the editor.", "", "", ""},
    ActionRow{"mnuTransmitAll", M, "Midi", "&Transmit All Data", "Ctrl+T",
              "Sends the Program banks, the user Wave Shapes and, to a Poly-Veltrix, the Combo "
              "banks to the instrument.", "", "", ""},
    ActionRow{"mnuCompareVeltrix", M, "Midi", "&Compare With Veltrix…", "",
              "Compares the editor's banks with the instrument's memory.", "", "", ""},
    ActionRow{"mnuMainSettings", M, "Midi", "&Main Settings", "F5",
              "Shows the instrument's Main Settings.", "", "", ""},
    ActionRow{"mnuMidiSetup", M, "Midi", "&Midi Setup", "F2",
              "Shows the MIDI setup, where the ports to the instrument are chosen and tested.",
              "", "", "in the main window itself; elsewhere F2 is the joystick"},
    ActionRow{"mnuPanic", M, "Midi", "&Panic (All Notes Off)", "",
              "Ends every sounding note and resets the controllers on all channels.", "", "",
              ""},

    ActionRow{"mnuLoadSingleCombo", M, "Combo", "L&oad Single Combo", "",
              "Loads a single-Combo file into the current Combo slot.", "", "", ""},
    ActionRow{"mnuSaveSingleCombo", M, "Combo", "Sa&ve Single  Combo", "",
              "Saves the current Combo to a single-Combo file.", "", "", ""},

    ActionRow{"mnuSequencer", M, "Program", "Sequencer", "F6", "Shows the sequencer.", "", "",
              ""},
    ActionRow{"mnuLoadSingleProgram", M, "Program", "L&oad Single Program", "",
              "Loads a single-Program file into the Program being edited.", "", "", ""},
    ActionRow{"mnuSaveSingleProgram", M, "Program", "Sa&ve Single Program", "",
              "Saves the Program being edited to a single-Program file.", "", "", ""},

    ActionRow{"mnuWaveEditor", M, "WaveShape", "&OSC Wave Shapes", "",
              "Shows the Wave Shape editor, where the user oscillator waves are drawn.", "", "",
              ""},
    ActionRow{"mnuReceiveWaves", M, "WaveShape", "&Receive WaveShape Bank", "",
              "Receives the 32 user Wave Shapes from the instrument.", "", "", ""},
    ActionRow{"mnuTransmitWaves", M, "WaveShape", "&Transmit WaveShape Bank", "",
              "Sends the 32 user Wave Shapes to the instrument.", "", "", ""},

    ActionRow{"mnuModelVeltrix", M, "Options", "&Veltrix", "",
              "Edits a mono Veltrix: Program mode only.", "", "", ""},
    ActionRow{"mnuModelPoly", M, "Options", "&Poly", "",
              "Edits a Poly-Veltrix, with its Combos and Main Settings.", "", "", ""},
    ActionRow{"mnuGenetics", M, "Options", "Program G&enetics", "",
              "Shows Program genetics, which breeds new Programs from parents and mutates them.",
              "", "", ""},
    ActionRow{"mnuMorpher", M, "Options", "M&orpher", "",
              "Shows the Morpher, which blends one Program into another.", "", "", ""},
    ActionRow{"mnuVPiano", M, "Options", "&V-Piano", "F4",
              "Shows or hides the virtual piano under the windows.", "", "", ""},
    ActionRow{"mnuJoystick", M, "Options", "&CC Joystick", "Ctrl+J",
              "Shows the joystick pad, which sends MIDI controllers.", "", "", ""},
    ActionRow{"mnuCcSliders", M, "Options", "CC &Sliders", "",
              "Shows the controller sliders, which send MIDI controllers.", "", "", ""},
    ActionRow{"mnuControllerMap", M, "Options", "Contoller M&ap", "",
              "Shows the controller setup, which turns controllers into parameter changes.", "",
              "", ""},
    ActionRow{"mnuOffline", M, "Options", "O&FF-LINE Editing", "",
              "Turns OFF-LINE editing on or off; while it is on, nothing is sent to the "
              "instrument.", "", "", ""},
    ActionRow{"mnuSysexCommands", M, "Options", "S&ysex Commands", "",
              "Turns the logging of SysEx commands on or off.", "", "", ""},

    ActionRow{"mnuAddSnapshot", M, "Snapshots", "&Add Snapshot", "F7",
              "Adds the Program being edited to the snapshots.", "", "", ""},
    ActionRow{"mnuViewSnapshots", M, "Snapshots", "&View Snapshots", "F8",
              "Shows the snapshots.", "", "", ""},

    ActionRow{"mnuHelpContents", M, "Help", "&Help Contents", "F1",
              "Shows the contents of the manual.", "", "",
              "in any window: the help page of that window"},
    ActionRow{"mnuHowTo", M, "Help", "How &to...", "",
              "Shows where to find help and how to reach support.", "", "", ""},
    ActionRow{"mnuKeyboardAssignment", M, "Help", "&Keyboard Assignment", "",
              "Shows every key and mouse gesture of the editor.", "", "", ""},
    ActionRow{"mnuAbout", M, "Help", "&About...", "",
              "Shows the editor's version and where it keeps your files.", "", "", ""},
    ActionRow{"mnuSysexMonitor", M, "", "          SYSE&X COMMANDS", "",
              "Shows the SysEx monitor with the SysEx commands sent and received.", "", "", ""},

    ActionRow{"focusToolbar", K, "", "Go to the Toolbar", "Ctrl+F10",
              "Moves the keyboard focus to the toolbar, whose buttons Tab then walks through; "
              "Tab does not leave a window of the work area.", "", "", ""},

    ActionRow{"modeML", T, "", "Change to Combo Mode", "",
              "Switches the editor and the instrument to Combo mode.", "combo-mode", "", ""},
    ActionRow{"modePR", T, "", "Change to Program Mode", "",
              "Switches the editor and the instrument to Program mode.", "program-mode", "", ""},
    ActionRow{"openPL", T, "", "Load All Veltrix Data", "",
              "Loads every bank and setting of the editor from an all-data file.", "load-all",
              "", ""},
    ActionRow{"savePL", T, "", "Save All Veltrix Data", "",
              "Saves every bank and setting of the editor to an all-data file.", "save-all", "",
              ""},
    ActionRow{"getprgPL", T, "", "Receive Current Program", "",
              "Fetches the Program in the instrument's edit buffer into the editor.",
              "receive-program", "", ""},
    ActionRow{"dumpprgPL", T, "", "Send Current Program", "",
              "Sends the Program being edited to the instrument's edit buffer.", "send-program",
              "", ""},
    ActionRow{"writeM", T, "", "Write Combo to Veltrix", "",
              "Writes the Combo being edited into a slot of the instrument's memory.",
              "write-combo", "", ""},
    ActionRow{"writeS", T, "", "Write Program To Veltrix", "",
              "Writes the Program being edited into a slot of the instrument's memory.",
              "write-program", "", ""},
    ActionRow{"globalPL", T, "", "Veltrix Main Settings", "",
              "Shows the instrument's Main Settings.", "main-settings", "", ""},
    ActionRow{"midisetPL", T, "", "Editor's Midi Setup and Test", "",
              "Shows the MIDI setup, where the ports to the instrument are chosen and tested.",
              "midi-setup", "", ""},
    ActionRow{"joystick", T, "", "CC Joystick", "",
              "Shows the joystick pad, which sends MIDI controllers.", "joystick",
              "Continuous Controllers  & PC Joystick", ""},
    ActionRow{"piano", T, "", "Virtual Mouse Piano", "",
              "Shows or hides the virtual piano under the windows.", "piano", "", ""},
    ActionRow{"panic", T, "", "Panic", "",
              "Ends every sounding note and resets the controllers on all channels.", "panic",
              "Panic: all notes and controllers off (Esc in a play window)", ""},

    ActionRow{"libraryButton_0", B, "", "Program Librarian", "",
              "Shows the Program library, where Programs are kept by category.", "library",
              "Sound Banks Library", ""},
    ActionRow{"libraryButton_1", B, "", "Program Phantom Banks", "",
              "Shows the phantom banks, fifteen banks of Programs kept on the computer.",
              "phantom-banks", "Sound Banks Library", ""},
    ActionRow{"snapshotButton", B, "", "Add Snapshot", "",
              "Adds the Program being edited to the snapshots.", "snapshot",
              "Add current program to snap shots", ""},
    ActionRow{"lblSequencer", B, "", "Sequencer", "", "Shows the sequencer.", "sequencer", "",
              ""},
    ActionRow{"seqStart", B, "", "Sequencer Start", "",
              "Sends MIDI Start: the instrument's sequencer plays from the beginning.",
              "seq-start", "Seqencer Start (F9)", ""},
    ActionRow{"seqStop", B, "", "Sequencer Stop", "",
              "Sends MIDI Stop: the instrument's sequencer stops.", "seq-stop",
              "Seqencer Stop (F11)", ""},
    ActionRow{"seqContinue", B, "", "Sequencer Continue", "",
              "Sends MIDI Continue: the instrument's sequencer plays on from where it stopped.",
              "seq-continue", "Seqencer Continue (F12)", ""},
    ActionRow{"seqReset", B, "", "Sequencer Reset", "",
              "Sets the instrument's sequencer back to its first step.", "seq-reset",
              "Seqencer Reset (F10)", ""},
    // clang-format on
};

// A plain text cell of a Markdown table.
QString cell(QString text) {
    // Escapes every '|' as '\|' so text holding a pipe stays in one Markdown cell instead of
    // splitting the row; other characters pass through as they are.
    return text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
}

} // namespace

// The span views the static table itself, so the rows it gives live for the whole program and keep
// the table's order.
std::span<const ActionRow> mainWindowActions() {
    return kRows;
}

const ActionRow* find(std::string_view code) {
    // A linear scan over every row; the comparison builds a string_view from the row's C string,
    // so it compares the text and not the pointer.
    for (const ActionRow& r : kRows) {
        if (code == r.code) {
            // The first row with that name wins; the pointer is into the static table and stays
            // valid for the whole program.
            return &r;
        }
    }
    return nullptr;
}

const ActionRow& row(std::string_view code) {
    const ActionRow* r = find(code);
    if (r == nullptr) {
        // A caller asking for a name the table lacks is a programming mistake, so this throws
        // instead of giving a default row; the message carries the name that was asked for.
        throw std::logic_error("no action row for " + std::string(code));
    }
    return *r;
}

QKeySequence shortcutOf(const ActionRow& row) {
    // Keys are stored in portable text, so they read the same on every platform; an empty keys
    // field yields an empty sequence, which apply then leaves off the action.
    return QKeySequence::fromString(QString::fromLatin1(row.keys), QKeySequence::PortableText);
}

QString spokenCaption(const ActionRow& row) {
    // "&&" is a real ampersand; a single "&" only marks the access key.
    QString text = QString::fromUtf8(row.caption).trimmed();
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // On an '&' the loop skips it and copies the character after it instead, so "E&xit" gives
        // "Exit" and "&&" gives one '&'; an '&' that ends the text has nothing after it and is
        // kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

QString toolTipOf(const ActionRow& row) {
    // A row's own tool tip wins when it is non-empty; otherwise the spoken caption is used, so
    // "modeML" shows "Change to Combo Mode" while "joystick" shows its longer text.
    return *row.tooltip != '\0' ? QString::fromUtf8(row.tooltip) : spokenCaption(row);
}

void apply(QAction* action, const ActionRow& row) {
    // The object name is the row's code, which is what find and row look up and what other code
    // searches for, as the phantom banks item is found by "mnuPhantomBanks".
    action->setObjectName(QString::fromLatin1(row.code));
    // The caption keeps its '&' here, so the menu shows the access key.
    action->setText(QString::fromUtf8(row.caption));
    const QKeySequence keys = shortcutOf(row);
    // Set only when the row has keys, so a row without them leaves the action's shortcut as it
    // was.
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
    }
    const QString description = QString::fromUtf8(row.description);
    // Menu items get no tool tip from the table; toolbar and other rows get the row's tool tip or
    // their spoken caption.
    if (row.place != Place::Menu) {
        action->setToolTip(toolTipOf(row));
    }
    // The description goes to both the status tip and the What's This text, so the status line and
    // the context help give the same sentence.
    action->setStatusTip(description);
    action->setWhatsThis(description);
    // Rows with an empty icon field get no icon; every menu and key row in the table has one.
    if (*row.icon != '\0') {
        action->setIcon(theme::icon(QString::fromLatin1(row.icon)));
    }
}

void apply(QAbstractButton* button, const ActionRow& row) {
    button->setObjectName(QString::fromLatin1(row.code));
    // Unlike the action overload, a button also gets an accessible name and description: the
    // caption without its access-key mark and the row's sentence.
    button->setAccessibleName(spokenCaption(row));
    button->setAccessibleDescription(QString::fromUtf8(row.description));
    // Every button gets a tool tip, whatever the row's place.
    button->setToolTip(toolTipOf(row));
    button->setStatusTip(QString::fromUtf8(row.description));
    button->setWhatsThis(QString::fromUtf8(row.description));
    if (*row.icon != '\0') {
        button->setIcon(theme::icon(QString::fromLatin1(row.icon)));
    }
    // Buttons beside the toolbar are reached with Tab like every other control.
    button->setFocusPolicy(Qt::TabFocus);
}

QString keyboardPageKeys() {
    // Starts with the header row and the separator row that the Markdown table needs; each kept
    // row adds one line after them.
    QString out =
        QStringLiteral("| Keys | Menu | Item | What it does |\n| --- | --- | --- | --- |\n");
    for (const ActionRow& r : kRows) {
        // Only menu and key rows that have keys are listed; toolbar and button rows, and menu
        // items without a shortcut such as Exit, are skipped.
        if ((r.place != Place::Menu && r.place != Place::Key) || *r.keys == '\0') {
            continue;
        }
        QString item = spokenCaption(r);
        // The note says where the key means something else; for the MIDI setup row the item reads
        // "Midi Setup (in the main window itself; elsewhere F2 is the joystick)".
        if (*r.keysNote != '\0') {
            item += QStringLiteral(" (%1)").arg(QString::fromUtf8(r.keysNote));
        }
        // Key rows have no menu title, so their column says "(no menu)"; the table's single key
        // row, Go to the Toolbar, lists Ctrl+F10 this way.
        const QString menu =
            r.place == Place::Key ? QStringLiteral("(no menu)") : QString::fromUtf8(r.menu);
        // The keys are written back in portable text, and every other column goes through cell()
        // to escape pipes; the Undo row, for one, becomes "| Ctrl+Z | Edit | Undo | Undoes the
        // last edit of the window in front. |".
        out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                   .arg(shortcutOf(r).toString(QKeySequence::PortableText), cell(menu), cell(item),
                        cell(QString::fromUtf8(r.description)));
    }
    return out;
}

} // namespace veltrix::actions
