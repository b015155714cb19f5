#pragma once

// "Transmit" (M_TRN): runs a paced bulk transmit, or the instrument OS update, modally. The
// engine must outlive the window.
//
//   BulkTransmitWindow window(engine, parent);
//   window.runJob(bulkjob::kEverything);          // menu "Transmit All Data"
//   window.runPhantomDump(phantomBank, bank);     // "Dump Bank To Bank X"

#include "instrument/instrument_data.h"
#include "midi/bulk_transmit.h"
#include "midi/ui/bulk_transfer_window.h"

namespace veltrix {

class BulkTransmitWindow : public BulkTransferWindow {
    Q_OBJECT
public:
    explicit BulkTransmitWindow(BulkTransmitEngine& engine, QWidget* parent = nullptr);
    ~BulkTransmitWindow() override;

    // Sets BulkJob, builds its queue and shows the window modally; returns when it has closed.
    int runJob(int bulkJob);
    int runPhantomDump(const ProgramBank& phantom, int targetBank);

    [[nodiscard]] BulkTransmitEngine& engine() const { return m_engine; }

protected:
    [[nodiscard]] const BulkDisplay& engineDisplay() const override { return m_engine.display(); }
    void engineOpen() override { m_engine.open(); }
    void engineStart() override { m_engine.start(); }
    void enginePacing(int value) override { m_engine.setPacing(value); }
    bool engineClose() override { return m_engine.close(); }
    void engineStop() override { m_engine.stop(); }
    void engineVerify(bool on) override { m_engine.setVerify(on); }

private:
    BulkTransmitEngine& m_engine;
};

} // namespace veltrix
