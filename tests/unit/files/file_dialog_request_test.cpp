/*
 * Checks that qtFilterText turns "label|pattern|" filter lists into Qt's ";;"-joined form, with
 * the final pipe optional, the pattern added in parentheses to a label that lacks it, and an empty
 * filter left empty.
 */
#include "files/file_dialog_request.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

TEST(FileDialogRequest, FiltersInQtForm) {
    struct Case {
        const char* filter;
        const char* qt;
    };
    for (const Case& c : {
             Case{"Veltrix (*.qvl)|*.qvl|", "Veltrix (*.qvl)"},
             Case{"Program Library (*.qlr)|*.qlr|Program Bank(*.qbp)|*.qbp|Sysex (*.syx)|*.syx|",
                  "Program Library (*.qlr);;Program Bank(*.qbp);;Sysex (*.syx)"},
             Case{"Sequence Templates (*.qsq)|*.qsq", "Sequence Templates (*.qsq)"},
             Case{"All files|*.*|", "All files (*.*)"},
             Case{"", ""},
         }) {
        EXPECT_EQ(qtFilterText(c.filter), c.qt) << c.filter;
    }
    // The filter of the loadSingleProgram dialog request converts through the same function.
    EXPECT_EQ(qtFilterText(filedialog::loadSingleProgram().filter),
              "Load Single Program (*.qvp);;Sysex (*.syx);;All files (*.*)");
}

} // namespace
} // namespace veltrix
