/*
 * Builds and drives the Program editor page: one group box per layout group, holding for each
 * parameter a caption, a value field or on/off picture and an optional slider, plus a header with
 * slot, name and Find Similar, envelope thumbnails, wave pictures and a step area. User edits go
 * through apply into ProgramStore; the refresh methods set the controls back from the edit buffer
 * under DisplayOnlyScope, so slider and list signals raised by those updates are not applied
 * again. Layout is measured at scale 1: partition splits the reading order into 4 to 6 columns,
 * arrange builds the column stacks, and relayout picks the column count and scale that fit the
 * window. Keyboard stepping goes through an off-screen list whose rows follow the values, and two
 * inline line edits on the page take typed values and new names.
 */
#include "editors/ui/program_editor_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/ui/accessibility.h"
#include "app/ui/pick_menu.h"
#include "app/ui/slider_feel.h"
#include "app/ui/theme.h"
#include "editors/envelope_kind.h"
#include "editors/program_editor_layout.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/envelope_thumbnail.h"
#include "editors/ui/keyboard_preview.h"
#include "editors/ui/name_field.h"
#include "editors/ui/on_off_picture.h"
#include "editors/ui/step_area.h"
#include "editors/ui/step_cell.h"
#include "editors/ui/value_field.h"
#include "editors/ui/wave_picture.h"
#include "editors/value_rules.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"

namespace veltrix {

namespace {

// Parameter indices handled by number here: the two shape parameters choose oscillator 3 or 4, and
// kEnvTrig and kSync get tooltips of their own.
constexpr int kOsc3Shape = 10;
constexpr int kOsc4Shape = 14;
constexpr int kEnvTrig = 54;
constexpr int kSync = 65;
constexpr int kHiddenListOffset = -2000; // far outside the window: keys reach it, eyes do not
constexpr int kHiddenListSize = 120;
constexpr QSize kMinimumWindowSize(480, 320); // below this the page scrolls inside the window
// The upper bound passed to fittingScale, so the page never grows beyond 2.4 times its size at
// scale 1.
constexpr double kMaximumScale = 2.4;
// The chosen scale is floored to a multiple of this step: a fit of 1.37 becomes 1.35.
constexpr double kScaleStep = 0.05;
// relayout tries every column count from kFewestColumns to kMostColumns inclusive; arrange clears
// column stretches up to kMostColumns.
constexpr int kFewestColumns = 4;
constexpr int kMostColumns = 6;
constexpr int kSequencerSpan = 2;       // the sequencer spans the last two columns
constexpr double kThumbnailRows = 2.2;  // an envelope thumbnail is this many rows high
constexpr double kWaveMarkAspect = 3.2; // wave pictures in a title band: width to height

// The groups in the order a musician reads the panel: global settings, the sound sources,
// filter and envelopes, modulation, effects and performance controls. The sequencer stands
// apart, across the bottom of the last columns.
const std::vector<std::string> kReadingOrder{
    "",
    "OSC 1",
    "OSC 2",
    "OSC 3",
    "OSC 4",
    "Osc 3 and 4 Mods",
    "Low-Pass Filter",
    "Filter Envelope",
    "VCA Envelope",
    "Envelope 3",
    "LFO 1",
    "LFO 2",
    "LFO 3",
    "LFO 4",
    "Modulation",
    "Delay",
    "Controls",
    "External Input",
};
// Matched against group captions to find the panel that spans the bottom band and to choose its
// theme section. It is not in kReadingOrder, so partition never places the sequencer in a column.
const std::string kSequencerCaption = "Sequencer";

// Maps a group caption to the section that colours its box. The prefix tests, rfind at position 0,
// match "OSC 1" to "OSC 4" and "LFO 1" to "LFO 4"; any caption not matched here falls to
// Amplifier.
theme::Section sectionOfGroup(const std::string& caption) {
    using theme::Section;
    if (caption.rfind("OSC ", 0) == 0 || caption == "Osc 3 and 4 Mods") {
        return Section::Oscillators;
    }
    if (caption.rfind("LFO ", 0) == 0) {
        return Section::Lfos;
    }
    if (caption == "Low-Pass Filter") {
        return Section::Filter;
    }
    if (caption == "Filter Envelope" || caption == "VCA Envelope" || caption == "Envelope 3") {
        return Section::Envelopes;
    }
    if (caption == "Modulation") {
        return Section::Modulation;
    }
    if (caption == kSequencerCaption) {
        return Section::Sequencer;
    }
    if (caption == "Controls" || caption == "External Input") {
        return Section::Controls;
    }
    return Section::Amplifier; // the untitled group (volume, pan, distortion) and the delay
}

// Catalogue and layout text is treated as Latin-1 bytes, and the explicit length converts the
// whole string rather than stopping at a zero byte.
QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

ProgramEditorWindow::ProgramEditorWindow(EditorContext& context, ProgramStore& store,
                                         KeyboardPlayerCallbacks keys, PickMenuHolder& menus,
                                         QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store), m_menus(menus) {
    setObjectName(QStringLiteral("SndM"));
    m_preview = new KeyboardPreview(std::move(keys), this);
    buildWindow();
    m_preview->watch(this);
    showName(m_store.currentName()); // the name the store kept while no editor existed
    // Registers this window as the Program editor; the destructor clears the registration only
    // while it still points here, so a newer editor registered since is not unhooked.
    m_ctx.views.programEditor = this;
    // Fills every control, step cell and thumbnail from the current part's edit buffer.
    refreshFromStore();
}

ProgramEditorWindow::~ProgramEditorWindow() {
    if (m_ctx.views.programEditor == this) {
        m_ctx.views.programEditor = nullptr;
    }
}

// --- building ---------------------------------------------------------------------------

void ProgramEditorWindow::buildWindow() {
    // The page sits in a frameless scroll area, so a window smaller than the page's minimum
    // scrolls instead of squeezing the groups.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);

    // The page has no parent until setWidget hands it to the scroll area below.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("SndMPage"));
    m_page = new QGridLayout(m_content);
    buildHeader();

    const auto& groups = programEditorGroups();
    // m_panels follows the order of programEditorGroups, so a group index is also a panel index.
    for (const auto& g : groups) {
        m_panels.push_back(buildGroup(g));
    }
    // m_order lists group indices in reading order; a group whose caption is missing from
    // kReadingOrder is left out, and duplicated captions add each matching index in group order.
    for (const auto& caption : kReadingOrder) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].caption == caption) {
                m_order.push_back(static_cast<int>(i));
            }
        }
    }
    // If several groups carry the sequencer caption, the last one wins.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].caption == kSequencerCaption) {
            m_sequencerPanel = static_cast<int>(i);
        }
    }
    m_scroll->setWidget(m_content);
    m_scroll->setAccessibleName(QStringLiteral("Program parameters"));

    // Inline boxes live on the page so that they scroll with the field they cover.
    m_valueBox = new QLineEdit(m_content);
    m_valueBox->setObjectName(QStringLiteral("ValText"));
    m_valueBox->setMaxLength(kValueEntryLength);
    m_valueBox->setAlignment(Qt::AlignCenter);
    theme::setFontRole(m_valueBox, theme::Font::Value);
    m_valueBox->hide();
    // The filter closes the box when it loses focus.
    m_valueBox->installEventFilter(this);
    // Every keystroke is applied at once through onTyped; Return only hides the box.
    connect(m_valueBox, &QLineEdit::textEdited, this, &ProgramEditorWindow::onTyped);
    connect(m_valueBox, &QLineEdit::returnPressed, this, &ProgramEditorWindow::closeValueEntry);

    m_nameBox = new QLineEdit(m_content);
    m_nameBox->setObjectName(QStringLiteral("RenPText"));
    m_nameBox->setMaxLength(kNameLength);
    m_nameBox->setAccessibleName(QStringLiteral("Program name"));
    NameRules::attach(m_nameBox);
    theme::setFontRole(m_nameBox, theme::Font::ProgramName);
    m_nameBox->hide();
    // Its FocusOut, seen by the filter, closes the rename box.
    m_nameBox->installEventFilter(this);
    // Each edit is shown in the name panel at once, padded by padName.
    connect(m_nameBox, &QLineEdit::textEdited, this, &ProgramEditorWindow::onNameEdited);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &ProgramEditorWindow::closeNameBox);

    // The keyboard target for stepping a value; it never needs to be seen.
    m_hiddenList = new QListWidget(this);
    m_hiddenList->setObjectName(QStringLiteral("Comb"));
    // Placed far outside the window's visible area but still inside the window, so it can hold
    // keyboard focus.
    m_hiddenList->setGeometry(kHiddenListOffset, kHiddenListOffset, kHiddenListSize,
                              kHiddenListSize);
    // Click focus keeps it out of the Tab chain; onFieldPressed gives it focus explicitly.
    m_hiddenList->setFocusPolicy(Qt::ClickFocus);
    // Tab reaches the value fields; the arrow keys on a focused field step this list.
    m_hiddenList->setAccessibleName(QStringLiteral("Values of the selected parameter"));
    accessibility::setReachedThrough(m_hiddenList);
    // A change of row becomes a value change through onListPosition.
    connect(m_hiddenList, &QListWidget::currentRowChanged, this,
            &ProgramEditorWindow::onListPosition);

    // Both calls need every control to exist, so they run after all groups are built.
    nameControls();
    orderTabs();
    setMinimumSize(kMinimumWindowSize);
    // The first arrange measures the panel heights once and keeps them, so the page must be at
    // scale 1 when it runs.
    applyScale(1.0);
    arrange(kFewestColumns);
}

