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
#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/message_dialogs.h"
#include "app/ui/theme.h"
#include "instrument/messages.h"
#include "midi/ui/midi_setup_window.h"

namespace veltrix {

namespace {

constexpr int kMaxVelocity = 127;
constexpr int kMaxChannel = 15;
constexpr int kLevelMaximum = 127;
// Large enough for the Program editor beside the menus and status line; smaller screens get
// their whole work area.
constexpr int kDefaultWidth = 1480;
constexpr int kDefaultHeight = 940;
constexpr const char* kPolyPanel = "VELTRIX-POLY  ";
constexpr const char* kVeltrixPanel = "VELTRIX ";
constexpr const char* kVeltrixPanelAfterSwitch = "VELTRIX  ";
constexpr const char* kInitialProgramName = "Initial Program";
constexpr const char* kInitialComboName = "Initial Combo  ";

constexpr int kFeedbackMs = 5000;

// A Program or Combo name in a menu caption: "&" in a name is no access key.
QString nameInCaption(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()))
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A Program or Combo name for a sentence, without its padding.
QString latin1Name(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())).trimmed();
}

QString bankLetter(int bank) {
    return QString(QLatin1Char(static_cast<char>('A' + bank)));
}

// "&" in a path must not become an access key.
QString menuText(const std::string& caption) {
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

const char* const kProgramBankCaptions[] = {"Program Bank &A", "Program Bank &B", "Program Bank &C",
                                            "Program Bank &D"};
const char* const kComboBankCaptions[] = {"Combo Bank &A", "Combo Bank &B", "Combo Bank &C"};

} // namespace

MainWindow::MainWindow(EditorApplication& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_data(app.data()) {
    setObjectName(QStringLiteral("Qmain"));
    setWindowTitle(QString::fromLatin1(appinfo::kProductName));
    KeyboardRoutingFilter::setWindowKind(this, WindowKind::Main);
    const QRect available = screen()->availableGeometry();
    resize(std::min(kDefaultWidth, available.width()),
           std::min(kDefaultHeight, available.height()));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // On a small screen a window that cannot shrink to the work area is scrolled to instead.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { lowerFixedChildren(); });

    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_mdi, 1);
    setCentralWidget(centre);

    buildMenus();
    buildToolbar();
    buildPianoPanel();
    column->addWidget(m_pianoPanel);
    buildStatusBar();
    arrangeForMode(m_data.state.comboMode);
    watchHooks();
    applyLook();
    connect(theme::notifier(), &theme::Notifier::changed, this, [this] { applyLook(); });

    Views& views = m_app.views();
    views.status = this;
    views.mainWindow = this;
    m_app.recentFiles().setMainWindowMenu(this);
}

MainWindow::~MainWindow() {
    // The area outlives this window's members while it closes its frames.
    m_mdi->disconnect(this);
    m_fixed.clear();
    Views& views = m_app.views();
    if (views.status == this) {
        views.status = nullptr;
    }
    if (views.mainWindow == this) {
        views.mainWindow = nullptr;
    }
    m_app.recentFiles().setMainWindowMenu(nullptr);
}

// --- Building -----------------------------------------------------------------------------

QAction* MainWindow::addItem(QMenu* menu, const QString& caption, const char* name,
                             const QKeySequence& shortcut, std::function<void()> action) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    if (action) {
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    }
    return a;
}

QMenu* MainWindow::addSubmenu(QMenu* menu, const QString& caption, const char* name) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

void MainWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildMidiMenu();
    buildComboMenu();
    buildProgramMenu();
    buildWaveMenu();
    buildOptionsMenu();
    buildSnapshotMenu();
    buildWindowMenu();
    buildHelpMenu();
    m_sysExMonitorMenu = menuBar()->addAction(QStringLiteral("          SYSEX COMMANDS"));
    m_sysExMonitorMenu->setObjectName(QStringLiteral("mnuSysexMonitor"));
    m_sysExMonitorMenu->setVisible(false);
    connect(m_sysExMonitorMenu, &QAction::triggered, this, [this] { showSysExMonitor(); });
}

void MainWindow::buildFileMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&File"));
    m->setObjectName(QStringLiteral("mnuFile"));
    addItem(m, QStringLiteral("&Load All Veltrix Data"), "mnuLoadAll", Qt::CTRL | Qt::Key_O,
            [this] { m_app.fileCommands().loadAllDataWithDialog(); });
    addItem(m, QStringLiteral("&Save All Veltrix Data As"), "mnuSaveAll", Qt::CTRL | Qt::Key_S,
            [this] { saveAllData(); });
    m->addSeparator();
    addItem(m, QStringLiteral("Program Librarian"), "mnuLibrarian", Qt::CTRL | Qt::Key_Y,
            [this] { run(m_hooks.showLibrarian); });
    addItem(m, QStringLiteral("Program Phantom Banks"), "mnuPhantomBanks", Qt::CTRL | Qt::Key_M,
            [this] { run(m_hooks.showPhantomBanks); });
    addItem(m, QStringLiteral("&Patch View"), "mnuPatchView", Qt::CTRL | Qt::Key_P,
            [this] { run(m_hooks.showPatchView); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Veltrix OS Update"), "mnuOsUpdate", {},
            [this] { run(m_hooks.osUpdate); });
    m->addSeparator();
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QByteArray name = "mnuHistory_" + QByteArray::number(i);
        m_history[static_cast<std::size_t>(i)] =
            addItem(m, QString(), name.constData(), {}, [this, i] { openRecentFile(i); });
        m_history[static_cast<std::size_t>(i)]->setVisible(false);
    }
    m_historySeparator = m->addSeparator();
    addItem(m, QStringLiteral("E&xit"), "mnuExit", {}, [this] { close(); });
}

