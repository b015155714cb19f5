// The whole editor receives a Program bank from an instrument that answers at once. During the
// job the main window is drawn at most once a frame; after it, the bank list and the status
// line on the screen show what the editor now holds.

#include <QLabel>
#include <QPaintEvent>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/ui/frame_pacer.h"
#include "library/ui/bank_grid.h"
#include "library/ui/bank_grid_model.h"
#include "library/ui/program_bank_window.h"
#include "shell_fixture.h"
#include "tests/gui/dialogs/modal_helper.h"

namespace veltrix::testing {
namespace {

// What a widget showed at its last paint, read through `shown` when the paint arrives.
class PaintSpy : public QObject {
public:
    void watch(QWidget* widget, std::function<std::string()> shown) {
        m_shown[widget] = std::move(shown);
        widget->installEventFilter(this);
    }
    [[nodiscard]] std::string lastPainted(QWidget* widget) const {
        const auto it = m_painted.find(widget);
        return it == m_painted.end() ? "(never painted)" : it->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(watched);
            m_painted[w] = m_shown[w]();
        }
        return false;
    }

private:
    std::map<QWidget*, std::function<std::string()>> m_shown;
    std::map<QWidget*, std::string> m_painted;
};

// The names of the rows the grid has on the screen; a row scrolled out of view is not drawn.
std::string visibleNames(const BankGrid& grid) {
    const int first = std::max(0, grid.rowAt(0));
    int last = grid.rowAt(grid.viewport()->height() - 1);
    last = last < 0 ? kSlotsPerBank - 1 : last;
    std::string shown;
    for (int s = first; s <= last; ++s) {
        shown += grid.rows().name(s) + "|";
    }
    return shown;
}

TEST_F(Shell, AfterAReceiveTheBankListAndStatusLineShowWhatArrived) {
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        ProgramRecord p = simulator->instrument().program(0, s);
        p.name = "Arrived " + std::to_string(1000 + s).substr(1) + "     ";
        simulator->instrument().setProgram(0, s, p);
    }
    ProgramBankWindow* bank = harness->programBank();
    ASSERT_NE(bank, nullptr);
    bank->showCurrentBank(0);
    BankGrid* grid = bank->grid(0);
    auto* statusA = main.findChild<QLabel*>(QStringLiteral("StatA"));
    auto* statusB = main.findChild<QLabel*>(QStringLiteral("StatB"));
    ASSERT_NE(statusA, nullptr);
    ASSERT_NE(statusB, nullptr);
    PaintSpy spy;
    spy.watch(grid->viewport(), [grid] { return visibleNames(*grid); });
    spy.watch(statusA, [statusA] { return statusA->text().toStdString(); });
    spy.watch(statusB, [statusB] { return statusB->text().toStdString(); });
    auto* pacer = harness->findChild<FramePacer*>();
    ASSERT_NE(pacer, nullptr);
    const int heldBefore = pacer->heldCount();

    whenModalShown(QStringLiteral("M_REC"), [](QWidget* d) { clickButton(d, "cmdStart"); });
    main.bulkReceive(bulkjob::kProgramBankA);

    for (int s = 0; s < kSlotsPerBank; ++s) {
        ASSERT_EQ(grid->rows().name(s), simulator->instrument().program(0, s).name) << s;
    }
    EXPECT_GT(pacer->heldCount(), heldBefore) << "the bank was drawn item by item";
    ASSERT_TRUE(QTest::qWaitFor([pacer] { return !pacer->holding(); }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(spy.lastPainted(grid->viewport()), visibleNames(*grid));
    EXPECT_EQ(spy.lastPainted(statusA), statusA->text().toStdString());
    EXPECT_EQ(spy.lastPainted(statusB), statusB->text().toStdString());
}

} // namespace
} // namespace veltrix::testing
