#pragma once

// "Program Genetics" (SndMut): 128 kids bred from a mother and a father of the Program banks
// by Mix, Morph, Mutate or Random, with parameter groups excluded so they come from the
// mother. Kids and parents are auditioned with a click; favourites are collected as top
// offspring, saved as a Programs file or dragged into the bank windows and phantom banks,
// which read them back through GeneticsView.

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "editors/random_source.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "instrument/views.h"
#include "tools/genetics.h"

class QCheckBox;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

namespace veltrix {

class ExclusionModel;
class OffspringListModel;
class ParentListModel;

class GeneticsWindow : public QWidget, public GeneticsView {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString& text)> showMessage; // the message window
        // The save dialog and the Programs file; the window is minimised meanwhile.
        std::function<void(const std::vector<ProgramRecord>& records,
                           const std::function<void(bool minimised)>& setMinimised)>
            saveTopOffspring;
    };

    // The random source outlives the window.
    GeneticsWindow(EditorContext& context, ProgramStore& store, RandomSource& random, Hooks hooks,
                   QWidget* parent = nullptr);
    ~GeneticsWindow() override;
    GeneticsWindow(const GeneticsWindow&) = delete;
    GeneticsWindow& operator=(const GeneticsWindow&) = delete;

    // GeneticsView
    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] bool autoWrite() const override;
    [[nodiscard]] std::optional<ProgramRecord> selectedKid() const override;
    [[nodiscard]] std::optional<ProgramRecord> dragRecord() const override;
    [[nodiscard]] std::vector<ProgramRecord> topOffspring() const override;

    // The parent lists: 0 mother, 1 father.
    void showParentBank(int parent, int bank);
    void selectParent(int parent, int slot);
    void breedKids(BreedRule rule);
    void selectKid(int kid);
    void selectTopOffspring(int position);
    void moveToTopOffspring();
    void clearTopOffspring();
    void saveTopOffspringAs();
    void assignSequencer(SequencerSource source);
    void renameAllKids(const QString& text);
    void setGroupExcluded(int group, bool excluded);
    void toggleExcluded(int index);
    void resetExclusions();
    [[nodiscard]] const Exclusions& exclusions() const { return m_excluded; }
    // Both lists show their bank's names as they are now.
    void refreshParentNames();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildParent(int parent);
    QWidget* buildExclusions();
    void buildMenus();
    [[nodiscard]] std::optional<int> selectedSlot(int parent) const;
    [[nodiscard]] const ProgramRecord* parentRecord(int parent) const;
    void audition(const ProgramRecord& record);
    void kidsChanged();
    void message(std::string_view text);
    void showProgress(int kid);

    EditorContext& m_ctx;
    ProgramStore& m_store;
    RandomSource& m_random;
    Hooks m_hooks;
    Exclusions m_excluded;
    std::vector<ProgramRecord> m_top;
    std::optional<ProgramRecord> m_dragRecord;

    QProgressBar* m_progress = nullptr;
    std::array<ParentListModel*, 2> m_parentModels{};
    std::array<QListView*, 2> m_parentLists{};
    OffspringListModel* m_kidModel = nullptr;
    QListView* m_kids = nullptr;
    OffspringListModel* m_topModel = nullptr;
    QListView* m_topList = nullptr;
    QCheckBox* m_autoAudition = nullptr;
    QCheckBox* m_autoWrite = nullptr;
    QLineEdit* m_rename = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_wizardMenu = nullptr;
    std::vector<QCheckBox*> m_groupBoxes;
    ExclusionModel* m_exclusionModel = nullptr;
    QTableView* m_exclusionGrid = nullptr;
};

} // namespace veltrix
