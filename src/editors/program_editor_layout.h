#pragma once

// What the Program editor shows: the kind of control each Program parameter gets, and the
// groups with their captions and rows, in reading order. The widgets are built from this table.

#include <string>
#include <vector>

namespace veltrix {

enum class ParameterKind {
    Slider,               // slider and value field
    OnOff,                // a two-state picture instead of slider and value field
    Shape,                // slider, value field and a wave thumbnail
    List,                 // value field only; a click opens the value picker
    Destination,          // value field only; a click opens the destination picker
    SequencerDestination, // as Destination, with the sequencer destinations offered too
};

ParameterKind parameterKind(int parameter);
[[nodiscard]] bool hasSlider(ParameterKind kind);

// One value control on a row. An empty caption means the field shares the row's caption
// (an amount's destination, for instance).
struct LayoutField {
    std::string caption;
    int parameter = 0;
};

using LayoutRow = std::vector<LayoutField>;

struct LayoutGroup {
    std::string caption;                     // empty for the untitled group
    std::vector<std::string> columnCaptions; // one per column where the group has several
    std::vector<std::vector<LayoutRow>> columns;
    int envelope = 0;       // 1..3: the group shows that envelope's thumbnail
    bool analog = false;    // oscillators 1 and 2 are marked as analog
    bool stepCells = false; // the sequencer group carries the step cells
};

const std::vector<LayoutGroup>& programEditorGroups();

// The position in programEditorGroups() of the group that shows a parameter (the group whose
// title lights up while the mouse is over the parameter); -1 for a number no group shows.
[[nodiscard]] int groupOfParameter(int parameter);

} // namespace veltrix
