/*
 * Builds the sequencer editor: per-row step sliders with captions, per-row destination, reset,
 * function, mute, rotate and shift controls, a solo lamp per column, sequencer and oscillator-mod
 * parameters, and a template table. A user change to a step or parameter slider goes to the store
 * unless the shared state's displayOnly flag is set. Update_Form and the setXQuietly helpers write
 * store values into the widgets under DisplayOnlyScope, so those values are not sent back. Solo,
 * mute, the shift and rotate gestures and the functions window (through the StepSliders methods)
 * read and write the sliders, which keep the user's step values, while storeSteps writes what solo
 * and mute derive from them. In Graphic mode SequenceBars panels lie over the rows and are placed
 * again by placeOverlays on every resize of the step grid.
 */
#include "editors/ui/sequencer_window.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>

#include "app/ui/accessibility.h"
#include "app/ui/pick_menu.h"
#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/lamp_button.h"
#include "editors/ui/sequence_bars.h"
#include "editors/ui/sequence_template_model.h"
#include "editors/ui/sequencer_step_caption.h"
#include "editors/ui/typed_characters.h"
#include "editors/ui/value_field.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"

namespace veltrix {

namespace {

// The Envelope Trigger parameter. Its field opens the value picker, while every other field
// without a slider opens the destination picker.
constexpr int kEnvTrigger = 54;
constexpr int kFirstDestination = kFirstSequenceDestinationParameter; // 56..59
constexpr int kTempo = kSequencerTempoParameter;
constexpr int kClockDivide = kSequencerClockDivideParameter;
constexpr int kShiftMaximum = kStepReset; // the shift slider's range, 0..101
constexpr int kShiftStart = 50;           // room to shift both ways
// The rotate slider has one position per step, 0..kStepsPerSequence-1.
constexpr int kRotateMaximum = kStepsPerSequence - 1;
constexpr int kHiddenListOffset = -2000; // far outside the window: keys reach it, eyes do not
constexpr int kHiddenListSize = 120;
constexpr int kPointerHeight = 4;
constexpr int kPointerSpace = 8;
constexpr int kGridRowOfFirstSequence = 2; // the solo lamps, then the pointer's strip
constexpr int kTemplateGridMinimumHeight = 150;
constexpr int kTemplatePositionWidth = 40;
constexpr int kParameterSliderMinimumWidth = 110;

// The oscillator modulation amounts, as captioned in their group.
const std::pair<int, const char*> kOscillatorMods[] = {
    {73, "FM OSC4->3"},   {77, "FM OSC3->4"},        {75, "Rg Md OSC4>3"},
    {79, "Rg Md OSC3>4"}, {78, "Osc 4/3 Shape Mod"}, {74, "Osc 3/4 Shape Mod"},
};

// Turns a std::string into a QString byte for byte as Latin-1.
QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The grid of steps tells the window when its layout has placed the cells, so the bars and the
// song pointer that lie over them can follow.
class StepGrid : public QWidget {
public:
    // Called after each resize when set. buildSteps points it at placeOverlays.
    std::function<void()> laidOut;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (laidOut) {
            laidOut();
        }
    }
};

} // namespace

// build() comes first because every later step needs the widgets. Registering in m_ctx.views comes
// before Update_Form, which then fills the new widgets from the current edit buffer.
SequencerWindow::SequencerWindow(EditorContext& context, ProgramStore& store, PickMenuHolder& menus,
                                 Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store), m_menus(menus), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("SeqF"));
    build();
    swallowTypedCharacters(this);
    activate();
    m_ctx.views.sequencer = this;
    Update_Form();
}

SequencerWindow::~SequencerWindow() {
    // The entry is cleared only if it still names this window, so a window registered later keeps
    // its entry.
    if (m_ctx.views.sequencer == this) {
        m_ctx.views.sequencer = nullptr;
    }
}

// --- building -------------------------------------------------------------------------------

void SequencerWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The modes must exist before the Display Mode menu adds them below.
    buildMenus();
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("SeqMenu"));
    auto* display = menuBar->addMenu(QStringLiteral("Display Mode"));
    display->setObjectName(QStringLiteral("mnuDisplayMode"));
    display->addAction(m_slidersMode);
    display->addAction(m_graphicMode);
    QAction* help = menuBar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuSeqHelp"));
    connect(help, &QAction::triggered, this, [this] {
        if (m_hooks.showHelp) {
            m_hooks.showHelp();
        }
    });
    outer->setMenuBar(menuBar);
    m_menuBar = menuBar;

    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Sequencer page"));
    // A resizable scroll widget lets the page grow with the window, with scroll bars once the
    // window is smaller than the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    m_page = page;
    const theme::Metrics m = theme::metrics();
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(m.groupMargin, m.groupMargin, m.groupMargin, m.groupMargin);
    columns->setSpacing(m.groupSpacing);

    auto* left = new QVBoxLayout;
    left->setSpacing(m.groupSpacing);
    left->addWidget(buildTransport());
    left->addWidget(buildSteps(), 1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(m.groupSpacing);
    right->addWidget(buildParameters());
    right->addWidget(buildTemplates(), 1);
    columns->addLayout(right);
    scroll->setWidget(page);

    // The keyboard target for stepping a value; it never needs to be seen.
    m_hiddenList = new QListWidget(this);
    m_hiddenList->setObjectName(QStringLiteral("Comb"));
    m_hiddenList->setGeometry(kHiddenListOffset, kHiddenListOffset, kHiddenListSize,
                              kHiddenListSize);
    // Click focus keeps Tab from landing on the unseen list. onCaptionPressed gives it focus
    // directly.
    m_hiddenList->setFocusPolicy(Qt::ClickFocus);
    // The step sliders take the keyboard; this list serves the captions' clicks.
    m_hiddenList->setAccessibleName(QStringLiteral("Values of the selected step"));
    accessibility::setReachedThrough(m_hiddenList);
    // Every row change in the list, including arrow keys, is routed to onListPosition, which moves
    // the chosen step's slider.
    connect(m_hiddenList, &QListWidget::currentRowChanged, this, &SequencerWindow::onListPosition);
    // Runs after the page and menu bar exist, since sizeHint reads both.
    resize(sizeHint());
}

