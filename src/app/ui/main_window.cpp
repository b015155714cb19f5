/*
 * Hosts the editor's main window: a work area of sub-windows with the piano panel below it, the
 * menu bar built from the menu classes, the toolbar with its transport buttons, and the status
 * line. The work area holds two kinds of frames: tool windows, placed once when first shown and
 * then left where the user moves them, and fixed children, which placeFixedChildren lays out in
 * bands on every resize and lowerFixedChildren keeps behind the tool windows. Items that need a
 * hook are enabled through watchHooks, which finds them by object name, so it must run after
 * buildMenus and buildToolbar. load finishes start-up by showing the model, the toolbar and the
 * piano and requesting the current Program.
 */
#include "app/ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_info.h"
#include "app/startup.h"
#include "app/ui/action_table.h"
#include "app/ui/announcer.h"
#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/label_place.h"
#include "app/ui/main_menus.h"
#include "app/ui/theme.h"
#include "midi/ui/midi_setup_window.h"

namespace veltrix {

namespace {

// Velocity slider range 0 to 127, and the clamp for the saved play velocity.
constexpr int kMaxVelocity = 127;
// Channels are held 0 to 15 and shown one higher, so 15 reads "Ch. 16".
constexpr int kMaxChannel = 15;
// Top of the level bar; setLevel clamps into 0 to this.
constexpr int kLevelMaximum = 127;
// Large enough for the Program editor beside the menus and status line; smaller screens get
// their whole work area.
constexpr int kDefaultWidth = 1480;
constexpr int kDefaultHeight = 940;
// Model panel texts chosen by showModelPanel.
constexpr const char* kPolyPanel = "VELTRIX-POLY  ";
constexpr const char* kVeltrixPanel = "VELTRIX ";
constexpr const char* kVeltrixPanelAfterSwitch = "VELTRIX  ";
// How long a feedback message stays, in milliseconds; each new message starts the count again.
constexpr int kFeedbackMs = 5000;

} // namespace

MainWindow::MainWindow(EditorApplication& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_data(app.data()) {
    setObjectName(QStringLiteral("Qmain"));
    setWindowTitle(QString::fromLatin1(appinfo::kProductName));
    KeyboardRoutingFilter::setWindowKind(this, WindowKind::Main);
    // Sized to the work area where it is smaller: a 1366 by 768 work area gives 1366 by 768, a
    // larger one 1480 by 940.
    const QRect available = screen()->availableGeometry();
    resize(std::min(kDefaultWidth, available.width()),
           std::min(kDefaultHeight, available.height()));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // On a small screen a window that cannot shrink to the work area is scrolled to instead.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Activation raises a frame, fixed ones included, so each activation lowers the fixed children
    // again.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { lowerFixedChildren(); });

    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stretch 1 gives the area all spare height; the piano panel added below keeps its own.
    column->addWidget(m_mdi, 1);
    setCentralWidget(centre);

    // The order matters: arrangeForMode needs the Combo and Edit menus and the toolbar actions,
    // applyLook needs the status bar's feedback label, and watchHooks looks up items the menus and
    // toolbar create.
    buildMenus();
    buildToolbar();
    buildPianoPanel();
    column->addWidget(m_pianoPanel);
    buildStatusBar();
    arrangeForMode(m_data.state.comboMode);
    watchHooks();
    applyLook();
    connect(theme::notifier(), &theme::Notifier::changed, this, [this] { applyLook(); });

    // Registered only once the window is fully built.
    Views& views = m_app.views();
    views.status = this;
    views.mainWindow = this;
    m_app.recentFiles().setMainWindowMenu(this);
}

MainWindow::~MainWindow() {
    // The area outlives this window's members while it closes its frames.
    m_mdi->disconnect(this);
    // An emptied list leaves placeFixedChildren and lowerFixedChildren nothing to touch during
    // teardown.
    m_fixed.clear();
    Views& views = m_app.views();
    // Cleared only while they still point here, so another main window registered meanwhile stays.
    if (views.status == this) {
        views.status = nullptr;
    }
    if (views.mainWindow == this) {
        views.mainWindow = nullptr;
    }
    m_app.recentFiles().setMainWindowMenu(nullptr);
}

// --- Building -----------------------------------------------------------------------------

void MainWindow::buildMenus() {
    // Each menu copies this context; the copy holds references, so every menu acts on the same
    // application, data, hooks and window.
    const MenuContext ctx{m_app, m_data, m_hooks, *this};
    QMenuBar* bar = menuBar();
    // Each menu is a child of this window; they go into the bar in this order.
    m_fileMenu = new FileMenu(ctx, bar);
    m_editMenu = new EditMenu(ctx, bar);
    new MidiMenu(ctx, bar);
    m_comboMenu = new ComboMenu(ctx, bar);
    m_programMenu = new ProgramMenu(ctx, bar);
    new WaveShapeMenu(ctx, bar);
    m_optionsMenu = new OptionsMenu(ctx, bar);
    new SnapshotMenu(ctx, bar);
    new WindowMenu(ctx, bar);
    new HelpMenu(ctx, bar);
    // Added last so the item stands after every menu.
    m_optionsMenu->addSysExMonitorItem(bar);
}

// Unlike menus::addItem, the action is connected without a check, so callers must pass a callable.
QAction* MainWindow::addTool(QToolBar* bar, const char* code, std::function<void()> action) {
    const actions::ActionRow& row = actions::row(code);
    QAction* a = bar->addAction(QString());
    actions::apply(a, row);
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    // The toolbar makes its buttons without keyboard focus; here they are reached with Tab and
    // read out by the action's name.
    if (QWidget* button = bar->widgetForAction(a); button != nullptr) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(actions::spokenCaption(row));
        button->setAccessibleDescription(QString::fromUtf8(row.description));
    }
    return a;
}

void MainWindow::buildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    const int icon = theme::metrics().toolbarIcon;
    bar->setIconSize(QSize(icon, icon));

