#pragma once

// The application's style: Fusion underneath, with group boxes drawn as the instrument's
// section panels (a tinted panel, an accent strip and an accent title that lights up while the
// mouse is over one of its controls) and sliders with a wide groove filled in the section's
// accent and a handle large enough to grab.

#include <QProxyStyle>

namespace veltrix::theme {

class VeltrixStyle : public QProxyStyle {
    Q_OBJECT
public:
    VeltrixStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    void drawGroupBox(const QStyleOptionComplex* option, QPainter* painter,
                      const QWidget* widget) const;
    void drawSlider(const QStyleOptionComplex* option, QPainter* painter,
                    const QWidget* widget) const;
};

// Keeps one focus ring around whichever control has the keyboard focus in the application.
void installFocusMark();

} // namespace veltrix::theme
