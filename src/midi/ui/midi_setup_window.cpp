/*
 * Lets the user pick the MIDI In, MIDI Out and keyboard ports and the port options, keeping the
 * PortLayer settings in step with the lists and check boxes and reporting the link through the
 * watch object. build creates and wires the controls, and initialise is then given the saved
 * settings to fill the lists, open the ports and send a first device inquiry. After that, list
 * changes and the Enable and Disable buttons copy list positions into the settings and reopen or
 * close the ports. poll and showPortTrouble tell the watch what was asked or what failed, and the
 * watch's listener drives showConnection. An event filter on the window and every child passes
 * keys to the hooks before the controls see them.
 */
#include "midi/ui/midi_setup_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

#include "app/ui/theme.h"
#include "instrument/messages.h"
#include "midi/device_inquiry.h"

namespace veltrix {

namespace {

// Fixed texts for the caption, for the warnings passed to the message hook and for the simulator
// box's tooltip and accessible description.
const QString kCaption = QStringLiteral(" Midi Setup ");
const QString kInNotSet = QStringLiteral("Midi IN Interface not set! Default to ");
const QString kOutNotSet = QStringLiteral("Midi OUT Interface not set! Default to ");
const QString kClockWarning1 = QStringLiteral(
    "If Midi Interface looses connection with the editor - Do not use this feature. Some Midi "
    "Interfaces do not reset correctly after receiving these type of messages.");
const QString kSimulatorInstantTip = QStringLiteral(
    "A real Veltrix behind a MIDI cable takes its time: every message needs a moment on the "
    "cable, and storing a sound keeps the instrument busy. The built-in \"Veltrix Simulator\" "
    "does the same unless this is ticked; then it answers at once, for a quick demo. Only the "
    "built-in \"Veltrix Simulator\" is affected, never a real instrument.");
const QString kClockWarning2 =
    QStringLiteral("This feature will work only if Global setting MIDI SETTING SELECT is set "
                   "to\n-INTERNAL w/Clock-");

// The explicit size keeps embedded zero bytes and maps each byte to one character, instead of
// stopping at the first zero.
QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A caption in one of the look's colours, or in the ordinary button text when none is given.
void setCaptionColour(QPushButton* button, std::optional<theme::Colour> colour) {
    if (colour) {
        theme::setTextColour(button, *colour);
    } else {
        theme::clearTextColour(button);
    }
}

// Clearing first makes a repeated fill replace the entries rather than add to them. Clearing and
// the first addItem both change the current index, which is why initialise fills inside a
// DisplayOnlyGuard.
void fill(QComboBox* list, const std::vector<std::string>& names) {
    list->clear();
    for (const auto& n : names) {
        list->addItem(latin1(n));
    }
}

// An index of -1 or one past the end counts as invalid, for example index 3 in a list of 3. In an
// empty list every index is invalid.
bool validPosition(const QComboBox* list, int index) {
    return index >= 0 && index < list->count();
}

// Sets DisplayOnly for the lifetime of the guard, so that selecting list entries from code
// does not run the lists' own actions.
class DisplayOnlyGuard {
public:
    // The destructor restores the earlier value rather than false, so a guard inside another guard
    // leaves displayOnly true.
    explicit DisplayOnlyGuard(EditorState& state) : m_state(state), m_was(state.displayOnly) {
        m_state.displayOnly = true;
    }
    ~DisplayOnlyGuard() { m_state.displayOnly = m_was; }
    DisplayOnlyGuard(const DisplayOnlyGuard&) = delete;
    DisplayOnlyGuard& operator=(const DisplayOnlyGuard&) = delete;

private:
    EditorState& m_state;
    bool m_was;
};

} // namespace

// With CustomizeWindowHint and WindowTitleHint the window has a title bar but none of the usual
// title-bar buttons. It is left through Close, which only hides it.
MidiSetupWindow::MidiSetupWindow(PortLayer& ports, EditorState& state, Outgoing& outgoing,
                                 Scheduler& scheduler, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ports(ports),
      m_state(state), m_outgoing(outgoing), m_scheduler(scheduler), m_hooks(std::move(hooks)),
      m_watch(scheduler) {
    setObjectName(QStringLiteral("md"));
    setWindowTitle(kCaption);
    build();
    // The listener is set after build because showConnection writes to labels that build creates.
    // The watch's current status is shown at once so the labels are never blank.
    m_watch.setListener([this](const LinkStatus& status) { showConnection(status); });
    showConnection(m_watch.status());
}

// A pending poll timer captures this, so it is cancelled before the window goes away.
MidiSetupWindow::~MidiSetupWindow() {
    m_scheduler.cancel(m_pollTimer);
}

void MidiSetupWindow::build() {
    auto* outer = new QVBoxLayout(this);
    // A fixed size constraint makes the window follow its content, for example when the advice or
    // unusable-systems label is shown or hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The state of the connection first, in words that fit: the caption above carries the
    // instrument's answer too, but a title bar cuts long captions off.
    m_connection = new QLabel(this);
    m_connection->setObjectName(QStringLiteral("lblConnection"));
    m_connection->setAccessibleDescription(QStringLiteral("Connection to the instrument"));
    m_connection->setFrameShape(QFrame::StyledPanel);
    m_connection->setMargin(4);
    m_connection->setWordWrap(true);
    // Read and copied from the keyboard as well: a screen reader reaches it with Tab.
    m_connection->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_connection->setFocusPolicy(Qt::StrongFocus);
    QFont bold = m_connection->font();
    bold.setBold(true);
    m_connection->setFont(bold);
    outer->addWidget(m_connection);
    m_advice = new QLabel(this);
    m_advice->setObjectName(QStringLiteral("lblConnectionAdvice"));
    m_advice->setWordWrap(true);
    outer->addWidget(m_advice);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    auto addList = [this](const QString& name, const QString& tip) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setToolTip(tip);
        // Keeps about 30 characters of a device name visible however short the current entry is.
        list->setMinimumContentsLength(30);
        return list;
    };
    m_midiIn = addList(QStringLiteral("lstMidiIn"),
                       QStringLiteral("Select MIDI port which will receive data from the Veltrix"));
    m_midiOut = addList(QStringLiteral("lstMidiOut"),
                        QStringLiteral("Select MIDI port which will transmit data to the Veltrix"));
    grid->addWidget(new QLabel(QStringLiteral("MIDI In "), this), 0, 0);
    grid->addWidget(m_midiIn, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("MIDI Out "), this), 1, 0);
    grid->addWidget(m_midiOut, 1, 1);

