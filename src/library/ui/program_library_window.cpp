/*
 * Runs the Program librarian window: a bank grid showing one of the Program banks in m_ctx.data, a
 * category column with entry counts, and the library list of the chosen category with a search
 * over all categories. Work outside the window goes through m_hooks (asking, messages, files,
 * undo, the instrument's bank and slot), and each hook is checked for presence before use. m_rows
 * holds the library indices listed for m_category under the current filter, and m_found holds
 * those of the search; both must be rebuilt after any change that shifts library indices. Each
 * change to the banks or the library is made while a BankCommand on m_ctx.history.banks is alive,
 * so the block it lives in becomes one step to undo. Favourite and hidden marks are kept per
 * record in m_marks, and saveMarks writes them to a file in the kept folder.
 */
#include "library/ui/program_library_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "files/file_io.h"
#include "library/name_categories.h"
#include "library/ui/bank_grid.h"
#include "library/ui/categorise_dialog.h"
#include "library/ui/import_category_dialog.h"
#include "library/ui/program_table.h"
#include "library/ui/rename_box.h"

namespace veltrix {

namespace {

// The preview label shows only the first 12 characters of a name being typed, so "Warm Pad
// Strings" shows as "Warm Pad Str".
constexpr int kPreviewLength = 12;
constexpr int kListNumberWidth = 44;
constexpr int kCountWidth = 56;
// handleShortcut compares key codes against these constants: each letter is its upper-case
// character code.
constexpr int kKeyC = 'C';
constexpr int kKeyV = 'V';
constexpr int kKeyN = 'N';
constexpr int kKeyR = 'R';
constexpr int kKeyL = 'L';
constexpr int kKeyS = 'S';
constexpr int kKeyA = 'A';
constexpr int kKeyX = 'X';
constexpr int kKeyF = 'F';
constexpr int kKeyD = 'D';
constexpr int kKeyH = 'H';
constexpr int kKeyDelete = 46;
constexpr int kMarkWidth = 60;

// latin1 turns stored names into display text. fromLatin1 is its reverse: characters that Latin-1
// cannot hold do not come back as typed.
QString latin1(const std::string& text) {
    return displayText(text);
}

std::string fromLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}

// The undo container for every change on the library side, as opposed to a Program bank container
// that carries a bank number.
constexpr BankContainer kLibraryContainer{BankContainerKind::Library, 0};

// Zero-pads the number to at least three digits: 7 gives "007" and 42 gives "042". The width is a
// minimum, so 1234 stays "1234".
QString threeDigits(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

// One of the window's two history menus: eight items, hidden while empty.
class ProgramLibraryWindow::RecentMenu : public RecentFilesMenu {
public:
    // Adds kRecentFileCount hidden actions named prefix plus position. Each action calls open with
    // its own position, so the hook learns which history entry was picked.
    RecentMenu(QMenu* menu, const char* prefix, std::function<void(int)> open) {
        for (int i = 0; i < kRecentFileCount; ++i) {
            QAction* a = menu->addAction(QString());
            a->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
            a->setVisible(false);
            QObject::connect(a, &QAction::triggered, menu, [open, i] { open(i); });
            m_items[static_cast<std::size_t>(i)] = a;
        }
    }
    // m_items is indexed by position in items, so items must hold no more than kRecentFileCount
    // entries. An entry that is not visible keeps its action hidden.
    void showRecentFiles(const RecentMenuItems& items) override {
        for (std::size_t i = 0; i < items.size(); ++i) {
            m_items[i]->setText(QString::fromStdString(items[i].caption));
            m_items[i]->setVisible(items[i].visible);
        }
    }

private:
    std::array<QAction*, kRecentFileCount> m_items{};
};

// The order matters. The marks are loaded before the layout is built, because the list model reads
// m_marks. A marks problem is kept and shown only at the end, because m_status is created in
// buildLayout. The counts are computed before the category model reset, so the count column is
// filled when it is first drawn.
ProgramLibraryWindow::ProgramLibraryWindow(EditorContext& context, ProgramStore& programs,
                                           CategoryNames& names, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_programs(programs), m_names(names),
      m_library(context.data), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("QBank"));
    setWindowTitle(QStringLiteral("Veltrix Program Banks"));
    // The hook is told only when filling in the default names reports a change.
    if (setDefaultCategoryNames(m_names) && m_hooks.categoryNamesChanged) {
        m_hooks.categoryNamesChanged();
    }
    std::optional<std::string> marksProblem;
    // Without a kept folder the marks have no file and nothing is loaded.
    if (!m_hooks.keptFolder.empty()) {
        m_marks.setFile(m_hooks.keptFolder / std::string(kLibraryMarksFileName));
        marksProblem = m_marks.load();
    }
    buildMenus();
    buildLayout();
    m_ctx.views.library = this;
    // The current bank is clamped, so a state value outside 0..kProgramBankCount-1 still picks a
    // real bank.
    m_windowBank = std::clamp(m_ctx.state().currentProgramBank, 0, kProgramBankCount - 1);
    m_counts = m_library.counts(listedFilter());
    m_categoryModel->reset();
    showCategory(0);
    if (marksProblem) {
        m_fileStatus = QStringLiteral("Favourite and hidden marks: ") + latin1(*marksProblem);
        m_status->setText(m_fileStatus);
    }
}

// The registry entry is cleared only while it still points at this window, so a window that
// registered later stays registered.
ProgramLibraryWindow::~ProgramLibraryWindow() {
    if (m_ctx.views.library == this) {
        m_ctx.views.library = nullptr;
    }
}

// The first Edit menu acts on the bank grid and the second on the library list; the same two menus
// open on right-click. The Shift shortcuts written into the Librarian and library Edit captions
// are not set on the actions: handleShortcut carries them out.
void ProgramLibraryWindow::buildMenus() {
    m_bar = new QMenuBar(this);
    m_bar->setNativeMenuBar(false);

    QMenu* file = m_bar->addMenu(QStringLiteral(" &File"));
    file->setObjectName(QStringLiteral("mnuLibFile"));
    addMenuItem(
        file, QStringLiteral("&Load All Veltrix Data"), "mnuLoadAll",
        [this] {
            // loadAllData returns whether it loaded, and the grid is refreshed only on success.
            if (m_hooks.loadAllData && m_hooks.loadAllData()) {
                refreshBankGrid();
            }
        },
        Qt::CTRL | Qt::Key_L);
    addMenuItem(
        file, QStringLiteral("&Save All Veltrix Data As"), "mnuSaveAll",
        [this] {
            if (m_hooks.saveAllData) {
                m_hooks.saveAllData();
            }
        },
        Qt::CTRL | Qt::Key_S);
    m_patchView = addMenuItem(file, QStringLiteral("Preset Viewer"), "mnuPresetViewer", [this] {
        if (m_hooks.showPatchView) {
            m_hooks.showPatchView();
        }
    });
    // The Preset Viewer item can be chosen only when a hook exists to show it.
    m_patchView->setEnabled(static_cast<bool>(m_hooks.showPatchView));
    file->addSeparator();
    m_recentAllData = std::make_unique<RecentMenu>(file, "mnuLibHistory_", [this](int i) {
        if (m_hooks.openRecentAllData) {
            m_hooks.openRecentAllData(i);
        }
    });
    file->addSeparator();
    // The item has no action: the window is closed by its frame.
    addMenuItem(file, QStringLiteral("E&xit"), "mnuLibExit", [] {})->setEnabled(false);

    QMenu* bankEdit = m_bar->addMenu(QStringLiteral(" &Edit"));
    bankEdit->setObjectName(QStringLiteral("mnuBankEdit"));
    // The bank Edit menu fills m_undoItems slots 0 and 1; the library Edit menu fills slots 2 and
    // 3.
    addUndoItems(bankEdit, "mnuBank", 0);
    addMenuItem(
        bankEdit, QStringLiteral("&Copy"), "mnuBankCopy", [this] { copyBankSlots(); },
        Qt::CTRL | Qt::Key_C);
    m_bankPaste = addMenuItem(
        bankEdit, QStringLiteral("&Paste"), "mnuBankPaste", [this] { pasteIntoBank(); },
        Qt::CTRL | Qt::Key_V);
    addMenuItem(
        bankEdit, QStringLiteral("&Rename"), "mnuBankRename", [this] { renameBankSlot(); },
        Qt::CTRL | Qt::Key_N);
    addMenuItem(
        bankEdit, QStringLiteral("Select All"), "mnuBankSelectAll",
        [this] { selectBankRows(0, kSlotsPerBank - 1); }, Qt::CTRL | Qt::Key_A);

    QMenu* midi = m_bar->addMenu(QStringLiteral(" &Midi"));
    midi->setObjectName(QStringLiteral("mnuLibMidi"));
    addMenuItem(midi, QStringLiteral("&Midi Setup"), "mnuLibMidiSetup", [this] {
        if (m_hooks.showMidiSetup) {
            m_hooks.showMidiSetup();
        }
    });

    QMenu* librarian = m_bar->addMenu(QStringLiteral(" &Librarian"));
    librarian->setObjectName(QStringLiteral("mnuLibrarian"));
    addMenuItem(librarian, QStringLiteral("&New Library"), "mnuNewLibrary",
                [this] { newLibrary(); });
    addMenuItem(librarian, QStringLiteral("&Load Veltrix File                         Shift+L"),
                "mnuLoadLibrary", [this] { loadLibrary(); });
    addMenuItem(librarian, QStringLiteral("&Save Veltrix Librarian File As     Shift+S"),
                "mnuSaveLibrary", [this] { saveLibrary(); });
    addMenuItem(librarian, QStringLiteral("Import Veltrix data files"), "mnuImport",
                [this] { importPrograms(); });
    m_topOffspring = addMenuItem(librarian, QStringLiteral("&Add From Top OffSpring"),
                                 "mnuAddTopOffspring", [this] { addTopOffspring(); });
    addMenuItem(
        librarian, QStringLiteral("Find &Similar"), "mnuFindSimilar", [this] { findSimilar(); },
        Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    addMenuItem(librarian, QStringLiteral("Find duplicates"), "mnuFindDuplicates",
                [this] { findDuplicates(); });
    addMenuItem(librarian, QStringLiteral("Categorise from Names\u2026"), "mnuCategorise",
                [this] { categoriseFromNames(); });
    // The item is re-enabled each time the menu opens, and only while a genetics view is
    // registered.
    connect(librarian, &QMenu::aboutToShow, this,
            [this] { m_topOffspring->setEnabled(m_ctx.views.genetics != nullptr); });
    librarian->addSeparator();
    m_recentLibraries = std::make_unique<RecentMenu>(librarian, "mnuLibraryFile_", [this](int i) {
        if (m_hooks.openRecentLibrary) {
            m_hooks.openRecentLibrary(i);
        }
    });

    QMenu* libEdit = m_bar->addMenu(QStringLiteral(" &Edit"));
    libEdit->setObjectName(QStringLiteral("mnuLibEdit"));
    addUndoItems(libEdit, "mnuLib", 2);
    addMenuItem(libEdit, QStringLiteral("&Copy                          Shift+C"), "mnuLibCopy",
                [this] { copyEntries(); });
    m_libraryPaste = addMenuItem(libEdit, QStringLiteral("&Paste                          Shift+V"),
                                 "mnuLibPaste", [this] { pasteIntoLibrary(); });
    addMenuItem(libEdit, QStringLiteral("C&ut                             Shift+X"), "mnuLibCut",
                [this] { cutEntries(); });
    addMenuItem(libEdit, QStringLiteral("&Delete                        Shift+Del"), "mnuLibDelete",
                [this] { deleteEntries(); });
    addMenuItem(libEdit, QStringLiteral("Select All                      Shift+A"),
                "mnuLibSelectAll", [this] {
                    if (!m_rows.empty()) {
                        m_list->selectRange(0, static_cast<int>(m_rows.size()) - 1);
                    }
                });
    addMenuItem(libEdit, QStringLiteral("&Rename                     Shift+N"), "mnuLibRename",
                [this] { renameEntry(); });
    addMenuItem(libEdit, QStringLiteral("Rename Ca&tegory      Shift+R"), "mnuRenameCategory",
                [this] { renameCategory(m_category); });
    libEdit->addSeparator();
    addMenuItem(
        libEdit, QStringLiteral("&Favourite"), "mnuLibFavourite", [this] { toggleFavourite(); },
        Qt::CTRL | Qt::Key_D);
    addMenuItem(
        libEdit, QStringLiteral("&Hide"), "mnuLibHide", [this] { toggleHidden(); },
        Qt::CTRL | Qt::Key_H);

    // This action sits directly on the menu bar, with no menu under it.
    QAction* addCurrent = m_bar->addAction(QStringLiteral("&Add Current Program"));
    addCurrent->setObjectName(QStringLiteral("mnuAddCurrent"));
    connect(addCurrent, &QAction::triggered, this, [this] { addEditBuffer(); });

    // Paste stays disabled until toClipboard has copied something in this window.
    m_bankPaste->setEnabled(false);
    m_libraryPaste->setEnabled(false);
    // The grids' right-click menus are the two Edit menus.
    m_bankEditMenu = bankEdit;
    m_libraryEditMenu = libEdit;
    // The history can change between openings, so the undo captions are refreshed each time either
    // Edit menu opens.
    for (QMenu* menu : {bankEdit, libEdit}) {
        connect(menu, &QMenu::aboutToShow, this, [this] { updateUndoItems(); });
    }
    updateUndoItems();
}

// Adds an Undo item at m_undoItems[first] and a Redo item at m_undoItems[first + 1], followed by a
// separator. Both Edit menus get the same Ctrl+Z and Ctrl+Shift+Z keys.
void ProgramLibraryWindow::addUndoItems(QMenu* menu, const char* prefix, int first) {
    for (const bool redo : {false, true}) {
        const std::string name = std::string(prefix) + (redo ? "Redo" : "Undo");
        QAction* item = addMenuItem(
            menu, redo ? QStringLiteral("Redo") : QStringLiteral("Undo"), name.c_str(),
            [this, redo] {
                if (m_hooks.undo) {
                    m_hooks.undo(redo);
                }
            },
            redo ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                 : QKeySequence(Qt::CTRL | Qt::Key_Z));
        m_undoItems[static_cast<std::size_t>(first + (redo ? 1 : 0))] = item;
    }
    menu->addSeparator();
}

// Even slots are Undo and odd slots are Redo, matching addUndoItems. An item is enabled only when
// the undo hook exists and undoCaption returns more than the bare word: "Undo Rename" enables it,
// while "Undo" means there is nothing to take back. Without an undoCaption hook every item stays
// disabled.
void ProgramLibraryWindow::updateUndoItems() {
    for (std::size_t i = 0; i < m_undoItems.size(); ++i) {
        const bool redo = i % 2 == 1;
        const QString bare = redo ? QStringLiteral("Redo") : QStringLiteral("Undo");
        const QString caption = m_hooks.undoCaption ? m_hooks.undoCaption(redo) : bare;
        m_undoItems[i]->setText(caption);
        m_undoItems[i]->setEnabled(static_cast<bool>(m_hooks.undo) && caption != bare);
    }
}

// Counts come first, then the list (which also resets the current category's count from its rows),
// then the bank names, then the undo captions.
void ProgramLibraryWindow::contentsChanged() {
    updateCounts();
    refreshList();
    refreshBankGrid();
    updateUndoItems();
}

// Lays out the status line, then a row holding the bank side, the transfer buttons, the categories
// and the library list at stretch 3, 0, 3 and 4, then the name preview.
void ProgramLibraryWindow::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 0, 4, 4);
    root->setSpacing(4);
    root->setMenuBar(m_bar);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    root->addWidget(m_status);