void MainWindow::buildEditMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Edit"));
    m->setObjectName(QStringLiteral("mnuEdit"));
    connect(m, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });
    m_undo = addItem(m, QStringLiteral("Undo"), "mnuUndo", Qt::CTRL | Qt::Key_Z,
                     [this] { run(m_hooks.undo); });
    m_redo = addItem(m, QStringLiteral("Redo"), "mnuRedo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
                     [this] { run(m_hooks.redo); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Copy Program"), "mnuCopyProgram", Qt::CTRL | Qt::Key_C,
            [this] { copyProgram(); });
    m_pasteProgram = addItem(m, QStringLiteral("&Paste Program"), "mnuPasteProgram",
                             Qt::CTRL | Qt::Key_V, [this] { pasteProgram(); });
    m_comboSeparator = m->addSeparator();
    m_copyCombo = addItem(m, QStringLiteral("C&opy Combo"), "mnuCopyCombo", Qt::CTRL | Qt::Key_F,
                          [this] { copyCombo(); });
    m_pasteCombo = addItem(m, QStringLiteral("P&aste Combo"), "mnuPasteCombo", Qt::CTRL | Qt::Key_G,
                           [this] { pasteCombo(); });
    m_comboPartMenu = addSubmenu(m, QStringLiteral("Combo Part"), "mnuComboPart");
    m_comboPartMenu->menuAction()->setVisible(false);
    connect(m_comboPartMenu, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });
    addItem(m_comboPartMenu, QStringLiteral("&Copy Part"), "mnuCopyPart", {},
            [this] { copyPart(); });
    m_pastePart = addItem(m_comboPartMenu, QStringLiteral("&Paste Part"), "mnuPastePart", {},
                          [this] { pastePart(); });
    m_initPart = addItem(m_comboPartMenu, QStringLiteral("&Initialize Part"), "mnuInitPart", {},
                         [this] { initializePart(); });
    // Once the menu is gone, the next opening starts from the Combo editor's own part again.
    connect(m_comboPartMenu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            m_partCopySource.clear();
            m_partMenuFromBank = false;
        });
    });
    m->addSeparator();
    addItem(m, QStringLiteral("Initialize Program"), "mnuInitProgram", Qt::CTRL | Qt::Key_I,
            [this] { initializeProgram(); });
    m_initCombo = addItem(m, QStringLiteral("Initialize Combo"), "mnuInitCombo",
                          Qt::CTRL | Qt::Key_U, [this] { initializeCombo(); });
    updateEditMenu();
}

