// The Wave Shape editor against the Program and Wave Shape stores and a recording port: the
// drawing tools' exact rules, the ROM check, and what each command stores and sends.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editors/ui/internal_waves_model.h"
#include "editors/ui/value_field.h"
#include "editors/ui/wave_drawing_area.h"
#include "editors/ui/wave_editor_window.h"
#include "editors/ui/wave_template_model.h"
#include "instrument/wave_store.h"

namespace veltrix {
namespace {

using testing::EditorFixture;

// Index of OSC 3's shape parameter in edit buffer 0: SetUp writes it there, and a change of it is
// reported as {10, shape}.
constexpr int kOsc3Shape = 10;
constexpr int kAreaWidth = 520; // 4 pixels a sample
// Pixel rows run from 0 at the top to 299 at the bottom; the free-hand cases map row 0 to 65535
// and the bottom row to 0.
constexpr int kAreaHeight = 300;

// A user wave whose samples all differ: a ramp.
std::string rampWave(int start) {
    std::array<std::int16_t, kWavePointCount> s{};
    for (int i = 0; i < kWavePointCount; ++i) {
        // Each step adds 400, so neighbouring samples always differ and a reversed, shifted or
        // wrong wave shows at once; with start 0 the ramp runs from -25000 at sample 0 to 25800 at
        // sample 127.
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(start + 400 * i - 25000);
    }
    return waveFromSamples(s);
}

// Builds a real editor window on the fixture's stores and recording port with every hook replaced
// by a recorder: messages collects what the user would be shown, calls names each bank or template
// command in order, and fileTemplates is what a template load hands back.
struct WaveEditorTest : ::testing::Test {
    EditorFixture f;
    // Built on the same context, so a test can decode a stored shape into f.data->wavePoints and
    // compare it with what the window shows.
    WaveStore waves{f.context};
    std::vector<std::string> messages;
    std::vector<WaveTemplate> fileTemplates;
    std::vector<std::string> calls;
    std::unique_ptr<WaveEditorWindow> window;

    void SetUp() override {
        for (int w = 0; w < kWaveCount; ++w) {
            // Every Wave Shape gets its own ramp, starting at w * 10, so loading or copying the
            // wrong shape changes the compared values.
            f.data->waveShapes[static_cast<std::size_t>(w)] = rampWave(w * 10);
        }
        WaveEditorWindow::Hooks hooks;
        hooks.showMessage = [this](const std::string& m) { messages.push_back(m); };
        hooks.receiveBank = [this] { calls.emplace_back("receive bank"); };
        hooks.transmitBank = [this] { calls.emplace_back("transmit bank"); };
        hooks.loadBank = [this] { calls.emplace_back("load bank"); };
        hooks.saveBank = [this] { calls.emplace_back("save bank"); };
        hooks.loadTemplates = [this](std::vector<WaveTemplate>& list) {
            list = fileTemplates;
            return true;
        };
        hooks.saveTemplates = [this](const std::vector<WaveTemplate>& list) {
            calls.push_back("save templates " + std::to_string(list.size()));
            return true;
        };
        // Set before the window is built, because the window opens on the oscillator's current
        // shape, here 100, shown as "101U".
        setShape(100);
        window = std::make_unique<WaveEditorWindow>(f.context, f.store, waves, std::move(hooks));
        window->show();
        // Fixing the size after show pins the 4-pixels-a-sample geometry that at() and the
        // free-hand values rely on; processEvents lets the resize apply before a test starts.
        area()->setFixedSize(kAreaWidth, kAreaHeight);
        QApplication::processEvents();
    }

