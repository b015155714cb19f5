/*
 * Builds the Edit menu. It offers undo and redo through the window hooks, copy, paste and
 * initialize for the current Program and Combo, and a Combo Part submenu that other code pops up
 * through showComboPartMenu. Program and Combo copies go into clipboards kept in InstrumentData,
 * while part copies stay in this object's m_partClipboard. update() recomputes captions and
 * enabled states each time either menu opens and after each copy. Pastes and initializations
 * overwrite the current bank slot, refresh that row in an open bank view, and then send the record
 * to the matching store. Part paste and initialization instead go value by value through the combo
 * store.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"

namespace veltrix {

namespace {

// Sent as the edit buffer's name when a Program is initialized, instead of the slot's own name.
constexpr const char* kInitialProgramName = "Initial Program";
// The trailing spaces are part of the name passed to sendCombo.
constexpr const char* kInitialComboName = "Initial Combo  ";

} // namespace

using menus::addItem;
using menus::latin1Name;
using menus::nameInCaption;
using menus::run;

EditMenu::EditMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&Edit"), "mnuEdit");
    // Captions and enabled states are recomputed on every opening, so they follow clipboard and
    // undo changes made anywhere.
    connect(m, &QMenu::aboutToShow, this, [this] { update(); });
    MainWindowHooks& hooks = m_ctx.hooks;
    // run receives the hook as it is; update() enables this item only when the hook is set.
    m_undo = addItem(this, m, "mnuUndo", [&hooks] { run(hooks.undo); });
    m_redo = addItem(this, m, "mnuRedo", [&hooks] { run(hooks.redo); });
    m->addSeparator();
    addItem(this, m, "mnuCopyProgram", [this] { copyProgram(); });
    m_pasteProgram = addItem(this, m, "mnuPasteProgram", [this] { pasteProgram(); });
    m_comboSeparator = m->addSeparator();
    m_copyCombo = addItem(this, m, "mnuCopyCombo", [this] { copyCombo(); });
    m_pasteCombo = addItem(this, m, "mnuPasteCombo", [this] { pasteCombo(); });
    m_comboPartMenu = menus::addSubmenu(m, QStringLiteral("Combo Pa&rt"), "mnuComboPart");
    // Hidden inside the Edit menu; it is reached only as a popup through showComboPartMenu.
    m_comboPartMenu->menuAction()->setVisible(false);
    connect(m_comboPartMenu, &QMenu::aboutToShow, this, [this] { update(); });
    addItem(this, m_comboPartMenu, "mnuCopyPart", [this] { copyPart(); });
    m_pastePart = addItem(this, m_comboPartMenu, "mnuPastePart", [this] { pastePart(); });
    m_initPart = addItem(this, m_comboPartMenu, "mnuInitPart", [this] { initializePart(); });
    // Once the menu is gone, the next opening starts from the Combo editor's own part again.
    connect(m_comboPartMenu, &QMenu::aboutToHide, this, [this] {
        // Deferred to a later pass of the event loop, so an item chosen in the submenu still sees
        // the source values and the bank flag the popup was opened with.
        QTimer::singleShot(0, this, [this] {
            m_partCopySource.clear();
            m_partMenuFromBank = false;
        });
    });
    m->addSeparator();
    addItem(this, m, "mnuInitProgram", [this] { initializeProgram(); });
    m_initCombo = addItem(this, m, "mnuInitCombo", [this] { initializeCombo(); });
    // Run once at build time so the items start with correct states before the menu is first
    // opened.
    update();
}

// Only the Combo items are hidden outside Combo mode; the Combo Part submenu's visibility is not
// touched here.
void EditMenu::arrangeForMode(bool combo) {
    m_comboSeparator->setVisible(combo);
    m_copyCombo->setVisible(combo);
    m_pasteCombo->setVisible(combo);
    m_initCombo->setVisible(combo);
}

void EditMenu::update() {
    const InstrumentData& data = m_ctx.data;
    const MainWindowHooks& hooks = m_ctx.hooks;
    const ProgramClipboard& clip = data.programClipboard;
    // Paste is offered only when the first entry holds exactly kProgramDataSize bytes, so a
    // clipboard of the wrong size leaves it disabled.
    const bool programFilled = clip.hasContent && !clip.entries.empty() &&
                               clip.entries.front().data.size() == kProgramDataSize;
    m_pasteProgram->setEnabled(programFilled);
    m_pasteProgram->setText(programFilled ? QStringLiteral("&Paste Program ") +
                                                nameInCaption(clip.entries.front().name)
                                          : QStringLiteral("&Paste Program"));
    const bool comboFilled =
        data.comboClipboardFull && data.comboClipboard.data.size() == kComboDataSize;
    m_pasteCombo->setEnabled(comboFilled);
    m_pasteCombo->setText(comboFilled ? QStringLiteral("P&aste Combo ") +
                                            nameInCaption(data.comboClipboard.name)
                                      : QStringLiteral("P&aste Combo"));
    // Paste needs a full part, exactly kComboSettingsPerPart values, and is never offered when the
    // popup came from a bank slot; Initialize is likewise off for bank slots.
    m_pastePart->setEnabled(!m_partMenuFromBank && m_partClipboard.size() == kComboSettingsPerPart);
    m_initPart->setEnabled(!m_partMenuFromBank);
    // undoCaption(false) gives the undo text and undoCaption(true) the redo text. Without that
    // hook both items keep the bare words and are therefore disabled.
    const QString undo =
        hooks.undoCaption ? displayText(hooks.undoCaption(false)) : QStringLiteral("Undo");
    const QString redo =
        hooks.undoCaption ? displayText(hooks.undoCaption(true)) : QStringLiteral("Redo");
    m_undo->setText(undo);
    m_redo->setText(redo);
    // The bare word: nothing to undo (or redo) in the window in front.
    m_undo->setEnabled(hooks.undo && undo != QStringLiteral("Undo"));
    m_redo->setEnabled(hooks.redo && redo != QStringLiteral("Redo"));
}

// A fromBank popup with partValues of the wrong size stands for an empty slot, which copyPart then
// ignores. popup() returns at once, so the values stay stored until the deferred clear after the
// menu hides.
void EditMenu::showComboPartMenu(const QPoint& at, const std::string& partValues, bool fromBank) {
    m_partCopySource = partValues;
    m_partMenuFromBank = fromBank;
    m_comboPartMenu->popup(at);
}

void EditMenu::copyProgram() {
    ProgramStore& store = m_ctx.app.stores().program;
    ProgramClipboard& clip = m_ctx.data.programClipboard;
    ProgramRecord record;
    record.data = store.editBufferData();
    record.name = store.currentName();
    // The copy is marked -1 here; pasteProgram sets its own copy to 0 before writing the slot.
    record.valid = -1;
    // The first entry is reused, so a clipboard already holding several entries keeps their
    // storage, while count limits it to one.
    if (clip.entries.empty()) {
        clip.entries.push_back(record);
    } else {
        clip.entries.front() = record;
    }
    // One Program now: entries a bank copy left behind must not be pasted after it.
    clip.count = 1;
    clip.hasContent = true;
    update();
    m_ctx.main.showFeedback(QStringLiteral("Program \"%1\" copied").arg(latin1Name(record.name)));
}

void EditMenu::pasteProgram() {
    InstrumentData& data = m_ctx.data;
    const ProgramClipboard& clip = data.programClipboard;
    // Nothing happens if the clipboard is flagged empty, has no entries, or its first entry
    // reports isEmpty().
    if (!clip.hasContent || clip.entries.empty() || clip.entries.front().isEmpty()) {
        return;
    }
    ProgramRecord record = clip.entries.front();
    record.valid = 0;
    const EditorState& st = data.state;
    // at() throws std::out_of_range if the current bank or slot is outside the stored banks.
    ProgramRecord& slot = data.programBanks.at(static_cast<std::size_t>(st.currentProgramBank))
                              .at(static_cast<std::size_t>(st.currentProgramSlot));
    slot.data = record.data;
    slot.name = record.name;
    if (ProgramBankView* bank = m_ctx.app.views().programBank; bank != nullptr) {
        bank->setRowName(st.currentProgramBank, st.currentProgramSlot, slot.name);
    }
    m_ctx.app.stores().program.sendProgramToEditBuffer(record.data, record.name, true);
}

void EditMenu::initializeProgram() {
    InstrumentData& data = m_ctx.data;
    const EditorState& st = data.state;
    ProgramRecord& slot = data.programBanks.at(static_cast<std::size_t>(st.currentProgramBank))
                              .at(static_cast<std::size_t>(st.currentProgramSlot));
    slot = initialProgram();
    if (ProgramBankView* bank = m_ctx.app.views().programBank; bank != nullptr) {
        bank->setRowName(st.currentProgramBank, st.currentProgramSlot, slot.name);
    }
    m_ctx.app.stores().program.sendProgramToEditBuffer(slot.data, kInitialProgramName, true);
}

void EditMenu::copyCombo() {
    InstrumentData& data = m_ctx.data;
    const std::string buffer = m_ctx.app.stores().combo.comboEditBufferData();
    data.comboClipboard.data = buffer;
    // The name is whatever the buffer holds from kComboNameOffset onward, run through padName;
    // substr throws if the buffer is shorter than that offset.
    data.comboClipboard.name = padName(buffer.substr(kComboNameOffset));
    data.comboClipboardFull = true;
    update();
    m_ctx.main.showFeedback(
        QStringLiteral("Combo \"%1\" copied").arg(latin1Name(data.comboClipboard.name)));
}

void EditMenu::pasteCombo() {
    InstrumentData& data = m_ctx.data;
    if (!data.comboClipboardFull || data.comboClipboard.isEmpty()) {
        return;
    }
    const ComboRecord record = data.comboClipboard;
    const EditorState& st = data.state;
    data.comboBanks.at(static_cast<std::size_t>(st.currentComboBank))
        .at(static_cast<std::size_t>(st.currentComboSlot)) = record;
    if (ComboBankView* bank = m_ctx.app.views().comboBank; bank != nullptr) {
        bank->setRowName(st.currentComboBank, st.currentComboSlot, record.name);
    }
    m_ctx.app.stores().combo.sendCombo(record.data, record.name);
}

void EditMenu::initializeCombo() {
    InstrumentData& data = m_ctx.data;
    const EditorState& st = data.state;
    ComboRecord& slot = data.comboBanks.at(static_cast<std::size_t>(st.currentComboBank))
                            .at(static_cast<std::size_t>(st.currentComboSlot));
    slot = initialCombo();
    if (ComboBankView* bank = m_ctx.app.views().comboBank; bank != nullptr) {
        bank->setRowName(st.currentComboBank, st.currentComboSlot, slot.name);
    }
    m_ctx.app.stores().combo.sendCombo(slot.data, kInitialComboName);
}

// There are three cases. A source of the right size is copied as it is, whether it came from a
// bank or from the editor. A bank source of any other size is an empty slot and copies nothing.
// With no source, the Combo editor's current part is copied.
void EditMenu::copyPart() {
    // An empty bank slot has no part to copy.
    if (m_partMenuFromBank && m_partCopySource.size() != kComboSettingsPerPart) {
        return;
    }
    if (m_partCopySource.size() == kComboSettingsPerPart) {
        m_partClipboard = m_partCopySource;
        update();
        m_ctx.main.showFeedback(QStringLiteral("Part copied"));
        return;
    }
    const InstrumentData& data = m_ctx.data;
    const auto& part = data.comboEditBuffer.at(static_cast<std::size_t>(data.state.currentPart));
    m_partClipboard.clear();
    for (const std::int16_t v : part) {
        // Each int16 is narrowed to char. Values 0..255 come back intact through pastePart's uint8
        // cast, while 300 would come back as 44.
        m_partClipboard.push_back(static_cast<char>(v));
    }
    update();
    // The part is shown one-based, so currentPart 0 reports "Part 1 copied".
    m_ctx.main.showFeedback(QStringLiteral("Part %1 copied").arg(data.state.currentPart + 1));
}

void EditMenu::pastePart() {
    if (m_partClipboard.size() != kComboSettingsPerPart) {
        return;
    }
    // The values go into the part selected now, which need not be the part they were copied from.
    const int part = m_ctx.data.state.currentPart;
    for (int i = 0; i < kComboSettingsPerPart; ++i) {
        m_ctx.app.stores().combo.applyComboValue(
            part, i, static_cast<std::uint8_t>(m_partClipboard[static_cast<std::size_t>(i)]));
    }
}

void EditMenu::initializePart() {
    // Takes the first kComboSettingsPerPart bytes of the initial combo's data and applies them to
    // the current part.
    const std::string initial = initialCombo().data;
    const int part = m_ctx.data.state.currentPart;
    for (int i = 0; i < kComboSettingsPerPart; ++i) {
        m_ctx.app.stores().combo.applyComboValue(
            part, i, static_cast<std::uint8_t>(initial[static_cast<std::size_t>(i)]));
    }
}

} // namespace veltrix
