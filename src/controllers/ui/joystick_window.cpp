/*
 * A tool window that sends MIDI short messages from an on-screen XY pad, two controller sliders,
 * three sliders that spring back (pitch bend, channel pressure, breath) and an optional SDL
 * joystick polled on a timer. XyPad only turns mouse positions into 128-unit pad coordinates and
 * draws two marker lines. JoystickWindow turns pad drags, slider moves and joystick polls into
 * messages on the player's current channel through m_sender. The LM and RM controller choices
 * index a list read from the joycnt file and are kept in m_remembered with the auto-reset flag.
 * Each Spring ties a slider to a rest value, a wheel-idle timer and the event filter, so an ending
 * gesture sends the rest value.
 */
#include "controllers/ui/joystick_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/ui/accessibility.h"
#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "controllers/keyboard_player.h"
#include "controllers/ui/popup_combo_box.h"
#include "editors/ui/keyboard_preview.h"
#include "files/atomic_write.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

constexpr int kPadUnits = 128; // coordinates 0..127
// At two pixels per unit the pad is a fixed 256 by 256 pixels.
constexpr int kPadPixelsPerUnit = 2;
// Twenty milliseconds gives fifty joystick polls a second while the timer runs.
constexpr int kPollMs = 20;
// A wheel gesture has no release: it ends when the wheel has been still this long.
constexpr int kWheelIdleMs = 300;
constexpr int kChannelCount = 16;
// Sent as the high data byte with a low byte of 0, which is the centre of the 14-bit bend range
// (64 × 128 = 8192).
constexpr int kBendCentre = 64;
constexpr int kBreathController = 2;
// The channel is added to each status byte's low nibble, so channel 3 sends control changes as
// 0xB3.
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kChannelPressure = 0xD0;

const QString kAutoResetTip = QStringLiteral("ON - resets CC value to 0 upon the button release");
const QString kChannelTip = QStringLiteral("Current Transmitting Channel");
const QString kJoystickTip =
    QStringLiteral("Enables PC or Flight Joystick-Depress PC Jk Button and Move");

// Both edges are excluded, so padDragged drops points on the border or dragged past it.
bool strictlyInside(double c) {
    return c > 0 && c < kPadMaximum;
}

// Clamps to the data-byte range, for controller numbers as well as values: −5 goes out as 0, and
// 200 as kPadMaximum.
std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, kPadMaximum));
}

} // namespace

// --- the pad -----------------------------------------------------------------------------------

XyPad::XyPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picPad"));
    setFixedSize(kPadUnits * kPadPixelsPerUnit, kPadUnits * kPadPixelsPerUnit);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Left button: LM controller (up and down); right button: RM "
                              "controller (left and right)"));
    setAccessibleName(QStringLiteral("Controller pad"));
    setFocusPolicy(Qt::StrongFocus);
    // Without this the right button would open a context menu instead of dragging the RM line.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QSize XyPad::sizeHint() const {
    return {kPadUnits * kPadPixelsPerUnit, kPadUnits * kPadPixelsPerUnit};
}

// Scales by the current size: on the 256-pixel pad, x = 100 becomes 100 × 128 / 256 = 50 units.
QPointF XyPad::padPoint(const QPointF& p) const {
    return {p.x() * kPadUnits / width(), p.y() * kPadUnits / height()};
}

// The inverse of padPoint, rounded to whole pixels: 50 units becomes 100 pixels.
QPoint XyPad::widgetPoint(double x, double y) const {
    return {static_cast<int>(std::lround(x * width() / kPadUnits)),
            static_cast<int>(std::lround(y * height() / kPadUnits))};
}

// An empty optional removes the line; either way the pad repaints.
void XyPad::setVerticalLine(std::optional<QPointF> to) {
    m_vertical = to;
    update();
}

void XyPad::setHorizontalLine(std::optional<QPointF> to) {
    m_horizontal = to;
    update();
}