    void setShape(int shape) {
        f.data->editBuffers[0][kOsc3Shape] = static_cast<std::int16_t>(shape);
    }
    WaveDrawingArea* area() const {
        return window->findChild<WaveDrawingArea*>(QStringLiteral("WaveDrawing"));
    }
    template <typename T> T* named(const QString& name) const {
        T* w = window->findChild<T*>(name);
        // A missing widget is reported with its object name.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void trigger(const char* action) { named<QAction>(QString::fromLatin1(action))->trigger(); }
    double sample(int i) const { return window->wave()[static_cast<std::size_t>(i)]; }
    // A press and release at sample x with the pointer at pixel row py.
    QPoint at(int x, int py) const { return {x * kAreaWidth / 130 + 1, py}; }
    // Decodes each recorded outgoing message and keeps those of one kind, in send order.
    std::vector<ParsedMessage> sent(MessageKind kind) const {
        std::vector<ParsedMessage> out;
        for (const Bytes& m : f.port.sent) {
            ParsedMessage p = parseMessage(m);
            if (p.kind == kind) {
                out.push_back(std::move(p));
            }
        }
        return out;
    }
    void choosePreset(int row) {
        auto* list = named<QListWidget>(QStringLiteral("Presets"));
        // Emits the click signal directly; rows 0, 1 and 2 are RESET, INVERT and REVERSE, as the
        // tests use them.
        emit list->itemClicked(list->item(row));
    }
};

TEST_F(WaveEditorTest, OpensOnTheEditedShape) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wave Shape Editor - OSC 3"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("WaveStatus"))->text(), QStringLiteral("Wave: 101U"));
    EXPECT_EQ(named<ValueField>(QStringLiteral("UserWaveLabel"))->text(), QStringLiteral("U-05"));
    WavePoints expected{};
    // The expected samples come from the store's own decoding of shape 100, so the window must
    // show exactly what the store would load.
    waves.loadWorkingWave(f.data->waveShapes[100]);
    expected = f.data->wavePoints;
    for (int i = 0; i < kWavePointCount; ++i) {
        ASSERT_EQ(sample(i), expected[static_cast<std::size_t>(i)]) << i;
    }
    auto* internal = named<QTableView>(QStringLiteral("InternalWaves"));
    EXPECT_EQ(internal->model()->rowCount(), kWaveCount);
    // Rows are numbered from 1 with an R prefix here; row 100, the shape being edited, is bold.
    EXPECT_EQ(internal->model()->index(5, 0).data().toString(), QStringLiteral("R-06"));
    EXPECT_TRUE(internal->model()->index(100, 0).data(Qt::FontRole).value<QFont>().bold());
    // Opening the window sends nothing.
    EXPECT_TRUE(f.port.sent.empty());
}

TEST_F(WaveEditorTest, FreeHandSetsTheSampleUnderThePointer) {
    struct Case {
        QPoint pixel;
        int sample;
        double value;
    };
    const Case cases[] = {
        {at(3, 0), 3, 65535},           // the very top
        {at(4, kAreaHeight - 1), 4, 0}, // the bottom
        {QPoint(-20, 0), 0, 65535},     // beyond the left edge
        {QPoint(kAreaWidth - 1, 150), 127, 65535 - std::floor(150 * 69660.0 / kAreaHeight)},
    };
    for (const auto& c : cases) {
        // A press and release at one point make a one-point stroke.
        QTest::mousePress(area(), Qt::LeftButton, {}, c.pixel);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, c.pixel);
        EXPECT_EQ(sample(c.sample), c.value) << c.pixel.x() << "," << c.pixel.y();
    }
    // While the button is held the strip follows the pointer; afterwards the scroll bar's sample.
    QTest::mousePress(area(), Qt::LeftButton, {}, at(9, 0));
    // While the button is down the status shows the pointer's sample, 9, and the value just drawn
    // there.
    EXPECT_EQ(named<QLabel>(QStringLiteral("SampleStatus"))->text(), QStringLiteral("Sample: 9"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("ValueStatus"))->text(), QStringLiteral("Value: 65535"));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(9, 0));
    // After release the status follows the scroll bar: sample 4, which the bottom-row case set to
    // 0.
    named<QScrollBar>(QStringLiteral("SampleScroll"))->setValue(4);
    EXPECT_EQ(named<QLabel>(QStringLiteral("SampleStatus"))->text(), QStringLiteral("Sample: 4"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("ValueStatus"))->text(), QStringLiteral("Value: 0"));
    EXPECT_TRUE(f.port.sent.empty()) << "without auto-send nothing leaves";
}

