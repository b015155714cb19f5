/*
 * Main window for editing the Wave Shape chosen for oscillator 3 or 4 of the current part. m_wave
 * is a local copy that the drawing area edits in place. loadFromStore decodes a stored shape
 * through WaveStore's working wave (m_ctx.data.wavePoints) into m_wave, and encoded() goes the
 * other way. m_loadedShape and m_loadedData record what was last loaded, so activate and
 * followEditedShape reload only when the chosen shape or its stored data changed. Commands write
 * the encoded wave back into m_ctx.data.waveShapes and send it through WaveStore and ProgramStore.
 * File, MIDI-bank, template and help actions go through caller-supplied Hooks, each of which may
 * be empty.
 */
#include "editors/ui/wave_editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/internal_waves_model.h"
#include "editors/ui/value_field.h"
#include "editors/ui/wave_drawing_area.h"
#include "editors/ui/wave_template_model.h"
#include "editors/ui/wave_thumbnail_painter.h"
#include "editors/wave_drawing.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "instrument/wave_store.h"

namespace veltrix {

namespace {

// Indices into a part's edit buffer that hold the Wave Shape number of oscillator 3 and oscillator
// 4.
constexpr int kOsc3Shape = 10;
constexpr int kOsc4Shape = 14;
constexpr int kThumbnailColumnWidth = 64;
constexpr int kGridRowHeight = 32;
constexpr int kGridMinimumWidth = 180;
constexpr int kTemplateGridMinimumHeight = 120;
constexpr int kPresetListRows = 3;
constexpr int kLastSample = kWavePointCount - 1;

QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Empty hooks are skipped, so an unset Hooks member turns its menu item into a no-op.
void run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

QTableView* makeGrid(QAbstractItemModel* model, const char* name, int thumbnailColumn,
                     WaveThumbnailDelegate* delegate) {
    auto* grid = new QTableView;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    // The thumbnail column is painted by the delegate. It takes the spare width while the other
    // columns fit their contents.
    grid->setItemDelegateForColumn(thumbnailColumn, delegate);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(thumbnailColumn, QHeaderView::Stretch);
    grid->setMinimumWidth(kGridMinimumWidth);
    return grid;
}

} // namespace

WaveEditorWindow::WaveEditorWindow(EditorContext& context, ProgramStore& program, WaveStore& waves,
                                   Hooks hooks, QWidget* parent)
    : QMainWindow(parent), m_ctx(context), m_program(program), m_waves(waves),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("WavTab"));
    // The centre line is what shows if activate finds no valid shape to load.
    m_wave.fill(kWaveCentre);
    buildMenus();
    buildToolbar();
    // buildToolbar looks up the actions that buildMenus created by object name, and activate uses
    // widgets made in buildCentre, so these three calls must stay in this order.
    setCentralWidget(buildCentre());
    // Registers the window in the shared context; the destructor undoes this only if the entry
    // still points here.
    m_ctx.views.waveEditor = this;
    // This runs the same activate that re-shows the window later, so its title, shape and status
    // start filled in.
    activate();
    // Installed after the application's key routing, so it sees the keys first.
    qApp->installEventFilter(this);
}

WaveEditorWindow::~WaveEditorWindow() {
    if (m_ctx.views.waveEditor == this) {
        m_ctx.views.waveEditor = nullptr;
    }
}

// --- building ---------------------------------------------------------------------------------

QAction* WaveEditorWindow::newItem(QMenu* menu, const QString& caption, const char* name,
                                   const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        // Shown in the menu; the keys themselves come through the window's shortcut handler,
        // so they never reach the main window's items of the same keys.
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setAutoRepeat(false);
    }
    return a;
}

QAction* WaveEditorWindow::addItem(QMenu* menu, const QString& caption, const char* name,
                                   const QKeySequence& shortcut, void (WaveEditorWindow::*slot)()) {
    QAction* a = newItem(menu, caption, name, shortcut);
    // The action is parented to its menu, so its lifetime follows the menu.
    connect(a, &QAction::triggered, this, slot);
    return a;
}

QAction* WaveEditorWindow::addHookItem(QMenu* menu, const QString& caption, const char* name,
                                       const QKeySequence& shortcut,
                                       std::function<void()> Hooks::*hook) {
    QAction* a = newItem(menu, caption, name, shortcut);
    // The hook member is read when the item is triggered, not when it is built, and an empty hook
    // does nothing.
    connect(a, &QAction::triggered, this, [this, hook] { run(m_hooks.*hook); });
    return a;
}

void WaveEditorWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuWaveFile"));
    addHookItem(file, QStringLiteral("&Load Wave Shape Bank"), "mnuLoadWaveBank",
                QKeySequence(Qt::CTRL | Qt::Key_L), &Hooks::loadBank)
        ->setToolTip(QStringLiteral("Load Wave Shape Bank"));
    addHookItem(file, QStringLiteral("&Save Wave Shape Bank As"), "mnuSaveWaveBank",
                QKeySequence(Qt::CTRL | Qt::Key_S), &Hooks::saveBank)
        ->setToolTip(QStringLiteral("Save  Wave Shape Bank"));
    addItem(file, QStringLiteral("&Load Preset Wave Shape Bank"), "mnuLoadPresetWaves", {},
            &WaveEditorWindow::loadPresetBank);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuWaveExit"));
    // Closing goes through closeEvent, so Exit follows the same closeOrHide path as the title-bar
    // close.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuWaveEdit"));
    addItem(edit, QStringLiteral("&Copy Wave Shape"), "mnuCopyWave",
            QKeySequence(Qt::CTRL | Qt::Key_C), &WaveEditorWindow::copyWave)
        ->setToolTip(QStringLiteral("Copy Current Wave Shape"));
    // Kept so that copyWave can enable it and handleShortcut can check it.
    m_paste = addItem(edit, QStringLiteral("&Paste Wave Shape"), "mnuPasteWave",
                      QKeySequence(Qt::CTRL | Qt::Key_V), &WaveEditorWindow::pasteWave);
    m_paste->setToolTip(QStringLiteral("Paste Wave Shape"));
    m_paste->setEnabled(false); // nothing copied yet
    addItem(edit, QStringLiteral("&Initial Wave Shape"), "mnuInitialWave",
            QKeySequence(Qt::CTRL | Qt::Key_I), &WaveEditorWindow::initialWave)
        ->setToolTip(QStringLiteral("Initial WaveShape"));

    QMenu* midi = bar->addMenu(QStringLiteral("&Midi"));
    midi->setObjectName(QStringLiteral("mnuWaveMidi"));
    addHookItem(midi, QStringLiteral("&Receive User Wave Shape Bank"), "mnuReceiveWaveBank", {},
                &Hooks::receiveBank);
    addHookItem(midi, QStringLiteral("&Transmit  User Wave Shape Bank"), "mnuTransmitWaveBank", {},
                &Hooks::transmitBank);
    addItem(midi, QStringLiteral("Receive &Current  Wave Shape"), "mnuReceiveCurrentWave",
            QKeySequence(Qt::CTRL | Qt::Key_R), &WaveEditorWindow::receiveCurrentWave)
        ->setToolTip(QStringLiteral("Receive User Wave Shape"));
    addItem(midi, QStringLiteral("Transmit Current  &Wave Shape"), "mnuTransmitCurrentWave",
            QKeySequence(Qt::CTRL | Qt::Key_T), &WaveEditorWindow::transmitCurrentWave)
        ->setToolTip(QStringLiteral("Transmit User Wave Shape"));

    m_toolMenu = bar->addMenu(QStringLiteral("&Tool"));
    m_toolMenu->setObjectName(QStringLiteral("mnuWaveTool"));
    // A QActionGroup is exclusive by default, so checking one tool unchecks the others.
    auto* tools = new QActionGroup(this);
    const std::pair<const char*, const char*> toolItems[] = {
        {"&Free Hand", "mnuFreeHand"}, {"&Line", "mnuLine"}, {"&Round", "mnuRound"}};
    for (int t = 0; t < 3; ++t) {
        QAction* a = m_toolMenu->addAction(QString::fromLatin1(toolItems[t].first));
        a->setObjectName(QString::fromLatin1(toolItems[t].second));
        a->setCheckable(true);
        tools->addAction(a);
        // The index is passed on to setTool, which accepts only 0 (Free Hand) and 1 (Line).
        connect(a, &QAction::triggered, this, [this, t] { setTool(t); });
        m_tools[static_cast<std::size_t>(t)] = a;
    }
    m_tools[0]->setChecked(true);
    m_tools[2]->setEnabled(false); // the round tool has never drawn anything

    QMenu* templates = bar->addMenu(QStringLiteral("&Wave Template"));
    templates->setObjectName(QStringLiteral("mnuWaveTemplate"));
    QAction* saveTemplates = templates->addAction(QStringLiteral("&Save Wave Template File"));
    saveTemplates->setObjectName(QStringLiteral("mnuSaveWaveTemplates"));
    connect(saveTemplates, &QAction::triggered, this, [this] {
        if (m_hooks.saveTemplates) {
            // The hook receives the model's whole current template list.
            m_hooks.saveTemplates(m_templates->templates());
        }
    });
    QAction* loadTemplates = templates->addAction(QStringLiteral("&Load Wave Template File"));
    loadTemplates->setObjectName(QStringLiteral("mnuLoadWaveTemplates"));
    connect(loadTemplates, &QAction::triggered, this, [this] {
        std::vector<WaveTemplate> list;
        // The list is replaced only when the hook is set and reports success, so a failed or
        // cancelled load keeps the current templates.
        if (m_hooks.loadTemplates && m_hooks.loadTemplates(list)) {
            m_templates->replace(std::move(list));
            Display_Template();
        }
    });
    QAction* clearTemplates = templates->addAction(QStringLiteral("&Clear WaveTemplate"));
    clearTemplates->setObjectName(QStringLiteral("mnuClearWaveTemplates"));
    // An empty list removes every template; nothing else is stored or sent.
    connect(clearTemplates, &QAction::triggered, this, [this] { m_templates->replace({}); });

    QAction* help = bar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuWaveHelp"));
    connect(help, &QAction::triggered, this, [this] { run(m_hooks.showHelp); });
}

