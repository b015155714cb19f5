/*
 * Shows the controller setup's fixed rows as a table and edits them in place. ControllerSetupModel
 * only reads the shared ControllerSetup. The window changes the setup, then calls rowChanged or
 * allChanged so the view repaints. A click or Enter on a cell goes through editCell, which either
 * toggles on/off or opens one of three hidden combo boxes over the cell; the chosen item comes
 * back through listChosen, which uses the row and column saved when the list opened. Load, Save
 * and New go through the hooks; the default file is read in the constructor and written on close,
 * and Learn hands the setup's learner a callback that fills one row.
 */
#include "controllers/ui/controller_setup_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "editors/ui/keyboard_preview.h"
#include "files/file_io.h"
#include "instrument/catalogue.h"
#include "library/ui/view_keys.h"

namespace veltrix {

namespace {

// Sixteen channel items, indices 0 to 15, which listChosen stores as the row's channel.
constexpr int kChannelCount = 16;
constexpr int kTargetColumns = kSetupTargetCount;
// A path from the save dialog shorter than this many UTF-8 bytes is dropped by saveSetup without a
// message.
constexpr int kMinimumFileNameLength = 5;

// Relies on Target1 to Target4 being consecutive enum values, so any column between them is a
// target column.
bool isTargetColumn(int column) {
    return column >= ControllerSetupModel::Target1 && column <= ControllerSetupModel::Target4;
}

} // namespace

// --- model -------------------------------------------------------------------------------------

ControllerSetupModel::ControllerSetupModel(ControllerSetup& setup, const Catalogue& catalogue,
                                           QObject* parent)
    : QAbstractTableModel(parent), m_setup(setup), m_catalogue(catalogue) {}

// A flat table: only the invalid root index has rows, and every child index reports none.
int ControllerSetupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSetupRowCount;
}

int ControllerSetupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

// Gives an alignment for every column and text for the display role; every other role, and any row
// past the setup, gets an empty variant.
QVariant ControllerSetupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= kSetupRowCount) {
        return {};
    }
    const ControllerSetupRow& r = m_setup.rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole) {
        const bool centred =
            index.column() == Number || index.column() == Channel || index.column() == OnOff;
        return QVariant::fromValue(Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Number:
        return displayText(setuptext::rowNumber(index.row()));
    case Controller:
        return displayText(setuptext::controller(r.controller));
    case Channel:
        return displayText(setuptext::channel(r.channel));
    case OnOff:
        return displayText(setuptext::onOff(r.on));
    default: {
        // Only Target1 to Target4 reach this branch, so the offset is 0 to 3; for example, Target3
        // minus Target1 picks targets[2].
        const int target = r.targets[static_cast<std::size_t>(index.column() - Target1)];
        // Any value other than kSetupNoTarget is taken as one past its catalogue position, so
        // target 1 shows catalogue entry 0.
        const std::string name =
            target == kSetupNoTarget ? std::string() : m_catalogue.name(target - 1);
        return displayText(setuptext::target(name, target));
    }
    }
}

QVariant ControllerSetupModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // Ordered like the Column enum, with exactly Count entries, so a section number indexes this
    // array directly.
    static const char* const kHeadings[Count] = {"No.",         "Controller No.", "Channel",
                                                 "Parameter 1", "Parameter 2",    "Parameter 3",
                                                 "Parameter 4", "On/Off"};
    return section >= 0 && section < Count ? QString::fromLatin1(kHeadings[section]) : QVariant();
}

// Repaints every column of one row; the caller must pass a row that exists, because the row is not
// checked here.
void ControllerSetupModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, Count - 1));
}

// An empty reset: the setup has already been changed, and the reset makes attached views drop what
// they hold and read every row again.
void ControllerSetupModel::allChanged() {
    beginResetModel();
    endResetModel();
}

// --- window ------------------------------------------------------------------------------------

