#include "app/ui/message_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/message_dialogs.h"

namespace veltrix {

namespace {
constexpr int kMinimumTextWidth = 260;
}

MessageWindow::MessageWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Mesx"));
    setModal(true);
    setWindowTitle(QString());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(kMinimumTextWidth);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageWindow::setText(const QString& text) {
    // Texts written for the instrument's home platform break lines with CR LF.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setText(plain);
}

QString MessageWindow::text() const {
    return m_text->text();
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialogdetail::centre(this);
    dialogdetail::beep();
}

} // namespace veltrix