void WaveEditorWindow::buildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("Wave Shapes"));
    bar->setObjectName(QStringLiteral("WaveToolbar"));
    bar->setMovable(false);
    const int icon = theme::metrics().toolbarIcon;
    bar->setIconSize(QSize(icon, icon));
    const std::pair<const char*, const char*> buttons[] = {
        {"mnuInitialWave", "wave-initial"},
        {"mnuLoadWaveBank", "load-all"},
        {"mnuSaveWaveBank", "save-all"},
        {"mnuCopyWave", "wave-copy"},
        {"mnuPasteWave", "wave-paste"},
        {"mnuReceiveCurrentWave", "wave-receive"},
        {"mnuTransmitCurrentWave", "wave-transmit"}};
    // Each name must match an object name set in buildMenus. The toolbar reuses those same QAction
    // objects, so Paste's enabled state is shared between menu and toolbar.
    for (const auto& [action, iconName] : buttons) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(action));
        a->setIcon(theme::icon(QString::fromLatin1(iconName)));
        bar->addAction(a);
        if (QWidget* button = bar->widgetForAction(a)) {
            button->setObjectName(QString::fromLatin1(action) + QStringLiteral("Button"));
            // Tool bar buttons are controls like any other for the keyboard.
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
}

QWidget* WaveEditorWindow::buildCentre() {
    const theme::Metrics m = theme::metrics();
    auto* centre = new QWidget;
    auto* columns = new QHBoxLayout(centre);
    columns->setContentsMargins(m.groupMargin, m.groupMargin, m.groupMargin, m.groupMargin);
    columns->setSpacing(m.groupSpacing);

    auto* waveBox = new QGroupBox(QStringLiteral("Wave Shape"));
    waveBox->setObjectName(QStringLiteral("grp_WaveShape"));
    theme::setSection(waveBox, theme::Section::Oscillators);
    auto* left = new QVBoxLayout(waveBox);
    left->setSpacing(m.rowSpacing * 2);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(m.columnSpacing * 2);
    m_oscillatorButton = new QPushButton(QStringLiteral("OSC 3"));
    m_oscillatorButton->setObjectName(QStringLiteral("OscButton"));
    m_oscillatorButton->setToolTip(QStringLiteral("0 / OFF"));
    connect(m_oscillatorButton, &QPushButton::clicked, this,
            [this] { setOscillator(m_oscillator == 3 ? 4 : 3); });
    strip->addWidget(m_oscillatorButton);
    auto status = [&strip](const char* name) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        theme::setFontRole(label, theme::Font::Value);
        label->setFrameShape(QFrame::StyledPanel);
        // Sized for the widest expected text, so the strip does not jump as the numbers change.
        label->setMinimumWidth(
            QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("Value: 00000")) +
            theme::metrics().valueFieldPadding);
        strip->addWidget(label);
        return label;
    };
    m_waveStatus = status("WaveStatus");
    m_sampleStatus = status("SampleStatus");
    m_valueStatus = status("ValueStatus");
    strip->addStretch(1);
    left->addLayout(strip);

    m_drawing = new WaveDrawingArea(m_wave);
    // A picture for a screen reader: the Sample scroll bar reads it point by point.
    accessibility::nameControl(m_drawing, QStringLiteral("Wave Shape drawing"),
                               QAccessible::Graphic);
    connect(m_drawing, &WaveDrawingArea::pointerAt, this,
            [this](WaveSpot at) { showStatus(at.x, kWaveTop - at.y); });
    // Each finished stroke goes through edited, so Auto can send every stroke.
    connect(m_drawing, &WaveDrawingArea::strokeFinished, this, [this] { edited(); });
    connect(m_drawing, &WaveDrawingArea::toolMenuRequested, this,
            [this](const QPoint& at) { m_toolMenu->popup(at); });
    left->addWidget(m_drawing, 1);

    m_sampleScroll = new QScrollBar(Qt::Horizontal);
    m_sampleScroll->setObjectName(QStringLiteral("SampleScroll"));
    m_sampleScroll->setRange(0, kLastSample);
    m_sampleScroll->setToolTip(
        QStringLiteral("Sample: choose a sample to read its number and value above the drawing"));
    m_sampleScroll->setAccessibleName(QStringLiteral("Sample"));
    m_sampleScroll->setFocusPolicy(Qt::StrongFocus);
    // Moving the scroll bar marks the sample in the drawing and shows its index and current value.
    connect(m_sampleScroll, &QScrollBar::valueChanged, this, [this](int i) {
        m_drawing->markSample(i);
        showStatus(i, m_wave[static_cast<std::size_t>(i)]);
    });
    // Marks the scroll bar's starting sample, so a marker shows before the bar is first moved.
    m_drawing->markSample(m_sampleScroll->value());
    left->addWidget(m_sampleScroll);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(m.columnSpacing * 2);
    auto* presetColumn = new QVBoxLayout;
    auto* presetCaption = new QLabel(QStringLiteral("Presets:"));
    theme::setFontRole(presetCaption, theme::Font::Caption);
    m_presets = new QListWidget;
    m_presets->setObjectName(QStringLiteral("Presets"));
    m_presets->setAccessibleName(QStringLiteral("Presets"));
    accessibility::onEnter(m_presets, [this](const QModelIndex& i) { applyPreset(i.row()); });
    for (int p = 0; p < kWavePresetCount; ++p) {
        m_presets->addItem(latin1(std::string(presetName(static_cast<WavePreset>(p)))));
    }
    // Tall enough for exactly kPresetListRows rows plus the frame, with 2 pixels to spare.
    m_presets->setFixedHeight(m_presets->sizeHintForRow(0) * kPresetListRows +
                              2 * m_presets->frameWidth() + 2);
    m_presets->setMaximumWidth(kGridMinimumWidth / 2 + m.valueFieldPadding * 4);
    connect(m_presets, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { applyPreset(m_presets->row(item)); });
    presetColumn->addWidget(presetCaption);
    presetColumn->addWidget(m_presets);
    bottom->addLayout(presetColumn);

    auto* send = new QFrame;
    send->setObjectName(QStringLiteral("SendFrame"));
    send->setFrameShape(QFrame::StyledPanel);
    auto* sendRow = new QHBoxLayout(send);
    auto* sendButton = new QPushButton(QStringLiteral("     Send To >>>"));
    sendButton->setObjectName(QStringLiteral("SendWave"));
    sendButton->setAccessibleName(QStringLiteral("Send To"));
    connect(sendButton, &QPushButton::clicked, this, &WaveEditorWindow::sendWave);
    m_autoSend = new QCheckBox(QStringLiteral("Auto"));
    m_autoSend->setObjectName(QStringLiteral("AutoSend"));
    m_autoSend->setToolTip(
        QStringLiteral(" Checking this allowes you to send Wave automaticaly when modified."));
    sendRow->addWidget(m_autoSend);
    sendRow->addWidget(sendButton);
    m_userLabel = new ValueField;
    m_userLabel->setObjectName(QStringLiteral("UserWaveLabel"));
    m_userLabel->setToolTip(QStringLiteral("Click to Show User"));
    m_userLabel->setAccessibleName(QStringLiteral("User Wave"));
    m_userLabel->setMinimumWidth(
        QFontMetrics(m_userLabel->font()).horizontalAdvance(QStringLiteral("U-00")) +
        m.valueFieldPadding * 2);
    m_userLabel->setCursor(Qt::PointingHandCursor);
    connect(m_userLabel, &ValueField::clicked, this, [this] {
        // Scrolls so the first user wave's row is at the top of the Internal Waves grid.
        m_internalGrid->scrollTo(m_internal->index(kFirstUserWave, 0),
                                 QAbstractItemView::PositionAtTop);
    });
    sendRow->addWidget(m_userLabel);
    bottom->addWidget(send, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    left->addLayout(bottom);
    columns->addWidget(waveBox, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(m.groupSpacing);
    auto* internalBox = new QGroupBox(QStringLiteral("Internal Waves"));
    theme::setSection(internalBox, theme::Section::Oscillators);
    auto* internalLayout = new QVBoxLayout(internalBox);
    m_internal = new InternalWavesModel(m_ctx.catalogue, m_ctx.data, this);
    auto* internalThumbs = new WaveThumbnailDelegate(
        [this](int row) {
            // Rows outside 0..kWaveCount-1 get no thumbnail (nullptr).
            return row >= 0 && row < kWaveCount
                       ? &m_ctx.data.waveThumbnails[static_cast<std::size_t>(row)]
                       : nullptr;
        },
        this);
    m_internalGrid =
        makeGrid(m_internal, "InternalWaves", InternalWavesModel::Thumbnail, internalThumbs);
    // The Number column is kept in the model but not shown.
    m_internalGrid->setColumnHidden(InternalWavesModel::Number, true);
    m_internalGrid->setDragEnabled(true);
    m_internalGrid->setDragDropMode(QAbstractItemView::DragOnly);
    m_internalGrid->setToolTip(QStringLiteral("Click to choose; drag to the templates"));
    m_internalGrid->setAccessibleName(QStringLiteral("Internal Waves"));
    accessibility::onEnter(m_internalGrid, [this](const QModelIndex& i) { pickWave(i.row()); });
    connect(m_internalGrid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { pickWave(index.row()); });
    internalLayout->addWidget(m_internalGrid);
    right->addWidget(internalBox, 2);

    auto* templateBox = new QGroupBox(QStringLiteral("Wave Templates"));
    theme::setSection(templateBox, theme::Section::Oscillators);
    auto* templateLayout = new QVBoxLayout(templateBox);
    m_templates = new WaveTemplateModel(
        [this](int wave) { return m_ctx.data.waveShapes[static_cast<std::size_t>(wave)]; }, this);
    auto* templateThumbs =
        new WaveThumbnailDelegate([this](int row) { return m_templates->thumbnail(row); }, this);
    m_templateGrid =
        makeGrid(m_templates, "WaveTemplates", WaveTemplateModel::Thumbnail, templateThumbs);
    m_templateGrid->setAcceptDrops(true);
    m_templateGrid->setDragDropMode(QAbstractItemView::DropOnly);
    m_templateGrid->setDropIndicatorShown(true);
    m_templateGrid->setMinimumHeight(kTemplateGridMinimumHeight);
    m_templateGrid->setToolTip(QStringLiteral("Double-Click to use a template"));
    m_templateGrid->setAccessibleName(QStringLiteral("Wave Templates"));
    accessibility::onEnter(m_templateGrid,
                           [this](const QModelIndex& i) { applyTemplate(i.row()); });
    // Inserted templates scroll the grid to the top.
    connect(m_templates, &QAbstractItemModel::rowsInserted, m_templateGrid,
            &QTableView::scrollToTop);
    connect(m_templateGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { applyTemplate(index.row()); });
    templateLayout->addWidget(m_templateGrid);
    right->addWidget(templateBox, 1);
    columns->addLayout(right);
    return centre;
}

// --- what is edited ---------------------------------------------------------------------------

int WaveEditorWindow::shapeParameter() const {
    // Any m_oscillator other than 3 is treated as oscillator 4.
    return m_oscillator == 3 ? kOsc3Shape : kOsc4Shape;
}

int WaveEditorWindow::editedShape() const {
    const int part = m_ctx.state().currentPart;
    // The result is whatever the edit buffer holds, which may lie outside 0..kWaveCount-1; callers
    // check the range before indexing waveShapes.
    return m_ctx.data
        .editBuffers[static_cast<std::size_t>(part)][static_cast<std::size_t>(shapeParameter())];
}

void WaveEditorWindow::setOscillator(int oscillator) {
    // Any value other than 4 selects oscillator 3.
    m_oscillator = oscillator == 4 ? 4 : 3;
    activate();
}

bool WaveEditorWindow::isOpen() const {
    return !isHidden();
}

void WaveEditorWindow::activate() {
    const QString osc = QStringLiteral("OSC %1").arg(m_oscillator);
    m_oscillatorButton->setText(osc);
    QString title = QStringLiteral("Wave Shape Editor - ") + osc;
    if (m_ctx.state().inComboMode()) {
        // currentPart counts from 0 but the title counts from 1: part 0 shows as Part: 1.
        title += QStringLiteral(" - Part: %1").arg(m_ctx.state().currentPart + 1);
    }
    setWindowTitle(title);
    const int shape = editedShape();
    if (shape >= 0 && shape < kWaveCount) {
        const std::string& stored = m_ctx.data.waveShapes[static_cast<std::size_t>(shape)];
        // The shape is reloaded only if another one is chosen or its stored data changed since
        // loading. Otherwise m_wave, with any unsent drawing, is kept.
        if (shape != m_loadedShape || stored != m_loadedData) {
            loadFromStore(shape);
        }
        UpdateLittleWave(shape);
        m_internalGrid->scrollTo(m_internal->index(shape, 0));
    }
    redraw();
    showUserWaveLabel();
}

void WaveEditorWindow::loadFromStore(int wave) {
    const std::string& stored = m_ctx.data.waveShapes[static_cast<std::size_t>(wave)];
    // This overwrites the shared working wave in m_ctx.data.wavePoints.
    m_waves.loadWorkingWave(stored);
    std::copy_n(m_ctx.data.wavePoints.begin(), kWavePointCount, m_wave.begin());
    m_loadedShape = wave;
    // Recording the shape and its stored data lets activate and followEditedShape detect later
    // changes.
    m_loadedData = stored;
}

std::string WaveEditorWindow::encoded() {
    // The store encodes from its working wave, so m_wave is copied into it first, overwriting
    // whatever it held.
    std::copy_n(m_wave.begin(), kWavePointCount, m_ctx.data.wavePoints.begin());
    return m_waves.waveDataOfWorkingWave();
}

bool WaveEditorWindow::userWaveOrMessage() {
    // Only user waves may be changed. Any other shape is refused and shows kRomWaveMessage when
    // showMessage is set.
    if (isUserWave(editedShape())) {
        return true;
    }
    if (m_hooks.showMessage) {
        m_hooks.showMessage(std::string(kRomWaveMessage));
    }
    return false;
}

void WaveEditorWindow::redraw() {
    m_drawing->update();
    m_waveStatus->setText(QStringLiteral("Wave: ") + latin1(waveNumberText(editedShape())));
    // The status shows the scroll bar's sample, not the pointer's.
    const int i = m_sampleScroll->value();
    showStatus(i, m_wave[static_cast<std::size_t>(i)]);
}

void WaveEditorWindow::showStatus(int sample, double value) {
    m_sampleStatus->setText(QStringLiteral("Sample: %1").arg(sample));
    // The value is truncated toward zero; for example, 32767.9 shows as 32767.
    m_valueStatus->setText(QStringLiteral("Value: %1").arg(static_cast<long>(value)));
}

void WaveEditorWindow::showUserWaveLabel() {
    const int shape = editedShape();
    m_userLabel->setText(
        isUserWave(shape)
            ? QString::fromLatin1(
                  m_ctx.catalogue.textOfValueOrNoText(shapeParameter(), shape).c_str())
            : QStringLiteral("---"));
}

void WaveEditorWindow::showUserWaveLabel(int parameter, const std::string& text) {
    // Updates for the other oscillator's shape parameter are ignored.
    if (parameter == shapeParameter()) {
        m_userLabel->setText(latin1(text));
        // Another Wave Shape chosen for the oscillator (in the Program editor, by a Program
        // loaded or received, by a part switch): show it, so that a drawing of the old one is
        // never sent over it.
        followEditedShape();
    }
}

bool WaveEditorWindow::followEditedShape() {
    const int shape = editedShape();
    // Returns true when nothing had to change, including when the shape is out of range. Returns
    // false after loading a newly chosen shape, and send and transmit then stop, so the old
    // drawing is not sent over the new shape.
    if (shape < 0 || shape >= kWaveCount || shape == m_loadedShape) {
        return true;
    }
    loadFromStore(shape);
    UpdateLittleWave(shape);
    m_internalGrid->scrollTo(m_internal->index(shape, 0));
    redraw();
    return false;
}

void WaveEditorWindow::BigWave() {
    // The store has just put an arrived Wave Shape into its working wave.
    std::copy_n(m_ctx.data.wavePoints.begin(), kWavePointCount, m_wave.begin());
    const int shape = editedShape();
    if (shape >= 0 && shape < kWaveCount) {
        // Marking the arrived data as loaded keeps the next activate from reloading it.
        m_loadedShape = shape;
        m_loadedData = m_ctx.data.waveShapes[static_cast<std::size_t>(shape)];
    }
    redraw();
}

void WaveEditorWindow::UpdateLittleWave(int wave) {
    // Both model calls run inside a DisplayOnlyScope on the shared state; pickWave returns early
    // while the state's displayOnly is set.
    const DisplayOnlyScope quiet(m_ctx.state());
    m_internal->thumbnailChanged(wave);
    m_internal->setCurrentRow(wave);
}

void WaveEditorWindow::Display_User_Wave_Bank() {
    // loadWorkingWave overwrites the working wave for each user wave, so it is saved here and
    // restored after the loop.
    const WavePoints kept = m_ctx.data.wavePoints;
    // Only the user waves, kFirstUserWave up to kWaveCount - 1, are redrawn.
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        m_waves.loadWorkingWave(m_ctx.data.waveShapes[static_cast<std::size_t>(w)]);
        m_waves.drawThumbnail(w);
        m_internal->thumbnailChanged(w);
    }
    m_ctx.data.wavePoints = kept;
}

