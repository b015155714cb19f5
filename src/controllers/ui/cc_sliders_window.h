#pragma once

// `CCEmu`, "Continuous Controllers": one slider per Program parameter that the instrument moves
// from a controller of its own. A slider sends that controller on the window's own channel (not
// the play channel), and the controller map then shows the parameter's new value beside it.
// Twelve of the 43 rows show at a time under a scroll bar; "Reset" puts them all back to 0
// without sending.

#include <QWidget>

#include <array>

#include "controllers/cc_sliders.h"
#include "instrument/views.h"

class QLabel;
class QScrollBar;
class QSlider;
class QComboBox;

namespace veltrix {

class ShortMessageSender;
class MainSettingsStore;
struct EditorContext;

class CcSlidersWindow : public QWidget, public CcSlidersView {
    Q_OBJECT
public:
    CcSlidersWindow(EditorContext& context, ShortMessageSender& sender,
                    MainSettingsStore& mainSettings, QWidget* parent = nullptr);
    ~CcSlidersWindow() override;

    // What opening the window does: the rows at 0, the first twelve shown, the Main Settings
    // asked for so the instrument's channel can be shown.
    void open();
    void reset();
    void setOffset(int offset);
    [[nodiscard]] int offset() const { return m_offset; }
    [[nodiscard]] int channel() const;
    [[nodiscard]] int rowValue(int row) const { return m_values[static_cast<std::size_t>(row)]; }

    // CcSlidersView
    [[nodiscard]] bool isOpen() const override { return isVisible(); }
    void setMainChannelText(const std::string& text) override;

private:
    struct Line {
        QLabel* caption = nullptr;
        QLabel* controller = nullptr;
        QSlider* slider = nullptr;
        QLabel* value = nullptr;
        QLabel* text = nullptr;
    };

    void showRows();
    void sliderMoved(int line, int value, bool completed);
    [[nodiscard]] int currentValue(int parameter) const;

    EditorContext& m_ctx;
    ShortMessageSender& m_sender;
    MainSettingsStore& m_mainSettings;
    std::array<int, kCcSliderRowCount> m_values{};
    std::array<Line, kCcSlidersVisible> m_lines{};
    QScrollBar* m_scroll = nullptr;
    QComboBox* m_channel = nullptr;
    QLabel* m_mainChannel = nullptr;
    int m_offset = 0;
    int m_lastMoved = -1;
    bool m_filling = false;
    bool m_asked = false;
};

} // namespace veltrix