void MainWindow::buildMidiMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("M&idi"));
    m->setObjectName(QStringLiteral("mnuMidi"));
    addItem(m, QStringLiteral("&Receive All Data"), "mnuReceiveAll", Qt::CTRL | Qt::Key_R,
            [this] { bulkReceive(bulkjob::kEverything); });
    addItem(m, QStringLiteral("&Transmit All Data"), "mnuTransmitAll", Qt::CTRL | Qt::Key_T,
            [this] { bulkTransmit(bulkjob::kEverything); });
    addItem(m, QStringLiteral("Compare With Veltrix…"), "mnuCompareVeltrix", {},
            [this] { run(m_hooks.compareWithInstrument); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Main Settings"), "mnuMainSettings", Qt::Key_F5,
            [this] { run(m_hooks.showMainSettings); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Midi Setup"), "mnuMidiSetup", Qt::Key_F2,
            [this] { showMidiSetup(); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Panic (All Notes Off)"), "mnuPanic", {},
            [this] { run(m_hooks.panic); });
}

void MainWindow::buildComboMenu() {
    m_comboMenu = menuBar()->addMenu(QStringLiteral("&Combo"));
    m_comboMenu->setObjectName(QStringLiteral("mnuCombo"));
    m_comboMenu->menuAction()->setObjectName(QStringLiteral("mnuCombo"));
    QMenu* receive = addSubmenu(m_comboMenu, QStringLiteral("&Receive Bank"), "mnuComboReceive");
    QMenu* transmit = addSubmenu(m_comboMenu, QStringLiteral("&Transmit Bank"), "mnuComboTransmit");
    for (int b = 0; b < kComboBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(receive, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboReceive_" + n).constData(), {},
                [this, b] { bulkReceive(bulkjob::kComboBankA + b); });
        addItem(transmit, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboTransmit_" + n).constData(), {},
                [this, b] { bulkTransmit(bulkjob::kComboBankA + b); });
    }
    receive->addSeparator();
    transmit->addSeparator();
    addItem(receive, QStringLiteral("All C&ombo Banks"), "mnuComboReceive_3", {},
            [this] { bulkReceive(bulkjob::kAllCombos); });
    addItem(transmit, QStringLiteral("All C&ombo Banks"), "mnuComboTransmit_3", {},
            [this] { bulkTransmit(bulkjob::kAllCombos); });
    m_comboMenu->addSeparator();
    QMenu* load =
        addSubmenu(m_comboMenu, QStringLiteral("&Load Combo Bank To"), "mnuComboLoadBank");
    QMenu* save = addSubmenu(m_comboMenu, QStringLiteral("&Save Combo Bank"), "mnuComboSaveBank");
    for (int b = 0; b < kComboBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(load, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboLoadBank_" + n).constData(), {},
                [this, b] { bankFile(false, false, b); });
        addItem(save, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboSaveBank_" + n).constData(), {}, [this, b] { bankFile(false, true, b); });
    }
    m_comboMenu->addSeparator();
    addItem(m_comboMenu, QStringLiteral("L&oad Single Combo"), "mnuLoadSingleCombo", {}, [this] {
        fileCommand(
            [this] { return m_app.fileCommands().loadSingleCombo(); },
            [](const QString& file) { return QStringLiteral("Combo loaded from %1").arg(file); });
    });
    addItem(m_comboMenu, QStringLiteral("Sa&ve Single  Combo"), "mnuSaveSingleCombo", {}, [this] {
        const EditorState& st = m_data.state;
        const ComboRecord& slot = m_data.comboBanks.at(static_cast<std::size_t>(
            st.currentComboBank))[static_cast<std::size_t>(st.currentComboSlot)];
        fileCommand(
            [this, &slot] { return m_app.fileCommands().saveSingleCombo(slot.data, slot.name); },
            [](const QString& file) { return QStringLiteral("Combo saved to %1").arg(file); });
    });
    m_comboMenu->addSeparator();
    QMenu* init = addSubmenu(m_comboMenu, QStringLiteral("&Initialize"), "mnuComboInit");
    for (int b = 0; b < kComboBankCount; ++b) {
        addItem(init, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboInit_" + QByteArray::number(b)).constData(), {},
                [this, b] { initializeComboBank(b); });
    }
}

void MainWindow::buildProgramMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Program"));
    m->setObjectName(QStringLiteral("mnuProgram"));
    addItem(m, QStringLiteral("Sequencer"), "mnuSequencer", Qt::Key_F6,
            [this] { run(m_hooks.showSequencer); });
    m->addSeparator();
    QMenu* receive = addSubmenu(m, QStringLiteral("&Receive Bank"), "mnuProgramReceive");
    QMenu* transmit = addSubmenu(m, QStringLiteral("&Transmit Bank"), "mnuProgramTransmit");
    for (int b = 0; b < kProgramBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(receive, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramReceive_" + n).constData(), {},
                [this, b] { bulkReceive(bulkjob::kProgramBankA + b); });
        addItem(transmit, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramTransmit_" + n).constData(), {},
                [this, b] { bulkTransmit(bulkjob::kProgramBankA + b); });
    }
    receive->addSeparator();
    transmit->addSeparator();
    addItem(receive, QStringLiteral("All &Program Banks"), "mnuProgramReceive_4", {},
            [this] { bulkReceive(bulkjob::kAllPrograms); });
    addItem(transmit, QStringLiteral("All &Program Banks"), "mnuProgramTransmit_4", {},
            [this] { bulkTransmit(bulkjob::kAllPrograms); });
    m->addSeparator();
    QMenu* load = addSubmenu(m, QStringLiteral("&Load Program Bank To"), "mnuProgramLoadBank");
    QMenu* save = addSubmenu(m, QStringLiteral("&Save Program Bank"), "mnuProgramSaveBank");
    for (int b = 0; b < kProgramBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(load, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramLoadBank_" + n).constData(), {},
                [this, b] { bankFile(true, false, b); });
        addItem(save, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramSaveBank_" + n).constData(), {},
                [this, b] { bankFile(true, true, b); });
    }
    m->addSeparator();
    addItem(m, QStringLiteral("L&oad Single Program"), "mnuLoadSingleProgram", {}, [this] {
        fileCommand(
            [this] { return m_app.fileCommands().loadSingleProgram(); },
            [](const QString& file) { return QStringLiteral("Program loaded from %1").arg(file); });
    });
    addItem(m, QStringLiteral("Sa&ve Single Program"), "mnuSaveSingleProgram", {}, [this] {
        ProgramStore& store = m_app.stores().program;
        const std::string data = store.editBufferData();
        const std::string name = store.currentName();
        fileCommand(
            [this, &data, &name] { return m_app.fileCommands().saveSingleProgram(data, name); },
            [](const QString& file) { return QStringLiteral("Program saved to %1").arg(file); });
    });
    m->addSeparator();
    QMenu* init = addSubmenu(m, QStringLiteral("&Initialize"), "mnuProgramInit");
    for (int b = 0; b < kProgramBankCount; ++b) {
        addItem(init, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramInit_" + QByteArray::number(b)).constData(), {},
                [this, b] { initializeProgramBank(b); });
    }
}

void MainWindow::buildWaveMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&WaveShape"));
    m->setObjectName(QStringLiteral("mnuWaveShape"));
    addItem(m, QStringLiteral("OSC Wave Shapes"), "mnuWaveEditor", {},
            [this] { run(m_hooks.showWaveEditor); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Receive WaveShape Bank"), "mnuReceiveWaves", {},
            [this] { bulkReceive(bulkjob::kUserWaves); });
    addItem(m, QStringLiteral("&Transmit WaveShape Bank"), "mnuTransmitWaves", {},
            [this] { bulkTransmit(bulkjob::kUserWaves); });
}

void MainWindow::buildOptionsMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Options"));
    m->setObjectName(QStringLiteral("mnuOptions"));
    connect(m, &QMenu::aboutToShow, this,
            [this] { m_offline->setChecked(m_data.state.offlineEditing); });
    QMenu* model = addSubmenu(m, QStringLiteral("Veltrix Model"), "mnuModel");
    m_modelVeltrix = addItem(model, QStringLiteral("&Veltrix"), "mnuModelVeltrix", {},
                             [this] { selectModel(InstrumentModel::Veltrix); });
    m_modelPoly = addItem(model, QStringLiteral("&Poly"), "mnuModelPoly", {},
                          [this] { selectModel(InstrumentModel::PolyVeltrix); });
    m_modelVeltrix->setCheckable(true);
    m_modelPoly->setCheckable(true);
    m->addSeparator();
    addItem(m, QStringLiteral("Program G&enetics"), "mnuGenetics", {},
            [this] { run(m_hooks.showGenetics); });
    addItem(m, QStringLiteral("Morpher"), "mnuMorpher", {}, [this] { run(m_hooks.showMorpher); });
    m->addSeparator();
    addItem(m, QStringLiteral("&V-Piano"), "mnuVPiano", Qt::Key_F4,
            [this] { toggleVirtualPiano(); });
    addItem(m, QStringLiteral("&CC Joystick"), "mnuJoystick", Qt::CTRL | Qt::Key_J,
            [this] { run(m_hooks.showJoystick); });
    addItem(m, QStringLiteral("CC Sliders"), "mnuCcSliders", {},
            [this] { run(m_hooks.showCcSliders); });
    addItem(m, QStringLiteral("Contoller Map"), "mnuControllerMap", {},
            [this] { run(m_hooks.showControllerMap); });
    m->addSeparator();
    m_offline = addItem(m, QStringLiteral("OFF-LINE Editing"), "mnuOffline", {},
                        [this] { toggleOfflineEditing(); });
    m_offline->setCheckable(true);
    QMenu* background = addSubmenu(m, QStringLiteral("&Background"), "mnuBackground");
    const char* const captions[] = {"&Default", "&None", "&Program Bmp", "&Combo Bmp"};
    for (int i = 0; i < 4; ++i) {
        // Only the settings file chooses a background; the items keep the position they stand
        // for, as the file does.
        addItem(background, QString::fromLatin1(captions[i]),
                ("mnuBackground_" + QByteArray::number(i)).constData(), {},
                [this, i] { m_app.settings().background = i; });
    }
    background->setEnabled(false);
    background->menuAction()->setEnabled(false);
    m->addSeparator();
    m_sysExCommands = addItem(m, QStringLiteral("Sysex Commands"), "mnuSysexCommands", {},
                              [this] { toggleSysExLogging(); });
    m_sysExCommands->setCheckable(true);
    m->addSeparator();
    buildLookMenu(m);
}

void MainWindow::buildSnapshotMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Snapshots"));
    m->setObjectName(QStringLiteral("mnuSnapshots"));
    addItem(m, QStringLiteral("&Add Snapshot"), "mnuAddSnapshot", Qt::Key_F7,
            [this] { run(m_hooks.addSnapshot); });
    addItem(m, QStringLiteral("&View Snapshots"), "mnuViewSnapshots", Qt::Key_F8,
            [this] { run(m_hooks.viewSnapshots); });
}

void MainWindow::buildHelpMenu() {
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Help"));
    m->setObjectName(QStringLiteral("mnuHelp"));
    addItem(m, QStringLiteral("&Help Contents"), "mnuHelpContents", Qt::Key_F1,
            [this] { showHelp(kHelpContents); });
    addItem(m, QStringLiteral("How &to..."), "mnuHowTo", {}, [this] { showSupportWindow(this); });
    addItem(m, QStringLiteral("Keyboard Assignment"), "mnuKeyboardAssignment", {},
            [this] { showHelp(kHelpKeyboardAssignment); });
    addItem(m, QStringLiteral("About..."), "mnuAbout", {}, [this] { showAboutBox(this); });
}

