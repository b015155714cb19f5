#pragma once

// Says a window's passing messages to a screen reader: the status line's words, a bulk job's
// start, its quarters and how it ended. A message that only changes a label is read when the
// user goes looking for it; these are said as they come.
//
// The announcer is an empty widget inside the window whose accessible role is Notification and
// whose accessible name is the message. Each message renames it and shows it again (a
// NameChanged and an ObjectShow event). Qt 6.4 has no announcement event of its own; through
// its AT-SPI bridge these become a name change and "showing" on a notification, which Orca
// speaks the moment it shows. Nothing
// is drawn and it never takes the focus: the widget stays hidden, and tells readers it is
// there to be read.
//
//   m_announcer = new Announcer(this);
//   m_announcer->say("Program Bank A received: 128 Programs with their names");

#include <QString>
#include <QWidget>

namespace veltrix {

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Says the text as it stands; an empty text says nothing.
    void say(const QString& text);

    // A status-line message: said unless it is the line's running commentary (the bytes of the
    // last MIDI message, a note played, a controller value), which would drown everything else.
    void sayStatus(const QString& text);

    // A bulk job as its window shows it. Said: the status when the job or a new pass starts
    // (the bar is set back or given a new range), the status with the share done at each
    // quarter, and a status that changes while the bar stands (a stop, a retry, a result);
    // never an item on its own. fresh is a window shown anew: its state is taken, not said.
    void sayProgress(const QString& status, int minimum, int maximum, int value, bool fresh);

    // What was said last; empty before the first message.
    [[nodiscard]] const QString& message() const { return m_message; }

    // True for the status line's running commentary (see sayStatus).
    [[nodiscard]] static bool isCommentary(const QString& text);

private:
    QString m_message;
    // The bulk job as last seen.
    QString m_status;
    int m_minimum = 0;
    int m_maximum = -1;
    int m_value = 0;
    int m_quarter = 0;
};

} // namespace veltrix
