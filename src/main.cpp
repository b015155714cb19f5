// The editor's entry point: the MIDI devices (the built-in simulated instrument first, then the
// system's), the data folder, and the editor application that does everything else.
#include <QApplication>

#include "app/app_info.h"
#include "app/ui/editor_application.h"
#include "files/ui/app_folders.h"
#include "midi/backends/combined_backend.h"
#include "midi/backends/virtual_backend.h"
#include "midi/ui/qt_scheduler.h"
#include "sim/in_process_simulator.h"

#if defined(VELTRIX_HAVE_RTMIDI)
#include "midi/backends/rtmidi_backend.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(veltrix::appinfo::kProductName));
    QApplication::setOrganizationName(QStringLiteral("Veltrix"));
    // The program ends when the close request has run, not when some window happens to be
    // the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);

    veltrix::VirtualMidiBackend builtIn;
    // The built-in instrument keeps a MIDI cable's time, as the user's own instrument will, so
    // what works with it works with the real one; the MIDI setup window can make it instant.
    veltrix::QtScheduler simulatorClock;
    veltrix::InProcessSimulator simulator(builtIn, &simulatorClock);
#if defined(VELTRIX_HAVE_RTMIDI)
    veltrix::RtMidiBackend system;
    veltrix::CombinedMidiBackend backend(&builtIn, &system);
#else
    veltrix::CombinedMidiBackend backend(&builtIn, nullptr);
#endif

    veltrix::EditorApplication::Options options;
    options.catchTerminationSignals = true;
    const std::filesystem::path program = veltrix::programFolder();
    options.readOnlyFolders = {program, program.parent_path() / "share" / "veltrix-editor"};
    // Kept for the run only: every start is at cable timing.
    options.setSimulatorInstant = [&simulator](bool instant) {
        veltrix::SimTiming timing = simulator.timing();
        timing.mode = instant ? veltrix::SimTiming::Mode::Instant : veltrix::SimTiming::Mode::Cable;
        simulator.setTiming(timing);
    };

    veltrix::EditorApplication editor(veltrix::dataFolder(), backend, options);
    QObject::connect(&editor, &veltrix::EditorApplication::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    editor.start();
    // Start-up may have shown a message, and a termination request may have come while it
    // waited for its OK: then everything is saved and there is nothing left to run.
    if (editor.closed()) {
        return 0;
    }
    return QApplication::exec();
}
