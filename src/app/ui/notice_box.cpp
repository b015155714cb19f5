/*
 * A silent notice with the editor's title and bold, word-wrapped text of fixed width. It holds OK
 * and Cancel buttons, and setButtons shows Cancel only for OkCancel. Its text is set exactly as
 * given, without converting CR LF.
 */
#include "app/ui/notice_box.h"

#include <QLabel>
#include <QPushButton>

namespace veltrix {

namespace {
constexpr int kTextWidth = 300;
}

NoticeBox::NoticeBox(QWidget* parent)
    : MessageDialogFrame(parent, QStringLiteral("msbo"), QStringLiteral("Veltrix SoundEditor"),
                         ShowSound::Silent) {
    QLabel* text = textLabel();
    text->setWordWrap(true);
    text->setFixedWidth(kTextWidth);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);

    addAnswerButton(QStringLiteral("OK"), QStringLiteral("cmdOK"), kAnswerOk)->setDefault(true);
    m_cancel = addAnswerButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), kAnswerCancel,
                               false);
    // Cancel starts hidden, so a box used without setButtons offers OK alone.
    setButtons(NoticeButtons::Ok);
}

void NoticeBox::setText(const QString& text) {
    textLabel()->setText(text);
}

void NoticeBox::setButtons(NoticeButtons buttons) {
    m_cancel->setVisible(buttons == NoticeButtons::OkCancel);
}

} // namespace veltrix
