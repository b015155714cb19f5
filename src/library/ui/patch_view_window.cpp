/*
 * Shows Program names as text and writes the patch-name files hosts read, in a main window with
 * bank buttons, export buttons and a read-only text view. Bank buttons build a list from the
 * ProgramBanks. The export commands hand a path to FileCommands and show whatever text it returns.
 * showProduced keeps the text with CRLF line ends in m_text and shows it with plain line feeds.
 * The Cubase and Cakewalk paths are references owned by the caller, so a path set here persists,
 * and the buttons' tooltips are re-read from them on show, on activation and after each of those
 * exports. Font choice and print setup go through hooks when given, else through Qt's own dialogs.
 */
#include "library/ui/patch_view_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "files/file_commands.h"
#include "files/patch_name_export.h"

namespace veltrix {

namespace {

// Produced text uses CRLF line ends; showProduced turns them into line feeds only for the view.
constexpr std::string_view kLineBreak = "\r\n";
constexpr int kViewWidthChars = 40;
constexpr int kViewHeightLines = 30;

QString remembered(const std::string& path, const QString& none) {
    return path.empty() ? none : displayText(path);
}

} // namespace

PatchViewWindow::PatchViewWindow(const ProgramBanks& banks, FileCommands& files,
                                 std::string& cubasePath, std::string& cakewalkPath, Hooks hooks,
                                 QWidget* parent)
    : QMainWindow(parent), m_banks(banks), m_files(files), m_cubasePath(cubasePath),
      m_cakewalkPath(cakewalkPath), m_hooks(std::move(hooks)),
      m_printer(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("PatchView"));
    setWindowTitle(QStringLiteral("Patch View"));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout;
    for (int b = 0; b < kProgramBankCount; ++b) {
        // The & gives each bank an Alt shortcut by its letter: b = 2 gives "Bank &C".
        auto* button = new QPushButton(QStringLiteral("Bank &%1").arg(QChar(u'A' + b)), central);
        button->setObjectName(QStringLiteral("cmdBank_%1").arg(b));
        connect(button, &QPushButton::clicked, this, [this, b] { showBank(b); });
        column->addWidget(button);
    }
    // The extra space sets the export buttons apart from the bank buttons.
    column->addSpacing(theme::metrics().groupSpacing * 2);
    m_cubase = new QPushButton(QStringLiteral("Create Cubase &Script"), central);
    m_cubase->setObjectName(QStringLiteral("cmdCubase"));
    connect(m_cubase, &QPushButton::clicked, this, &PatchViewWindow::cubaseButton);
    m_cakewalk = new QPushButton(QStringLiteral("Create Cake&walk INS"), central);
    m_cakewalk->setObjectName(QStringLiteral("cmdCakewalk"));
    connect(m_cakewalk, &QPushButton::clicked, this, &PatchViewWindow::cakewalkButton);
    auto* midnam = new QPushButton(QStringLiteral("Create &MIDNAM File"), central);
    midnam->setObjectName(QStringLiteral("cmdMidnam"));
    midnam->setToolTip(
        QStringLiteral("MIDI Name Document of all four banks, for hosts that read them"));
    connect(midnam, &QPushButton::clicked, this, &PatchViewWindow::createMidnamFile);
    auto* reabank = new QPushButton(QStringLiteral("Create &REAPER Bank File"), central);
    reabank->setObjectName(QStringLiteral("cmdReabank"));
    reabank->setToolTip(QStringLiteral("REAPER .reabank file of all four banks"));
    connect(reabank, &QPushButton::clicked, this, &PatchViewWindow::createReabankFile);
    for (QPushButton* b : {m_cubase, m_cakewalk, midnam, reabank}) {
        column->addWidget(b);
    }
    column->addStretch();

