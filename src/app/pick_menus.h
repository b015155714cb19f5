#pragma once

// What the pop-up pickers of the Program editor offer, and the small helpers the bank,
// phantom-bank and snapshot windows share. No widgets here: the menus are built from these.

#include <optional>
#include <string>
#include <vector>

#include "instrument/catalogue.h"

namespace veltrix {

// The four sequencer destinations are the only parameters that may reach the MIDI and clock
// targets, so only their picker has the "SEQUENCER" group.
inline constexpr int kFirstSequencerDestination = 56;
inline constexpr int kLastSequencerDestination = 59;

// One caption per value of the parameter, item i standing for value i.
std::vector<std::string> valuePickerItems(const Catalogue& catalogue, int parameter);

struct DestinationItem {
    std::string caption;
    int value = 0;
};

// A run of items either at the top level (empty group) or in a submenu named by group.
struct DestinationGroup {
    std::string group;
    std::vector<DestinationItem> items;
};

[[nodiscard]] bool isSequencerDestination(int parameter);
// The picker's tree for a parameter, in menu order.
std::vector<DestinationGroup> destinationTree(int parameter);

// Ordering by name: mode S keys on characters 1..16 of each record, mode M on 17..32.
enum class SortKey { S, M };
// Case-insensitive; records with the same key keep their order.
std::vector<std::string> sortByName(const std::vector<std::string>& records, SortKey key);

// The group label of the Program editor that a label index belongs to, 0 for none.
[[nodiscard]] int parameterGroup(int labelIndex);

// Group captions 19, 20 and 21 open the filter, VCA and third envelope editors (1..3).
[[nodiscard]] std::optional<int> envelopeForCaption(int captionIndex);

struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CellRect&) const = default;
};

// A rename box laid exactly over a grid cell: the grid's position plus the cell's offset.
[[nodiscard]] CellRect renameBoxPlacement(const CellRect& grid, const CellRect& cell);

} // namespace veltrix