    // The mode buttons pass the mode number: 1 for Combo, 0 for Program.
    m_toComboMode = addTool(bar, "modeML", [this] { switchMode(1); });
    m_toProgramMode = addTool(bar, "modePR", [this] { switchMode(0); });
    bar->addSeparator();
    addTool(bar, "openPL", [this] { m_fileMenu->loadAllData(); });
    addTool(bar, "savePL", [this] { m_fileMenu->saveAllData(); });
    bar->addSeparator();
    // arrangeForMode hides the current-Program buttons and Write Program in Combo mode and shows
    // Write Combo only then.
    m_receiveProgram = addTool(bar, "getprgPL", [this] { m_programMenu->receiveCurrentProgram(); });
    m_sendProgram = addTool(bar, "dumpprgPL", [this] { m_programMenu->sendCurrentProgram(); });
    // watchHooks looks up "writeM", "writeS", "globalPL", "joystick" and "panic" by name, so a
    // changed code must change there too.
    m_writeCombo = addTool(bar, "writeM", [this] { run(m_hooks.writeCombo); });
    m_writeProgram = addTool(bar, "writeS", [this] { run(m_hooks.writeProgram); });
    bar->addSeparator();
    addTool(bar, "globalPL", [this] { run(m_hooks.showMainSettings); });
    addTool(bar, "midisetPL", [this] { showMidiSetup(); });
    addTool(bar, "joystick", [this] { run(m_hooks.showJoystick); });
    addTool(bar, "piano", [this] { toggleVirtualPiano(); });
    m_toComboMode->setCheckable(true);
    m_toProgramMode->setCheckable(true);
    // An exclusive group, so ticking one mode unticks the other; arrangeForMode sets the tick from
    // the actual mode.
    auto* modes = new QActionGroup(this);
    modes->addAction(m_toComboMode);
    modes->addAction(m_toProgramMode);

    bar->addSeparator();
    buildTransport(bar);
    bar->addSeparator();
    addTool(bar, "panic", [this] { run(m_hooks.panic); });

    // Tab stays inside a window of the work area; this key leads out of it to the toolbar.
    auto* toToolbar = new QAction(this);
    actions::apply(toToolbar, actions::row("focusToolbar"));
    // Window context: the key works while focus is anywhere in this window, the work area's
    // sub-windows included.
    toToolbar->setShortcutContext(Qt::WindowShortcut);
    addAction(toToolbar);
    connect(toToolbar, &QAction::triggered, this, [bar] {
        // The first visible, Tab-reachable button gets focus; on the mono model the hidden
        // Combo-mode button is passed over and Program mode is chosen.
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            if (a->isVisible() && button != nullptr && button->isVisible() &&
                (button->focusPolicy() & Qt::TabFocus) != 0) {
                button->setFocus(Qt::ShortcutFocusReason);
                return;
            }
        }
    });
}

// These are QToolButtons added as widgets rather than actions, so watchHooks finds the library,
// snapshot and sequencer buttons as widgets.
void MainWindow::buildTransport(QToolBar* bar) {
    const int iconSize = theme::metrics().toolbarIcon;
    auto button = [this, bar, iconSize](const char* code, std::function<void()> action) {
        auto* b = new QToolButton(bar);
        actions::apply(b, actions::row(code));
        b->setAutoRaise(true);
        b->setIconSize(QSize(iconSize, iconSize));
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        bar->addWidget(b);
        return b;
    };
    button("libraryButton_0", [this] { run(m_hooks.showLibrarian); });
    button("libraryButton_1", [this] { run(m_hooks.showPhantomBanks); });
    button("snapshotButton", [this] { run(m_hooks.addSnapshot); });
    bar->addSeparator();

    // The sequencer label is a button too: it opens the sequencer and shows its text beside the
    // icon.
    auto* label = button("lblSequencer", [this] { run(m_hooks.showSequencer); });
    label->setText(QStringLiteral("Sequencer"));
    label->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    button("seqStart", [this] { sequencerStart(); });
    button("seqStop", [this] { sequencerStop(); });
    button("seqContinue", [this] { sequencerContinue(); });
    // Kept so releaseResetButtons can release it.
    m_resetButton = button("seqReset", [this] { sequencerReset(); });
}

