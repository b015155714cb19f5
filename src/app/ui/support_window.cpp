/*
 * A modal dialog that shows the support address as selectable plain text and the home page as a
 * link. Exit closes it as accepted; losing the focus closes it as rejected. The link's activation
 * goes to openWebAddress instead of Qt's own handling. showEvent and changeEvent together use
 * m_wasActive to decide when a lost activation counts.
 */
#include "app/ui/support_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_info.h"
#include "app/ui/message_dialogs.h"

namespace veltrix {

namespace {
constexpr int kTextWidth = 380;
}

SupportWindow::SupportWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HowTo"));
    setModal(true);
    setWindowTitle(QStringLiteral("How to get support and future release information..."));
    // Removes only the title bar's context-help button and keeps every other flag.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const QString email = QString::fromLatin1(appinfo::kSupportEmail);
    const QString home = QString::fromLatin1(appinfo::kHomePage);

    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblSupport"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFixedWidth(kTextWidth);
    text->setText(QStringLiteral("For help with the editor, to report a problem or to hear about "
                                 "future releases, write to:\n\n%1\n\nNews and new releases are "
                                 "published on the home page.")
                      .arg(email));
    // The address can be selected and copied, but the text is not editable or focusable by
    // keyboard.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* caption = new QLabel(QStringLiteral("Veltrix Internet Home Page:"), this);
    caption->setObjectName(QStringLiteral("lblHomePageCaption"));

    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("lblHomePage"));
    link->setTextFormat(Qt::RichText);
    // The address is escaped in both the href and the visible text, so characters such as & or <
    // cannot break the markup.
    link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(home.toHtmlEscaped(), home.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Left off so the label does not open the link itself; only the linkActivated handler below
    // does.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this,
            [](const QString& address) { openWebAddress(address); });

    auto* exitButton = new QPushButton(QStringLiteral("Exit"), this);
    exitButton->setObjectName(QStringLiteral("cmdExit"));
    exitButton->setDefault(true);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addWidget(caption);
    layout->addWidget(link);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SupportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reset on every showing, so a dialog shown again is not closed by a deactivation that arrives
    // before it has been active.
    m_wasActive = false;
    dialogdetail::centre(this);
}

void SupportWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) {
        return;
    }
    // Only a window that was active can lose the focus; the activation that follows showing
    // it must not count as a loss.
    if (isActiveWindow()) {
        m_wasActive = true;
    } else if (m_wasActive && isVisible()) {
        reject();
    }
}

} // namespace veltrix