QSize SequencerWindow::sizeHint() const {
    const QSize page = m_page->sizeHint();
    // The window asks for the page's full size plus the menu bar's height, so it can open without
    // scrolling.
    return {page.width(), page.height() + m_menuBar->sizeHint().height()};
}

void SequencerWindow::buildMenus() {
    auto* modes = new QActionGroup(this);
    m_slidersMode = new QAction(QStringLiteral("&Sliders"), modes);
    m_slidersMode->setObjectName(QStringLiteral("mnuSliders"));
    m_graphicMode = new QAction(QStringLiteral("&Graphic"), modes);
    m_graphicMode->setObjectName(QStringLiteral("mnuGraphic"));
    for (QAction* a : {m_slidersMode, m_graphicMode}) {
        a->setCheckable(true);
    }
    // The group is exclusive, so Sliders starts out as the single checked mode.
    m_slidersMode->setChecked(true);
    connect(m_slidersMode, &QAction::triggered, this,
            [this] { setDisplayMode(DisplayMode::Sliders); });
    connect(m_graphicMode, &QAction::triggered, this,
            [this] { setDisplayMode(DisplayMode::Graphic); });
}

QWidget* SequencerWindow::buildTransport() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const int icon = theme::metrics().toolbarIcon;
    auto button = [&](const char* name, const char* iconName, const QString& tip,
                      std::function<void()> action) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        // The tip without its key: "Sequencer Start".
        QString spoken = tip.left(tip.indexOf(QLatin1String(" (")));
        spoken.replace(QLatin1String("Seqencer"), QLatin1String("Sequencer"));
        b->setAccessibleName(spoken);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setIcon(theme::icon(QString::fromLatin1(iconName)));
        b->setIconSize(QSize(icon, icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        // The action is moved into the connection, so it lives as long as the button's connection.
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        row->addWidget(b);
        return b;
    };
    // Hooks are optional: an unset one makes its button do nothing.
    auto run = [](const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    };
    button("seqStart", "seq-start", QStringLiteral("Seqencer Start (F9)"),
           [this, run] { run(m_hooks.start); });
    button("seqStop", "seq-stop", QStringLiteral("Seqencer Stop (F11)"),
           [this, run] { run(m_hooks.stop); });
    button("seqContinue", "seq-continue", QStringLiteral("Seqencer Continue (F12)"),
           [this, run] { run(m_hooks.resume); });
    // The reset button is kept so that transportReset can hold it down and showResetReleased can
    // let it up.
    m_resetButton = button("seqReset", "seq-reset", QStringLiteral("Seqencer Reset (F10)"),
                           [this] { transportReset(); });
    row->addSpacing(theme::metrics().groupSpacing * 3);
    auto* resetSolo = new QPushButton(QStringLiteral("Reset Solo / Mute"), bar);
    resetSolo->setObjectName(QStringLiteral("ResetSolo"));
    resetSolo->setToolTip(QStringLiteral("Reset Solo and Mutes"));
    resetSolo->setAccessibleName(QStringLiteral("Reset Solo and Mutes"));
    connect(resetSolo, &QPushButton::clicked, this, &SequencerWindow::resetSoloMute);
    row->addWidget(resetSolo);
    row->addStretch(1);
    return bar;
}