void MainWindow::buildPianoPanel() {
    m_pianoPanel = new QWidget(this);
    m_pianoPanel->setObjectName(QStringLiteral("pianoPanel"));
    auto* row = new QHBoxLayout(m_pianoPanel);
    row->setContentsMargins(4, 2, 4, 2);

    // Fills the slider and label pointers passed by reference, so each call sets one pair of
    // members; the label sits above its slider in one column of the row.
    auto sliderColumn = [this, row](QSlider*& slider, QLabel*& label, const char* name,
                                    const QString& tooltip, int maximum) {
        auto* column = new QVBoxLayout();
        label = new QLabel(m_pianoPanel);
        label->setAlignment(Qt::AlignCenter);
        slider = new QSlider(Qt::Vertical, m_pianoPanel);
        theme::makePlayable(slider);
        slider->setObjectName(QString::fromLatin1(name));
        slider->setToolTip(tooltip);
        slider->setAccessibleName(tooltip);
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setRange(0, maximum);
        column->addWidget(label);
        column->addWidget(slider, 1, Qt::AlignHCenter);
        row->addLayout(column);
    };
    sliderColumn(m_velocity, m_velocityLabel, "VolS", QStringLiteral("Note Velocity"),
                 kMaxVelocity);
    m_velocityLabel->setObjectName(QStringLiteral("lblVelocity"));
    sliderColumn(m_channel, m_channelLabel, "MidS", QStringLiteral("Midi Channel"), kMaxChannel);
    m_channelLabel->setObjectName(QStringLiteral("lblChannel"));
    // Set here because the channel slider starts at 0 and sends no valueChanged until its value
    // changes.
    m_channelLabel->setText(QStringLiteral("Ch. 1"));

    // Both sliders write straight into the settings, so a move is remembered at once.
    connect(m_velocity, &QSlider::valueChanged, this, [this](int v) {
        m_velocityLabel->setText(QString::number(v));
        m_app.settings().playVelocity = v;
    });
    connect(m_channel, &QSlider::valueChanged, this, [this](int v) {
        m_channelLabel->setText(QStringLiteral("Ch. %1").arg(v + 1));
        m_app.settings().playChannel = v;
    });
    // setValue emits nothing when the value is unchanged, so the label is set explicitly too; with
    // a saved velocity of 0 it would otherwise stay empty.
    m_velocity->setValue(m_app.settings().playVelocity);
    m_velocityLabel->setText(QString::number(m_velocity->value()));

    // An empty place for the keys with a margin-free layout, at least 64 pixels high, taking all
    // spare width of the row.
    m_pianoKeys = new QWidget(m_pianoPanel);
    m_pianoKeys->setObjectName(QStringLiteral("pianoKeysPlace"));
    m_pianoKeys->setMinimumHeight(64);
    auto* keys = new QVBoxLayout(m_pianoKeys);
    keys->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pianoKeys, 1);
    // Hidden until load finds it was shown before, or toggleVirtualPiano shows it.
    m_pianoPanel->hide();
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Each field is a sunken label inside a LabelPlace; the stretch factors share spare width
    // 3:2:1 among fields A, B and C.
    auto field = [this, bar](const char* name, int stretch, int minimumWidth) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(minimumWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // A new text redraws the field alone; the window is not laid out again for it.
        bar->addWidget(new LabelPlace(label, this), stretch);
        return label;
    };
    m_statA = field("StatA", 3, 200);
    theme::setFontRole(m_statA, theme::Font::Monospace); // message bytes read as columns
    m_statB = field("StatB", 2, 160);
    m_statC = field("StatC", 1, 100);
    m_level = new QProgressBar(this);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(0, kLevelMaximum);
    m_level->setValue(0);
    m_level->setTextVisible(false);
    m_level->setMaximumWidth(80);
    m_level->setMaximumHeight(12);
    bar->addWidget(m_level);
    // Hidden while empty; showFeedback shows it and the timer hides it again.
    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("lblFeedback"));
    m_feedback->setAutoFillBackground(true);
    m_feedback->setMargin(2);
    m_feedback->setIndent(6);
    m_feedback->hide();
    bar->addPermanentWidget(m_feedback);
    m_announcer = new Announcer(bar);
    m_feedbackTimer = new QTimer(this);
    m_feedbackTimer->setObjectName(QStringLiteral("feedbackTimer"));
    // Single shot and restarted by each showFeedback, so the latest message always stays the full
    // five seconds.
    m_feedbackTimer->setSingleShot(true);
    m_feedbackTimer->setInterval(kFeedbackMs);
    connect(m_feedbackTimer, &QTimer::timeout, this, [this] {
        m_feedback->clear();
        m_feedback->hide();
    });
    // Whether the instrument is there, said in full; a click opens the MIDI setup to act on it.
    m_connection = new QToolButton(this);
    m_connection->setObjectName(QStringLiteral("StatLink"));
    m_connection->setAutoRaise(true);
    m_connection->setFocusPolicy(Qt::StrongFocus);
    bar->addPermanentWidget(m_connection);
    connect(m_connection, &QToolButton::clicked, this, [this] { showMidiSetup(); });
    // qobject_cast yields null both for no window and for one of another class; then the button is
    // hidden and never told of a change.
    if (auto* setup = qobject_cast<MidiSetupWindow*>(m_app.midiSetupWindow())) {
        showConnection(setup->connection());
        connect(setup, &MidiSetupWindow::connectionChanged, this,
                [this](const LinkStatus& status) { showConnection(status); });
    } else {
        m_connection->hide();
    }
    m_modelPanel = new QLabel(this);
    m_modelPanel->setObjectName(QStringLiteral("modelPanel"));
    m_modelPanel->setFrameShape(QFrame::Panel);
    m_modelPanel->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(m_modelPanel);
    // Starts with the text for no model switch; load and showModel set it again later.
    showModelPanel(false);
}