// The LM line rises from the bottom edge to the point's height, and the RM line runs from the left
// edge to the point's x, so each reads as a bar.
void XyPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(theme::Colour::JoystickPad));
    p.setPen(QPen(theme::colour(theme::Colour::JoystickMarker), 1.5));
    const double sx = static_cast<double>(width()) / kPadUnits;
    const double sy = static_cast<double>(height()) / kPadUnits;
    if (m_vertical) {
        p.drawLine(QPointF(m_vertical->x() * sx, height()),
                   QPointF(m_vertical->x() * sx, m_vertical->y() * sy));
    }
    if (m_horizontal) {
        p.drawLine(QPointF(0, m_horizontal->y() * sy),
                   QPointF(m_horizontal->x() * sx, m_horizontal->y() * sy));
    }
    // With the focus, a frame inside the pad's edge says the keyboard is here.
    p.end();
    // Drawn after the painter has ended, because a widget can have only one active painter at a
    // time.
    accessibility::paintFocusMark(this);
}

// Repaints so the focus frame appears.
void XyPad::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

// Repaints so the focus frame goes away.
void XyPad::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void XyPad::mousePressEvent(QMouseEvent* event) {
    // buttons() already includes the one just pressed, so a single click sends a value at once.
    emit dragged(padPoint(event->position()), event->buttons());
}

void XyPad::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        emit dragged(padPoint(event->position()), event->buttons());
    }
}

// Reports the one button released, not the buttons still held, so padReleased can reset just that
// axis.
void XyPad::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button());
}

// --- the window --------------------------------------------------------------------------------