    auto addButton = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    m_enable = addButton(QStringLiteral("cmdEnable"), QStringLiteral("Enable "),
                         QStringLiteral("Enable Editor to access the MIDI port"));
    m_disable = addButton(
        QStringLiteral("cmdDisable"), QStringLiteral("Disable"),
        QStringLiteral("Release the MIDI port (for use by non-multitasking MIDI software)"));
    auto* pollButton =
        addButton(QStringLiteral("cmdPoll"), QStringLiteral("Poll Veltrix"),
                  QStringLiteral("Sends a device inquiry to the Veltrix. Reply includes OS rev."));
    auto* closeButton = addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"),
                                  QStringLiteral("Closes this window"));
    auto* helpButton = addButton(QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString());

    auto* access = new QVBoxLayout;
    access->addWidget(new QLabel(QStringLiteral("Midi Port Access"), this));
    access->addWidget(m_enable);
    access->addWidget(m_disable);
    access->addWidget(pollButton);
    access->addWidget(closeButton);
    access->addWidget(helpButton);
    grid->addLayout(access, 0, 2, 4, 1);

    auto* frame = new QGroupBox(QStringLiteral("MIDI IN (Keyboard Controller) "), this);
    frame->setObjectName(QStringLiteral("fraKeyboard"));
    auto* frameLayout = new QVBoxLayout(frame);
    m_keyboardIn = addList(
        QStringLiteral("lstKeyboardIn"),
        QStringLiteral(
            "Select MIDI port from which Editor will remap keyboard data (for auditioning)"));
    // addList parents every list to the window; this one is moved into the group box so that it
    // belongs to the frame.
    m_keyboardIn->setParent(frame);
    auto addBox = [this](QWidget* owner, const QString& name, const QString& caption,
                         const QString& tip) {
        auto* box = new QCheckBox(caption, owner);
        box->setObjectName(name);
        box->setToolTip(tip);
        return box;
    };
    m_activate = addBox(frame, QStringLiteral("chkActivate"), QStringLiteral("Activate"),
                        QStringLiteral("Enable remapping of keybaord data to the Veltrix"));
    m_channelThru = addBox(frame, QStringLiteral("chkChannelThru"),
                           QStringLiteral("Midi Channel Thru"), QString());
    m_status =
        addBox(frame, QStringLiteral("chkStatus"), QStringLiteral("Status"),
               QStringLiteral("Notes played will be displayed on Status Bar - Disable if you "
                              "have slow interface."));
    frameLayout->addWidget(m_keyboardIn);
    frameLayout->addWidget(m_activate);
    frameLayout->addWidget(m_channelThru);
    frameLayout->addWidget(m_status);
    grid->addWidget(frame, 2, 0, 1, 2);

    m_clockSensing = addBox(this, QStringLiteral("chkClockSensing"),
                            QStringLiteral("Enable Midi Clock sensing"), QString());
    m_polyThru = addBox(this, QStringLiteral("chkPolyThru"),
                        QStringLiteral("Midi In -> Midi Out for Poly Keyboards"), QString());
    m_simulatorInstant =
        addBox(this, QStringLiteral("chkSimInstant"),
               QStringLiteral("Built-in simulator answers at once (instant timing)"),
               kSimulatorInstantTip);
    m_simulatorInstant->setAccessibleName(QStringLiteral("Built-in simulator answers at once"));
    m_simulatorInstant->setAccessibleDescription(kSimulatorInstantTip);
    // Without a built-in instrument there is nothing for the box to switch.
    if (!m_hooks.simulatorInstant) {
        m_simulatorInstant->hide();
    }
    grid->addWidget(m_clockSensing, 3, 0, 1, 2);
    grid->addWidget(m_polyThru, 4, 0, 1, 2);
    grid->addWidget(m_simulatorInstant, 5, 0, 1, 3);
    // MIDI systems of the computer that cannot be used, while others can: said here and in
    // the status line rather than in a box that holds up the start.
    m_unusable = new QLabel(this);
    m_unusable->setObjectName(QStringLiteral("lblUnusableSystems"));
    m_unusable->setWordWrap(true);
    m_unusable->hide();
    grid->addWidget(m_unusable, 6, 0, 1, 3);

    connect(m_enable, &QPushButton::clicked, this, [this] { enable(); });
    connect(m_disable, &QPushButton::clicked, this, [this] { disable(); });
    connect(pollButton, &QPushButton::clicked, this, [this] { poll(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.openHelp) {
            m_hooks.openHelp(kMidiSetupHelpTopic);
        }
    });
    // Changing either list reopens the ports at once through portListChosen, unless displayOnly is
    // set. The keyboard list has no such connection; its position reaches the settings only at the
    // next enable or disable.
    connect(m_midiIn, &QComboBox::currentIndexChanged, this, [this] { portListChosen(); });
    connect(m_midiOut, &QComboBox::currentIndexChanged, this, [this] { portListChosen(); });
    // clicked fires only on user action, so setChecked calls made from code never run these
    // handlers. The simulator box below uses toggled instead, which would also fire on changes
    // made from code.
    connect(m_activate, &QCheckBox::clicked, this, [this] { activateClicked(); });
    connect(m_clockSensing, &QCheckBox::clicked, this,
            [this](bool checked) { clockSensingClicked(checked); });
    connect(m_polyThru, &QCheckBox::clicked, this,
            [this](bool checked) { m_ports.settings().polyThru = checked; });
    connect(m_simulatorInstant, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_hooks.simulatorInstant) {
            m_hooks.simulatorInstant(checked);
        }
    });

    // The state line is read last from the keyboard: the window opens with the port lists.
    setTabOrder(m_simulatorInstant, m_connection);

    // Keys reach the window before its controls.
    installEventFilter(this);
    // Only widgets that exist at this point get the filter; a widget created later would not be
    // filtered.
    for (auto* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void MidiSetupWindow::message(const QString& text) {
    if (m_hooks.showMessage) {
        m_hooks.showMessage(text);
    }
}

void MidiSetupWindow::showUnusableSystems() {
    // Line ends are changed from CRLF to LF so the label breaks each line only once. With an empty
    // report the label gets no "Not usable: " prefix.
    const QString text = QString::fromLocal8Bit(m_ports.unusableSystems().c_str())
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_unusable->setText(text.isEmpty() ? QString() : QStringLiteral("Not usable: ") + text);
    // Once the instrument answers through another system or port, what could not be used is
    // no longer a fault of the connection.
    m_unusable->setVisible(!text.isEmpty() && !m_linkWorks);
}

// Called by the watch's listener and once from the constructor.
void MidiSetupWindow::showConnection(const LinkStatus& status) {
    // The state itself is the name a screen reader reads.
    m_connection->setText(QString::fromStdString(status.text));
    m_connection->setAccessibleName(m_connection->text());
    m_advice->setText(QString::fromStdString(status.advice));
    m_advice->setAccessibleName(m_advice->text());
    m_advice->setVisible(!status.advice.empty());
    // While an answer is awaited the last answer still counts, so nothing flickers.
    switch (status.state) {
    case LinkState::Connected:
        m_linkWorks = true;
        theme::setTextColour(m_connection, theme::Colour::PortEnabledText);
        break;
    case LinkState::NoReply:
    case LinkState::PortFailed:
    case LinkState::OtherDevice:
        m_linkWorks = false;
        theme::setTextColour(m_connection, theme::Colour::PortDisabledText);
        break;
    default:
        theme::clearTextColour(m_connection);
        break;
    }
    // Runs after m_linkWorks is updated, so the unusable-systems label hides as soon as the link
    // works.
    showUnusableSystems();
    emit connectionChanged(status);
}

// Example: with entries Default, Port A and Port B and entry 0 chosen, the name is "Port A". With
// only one entry, index 0 returns that entry itself. With no entry chosen, itemText(-1) gives an
// empty name.
std::string MidiSetupWindow::outputName() const {
    // Entry 0 is the default output, which is the first device of the list.
    const int index =
        m_midiOut->currentIndex() == 0 && m_midiOut->count() > 1 ? 1 : m_midiOut->currentIndex();
    return m_midiOut->itemText(index).toStdString();
}

void MidiSetupWindow::initialise(const PortSettings& saved) {
    {
        // The box is set before the lists are filled so that a failed keyboard check further down
        // can still turn it off.
        const QSignalBlocker block(m_activate);
        m_activate->setChecked(saved.keyboardActive);
    }
    PortSettings& s = m_ports.settings();
    s.clockSensing = saved.clockSensing;
    s.polyThru = saved.polyThru;
    {
        // Everything that moves list positions stays inside the guard, so portListChosen returns
        // early and the ports are not reopened once per list change.
        const DisplayOnlyGuard guard(m_state);
        const auto inputs = m_ports.inputDeviceNames();
        fill(m_midiOut, m_ports.outputDeviceNames());
        fill(m_midiIn, inputs);
        fill(m_keyboardIn, inputs);
        showUnusableSystems();

        // Example: a saved input index of 5 with 3 inputs shows the message naming entry 0,
        // selects entry 0 (or nothing if the list is empty) and stores 0.
        if (validPosition(m_midiIn, saved.inputIndex)) {
            m_midiIn->setCurrentIndex(saved.inputIndex);
        } else {
            message(QString::fromLatin1(kInstrumentInputLabel) + "\n" + kInNotSet +
                    m_midiIn->itemText(0));
            m_midiIn->setCurrentIndex(m_midiIn->count() > 0 ? 0 : -1);
        }
        s.inputIndex = validPosition(m_midiIn, saved.inputIndex) ? saved.inputIndex : 0;

        // An invalid keyboard port is handled without a message: remapping is switched off and
        // index 0 is stored, while the list keeps the position fill gave it.
        if (validPosition(m_keyboardIn, saved.keyboardIndex)) {
            m_keyboardIn->setCurrentIndex(saved.keyboardIndex);
            s.keyboardIndex = saved.keyboardIndex;
        } else {
            const QSignalBlocker block(m_activate);
            m_activate->setChecked(false);
            s.keyboardIndex = 0;
        }

        if (validPosition(m_midiOut, saved.outputIndex)) {
            m_midiOut->setCurrentIndex(saved.outputIndex);
            s.outputIndex = saved.outputIndex;
        } else {
            message(QString::fromLatin1(kInstrumentOutputLabel) + "\n" + kOutNotSet +
                    m_midiOut->itemText(0));
            m_midiOut->setCurrentIndex(0);
            s.outputIndex = 0;
        }
    }
    // Read after the block above, so a keyboard port found invalid leaves remapping off in the
    // settings too.
    s.keyboardActive = m_activate->isChecked();
    m_ports.openPorts();
    syncOptionBoxes();
    // Asked at once, so the status bar says from the start whether the instrument is there.
    poll();
}

// Copies settings into the boxes with their signals blocked, so nothing written from code feeds
// back into the settings.
void MidiSetupWindow::syncOptionBoxes() {
    const PortSettings& s = m_ports.settings();
    const QSignalBlocker b1(m_activate);
    const QSignalBlocker b2(m_clockSensing);
    const QSignalBlocker b3(m_polyThru);
    m_activate->setChecked(s.keyboardActive);
    m_clockSensing->setChecked(s.clockSensing);
    m_polyThru->setChecked(s.polyThru);
}

// Each time the window is shown it asks the instrument again and refreshes the boxes from the
// settings.
void MidiSetupWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    poll();
    syncOptionBoxes();
}