// --- Load, activation, close -----------------------------------------------------------------

void MainWindow::load() {
    // The Options menu tick and the panel both follow the current model; false picks the panel
    // text for a start rather than a model switch.
    m_optionsMenu->showModel();
    showModel(false);
    setWindowTitle(QString::fromLatin1(appinfo::kProductName));
    m_app.recentFiles().showAllDataFiles();
    releaseResetButtons();
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("Toolbar1")); bar != nullptr) {
        bar->show();
    }
    // Any positive saved value shows the piano; toggleVirtualPiano stores only 0 or 1.
    if (m_app.settings().virtualPianoShown > 0) {
        m_pianoPanel->show();
    }
    // The current Program is requested only with an output port open; both loaded flags are set
    // after that request.
    if (m_app.ports().outputOpen()) {
        m_programMenu->receiveCurrentProgram();
    }
    m_loaded = true;
    m_app.values().mainWindowLoaded = true;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only a change that leaves this window active runs activated; losing activation does nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activated();
    }
}

void MainWindow::activated() {
    Settings& s = m_app.settings();
    // The clamped values go through setValue, whose handlers write them back to the settings: a
    // saved channel of 20 becomes 15 and reads "Ch. 16".
    m_channel->setValue(std::clamp(s.playChannel, 0, kMaxChannel));
    m_velocity->setValue(std::clamp(s.playVelocity, 0, kMaxVelocity));
    if (s.midiSetupShown == 0) {
        s.midiSetupShown = 1; // first, so the window opening cannot bring it back
        showMidiSetup();
    }
    // After the first activation the flag is 1 whether the setup was opened now or earlier.
    s.midiSetupShown = 1;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // No question is asked and closing is never refused.
    if (!m_closing) {
        // closeRequest runs only once, even if a second close event comes while the first is
        // handled.
        m_closing = true;
        m_app.closeRequest();
    }
    event->accept();
}

// --- Windows ---------------------------------------------------------------------------------

QMdiSubWindow* MainWindow::frameOf(const QWidget* window) const {
    // Linear search of the frames; null when the window has none.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() == window) {
            return sub;
        }
    }
    return nullptr;
}

// A window already framed gets its existing frame back and no further filters; a new frame is
// named after the window's object name plus "Frame".
QMdiSubWindow* MainWindow::addFrame(QWidget* window) {
    QMdiSubWindow* frame = frameOf(window);
    if (frame != nullptr) {
        return frame;
    }
    frame = m_mdi->addSubWindow(window);
    frame->setObjectName(window->objectName() + QStringLiteral("Frame"));
    // Windows live as long as the program: closing one only hides it.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // The application icon goes only on frames whose window has set no icon of its own.
    if (!window->testAttribute(Qt::WA_SetWindowIcon)) {
        frame->setWindowIcon(theme::applicationIcon());
    }
    // Both filters feed eventFilter: the window's Hide events and the frame's z-order changes.
    window->installEventFilter(this);
    frame->installEventFilter(this);
    return frame;
}

void MainWindow::showChild(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // Checked before addFrame, which would make the frame exist.
    const bool first = frameOf(window) == nullptr;
    QMdiSubWindow* frame = addFrame(window);
    window->show();
    frame->showNormal();
    if (first) {
        // New tool windows stand at the top right of the work area, one below the other,
        // where they cover the least of the Program editor's start.
        constexpr int kCascade = 24;
        // The new window is already visible, so subtracting one counts the tool windows open
        // before it.
        const int open = static_cast<int>(openToolWindows().size()) - 1;
        // adjustSize gives the preferred size, which the resize then trims to the area but never
        // below the minimum hint: a 1200-wide frame with a 600 minimum becomes 1000 wide in a
        // 1000-wide area.
        frame->adjustSize();
        const QRect area = m_mdi->viewport()->rect();
        // Within the work area as far as the window can shrink; its own scroll bars, or the
        // work area's, reach the rest.
        frame->resize(
            std::max(frame->minimumSizeHint().width(), std::min(frame->width(), area.width())),
            std::max(frame->minimumSizeHint().height(), std::min(frame->height(), area.height())));
        // Each earlier window shifts the next 24 pixels left and down: in a 1000 by 700 area a 400
        // by 300 frame opened first goes to x = 999 - 400 - 24 = 575, y = min(8, 399) = 8; opened
        // second, to x = 551, y = 32.
        const int x = std::max(0, area.right() - frame->width() - kCascade * (open + 1));
        const int y =
            std::min(kCascade * open + kCascade / 3, std::max(0, area.bottom() - frame->height()));
        frame->move(x, y);
    }
    // Later showings keep the frame where it was left; only activation and lowering repeat.
    m_mdi->setActiveSubWindow(frame);
    lowerFixedChildren();
}

