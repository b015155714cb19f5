/*
 * Builds and runs the Combo editor window. It has a compact grid of the four parts' settings and a
 * hideable area holding the key and velocity zone pictures, one slider per part for the selected
 * setting, and the edit-sync pictures. Set_CPGrid fills the grid from the Combo edit buffer. Cell
 * clicks with the hidden list, slider moves, zone drags and marker drags go through ComboStore,
 * and the sync pictures go through ProgramStore. Methods that only display a value wrap their
 * slider and list changes in DisplayOnlyScope, so nothing is applied.
 */
#include "editors/ui/combo_editor_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/combo_zone_displays.h"
#include "editors/ui/on_off_picture.h"
#include "editors/ui/typed_characters.h"
#include "editors/ui/value_field.h"
#include "editors/value_rules.h"
#include "instrument/combo_store.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "instrument/slot_range.h"

namespace veltrix {

namespace {

// Each setting's grid column comes from its catalogue gridRow. Set_CPGrid narrows every even
// column from 4 upward to kSpacerWidth.
constexpr int kGridColumns = 33;
constexpr int kGridRows = 6; // the header, its hidden second row, the four parts
constexpr int kHeaderRow = 0;
constexpr int kHiddenHeaderRow = 1;
constexpr int kFirstPartRow = 2;
constexpr int kLabelColumn = 0;
constexpr int kSpacerWidth = 4;
constexpr int kCellPadding = 14;
constexpr int kHiddenListOffset = -2000; // far outside the window: keys reach it, eyes do not
constexpr int kHiddenListSize = 120;
constexpr int kMarkerColumnWidth = 16;
// The setting loaded onto the sliders when the controls are first expanded with nothing selected.
constexpr int kDefaultSetting = combo::kVolume;
constexpr const char* kEditCaption = "E d i t";
// The Edit button's caption while the controls are shown; kEditCaption is used while they are
// hidden.
constexpr const char* kEditOpenCaption = "_______";

// Maps each byte to the character of the same code, so instrument text with bytes above 127 is not
// decoded as UTF-8.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds object names from the number the caller passes, for example ("PartSlider", 1) gives
// PartSlider_1.
QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// Tooltips as the instrument's owners know them; the fourth has always lacked its blank.
QString syncTooltip(int part) {
    return part == kPartCount - 1 ? QStringLiteral("Part 4ON/OFF")
                                  : QStringLiteral("Part %1 ON/OFF").arg(part + 1);
}

} // namespace

// Lays out the header row, the marker column beside the grid, the hidden expanded area and the
// off-screen list, then fills the grid and registers the window. Set_CPGrid must run last, because
// it draws into the zone pictures and moves the marker, and both are created above.
ComboEditorWindow::ComboEditorWindow(EditorContext& context, ComboStore& combos,
                                     ProgramStore& programs, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_combos(combos), m_programs(programs),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("Combo"));
    setWindowTitle(QStringLiteral("Combo"));
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    // Only a Combo that came from a slot carries its label.
    const auto from = m_combos.shownSlot();
    m_slot = new QLabel(
        from ? QString::fromLatin1("  " + slotLabel(from->bank, from->slot)) : QString(), this);
    m_slot->setObjectName(QStringLiteral("CurSndN"));
    m_slot->setAccessibleName(QStringLiteral("Combo slot"));
    theme::setFontRole(m_slot, theme::Font::SlotLabel);
    m_name = new QLabel(QString(kNameLength, QLatin1Char(' ')), this);
    m_name->setObjectName(QStringLiteral("CurSndT"));
    m_name->setToolTip(QStringLiteral("Combi Name"));
    theme::setFontRole(m_name, theme::Font::ProgramName);
    // The minimum width is three quarters of the advance of kNameLength 'M' characters. For
    // example, if those measure 160 pixels, the label needs at least 120.
    m_name->setMinimumWidth(QFontMetrics(theme::font(theme::Font::ProgramName))
                                .horizontalAdvance(QString(kNameLength, QLatin1Char('M'))) *
                            3 / 4);
    m_name->setAccessibleName(QStringLiteral("Combo name"));
    // Shown only when the Combo did not come from a slot. showOrigin later replaces the text, and
    // an empty notice hides the label.
    m_origin = new QLabel(QString::fromLatin1(kComboNotFromInstrument), this);
    m_origin->setObjectName(QStringLiteral("ComboOrigin"));
    m_origin->setAccessibleName(QStringLiteral("Where the Combo comes from"));
    m_origin->setToolTip(
        QStringLiteral("Choose a Combo in the Combo bank list, or write this one to a slot"));
    theme::setFontRole(m_origin, theme::Font::Caption);
    m_origin->setVisible(!from);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ParLabel"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_edit = new QPushButton(QString::fromLatin1(kEditCaption), this);
    m_edit->setObjectName(QStringLiteral("EditBut"));
    m_edit->setToolTip(QStringLiteral("Show/Hide controls"));
    m_edit->setAccessibleName(QStringLiteral("Show or hide the controls"));
    connect(m_edit, &QPushButton::clicked, this, [this] { toggleExpanded(); });
    top->addWidget(m_slot);
    top->addWidget(m_name);
    top->addWidget(m_origin);
    top->addWidget(m_status, 1);
    top->addWidget(m_edit);
    column->addLayout(top);

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    m_markerColumn = new QWidget(this);
    m_markerColumn->setFixedWidth(kMarkerColumnWidth);
    // The marker is a child of the narrow column, not of the grid, so placeMarker has to map the
    // part row's centre from grid viewport coordinates into the column's coordinates.
    m_marker = new PartMarker(m_markerColumn);
    accessibility::nameControl(m_marker, QStringLiteral("Current part"), QAccessible::Graphic);
    connect(m_marker, &PartMarker::dragged, this, &ComboEditorWindow::onMarkerDragged);
    m_grid = new QTableWidget(kGridRows, kGridColumns, this);
    m_grid->setObjectName(QStringLiteral("CPGrid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A right-click opens no menu here; onGridMenu passes the current part's values to the owner's
    // hook.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab reaches the grid; Enter on a cell does what a click does (the arrow keys then step
    // the setting through the hidden list).
    m_grid->setFocusPolicy(Qt::StrongFocus);
    m_grid->setAccessibleName(QStringLiteral("Combo parts"));
    connect(m_grid, &QTableWidget::cellClicked, this, &ComboEditorWindow::onGridClicked);
    // Enter takes the click path. Focus then moves to the hidden list once m_listSetting holds a
    // setting, which onGridClicked sets when a setting cell on a part row is clicked.
    accessibility::onEnter(m_grid, [this](const QModelIndex& i) {
        onGridClicked(i.row(), i.column());
        if (m_listSetting >= 0) {
            m_hiddenList->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this, &ComboEditorWindow::onGridMenu);
    gridRow->addWidget(m_markerColumn);
    gridRow->addWidget(m_grid, 1);
    column->addLayout(gridRow);

    m_expandedArea = buildExpandedArea();
    // The window starts compact. toggleExpanded shows this area, and the area takes the extra
    // height through its stretch of 1.
    m_expandedArea->hide();
    column->addWidget(m_expandedArea, 1);
    // Compact, the grid stays at the top when the window is given more height.
    column->addStretch(0);

    // The keyboard target for stepping a value; it never needs to be seen.
    m_hiddenList = new QListWidget(this);
    m_hiddenList->setObjectName(QStringLiteral("CmbList"));
    // The list sits in no layout and has a fixed geometry far off screen, so it can take focus and
    // arrow keys without being seen.
    m_hiddenList->setGeometry(kHiddenListOffset, kHiddenListOffset, kHiddenListSize,
                              kHiddenListSize);
    // ClickFocus keeps Tab from landing on the invisible list; the window gives it focus itself
    // after a cell is opened.
    m_hiddenList->setFocusPolicy(Qt::ClickFocus);
    m_hiddenList->setAccessibleName(QStringLiteral("Values of the selected setting"));
    accessibility::setReachedThrough(m_hiddenList);
    // Each change of current row applies a value unless display-only is set.
    connect(m_hiddenList, &QListWidget::currentRowChanged, this,
            &ComboEditorWindow::onListPosition);

    Set_CPGrid();
    swallowTypedCharacters(this);
    // Other code reaches this window through the context's pointer. The destructor clears it only
    // if it still points here.
    m_ctx.views.comboEditor = this;
}

ComboEditorWindow::~ComboEditorWindow() {
    // Another window may have registered since, and its entry must stay.
    if (m_ctx.views.comboEditor == this) {
        m_ctx.views.comboEditor = nullptr;
    }
}

// Both zone pictures report drags through onZoneDragged, each passing the low setting of its pair,
// so a handle only has to name which end it moved.
QWidget* ComboEditorWindow::buildExpandedArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ComboControls"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    auto* keys = new QGroupBox(QStringLiteral("Keyboard Zones"), area);
    theme::setSection(keys, theme::Section::Controls);
    auto* keysLayout = new QVBoxLayout(keys);
    m_keyZones = new KeyZoneDisplay(keys);
    // The zones' pictures; the grid's key and velocity columns change the same values.
    accessibility::nameControl(m_keyZones, QStringLiteral("Keyboard Zones"), QAccessible::Graphic);
    connect(m_keyZones, &KeyZoneDisplay::dragged, this,
            [this](int part, ZoneHandle handle, int key) {
                onZoneDragged(combo::kLowKey, part, handle, key);
            });
    keysLayout->addWidget(m_keyZones);
    keysLayout->addStretch(1);
    row->addWidget(keys, 3);

    auto* vels = new QGroupBox(QStringLiteral("Velocity Zones"), area);
    theme::setSection(vels, theme::Section::Controls);
    auto* velsLayout = new QVBoxLayout(vels);
    m_velZones = new VelocityZoneDisplay(vels);
    accessibility::nameControl(m_velZones, QStringLiteral("Velocity Zones"), QAccessible::Graphic);
    connect(m_velZones, &VelocityZoneDisplay::dragged, this,
            [this](int part, ZoneHandle handle, int velocity) {
                onZoneDragged(combo::kLowVelocity, part, handle, velocity);
            });
    velsLayout->addWidget(m_velZones, 1);
    row->addWidget(vels);

    auto* right = new QVBoxLayout;
    auto* sliders = new QGroupBox(QStringLiteral("Part Settings"), area);
    theme::setSection(sliders, theme::Section::Amplifier);
    auto* sliderGrid = new QGridLayout(sliders);
    for (int p = 0; p < kPartCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        m_sliderCaptions[i] = new QLabel(sliders);
        m_sliderCaptions[i]->setObjectName(indexed("PartCaption", p + 1));
        theme::setFontRole(m_sliderCaptions[i], theme::Font::Caption);
        m_sliders[i] = new QSlider(Qt::Horizontal, sliders);
        m_sliders[i]->setObjectName(indexed("PartSlider", p + 1));
        m_sliders[i]->setMinimumWidth(theme::metrics().sliderMinimumLength * 3 / 2);
        m_sliders[i]->setFocusPolicy(Qt::StrongFocus);
        m_sliders[i]->setAccessibleName(QStringLiteral("Part %1").arg(p + 1));
        // Screen readers hear the selected setting's short text as the slider value, or the plain
        // number while no setting is selected.
        accessibility::setSliderValueText(m_sliders[i], [this](int v) {
            return m_selected >= 0 ? latin1(shortText(m_selected, v)) : QString::number(v);
        });
        theme::makePlayable(m_sliders[i]);
        // p is captured by value, so each slider applies to its own part.
        connect(m_sliders[i], &QSlider::valueChanged, this,
                [this, p](int v) { onPartSlider(p, v); });
        m_values[i] = new ValueField(sliders);
        m_values[i]->setObjectName(indexed("PartValue", p + 1));
        m_values[i]->setGestures(ValueField::Gesture::SliderBeside);
        m_values[i]->setColumnWidth(
            QFontMetrics(m_values[i]->font()).horizontalAdvance(QStringLiteral("EXT IN SQ S")) +
            12);
        sliderGrid->addWidget(m_sliderCaptions[i], p, 0);
        sliderGrid->addWidget(m_sliders[i], p, 1);
        sliderGrid->addWidget(m_values[i], p, 2);
    }
    right->addWidget(sliders);

    auto* sync = new QGroupBox(QStringLiteral("Edit Sync"), area);
    theme::setSection(sync, theme::Section::Sequencer);
    auto* syncGrid = new QGridLayout(sync);
    syncGrid->addWidget(new QLabel(QStringLiteral("Program Edit Sync"), sync), 0, 0);
    syncGrid->addWidget(new QLabel(QStringLiteral("Sequencer Edit Sync"), sync), 1, 0);
    // Flags 0..3 are Program Edit Sync for parts 1..4, and flags 4..7 are Sequencer Edit Sync. For
    // example, flag 5 is part 2 (5 % 4 = 1), placed in grid row 1 (5 / 4) and column 2.
    for (int flag = 0; flag < 2 * kPartCount; ++flag) {
        const int part = flag % kPartCount;
        auto* picture = new OnOffPicture(sync);
        picture->setObjectName(indexed(flag < kPartCount ? "PrgSync" : "SeqSync", part + 1));
        picture->setToolTip(syncTooltip(part));
        picture->setAccessibleName(QStringLiteral("%1 Part %2")
                                       .arg(flag < kPartCount
                                                ? QStringLiteral("Program Edit Sync")
                                                : QStringLiteral("Sequencer Edit Sync"))
                                       .arg(part + 1));
        // Each picture starts from ProgramStore's part link; toggleSync keeps the picture and the
        // store in step afterwards.
        picture->setOn(m_programs.partLink(flag));
        connect(picture, &OnOffPicture::clicked, this, [this, flag] { toggleSync(flag); });
        m_sync[static_cast<std::size_t>(flag)] = picture;
        syncGrid->addWidget(picture, flag / kPartCount, part + 1);
    }
    right->addWidget(sync);
    right->addStretch(1);
    row->addLayout(right, 2);
    return area;
}

// --- the grid --------------------------------------------------------------------------------

int ComboEditorWindow::columnOf(int setting) const {
    return m_ctx.catalogue.comboSetting(setting).gridRow;
}

// A linear search over the settings. It returns −1 for the label column, the name column, spacers
// and any other column no setting occupies, and callers treat −1 as nothing to edit.
int ComboEditorWindow::settingOfColumn(int column) const {
    for (int s = 0; s < kComboSettingsPerPart; ++s) {
        if (columnOf(s) == column) {
            return s;
        }
    }
    return -1;
}

int ComboEditorWindow::stored(int part, int setting) const {
    // Reads straight from the Combo edit buffer, indexed by part and then setting, with no range
    // check here.
    return m_ctx.data
        .comboEditBuffer[static_cast<std::size_t>(part)][static_cast<std::size_t>(setting)];
}

std::string ComboEditorWindow::shortText(int setting, int value) const {
    // Gives empty text wherever ComboStore has none for that value.
    return m_combos.shortText(setting, value).value_or(std::string());
}

// Rebuilds the grid from nothing. Every cell gets a blank item, so setGridCell always finds one.
// Then come the header captions and the column widths, a fixed height for the visible rows, each
// part's values and Program name, and finally the marker.
void ComboEditorWindow::Set_CPGrid() {
    m_grid->clear();
    m_grid->setRowCount(kGridRows);
    m_grid->setColumnCount(kGridColumns);
    const QFontMetrics fm(m_grid->font());
    QFont bold = m_grid->font();
    bold.setBold(true);
    const QFontMetrics boldFm(bold);
    const auto cell = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(row, column, item);
        return item;
    };
    for (int c = 0; c < kGridColumns; ++c) {
        for (int r = 0; r < kGridRows; ++r) {
            cell(r, c, QString());
        }
    }
    cell(kHeaderRow, kComboProgramNameColumn, QStringLiteral("Instrument Name"))->setFont(bold);
    // The name column is as wide as the bold header or kNameLength 'W' characters, whichever is
    // wider, plus padding.
    m_grid->setColumnWidth(kComboProgramNameColumn,
                           std::max(boldFm.horizontalAdvance(QStringLiteral("Instrument Name")),
                                    fm.horizontalAdvance(QString(kNameLength, QLatin1Char('W')))) +
                               kCellPadding);
    for (int s = 0; s < kComboSettingsPerPart; ++s) {
        const ComboSettingInfo& info = m_ctx.catalogue.comboSetting(s);
        const QString caption = latin1(info.shortName);
        cell(kHeaderRow, info.gridRow, caption)->setFont(bold);
        int widest = boldFm.horizontalAdvance(caption);
        // Measures every value from minimum to maximum, so the column never has to widen later as
        // values change.
        for (int v = info.minimum; v <= info.maximum; ++v) {
            widest = std::max(widest, fm.horizontalAdvance(latin1(shortText(s, v))));
        }
        m_grid->setColumnWidth(info.gridRow, widest + kCellPadding);
    }
    for (int c = 4; c < kGridColumns; c += 2) {
        m_grid->setColumnWidth(c, kSpacerWidth);
    }
    // The label column fits the bold "4." plus a margin.
    m_grid->setColumnWidth(kLabelColumn, boldFm.horizontalAdvance(QStringLiteral("4.")) + 10);
    for (int p = 0; p < kPartCount; ++p) {
        cell(kFirstPartRow + p, kLabelColumn, QString::number(p + 1) + QLatin1Char('.'))
            ->setFont(bold);
    }
    // Row 1 stays in the table but is hidden, and the height sum below skips it.
    m_grid->setRowHidden(kHiddenHeaderRow, true);
    m_grid->resizeRowsToContents();
    // The height is both frames, the horizontal scroll bar and the five visible rows, so every
    // part row is visible without the disabled vertical scroll bar.
    int height = 2 * m_grid->frameWidth() + m_grid->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < kGridRows; ++r) {
        if (!m_grid->isRowHidden(r)) {
            height += m_grid->rowHeight(r);
        }
    }
    m_grid->setFixedHeight(height);

    // The cells show the Combo edit buffer as it stands.
    for (int p = 0; p < kPartCount; ++p) {
        for (int s = 0; s < kComboSettingsPerPart; ++s) {
            const int v = stored(p, s);
            // Key and velocity values go through SetZoneLines and SetVelLines so the zone pictures
            // follow the buffer too. Subtracting the low setting gives 0 for the low end.
            if (s == combo::kLowKey || s == combo::kHighKey) {
                SetZoneLines(s - combo::kLowKey, p, v);
            } else if (s == combo::kLowVelocity || s == combo::kHighVelocity) {
                SetVelLines(s - combo::kLowVelocity, p, v);
            } else {
                setGridCell(p, columnOf(s), shortText(s, v));
            }
        }
        const auto& settings = m_ctx.data.comboEditBuffer[static_cast<std::size_t>(p)];
        const int bank = settings[combo::kProgramBank];
        const int slot = settings[combo::kProgramSlot];
        // When isProgramSlot rejects the bank and slot, the part's name cell stays blank.
        if (isProgramSlot(bank, slot)) {
            setGridCell(
                p, kComboProgramNameColumn,
                m_ctx.data
                    .programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]
                    .name);
        }
    }
    // Runs after the rows have been sized, so the marker lines up with them.
    placeMarker();
}

