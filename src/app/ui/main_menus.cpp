/*
 * Helpers every menu builds on: named items, submenus and top-level menus, names turned into
 * caption text, and file commands that report success in the main window's feedback line. bankFile
 * joins them: it wraps a bank load in a bank command, runs the load or save, and afterwards
 * reports the bank letter, the file name and how many slots are filled.
 */
#include "app/ui/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <optional>

#include "app/ui/action_table.h"
#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"

namespace veltrix::menus {

namespace {

// Only records of exactly kProgramDataSize bytes count as filled; at throws for a bank outside the
// array.
int filledPrograms(const InstrumentData& data, int bank) {
    const ProgramBank& records = data.programBanks.at(static_cast<std::size_t>(bank));
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) {
        return r.data.size() == kProgramDataSize;
    }));
}

int filledCombos(const InstrumentData& data, int bank) {
    const ComboBank& records = data.comboBanks.at(static_cast<std::size_t>(bank));
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) {
        return r.data.size() == kComboDataSize;
    }));
}

} // namespace

// Caption, keys and description come from the action table row for code; an empty action leaves
// the item unconnected, and the connection ends when owner is destroyed.
QAction* addItem(QObject* owner, QMenu* menu, const char* code, std::function<void()> action) {
    QAction* a = menu->addAction(QString());
    actions::apply(a, actions::row(code));
    if (action) {
        QObject::connect(a, &QAction::triggered, owner, [action = std::move(action)] { action(); });
    }
    return a;
}

QAction* addItem(QObject* owner, QMenu* menu, const QString& caption, const char* name,
                 const QKeySequence& shortcut, std::function<void()> action) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // An empty sequence sets no shortcut.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    if (action) {
        QObject::connect(a, &QAction::triggered, owner, [action = std::move(action)] { action(); });
    }
    return a;
}

QMenu* addSubmenu(QMenu* menu, const QString& caption, const char* name) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    // The submenu's item carries the name too, so findChild<QAction*> finds it under the same name
    // as the menu.
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

QMenu* addMenu(QMenuBar* bar, const QString& caption, const char* name) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// Doubling "&" makes Qt show it instead of taking it as an access key: "R&B" becomes "R&&B", shown
// as R&B.
QString nameInCaption(const std::string& name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString latin1Name(const std::string& name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).trimmed();
}

// No range check: 0 gives "A", 3 gives "D", and other values give whatever character lies that far
// from 'A'.
QString bankLetter(int bank) {
    return QString(QLatin1Char(static_cast<char>('A' + bank)));
}

QString menuText(const std::string& caption) {
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// feedback runs only when command returns true; the name is the last path component of the
// application's last chosen file, or empty when there is none.
void fileCommand(const MenuContext& ctx, const std::function<bool()>& command,
                 const std::function<QString(const QString& fileName)>& feedback) {
    if (!command()) {
        return;
    }
    const auto& chosen = ctx.app.lastChosenFile();
    const QString name =
        chosen ? QString::fromStdU16String(chosen->filename().u16string()) : QString();
    ctx.main.showFeedback(feedback(name));
}

void bankFile(const MenuContext& ctx, bool program, bool save, int bank) {
    FileCommands& files = ctx.app.fileCommands();
    // For a load the BankCommand exists from before the file is read until this function returns;
    // a save makes none.
    const BankContainer container{
        program ? BankContainerKind::ProgramBank : BankContainerKind::ComboBank, bank};
    std::optional<BankCommand> command;
    if (!save) {
        command.emplace(ctx.app.context().history.banks,
                        program ? BankWindow::ProgramBank : BankWindow::ComboBank, container,
                        "Load a file into");
    }
    fileCommand(
        ctx,
        [&] {
            if (program) {
                return save ? files.saveProgramBank(bank) : files.loadProgramBank(bank);
            }
            return save ? files.saveComboBank(bank) : files.loadComboBank(bank);
        },
        [&](const QString& file) {
            const QString kind = program ? QStringLiteral("Program") : QStringLiteral("Combo");
            return QStringLiteral("%1 Bank %2 %3 %4: %5 %1s")
                .arg(kind, bankLetter(bank),
                     save ? QStringLiteral("saved to") : QStringLiteral("loaded from"), file)
                .arg(program ? filledPrograms(ctx.data, bank) : filledCombos(ctx.data, bank));
        });
}

} // namespace veltrix::menus