ControllerSetupWindow::ControllerSetupWindow(ControllerSetup& setup, const Catalogue& catalogue,
                                             std::filesystem::path defaultFile, Hooks hooks,
                                             QWidget* parent)
    : QWidget(parent), m_setup(setup), m_catalogue(catalogue),
      m_defaultFile(std::move(defaultFile)), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("CntSetup"));
    setWindowTitle(QStringLiteral("Continuous Controllers Mapping "));
    theme::setSection(this, theme::Section::Controls);

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    // Buttons go into the bar in call order, and the accessible name drops the mnemonic marker, so
    // "&Load" is read as "Load".
    auto button = [this, bar](const char* name, const QString& text, auto action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        // Reached with Tab; a click leaves the keyboard where it was, playing notes.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, action);
        bar->addWidget(b);
    };
    button("cmdLoad", QStringLiteral("&Load"), [this] { loadSetup(); });
    button("cmdSave", QStringLiteral("&Save"), [this] { saveSetup(); });
    button("cmdNew", QStringLiteral("&New"), [this] { newSetup(); });
    // With no current cell, row() is -1, so Learn falls back to the first row.
    button("cmdLearn", QStringLiteral("L&earn"), [this] {
        const int row = m_grid->currentIndex().row();
        learnRow(row >= 0 ? row : 0);
    });
    // Found by the object name the helper has just set.
    findChild<QPushButton*>(QStringLiteral("cmdLearn"))
        ->setToolTip(QStringLiteral("The clicked row takes the next controller that arrives from "
                                    "the keyboard or the Veltrix (Esc cancels)"));
    bar->addSpacing(16);
    m_activate = new QCheckBox(QStringLiteral("&Activate"), this);
    m_activate->setObjectName(QStringLiteral("chkActivate"));
    m_activate->setToolTip(QStringLiteral("Apply the rows that are ON to the controllers played "
                                          "and received"));
    // Uses clicked rather than toggled, so only the user's click writes m_setup.active; setChecked
    // in refresh and showEvent does not emit clicked and writes nothing back.
    connect(m_activate, &QCheckBox::clicked, this, [this](bool on) {
        hideLists();
        m_setup.active = on;
    });
    bar->addWidget(m_activate);
    bar->addSpacing(16);
    m_learnStatus = new QLabel(this);
    m_learnStatus->setObjectName(QStringLiteral("lblLearn"));
    bar->addWidget(m_learnStatus);
    bar->addStretch(1);
    column->addLayout(bar);

    // The model must exist before the grid is given it, and the grid before makeList, which puts
    // each list on the grid's viewport.
    m_model = new ControllerSetupModel(m_setup, m_catalogue, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdSetup"));
    m_grid->setModel(m_model);
    // With no selection and no built-in editors, every change goes through editCell and the three
    // drop-down lists.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(theme::metrics(1.0).rowHeight + 4);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // In column order; sizeHint adds these up to get the window's width.
    const int widths[ControllerSetupModel::Count] = {44, 150, 62, 160, 160, 160, 160, 60};
    for (int c = 0; c < ControllerSetupModel::Count; ++c) {
        m_grid->setColumnWidth(c, widths[c]);
    }
    m_grid->setAccessibleName(QStringLiteral("Controller mapping rows"));
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { editCell(index.row(), index.column()); });
    // Enter opens the cell's list (or switches the row) as a click does.
    onEnter(m_grid, [this](int row) { editCell(row, m_grid->currentIndex().column()); });
    // A scroll moves the cell out from under an open list, so any open list is closed.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideLists(); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { hideLists(); });
    column->addWidget(m_grid, 1);

    m_controllers = makeList("lstController");
    m_controllers->setAccessibleName(QStringLiteral("Controller"));
    // The controller list has one item per setup row, and the item's index is what listChosen
    // stores as the controller number.
    for (int c = 0; c < kSetupRowCount; ++c) {
        m_controllers->addItem(displayText(Catalogue::controllerName(c)));
    }
    m_channels = makeList("lstChannel");
    m_channels->setAccessibleName(QStringLiteral("Channel"));
    for (int c = 0; c < kChannelCount; ++c) {
        m_channels->addItem(displayText(setuptext::channelItem(c)));
    }
    m_parameters = makeList("lstParameter");
    m_parameters->setAccessibleName(QStringLiteral("Parameter"));
    for (int t = kSetupNoTarget; t <= kSetupMaxTarget; ++t) {
        // Each label is built like the model's target cells, so the list and the grid read the
        // same.
        m_parameters->addItem(displayText(
            setuptext::target(t == kSetupNoTarget ? std::string() : m_catalogue.name(t - 1), t)));
    }

    // Characters never reach the grid or a list; the player has had the keys by then.
    (new KeyboardPreview({}, this))->watch(this);

    // A file that cannot be read leaves the rows as they arrived; the reset that follows runs
    // either way.
    if (auto read = readControllerSetupFile(m_defaultFile)) {
        m_setup.rows = *read;
    }
    m_model->allChanged();
}

