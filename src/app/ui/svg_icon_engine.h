#pragma once

// Icons drawn from their SVG at whatever size and pixel ratio they are asked for, so a toolbar
// on a high-density screen is as sharp as on an ordinary one. Themed icons are drawn in the ink
// and accent of the current look: their files use two marker colours that are replaced.

#include <QByteArray>
#include <QHash>
#include <QIconEngine>
#include <QString>

namespace veltrix::theme {

// The colours the icon files are drawn with; a themed icon gets the look's own instead.
inline constexpr const char* kIconInk = "#1d2127";
inline constexpr const char* kIconAccent = "#e07b00";

class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(QString resource, bool themed);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    [[nodiscard]] QIconEngine* clone() const override;
    [[nodiscard]] QString key() const override;
    [[nodiscard]] bool isNull() override;

    // The SVG text as drawn in a mode of the current look.
    [[nodiscard]] QByteArray svgFor(QIcon::Mode mode) const;

private:
    QString m_resource;
    bool m_themed;
    QByteArray m_svg;
    QHash<QString, QPixmap> m_cache;
};

} // namespace veltrix::theme