QWidget* SequencerWindow::buildSteps() {
    auto* box = new QGroupBox(QStringLiteral("Sequences"));
    box->setObjectName(QStringLiteral("grp_Sequences"));
    theme::setSection(box, theme::Section::Sequencer);
    auto* outer = new QVBoxLayout(box);
    const theme::Metrics m = theme::metrics();
    outer->setContentsMargins(m.groupMargin, m.groupMargin, m.groupMargin, m.groupMargin);

    auto* grid = new StepGrid;
    m_stepGrid = grid;
    // Each resize of the grid places the bars and the song pointer over the cells again.
    grid->laidOut = [this] { placeOverlays(); };
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(m.rowSpacing * 2);
    layout->setVerticalSpacing(m.rowSpacing * 2);
    // Row 0 holds the solo lamps and row 1 the pointer's strip, which is why sequences start at
    // kGridRowOfFirstSequence.
    layout->setRowMinimumHeight(1, kPointerSpace);

    for (int c = 0; c < kStepsPerSequence; ++c) {
        auto* solo = new LampButton(QStringLiteral("S"));
        solo->setObjectName(QStringLiteral("Solo_%1").arg(c));
        solo->setToolTip(QStringLiteral("Solo"));
        solo->setAccessibleName(QStringLiteral("Solo Step %1").arg(c + 1));
        connect(solo, &LampButton::clicked, this, [this, c] { toggleSolo(c); });
        m_solo[static_cast<std::size_t>(c)] = solo;
        // Grid column 0 holds each row's controls, so step column c sits in grid column c + 1, and
        // the shift slider in column kStepsPerSequence + 1.
        layout->addWidget(solo, 0, c + 1);
        layout->setColumnStretch(c + 1, 1);
    }
    auto* soloCaption = new QLabel(QStringLiteral("Solo"));
    theme::setFontRole(soloCaption, theme::Font::Caption);
    layout->addWidget(soloCaption, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* shiftCaption = new QLabel(QStringLiteral("Shift"));
    theme::setFontRole(shiftCaption, theme::Font::Small);
    layout->addWidget(shiftCaption, 0, kStepsPerSequence + 1, Qt::AlignCenter);

    for (int r = 0; r < kSequenceCount; ++r) {
        Row& row = m_rows[static_cast<std::size_t>(r)];
        const int gridRow = kGridRowOfFirstSequence + r;
        layout->addWidget(buildRowControls(r), gridRow, 0);
        for (int c = 0; c < kStepsPerSequence; ++c) {
            layout->addWidget(buildStepCell(stepOfRow(r, c)), gridRow, c + 1);
        }
        row.shift = new QSlider(Qt::Vertical);
        row.shift->setObjectName(QStringLiteral("HSUD_%1").arg(r));
        row.shift->setToolTip(QStringLiteral("Shift Steps up/down"));
        row.shift->setAccessibleName(QStringLiteral("Sequence %1 Shift Steps").arg(r + 1));
        row.shift->setFocusPolicy(Qt::StrongFocus);
        row.shift->setRange(0, kShiftMaximum);
        row.shift->setValue(kShiftStart);
        theme::makePlayable(row.shift);
        row.shift->installEventFilter(this);
        // Moves only change steps when the row's shift gesture has a start, which eventFilter
        // records on press, key or wheel.
        connect(row.shift, &QSlider::valueChanged, this,
                [this, r](int v) { onGesture(r, true, v); });
        connect(row.shift, &QSlider::sliderReleased, this,
                [this, r] { m_shiftGestures[static_cast<std::size_t>(r)].release(); });
        layout->addWidget(row.shift, gridRow, kStepsPerSequence + 1, Qt::AlignHCenter);

        // The bars are children of the grid but not in its layout, so they can float over the
        // cells. They stay hidden until Graphic mode.
        row.bars = new SequenceBars(r, grid);
        row.bars->hide();
        connect(row.bars, &SequenceBars::drawn, this, [this, r](int column, int value) {
            // A drawn value goes through the step slider, so it reaches the store and the bars by
            // way of onStepChanged, as a slider drag does.
            stepSlider(stepOfRow(r, column))->setValue(value);
        });
    }

    // The pointer also floats outside the layout and stays hidden until the first position
    // arrives.
    m_pointer = new QWidget(grid);
    m_pointer->setObjectName(QStringLiteral("SongPointer"));
    m_pointer->setToolTip(QStringLiteral("Song Pointer"));
    m_pointer->setAutoFillBackground(true);
    m_pointer->hide();

    outer->addWidget(grid);
    return box;
}

QWidget* SequencerWindow::buildRowControls(int r) {
    Row& row = m_rows[static_cast<std::size_t>(r)];
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, theme::metrics().columnSpacing, 0);
    grid->setVerticalSpacing(theme::metrics().rowSpacing * 2);

    // Row r's destination is parameter kFirstDestination + r.
    const int p = kFirstDestination + r;
    auto* caption = new QLabel(QStringLiteral("Sequence %1").arg(r + 1));
    caption->setObjectName(QStringLiteral("qSd_%1").arg(p));
    theme::setFontRole(caption, theme::Font::Caption);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    grid->addWidget(caption, 0, 0, 1, 2);
    // No slider, so a click on the field opens the destination picker.
    Parameter& dest = addParameter(p, false);
    dest.field->setCursor(Qt::PointingHandCursor);
    dest.field->setToolTip(QStringLiteral("Sequence %1 destination").arg(r + 1));
    dest.field->setAccessibleName(QStringLiteral("Sequence %1 Destination").arg(r + 1));
    grid->addWidget(dest.field, 1, 0, 1, 2, Qt::AlignLeft);

    auto* reset = new QPushButton(QStringLiteral("Reset"));
    reset->setObjectName(QStringLiteral("RowReset_%1").arg(r));
    reset->setToolTip(QStringLiteral("0 / OFF"));
    reset->setAccessibleName(QStringLiteral("Reset Sequence %1").arg(r + 1));
    // resetRow reads the row's current slider values and writes back what the free function
    // veltrix::resetRow returns.
    connect(reset, &QPushButton::clicked, this, [this, r] { resetRow(r); });
    auto* function = new QPushButton(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("RowFunction_%1").arg(r));
    function->setToolTip(QStringLiteral("Sequencer Functions for sequence %1").arg(r + 1));
    function->setAccessibleName(function->toolTip());
    connect(function, &QPushButton::clicked, this, [this, r] {
        if (m_hooks.openFunctions) {
            m_hooks.openFunctions(r);
        }
    });
    grid->addWidget(reset, 2, 0);
    grid->addWidget(function, 2, 1);

    row.mute = new LampButton(QStringLiteral("MUTE"));
    row.mute->setObjectName(QStringLiteral("Mute_%1").arg(r));
    row.mute->setToolTip(QStringLiteral("Mute Sequence %1").arg(r + 1));
    row.mute->setAccessibleName(row.mute->toolTip());
    connect(row.mute, &LampButton::clicked, this, [this, r] { toggleMute(r); });
    grid->addWidget(row.mute, 3, 0);

    row.rotate = new QSlider(Qt::Horizontal);
    row.rotate->setObjectName(QStringLiteral("HSLR_%1").arg(r));
    row.rotate->setToolTip(QStringLiteral(" Steps value <->"));
    row.rotate->setAccessibleName(QStringLiteral("Sequence %1 Rotate").arg(r + 1));
    row.rotate->setFocusPolicy(Qt::StrongFocus);
    row.rotate->setRange(0, kRotateMaximum);
    row.rotate->setMinimumWidth(theme::metrics().sliderMinimumLength / 2);
    theme::makePlayable(row.rotate);
    row.rotate->installEventFilter(this);
    connect(row.rotate, &QSlider::valueChanged, this, [this, r](int v) { onGesture(r, false, v); });
    connect(row.rotate, &QSlider::sliderReleased, this,
            [this, r] { m_rotateGestures[static_cast<std::size_t>(r)].release(); });
    auto* rotate = new QHBoxLayout;
    rotate->setSpacing(theme::metrics().columnSpacing);
    auto* rotateCaption = new QLabel(QStringLiteral("Rotate"));
    theme::setFontRole(rotateCaption, theme::Font::Caption);
    rotate->addWidget(rotateCaption);
    rotate->addWidget(row.rotate, 1);
    grid->addLayout(rotate, 3, 1);
    grid->setRowStretch(4, 1);
    return panel;
}

