#pragma once

// The Program editor (SndM): all 128 Program parameters of the current part's edit buffer,
// grouped as on the instrument, and the 64 sequencer steps as bars. Every edit goes to the
// Program store, which stores it, refreshes the windows and sends it; the store calls back
// through ProgramEditorView.

#include <QWidget>
#include <array>
#include <functional>

#include "editors/keyboard_player_callbacks.h"
#include "instrument/instrument_data.h"
#include "instrument/views.h"

class QLabel;
class QPushButton;
class QLineEdit;
class QListWidget;
class QSlider;
class QGroupBox;
class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace veltrix {

struct EditorContext;
class ProgramStore;
class PickMenuHolder;
class KeyboardPreview;
class ValueField;
class OnOffPicture;
class WavePicture;
class EnvelopeThumbnail;
class StepArea;
struct LayoutGroup;
struct LayoutField;

class ProgramEditorWindow : public QWidget, public ProgramEditorView {
    Q_OBJECT
public:
    // What the window opens; each may be left empty until that window exists.
    struct Openers {
        std::function<void(int oscillator)> waveEditor;   // oscillator 3 or 4
        std::function<void()> sequencer;                  // open, refresh, restore from minimised
        std::function<void(int envelope)> envelopeEditor; // 1 filter, 2 VCA, 3 envelope 3
    };

    // Registers itself as the Program editor view of the stores and shows the current part.
    // The value and destination pickers of menus apply what the user chooses.
    ProgramEditorWindow(EditorContext& context, ProgramStore& store, KeyboardPlayerCallbacks keys,
                        PickMenuHolder& menus, QWidget* parent = nullptr);
    ~ProgramEditorWindow() override;

    void setOpeners(Openers openers) { m_openers = std::move(openers); }
    // A slider's context menu offers "Learn Controller": the next controller that arrives is
    // to move that parameter. The tip names the controllers that move it now.
    std::function<void(int parameter)> learnController;
    std::function<QString(int parameter)> controllerTip;
    // "Find Similar" for the Program being edited: the header's button and Ctrl+Shift+F. The
    // button stays disabled until this is set.
    void setFindSimilar(std::function<void()> find);

    // ProgramEditorView
    void refreshParameter(int parameter, int value, bool displayOnly) override;
    void refreshStep(int step, int value) override;
    void showSlotAndName(const std::string& slotText, const std::string& name) override;
    void showName(const std::string& name) override;
    [[nodiscard]] std::string currentName() const override;
    void redrawEnvelopeThumbnail(int envelope) override;

    void placeSongPointer(int step) override;
    void setSongPointerVisible(bool visible) override;
    // After the instrument model changed: the LFO amount sliders take the catalogue's maxima.
    void updateModelRanges();
    // Fills every control from the current part's edit buffer without sending anything.
    void refreshFromStore();

    [[nodiscard]] int selectedParameter() const { return m_selected; }
    [[nodiscard]] bool isActive() const { return m_active; }
    // The layout: how many columns the groups stand in, and the scale of fonts and sizes.
    [[nodiscard]] int columnCount() const { return m_columnCount; }
    [[nodiscard]] double scale() const { return m_scale; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Controls {
        QLabel* label = nullptr;
        ValueField* field = nullptr;
        QSlider* slider = nullptr;
        OnOffPicture* onOff = nullptr;
        WavePicture* wave = nullptr;
    };

    // One group of the page: its panel, its grid and the picture or mark in its title band.
    struct Panel {
        const LayoutGroup* group = nullptr;
        QGroupBox* box = nullptr;
        QGridLayout* grid = nullptr;
        QWidget* titleMark = nullptr;
        std::vector<int> sliderParameters; // their value fields share the column's width
    };

    void buildWindow();
    void buildHeader();
    Panel buildGroup(const LayoutGroup& group);
    int addRows(Panel& panel, int row, int column, const std::vector<LayoutField>& fields);
    void buildControls(int parameter, const std::string& caption);
    void watchHover(QWidget* control, int parameter);
    // Names every control for a screen reader (group, column and row caption) and puts the Tab
    // order in the page's reading order, group by group.
    void nameControls();
    void orderTabs();
    // What a left press on a value field does to the hidden list, without moving the focus.
    void fillValueList(int parameter);

    // Layout: the groups in reading order are split into columns (the sequencer spans the
    // last two at the bottom); the arrangement and scale that fill the window best are chosen
    // whenever its size changes.
    void relayout();
    void arrange(int columns);
    void applyScale(double scale);
    void alignColumns();
    void placeTitleMarks();
    void settleLayouts();
    [[nodiscard]] QSize neededAtScaleOne(int columns);
    [[nodiscard]] std::vector<std::vector<int>> partition(int columns) const;
    void setHotGroup(int group);

    [[nodiscard]] int currentValue(int parameter) const;
    void apply(int parameter, int value);
    void moveSliderQuietly(int parameter, int value);

    void onSliderChanged(int parameter, int value);
    void onFieldPressed(int parameter, Qt::MouseButton button);
    void onFieldClicked(int parameter);
    void onFieldDoubleClicked(int parameter);
    void onListPosition(int row);
    void onTyped(const QString& text);
    void onNameEdited(const QString& text);

    void select(int parameter);
    void openValueEntry(int parameter);
    void closeValueEntry();
    void openNameBox();
    void closeNameBox();
    void setActive(bool active);

    EditorContext& m_ctx;
    ProgramStore& m_store;
    PickMenuHolder& m_menus;
    KeyboardPreview* m_preview = nullptr;
    Openers m_openers;

    std::array<Controls, kProgramParameterCount> m_controls;
    std::array<EnvelopeThumbnail*, 3> m_thumbnails{};
    StepArea* m_steps = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_header = nullptr;
    QPushButton* m_findSimilar = nullptr;
    std::function<void()> m_findSimilarAction;
    QGridLayout* m_page = nullptr;
    std::vector<QVBoxLayout*> m_stacks;
    std::vector<Panel> m_panels; // as programEditorGroups()
    std::vector<int> m_order;    // panels in reading order, the sequencer's left out
    int m_sequencerPanel = -1;
    std::vector<int> m_panelHeights; // at scale 1, spacing included
    std::array<QSize, 8> m_needed{}; // page size at scale 1, by column count
    int m_columnCount = 0;
    double m_scale = 1.0;
    int m_hotGroup = -1;
    bool m_relayingOut = false;
    QLabel* m_slotLabel = nullptr;
    QLabel* m_namePanel = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QLineEdit* m_valueBox = nullptr;
    QListWidget* m_hiddenList = nullptr;

    int m_selected = -1;
    int m_typing = -1;        // the parameter under the value entry box
    int m_listParameter = -1; // the parameter the hidden list steps
    bool m_active = false;
    bool m_closingBox = false;
};

} // namespace veltrix