void ComboEditorWindow::setGridCell(int part, int gridPosition, const std::string& text) {
    // A part outside 0..kPartCount−1 or a column outside the grid is ignored.
    if (part < 0 || part >= kPartCount || gridPosition < 0 || gridPosition >= kGridColumns) {
        return;
    }
    if (QTableWidgetItem* item = m_grid->item(kFirstPartRow + part, gridPosition)) {
        item->setText(latin1(text));
    }
}

// On a setting's column, even in the header row, selects that setting for the sliders and expands
// the controls if they are hidden. On a part row it also selects the part, loads the hidden list
// with the setting's long texts at the stored value, and focuses the list so the arrow keys step
// the value.
void ComboEditorWindow::onGridClicked(int row, int column) {
    const int setting = settingOfColumn(column);
    if (setting >= 0) {
        selectSetting(setting);
        if (!m_expanded) {
            toggleExpanded();
        }
    }
    if (row < kFirstPartRow || row >= kFirstPartRow + kPartCount) {
        return;
    }
    const int part = row - kFirstPartRow;
    // selectPart is called only when the part actually changes.
    if (part != m_ctx.state().currentPart) {
        m_combos.selectPart(part);
    }
    if (setting < 0) {
        return;
    }
    const ComboSettingInfo& info = m_ctx.catalogue.comboSetting(setting);
    {
        // Filling and positioning the list applies nothing.
        const DisplayOnlyScope quiet(m_ctx.state());
        m_listPart = part;
        m_listSetting = setting;
        m_hiddenList->clear();
        // A setting without long texts leaves the list empty.
        if (info.longTexts != nullptr) {
            for (const std::string& t : *info.longTexts) {
                m_hiddenList->addItem(latin1(t));
            }
        }
        // The list row stands for the value itself, so a stored value below the minimum starts at
        // the minimum's row. For example, stored 0 with minimum 1 starts at row 1.
        m_hiddenList->setCurrentRow(std::max(stored(part, setting), info.minimum));
    }
    m_hiddenList->setFocus(Qt::MouseFocusReason);
}

