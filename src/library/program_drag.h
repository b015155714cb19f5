#pragma once

// Programs travel between the bank grids, the phantom banks, the library and the genetics
// window by drag and drop. A drag carries only where it began: the window that takes the drop
// reads the record from the source's own selection, as the instrument's editors always have
// (a bank grid's selected slot, the phantom grid's selected row, the selected kid, the top
// offspring picked up when the drag began).

namespace veltrix {

enum class ProgramDragSource {
    BankGrid,     // one of the Program bank window's four grids; bank 0..3
    PhantomGrid,  // the phantom banks window's grid
    Kid,          // the genetics window's offspring list
    TopOffspring, // the genetics window's top-offspring list
    LibraryList,  // the library window's list; index is the library entry
    LibraryBank,  // the library window's own bank grid; index is the row
};

struct ProgramDrag {
    ProgramDragSource source = ProgramDragSource::BankGrid;
    int bank = 0;  // bank grid: the bank; phantom grid: the phantom bank
    int index = 0; // the row or entry where the drag began
};

} // namespace veltrix
