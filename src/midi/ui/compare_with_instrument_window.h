#pragma once

// "Compare With Veltrix" (CompareVeltrix): fetches Programs, Combos and Wave Shapes from the
// instrument into scratch memory and lists every slot the editor holds differently, with the
// parameter-level difference of the selected Program below. Each row, or all of them, is
// settled by "Take From Veltrix" (into the editor's tables) or "Send To Veltrix" (the editor's
// record to that slot). A row taken disappears at once; a row sent is read back from the
// instrument and disappears only when the slot now holds what the editor holds. Modal while it is
// open, as the transfer windows are, so nothing else sends or receives a bank meanwhile.

#include <QDialog>

#include <memory>
#include <vector>

#include "instrument/stores.h"
#include "midi/bulk_pacing.h"
#include "midi/instrument_compare.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace veltrix {

class Dispatcher;
class ProgramCompareView;
class SlotDifferenceModel;

class CompareWithInstrumentWindow : public QDialog {
    Q_OBJECT
public:
    CompareWithInstrumentWindow(EditorContext& context, Stores& stores, Scheduler& scheduler,
                                Dispatcher& dispatcher, BulkPacing& receivePacing,
                                BulkPacing& transmitPacing, QWidget* parent = nullptr);
    ~CompareWithInstrumentWindow() override;

    // Fetches and compares what the choice list shows.
    void compare();
    void stop();
    void takeSelected();
    void sendSelected();
    void takeAll();
    void sendAll();
    // Picks an entry of the choice list by its text ("Program Bank B", "Everything").
    bool choose(const QString& text);

    [[nodiscard]] const std::vector<SlotDifference>& rows() const { return m_rows; }
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] ProgramCompareView* compareView() const { return m_view; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool fetching() const;

protected:
    void reject() override;

private:
    void fillChoices();
    void fetchProgress();
    void fetchFinished(bool complete);
    void showRows();
    void rowChosen();
    void settle(const std::vector<int>& rows, bool take);
    void sendNextPaced();
    void startReadBack();
    void readBackFinished(bool complete);
    void updateButtons();
    [[nodiscard]] int selectedRow() const;

    EditorContext& m_ctx;
    Stores& m_stores;
    Scheduler& m_scheduler;
    BulkPacing& m_receivePacing;
    BulkPacing& m_transmitPacing;
    std::unique_ptr<ScratchFetch> m_fetch;
    std::vector<FetchItem> m_items;
    std::vector<SlotDifference> m_rows;
    bool m_compared = false;
    // "Send All To Veltrix" goes out one record per transmit pacing interval.
    std::vector<FetchItem> m_sendQueue;
    TimerId m_sendTimer = 0;
    // Sent and not yet read back; then read back into scratch memory by their own fetch.
    std::vector<FetchItem> m_sent;
    std::unique_ptr<ScratchFetch> m_readBack;

    QComboBox* m_what = nullptr;
    QPushButton* m_compare = nullptr;
    QPushButton* m_stop = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QTableView* m_table = nullptr;
    SlotDifferenceModel* m_model = nullptr;
    ProgramCompareView* m_view = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_takeAll = nullptr;
    QPushButton* m_sendAll = nullptr;
};

} // namespace veltrix
