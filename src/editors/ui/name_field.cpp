/*
 * Keeps what the user types or pastes into a name line edit within what the instrument can store.
 * A NameRules object is a child of its QLineEdit and is found again through a dynamic property. It
 * filters the field's key presses, covering plain typing and the paste shortcut, and it also
 * checks textEdited for text that arrived any other way. Both routes pass through clean, which
 * keeps typable codes, turns whitespace into a blank, puts a base letter in for a decomposable
 * character, drops the rest and cuts to the room left. say then reports what changed.
 */
#include "editors/ui/name_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

#include "instrument/instrument_data.h"
#include "instrument/name_characters.h"

namespace veltrix {

namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kDelete = 0x7F;
// The dynamic property attach stores the rules under and of reads back.
constexpr const char* kPropertyName = "veltrixNameRules";

// How a refused character is named in a message: the character itself where it can be seen.
QString shown(QChar c) {
    if (c == kTab) {
        return QStringLiteral("the tab");
    }
    if (c.unicode() == kDelete || c.category() == QChar::Other_Control) {
        return QStringLiteral("a control character");
    }
    return QStringLiteral("\"%1\"").arg(c);
}

// The plain letter an accented one is built on (é, è, ê: e), or nothing.
QChar plainLetter(QChar c) {
    // Only the first character of the decomposition is used, and only if it is typable; otherwise
    // a null QChar is returned, which clean takes as "leave out".
    const QString d = c.decomposition();
    if (!d.isEmpty() && isTypableNameCode(d.at(0).unicode())) {
        return d.at(0);
    }
    return {};
}

} // namespace

QString nameRulesTip() {
    return QStringLiteral("A name holds %1 characters: plain letters without accents, digits, "
                          "blanks and the signs of a plain keyboard")
        .arg(kNameLength);
}

// Parented to the field, so the rules are deleted with it.
NameRules::NameRules(QLineEdit* field) : QObject(field), m_field(field) {
    field->installEventFilter(this);
    // Only the user's edits are checked: a text the program sets (a name from a file) is shown
    // and kept as it is.
    connect(field, &QLineEdit::textEdited, this, &NameRules::onEdited);
    const QString tip = field->toolTip();
    field->setToolTip(tip.isEmpty() ? nameRulesTip() : tip + QLatin1Char('\n') + nameRulesTip());
}

NameRules* NameRules::attach(QLineEdit* field) {
    // Attaching twice returns the first rules, so the field never gets a second filter or a second
    // tooltip line.
    if (NameRules* existing = of(field)) {
        return existing;
    }
    auto* rules = new NameRules(field);
    field->setProperty(kPropertyName, QVariant::fromValue<QObject*>(rules));
    return rules;
}

NameRules* NameRules::of(const QLineEdit* field) {
    return field == nullptr
               ? nullptr
               : qobject_cast<NameRules*>(field->property(kPropertyName).value<QObject*>());
}

// Checks run in order: typable, then tab or other whitespace except newline and carriage return,
// then decomposition; the rest is reported as left out, though newlines and returns are dropped
// silently. Example with room 5: "Café" plus a tab plus "X" cleans to "Cafe X", is cut to "Cafe "
// and reports both changes and the cut.
NameRules::Cleaned NameRules::clean(const QString& text, int room) {
    Cleaned out;
    QStringList changed;
    QStringList left;
    for (const QChar c : text) {
        if (isTypableNameCode(c.unicode())) {
            out.text += c;
        } else if (c == kTab || (c.isSpace() && c != u'\n' && c != u'\r')) {
            out.text += QLatin1Char(' ');
            changed << shown(c) + QStringLiteral(" became a blank");
        } else if (const QChar plain = plainLetter(c); !plain.isNull()) {
            out.text += plain;
            changed << QStringLiteral("%1 became \"%2\"").arg(shown(c), QString(plain));
        } else if (c != u'\n' && c != u'\r') {
            left << shown(c);
        }
    }
    QStringList parts;
    if (!changed.isEmpty() || !left.isEmpty()) {
        QStringList all;
        for (const QString& c : changed) {
            all << c;
        }
        if (!left.isEmpty()) {
            // Each conversion is reported per occurrence, but left-out characters are named once
            // each.
            left.removeDuplicates();
            all << left.join(QStringLiteral(", ")) + QStringLiteral(" (left out)");
        }
        parts << QStringLiteral("Not every character can be stored in the instrument: ") +
                     all.join(QStringLiteral("; "));
    }
    // A negative room counts as zero, so everything is cut.
    const int keep = std::max(0, room);
    if (out.text.size() > keep) {
        out.text.truncate(keep);
        parts
            << QStringLiteral("A name holds %1 characters: the rest was left out").arg(kNameLength);
    }
    out.message = parts.join(QStringLiteral(". "));
    return out;
}