    m_view = new QPlainTextEdit(central);
    m_view->setObjectName(QStringLiteral("txtPatches"));
    m_view->setReadOnly(true);
    m_view->setAccessibleName(QStringLiteral("Patch names"));
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Columns of labels and names line up in a fixed-width face.
    m_view->setFont(theme::font(theme::Font::Monospace));
    const QFontMetrics fm(m_view->font());
    // Minimum is 40 average characters wide and 30 * 3 / 4 = 22 lines high in integer arithmetic;
    // the window opens twice as wide, at 80 characters by 30 lines.
    m_view->setMinimumSize(fm.averageCharWidth() * kViewWidthChars,
                           fm.lineSpacing() * kViewHeightLines * 3 / 4);
    resize(fm.averageCharWidth() * kViewWidthChars * 2, fm.lineSpacing() * kViewHeightLines);

    auto* layout = new QHBoxLayout(central);
    layout->addLayout(column);
    layout->addWidget(m_view, 1);
    setCentralWidget(central);
    buildMenus();
    refreshTooltips();
}

PatchViewWindow::~PatchViewWindow() = default;

void PatchViewWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuPatchFile"));
    // The helper adds an action, names it for lookup and connects it to a member slot; the slot's
    // type is deduced so any member pointer fits.
    const auto add = [this, file](const QString& caption, const char* name, auto slot) {
        QAction* a = file->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("Fo&nt"), "mnuFont", &PatchViewWindow::chooseFont);
    file->addSeparator();
    add(QStringLiteral("Print Setup"), "mnuPrintSetup", &PatchViewWindow::printSetup);
    add(QStringLiteral("&Print"), "mnuPrint", &PatchViewWindow::print);
    file->addSeparator();
    // The menu items always run the create* commands, unlike the buttons, which rewrite a
    // remembered file directly.
    add(QStringLiteral("Create Cubase Patchname file"), "mnuCubase",
        &PatchViewWindow::createCubaseScript);
    add(QStringLiteral("Create Cakewalk Instrument file"), "mnuCakewalk",
        &PatchViewWindow::createCakewalkFile);
    add(QStringLiteral("Create &MIDNAM File"), "mnuMidnam", &PatchViewWindow::createMidnamFile);
    add(QStringLiteral("Create REAPER Bank File"), "mnuReabank",
        &PatchViewWindow::createReabankFile);
    file->addSeparator();
    add(QStringLiteral("E&xit"), "mnuPatchExit", &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuPatchHelp"));
    QAction* contents = help->addAction(QStringLiteral("Patch View Help"));
    contents->setObjectName(QStringLiteral("mnuPatchViewHelp"));
    // Without a help hook the item stays disabled; the check in the lambda repeats this for a hook
    // cleared later.
    contents->setEnabled(static_cast<bool>(m_hooks.showHelp));
    connect(contents, &QAction::triggered, this, [this] {
        if (m_hooks.showHelp) {
            m_hooks.showHelp();
        }
    });
}

void PatchViewWindow::showBank(int bank) {
    // Out-of-range banks are ignored, leaving the title and text as they were.
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    const std::string caption = "Bank " + std::string(1, static_cast<char>('A' + bank));
    setWindowTitle(QStringLiteral("Patch View - ") + QString::fromStdString(caption));
    // The list is the bank caption, a blank line, then one line per slot: its label, two spaces
    // and the padded name.
    std::string text = caption + std::string(kLineBreak) + std::string(kLineBreak);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        text += slotLabel(bank, s) + "  " +
                padName(m_banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(s)].name) +
                std::string(kLineBreak);
    }
    // Names can hold NUL bytes; they become spaces so the text stays one readable string.
    std::replace(text.begin(), text.end(), '\0', ' ');
    showProduced(text);
}

void PatchViewWindow::showProduced(const std::string& text) {
    // m_text keeps the text as produced; only the copy shown in the view is converted.
    m_text = text;
    QString shown = displayText(patchTextForDisplay(text));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_view->setPlainText(shown);
}

QString PatchViewWindow::shownText() const {
    return m_view->toPlainText();
}

QFont PatchViewWindow::textFont() const {
    return m_view->font();
}

// --- exports ------------------------------------------------------------------------------------

