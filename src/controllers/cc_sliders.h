#pragma once

// The controller sliders' rows: every Program parameter the instrument moves from a controller
// of its own, with that controller number, in the order the sliders window lists them.

#include <array>
#include <string>

#include "instrument/catalogue.h"

namespace veltrix {

struct CcSliderRow {
    int controller;
    int parameter;
};

inline constexpr int kCcSliderRowCount = 43;
inline constexpr int kCcSlidersVisible = 12;
inline constexpr int kCcSlidersMaxOffset = 31;

inline constexpr std::array<CcSliderRow, kCcSliderRowCount> kCcSliderRows = {{
    {12, 103},  {13, 84},  {20, 0},   {21, 4},   {22, 8},   {23, 12},   {24, 3},   {25, 7},
    {26, 11},   {27, 15},  {28, 2},   {29, 6},   {30, 10},  {31, 14},   {40, 73},  {41, 77},
    {42, 75},   {43, 79},  {62, 60},  {52, 16},  {53, 22},  {54, 17},   {55, 18},  {56, 19},
    {57, 20},   {58, 21},  {59, 82},  {60, 83},  {61, 23},  {75, 26},   {76, 27},  {77, 28},
    {78, 29},   {85, 32},  {86, 33},  {102, 35}, {103, 99}, {104, 101}, {105, 36}, {106, 100},
    {107, 102}, {108, 37}, {109, 38},
}};

// "01. " and the parameter's name, for row 0..42.
[[nodiscard]] std::string ccSliderRowCaption(const Catalogue& catalogue, int row);
// "CC# 12".
[[nodiscard]] std::string ccSliderControllerText(int row);
// The value as the Program editor shows it: the parameter's value text, or the number where
// it has none.
[[nodiscard]] std::string parameterValueText(const Catalogue& catalogue, int parameter, int value);

} // namespace veltrix