JoystickWindow::JoystickWindow(ShortMessageSender& sender, KeyboardPlayer& player,
                               Remembered remembered, std::filesystem::path joycntFile,
                               QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sender(sender), m_player(player), m_remembered(remembered) {
    setObjectName(QStringLiteral("jsk"));
    setWindowTitle(QStringLiteral("Joystick Controls"));
    // Shown without taking the focus from the window the user plays in.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    theme::setSection(this, theme::Section::Controls);
    // Must come before the panels and the list are built, because it fills m_list and clamps the
    // remembered positions they show.
    readControllerList(joycntFile);

    auto* outer = new QHBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize); // a fixed border
    auto* left = new QVBoxLayout();
    m_pad = new XyPad(this);
    connect(m_pad, &XyPad::dragged, this, &JoystickWindow::padDragged);
    connect(m_pad, &XyPad::released, this, &JoystickWindow::padReleased);
    left->addWidget(m_pad);
    auto* lines = new QHBoxLayout();
    m_values = new QLabel(this);
    m_values->setObjectName(QStringLiteral("lblValues"));
    m_values->setAccessibleName(QStringLiteral("Values sent"));
    m_values->setMinimumWidth(56);
    theme::setFontRole(m_values, theme::Font::Value);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setAccessibleName(QStringLiteral("Hint"));
    m_hint->setWordWrap(true);
    theme::setFontRole(m_hint, theme::Font::Small);
    lines->addWidget(m_values);
    lines->addWidget(m_hint, 1);
    left->addLayout(lines);

    // The text is left empty here; showPanels writes " LM: " or " RM: " and the chosen entry.
    auto panel = [this](const char* name, const QString& accessible) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(true); // Enter chooses, as a click does
        b->setToolTip(QStringLiteral("Choose the controller"));
        b->setAccessibleName(accessible);
        return b;
    };
    m_lmPanel = panel("pnlLM", QStringLiteral("LM controller assignment"));
    m_rmPanel = panel("pnlRM", QStringLiteral("RM controller assignment"));
    connect(m_lmPanel, &QPushButton::clicked, this, [this] { openControllerList(true); });
    connect(m_rmPanel, &QPushButton::clicked, this, [this] { openControllerList(false); });
    left->addWidget(m_lmPanel);
    left->addWidget(m_rmPanel);
    // A single list serves both panels; m_listForLeft records which panel opened it.
    m_controllers = new PopupComboBox(this);
    m_controllers->setObjectName(QStringLiteral("lstControllers"));
    m_controllers->setAccessibleName(QStringLiteral("Controller list"));
    for (const std::string& entry : m_list) {
        m_controllers->addItem(displayText(entry));
    }
    m_controllers->hide();
    // activated fires only on a user's choice, so the presetting in openControllerList stores
    // nothing.
    connect(m_controllers, &QComboBox::activated, this, [this](int item) {
        m_controllers->hide();
        chooseController(m_listForLeft, item);
    });

    auto* options = new QGridLayout();
    m_channel = new PopupComboBox(this);
    m_channel->setObjectName(QStringLiteral("cboChannel"));
    m_channel->setToolTip(kChannelTip);
    m_channel->setAccessibleName(kChannelTip);
    for (int c = 0; c < kChannelCount; ++c) {
        // Items read "Channel 1" to "Channel 16", while the item index is the 0-based channel
        // passed to the player.
        m_channel->addItem(QStringLiteral("Channel %1").arg(c + 1));
    }
    connect(m_channel, &PopupComboBox::popupShown, this,
            [this] { setHint(QStringLiteral("Current Transmiting Channel Change")); });
    // Uses activated, so the setCurrentIndex calls in chooseChannel and showEvent do not choose a
    // channel again.
    connect(m_channel, &QComboBox::activated, this, [this](int c) { chooseChannel(c); });
    options->addWidget(m_channel, 0, 0, 1, 2);
    m_enable = new QCheckBox(QStringLiteral("Enable PC Joystick"), this);
    m_enable->setObjectName(QStringLiteral("chkJoystick"));
    m_enable->setToolTip(kJoystickTip);
    m_enable->setAccessibleName(m_enable->text());
    m_enable->setAccessibleDescription(kJoystickTip);
    connect(m_enable, &QCheckBox::clicked, this, [this](bool on) { enableJoystick(on); });
    options->addWidget(m_enable, 1, 0);
    m_autoReset = new QCheckBox(QStringLiteral("JS Auto Reset"), this);
    m_autoReset->setObjectName(QStringLiteral("chkAutoReset"));
    m_autoReset->setToolTip(kAutoResetTip);
    m_autoReset->setAccessibleName(m_autoReset->text());
    m_autoReset->setAccessibleDescription(kAutoResetTip);
    m_autoReset->setChecked(m_remembered.autoReset != 0);
    // The tip shows only while the box is held down.
    connect(m_autoReset, &QCheckBox::pressed, this, [this] { setHint(kAutoResetTip); });
    connect(m_autoReset, &QCheckBox::released, this, [this] { setHint({}); });
    // toggled follows programmatic changes as well as clicks, so m_remembered always matches the
    // box.
    connect(m_autoReset, &QCheckBox::toggled, this,
            [this](bool on) { m_remembered.autoReset = on ? 1 : 0; });
    options->addWidget(m_autoReset, 1, 1);
    left->addLayout(options);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    exit->setAccessibleName(QStringLiteral("Exit"));
    exit->setAutoDefault(true);
    // Hiding keeps the window and its joystick poll; only closeEvent stops them.
    connect(exit, &QPushButton::clicked, this, [this] { hide(); });
    left->addWidget(exit);
    outer->addLayout(left);

    auto* sliders = new QGridLayout();
    // Row 0 takes the caption, row 1 the slider and row 2 the optional widget below it.
    auto column = [&](QSlider* slider, QWidget* below, int at, const QString& caption) {
        auto* title = new QLabel(caption, this);
        title->setAlignment(Qt::AlignHCenter);
        theme::setFontRole(title, theme::Font::Small);
        sliders->addWidget(title, 0, at, Qt::AlignHCenter);
        sliders->addWidget(slider, 1, at, Qt::AlignHCenter);
        if (below != nullptr) {
            sliders->addWidget(below, 2, at, Qt::AlignHCenter);
        }
    };
    // A flat button that shows the slider's value; clicking it sends 0 to that controller.
    auto valueLabel = [this](const char* name, const QString& accessible) {
        auto* b = new QPushButton(QStringLiteral("0"), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setAutoDefault(true);
        b->setToolTip(QStringLiteral("Click: send 0"));
        b->setAccessibleName(accessible);
        return b;
    };
    m_lmSlider = addSlider("sldLM", QStringLiteral("LM controller"), this);
    m_rmSlider = addSlider("sldRM", QStringLiteral("RM controller"), this);
    m_lmValue = valueLabel("lblLM", QStringLiteral("LM controller value: send 0"));
    m_rmValue = valueLabel("lblRM", QStringLiteral("RM controller value: send 0"));
    m_pitch = addSlider("sldPitchBend", QStringLiteral("Pitch Bend Control"), this);
    // Set before valueChanged is connected, so building the window sends no bend message.
    m_pitch->setValue(kBendCentre);
    m_pressure = addSlider("sldPressure", QStringLiteral("Pressure Control"), this);
    m_breath = addSlider("sldBreath", QStringLiteral("Breath Control"), this);
    column(m_lmSlider, m_lmValue, 0, QStringLiteral("LM"));
    column(m_rmSlider, m_rmValue, 1, QStringLiteral("RM"));
    column(m_pitch, nullptr, 2, QStringLiteral("Bend"));
    column(m_pressure, nullptr, 3, QStringLiteral("Press."));
    column(m_breath, nullptr, 4, QStringLiteral("Breath"));
    // Moved only by setLevel; no slider or pad in this window changes it.
    m_level = new QProgressBar(this);
    m_level->setObjectName(QStringLiteral("prgLevel"));
    m_level->setOrientation(Qt::Vertical);
    m_level->setRange(0, kPadMaximum);
    m_level->setValue(0);
    m_level->setTextVisible(false);
    m_level->setToolTip(QStringLiteral("Last value from the keyboard input"));
    m_level->setAccessibleName(QStringLiteral("Keyboard input level"));
    m_level->setFixedWidth(12);
    sliders->addWidget(m_level, 1, 5, Qt::AlignHCenter);
    outer->addLayout(sliders);

    // Every value change sends the LM controller, from the handle, the keys or the wheel, and
    // mirrors the number on the button below.
    connect(m_lmSlider, &QSlider::valueChanged, this, [this](int v) {
        sendController(m_remembered.leftController, v);
        m_lmValue->setText(QString::number(v));
    });
    connect(m_rmSlider, &QSlider::valueChanged, this, [this](int v) {
        sendController(m_remembered.rightController, v);
        m_rmValue->setText(QString::number(v));
    });
    // Sends 0, then moves the slider with its signals blocked so valueChanged does not send a
    // second 0.
    connect(m_lmValue, &QPushButton::clicked, this, [this] {
        sendController(m_remembered.leftController, 0);
        const QSignalBlocker quiet(m_lmSlider);
        m_lmSlider->setValue(0);
        m_lmValue->setText(QStringLiteral("0"));
    });
    connect(m_rmValue, &QPushButton::clicked, this, [this] {
        sendController(m_remembered.rightController, 0);
        const QSignalBlocker quiet(m_rmSlider);
        m_rmSlider->setValue(0);
        m_rmValue->setText(QStringLiteral("0"));
    });
    makeSpring(m_pitchSpring, m_pitch, kBendCentre, [this] {
        // The rest of a pitch bend is the centre value in the high byte.
        m_sender.send(static_cast<std::uint8_t>(kPitchBend + channel()), 0, kBendCentre);
    });
    makeSpring(m_pressureSpring, m_pressure, 0, [this] {
        m_sender.send(static_cast<std::uint8_t>(kChannelPressure + channel()), 0, 0);
    });
    makeSpring(m_breathSpring, m_breath, 0, [this] { sendController(kBreathController, 0); });
    connect(m_pitch, &QSlider::valueChanged, this, [this](int v) {
        // The bend is sent with a low byte of 0 and the slider value as the high byte, so the
        // slider moves in steps of 128 in the 14-bit range.
        m_sender.send(static_cast<std::uint8_t>(kPitchBend + channel()), 0, byte(v));
        // away records that the slider has left its rest, so springToRest knows a rest value is
        // owed.
        m_pitchSpring.away = v != kBendCentre;
        m_values->setText(QString::number(v));
    });
    connect(m_pressure, &QSlider::valueChanged, this, [this](int v) {
        // Channel pressure carries a single data byte; the second is sent as 0.
        m_sender.send(static_cast<std::uint8_t>(kChannelPressure + channel()), byte(v), 0);
        m_pressureSpring.away = v != 0;
        m_values->setText(QString::number(v));
    });
    connect(m_breath, &QSlider::valueChanged, this, [this](int v) {
        sendController(kBreathController, v);
        m_breathSpring.away = v != 0;
        m_values->setText(QString::number(v));
    });

    // Started only by enableJoystick once a joystick opens.
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { pollJoystick(); });
    (new KeyboardPreview({}, this))->watch(this);
    // Labels the panels from the positions readControllerList has already clamped.
    showPanels();
    m_values->setText(QStringLiteral("0/0"));
}