// Sends the current part's settings as a string of one char per value, with the click point in
// global coordinates. Without a hook, a right-click does nothing.
void ComboEditorWindow::onGridMenu(const QPoint& at) {
    if (!m_hooks.openPartMenu) {
        return;
    }
    const auto& part =
        m_ctx.data.comboEditBuffer[static_cast<std::size_t>(m_ctx.state().currentPart)];
    std::string values;
    for (const std::int16_t v : part) {
        values.push_back(static_cast<char>(v));
    }
    m_hooks.openPartMenu(m_grid->viewport()->mapToGlobal(at), values);
}

// Points the four sliders and value fields at a setting: captions, accessible names, range, page
// step and current values. This runs under DisplayOnlyScope, so setValue does not apply anything
// back through onPartSlider.
void ComboEditorWindow::selectSetting(int setting) {
    m_selected = setting;
    const ComboSettingInfo& info = m_ctx.catalogue.comboSetting(setting);
    const DisplayOnlyScope quiet(m_ctx.state());
    for (int p = 0; p < kPartCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        m_sliderCaptions[i]->setText(latin1(info.name) + QLatin1Char(' ') + QString::number(p + 1) +
                                     QLatin1Char(' '));
        m_sliders[i]->setAccessibleName(m_sliderCaptions[i]->text().trimmed());
        m_values[i]->setAccessibleName(m_sliderCaptions[i]->text().trimmed());
        m_sliders[i]->setRange(info.minimum, info.maximum);
        // The page step is about an eighth of the range and at least 1. For example, 0..127 gives
        // 128 / 8 = 16, and 0..3 gives 1.
        m_sliders[i]->setPageStep(std::max(1, (info.maximum - info.minimum + 1) / 8));
        m_sliders[i]->setValue(stored(p, setting));
        m_values[i]->setText(latin1(shortText(setting, stored(p, setting))));
    }
}