void MainWindow::showFixedChild(QWidget* window, FixedPlace place) {
    if (window == nullptr) {
        return;
    }
    QMdiSubWindow* frame = addFrame(window);
    // A frame is listed once, with the place first given; a later call with another place keeps
    // the old one.
    const bool known = std::any_of(m_fixed.begin(), m_fixed.end(),
                                   [frame](const FixedChild& f) { return f.frame == frame; });
    if (!known) {
        m_fixed.push_back({frame, place});
    }
    // Fixed children are frameless: they are laid out, not moved by hand.
    frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    window->show();
    frame->show();
    // Resize events of the viewport make eventFilter lay the fixed children out again.
    m_mdi->viewport()->installEventFilter(this);
    placeFixedChildren();
    m_mdi->setActiveSubWindow(frame);
    lowerFixedChildren();
}

// Only visible fixed frames take room. With an area of 1200 by 800, a Top window wanting 500 high
// and a Left window wanting 300 wide, and no TopLeft: top becomes 400, Left gets (0, 0, 300, 800),
// Top (300, 0, 900, 400) and a Rest window (300, 400, 900, 400).
void MainWindow::placeFixedChildren() {
    const QRect area = m_mdi->viewport()->rect();
    const auto shown = [](const FixedChild& f, FixedPlace place) {
        return f.frame != nullptr && f.frame->isVisible() && f.place == place;
    };
    const auto wanted = [](const FixedChild& f) {
        const QWidget* w = f.frame->widget();
        return QSize(std::max(w->minimumWidth(), w->sizeHint().width()),
                     std::max(w->minimumHeight(), w->sizeHint().height()));
    };
    // The top band is as high as the Combo editor asks to be, never more than half the area;
    // the Combo bank window beside it takes the same height.
    int top = 0;
    bool topLeft = false;
    for (const FixedChild& f : m_fixed) {
        if (shown(f, FixedPlace::Top) || shown(f, FixedPlace::TopLeft)) {
            top = std::max(top, wanted(f).height());
            topLeft = topLeft || f.place == FixedPlace::TopLeft;
        }
    }
    top = std::min(top, area.height() / 2);
    // The left column: the bank windows side by side below the Combo bank window.
    int left = area.left();
    for (const FixedChild& f : m_fixed) {
        if (shown(f, FixedPlace::Left)) {
            const int width = wanted(f).width();
            // With a TopLeft window shown the left column starts below the top band, otherwise at
            // the top of the area.
            const int y = topLeft ? area.top() + top : area.top();
            f.frame->setGeometry(left, y, width, area.bottom() + 1 - y);
            left += width;
        }
    }
    // The Combo editor stands beside the Combo bank window, the Program editor beside the
    // Program bank window; each follows its own bank window's width.
    int topStart = left;
    for (const FixedChild& f : m_fixed) {
        if (shown(f, FixedPlace::TopLeft)) {
            const int width = wanted(f).width();
            f.frame->setGeometry(area.left(), area.top(), width, top);
            // A TopLeft window moves the start of the Top band to its own right edge, whatever the
            // width of the left column.
            topStart = area.left() + width;
        }
    }
    for (const FixedChild& f : m_fixed) {
        if (shown(f, FixedPlace::Top)) {
            f.frame->setGeometry(topStart, area.top(), std::max(0, area.right() + 1 - topStart),
                                 top);
        }
    }
    // Rest fills what lies right of the left column and below the top band, never with a negative
    // size.
    for (const FixedChild& f : m_fixed) {
        if (shown(f, FixedPlace::Rest)) {
            f.frame->setGeometry(left, area.top() + top, std::max(0, area.right() + 1 - left),
                                 std::max(0, area.height() - top));
        }
    }
}

bool MainWindow::isFixedFrame(const QObject* object) const {
    return std::any_of(m_fixed.begin(), m_fixed.end(),
                       [object](const FixedChild& f) { return f.frame == object; });
}

void MainWindow::lowerFixedChildren() {
    // Clicking a fixed child activates it, and activation raises; the tool windows must stay
    // in front of it all the same.
    if (m_lowering) {
        return;
    }
    // Set while lowering because each lower sends a ZOrderChange that eventFilter would answer by
    // calling here again.
    m_lowering = true;
    for (const FixedChild& f : m_fixed) {
        if (f.frame != nullptr) {
            f.frame->lower();
        }
    }
    m_lowering = false;
}

QList<QWidget*> MainWindow::openToolWindows() const {
    QList<QWidget*> open;
    // StackingOrder runs back to front; prepending reverses it, so the frontmost window comes
    // first, the order the Window menu lists.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::StackingOrder)) {
        if (!isFixedFrame(sub) && sub->isVisible() && sub->widget() != nullptr) {
            open.prepend(sub->widget());
        }
    }
    return open;
}