JoystickWindow::~JoystickWindow() {
    // Stops the poll before the members go.
    m_poll.stop();
}

// The lambdas keep the Spring by address, which holds because every Spring is a member of this
// window and the connections use the window as their context. The idle timer is single-shot, so
// only the last wheel step, plus kWheelIdleMs, ends the gesture.
void JoystickWindow::makeSpring(Spring& spring, QSlider* slider, int rest,
                                std::function<void()> sendRest) {
    spring.slider = slider;
    spring.rest = rest;
    spring.sendRest = std::move(sendRest);
    spring.wheelIdle = new QTimer(this);
    spring.wheelIdle->setSingleShot(true);
    spring.wheelIdle->setInterval(kWheelIdleMs);
    connect(spring.wheelIdle, &QTimer::timeout, this, [this, &spring] {
        // While the handle is held, the later sliderReleased does the return.
        if (!spring.slider->isSliderDown()) {
            springToRest(spring, false);
        }
    });
    // The handle's release always sends the rest value.
    connect(slider, &QSlider::sliderReleased, this,
            [this, &spring] { springToRest(spring, true); });
    connect(slider, &QSlider::sliderPressed, this, [this, slider] { setHint(slider->toolTip()); });
    // Seen before the slider's own handling (and before its wheel feel).
    slider->installEventFilter(this);
}

