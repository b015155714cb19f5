#pragma once

// `Combo`: the Poly-Veltrix Combo editor. A fixed child of the main window above the Program
// editor, shown in Combo mode only. Its part grid shows the four parts' settings; a click
// chooses the setting the four part sliders serve and the part the Program editing windows
// show. Expanded, it shows the parts' key and velocity zones with draggable ends, the part
// sliders and the Program and sequencer edit sync switches. Every change goes through the
// Combo store.

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "editors/combo_zones.h"
#include "instrument/views.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QTableWidget;

namespace veltrix {

struct EditorContext;
class ComboStore;
class ProgramStore;
class KeyZoneDisplay;
class VelocityZoneDisplay;
class PartMarker;
class OnOffPicture;
class ValueField;

class ComboEditorWindow : public QWidget, public ComboEditorView {
    Q_OBJECT
public:
    struct Hooks {
        // The main window's "Combo Part" menu at a screen position, for the part whose 16
        // values a copy takes.
        std::function<void(const QPoint& at, const std::string& partValues)> openPartMenu;
        // Combo mode set again: the mode goes to the instrument and the windows are placed
        // for the window's new height.
        std::function<void()> setComboMode;
    };

    ComboEditorWindow(EditorContext& context, ComboStore& combos, ProgramStore& programs,
                      Hooks hooks, QWidget* parent = nullptr);
    ~ComboEditorWindow() override;

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    // The "E d i t" button: expands or shrinks the window and sets Combo mode again.
    void toggleExpanded();
    // Builds the part grid: captions, row labels, widths, and the cells from the Combo edit
    // buffer.
    void Set_CPGrid();
    [[nodiscard]] QTableWidget* grid() const { return m_grid; }
    [[nodiscard]] KeyZoneDisplay* keyZones() const { return m_keyZones; }
    [[nodiscard]] VelocityZoneDisplay* velocityZones() const { return m_velZones; }
    [[nodiscard]] PartMarker* partMarker() const { return m_marker; }
    // The grid column of a setting, and the setting of a grid column (-1 for none).
    [[nodiscard]] int columnOf(int setting) const;
    [[nodiscard]] int settingOfColumn(int column) const;

    [[nodiscard]] QSize sizeHint() const override;

    // ComboEditorView
    void setGridCell(int part, int gridPosition, const std::string& text) override;
    void SetZoneLines(int which, int part, int key) override;
    void SetVelLines(int which, int part, int velocity) override;
    void setParameterLabel(const std::string& text) override;
    [[nodiscard]] int selectedSetting() const override { return m_selected; }
    void showPartValue(int part, const std::string& text) override;
    void setPartSlider(int part, int value) override;
    void movePartMarker(int part) override;
    void showSlotAndName(const std::string& slotText, const std::string& name) override;
    void showName(const std::string& name) override;
    [[nodiscard]] std::string currentName() const override;
    void showOrigin(const std::string& notice) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildExpandedArea();
    void onGridClicked(int row, int column);
    void onGridMenu(const QPoint& at);
    void selectSetting(int setting);
    void onListPosition(int row);
    void onPartSlider(int part, int value);
    void onZoneDragged(int lowSetting, int part, ZoneHandle handle, int value);
    void onMarkerDragged(int parentY);
    void toggleSync(int flag);
    void placeMarker();
    [[nodiscard]] int stored(int part, int setting) const;
    [[nodiscard]] std::string shortText(int setting, int value) const;

    EditorContext& m_ctx;
    ComboStore& m_combos;
    ProgramStore& m_programs;
    Hooks m_hooks;

    QLabel* m_slot = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_origin = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_edit = nullptr;
    QWidget* m_markerColumn = nullptr;
    PartMarker* m_marker = nullptr;
    QTableWidget* m_grid = nullptr;
    QWidget* m_expandedArea = nullptr;
    KeyZoneDisplay* m_keyZones = nullptr;
    VelocityZoneDisplay* m_velZones = nullptr;
    std::array<QLabel*, kPartCount> m_sliderCaptions{};
    std::array<QSlider*, kPartCount> m_sliders{};
    std::array<ValueField*, kPartCount> m_values{};
    std::array<OnOffPicture*, 2 * kPartCount> m_sync{};
    QListWidget* m_hiddenList = nullptr;

    int m_selected = -1;
    bool m_expanded = false;
    int m_listPart = -1;
    int m_listSetting = -1;
};

} // namespace veltrix
