#include "midi/ui/bulk_transmit_window.h"

namespace veltrix {

BulkTransmitWindow::BulkTransmitWindow(BulkTransmitEngine& engine, QWidget* parent)
    : BulkTransferWindow(QStringLiteral("M_TRN"), QStringLiteral("Transmit"), parent),
      m_engine(engine) {
    m_engine.setView(this);
}

BulkTransmitWindow::~BulkTransmitWindow() {
    if (m_engine.view() == this) {
        m_engine.setView(nullptr);
    }
    m_engine.shutDown();
}

int BulkTransmitWindow::runJob(int bulkJob) {
    m_engine.prepareJob(bulkJob);
    return exec();
}

int BulkTransmitWindow::runPhantomDump(const ProgramBank& phantom, int targetBank) {
    m_engine.preparePhantomDump(phantom, targetBank);
    return exec();
}

} // namespace veltrix
