// The built program itself: started from a folder of its own (the program folder is the data
// folder when it can be written), then ended by a signal as a desktop logout (SIGTERM) or a
// closed terminal (SIGHUP) would end it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

constexpr int kProcessTimeoutMs = 20000;
constexpr int kSettledMs = 500;

QString editorExecutable() {
    // The test executables sit in tests/ below the build folder, the editor in the build folder.
    const QDir tests(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(tests.absoluteFilePath(QStringLiteral("../veltrix-editor")));
}

class ProgramExit : public ::testing::TestWithParam<int> {};

TEST_P(ProgramExit, TheSignalLeavesTheSettingsAndBothAutomaticFiles) {
    const QString built = editorExecutable();
    if (!QFile::exists(built)) {
        GTEST_SKIP() << "the editor is not built: " << built.toStdString();
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("veltrix-editor"));
    ASSERT_TRUE(QFile::copy(built, copy));
    const std::filesystem::path folder(dir.path().toStdString());

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(dir.path());
    editor.start(copy, {});
    ASSERT_TRUE(editor.waitForStarted(kProcessTimeoutMs));

    // Start-up writes a fresh settings file before the splash window shows; the banks are read
    // a few ticks later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizeOf(folder / "veltpro.ini").has_value(); },
                                kProcessTimeoutMs));
    QTest::qWait(kSettledMs);
    std::filesystem::remove(folder / "veltpro.ini");

    ::kill(static_cast<pid_t>(editor.processId()), GetParam());
    ASSERT_TRUE(editor.waitForFinished(kProcessTimeoutMs));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);

    EXPECT_EQ(settingsLines(folder / "veltpro.ini").size(), 104U);
    EXPECT_EQ(sizeOf(folder / "veltr.dat"), 145408U);
    EXPECT_EQ(sizeOf(folder / "veltrc.dat"), 30720U);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramExit, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

} // namespace
} // namespace veltrix::testing