namespace {
// Strips spaces only, not tabs; empty or all-space text gives an empty string. "  Rate " becomes
// "Rate".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Joins with one space and drops an empty side: joined("", "Destination") is "Destination".
std::string joined(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + ' ' + b;
}
} // namespace

// Gives every control an accessible name built from group caption, column caption and field
// caption, and connects the value field signals that need the parameter index. A field captioned
// Amount in group "LFO 1" is named "LFO 1 Amount".
void ProgramEditorWindow::nameControls() {
    for (const LayoutGroup& group : programEditorGroups()) {
        for (std::size_t column = 0; column < group.columns.size(); ++column) {
            // Columns beyond the number of column captions are named after the group caption
            // alone.
            const std::string prefix = column < group.columnCaptions.size()
                                           ? joined(group.caption, group.columnCaptions[column])
                                           : group.caption;
            for (const LayoutRow& row : group.columns[column]) {
                std::string rowCaption;
                for (const LayoutField& field : row) {
                    std::string caption = trimmed(field.caption);
                    // A field without caption is the destination of its row's amount.
                    if (caption.empty()) {
                        // The caption carries over from the last captioned field of the row: an
                        // uncaptioned field after "Amount" is named "Amount Destination".
                        caption = joined(rowCaption, "Destination");
                    } else {
                        rowCaption = caption;
                    }
                    const QString name = latin1(joined(prefix, caption));
                    const int p = field.parameter;
                    Controls& c = m_controls[static_cast<std::size_t>(p)];
                    // On/off parameters have no value field, so only fields get these connections.
                    if (c.field != nullptr) {
                        c.field->setAccessibleName(name);
                        // Reaching a field by Tab loads its values into the hidden list and
                        // selects it, so the arrow keys that eventFilter forwards step this
                        // parameter.
                        connect(c.field, &ValueField::focusedByKeyboard, this, [this, p] {
                            closeNameBox();
                            fillValueList(p);
                            select(p);
                        });
                        // The slider is moved quietly after applying, so its valueChanged does not
                        // apply the value a second time.
                        connect(c.field, &ValueField::valueRequested, this, [this, p](int v) {
                            apply(p, v);
                            moveSliderQuietly(p, v);
                        });
                    }
                    if (c.onOff != nullptr) {
                        accessibility::nameControl(c.onOff, name, QAccessible::CheckBox);
                    }
                    if (c.slider != nullptr) {
                        c.slider->setAccessibleName(name);
                        accessibility::setKeyboardSteps(c.slider);
                        // Screen readers hear the catalogue text of a slider value, or the plain
                        // number when the catalogue has none.
                        accessibility::setSliderValueText(c.slider, [this, p](int v) {
                            const auto text = m_ctx.catalogue.textOfValue(p, v);
                            return text ? latin1(*text) : QString::number(v);
                        });
                    }
                    if (c.wave != nullptr) {
                        accessibility::nameControl(c.wave, latin1(joined(prefix, "Wave Shape")),
                                                   QAccessible::PushButton);
                    }
                }
            }
        }
    }
}

