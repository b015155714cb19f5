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
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_info.h"
#include "app/startup.h"
#include "app/ui/app_harness.h"
#include "app/ui/display_text.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/message_dialogs.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr int kIconSize = 24;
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

const QColor kOrange(255, 128, 0);

// A Program or Combo name in a menu caption: "&" in a name is no access key.
QString nameInCaption(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()))
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The editor ships no pictures of its own: toolbar and transport icons are drawn.
enum class Glyph { Text, Play, Stop, Continue, Reset };

QIcon drawIcon(Glyph glyph, const QString& text = {}, const QColor& colour = kOrange) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, kIconSize - 3.0, kIconSize - 3.0);
    p.setPen(QPen(colour.darker(150), 1.0));
    p.setBrush(QColor(40, 40, 48));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double c = kIconSize / 2.0;
    switch (glyph) {
    case Glyph::Text: {
        QFont f = p.font();
        f.setPixelSize(text.size() > 2 ? 7 : 10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(box, Qt::AlignCenter, text);
        break;
    }
    case Glyph::Play: {
        QPainterPath tri;
        tri.moveTo(c - 4, c - 6);
        tri.lineTo(c + 6, c);
        tri.lineTo(c - 4, c + 6);
        tri.closeSubpath();
        p.drawPath(tri);
        break;
    }
    case Glyph::Stop:
        p.drawRect(QRectF(c - 5, c - 5, 10, 10));
        break;
    case Glyph::Continue: {
        p.drawRect(QRectF(c - 7, c - 6, 3, 12));
        QPainterPath tri;
        tri.moveTo(c - 2, c - 6);
        tri.lineTo(c + 7, c);
        tri.lineTo(c - 2, c + 6);
        tri.closeSubpath();
        p.drawPath(tri);
        break;
    }
    case Glyph::Reset: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2.0));
        p.drawArc(QRectF(c - 6, c - 6, 12, 12), 60 * 16, 300 * 16);
        p.drawLine(QPointF(c + 3, c - 7), QPointF(c + 5, c - 3));
        break;
    }
    }
    return QIcon(pixmap);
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

MainWindow::MainWindow(AppHarness& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_data(app.data()) {
    setObjectName(QStringLiteral("Qmain"));
    setWindowTitle(QString::fromLatin1(appinfo::kProductName));
    KeyboardRoutingFilter::setWindowKind(this, WindowKind::Main);
    const QRect available = screen()->availableGeometry();
    resize(std::min(kDefaultWidth, available.width()),
           std::min(kDefaultHeight, available.height()));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(52, 56, 64));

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

    Views& views = m_app.views();
    views.status = this;
    views.mainWindow = this;
    m_app.recentFiles().setMainWindowMenu(this);
}