    auto* body = new QHBoxLayout();
    root->addLayout(body, 1);

    // The bank side.
    auto* bankSide = new QVBoxLayout();
    auto* bankTop = new QHBoxLayout();
    auto* bankLabel = new QLabel(QStringLiteral("Program Bank"), this);
    bankLabel->setObjectName(QStringLiteral("lblProgramBank"));
    bankTop->addWidget(bankLabel);
    // Buttons are numbered from 1 and given accessible names from the letter A: b = 0 gives "1"
    // and "Program Bank A".
    for (int b = 0; b < kProgramBankCount; ++b) {
        auto* button = new QPushButton(QString::number(b + 1), this);
        button->setObjectName(QStringLiteral("bankButton_%1").arg(b));
        button->setFixedWidth(28);
        button->setAccessibleName(QStringLiteral("Program Bank %1").arg(QChar(u'A' + b)));
        connect(button, &QPushButton::clicked, this, [this, b] { selectBank(b); });
        m_bankButtons[static_cast<std::size_t>(b)] = button;
        bankTop->addWidget(button);
    }
    bankTop->addStretch();
    bankSide->addLayout(bankTop);
    auto* checks = new QHBoxLayout();
    m_autoDump = new QCheckBox(QStringLiteral("Auto Dump"), this);
    m_autoDump->setObjectName(QStringLiteral("chkAutoDump"));
    m_autoDump->setToolTip(QStringLiteral(
        "When checked - Program from library will be automaticaly send to the Veltrix"));
    // Auto Dump starts checked, so choosing a library entry sends it to the edit buffer straight
    // away.
    m_autoDump->setChecked(true);
    m_useLoaded = new QCheckBox(QStringLiteral("Use loaded data"), this);
    m_useLoaded->setObjectName(QStringLiteral("chkUseLoaded"));
    m_useLoaded->setToolTip(
        QStringLiteral("If selected - the editor will send selected programs instead of "
                       "switching Veltrix's bank programs "));
    checks->addWidget(m_autoDump);
    checks->addWidget(m_useLoaded);
    checks->addStretch();
    bankSide->addLayout(checks);

