#pragma once

// The pictures the editing windows share: the on/off switch, the sequencer reset indicator and
// the background textures. The splash window loads them once; with a background choice of
// Program or Combo bitmap, tileA.bmp, tileB.bmp and tileC.bmp from the data folder replace the
// textures (a missing file keeps the one drawn here).

#include <QPixmap>

#include <array>
#include <filesystem>
#include <functional>

namespace veltrix {

inline constexpr int kBackgroundCount = 3;
inline constexpr int kFirstBitmapBackground = 2; // choices above 1 take the bitmap files

struct SharedPictures {
    QPixmap on;
    QPixmap off;
    QPixmap resetIdle;
    QPixmap resetLit;
    std::array<QPixmap, kBackgroundCount> backgrounds;

    // Where a file of the program folder is, by name.
    using Locate = std::function<std::filesystem::path(const char* name)>;

    // Draws the built-in pictures, then takes the bitmap files when the choice asks for them.
    void load(int backgroundChoice, const Locate& locate);
};

} // namespace veltrix
