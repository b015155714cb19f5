#include "app/ui/help_pages.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWidget>

#include <utility>

#include "app/startup.h"
#include "library/ui/patch_view_window.h"
#include "midi/ui/bulk_transmit_window.h"

// The manual is compiled into a static library; nothing else would pull it into the program.
static void initialiseManual() {
    Q_INIT_RESOURCE(manual);
}

namespace veltrix {

namespace {

struct TopicPage {
    int topic;
    const char* page;
};

// The numbered topics that menus and Help buttons open.
constexpr TopicPage kTopicPages[] = {
    {kHelpContents, "index"},
    {kHelpKeyboardAssignment, "keyboard-and-mouse"},
    {kHelpMidiSetup, "midi-setup"},
    {kHelpSequencer, "sequencer"},
    {kHelpWaveEditor, "wave-shape-editor"},
    {kHelpPatchView, "patch-view"},
};

struct WindowPage {
    const char* objectName;
    const char* page;
};

// Every window with a page of its own, by the object name it carries. The main window is not
// here: F1 there is the Help menu's "&Help Contents".
constexpr WindowPage kWindowPages[] = {
    {"SndM", "program-editor"},
    {"CN_env1", "envelope-editor"},
    {"CN_env2", "envelope-editor"},
    {"CN_env3", "envelope-editor"},
    {"SeqF", "sequencer"},
    {"SeqFun", "sequencer-functions"},
    {"WavTab", "wave-shape-editor"},
    {"M_REC", "receive"},
    {"M_TRN", "transmit"},
    {"md", "midi-setup"},
    {"DebugSyx", "sysex-monitor"},
    {"Glb", "main-settings"},
    {"Combo", "combo-editor"},
    {"CmbB", "combo-bank"},
    {"SndB", "program-bank"},
    {"writesnd", "write-program"},
    {"writeCMB", "write-combo"},
    {"PatchView", "patch-view"},
    {"QBank", "library"},
    {"categoriseDialog", "categorise"},
    {"SimilarSounds", "similar-sounds"},
    {"PhanSnd", "phantom-banks"},
    {"SNAP", "snapshots"},
    {"Morpher", "morpher"},
    {"SndMut", "genetics"},
    {"ProgramCompareWindow", "program-compare"},
    {"CompareVeltrix", "compare-with-veltrix"},
    {"jsk", "joystick"},
    {"CCEmu", "cc-sliders"},
    {"CntSetup", "controller-setup"},
    {"PianoG", "piano"},
    {"helpWindow", "help"},
    {"About", "about"},
    {"HowTo", "about"},
};

constexpr const char* kOsUpdatePage = "os-update";

// The Transmit window also sends the instrument's operating system; then its page is the
// update's.
bool sendsOsUpdate(const QWidget* window) {
    const auto* transmit = qobject_cast<const BulkTransmitWindow*>(window);
    if (transmit == nullptr) {
        return false;
    }
    const TransmitJob& job = transmit->engine().job();
    return job.osUpdateMode || job.noClose || job.phase == TransmitPhase::OsUpdateSending;
}

QString pageOfWindow(const QWidget* window) {
    if (sendsOsUpdate(window)) {
        return QString::fromLatin1(kOsUpdatePage);
    }
    return helpPageOfWindowName(window->objectName());
}

} // namespace

QString helpPageOfTopic(int topic) {
    for (const TopicPage& t : kTopicPages) {
        if (t.topic == topic) {
            return QString::fromLatin1(t.page);
        }
    }
    return QString::fromLatin1(kHelpContentsPage);
}

int helpTopicOfPage(const QString& page) {
    for (const TopicPage& t : kTopicPages) {
        if (page == QLatin1String(t.page)) {
            return t.topic;
        }
    }
    return -1;
}

QString helpPageOfWindowName(const QString& objectName) {
    for (const WindowPage& w : kWindowPages) {
        if (objectName == QLatin1String(w.objectName)) {
            return QString::fromLatin1(w.page);
        }
    }
    return {};
}

QString helpPageOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        QString page = pageOfWindow(w);
        if (page.isEmpty()) {
            // The frame of a sub-window (its title bar has the focus) speaks for its window.
            if (const auto* frame = qobject_cast<const QMdiSubWindow*>(w);
                frame != nullptr && frame->widget() != nullptr) {
                page = pageOfWindow(frame->widget());
            }
        }
        if (!page.isEmpty()) {
            return page;
        }
    }
    return {};
}

QWidget* helpSubject() {
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

QString manualPageAddress(const QString& page) {
    initialiseManual();
    return QStringLiteral(":/manual/") + page + QStringLiteral(".md");
}

bool manualHasPage(const QString& page) {
    return !page.isEmpty() && !page.contains(QLatin1Char('/')) &&
           QFile::exists(manualPageAddress(page));
}

HelpKeyFilter::HelpKeyFilter(std::function<void(const QString&)> showPage, QObject* parent)
    : QObject(parent), m_showPage(std::move(showPage)) {}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    const QString page = helpPageOf(widget);
    if (type == QEvent::ShortcutOverride) {
        // A window with a page takes F1 as a key press of its own, so the main window's "&Help
        // Contents" does not answer for it; in the main window itself that item does.
        if (!page.isEmpty()) {
            event->accept();
        }
        return false;
    }
    if (!key->isAutoRepeat() && m_showPage) {
        // A window without a page (a message box) still gets the contents, never nothing.
        m_showPage(page.isEmpty() ? QString::fromLatin1(kHelpContentsPage) : page);
    }
    return true;
}

} // namespace veltrix