QAction* MainWindow::addTool(QToolBar* bar, const char* key, const QString& tooltip,
                             const QString& icon, std::function<void()> action) {
    QAction* a = bar->addAction(QString::fromLatin1(key));
    a->setObjectName(QString::fromLatin1(key));
    a->setToolTip(tooltip);
    a->setIcon(theme::icon(icon));
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return a;
}

void MainWindow::buildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    const int icon = theme::metrics().toolbarIcon;
    bar->setIconSize(QSize(icon, icon));

    m_toComboMode = addTool(bar, "modeML", QStringLiteral("Change to Combo Mode"),
                            QStringLiteral("combo-mode"), [this] { switchMode(1); });
    m_toProgramMode = addTool(bar, "modePR", QStringLiteral("Change to Program Mode"),
                              QStringLiteral("program-mode"), [this] { switchMode(0); });
    bar->addSeparator();
    addTool(bar, "openPL", QStringLiteral("Load All Veltrix Data"), QStringLiteral("load-all"),
            [this] { m_app.fileCommands().loadAllDataWithDialog(); });
    addTool(bar, "savePL", QStringLiteral("Save All Veltrix Data"), QStringLiteral("save-all"),
            [this] { saveAllData(); });
    bar->addSeparator();
    m_receiveProgram =
        addTool(bar, "getprgPL", QStringLiteral("Receive Current Program"),
                QStringLiteral("receive-program"), [this] { receiveCurrentProgram(); });
    m_sendProgram = addTool(bar, "dumpprgPL", QStringLiteral("Send Current Program"),
                            QStringLiteral("send-program"), [this] { sendCurrentProgram(); });
    m_writeCombo = addTool(bar, "writeM", QStringLiteral("Write Combo to Veltrix"),
                           QStringLiteral("write-combo"), [this] { run(m_hooks.writeCombo); });
    m_writeProgram =
        addTool(bar, "writeS", QStringLiteral("Write Program To Veltrix"),
                QStringLiteral("write-program"), [this] { run(m_hooks.writeProgram); });
    bar->addSeparator();
    addTool(bar, "globalPL", QStringLiteral("Veltrix Main Settings"),
            QStringLiteral("main-settings"), [this] { run(m_hooks.showMainSettings); });
    addTool(bar, "midisetPL", QStringLiteral("Editor's Midi Setup and Test"),
            QStringLiteral("midi-setup"), [this] { showMidiSetup(); });
    addTool(bar, "joystick", QStringLiteral("Continuous Controllers  & PC Joystick"),
            QStringLiteral("joystick"), [this] { run(m_hooks.showJoystick); });
    addTool(bar, "piano", QStringLiteral("Virtual Mouse Piano"), QStringLiteral("piano"),
            [this] { toggleVirtualPiano(); });
    m_toComboMode->setCheckable(true);
    m_toProgramMode->setCheckable(true);
    auto* modes = new QActionGroup(this);
    modes->addAction(m_toComboMode);
    modes->addAction(m_toProgramMode);

    bar->addSeparator();
    buildTransport(bar);
    bar->addSeparator();
    addTool(bar, "panic",
            QStringLiteral("Panic: all notes and controllers off (Esc in a play window)"),
            QStringLiteral("panic"), [this] { run(m_hooks.panic); });
}

void MainWindow::buildTransport(QToolBar* bar) {
    const int iconSize = theme::metrics().toolbarIcon;
    auto button = [this, bar, iconSize](const char* name, const QString& tooltip,
                                        const QString& icon, std::function<void()> action) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tooltip);
        b->setIcon(theme::icon(icon));
        b->setAutoRaise(true);
        b->setIconSize(QSize(iconSize, iconSize));
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        bar->addWidget(b);
        return b;
    };
    button("libraryButton_0", QStringLiteral("Sound Banks Library"), QStringLiteral("library"),
           [this] { run(m_hooks.showLibrarian); });
    button("libraryButton_1", QStringLiteral("Sound Banks Library"),
           QStringLiteral("phantom-banks"), [this] { run(m_hooks.showPhantomBanks); });
    button("snapshotButton", QStringLiteral("Add current program to snap shots"),
           QStringLiteral("snapshot"), [this] { run(m_hooks.addSnapshot); });
    bar->addSeparator();

    auto* label = button("lblSequencer", QString(), QStringLiteral("sequencer"),
                         [this] { run(m_hooks.showSequencer); });
    label->setText(QStringLiteral("Sequencer"));
    label->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    button("seqStart", QStringLiteral("Seqencer Start (F9)"), QStringLiteral("seq-start"),
           [this] { sequencerStart(); });
    button("seqStop", QStringLiteral("Seqencer Stop (F11)"), QStringLiteral("seq-stop"),
           [this] { sequencerStop(); });
    button("seqContinue", QStringLiteral("Seqencer Continue (F12)"), QStringLiteral("seq-continue"),
           [this] { sequencerContinue(); });
    m_resetButton = button("seqReset", QStringLiteral("Seqencer Reset (F10)"),
                           QStringLiteral("seq-reset"), [this] { sequencerReset(); });
}

void MainWindow::buildPianoPanel() {
    m_pianoPanel = new QWidget(this);
    m_pianoPanel->setObjectName(QStringLiteral("pianoPanel"));
    auto* row = new QHBoxLayout(m_pianoPanel);
    row->setContentsMargins(4, 2, 4, 2);

    auto sliderColumn = [this, row](QSlider*& slider, QLabel*& label, const char* name,
                                    const QString& tooltip, int maximum) {
        auto* column = new QVBoxLayout();
        label = new QLabel(m_pianoPanel);
        label->setAlignment(Qt::AlignCenter);
        slider = new QSlider(Qt::Vertical, m_pianoPanel);
        theme::makePlayable(slider);
        slider->setObjectName(QString::fromLatin1(name));
        slider->setToolTip(tooltip);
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
    m_channelLabel->setText(QStringLiteral("Ch. 1"));

    connect(m_velocity, &QSlider::valueChanged, this, [this](int v) {
        m_velocityLabel->setText(QString::number(v));
        m_app.settings().playVelocity = v;
    });
    connect(m_channel, &QSlider::valueChanged, this, [this](int v) {
        m_channelLabel->setText(QStringLiteral("Ch. %1").arg(v + 1));
        m_app.settings().playChannel = v;
    });
    m_velocity->setValue(m_app.settings().playVelocity);
    m_velocityLabel->setText(QString::number(m_velocity->value()));

    m_pianoKeys = new QWidget(m_pianoPanel);
    m_pianoKeys->setObjectName(QStringLiteral("pianoKeysPlace"));
    m_pianoKeys->setMinimumHeight(64);
    auto* keys = new QVBoxLayout(m_pianoKeys);
    keys->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pianoKeys, 1);
    m_pianoPanel->hide();
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    auto field = [this, bar](const char* name, int stretch, int minimumWidth) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(minimumWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addWidget(label, stretch);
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
    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("lblFeedback"));
    m_feedback->setAutoFillBackground(true);
    m_feedback->setMargin(2);
    m_feedback->setIndent(6);
    m_feedback->hide();
    bar->addPermanentWidget(m_feedback);
    m_feedbackTimer = new QTimer(this);
    m_feedbackTimer->setObjectName(QStringLiteral("feedbackTimer"));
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
    showModelPanel(false);
}