    m_bankGrid = new BankGrid(ProgramDragSource::LibraryBank, m_windowBank, this);
    m_bankGrid->setObjectName(QStringLiteral("bankGrid"));
    m_bankGrid->setMultiSelection(BankGrid::MultiSelection::Range);
    // Every row may be dragged, empty slots included.
    m_bankGrid->setDragAllowed([](int) { return true; });
    connect(m_bankGrid, &BankGrid::menuRequested, this,
            [this](const QPoint& at) { m_bankEditMenu->popup(at); });
    // Selection moves made by selectBankRows arrive with held set and are ignored. Only a user's
    // choice selects the instrument slot or auditions it.
    connect(m_bankGrid, &BankGrid::rowEntered, this, [this](int row, int, bool held) {
        if (!held) {
            bankRowChosen(row);
        }
    });
    // The grid shows this hidden editor over a row when renaming starts. Each edit is echoed into
    // the preview, and the finished name goes to bankSlotRenamed.
    auto* bankRename = new QLineEdit(this);
    bankRename->setObjectName(QStringLiteral("bankRenameBox"));
    bankRename->setToolTip(QStringLiteral("Press -Enter- when finished"));
    bankRename->hide();
    m_bankGrid->setRenameBox(bankRename);
    connect(bankRename, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_preview->show();
        m_preview->setText(text.left(kPreviewLength));
    });
    connect(m_bankGrid, &BankGrid::renameFinished, this,
            [this](int row, const QString& text) { bankSlotRenamed(row, text); });
    bankSide->addWidget(m_bankGrid, 1);
    body->addLayout(bankSide, 3);

    // The two transfer buttons.
    auto* transfer = new QVBoxLayout();
    transfer->addStretch();
    m_toLibrary = new QPushButton(QStringLiteral(">>"), this);
    m_toLibrary->setObjectName(QStringLiteral("cmdToLibrary"));
    m_toLibrary->setToolTip(QStringLiteral("Add the selected bank slots to the library"));
    m_toLibrary->setAccessibleName(m_toLibrary->toolTip());
    m_toLibrary->setMinimumHeight(90);
    m_toLibrary->setFixedWidth(34);
    connect(m_toLibrary, &QPushButton::clicked, this, [this] { addBankSlotsToLibrary(); });
    m_toBank = new QPushButton(QStringLiteral("<<"), this);
    m_toBank->setObjectName(QStringLiteral("cmdToBank"));
    m_toBank->setToolTip(QStringLiteral("Send the selected library Programs into the bank"));
    m_toBank->setAccessibleName(m_toBank->toolTip());
    m_toBank->setMinimumHeight(90);
    m_toBank->setFixedWidth(34);
    connect(m_toBank, &QPushButton::clicked, this, [this] { sendEntriesToBank(); });
    transfer->addWidget(m_toLibrary);
    transfer->addSpacing(12);
    transfer->addWidget(m_toBank);
    transfer->addStretch();
    body->addLayout(transfer);

    // The category column.
    m_categoryModel = new ProgramTableModel({QStringLiteral("Category"), QString()},
                                            {[] { return kCategoryCount; },
                                             [this](int row, int column) {
                                                 // Column 0 shows the category name, with an arrow in
                                                 // front on the row a drag is over. Column 1 shows
                                                 // the count. The next callback marks the row of the
                                                 // current category.
                                                 if (column == 0) {
                                                     const QString arrow =
                                                         row == m_dragOverCategory
                                                             ? QStringLiteral("\u25B6 ")
                                                             : QString();
                                                     return arrow + categoryLabel(row);
                                                 }
                                                 return countLabel(row);
                                             },
                                             [this](int row) { return row == m_category; },
                                             {}},
                                            this);
    m_categoryModel->setCentredFirstColumn(false);
    m_categories = new ProgramTableView(this);
    m_categories->setObjectName(QStringLiteral("categoryList"));
    m_categories->setAccessibleName(QStringLiteral("Categories"));
    m_categories->setModel(m_categoryModel);
    // Only one category is chosen at a time, and choosing a row lists that category.
    m_categories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categories->setDragEnabled(false);
    m_categories->setAlternatingRowColors(false);
    m_categories->horizontalHeader()->setStretchLastSection(false);
    m_categories->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_categories->setColumnWidth(1, kCountWidth);
    m_categories->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_categories, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_libraryEditMenu->popup(m_categories->mapToGlobal(at)); });
    connect(m_categories, &ProgramTableView::rowChosen, this,
            [this](int row) { showCategory(row); });
    connect(m_categories, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { renameCategory(i.row()); });
    // A drop outside the rows arrives as a negative row and is refused.
    m_categories->onDrop = [this](const ProgramDrag& drag, int row) {
        return row >= 0 && dropOnCategory(drag, row);
    };
    m_categories->onDragOver = [this](int row) { dragOverCategory(row); };
    auto* categorySide = new QVBoxLayout();
    categorySide->addWidget(m_categories, 1);
    m_favouritesOnly = new QCheckBox(QStringLiteral("Favourites only"), this);
    m_favouritesOnly->setObjectName(QStringLiteral("chkFavouritesOnly"));
    m_favouritesOnly->setAccessibleName(QStringLiteral("Favourites only"));
    m_favouritesOnly->setToolTip(
        QStringLiteral("List and search only the entries marked with a star (Ctrl+D)"));
    m_showHidden = new QCheckBox(QStringLiteral("Show hidden"), this);
    m_showHidden->setObjectName(QStringLiteral("chkShowHidden"));
    m_showHidden->setAccessibleName(QStringLiteral("Show hidden"));
    m_showHidden->setToolTip(QStringLiteral(
        "Show the entries hidden with Ctrl+H in the list, the search and the duplicates"));
    // Both boxes go through their setters, which clear the selection and refilter counts, list and
    // search.
    connect(m_favouritesOnly, &QCheckBox::toggled, this,
            [this](bool on) { setFavouritesOnly(on); });
    connect(m_showHidden, &QCheckBox::toggled, this, [this](bool on) { setShowHidden(on); });
    categorySide->addWidget(m_favouritesOnly);
    categorySide->addWidget(m_showHidden);
    body->addLayout(categorySide, 3);

    // The library list, with the search over every category above it.
    auto* libSide = new QVBoxLayout();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchBox"));
    m_search->setPlaceholderText(QStringLiteral("Search all categories by name"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(m_search->placeholderText());
    // The search runs again on every change of text, clearing included.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { runSearch(t); });
    libSide->addWidget(m_search);
    m_resultsModel = new ProgramTableModel(
        {QStringLiteral("Name"), QStringLiteral("Category")},
        {[this] { return static_cast<int>(m_found.size()); },
         [this](int row, int column) {
             // A result row maps through m_found to a library index. The category label is trimmed
             // of the space that categoryLabel appends.
             const int index = m_found[static_cast<std::size_t>(row)];
             return column == 0 ? latin1(m_library.entry(index).name)
                                : categoryLabel(m_library.categoryOf(index)).trimmed();
         },
         {},
         {}},
        this);
    m_resultsModel->setCentredFirstColumn(false);
    m_results = new ProgramTableView(this);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setAccessibleName(QStringLiteral("Search results"));
    m_results->setModel(m_resultsModel);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setColumnWidth(0, 140);
    // The results stay hidden until runSearch receives non-blank text.
    m_results->hide();
    connect(m_results, &ProgramTableView::rowChosen, this,
            [this](int row) { searchResultChosen(row); });
    libSide->addWidget(m_results, 1);

    m_listModel = new ProgramTableModel(
        {QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Mark")},
        {[this] { return static_cast<int>(m_rows.size()); },
         [this](int row, int column) {
             // A list row maps through m_rows to a library index. Column 0 is the position in the
             // list, counted from 1, not the library index. Column 2 shows a star, "hidden", or
             // both.
             const ProgramRecord& r = m_library.entry(m_rows[static_cast<std::size_t>(row)]);
             if (column == 0) {
                 return threeDigits(row + 1);
             }
             if (column == 1) {
                 return latin1(r.name);
             }
             const EntryMarks marks = m_marks.of(r);
             QStringList words;
             if (marks.favourite) {
                 words << QStringLiteral("\u2605");
             }
             if (marks.hidden) {
                 words << QStringLiteral("hidden");
             }
             return words.join(QLatin1Char(' '));
         },
         {},
         [this](int row) {
             // Builds the row's accessible text, for example "Entry 003 Bright Lead, favourite".
             const ProgramRecord& r = m_library.entry(m_rows[static_cast<std::size_t>(row)]);
             QString text =
                 QStringLiteral("Entry %1 %2").arg(threeDigits(row + 1), latin1(r.name).trimmed());
             const EntryMarks marks = m_marks.of(r);
             if (marks.favourite) {
                 text += QStringLiteral(", favourite");
             }
             if (marks.hidden) {
                 text += QStringLiteral(", hidden");
             }
             return text;
         }},
        this);
    m_list = new ProgramTableView(this);
    m_list->setObjectName(QStringLiteral("libraryList"));
    m_list->setAccessibleName(QStringLiteral("Library entries"));
    m_list->setModel(m_listModel);
    m_list->setColumnWidth(0, kListNumberWidth);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setColumnWidth(2, kMarkWidth);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_libraryEditMenu->popup(m_list->mapToGlobal(at)); });
    connect(m_list, &ProgramTableView::rowChosen, this, [this](int row) { entryChosen(row); });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { renameEntry(); });
    // A list drag carries the category shown when it started in the bank field and the library
    // index in index. dropOnCategory uses the bank field to refuse a drop onto the same category.
    m_list->dragFor = [this](int row) -> std::optional<ProgramDrag> {
        return ProgramDrag{ProgramDragSource::LibraryList, m_category,
                           m_rows[static_cast<std::size_t>(row)]};
    };
    // Only bank drags are taken by the list; they are added to the current category.
    m_list->onDrop = [this](const ProgramDrag& drag, int) { return dropOnList(drag); };
    m_list->onDragOver = [this](int) {
        m_status->setText(QStringLiteral("Move to ") + categoryLabel(m_category).trimmed() +
                          QStringLiteral(" category"));
    };
    libSide->addWidget(m_list, 4);
    body->addLayout(libSide, 4);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("namePreview"));
    m_preview->hide();
    root->addWidget(m_preview);

    // A single rename box serves both entry and category renames, and its typed text is echoed
    // into the preview.
    m_rename = new RenameBox(this);
    connect(m_rename, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_preview->setText(text.left(kPreviewLength)); });
    resize(860, 560);
}

