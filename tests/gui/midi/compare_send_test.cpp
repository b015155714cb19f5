// "Send To Veltrix" and "Send All To Veltrix" of the compare window, against the simulated
// instrument behind its cable in virtual time: a row is settled only when reading the slot back
// shows the instrument took it, nothing is marked when nothing went, and a stopped "Send All"
// leaves exactly the rows of the slots that still differ.

#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

#include "midi/ui/compare_with_instrument_window.h"
#include "tests/support/screenshots.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix::testing {
namespace {

constexpr int kBankA = 0;
constexpr int kCutoff = 16;

class CompareSend : public ::testing::Test {
protected:
    void SetUp() override {
        rig.sim.copyMemoryTo(rig.data);
        for (int slot : kEdited) {
            std::string& d = rig.data.programBanks[kBankA][static_cast<std::size_t>(slot)].data;
            d[kCutoff] = static_cast<char>((static_cast<std::uint8_t>(d[kCutoff]) + 1) % 100);
        }
        window = std::make_unique<CompareWithInstrumentWindow>(rig.ctx, rig.stores, rig.scheduler,
                                                               rig.dispatcher, rig.receivePacing,
                                                               rig.transmitPacing);
        ASSERT_TRUE(window->choose(QStringLiteral("Program Bank A")));
        window->compare();
        rig.scheduler.runUntilIdle();
        ASSERT_EQ(slotsOfRows(), std::vector<int>(std::begin(kEdited), std::end(kEdited)))
            << window->statusText().toStdString();
        rig.wire.clear();
    }
    void TearDown() override { window.reset(); }

    [[nodiscard]] std::vector<int> slotsOfRows() const {
        std::vector<int> found;
        for (const SlotDifference& d : window->rows()) {
            found.push_back(d.item.slot);
        }
        return found;
    }
    [[nodiscard]] int dumpsSent() const {
        return static_cast<int>(rig.sentWith(opcode::kProgramDump).size());
    }
    void selectRowOfSlot(int slot) {
        const auto& rows = window->rows();
        const auto it = std::find_if(rows.begin(), rows.end(), [slot](const SlotDifference& d) {
            return d.item.slot == slot;
        });
        ASSERT_NE(it, rows.end());
        window->table()->selectRow(static_cast<int>(it - rows.begin()));
    }

    static constexpr int kEdited[] = {2, 5, 9, 40};
    BulkRig rig{InstrumentModel::PolyVeltrix, false, SimTiming{}};
    std::unique_ptr<CompareWithInstrumentWindow> window;
};

TEST_F(CompareSend, ARowSentIsSettledOnlyWhenTheSlotReadBackMatches) {
    // The instrument takes slot 9 wrongly; slot 5 arrives as sent.
    rig.sim.corruptSlot(kBankA, 9);
    selectRowOfSlot(5);
    window->show();
    saveManualPicture(window->grab().toImage(), QStringLiteral("compare-with-veltrix"));
    window->sendSelected();
    EXPECT_EQ(slotsOfRows(), (std::vector<int>{2, 5, 9, 40})) << "settled before reading back";
    rig.scheduler.runUntilIdle();
    EXPECT_EQ(dumpsSent(), 1);
    EXPECT_EQ(rig.requests().size(), 1U) << "the slot is read back";
    EXPECT_EQ(slotsOfRows(), (std::vector<int>{2, 9, 40}));

    selectRowOfSlot(9);
    window->sendSelected();
    rig.scheduler.runUntilIdle();
    EXPECT_EQ(slotsOfRows(), (std::vector<int>{2, 9, 40})) << "the instrument did not take it";
    EXPECT_EQ(window->statusText(),
              QStringLiteral("1 of 1 sent slots still differ when read back: the Veltrix did not "
                             "take them."));
}

TEST_F(CompareSend, OfflineEditingSendsNothingAndSettlesNothing) {
    rig.data.state.offlineEditing = true;
    selectRowOfSlot(5);
    window->sendSelected();
    window->sendAll();
    rig.scheduler.runUntilIdle();
    EXPECT_TRUE(rig.wire.empty());
    EXPECT_EQ(slotsOfRows(), (std::vector<int>{2, 5, 9, 40}));
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("OFF-LINE editing is on")))
        << window->statusText().toStdString();
}

TEST_F(CompareSend, AStoppedSendAllLeavesTheRowsOfWhatDidNotGo) {
    window->sendAll();
    // Two records have gone when the user stops; the other two never go.
    while (dumpsSent() < 2) {
        rig.scheduler.advance(1);
    }
    window->stop();
    rig.scheduler.runUntilIdle();
    EXPECT_EQ(dumpsSent(), 2);
    EXPECT_EQ(slotsOfRows(), (std::vector<int>{9, 40}));
    for (int slot : {2, 5}) {
        EXPECT_EQ(rig.sim.program(kBankA, slot).data, rig.data.programBanks[kBankA][slot].data);
    }
}

} // namespace
} // namespace veltrix::testing