void ComboEditorWindow::onListPosition(int row) {
    // Display-only covers the filling and positioning done in onGridClicked. With no setting
    // opened yet, there is nothing to apply.
    if (m_ctx.state().displayOnly || m_listSetting < 0) {
        return;
    }
    const ComboSettingInfo& info = m_ctx.catalogue.comboSetting(m_listSetting);
    // steppedValue decides whether the row gives a value; when it gives none, nothing is applied.
    if (const auto v = steppedValue(row, info.minimum, info.maximum)) {
        m_combos.applyComboValue(m_listPart, m_listSetting, *v);
        // The slider follows only when it shows this same setting, and setPartSlider keeps that
        // from applying the value a second time.
        if (m_listSetting == m_selected) {
            setPartSlider(m_listPart, *v);
        }
    }
}

void ComboEditorWindow::onPartSlider(int part, int value) {
    if (m_ctx.state().displayOnly || m_selected < 0) {
        return;
    }
    // Qt reports a value only when it changes, so a drag applies each new value once.
    m_combos.applyComboValue(part, m_selected, value);
}

void ComboEditorWindow::showPartValue(int part, const std::string& text) {
    if (part >= 0 && part < kPartCount) {
        m_values[static_cast<std::size_t>(part)]->setText(latin1(text));
    }
}