// --- showing ---------------------------------------------------------------------------------

QString ProgramLibraryWindow::categoryLabel(int category) const {
    // The category must be in 0..kCategoryCount-1, because m_names is indexed unchecked. The
    // trailing space is trimmed by callers that need the bare name.
    return latin1(m_names[static_cast<std::size_t>(category)]) + QLatin1Char(' ');
}

QString ProgramLibraryWindow::countLabel(int category) const {
    const int n = m_counts[static_cast<std::size_t>(category)];
    // A category with no listed entries shows a blank count; five entries show "(5)".
    return n == 0 ? QString() : QStringLiteral("(%1)").arg(n);
}

QString ProgramLibraryWindow::statusText() const {
    return m_status->text();
}

void ProgramLibraryWindow::showCategory(int category) {
    // Out-of-range numbers clamp, so -1 shows category 0. The rows are fetched again under the
    // current filter, and this category's count is taken from them. Every category row is
    // repainted because the marked current row may have moved.
    m_category = std::clamp(category, 0, kCategoryCount - 1);
    m_rows = m_library.entriesOf(m_category, listedFilter());
    m_counts[static_cast<std::size_t>(m_category)] = static_cast<int>(m_rows.size());
    m_listModel->reset();
    m_categoryModel->rowsChanged(0, kCategoryCount - 1);
    m_categories->selectRange(m_category, m_category);
}

void ProgramLibraryWindow::updateCounts() {
    m_counts = m_library.counts(listedFilter());
    m_categoryModel->rowsChanged(0, kCategoryCount - 1);
}

// The search is run again as well, so its rows do not point at library indices that have shifted.
void ProgramLibraryWindow::refreshList() {
    showCategory(m_category);
    if (!m_search->text().isEmpty()) {
        runSearch(m_search->text());
    }
}

void ProgramLibraryWindow::scrollListToEnd() {
    m_list->scrollToBottom();
}

void ProgramLibraryWindow::opened() {
    // Opening only shows the current bank: choosing a slot again would switch the instrument
    // and replace the sound being edited.
    endRename();
    // Only the bank shown is moved to the instrument's current bank; no slot is chosen.
    markWindowBank(std::clamp(m_ctx.state().currentProgramBank, 0, kProgramBankCount - 1));
    refreshBankGrid();
}

// Records which bank the grid shows and makes that bank's button bold.
void ProgramLibraryWindow::markWindowBank(int bank) {
    m_windowBank = bank;
    for (int b = 0; b < kProgramBankCount; ++b) {
        QFont f = m_bankButtons[static_cast<std::size_t>(b)]->font();
        f.setBold(b == bank);
        m_bankButtons[static_cast<std::size_t>(b)]->setFont(f);
    }
}

// Names are read from the bank data through a callback. The bold row is the instrument's current
// slot only when the shown bank is also the current bank; otherwise no row is bold (-1).
void ProgramLibraryWindow::refreshBankGrid() {
    const ProgramBank& bank = m_ctx.data.programBanks[static_cast<std::size_t>(m_windowBank)];
    m_bankGrid->setBank(m_windowBank);
    m_bankGrid->rows().setNames(
        [&bank](int row) { return bank[static_cast<std::size_t>(row)].name; });
    const EditorState& st = m_ctx.state();
    m_bankGrid->rows().setBoldRow(st.currentProgramBank == m_windowBank ? st.currentProgramSlot
                                                                        : -1);
}

std::vector<int> ProgramLibraryWindow::selectedBankRows() const {
    return m_bankGrid->selectedRows();
}

// Sets the selection under a hold, so the grid reports rowEntered as held and bankRowChosen does
// not fire. The previous hold state is restored afterwards. With first greater than last, only
// first is selected.
void ProgramLibraryWindow::selectBankRows(int first, int last) {
    // Moved by the window: nothing is sent for it.
    const bool held = m_bankGrid->selectionHeld();
    m_bankGrid->setSelectionHold(true);
    m_bankGrid->selectRow(first);
    for (int row = first + 1; row <= last; ++row) {
        m_bankGrid->extendSelectionTo(row);
    }
    m_bankGrid->setSelectionHold(held);
}

void ProgramLibraryWindow::libraryLoaded(const QString& fileName, bool loaded) {
    // The file name is shown even when loading failed. Only a successful load refreshes the names,
    // counts and list, because category names may come from the file.
    m_fileStatus = fileName;
    m_status->setText(fileName);
    if (!loaded) {
        return;
    }
    if (m_hooks.categoryNamesChanged) {
        m_hooks.categoryNamesChanged();
    }
    updateCounts();
    refreshList();
}

void ProgramLibraryWindow::libraryImported() {
    // Shows the category of the entry at the highest index and scrolls to the end of the list.
    if (m_library.count() > 0) {
        showCategory(m_library.categoryOf(m_library.count() - 1));
        scrollListToEnd();
    }
    if (!m_search->text().isEmpty()) {
        runSearch(m_search->text());
    }
}

RecentFilesMenu& ProgramLibraryWindow::recentLibraryMenu() {
    return *m_recentLibraries;
}

RecentFilesMenu& ProgramLibraryWindow::recentAllDataMenu() {
    return *m_recentAllData;
}

bool ProgramLibraryWindow::event(QEvent* e) {
    // Names may have changed in the banks while the window was hidden or in the back.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        refreshBankGrid();
    }
    return QWidget::event(e);
}

void ProgramLibraryWindow::closeEvent(QCloseEvent* event) {
    // A rename still open is ended, so the box, preview and disabled list are not left behind.
    endRename();
    QWidget::closeEvent(event);
}

// --- the bank side ---------------------------------------------------------------------------

ProgramRecord ProgramLibraryWindow::bankRecord(int slot) const {
    // Returns a copy from the shown bank. The slot must be in 0..kSlotsPerBank-1; it is not
    // checked here.
    return m_ctx.data.programBanks[m_windowBank][static_cast<std::size_t>(slot)];
}

void ProgramLibraryWindow::audition(const ProgramRecord& record) {
    // An empty record is never sent, so the edit buffer keeps its sound.
    if (record.isEmpty()) {
        return;
    }
    m_programs.sendProgramToEditBuffer(record.data, record.name, true);
}