QWidget* SequencerWindow::buildStepCell(int step) {
    // A step is split into row and column. With step = kStepsPerSequence + 2, r is 1 and c is 2.
    const int r = step / kStepsPerSequence;
    const int c = step % kStepsPerSequence;
    Row& row = m_rows[static_cast<std::size_t>(r)];
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("StepCell_%1").arg(step));
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(1);
    auto* slider = new QSlider(Qt::Vertical);
    slider->setObjectName(QStringLiteral("qSv_%1").arg(step));
    slider->setToolTip(QStringLiteral("Seq %1 Step %2").arg(r + 1).arg(c + 1));
    // Each row can have its own maximum, taken from rowMaximum.
    slider->setRange(0, rowMaximum(r));
    slider->setMinimumHeight(theme::metrics().sliderMinimumLength);
    slider->setFocusPolicy(Qt::StrongFocus);
    // The "step" property is how eventFilter tells step sliders apart from the shift and rotate
    // sliders.
    slider->setProperty("step", step);
    slider->setAccessibleName(slider->toolTip());
    accessibility::setKeyboardSteps(slider);
    // The spoken value uses the catalogue's text for this step's parameter, falling back to the
    // plain number.
    accessibility::setSliderValueText(slider, [this, step](int value) {
        const auto text = m_ctx.catalogue.textOfValue(kFirstStepParameter + step, value);
        return text ? latin1(*text) : QString::number(value);
    });
    theme::makePlayable(slider);
    // The filter selects this step's caption when the slider is pressed or takes focus.
    slider->installEventFilter(this);
    connect(slider, &QSlider::valueChanged, this,
            [this, step](int value) { onStepChanged(step, value); });
    auto* caption = new SequencerStepCaption;
    caption->setObjectName(QStringLiteral("qSH_%1").arg(step));
    caption->setToolTip(slider->toolTip());
    // The slider above steps the same value from the keyboard.
    accessibility::nameControl(caption, slider->toolTip() + QStringLiteral(" value"),
                               QAccessible::StaticText);
    accessibility::setReachedThrough(caption);
    connect(caption, &SequencerStepCaption::pressed, this,
            [this, step](Qt::MouseButton b) { onCaptionPressed(step, b); });
    connect(caption, &SequencerStepCaption::doubleClicked, this, [this, step, r] {
        QSlider* s = stepSlider(step);
        // Going through the slider stores the new value as any user change would.
        s->setValue(doubleClickedValue(s->value(), r));
    });
    v->addWidget(slider, 1, Qt::AlignHCenter);
    v->addWidget(caption);
    row.sliders[static_cast<std::size_t>(c)] = slider;
    row.captions[static_cast<std::size_t>(c)] = caption;
    row.cells[static_cast<std::size_t>(c)] = cell;
    return cell;
}

SequencerWindow::Parameter& SequencerWindow::addParameter(int p, bool withSlider) {
    // The entry is created in the map under p. Update_Form and the quiet setters find it there by
    // parameter number.
    Parameter& parameter = m_parameters[p];
    parameter.field = new ValueField;
    parameter.field->setObjectName(QStringLiteral("qSp_%1").arg(p));
    parameter.field->reserveWidthFor(m_ctx.catalogue, p);
    parameter.field->setGestures(withSlider ? ValueField::Gesture::SliderBeside
                                            : ValueField::Gesture::ClickOpensList);
    if (!withSlider) {
        connect(parameter.field, &ValueField::clicked, this, [this, p] {
            const ValueField* f = m_parameters[p].field;
            const QPoint at = f->mapToGlobal(QPoint(0, f->height()));
            // The list opens below the field's bottom-left corner, in screen coordinates.
            if (p == kEnvTrigger) {
                m_menus.pickValue(p, at);
            } else {
                m_menus.pickDestination(p, at);
            }
        });
        return parameter;
    }
    parameter.slider = new QSlider(Qt::Horizontal);
    parameter.slider->setObjectName(QStringLiteral("qSg_%1").arg(p));
    parameter.slider->setRange(m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    parameter.slider->setMinimumWidth(kParameterSliderMinimumWidth);
    parameter.slider->setToolTip(latin1(m_ctx.catalogue.name(p)));
    parameter.slider->setFocusPolicy(Qt::StrongFocus);
    accessibility::setKeyboardSteps(parameter.slider);
    accessibility::setSliderValueText(parameter.slider, [this, p](int v) {
        const auto text = m_ctx.catalogue.textOfValue(p, v);
        return text ? latin1(*text) : QString::number(v);
    });
    theme::makePlayable(parameter.slider);
    connect(parameter.slider, &QSlider::valueChanged, this, [this, p](int v) {
        // Store-driven updates arrive with displayOnly set, so they are not sent back.
        if (!m_ctx.state().displayOnly) {
            m_store.applyParameter(part(), p, v);
        }
    });
    return parameter;
}

QWidget* SequencerWindow::buildParameters() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::metrics().groupSpacing);
    // Adds a caption, a field and an optional slider as one grid row. It returns the caption so
    // callers can give it a tooltip.
    auto addRow = [this](QGridLayout* grid, int row, int p, const QString& text, bool slider) {
        auto* caption = new QLabel(text);
        caption->setObjectName(QStringLiteral("qSd_%1").arg(p));
        theme::setFontRole(caption, theme::Font::Caption);
        const Parameter& parameter = addParameter(p, slider);
        parameter.field->setAccessibleName(text);
        if (parameter.slider != nullptr) {
            parameter.slider->setAccessibleName(text);
        }
        grid->addWidget(caption, row, 0);
        grid->addWidget(parameter.field, row, 1, Qt::AlignLeft);
        if (parameter.slider != nullptr) {
            grid->addWidget(parameter.slider, row, 2);
        }
        return caption;
    };

    auto* sequencer = new QGroupBox(QStringLiteral("Sequencer"));
    sequencer->setObjectName(QStringLiteral("grp_Sequencer"));
    theme::setSection(sequencer, theme::Section::Sequencer);
    auto* seqGrid = new QGridLayout(sequencer);
    addRow(seqGrid, 0, kEnvTrigger, QStringLiteral("Envelope Trigger"), false)
        ->setToolTip(QStringLiteral("Env Trigger Sel"));
    m_parameters[kEnvTrigger].field->setToolTip(QStringLiteral("Env Trigger Sel"));
    m_parameters[kEnvTrigger].field->setCursor(Qt::PointingHandCursor);
    addRow(seqGrid, 1, kTempo, QStringLiteral("Tempo"), true);
    addRow(seqGrid, 2, kClockDivide, QStringLiteral("Clock Divide"), true);
    seqGrid->setColumnStretch(2, 1);
    column->addWidget(sequencer);

    auto* mods = new QGroupBox(QStringLiteral("Osc 3 and 4 Mods"));
    mods->setObjectName(QStringLiteral("grp_Osc3and4Mods"));
    theme::setSection(mods, theme::Section::Oscillators);
    auto* modGrid = new QGridLayout(mods);
    int row = 0;
    // One row per entry of kOscillatorMods, in table order, each with a slider.
    for (const auto& [p, text] : kOscillatorMods) {
        addRow(modGrid, row++, p, QString::fromLatin1(text), true);
    }
    modGrid->setColumnStretch(2, 1);
    column->addWidget(mods);
    return holder;
}

