/*
 * Runs the OS update command by filling an OsUpdateSteps with callbacks and handing it, with the
 * transmit window's engine, to runOsUpdate, which decides when each step is called. Messages and
 * the file choice go to the hooks when they are set, and otherwise to the editor's message dialog
 * and a file dialog that remembers its last folder. The version question is set up only when both
 * the send and the reply-watch hooks are given. It sends a device inquiry and waits in a local
 * event loop for a reply or a timeout.
 */
#include "midi/ui/os_update_window.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include "app/ui/message_dialogs.h"
#include "midi/os_update.h"
#include "midi/ui/bulk_transmit_window.h"

namespace veltrix {

// A description with no pattern after it is dropped, so a trailing '|' adds nothing. E.g.
// "Sysex(*.syx)|*.syx|" splits into "Sysex(*.syx)", "*.syx" and "", and gives "Sysex(*.syx)";
// "Text|*.txt;*.log" gives "Text (*.txt *.log)".
QString qtNameFilter(const QString& filter) {
    // The classic form alternates description and pattern, separated by '|'.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString& patterns = parts[i + 1];
        if (!description.contains(QLatin1Char('('))) {
            description += QStringLiteral(" (") + QString(patterns).replace(';', ' ') + ')';
        }
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

OsUpdateCommand::OsUpdateCommand(BulkTransmitWindow& window) : OsUpdateCommand(window, Hooks{}) {}

OsUpdateCommand::OsUpdateCommand(BulkTransmitWindow& window, Hooks hooks)
    : m_window(window), m_hooks(std::move(hooks)) {}

// Returns an empty string when the dialog is cancelled or nothing is selected; otherwise it keeps
// the chosen file's folder so the next dialog opens there.
QString OsUpdateCommand::chooseWithDialog(const QString& title, const QString& filter,
                                          const QString& defaultExtension) {
    QFileDialog dialog(m_window.parentWidget(), title, m_lastFolder, qtNameFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().constFirst();
    m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void OsUpdateCommand::run() {
    OsUpdateSteps steps;
    steps.showMessage = [this](const std::string& text) {
        const QString t = QString::fromStdString(text);
        if (m_hooks.showMessage) {
            m_hooks.showMessage(t);
        } else {
            showMessage(m_window.parentWidget(), t);
        }
    };
    steps.chooseFile = [this]() -> std::optional<std::filesystem::path> {
        const QString title = QString::fromLatin1(kOsUpdateDialogTitle);
        const QString filter = QString::fromLatin1(kOsUpdateDialogFilter);
        const QString extension = QString::fromLatin1(kOsUpdateDefaultExtension);
        const QString path = m_hooks.chooseFile ? m_hooks.chooseFile(title, filter, extension)
                                                : chooseWithDialog(title, filter, extension);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        // Wide on every platform, so a folder name outside the local code page still opens.
        return std::filesystem::path(path.toStdWString());
    };
    steps.runTransmitWindow = [this] { m_window.exec(); };
    // The model is read once per run, before runOsUpdate is called.
    if (m_hooks.model) {
        steps.model = m_hooks.model();
    }
    steps.showPlan = [this](const std::string& summary, const std::string& question) {
        m_window.setOsUpdatePlan(QString::fromStdString(summary), QString::fromStdString(question));
    };
    if (m_hooks.sendToInstrument && m_hooks.watchInquiryReplies) {
        steps.askVersion = [this]() -> std::optional<DeviceInquiryReply> {
            std::optional<DeviceInquiryReply> reply;
            // The watcher is installed before the inquiry is sent, so a reply that arrives during
            // sending is kept and the wait is skipped; later replies are ignored once one is held.
            QEventLoop loop;
            m_hooks.watchInquiryReplies([&reply, &loop](const Bytes& message) {
                if (!reply) {
                    reply = parseDeviceInquiryReply(message);
                    loop.quit();
                }
            });
            m_hooks.sendToInstrument(msg::deviceInquiry());
            if (!reply) {
                // The timer is tied to loop and goes with it; if no reply comes within
                // versionWaitMs, the result is empty.
                QTimer::singleShot(m_hooks.versionWaitMs, &loop, &QEventLoop::quit);
                loop.exec();
            }
            // Removed before returning, because the watcher refers to reply and loop on this
            // stack.
            m_hooks.watchInquiryReplies({});
            return reply;
        };
    }
    runOsUpdate(m_window.engine(), steps);
    // Clears the plan shown in the transmit window once the update has run.
    m_window.setOsUpdatePlan({}, {});
}

} // namespace veltrix
