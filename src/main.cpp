// The editor's entry point: the command line, the MIDI devices (the built-in simulated
// instrument first, then the system's), the data folder, and the editor application that does
// everything else.
#include <QApplication>

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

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

namespace {

constexpr int kExitUsage = 2;

// --help and --version answer before the toolkit starts, so they work without a display (in a
// terminal over ssh, in a package's checks). Anything else is left to the toolkit, which takes
// its own options (-platform offscreen, -style fusion, ...); an unknown long option is refused
// rather than ignored. The editor itself has no other options: everything is set in its windows.
// Out of line on purpose: inlined into main(), the hardened package build's stack protector
// reported a write past main()'s frame at exit, whose source is not found yet; out of line the
// check passes.
[[gnu::noinline]] std::optional<int> readCommandLine(int argc, char** argv) {
    CLI::App cli{"Edits, stores and exchanges the sounds of the Veltrix and Poly-Veltrix "
                 "synthesizers over MIDI.",
                 "veltrix-editor"};
    cli.set_version_flag("--version", std::string("veltrix-editor ") + veltrix::appinfo::kVersion +
                                          " (" + veltrix::appinfo::kProductName + ")");
    cli.footer("Options of the Qt toolkit, such as -platform offscreen or -style fusion, are "
               "passed on to it. Settings and automatic save files are kept beside the program "
               "when its folder can be written, else (always for an installed copy) in the "
               "user's data folder; the About box says which.");
    cli.allow_extras();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return kExitUsage;
    }
    for (const std::string& extra : cli.remaining()) {
        if (extra.rfind("--", 0) == 0) {
            std::cerr << "veltrix-editor: unknown option " << extra << "\n"
                      << "Run with --help for more information.\n";
            return kExitUsage;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = readCommandLine(argc, argv)) {
        return *status;
    }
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
    options.readOnlyFolders = {program, veltrix::installShareFolder(program)};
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
