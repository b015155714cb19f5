// Renders every window of the running editor into PNG files under build/screenshots, so the
// look of each can be checked without a display. Each picture must show something: a window
// that renders blank fails.

#include <QDir>
#include <QImage>

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/ui/about_box.h"
#include "app/ui/help_window.h"
#include "app/ui/splash_window.h"
#include "app/ui/theme.h"
#include "editors/ui/sequencer_functions_window.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/wave_editor_window.h"
#include "editors/ui/wave_template_model.h"
#include "shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

QWidget* topLevelNamed(const QString& name) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == name) {
            return w;
        }
    }
    return nullptr;
}

void save(QWidget* window, const QString& name) {
    saveScreenshot(window, name);
}

TEST_F(Shell, EveryWindowRendersIntoAPicture) {
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    QApplication::processEvents();
    save(&main, QStringLiteral("Qmain"));

    const char* windows[] = {"md", "DebugSyx", "M_TRN", "M_REC"};
    for (const char* name : windows) {
        save(topLevelNamed(QString::fromLatin1(name)), QString::fromLatin1(name));
        if (QWidget* w = topLevelNamed(QString::fromLatin1(name))) {
            w->hide();
        }
    }

    harness->showHelp(0);
    save(harness->helpWindow(), QStringLiteral("help"));

    SplashWindow splash;
    save(&splash, QStringLiteral("intr"));
    AboutBox about(&main);
    save(&about, QStringLiteral("About"));
}

// The editing windows of the sequencer and the Wave Shapes, in the light and the dark look.
TEST_F(Shell, SequencerWindowsRenderInBothLooks) {
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    EditorApplication::Options options = fastOptions();
    // The factory Wave Shapes sit beside the editor in the build folder.
    QDir build(QCoreApplication::applicationDirPath());
    build.cdUp();
    options.readOnlyFolders.emplace_back(build.absolutePath().toStdString());
    make(std::move(options));
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    std::string program(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramDataSize; ++i) {
        const int step = i - kFirstStepParameter;
        program[static_cast<std::size_t>(i)] =
            static_cast<char>(step < 0 ? harness->catalogue().minimum(i) + i % 3
                                       : (step * 37 + step / 16 * 11) % 101);
    }
    program[kFirstStepParameter + 5] = static_cast<char>(kStepOff);
    program[kFirstStepParameter + 30] = static_cast<char>(kStepReset);
    program[10] = 100; // oscillator 3 plays user Wave Shape 5
    harness->stores().program.sendProgramToEditBuffer(program, "Screenshot Seq", true);
    // Shape 5 holds a wave with some character: a saw with a bump.
    std::array<std::int16_t, kWavePointCount> samples{};
    for (int i = 0; i < kWavePointCount; ++i) {
        const double saw = 2.0 * i / kWavePointCount - 1;
        const double bump = std::exp(-((i - 90) * (i - 90)) / 60.0);
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(26000 * saw - 20000 * bump, -32768.0, 32767.0));
    }
    harness->data().waveShapes[100] = waveFromSamples(samples);
    harness->drawWaveThumbnails();
    harness->openSequencer();
    SequencerWindow* sequencer = harness->sequencer();
    ASSERT_NE(sequencer, nullptr);
    sequencer->placeSongPointer(6);
    for (const auto& [look, suffix] :
         {std::pair{LookChoice::Light, ""}, std::pair{LookChoice::Dark, "_dark"}}) {
        theme::install(look);
        const QString tail = QString::fromLatin1(suffix);
        sequencer->setDisplayMode(SequencerWindow::DisplayMode::Sliders);
        save(sequencer, QStringLiteral("SeqF_sliders") + tail);
        sequencer->setDisplayMode(SequencerWindow::DisplayMode::Graphic);
        save(sequencer, QStringLiteral("SeqF_graphic") + tail);
        sequencer->setDisplayMode(SequencerWindow::DisplayMode::Sliders);
        harness->openSequencerFunctions(1);
        save(harness->sequencerFunctions(), QStringLiteral("SeqFun") + tail);
        save(sequencer, QStringLiteral("SeqF_functions") + tail);
        harness->sequencerFunctions()->close();
        harness->openWaveEditor(3);
        if (auto* templates = harness->waveEditor()->findChild<WaveTemplateModel*>();
            templates->rowCount() == 0) {
            for (int w : {3, 17, 100}) {
                templates->prepend(harness->data().waveShapes[static_cast<std::size_t>(w)]);
            }
        }
        save(harness->waveEditor(), QStringLiteral("WavTab") + tail);
    }
    // The other tests of this program run in the toolkit's own look.
    theme::install(LookChoice::Light);
    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(palette);
}

} // namespace
} // namespace veltrix::testing