// Positions are stored as the lists hold them, including -1 for an empty list.
void MidiSetupWindow::takeListPositions() {
    PortSettings& s = m_ports.settings();
    s.inputIndex = m_midiIn->currentIndex();
    s.outputIndex = m_midiOut->currentIndex();
    s.keyboardIndex = m_keyboardIn->currentIndex();
}

void MidiSetupWindow::enable() {
    // Cleared before showPortTrouble runs, so an output that fails to open is reported as a
    // failure and not as released.
    m_released = false;
    // Taken before openPorts so the ports open on the entries now chosen.
    takeListPositions();
    setCaptionColour(m_enable, theme::Colour::PortEnabledText);
    setCaptionColour(m_disable, std::nullopt);
    m_ports.settings().keyboardActive = m_activate->isChecked();
    m_ports.openPorts();
    syncOptionBoxes();
    if (!showPortTrouble()) {
        m_watch.portsOpened(outputName());
    }
    if (m_hooks.saveSettings) {
        m_hooks.saveSettings();
    }
    // Cancelling first leaves at most one delayed poll pending after repeated enables. The
    // callback zeroes the id before polling so that the destructor does not cancel a timer that
    // has already run.
    m_scheduler.cancel(m_pollTimer);
    m_pollTimer = m_scheduler.startOneShot(kPollDelayMs, [this] {
        m_pollTimer = 0;
        poll();
    });
}

