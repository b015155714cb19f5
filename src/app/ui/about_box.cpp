/*
 * Builds the frameless, modal About dialog. A picture drawn at run time fills the whole window.
 * Over it, working up from the bottom edge, sit an OK button, the data folder's path, the caption
 * giving the reason for that folder, a row of stars and the version line. The folder and reason
 * come from the choice passed in, or from dataFolderChoice() with the one-argument constructor,
 * and the dialog is centred each time it is shown.
 */
#include "app/ui/about_box.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/app_info.h"
#include "app/ui/message_dialogs.h"
#include "app/ui/theme.h"
#include "files/ui/app_folders.h"

namespace veltrix {

namespace {

constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 300;
constexpr int kWaveMiddle = 126;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kLineHeight = 22;
constexpr int kLineGap = 2;

// The editor ships no bitmap of its own, so the picture is drawn.
QPixmap drawPicture() {
    // The pixmap is not cleared first; the gradient fillRect below covers its whole rect.
    QPixmap picture(kPictureWidth, kPictureHeight);
    QPainter p(&picture);
    using theme::Colour;
    QLinearGradient sky(0, 0, 0, kPictureHeight);
    sky.setColorAt(0.0, theme::colour(Colour::PictureBackgroundTop));
    sky.setColorAt(1.0, theme::colour(Colour::PictureBackgroundBottom));
    p.fillRect(picture.rect(), sky);
    p.setPen(QPen(theme::colour(Colour::PictureAccent), 2));
    for (int x = 0; x < kPictureWidth; x += 2) {
        // A stylised saw wave across the picture.
        const int y = kWaveMiddle + 30 - (x % 60);
        p.drawPoint(x, y);
    }
    QFont title = p.font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(theme::colour(Colour::PictureText));
    // The title is centred horizontally in a 60-pixel band that starts kMargin below the top.
    p.drawText(QRect(0, kMargin, kPictureWidth, 60), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromLatin1(appinfo::kProductName));
    return picture;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : AboutBox(parent, dataFolderChoice()) {}

AboutBox::AboutBox(QWidget* parent, const DataFolderChoice& folder) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setModal(true);
    // No frame: the picture is the window, and without a title bar it cannot be moved.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    const QPixmap picture = drawPicture();
    // The dialog takes exactly the picture's size, 420 by 300, and cannot be resized.
    setFixedSize(picture.size());

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("picture"));
    image->setPixmap(picture);
    image->setGeometry(0, 0, picture.width(), picture.height());

    const int lineWidth = picture.width() - 2 * kMargin;
    // The rows are placed from the bottom up. With the 300-pixel picture: buttonTop = 300 - 16 -
    // 22 - 4 = 258, pathTop = 258 - 22 - 6 = 230, captionTop = 208, starsTop = 184 and versionTop
    // = 160. Each label is 22 high and 388 wide.
    const int buttonTop = picture.height() - kMargin - kLineHeight - 4;
    const int pathTop = buttonTop - kLineHeight - 3 * kLineGap;
    const int captionTop = pathTop - kLineHeight;
    const int starsTop = captionTop - kLineHeight - kLineGap;
    const int versionTop = starsTop - kLineHeight - kLineGap;

    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    theme::setTextColour(version, theme::Colour::PictureText);
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(kMargin, versionTop, lineWidth, kLineHeight);

    auto* stars = new QLabel(QStringLiteral("*  *  *  *  *  "), this);
    stars->setObjectName(QStringLiteral("lblStars"));
    theme::setTextColour(stars, theme::Colour::PictureText);
    stars->setAlignment(Qt::AlignCenter);
    stars->setGeometry(kMargin, starsTop, lineWidth, kLineHeight);

    // Where the user's settings and banks are: the first thing to know when moving to another
    // computer or making a backup.
    auto* caption = new QLabel(dataFolderCaption(folder.reason), this);
    caption->setObjectName(QStringLiteral("lblDataFolderCaption"));
    theme::setTextColour(caption, theme::Colour::PictureText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(kMargin, captionTop, lineWidth, kLineHeight);

    const QString path = QDir::toNativeSeparators(qStringFromPath(folder.folder));
    auto* where = new QLabel(this);
    where->setObjectName(QStringLiteral("lblDataFolder"));
    where->setAccessibleName(QStringLiteral("Data folder"));
    where->setAccessibleDescription(caption->text() + QLatin1Char(' ') + path);
    where->setToolTip(path);
    theme::setTextColour(where, theme::Colour::PictureText);
    where->setAlignment(Qt::AlignCenter);
    where->setText(QFontMetrics(where->font()).elidedText(path, Qt::ElideMiddle, lineWidth));
    // Selectable, so the path can be copied into a file manager or a backup script.
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setGeometry(kMargin, pathTop, lineWidth, kLineHeight);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // The button is 4 pixels taller than a text row and centred: (420 - 80) / 2 = 170.
    ok->setGeometry((picture.width() - kButtonWidth) / 2, buttonTop, kButtonWidth, kLineHeight + 4);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString AboutBox::versionLine() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(appinfo::kVersionMajor)
        .arg(appinfo::kVersionMinor)
        .arg(appinfo::kVersionRevision);
}

QString AboutBox::dataFolderCaption(DataFolderReason reason) {
    switch (reason) {
    case DataFolderReason::Installed:
        return QStringLiteral("Your settings and banks are kept in your data folder:");
    case DataFolderReason::ReadOnlyFolder:
        return QStringLiteral("The program's folder is read-only; your files are kept in:");
    case DataFolderReason::ProgramFolder:
        // ProgramFolder, and any value the switch does not name, ends at the beside-the-program
        // sentence.
        break;
    }
    return QStringLiteral("Your settings and banks are kept beside the program:");
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred after the base class has handled the show event, and again on every
    // later show.
    dialogdetail::centre(this);
}

} // namespace veltrix
