// The application's trust features: the Transmit window's verification, the comparison with
// the instrument, the compare view of two Programs, and undo and redo of the user's edits.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "app/ui/undo_gesture_filter.h"
#include "app/verify_setting.h"
#include "editors/ui/program_compare_view.h"
#include "instrument/undo_redo.h"
#include "midi/ui/compare_with_instrument_window.h"

namespace veltrix {

void EditorApplication::wireTrust() {
    m_verifyFetch = std::make_unique<ScratchFetch>(m_context, m_scheduler, m_dispatcher);
    m_bulkTransmit.setVerifier(m_verifyFetch.get(), &m_receivePacing);
    m_bulkTransmit.setVerify(verifyAfterSendingFromLine(m_settings.lines[kVerifyAfterSendingLine]));

    m_gestureFilter = std::make_unique<UndoGestureFilter>(m_context.history);
    qApp->installEventFilter(m_gestureFilter.get());
    m_keys.setUndoHandler([this](bool redoKey) { return redoKey ? redo() : undo(); });

    MainWindowHooks& hooks = m_main->hooks();
    hooks.undo = [this] { undo(); };
    hooks.redo = [this] { redo(); };
    hooks.undoCaption = [this](bool redoCaptionWanted) {
        const HistoryId id = undoTarget();
        return redoCaptionWanted ? redoCaption(m_context, id) : undoCaption(m_context, id);
    };
    hooks.compareWithInstrument = [this] { openCompareWithInstrument(); };
}

void EditorApplication::putTrustIntoSettings() {
    // A file that never had the choice keeps its line empty, as held, while the box is off.
    std::string& line = m_settings.lines[kVerifyAfterSendingLine];
    if (m_bulkTransmit.verify() || !line.empty()) {
        line = verifyAfterSendingLine(m_bulkTransmit.verify());
    }
}

HistoryId EditorApplication::undoTarget() const {
    const QMdiSubWindow* sub = m_main != nullptr ? m_main->mdiArea()->activeSubWindow() : nullptr;
    const QString name =
        sub != nullptr && sub->widget() != nullptr ? sub->widget()->objectName() : QString();
    if (name == QStringLiteral("Combo")) {
        return currentHistory(m_context, HistoryObject::Combo);
    }
    if (name == QStringLiteral("Glb")) {
        return currentHistory(m_context, HistoryObject::MainSettings);
    }
    // The Program editor, the envelope editors, the sequencer and its functions, and every
    // window that is not an editor of its own: the Program being edited.
    return currentHistory(m_context, HistoryObject::Program);
}

bool EditorApplication::undo() {
    const bool done = undoEdit(m_stores, m_context, undoTarget());
    if (!done && m_main != nullptr) {
        m_main->showFeedback(QStringLiteral("Nothing to undo"));
    }
    return true;
}

bool EditorApplication::redo() {
    const bool done = redoEdit(m_stores, m_context, undoTarget());
    if (!done && m_main != nullptr) {
        m_main->showFeedback(QStringLiteral("Nothing to redo"));
    }
    return true;
}

void EditorApplication::openProgramCompare(const ProgramRecord& a, const QString& captionA,
                                           const ProgramRecord& b, const QString& captionB) {
    if (m_main == nullptr) {
        return;
    }
    if (m_programCompare == nullptr) {
        m_programCompare = new ProgramCompareWindow(m_catalogue);
    }
    m_programCompare->compare(a, captionA, b, captionB);
    m_main->showChild(m_programCompare);
}

ProgramCompareWindow* EditorApplication::programCompareWindow() const {
    return m_programCompare.data();
}

void EditorApplication::openCompareWithInstrument() {
    if (m_main == nullptr || m_compareInstrument != nullptr) {
        return;
    }
    auto* window = new CompareWithInstrumentWindow(m_context, m_stores, m_scheduler, m_dispatcher,
                                                   m_receivePacing, m_transmitPacing, m_main);
    m_compareInstrument = window;
    window->exec();
    delete window;
}

CompareWithInstrumentWindow* EditorApplication::compareWithInstrumentWindow() const {
    return m_compareInstrument.data();
}

} // namespace veltrix