void ProgramLibraryWindow::bankRowChosen(int row) {
    endRename();
    if (row < 0 || row >= kSlotsPerBank) {
        return;
    }
    // With Use loaded data checked, the stored record goes to the edit buffer and the instrument's
    // bank is left alone. Otherwise the instrument switches slot, and the grid is refreshed to
    // move the bold row.
    if (m_useLoaded->isChecked()) {
        audition(bankRecord(row));
        return;
    }
    if (m_hooks.selectInstrumentSlot) {
        m_hooks.selectInstrumentSlot(m_windowBank, row);
    }
    refreshBankGrid();
}

void ProgramLibraryWindow::selectBank(int bank) {
    endRename();
    // The instrument's current bank changes only when loaded data is not in use; the window's bank
    // changes either way.
    if (!m_useLoaded->isChecked() && m_hooks.makeCurrentBank) {
        m_hooks.makeCurrentBank(bank);
    }
    markWindowBank(bank);
    const std::vector<int> selected = selectedBankRows();
    refreshBankGrid();
    // The selected range carries over to the new bank and its first row is chosen again. With rows
    // 3–5 selected, switching bank selects 3–5 there and chooses slot 3.
    if (!selected.empty()) {
        selectBankRows(selected.front(), selected.back());
        bankRowChosen(selected.front());
    }
}

void ProgramLibraryWindow::addBankSlotsToLibrary() {
    const std::vector<int> rows = selectedBankRows();
    if (rows.empty()) {
        return;
    }
    std::vector<ProgramRecord> records;
    for (int row : rows) {
        records.push_back(bankRecord(row));
    }
    // The selected slots are added as copies to the category being shown.
    addAndShow(records, m_category);
}

void ProgramLibraryWindow::addAndShow(const std::vector<ProgramRecord>& records, int category,
                                      const char* verb) {
    // A single command covers every record, so the whole batch is one step to undo.
    BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer, verb);
    int added = 0;
    for (const auto& r : records) {
        // add returns false once the library is full. With 10 records and 7 added, the message
        // reads "7 of 10".
        added += m_library.add(r, category) ? 1 : 0;
    }
    if (added < static_cast<int>(records.size()) && m_hooks.message) {
        m_hooks.message(QStringLiteral("The library is full: %1 of %2 Programs were added.")
                            .arg(added)
                            .arg(records.size()));
    }
    // New entries are shown in their category and scrolled to at the end, and the search is run
    // again so the results include them.
    showCategory(category);
    scrollListToEnd();
    if (!m_search->text().isEmpty()) {
        runSearch(m_search->text());
    }
}

bool ProgramLibraryWindow::sendRecordsToBank(const std::vector<ProgramRecord>& records,
                                             const char* verb) {
    // Writing starts at the first selected bank slot. Nothing happens without a selection or
    // without records.
    const std::vector<int> selected = selectedBankRows();
    const int first = selected.empty() ? -1 : selected.front();
    if (first < 0 || records.empty()) {
        return false;
    }
    // Only as many records as fit before the end of the bank are written. In a 128-slot bank,
    // starting at 120 with 20 records gives n = 20 and last = 127, so 8 are written.
    const int n = std::min(static_cast<int>(records.size()), kSlotsPerBank);
    const int last = std::min(first + n - 1, kSlotsPerBank - 1);
    const QString firstLabel = QString::fromStdString(slotLabel(m_windowBank, first));
    const QString question =
        n == 1 ? QStringLiteral("Send selected program to Veltrix and replace ") + firstLabel +
                     QStringLiteral(" ?")
               : QStringLiteral("Send selected programs to Veltrix and replace ") + firstLabel +
                     QStringLiteral("...") + QString::fromStdString(slotLabel(m_windowBank, last)) +
                     QStringLiteral(" ?");
    // Answer 0 cancels, and it is also the result when there is no ask hook. Answer 1 writes to
    // the instrument; any other answer only stores into the bank data.
    const int answer = m_hooks.ask ? m_hooks.ask(question) : 0;
    if (answer == 0) {
        return false;
    }
    if (m_hooks.setBusy) {
        m_hooks.setBusy(true);
    }
    BankCommand command(m_ctx.history.banks, BankWindow::Library,
                        {BankContainerKind::ProgramBank, m_windowBank}, verb);
    // A command is marked as sent only when writing to the instrument and not editing offline.
    command.markSent(answer == 1 && !m_ctx.state().offlineEditing);
    QStringList keptSlots;
    // The loop runs last - first + 1 times, which is never more than records.size() because last
    // is at most first + n - 1.
    for (int i = 0; first + i <= last; ++i) {
        const ProgramRecord& r = records[static_cast<std::size_t>(i)];
        const int slot = first + i;
        if (r.isEmpty()) {
            // An entry without a Program keeps its place in the row of slots, but a dump with
            // no data would leave the instrument's sound under a blank name: the slot stays.
            keptSlots << QString::fromStdString(slotLabel(m_windowBank, slot));
            // The selection grows over each processed slot, kept ones included, so it ends
            // covering the whole range.
            selectBankRows(first, slot);
            continue;
        }
        if (answer == 1) {
            m_programs.writeProgramToSlot(r, m_windowBank, slot);
        } else {
            // Stored, nothing sent: the user keeps the instrument as it is for now.
            ProgramRecord& target = m_ctx.data.programBanks[m_windowBank][slot];
            target.data = r.data;
            target.name = padName(r.name);
            if (m_ctx.views.programBank != nullptr) {
                m_ctx.views.programBank->setRowName(m_windowBank, slot, target.name);
            }
        }
        // The grid reads the name back from the bank data, so it shows the padded name on either
        // path.
        m_bankGrid->rows().setName(slot, m_ctx.data.programBanks[m_windowBank][slot].name);
        selectBankRows(first, slot);
    }
    if (m_hooks.setBusy) {
        m_hooks.setBusy(false);
    }
    if (!keptSlots.isEmpty() && m_hooks.message) {
        m_hooks.message(QStringLiteral("%1 of the Programs held no sound and were not written: "
                                       "%2 kept what they had.")
                            .arg(keptSlots.size())
                            .arg(keptSlots.join(QStringLiteral(", "))));
    }
    return true;
}

std::vector<ProgramRecord> ProgramLibraryWindow::selectedRecords() const {
    std::vector<ProgramRecord> records;
    // Records come in the order of the selected list rows.
    for (int index : selectedEntries()) {
        records.push_back(m_library.entry(index));
    }
    return records;
}

void ProgramLibraryWindow::sendEntriesToBank() {
    const std::vector<ProgramRecord> records = selectedRecords();
    if (records.empty()) {
        return;
    }
    sendRecordsToBank(records, "Send into");
}

void ProgramLibraryWindow::copyBankSlots() {
    const std::vector<int> rows = selectedBankRows();
    if (rows.empty()) {
        return;
    }
    std::vector<ProgramRecord> records;
    for (int row : rows) {
        records.push_back(bankRecord(row));
    }
    toClipboard(records);
}

void ProgramLibraryWindow::pasteIntoBank() {
    const auto records = clipboardRecords();
    if (!records.empty()) {
        sendRecordsToBank(records, "Paste into");
    }
}

void ProgramLibraryWindow::renameBankSlot() {
    const std::vector<int> selected = selectedBankRows();
    if (selected.empty()) {
        return;
    }
    m_bankGrid->startRename(m_bankGrid->anchorRow() >= 0 ? m_bankGrid->anchorRow()
                                                         : selected.front());
}

void ProgramLibraryWindow::bankSlotRenamed(int row, const QString& text) {
    m_preview->hide();
    ProgramRecord r = bankRecord(row);
    r.name = padName(fromLatin1(text));
    BankCommand command(m_ctx.history.banks, BankWindow::Library,
                        {BankContainerKind::ProgramBank, m_windowBank}, "Rename");
    command.markSent(!m_ctx.state().offlineEditing);
    if (r.isEmpty()) {
        m_programs.renameProgramSlot(r.name, m_windowBank, row);
    } else {
        m_programs.writeProgramToSlot(r, m_windowBank, row);
    }
    m_bankGrid->rows().setName(row, r.name);
}

// --- the library side ------------------------------------------------------------------------

std::vector<int> ProgramLibraryWindow::selectedEntries() const {
    std::vector<int> out;
    for (int row : m_list->selectedRowList()) {
        if (row >= 0 && row < static_cast<int>(m_rows.size())) {
            out.push_back(m_rows[static_cast<std::size_t>(row)]);
        }
    }
    return out;
}

void ProgramLibraryWindow::entryChosen(int row) {
    endRename();
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_autoDump->isChecked()) {
        return;
    }
    audition(m_library.entry(m_rows[static_cast<std::size_t>(row)]));
}

void ProgramLibraryWindow::addEditBuffer() {
    ProgramRecord r;
    r.data = m_programs.editBufferData();
    r.name = m_programs.currentName();
    addAndShow({r}, m_category);
}