int NameRules::room() const {
    // Typed text replaces the selection, so selected characters count as free: limit 16, 14
    // characters with 3 selected leaves 5.
    const int limit = std::min(m_field->maxLength(), kNameLength);
    return limit - static_cast<int>(m_field->text().size()) +
           static_cast<int>(m_field->selectedText().size());
}

void NameRules::insertCleaned(const QString& text) {
    const Cleaned c = clean(text, room());
    if (!c.text.isEmpty()) {
        // insert replaces the selection at the cursor. The message is still reported when nothing
        // was kept.
        m_field->insert(c.text);
    }
    if (!c.message.isEmpty()) {
        say(c.message);
    }
}

bool NameRules::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::KeyPress || m_field->isReadOnly()) {
        return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The paste shortcut is consumed here, so QLineEdit never pastes the raw clipboard.
    if (key->matches(QKeySequence::Paste)) {
        insertCleaned(QApplication::clipboard()->text());
        return true;
    }
    const QString typed = key->text();
    // Ctrl combinations and a lone Enter, Return, Backspace or Escape are not characters and go to
    // the field untouched.
    const bool isCharacter =
        !typed.isEmpty() && !key->modifiers().testFlag(Qt::ControlModifier) &&
        !(typed.size() == 1 && (typed.at(0) == u'\r' || typed.at(0) == u'\n' ||
                                typed.at(0) == u'\b' || typed.at(0) == u'\x1b'));
    if (!isCharacter) {
        return QObject::eventFilter(watched, event);
    }
    // Tab moves the focus, as everywhere; every other character goes through the rules.
    if (typed.at(0) == kTab) {
        return QObject::eventFilter(watched, event);
    }
    bool allTypable = true;
    for (const QChar c : typed) {
        allTypable = allTypable && isTypableNameCode(c.unicode());
    }
    // When every character is typable and fits, the field handles the key itself; anything else is
    // cleaned, inserted here and consumed.
    if (allTypable && room() >= typed.size()) {
        return QObject::eventFilter(watched, event);
    }
    insertCleaned(typed);
    return true;
}

// Whatever reached the text another way (the context menu's paste, a drop, an input method)
// is held to the same rules.
void NameRules::onEdited(const QString& text) {
    // The same test the key filter makes, applied to the whole text after an edit from any other
    // path.
    bool fine = text.size() <= std::min(m_field->maxLength(), kNameLength);
    for (const QChar c : text) {
        fine = fine && isTypableNameCode(c.unicode());
    }
    if (fine) {
        return;
    }
    const int cursor = m_field->cursorPosition();
    const Cleaned c = clean(text, std::min(m_field->maxLength(), kNameLength));
    m_field->setText(c.text);
    // The cursor keeps its place but never goes past the cleaned text's end.
    m_field->setCursorPosition(std::min(cursor, static_cast<int>(c.text.size())));
    say(c.message);
    // Whoever follows the edits sees the text as it now stands.
    emit m_field->textEdited(c.text);
}

void NameRules::say(const QString& message) {
    m_lastMessage = message;
    m_field->setAccessibleDescription(message);
    // The tooltip is shown only for a visible box, just below its lower left corner. The stored
    // message, accessible description and refused signal are updated either way.
    if (m_field->isVisible()) {
        QToolTip::showText(m_field->mapToGlobal(QPoint(0, m_field->height())), message, m_field);
    }
    emit refused(message);
}

} // namespace veltrix
