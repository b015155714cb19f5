#pragma once

// "Morpher" (Morpher): blends the edit buffer taken with "Get" into a Program of the banks.
// The slider picks one of the 101 precomputed Programs and sends it whole to the instrument's
// edit buffer, so every editing window shows it; a MIDI controller can move the slider while
// the Morpher is the active window. More shows the options that keep parts of the base.

#include <QWidget>

#include <array>
#include <functional>

#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "instrument/views.h"
#include "tools/morpher.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace veltrix {

class OnOffPicture;

class MorpherWindow : public QWidget, public MorpherView {
    Q_OBJECT
public:
    // controller and channel as the settings keep them (morphControllerFromSetting);
    // controllerChosen is told, in the same form, whenever the user picks others. Positions go
    // to the instrument paced by the cable on the scheduler's clock.
    MorpherWindow(EditorContext& context, ProgramStore& store, Scheduler& scheduler,
                  int controllerSetting, int channel, QWidget* parent = nullptr);
    ~MorpherWindow() override;
    MorpherWindow(const MorpherWindow&) = delete;
    MorpherWindow& operator=(const MorpherWindow&) = delete;

    std::function<void(int controllerSetting, int channel)> controllerChosen;
    // The message window; a target slot without a Program is refused with it.
    std::function<void(const QString& text)> showMessage;

    // MorpherView
    [[nodiscard]] bool followsController(int channel, int controller) const override;
    void setMorphPosition(int percent) override;

    // The base becomes the edit buffer under the Program editor's name.
    void Get();
    // Bank 0..3: its Programs listed and the first one taken as the target.
    void chooseBank(int bank);
    void chooseTarget(int slot);
    void setOption(int option, bool on);
    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    // Set while the Morpher is the active window; only then does a controller move it.
    void activate();
    void deactivate();
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] const Morpher& morpher() const { return m_morpher; }
    [[nodiscard]] const MorphSender& sender() const { return m_sender; }
    [[nodiscard]] int controller() const;
    [[nodiscard]] int channel() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build(int controller, int channel);
    void listBank(int bank);
    void recompute();
    void updateCaption();
    void updateOptionPictures();
    void sliderChanged(int percent);
    void addToLibrary();
    void fitFrame();

    EditorContext& m_ctx;
    ProgramStore& m_store;
    Morpher m_morpher;
    MorphSender m_sender;
    int m_listedBank = 0;
    int m_targetBank = -1;
    int m_targetSlot = -1;
    bool m_active = false;
    bool m_expanded = false;
    bool m_filling = false; // the list is being filled: its selection is no choice

    QLabel* m_caption = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_percent = nullptr;
    std::array<QPushButton*, kProgramBankCount> m_banks{};
    QComboBox* m_programs = nullptr;
    QPushButton* m_addToLib = nullptr;
    QWidget* m_options = nullptr;
    std::array<OnOffPicture*, kMorphOptionCount> m_pictures{};
    QComboBox* m_controller = nullptr;
    QComboBox* m_channel = nullptr;
};

} // namespace veltrix
