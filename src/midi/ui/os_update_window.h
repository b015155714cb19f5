#pragma once

// The "Veltrix OS Update" command: its two prompts, the open dialogs and the "Transmit" window
// in update mode, once for the PIC file and once for the DSP file.
//
//   OsUpdateCommand(transmitWindow, hooks).run();

#include <QString>
#include <functional>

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
    };

    explicit OsUpdateCommand(BulkTransmitWindow& window, Hooks hooks = {});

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
