#pragma once

// "Receive" (M_REC): runs a paced bulk receive modally. The job starts with "Start". The
// engine must outlive the window.
//
//   BulkReceiveWindow window(engine, parent);
//   window.runJob(bulkjob::kEverything);          // menu "Receive All Data"

#include "midi/bulk_receive.h"
#include "midi/ui/bulk_transfer_window.h"

namespace veltrix {

class BulkReceiveWindow : public BulkTransferWindow {
    Q_OBJECT
public:
    explicit BulkReceiveWindow(BulkReceiveEngine& engine, QWidget* parent = nullptr);
    ~BulkReceiveWindow() override;

    // Sets BulkJob and shows the window modally; returns when it has closed.
    int runJob(int bulkJob);

    [[nodiscard]] BulkReceiveEngine& engine() const { return m_engine; }

protected:
    [[nodiscard]] const BulkDisplay& engineDisplay() const override { return m_engine.display(); }
    void engineOpen() override { m_engine.open(); }
    void engineStart() override { m_engine.start(); }
    void enginePacing(int value) override { m_engine.setPacing(value); }
    bool engineClose() override { return m_engine.close(); }

private:
    BulkReceiveEngine& m_engine;
};

} // namespace veltrix