void WaveEditorWindow::Display_Template() {
    m_templateGrid->scrollToTop();
    m_templateGrid->viewport()->update();
}

// --- commands ---------------------------------------------------------------------------------

void WaveEditorWindow::edited() {
    redraw();
    // With Auto checked, every stroke, preset, template or paste is sent at once.
    if (m_autoSend->isChecked()) {
        sendWave();
    }
}

void WaveEditorWindow::sendWave() {
    // An edit of a non-user shape, or one made after the shape changed elsewhere, is not sent.
    if (!userWaveOrMessage() || !followEditedShape()) {
        return;
    }
    const int shape = editedShape();
    const std::string wave = encoded();
    // encoded() has just put m_wave into the working wave, which drawThumbnail follows, as in
    // Display_User_Wave_Bank after each loadWorkingWave.
    m_waves.drawThumbnail(shape);
    UpdateLittleWave(shape);
    m_ctx.data.waveShapes[static_cast<std::size_t>(shape)] = wave;
    m_loadedShape = shape;
    // Recording the sent data as loaded keeps activate from reloading over the current drawing.
    m_loadedData = wave;
    m_waves.sendWaveShape(wave, shape);
    // Choosing the shape again makes the instrument take the new wave for the oscillator.
    m_program.applyParameter(m_ctx.state().currentPart, shapeParameter(), shape);
}

