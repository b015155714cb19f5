#pragma once

// The main window's actions as data: each row names an action (its object name), says where it
// stands, its caption, its keys and what it does in one plain sentence. The menus, the toolbar
// and the buttons beside it take their captions, shortcuts, tool tips, status tips and
// accessible descriptions from here, and the keyboard page of the manual is written from the
// same rows, so none of them can say something different from the others. Each menu file
// still carries out its own commands.

#include <QString>

#include <span>
#include <string_view>

class QAbstractButton;
class QAction;
class QKeySequence;

namespace veltrix::actions {

enum class Place {
    Menu,    // an item of a menu of the menu bar
    Toolbar, // an action of the toolbar
    Button,  // a button beside the toolbar, not an action
    Key,     // a key of the main window that no menu shows
};

struct ActionRow {
    const char* code;        // the action's (or button's) object name
    Place place;             // where it stands
    const char* menu;        // the menu as its title reads, without access key; "" outside menus
    const char* caption;     // with its access key; a toolbar row's is its spoken name
    const char* keys;        // in portable text ("Ctrl+Shift+Z"); "" when it has none
    const char* description; // what it does, one sentence
    const char* icon;        // the toolbar's picture; "" when none
    const char* tooltip;     // the tool tip where it is not the caption; "" otherwise
    const char* keysNote;    // for the keyboard page: where the key means something else
};

// Every row, in the order of the menu bar, then the toolbar, then the buttons.
[[nodiscard]] std::span<const ActionRow> mainWindowActions();
// The row of an object name; nullptr when there is none.
[[nodiscard]] const ActionRow* find(std::string_view code);
// The row of an object name that must be there: a missing row is a mistake in this program.
[[nodiscard]] const ActionRow& row(std::string_view code);

[[nodiscard]] QKeySequence shortcutOf(const ActionRow& row);
// The caption as it is read out: without the "&" of its access key.
[[nodiscard]] QString spokenCaption(const ActionRow& row);
[[nodiscard]] QString toolTipOf(const ActionRow& row);

// Caption, shortcut, tool tip, status tip and description onto an action.
void apply(QAction* action, const ActionRow& row);
// Name, tool tip and description onto a button that stands for a row.
void apply(QAbstractButton* button, const ActionRow& row);

// The marker lines around the part of the keyboard page that is written from the rows.
inline constexpr const char* kKeysBegin =
    "<!-- The keys below are written from the editor's action tables; do not edit by hand. -->";
inline constexpr const char* kKeysEnd = "<!-- End of the keys written from the action tables. -->";
// That part of the keyboard page, in Markdown, without the marker lines.
[[nodiscard]] QString keyboardPageKeys();

} // namespace veltrix::actions