// The clipboard's vector grows but never shrinks; count says how many leading entries belong to
// this copy. At most kSlotsPerBank records are copied and the rest are dropped.
void ProgramLibraryWindow::toClipboard(const std::vector<ProgramRecord>& records) {
    ProgramClipboard& clip = m_ctx.data.programClipboard;
    const std::size_t n = std::min(records.size(), static_cast<std::size_t>(kSlotsPerBank));
    if (clip.entries.size() < n) {
        clip.entries.resize(n);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (records[i].isEmpty()) {
            // An empty slot or entry copies as the sound being edited, under the editor's
            // name: a paste then never carries a dump without data.
            clip.entries[i].data = m_programs.editBufferData();
            clip.entries[i].name = padName(m_programs.currentName());
        } else {
            clip.entries[i].data = records[i].data;
            clip.entries[i].name = padName(records[i].name);
        }
        // Every copied entry gets valid set to -1, whichever branch filled it.
        clip.entries[i].valid = -1;
    }
    clip.count = static_cast<int>(n);
    clip.hasContent = n > 0;
    // Both paste items are enabled together, because both read the same clipboard.
    m_pasteEnabled = n > 0;
    m_bankPaste->setEnabled(m_pasteEnabled);
    m_libraryPaste->setEnabled(m_pasteEnabled);
}

std::vector<ProgramRecord> ProgramLibraryWindow::clipboardRecords() const {
    const ProgramClipboard& clip = m_ctx.data.programClipboard;
    // Nothing is returned without content or with a non-positive count.
    if (!clip.hasContent || clip.count <= 0) {
        return {};
    }
    // The count is capped by the vector's size, so an oversized count cannot read past the end.
    const auto n = std::min(static_cast<std::size_t>(clip.count), clip.entries.size());
    return {clip.entries.begin(), clip.entries.begin() + static_cast<std::ptrdiff_t>(n)};
}

void ProgramLibraryWindow::copyEntries() {
    const std::vector<ProgramRecord> records = selectedRecords();
    if (records.empty()) {
        return;
    }
    toClipboard(records);
}

void ProgramLibraryWindow::pasteIntoLibrary() {
    const auto records = clipboardRecords();
    if (!records.empty()) {
        addAndShow(records, m_category, "Paste into");
    }
}

void ProgramLibraryWindow::cutEntries() {
    std::vector<int> entries = selectedEntries();
    if (entries.empty()) {
        return;
    }
    // The clipboard holds 128 Programs: only those leave the library, the rest stay in it.
    const std::size_t selected = entries.size();
    // Only the first kSlotsPerBank entries in selection order are cut. With 200 selected in a
    // 128-slot clipboard, 128 are cut and 72 stay.
    const std::size_t cut = std::min(selected, static_cast<std::size_t>(kSlotsPerBank));
    entries.resize(cut);
    std::vector<ProgramRecord> records;
    for (int index : entries) {
        records.push_back(m_library.entry(index));
    }
    toClipboard(records);
    {
        // The command closes before the list is refreshed, so the undo step holds the removal.
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                            "Cut from");
        m_library.remove(std::move(entries));
    }
    // Removing entries shifts library indices, so the old selection would point at other entries.
    m_list->clearSelection();
    refreshList();
    if (cut < selected && m_hooks.message) {
        m_hooks.message(QStringLiteral("The clipboard holds %1 Programs: %1 of the %2 selected "
                                       "were cut, the other %3 stay in the library.")
                            .arg(cut)
                            .arg(selected)
                            .arg(selected - cut));
    }
}

void ProgramLibraryWindow::deleteEntries() {
    std::vector<int> entries = selectedEntries();
    if (entries.empty()) {
        return;
    }
    {
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                            "Delete from");
        m_library.remove(std::move(entries));
    }
    m_list->clearSelection();
    refreshList();
}

void ProgramLibraryWindow::renameEntry() {
    // Only the first selected row is renamed.
    const int row = m_list->firstSelectedRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return;
    }
    const int index = m_rows[static_cast<std::size_t>(row)];
    // The rename box is placed over the row's name cell, mapped from the viewport to window
    // coordinates.
    const QRect cell = m_list->visualRect(m_listModel->index(row, 1));
    const QRect area(m_list->viewport()->mapTo(this, cell.topLeft()), cell.size());
    // The list stays disabled while the box is open, so the selection cannot move under it;
    // endRename enables it again.
    m_list->setEnabled(false);
    m_preview->show();
    m_rename->open(area, latin1(m_library.entry(index).name).trimmed(),
                   [this, index](const QString& t) {
                       // The index is checked again because the library may have shrunk while the
                       // box was open.
                       if (index < m_library.count()) {
                           BankCommand command(m_ctx.history.banks, BankWindow::Library,
                                               kLibraryContainer, "Rename in");
                           m_library.rename(index, fromLatin1(t));
                       }
                       endRename();
                       refreshList();
                   });
}

void ProgramLibraryWindow::renameCategory(int category) {
    if (category < 0 || category >= kCategoryCount) {
        return;
    }
    // Any rename already open is finished first, so the single box can move to the category cell.
    m_rename->finish();
    const QRect cell = m_categories->visualRect(m_categoryModel->index(category, 0));
    const QRect area(m_categories->viewport()->mapTo(this, cell.topLeft()), cell.size());
    m_rename->open(area, latin1(m_names[static_cast<std::size_t>(category)]).trimmed(),
                   [this, category](const QString& t) {
                       // The category must still be in range; it was checked when the box opened.
                       // The hook is told so the rest of the editor shows the new name.
                       m_names[static_cast<std::size_t>(category)] = fromLatin1(t);
                       if (m_hooks.categoryNamesChanged) {
                           m_hooks.categoryNamesChanged();
                       }
                       endRename();
                       m_categoryModel->rowsChanged(category, category);
                   });
}

// Closes both rename boxes and clears the preview. Several paths call this, so it is safe to call
// when nothing is open.
void ProgramLibraryWindow::endRename() {
    m_rename->finish();
    m_bankGrid->finishRename();
    m_preview->hide();
    m_preview->clear();
    m_list->setEnabled(true);
}

// --- dragging --------------------------------------------------------------------------------

void ProgramLibraryWindow::dragOverCategory(int row) {
    // Row -1 clears the arrow and puts the file status back. Only the old and new rows are
    // repainted.
    const int before = m_dragOverCategory;
    m_dragOverCategory = row;
    if (row >= 0) {
        m_status->setText(QStringLiteral("Move to ") + categoryLabel(row).trimmed() +
                          QStringLiteral(" category"));
    } else {
        m_status->setText(m_fileStatus);
    }
    for (int r : {before, row}) {
        if (r >= 0) {
            m_categoryModel->rowsChanged(r, r);
        }
    }
}

bool ProgramLibraryWindow::dropOnCategory(const ProgramDrag& drag, int category) {
    // The highlight is cleared first, so a refused drop does not leave an arrow behind.
    dragOverCategory(-1);
    if (category < 0 || category >= kCategoryCount) {
        return false;
    }
    switch (drag.source) {
    // Bank drags add a copy of the slot to the target category. The bank number is clamped and the
    // slot is checked, so an outside drag cannot index out of range.
    case ProgramDragSource::BankGrid: // the Program bank window's grids give the same
    case ProgramDragSource::LibraryBank:
        if (drag.index < 0 || drag.index >= kSlotsPerBank) {
            return false;
        }
        addAndShow({m_ctx.data.programBanks[std::clamp(drag.bank, 0, kProgramBankCount - 1)]
                                           [static_cast<std::size_t>(drag.index)]},
                   category);
        return true;
    case ProgramDragSource::LibraryList: {
        // A list drag is refused when the entry is not in the library, when it started in the
        // target category (drag.bank), or when the entry is already filed there.
        if (drag.index < 0 || drag.index >= m_library.count() || drag.bank == category ||
            m_library.categoryOf(drag.index) == category) {
            return false;
        }
        const int before = m_category;
        {
            BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                                "Move in");
            // Filed by hand: filing by names leaves it unticked from now on.
            EntryMarks marks = m_marks.of(m_library.entry(drag.index));
            marks.movedByHand = true;
            // The mark is keyed by the record, so it is set before the entry changes category.
            m_marks.set(m_library.entry(drag.index), marks);
            m_library.moveToCategory(drag.index, category);
        }
        saveMarks();
        updateCounts();
        // Showing the target first refreshes its count; showing before then returns the list to
        // the category being viewed.
        showCategory(category);
        showCategory(before);
        if (!m_search->text().isEmpty()) {
            runSearch(m_search->text());
        }
        return true;
    }
    default:
        return false;
    }
}

