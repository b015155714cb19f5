#pragma once

// The "Veltrix OS Update" command: its two prompts, the open dialogs and the "Transmit" window
// in update mode, once for the PIC file and once for the DSP file. A file is checked before the
// window opens; the window shows what it holds, Start asks before sending, and afterwards a
// device inquiry tells which version the instrument now runs.
//
//   OsUpdateCommand(transmitWindow, hooks).run();

#include <QString>
#include <functional>
#include <optional>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

class BulkTransmitWindow;

class OsUpdateCommand {
public:
    struct Hooks {
        // The message window (default: the editor's message dialog over the transmit
        // window's parent).
        std::function<void(const QString& text)> showMessage;
        // The open dialog: a path, or an empty string when the user cancelled. The default
        // is a plain file dialog that remembers its folder; the app passes its common file
        // dialog frame, which also suspends the MIDI inputs while it is open.
        std::function<QString(const QString& title, const QString& filter,
                              const QString& defaultExtension)>
            chooseFile;
        // The model the update must be for (the user's choice); unset: not checked.
        std::function<InstrumentModel()> model;
        // Sends one message to the instrument (the device inquiry after an update).
        std::function<bool(const Bytes& message)> sendToInstrument;
        // Installs the watcher that gets every device inquiry reply; an empty one removes it.
        std::function<void(std::function<void(const Bytes& reply)> watcher)> watchInquiryReplies;
        // How long the instrument may take to answer after its update.
        int versionWaitMs = 3000;
    };

    explicit OsUpdateCommand(BulkTransmitWindow& window);
    OsUpdateCommand(BulkTransmitWindow& window, Hooks hooks);

    void run();

private:
    QString chooseWithDialog(const QString& title, const QString& filter,
                             const QString& defaultExtension);

    BulkTransmitWindow& m_window;
    Hooks m_hooks;
    QString m_lastFolder;
};

// "Sysex(*.syx)|*.syx|" as a Qt name filter: the descriptions, with their patterns.
QString qtNameFilter(const QString& filter);

} // namespace veltrix
