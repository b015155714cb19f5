#pragma once

// The Wave Shape editor (WavTab): draws the user Wave Shape that oscillator 3 or 4 of the
// current Program plays, picks any of the 128 Wave Shapes for that oscillator, keeps a list of
// wave templates and moves user Wave Shapes to and from the instrument. It works on a wave of
// its own and hands it to the Wave Shape store to encode, store and send; the store calls back
// through WaveEditorView when a Wave Shape arrives.

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/keyboard_routing.h"
#include "files/template_files.h"
#include "instrument/views.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QTableView;

namespace veltrix {

struct EditorContext;
class ProgramStore;
class WaveStore;
class ValueField;
class WaveDrawingArea;
class InternalWavesModel;
class WaveTemplateModel;

class WaveEditorWindow : public QMainWindow, public WaveEditorView {
    Q_OBJECT
public:
    // What the window reaches outside itself; an unset hook does nothing.
    struct Hooks {
        std::function<void(const std::string&)> showMessage;
        std::function<void()> loadBank; // a Wave Shape bank file
        std::function<void()> saveBank;
        std::function<void()> receiveBank; // the bulk windows, 32 user Wave Shapes
        std::function<void()> transmitBank;
        std::function<bool(std::vector<WaveTemplate>&)> loadTemplates;
        std::function<bool(const std::vector<WaveTemplate>&)> saveTemplates;
        std::function<void()> showHelp;
    };

    // Registers itself as the Wave Shape editor view of the stores.
    WaveEditorWindow(EditorContext& context, ProgramStore& program, WaveStore& waves, Hooks hooks,
                     QWidget* parent = nullptr);
    ~WaveEditorWindow() override;

    // Edits the shape of oscillator 3 or 4 from now on.
    void setOscillator(int oscillator);
    [[nodiscard]] int oscillator() const { return m_oscillator; }
    // The shape number that oscillator plays in the current part (0..95 ROM, 96..127 user).
    [[nodiscard]] int editedShape() const;
    [[nodiscard]] const WavePoints& wave() const { return m_wave; }

    // Caption, oscillator button, the edited Wave Shape into the drawing, the user-wave label.
    // The drawing is reloaded from the store when the edited Wave Shape changed since it was
    // loaded, here or in the store, so switching windows keeps an unsent drawing.
    void activate();
    void BigWave();
    void UpdateLittleWave(int wave);
    void Display_User_Wave_Bank();
    void Display_Template();

    // The menu commands.
    void sendWave();            // "     Send To >>>"
    void transmitCurrentWave(); // "Transmit Current  &Wave Shape"
    void receiveCurrentWave();  // "Receive &Current  Wave Shape"
    void initialWave();         // "&Initial Wave Shape"
    void copyWave();
    void pasteWave();
    void loadPresetBank(); // "&Load Preset Wave Shape Bank"
    void applyTemplate(int row);
    void pickWave(int wave); // a click on a row of "Internal Waves"

    // Ctrl or Alt with C, V, I, L, S, R or T; false for any other key.
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    // WaveEditorView
    [[nodiscard]] bool isOpen() const override;
    void showUserWaveLabel(int shapeParameter, const std::string& text) override;
    void redrawSmallDisplay(int wave) override { UpdateLittleWave(wave); }
    void redrawLargeDisplay() override { BigWave(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Drops the repeats of a held Ctrl or Alt key meant for this window, before the
    // application's key routing turns each into another command.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    QWidget* buildCentre();
    QAction* newItem(QMenu* menu, const QString& caption, const char* name,
                     const QKeySequence& shortcut);
    QAction* addItem(QMenu* menu, const QString& caption, const char* name,
                     const QKeySequence& shortcut, void (WaveEditorWindow::*slot)());
    QAction* addHookItem(QMenu* menu, const QString& caption, const char* name,
                         const QKeySequence& shortcut, std::function<void()> Hooks::*hook);
    [[nodiscard]] int shapeParameter() const;
    // A Wave Shape can be written only where the instrument keeps user waves.
    bool userWaveOrMessage();
    void loadFromStore(int wave);
    // False, after loading the edited Wave Shape, when the drawing belongs to another one.
    bool followEditedShape();
    [[nodiscard]] std::string encoded();
    void edited(); // after a stroke or preset: redraw, and send when auto-send is on
    void redraw();
    void showStatus(int sample, double value);
    void showUserWaveLabel();
    void setTool(int tool);
    void applyPreset(int preset);

    EditorContext& m_ctx;
    ProgramStore& m_program;
    WaveStore& m_waves;
    Hooks m_hooks;

    WavePoints m_wave{};
    int m_oscillator = 3;
    int m_loadedShape = -1;
    std::string m_loadedData; // the stored Wave Shape as it was when loaded
    std::optional<std::string> m_clipboard;

    WaveDrawingArea* m_drawing = nullptr;
    QPushButton* m_oscillatorButton = nullptr;
    QLabel* m_waveStatus = nullptr;
    QLabel* m_sampleStatus = nullptr;
    QLabel* m_valueStatus = nullptr;
    QScrollBar* m_sampleScroll = nullptr;
    QListWidget* m_presets = nullptr;
    QCheckBox* m_autoSend = nullptr;
    ValueField* m_userLabel = nullptr;
    InternalWavesModel* m_internal = nullptr;
    QTableView* m_internalGrid = nullptr;
    WaveTemplateModel* m_templates = nullptr;
    QTableView* m_templateGrid = nullptr;
    QMenu* m_toolMenu = nullptr;
    QAction* m_paste = nullptr;
    std::array<QAction*, 3> m_tools{};
};

} // namespace veltrix