bool ProgramLibraryWindow::dropOnList(const ProgramDrag& drag) {
    dragOverCategory(-1);
    const bool fromBank =
        drag.source == ProgramDragSource::LibraryBank || drag.source == ProgramDragSource::BankGrid;
    if (!fromBank || drag.index < 0 || drag.index >= kSlotsPerBank) {
        return false; // a drag from the list onto the list does nothing
    }
    addAndShow({m_ctx.data.programBanks[std::clamp(drag.bank, 0, kProgramBankCount - 1)]
                                       [static_cast<std::size_t>(drag.index)]},
               m_category);
    return true;
}

// --- files -----------------------------------------------------------------------------------

bool ProgramLibraryWindow::offerToSave() {
    // An empty library has nothing to lose, so no question is asked.
    if (m_library.count() == 0) {
        return true;
    }
    const int answer = m_hooks.ask ? m_hooks.ask(QString::fromLatin1(kLibrarySaveQuestion)) : 0;
    // Answer 0 is cancel, and it is also the result without an ask hook. Answer 1 saves, and goes
    // on only if there is a save hook and it reports success. Any other answer goes on without
    // saving.
    if (answer == 0) {
        return false;
    }
    // A save that did not happen (cancelled, a short name, a failed write) keeps the library
    // in memory as it is: nothing may replace or clear what was not saved.
    if (answer == 1) {
        return m_hooks.saveLibrary && m_hooks.saveLibrary();
    }
    return true;
}

void ProgramLibraryWindow::newLibrary() {
    if (!offerToSave()) {
        return;
    }
    {
        // Clearing is undoable as one step.
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer, "Empty");
        m_library.clear();
    }
    m_list->clearSelection();
    updateCounts();
    refreshList();
}

void ProgramLibraryWindow::loadLibrary() {
    if (!offerToSave()) {
        return;
    }
    if (m_hooks.loadLibrary) {
        // The load happens inside the command, so the whole load can be taken back.
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                            "Load a file into");
        m_hooks.loadLibrary();
    }
}

void ProgramLibraryWindow::saveLibrary() {
    if (m_hooks.saveLibrary) {
        m_hooks.saveLibrary();
    }
}

void ProgramLibraryWindow::importPrograms() {
    if (!m_hooks.chooseImportFiles || !m_hooks.importFiles) {
        return;
    }
    // Without files, or when the category dialog is cancelled, nothing changes.
    const std::vector<std::filesystem::path> files = m_hooks.chooseImportFiles();
    if (files.empty()) {
        return;
    }
    const auto choice = ImportCategoryDialog::ask(this, m_names, m_category, files);
    if (!choice) {
        return;
    }
    const auto category = static_cast<std::size_t>(choice->category);
    // The name is set before importing so the importer files under it, and it is put back if
    // nothing was imported.
    const std::string oldName = m_names[category];
    if (choice->newName) {
        m_names[category] = *choice->newName;
    }
    LibraryImportReport report;
    {
        // However many files, the whole import is one step to take back.
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                            "Import into");
        report = m_hooks.importFiles(files, choice->category);
    }
    if (choice->newName && report.imported == 0) {
        m_names[category] = oldName; // a new category that received nothing is not kept
    }
    // The hook is told whenever a new name was chosen, even one that was put back.
    if (choice->newName && m_hooks.categoryNamesChanged) {
        m_hooks.categoryNamesChanged();
    }
    m_categoryModel->rowsChanged(choice->category, choice->category);
    // When nothing arrived, the current category is shown again so its list and count stay right.
    if (report.imported == 0) {
        showCategory(m_category);
    }
    if (m_hooks.message) {
        m_hooks.message(
            latin1(importSummaryText(report, m_names[static_cast<std::size_t>(choice->category)])));
    }
}

void ProgramLibraryWindow::addTopOffspring() {
    GeneticsView* genetics = m_ctx.views.genetics;
    if (genetics == nullptr) {
        return;
    }
    std::vector<ProgramRecord> records;
    // Empty offspring are skipped, so no entry without a sound is added.
    for (const auto& r : genetics->topOffspring()) {
        if (!r.isEmpty()) {
            records.push_back(r);
        }
    }
    addAndShow(records, m_category, "Add top offspring to");
    // The window is raised because the menu item is used while another window is in front.
    raise();
    activateWindow();
}

// --- search and duplicates -------------------------------------------------------------------

void ProgramLibraryWindow::runSearch(const QString& text) {
    // The search uses the same filter as the list, so favourites-only and hidden marks apply to
    // it. Blank text, such as "  ", hides the results.
    m_found = m_library.search(fromLatin1(text.trimmed()), listedFilter());
    m_resultsModel->reset();
    m_results->setVisible(!text.trimmed().isEmpty());
}

void ProgramLibraryWindow::searchResultChosen(int row) {
    if (row < 0 || row >= static_cast<int>(m_found.size())) {
        return;
    }
    const int index = m_found[static_cast<std::size_t>(row)];
    // The entry's category is shown, and the entry is selected and auditioned if it is listed
    // there.
    showCategory(m_library.categoryOf(index));
    const auto at = std::find(m_rows.begin(), m_rows.end(), index);
    if (at != m_rows.end()) {
        const int listRow = static_cast<int>(at - m_rows.begin());
        m_list->selectRange(listRow, listRow);
        entryChosen(listRow);
    }
}

void ProgramLibraryWindow::findDuplicates() {
    // Duplicates are found among all entries except hidden ones; favourites-only does not narrow
    // them.
    const auto groups = m_library.duplicates(notHiddenFilter());
    if (groups.empty()) {
        if (m_hooks.message) {
            m_hooks.message(QStringLiteral("No two Programs in the library are the same."));
        }
        return;
    }
    // One row per entry: its group, name and category; the first of each group is the one
    // "Select extras" keeps.
    struct Row {
        int group;
        int index;
    };
    // Groups are flattened into rows in order. With groups [4,9,12] and [7,20], the rows carry
    // groups 0,0,0,1,1.
    std::vector<Row> rows;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int index : groups[g]) {
            rows.push_back({static_cast<int>(g), index});
        }
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("duplicatesDialog"));
    dialog.setWindowTitle(QStringLiteral("Find duplicates"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* info = new QLabel(
        QStringLiteral("%1 sounds are in the library more than once (names not compared). "
                       "Select the entries to remove, or \"Select extras\" to keep the first of "
                       "each group.")
            .arg(groups.size()),
        &dialog);
    info->setWordWrap(true);
    layout->addWidget(info);
    // The model and button handlers capture rows by reference; this holds because exec blocks
    // until the dialog closes.
    auto* model = new ProgramTableModel(
        {QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("Category")},
        {[&rows] { return static_cast<int>(rows.size()); },
         [this, &rows](int row, int column) {
             const Row& r = rows[static_cast<std::size_t>(row)];
             if (column == 0) {
                 return QString::number(r.group + 1);
             }
             return column == 1 ? latin1(m_library.entry(r.index).name)
                                : categoryLabel(m_library.categoryOf(r.index)).trimmed();
         },
         [&rows](int row) {
             // The first row of each group is marked.
             return row == 0 || rows[static_cast<std::size_t>(row - 1)].group !=
                                    rows[static_cast<std::size_t>(row)].group;
         },
         {}},
        &dialog);
    auto* view = new ProgramTableView(&dialog);
    view->setObjectName(QStringLiteral("duplicatesList"));
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDragEnabled(false);
    view->setAcceptDrops(false);
    view->setColumnWidth(0, 50);
    view->setColumnWidth(1, 150);
    layout->addWidget(view, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* extras =
        buttons->addButton(QStringLiteral("Select extras"), QDialogButtonBox::ActionRole);
    extras->setObjectName(QStringLiteral("cmdSelectExtras"));
    auto* remove =
        buttons->addButton(QStringLiteral("Delete selected"), QDialogButtonBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("cmdDeleteSelected"));
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(buttons);
    connect(extras, &QPushButton::clicked, &dialog, [&] {
        view->clearSelection();
        // Every row in the same group as the row above is selected, leaving the first of each
        // group. In the example above this selects entries 9, 12 and 20.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (rows[i].group == rows[i - 1].group) {
                view->selectionModel()->select(model->index(static_cast<int>(i), 0),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
            }
        }
    });
    connect(remove, &QPushButton::clicked, &dialog, [&] {
        std::vector<int> indices;
        for (const QModelIndex& i : view->selectionModel()->selectedRows()) {
            indices.push_back(rows[static_cast<std::size_t>(i.row())].index);
        }
        if (indices.empty()) {
            return;
        }
        const QString question =
            QStringLiteral("Delete %1 selected Programs from the library?").arg(indices.size());
        // Without an ask hook the entries are deleted without asking; any answer other than 1
        // keeps them.
        if (m_hooks.ask && m_hooks.ask(question) != 1) {
            return;
        }
        {
            BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                                "Delete duplicates from");
            m_library.remove(std::move(indices));
        }
        updateCounts();
        refreshList();
        dialog.accept();
    });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(420, 420);
    dialog.exec();
}