// With the built-in widths, 44 + 150 + 62 + 4 × 160 + 60 = 956, so the hint is 1004 pixels wide
// and fourteen row heights plus 90 tall.
QSize ControllerSetupWindow::sizeHint() const {
    constexpr int kVisibleRows = 14;
    int width = 0;
    for (int c = 0; c < ControllerSetupModel::Count; ++c) {
        width += m_grid->columnWidth(c);
    }
    const int rows = m_grid->verticalHeader()->defaultSectionSize() * kVisibleRows;
    return {width + 48, rows + 90};
}

// The list is parented to the grid's viewport, whose coordinates are those of visualRect, so
// openListOver can place it straight over a cell. It stays hidden until then, and only a user's
// choice (activated) reaches listChosen.
QComboBox* ControllerSetupWindow::makeList(const char* name) {
    auto* list = new QComboBox(m_grid->viewport());
    list->setObjectName(QString::fromLatin1(name));
    list->setMaxVisibleItems(16);
    list->hide();
    connect(list, &QComboBox::activated, this, [this, list](int item) { listChosen(list, item); });
    return list;
}

// editCell and learnRow close every list before opening one, so at most one is visible at a time.
QComboBox* ControllerSetupWindow::openList() const {
    for (QComboBox* list : {m_controllers, m_channels, m_parameters}) {
        if (list->isVisible()) {
            return list;
        }
    }
    return nullptr;
}

void ControllerSetupWindow::hideLists() {
    for (QComboBox* list : {m_controllers, m_channels, m_parameters}) {
        if (list->isVisible()) {
            list->hidePopup();
            list->hide();
        }
    }
}

// Saves the edited cell for listChosen, then sizes the list to at least the cell's width. With
// atRightEnd the right edge stays fixed and the list grows to the left: a cell running from 256 to
// 317 with a list hint of 110 gets a left edge of 317 + 1 − 110 = 208.
void ControllerSetupWindow::openListOver(QComboBox* list, int row, int column, int preset,
                                         bool atRightEnd) {
    m_row = row;
    m_column = column;
    QRect cell = m_grid->visualRect(m_model->index(row, column));
    const int width = std::max(cell.width(), list->sizeHint().width());
    if (atRightEnd) {
        cell.setLeft(cell.right() + 1 - width);
    }
    cell.setWidth(width);
    list->setGeometry(cell);
    {
        // Presetting is no choice: activated() alone tells one.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(preset);
    }
    list->show();
    list->raise();
    list->setFocus();
    // The popup opens at once, so one click both places the list and shows its choices.
    list->showPopup();
}

// Every cell click first closes any open list. The number column opens the controller list and
// records the controller column, the on/off column toggles without a list, and a row or column out
// of range does nothing more.
void ControllerSetupWindow::editCell(int row, int column) {
    hideLists();
    if (row < 0 || row >= kSetupRowCount) {
        return;
    }
    ControllerSetupRow& r = m_setup.rows[static_cast<std::size_t>(row)];
    switch (column) {
    case ControllerSetupModel::Number:
    case ControllerSetupModel::Controller:
        openListOver(m_controllers, row, ControllerSetupModel::Controller, r.controller, false);
        break;
    case ControllerSetupModel::Channel:
        openListOver(m_channels, row, column, r.channel, true);
        break;
    case ControllerSetupModel::OnOff:
        r.on = !r.on;
        m_model->rowChanged(row);
        break;
    default:
        if (isTargetColumn(column)) {
            openListOver(
                m_parameters, row, column,
                r.targets[static_cast<std::size_t>(column - ControllerSetupModel::Target1)], false);
        }
        break;
    }
}