// Maps a watched slider back to its Spring; anything else gets null and goes to QWidget's filter.
JoystickWindow::Spring* JoystickWindow::springOf(QObject* watched) {
    for (Spring* s : {&m_pitchSpring, &m_pressureSpring, &m_breathSpring}) {
        if (s->slider == watched) {
            return s;
        }
    }
    return nullptr;
}

// With always false, a slider that is at rest and not away sends nothing, so repeated endings send
// one rest value. The rest is sent first, then the slider moves with signals blocked so
// valueChanged neither sends again nor sets away.
void JoystickWindow::springToRest(Spring& spring, bool always) {
    spring.wheelIdle->stop();
    if (!always && !spring.away && spring.slider->value() == spring.rest) {
        return;
    }
    spring.sendRest();
    spring.away = false;
    {
        const QSignalBlocker quiet(spring.slider);
        spring.slider->setSliderDown(false);
        spring.slider->setValue(spring.rest);
    }
    m_values->clear();
    setHint({});
}

// Puts every spring back to rest on screen without sending anything.
void JoystickWindow::showSpringsAtRest() {
    for (Spring* s : {&m_pitchSpring, &m_pressureSpring, &m_breathSpring}) {
        s->wheelIdle->stop();
        s->away = false;
        const QSignalBlocker quiet(s->slider);
        s->slider->setSliderDown(false);
        s->slider->setValue(s->rest);
    }
}