void ComboEditorWindow::setPartSlider(int part, int value) {
    if (part >= 0 && part < kPartCount) {
        const DisplayOnlyScope quiet(m_ctx.state());
        m_sliders[static_cast<std::size_t>(part)]->setValue(value);
    }
}

void ComboEditorWindow::setParameterLabel(const std::string& text) {
    m_status->setText(latin1(text));
}

// --- zones -----------------------------------------------------------------------------------

void ComboEditorWindow::SetZoneLines(int which, int part, int key) {
    // which 0 means the low end and any other value the high end. This updates the picture and the
    // grid cell, not the buffer.
    const int setting = which == 0 ? combo::kLowKey : combo::kHighKey;
    m_keyZones->setKey(part, which == 0 ? ZoneHandle::Low : ZoneHandle::High, key);
    setGridCell(part, columnOf(setting), shortText(setting, key));
}

void ComboEditorWindow::SetVelLines(int which, int part, int velocity) {
    const int setting = which == 0 ? combo::kLowVelocity : combo::kHighVelocity;
    m_velZones->setVelocity(part, which == 0 ? ZoneHandle::Low : ZoneHandle::High, velocity);
    setGridCell(part, columnOf(setting), shortText(setting, velocity));
}

// lowSetting is 12 for the key zone, 14 for the velocity zone; the high end's follows it.
void ComboEditorWindow::onZoneDragged(int lowSetting, int part, ZoneHandle handle, int value) {
    // Both ends are read from the buffer so zoneDragValue can judge the dragged end against the
    // other one. A result of none leaves the Combo unchanged.
    const int highSetting = lowSetting + 1;
    const int low = stored(part, lowSetting);
    const int high = stored(part, highSetting);
    if (const auto v = zoneDragValue(handle, value, low, high)) {
        const int setting = handle == ZoneHandle::Low ? lowSetting : highSetting;
        m_combos.applyComboValue(part, setting, *v);
        if (setting == m_selected) {
            setPartSlider(part, *v);
        }
    }
}

