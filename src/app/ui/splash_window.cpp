/*
 * Draws and places the start-up picture. The constructor lays out two labels, the bold title at
 * the top and the version line at the bottom, with a stretch between them. paintEvent paints the
 * gradient, a sine and a sawtooth wave, the product name and a one-pixel frame underneath those
 * labels. showEvent centres the window each time it is shown. Every colour comes from
 * theme::colour, so the picture follows whatever look theme::install last chose.
 */
#include "app/ui/splash_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

#include "app/app_info.h"
#include "app/ui/theme.h"

namespace veltrix {

namespace {

// The picture's size in pixels. paintEvent draws from kWidth rather than width(), and the two
// agree only because setFixedSize pins the widget to these values.
constexpr int kWidth = 460;
constexpr int kHeight = 280;
// The waves sit in a 60-pixel band whose top is at y 150. The product name is drawn 8 pixels below
// the band, at y 218.
constexpr int kWaveTop = 150;
constexpr int kWaveHeight = 60;
constexpr int kWaveCycles = 3;
constexpr int kPolyPointSize = 44;
constexpr int kVersionPointSize = 11;

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("intr"));
    // Closing only hides the window; the object stays until whoever owns it deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(kWidth, kHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 20);

    auto* poly = new QLabel(QStringLiteral("POLY"), this);
    poly->setObjectName(QStringLiteral("lblPoly"));
    QFont big = poly->font();
    big.setPointSize(kPolyPointSize);
    big.setBold(true);
    big.setLetterSpacing(QFont::PercentageSpacing, 120);
    poly->setFont(big);
    poly->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    theme::setTextColour(poly, theme::Colour::PictureAccent);

    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont small = version->font();
    small.setPointSize(kVersionPointSize);
    version->setFont(small);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    theme::setTextColour(version, theme::Colour::PictureText);

    layout->addWidget(poly);
    layout->addStretch();
    layout->addWidget(version);
}

// Three numbers joined by dots, taken from appinfo. It is static, so it can be used without a
// window.
QString SplashWindow::versionLine() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(appinfo::kVersionMajor)
        .arg(appinfo::kVersionMinor)
        .arg(appinfo::kVersionRevision);
}

void SplashWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a primary screen the window stays where the system put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

// The editor ships no bitmap of its own: a dark panel with the instrument's waves drawn on it.
void SplashWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    using theme::Colour;
    back.setColorAt(0.0, theme::colour(Colour::PictureBackgroundTop));
    back.setColorAt(1.0, theme::colour(Colour::PictureBackgroundBottom));
    p.fillRect(rect(), back);

    // With 24-pixel margins the wave is 412 pixels wide. The loop adds one point per pixel, 413 in
    // all, and the phase runs from 0 to 3, so three whole cycles fit.
    const double left = 24.0;
    const double width = kWidth - 2 * left;
    QPainterPath sine;
    QPainterPath saw;
    for (int x = 0; x <= static_cast<int>(width); ++x) {
        const double phase = kWaveCycles * x / width;
        const double s = std::sin(2.0 * std::numbers::pi * phase);
        // A sawtooth from -1 to 1, made from the fractional part of the phase stretched and
        // shifted. At each whole cycle it drops back, and that drop is drawn as one steep line
        // between neighbouring points.
        const double w = 2.0 * (phase - std::floor(phase)) - 1.0;
        // Y grows downward, hence the minus. The sine swings 30 pixels either side of y 180 (150
        // to 210). The sawtooth is divided by 2.5 and swings 24 pixels (156 to 204), so it stays
        // inside the sine's band.
        const QPointF ps(left + x, kWaveTop + kWaveHeight / 2.0 - s * kWaveHeight / 2.0);
        const QPointF pw(left + x, kWaveTop + kWaveHeight / 2.0 - w * kWaveHeight / 2.5);
        if (x == 0) {
            sine.moveTo(ps);
            saw.moveTo(pw);
        } else {
            sine.lineTo(ps);
            saw.lineTo(pw);
        }
    }
    p.setPen(QPen(theme::colour(Colour::PictureAccent), 2.0));
    p.drawPath(sine);
    p.setPen(QPen(theme::colour(Colour::PictureDetail), 1.5));
    p.drawPath(saw);

    p.setPen(theme::colour(Colour::PictureText));
    QFont name = font();
    name.setPointSize(kVersionPointSize);
    p.setFont(name);
    p.drawText(QRect(0, kWaveTop + kWaveHeight + 8, kWidth, 24), Qt::AlignHCenter,
               QString::fromLatin1(appinfo::kProductName));
    p.setPen(QPen(theme::colour(Colour::PictureAccent), 1.0));
    // Shrinking the rect by one keeps the frame's right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace veltrix