TEST_F(WaveEditorTest, AFastFreeHandStrokeLeavesNoGap) {
    // The mouse reports only three positions, far apart: top at sample 10, bottom at 30, then
    // back to the top at 20. Every sample from 10 to 30 follows the stroke.
    const auto dragTo = [this](QPoint pixel) {
        // The move reports no changed button but the left one held, as a real drag does; sending
        // it straight to the area gives no positions in between.
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel), area()->mapToGlobal(QPointF(pixel)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &move);
    };
    // RESET puts every sample at kWaveCentre, so any sample the stroke missed stands out.
    choosePreset(0); // RESET
    QTest::mousePress(area(), Qt::LeftButton, {}, at(10, 0));
    dragTo(at(30, kAreaHeight - 1));
    dragTo(at(20, 0));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(20, 0));
    // Had only the reported samples been set, 11 to 19 and 21 to 29 would still be at kWaveCentre.
    for (int i = 10; i < 30; ++i) {
        EXPECT_NE(sample(i), kWaveCentre) << "sample " << i << " was skipped";
    }
    EXPECT_EQ(sample(10), 65535);
    EXPECT_EQ(sample(20), 65535) << "the way back drew over the way out";
    EXPECT_EQ(sample(30), 0);
    EXPECT_LT(sample(25), sample(21)) << "between 20 and 30 the line falls";
    // Samples just outside the stroke's span stay untouched.
    EXPECT_EQ(sample(9), kWaveCentre);
    EXPECT_EQ(sample(31), kWaveCentre);
    // A new stroke starts afresh: it is not joined to where the last one ended.
    QTest::mousePress(area(), Qt::LeftButton, {}, at(60, 0));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(60, 0));
    // Sample 40 lies between the last stroke's end (20) and the new press (60); it stays at
    // centre, so the press is not joined to the old stroke.
    EXPECT_EQ(sample(40), kWaveCentre);
    EXPECT_EQ(sample(60), 65535);
}

TEST_F(WaveEditorTest, TheScrollBarChoosesTheSampleShownAndMarked) {
    auto* scroll = named<QScrollBar>(QStringLiteral("SampleScroll"));
    ASSERT_NE(scroll, nullptr);
    // The scroll bar takes focus by Tab and has an accessible name, so the sample can be chosen
    // from the keyboard.
    EXPECT_EQ(scroll->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_FALSE(scroll->accessibleName().isEmpty());
    // First, middle and last sample: the marker and both status labels follow the scroll bar.
    for (const int i : {0, 57, 127}) {
        scroll->setValue(i);
        EXPECT_EQ(area()->markedSample(), i);
        EXPECT_EQ(named<QLabel>(QStringLiteral("SampleStatus"))->text(),
                  QStringLiteral("Sample: %1").arg(i));
        EXPECT_EQ(named<QLabel>(QStringLiteral("ValueStatus"))->text(),
                  QStringLiteral("Value: %1").arg(static_cast<long>(sample(i))));
    }
    // A step of the scroll bar moves the marker, and a stroke through the chosen sample
    // updates its value.
    scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // One single step down from 127.
    EXPECT_EQ(scroll->value(), 126);
    EXPECT_EQ(area()->markedSample(), 126);
    QTest::mousePress(area(), Qt::LeftButton, {}, at(126, kAreaHeight - 1));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(126, kAreaHeight - 1));
    EXPECT_EQ(named<QLabel>(QStringLiteral("SampleStatus"))->text(), QStringLiteral("Sample: 126"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("ValueStatus"))->text(), QStringLiteral("Value: 0"));
    // The marker is drawn: the picture at the chosen sample differs from a sample beside it.
    const QImage withMarker = area()->grab().toImage();
    scroll->setValue(100);
    const QImage moved = area()->grab().toImage();
    // pixelOf maps sample 126 to its pixel; only the column is used.
    const int x = static_cast<int>(area()->pixelOf({126, 0}).x());
    bool differs = false;
    // Both pictures show the same wave, so a differing pixel in this column comes from the marker
    // moving from 126 to 100; the scan stops at the first one.
    for (int y = 0; y < kAreaHeight / 3 && !differs; ++y) {
        differs = withMarker.pixel(x, y) != moved.pixel(x, y);
    }
    EXPECT_TRUE(differs) << "no marker drawn at the chosen sample";
}