// --- Load, activation, close -----------------------------------------------------------------

void MainWindow::load() {
    const EditorState& st = m_data.state;
    m_toComboMode->setVisible(st.isPoly());
    m_modelVeltrix->setChecked(!st.isPoly());
    m_modelPoly->setChecked(st.isPoly());
    showModelPanel(false);
    setWindowTitle(QString::fromLatin1(appinfo::kProductName));
    m_app.recentFiles().showAllDataFiles();
    releaseResetButtons();
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("Toolbar1")); bar != nullptr) {
        bar->show();
    }
    if (m_app.settings().virtualPianoShown > 0) {
        m_pianoPanel->show();
    }
    if (m_app.ports().outputOpen()) {
        receiveCurrentProgram();
    }
    m_loaded = true;
    m_app.values().mainWindowLoaded = true;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activated();
    }
}

void MainWindow::activated() {
    Settings& s = m_app.settings();
    m_channel->setValue(std::clamp(s.playChannel, 0, kMaxChannel));
    m_velocity->setValue(std::clamp(s.playVelocity, 0, kMaxVelocity));
    if (s.midiSetupShown == 0) {
        s.midiSetupShown = 1; // first, so the window opening cannot bring it back
        showMidiSetup();
    }
    s.midiSetupShown = 1;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // No question is asked and closing is never refused.
    if (!m_closing) {
        m_closing = true;
        m_app.closeRequest();
    }
    event->accept();
}

// --- Windows ---------------------------------------------------------------------------------

QMdiSubWindow* MainWindow::frameOf(const QWidget* window) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() == window) {
            return sub;
        }
    }
    return nullptr;
}

QMdiSubWindow* MainWindow::addFrame(QWidget* window) {
    QMdiSubWindow* frame = frameOf(window);
    if (frame != nullptr) {
        return frame;
    }
    frame = m_mdi->addSubWindow(window);
    frame->setObjectName(window->objectName() + QStringLiteral("Frame"));
    // Windows live as long as the program: closing one only hides it.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!window->testAttribute(Qt::WA_SetWindowIcon)) {
        frame->setWindowIcon(theme::applicationIcon());
    }
    window->installEventFilter(this);
    frame->installEventFilter(this);
    return frame;
}

void MainWindow::showChild(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    const bool first = frameOf(window) == nullptr;
    QMdiSubWindow* frame = addFrame(window);
    window->show();
    frame->showNormal();
    if (first) {
        // New tool windows stand at the top right of the work area, one below the other,
        // where they cover the least of the Program editor's start.
        constexpr int kCascade = 24;
        const int open = static_cast<int>(openToolWindows().size()) - 1;
        frame->adjustSize();
        const QRect area = m_mdi->viewport()->rect();
        // Within the work area as far as the window can shrink; its own scroll bars, or the
        // work area's, reach the rest.
        frame->resize(
            std::max(frame->minimumSizeHint().width(), std::min(frame->width(), area.width())),
            std::max(frame->minimumSizeHint().height(), std::min(frame->height(), area.height())));
        const int x = std::max(0, area.right() - frame->width() - kCascade * (open + 1));
        const int y =
            std::min(kCascade * open + kCascade / 3, std::max(0, area.bottom() - frame->height()));
        frame->move(x, y);
    }
    m_mdi->setActiveSubWindow(frame);
    lowerFixedChildren();
}

void MainWindow::showFixedChild(QWidget* window, FixedPlace place) {
    if (window == nullptr) {
        return;
    }
    QMdiSubWindow* frame = addFrame(window);
    const bool known = std::any_of(m_fixed.begin(), m_fixed.end(),
                                   [frame](const FixedChild& f) { return f.frame == frame; });
    if (!known) {
        m_fixed.push_back({frame, place});
    }
    frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    window->show();
    frame->show();
    m_mdi->viewport()->installEventFilter(this);
    placeFixedChildren();
    m_mdi->setActiveSubWindow(frame);
    lowerFixedChildren();
}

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
            topStart = area.left() + width;
        }
    }
    for (const FixedChild& f : m_fixed) {
        if (shown(f, FixedPlace::Top)) {
            f.frame->setGeometry(topStart, area.top(), std::max(0, area.right() + 1 - topStart),
                                 top);
        }
    }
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
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::StackingOrder)) {
        if (!isFixedFrame(sub) && sub->isVisible() && sub->widget() != nullptr) {
            open.prepend(sub->widget());
        }
    }
    return open;
}

