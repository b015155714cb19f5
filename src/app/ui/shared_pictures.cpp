/*
 * Draws the shared pictures into the struct's pixmaps using theme colours. Then, for a background
 * choice of kFirstBitmapBackground or more, it tries to replace each background with a tile file
 * found through the caller's locate function. Every call overwrites every member, so calling load
 * again redraws from the current theme. It also resets the third background before any file is
 * tried.
 */
#include "app/ui/shared_pictures.h"

#include <QPainter>
#include <QString>

#include "app/ui/theme.h"

namespace veltrix {

namespace {

constexpr int kSwitchSize = 16;
constexpr int kTextureSize = 64;
// Indexed like backgrounds: the first file replaces backgrounds[0], and so on.
constexpr const char* kTileFiles[kBackgroundCount] = {"tileA.bmp", "tileB.bmp", "tileC.bmp"};

QPixmap drawSwitch(bool on) {
    QPixmap p(kSwitchSize, kSwitchSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(theme::colour(theme::Colour::SliderHandleOutline));
    painter.setBrush(theme::colour(on ? theme::Colour::LampOn : theme::Colour::LampOff));
    // A 1.5-pixel inset with a 13-pixel diameter keeps the antialiased outline inside the 16-pixel
    // pixmap.
    painter.drawEllipse(QRectF(1.5, 1.5, kSwitchSize - 3.0, kSwitchSize - 3.0));
    return p;
}

QPixmap drawTexture(const QColor& base, const QColor& line) {
    QPixmap p(kTextureSize, kTextureSize);
    p.fill(base);
    QPainter painter(&p);
    painter.setPen(line);
    // Lines fall at 0, 8 and so on up to 56, eight in each direction. Because 64 is a multiple of
    // 8, the grid runs on unbroken when the tile repeats.
    for (int i = 0; i < kTextureSize; i += 8) {
        painter.drawLine(i, 0, i, kTextureSize);
        painter.drawLine(0, i, kTextureSize, i);
    }
    return p;
}

} // namespace

void SharedPictures::load(int backgroundChoice, const Locate& locate) {
    on = drawSwitch(true);
    off = drawSwitch(false);
    // The idle reset indicator is drawn the same as the off switch.
    resetIdle = drawSwitch(false);
    resetLit = QPixmap(kSwitchSize, kSwitchSize);
    resetLit.fill(Qt::transparent);
    {
        QPainter painter(&resetLit);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(theme::colour(theme::Colour::StepResetBar));
        painter.setPen(theme::colour(theme::Colour::SliderHandleOutline));
        painter.drawEllipse(QRectF(1.5, 1.5, kSwitchSize - 3.0, kSwitchSize - 3.0));
    }
    // The work area's colour with a fine grid a shade apart, one tile each for the Program
    // and the Combo windows.
    const QColor area = theme::colour(theme::Colour::WorkArea);
    backgrounds[0] = drawTexture(area, area.lighter(108));
    backgrounds[1] = drawTexture(area, area.darker(108));
    // The third background has no drawn texture and stays null unless tileC.bmp loads.
    backgrounds[2] = QPixmap();
    // Choices 0 and 1 keep the drawn textures and never touch the files.
    if (backgroundChoice < kFirstBitmapBackground) {
        return;
    }
    for (int i = 0; i < kBackgroundCount; ++i) {
        const std::filesystem::path file = locate(kTileFiles[i]);
        QPixmap tile;
        // A failed load leaves the slot as it was; for example, a missing tileC.bmp leaves
        // backgrounds[2] null. Converting through u16string keeps non-ASCII folder names intact.
        if (tile.load(QString::fromStdU16String(file.u16string()))) {
            backgrounds[static_cast<std::size_t>(i)] = tile;
        }
    }
}

} // namespace veltrix
