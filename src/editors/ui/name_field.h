#pragma once

// Name boxes take only what the instrument can store. Attached to a line edit where the user
// types a Program or Combo name, NameRules stops a character the instrument cannot hold before
// it lands, puts a plain letter in for an accented one (é becomes e), a blank for a tab, and
// leaves out the rest; a paste goes through the same rules and is cut to the 16 characters a
// name holds. Each time something is refused or changed it says so at the box, in its
// accessible description and through refused(). A text set by the program (a name read from a
// file) is shown as it is.

#include <QObject>
#include <QString>

class QLineEdit;

namespace veltrix {

class NameRules : public QObject {
    Q_OBJECT
public:
    // The rules for `field`, owned by it. Its tooltip gains a line that says what a name takes.
    static NameRules* attach(QLineEdit* field);
    // The rules attached to `field`, or null.
    [[nodiscard]] static NameRules* of(const QLineEdit* field);

    struct Cleaned {
        QString text;
        QString message; // empty when nothing was refused or changed
    };
    // `text` inserted where `room` characters are left: what the box will take, and why not more.
    [[nodiscard]] static Cleaned clean(const QString& text, int room);

    // The last thing the box said; empty until a character was refused.
    [[nodiscard]] QString lastMessage() const { return m_lastMessage; }

signals:
    void refused(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NameRules(QLineEdit* field);
    void insertCleaned(const QString& text);
    void onEdited(const QString& text);
    void say(const QString& message);
    [[nodiscard]] int room() const;

    QLineEdit* m_field;
    QString m_lastMessage;
};

// The tooltip line every name box carries.
QString nameRulesTip();

} // namespace veltrix