bool JoystickWindow::eventFilter(QObject* watched, QEvent* event) {
    Spring* spring = springOf(watched);
    if (spring == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // A drag of the handle ends in sliderReleased; a click in the groove moved the value
        // without a handle to release.
        if (!spring->slider->isSliderDown()) {
            springToRest(*spring, false);
        }
        break;
    case QEvent::KeyRelease:
        // Auto-repeat releases come while the key is still held, so only the real release sends
        // the slider back.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            springToRest(*spring, false);
        }
        break;
    case QEvent::Wheel:
        // Each wheel step restarts the single-shot timer; the return happens 300 ms after the last
        // step.
        spring->wheelIdle->start();
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Losing focus or being hidden ends any keyboard or wheel gesture.
        springToRest(*spring, false);
        break;
    default:
        break;
    }
    return false;
}

// StrongFocus and the 0 to kPadMaximum range let the arrow keys move the slider through the whole
// data-byte range.
QSlider* JoystickWindow::addSlider(const char* name, const QString& tooltip, QWidget* parent) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(tooltip);
    s->setFocusPolicy(Qt::StrongFocus);
    s->setRange(0, kPadMaximum);
    s->setToolTip(tooltip);
    s->setMinimumHeight(theme::metrics(1.0).sliderMinimumLength + 60);
    theme::makePlayable(s);
    return s;
}

void JoystickWindow::readControllerList(const std::filesystem::path& file) {
    // Errors reading or writing the file leave the built-in list.
    std::string content;
    // Reads at most kJoycntReadLimit bytes; a missing file leaves the content empty.
    if (auto bytes = readFilePrefix(file, kJoycntReadLimit)) {
        content.assign(bytes->begin(), bytes->end());
    }
    if (content.empty()) {
        // An empty file is rewritten with the built-in text on disk, while this run goes on to
        // parse the empty content.
        atomicWrite(file, joycntFileText());
    }
    m_list = joystickControllerList(content);
    const int last = static_cast<int>(m_list.size()) - 1;
    // Clamped to the list's positions so the panels, the list preset and sendController use
    // entries that exist.
    m_remembered.leftController = std::clamp(m_remembered.leftController, 0, last);
    m_remembered.rightController = std::clamp(m_remembered.rightController, 0, last);
}

int JoystickWindow::channel() const {
    // The channel is the keyboard player's, so the keyboard and this window always send on the
    // same channel.
    return m_player.channel();
}

void JoystickWindow::sendController(int controller, int value) {
    m_sender.send(static_cast<std::uint8_t>(kControlChange + channel()), byte(controller),
                  byte(value));
}

void JoystickWindow::showValues() {
    // Horizontal value first, as in "40/90".
    m_values->setText(QStringLiteral("%1/%2").arg(m_h).arg(m_v));
}

void JoystickWindow::showPanels() {
    // A position outside the list shows as an empty name after the prefix.
    auto entry = [this](int position) {
        return position >= 0 && position < static_cast<int>(m_list.size())
                   ? displayText(m_list[static_cast<std::size_t>(position)])
                   : QString();
    };
    m_lmPanel->setText(QStringLiteral(" LM: ") + entry(m_remembered.leftController));
    m_rmPanel->setText(QStringLiteral(" RM: ") + entry(m_remembered.rightController));
}

void JoystickWindow::setHint(const QString& text) {
    m_hint->setText(text);
}

QString JoystickWindow::valueLine() const {
    return m_values->text();
}

