/*
 * Builds and runs the Program genetics window: two parent lists over the Program banks, a list of
 * bred kids, a Top Offspring list, breeding and sequencer-wizard commands, a rename field and an
 * exclusion grid. Picking a row in any list calls audition, which sends that record to the edit
 * buffer while Auto Audition is checked. Breeding, the wizard and renaming write into the
 * context's shared offspring vector, and kidsChanged then refills the kids model. m_top and
 * m_excluded belong to this window, and each change to them is pushed to its model. The window
 * registers itself in the context's views when built and unregisters on destruction only if it is
 * still the one registered.
 */
#include "tools/ui/genetics_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "library/ui/view_keys.h"
#include "tools/ui/genetics_models.h"

namespace veltrix {

namespace {

// These values index m_parentModels and m_parentLists.
constexpr int kMother = 0;
constexpr int kFather = 1;
// The exclusion checkboxes are laid out four to a row.
constexpr int kGroupColumns = 4;

QListView* makeList(QWidget* parent, const QString& name) {
    auto* list = new QListView(parent);
    list->setObjectName(name);
    // With single selection the current index is the one chosen row, which the selectedSlot and
    // selectedKid lookups rely on.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    return list;
}

// Wide enough for a slot label, two blanks and a 16-character name, and a scroll bar.
int listWidth(const QWidget* w) {
    // Extra pixels for the vertical scroll bar.
    constexpr int kScrollRoom = 30;
    // Measures a sample slot label and kNameLength characters in the widget's own font.
    return w->fontMetrics().horizontalAdvance(QStringLiteral("A001  ") +
                                              QString(kNameLength, QLatin1Char('x'))) +
           kScrollRoom;
}

} // namespace

GeneticsWindow::GeneticsWindow(EditorContext& context, ProgramStore& store, RandomSource& random,
                               Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store), m_random(random), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("SndMut"));
    setWindowTitle(QStringLiteral("Program Genetics"));
    // The offspring vector is sized before the kid model is built over it; resize keeps any kids
    // already there.
    m_ctx.data.offspring.resize(kOffspringCount);
    build();
    // Registers this window in the context's views.
    m_ctx.views.genetics = this;
}

GeneticsWindow::~GeneticsWindow() {
    // Cleared only if it still points here, so a window registered later is left alone.
    if (m_ctx.views.genetics == this) {
        m_ctx.views.genetics = nullptr;
    }
}

// --- Building ---------------------------------------------------------------------------------