void MidiSetupWindow::disable() {
    // Set before poll, so showPortTrouble reports the closed output as disabled rather than as a
    // failure.
    m_released = true;
    takeListPositions();
    setCaptionColour(m_enable, std::nullopt);
    setCaptionColour(m_disable, theme::Colour::PortDisabledText);
    m_ports.closePorts();
    poll(); // goes nowhere while the output is closed, and leaves the caption at "Midi Setup"
}

void MidiSetupWindow::poll() {
    // The polling caption stays until deviceInquiryReply brings a non-empty caption.
    setWindowTitle(QString::fromLatin1(kPollingCaption));
    // Sent before the ports are checked. When showPortTrouble finds a problem the watch has
    // already been told, so the result of the send is not used.
    const bool sent = m_outgoing.sendSysEx(msg::deviceInquiry());
    if (showPortTrouble()) {
        return;
    }
    if (!sent) {
        m_watch.portFailed("MIDI Out", outputName());
    } else {
        m_watch.asked(outputName());
    }
}

// Checks run in a fixed order: off-line editing first, then a released and closed output, then a
// closed output, then a closed input. Returns true when the watch was given one of these states,
// and false when both ports are open and the watch was told nothing.
bool MidiSetupWindow::showPortTrouble() {
    if (m_state.offlineEditing) {
        m_watch.offline(); // any answer would be ignored
    } else if (!m_ports.outputOpen() && m_released) {
        m_watch.portsDisabled();
    } else if (!m_ports.outputOpen()) {
        m_watch.portFailed("MIDI Out", outputName());
    } else if (!m_ports.inputOpen()) {
        m_watch.portFailed("MIDI In", m_midiIn->currentText().toStdString());
    } else {
        return false;
    }
    return true;
}

