// "Find Similar" in the application: the window, what it is asked about from the library, the
// Program bank window and the Program editor, and its weights in the settings.

#include "app/similar_sounds_setting.h"
#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "library/program_library.h"
#include "library/ui/program_library_window.h"
#include "library/ui/similar_sounds_window.h"

namespace veltrix {

void EditorApplication::findSimilar(std::optional<SoundLocation> where) {
    if (m_main == nullptr) {
        return;
    }
    ProgramRecord chosen;
    QString from;
    std::optional<SoundLocation> self = where;
    if (!where) {
        // The Program being edited. The slot it came from is the same sound as long as the
        // edits leave it so; then that slot is "itself" and not shown as a 100 % match.
        chosen.data = m_stores.program.editBufferData();
        chosen.name = m_stores.program.currentName();
        from = QStringLiteral("the Program editor");
        const int bank = m_data.state.currentProgramBank;
        const int slot = m_data.state.currentProgramSlot;
        if (bank >= 0 && bank < kProgramBankCount && slot >= 0 && slot < kSlotsPerBank &&
            m_data.programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]
                    .data == chosen.data) {
            self = SoundLocation{SoundSource::Bank, bank * kSlotsPerBank + slot};
        }
    } else if (where->source == SoundSource::Library) {
        if (where->index < 0 || where->index >= m_data.libraryCount) {
            return;
        }
        chosen = m_data.library[static_cast<std::size_t>(where->index)];
        from = QStringLiteral("library entry %1").arg(where->index + 1);
    } else {
        const int bank = where->index / kSlotsPerBank;
        const int slot = where->index % kSlotsPerBank;
        if (bank < 0 || bank >= kProgramBankCount) {
            return;
        }
        chosen =
            m_data.programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
        from = QStringLiteral("bank slot ") + QString::fromStdString(slotLabel(bank, slot));
    }
    if (chosen.isEmpty()) {
        message("That slot holds no Program to compare with.");
        return;
    }

    if (m_similarSounds == nullptr) {
        SimilarSoundsWindow::Hooks h;
        h.weightsChanged = [this](const GroupWeights& weights) {
            m_settings.lines[kSimilarWeightsLine] = groupWeightsLine(weights);
        };
        h.feedback = [this](const QString& text) {
            if (m_main != nullptr) {
                m_main->showFeedback(text);
            }
        };
        h.showHelp = [this] { showHelpPage(QStringLiteral("similar-sounds")); };
        m_similarSounds = new SimilarSoundsWindow(
            m_context, m_stores.program, m_settings.categoryNames,
            groupWeightsFromLine(m_settings.lines[kSimilarWeightsLine]), std::move(h));
    }
    // Hidden library entries stay out unless the library shows them; without a hidden entry
    // the check is skipped, so a large library is ranked at full speed.
    if (m_library != nullptr && m_library->marks().anyHidden()) {
        const QPointer<ProgramLibraryWindow> library = m_library;
        m_similarSounds->setExclusion([library](const SoundLocation& where) {
            return where.source == SoundSource::Library && library != nullptr &&
                   library->hiddenAway(where.index);
        });
    } else {
        m_similarSounds->setExclusion({});
    }
    m_main->showChild(m_similarSounds);
    m_similarSounds->findSimilarTo(chosen, from, self);
}

SimilarSoundsWindow* EditorApplication::similarSoundsWindow() const {
    return m_similarSounds.data();
}

} // namespace veltrix
