#pragma once

// "Transmit" (M_TRN): runs a paced bulk transmit, or the instrument OS update, modally. The
// engine must outlive the window.
//
//   BulkTransmitWindow window(engine, parent);
//   window.runJob(bulkjob::kEverything);          // menu "Transmit All Data"
//   window.runPhantomDump(phantomBank, bank);     // "Dump Bank To Bank X"
//
// For the OS update the window shows what the checked file holds above its status line, and
// Start asks the user's confirmation before anything goes.

#include <QString>
#include <functional>

#include "instrument/instrument_data.h"
#include "midi/bulk_transmit.h"
#include "midi/ui/bulk_transfer_window.h"

class QLabel;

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

    // The update the next opening sends: what the file holds, and the question Start asks
    // (an empty question: Start sends at once).
    void setOsUpdatePlan(const QString& summary, const QString& question);
    // How Start asks; the default is the editor's notice box with OK and Cancel.
    void setConfirmation(std::function<bool(const QString& question)> confirm) {
        m_confirm = std::move(confirm);
    }
    void displayChanged() override;

protected:
    [[nodiscard]] const BulkDisplay& engineDisplay() const override { return m_engine.display(); }
    void engineOpen() override { m_engine.open(); }
    void engineStart() override;
    void enginePacing(int value) override { m_engine.setPacing(value); }
    bool engineClose() override { return m_engine.close(); }
    void engineStop() override { m_engine.stop(); }
    void engineVerify(bool on) override { m_engine.setVerify(on); }

private:
    BulkTransmitEngine& m_engine;
    QLabel* m_updateFile = nullptr;
    QString m_question;
    std::function<bool(const QString&)> m_confirm;
};

} // namespace veltrix