void GeneticsWindow::build() {
    auto* outer = new QVBoxLayout(this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgKids"));
    // One step per kid; showProgress moves the bar as breeding or the wizard reports each kid.
    m_progress->setRange(0, kOffspringCount);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(8);
    outer->addWidget(m_progress);

    auto* lists = new QHBoxLayout();
    lists->addWidget(buildParent(kMother));
    lists->addWidget(buildParent(kFather));

    auto* kidsColumn = new QVBoxLayout();
    kidsColumn->addWidget(new QLabel(QStringLiteral("The Kids:"), this));
    // The model holds a reference to the shared offspring vector, which outlives it.
    m_kidModel = new OffspringListModel(m_ctx.data.offspring, ProgramDragSource::Kid, this);
    m_kids = makeList(this, QStringLiteral("lstKids"));
    m_kids->setModel(m_kidModel);
    // As many columns as fit, each as wide as a parent list.
    m_kids->setFlow(QListView::TopToBottom);
    m_kids->setWrapping(true);
    m_kids->setResizeMode(QListView::Adjust);
    // Each grid cell is as wide as a parent list and one text line plus 4 pixels high.
    m_kids->setGridSize(QSize(listWidth(this), fontMetrics().height() + 4));
    m_kids->setDragEnabled(true);
    // The kids list only starts drags and never takes drops.
    m_kids->setDragDropMode(QAbstractItemView::DragOnly);
    m_kids->setDefaultDropAction(Qt::CopyAction);
    m_kids->setMinimumWidth(listWidth(this) * 2 + 24);
    m_kids->setAccessibleName(QStringLiteral("The Kids"));
    connect(m_kids, &QListView::clicked, this,
            [this](const QModelIndex& i) { selectKid(i.row()); });
    followKeyboard(m_kids, [this](int row) { selectKid(row); });
    kidsColumn->addWidget(m_kids, 1);
    lists->addLayout(kidsColumn, 1);

    auto* middle = new QVBoxLayout();
    middle->addStretch(1);
    auto* toTop = new QPushButton(QStringLiteral("<<"), this);
    toTop->setObjectName(QStringLiteral("cmdToTop"));
    toTop->setToolTip(QStringLiteral("Move to Top Offspring"));
    toTop->setAccessibleName(toTop->toolTip());
    // The kids stand left of the list; the arrows say where a kid goes: into the list.
    connect(toTop, &QPushButton::clicked, this, [this] { moveToTopOffspring(); });
    middle->addWidget(toTop);
    middle->addStretch(1);
    lists->addLayout(middle);

    auto* topColumn = new QVBoxLayout();
    topColumn->addWidget(new QLabel(QStringLiteral("Top Offspring:"), this));
    m_topModel = new OffspringListModel(m_top, ProgramDragSource::TopOffspring, this);
    // Only drags from the kids list are accepted. moveToTopOffspring then appends the kids list's
    // current kid.
    m_topModel->dropped = [this](const ProgramDrag& drag) {
        if (drag.source != ProgramDragSource::Kid) {
            return false;
        }
        moveToTopOffspring();
        return true;
    };
    m_topList = makeList(this, QStringLiteral("lstTopOffspring"));
    m_topList->setModel(m_topModel);
    m_topList->setDragEnabled(true);
    m_topList->setAcceptDrops(true);
    m_topList->setDropIndicatorShown(false);
    m_topList->setDragDropMode(QAbstractItemView::DragDrop);
    m_topList->setDefaultDropAction(Qt::CopyAction);
    m_topList->setFixedWidth(listWidth(this));
    m_topList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The record a drag from here carries is the one pressed, whatever happens after.
    m_topList->viewport()->installEventFilter(this);
    m_topList->setAccessibleName(QStringLiteral("Top Offspring"));
    connect(m_topList, &QListView::clicked, this,
            [this](const QModelIndex& i) { selectTopOffspring(i.row()); });
    followKeyboard(m_topList, [this](int row) { selectTopOffspring(row); });
    // The same File menu pops up at the cursor as the list's context menu.
    connect(m_topList, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        m_fileMenu->popup(m_topList->viewport()->mapToGlobal(at));
    });
    topColumn->addWidget(m_topList, 1);
    lists->addLayout(topColumn);
    outer->addLayout(lists, 1);

    // The menus must exist before the Wizard and File buttons below take them through setMenu.
    buildMenus();
    auto* commands = new QHBoxLayout();
    // Captions with their access keys, names and tooltips.
    struct Rule {
        const char* caption;
        const char* name;
        const char* tip;
    };
    const std::array<Rule, 4> rules = {{
        {"&Mix", "Mix", "Randomly mix parent parameters"},
        {"Mor&ph", "Morph", "Blend from mother to father"},
        {"Mu&tate", "Mutate", "Randomly mix from range between parent parameters"},
        {"&Random", "Random", "Randomly mix from range between parent parameters"},
    }};
    // Paired by position with rules: the r-th button breeds with the r-th rule.
    const std::array<BreedRule, 4> ruleOf = {BreedRule::Mix, BreedRule::Morph, BreedRule::Mutate,
                                             BreedRule::Random};
    for (std::size_t r = 0; r < rules.size(); ++r) {
        auto* b = new QPushButton(QString::fromLatin1(rules[r].caption), this);
        b->setObjectName(QStringLiteral("cmd") + QString::fromLatin1(rules[r].name));
        b->setToolTip(QString::fromLatin1(rules[r].tip));
        const BreedRule rule = ruleOf[r];
        // The rule is captured by value, so each button keeps its own.
        connect(b, &QPushButton::clicked, this, [this, rule] { breedKids(rule); });
        commands->addWidget(b);
    }
    commands->addSpacing(12);
    m_autoAudition = new QCheckBox(QStringLiteral("Auto Audition"), this);
    m_autoAudition->setObjectName(QStringLiteral("chkAutoAudition"));
    m_autoAudition->setToolTip(
        QStringLiteral("Sends selected program to Veltrix edit buffer for auditioning"));
    // Auditioning is on by default, so every selection is sent to the instrument.
    m_autoAudition->setChecked(true);
    m_autoWrite = new QCheckBox(QStringLiteral("Auto Write"), this);
    m_autoWrite->setObjectName(QStringLiteral("chkAutoWrite"));
    m_autoWrite->setToolTip(QStringLiteral("Checking this allows you to write when you drag kid "
                                           "or top offspring to Banks ABCD"));
    commands->addWidget(m_autoAudition);
    commands->addWidget(m_autoWrite);
    commands->addSpacing(12);
    auto* wizard = new QPushButton(QStringLiteral("Seqencer &Wiz"), this);
    wizard->setObjectName(QStringLiteral("cmdSeqWiz"));
    wizard->setToolTip(QStringLiteral("Assign Seqencer settings from Mommy to Kids"));
    wizard->setMenu(m_wizardMenu);
    commands->addWidget(wizard);
    auto* file = new QPushButton(QStringLiteral("&File"), this);
    file->setObjectName(QStringLiteral("cmdFile"));
    file->setMenu(m_fileMenu);
    commands->addWidget(file);
    commands->addStretch(1);
    m_rename = new QLineEdit(this);
    m_rename->setObjectName(QStringLiteral("txtRename"));
    m_rename->setToolTip(QStringLiteral("Rename All Kids"));
    m_rename->setAccessibleName(m_rename->toolTip());
    // Input is held to the stem length that renameKids works with.
    m_rename->setMaxLength(kRenameStemLength);
    m_rename->setFixedWidth(
        m_rename->fontMetrics().horizontalAdvance(QString(15, QLatin1Char('M'))));
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName(QStringLiteral("cmdRename"));
    ok->setAccessibleName(QStringLiteral("Rename All Kids OK"));
    // The OK button and Return in the field both rename with the current text.
    connect(ok, &QPushButton::clicked, this, [this] { renameAllKids(m_rename->text()); });
    connect(m_rename, &QLineEdit::returnPressed, this, [this] { renameAllKids(m_rename->text()); });
    commands->addWidget(m_rename);
    commands->addWidget(ok);
    outer->addLayout(commands);

    outer->addWidget(buildExclusions());
}

