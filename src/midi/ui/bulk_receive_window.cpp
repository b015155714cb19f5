/*
 * Binds a receive engine to the shared transfer frame. The window registers itself as the engine's
 * view when built, and detaches and closes the engine when destroyed.
 */
#include "midi/ui/bulk_receive_window.h"

namespace veltrix {

BulkReceiveWindow::BulkReceiveWindow(BulkReceiveEngine& engine, QWidget* parent)
    : BulkTransferWindow(QStringLiteral("M_REC"), QStringLiteral("Receive"), parent),
      m_engine(engine) {
    m_engine.setView(this);
}

BulkReceiveWindow::~BulkReceiveWindow() {
    if (m_engine.view() == this) {
        m_engine.setView(nullptr);
    }
    m_engine.close();
}

int BulkReceiveWindow::runJob(int bulkJob) {
    m_engine.prepareJob(bulkJob);
    return exec();
}

} // namespace veltrix
