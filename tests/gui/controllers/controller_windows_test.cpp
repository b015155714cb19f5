/*
 * Checks the controller mapping window and the controller slider window against the simulated
 * instrument. Cells of the mapping grid are edited through pop-up lists that close once a value is
 * chosen. Once Activate is ticked, an incoming controller on a mapped row is scaled to each of
 * that row's targets and sent on. A setup file loads only at its exact length; any other length
 * leaves the rows as they were and shows one message. Closing the window writes the current rows
 * to the default file, and the slider window sends on its own chosen channel without moving the
 * play channel.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <fstream>

#include "instrument/main_settings_store.h"
#include "instrument/messages.h"
#include "play_fixture.h"

namespace veltrix::testing {
namespace {

// The ofstream is a temporary, so it is flushed and closed at the end of this statement, before
// the program under test reads the file.
void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Turns the file's text into bytes, one per char, so the result compares directly with
// controllerSetupBytes and with Bytes literals.
Bytes fileBytes(const std::filesystem::path& file) {
    const std::string text = readText(file);
    return Bytes(text.begin(), text.end());
}

TEST_F(Play, TheSetupGridEditsRowsThatSendScaledChangesOnceActivated) {
    startAndWait();
    trigger("mnuControllerMap");
    ControllerSetupWindow* setup = harness->controllerSetupWindow();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isVisible());
    EXPECT_EQ(setup->windowTitle(), "Continuous Controllers Mapping ");
    QAbstractItemModel* model = setup->grid()->model();
    // Rows count from 001, while controller names count from 000, as the first row's "000 Bank
    // Change" shows.
    EXPECT_EQ(model->rowCount(), 128);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Controller No.");
    EXPECT_EQ(model->index(0, 0).data().toString(), "001");
    EXPECT_EQ(model->index(0, 1).data().toString(), "000 Bank Change");

    setup->editCell(0, ControllerSetupModel::Controller);
    ASSERT_NE(setup->openList(), nullptr);
    EXPECT_EQ(setup->openList()->objectName(), "lstController");
    choose(setup->openList(), 1);
    EXPECT_EQ(setup->openList(), nullptr) << "choosing hides the list";
    setup->editCell(0, ControllerSetupModel::Target1);
    EXPECT_EQ(setup->openList()->currentIndex(), 0) << "preset to the row's target";
    // List position 17 appears in column 3 as parameter 016.
    choose(setup->openList(), 17);
    setup->editCell(0, ControllerSetupModel::Target2);
    choose(setup->openList(), 129); // the first step of sequence 1
    setup->editCell(0, ControllerSetupModel::Channel);
    EXPECT_EQ(setup->openList()->itemText(15), "Chn. 16");
    choose(setup->openList(), 0);
    // The On/Off cell switches with a click on it.
    const QRect onOff = setup->grid()->visualRect(model->index(0, ControllerSetupModel::OnOff));
    QTest::mouseClick(setup->grid()->viewport(), Qt::LeftButton, {}, onOff.center());
    EXPECT_EQ(model->index(0, 1).data().toString(), "001 Modulation Wh");
    EXPECT_EQ(model->index(0, 3).data().toString(),
              "016 " + QString::fromStdString(harness->catalogue().name(16)));
    EXPECT_EQ(model->index(0, 7).data().toString(), "ON");

    clearReceived();
    // Controller 1 at value 127 on the first channel, which matches the controller and channel
    // just chosen for row 0.
    harness->performance().sender.send(0xB0, 1, 127);
    QApplication::processEvents();
    EXPECT_EQ(receivedCount(msg::parameterChange(16, 164)), 0) << "not while Activate is off";
    QCheckBox* activate = child<QCheckBox>("chkActivate", setup);
    activate->click();
    harness->performance().sender.send(0xB0, 1, 127);
    harness->performance().sender.send(0xB0, 1, 120);
    QApplication::processEvents();
    // Value 127 reaches 164 on parameter 16. Value 120 gives 120 x 164 / 127 = 154.96, which is
    // expected as 155, so the result is rounded rather than truncated.
    EXPECT_EQ(receivedCount(msg::parameterChange(16, 164)), 1);
    // Both incoming values scale above the step's limit, so the step target receives 102 twice.
    EXPECT_EQ(receivedCount(msg::stepChange(0, 102)), 2) << "a step takes at most 102";
    EXPECT_EQ(receivedCount(msg::parameterChange(16, 155)), 1) << "120 x 164 / 127";
}

TEST_F(Play, SetupFilesOfAnyOtherLengthChangeNothingAndNewThenCloseWritesZeros) {
    ControllerSetupRows rows{};
    // Row 3 is set before start, so only loading the default file can put it into the setup.
    rows[3] = {7, 2, {1, 2, 3, 4}, true};
    writeBytes(folder / "defult._cc", controllerSetupBytes(rows));
    startAndWait();
    trigger("mnuControllerMap");
    ControllerSetupWindow* setup = harness->controllerSetupWindow();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(harness->performance().setup.rows, rows) << "the default file is loaded";

    // These lengths are one byte either side of the 896 bytes the default file is written with
    // below. Each one is refused, leaves the rows unchanged and raises exactly one message.
    for (std::size_t size : {std::size_t{895}, std::size_t{897}}) {
        Bytes bytes(size, 1);
        const auto file = folder / ("odd" + std::to_string(size) + "._cc");
        writeBytes(file, bytes);
        harness->setFileChooser([file](const FileDialogRequest& r) {
            EXPECT_EQ(r.title, "Load Continuous Controller Setup");
            return std::optional<std::filesystem::path>(file);
        });
        messages.clear();
        child<QPushButton>("cmdLoad", setup)->click();
        QTest::qWait(20);
        EXPECT_EQ(harness->performance().setup.rows, rows) << size;
        ASSERT_EQ(messages.size(), 1U) << size;
    }

    const auto saved = folder / "mine._cc";
    harness->setFileChooser(
        [saved](const FileDialogRequest&) { return std::optional<std::filesystem::path>(saved); });
    child<QPushButton>("cmdSave", setup)->click();
    // Saving writes exactly the bytes the rows were built from.
    EXPECT_EQ(fileBytes(saved), controllerSetupBytes(rows));

    child<QPushButton>("cmdNew", setup)->click();
    EXPECT_EQ(harness->performance().setup.rows, ControllerSetupRows{});
    // Closing the sub-window writes the rows that New emptied into the default file, as 896 zero
    // bytes.
    ASSERT_TRUE(setup->parentWidget()->close());
    EXPECT_EQ(fileBytes(folder / "defult._cc"), Bytes(896, 0));

    // Loading a whole setup brings its rows back into the grid.
    harness->setFileChooser(
        [saved](const FileDialogRequest&) { return std::optional<std::filesystem::path>(saved); });
    trigger("mnuControllerMap");
    child<QPushButton>("cmdLoad", setup)->click();
    // The grid model follows the loaded rows: row 3 shows ON again in column 7.
    EXPECT_EQ(harness->performance().setup.rows, rows);
    EXPECT_EQ(setup->grid()->model()->index(3, 7).data().toString(), "ON");
}

TEST_F(Play, CcSlidersSendOnTheirOwnChannelAndShowTheMappedValue) {
    MainWindow& main = startAndWait();
    trigger("mnuCcSliders");
    CcSlidersWindow* sliders = harness->ccSlidersWindow();
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->windowTitle(), "Continuous Controllers");
    QTest::qWait(50); // the instrument's reply to the request lands first
    EXPECT_GE(receivedCount(msg::requestMainSettings()), 1) << "asked for the Main Settings";
    {
        DisplayOnlyScope quiet(harness->data().state);
        // The main channel label follows the store's value, so 2 shows as "2 Chn.".
        harness->stores().mainSettings.applyValue(mainsetting::kMidiChannel, 2);
    }
    EXPECT_EQ(child<QLabel>("lblMainChannel", sliders)->text(), "2 Chn.");

    // Index 1 picks the second channel, so the status byte becomes 0xB1 rather than 0xB0.
    child<QComboBox>("cboChannel", sliders)->setCurrentIndex(1);
    sliders->setOffset(19 - 11); // row 20 is the twelfth line
    EXPECT_EQ(child<QLabel>("lblCaption_11", sliders)->text().left(4), "20. ");
    clearReceived();
    // Row 20 sends controller 52 with the raw value 100, while parameter 16 in edit buffer 0
    // receives the mapped value 129.
    child<QSlider>("sldCC_11", sliders)->setValue(100);
    EXPECT_EQ(shortMessages(), std::vector<Bytes>{threeBytes(0xB1, 52, 100)});
    EXPECT_EQ(harness->data().editBuffers[0][16], 129);
    EXPECT_EQ(child<QLabel>("lblValue_11", sliders)->text(), "100");
    EXPECT_EQ(child<QLabel>("lblText_11", sliders)->text().toStdString(),
              harness->catalogue().textOfValue(16, 129).value_or("129"));
    EXPECT_EQ(main.channelSlider()->value(), 0) << "the play channel is not this window's";
    EXPECT_EQ(harness->settings().playChannel, 0);

    clearReceived();
    child<QPushButton>("cmdReset", sliders)->click();
    // Reset zeroes both the slider and the row's stored value without sending anything; rowValue
    // takes the zero-based row, which is 19 for row 20.
    EXPECT_EQ(child<QSlider>("sldCC_11", sliders)->value(), 0);
    EXPECT_EQ(sliders->rowValue(19), 0);
    EXPECT_TRUE(shortMessages().empty()) << "Reset sends nothing";

    child<QScrollBar>("scrRows", sliders)->setValue(31);
    EXPECT_EQ(child<QLabel>("lblCaption_0", sliders)->text().left(4), "32. ");
    EXPECT_EQ(child<QLabel>("lblCaption_11", sliders)->text().left(4), "43. ");
    EXPECT_EQ(child<QLabel>("lblController_11", sliders)->text(), "CC# 109");
}

} // namespace
} // namespace veltrix::testing
