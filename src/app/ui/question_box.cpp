#include "app/ui/question_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/message_dialogs.h"

namespace veltrix {

namespace {
constexpr int kMinimumTextWidth = 300;
}

QuestionBox::QuestionBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MesQ"));
    setModal(true);
    setWindowTitle(QStringLiteral("Veltrix SoundEditor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(kMinimumTextWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct {
        const char* caption;
        const char* name;
        int answer;
    } choices[] = {{"&OK", "cmdOK", kAnswerOk},
                   {"&NO", "cmdNO", kAnswerNo},
                   {"&Cancel", "cmdCancel", kAnswerCancel}};
    for (const auto& c : choices) {
        auto* b = new QPushButton(QString::fromLatin1(c.caption), this);
        b->setObjectName(QString::fromLatin1(c.name));
        const int answer = c.answer;
        connect(b, &QPushButton::clicked, this, [this, answer] {
            m_answer = answer;
            accept();
        });
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QuestionBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setText(plain);
}

int QuestionBox::ask() {
    m_answer = kAnswerCancel;
    exec();
    return m_answer;
}

void QuestionBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialogdetail::centre(this);
    dialogdetail::beep();
}

} // namespace veltrix
