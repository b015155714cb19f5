/*
 * A question dialog with the editor's title that beeps when shown and has a text with a minimum
 * width. Its OK, NO and Cancel buttons sit left to right and store 1, 2 and 0, and each closes
 * through accept. CR LF breaks in its text become plain line breaks.
 */
#include "app/ui/question_box.h"

#include <QLabel>

#include "app/ui/message_dialogs.h"

namespace veltrix {

namespace {
constexpr int kMinimumTextWidth = 300;
}

QuestionBox::QuestionBox(QWidget* parent)
    : MessageDialogFrame(parent, QStringLiteral("MesQ"), QStringLiteral("Veltrix SoundEditor"),
                         ShowSound::Beep) {
    textLabel()->setMinimumWidth(kMinimumTextWidth);
    addAnswerButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), kAnswerOk);
    addAnswerButton(QStringLiteral("&NO"), QStringLiteral("cmdNO"), kAnswerNo);
    addAnswerButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), kAnswerCancel);
}

void QuestionBox::setText(const QString& text) {
    setTextWithPlainLineBreaks(text);
}

} // namespace veltrix