void MidiSetupWindow::offlineChanged() {
    // Switching OFF-LINE editing off sends nothing by itself; the state says to ask again.
    if (!showPortTrouble()) {
        m_watch.portsOpened(outputName());
    }
}

// An empty caption leaves the polling caption in place, while the watch gets the raw reply either
// way.
void MidiSetupWindow::deviceInquiryReply(const Bytes& reply) {
    const std::string caption = deviceInquiryCaption(reply);
    if (!caption.empty()) {
        setWindowTitle(latin1(caption));
    }
    m_watch.replied(reply);
}

void MidiSetupWindow::portListChosen() {
    if (m_state.displayOnly) {
        return;
    }
    // Closing and reopening applies the new list positions and leaves m_released false.
    disable();
    enable();
}

void MidiSetupWindow::activateClicked() {
    // Both lists are filled from the same input names, so equal positions mean the same device.
    // The click is then undone with signals blocked, and nothing is reopened.
    if (m_keyboardIn->currentIndex() == m_midiIn->currentIndex()) {
        const QSignalBlocker block(m_activate);
        m_activate->setChecked(false);
        return;
    }
    // The allNotesOff hook runs before the ports are reopened with the new keyboard setting.
    if (m_hooks.allNotesOff) {
        m_hooks.allNotesOff();
    }
    enable();
}