// --- the part marker -------------------------------------------------------------------------

void ComboEditorWindow::placeMarker() {
    // The clamp keeps a stray currentPart on the first or last part row.
    const int part = std::clamp(m_ctx.state().currentPart, 0, kPartCount - 1);
    const int row = kFirstPartRow + part;
    // The vertical centre of the part's row, in grid viewport coordinates; only y is used.
    const QPoint inGrid(0, m_grid->rowViewportPosition(row) + m_grid->rowHeight(row) / 2);
    // Mapped from viewport to window to marker column, because the marker sits in its own widget
    // beside the grid.
    const QPoint inColumn = m_markerColumn->mapFrom(this, m_grid->viewport()->mapTo(this, inGrid));
    m_marker->move((m_markerColumn->width() - m_marker->width()) / 2,
                   inColumn.y() - m_marker->height() / 2);
}

// The argument is ignored; the marker always follows currentPart in the state.
void ComboEditorWindow::movePartMarker(int) {
    placeMarker();
}

void ComboEditorWindow::onMarkerDragged(int parentY) {
    const int part = m_ctx.state().currentPart;
    const QRect r = m_marker->geometry();
    // markerDragTarget takes the drag position and the marker's present top and bottom and returns
    // a new part, or none.
    if (const auto target = markerDragTarget(part, parentY, r.top(), r.bottom())) {
        m_combos.selectPart(*target);
    }
}