TEST_F(WaveEditorTest, LineFollowsTheIntegerRulesEitherWay) {
    // The menu action switches the drawing area to the Line tool.
    trigger("mnuLine");
    EXPECT_EQ(area()->tool(), WaveDrawingArea::Tool::Line);
    // The line is drawn from the top at sample 10 to the bottom at sample 20, then the other way,
    // and both must give the same samples.
    for (const auto& [from, to] : std::vector<std::pair<QPoint, QPoint>>{
             {at(10, 0), at(20, kAreaHeight - 1)}, {at(20, kAreaHeight - 1), at(10, 0)}}) {
        choosePreset(0); // RESET
        QTest::mousePress(area(), Qt::LeftButton, {}, from);
        // The rubber line shows only while the button is held.
        EXPECT_TRUE(area()->rubberLineShown());
        QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
        EXPECT_FALSE(area()->rubberLineShown());
        EXPECT_EQ(sample(10), 65535);
        // The line falls from 65535 in integer steps: sample 11 is 65536 - 6553 = 58983, and
        // sample 20 ends at 6 rather than 0, so the end value comes from the stepping and not from
        // the pointer row.
        EXPECT_EQ(sample(11), 65536 - 6553);
        EXPECT_EQ(sample(20), 6);
        // Only samples 10 to 20 change.
        EXPECT_EQ(sample(9), kWaveCentre);
        EXPECT_EQ(sample(21), kWaveCentre);
    }
    choosePreset(0);
    // Press and release on one sample at different rows: a line with no width.
    QTest::mousePress(area(), Qt::LeftButton, {}, at(40, 10));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(40, 200));
    for (int i = 0; i < kWavePointCount; ++i) {
        ASSERT_EQ(sample(i), kWaveCentre) << "a line on one sample changes nothing";
    }
}

TEST_F(WaveEditorTest, Presets) {
    const WavePoints before = window->wave();
    choosePreset(2);
    // REVERSE moves sample 127 to sample 0.
    EXPECT_EQ(sample(0), before[127]);
    choosePreset(2);
    EXPECT_EQ(window->wave(), before) << "REVERSE twice restores the wave";
    choosePreset(0);
    choosePreset(1);
    // After RESET every sample is 32767, and INVERT gives 65535 - 32767 = 32768.
    EXPECT_EQ(sample(64), 32768) << "INVERT of 32767";
}