QWidget* GeneticsWindow::buildParent(int parent) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new QLabel(parent == kMother ? QStringLiteral("Mommy:") : QStringLiteral("Daddy:"), box));
    auto* banks = new QHBoxLayout();
    const QString who = parent == kMother ? QStringLiteral("Mom") : QStringLiteral("Dad");
    for (int b = 0; b < kProgramBankCount; ++b) {
        // Banks are lettered from 'A': bank 0 is A and bank 3 is D.
        const QString letter(QLatin1Char(static_cast<char>('A' + b)));
        auto* button = new QPushButton(letter, box);
        // The name takes the form cmdMomBank_A.
        button->setObjectName(QStringLiteral("cmd%1Bank_%2").arg(who, letter));
        button->setAccessibleName(
            (parent == kMother ? QStringLiteral("Mommy bank ") : QStringLiteral("Daddy bank ")) +
            letter);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        connect(button, &QPushButton::clicked, this,
                [this, parent, b] { showParentBank(parent, b); });
        banks->addWidget(button);
    }
    banks->addStretch(1);
    column->addLayout(banks);
    // Each parent has its own model over the same banks, so the two lists can show different
    // banks.
    auto* model = new ParentListModel(m_ctx.data.programBanks, this);
    auto* list =
        makeList(box, QStringLiteral("lst%1").arg(parent == kMother ? QStringLiteral("Mommy")
                                                                    : QStringLiteral("Daddy")));
    list->setModel(model);
    list->setFixedWidth(listWidth(this));
    list->setAccessibleName(parent == kMother ? QStringLiteral("Mommy") : QStringLiteral("Daddy"));
    connect(list, &QListView::clicked, this,
            [this, parent](const QModelIndex& i) { selectParent(parent, i.row()); });
    followKeyboard(list, [this, parent](int row) { selectParent(parent, row); });
    column->addWidget(list, 1);
    // Stored by parent index so the lookups below can reach the model and list of either parent.
    m_parentModels[static_cast<std::size_t>(parent)] = model;
    m_parentLists[static_cast<std::size_t>(parent)] = list;
    return box;
}