void ProgramEditorWindow::orderTabs() {
    // The header, then each group as the page reads, each row's controls left to right.
    QList<QWidget*> chain{m_namePanel, m_findSimilar};
    const auto& groups = programEditorGroups();
    // Groups missing from the reading order, such as the sequencer, follow in index order, so
    // every group can be reached by Tab.
    std::vector<int> order = m_order;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        if (std::find(order.begin(), order.end(), g) == order.end()) {
            order.push_back(g);
        }
    }
    for (const int g : order) {
        const LayoutGroup& group = groups[static_cast<std::size_t>(g)];
        for (const auto& column : group.columns) {
            for (const LayoutRow& row : column) {
                for (const LayoutField& field : row) {
                    const Controls& c = m_controls[static_cast<std::size_t>(field.parameter)];
                    // Per field: the wave picture, then the on/off picture or the value field,
                    // then the slider; absent controls are skipped.
                    for (QWidget* w : {static_cast<QWidget*>(c.wave),
                                       c.onOff != nullptr ? static_cast<QWidget*>(c.onOff)
                                                          : static_cast<QWidget*>(c.field),
                                       static_cast<QWidget*>(c.slider)}) {
                        if (w != nullptr) {
                            chain.append(w);
                        }
                    }
                }
            }
        }
        if (group.envelope != 0) {
            // Envelope numbers start at 1, so envelope n is stored at index n - 1.
            chain.append(m_thumbnails[static_cast<std::size_t>(group.envelope - 1)]);
        }
        if (group.stepCells && m_steps != nullptr) {
            for (int step = 0; step < kStepCount; ++step) {
                chain.append(m_steps->cell(step));
            }
        }
    }
    // Each control is chained to the one after it.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void ProgramEditorWindow::buildHeader() {
    // The slot and the Program's name, large, where the eye starts.
    m_header = new QWidget(m_content);
    m_header->setObjectName(QStringLiteral("SndMHeader"));
    // Two lines: the slot and the name use the whole width of the first column, so the
    // narrowest arrangement still shows a full name; the button sits under the name.
    auto* lines = new QVBoxLayout(m_header);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    lines->addLayout(row);
    // Initial text, replaced by showSlotAndName.
    m_slotLabel = new QLabel(QStringLiteral("A001"));
    m_slotLabel->setObjectName(QStringLiteral("CurSndN"));
    m_slotLabel->setToolTip(QStringLiteral("Bank and slot of the Program"));
    theme::setFontRole(m_slotLabel, theme::Font::SlotLabel);
    m_namePanel = new QLabel;
    m_namePanel->setObjectName(QStringLiteral("CurSndT"));
    theme::setFontRole(m_namePanel, theme::Font::ProgramName);
    m_namePanel->setFrameShape(QFrame::StyledPanel);
    m_namePanel->setAutoFillBackground(true);
    m_namePanel->setBackgroundRole(QPalette::Base);
    m_namePanel->setForegroundRole(QPalette::Text);
    m_namePanel->setToolTip(QStringLiteral("Click to rename"));
    // Enter on the focused name opens the box as a click does.
    m_namePanel->setFocusPolicy(Qt::StrongFocus);
    m_namePanel->setAccessibleName(QStringLiteral("Program name"));
    m_namePanel->setCursor(Qt::IBeamCursor);
    m_namePanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The filter turns a mouse release or Enter on the name panel into openNameBox.
    m_namePanel->installEventFilter(this);
    row->addWidget(m_slotLabel);
    row->addWidget(m_namePanel, 1);

    m_findSimilar = new QPushButton(QStringLiteral("Find Similar"), m_header);
    m_findSimilar->setObjectName(QStringLiteral("btnFindSimilar"));
    m_findSimilar->setAccessibleName(QStringLiteral("Find similar sounds"));
    m_findSimilar->setToolTip(QStringLiteral("Every library entry and bank slot, closest to this "
                                             "Program first (Ctrl+Shift+F)"));
    m_findSimilar->setFocusPolicy(Qt::StrongFocus);
    // Stays disabled until setFindSimilar supplies an action.
    m_findSimilar->setEnabled(false);
    connect(m_findSimilar, &QPushButton::clicked, this, [this] {
        if (m_findSimilarAction) {
            m_findSimilarAction();
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_findSimilar);
    lines->addLayout(buttons);
    auto* shortcut = new QAction(this);
    shortcut->setObjectName(QStringLiteral("actFindSimilar"));
    shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    // The shortcut works only while the focus is inside this window.
    shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut goes through the button, and QAbstractButton::click does nothing on a disabled
    // button, so the shortcut does nothing until an action is set.
    connect(shortcut, &QAction::triggered, m_findSimilar, &QPushButton::click);
    addAction(shortcut);
}

void ProgramEditorWindow::setFindSimilar(std::function<void()> find) {
    m_findSimilarAction = std::move(find);
    // An empty function disables the button again.
    m_findSimilar->setEnabled(static_cast<bool>(m_findSimilarAction));
}

// Builds one group box with its controls; the step-cell group returns early with its own
// arrangement and gets no thumbnail or wave scan.
ProgramEditorWindow::Panel ProgramEditorWindow::buildGroup(const LayoutGroup& group) {
    Panel panel;
    panel.group = &group;
    auto* box = new QGroupBox(latin1(group.caption), m_content);
    panel.box = box;
    // Spaces are removed from the caption: "Low-Pass Filter" becomes "grp_Low-PassFilter", and the
    // untitled group is "grp_Global".
    box->setObjectName(group.caption.empty()
                           ? QStringLiteral("grp_Global")
                           : QStringLiteral("grp_") + latin1(group.caption).remove(' '));
    theme::setSection(box, sectionOfGroup(group.caption));
    theme::setFontRole(box, theme::Font::GroupTitle);
    box->installEventFilter(this); // title marks follow its size; envelope captions open editors
    auto* outer = new QVBoxLayout(box);
    panel.grid = new QGridLayout;
    outer->addLayout(panel.grid);

    if (group.analog) {
        auto* analog = new QLabel(QStringLiteral("Analog"), box);
        // Named after the caption's last character, so a caption ending in 3 gives "lblAnalog_3".
        analog->setObjectName(QStringLiteral("lblAnalog_%1").arg(latin1(group.caption).back()));
        QFont f = theme::font(theme::Font::Small);
        f.setItalic(true);
        analog->setFont(f);
        // The label is not added to a layout; placeTitleMarks floats it into the title band.
        panel.titleMark = analog;
    }
    if (group.stepCells) {
        // The four destinations side by side, and under them the step cells across the
        // whole band, wide enough to read.
        int i = 0;
        // Only the first column is read, and only the first field of each of its rows.
        for (const auto& fields : group.columns.front()) {
            const int p = fields.front().parameter;
            buildControls(p, fields.front().caption);
            const Controls& c = m_controls[static_cast<std::size_t>(p)];
            // Two pairs per grid row: the 1st, 2nd, 3rd and 4th rows land at (0,0), (0,3), (1,0)
            // and (1,3), with columns 2 and 5 stretching to hold the pairs apart.
            const int row = i / 2;
            const int column = (i % 2) * 3;
            panel.grid->addWidget(c.label, row, column);
            panel.grid->addWidget(c.field, row, column + 1, Qt::AlignLeft);
            ++i;
        }
        panel.grid->setColumnStretch(2, 1);
        panel.grid->setColumnStretch(5, 1);
        m_steps = new StepArea;
        // Any cell click opens the sequencer editor; the cell index is ignored.
        connect(m_steps, &StepArea::cellClicked, this, [this](int) {
            if (m_openers.sequencer) {
                m_openers.sequencer();
            }
        });
        outer->addWidget(m_steps, 1);
        return panel;
    }
    // Groups made of several sections (the modulation slots) put each section's number at
    // the left of its rows.
    const bool numbered = !group.columnCaptions.empty();
    int row = 0;
    for (std::size_t c = 0; c < group.columns.size(); ++c) {
        const int first = row;
        for (const auto& fields : group.columns[c]) {
            // addRows returns the grid rows it used, so the sections stack downwards in one grid
            // instead of standing side by side.
            row += addRows(panel, row, numbered ? 1 : 0, fields);
        }
        if (numbered && c < group.columnCaptions.size()) {
            auto* number = new QLabel(latin1(group.columnCaptions[c]), box);
            number->setObjectName(QStringLiteral("lblSlot_%1").arg(c + 1));
            theme::setFontRole(number, theme::Font::GroupTitle);
            number->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
            // The number spans every row of its section.
            panel.grid->addWidget(number, first, 0, row - first, 1);
        }
    }
    // The slider column stretches: grid column 3 when numbered, otherwise 2.
    panel.grid->setColumnStretch(numbered ? 3 : 2, 1);
    outer->addStretch(1); // rows stay together at the top of a group taller than they need
    if (group.envelope != 0) {
        auto* thumb = new EnvelopeThumbnail;
        const int n = group.envelope;
        thumb->setObjectName(QStringLiteral("envThumb_%1").arg(n));
        thumb->setToolTip(latin1(envelopeKind(n).thumbnailTip));
        thumb->setWhatsThis(QStringLiteral("Click to edit"));
        // Enter on the focused picture opens the envelope editor, as a click does.
        accessibility::nameControl(thumb, latin1(group.caption) + QStringLiteral(" editor"),
                                   QAccessible::PushButton);
        connect(thumb, &EnvelopeThumbnail::clicked, this, [this, n] {
            if (m_openers.envelopeEditor) {
                m_openers.envelopeEditor(n);
            }
        });
        // Envelope numbers start at 1.
        m_thumbnails[static_cast<std::size_t>(n - 1)] = thumb;
        outer->addWidget(thumb);
        // The property marks the box for eventFilter, which opens the envelope editor on a click
        // on its title.
        box->setProperty("envelope", n);
    }
    // The oscillators that play Wave Shapes show the shape in their title band.
    for (const auto& column : group.columns) {
        for (const auto& fields : column) {
            for (const auto& field : fields) {
                if (WavePicture* wave =
                        m_controls[static_cast<std::size_t>(field.parameter)].wave) {
                    // The picture is reparented into the box and placed by placeTitleMarks; if a
                    // group had several, only the last would become its title mark.
                    wave->setParent(box);
                    panel.titleMark = wave;
                }
            }
        }
    }
    return panel;
}

int ProgramEditorWindow::addRows(Panel& panel, int row, int column,
                                 const std::vector<LayoutField>& fields) {
    // A captioned field starts a grid row of its own (caption, value, slider); a field without
    // caption is an amount's destination and stands on the line under its amount.
    QGridLayout* grid = panel.grid;
    int used = 0;
    // The on/off picture of the previous row, whose free slider column a following list field can
    // take.
    const QWidget* switchOnRow = nullptr;
    for (const LayoutField& field : fields) {
        buildControls(field.parameter, field.caption);
        Controls& c = m_controls[static_cast<std::size_t>(field.parameter)];
        // After a switch at row r, a captioned field without slider goes into the slider column of
        // row r and uses no new row.
        if (switchOnRow != nullptr && c.label != nullptr && c.slider == nullptr) {
            // A switch leaves its row's slider column free: the list beside it (Sync and Key
            // Mode, Grunge and Env Trig) shares the row, as on the instrument's panel.
            auto* pair = new QHBoxLayout;
            pair->setSpacing(theme::metrics().columnSpacing);
            pair->addWidget(c.label);
            pair->addWidget(c.field);
            pair->addStretch(1);
            // row + used - 1 is the row the switch took.
            grid->addLayout(pair, row + used - 1, column + 2);
            switchOnRow = nullptr;
            continue;
        }
        const int r = row + used++;
        // Reset on each new row, so only the field right after a switch can share its row.
        switchOnRow = c.onOff;
        // An uncaptioned destination spans the value and slider columns.
        if (c.label == nullptr) {
            grid->addWidget(c.field, r, column + 1, 1, 2, Qt::AlignLeft);
            continue;
        }
        grid->addWidget(c.label, r, column);
        QWidget* value = c.onOff != nullptr ? static_cast<QWidget*>(c.onOff) : c.field;
        if (c.slider == nullptr) {
            grid->addWidget(value, r, column + 1, 1, 2, Qt::AlignLeft);
            continue;
        }
        grid->addWidget(value, r, column + 1, Qt::AlignLeft);
        grid->addWidget(c.slider, r, column + 2);
        // Only slider rows take part in alignColumns.
        panel.sliderParameters.push_back(field.parameter);
    }
    return used;
}

// Creates a parameter's controls by kind: an on/off parameter gets only a picture; every other
// kind gets a value field with gestures chosen by kind, a slider when hasSlider allows, and a
// Shape parameter also gets a wave picture.
void ProgramEditorWindow::buildControls(int p, const std::string& caption) {
    Controls& c = m_controls[static_cast<std::size_t>(p)];
    const ParameterKind kind = parameterKind(p);
    // A destination that shares its amount's row has no caption of its own.
    if (!caption.empty()) {
        c.label = new QLabel(latin1(caption));
        c.label->setObjectName(QStringLiteral("qSd_%1").arg(p));
        // kEnvTrig has a fixed tooltip; every other caption shows the catalogue name.
        c.label->setToolTip(p == kEnvTrig ? QStringLiteral("Env Trigger Sel")
                                          : latin1(m_ctx.catalogue.name(p)));
        theme::setFontRole(c.label, theme::Font::Caption);
        theme::setTextColour(c.label, theme::Colour::CaptionText);
        watchHover(c.label, p);
    }
    if (kind == ParameterKind::OnOff) {
        c.onOff = new OnOffPicture;
        c.onOff->setObjectName(QStringLiteral("qSo_%1").arg(p));
        c.onOff->setToolTip(p == kSync ? QStringLiteral("Sync Osc 2->1")
                                       : QStringLiteral("ON/OFF"));
        connect(c.onOff, &OnOffPicture::clicked, this,
                [this, p] { apply(p, currentValue(p) != 0 ? 0 : 1); });
        watchHover(c.onOff, p);
        return;
    }
    c.field = new ValueField;
    c.field->setObjectName(QStringLiteral("qSp_%1").arg(p));
    c.field->reserveWidthFor(m_ctx.catalogue, p);
    connect(c.field, &ValueField::pressed, this,
            [this, p](Qt::MouseButton b) { onFieldPressed(p, b); });
    connect(c.field, &ValueField::clicked, this, [this, p] { onFieldClicked(p); });
    connect(c.field, &ValueField::doubleClicked, this, [this, p] { onFieldDoubleClicked(p); });
    watchHover(c.field, p);
    using G = ValueField::Gesture;
    switch (kind) {
    case ParameterKind::Slider:
        c.field->setGestures(G::ClickThenArrows | G::RightClickTypes | G::DoubleClickCycles);
        break;
    case ParameterKind::Shape:
        c.field->setGestures(G::ClickOpensWaveEditor);
        break;
    default:
        c.field->setGestures(G::ClickOpensList);
        break;
    }
    // A field without slider opens a list, menu or editor on click, hence the pointing hand.
    if (!hasSlider(kind)) {
        c.field->setCursor(Qt::PointingHandCursor);
        return;
    }
    c.slider = new QSlider(Qt::Horizontal);
    c.slider->setObjectName(QStringLiteral("qSv_%1").arg(p));
    // The range comes from the catalogue; updateModelRanges can later change the maximum of the
    // LFO amount sliders.
    c.slider->setRange(m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    c.slider->setFocusPolicy(Qt::StrongFocus);
    // The filter handles the slider's context menu, its tooltip, and selection on press or focus.
    c.slider->installEventFilter(this);
    // Read back in eventFilter to learn which parameter a slider edits.
    c.slider->setProperty("parameter", p);
    theme::makePlayable(c.slider);
    theme::setSliderGestures(c.slider, theme::playableSliderGestures() +
                                           QStringLiteral("; right-click to type a value or "
                                                          "learn a controller"));
    // Every change reaches onSliderChanged, which ignores changes made under DisplayOnlyScope.
    connect(c.slider, &QSlider::valueChanged, this, [this, p](int v) { onSliderChanged(p, v); });
    watchHover(c.slider, p);
    if (kind == ParameterKind::Shape) {
        c.wave = new WavePicture;
        c.wave->setObjectName(QStringLiteral("qSw_%1").arg(p));
        // Any shape parameter other than kOsc3Shape belongs to oscillator 4.
        const int oscillator = p == kOsc3Shape ? 3 : 4;
        c.wave->setToolTip(QStringLiteral("Click to edit the Wave Shape"));
        connect(c.wave, &WavePicture::clicked, this, [this, oscillator] {
            if (m_openers.waveEditor) {
                m_openers.waveEditor(oscillator);
            }
        });
        watchHover(c.wave, p);
    }
}

void ProgramEditorWindow::watchHover(QWidget* control, int parameter) {
    // eventFilter reads this property on Enter and Leave to light the control's group.
    control->setProperty("hoverParameter", parameter);
    control->installEventFilter(this);
}

// --- layout -------------------------------------------------------------------------------

std::vector<std::vector<int>> ProgramEditorWindow::partition(int columns) const {
    // Consecutive runs of the reading order, so that neighbours stay neighbours, split where
    // the tallest column is lowest. The last columns stand over the sequencer.
    const int n = static_cast<int>(m_order.size());
    // The sequencer panel's height is added to each of the last kSequencerSpan columns, since they
    // stand above it.
    const int band =
        m_sequencerPanel >= 0 ? m_panelHeights[static_cast<std::size_t>(m_sequencerPanel)] : 0;
    // With 5 columns, columns 3 and 4 carry the band.
    const auto extra = [&](int column) { return column >= columns - kSequencerSpan ? band : 0; };
    // Prefix sums of the heights in reading order: the groups i to j - 1 stack to prefix[j] -
    // prefix[i].
    std::vector<int> prefix(static_cast<std::size_t>(n + 1), 0);
    for (int i = 0; i < n; ++i) {
        prefix[static_cast<std::size_t>(i + 1)] =
            prefix[static_cast<std::size_t>(i)] +
            m_panelHeights[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
    }
    constexpr int kInfinite = std::numeric_limits<int>::max() / 2;
    // best[c][i]: lowest tallest column for the first i groups in columns 0..c.
    std::vector<std::vector<int>> best(
        static_cast<std::size_t>(columns),
        std::vector<int>(static_cast<std::size_t>(n + 1), kInfinite));
    std::vector<std::vector<int>> cut(best.size(),
                                      std::vector<int>(static_cast<std::size_t>(n + 1), 0));
    // One column holds all of the first i groups, plus the band when column 0 is among the last
    // two.
    for (int i = 1; i <= n; ++i) {
        best[0][static_cast<std::size_t>(i)] = prefix[static_cast<std::size_t>(i)] + extra(0);
    }
    // Each column c takes a run of groups j to i - 1 after the best split of the first j groups
    // into c columns. Heights 3, 1, 2, 2 in two columns without band: {3 | 1 2 2} gives 5, {3 1 |
    // 2 2} gives 4, so the cut falls after the second group.
    for (int c = 1; c < columns; ++c) {
        for (int i = 1; i <= n; ++i) {
            // j starts at c so that every earlier column keeps at least one group, and stops below
            // i so that column c gets one.
            for (int j = c; j < i; ++j) {
                const int tallest =
                    std::max(best[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(j)],
                             prefix[static_cast<std::size_t>(i)] -
                                 prefix[static_cast<std::size_t>(j)] + extra(c));
                if (tallest < best[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]) {
                    best[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = tallest;
                    cut[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = j;
                }
            }
        }
    }
    std::vector<std::vector<int>> result(static_cast<std::size_t>(columns));
    int end = n;
    // Walks the cuts back from the last group; column 0 takes whatever remains from the start.
    for (int c = columns - 1; c >= 0; --c) {
        const int begin =
            c == 0 ? 0 : cut[static_cast<std::size_t>(c)][static_cast<std::size_t>(end)];
        for (int i = begin; i < end; ++i) {
            result[static_cast<std::size_t>(c)].push_back(m_order[static_cast<std::size_t>(i)]);
        }
        end = begin;
    }
    return result;
}

void ProgramEditorWindow::arrange(int columns) {
    // Heights are measured on the first call only, while the page is at scale 1.
    if (m_panelHeights.empty()) {
        // Heights at scale 1, taken once: the splits depend on them.
        const theme::Metrics m = theme::metrics(1.0);
        settleLayouts();
        for (const Panel& panel : m_panels) {
            // Each height includes one group spacing.
            m_panelHeights.push_back(panel.box->sizeHint().height() + m.groupSpacing);
        }
        // The first group in reading order always lands in column 0, under the header, so it also
        // carries the header's height.
        m_panelHeights[static_cast<std::size_t>(m_order.front())] +=
            m_header->sizeHint().height() + m.groupSpacing;
    }
    // Tears down the previous stacks: the deleted layout items only hold the widgets, which stay
    // alive to be placed again.
    for (QVBoxLayout* stack : m_stacks) {
        while (stack->count() > 0) {
            delete stack->takeAt(0);
        }
        m_page->removeItem(stack);
        delete stack;
    }
    m_stacks.clear();
    if (m_sequencerPanel >= 0) {
        // Taken out so it can be placed again across the new last columns.
        m_page->removeWidget(m_panels[static_cast<std::size_t>(m_sequencerPanel)].box);
    }
    // Clears the stretch of every column a wider arrangement could have used, so no empty column
    // keeps stretching.
    for (int c = 0; c < kMostColumns + 1; ++c) {
        m_page->setColumnStretch(c, 0);
    }
    const auto runs = partition(columns);
    const theme::Metrics m = theme::metrics(m_scale);
    for (int c = 0; c < columns; ++c) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(m.groupSpacing);
        if (c == 0) {
            stack->addWidget(m_header);
        }
        for (const int g : runs[static_cast<std::size_t>(c)]) {
            stack->addWidget(m_panels[static_cast<std::size_t>(g)].box);
        }
        stack->addStretch(1);
        const bool overBand = c >= columns - kSequencerSpan;
        // Columns above the band span only grid row 0; the others span both rows, down beside the
        // sequencer.
        m_page->addLayout(stack, 0, c, overBand ? 1 : 2, 1);
        m_page->setColumnStretch(c, 1);
        m_stacks.push_back(stack);
    }
    if (m_sequencerPanel >= 0) {
        // The sequencer fills row 1 across the last kSequencerSpan columns.
        m_page->addWidget(m_panels[static_cast<std::size_t>(m_sequencerPanel)].box, 1,
                          columns - kSequencerSpan, 1, kSequencerSpan);
    }
    // Row 0 takes any extra height, so the band stays at the bottom.
    m_page->setRowStretch(0, 1);
    m_columnCount = columns;
    alignColumns();
}

void ProgramEditorWindow::alignColumns() {
    // In each group the value fields of the slider rows share one width, so that the sliders
    // start in one line.
    for (const Panel& panel : m_panels) {
        int width = 0;
        for (const int p : panel.sliderParameters) {
            // The widest field of the group sets the width of all its slider-row fields.
            width = std::max(width, m_controls[static_cast<std::size_t>(p)].field->naturalWidth());
        }
        for (const int p : panel.sliderParameters) {
            m_controls[static_cast<std::size_t>(p)].field->setColumnWidth(width);
        }
    }
}

// Sets every metric-driven spacing, margin and size on the page for the new scale, then moves the
// title marks to match.
void ProgramEditorWindow::applyScale(double scale) {
    m_scale = scale;
    theme::rescale(m_content, scale);
    const theme::Metrics m = theme::metrics(scale);
    m_page->setContentsMargins(m.groupSpacing, m.groupSpacing, m.groupSpacing, m.groupSpacing);
    m_page->setHorizontalSpacing(m.groupSpacing);
    m_page->setVerticalSpacing(m.groupSpacing);
    m_header->layout()->setSpacing(m.columnSpacing);
    // itemAt(0) is the slot and name row, the first item added in buildHeader.
    m_header->layout()->itemAt(0)->layout()->setSpacing(m.columnSpacing * 2);
    // Wide enough for kNameLength average characters in the panel's current font.
    m_namePanel->setMinimumWidth(m_namePanel->fontMetrics().averageCharWidth() * kNameLength);
    for (QVBoxLayout* stack : m_stacks) {
        stack->setSpacing(m.groupSpacing);
    }
    for (const Panel& panel : m_panels) {
        panel.grid->setHorizontalSpacing(m.columnSpacing);
        panel.grid->setVerticalSpacing(m.rowSpacing);
        panel.box->layout()->setContentsMargins(m.groupMargin, m.rowSpacing, m.groupMargin,
                                                m.groupMargin);
        panel.box->layout()->setSpacing(m.rowSpacing * 2);
    }
    for (Controls& c : m_controls) {
        if (c.slider != nullptr) {
            c.slider->setMinimumWidth(m.sliderMinimumLength);
        }
    }
    for (EnvelopeThumbnail* thumb : m_thumbnails) {
        // At a row height of 20 a thumbnail is 44 pixels high.
        thumb->setFixedHeight(static_cast<int>(m.rowHeight * kThumbnailRows));
    }
    const int stepRow = static_cast<int>(m.rowHeight * 1.6);
    // At a row height of 20 each step row counts 32 + 2 pixels, plus 10 for the band.
    m_steps->setMaximumHeight(kSequenceCount * (stepRow + 2) + m.rowHeight / 2);
    placeTitleMarks();
}

// Puts each title mark at the right end of its group's title band: its right edge a group margin
// inside the box, centred vertically on the title label's rectangle.
void ProgramEditorWindow::placeTitleMarks() {
    for (const Panel& panel : m_panels) {
        if (panel.titleMark == nullptr) {
            continue;
        }
        QStyleOptionGroupBox option;
        option.initFrom(panel.box);
        option.text = panel.box->title();
        const QRect title = panel.box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, panel.box);
        const theme::Metrics m = theme::metrics(m_scale);
        QSize size = panel.titleMark->sizeHint();
        // A wave picture takes the title's height and 3.2 times that width: 15 pixels high gives
        // 48 by 15.
        if (qobject_cast<WavePicture*>(panel.titleMark) != nullptr) {
            const int h = title.height();
            size = QSize(static_cast<int>(h * kWaveMarkAspect), h);
            panel.titleMark->setFixedSize(size);
        }
        panel.titleMark->setGeometry(panel.box->width() - m.groupMargin - size.width(),
                                     title.top() + (title.height() - size.height()) / 2,
                                     size.width(), size.height());
    }
}

void ProgramEditorWindow::settleLayouts() {
    // Size changes climb from a field to its group and on to the page one posted request at a
    // time; settle them all before measuring or drawing.
    for (int depth = 0; depth < 4; ++depth) {
        // Repeated because handling one round of requests can post new ones for the parent
        // layouts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Makes the page grid compute its geometry now instead of on a later event.
    m_page->activate();
}

// The minimum page size for a column count at scale 1, cached per count. It temporarily applies
// scale 1 and that arrangement, measures, then restores both; an empty cached size counts as not
// yet measured.
QSize ProgramEditorWindow::neededAtScaleOne(int columns) {
    QSize& needed = m_needed[static_cast<std::size_t>(columns)];
    if (needed.isEmpty()) {
        const double scale = m_scale;
        const int current = m_columnCount;
        if (scale != 1.0) {
            applyScale(1.0);
        }
        arrange(columns);
        settleLayouts();
        needed = m_content->minimumSizeHint();
        if (scale != 1.0) {
            applyScale(scale);
        }
        arrange(current);
    }
    return needed;
}

// Applying scales and arrangements while measuring can send resize events back here, and the flag
// stops that recursion; a hidden window is skipped because showEvent runs it later.
void ProgramEditorWindow::relayout() {
    if (m_relayingOut || !isVisible()) {
        return;
    }
    m_relayingOut = true;
    // The viewport size the scroll area has when no scroll bars are shown.
    const QSize whole = m_scroll->maximumViewportSize();
    // A page taller than the window brings a scroll bar, which takes from the width.
    const QSize withBar(whole.width() - m_scroll->verticalScrollBar()->sizeHint().width(),
                        whole.height());
    // The arrangement at which the page can be largest; when none fits at scale 1, the one
    // that fits the width with the least to scroll.
    int columns = kFewestColumns;
    double best = -1;
    int leastHeight = std::numeric_limits<int>::max();
    for (int n = kFewestColumns; n <= kMostColumns; ++n) {
        const QSize needed = neededAtScaleOne(n);
        // A page taller than the window at scale 1 must fit the width left beside the vertical
        // scroll bar.
        const QSize available = needed.height() > whole.height() ? withBar : whole;
        const double fit = theme::fittingScale(available, needed, 0.0, kMaximumScale);
        // The largest fitting scale wins; on equal fits the fewer columns stay, as the comparison
        // is strict.
        if (fit >= 1.0 && fit > best) {
            best = fit;
            columns = n;
        } else if (best < 1.0 && needed.width() <= available.width() &&
                   needed.height() < leastHeight) {
            leastHeight = needed.height();
            columns = n;
        }
    }
    // Never below 1, since the page scrolls instead: a best fit of 1.37 gives 1.35, and no fit
    // (best -1) gives 1.0.
    const double scale = std::max(1.0, std::floor(std::max(best, 1.0) / kScaleStep) * kScaleStep);
    if (columns != m_columnCount) {
        arrange(columns);
    }
    // A small tolerance keeps rounding noise from rescaling the whole page.
    if (std::abs(scale - m_scale) > 1e-6) {
        applyScale(scale);
    }
    // After any change of arrangement or scale the fields, layouts and title marks are brought
    // back in step.
    alignColumns();
    settleLayouts();
    placeTitleMarks();
    m_relayingOut = false;
}

void ProgramEditorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ProgramEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
}

void ProgramEditorWindow::setHotGroup(int group) {
    // Lights one group box; -1 clears the lit one, and the same group twice does nothing.
    if (group == m_hotGroup) {
        return;
    }
    if (m_hotGroup >= 0) {
        theme::setHot(m_panels[static_cast<std::size_t>(m_hotGroup)].box, false);
    }
    m_hotGroup = group;
    // The untitled group has no title to light.
    if (group >= 0 && !m_panels[static_cast<std::size_t>(group)].group->caption.empty()) {
        theme::setHot(m_panels[static_cast<std::size_t>(group)].box, true);
    }
}

// --- refreshes the store calls ----------------------------------------------------------

void ProgramEditorWindow::refreshParameter(int p, int v, bool) {
    // Parameter numbers outside the Program are ignored.
    if (p < 0 || p >= kProgramParameterCount) {
        return;
    }
    Controls& c = m_controls[static_cast<std::size_t>(p)];
    if (c.field != nullptr) {
        // The field keeps its old text when the catalogue has none for this value.
        if (const auto text = m_ctx.catalogue.textOfValue(p, v)) {
            c.field->setValue(v, latin1(*text));
        }
    }
    // The slider follows every stored value, not only received ones: an edit made in another
    // window (an envelope editor, a picker) must not leave this slider showing an old value.
    moveSliderQuietly(p, v);
    if (c.onOff != nullptr) {
        c.onOff->setOn(v != 0);
    }
    if (c.wave != nullptr) {
        // A wave number outside the thumbnail table shows no wave.
        c.wave->setWave(v >= 0 && v < kWaveThumbnailCount
                            ? &m_ctx.data.waveThumbnails[static_cast<std::size_t>(v)]
                            : nullptr);
    }
    // When the parameter belongs to an envelope, its thumbnail is redrawn from the edit buffer.
    if (const int env = thumbnailOfParameter(p); env != 0) {
        redrawEnvelopeThumbnail(env);
    }
}

void ProgramEditorWindow::refreshStep(int step, int value) {
    if (step < 0 || step >= kStepCount) {
        return;
    }
    StepCell* cell = m_steps->cell(step);
    const auto text = m_ctx.catalogue.textOfValue(kFirstStepParameter + step, value);
    // Without catalogue text the cell keeps its current caption.
    cell->setStep(value, text ? latin1(*text) : cell->caption());
}

void ProgramEditorWindow::showSlotAndName(const std::string& slotText, const std::string& name) {
    m_slotLabel->setText(latin1(slotText));
    showName(name);
}

void ProgramEditorWindow::showName(const std::string& name) {
    // Names longer than kNameLength are cut to that length.
    m_namePanel->setText(latin1(name.substr(0, kNameLength)));
}

std::string ProgramEditorWindow::currentName() const {
    return padName(m_namePanel->text().toLatin1().toStdString());
}

void ProgramEditorWindow::redrawEnvelopeThumbnail(int envelope) {
    // Envelope numbers run from 1 to kEnvelopeKindCount.
    if (envelope < 1 || envelope > kEnvelopeKindCount) {
        return;
    }
    const EnvelopeKind& k = envelopeKind(envelope);
    // The four values are read from the edit buffer of the current part, so the thumbnail shows
    // the stored envelope.
    m_thumbnails[static_cast<std::size_t>(envelope - 1)]->setValues(
        {currentValue(k.attack), currentValue(k.decay()), currentValue(k.sustain()),
         currentValue(k.release())});
}

void ProgramEditorWindow::placeSongPointer(int step) {
    m_steps->placeSongPointer(step);
}

void ProgramEditorWindow::setSongPointerVisible(bool visible) {
    m_steps->setSongPointerVisible(visible);
}

void ProgramEditorWindow::updateModelRanges() {
    for (int p : kLfoAmountParameters) {
        // setMaximum can clamp a slider's value and emit valueChanged, so each change is made
        // under DisplayOnlyScope to keep onSliderChanged from applying it.
        QSlider* s = m_controls[static_cast<std::size_t>(p)].slider;
        DisplayOnlyScope quiet(m_ctx.state());
        s->setMaximum(m_ctx.catalogue.maximum(p));
    }
}

void ProgramEditorWindow::refreshFromStore() {
    // One scope covers the whole refresh, so no control moved here sends a value back to the
    // store.
    DisplayOnlyScope quiet(m_ctx.state());
    for (int p = 0; p < kProgramParameterCount; ++p) {
        refreshParameter(p, currentValue(p), true);
    }
    for (int s = 0; s < kStepCount; ++s) {
        refreshStep(s, currentValue(kFirstStepParameter + s));
    }
    for (int n = 1; n <= kEnvelopeKindCount; ++n) {
        redrawEnvelopeThumbnail(n);
    }
}

// --- user edits ---------------------------------------------------------------------------

int ProgramEditorWindow::currentValue(int cell) const {
    // Reads the edit buffer of the current part; a cell index can also be a step parameter.
    const EditorState& st = m_ctx.data.state;
    return m_ctx.data
        .editBuffers[static_cast<std::size_t>(st.currentPart)][static_cast<std::size_t>(cell)];
}

void ProgramEditorWindow::apply(int p, int v) {
    m_store.applyParameter(m_ctx.state().currentPart, p, v);
}

void ProgramEditorWindow::moveSliderQuietly(int p, int v) {
    QSlider* s = m_controls[static_cast<std::size_t>(p)].slider;
    // Skips equal values, and the scope makes onSliderChanged ignore the change.
    if (s != nullptr && s->value() != v) {
        DisplayOnlyScope quiet(m_ctx.state());
        s->setValue(v);
    }
}

void ProgramEditorWindow::onSliderChanged(int p, int v) {
    if (m_ctx.state().displayOnly) {
        return;
    }
    // Qt reports a value only when it changes, so a drag back and forth over one value
    // applies it once per change and never for a repeated notification.
    apply(p, v);
}

// Fills the hidden list with the value texts and makes the current value its row, all under
// DisplayOnlyScope so onListPosition does not apply anything while the list is refilled.
void ProgramEditorWindow::fillValueList(int p) {
    DisplayOnlyScope quiet(m_ctx.state());
    m_listParameter = p;
    m_hiddenList->clear();
    if (const auto texts = m_ctx.catalogue.valueTexts(p)) {
        for (const auto& t : *texts) {
            m_hiddenList->addItem(latin1(t));
        }
    }
    m_hiddenList->setCurrentRow(currentValue(p));
}

void ProgramEditorWindow::onFieldPressed(int p, Qt::MouseButton button) {
    // A left press loads the list, focuses it so that the arrow keys step the value, and selects
    // the field.
    if (button == Qt::LeftButton) {
        closeNameBox();
        fillValueList(p);
        m_hiddenList->setFocus(Qt::MouseFocusReason);
        select(p);
    } else if (button == Qt::RightButton && parameterKind(p) == ParameterKind::Slider) {
        select(p);
        openValueEntry(p);
    }
}

void ProgramEditorWindow::onFieldClicked(int p) {
    const ParameterKind kind = parameterKind(p);
    // A slider parameter is already selected on press; a single click does nothing more.
    if (kind == ParameterKind::Slider) {
        return;
    }
    closeValueEntry();
    const QWidget* field = m_controls[static_cast<std::size_t>(p)].field;
    // Menus open under the bottom-left corner of the field.
    const QPoint at = field->mapToGlobal(QPoint(0, field->height()));
    switch (kind) {
    case ParameterKind::Shape:
        if (m_openers.waveEditor) {
            m_openers.waveEditor(p == kOsc3Shape ? 3 : 4);
        }
        break;
    case ParameterKind::Destination:
    case ParameterKind::SequencerDestination:
        m_menus.pickDestination(p, at);
        break;
    case ParameterKind::List:
        m_menus.pickValue(p, at);
        break;
    default:
        break;
    }
}

void ProgramEditorWindow::onFieldDoubleClicked(int p) {
    const ParameterKind kind = parameterKind(p);
    if (kind != ParameterKind::Slider) {
        onFieldClicked(p);
        return;
    }
    QSlider* s = m_controls[static_cast<std::size_t>(p)].slider;
    // Unlike the quiet moves, this setValue is not under DisplayOnlyScope, so onSliderChanged
    // applies the new value.
    s->setValue(cycledValue(s->value(), s->minimum(), s->maximum()));
    // The jump is easy to make by accident: the status line says what happened and what the
    // next double-click does.
    const int v = s->value();
    m_ctx.views.showFieldB(cycleNote(m_ctx.catalogue.name(p),
                                     m_ctx.catalogue.textOfValueOrNoText(p, v), v, s->minimum(),
                                     s->maximum(), "double-click"));
}

void ProgramEditorWindow::onListPosition(int row) {
    // Rows set during fillValueList, and any row change before a field has filled the list, are
    // ignored.
    if (m_ctx.state().displayOnly || m_listParameter < 0) {
        return;
    }
    const int p = m_listParameter;
    const auto v = steppedValue(row, m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    // When steppedValue yields nothing, nothing is applied.
    if (!v) {
        return;
    }
    apply(p, *v);
    moveSliderQuietly(p, *v);
}

void ProgramEditorWindow::onTyped(const QString& text) {
    // m_typing is -1 whenever no value box is open.
    if (m_typing < 0) {
        return;
    }
    const int p = m_typing;
    const int v =
        typedValue(text.toStdString(), m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    // Each keystroke is stored at once, so the sound follows the typing.
    apply(p, v);
    moveSliderQuietly(p, v);
}

void ProgramEditorWindow::onNameEdited(const QString& text) {
    // The name panel follows each keystroke with the name padded.
    m_namePanel->setText(latin1(padName(text.toLatin1().toStdString())));
}

void ProgramEditorWindow::select(int p) {
    // The previous field is deselected, and an open value entry, which belongs to it, is closed.
    if (m_selected >= 0) {
        if (ValueField* old = m_controls[static_cast<std::size_t>(m_selected)].field) {
            old->setSelected(false);
        }
    }
    closeValueEntry();
    m_selected = p;
    if (ValueField* f = m_controls[static_cast<std::size_t>(p)].field) {
        f->setSelected(true);
    }
}

void ProgramEditorWindow::openValueEntry(int p) {
    ValueField* field = m_controls[static_cast<std::size_t>(p)].field;
    m_typing = p;
    // The box covers the field exactly, in page coordinates, so it scrolls with the field.
    m_valueBox->setGeometry(QRect(field->mapTo(m_content, QPoint(0, 0)), field->size()));
    m_valueBox->setText(QString::number(currentValue(p)));
    m_valueBox->show();
    m_valueBox->raise();
    m_valueBox->setFocus(Qt::MouseFocusReason);
    m_valueBox->selectAll(); // typing replaces the shown number
    // Disabled while a box is open and enabled again when it closes.
    m_preview->setEnabled(false);
}

void ProgramEditorWindow::closeValueEntry() {
    // Hiding a focused box sends FocusOut, which the filter turns into another close; the flag
    // stops that recursion. m_typing is cleared on every path so onTyped ignores later edits.
    if (m_closingBox || !m_valueBox->isVisible()) {
        m_typing = -1;
        return;
    }
    m_closingBox = true;
    m_typing = -1;
    m_valueBox->hide();
    m_preview->setEnabled(true);
    m_closingBox = false;
}

void ProgramEditorWindow::openNameBox() {
    closeValueEntry();
    QString name = m_namePanel->text();
    // Trailing spaces are dropped, so the editing cursor lands after the last visible character.
    while (name.endsWith(QLatin1Char(' '))) {
        name.chop(1);
    }
    m_nameBox->setGeometry(QRect(m_namePanel->mapTo(m_content, QPoint(0, 0)), m_namePanel->size()));
    m_nameBox->setText(name);
    m_nameBox->show();
    m_nameBox->raise();
    m_nameBox->setFocus(Qt::MouseFocusReason);
    m_preview->setEnabled(false);
}

void ProgramEditorWindow::closeNameBox() {
    // The same flag guards against the close that hiding the focused box sends through FocusOut.
    if (m_closingBox || !m_nameBox->isVisible()) {
        return;
    }
    m_closingBox = true;
    m_nameBox->hide();
    m_preview->setEnabled(true);
    m_closingBox = false;
}

// --- window events ------------------------------------------------------------------------

bool ProgramEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Entering a watched control lights its group, and leaving it clears the light.
    if (type == QEvent::Enter || type == QEvent::Leave) {
        const QVariant p = watched->property("hoverParameter");
        if (p.isValid()) {
            setHotGroup(type == QEvent::Enter ? groupOfParameter(p.toInt()) : -1);
        }
    }
    // A group box that changes size needs its title mark placed again.
    if (type == QEvent::Resize && qobject_cast<QGroupBox*>(watched) != nullptr) {
        placeTitleMarks();
    }
    // The slider keeps every event except the context menu, since this branch returns false
    // otherwise.
    if (auto* slider = qobject_cast<QSlider*>(watched)) {
        const int p = slider->property("parameter").toInt();
        if (type == QEvent::ContextMenu) {
            // The value field keeps its own right-click (typing a value); the slider's menu
            // offers both that and learning a controller.
            select(p);
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("mnuSlider"));
            QAction* learn = menu.addAction(QStringLiteral("Learn Controller"));
            learn->setObjectName(QStringLiteral("mnuLearnController"));
            // Disabled when no learnController callback is set.
            learn->setEnabled(static_cast<bool>(learnController));
            QAction* typeValue = menu.addAction(QStringLiteral("Type a Value"));
            typeValue->setObjectName(QStringLiteral("mnuTypeValue"));
            const QAction* chosen = menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            if (chosen == learn && learnController) {
                learnController(p);
            } else if (chosen == typeValue) {
                openValueEntry(p);
            }
            // Consumed, so the slider shows no menu of its own.
            return true;
        }
        if (type == QEvent::ToolTip && controllerTip) {
            // The tooltip is taken from the callback each time, just before it shows.
            slider->setToolTip(controllerTip(p));
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::FocusIn) {
            closeNameBox();
            select(slider->property("parameter").toInt());
        }
        return false;
    }
    // Returning false lets the box handle its focus loss as well.
    if (watched == m_valueBox && type == QEvent::FocusOut) {
        closeValueEntry();
        return false;
    }
    if (watched == m_nameBox && type == QEvent::FocusOut) {
        closeNameBox();
        return false;
    }
    if (watched == m_namePanel && type == QEvent::MouseButtonRelease) {
        // A release on the name panel opens the rename box and is consumed.
        openNameBox();
        return true;
    }
    if (watched == m_namePanel && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openNameBox();
            return true;
        }
        return false;
    }
    // Only the field whose values the hidden list holds forwards keys; the list moves its row, and
    // onListPosition applies the value.
    if (auto* field = qobject_cast<ValueField*>(watched);
        field != nullptr && type == QEvent::KeyPress && m_listParameter >= 0 &&
        m_controls[static_cast<std::size_t>(m_listParameter)].field == field) {
        // The focused field steps its value as the hidden list does after a click.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            QCoreApplication::sendEvent(m_hiddenList, event);
            return true;
        default:
            return false;
        }
    }
    // Only a release on the title of an envelope group opens the editor; clicks elsewhere in the
    // box pass through.
    if (auto* box = qobject_cast<QGroupBox*>(watched); box != nullptr &&
                                                       type == QEvent::MouseButtonRelease &&
                                                       box->property("envelope").isValid()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The mouse position is in box coordinates, as is the title rectangle.
        if (title.contains(mouse->position().toPoint()) && m_openers.envelopeEditor) {
            m_openers.envelopeEditor(box->property("envelope").toInt());
            return true;
        }
    }
    return false;
}

void ProgramEditorWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // Losing activation closes both inline boxes through setActive.
        setActive(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

void ProgramEditorWindow::setActive(bool active) {
    m_active = active;
    if (!active) {
        closeNameBox();
        closeValueEntry();
    }
}

void ProgramEditorWindow::closeEvent(QCloseEvent* event) {
    // The activation state tracked in setActive is passed on to closeOrHide.
    closeOrHide(*this, *event, m_active);
}

} // namespace veltrix
