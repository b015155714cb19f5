/*
 * Gives a hidden widget an accessible interface of role Notification whose name is the last
 * message, and speaks by renaming it and raising NameChanged, then ObjectShow. The factory goes in
 * when the first Announcer is made and serves only Announcer objects. sayProgress keeps the last
 * status, range, value and quarter, so it speaks only at a pass's start, at new quarters and on
 * status changes.
 */
#include "app/ui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRegularExpression>
#include <algorithm>

namespace veltrix {

namespace {

// Progress is said in quarters: an index from 0 to 4, each step worth 25 percent.
constexpr int kQuarters = 4;
constexpr int kPercentPerQuarter = 25;

// The announcer as a screen reader sees it: a notification named by its message.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const Announcer*>(object())->message();
        }
        return QAccessibleWidget::text(t);
    }

    // Never drawn, yet there to be read: a reader passes over what it is told is invisible.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = false;
        s.offscreen = false;
        return s;
    }
};

// Returns nullptr for every other class, so Qt goes on to its other factories for them.
QAccessibleInterface* announcerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(Announcer::staticMetaObject.className())) {
        if (auto* announcer = qobject_cast<Announcer*>(object)) {
            return new AnnouncerAccessible(announcer);
        }
    }
    return nullptr;
}

void sendEvent(QObject* object, QAccessible::Event type) {
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    // The static is set on the first construction only, so the factory goes in once however many
    // windows make an announcer.
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    Q_UNUSED(installed)
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    // Hidden for good: Qt would otherwise say the window's showing of it, with no message.
    setVisible(false);
}

void Announcer::say(const QString& text) {
    // simplified() folds runs of blanks and line breaks into single spaces, so a text of only
    // blanks counts as empty.
    const QString said = text.simplified();
    if (said.isEmpty()) {
        return;
    }
    m_message = said;
    // Both in the order a reader expects them: the new name first, then the showing that makes
    // it speak.
    sendEvent(this, QAccessible::NameChanged);
    sendEvent(this, QAccessible::ObjectShow);
}

void Announcer::sayStatus(const QString& text) {
    if (!isCommentary(text)) {
        say(text);
    }
}

bool Announcer::isCommentary(const QString& text) {
    // Matches two or more one- or two-digit hex bytes joined by commas: "F0,7E,7F" is commentary,
    // a lone "F0" is not.
    static const QRegularExpression bytes(
        QStringLiteral("^\\s*[0-9A-F]{1,2}(,[0-9A-F]{1,2})+\\s*$"));
    const QString t = text.trimmed();
    return bytes.match(t).hasMatch() || t.startsWith(QLatin1String("CC# ")) ||
           t.contains(QLatin1String("Key: ")) || t.startsWith(QLatin1String("Ext. Kbd Playing")) ||
           t.startsWith(QLatin1String("SYSEX SIZE:"));
}

void Announcer::sayProgress(const QString& status, int minimum, int maximum, int value,
                            bool fresh) {
    const int span = maximum - minimum;
    // With minimum 0, maximum 200 and value 130: 130*4/200 = 2, said as "…, 50 %". An empty or
    // reversed range gives quarter 0.
    const int quarter =
        span > 0 ? std::clamp((value - minimum) * kQuarters / span, 0, kQuarters) : 0;
    // A changed range or a value that went back starts a new pass; the stored maximum starts below
    // the minimum, so the first call is one.
    const bool newPass = minimum != m_minimum || maximum != m_maximum || value < m_value;
    const bool statusChanged = status != m_status;
    if (!fresh) {
        if (newPass) {
            if (statusChanged) {
                say(status);
            }
        } else if (quarter > m_quarter) {
            say(QStringLiteral("%1, %2 %").arg(status.trimmed()).arg(quarter * kPercentPerQuarter));
        } else if (value == m_value && statusChanged) {
            say(status);
        }
    }
    // Within a pass the stored quarter only climbs; a new pass or a fresh window resets it to
    // where the bar stands.
    if (fresh || newPass || quarter > m_quarter) {
        m_quarter = quarter;
    }
    m_status = status;
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = value;
}

} // namespace veltrix