void WaveEditorWindow::transmitCurrentWave() {
    // Same checks and storing as sendWave, but without redrawing the thumbnail or choosing the
    // shape again.
    if (!userWaveOrMessage() || !followEditedShape()) {
        return;
    }
    const int shape = editedShape();
    const std::string wave = encoded();
    m_ctx.data.waveShapes[static_cast<std::size_t>(shape)] = wave;
    m_loadedShape = shape;
    m_loadedData = wave;
    m_waves.sendWaveShape(wave, shape);
}

void WaveEditorWindow::receiveCurrentWave() {
    // Only asks for the current shape. It does not check for a user wave and does not touch
    // m_wave.
    m_waves.requestWaveShape(editedShape());
}

void WaveEditorWindow::initialWave() {
    if (!userWaveOrMessage()) {
        return;
    }
    const int shape = editedShape();
    // The flat centre line, encoded the way every Wave Shape is, so it decodes to 32767 again.
    std::fill_n(m_wave.begin(), kWavePointCount, static_cast<double>(kWaveCentre));
    m_ctx.data.waveShapes[static_cast<std::size_t>(shape)] = encoded();
    loadFromStore(shape);
    // Then redrawn and, with Auto, sent.
    edited();
}

void WaveEditorWindow::copyWave() {
    // This is an encoded string in this window only. Copying is allowed from any shape, user or
    // not.
    m_clipboard = encoded();
    m_paste->setEnabled(true);
}