// --- the rest --------------------------------------------------------------------------------

void ComboEditorWindow::toggleSync(int flag) {
    // Flips the stored link first, then shows what was stored. Flags are numbered as in
    // buildExpandedArea.
    const bool on = !m_programs.partLink(flag);
    m_programs.setPartLink(flag, on);
    m_sync[static_cast<std::size_t>(flag)]->setOn(on);
}

void ComboEditorWindow::toggleExpanded() {
    // The key pictures are loaded on first use, before the area can be shown.
    if (!m_keyZones->keyPicturesLoaded()) {
        m_keyZones->loadKeyPictures();
    }
    m_expanded = !m_expanded;
    m_expandedArea->setVisible(m_expanded);
    m_edit->setText(QString::fromLatin1(m_expanded ? kEditOpenCaption : kEditCaption));
    // The first expansion with nothing selected loads kDefaultSetting, so the sliders always have
    // a setting.
    if (m_selected < 0) {
        selectSetting(kDefaultSetting);
    }
    // The size hint comes from the layout, which changes as the area shows or hides, so the
    // layouts have to be told.
    updateGeometry();
    if (m_hooks.setComboMode) {
        m_hooks.setComboMode();
    }
}

QSize ComboEditorWindow::sizeHint() const {
    return layout()->sizeHint();
}