void MainWindow::bringToFront(QWidget* window) {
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
    if (type == QEvent::ZOrderChange && isFixedFrame(watched)) {
        lowerFixedChildren();
    }
    // A window that hides itself instead of closing takes its frame along, so no empty frame
    // is left in the area.
    if (type == QEvent::Hide && !event->spontaneous()) {
        for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
            if (sub->widget() == watched && sub->isVisible()) {
                sub->hide();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeWindowNamed(const QString& objectName) {
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() != nullptr && sub->widget()->objectName() == objectName) {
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
    showChild(m_app.sysExMonitorWindow());
}

void MainWindow::showHelp(int topic) {
    m_app.showHelp(topic);
}

void MainWindow::toggleVirtualPiano() {
    const bool show = !m_pianoPanel->isVisible();
    m_pianoPanel->setVisible(show);
    m_app.settings().virtualPianoShown = show ? 1 : 0;
}

// --- Mode, model, OFF-LINE, logging ---------------------------------------------------------

void MainWindow::switchMode(int comboMode) {
    if (comboMode == 1 && !m_data.state.isPoly()) {
        arrangeForMode(0); // the mono model has no Combo mode
        return;
    }
    m_app.stores().combo.switchMode(comboMode);
}

void MainWindow::arrangeForMode(int comboMode) {
    const bool combo = comboMode == 1 && m_data.state.isPoly();
    // Disabled too: a hidden menu's access key would otherwise still swallow Alt+C.
    m_comboMenu->menuAction()->setVisible(combo);
    m_comboMenu->menuAction()->setEnabled(combo);
    m_comboSeparator->setVisible(combo);
    m_copyCombo->setVisible(combo);
    m_pasteCombo->setVisible(combo);
    m_initCombo->setVisible(combo);
    m_writeCombo->setVisible(combo);
    m_receiveProgram->setVisible(!combo);
    m_sendProgram->setVisible(!combo);
    m_writeProgram->setVisible(!combo);
    m_toComboMode->setChecked(combo);
    m_toProgramMode->setChecked(!combo);
    if (m_hooks.showComboWindows) {
        m_hooks.showComboWindows(combo);
    }
    placeFixedChildren();
}

void MainWindow::selectModel(InstrumentModel model) {
    EditorState& st = m_data.state;
    m_modelVeltrix->setChecked(model == InstrumentModel::Veltrix);
    m_modelPoly->setChecked(model == InstrumentModel::PolyVeltrix);
    if (model == InstrumentModel::Veltrix) {
        st.instrumentModel = InstrumentModel::Veltrix;
        m_toComboMode->setVisible(false);
        if (st.inComboMode()) {
            switchMode(0);
        }
        closeWindowNamed(QStringLiteral("Combo"));
        closeWindowNamed(QStringLiteral("Glb"));
        closeWindowNamed(QStringLiteral("CmbB"));
    } else {
        st.instrumentModel = InstrumentModel::PolyVeltrix;
        m_toComboMode->setVisible(true);
        closeWindowNamed(QStringLiteral("Glb"));
    }
    m_app.catalogue().rebuildModelEntries(st.instrumentModel);
    m_app.modelRangesChanged();
    showModelPanel(true);
}

void MainWindow::showModelPanel(bool afterSwitch) {
    const char* text = m_data.state.isPoly() ? kPolyPanel
                       : afterSwitch         ? kVeltrixPanelAfterSwitch
                                             : kVeltrixPanel;
    m_modelPanel->setText(QString::fromLatin1(text));
}

void MainWindow::toggleOfflineEditing() {
    m_data.state.offlineEditing = !m_data.state.offlineEditing;
    m_offline->setChecked(m_data.state.offlineEditing);
    if (auto* setup = qobject_cast<MidiSetupWindow*>(m_app.midiSetupWindow())) {
        setup->offlineChanged();
    }
    showFeedback(m_data.state.offlineEditing
                     ? QStringLiteral("OFF-LINE editing on: nothing is sent to the instrument")
                     : QStringLiteral("OFF-LINE editing off: edits reach the instrument again"));
}

void MainWindow::toggleSysExLogging() {
    const bool on = !m_data.state.sysExMonitor;
    m_data.state.sysExMonitor = on;
    m_sysExCommands->setChecked(on);
    m_sysExMonitorMenu->setVisible(on);
    if (!on) {
        closeWindowNamed(QStringLiteral("DebugSyx"));
    }
}

// --- Programs and Combos ---------------------------------------------------------------------

void MainWindow::receiveCurrentProgram() {
    m_app.outgoing().sendIfOnline(msg::requestEditBuffer());
}

void MainWindow::sendCurrentProgram() {
    ProgramStore& store = m_app.stores().program;
    store.sendEditBuffer();
    showFeedback(m_data.state.offlineEditing
                     ? QStringLiteral("OFF-LINE editing is on: the Program was not sent")
                     : QStringLiteral("Program \"%1\" sent to the instrument")
                           .arg(latin1Name(store.currentName())));
}

void MainWindow::updateEditMenu() {
    const ProgramClipboard& clip = m_data.programClipboard;
    const bool programFilled = clip.hasContent && !clip.entries.empty() &&
                               clip.entries.front().data.size() == kProgramDataSize;
    m_pasteProgram->setEnabled(programFilled);
    m_pasteProgram->setText(programFilled ? QStringLiteral("&Paste Program ") +
                                                nameInCaption(clip.entries.front().name)
                                          : QStringLiteral("&Paste Program"));
    const bool comboFilled =
        m_data.comboClipboardFull && m_data.comboClipboard.data.size() == kComboDataSize;
    m_pasteCombo->setEnabled(comboFilled);
    m_pasteCombo->setText(comboFilled ? QStringLiteral("P&aste Combo ") +
                                            nameInCaption(m_data.comboClipboard.name)
                                      : QStringLiteral("P&aste Combo"));
    m_pastePart->setEnabled(!m_partMenuFromBank && m_partClipboard.size() == kComboSettingsPerPart);
    m_initPart->setEnabled(!m_partMenuFromBank);
    const QString undo =
        m_hooks.undoCaption ? displayText(m_hooks.undoCaption(false)) : QStringLiteral("Undo");
    const QString redo =
        m_hooks.undoCaption ? displayText(m_hooks.undoCaption(true)) : QStringLiteral("Redo");
    m_undo->setText(undo);
    m_redo->setText(redo);
    // The bare word: nothing to undo (or redo) in the window in front.
    m_undo->setEnabled(m_hooks.undo && undo != QStringLiteral("Undo"));
    m_redo->setEnabled(m_hooks.redo && redo != QStringLiteral("Redo"));
}

void MainWindow::showComboPartMenu(const QPoint& at, const std::string& partValues, bool fromBank) {
    m_partCopySource = partValues;
    m_partMenuFromBank = fromBank;
    m_comboPartMenu->popup(at);
}

void MainWindow::copyProgram() {
    ProgramStore& store = m_app.stores().program;
    ProgramClipboard& clip = m_data.programClipboard;
    ProgramRecord record;
    record.data = store.editBufferData();
    record.name = store.currentName();
    record.valid = -1;
    if (clip.entries.empty()) {
        clip.entries.push_back(record);
    } else {
        clip.entries.front() = record;
    }
    // One Program now: entries a bank copy left behind must not be pasted after it.
    clip.count = 1;
    clip.hasContent = true;
    updateEditMenu();
    showFeedback(QStringLiteral("Program \"%1\" copied").arg(latin1Name(record.name)));
}

void MainWindow::pasteProgram() {
    const ProgramClipboard& clip = m_data.programClipboard;
    if (!clip.hasContent || clip.entries.empty() || clip.entries.front().isEmpty()) {
        return;
    }
    ProgramRecord record = clip.entries.front();
    record.valid = 0;
    const EditorState& st = m_data.state;
    ProgramRecord& slot = m_data.programBanks.at(static_cast<std::size_t>(st.currentProgramBank))
                              .at(static_cast<std::size_t>(st.currentProgramSlot));
    slot.data = record.data;
    slot.name = record.name;
    if (ProgramBankView* bank = m_app.views().programBank; bank != nullptr) {
        bank->setRowName(st.currentProgramBank, st.currentProgramSlot, slot.name);
    }
    m_app.stores().program.sendProgramToEditBuffer(record.data, record.name, true);
}

void MainWindow::initializeProgram() {
    const EditorState& st = m_data.state;
    ProgramRecord& slot = m_data.programBanks.at(static_cast<std::size_t>(st.currentProgramBank))
                              .at(static_cast<std::size_t>(st.currentProgramSlot));
    slot = initialProgram();
    if (ProgramBankView* bank = m_app.views().programBank; bank != nullptr) {
        bank->setRowName(st.currentProgramBank, st.currentProgramSlot, slot.name);
    }
    m_app.stores().program.sendProgramToEditBuffer(slot.data, kInitialProgramName, true);
}

void MainWindow::copyCombo() {
    const std::string data = m_app.stores().combo.comboEditBufferData();
    m_data.comboClipboard.data = data;
    m_data.comboClipboard.name = padName(data.substr(kComboNameOffset));
    m_data.comboClipboardFull = true;
    updateEditMenu();
    showFeedback(QStringLiteral("Combo \"%1\" copied").arg(latin1Name(m_data.comboClipboard.name)));
}

void MainWindow::pasteCombo() {
    if (!m_data.comboClipboardFull || m_data.comboClipboard.isEmpty()) {
        return;
    }
    const ComboRecord record = m_data.comboClipboard;
    const EditorState& st = m_data.state;
    m_data.comboBanks.at(static_cast<std::size_t>(st.currentComboBank))
        .at(static_cast<std::size_t>(st.currentComboSlot)) = record;
    if (ComboBankView* bank = m_app.views().comboBank; bank != nullptr) {
        bank->setRowName(st.currentComboBank, st.currentComboSlot, record.name);
    }
    m_app.stores().combo.sendCombo(record.data, record.name);
}

void MainWindow::initializeCombo() {
    const EditorState& st = m_data.state;
    ComboRecord& slot = m_data.comboBanks.at(static_cast<std::size_t>(st.currentComboBank))
                            .at(static_cast<std::size_t>(st.currentComboSlot));
    slot = initialCombo();
    if (ComboBankView* bank = m_app.views().comboBank; bank != nullptr) {
        bank->setRowName(st.currentComboBank, st.currentComboSlot, slot.name);
    }
    m_app.stores().combo.sendCombo(slot.data, kInitialComboName);
}

void MainWindow::copyPart() {
    // An empty bank slot has no part to copy.
    if (m_partMenuFromBank && m_partCopySource.size() != kComboSettingsPerPart) {
        return;
    }
    if (m_partCopySource.size() == kComboSettingsPerPart) {
        m_partClipboard = m_partCopySource;
        updateEditMenu();
        showFeedback(QStringLiteral("Part copied"));
        return;
    }
    const auto& part =
        m_data.comboEditBuffer.at(static_cast<std::size_t>(m_data.state.currentPart));
    m_partClipboard.clear();
    for (const std::int16_t v : part) {
        m_partClipboard.push_back(static_cast<char>(v));
    }
    updateEditMenu();
    showFeedback(QStringLiteral("Part %1 copied").arg(m_data.state.currentPart + 1));
}

void MainWindow::pastePart() {
    if (m_partClipboard.size() != kComboSettingsPerPart) {
        return;
    }
    const int part = m_data.state.currentPart;
    for (int i = 0; i < kComboSettingsPerPart; ++i) {
        m_app.stores().combo.applyComboValue(
            part, i, static_cast<std::uint8_t>(m_partClipboard[static_cast<std::size_t>(i)]));
    }
}

void MainWindow::initializePart() {
    const std::string initial = initialCombo().data;
    const int part = m_data.state.currentPart;
    for (int i = 0; i < kComboSettingsPerPart; ++i) {
        m_app.stores().combo.applyComboValue(
            part, i, static_cast<std::uint8_t>(initial[static_cast<std::size_t>(i)]));
    }
}

void MainWindow::initializeProgramBank(int bank) {
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    const BankCommand command(m_app.context().history.banks, BankWindow::ProgramBank,
                              {BankContainerKind::ProgramBank, bank}, "Initialize");
    ProgramBankView* view = m_app.views().programBank;
    ProgramBank& records = m_data.programBanks[static_cast<std::size_t>(bank)];
    for (int i = 0; i < kSlotsPerBank; ++i) {
        records[static_cast<std::size_t>(i)] = initialProgram();
        if (view != nullptr) {
            view->setRowName(bank, i, records[static_cast<std::size_t>(i)].name);
        }
    }
    showFeedback(QStringLiteral("Program Bank %1 initialized").arg(bankLetter(bank)));
}

void MainWindow::initializeComboBank(int bank) {
    if (bank < 0 || bank >= kComboBankCount) {
        return;
    }
    const BankCommand command(m_app.context().history.banks, BankWindow::ComboBank,
                              {BankContainerKind::ComboBank, bank}, "Initialize");
    ComboBankView* view = m_app.views().comboBank;
    ComboBank& records = m_data.comboBanks[static_cast<std::size_t>(bank)];
    for (int i = 0; i < kSlotsPerBank; ++i) {
        records[static_cast<std::size_t>(i)] = initialCombo();
        if (view != nullptr) {
            view->setRowName(bank, i, records[static_cast<std::size_t>(i)].name);
        }
    }
    showFeedback(QStringLiteral("Combo Bank %1 initialized").arg(bankLetter(bank)));
}

void MainWindow::bulkReceive(int kind) {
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
    m_resetButton->setDown(false);
    run(m_hooks.showSequencerReset);
}

// --- Recent files -----------------------------------------------------------------------------

void MainWindow::showRecentFiles(const RecentMenuItems& items) {
    bool any = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_history[i]->setText(menuText(items[i].caption));
        m_history[i]->setVisible(items[i].visible);
        any = any || items[i].visible;
    }
    m_historySeparator->setVisible(any);
}

void MainWindow::openRecentFile(int position) {
    m_app.openRecentAllDataFile(position);
}

// --- Keys ---------------------------------------------------------------------------------

bool MainWindow::handleShortcut(int keyCode, KeyModifiers /*modifiers*/) {
    FileCommands& files = m_app.fileCommands();
    switch (mainShortcut(keyCode)) {
    case MainShortcut::CopyProgram:
        copyProgram();
        return true;
    case MainShortcut::PasteProgram:
        pasteProgram();
        return true;
    case MainShortcut::InitializeProgram:
        initializeProgram();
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
}

void MainWindow::showFieldB(const std::string& text) {
    m_statB->setText(displayText(text));
}

void MainWindow::showConnection(const LinkStatus& status) {
    const QString text = QString::fromStdString(status.text);
    m_connection->setText(text);
    m_connection->setAccessibleName(text); // what a screen reader reads is the state itself
    const QString open = QStringLiteral("Click to open the MIDI setup (F2).");
    m_connection->setToolTip(
        status.advice.empty() ? open : QString::fromStdString(status.advice) + "\n" + open);
    m_connection->setAccessibleDescription(m_connection->toolTip());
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
}

void MainWindow::setLevel(int value) {
    m_level->setValue(std::clamp(value, 0, kLevelMaximum));
}

void MainWindow::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

// --- Hooks, windows menu, look, feedback -------------------------------------------------------

void MainWindow::dependsOn(QObject* itemOrButton, std::function<bool()> hookSet) {
    if (itemOrButton != nullptr) {
        m_hooked.push_back({itemOrButton, std::move(hookSet)});
    }
}

void MainWindow::updateHookedItems() {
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
    const auto item = [this](const char* name) -> QObject* {
        const QString n = QString::fromLatin1(name);
        if (auto* action = findChild<QAction*>(n)) {
            return action;
        }
        return findChild<QWidget*>(n);
    };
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
    h.undo.onChange([this] { updateEditMenu(); });
    h.redo.onChange([this] { updateEditMenu(); });
    h.undoCaption.onChange([this] { updateEditMenu(); });
    link(h.writeCombo, {"writeM"});
    link(h.writeProgram, {"writeS"});
    link(h.bulkReceive,
         {"mnuReceiveAll", "mnuComboReceive_0", "mnuComboReceive_1", "mnuComboReceive_2",
          "mnuComboReceive_3", "mnuProgramReceive_0", "mnuProgramReceive_1", "mnuProgramReceive_2",
          "mnuProgramReceive_3", "mnuProgramReceive_4", "mnuReceiveWaves"});
    link(h.bulkTransmit, {"mnuTransmitAll", "mnuComboTransmit_0", "mnuComboTransmit_1",
                          "mnuComboTransmit_2", "mnuComboTransmit_3", "mnuProgramTransmit_0",
                          "mnuProgramTransmit_1", "mnuProgramTransmit_2", "mnuProgramTransmit_3",
                          "mnuProgramTransmit_4", "mnuTransmitWaves"});
    h.showSequencerReset.onChange({});
    updateHookedItems();
}

void MainWindow::buildWindowMenu() {
    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { updateWindowMenu(); });
    updateWindowMenu();
}

void MainWindow::updateWindowMenu() {
    m_windowMenu->clear();
    const QList<QWidget*> open = openToolWindows();
    if (open.isEmpty()) {
        QAction* none = m_windowMenu->addAction(QStringLiteral("No tool windows open"));
        none->setObjectName(QStringLiteral("mnuWindowNone"));
        none->setEnabled(false);
        return;
    }
    const QWidget* active =
        m_mdi->activeSubWindow() != nullptr ? m_mdi->activeSubWindow()->widget() : nullptr;
    for (QWidget* w : open) {
        const QString title = w->windowTitle().trimmed();
        QAction* a = m_windowMenu->addAction(
            menuText((title.isEmpty() ? w->objectName() : title).toStdString()));
        a->setObjectName(QStringLiteral("mnuWindow_") + w->objectName());
        a->setCheckable(true);
        a->setChecked(w == active);
        a->setIcon(theme::applicationIcon());
        connect(a, &QAction::triggered, this, [this, window = QPointer<QWidget>(w)] {
            if (window != nullptr) {
                bringToFront(window);
            }
        });
    }
}

void MainWindow::buildLookMenu(QMenu* options) {
    QMenu* look = addSubmenu(options, QStringLiteral("&Look"), "mnuLook");
    auto* group = new QActionGroup(this);
    const std::pair<const char*, const char*> items[] = {{"&Follow the Desktop", "mnuLookDesktop"},
                                                         {"L&ight", "mnuLookLight"},
                                                         {"&Dark", "mnuLookDark"}};
    const LookChoice choices[] = {LookChoice::FollowDesktop, LookChoice::Light, LookChoice::Dark};
    for (std::size_t i = 0; i < m_lookActions.size(); ++i) {
        const LookChoice c = choices[i];
        QAction* a = addItem(look, QString::fromLatin1(items[i].first), items[i].second, {},
                             [this, c] { chooseLook(c); });
        a->setCheckable(true);
        group->addAction(a);
        m_lookActions[i] = a;
    }
    connect(look, &QMenu::aboutToShow, this,
            [this] { m_lookActions[static_cast<std::size_t>(theme::choice())]->setChecked(true); });
}

void MainWindow::chooseLook(LookChoice choice) {
    m_app.settings().lines[kLookChoiceLine] = lookChoiceLine(choice);
    theme::install(choice);
    m_lookActions[static_cast<std::size_t>(choice)]->setChecked(true);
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
    m_feedback->setVisible(!text.isEmpty());
    m_feedbackTimer->start();
}

void MainWindow::fileCommand(const std::function<bool()>& command,
                             const std::function<QString(const QString& fileName)>& feedback) {
    if (!command()) {
        return;
    }
    const auto& chosen = m_app.lastChosenFile();
    const QString name =
        chosen ? QString::fromStdU16String(chosen->filename().u16string()) : QString();
    showFeedback(feedback(name));
}

void MainWindow::saveAllData() {
    fileCommand(
        [this] { return m_app.fileCommands().saveAllData(); },
        [](const QString& file) { return QStringLiteral("All data saved to %1").arg(file); });
}

void MainWindow::bankFile(bool program, bool save, int bank) {
    FileCommands& files = m_app.fileCommands();
    // A bank loaded from a file is one undo step of its bank window.
    const BankContainer container{
        program ? BankContainerKind::ProgramBank : BankContainerKind::ComboBank, bank};
    std::optional<BankCommand> command;
    if (!save) {
        command.emplace(m_app.context().history.banks,
                        program ? BankWindow::ProgramBank : BankWindow::ComboBank, container,
                        "Load a file into");
    }
    fileCommand(
        [&] {
            if (program) {
                return save ? files.saveProgramBank(bank) : files.loadProgramBank(bank);
            }
            return save ? files.saveComboBank(bank) : files.loadComboBank(bank);
        },
        [&](const QString& file) {
            const QString kind = program ? QStringLiteral("Program") : QStringLiteral("Combo");
            return QStringLiteral("%1 Bank %2 %3 %4: %5 %1s")
                .arg(kind, bankLetter(bank),
                     save ? QStringLiteral("saved to") : QStringLiteral("loaded from"), file)
                .arg(program ? filledPrograms(bank) : filledCombos(bank));
        });
}

int MainWindow::filledPrograms(int bank) const {
    const ProgramBank& records = m_data.programBanks.at(static_cast<std::size_t>(bank));
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) {
        return r.data.size() == kProgramDataSize;
    }));
}

int MainWindow::filledCombos(int bank) const {
    const ComboBank& records = m_data.comboBanks.at(static_cast<std::size_t>(bank));
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) {
        return r.data.size() == kComboDataSize;
    }));
}

} // namespace veltrix