TEST_F(WaveEditorTest, EveryWritingCommandRefusesARomShape) {
    // Shape 5 is a ROM shape; activate makes the open window take up the changed shape.
    setShape(5);
    window->activate();
    trigger("mnuCopyWave"); // copying a ROM wave is fine
    // One template is put in the grid so that the double-click command below has a row to act on.
    window->findChild<WaveTemplateModel*>()->replace({{std::string(16, ' '), rampWave(7)}});
    const std::string stored = f.data->waveShapes[5];
    const WavePoints drawing = window->wave();
    // Send, Paste, Initial Wave, a template double-click and Transmit Current Wave; each must show
    // just the one ROM message.
    const std::vector<std::function<void()>> commands{
        [this] { named<QPushButton>(QStringLiteral("SendWave"))->click(); },
        [this] { trigger("mnuPasteWave"); },
        [this] { trigger("mnuInitialWave"); },
        [this] {
            auto* grid = named<QTableView>(QStringLiteral("WaveTemplates"));
            emit grid->doubleClicked(grid->model()->index(0, 1));
        },
        [this] { trigger("mnuTransmitCurrentWave"); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        messages.clear();
        commands[i]();
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Rom Wave Selected.\r\nSelect User Wave First!"})
            << i;
    }
    // After all five commands nothing has been sent and neither the stored shape nor the drawing
    // has changed.
    EXPECT_TRUE(f.port.sent.empty());
    EXPECT_EQ(f.data->waveShapes[5], stored);
    EXPECT_EQ(window->wave(), drawing);
    // A ROM shape has no user-wave label.
    EXPECT_EQ(named<ValueField>(QStringLiteral("UserWaveLabel"))->text(), QStringLiteral("---"));
}

TEST_F(WaveEditorTest, ClickingAnInternalWaveChoosesItForTheOscillator) {
    setShape(3);
    window->activate();
    // Picking a wave sets the oscillator's shape parameter once and loads that shape's samples
    // into the drawing.
    window->pickWave(100);
    EXPECT_EQ(f.parameterChanges(), (std::vector<std::pair<int, int>>{{kOsc3Shape, 100}}));
    EXPECT_EQ(named<QLabel>(QStringLiteral("WaveStatus"))->text(), QStringLiteral("Wave: 101U"));
    EXPECT_EQ(named<ValueField>(QStringLiteral("UserWaveLabel"))->text(), QStringLiteral("U-05"));
    waves.loadWorkingWave(f.data->waveShapes[100]);
    EXPECT_EQ(sample(9), f.data->wavePoints[9]);
}

TEST_F(WaveEditorTest, SendStoresSendsOnceAndChoosesTheShapeAgain) {
    choosePreset(0);
    // After RESET a single click on the top row raises sample 30 to 65535.
    QTest::mousePress(area(), Qt::LeftButton, {}, at(30, 0));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(30, 0));
    named<QPushButton>(QStringLiteral("SendWave"))->click();
    const auto dumps = sent(MessageKind::WaveDump);
    ASSERT_EQ(dumps.size(), 1U);
    EXPECT_EQ(dumps[0].index, 100);
    EXPECT_EQ(dumps[0].data, f.data->waveShapes[100]);
    // The store holds each point minus 32768: 65535 becomes 32767, and the untouched centre 32767
    // becomes -1.
    EXPECT_EQ(waveSamples(f.data->waveShapes[100])[30], 32767);
    EXPECT_EQ(waveSamples(f.data->waveShapes[100])[31], -1);
    // The thumbnail keeps the drawn point value, not the stored sample.
    EXPECT_EQ(f.data->waveThumbnails[100][30], 65535);
    // Sending chooses shape 100 for OSC 3 again, seen as one parameter change.
    EXPECT_EQ(f.parameterChanges(), (std::vector<std::pair<int, int>>{{kOsc3Shape, 100}}));
}

TEST_F(WaveEditorTest, AutoSendSendsAfterEachChange) {
    named<QCheckBox>(QStringLiteral("AutoSend"))->setChecked(true);
    choosePreset(1);
    QTest::mousePress(area(), Qt::LeftButton, {}, at(2, 20));
    QTest::mouseRelease(area(), Qt::LeftButton, {}, at(2, 20));
    // INVERT and the stroke are two changes, so two Wave Dumps go out.
    EXPECT_EQ(sent(MessageKind::WaveDump).size(), 2U);
}

TEST_F(WaveEditorTest, InitialWaveIsTheFlatCentreLineThroughTheStore) {
    trigger("mnuInitialWave");
    const auto samples = waveSamples(f.data->waveShapes[100]);
    for (int i = 0; i < kWavePointCount; ++i) {
        ASSERT_EQ(sample(i), kWaveCentre) << i;
        // The flat line reaches the store, not only the drawing.
        ASSERT_EQ(samples[static_cast<std::size_t>(i)], -1) << "32767 stored as its sample";
    }
    EXPECT_TRUE(f.port.sent.empty()) << "sent only with auto-send";
}

TEST_F(WaveEditorTest, CopyEnablesPasteAndPasteTakesTheCopy) {
    auto* paste = named<QAction>(QStringLiteral("mnuPasteWave"));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(named<QWidget>(QStringLiteral("mnuPasteWaveButton"))->isEnabled());
    // handleShortcut reports whether it took the key; C with this modifier set copies and enables
    // both the paste action and its button.
    EXPECT_TRUE(window->handleShortcut('C', KeyModifiers{false, true, false}));
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_TRUE(named<QWidget>(QStringLiteral("mnuPasteWaveButton"))->isEnabled());
    const WavePoints copied = window->wave();
    choosePreset(0);
    // Paste takes a different modifier set; V with none, and Q with copy's set, are refused.
    EXPECT_TRUE(window->handleShortcut('V', KeyModifiers{false, false, true}));
    EXPECT_EQ(window->wave(), copied);
    EXPECT_FALSE(window->handleShortcut('V', KeyModifiers{}));
    EXPECT_FALSE(window->handleShortcut('Q', KeyModifiers{false, true, false}));
}

