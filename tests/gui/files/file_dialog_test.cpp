#include "files/ui/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

#include "files/ui/app_folders.h"
#include "tests/unit/files/test_support.h"

namespace veltrix {
namespace {

// Acts on the file dialog once it is open: the check runs inside the dialog's event loop.
void whenDialogOpens(const std::function<void(QFileDialog*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// As the user types it: selectFile() depends on the dialog's folder listing, which Qt fills in
// the background.
void typeFileName(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

class FileDialogFrameTest : public ::testing::Test {
protected:
    FileDialogFrameTest() {
        frame.setNativeDialogs(false);
        frame.setInputSuspender([this](bool s) { suspensions.push_back(s); });
        frame.setLastFolder(dir.path());
        // Any other modal window (a file dialog's own warning) would wait for a click forever:
        // it is closed and the test fails instead of hanging.
        QObject::connect(&guard, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && qobject_cast<QFileDialog*>(modal) == nullptr) {
                unexpectedWindow = modal->windowTitle().toStdString() + " opened";
                modal->close();
            }
            ticksOpen = qobject_cast<QFileDialog*>(modal) != nullptr ? ticksOpen + 1 : 0;
            if (ticksOpen > 25) {
                unexpectedWindow = "file dialog left open";
                modal->close();
            }
        });
        guard.start(200);
    }
    ~FileDialogFrameTest() override { EXPECT_EQ(unexpectedWindow, ""); }
    QTimer guard;
    int ticksOpen = 0;
    std::string unexpectedWindow;
    test::TempFolder dir;
    FileDialogFrame frame;
    std::vector<bool> suspensions;
};

TEST_F(FileDialogFrameTest, CancelResumesInputsAndKeepsTheLastFolder) {
    bool pausedWhileOpen = false;
    QString title;
    QStringList filters;
    whenDialogOpens([&](QFileDialog* d) {
        pausedWhileOpen = suspensions == std::vector<bool>{true};
        title = d->windowTitle();
        filters = d->nameFilters();
        d->reject();
    });
    EXPECT_FALSE(frame.run(filedialog::loadProgramBank()));
    EXPECT_TRUE(pausedWhileOpen);
    EXPECT_EQ(suspensions, (std::vector<bool>{true, false}));
    EXPECT_EQ(title, "Load Veltrix Program Bank");
    EXPECT_EQ(filters, (QStringList{"Program Bank (*.qbp)", "Sysex (*.syx)"}));
    EXPECT_EQ(frame.lastFolder(), dir.path());
}

TEST_F(FileDialogFrameTest, ConfirmedDialogGivesThePathAndItsFolderBecomesTheLastFolder) {
    const auto sub = dir / "banks";
    std::filesystem::create_directories(sub);
    const auto bank = sub / "mine.qbp";
    std::ofstream(bank) << "x";
    frame.setLastFolder(sub);
    whenDialogOpens([&](QFileDialog* d) {
        typeFileName(d, "mine.qbp");
        static_cast<QDialog*>(d)->accept(); // the file dialog's own accept, by its base
    });
    const auto chosen = frame.run(filedialog::loadProgramBank());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::canonical(*chosen), std::filesystem::canonical(bank));
    EXPECT_EQ(std::filesystem::canonical(frame.lastFolder()), std::filesystem::canonical(sub));
    EXPECT_EQ(suspensions, (std::vector<bool>{true, false}));
}

TEST_F(FileDialogFrameTest, SaveDialogProposesTheNameAndAddsTheDefaultExtension) {
    QString proposed;
    whenDialogOpens([&](QFileDialog* d) {
        proposed = d->selectedFiles().value(0);
        typeFileName(d, "Lead");
        static_cast<QDialog*>(d)->accept(); // the file dialog's own accept, by its base
    });
    const auto chosen = frame.run(filedialog::saveSingleProgram("Warm Lead"));
    ASSERT_TRUE(chosen);
    // Offered in the last folder, with the default extension the dialog would add.
    EXPECT_EQ(pathFromQString(proposed), dir / "Warm Lead.qvp");
    EXPECT_EQ(chosen->filename(), "Lead.qvp");
}

TEST(AppFolders, PathsSurviveTheRoundTripThroughQt) {
    const std::filesystem::path p = std::filesystem::path("/tmp") / "Caf\xC3\xA9 bank.qbp";
    EXPECT_EQ(pathFromQString(qStringFromPath(p)), p);
    EXPECT_EQ(qStringFromPath(p), QString::fromUtf8("/tmp/Caf\xC3\xA9 bank.qbp"));
}

} // namespace
} // namespace veltrix