void MidiSetupWindow::clockSensingClicked(bool checked) {
    m_ports.settings().clockSensing = checked;
    // The filter is set to the opposite of the box: with sensing on, clock messages are not
    // filtered out.
    m_ports.setClockFilter(!checked);
    // Both warnings are shown only when sensing is turned on, never when it is turned off.
    if (checked) {
        message(kClockWarning1);
        message(kClockWarning2);
    }
}

bool MidiSetupWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Only Shift, Control and Alt are looked at, so a key held with another modifier such as Meta
    // counts as unmodified.
    const auto mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->type() == QEvent::KeyRelease) {
        // Only plain, non-repeated releases are offered to the player; a release the hook does not
        // take goes on as usual.
        if (mods == Qt::NoModifier && !key->isAutoRepeat() && m_hooks.playerKeyUp &&
            m_hooks.playerKeyUp(key)) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Any press that includes Shift, Shift with Control for example, goes to the shortcut hook and
    // never to the player.
    if (mods & Qt::ShiftModifier) {
        if (m_hooks.shortcutKey && m_hooks.shortcutKey(key)) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (mods == Qt::NoModifier) {
        const bool taken = m_hooks.playerKeyDown && m_hooks.playerKeyDown(key);
        // Typed characters are not for the lists and buttons of this window; Tab, which the
        // player leaves alone, still moves from control to control.
        if (taken || (!key->text().isEmpty() && key->key() != Qt::Key_Tab)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veltrix
