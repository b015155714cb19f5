#pragma once

// `CmbB`: the Poly-Veltrix's three Combo banks. Selecting a slot switches the instrument to
// that Combo (through Main Settings 17 and 16) and asks for its dump; a click in one of the part
// columns instead offers that part to the "Combo Part" menu. Combos are renamed in place and
// copied, pasted, saved, loaded and initialised from the right-click menu. Shown in Combo mode
// only, at the top left of the main window.

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "instrument/views.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace veltrix {

struct EditorContext;
class BankGrid;
class ComboStore;
class MainSettingsStore;

class ComboBankWindow : public QWidget, public ComboBankView {
    Q_OBJECT
public:
    struct Hooks {
        // The main window's "Combo Part" menu for the 16 values of a part of a stored Combo.
        std::function<void(const QPoint& at, const std::string& partValues)> openPartMenu;
        // The window changed its width: the main window places its children again.
        std::function<void()> widthChanged;
        std::function<void(const std::string& data, const std::string& name)> saveCombo;
        std::function<void()> loadCombo;
    };

    ComboBankWindow(EditorContext& context, ComboStore& combos, MainSettingsStore& settings,
                    Hooks hooks, QWidget* parent = nullptr);
    ~ComboBankWindow() override;

    [[nodiscard]] BankGrid* grid(int bank) const;
    [[nodiscard]] QMenu* comboMenu() const { return m_menu; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] bool partColumnsShown() const { return m_partsShown; }
    void toggleWidth();
    void toggleCollapsed();
    // "SP": shows or hides the four part columns.
    void togglePartColumns();
    // The text part column k (0..3) shows for a slot: the part's Program as "A005".
    [[nodiscard]] QString partText(int bank, int slot, int part) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // ComboBankView
    void setRowName(int bank, int slot, const std::string& name) override;
    void showCurrentBank(int bank) override;
    void markShownSlot(int bank, int slot) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void layOut();
    void onRowEntered(int bank, int row, int column, bool held);
    void bankButton(int bank);
    void openMenu(int bank, const QPoint& at);
    void copyCombo();
    void pasteCombo();
    void initializeCombo();
    [[nodiscard]] int gridWidth() const;
    [[nodiscard]] const ComboRecord& currentRecord() const;

    EditorContext& m_ctx;
    ComboStore& m_combos;
    MainSettingsStore& m_settings;
    Hooks m_hooks;
    std::array<BankGrid*, kComboBankCount> m_grids{};
    std::array<int, kComboBankCount> m_lastColumn{};
    std::array<QPushButton*, kComboBankCount> m_buttons{};
    QLabel* m_bankLabel = nullptr;
    QToolButton* m_widthButton = nullptr;
    QToolButton* m_collapseButton = nullptr;
    QToolButton* m_partsButton = nullptr;
    QLineEdit* m_renameBox = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_save = nullptr;
    QAction* m_load = nullptr;
    QAction* m_init = nullptr;
    bool m_wide = false;
    bool m_collapsed = false;
    bool m_partsShown = false;
};

} // namespace veltrix