MainWindow::~MainWindow() {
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

void MainWindow::run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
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
            [this] { m_app.fileCommands().saveAllData(); });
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
    addItem(m_comboPartMenu, QStringLiteral("&Initialize Part"), "mnuInitPart", {},
            [this] { initializePart(); });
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
    m->addSeparator();
    addItem(m, QStringLiteral("&Main Settings"), "mnuMainSettings", Qt::Key_F5,
            [this] { run(m_hooks.showMainSettings); });
    m->addSeparator();
    addItem(m, QStringLiteral("&Midi Setup"), "mnuMidiSetup", Qt::Key_F2,
            [this] { showMidiSetup(); });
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
                [this, b] { m_app.fileCommands().loadComboBank(b); });
        addItem(save, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboSaveBank_" + n).constData(), {},
                [this, b] { m_app.fileCommands().saveComboBank(b); });
    }
    m_comboMenu->addSeparator();
    addItem(m_comboMenu, QStringLiteral("L&oad Single Combo"), "mnuLoadSingleCombo", {},
            [this] { m_app.fileCommands().loadSingleCombo(); });
    addItem(m_comboMenu, QStringLiteral("Sa&ve Single  Combo"), "mnuSaveSingleCombo", {}, [this] {
        const EditorState& st = m_data.state;
        const ComboRecord& slot = m_data.comboBanks.at(static_cast<std::size_t>(
            st.currentComboBank))[static_cast<std::size_t>(st.currentComboSlot)];
        m_app.fileCommands().saveSingleCombo(slot.data, slot.name);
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
                [this, b] { m_app.fileCommands().loadProgramBank(b); });
        addItem(save, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramSaveBank_" + n).constData(), {},
                [this, b] { m_app.fileCommands().saveProgramBank(b); });
    }
    m->addSeparator();
    addItem(m, QStringLiteral("L&oad Single Program"), "mnuLoadSingleProgram", {},
            [this] { m_app.fileCommands().loadSingleProgram(); });
    addItem(m, QStringLiteral("Sa&ve Single Program"), "mnuSaveSingleProgram", {}, [this] {
        ProgramStore& store = m_app.stores().program;
        m_app.fileCommands().saveSingleProgram(store.editBufferData(), store.currentName());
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
                             std::function<void()> action) {
    QAction* a = bar->addAction(QString::fromLatin1(key));
    a->setObjectName(QString::fromLatin1(key));
    a->setToolTip(tooltip);
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return a;
}

void MainWindow::buildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kIconSize, kIconSize));

    m_toComboMode =
        addTool(bar, "modeML", QStringLiteral("Change to Combo Mode"), [this] { switchMode(1); });
    m_toProgramMode =
        addTool(bar, "modePR", QStringLiteral("Change to Program Mode"), [this] { switchMode(0); });
    bar->addSeparator();
    QAction* open = addTool(bar, "openPL", QStringLiteral("Load All Veltrix Data"),
                            [this] { m_app.fileCommands().loadAllDataWithDialog(); });
    QAction* save = addTool(bar, "savePL", QStringLiteral("Save All Veltrix Data"),
                            [this] { m_app.fileCommands().saveAllData(); });
    bar->addSeparator();
    m_receiveProgram = addTool(bar, "getprgPL", QStringLiteral("Receive Current Program"),
                               [this] { receiveCurrentProgram(); });
    m_sendProgram = addTool(bar, "dumpprgPL", QStringLiteral("Send Current Program"),
                            [this] { sendCurrentProgram(); });
    m_writeCombo = addTool(bar, "writeM", QStringLiteral("Write Combo to Veltrix"),
                           [this] { run(m_hooks.writeCombo); });
    m_writeProgram = addTool(bar, "writeS", QStringLiteral("Write Program To Veltrix"),
                             [this] { run(m_hooks.writeProgram); });
    bar->addSeparator();
    QAction* global = addTool(bar, "globalPL", QStringLiteral("Veltrix Main Settings"),
                              [this] { run(m_hooks.showMainSettings); });
    QAction* midi = addTool(bar, "midisetPL", QStringLiteral("Editor's Midi Setup and Test"),
                            [this] { showMidiSetup(); });
    QAction* joystick =
        addTool(bar, "joystick", QStringLiteral("Continuous Controllers  & PC Joystick"),
                [this] { run(m_hooks.showJoystick); });
    QAction* piano = addTool(bar, "piano", QStringLiteral("Virtual Mouse Piano"),
                             [this] { toggleVirtualPiano(); });

    const std::pair<QAction*, const char*> icons[] = {
        {m_toComboMode, "CMB"}, {m_toProgramMode, "PRG"}, {open, "LD"},
        {save, "SV"},           {m_receiveProgram, "<-"}, {m_sendProgram, "->"},
        {m_writeCombo, "WC"},   {m_writeProgram, "WP"},   {global, "GLB"},
        {midi, "MIDI"},         {joystick, "JOY"},        {piano, "KEY"}};
    for (const auto& [action, text] : icons) {
        action->setIcon(drawIcon(Glyph::Text, QString::fromLatin1(text)));
    }
    m_toComboMode->setCheckable(true);
    m_toProgramMode->setCheckable(true);
    auto* modes = new QActionGroup(this);
    modes->addAction(m_toComboMode);
    modes->addAction(m_toProgramMode);

    bar->addSeparator();
    buildTransport(bar);
}