void MainWindow::bringToFront(QWidget* window) {
    // Fixed frames and windows without a frame are ignored; showNormal undoes a minimized or
    // maximized state before the raise.
    if (QMdiSubWindow* frame = frameOf(window); frame != nullptr && !isFixedFrame(frame)) {
        window->show();
        frame->showNormal();
        frame->raise();
        m_mdi->setActiveSubWindow(frame);
        lowerFixedChildren();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize && watched == m_mdi->viewport()) {
        placeFixedChildren();
    }
    // A fixed frame brought forward by any means is sent back at once.
    if (type == QEvent::ZOrderChange && isFixedFrame(watched)) {
        lowerFixedChildren();
    }
    // A window that hides itself instead of closing takes its frame along, so no empty frame
    // is left in the area.
    if (type == QEvent::Hide && !event->spontaneous()) {
        // Spontaneous Hide events come from the window system, as when the application is
        // minimized, and leave the frames as they are.
        for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
            if (sub->widget() == watched && sub->isVisible()) {
                sub->hide();
            }
        }
    }
    // The base class decides the result, so nothing is filtered out here.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeWindowNamed(const QString& objectName) {
    // The first framed window with this name is closed and the search stops; otherwise every
    // top-level widget of that name, and then a separate window among this window's children, is
    // closed.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() != nullptr && sub->widget()->objectName() == objectName) {
            // Frames made by addFrame are not deleted on close, so this only hides it.
            sub->close();
            return;
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName) {
            w->close();
        }
    }
    if (auto* child = findChild<QWidget*>(objectName); child != nullptr && child->isWindow()) {
        child->close();
    }
}

void MainWindow::showMidiSetup() {
    // A child of the main window, like every other tool window.
    showChild(m_app.midiSetupWindow());
}

void MainWindow::showSysExMonitor() {
    // showChild ignores null, so an absent monitor window opens nothing.
    showChild(m_app.sysExMonitorWindow());
}

void MainWindow::showHelp(int topic) {
    m_app.showHelp(topic);
}

void MainWindow::toggleVirtualPiano() {
    const bool show = !m_pianoPanel->isVisible();
    m_pianoPanel->setVisible(show);
    // Stored as 0 or 1 for load to read.
    m_app.settings().virtualPianoShown = show ? 1 : 0;
}

// --- Mode and model ---------------------------------------------------------------------------

void MainWindow::switchMode(int comboMode) {
    // Clicking the Combo-mode button ticks it in the exclusive group; on the mono model
    // arrangeForMode(0) puts the tick back on Program mode and nothing switches.
    if (comboMode == 1 && !m_data.state.isPoly()) {
        arrangeForMode(0); // the mono model has no Combo mode
        return;
    }
    // Otherwise the Combo store does the switch; this method arranges nothing itself.
    m_app.stores().combo.switchMode(comboMode);
}

void MainWindow::arrangeForMode(int comboMode) {
    // The Combo layout needs both mode 1 and the poly model; mode 1 on the mono model gets the
    // Program layout.
    const bool combo = comboMode == 1 && m_data.state.isPoly();
    m_comboMenu->arrangeForMode(combo);
    m_editMenu->arrangeForMode(combo);
    m_writeCombo->setVisible(combo);
    m_receiveProgram->setVisible(!combo);
    m_sendProgram->setVisible(!combo);
    m_writeProgram->setVisible(!combo);
    m_toComboMode->setChecked(combo);
    m_toProgramMode->setChecked(!combo);
    // The hook, when set, shows or hides the Combo windows before the fixed frames are laid out,
    // so the bands follow what it changed.
    if (m_hooks.showComboWindows) {
        m_hooks.showComboWindows(combo);
    }
    placeFixedChildren();
}

void MainWindow::selectModel(InstrumentModel model) {
    m_optionsMenu->selectModel(model);
}

void MainWindow::showModel(bool afterSwitch) {
    // Only the poly model offers the Combo-mode button.
    m_toComboMode->setVisible(m_data.state.isPoly());
    showModelPanel(afterSwitch);
}

void MainWindow::showModelPanel(bool afterSwitch) {
    // The poly model always gets the poly text; the other model gets a separate text right after a
    // switch.
    const char* text = m_data.state.isPoly() ? kPolyPanel
                       : afterSwitch         ? kVeltrixPanelAfterSwitch
                                             : kVeltrixPanel;
    m_modelPanel->setText(QString::fromLatin1(text));
}

// --- Menus the other windows use ----------------------------------------------------------------

QMenu* MainWindow::comboPartMenu() const {
    return m_editMenu->comboPartMenu();
}

void MainWindow::showComboPartMenu(const QPoint& at, const std::string& partValues, bool fromBank) {
    m_editMenu->showComboPartMenu(at, partValues, fromBank);
}

// --- Bulk jobs -------------------------------------------------------------------------------

