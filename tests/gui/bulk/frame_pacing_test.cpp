// While a bulk job streams items, the transfer window is repainted and laid out at most once a
// frame, and the frame held back is always drawn: the picture on the screen ends with the values
// the widgets hold. A paint spy records what each watched widget showed when it was last drawn.

#include <QLabel>
#include <QPaintEvent>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/ui/frame_pacer.h"
#include "midi/ui/bulk_receive_window.h"
#include "midi/ui/bulk_transmit_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;
using testing::clickButton;
using testing::whenModalShown;

// What a widget showed at its last paint, read through `shown` when the paint arrives.
class PaintSpy : public QObject {
public:
    void watch(QWidget* widget, std::function<QString()> shown) {
        m_shown[widget] = std::move(shown);
        widget->installEventFilter(this);
    }
    [[nodiscard]] QString lastPainted(QWidget* widget) const {
        const auto it = m_painted.find(widget);
        return it == m_painted.end() ? QStringLiteral("(never painted)") : it->second;
    }
    [[nodiscard]] int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(watched);
            m_painted[w] = m_shown[w]();
            ++m_paints;
        }
        return false;
    }

private:
    std::map<QWidget*, std::function<QString()>> m_shown;
    std::map<QWidget*, QString> m_painted;
    int m_paints = 0;
};

struct Job {
    const char* window;
    int bulkJob;
    // Virtual milliseconds into the job: items keep coming, the job is not over.
    int advanceMs;
};

// The receive asks and stores item after item; the transmit sends them. The manual scheduler
// runs a second and a half of the job in one burst, as a busy event loop would deliver it.
TEST(FramePacing, TheWindowDrawsTheLatestStatusAndProgressAfterABurst) {
    const Job jobs[] = {{"M_REC", bulkjob::kProgramBankA, 1500},
                        {"M_TRN", bulkjob::kProgramBankA + 1, 1500}};
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.window);
        BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
        r.sim.copyMemoryTo(r.data);
        r.transmitPacing.values.fill(0);
        r.receivePacing.values.fill(0);
        BulkReceiveWindow receive(r.receive);
        BulkTransmitWindow transmit(r.transmit);
        FramePacer pacer([&r] { return r.data.state.bulkTransfer; });
        pacer.watch(&receive);
        pacer.watch(&transmit);
        PaintSpy spy;
        bool ran = false;
        whenModalShown(job.window, [&](QWidget* d) {
            // Whatever fails, the window closes: the job's modal loop must end.
            const auto finish = [&] {
                ran = true;
                d->close();
            };
            auto* status = d->findChild<QLabel*>(QStringLiteral("lblStatus"));
            auto* progress = d->findChild<QProgressBar*>(QStringLiteral("prgProgress"));
            if (status == nullptr || progress == nullptr) {
                ADD_FAILURE() << "no status or progress";
                return finish();
            }
            spy.watch(status, [status] { return status->text(); });
            spy.watch(progress, [progress] { return QString::number(progress->value()); });
            clickButton(d, "cmdStart");
            for (int ms = 0; ms < job.advanceMs; ms += 10) {
                r.scheduler.advance(10);
                QCoreApplication::processEvents();
            }
            EXPECT_TRUE(r.data.state.bulkTransfer) << "the job must still be running";
            EXPECT_GT(pacer.heldCount(), 0) << "the burst was drawn item by item";
            // The frame held back comes: what is drawn is what the widgets hold.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !pacer.holding(); }, 2000));
            QCoreApplication::processEvents();
            EXPECT_EQ(spy.lastPainted(status), status->text());
            EXPECT_EQ(spy.lastPainted(progress), QString::number(progress->value()));
            EXPECT_GT(progress->value(), 1);
            finish();
        });
        if (job.window == std::string("M_REC")) {
            receive.runJob(job.bulkJob);
        } else {
            transmit.runJob(job.bulkJob);
        }
        EXPECT_TRUE(ran);
    }
}

// Outside a job nothing waits for a frame: two changes in a row are both drawn at once.
TEST(FramePacing, NothingIsHeldWhileNoJobRuns) {
    QLabel label;
    FramePacer pacer([] { return false; });
    pacer.watch(&label);
    PaintSpy spy;
    spy.watch(&label, [&label] { return label.text(); });
    label.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.paints() > 0; }, 2000));
    for (const char* text : {"first", "second"}) {
        label.setText(QString::fromLatin1(text));
        QCoreApplication::processEvents();
        EXPECT_EQ(spy.lastPainted(&label), QString::fromLatin1(text));
    }
    EXPECT_EQ(pacer.heldCount(), 0);
}

} // namespace
} // namespace veltrix