QWidget* SequencerWindow::buildTemplates() {
    auto* box = new QGroupBox(QStringLiteral("Templates"));
    box->setObjectName(QStringLiteral("grp_Templates"));
    theme::setSection(box, theme::Section::Sequencer);
    auto* v = new QVBoxLayout(box);

    m_templates = new SequenceTemplateModel(this);
    m_templateGrid = new QTableView;
    m_templateGrid->setObjectName(QStringLiteral("SequenceTemplates"));
    m_templateGrid->setToolTip(QStringLiteral("Double-Click to Apply sequence"));
    m_templateGrid->setAccessibleName(QStringLiteral("Sequence templates"));
    m_templateGrid->setAccessibleDescription(
        QStringLiteral("Enter or a double-click applies the template to the selected sequence"));
    m_templateGrid->setModel(m_templates);
    m_templateGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_templateGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_templateGrid->verticalHeader()->hide();
    m_templateGrid->verticalHeader()->setDefaultSectionSize(theme::metrics().rowHeight + 2);
    m_templateGrid->horizontalHeader()->setStretchLastSection(true);
    m_templateGrid->setColumnWidth(0, kTemplatePositionWidth);
    m_templateGrid->setMinimumHeight(kTemplateGridMinimumHeight);
    // The filter lets Enter apply the current template.
    m_templateGrid->installEventFilter(this);
    connect(m_templateGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { applyTemplate(index.row()); });
    v->addWidget(m_templateGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(theme::metrics().rowSpacing * 2);
    for (int b = 0; b < kProgramBankCount; ++b) {
        auto* bank = new QPushButton(QString::number(b + 1));
        bank->setObjectName(QStringLiteral("TemplateBank_%1").arg(b + 1));
        bank->setToolTip(QStringLiteral("Load From Bank"));
        bank->setAccessibleName(QStringLiteral("Load Templates From Bank %1").arg(b + 1));
        const QFontMetrics fm(bank->font());
        // Wide enough for two digits, plus 16 pixels for the button's own margins.
        bank->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00")) + 16);
        connect(bank, &QPushButton::clicked, this, [this, b] { loadBank(b); });
        m_bankButtons[static_cast<std::size_t>(b)] = bank;
        buttons->addWidget(bank);
    }
    buttons->addStretch(1);
    auto* file = new QPushButton(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("TemplateFile"));
    file->setToolTip(QStringLiteral("Load /Save From File"));
    file->setAccessibleName(QStringLiteral("Template File"));
    auto* fileMenu = new QMenu(file);
    fileMenu->setObjectName(QStringLiteral("mnuTemplateFile"));
    auto addItem = [this, fileMenu](const QString& text, const char* name,
                                    void (SequencerWindow::*slot)()) {
        QAction* a = fileMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // Each menu item calls its member function directly.
        connect(a, &QAction::triggered, this, slot);
    };
    addItem(QStringLiteral("&Save Templates"), "mnuSaveTemplates", &SequencerWindow::saveTemplates);
    addItem(QStringLiteral("&Load Templates"), "mnuLoadTemplates", &SequencerWindow::loadTemplates);
    QAction* clear = fileMenu->addAction(QStringLiteral("&Clear Templates"));
    clear->setObjectName(QStringLiteral("mnuClearTemplates"));
    // Clearing replaces the list with an empty one through a model reset.
    connect(clear, &QAction::triggered, this, [this] { m_templates->replace({}); });
    file->setMenu(fileMenu);
    buttons->addWidget(file);
    auto* add = new QPushButton(QStringLiteral("ADD"));
    add->setObjectName(QStringLiteral("TemplateAdd"));
    add->setToolTip(QStringLiteral("Add current sequence to templates"));
    add->setAccessibleName(add->toolTip());
    connect(add, &QPushButton::clicked, this, &SequencerWindow::addTemplate);
    buttons->addWidget(add);
    v->addLayout(buttons);
    return box;
}

// --- what the window shows ------------------------------------------------------------------

int SequencerWindow::part() const {
    return m_ctx.state().currentPart;
}

int SequencerWindow::storedValue(int cell) const {
    // A value from the current part's edit buffer, indexed by parameter number: steps start at
    // kFirstStepParameter, and other parameters use their own number.
    return m_ctx.data.editBuffers[static_cast<std::size_t>(part())][static_cast<std::size_t>(cell)];
}

QSlider* SequencerWindow::stepSlider(int step) const {
    return m_rows[static_cast<std::size_t>(step / kStepsPerSequence)]
        .sliders[static_cast<std::size_t>(step % kStepsPerSequence)];
}

SequencerStepCaption* SequencerWindow::caption(int step) const {
    return m_rows[static_cast<std::size_t>(step / kStepsPerSequence)]
        .captions[static_cast<std::size_t>(step % kStepsPerSequence)];
}

void SequencerWindow::Update_Form() {
    // The whole refresh runs display-only, so no slider that moves here writes back to the store.
    const DisplayOnlyScope quiet(m_ctx.state());
    for (int s = 0; s < kStepCount; ++s) {
        const int v = storedValue(kFirstStepParameter + s);
        // Where solo or mute decide what is stored, the slider keeps what the user set, or
        // lifting the solo would bring back the stored rest instead of the step.
        if (!m_soloMute.overrides(s)) {
            setStepQuietly(s, v);
        }
        // The caption always shows the stored value, so under solo or mute the caption and the
        // slider can differ.
        showStep(s, v);
    }
    for (auto& [p, parameter] : m_parameters) {
        const int v = storedValue(p);
        // When the catalogue has no text for a value, the field keeps its old text. The slider is
        // still set where one exists.
        if (const auto text = m_ctx.catalogue.textOfValue(p, v)) {
            parameter.field->setText(latin1(*text));
        }
        setParameterQuietly(p, v);
    }
}

void SequencerWindow::showStep(int step, int value) {
    const auto text = m_ctx.catalogue.textOfValue(kFirstStepParameter + step, value);
    caption(step)->setText(text ? latin1(*text) : QString::number(value));
}

void SequencerWindow::setStepQuietly(int step, int value) {
    QSlider* s = stepSlider(step);
    // When the value is unchanged nothing is emitted. Otherwise the scope makes onStepChanged
    // update the bars but skip the store.
    if (s->value() != value) {
        const DisplayOnlyScope quiet(m_ctx.state());
        s->setValue(value);
    }
}

void SequencerWindow::setParameterQuietly(int p, int value) {
    const auto it = m_parameters.find(p);
    // Parameters that have only a field, such as the destinations and Envelope Trigger, are
    // ignored.
    if (it == m_parameters.end() || it->second.slider == nullptr) {
        return;
    }
    QSlider* s = it->second.slider;
    if (s->value() != value) {
        const DisplayOnlyScope quiet(m_ctx.state());
        s->setValue(value);
    }
}

void SequencerWindow::activate() {
    QString title = QStringLiteral("Sequencer ");
    if (m_ctx.state().inComboMode()) {
        // Only combo mode adds the part, 1-based: part 0 gives "Sequencer  Part: 1", with two
        // spaces, because the base text ends in one and the added text starts with one.
        title += QStringLiteral(" Part: %1").arg(part() + 1);
    }
    setWindowTitle(title);
}

bool SequencerWindow::isOpen() const {
    // Hidden or minimised it still follows the store: solo, mute, the row gestures and the
    // sequencer functions build what they store from the sliders, which must therefore always
    // hold the current Program, not the one shown before the window went away.
    return true;
}

void SequencerWindow::showStepText(int step, const std::string& text) {
    // Steps outside 0..kStepCount-1 are ignored.
    if (step >= 0 && step < kStepCount) {
        caption(step)->setText(latin1(text));
    }
}

void SequencerWindow::setStepSlider(int step, int value) {
    if (step >= 0 && step < kStepCount) {
        setStepQuietly(step, value);
    }
}

void SequencerWindow::showParameterText(int p, const std::string& text) {
    if (const auto it = m_parameters.find(p); it != m_parameters.end()) {
        it->second.field->setText(latin1(text));
    }
}

void SequencerWindow::setParameterSlider(int p, int value) {
    setParameterQuietly(p, value);
}

void SequencerWindow::placeSongPointer(int step) {
    // A negative step leaves the pointer where it was.
    if (step < 0) {
        return;
    }
    // Only the column matters: the pointer runs under the solo lamps, so step kStepsPerSequence +
    // 3 puts it under column 3.
    m_pointerColumn = step % kStepsPerSequence;
    placeOverlays();
    m_pointer->show(); // clocks arrive only while the instrument's sequencer runs
}

void SequencerWindow::setSongPointerVisible(bool visible) {
    m_pointer->setVisible(visible);
}

void SequencerWindow::placeOverlays() {
    // The bars lie over each row's sliders; the first row's sliders give every row's columns.
    std::array<std::pair<int, int>, kStepsPerSequence> columns{};
    for (int r = 0; r < kSequenceCount; ++r) {
        Row& row = m_rows[static_cast<std::size_t>(r)];
        const QWidget* first = row.cells.front();
        const QWidget* last = row.cells.back();
        const QSlider* slider = row.sliders.front();
        // The area spans from the first cell's left edge to the last cell's right edge, and from
        // the top to the bottom of the row's first slider, in the grid's coordinates, so the bars
        // cover the sliders but not the captions.
        const QRect area(
            QPoint(first->geometry().left(), slider->mapTo(m_stepGrid, QPoint(0, 0)).y()),
            QPoint(last->geometry().right(),
                   slider->mapTo(m_stepGrid, QPoint(0, slider->height() - 1)).y()));
        if (r == 0) {
            for (int c = 0; c < kStepsPerSequence; ++c) {
                const QRect cell = row.cells[static_cast<std::size_t>(c)]->geometry();
                // Offsets are relative to the area, narrowed by 2 pixels on each side. A cell at x
                // = 100 in an area starting at 40 with width 30 gives a bar at 62 that is 26 wide.
                columns[static_cast<std::size_t>(c)] = {cell.left() - area.left() + 2,
                                                        cell.width() - 4};
            }
        }
        row.bars->setGeometry(area);
        row.bars->setColumns(columns);
        // Raising keeps the bars above the cells, which share the same parent.
        row.bars->raise();
    }
    const QRect lamp = m_solo[static_cast<std::size_t>(m_pointerColumn)]->geometry();
    // The pointer sits below the lamp by half of the pointer strip plus the grid spacing. With the
    // lamp's bottom at 20 and spacing 6 the top is 20 + (8 + 6) / 2 = 27.
    const int top = lamp.bottom() + (kPointerSpace + m_stepGrid->layout()->spacing()) / 2;
    m_pointer->setGeometry(lamp.left() + 2, top, lamp.width() - 4, kPointerHeight);
    QPalette pal = m_pointer->palette();
    pal.setColor(QPalette::Window, theme::colour(theme::Colour::SongPointer));
    m_pointer->setPalette(pal);
}

void SequencerWindow::setDisplayMode(DisplayMode mode) {
    m_mode = mode;
    (mode == DisplayMode::Graphic ? m_graphicMode : m_slidersMode)->setChecked(true);
    // The overlays are placed before the bars are shown, so they appear in position.
    placeOverlays();
    for (Row& row : m_rows) {
        row.bars->setVisible(mode == DisplayMode::Graphic);
    }
}

void SequencerWindow::showResetReleased() {
    // Lets up the reset button that transportReset held down.
    m_resetButton->setDown(false);
}

// --- StepSliders ----------------------------------------------------------------------------

int SequencerWindow::stepValue(int step) const {
    // The functions read the sliders, so they see the user's values even while solo or mute store
    // something else.
    return stepSlider(step)->value();
}

void SequencerWindow::setStepValue(int step, int value) {
    // The change goes through onStepChanged, so it is stored unless display-only is set.
    stepSlider(step)->setValue(value);
}

void SequencerWindow::showRange(int row, int from, int to) {
    for (int s = 0; s < kStepCount; ++s) {
        QWidget* cell = m_rows[static_cast<std::size_t>(s / kStepsPerSequence)]
                            .cells[static_cast<std::size_t>(s % kStepsPerSequence)];
        // A negative row clears every highlight. Otherwise every cell is painted: range cells of
        // that row light up and all others are dimmed.
        if (row < 0) {
            cell->setAutoFillBackground(false);
            continue;
        }
        const int column = s % kStepsPerSequence;
        // For row 1, from 2, to 5, only columns 2..5 of row 1 are in range.
        const bool inRange = s / kStepsPerSequence == row && column >= from && column <= to;
        QPalette pal = cell->palette();
        pal.setColor(QPalette::Window, theme::colour(inRange ? theme::Colour::SequencerStepRange
                                                             : theme::Colour::SequencerStepDim));
        cell->setPalette(pal);
        cell->setAutoFillBackground(true);
        cell->setProperty("inRange", inRange);
    }
}

// --- user edits -------------------------------------------------------------------------------

void SequencerWindow::onStepChanged(int step, int value) {
    // The bars follow every change, store-driven ones included, before the display-only check.
    m_rows[static_cast<std::size_t>(step / kStepsPerSequence)].bars->setValue(
        step % kStepsPerSequence, value);
    if (m_ctx.state().displayOnly) {
        return;
    }
    m_store.applyStep(part(), step, value);
}

void SequencerWindow::onCaptionPressed(int step, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    QSlider* s = stepSlider(step);
    {
        // The scope makes onListPosition ignore the row changes caused by clearing and refilling
        // the list. The list holds 0..maximum, so the current row equals the slider's value.
        const DisplayOnlyScope quiet(m_ctx.state());
        m_listStep = step;
        m_hiddenList->clear();
        for (int v = 0; v <= s->maximum(); ++v) {
            m_hiddenList->addItem(QString::number(v));
        }
        m_hiddenList->setCurrentRow(s->value());
    }
    // With focus on the list, arrow keys change its row, and onListPosition moves this step's
    // slider.
    m_hiddenList->setFocus(Qt::MouseFocusReason);
    selectStep(step);
}

void SequencerWindow::onListPosition(int position) {
    // A negative m_listStep means no caption has been pressed yet.
    if (m_ctx.state().displayOnly || m_listStep < 0) {
        return;
    }
    QSlider* s = stepSlider(m_listStep);
    // Rows outside the slider's range are ignored, such as -1 when the list is empty.
    if (position >= 0 && position <= s->maximum()) {
        s->setValue(position);
    }
}

void SequencerWindow::selectStep(int step) {
    // A negative m_selected means no step is selected, so there is nothing to clear.
    if (m_selected >= 0) {
        caption(m_selected)->setSelected(false);
    }
    m_selected = step;
    caption(step)->setSelected(true);
}

RowValues SequencerWindow::rowValues(int row) const {
    RowValues out{};
    for (int c = 0; c < kStepsPerSequence; ++c) {
        out[static_cast<std::size_t>(c)] = stepValue(stepOfRow(row, c));
    }
    return out;
}

StepValues SequencerWindow::sliderValues() const {
    StepValues out{};
    for (int s = 0; s < kStepCount; ++s) {
        out[static_cast<std::size_t>(s)] = stepValue(s);
    }
    return out;
}

void SequencerWindow::setRow(int row, const RowValues& values) {
    for (int c = 0; c < kStepsPerSequence; ++c) {
        // Each step goes through setStepValue, so each changed value is stored.
        setStepValue(stepOfRow(row, c), values[static_cast<std::size_t>(c)]);
    }
}

void SequencerWindow::resetRow(int row) {
    setRow(row, veltrix::resetRow(rowValues(row), row));
}

void SequencerWindow::onGesture(int row, bool shift, int position) {
    auto& gestures = shift ? m_shiftGestures : m_rotateGestures;
    // moveTo gives values only while the row's gesture has a start. Otherwise the move changes
    // nothing.
    if (const auto values = gestures[static_cast<std::size_t>(row)].moveTo(position)) {
        setRow(row, *values);
    }
}

void SequencerWindow::storeSteps(const StepValues& values, const std::vector<int>& steps) {
    // Each listed step is written, then the edit buffer is sent once for the whole batch.
    for (int s : steps) {
        m_store.storeStep(s, values[static_cast<std::size_t>(s)]);
    }
    m_store.sendEditBufferWithoutReload();
}

void SequencerWindow::toggleSolo(int column) {
    m_soloMute.toggleSolo(column);
    m_solo[static_cast<std::size_t>(column)]->setChecked(m_soloMute.solo(column));
    std::vector<int> all(kStepCount);
    std::iota(all.begin(), all.end(), 0);
    // All steps are stored as solo derives them from the sliders. The sliders themselves keep the
    // user's values.
    storeSteps(m_soloMute.soloStored(sliderValues()), all);
}

void SequencerWindow::toggleMute(int row) {
    m_soloMute.toggleMute(row);
    m_rows[static_cast<std::size_t>(row)].mute->setChecked(m_soloMute.mute(row));
    // Only the muted row's steps are filled in values, and only those steps are stored.
    const RowValues stored = m_soloMute.muteStored(row, sliderValues());
    StepValues values{};
    std::vector<int> steps;
    for (int c = 0; c < kStepsPerSequence; ++c) {
        const int s = stepOfRow(row, c);
        values[static_cast<std::size_t>(s)] = stored[static_cast<std::size_t>(c)];
        steps.push_back(s);
    }
    storeSteps(values, steps);
}

void SequencerWindow::resetSoloMute() {
    std::vector<int> all(kStepCount);
    std::iota(all.begin(), all.end(), 0);
    // The state is cleared first, so the sliders' own values are stored for every step, which
    // brings back what solo and mute had replaced.
    ResetSeqSolo();
    storeSteps(sliderValues(), all);
}

void SequencerWindow::ResetSeqSolo() {
    // Clears the solo and mute state and unlights every lamp, without storing anything.
    m_soloMute.clear();
    for (LampButton* solo : m_solo) {
        solo->setChecked(false);
    }
    for (Row& row : m_rows) {
        row.mute->setChecked(false);
    }
}

void SequencerWindow::transportReset() {
    // Lit until the port layer reports the message gone.
    m_resetButton->setDown(true);
    if (m_hooks.reset) {
        m_hooks.reset();
    }
}

// --- templates --------------------------------------------------------------------------------

const std::vector<SequenceTemplate>& SequencerWindow::templates() const {
    return m_templates->templates();
}

void SequencerWindow::loadBank(int bank) {
    // The chosen bank's button text is marked, and every other bank's text is shown as not chosen.
    for (int b = 0; b < kProgramBankCount; ++b) {
        QPushButton* button = m_bankButtons[static_cast<std::size_t>(b)];
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, theme::colour(b == bank ? theme::Colour::BankCurrentText
                                                                   : theme::Colour::BankOtherText));
        button->setPalette(pal);
    }
    std::vector<SequenceTemplate> list;
    list.reserve(kSlotsPerBank);
    // Each program record in the bank becomes one template built from its name and data, in slot
    // order.
    for (const ProgramRecord& record : m_ctx.data.programBanks[static_cast<std::size_t>(bank)]) {
        list.push_back(sequenceTemplateFromProgram(record.name, record.data));
    }
    m_templates->replace(std::move(list));
}

