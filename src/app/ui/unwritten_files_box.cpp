/*
 * Builds the box shown at exit that lists the files that could not be written. The frame supplies
 * the dialog, its beep and the answer buttons, and the constructor shapes the text label and adds
 * the three answers from one table. setText goes through the frame's plain-line-break setter, then
 * copies the label's resulting text to its accessible name so that screen readers read what is
 * shown.
 */
#include "app/ui/unwritten_files_box.h"

#include <QLabel>
#include <QPushButton>

namespace veltrix {

namespace {
constexpr int kTextWidth = 420;
}

UnwrittenFilesBox::UnwrittenFilesBox(QWidget* parent)
    : MessageDialogFrame(parent, QStringLiteral("ExitWrite"),
                         QStringLiteral("Veltrix SoundEditor - Files Not Written"),
                         ShowSound::Beep) {
    QLabel* text = textLabel();
    text->setWordWrap(true);
    // With word wrap and a fixed width, long paths break onto new lines instead of widening the
    // box.
    text->setFixedWidth(kTextWidth);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    struct Button {
        const char* caption;
        const char* name;
        const char* accessible;
        int answer;
    };
    const Button buttons[] = {
        {"&Retry", "cmdRetry", "Retry writing the files", kUnwrittenRetry},
        {"Choose Another &Folder...", "cmdOtherFolder", "Choose another folder for the files",
         kUnwrittenOtherFolder},
        {"&Quit Anyway", "cmdQuitAnyway", "Quit without these files", kUnwrittenQuitAnyway},
    };
    for (const auto& b : buttons) {
        QPushButton* button =
            addAnswerButton(QString::fromUtf8(b.caption), QString::fromLatin1(b.name), b.answer);
        button->setAccessibleName(QString::fromUtf8(b.accessible));
        button->setFocusPolicy(Qt::StrongFocus);
        // Retry is made the default button, so the default answer agrees with closing the box some
        // other way.
        if (b.answer == kUnwrittenRetry) {
            button->setDefault(true);
        }
    }
}

void UnwrittenFilesBox::setText(const QString& text) {
    setTextWithPlainLineBreaks(text);
    textLabel()->setAccessibleName(textLabel()->text());
}

} // namespace veltrix
