#pragma once

// `jsk`, "Joystick Controls": mouse moves on a black XY pad, an optional PC joystick and five
// sliders become controller, pitch-bend and pressure messages on the play channel. The left
// button (vertical axis) drives the LM controller, the right button (horizontal axis) the RM
// controller; with "JS Auto Reset" on, releasing a button sends 0. Pitch bend, pressure and
// breath are springs: whatever moved them (mouse, groove click, wheel, keys), they go back to
// rest when the gesture ends, when the window loses the focus and when it is hidden.
//
// The window is a tool window of the main window: it floats above the editor without being
// re-raised, and opening it does not take the focus from the window the user plays in.

#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/joystick_controls.h"
#include "controllers/ui/sdl_joystick.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace veltrix {

class KeyboardPlayer;
class PopupComboBox;
class ShortMessageSender;

// The pad itself: 0..127 both ways, y downwards, with a vertical line from the bottom edge up
// to the pointer and a horizontal one from the left edge to it.
class XyPad : public QWidget {
    Q_OBJECT
public:
    explicit XyPad(QWidget* parent = nullptr);

    // Pad coordinates of a point of the widget.
    [[nodiscard]] QPointF padPoint(const QPointF& widgetPoint) const;
    // The widget point of pad coordinates.
    [[nodiscard]] QPoint widgetPoint(double x, double y) const;

    void setVerticalLine(std::optional<QPointF> to);
    void setHorizontalLine(std::optional<QPointF> to);
    [[nodiscard]] bool hasVerticalLine() const { return m_vertical.has_value(); }
    [[nodiscard]] bool hasHorizontalLine() const { return m_horizontal.has_value(); }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void dragged(QPointF padPoint, Qt::MouseButtons buttons);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPointF> m_vertical;
    std::optional<QPointF> m_horizontal;
};

class JoystickWindow : public QWidget {
    Q_OBJECT
public:
    // The values kept in the settings file, held where the settings are.
    struct Remembered {
        int& leftController;  // list position after " LM: "
        int& rightController; // list position after " RM: "
        int& autoReset;       // 0 or 1
    };

    JoystickWindow(ShortMessageSender& sender, KeyboardPlayer& player, Remembered remembered,
                   std::filesystem::path joycntFile, QWidget* parent = nullptr);
    ~JoystickWindow() override;

    // Set whenever the play channel changes here; the piano's channel slider follows.
    void setChannelChosen(std::function<void(int)> chosen) { m_channelChosen = std::move(chosen); }
    // The third byte of the last message from the keyboard input.
    void setLevel(int level);

    [[nodiscard]] const std::vector<std::string>& controllerList() const { return m_list; }
    [[nodiscard]] XyPad* pad() const { return m_pad; }
    [[nodiscard]] QString valueLine() const;
    [[nodiscard]] QString hintLine() const;
    // What the pad does for pointer moves and releases, in pad coordinates.
    void padDragged(QPointF point, Qt::MouseButtons buttons);
    void padReleased(Qt::MouseButton button);
    // Ticking and unticking "Enable PC Joystick".
    void enableJoystick(bool on);
    // One look at the joystick, as the poll timer takes it.
    void pollJoystick();
    void chooseController(bool left, int position);
    // The channel list: sets the play channel of the whole editor.
    void chooseChannel(int channel);
    // After a panic, which has already sent the rest values: the springs show rest.
    void showSpringsAtRest();

    // A slider that returns to rest: pitch bend, pressure, breath.
    struct Spring {
        QSlider* slider = nullptr;
        int rest = 0;
        std::function<void()> sendRest;
        bool away = false; // a value other than rest was sent since the last rest
        QTimer* wheelIdle = nullptr;
    };

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The gesture on a spring ended: back to rest. always: the handle was released, which
    // sends the rest value even when nothing else was sent.
    void springToRest(Spring& spring, bool always);
    void makeSpring(Spring& spring, QSlider* slider, int rest, std::function<void()> sendRest);
    Spring* springOf(QObject* watched);
    void readControllerList(const std::filesystem::path& file);
    void sendController(int controller, int value);
    void showValues();
    void showPanels();
    void openControllerList(bool left);
    void setHint(const QString& text);
    void autoResetJoystick();
    [[nodiscard]] int channel() const;
    QSlider* addSlider(const char* name, const QString& tooltip, QWidget* parent);

    ShortMessageSender& m_sender;
    KeyboardPlayer& m_player;
    Remembered m_remembered;
    std::function<void(int)> m_channelChosen;
    std::vector<std::string> m_list;
    int m_h = 0;
    int m_v = 0;

    XyPad* m_pad = nullptr;
    QLabel* m_values = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_lmPanel = nullptr;
    QPushButton* m_rmPanel = nullptr;
    PopupComboBox* m_controllers = nullptr;
    bool m_listForLeft = true;
    PopupComboBox* m_channel = nullptr;
    QCheckBox* m_enable = nullptr;
    QCheckBox* m_autoReset = nullptr;
    QSlider* m_lmSlider = nullptr;
    QSlider* m_rmSlider = nullptr;
    QPushButton* m_lmValue = nullptr;
    QPushButton* m_rmValue = nullptr;
    QSlider* m_pitch = nullptr;
    QSlider* m_pressure = nullptr;
    QSlider* m_breath = nullptr;
    QProgressBar* m_level = nullptr;
    Spring m_pitchSpring;
    Spring m_pressureSpring;
    Spring m_breathSpring;

    SdlJoystick m_joystick;
    QTimer m_poll;
    JoystickScales m_scales;
    int m_heldButton = 0; // 0 none, 1 or 2
    std::optional<PadValues> m_lastJoystick;
};

} // namespace veltrix