void WaveEditorWindow::pasteWave() {
    // Pasting into a non-user shape is refused with the message; before the first copy nothing
    // happens.
    if (!m_clipboard || !userWaveOrMessage()) {
        return;
    }
    m_waves.loadWorkingWave(*m_clipboard);
    // The pasted wave goes only into m_wave. It is stored when it is sent.
    std::copy_n(m_ctx.data.wavePoints.begin(), kWavePointCount, m_wave.begin());
    edited();
}

void WaveEditorWindow::applyTemplate(int row) {
    const auto& list = m_templates->templates();
    // The row is checked before the user-wave test, so a bad row returns without a message.
    if (row < 0 || row >= static_cast<int>(list.size()) || !userWaveOrMessage()) {
        return;
    }
    const int shape = editedShape();
    // Unlike a paste, the template's data is written to the store at once, then decoded back into
    // m_wave.
    m_ctx.data.waveShapes[static_cast<std::size_t>(shape)] =
        list[static_cast<std::size_t>(row)].wave;
    loadFromStore(shape);
    edited();
}

void WaveEditorWindow::applyPreset(int preset) {
    // There is no user-wave check here; the change stays in m_wave until a send, which does check.
    if (preset < 0 || preset >= kWavePresetCount) {
        return;
    }
    veltrix::applyPreset(m_wave, static_cast<WavePreset>(preset));
    edited();
}