QString JoystickWindow::hintLine() const {
    return m_hint->text();
}

void JoystickWindow::setLevel(int level) {
    m_level->setValue(std::clamp(level, 0, kPadMaximum));
}

void JoystickWindow::openControllerList(bool left) {
    m_listForLeft = left;
    QPushButton* over = left ? m_lmPanel : m_rmPanel;
    // The list lies over the panel that opened it; its preset is blocked so only a real choice
    // reaches chooseController.
    m_controllers->setGeometry(over->geometry());
    {
        const QSignalBlocker quiet(m_controllers);
        m_controllers->setCurrentIndex(left ? m_remembered.leftController
                                            : m_remembered.rightController);
    }
    m_controllers->show();
    m_controllers->raise();
    m_controllers->showPopup();
}

void JoystickWindow::chooseController(bool left, int position) {
    // Out-of-range positions, such as −1 from an empty list, are ignored.
    if (position < 0 || position >= static_cast<int>(m_list.size())) {
        return;
    }
    (left ? m_remembered.leftController : m_remembered.rightController) = position;
    showPanels();
}

void JoystickWindow::chooseChannel(int channel) {
    // The player is set first. The box is moved only when it differs, and the callback reports the
    // channel the player holds afterwards rather than the argument.
    m_player.setChannel(channel);
    if (m_channel->currentIndex() != channel) {
        m_channel->setCurrentIndex(channel);
    }
    if (m_channelChosen) {
        m_channelChosen(m_player.channel());
    }
}

// Both buttons may be held together. The right button sets H from x and the left sets V from y
// counted upward, so y = 30 gives kPadMaximum − 30. The lines are drawn at the unrounded point.
void JoystickWindow::padDragged(QPointF point, Qt::MouseButtons buttons) {
    if (!strictlyInside(point.x()) || !strictlyInside(point.y())) {
        return;
    }
    const bool leftHeld = buttons.testFlag(Qt::LeftButton);
    const bool rightHeld = buttons.testFlag(Qt::RightButton);
    if (!leftHeld && !rightHeld) {
        return;
    }
    if (rightHeld) {
        m_h = static_cast<int>(std::lround(point.x()));
        m_pad->setHorizontalLine(point);
    }
    if (leftHeld) {
        m_v = static_cast<int>(std::lround(kPadMaximum - point.y()));
        m_pad->setVerticalLine(point);
    }
    showValues();
    // When both buttons are held, RM is sent before LM.
    if (rightHeld) {
        sendController(m_remembered.rightController, m_h);
    }
    if (leftHeld) {
        sendController(m_remembered.leftController, m_v);
    }
}

// Acts only with JS Auto Reset on, and only for the left or right button. The "0/0" is rewritten
// at once by showValues with the axis still held, so releasing the left button with H at 40 shows
// "40/0".
void JoystickWindow::padReleased(Qt::MouseButton button) {
    if (!m_autoReset->isChecked() || (button != Qt::LeftButton && button != Qt::RightButton)) {
        return;
    }
    m_values->setText(QStringLiteral("0/0"));
    if (button == Qt::LeftButton) {
        m_v = 0;
        m_pad->setVerticalLine(std::nullopt);
        showValues();
        sendController(m_remembered.leftController, 0);
    } else {
        m_h = 0;
        m_pad->setHorizontalLine(std::nullopt);
        showValues();
        sendController(m_remembered.rightController, 0);
    }
}

void JoystickWindow::enableJoystick(bool on) {
    if (!on) {
        m_poll.stop();
        m_joystick.close();
        m_heldButton = 0;
        setHint({});
        return;
    }
    if (!m_joystick.open()) {
        // Nothing plugged in: the box goes back and the rest of the window works as before.
        m_enable->setChecked(false);
        setHint(QStringLiteral("No PC joystick found"));
        return;
    }
    // The scales are worked out once per open, from SDL's axis range.
    m_scales = joystickScales(SdlJoystick::range());
    m_heldButton = 0;
    // Clearing the last position makes the first poll with a button held always send.
    m_lastJoystick.reset();
    // Also ticks the box when the call does not come from a click.
    m_enable->setChecked(true);
    setHint(QStringLiteral("Joystick: ") + QString::fromStdString(m_joystick.name()));
    m_poll.start();
}

