#pragma once

// The sequencer window (SeqF): the 64 steps of the current Program as four rows of sliders (or
// of bars in Graphic mode), per-row reset, shift, rotate, mute and functions, per-column solo,
// the sequencer parameters, a list of sequence templates and the sequencer's transport. Every
// step edit goes to the Program store for the current part, which stores, refreshes and sends
// it; the store calls back through SequencerView.

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "editors/sequencer_functions.h"
#include "editors/sequencer_rows.h"
#include "files/template_files.h"
#include "instrument/views.h"

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;
class QTableView;
class QToolButton;

namespace veltrix {

struct EditorContext;
class ProgramStore;
class PickMenuHolder;
class ValueField;
class LampButton;
class SequenceBars;
class SequencerStepCaption;
class SequenceTemplateModel;

class SequencerWindow : public QWidget, public SequencerView, public StepSliders {
    Q_OBJECT
public:
    // What the window reaches outside itself; an unset hook does nothing.
    struct Hooks {
        std::function<void()> start;  // MIDI Start
        std::function<void()> stop;   // MIDI Stop
        std::function<void()> resume; // MIDI Continue
        std::function<void()> reset;  // the sequencer-reset message and the clock count
        std::function<void(int row)> openFunctions;
        std::function<bool(std::vector<SequenceTemplate>&)> loadTemplates;
        std::function<bool(const std::vector<SequenceTemplate>&)> saveTemplates;
        std::function<void()> showHelp;
    };

    enum class DisplayMode { Sliders, Graphic };

    // Registers itself as the sequencer view of the stores.
    SequencerWindow(EditorContext& context, ProgramStore& store, PickMenuHolder& menus, Hooks hooks,
                    QWidget* parent = nullptr);
    ~SequencerWindow() override;

    // Fills every control from the current part's edit buffer without sending anything. Steps
    // whose stored value solo or mute decide keep the slider the user set.
    void Update_Form();
    // Clears every solo and mute flag and their pictures; the store is not touched.
    void ResetSeqSolo();
    // The caption, with the part in Combo mode.
    void activate();
    // The reset picture goes back to its released look once the reset message has gone.
    void showResetReleased();
    void setDisplayMode(DisplayMode mode);
    [[nodiscard]] DisplayMode displayMode() const { return m_mode; }

    [[nodiscard]] const SoloMute& soloMute() const { return m_soloMute; }
    [[nodiscard]] const std::vector<SequenceTemplate>& templates() const;
    [[nodiscard]] int selectedStep() const { return m_selected; }

    // Room for every control without scrolling.
    [[nodiscard]] QSize sizeHint() const override;

    // SequencerView. Always open to the store's refreshes once created, shown or not.
    [[nodiscard]] bool isOpen() const override;
    void showStepText(int step, const std::string& text) override;
    void setStepSlider(int step, int value) override;
    void showParameterText(int parameter, const std::string& text) override;
    void setParameterSlider(int parameter, int value) override;
    void placeSongPointer(int step) override;
    void setSongPointerVisible(bool visible) override;

    // StepSliders: what the sequencer functions work on.
    [[nodiscard]] int stepValue(int step) const override;
    void setStepValue(int step, int value) override;
    void showRange(int row, int from, int to) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Parameter {
        ValueField* field = nullptr;
        QSlider* slider = nullptr;
    };
    struct Row {
        std::array<QSlider*, kStepsPerSequence> sliders{};
        std::array<SequencerStepCaption*, kStepsPerSequence> captions{};
        std::array<QWidget*, kStepsPerSequence> cells{};
        SequenceBars* bars = nullptr;
        LampButton* mute = nullptr;
        QSlider* shift = nullptr;
        QSlider* rotate = nullptr;
    };

    void build();
    QWidget* buildTransport();
    QWidget* buildSteps();
    QWidget* buildRowControls(int row);
    QWidget* buildStepCell(int step);
    QWidget* buildParameters();
    QWidget* buildTemplates();
    void buildMenus();
    Parameter& addParameter(int parameter, bool withSlider);

    [[nodiscard]] int storedValue(int cell) const;
    [[nodiscard]] int part() const;
    [[nodiscard]] QSlider* stepSlider(int step) const;
    [[nodiscard]] SequencerStepCaption* caption(int step) const;
    [[nodiscard]] RowValues rowValues(int row) const;
    [[nodiscard]] StepValues sliderValues() const;
    void setRow(int row, const RowValues& values);
    void setStepQuietly(int step, int value);
    void setParameterQuietly(int parameter, int value);
    void showStep(int step, int value);

    void onStepChanged(int step, int value);
    void onCaptionPressed(int step, Qt::MouseButton button);
    void onListPosition(int position);
    void selectStep(int step);
    void resetRow(int row);
    void onGesture(int row, bool shift, int position);
    void toggleSolo(int column);
    void toggleMute(int row);
    void resetSoloMute();
    void storeSteps(const StepValues& values, const std::vector<int>& steps);
    void loadBank(int bank);
    void addTemplate();
    void applyTemplate(int row);
    void saveTemplates();
    void loadTemplates();
    void transportReset();
    void placeOverlays();

    EditorContext& m_ctx;
    ProgramStore& m_store;
    PickMenuHolder& m_menus;
    Hooks m_hooks;

    std::array<Row, kSequenceCount> m_rows{};
    std::map<int, Parameter> m_parameters;
    std::array<LampButton*, kStepsPerSequence> m_solo{};
    std::array<RowGesture, kSequenceCount> m_shiftGestures{
        RowGesture(RowGesture::Kind::Shift), RowGesture(RowGesture::Kind::Shift),
        RowGesture(RowGesture::Kind::Shift), RowGesture(RowGesture::Kind::Shift)};
    std::array<RowGesture, kSequenceCount> m_rotateGestures{
        RowGesture(RowGesture::Kind::Rotate), RowGesture(RowGesture::Kind::Rotate),
        RowGesture(RowGesture::Kind::Rotate), RowGesture(RowGesture::Kind::Rotate)};
    SoloMute m_soloMute;

    QWidget* m_page = nullptr;
    QWidget* m_menuBar = nullptr;
    QWidget* m_stepGrid = nullptr;
    QWidget* m_pointer = nullptr;
    int m_pointerColumn = 0;
    QListWidget* m_hiddenList = nullptr;
    QToolButton* m_resetButton = nullptr;
    SequenceTemplateModel* m_templates = nullptr;
    QTableView* m_templateGrid = nullptr;
    std::array<QPushButton*, kProgramBankCount> m_bankButtons{};
    QAction* m_slidersMode = nullptr;
    QAction* m_graphicMode = nullptr;

    DisplayMode m_mode = DisplayMode::Sliders;
    int m_selected = -1;
    int m_listStep = -1; // the step the hidden list steps
};

} // namespace veltrix