void SequencerWindow::addTemplate() {
    SequenceTemplate t;
    t.name = padName(m_store.currentName());
    // The steps as the user set them, even while solo or mute store something else.
    for (int s = 0; s < kStepCount; ++s) {
        t.steps[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(stepValue(s));
    }
    for (int d = 0; d < kSequenceDestinationCount; ++d) {
        // Destinations, tempo and clock divide come from the edit buffer, not from widgets.
        t.destinations[static_cast<std::size_t>(d)] =
            static_cast<std::uint8_t>(storedValue(kFirstDestination + d));
    }
    t.tempo = static_cast<std::uint8_t>(storedValue(kTempo));
    t.clockDivide = static_cast<std::uint8_t>(storedValue(kClockDivide));
    m_templates->append(std::move(t));
    // Scrolls so the new last row is visible.
    m_templateGrid->scrollToBottom();
}

void SequencerWindow::applyTemplate(int row) {
    const auto& list = m_templates->templates();
    // Rows outside the list are ignored.
    if (row < 0 || row >= static_cast<int>(list.size())) {
        return;
    }
    // The template is copied and kept within the catalogue's ranges before any of it is applied.
    const SequenceTemplate t =
        withinCatalogueRanges(list[static_cast<std::size_t>(row)], m_ctx.catalogue);
    for (int s = 0; s < kStepCount; ++s) {
        // Steps go through the sliders and are stored by onStepChanged. Destinations, tempo and
        // clock divide go straight to the store.
        setStepValue(s, t.steps[static_cast<std::size_t>(s)]);
    }
    for (int d = 0; d < kSequenceDestinationCount; ++d) {
        m_store.applyParameter(part(), kFirstDestination + d,
                               t.destinations[static_cast<std::size_t>(d)]);
    }
    m_store.applyParameter(part(), kTempo, t.tempo);
    m_store.applyParameter(part(), kClockDivide, t.clockDivide);
    // The store moves these sliders only for values from the instrument; these came from here.
    setParameterQuietly(kTempo, t.tempo);
    setParameterQuietly(kClockDivide, t.clockDivide);
}

void SequencerWindow::saveTemplates() {
    if (m_hooks.saveTemplates) {
        m_hooks.saveTemplates(m_templates->templates());
    }
}

void SequencerWindow::loadTemplates() {
    std::vector<SequenceTemplate> list;
    // The list changes only when the hook exists and reports success. Otherwise the table stays as
    // it was.
    if (m_hooks.loadTemplates && m_hooks.loadTemplates(list)) {
        m_templates->replace(std::move(list));
    }
}

// --- window events ----------------------------------------------------------------------------

bool SequencerWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_templateGrid && type == QEvent::KeyPress) {
        // Enter applies the selected template, as a double-click does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            m_templateGrid->currentIndex().isValid()) {
            applyTemplate(m_templateGrid->currentIndex().row());
            return true;
        }
        // Other keys, and Enter with no current index, reach the table.
        return false;
    }
    // Every other watched object is a slider, or nothing is done.
    auto* slider = qobject_cast<QSlider*>(watched);
    if (slider == nullptr) {
        return false;
    }
    const QVariant step = slider->property("step");
    if (step.isValid()) {
        // A step slider selects its caption on press or focus. The event still reaches the slider.
        if (type == QEvent::MouseButtonPress || type == QEvent::FocusIn) {
            selectStep(step.toInt());
        }
        return false;
    }
    // A press on a shift or rotate slider (or a key or wheel notch on it) records the row
    // that the following moves work from.
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::Wheel) {
        return false;
    }
    // The start records the slider's position and the row's current values. The event is not
    // consumed, so the slider still moves, and the move that follows works from this start.
    for (int r = 0; r < kSequenceCount; ++r) {
        const Row& row = m_rows[static_cast<std::size_t>(r)];
        if (slider == row.shift) {
            m_shiftGestures[static_cast<std::size_t>(r)].press(slider->value(), rowValues(r));
        } else if (slider == row.rotate) {
            m_rotateGestures[static_cast<std::size_t>(r)].press(slider->value(), rowValues(r));
        }
    }
    return false;
}

void SequencerWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, true);
}

} // namespace veltrix
