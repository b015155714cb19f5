#pragma once

// What a transfer window ("Transmit" or "Receive") shows while its engine runs a job. The
// engine keeps these values and tells its window when they change; the window only draws them
// and hands the user's Start, slider and close back to the engine.

#include <string>
#include <vector>

namespace veltrix {

struct BulkDisplay {
    std::string status;
    // The request whose reply the receive job waits for, so the user can see where a slow job
    // stands.
    std::string waitingFor;
    int progressMinimum = 0;
    int progressMaximum = 0;
    int progress = 0;
    bool startEnabled = true;
    bool pacingShown = true; // false for an instrument OS update
    int pacing = 0;          // the slider, 0..100
    // The transmit's "Verify after sending" and "Stop"; the receive shows neither.
    bool verifyShown = false;
    bool verifyChecked = false;
    bool stopShown = false;
    bool stopEnabled = false;
    // After a verification: each item that differs, as its slot label and name.
    std::vector<std::string> differences;
};

class BulkWindowView {
public:
    virtual ~BulkWindowView() = default;
    virtual void displayChanged() = 0;
    // The job ended the window's life (a finished receive, the last of a chain, an OS update
    // sent); the engine has already cleaned up.
    virtual void closeWindow() = 0;
};

} // namespace veltrix