void ComboEditorWindow::showSlotAndName(const std::string& slotText, const std::string& name) {
    m_slot->setText(latin1(slotText));
    m_name->setText(latin1(name));
}

void ComboEditorWindow::showOrigin(const std::string& notice) {
    m_origin->setText(latin1(notice));
    // An empty notice hides the label rather than leaving blank space.
    m_origin->setVisible(!notice.empty());
}

void ComboEditorWindow::showName(const std::string& name) {
    m_name->setText(latin1(name));
}

std::string ComboEditorWindow::currentName() const {
    // Returns the label's text converted back to Latin-1 and passed through padName.
    return padName(m_name->text().toLatin1().toStdString());
}

// Row positions change with size and are only valid once the window is shown, so both the resize
// and show events place the marker again.
void ComboEditorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMarker();
}

void ComboEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeMarker();
}

void ComboEditorWindow::mousePressEvent(QMouseEvent* event) {
    // A click on the window's background builds the grid afresh.
    if (event->button() == Qt::LeftButton) {
        Set_CPGrid();
    }
    QWidget::mousePressEvent(event);
}

void ComboEditorWindow::closeEvent(QCloseEvent* event) {
    // inUse is passed as true, so closing only hides the window and ignores the event; the window
    // lives on.
    closeOrHide(*this, *event, true);
}

} // namespace veltrix
