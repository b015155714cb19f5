#pragma once

// The running editor with two known Programs in the banks (A001 low, B006 high; B007 empty)
// and the low one in the edit buffer, for the Morpher and genetics tests. Every message the
// simulated instrument gets is recorded; whole-Program sends are counted.

#include <QListView>
#include <QTest>

#include "instrument/catalogue.h"
#include "instrument/messages.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/unit/tools/tools_fixture.h"

namespace veltrix::testing {

struct Tools : Shell {
    MainWindow* main = nullptr;
    ProgramRecord low;
    ProgramRecord high;

    void SetUp() override {
        Shell::SetUp();
        main = &startAndWait();
        low = programAt(harness->catalogue(), false, "Low Base");
        high = programAt(harness->catalogue(), true, "High Target");
        ProgramBanks& banks = harness->data().programBanks;
        banks[0][0] = low;
        banks[1][5] = high;
        banks[1][6] = ProgramRecord{}; // an empty slot
        harness->stores().program.sendProgramToEditBuffer(low.data, low.name, true);
        received.clear();
    }

    [[nodiscard]] int wholeProgramSends() const {
        int n = 0;
        for (const Bytes& m : received) {
            n += parseMessage(m).kind == MessageKind::EditBufferDump ? 1 : 0;
        }
        return n;
    }
    // The Program the instrument's edit buffer holds now, as 192 bytes.
    [[nodiscard]] std::string instrumentData() const {
        return dataFromEditBuffer(simulator->instrument().editBuffer(0));
    }

    template <typename T> static T* in(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void clickRow(QListView* list, int row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace veltrix::testing
