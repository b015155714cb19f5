// What a screen reader is told without looking for it: a bank receive from the instrument behind
// its cable is said as it starts, at each quarter and when it ends, never item by item, and the
// status line's words are said while its MIDI bytes are not.

#include <QAccessible>

#include <string>
#include <vector>

#include "app/ui/announcer.h"
#include "cable_shell.h"
#include "tests/gui/dialogs/modal_helper.h"

// The offscreen platform never turns Qt's accessibility on (a desktop does when a screen reader
// runs), and while it is off Qt hands no event to anyone. Its switch is not public API; these
// are the two exported entries a screen reader's bridge goes through.
QT_BEGIN_NAMESPACE
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    [[nodiscard]] QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};
QT_END_NAMESPACE

namespace veltrix::testing {
namespace {

struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

std::vector<Heard>* g_heard = nullptr;

void hear(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    if (g_heard != nullptr && iface != nullptr) {
        g_heard->push_back({event->type(), iface->role(), iface->text(QAccessible::Name)});
    }
}

// Every accessible event while it lives, as a screen reader's bridge would get them.
class ScreenReader {
public:
    ScreenReader() {
        g_heard = &m_heard;
        m_previous = QAccessible::installUpdateHandler(hear);
        QGuiApplicationPrivate::platform_integration->accessibility()->setActive(true);
    }
    ~ScreenReader() {
        QGuiApplicationPrivate::platform_integration->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        g_heard = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // What was spoken: a notification shown with its new name.
    [[nodiscard]] std::vector<std::string> said() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < m_heard.size(); ++i) {
            const Heard& h = m_heard[i];
            if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification) {
                out.push_back(h.name.toStdString());
            }
        }
        return out;
    }
    // Whether the name was announced as a name change before it was shown.
    [[nodiscard]] bool renamedBeforeShown(const std::string& text) const {
        bool renamed = false;
        for (const Heard& h : m_heard) {
            if (h.role != QAccessible::Notification || h.name.toStdString() != text) {
                continue;
            }
            if (h.type == QAccessible::NameChanged) {
                renamed = true;
            } else if (h.type == QAccessible::ObjectShow) {
                return renamed;
            }
        }
        return false;
    }

private:
    std::vector<Heard> m_heard;
    QAccessible::UpdateHandler m_previous = nullptr;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) {
        all += "\n  " + l;
    }
    return all;
}

TEST_F(CableShell, ABankReceiveIsSaidAtItsStartQuartersAndEndButNotItemByItem) {
    MainWindow& main = startAndWait();
    ScreenReader reader;
    whenModalShown(QStringLiteral("M_REC"), [](QWidget* d) { clickButton(d, "cmdStart"); });
    main.bulkReceive(bulkjob::kProgramBankA); // returns when the window closes
    QApplication::processEvents();
    const std::vector<std::string> said = reader.said();

    // In this order, each once.
    const struct {
        const char* moment;
        const char* words;
    } expected[] = {
        {"the start", "Requesting Program Bank A"},
        {"a quarter", "Program: 32, 25 %"},
        {"half", "Program: 64, 50 %"},
        {"three quarters", "Program: 96, 75 %"},
        {"the whole bank", "Bank A Received, 100 %"},
        {"the result", "Program Bank A received: 128 Programs with their names"},
    };
    std::size_t from = 0;
    for (const auto& e : expected) {
        const auto it = std::find_if(
            said.begin() + static_cast<std::ptrdiff_t>(from), said.end(),
            [&](const std::string& s) { return s.find(e.words) != std::string::npos; });
        ASSERT_NE(it, said.end()) << e.moment
                                  << " not said after what came before; said:" << joined(said);
        EXPECT_TRUE(reader.renamedBeforeShown(*it)) << e.moment;
        from = static_cast<std::size_t>(it - said.begin()) + 1;
    }
    for (const std::string& s : said) {
        EXPECT_FALSE(s.empty()) << "a notification was shown with nothing to say";
        // An item on its own ("... Program: 57") or a request's bytes in the status line.
        const bool item =
            s.find("Program: ") != std::string::npos && s.find(" %") == std::string::npos;
        EXPECT_FALSE(item) << "an item was said on its own: " << s;
        EXPECT_EQ(s.find("F0,"), std::string::npos) << "MIDI bytes were said: " << s;
    }
}

TEST_F(Shell, StatusLineWordsAreSaidAndItsRunningCommentaryIsNot) {
    startAndWait();
    ScreenReader reader;
    trigger("mnuCopyProgram");
    const std::vector<std::string> said = reader.said();
    ASSERT_FALSE(said.empty()) << "the copy's feedback was not said";
    EXPECT_NE(said.back().find("copied"), std::string::npos) << said.back();

    const struct {
        const char* text;
        bool said;
    } lines[] = {
        {" F0,1,20,1,1,42,A,F,F7", false},             // the last message sent
        {"CC# B0 1 7F", false},                        // a controller value sent
        {"Play Chn: 1 Key: C-3 Vel: 100", false},      // a note played from the keyboard
        {" Ext. Kbd Playing Chn: 1 Note: C-3", false}, // a note from the external keyboard
        {" Loaded: /home/me/banks/live.qvl", true},
        {"Octave 2", true},
        {"Note Velocity: 105", true},
        {" Learning: move a controller for Cutoff", true},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(!Announcer::isCommentary(QString::fromLatin1(l.text)), l.said) << l.text;
    }
}

} // namespace
} // namespace veltrix::testing
