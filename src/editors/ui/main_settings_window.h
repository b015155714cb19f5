#pragma once

// `Glb`: the instrument's global values (Main Settings). Every control applies its value at
// once through the Main Settings store, which stores it, shows it here and sends it. Each
// activation asks the instrument for its Main Settings, so the window shows what the
// instrument holds once the answer has been applied.

#include <QWidget>

#include <array>
#include <map>
#include <span>

#include "instrument/views.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;

namespace veltrix {

struct EditorContext;
class MainSettingsStore;
class ValueField;

class MainSettingsWindow : public QWidget, public MainSettingsView {
    Q_OBJECT
public:
    MainSettingsWindow(EditorContext& context, MainSettingsStore& store, QWidget* parent = nullptr);
    ~MainSettingsWindow() override;

    // The window became the active one: ask the instrument for its values.
    void activated();
    // The choice list a value field opens, by Main Settings index (5, 7, 9, 12, 13).
    [[nodiscard]] QMenu* choiceMenu(int index) const;

    // MainSettingsView
    void setValueText(int index, const std::string& text) override;
    void setSlider(int index, int value) override;
    void setCheckBox(int index, bool on) override;
    void markProgramBank(int bank) override;
    void markComboBank(int bank) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The Program or Combo group: a slot slider and the bank buttons.
    QGroupBox* buildBankGroup(const QString& title, const char* name, const QString& slotCaption,
                              int slotIndex, int bankIndex, const char* buttonName,
                              std::span<QPushButton*> buttons);
    QGroupBox* buildSettingsGroup();
    QSlider* addSlider(int index, int minimum, int maximum, Qt::Orientation orientation);
    ValueField* addField(int index, const QString& widestText);
    void addChoiceField(int index, const QString& caption, int row, QGridLayout* grid,
                        int visibleItems);
    // The model decides which rows exist: the mono instrument has no Combos, the Poly no
    // MIDI receive and transmit choice.
    void showModelRows();
    void apply(int index, int value);

    EditorContext& m_ctx;
    MainSettingsStore& m_store;
    std::map<int, QSlider*> m_sliders;
    std::map<int, ValueField*> m_fields;
    std::map<int, QCheckBox*> m_checks;
    std::map<int, QMenu*> m_menus;
    std::array<QPushButton*, kProgramBankCount> m_programBanks{};
    std::array<QPushButton*, kComboBankCount> m_comboBanks{};
    QGroupBox* m_comboGroup = nullptr;
    std::array<QWidget*, 4> m_receiveTransmitRow{}; // captions and fields of 12 and 13
};

} // namespace veltrix