QWidget* GeneticsWindow::buildExclusions() {
    auto* box = new QGroupBox(QStringLiteral("Exclude Program Parameters:"), this);
    box->setObjectName(QStringLiteral("fraExclude"));
    theme::setSection(box, theme::Section::Modulation);
    auto* row = new QHBoxLayout(box);
    auto* checks = new QGridLayout();
    const auto& groups = exclusionGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto* check = new QCheckBox(QString::fromLatin1(groups[g].caption), box);
        // Names run chkExclude_0, chkExclude_1 and so on.
        check->setObjectName(QStringLiteral("chkExclude_%1").arg(g));
        const int group = static_cast<int>(g);
        connect(check, &QCheckBox::toggled, this,
                [this, group](bool on) { setGroupExcluded(group, on); });
        // Group g goes to row g/4, column g%4, so group 5 sits at row 1, column 1.
        checks->addWidget(check, group / kGroupColumns, group % kGroupColumns);
        m_groupBoxes.push_back(check);
    }
    auto* reset = new QPushButton(QStringLiteral("R&eset"), box);
    reset->setObjectName(QStringLiteral("cmdReset"));
    reset->setToolTip(QStringLiteral("Reset Exclude Filters"));
    connect(reset, &QPushButton::clicked, this, [this] { resetExclusions(); });
    // Reset takes the last column of the row after the last full row. With 10 groups it lands at
    // row 2, column 3, beside groups 8 and 9. With 8 groups it sits alone on row 2.
    const int lastRow = static_cast<int>(groups.size()) / kGroupColumns;
    checks->addWidget(reset, lastRow, kGroupColumns - 1);
    row->addLayout(checks);

    m_exclusionModel = new ExclusionModel(m_excluded, m_ctx.catalogue, this);
    m_exclusionGrid = new QTableView(box);
    m_exclusionGrid->setObjectName(QStringLiteral("grdExclude"));
    m_exclusionGrid->setModel(m_exclusionModel);
    // No selection: a click toggles the row's mark instead.
    m_exclusionGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_exclusionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_exclusionGrid->verticalHeader()->hide();
    m_exclusionGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_exclusionGrid->horizontalHeader()->setStretchLastSection(true);
    m_exclusionGrid->resizeColumnsToContents();
    m_exclusionGrid->setMinimumWidth(listWidth(this) + 80);
    m_exclusionGrid->setToolTip(
        QStringLiteral("Click a row or press Enter to exclude or include one parameter"));
    m_exclusionGrid->setAccessibleName(QStringLiteral("Excluded parameters"));
    // Clicking any cell in a row toggles that row's index.
    connect(m_exclusionGrid, &QTableView::clicked, this,
            [this](const QModelIndex& i) { toggleExcluded(i.row()); });
    onEnter(m_exclusionGrid, [this](int row) { toggleExcluded(row); });
    row->addWidget(m_exclusionGrid, 1);
    return box;
}

void GeneticsWindow::buildMenus() {
    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("mnuTopOffspring"));
    // This menu serves both the File button and the Top Offspring list's context menu.
    QAction* save = m_fileMenu->addAction(QStringLiteral("Save Top Offspring As"), this,
                                          [this] { saveTopOffspringAs(); });
    save->setObjectName(QStringLiteral("mnuSaveTopOffspring"));
    QAction* clear = m_fileMenu->addAction(QStringLiteral("Clear Top Offspring"), this,
                                           [this] { clearTopOffspring(); });
    clear->setObjectName(QStringLiteral("mnuClearTopOffspring"));

    m_wizardMenu = new QMenu(this);
    m_wizardMenu->setObjectName(QStringLiteral("mnuSeqWiz"));
    QAction* fromMommy =
        m_wizardMenu->addAction(QStringLiteral("Assign selected Mommy's Seq to all Kids"), this,
                                [this] { assignSequencer(SequencerSource::SelectedMommy); });
    fromMommy->setObjectName(QStringLiteral("mnuSeqFromMommy"));
    QAction* randomly =
        m_wizardMenu->addAction(QStringLiteral("Assign Seq randomly from Mommy's bank"), this,
                                [this] { assignSequencer(SequencerSource::RandomFromMommysBank); });
    randomly->setObjectName(QStringLiteral("mnuSeqRandom"));
}

// --- GeneticsView -----------------------------------------------------------------------------

bool GeneticsWindow::isOpen() const {
    // Counts as open only while the widget is visible.
    return isVisible();
}

bool GeneticsWindow::autoWrite() const {
    return m_autoWrite->isChecked();
}

std::optional<ProgramRecord> GeneticsWindow::selectedKid() const {
    const QModelIndex i = m_kids->currentIndex();
    // Rows past the offspring count are rejected, and an empty record reads as no kid.
    if (!i.isValid() || i.row() >= kOffspringCount) {
        return std::nullopt;
    }
    const ProgramRecord& kid = m_ctx.data.offspring[static_cast<std::size_t>(i.row())];
    // Returns a copy, so later breeding does not change what the caller holds.
    return kid.isEmpty() ? std::nullopt : std::optional<ProgramRecord>(kid);
}

