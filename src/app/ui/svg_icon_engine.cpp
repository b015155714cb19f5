/*
 * Renders icons from an SVG resource that is read once, at construction. svgFor swaps the marker
 * colours for the current look's ink and accent. pixmap rasterises that text at the requested size
 * and caches the result by look, mode and size. paint asks pixmap for device pixels, so the icon
 * is sharp at any pixel ratio. The icon's on/off state is ignored throughout.
 */
#include "app/ui/svg_icon_engine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "app/ui/theme.h"

namespace veltrix::theme {

namespace {

QByteArray readResource(const QString& resource) {
    QFile file(resource);
    // A resource that cannot be opened gives an empty array. That makes isNull true and every
    // pixmap transparent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray hex(const QColor& c) {
    return c.name(QColor::HexRgb).toLatin1();
}

} // namespace

SvgIconEngine::SvgIconEngine(QString resource, bool themed)
    : m_resource(std::move(resource)), m_themed(themed), m_svg(readResource(m_resource)) {}

QByteArray SvgIconEngine::svgFor(QIcon::Mode mode) const {
    // Unthemed icons keep their file's colours except when disabled. In that mode both markers
    // become the disabled button-text colour.
    if (!m_themed && mode != QIcon::Disabled) {
        return m_svg;
    }
    const QPalette p = palette(variant());
    QColor ink = p.color(QPalette::Active, QPalette::ButtonText);
    // The accent is always the Oscillators section's accent, whatever widget shows the icon.
    QColor accent = sectionAccent(Section::Oscillators);
    if (mode == QIcon::Disabled) {
        ink = p.color(QPalette::Disabled, QPalette::ButtonText);
        accent = ink;
    }
    QByteArray svg = m_svg;
    // A plain text replacement: only markers written exactly as kIconInk and kIconAccent are
    // changed. QColor::name writes lowercase "#rrggbb", which matches how the markers themselves
    // are written.
    svg.replace(kIconInk, hex(ink));
    svg.replace(kIconAccent, hex(accent));
    return svg;
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    Q_UNUSED(state);
    if (size.isEmpty()) {
        return {};
    }
    // The variant is part of the key, so a change of look creates new entries instead of reusing
    // old colours. Entries are never removed.
    const QString cacheKey = QStringLiteral("%1-%2-%3x%4")
                                 .arg(static_cast<int>(variant()))
                                 .arg(static_cast<int>(mode))
                                 .arg(size.width())
                                 .arg(size.height());
    if (const auto it = m_cache.constFind(cacheKey); it != m_cache.constEnd()) {
        return *it;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svgFor(mode));
    // An SVG that fails to parse still yields a transparent pixmap of the requested size, and that
    // pixmap is cached too.
    if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Keep the drawing's proportions inside the requested box.
        QSizeF drawn = renderer.defaultSize();
        drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
        // Centres the scaled drawing. For example, a 24×24 drawing in a 48×32 box becomes 32×32,
        // placed at x 8, y 0.
        const QRectF target((size.width() - drawn.width()) / 2,
                            (size.height() - drawn.height()) / 2, drawn.width(), drawn.height());
        renderer.render(&painter, target);
    }
    QPixmap result = QPixmap::fromImage(image);
    m_cache.insert(cacheKey, result);
    return result;
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state) {
    // A 16×16 rect on a device with ratio 2 asks for a 32×32 pixmap. Setting the ratio on it makes
    // it fill the 16×16 rect without being scaled down.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QPixmap pm = pixmap(rect.size() * ratio, mode, state);
    pm.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, pm);
}

// Any requested size is reported as available, since the SVG is drawn afresh at every size.
QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QIconEngine* SvgIconEngine::clone() const {
    // The copy reads the resource again and starts with an empty cache.
    return new SvgIconEngine(m_resource, m_themed);
}

QString SvgIconEngine::key() const {
    return QStringLiteral("veltrix-svg");
}

bool SvgIconEngine::isNull() {
    return m_svg.isEmpty();
}

} // namespace veltrix::theme
