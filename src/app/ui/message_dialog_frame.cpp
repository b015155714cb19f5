/*
 * Builds the frame shared by the message, question and notice dialogs. The constructor lays out a
 * plain-text label above a row of buttons. addAnswerButton fills that row with buttons that store
 * their answer before closing the dialog, and ask runs the dialog modally and returns the stored
 * answer. showEvent centres the dialog, and beeps if asked, each time it appears.
 */
#include "app/ui/message_dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/message_dialogs.h"

namespace veltrix {

MessageDialogFrame::MessageDialogFrame(QWidget* parent, const QString& objectName,
                                       const QString& title, ShowSound sound)
    : QDialog(parent), m_sound(sound), m_answer(kAnswerCancel) {
    setObjectName(objectName);
    setModal(true);
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblText"));
    // Plain text format shows markup-like text such as "<b>" literally instead of rendering it.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);

    // The buttons go between the two stretches.
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(m_buttons);
    // SetFixedSize sizes the dialog to its contents and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int MessageDialogFrame::ask() {
    // Resetting before exec keeps a second ask on the same dialog from returning the previous
    // run's answer.
    m_answer = kAnswerCancel;
    exec();
    return m_answer;
}

void MessageDialogFrame::setTextWithPlainLineBreaks(const QString& text) {
    QString plain = text;
    // Only CR LF pairs become LF; a lone CR is left as it is.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setText(plain);
}

QPushButton* MessageDialogFrame::addAnswerButton(const QString& caption, const QString& objectName,
                                                 int answer, bool closesAccepted) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this, [this, answer, closesAccepted] {
        // The answer is stored before accept or reject ends exec, so ask always reads the clicked
        // button's value.
        m_answer = answer;
        if (closesAccepted) {
            accept();
        } else {
            reject();
        }
    });
    // count() - 1 is the index of the second stretch, so buttons keep their order between the
    // stretches: after OK and NO the row is stretch, OK, NO, stretch, and a third button goes in
    // at index 3.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void MessageDialogFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs on every show, so a dialog shown again is centred again.
    dialogdetail::centre(this);
    if (m_sound == ShowSound::Beep) {
        dialogdetail::beep();
    }
}

} // namespace veltrix