std::optional<ProgramRecord> GeneticsWindow::dragRecord() const {
    // The record captured at the last left press on Top Offspring. Only clearTopOffspring clears
    // it.
    return m_dragRecord;
}

std::vector<ProgramRecord> GeneticsWindow::topOffspring() const {
    // Returns a copy of the list.
    return m_top;
}

// --- Parents and kids -------------------------------------------------------------------------

void GeneticsWindow::showParentBank(int parent, int bank) {
    // Requests for an unknown parent or bank are ignored.
    if (parent < kMother || parent > kFather || bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    m_parentModels[static_cast<std::size_t>(parent)]->showBank(bank);
}

std::optional<int> GeneticsWindow::selectedSlot(int parent) const {
    // parent must be kMother or kFather, since it indexes the two-element array directly.
    const QModelIndex i = m_parentLists[static_cast<std::size_t>(parent)]->currentIndex();
    if (!i.isValid()) {
        return std::nullopt;
    }
    return i.row();
}

const ProgramRecord* GeneticsWindow::parentRecord(int parent) const {
    const auto slot = selectedSlot(parent);
    if (!slot) {
        return nullptr;
    }
    // The record is read from whichever bank the parent's list shows right now.
    const int bank = m_parentModels[static_cast<std::size_t>(parent)]->bank();
    // Points into the banks, so it stays valid only while their storage is not reallocated.
    return &m_ctx.data
                .programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(*slot)];
}

void GeneticsWindow::selectParent(int parent, int slot) {
    if (parent < kMother || parent > kFather || slot < 0 || slot >= kSlotsPerBank) {
        return;
    }
    QListView* list = m_parentLists[static_cast<std::size_t>(parent)];
    // The current row is set first so that parentRecord reads the new slot.
    list->setCurrentIndex(list->model()->index(slot, 0));
    if (const ProgramRecord* r = parentRecord(parent); r != nullptr && !r->isEmpty()) {
        audition(*r);
    }
}

void GeneticsWindow::breedKids(BreedRule rule) {
    // breed receives null for a parent with no selection and reports progress once per kid.
    const BreedResult result =
        breed(rule, parentRecord(kMother), parentRecord(kFather), m_excluded, m_ctx.catalogue,
              m_random, m_ctx.data.offspring, [this](int kid) { showProgress(kid); });
    switch (result) {
    // Nothing was bred, so the kids list is left as it was.
    case BreedResult::MissingParents:
        message(kSelectParents);
        return;
    case BreedResult::NoData:
        // Refilled here too, before the message is shown.
        kidsChanged();
        message(kNoParentData);
        return;
    case BreedResult::Bred:
        kidsChanged();
        // Focus moves to the kids so the keyboard works on the new brood.
        m_kids->setFocus();
        return;
    }
}

void GeneticsWindow::selectKid(int kid) {
    // Bounded by the listed rows, which stop at the first empty kid.
    if (kid < 0 || kid >= m_kidModel->rowCount()) {
        return;
    }
    m_kids->setCurrentIndex(m_kidModel->index(kid));
    // selectedKid reads the record again from the new current index.
    if (const auto record = selectedKid()) {
        audition(*record);
    }
}

void GeneticsWindow::selectTopOffspring(int position) {
    // Positions outside the list are ignored.
    if (position < 0 || position >= static_cast<int>(m_top.size())) {
        return;
    }
    m_topList->setCurrentIndex(m_topModel->index(position));
    audition(m_top[static_cast<std::size_t>(position)]);
}

void GeneticsWindow::moveToTopOffspring() {
    if (const auto kid = selectedKid()) {
        // A copy is appended, so the same kid may be added more than once.
        m_top.push_back(*kid);
        m_topModel->refill();
    }
}

void GeneticsWindow::clearTopOffspring() {
    m_top.clear();
    // The drag record is dropped along with the list.
    m_dragRecord.reset();
    m_topModel->refill();
}

void GeneticsWindow::saveTopOffspringAs() {
    // Without a hook the command does nothing.
    if (!m_hooks.saveTopOffspring) {
        return;
    }
    // When the window sits in an MDI subwindow, that frame is what gets minimised or restored
    // rather than the inner widget.
    QWidget* shown =
        qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr ? parentWidget() : this;
    // The hook receives the list and a callback it calls to minimise or restore the shown window.
    m_hooks.saveTopOffspring(m_top, [shown](bool minimised) {
        if (minimised) {
            shown->showMinimized();
        } else {
            shown->showNormal();
        }
    });
}