// A row that is out of range or an item below zero changes nothing. The list that fired picks the
// field, and the parameter list writes the target column saved when it opened.
void ControllerSetupWindow::listChosen(QComboBox* list, int item) {
    if (m_row < 0 || m_row >= kSetupRowCount || item < 0) {
        return;
    }
    ControllerSetupRow& r = m_setup.rows[static_cast<std::size_t>(m_row)];
    if (list == m_controllers) {
        r.controller = item;
    } else if (list == m_channels) {
        r.channel = item;
    } else if (isTargetColumn(m_column)) {
        r.targets[static_cast<std::size_t>(m_column - ControllerSetupModel::Target1)] = item;
    }
    m_model->rowChanged(m_row);
    hideLists();
    // Focus goes back to the grid so arrow keys and Enter keep working after a choice.
    m_grid->setFocus();
}

// Without a chooser hook, or when the dialog is cancelled, nothing happens. If the file is
// refused, the setup stays as it was, and a message built from the file name and the refusal is
// shown when that hook exists.
void ControllerSetupWindow::loadSetup() {
    hideLists();
    if (!m_hooks.chooseFile) {
        return;
    }
    const auto path = m_hooks.chooseFile(filedialog::loadControllerSetup());
    if (!path) {
        return;
    }
    auto read = readControllerSetupFile(*path);
    if (!read) {
        if (m_hooks.showMessage) {
            m_hooks.showMessage(QString::fromStdString(
                refusalStatusText(fileNameOf(pathToUtf8(*path)), read.refusal())));
        }
        return;
    }
    // The rows are replaced as a whole, then the view is reset to show them.
    m_setup.rows = *read;
    m_model->allChanged();
}

void ControllerSetupWindow::saveSetup() {
    hideLists();
    if (!m_hooks.chooseFile) {
        return;
    }
    const auto path = m_hooks.chooseFile(filedialog::saveControllerSetup());
    if (!path || pathToUtf8(*path).size() < kMinimumFileNameLength) {
        return;
    }
    // A failed write is reported only through the message hook; without one it passes silently.
    if (!writeControllerSetupFile(*path, m_setup.rows) && m_hooks.showMessage) {
        m_hooks.showMessage(QStringLiteral("The controller setup could not be saved to ") +
                            QString::fromStdString(pathToUtf8(*path)));
    }
}

void ControllerSetupWindow::newSetup() {
    hideLists();
    // Every row is value-initialised; the Activate flag is left as it is.
    m_setup.rows = {};
    m_model->allChanged();
}

// Returns whether the write succeeded; closeEvent ignores the result.
bool ControllerSetupWindow::writeDefaultFile() {
    return writeControllerSetupFile(m_defaultFile, m_setup.rows);
}

// A row out of range is ignored. The callback keeps the row and its label by value and writes both
// controller and channel; cancelling only changes the status text and leaves the row alone.
void ControllerSetupWindow::learnRow(int row) {
    if (row < 0 || row >= kSetupRowCount) {
        return;
    }
    hideLists();
    m_grid->setCurrentIndex(m_model->index(row, ControllerSetupModel::Controller));
    const QString number = displayText(setuptext::rowNumber(row));
    m_learnStatus->setText(QStringLiteral("Row %1: move a controller (Esc cancels)").arg(number));
    m_setup.learner.learn(
        [this, row, number](int channel, int controller) {
            ControllerSetupRow& r = m_setup.rows[static_cast<std::size_t>(row)];
            r.controller = controller;
            r.channel = channel;
            m_model->rowChanged(row);
            m_learnStatus->setText(QStringLiteral("Row %1 learned %2, %3")
                                       .arg(number,
                                            displayText(Catalogue::controllerName(controller)),
                                            displayText(setuptext::channelItem(channel))));
        },
        [this] { m_learnStatus->setText(QStringLiteral("Learning cancelled")); });
}

// setChecked does not emit clicked, so syncing the box leaves m_setup.active as it is.
void ControllerSetupWindow::refresh() {
    m_model->allChanged();
    m_activate->setChecked(m_setup.active);
}

QString ControllerSetupWindow::learnStatus() const {
    return m_learnStatus->text();
}

// Brings the box in line with the setup each time the window is shown, in case it changed while
// hidden.
void ControllerSetupWindow::showEvent(QShowEvent* event) {
    m_activate->setChecked(m_setup.active);
    QWidget::showEvent(event);
}

// Lists close before the write, and the close goes ahead whether the write succeeds or not.
void ControllerSetupWindow::closeEvent(QCloseEvent* event) {
    hideLists();
    // The default file is the setup the next run starts with; a failed write keeps the old.
    writeDefaultFile();
    QWidget::closeEvent(event);
}

} // namespace veltrix
