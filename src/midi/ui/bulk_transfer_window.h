#pragma once

// The frame both transfer windows share: a status line, "Start", a progress bar and the pacing
// slider with its "n mS" label. The window draws what its engine's display says and hands
// Start, the slider and the close request to the engine; the engine decides everything else,
// including whether the window may close.

#include <QDialog>

#include <optional>

#include "midi/bulk_display.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;

namespace veltrix {

class Announcer;

class BulkTransferWindow : public QDialog, public BulkWindowView {
    Q_OBJECT
public:
    void displayChanged() override;
    void closeWindow() override;

    // Refused while the engine must not be interrupted (an OS update being sent).
    void reject() override;

protected:
    BulkTransferWindow(const QString& objectName, const QString& title, QWidget* parent);

    [[nodiscard]] virtual const BulkDisplay& engineDisplay() const = 0;
    virtual void engineOpen() = 0;
    virtual void engineStart() = 0;
    virtual void enginePacing(int value) = 0;
    virtual bool engineClose() = 0;
    // The transmit's "Stop" and "Verify after sending"; a window without them ignores these.
    virtual void engineStop() {}
    virtual void engineVerify(bool /*on*/) {}

    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_status = nullptr;
    QLabel* m_waiting = nullptr;
    QWidget* m_statusPlace = nullptr;
    QWidget* m_waitingPlace = nullptr;
    QPushButton* m_start = nullptr;
    QProgressBar* m_progress = nullptr;
    QSlider* m_pacing = nullptr;
    QLabel* m_pacingLabel = nullptr;
    QPushButton* m_stop = nullptr;
    QCheckBox* m_verify = nullptr;
    QListWidget* m_differences = nullptr;
    Announcer* m_announcer = nullptr; // the job's start, quarters and end, said
    // What the widgets show now; unset until the first drawing after the window shows.
    std::optional<BulkDisplay> m_drawn;
};

} // namespace veltrix