void GeneticsWindow::assignSequencer(SequencerSource source) {
    // The wizard works on the bank Mommy's list shows and on her selected slot, which may be
    // absent; MissingMommy reports that case.
    const int bank = m_parentModels[kMother]->bank();
    const WizardResult result = veltrix::assignSequencer(
        source, m_ctx.data.programBanks[static_cast<std::size_t>(bank)], selectedSlot(kMother),
        m_random, m_ctx.data.offspring, [this](int kid) { showProgress(kid); });
    if (result == WizardResult::MissingMommy) {
        message(kSelectMommy);
    }
}

void GeneticsWindow::renameAllKids(const QString& text) {
    // The text is converted to Latin-1 first, and the kids list refreshes only when renameKids
    // reports a change.
    if (renameKids(text.toLatin1().toStdString(), m_ctx.data.offspring)) {
        kidsChanged();
    }
}

// --- Exclusions -------------------------------------------------------------------------------

void GeneticsWindow::setGroupExcluded(int group, bool excluded) {
    const auto& groups = exclusionGroups();
    // Unknown groups are ignored.
    if (group < 0 || group >= static_cast<int>(groups.size())) {
        return;
    }
    const ExclusionGroup& g = groups[static_cast<std::size_t>(group)];
    for (int j : g.indices) {
        m_excluded.set(static_cast<std::size_t>(j), excluded);
    }
    // Only the group's rows are redrawn.
    m_exclusionModel->marksChanged(g.indices);
    QCheckBox* box = m_groupBoxes[static_cast<std::size_t>(group)];
    // The box is set with its signals blocked so toggled does not call back in. When the call came
    // from toggled, the box already matches and is left alone.
    if (box->isChecked() != excluded) {
        const QSignalBlocker quiet(box);
        box->setChecked(excluded);
    }
    // Scrolls to the group's first index; front() needs the group's index list to be non-empty.
    m_exclusionGrid->scrollTo(m_exclusionModel->index(g.indices.front(), 0),
                              QAbstractItemView::PositionAtTop);
}

void GeneticsWindow::toggleExcluded(int index) {
    if (index < 0 || index >= kProgramDataSize) {
        return;
    }
    // Toggles just this index and leaves the group checkboxes as they are.
    m_excluded.flip(static_cast<std::size_t>(index));
    m_exclusionModel->marksChanged({index});
}

void GeneticsWindow::resetExclusions() {
    m_excluded.reset();
    // The boxes are unchecked with their signals blocked, so setGroupExcluded does not run once
    // per group.
    for (QCheckBox* box : m_groupBoxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    // The default empty list redraws every row.
    m_exclusionModel->marksChanged();
}

// --- Helpers ----------------------------------------------------------------------------------

void GeneticsWindow::refreshParentNames() {
    for (ParentListModel* model : m_parentModels) {
        model->refreshNames();
    }
}

void GeneticsWindow::audition(const ProgramRecord& record) {
    if (m_autoAudition->isChecked() && !record.isEmpty()) {
        // The name is padded before it is sent to the edit buffer.
        m_store.sendProgramToEditBuffer(record.data, padName(record.name), true);
    }
}

void GeneticsWindow::kidsChanged() {
    m_kidModel->refill();
}

void GeneticsWindow::showProgress(int kid) {
    m_progress->setValue(kid);
}

void GeneticsWindow::message(std::string_view text) {
    if (m_hooks.showMessage) {
        m_hooks.showMessage(displayText(std::string(text)));
    }
}

bool GeneticsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Runs on the Top Offspring viewport, where it was installed in build, so the pressed row is
    // captured before any drag begins.
    if (watched == m_topList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex i = m_topList->indexAt(press->position().toPoint());
        // Only a left press on a listed row overwrites the drag record; presses elsewhere keep the
        // previous one.
        if (press->button() == Qt::LeftButton && i.isValid() &&
            i.row() < static_cast<int>(m_top.size())) {
            m_dragRecord = m_top[static_cast<std::size_t>(i.row())];
        }
    }
    // The event is always passed on and never consumed, so the list still handles the press.
    return QWidget::eventFilter(watched, event);
}

void GeneticsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Bank names may have changed while the window was hidden; the rows refresh and keep their
    // selection.
    refreshParentNames();
}

void GeneticsWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, true);
}

} // namespace veltrix