void PatchViewWindow::createCubaseScript() {
    // FileCommands returns text only when a file was produced; otherwise the view keeps what it
    // showed, but the tooltip is still refreshed since the path may have changed.
    if (const auto text = m_files.createCubaseScript(m_cubasePath)) {
        showProduced(*text);
    }
    refreshTooltips();
}

void PatchViewWindow::createCakewalkFile() {
    if (const auto text = m_files.createCakewalkFile(m_cakewalkPath)) {
        showProduced(*text);
    }
    refreshTooltips();
}

void PatchViewWindow::createMidnamFile() {
    // The MIDNAM and REAPER paths have no tooltip, so these two do not refresh them.
    if (const auto text = m_files.createMidnamFile(m_midnamPath)) {
        showProduced(*text);
    }
}

void PatchViewWindow::createReabankFile() {
    if (const auto text = m_files.createReabankFile(m_reabankPath)) {
        showProduced(*text);
    }
}

void PatchViewWindow::cubaseButton() {
    // A file written before is written again without asking.
    if (m_cubasePath.size() >= kMinimumSaveNameLength) {
        showProduced(m_files.writeCubaseScript(m_cubasePath));
        refreshTooltips();
        return;
    }
    createCubaseScript();
}

void PatchViewWindow::cakewalkButton() {
    constexpr std::size_t kMinimumCakewalkPath = 4;
    // Paths of at least 4 characters are rewritten without a dialog; shorter ones, including an
    // empty path, go through createCakewalkFile.
    if (m_cakewalkPath.size() >= kMinimumCakewalkPath) {
        showProduced(m_files.writeCakewalkFile(m_cakewalkPath));
        refreshTooltips();
        return;
    }
    createCakewalkFile();
}

void PatchViewWindow::refreshTooltips() {
    // An empty path shows the "not written yet" text instead of a path.
    m_cubase->setToolTip(remembered(m_cubasePath, QStringLiteral("No Cubase script written yet")));
    m_cakewalk->setToolTip(
        remembered(m_cakewalkPath, QStringLiteral("No Cakewalk instrument file written yet")));
}

// --- font and printing --------------------------------------------------------------------------

void PatchViewWindow::chooseFont() {
    std::optional<QFont> chosen;
    // A chooseFont hook replaces the dialog; an empty result, like a cancelled dialog, leaves the
    // font as it was.
    if (m_hooks.chooseFont) {
        chosen = m_hooks.chooseFont(m_view->font());
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, m_view->font(), this, QStringLiteral("Font"));
        if (ok) {
            chosen = font;
        }
    }
    if (chosen) {
        // Name, size, bold, italic, underline and strikethrough all come with the font.
        m_view->setFont(*chosen);
    }
}

void PatchViewWindow::printSetup() {
    if (m_hooks.printSetup) {
        m_hooks.printSetup(*m_printer);
        return;
    }
    // The printer settings chosen here are kept in m_printer and used by print(); PrintToFile
    // enables the print-to-file choice, and the dialog's result is not checked.
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.exec();
}

void PatchViewWindow::print() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextDocument document;
    // Only family, point size and bold are copied, so italic or underline chosen in the view do
    // not reach the printout.
    QFont font(m_view->font().family(), m_view->font().pointSize());
    font.setBold(m_view->font().bold());
    document.setDefaultFont(font);
    // The printed text is the view's, with plain line feeds, not m_text.
    document.setPlainText(m_view->toPlainText());
    // A printer that fails leaves nothing to tell: the job simply ends.
    document.print(m_printer.get());
    // The wait cursor is set before printing and restored only after print() returns, so it covers
    // the whole job.
    QApplication::restoreOverrideCursor();
}

// --- activation ---------------------------------------------------------------------------------

void PatchViewWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Tooltips are re-read on each activation because the paths are held by reference and may
    // change while this window is inactive.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshTooltips();
    }
}

void PatchViewWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    refreshTooltips();
}

} // namespace veltrix
