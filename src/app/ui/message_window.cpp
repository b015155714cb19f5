/*
 * A message window that beeps when shown, has an empty title and a text with a minimum width, and
 * offers one default OK button; CR LF breaks in its text become plain line breaks.
 */
#include "app/ui/message_window.h"

#include <QLabel>
#include <QPushButton>

#include "app/ui/message_dialogs.h"

namespace veltrix {

namespace {
constexpr int kMinimumTextWidth = 260;
}

MessageWindow::MessageWindow(QWidget* parent)
    : MessageDialogFrame(parent, QStringLiteral("Mesx"), QString(), ShowSound::Beep) {
    textLabel()->setMinimumWidth(kMinimumTextWidth);
    addAnswerButton(QStringLiteral("OK"), QStringLiteral("cmdOK"), kAnswerOk)->setDefault(true);
}

void MessageWindow::setText(const QString& text) {
    setTextWithPlainLineBreaks(text);
}

QString MessageWindow::text() const {
    return textLabel()->text();
}

} // namespace veltrix
