/*
 * A modal window that fetches the chosen items from the instrument into scratch memory, lists the
 * slots where the editor's data differs, and settles each row by taking the instrument's record or
 * sending the editor's. Two ScratchFetch objects take part: m_fetch holds the compared memory, and
 * m_readBack reads back slots after they are sent. Read-back results are merged into m_fetch's
 * memory, so the rows can be computed again. Sends are paced by a one-shot scheduler timer, one
 * item per tick. updateButtons keeps the controls that start a step disabled while a fetch, a send
 * or a read-back is running.
 */
#include "midi/ui/compare_with_instrument_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "editors/ui/program_compare_view.h"
#include "midi/dispatcher.h"

namespace veltrix {

namespace {

// kColumnCount comes after the last real column and so equals the number of columns.
enum Column { kSlotColumn, kEditorColumn, kInstrumentColumn, kDifferenceColumn, kColumnCount };
constexpr int kTableMinimumHeight = 160;
constexpr int kWindowMinimumWidth = 560;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 620;

// Names are shown and spoken without leading or trailing spaces.
QString trimmed(const std::string& name) {
    return displayText(name).trimmed();
}

// One entry of the Compare list: its shown text, what it compares, which receive pacing its fetch
// uses, and whether it is offered only when the instrument state says Poly.
struct Choice {
    const char* text;
    CompareChoice choice;
    PacingKind pacing;
    bool polyOnly;
};

// Entries are matched by text in compare, so these strings are both the shown labels and the
// lookup keys. The bank number is set only for single banks: A is 0, D is 3.
constexpr Choice kChoices[] = {
    {"Program Bank A", {CompareWhat::ProgramBank, 0}, PacingKind::Programs, false},
    {"Program Bank B", {CompareWhat::ProgramBank, 1}, PacingKind::Programs, false},
    {"Program Bank C", {CompareWhat::ProgramBank, 2}, PacingKind::Programs, false},
    {"Program Bank D", {CompareWhat::ProgramBank, 3}, PacingKind::Programs, false},
    {"All Program Banks", {CompareWhat::AllPrograms, 0}, PacingKind::Programs, false},
    {"All Combo Banks", {CompareWhat::Combos, 0}, PacingKind::Combos, true},
    {"User Wave Shapes", {CompareWhat::WaveShapes, 0}, PacingKind::Waves, false},
    {"Everything", {CompareWhat::Everything, 0}, PacingKind::Everything, false},
};

} // namespace

// The differing slots, one row each.
class SlotDifferenceModel : public QAbstractTableModel {
public:
    explicit SlotDifferenceModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The model holds a pointer, not a copy. The vector must outlive the model, and after the
    // vector is refilled setRows is called again so that the view resets.
    void setRows(const std::vector<SlotDifference>* rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: a valid parent has no children, and with no vector there are no rows.
        return parent.isValid() || m_rows == nullptr ? 0 : static_cast<int>(m_rows->size());
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumnCount;
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        // The accessible role gets the whole row as one sentence; every other role except display
        // is empty.
        const bool spoken = role == Qt::AccessibleTextRole;
        if ((role != Qt::DisplayRole && !spoken) || m_rows == nullptr || !index.isValid()) {
            return {};
        }
        // The row is taken to be within m_rows. The model is reset whenever the window refills the
        // vector, so the view never asks about a row that is gone.
        const SlotDifference& d = (*m_rows)[static_cast<std::size_t>(index.row())];
        if (spoken) {
            // The whole row in one sentence: "A001, Editor Fat Bass, Veltrix Fat Bass 2, ...".
            return QStringLiteral("%1, Editor %2, Veltrix %3, %4")
                .arg(QString::fromStdString(describeFetchItem(d.item)), trimmed(d.editorName),
                     trimmed(d.instrumentName), QString::fromStdString(differenceText(d)));
        }
        switch (index.column()) {
        case kSlotColumn:
            return QString::fromStdString(describeFetchItem(d.item));
        case kEditorColumn:
            return trimmed(d.editorName);
        case kInstrumentColumn:
            return trimmed(d.instrumentName);
        case kDifferenceColumn:
            return QString::fromStdString(differenceText(d));
        default:
            return {};
        }
    }
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override {
        // kHeaders is indexed directly, so section must be below kColumnCount.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static const char* const kHeaders[] = {"Slot", "Editor", "Veltrix", "Differences"};
        return QString::fromLatin1(kHeaders[section]);
    }

private:
    // Borrowed from the window, which owns the vector.
    const std::vector<SlotDifference>* m_rows = nullptr;
};

// The two fetchers share the context, scheduler and dispatcher. Each is owned by the window
// through a unique_ptr.
CompareWithInstrumentWindow::CompareWithInstrumentWindow(
    EditorContext& context, Stores& stores, Scheduler& scheduler, Dispatcher& dispatcher,
    BulkPacing& receivePacing, BulkPacing& transmitPacing, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_stores(stores), m_scheduler(scheduler),
      m_receivePacing(receivePacing), m_transmitPacing(transmitPacing),
      m_fetch(std::make_unique<ScratchFetch>(context, scheduler, dispatcher)),
      m_readBack(std::make_unique<ScratchFetch>(context, scheduler, dispatcher)) {
    setObjectName(QStringLiteral("CompareVeltrix"));
    setWindowTitle(QStringLiteral("Compare With Veltrix"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(kWindowMinimumWidth);

    m_what = new QComboBox(this);
    m_what->setObjectName(QStringLiteral("cboCompareWhat"));
    m_what->setToolTip(QStringLiteral("What to fetch from the Veltrix and compare"));
    m_compare = new QPushButton(QStringLiteral("&Compare"), this);
    m_compare->setObjectName(QStringLiteral("cmdCompare"));
    m_compare->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("S&top"), this);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgProgress"));
    m_progress->setTextVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("grdDifferences"));
    m_table->setAccessibleName(QStringLiteral("Slots that differ"));
    m_model = new SlotDifferenceModel(m_table);
    m_model->setRows(&m_rows);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setMinimumHeight(kTableMinimumHeight);
    // The compare view's tree is looked up by object name to give it a spoken name. If no such
    // child exists, nothing changes.
    m_view = new ProgramCompareView(context.catalogue, this);
    if (auto* tree = m_view->findChild<QWidget*>(QStringLiteral("trvCompare"))) {
        tree->setAccessibleName(QStringLiteral("Parameters that differ"));
    }

    m_take = new QPushButton(QStringLiteral("&Take From Veltrix"), this);
    m_take->setObjectName(QStringLiteral("cmdTake"));
    m_take->setToolTip(QStringLiteral("Put the Veltrix's record of this slot into the editor"));
    m_send = new QPushButton(QStringLiteral("&Send To Veltrix"), this);
    m_send->setObjectName(QStringLiteral("cmdSend"));
    m_send->setToolTip(QStringLiteral("Write the editor's record of this slot to the Veltrix"));
    m_takeAll = new QPushButton(QStringLiteral("T&ake All From Veltrix"), this);
    m_takeAll->setObjectName(QStringLiteral("cmdTakeAll"));
    m_sendAll = new QPushButton(QStringLiteral("Se&nd All To Veltrix"), this);
    m_sendAll->setObjectName(QStringLiteral("cmdSendAll"));
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("cmdClose"));

    auto* top = new QHBoxLayout;
    auto* whatLabel = new QLabel(QStringLiteral("Compare:"), this);
    whatLabel->setBuddy(m_what);
    m_what->setAccessibleName(QStringLiteral("Compare"));
    top->addWidget(whatLabel);
    top->addWidget(m_what, 1);
    top->addWidget(m_compare);
    top->addWidget(m_stop);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_view);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_take);
    rowButtons->addWidget(m_send);
    rowButtons->addStretch();
    rowButtons->addWidget(m_takeAll);
    rowButtons->addWidget(m_sendAll);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(split, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(bottom);

    // The list is filled before the handlers are connected and before updateButtons reads the
    // selection.
    fillChoices();
    connect(m_compare, &QPushButton::clicked, this, [this] { compare(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { stop(); });
    connect(m_take, &QPushButton::clicked, this, [this] { takeSelected(); });
    connect(m_send, &QPushButton::clicked, this, [this] { sendSelected(); });
    connect(m_takeAll, &QPushButton::clicked, this, [this] { takeAll(); });
    connect(m_sendAll, &QPushButton::clicked, this, [this] { sendAll(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    // Choosing a row fills the parameter view below and enables Take and Send.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { rowChosen(); });
    m_fetch->onProgress = [this] { fetchProgress(); };
    m_fetch->onFinished = [this](bool complete) { fetchFinished(complete); };
    // The read-back reports progress on its own line, with the bar counting sent slots read so
    // far.
    m_readBack->onProgress = [this] {
        m_progress->setValue(m_readBack->done());
        m_status->setText(QStringLiteral("Reading back: ") + displayText(m_readBack->status()));
    };
    m_readBack->onFinished = [this](bool complete) { readBackFinished(complete); };
    m_status->setText(QStringLiteral("Choose what to compare and press Compare."));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    resize(kWindowWidth, kWindowHeight);
    // Nothing runs and nothing is selected, so only the choice box and Compare start out enabled.
    updateButtons();
}

// A pending paced send is cancelled, so the scheduler never calls sendNextPaced on a destroyed
// window.
CompareWithInstrumentWindow::~CompareWithInstrumentWindow() {
    if (m_sendTimer != 0) {
        m_scheduler.cancel(m_sendTimer);
    }
}

void CompareWithInstrumentWindow::fillChoices() {
    m_what->clear();
    for (const Choice& c : kChoices) {
        // Combo banks are listed only on a Poly; other entries always appear.
        if (c.polyOnly && !m_ctx.state().isPoly()) {
            continue;
        }
        m_what->addItem(QString::fromLatin1(c.text));
    }
}

// Selects an entry by its exact text. A text not in the list leaves the current choice unchanged
// and returns false.
bool CompareWithInstrumentWindow::choose(const QString& text) {
    const int i = m_what->findText(text);
    if (i >= 0) {
        m_what->setCurrentIndex(i);
    }
    return i >= 0;
}

QString CompareWithInstrumentWindow::statusText() const {
    return m_status->text();
}

bool CompareWithInstrumentWindow::fetching() const {
    return m_fetch->running();
}

void CompareWithInstrumentWindow::compare() {
    // The entry is found by text, not by index, because fillChoices can skip entries and the box
    // index then no longer matches kChoices.
    const QString text = m_what->currentText();
    const auto* c = std::find_if(std::begin(kChoices), std::end(kChoices),
                                 [&](const Choice& k) { return text == QLatin1String(k.text); });
    // An unknown text, or a fetch already running, does nothing.
    if (c == std::end(kChoices) || m_fetch->running()) {
        return;
    }
    // Earlier results are dropped first. With m_compared false, showRows keeps the table and the
    // view visible even while the rows are empty.
    m_items = compareItems(c->choice, m_ctx.state().instrumentModel);
    m_rows.clear();
    m_compared = false;
    m_model->setRows(&m_rows);
    m_view->clear();
    m_progress->setRange(0, static_cast<int>(m_items.size()));
    m_progress->setValue(0);
    // The stored receive pacing for this kind is held within the slider's range before it becomes
    // an interval.
    const int pacing = std::clamp(m_receivePacing.of(c->pacing), kPacingMinimum, kPacingMaximum);
    m_fetch->start(m_items, pacingIntervalMs(pacing));
    updateButtons();
}

void CompareWithInstrumentWindow::stop() {
    if (m_fetch->running()) {
        m_fetch->stop();
        m_status->setText(QStringLiteral("Stopped after %1 of %2; nothing was compared.")
                              .arg(m_fetch->done())
                              .arg(m_fetch->total()));
    }
    // A paced send being stopped ends in a read-back of what already went, not in an immediate
    // return to idle.
    if (m_sendTimer != 0) {
        // What went already is read back, so its rows show what the instrument now holds.
        m_scheduler.cancel(m_sendTimer);
        m_sendTimer = 0;
        m_sendQueue.clear();
        startReadBack();
        return;
    }
    // A stopped read-back is settled at once with whatever came back.
    if (m_readBack->running()) {
        m_readBack->stop();
        readBackFinished(false);
        return;
    }
    // Reached after stopping a fetch, or when nothing was running.
    updateButtons();
}

void CompareWithInstrumentWindow::fetchProgress() {
    m_progress->setValue(m_fetch->done());
    m_status->setText(displayText(m_fetch->status()));
}

// An incomplete fetch leaves m_compared false and the rows empty; the status shows the fetcher's
// own text.
void CompareWithInstrumentWindow::fetchFinished(bool complete) {
    if (!complete) {
        m_status->setText(displayText(m_fetch->status()));
        updateButtons();
        return;
    }
    m_progress->setValue(m_progress->maximum());
    m_compared = true;
    // The complete fetch's memory becomes the instrument side for all later takes, sends and
    // read-backs.
    m_rows = differingSlots(m_ctx.data, m_fetch->memory(), m_items);
    showRows();
}

void CompareWithInstrumentWindow::showRows() {
    m_model->setRows(&m_rows);
    if (m_compared) {
        if (m_rows.empty()) {
            m_status->setText(
                QStringLiteral("Identical: the editor and the Veltrix hold the same ") +
                QString::fromStdString(itemsText(m_items)) + QLatin1Char('.'));
        } else {
            m_status->setText(m_rows.size() == 1
                                  ? QStringLiteral("1 slot differs.")
                                  : QStringLiteral("%1 slots differ.").arg(m_rows.size()));
        }
    }
    // The table and view show before any comparison or while rows differ. After an identical
    // result both hide, and only the status line remains.
    m_table->setVisible(!m_compared || !m_rows.empty());
    if (!m_rows.empty()) {
        // Selecting the first row raises the selection signal, and rowChosen then fills the
        // parameter view.
        m_table->selectRow(0);
    } else {
        m_view->clear();
    }
    m_view->setVisible(!m_compared || !m_rows.empty());
    updateButtons();
}

int CompareWithInstrumentWindow::selectedRow() const {
    const auto rows = m_table->selectionModel()->selectedRows();
    // The selection is single, so the first selected row is the only one; with no selection the
    // result is -1.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CompareWithInstrumentWindow::rowChosen() {
    const int row = selectedRow();
    // Guards against a selection that no longer fits the current rows.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        m_view->clear();
        updateButtons();
        return;
    }
    const FetchItem& i = m_rows[static_cast<std::size_t>(row)].item;
    // Only Programs have a parameter view; Combo and wave rows leave it empty.
    if (i.kind == FetchKind::Program) {
        m_view->compare(m_ctx.data.programBanks[i.bank][i.slot], QStringLiteral("Editor"),
                        m_fetch->memory().program(i.bank, i.slot), QStringLiteral("Veltrix"));
    } else {
        m_view->clear();
    }
    updateButtons();
}

// The row indices are turned into items before any action, because taking recomputes m_rows.
// Indices out of range are skipped, including the -1 that selectedRow gives with no selection.
void CompareWithInstrumentWindow::settle(const std::vector<int>& rows, bool take) {
    std::vector<FetchItem> items;
    for (int r : rows) {
        if (r >= 0 && r < static_cast<int>(m_rows.size())) {
            items.push_back(m_rows[static_cast<std::size_t>(r)].item);
        }
    }
    if (items.empty()) {
        return;
    }
    // Taking stays local: each item is copied from the fetched memory into the editor. The rows
    // are then computed again against that same memory, so the taken slots drop out.
    if (take) {
        for (const FetchItem& i : items) {
            takeFromInstrument(m_ctx, m_stores, m_fetch->memory(), i);
        }
        m_rows = differingSlots(m_ctx.data, m_fetch->memory(), m_items);
        showRows();
        return;
    }
    // In off-line mode the rows and the progress bar are left exactly as they were.
    if (m_ctx.state().offlineEditing) {
        m_status->setText(
            QStringLiteral("OFF-LINE editing is on: nothing was sent to the Veltrix. Switch it "
                           "off in the Options menu to send."));
        return;
    }
    // The instrument needs time to store each record, as in a bank transmit; once the last
    // has had its time, every slot sent is read back before its row is settled.
    m_sent.clear();
    // Items leave m_sendQueue one per timer tick; each one sent is added to m_sent for the
    // read-back.
    m_sendQueue = items;
    m_progress->setRange(0, static_cast<int>(items.size()));
    m_progress->setValue(0);
    sendNextPaced();
}

void CompareWithInstrumentWindow::sendNextPaced() {
    // Cleared first: this may run from the timer that just fired, and updateButtons counts a
    // nonzero id as busy.
    m_sendTimer = 0;
    if (m_sendQueue.empty()) {
        startReadBack();
        return;
    }
    const FetchItem item = m_sendQueue.front();
    // A failed send drops the rest of the queue. Items already in m_sent are still read back.
    if (!sendToInstrument(m_ctx, m_stores, item)) {
        m_sendQueue.clear();
        m_status->setText(QStringLiteral("%1 was not sent: no MIDI output is open (Midi Setup).")
                              .arg(QString::fromStdString(describeFetchItem(item))));
        startReadBack(); // whatever went before it
        return;
    }
    m_sendQueue.erase(m_sendQueue.begin());
    m_sent.push_back(item);
    m_progress->setValue(static_cast<int>(m_sent.size()));
    m_status->setText(QStringLiteral("Sending %1 (%2 to go)")
                          .arg(QString::fromStdString(describeFetchItem(item)))
                          .arg(m_sendQueue.size()));
    // Each item waits the transmit pacing of its own kind; any kind other than Program or Combo
    // uses the wave pacing.
    const PacingKind kind = item.kind == FetchKind::Program ? PacingKind::Programs
                            : item.kind == FetchKind::Combo ? PacingKind::Combos
                                                            : PacingKind::Waves;
    // Clamped to 1 through kPacingMaximum, unlike the receive clamps, which start at
    // kPacingMinimum.
    const int pacing = std::clamp(m_transmitPacing.of(kind), 1, kPacingMaximum);
    m_sendTimer = m_scheduler.startOneShot(pacingIntervalMs(pacing), [this] { sendNextPaced(); });
    updateButtons();
}

void CompareWithInstrumentWindow::startReadBack() {
    // With nothing sent, because the first send failed or the queue was dropped before any item
    // went, only the buttons are refreshed.
    if (m_sent.empty()) {
        updateButtons();
        return;
    }
    m_progress->setRange(0, static_cast<int>(m_sent.size()));
    m_progress->setValue(0);
    // Every read-back uses the Program receive pacing, whatever kinds were sent.
    const int pacing =
        std::clamp(m_receivePacing.of(PacingKind::Programs), kPacingMinimum, kPacingMaximum);
    m_readBack->start(m_sent, pacingIntervalMs(pacing));
    updateButtons();
}

void CompareWithInstrumentWindow::readBackFinished(bool complete) {
    // Only what came back counts; a slot not read back keeps its row as it was.
    const auto done = static_cast<std::size_t>(std::max(0, m_readBack->done()));
    // The first done items of m_sent count as read back. With 5 sent and 3 done, the first 3 are
    // merged and the other 2 keep their old rows.
    const std::vector<FetchItem> read(
        m_sent.begin(),
        m_sent.begin() + static_cast<std::ptrdiff_t>(std::min(done, m_sent.size())));
    // Read-back records overwrite their slots in the compared memory, so differingSlots now
    // measures against what the instrument holds.
    readBackInto(m_fetch->memory(), m_readBack->memory(), read);
    const std::size_t sent = m_sent.size();
    m_sent.clear();
    m_readBack->release();
    m_rows = differingSlots(m_ctx.data, m_fetch->memory(), m_items);
    // Counts the read-back slots that still appear among the recomputed rows.
    const auto stillDiffer = std::count_if(read.begin(), read.end(), [this](const FetchItem& i) {
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [&](const SlotDifference& d) { return d.item == i; });
    });
    showRows();
    QString text;
    // A complete read-back in which every slot now matches writes no text, so the line showRows
    // just set, such as "2 slots differ.", stays.
    if (!complete) {
        text = QStringLiteral("%1 of %2 sent slots were read back; the others keep their rows.")
                   .arg(read.size())
                   .arg(sent);
    } else if (stillDiffer > 0) {
        text = QStringLiteral("%1 of %2 sent slots still differ when read back: the Veltrix did "
                              "not take them.")
                   .arg(stillDiffer)
                   .arg(sent);
    }
    if (!text.isEmpty()) {
        m_status->setText(text);
    }
}

void CompareWithInstrumentWindow::takeSelected() {
    // With no selection this passes -1, which settle skips, so nothing happens.
    settle({selectedRow()}, true);
}

void CompareWithInstrumentWindow::sendSelected() {
    settle({selectedRow()}, false);
}

void CompareWithInstrumentWindow::takeAll() {
    // Every row index from 0 to size - 1; settle copies the items before m_rows changes.
    std::vector<int> all(m_rows.size());
    for (std::size_t r = 0; r < all.size(); ++r) {
        all[r] = static_cast<int>(r);
    }
    settle(all, true);
}

void CompareWithInstrumentWindow::sendAll() {
    std::vector<int> all(m_rows.size());
    for (std::size_t r = 0; r < all.size(); ++r) {
        all[r] = static_cast<int>(r);
    }
    settle(all, false);
}

void CompareWithInstrumentWindow::updateButtons() {
    // Any of the three activities counts as busy, and the timer id is nonzero only while a send
    // waits.
    const bool busy = m_fetch->running() || m_sendTimer != 0 || m_readBack->running();
    const bool row = !busy && selectedRow() >= 0;
    m_what->setEnabled(!busy);
    m_compare->setEnabled(!busy);
    m_stop->setEnabled(busy);
    m_take->setEnabled(row);
    m_send->setEnabled(row);
    // The bulk buttons need rows but no selection.
    m_takeAll->setEnabled(!busy && !m_rows.empty());
    m_sendAll->setEnabled(!busy && !m_rows.empty());
}

// Order matters here: the queue and timer go first, and m_sent is cleared next so that stop()
// cannot start a read-back. stop() then ends any fetch or read-back, and readBackFinished finds
// nothing to merge.
void CompareWithInstrumentWindow::reject() {
    m_sendQueue.clear();
    if (m_sendTimer != 0) {
        m_scheduler.cancel(m_sendTimer);
        m_sendTimer = 0;
    }
    m_sent.clear();
    m_readBack->release();
    stop();
    // Received dumps go to the stores again.
    m_fetch->release();
    QDialog::reject();
}

} // namespace veltrix