void WaveEditorWindow::pickWave(int wave) {
    // Ignored in display-only mode and for rows outside the wave list.
    if (m_ctx.state().displayOnly || wave < 0 || wave >= kWaveCount) {
        return;
    }
    m_program.applyParameter(m_ctx.state().currentPart, shapeParameter(), wave);
    // Loads unconditionally, so any unsent drawing of the previous shape is dropped.
    loadFromStore(wave);
    UpdateLittleWave(wave);
    redraw();
    showUserWaveLabel();
}

void WaveEditorWindow::loadPresetBank() {
    // Copies shapes 0 to kUserWaveCount - 1 into the user slots from kFirstUserWave on. Only the
    // stored data and thumbnails change; nothing is sent.
    for (int i = 0; i < kUserWaveCount; ++i) {
        m_ctx.data.waveShapes[static_cast<std::size_t>(kFirstUserWave + i)] =
            m_ctx.data.waveShapes[static_cast<std::size_t>(i)];
    }
    Display_User_Wave_Bank();
}

void WaveEditorWindow::setTool(int tool) {
    // Index 2 (Round) is ignored, and its menu item stays disabled.
    if (tool == 0 || tool == 1) {
        m_drawing->setTool(tool == 0 ? WaveDrawingArea::Tool::FreeHand
                                     : WaveDrawingArea::Tool::Line);
        m_tools[static_cast<std::size_t>(tool)]->setChecked(true);
    }
}

bool WaveEditorWindow::handleShortcut(int keyCode, KeyModifiers modifiers) {
    // Only Ctrl or Alt combinations are commands; plain keys return false.
    if (!modifiers.ctrl && !modifiers.alt) {
        return false;
    }
    switch (keyCode) {
    case 'C':
        copyWave();
        return true;
    case 'V':
        // Ctrl+V counts as handled even while Paste is disabled.
        if (m_paste->isEnabled()) {
            pasteWave();
        }
        return true;
    case 'I':
        initialWave();
        return true;
    case 'L':
        // Ctrl+L and Ctrl+S go straight to the caller's hooks.
        run(m_hooks.loadBank);
        return true;
    case 'S':
        run(m_hooks.saveBank);
        return true;
    case 'R':
        receiveCurrentWave();
        return true;
    case 'T':
        transmitCurrentWave();
        return true;
    default:
        return false;
    }
}

bool WaveEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Each command runs once per key press: a held Ctrl+T must not send the wave again and
    // again, nor a held Ctrl+V paste over and over.
    return key->isAutoRepeat() && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
           widget != nullptr && (widget == this || isAncestorOf(widget));
}

void WaveEditorWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, true);
}

} // namespace veltrix