void MainWindow::bulkReceive(int kind) {
    // The job kind is recorded in the state before the hook runs, and even when no hook is set.
    m_data.state.bulkJob = kind;
    if (m_hooks.bulkReceive) {
        m_hooks.bulkReceive(kind);
    }
}

void MainWindow::bulkTransmit(int kind) {
    m_data.state.bulkJob = kind;
    if (m_hooks.bulkTransmit) {
        m_hooks.bulkTransmit(kind);
    }
}

// --- Transport ----------------------------------------------------------------------------

void MainWindow::sequencerStart() {
    m_app.ports().sequencerStart();
}

void MainWindow::sequencerStop() {
    m_app.ports().sequencerStop();
}

void MainWindow::sequencerContinue() {
    m_app.ports().sequencerContinue();
}

void MainWindow::sequencerReset() {
    // The port layer puts both reset buttons back to their reset picture once it has sent.
    m_app.ports().sequencerReset();
}

void MainWindow::releaseResetButtons() {
    // Releases the toolbar's reset button and leaves the rest to the showSequencerReset hook,
    // which does nothing while unset.
    m_resetButton->setDown(false);
    run(m_hooks.showSequencerReset);
}

// --- Recent files -----------------------------------------------------------------------------

void MainWindow::showRecentFiles(const RecentMenuItems& items) {
    m_fileMenu->showRecentFiles(items);
}

// --- Keys ---------------------------------------------------------------------------------

bool MainWindow::handleShortcut(int keyCode, KeyModifiers /*modifiers*/) {
    FileCommands& files = m_app.fileCommands();
    // mainShortcut maps the key code alone; modifiers are not consulted. True tells the caller the
    // key was used, and MainShortcut::None returns false so the caller can handle it.
    switch (mainShortcut(keyCode)) {
    case MainShortcut::CopyProgram:
        m_editMenu->copyProgram();
        return true;
    case MainShortcut::PasteProgram:
        m_editMenu->pasteProgram();
        return true;
    case MainShortcut::InitializeProgram:
        m_editMenu->initializeProgram();
        return true;
    case MainShortcut::LoadAll:
        files.loadAllDataWithDialog();
        return true;
    case MainShortcut::SaveAll:
        files.saveAllData();
        return true;
    case MainShortcut::PhantomBanks:
        run(m_hooks.showPhantomBanks);
        return true;
    case MainShortcut::PatchView:
        run(m_hooks.showPatchView);
        return true;
    case MainShortcut::ReceiveAll:
        bulkReceive(bulkjob::kEverything);
        return true;
    case MainShortcut::TransmitAll:
        bulkTransmit(bulkjob::kEverything);
        return true;
    case MainShortcut::CcJoystick:
        run(m_hooks.showJoystick);
        return true;
    case MainShortcut::Librarian:
        run(m_hooks.showLibrarian);
        return true;
    case MainShortcut::None:
        break;
    }
    return false;
}

// --- Status line ---------------------------------------------------------------------------

void MainWindow::showFieldA(const std::string& text) {
    m_statA->setText(displayText(text));
    // The announcer reads the label's text after displayText converted it.
    m_announcer->sayStatus(m_statA->text());
}

void MainWindow::showFieldB(const std::string& text) {
    // Field B is set without the announcer.
    m_statB->setText(displayText(text));
}

void MainWindow::showConnection(const LinkStatus& status) {
    const QString text = QString::fromStdString(status.text);
    m_connection->setText(text);
    m_connection->setAccessibleName(text); // what a screen reader reads is the state itself
    const QString open = QStringLiteral("Click to open the MIDI setup (F2).");
    // Any advice comes first, then the hint about the setup; the accessible description repeats
    // the whole tooltip.
    m_connection->setToolTip(
        status.advice.empty() ? open : QString::fromStdString(status.advice) + "\n" + open);
    m_connection->setAccessibleDescription(m_connection->toolTip());
    // Connected gets the enabled colour, the three failure states the disabled one, and any other
    // state the default.
    if (status.state == LinkState::Connected) {
        theme::setTextColour(m_connection, theme::Colour::PortEnabledText);
        // A MIDI system that could not be used no longer matters once the instrument answers.
        if (m_statC->text().startsWith(QStringLiteral("Not usable: "))) {
            showFieldC({});
        }
    } else if (status.state == LinkState::NoReply || status.state == LinkState::PortFailed ||
               status.state == LinkState::OtherDevice) {
        theme::setTextColour(m_connection, theme::Colour::PortDisabledText);
    } else {
        theme::clearTextColour(m_connection);
    }
}

void MainWindow::showFieldC(const std::string& text) {
    m_statC->setText(displayText(text));
    m_statC->setToolTip(displayText(text)); // the field is narrow; the whole text on hover
    m_announcer->sayStatus(m_statC->text());
}

void MainWindow::setLevel(int value) {
    // Out-of-range values are clamped: 200 shows 127 and -5 shows 0.
    m_level->setValue(std::clamp(value, 0, kLevelMaximum));
}

// Override cursors stack: each busy call pushes a wait cursor and each non-busy call removes one,
// so calls must pair; a non-busy call with none left does nothing.
void MainWindow::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