void MainWindow::buildTransport(QToolBar* bar) {
    auto button = [this, bar](const char* name, const QString& tooltip, const QIcon& icon,
                              std::function<void()> action) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tooltip);
        b->setIcon(icon);
        b->setAutoRaise(true);
        b->setIconSize(QSize(kIconSize, kIconSize));
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        bar->addWidget(b);
        return b;
    };
    button("libraryButton_0", QStringLiteral("Sound Banks Library"),
           drawIcon(Glyph::Text, QStringLiteral("LIB")), [this] { run(m_hooks.showLibrarian); });
    button("libraryButton_1", QStringLiteral("Sound Banks Library"),
           drawIcon(Glyph::Text, QStringLiteral("PH")), [this] { run(m_hooks.showPhantomBanks); });
    button("snapshotButton", QStringLiteral("Add current program to snap shots"),
           drawIcon(Glyph::Text, QStringLiteral("SN")), [this] { run(m_hooks.addSnapshot); });
    bar->addSeparator();

    auto* label = new QToolButton(bar);
    label->setObjectName(QStringLiteral("lblSequencer"));
    label->setText(QStringLiteral("Sequencer"));
    label->setAutoRaise(true);
    label->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(label, &QToolButton::clicked, this, [this] { run(m_hooks.showSequencer); });
    bar->addWidget(label);

    button("seqStart", QStringLiteral("Seqencer Start (F9)"), drawIcon(Glyph::Play),
           [this] { sequencerStart(); });
    button("seqStop", QStringLiteral("Seqencer Stop (F11)"), drawIcon(Glyph::Stop),
           [this] { sequencerStop(); });
    button("seqContinue", QStringLiteral("Seqencer Continue (F12)"), drawIcon(Glyph::Continue),
           [this] { sequencerContinue(); });
    m_resetButton = button("seqReset", QStringLiteral("Seqencer Reset (F10)"),
                           drawIcon(Glyph::Reset), [this] { sequencerReset(); });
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

void MainWindow::showChild(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    QMdiSubWindow* frame = nullptr;
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() == window) {
            frame = sub;
        }
    }
    if (frame == nullptr) {
        frame = m_mdi->addSubWindow(window);
        frame->setObjectName(window->objectName() + QStringLiteral("Frame"));
        // Windows live as long as the program: closing one only hides it.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        window->installEventFilter(this);
    }
    window->show();
    frame->showNormal();
    m_mdi->setActiveSubWindow(frame);
}

void MainWindow::showFixedChild(QWidget* window) {
    showChild(window);
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() == window) {
            m_fixedFrame = sub;
        }
    }
    if (m_fixedFrame == nullptr) {
        return;
    }
    m_fixedFrame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    m_fixedFrame->setGeometry(m_mdi->viewport()->rect());
    m_fixedFrame->show();
    m_mdi->viewport()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_mdi->viewport() &&
        m_fixedFrame != nullptr) {
        m_fixedFrame->setGeometry(m_mdi->viewport()->rect());
    }
    // A window that hides itself instead of closing takes its frame along, so no empty frame
    // is left in the area.
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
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
    if (QWidget* setup = m_app.midiSetupWindow(); setup != nullptr) {
        setup->show();
        setup->raise();
        setup->activateWindow();
    }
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
    m_app.stores().program.sendEditBuffer();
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
    m_pastePart->setEnabled(m_partClipboard.size() == kComboSettingsPerPart);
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
    clip.count = std::max(clip.count, 1);
    clip.hasContent = true;
    updateEditMenu();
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
    const auto& part =
        m_data.comboEditBuffer.at(static_cast<std::size_t>(m_data.state.currentPart));
    m_partClipboard.clear();
    for (const std::int16_t v : part) {
        m_partClipboard.push_back(static_cast<char>(v));
    }
    updateEditMenu();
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
    ProgramBankView* view = m_app.views().programBank;
    ProgramBank& records = m_data.programBanks[static_cast<std::size_t>(bank)];
    for (int i = 0; i < kSlotsPerBank; ++i) {
        records[static_cast<std::size_t>(i)] = initialProgram();
        if (view != nullptr) {
            view->setRowName(bank, i, records[static_cast<std::size_t>(i)].name);
        }
    }
}

void MainWindow::initializeComboBank(int bank) {
    if (bank < 0 || bank >= kComboBankCount) {
        return;
    }
    ComboBankView* view = m_app.views().comboBank;
    ComboBank& records = m_data.comboBanks[static_cast<std::size_t>(bank)];
    for (int i = 0; i < kSlotsPerBank; ++i) {
        records[static_cast<std::size_t>(i)] = initialCombo();
        if (view != nullptr) {
            view->setRowName(bank, i, records[static_cast<std::size_t>(i)].name);
        }
    }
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
    m_resetButton->setIcon(drawIcon(Glyph::Reset));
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

} // namespace veltrix