TEST_F(WaveEditorTest, TemplatesFromDragsAndFiles) {
    auto* internal = named<QTableView>(QStringLiteral("InternalWaves"));
    auto* grid = named<QTableView>(QStringLiteral("WaveTemplates"));
    for (int w : {7, 101}) {
        std::unique_ptr<QMimeData> drag(
            internal->model()->mimeData({internal->model()->index(w, 0)}));
        // Each drag carries one row of the internal-wave list; row and column -1 make a drop aimed
        // at no row.
        ASSERT_TRUE(grid->model()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
    }
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Column 0 numbers templates by position from 001.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("001"));
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("002"));
    const auto& list = window->findChild<WaveTemplateModel*>()->templates();
    // A drop goes to the front, so shape 101, dropped last, is first; a dragged template gets a
    // blank 16-character name.
    EXPECT_EQ(list[0].wave, f.data->waveShapes[101]) << "the newest first";
    EXPECT_EQ(list[1].wave, f.data->waveShapes[7]);
    EXPECT_EQ(list[0].name, std::string(16, ' '));

    // Double-clicking a template writes its wave into the shape being edited (100) and shows it.
    emit grid->doubleClicked(grid->model()->index(1, 1));
    EXPECT_EQ(f.data->waveShapes[100], f.data->waveShapes[7]);
    waves.loadWorkingWave(f.data->waveShapes[7]);
    EXPECT_EQ(sample(50), f.data->wavePoints[50]);

    trigger("mnuSaveWaveTemplates");
    // The save hook gets the whole list: 2 templates.
    EXPECT_EQ(calls.back(), "save templates 2");
    fileTemplates.assign(32, WaveTemplate{std::string(16, ' '), rampWave(3)});
    trigger("mnuLoadWaveTemplates");
    // The load hook's 32 templates replace the list; clear then empties it.
    EXPECT_EQ(grid->model()->rowCount(), 32);
    trigger("mnuClearWaveTemplates");
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(WaveEditorTest, PresetBankCopiesTheFirstRomShapesAndSendsNothing) {
    trigger("mnuLoadPresetWaves");
    for (int i = 0; i < kUserWaveCount; ++i) {
        // Each user slot from kFirstUserWave gets the ROM shape with the same offset.
        ASSERT_EQ(f.data->waveShapes[static_cast<std::size_t>(kFirstUserWave + i)],
                  f.data->waveShapes[static_cast<std::size_t>(i)]);
    }
    waves.loadWorkingWave(f.data->waveShapes[0]);
    waves.drawThumbnail(kTemplateThumbnail);
    // Drawing shape 0's thumbnail into the kTemplateThumbnail slot gives a reference; the first
    // user slot's thumbnail must match it, so the copy brings thumbnails as well.
    EXPECT_EQ(f.data->waveThumbnails[kFirstUserWave], f.data->waveThumbnails[kTemplateThumbnail]);
    EXPECT_TRUE(f.port.sent.empty());
    // Shape 100 was overwritten by the preset bank; activation reloads it.
    window->activate();
    waves.loadWorkingWave(f.data->waveShapes[100]);
    EXPECT_EQ(sample(3), f.data->wavePoints[3]) << "activation shows the changed Wave Shape";
}

TEST_F(WaveEditorTest, ActivationKeepsAnUnsentDrawing) {
    choosePreset(1);
    const WavePoints drawn = window->wave();
    // Zeroing the store's working wave shows that the window keeps its drawing itself.
    f.data->wavePoints.fill(0); // another user of the store's working wave
    // Activation on the same shape keeps the unsent drawing.
    window->activate();
    EXPECT_EQ(window->wave(), drawn);
    // With another shape chosen, activation loads that shape and drops the drawing.
    setShape(101);
    window->activate();
    EXPECT_NE(window->wave(), drawn) << "another Wave Shape is loaded";
    EXPECT_EQ(named<QLabel>(QStringLiteral("WaveStatus"))->text(), QStringLiteral("Wave: 102U"));
}

