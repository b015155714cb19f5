#pragma once

// "Find Similar": every library entry and every Program bank slot ranked by how close it sounds
// to a chosen Program, with the percentage in common and the groups of the Program editor that
// keep it from being closer. The user weighs the groups with one slider each; the weights are
// kept between runs. A double-click (or Enter) loads a sound into the edit buffer and sends it
// to the instrument, as choosing a library entry does.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/library_files.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "library/similar_sounds.h"

class QLabel;
class QPushButton;
class QSlider;

namespace veltrix {

class ProgramTableModel;
class ProgramTableView;

inline constexpr int kSimilarSoundsShown = 250;

class SimilarSoundsWindow : public QWidget {
    Q_OBJECT
public:
    // What the window needs from the rest of the editor; an unset hook skips its step.
    struct Hooks {
        std::function<void(const GroupWeights&)> weightsChanged; // kept in the settings
        std::function<void(const QString&)> feedback;            // a note in the status bar
        std::function<void()> showHelp;
    };

    SimilarSoundsWindow(EditorContext& context, ProgramStore& programs, const CategoryNames& names,
                        GroupWeights weights, Hooks hooks, QWidget* parent = nullptr);
    ~SimilarSoundsWindow() override;

    // Gathers every library entry and bank slot as they are now and ranks them against the
    // chosen Program; `self` is where the chosen Program itself is, left out of the list.
    void findSimilarTo(const ProgramRecord& chosen, const QString& chosenFrom,
                       std::optional<SoundLocation> self);
    // Entries to leave out (hidden ones), from the next ranking on.
    void setExclusion(SimilarSounds::Exclusion excluded);

    [[nodiscard]] const GroupWeights& weights() const { return m_weights; }
    // The slider of a group; its move ranks again and is kept.
    void setWeight(int group, int weight);
    void resetWeights();

    // Loads the sound on a row of the list into the edit buffer and the instrument.
    void loadRow(int row);

    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The texts of a row as the list shows them: name, where, in common, differs most in.
    [[nodiscard]] QStringList rowTexts(int row) const;
    [[nodiscard]] SoundLocation rowLocation(int row) const;
    [[nodiscard]] ProgramTableView* list() const { return m_list; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QString name;
        QString where;
        int percent = 0;
        QString reasons;
        SoundLocation location;
        std::string data;
        std::string rawName;
    };

    void buildWeights(QWidget* box);
    void rank();
    [[nodiscard]] QString whereText(const SoundLocation& location) const;
    [[nodiscard]] std::string recordName(const SoundLocation& location) const;
    void showWeight(int group);

    EditorContext& m_ctx;
    ProgramStore& m_programs;
    const CategoryNames& m_names;
    GroupWeights m_weights;
    Hooks m_hooks;
    SimilarSounds m_similar;
    SimilarSounds::Exclusion m_excluded;

    ProgramRecord m_chosen;
    std::optional<SoundLocation> m_self;
    std::vector<Row> m_rows;

    QLabel* m_chosenLabel = nullptr;
    ProgramTableModel* m_model = nullptr;
    ProgramTableView* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_defaults = nullptr;
    std::vector<QSlider*> m_sliders;
    std::vector<QLabel*> m_weightTexts;
};

} // namespace veltrix
