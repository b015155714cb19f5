#pragma once

// The whole editor in-process: a data folder of its own, the simulated instrument behind a
// virtual MIDI backend with every message it receives recorded, and the application harness
// started as the program starts. Message windows that start-up or a command opens are
// answered with OK and their texts kept.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "app/ui/message_window.h"
#include "midi/backends/virtual_backend.h"
#include "sim/in_process_simulator.h"

namespace veltrix::testing {

inline constexpr int kStartTimeoutMs = 5000;
inline constexpr int kFastTickMs = 1;

inline std::string readText(const std::filesystem::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll().toStdString();
}

inline std::vector<std::string> settingsLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string text = readText(file);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

inline std::optional<std::uintmax_t> sizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? std::nullopt : std::optional<std::uintmax_t>(size);
}

class Shell : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = std::filesystem::path(dir.path().toStdString());
        simulator = std::make_unique<InProcessSimulator>(backend);
        backend.setReceiver(simulator->device(), [this](const Bytes& message) {
            received.push_back(message);
            simulator->instrument().receive(message);
        });
        answerMessageWindows();
    }

    // Start-up and the port layer may tell the user something; answer it and keep it.
    void answerMessageWindows() {
        QObject::connect(&messageAnswerer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
            if (w != nullptr && w->isVisible()) {
                messages.push_back(w->text().toStdString());
                w->close();
            }
        });
        messageAnswerer.start(2);
    }

    void TearDown() override {
        harness.reset();
        messageAnswerer.stop();
    }

    // Makes the harness; start() runs it. Settings may be written to the folder first.
    EditorApplication& make(EditorApplication::Options options = fastOptions()) {
        harness = std::make_unique<EditorApplication>(folder, backend, std::move(options));
        return *harness;
    }

    static EditorApplication::Options fastOptions() {
        EditorApplication::Options o;
        o.splashTickMs = kFastTickMs;
        return o;
    }

    // Starts and waits until the main window is shown and the start-up messages are answered.
    MainWindow& startAndWait() {
        if (!harness) {
            make();
        }
        harness->start();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return harness->mainWindowShown(); }, kStartTimeoutMs));
        QApplication::processEvents();
        return *harness->mainWindow();
    }

    // Every message the instrument received equal to the given one.
    [[nodiscard]] int receivedCount(const Bytes& message) const {
        int n = 0;
        for (const auto& m : received) {
            n += m == message ? 1 : 0;
        }
        return n;
    }

    QAction* action(const char* name) const {
        auto* a = harness->mainWindow()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    void trigger(const char* name) const {
        if (QAction* a = action(name); a != nullptr) {
            a->trigger();
        }
    }

    // Runs what an opening menu runs before it shows its items.
    void aboutToShow(const char* menuName) const {
        auto* m = harness->mainWindow()->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(m, nullptr) << menuName;
        emit m->aboutToShow();
    }

    std::filesystem::path settingsFile() const { return folder / "veltpro.ini"; }

    QTemporaryDir dir;
    std::filesystem::path folder;
    VirtualMidiBackend backend;
    std::unique_ptr<InProcessSimulator> simulator;
    std::vector<Bytes> received;
    std::vector<std::string> messages;
    QTimer messageAnswerer;
    std::unique_ptr<EditorApplication> harness;
};

} // namespace veltrix::testing
