#include "app/ui/about_box.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/app_info.h"
#include "app/ui/message_dialogs.h"
#include "app/ui/theme.h"

namespace veltrix {

namespace {

constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 260;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kLineHeight = 22;

// The editor ships no bitmap of its own, so the picture is drawn.
QPixmap drawPicture() {
    QPixmap picture(kPictureWidth, kPictureHeight);
    QPainter p(&picture);
    using theme::Colour;
    QLinearGradient sky(0, 0, 0, kPictureHeight);
    sky.setColorAt(0.0, theme::colour(Colour::PictureBackgroundTop));
    sky.setColorAt(1.0, theme::colour(Colour::PictureBackgroundBottom));
    p.fillRect(picture.rect(), sky);
    p.setPen(QPen(theme::colour(Colour::PictureAccent), 2));
    const int mid = kPictureHeight / 2;
    for (int x = 0; x < kPictureWidth; x += 2) {
        // A stylised saw wave across the picture.
        const int y = mid + 30 - (x % 60);
        p.drawPoint(x, y);
    }
    QFont title = p.font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(theme::colour(Colour::PictureText));
    p.drawText(QRect(0, kMargin, kPictureWidth, 60), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromLatin1(appinfo::kProductName));
    return picture;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setModal(true);
    // No frame: the picture is the window, and without a title bar it cannot be moved.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    const QPixmap picture = drawPicture();
    setFixedSize(picture.size());

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("picture"));
    image->setPixmap(picture);
    image->setGeometry(0, 0, picture.width(), picture.height());

    const int lineWidth = picture.width() - 2 * kMargin;
    const int buttonTop = picture.height() - kMargin - kLineHeight - 4;

    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    theme::setTextColour(version, theme::Colour::PictureText);
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(kMargin, buttonTop - 2 * kLineHeight - 8, lineWidth, kLineHeight);

    auto* stars = new QLabel(QStringLiteral("*  *  *  *  *  "), this);
    stars->setObjectName(QStringLiteral("lblStars"));
    theme::setTextColour(stars, theme::Colour::PictureText);
    stars->setAlignment(Qt::AlignCenter);
    stars->setGeometry(kMargin, buttonTop - kLineHeight - 4, lineWidth, kLineHeight);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setGeometry((picture.width() - kButtonWidth) / 2, buttonTop, kButtonWidth, kLineHeight + 4);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString AboutBox::versionLine() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(appinfo::kVersionMajor)
        .arg(appinfo::kVersionMinor)
        .arg(appinfo::kVersionRevision);
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialogdetail::centre(this);
}

} // namespace veltrix