// The sliders move with signals blocked, so the explicit sends at the end are the only messages:
// RM, then LM, both 0.
void JoystickWindow::autoResetJoystick() {
    m_lmValue->setText(QStringLiteral("0"));
    m_rmValue->setText(QStringLiteral("0"));
    {
        const QSignalBlocker quietLeft(m_lmSlider);
        const QSignalBlocker quietRight(m_rmSlider);
        m_lmSlider->setValue(0);
        m_rmSlider->setValue(0);
    }
    m_h = 0;
    m_v = 0;
    m_values->setText(QStringLiteral("0/0"));
    m_pad->setVerticalLine(std::nullopt);
    m_pad->setHorizontalLine(std::nullopt);
    sendController(m_remembered.rightController, 0);
    sendController(m_remembered.leftController, 0);
}

void JoystickWindow::pollJoystick() {
    if (!m_joystick.isOpen()) {
        return;
    }
    const SdlJoystick::State s = m_joystick.poll();
    // Button 1 takes precedence over button 2 when both are down.
    const int held = s.button1 ? 1 : (s.button2 ? 2 : 0);
    // The stick sends only while a button is held; the first poll after the release clears the
    // held state, and with auto reset on, it zeroes both controllers once.
    if (held == 0) {
        if (m_heldButton != 0) {
            m_heldButton = 0;
            m_lastJoystick.reset();
            if (m_autoReset->isChecked()) {
                autoResetJoystick();
            }
        }
        return;
    }
    m_heldButton = held;
    const auto position = joystickPosition(held, s.x, s.y, SdlJoystick::range(), m_scales);
    // Sends nothing when joystickPosition gives no position, or when it has not changed since the
    // last send.
    if (!position ||
        (m_lastJoystick && m_lastJoystick->h == position->h && m_lastJoystick->v == position->v)) {
        return;
    }
    m_lastJoystick = position;
    m_h = position->h;
    m_v = position->v;
    // V counts upward while the pad's y counts downward, so it is flipped back for drawing.
    const QPointF at(m_h, kPadMaximum - m_v);
    m_pad->setVerticalLine(at);
    m_pad->setHorizontalLine(at);
    showValues();
    sendController(m_remembered.rightController, m_h);
    sendController(m_remembered.leftController, m_v);
}

void JoystickWindow::showEvent(QShowEvent* event) {
    // Moving the box with signals blocked does not choose a channel; the player's channel is
    // clamped into the box's 0 to 15.
    const QSignalBlocker quiet(m_channel);
    m_channel->setCurrentIndex(std::clamp(m_player.channel(), 0, kChannelCount - 1));
    QWidget::showEvent(event);
}

void JoystickWindow::hideEvent(QHideEvent* event) {
    // A hidden window can end no gesture: whatever is bent goes back to rest now.
    for (Spring* s : {&m_pitchSpring, &m_pressureSpring, &m_breathSpring}) {
        // Only springs that are away, or off their rest value, send anything.
        springToRest(*s, false);
    }
    QWidget::hideEvent(event);
}

void JoystickWindow::closeEvent(QCloseEvent* event) {
    // Closing unloads the window; "Exit" only hides it.
    m_poll.stop();
    m_joystick.close();
    // Set before the base handler, so the window is deleted once the close is accepted; the
    // destructor then stops the poll as well.
    setAttribute(Qt::WA_DeleteOnClose, true);
    QWidget::closeEvent(event);
}

} // namespace veltrix