// --- keys ------------------------------------------------------------------------------------

void ProgramLibraryWindow::findSimilar() {
    // A bank slot is preferred when the grid has focus or no library entry is selected. A bank
    // sound is numbered bank * kSlotsPerBank + slot, so bank 2 slot 5 is 2 * kSlotsPerBank + 5.
    if (!m_hooks.findSimilar) {
        return;
    }
    const std::vector<int> entries = selectedEntries();
    const std::vector<int> bankRows = selectedBankRows();
    const bool bankInFocus = m_bankGrid->hasFocus() || m_bankGrid->isAncestorOf(focusWidget());
    if (!bankRows.empty() && (bankInFocus || entries.empty())) {
        m_hooks.findSimilar({SoundSource::Bank, m_windowBank * kSlotsPerBank + bankRows.front()});
    } else if (!entries.empty()) {
        m_hooks.findSimilar({SoundSource::Library, entries.front()});
    } else if (m_hooks.message) {
        m_hooks.message(QStringLiteral("Choose a library entry or a bank slot to find sounds "
                                       "like it."));
    }
}

// Returns true when the key was used. Ctrl with no other modifier acts on the bank side,
// Ctrl+Shift+F finds similar sounds, and Shift alone acts on the library side. Any other
// combination is left for the widget.
bool ProgramLibraryWindow::handleShortcut(int keyCode, KeyModifiers m) {
    // While a name is typed, Ctrl+C and the others belong to the text.
    if (m_rename->isOpen() || m_bankGrid->isRenaming()) {
        return false;
    }
    if (m.ctrl && !m.alt && !m.shift) {
        switch (keyCode) {
        case kKeyC:
            copyBankSlots();
            return true;
        case kKeyV:
            pasteIntoBank();
            return true;
        case kKeyN:
        case kKeyR:
            renameBankSlot();
            return true;
        // The key counts as used even when no load hook exists.
        case kKeyL:
            if (m_hooks.loadAllData && m_hooks.loadAllData()) {
                refreshBankGrid();
            }
            return true;
        case kKeyS:
            if (m_hooks.saveAllData) {
                m_hooks.saveAllData();
            }
            return true;
        case kKeyA:
            selectBankRows(0, kSlotsPerBank - 1);
            return true;
        case kKeyD:
            toggleFavourite();
            return true;
        case kKeyH:
            toggleHidden();
            return true;
        default:
            return false;
        }
    }
    if (m.ctrl && m.shift && !m.alt && keyCode == kKeyF) {
        findSimilar();
        return true;
    }
    if (m.shift && !m.ctrl && !m.alt) {
        switch (keyCode) {
        case kKeyC:
            copyEntries();
            return true;
        case kKeyV:
            pasteIntoLibrary();
            return true;
        case kKeyX:
            cutEntries();
            return true;
        case kKeyDelete:
            deleteEntries();
            return true;
        case kKeyN:
            renameEntry();
            return true;
        case kKeyR:
            // The menu names Shift+R for renaming the category, so it does that.
            renameCategory(m_category);
            return true;
        case kKeyL:
            loadLibrary();
            return true;
        case kKeyS:
            saveLibrary();
            return true;
        case kKeyA:
            if (!m_rows.empty()) {
                m_list->selectRange(0, static_cast<int>(m_rows.size()) - 1);
            }
            return true;
        default:
            return false;
        }
    }
    return false;
}

// --- marks, filters and filing by names ------------------------------------------------------

EntryFilter ProgramLibraryWindow::listedFilter() const {
    // The null checks cover calls made before buildLayout has created the boxes. Hidden entries
    // are left out only while some entry is hidden and Show hidden is off.
    const bool favouritesOnly = m_favouritesOnly != nullptr && m_favouritesOnly->isChecked();
    const bool leaveOutHidden =
        !(m_showHidden != nullptr && m_showHidden->isChecked()) && m_marks.anyHidden();
    if (!favouritesOnly && !leaveOutHidden) {
        // An empty filter lists every entry without reading any marks.
        return {}; // no entry is left out: no sound needs its key worked out
    }
    return [this, favouritesOnly, leaveOutHidden](int index) {
        const EntryMarks marks = m_marks.of(m_library.entry(index));
        return !(favouritesOnly && !marks.favourite) && !(leaveOutHidden && marks.hidden);
    };
}

EntryFilter ProgramLibraryWindow::notHiddenFilter() const {
    // Unlike listedFilter, this ignores favourites-only, so duplicates and filing by names see
    // every entry that is not hidden.
    if (m_showHidden->isChecked() || !m_marks.anyHidden()) {
        return {};
    }
    return [this](int index) { return !hiddenAway(index); };
}

bool ProgramLibraryWindow::hiddenAway(int index) const {
    // Indices outside the library count as not hidden.
    return index >= 0 && index < m_library.count() && !m_showHidden->isChecked() &&
           m_marks.of(m_library.entry(index)).hidden;
}

void ProgramLibraryWindow::setFavouritesOnly(bool on) {
    // Called from toggled or directly. If the box differs, checking it raises toggled, which calls
    // back here, and the second pass refilters. Refiltering happens once either way.
    if (m_favouritesOnly->isChecked() != on) {
        m_favouritesOnly->setChecked(on); // comes back here through toggled
        return;
    }
    m_list->clearSelection();
    updateCounts();
    refreshList();
}

void ProgramLibraryWindow::setShowHidden(bool on) {
    if (m_showHidden->isChecked() != on) {
        m_showHidden->setChecked(on);
        return;
    }
    m_list->clearSelection();
    updateCounts();
    refreshList();
}

void ProgramLibraryWindow::toggleFavourite() {
    toggleMark(true);
}

void ProgramLibraryWindow::toggleHidden() {
    toggleMark(false);
}

void ProgramLibraryWindow::toggleMark(bool favourite) {
    const std::vector<int> entries = selectedEntries();
    if (entries.empty()) {
        return;
    }
    const auto has = [&](int index) {
        const EntryMarks m = m_marks.of(m_library.entry(index));
        return favourite ? m.favourite : m.hidden;
    };
    // If every selected entry has the mark, it is taken off all of them; otherwise it is set on
    // all. With three selected and two starred, all three become starred.
    const bool on = !std::all_of(entries.begin(), entries.end(), has);
    const char* verb = favourite ? (on ? "Star entries in" : "Take the stars off in")
                                 : (on ? "Hide entries in" : "Show entries again in");
    {
        // All selected entries change in one undo step named after the action.
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer, verb);
        for (int index : entries) {
            EntryMarks m = m_marks.of(m_library.entry(index));
            (favourite ? m.favourite : m.hidden) = on;
            m_marks.set(m_library.entry(index), m);
        }
    }
    saveMarks();
    updateCounts();
    refreshList();
    // The marked entries stay selected while they are still listed (a hidden one is not).
    const auto first = std::find(m_rows.begin(), m_rows.end(), entries.front());
    const auto last = std::find(m_rows.begin(), m_rows.end(), entries.back());
    if (first != m_rows.end() && last != m_rows.end()) {
        m_list->selectRange(static_cast<int>(first - m_rows.begin()),
                            static_cast<int>(last - m_rows.begin()));
    }
    updateUndoItems();
}

void ProgramLibraryWindow::saveMarks() {
    // A failed save is reported with the marks file and the reason; the marks stay in memory.
    if (const auto failure = m_marks.save(); failure && m_hooks.message) {
        m_hooks.message(QStringLiteral("The favourite and hidden marks could not be kept in %1: %2")
                            .arg(latin1(pathToUtf8(m_marks.file())), latin1(*failure)));
    }
}

void ProgramLibraryWindow::categoriseFromNames() {
    m_rename->finish();
    // With no kept folder, the rules file path stays empty.
    std::filesystem::path rulesFile;
    if (!m_hooks.keptFolder.empty()) {
        rulesFile = m_hooks.keptFolder / std::string(kCategoryRulesFileName);
    }
    // The dialog sees every entry that is not hidden.
    CategoriseDialog dialog(m_library, m_marks, m_names, rulesFile, notHiddenFilter(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::vector<CategoryProposal> moves = dialog.tickedProposals();
    if (moves.empty()) {
        return;
    }
    {
        // However many entries, filing them is one step to take back.
        BankCommand command(m_ctx.history.banks, BankWindow::Library, kLibraryContainer,
                            "Categorise from names in");
        // Only ticked proposals are applied, all in one undo step.
        for (const CategoryProposal& p : moves) {
            m_library.setCategory(p.index, p.proposed);
        }
    }
    m_list->clearSelection();
    updateCounts();
    refreshList();
    updateUndoItems();
}

} // namespace veltrix
