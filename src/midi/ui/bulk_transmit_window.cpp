/*
 * Adds two things to the shared transfer frame: an update-file label above everything else, and a
 * confirmation asked before an OS update starts. Every other window action goes straight to the
 * transmit engine. runJob and runPhantomDump both clear the update plan before preparing the
 * engine. A summary or question from an earlier opening therefore never shows for a plain
 * transmit.
 */
#include "midi/ui/bulk_transmit_window.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/ui/message_dialogs.h"

namespace veltrix {

BulkTransmitWindow::BulkTransmitWindow(BulkTransmitEngine& engine, QWidget* parent)
    : BulkTransferWindow(QStringLiteral("M_TRN"), QStringLiteral("Transmit"), parent),
      m_engine(engine) {
    m_updateFile = new QLabel(this);
    m_updateFile->setObjectName(QStringLiteral("lblUpdateFile"));
    m_updateFile->setTextFormat(Qt::PlainText);
    m_updateFile->setWordWrap(true);
    m_updateFile->setAccessibleName(QStringLiteral("Update file"));
    m_updateFile->hide();
    // The label is placed first only when the frame's layout is a box layout; otherwise it exists
    // but is never laid out.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->insertWidget(0, m_updateFile);
    }
    m_engine.setView(this);
}

void BulkTransmitWindow::setOsUpdatePlan(const QString& summary, const QString& question) {
    m_updateFile->setText(summary);
    m_question = question;
}

void BulkTransmitWindow::displayChanged() {
    BulkTransferWindow::displayChanged();
    const TransmitPhase phase = m_engine.job().phase;
    // The file label shows while an OS update job waits at Idle or while it sends. Any other phase
    // hides it, and so does an empty summary: a plain job at Idle has osUpdateMode false and stays
    // hidden.
    const bool update = (m_engine.job().osUpdateMode && phase == TransmitPhase::Idle) ||
                        phase == TransmitPhase::OsUpdateSending;
    m_updateFile->setVisible(update && !m_updateFile->text().isEmpty());
}

void BulkTransmitWindow::engineStart() {
    if (m_engine.job().osUpdateMode && !m_question.isEmpty()) {
        // A confirmation given through setConfirmation replaces the notice box. Any answer other
        // than yes returns without touching the engine, so the job stays where it was.
        const bool yes = m_confirm
                             ? m_confirm(m_question)
                             : showNotice(this, m_question, NoticeButtons::OkCancel) == kAnswerOk;
        if (!yes) {
            return;
        }
    }
    m_engine.start();
}

BulkTransmitWindow::~BulkTransmitWindow() {
    if (m_engine.view() == this) {
        m_engine.setView(nullptr);
    }
    // The view is cleared only if it is still this window, so a newer window registered on the
    // same engine keeps its view.
    m_engine.shutDown();
}

int BulkTransmitWindow::runJob(int bulkJob) {
    setOsUpdatePlan({}, {});
    m_engine.prepareJob(bulkJob);
    return exec();
}

int BulkTransmitWindow::runPhantomDump(const ProgramBank& phantom, int targetBank) {
    setOsUpdatePlan({}, {});
    m_engine.preparePhantomDump(phantom, targetBank);
    return exec();
}

} // namespace veltrix
