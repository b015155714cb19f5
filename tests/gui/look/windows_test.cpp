// How the main window treats the windows inside it and its own items: tool windows stay in
// front and are listed in the Window menu, items lead nowhere only while disabled, the MIDI
// setup opens inside the main window, the look is switched and kept, and actions without a
// visible result of their own say what they did.

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include "app/ui/theme.h"
#include "editors/ui/program_editor_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"

namespace veltrix::testing {
namespace {

// Builds on Shell with lookups of main-window items by object name, MDI frame and stacking
// helpers, and a reader for the Window menu.
class Windows : public Shell {
protected:
    // Tests here switch the look, which is application-wide, so the desktop-following look is
    // reinstalled after Shell's teardown.
    void TearDown() override {
        Shell::TearDown();
        theme::install(LookChoice::FollowDesktop);
    }

    // An item by name: a menu or toolbar action, or a button beside the toolbar.
    QObject* item(const char* name) const {
        MainWindow* main = harness->mainWindow();
        if (auto* a = main->findChild<QAction*>(QString::fromLatin1(name))) {
            return a;
        }
        return main->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // A missing item counts as disabled, so callers that need it to exist check item() first.
    bool enabled(const char* name) const {
        QObject* o = item(name);
        if (auto* a = qobject_cast<QAction*>(o)) {
            return a->isEnabled();
        }
        auto* b = qobject_cast<QToolButton*>(o);
        return b != nullptr && b->isEnabled();
    }
    // A missing item is silently ignored.
    void use(const char* name) const {
        QObject* o = item(name);
        if (auto* a = qobject_cast<QAction*>(o)) {
            a->trigger();
        } else if (auto* b = qobject_cast<QToolButton*>(o)) {
            b->click();
        }
    }

    // Scans the area's subwindows for the frame wrapping w. Returns nullptr when w is not shown in
    // the area.
    QMdiSubWindow* frameOf(const QWidget* w) const {
        for (QMdiSubWindow* sub : harness->mainWindow()->mdiArea()->subWindowList()) {
            if (sub->widget() == w) {
                return sub;
            }
        }
        return nullptr;
    }
    // Position in the area's stacking order, back (0) to front.
    int depthOf(const QWidget* w) const {
        // indexOf gives -1 for a widget without a frame, so a missing window compares as behind
        // everything.
        return static_cast<int>(harness->mainWindow()
                                    ->mdiArea()
                                    ->subWindowList(QMdiArea::StackingOrder)
                                    .indexOf(frameOf(w)));
    }
    // The menu is read after aboutToShow so its entries match the windows open now. Object names
    // are returned, not texts.
    QStringList windowMenu() {
        aboutToShow("mnuWindow");
        QStringList names;
        for (QAction* a :
             harness->mainWindow()->findChild<QMenu*>(QStringLiteral("mnuWindow"))->actions()) {
            names << a->objectName();
        }
        return names;
    }
};

TEST_F(Windows, ItemsWhoseWindowIsMissingAreDisabledUntilItsHookIsSet) {
    MainWindow& main = startAndWait();
    using Set = std::function<void(MainWindowHooks&, std::function<void()>)>;
    // Each case pairs a hook setter with every item that should call that hook: the menu entry
    // and, where there is one, a toolbar button or label.
    const std::pair<Set, std::vector<const char*>> cases[] = {
        {[](MainWindowHooks& h, auto f) { h.showLibrarian = f; },
         {"mnuLibrarian", "libraryButton_0"}},
        {[](MainWindowHooks& h, auto f) { h.showPhantomBanks = f; },
         {"mnuPhantomBanks", "libraryButton_1"}},
        {[](MainWindowHooks& h, auto f) { h.showPatchView = f; }, {"mnuPatchView"}},
        {[](MainWindowHooks& h, auto f) { h.showMainSettings = f; },
         {"mnuMainSettings", "globalPL"}},
        {[](MainWindowHooks& h, auto f) { h.showSequencer = f; }, {"mnuSequencer", "lblSequencer"}},
        {[](MainWindowHooks& h, auto f) { h.showWaveEditor = f; }, {"mnuWaveEditor"}},
        {[](MainWindowHooks& h, auto f) { h.showGenetics = f; }, {"mnuGenetics"}},
        {[](MainWindowHooks& h, auto f) { h.showMorpher = f; }, {"mnuMorpher"}},
        {[](MainWindowHooks& h, auto f) { h.showJoystick = f; }, {"mnuJoystick", "joystick"}},
        {[](MainWindowHooks& h, auto f) { h.panic = f; }, {"mnuPanic", "panic"}},
        {[](MainWindowHooks& h, auto f) { h.showCcSliders = f; }, {"mnuCcSliders"}},
        {[](MainWindowHooks& h, auto f) { h.showControllerMap = f; }, {"mnuControllerMap"}},
        {[](MainWindowHooks& h, auto f) { h.addSnapshot = f; },
         {"mnuAddSnapshot", "snapshotButton"}},
        {[](MainWindowHooks& h, auto f) { h.viewSnapshots = f; }, {"mnuViewSnapshots"}},
        {[](MainWindowHooks& h, auto f) { h.writeProgram = f; }, {"writeS"}},
        {[](MainWindowHooks& h, auto f) { h.compareWithInstrument = f; }, {"mnuCompareVeltrix"}},
    };
    // calls starts fresh for each case, so the counts below belong to one hook only.
    for (const auto& [set, names] : cases) {
        int calls = 0;
        // Windows that exist already set their hook at start; take it away to see the item
        // as it is while its window is missing.
        set(main.hooks(), {});
        for (const char* name : names) {
            ASSERT_NE(item(name), nullptr) << name;
            EXPECT_FALSE(enabled(name)) << name << " before its window exists";
            // With the hook empty, using a disabled item must do nothing and must not fail. calls
            // stays 0 because the counting hook is not set yet.
            use(name);
        }
        EXPECT_EQ(calls, 0);
        set(main.hooks(), [&calls] { ++calls; });
        for (const char* name : names) {
            EXPECT_TRUE(enabled(name)) << name << " once its window exists";
            use(name);
        }
        // Each item is used once, so calls equals the number of names: for example 2 for the
        // librarian's menu entry and library button.
        EXPECT_EQ(calls, static_cast<int>(names.size())) << names.front();
        set(main.hooks(), {});
        // Only the first item is checked after clearing, to show the item follows its hook back to
        // disabled.
        EXPECT_FALSE(enabled(names.front())) << names.front() << " after its hook is cleared";
    }
    // The transfer windows exist from the start; without them their items go quiet too.
    for (const char* name : {"mnuReceiveAll", "mnuProgramReceive_4", "mnuReceiveWaves",
                             "mnuTransmitAll", "mnuComboTransmit_2", "mnuOsUpdate"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    // Clearing bulkReceive disables a receive item while its transmit counterpart stays enabled,
    // so the two directions depend on different hooks.
    main.hooks().bulkReceive = nullptr;
    EXPECT_FALSE(enabled("mnuProgramReceive_0"));
    EXPECT_TRUE(enabled("mnuProgramTransmit_0"));
}

TEST_F(Windows, ToolWindowsStayInFrontOfTheProgramEditorAndAreListed) {
    MainWindow& main = startAndWait();
    // A fixed size keeps the windows' places in the area, and so the hit test below, the same on
    // each run.
    main.resize(1366, 768);
    ProgramEditorWindow* editor = harness->programEditor();
    harness->openEnvelopeEditor(1);
    trigger("mnuMidiSetup");
    QWidget* envelope = main.mdiArea()->findChild<QWidget*>(QStringLiteral("CN_env1"));
    QWidget* setup = harness->midiSetupWindow();
    ASSERT_NE(envelope, nullptr);
    QApplication::processEvents();
    // The editor itself is not listed. The menu holds only the MIDI setup and the envelope window,
    // in that order.
    EXPECT_EQ(windowMenu(), (QStringList{"mnuWindow_md", "mnuWindow_CN_env1"}));

    // A click in the editor makes it the active window, and the tool windows stay on top.
    auto* field = editor->findChild<QWidget*>(QStringLiteral("qSp_16"));
    // A real mouse click, not a programmatic activation, must make the editor the active
    // subwindow.
    QTest::mouseClick(field, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), frameOf(editor));
    for (const QWidget* tool : {envelope, setup}) {
        EXPECT_GT(depthOf(tool), depthOf(editor)) << tool->objectName().toStdString();
        const QRect inArea(frameOf(tool)->pos(), frameOf(tool)->size());
        // Frames are children of the viewport, so their position is in viewport coordinates. The
        // widget at the tool frame's centre must be neither the editor's frame nor inside it.
        QWidget* shown = main.mdiArea()->viewport()->childAt(inArea.center());
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown == frameOf(editor) || frameOf(editor)->isAncestorOf(shown))
            << tool->objectName().toStdString() << " is hidden behind the editor";
    }

    // The Window menu brings a tool window to the front; a closed one leaves the menu.
    aboutToShow("mnuWindow");
    // Choosing the envelope entry activates it and raises it above the setup window as well.
    trigger("mnuWindow_CN_env1");
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), frameOf(envelope));
    EXPECT_GT(depthOf(envelope), depthOf(setup));
    setup->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    EXPECT_EQ(windowMenu(), QStringList{"mnuWindow_CN_env1"});
    envelope->findChild<QPushButton*>(QStringLiteral("Done"))->click();
    envelope->hide(); // Done hides only the active editor; this one may not be
    // With no tool window open, the menu holds a single placeholder entry.
    EXPECT_EQ(windowMenu(), QStringList{"mnuWindowNone"});
}

TEST_F(Windows, MidiSetupOpensInsideTheMainWindow) {
    MainWindow& main = startAndWait();
    QWidget* setup = harness->midiSetupWindow();
    for (const char* name : {"mnuMidiSetup", "midisetPL"}) {
        // Hidden first so that each trigger is what shows it.
        setup->hide();
        trigger(name);
        EXPECT_TRUE(setup->isVisible()) << name;
        EXPECT_EQ(setup->window(), &main) << name << ": a child, not a window of its own";
        // The frame sits in the area's viewport, so the setup is an MDI subwindow and not a
        // floating dialog.
        EXPECT_EQ(frameOf(setup)->parentWidget(), main.mdiArea()->viewport()) << name;
        EXPECT_FALSE(frameOf(setup)->windowIcon().isNull()) << "the application's icon";
    }
}

TEST_F(Windows, TheLookIsSwitchedFromTheOptionsMenuAndKeptInTheSettings) {
    startAndWait();
    EXPECT_EQ(theme::variant(), theme::Variant::Light) << "the offscreen desktop is light";
    trigger("mnuLookDark");
    EXPECT_EQ(theme::variant(), theme::Variant::Dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              theme::palette(theme::Variant::Dark).color(QPalette::Window));
    harness->requestClose();
    // Closing writes the choice as the word dark at kLookChoiceLine of the settings file.
    EXPECT_EQ(settingsLines(settingsFile()).at(kLookChoiceLine), "dark");

    // The next start takes it from the file.
    harness.reset();
    // Light is installed before the restart so the Dark seen afterwards can only come from the
    // settings file.
    theme::install(LookChoice::Light);
    startAndWait();
    EXPECT_EQ(theme::variant(), theme::Variant::Dark);
    aboutToShow("mnuLook");
    EXPECT_TRUE(action("mnuLookDark")->isChecked());
    trigger("mnuLookDesktop");
    EXPECT_EQ(theme::variant(), theme::Variant::Light);
    harness->requestClose();
    // Following the desktop is stored as an empty line.
    EXPECT_EQ(settingsLines(settingsFile()).at(kLookChoiceLine), "");
}

TEST_F(Windows, ActionsWithoutAVisibleResultLeaveANoteInTheStatusBar) {
    MainWindow& main = startAndWait();
    auto* note = main.findChild<QLabel*>(QStringLiteral("lblFeedback"));
    auto* timer = main.findChild<QTimer*>(QStringLiteral("feedbackTimer"));
    ASSERT_NE(note, nullptr);
    ASSERT_NE(timer, nullptr);
    InstrumentData& data = harness->data();
    // Bank C is reset to initial programs with slot 0 named, so saving and loading it give known
    // content for the notes.
    for (auto& slot : data.programBanks[2]) {
        slot = initialProgram();
    }
    data.programBanks[2][0].name = padName("First");
    // The name shown for the current program is the one the copy and send notes quote.
    harness->stores().program.showName("Glass Harp Pad");
    const std::filesystem::path bank = folder / "evening set.qbp";

    struct Case {
        const char* item;
        std::optional<std::filesystem::path> chosen;
        QString note; // empty: nothing new is said
    };
    const Case cases[] = {
        {"mnuCopyProgram", std::nullopt, "Program \"Glass Harp Pad\" copied"},
        {"dumpprgPL", std::nullopt, "Program \"Glass Harp Pad\" sent to the instrument"},
        {"mnuProgramSaveBank_2", bank, "Program Bank C saved to evening set.qbp: 128 Programs"},
        {"mnuProgramLoadBank_0", bank, "Program Bank A loaded from evening set.qbp: 128 Programs"},
        {"mnuProgramSaveBank_2", std::nullopt, ""}, // the dialog was cancelled
        {"mnuProgramInit_3", std::nullopt, "Program Bank D initialized"},
    };
    for (const Case& c : cases) {
        // The note is cleared before each case, so text left from the previous case cannot pass
        // the check.
        main.showFeedback(QString());
        // The chooser returns the case's path, or nothing to act as a cancelled dialog.
        harness->setFileChooser(
            [&c](const FileDialogRequest&) -> std::optional<std::filesystem::path> {
                return c.chosen;
            });
        trigger(c.item);
        EXPECT_EQ(note->text().toStdString(), c.note.toStdString()) << c.item;
        // The note is visible only while it has text. A cancelled save leaves it empty and hidden.
        EXPECT_EQ(note->isVisible(), !c.note.isEmpty()) << c.item;
    }
    // The note goes after a few seconds; the status fields keep their texts meanwhile.
    EXPECT_TRUE(timer->isActive());
    // The last case left a note, so its timer is running with an interval of at least three
    // seconds.
    EXPECT_GE(timer->interval(), 3000);
    // The timeout is invoked directly instead of waited for, and it hides the note.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(note->isVisible());
    QStringList fields;
    for (const char* name : {"StatA", "StatB", "StatC", "modelPanel"}) {
        fields << main.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Showing a note must leave the four status labels unchanged, compared in the order they were
    // collected.
    main.showFeedback(QStringLiteral("Something done"));
    for (const char* name : {"StatA", "StatB", "StatC", "modelPanel"}) {
        EXPECT_EQ(main.findChild<QLabel*>(QString::fromLatin1(name))->text(), fields.takeFirst())
            << name;
    }
}

TEST_F(Windows, AFinishedReceiveSaysWhatArrived) {
    MainWindow& main = startAndWait();
    auto* note = main.findChild<QLabel*>(QStringLiteral("lblFeedback"));
    // The handler runs when the M_REC dialog appears and starts the receive, so no user is needed.
    whenModalShown(QStringLiteral("M_REC"), [](QWidget* d) { clickButton(d, "cmdStart"); });
    trigger("mnuProgramReceive_1");
    EXPECT_EQ(note->text().toStdString(), "Program Bank B received: 128 Programs with their names");

    // Closed before the end, it says where it stopped.
    whenModalShown(QStringLiteral("M_REC"), [](QWidget* d) {
        clickButton(d, "cmdStart");
        d->close();
    });
    trigger("mnuReceiveWaves");
    // Only the prefix is fixed, because what follows "Last:" depends on where the receive stopped.
    EXPECT_TRUE(note->text().startsWith("Receive stopped before the end. Last: "))
        << note->text().toStdString();
}

} // namespace
} // namespace veltrix::testing
