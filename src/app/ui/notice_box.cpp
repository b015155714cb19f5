#include "app/ui/notice_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltrix {

namespace {
constexpr int kTextWidth = 300;
}

NoticeBox::NoticeBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("msbo"));
    setModal(true);
    setWindowTitle(QStringLiteral("Veltrix SoundEditor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFixedWidth(kTextWidth);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_answer = kAnswerOk;
        accept();
    });
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_answer = kAnswerCancel;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setButtons(NoticeButtons::Ok);
}

void NoticeBox::setText(const QString& text) {
    m_text->setText(text);
}

void NoticeBox::setButtons(NoticeButtons buttons) {
    m_cancel->setVisible(buttons == NoticeButtons::OkCancel);
}

int NoticeBox::ask() {
    m_answer = kAnswerCancel;
    exec();
    return m_answer;
}

void NoticeBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialogdetail::centre(this);
}

} // namespace veltrix