// A drawing belongs to the Wave Shape it was drawn on. Another user wave chosen for the
// oscillator while the window is open (the Program editor's slider, a Program coming in) is
// loaded at once, so "Send To >>>" can never write the old drawing over it.
TEST_F(WaveEditorTest, SendAfterAnotherWaveWasChosenDoesNotWriteTheOldDrawingOverIt) {
    const std::string chosen = f.data->waveShapes[105];
    const std::string drawnOn = f.data->waveShapes[100];
    choosePreset(1); // an unsent drawing on wave 100
    // A change through the store, not setShape, reaches the open window and loads shape 105 at
    // once.
    f.store.applyParameter(0, kOsc3Shape, 105);
    EXPECT_EQ(named<QLabel>(QStringLiteral("WaveStatus"))->text(), QStringLiteral("Wave: 106U"));
    waves.loadWorkingWave(chosen);
    EXPECT_EQ(sample(40), f.data->wavePoints[40]) << "the chosen wave is shown";

    f.port.sent.clear();
    // Send now stores and sends shape 105's own wave and leaves shape 100 as it was.
    named<QPushButton>(QStringLiteral("SendWave"))->click();
    EXPECT_EQ(f.data->waveShapes[105], chosen);
    EXPECT_EQ(f.data->waveShapes[100], drawnOn);
    for (const ParsedMessage& dump : sent(MessageKind::WaveDump)) {
        EXPECT_EQ(dump.data, chosen);
    }
}

TEST_F(WaveEditorTest, ReceivedWaveIsShown) {
    // Registering the window as the views' wave editor lets the dump the store receives reach it.
    f.views.waveEditor = window.get();
    const std::string arrived = rampWave(999);
    trigger("mnuReceiveCurrentWave");
    // Receive Current Wave sends a request for shape 100.
    EXPECT_EQ(f.port.sent.back(), msg::requestWave(100));
    // The store takes the dump for shape 100, stores it, and the window shows it.
    waves.receiveWaveDump(msg::waveDump(100, arrived));
    waves.loadWorkingWave(arrived);
    EXPECT_EQ(sample(77), f.data->wavePoints[77]);
    EXPECT_EQ(f.data->waveShapes[100], arrived);
}

TEST_F(WaveEditorTest, OscillatorButtonMenusAndBankCommands) {
    // Parameter 14 is OSC 4's shape: after the button click the title reads OSC 4 and the status
    // 121U.
    f.data->editBuffers[0][14] = 120;
    named<QPushButton>(QStringLiteral("OscButton"))->click();
    // The button switches the window from OSC 3 to OSC 4.
    EXPECT_EQ(window->oscillator(), 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wave Shape Editor - OSC 4"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("WaveStatus"))->text(), QStringLiteral("Wave: 121U"));
    f.store.applyParameter(0, 14, 50); // the label follows the store while open
    EXPECT_EQ(named<ValueField>(QStringLiteral("UserWaveLabel"))->text(), QStringLiteral("---"));
    f.store.applyParameter(0, 10, 127); // the other oscillator's shape: not this label
    EXPECT_EQ(named<ValueField>(QStringLiteral("UserWaveLabel"))->text(), QStringLiteral("---"));

    // Round is disabled.
    EXPECT_FALSE(named<QAction>(QStringLiteral("mnuRound"))->isEnabled());
    for (const char* item :
         {"mnuReceiveWaveBank", "mnuTransmitWaveBank", "mnuLoadWaveBank", "mnuSaveWaveBank"}) {
        trigger(item);
    }
    // Each bank command only calls its hook, in the order triggered.
    EXPECT_EQ(calls, (std::vector<std::string>{"receive bank", "transmit bank", "load bank",
                                               "save bank"}));
    trigger("mnuWaveExit");
    // Exit closes the window.
    EXPECT_FALSE(window->isOpen());
}

} // namespace
} // namespace veltrix
