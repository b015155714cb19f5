#pragma once

// Keyboard use of the plain lists and tables whose windows act on a click: the row the arrow
// keys move to is chosen as a click chooses it, and Enter does what a double click does.
//
//   followKeyboard(list, [this](int row) { selectParent(kMother, row); });
//   onEnter(grid, [this](int row) { toggleExcluded(row); });

#include <functional>

class QAbstractItemView;

namespace veltrix {

// Calls chosen(row) when a key (arrow, page, Home, End) moves the current row; clicks stay
// with the window's own signal.
void followKeyboard(QAbstractItemView* view, std::function<void(int row)> chosen);

// Calls entered(row) for Enter or Return on the current row; the key goes no further.
void onEnter(QAbstractItemView* view, std::function<void(int row)> entered);

} // namespace veltrix