// --- Hooks, look, feedback ---------------------------------------------------------------------

void MainWindow::dependsOn(QObject* itemOrButton, std::function<bool()> hookSet) {
    // A null item, such as a name watchHooks could not find, is not tracked.
    if (itemOrButton != nullptr) {
        m_hooked.push_back({itemOrButton, std::move(hookSet)});
    }
}

void MainWindow::updateHookedItems() {
    // Every tracked item is refreshed from its own hook, whichever hook changed; an item that
    // reads null, or is neither action nor widget, is skipped.
    for (const HookedItem& h : m_hooked) {
        const bool set = h.hookSet();
        if (auto* action = qobject_cast<QAction*>(h.item.data())) {
            action->setEnabled(set);
        } else if (auto* widget = qobject_cast<QWidget*>(h.item.data())) {
            widget->setEnabled(set);
        }
    }
}

void MainWindow::watchHooks() {
    // Actions are tried before widgets: menu and toolbar items are actions, the transport buttons
    // widgets.
    const auto item = [this](const char* name) -> QObject* {
        const QString n = QString::fromLatin1(name);
        if (auto* action = findChild<QAction*>(n)) {
            return action;
        }
        return findChild<QWidget*>(n);
    };
    // A change of one hook refreshes all tracked items; each predicate holds a reference to its
    // hook, which lives in m_hooks as long as the window.
    const auto link = [this, &item](auto& hook, std::initializer_list<const char*> names) {
        hook.onChange([this] { updateHookedItems(); });
        for (const char* name : names) {
            dependsOn(item(name), [&hook] { return static_cast<bool>(hook); });
        }
    };
    MainWindowHooks& h = m_hooks;
    link(h.showLibrarian, {"mnuLibrarian", "libraryButton_0"});
    link(h.showPhantomBanks, {"mnuPhantomBanks", "libraryButton_1"});
    link(h.showPatchView, {"mnuPatchView"});
    link(h.osUpdate, {"mnuOsUpdate"});
    link(h.showMainSettings, {"mnuMainSettings", "globalPL"});
    link(h.showSequencer, {"mnuSequencer", "lblSequencer"});
    link(h.showWaveEditor, {"mnuWaveEditor"});
    link(h.showGenetics, {"mnuGenetics"});
    link(h.showMorpher, {"mnuMorpher"});
    link(h.showJoystick, {"mnuJoystick", "joystick"});
    link(h.panic, {"mnuPanic", "panic"});
    link(h.showCcSliders, {"mnuCcSliders"});
    link(h.showControllerMap, {"mnuControllerMap"});
    link(h.addSnapshot, {"mnuAddSnapshot", "snapshotButton"});
    link(h.viewSnapshots, {"mnuViewSnapshots"});
    link(h.compareWithInstrument, {"mnuCompareVeltrix"});
    // Undo and redo states go to the Edit menu, whose update sets captions and enabled states from
    // them.
    h.undo.onChange([this] { m_editMenu->update(); });
    h.redo.onChange([this] { m_editMenu->update(); });
    h.undoCaption.onChange([this] { m_editMenu->update(); });
    link(h.writeCombo, {"writeM"});
    link(h.writeProgram, {"writeS"});
    // These names must match the object names the menus give their receive items; an unmatched
    // name is not tracked and stays enabled.
    link(h.bulkReceive,
         {"mnuReceiveAll", "mnuComboReceive_0", "mnuComboReceive_1", "mnuComboReceive_2",
          "mnuComboReceive_3", "mnuProgramReceive_0", "mnuProgramReceive_1", "mnuProgramReceive_2",
          "mnuProgramReceive_3", "mnuProgramReceive_4", "mnuReceiveWaves"});
    link(h.bulkTransmit, {"mnuTransmitAll", "mnuComboTransmit_0", "mnuComboTransmit_1",
                          "mnuComboTransmit_2", "mnuComboTransmit_3", "mnuProgramTransmit_0",
                          "mnuProgramTransmit_1", "mnuProgramTransmit_2", "mnuProgramTransmit_3",
                          "mnuProgramTransmit_4", "mnuTransmitWaves"});
    h.showSequencerReset.onChange({});
    // One pass now disables every item whose hook is not yet set.
    updateHookedItems();
}

void MainWindow::chooseLook(LookChoice choice) {
    m_optionsMenu->chooseLook(choice);
}

void MainWindow::applyLook() {
    m_mdi->setBackground(theme::colour(theme::Colour::WorkArea));
    QPalette notice = m_feedback->palette();
    notice.setColor(QPalette::Window, theme::colour(theme::Colour::NoticeBackground));
    notice.setColor(QPalette::WindowText, theme::colour(theme::Colour::NoticeText));
    m_feedback->setPalette(notice);
}

void MainWindow::showFeedback(const QString& text) {
    m_feedback->setText(text);
    // An empty text hides the label but still goes to the announcer and restarts the timer.
    m_feedback->setVisible(!text.isEmpty());
    m_announcer->say(text);
    m_feedbackTimer->start();
}

} // namespace veltrix
