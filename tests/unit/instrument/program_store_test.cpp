/*
 * Checks ProgramStore, which stores Program parameter and step values per part, refreshes the
 * windows that show them, and sends changes, dumps and names to the instrument. A change is sent
 * only when DisplayOnly and offline editing are both off. In Combo mode a change goes to every
 * linked part, with each one preceded by a part selection. Received dumps and names are routed by
 * their length and by whether a bulk receive is running: into the current part's buffer, into a
 * bank slot, or to the bulk receive window.
 */
#include "instrument/program_store.h"

#include <gtest/gtest.h>

#include "instrument/codec.h"
#include "instrument/messages.h"
#include "recording_views.h"

namespace veltrix {
namespace {

using testing::Editor;

// Builds the same bytes as msg::selectComboPart, so the expected traffic can be written out part
// by part.
Bytes select(int part) {
    return {0xF0, 0x01, 0x20, 0x01, 0x51, static_cast<std::uint8_t>(part), 0xF7};
}

Bytes bankDump(int bank, int slot, const std::string& data) {
    return msg::programDump(bank, slot, data);
}

Bytes nameMessage(int bank, int slot, const std::string& name16) {
    return msg::programName(bank, slot, name16);
}

// Part 2 is not the part being edited, so the value only lands in that part's buffer, with no
// window refresh, status text or message.
TEST(ProgramStore, ValueForAnotherPartIsOnlyStored) {
    Editor e;
    e.stores.program.applyParameter(2, 22, 64);
    EXPECT_EQ(e.data.editBuffers[2][22], 64);
    EXPECT_TRUE(e.log.lines.empty());
    EXPECT_TRUE(e.port.sent.empty());
    EXPECT_EQ(e.status.fieldB, "");
}

TEST(ProgramStore, UserEditRefreshesAndSendsOnce) {
    Editor e;
    e.stores.program.applyParameter(0, 66, 250);
    ASSERT_EQ(e.port.sent.size(), 1U);
    EXPECT_EQ(e.port.sent[0], (Bytes{0xF0, 1, 0x20, 1, 1, 66, 10, 15, 0xF7}));
    EXPECT_TRUE(e.log.has("editor.parameter 66 250 user"));
    // Field B names the parameter with its value, and field A shows the bytes, with 250 split into
    // A and F.
    EXPECT_EQ(e.status.fieldB, " Program Tempo = 250");
    EXPECT_EQ(e.status.fieldA, " F0,1,20,1,1,42,A,F,F7");
    // outside display-only the user's own slider is the source: no sequencer slider move
    EXPECT_TRUE(e.log.has("seq.text 66 250 BPM"));
    EXPECT_TRUE(e.log.with("seq.slider").empty());
}

// Values are stored and shown, sliders included, but nothing is sent, so a value received from the
// instrument is not echoed back.
TEST(ProgramStore, DisplayOnlyIsTheEchoGuard) {
    Editor e;
    e.state().displayOnly = true;
    e.stores.program.applyParameter(0, 22, 64);
    e.stores.program.applyStep(0, 3, 50);
    EXPECT_TRUE(e.port.sent.empty());
    EXPECT_EQ(e.data.editBuffers[0][22], 64);
    // Steps are stored after the parameters, at kFirstStepParameter plus the step index.
    EXPECT_EQ(e.data.editBuffers[0][kFirstStepParameter + 3], 50);
    EXPECT_TRUE(e.log.has("editor.parameter 22 64 display"));
    EXPECT_TRUE(e.log.has("seq.stepslider 3 50"));
}

TEST(ProgramStore, OfflineBuildsButDoesNotSend) {
    Editor e;
    e.state().offlineEditing = true;
    e.stores.program.applyParameter(0, 22, 64);
    EXPECT_TRUE(e.port.sent.empty());
    // The message is still built and kept as the last message; field A shows 22 as 16 and 64 split
    // into 0 and 4.
    EXPECT_EQ(e.out.lastMessage(), msg::parameterChange(22, 64));
    EXPECT_EQ(e.status.fieldA, " F0,1,20,1,1,16,0,4,F7");
}

// In Combo mode every linked part gets its own part selection and the change.
TEST(ProgramStore, ComboLinksSendOnePairPerLinkedPart) {
    struct Case {
        bool step;
        std::vector<int> linked;
        int current;
        std::vector<int> expectedParts;
    };
    // Parts go out in ascending order with the current part in its place among them, so links 0
    // and 2 with current part 1 give 0, 1, 2; a linked current part is sent only once, and with no
    // links only the current part is sent.
    const Case cases[] = {
        {false, {0, 2}, 1, {0, 1, 2}}, {true, {0, 2}, 1, {0, 1, 2}},          {false, {}, 3, {3}},
        {false, {1}, 1, {1}},          {true, {0, 1, 2, 3}, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.enterComboMode(c.current);
        for (int part : c.linked) {
            // Step links are a separate set of flags, kStepLinkOffset above the parameter links.
            e.stores.program.setPartLink((c.step ? kStepLinkOffset : 0) + part, true);
        }
        const Bytes change = c.step ? msg::stepChange(20, 77) : msg::parameterChange(22, 77);
        if (c.step) {
            e.stores.program.applyStep(c.current, 20, 77);
        } else {
            e.stores.program.applyParameter(c.current, 22, 77);
        }
        std::vector<Bytes> expected;
        for (int part : c.expectedParts) {
            expected.push_back(select(part));
            expected.push_back(change);
        }
        EXPECT_EQ(e.port.sent, expected) << "step " << c.step << " current " << c.current;
        const int cell = c.step ? kFirstStepParameter + 20 : 22;
        for (int part = 0; part < kPartCount; ++part) {
            const bool inList = std::find(c.expectedParts.begin(), c.expectedParts.end(), part) !=
                                c.expectedParts.end();
            // Each part that was sent the change also stores it, and the other parts stay at 0.
            EXPECT_EQ(e.data.editBuffers[part][cell], inList ? 77 : 0) << "part " << part;
        }
    }
}

TEST(ProgramStore, ParameterLinksDoNotCarrySteps) {
    Editor e;
    e.enterComboMode(0);
    e.stores.program.setPartLink(2, true); // Program parameters of part 3 only
    // The step goes only to part 0, because part 2 is linked for parameters alone.
    e.stores.program.applyStep(0, 5, 40);
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{select(0), msg::stepChange(5, 40)}));
    EXPECT_EQ(e.data.editBuffers[2][kFirstStepParameter + 5], 0);
}

// Which windows a stored parameter reaches, besides the Program editor and the status field.
TEST(ProgramStore, RefreshRouting) {
    struct Case {
        int parameter;
        int value;
        bool displayOnly;
        std::vector<std::string> expected; // every log line that is not the editor's own
    };
    // User waves count from 96, so 96 shows U-01 and 127 shows U-32, while 128 has no entry and
    // leaves the label unchanged. Parameters 19, 27 and 51 also redraw envelope thumbnails 1 to 3,
    // and sequencer sliders follow only in display-only mode.
    const Case cases[] = {
        {10, 95, false, {"wave.label 10 ---"}},
        {14, 96, false, {"wave.label 14 U-01"}},
        {14, 127, false, {"wave.label 14 U-32"}},
        {14, 128, false, {}}, // no user wave 33: the label is left alone
        {19, 40, false, {"editor.thumbnail 1", "env0.text 19 40"}},
        {23, 10, false, {"env0.text 23 10"}},
        {27, 5, false, {"editor.thumbnail 2", "env1.text 27 5"}},
        {89, 7, false, {"env1.text 89 7"}},
        {51, 9, false, {"editor.thumbnail 3", "env2.text 51 9"}},
        {113, 3, false, {"env2.text 113 3"}},
        {54, 2, true, {"seq.text 54 MIDI"}},
        {57, 1, true, {"seq.text 57 OSC 1 FREQ", "seq.slider 57 1"}},
        {57, 76, true, {"seq.slider 57 76"}}, // no text for 76: only the slider follows
        {67, 0, false, {"seq.text 67 1/2n"}},
        {22, 64, false, {}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.state().displayOnly = c.displayOnly;
        e.stores.program.applyParameter(0, c.parameter, c.value);
        std::vector<std::string> others;
        for (const auto& line : e.log.lines) {
            // Lines from the Program editor itself are dropped, so only the other windows are
            // compared.
            if (line.rfind("editor.parameter", 0) != 0) {
                others.push_back(line);
            }
        }
        EXPECT_EQ(others, c.expected) << "parameter " << c.parameter << " = " << c.value;
    }
}

// A window that is closed, hidden or set to null is skipped, while storing and sending still
// happen for all three values.
TEST(ProgramStore, ClosedOrUnshownWindowsAreSkipped) {
    Editor e;
    e.sequencer.open = false;
    e.waveEditor.open = false;
    e.env0.shown = false;
    e.views.programEditor = nullptr;
    e.stores.program.applyParameter(0, 10, 100);
    e.stores.program.applyParameter(0, 19, 100);
    e.stores.program.applyParameter(0, 66, 100);
    EXPECT_TRUE(e.log.lines.empty());
    EXPECT_EQ(e.port.sent.size(), 3U); // storing and sending go on
    EXPECT_EQ(e.data.editBuffers[0][19], 100);
}

TEST(ProgramStore, StepRefreshesStatusAndSequenceLength) {
    struct Case {
        std::vector<std::pair<int, int>> steps; // step, value applied in order
        int sequenceLength;
    };
    // The sequence length is the index of the first reset among steps 0 to 15 of sequence 1, or 16
    // when there is none; overwriting the reset at step 4 with 20 brings the length back to 16.
    const Case cases[] = {
        {{{3, 50}}, 16},
        {{{0, kStepReset}}, 0},
        {{{9, kStepReset}, {4, kStepReset}}, 4},
        {{{4, kStepReset}, {4, 20}}, 16},
        {{{20, kStepReset}}, 16}, // a reset in sequence 2 does not shorten sequence 1
    };
    for (const Case& c : cases) {
        Editor e;
        for (auto [s, v] : c.steps) {
            e.stores.program.applyStep(0, s, v);
        }
        EXPECT_EQ(e.state().sequenceLength, c.sequenceLength);
    }
    Editor e;
    // Step 17 is sequence 2 step 2 when shown one-based; kStepReset shows as 101 in the editor and
    // as RST in the sequencer text.
    e.stores.program.applyStep(0, 17, kStepReset);
    EXPECT_EQ(e.status.fieldB, " Seq 2 Step 2 = 101");
    EXPECT_TRUE(e.log.has("editor.step 17 101"));
    EXPECT_TRUE(e.log.has("seq.steptext 17 RST"));
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{msg::stepChange(17, 101)}));
}

TEST(ProgramStore, QuietlyStoredStepsLeaveTheSequencerSlidersAndGoOutInOneDump) {
    Editor e;
    // storeStep writes the step cell and updates the editor and sequencer text, but it moves no
    // slider and sends nothing; an index beyond the steps, such as 70, is ignored.
    e.stores.program.storeStep(2, kStepOff);
    e.stores.program.storeStep(16, kStepReset);
    e.stores.program.storeStep(70, 5); // no such step: nothing happens
    EXPECT_TRUE(e.port.sent.empty());
    EXPECT_EQ(e.data.editBuffers[0][kFirstStepParameter + 2], kStepOff);
    EXPECT_TRUE(e.log.has("editor.step 2 102"));
    EXPECT_TRUE(e.log.has("seq.steptext 16 RST"));
    EXPECT_TRUE(e.log.with("seq.stepslider").empty());

    e.log.clear();
    // The quietly stored steps then go out together as one edit buffer dump of part 0's data, and
    // no window is reloaded.
    e.stores.program.sendEditBufferWithoutReload();
    ASSERT_EQ(e.port.sent.size(), 1U);
    EXPECT_EQ(e.port.sent[0], msg::editBufferDump(dataFromEditBuffer(e.data.editBuffers[0])));
    EXPECT_TRUE(e.log.with("seq.stepslider").empty()) << "the windows are not reloaded";
    EXPECT_TRUE(e.log.with("editor.parameter").empty());
}

TEST(ProgramStore, EditBufferDataLowersStepsAboveTheirMaximum) {
    Editor e;
    EditBuffer& b = e.data.editBuffers[0];
    b[kFirstStepParameter + stepIndex(3, 1)] = kStepOff; // sequence 3 cannot hold OFF
    b[kFirstStepParameter + stepIndex(1, 1)] = kStepOff; // sequence 1 can
    b[kFirstStepParameter + stepIndex(4, 16)] = 120;
    b[66] = 250; // parameters are taken as they are
    // editBufferData lowers each step above stepMaximum for its sequence to kStepReset, in both
    // the returned string and the buffer itself, and passes parameter cells through unchanged; 120
    // in sequence 4 is one such step.
    const std::string d = e.stores.program.editBufferData();
    ASSERT_EQ(d.size(), static_cast<std::size_t>(kProgramDataSize));
    EXPECT_EQ(static_cast<std::uint8_t>(d[kFirstStepParameter + stepIndex(3, 1)]), kStepReset);
    EXPECT_EQ(static_cast<std::uint8_t>(d[kFirstStepParameter + stepIndex(1, 1)]), kStepOff);
    EXPECT_EQ(static_cast<std::uint8_t>(d[kFirstStepParameter + stepIndex(4, 16)]), kStepReset);
    EXPECT_EQ(static_cast<std::uint8_t>(d[66]), 250);
    EXPECT_EQ(b[kFirstStepParameter + stepIndex(3, 1)], kStepReset);
    EXPECT_EQ(b[kFirstStepParameter + stepIndex(4, 16)], kStepReset);
}

TEST(ProgramStore, SendEditBufferSendsClampedDumpUnderTheEditorName) {
    Editor e;
    e.data.editBuffers[0] = editBufferFromData(testing::sampleProgram());
    e.data.editBuffers[0][kFirstStepParameter + 32] = kStepOff;
    e.programEditor.name = "My Lead";
    // The clamped data is sent, then reloaded into the windows in display-only mode under the
    // editor's name padded to 16 characters, and DisplayOnly is cleared afterwards.
    e.stores.program.sendEditBuffer();

    ASSERT_EQ(e.port.sent.size(), 1U); // Poly-Veltrix: no name request
    const Bytes& dump = e.port.sent[0];
    ASSERT_EQ(dump.size(), msglen::kEditBufferDump);
    EXPECT_EQ(dump[4], opcode::kEditBufferDump);
    std::string expected = testing::sampleProgram();
    expected[kFirstStepParameter + 32] = static_cast<char>(kStepReset);
    // The packed data lies between the opcode at byte 4 and the closing F7.
    EXPECT_EQ(unpackString(std::string(dump.begin() + 5, dump.end() - 1)), expected);
    EXPECT_EQ(e.data.editBuffers[0][kFirstStepParameter + 32], kStepReset);
    // reloaded into the windows display-only, then DisplayOnly is off again
    EXPECT_TRUE(e.log.has("editor.parameter 0 0 display"));
    EXPECT_TRUE(e.log.has("editor.name [My Lead         ]"));
    EXPECT_FALSE(e.state().displayOnly);
}

TEST(ProgramStore, SendProgramInComboModeGoesValueByValueToTheCurrentPart) {
    Editor e;
    e.enterComboMode(2);
    const std::string program = testing::sampleProgram(3);
    // In Combo mode the program goes out as kProgramDataSize separate changes, each after a
    // selection of the current part: indices below kProgramParameterCount as parameter changes,
    // and the rest as step changes counted from zero.
    e.stores.program.sendProgramToEditBuffer(program, "Pad", false);
    ASSERT_EQ(e.port.sent.size(), 2U * kProgramDataSize);
    for (int i = 0; i < kProgramDataSize; ++i) {
        const int v = static_cast<std::uint8_t>(program[static_cast<std::size_t>(i)]);
        const Bytes change = i < kProgramParameterCount
                                 ? msg::parameterChange(i, v)
                                 : msg::stepChange(i - kProgramParameterCount, v);
        ASSERT_EQ(e.port.sent[2 * i], select(2)) << i;
        ASSERT_EQ(e.port.sent[2 * i + 1], change) << i;
    }
    // The main window is marked busy for the whole run and released at the end.
    EXPECT_EQ(e.log.with("main.busy"), (std::vector<std::string>{"main.busy 1", "main.busy 0"}));
    EXPECT_EQ(e.data.editBuffers[2][5], 0); // no reload: the buffer is untouched
}

// The name given with the program wins over the name stored in the current slot, both in the store
// and in the editor's name field.
TEST(ProgramStore, AReloadedProgramKeepsItsOwnNameOverTheCurrentSlots) {
    Editor e;
    e.data.programBanks[0][0].data = testing::sampleProgram(2);
    e.data.programBanks[0][0].name = padName("Slot Name");
    e.stores.program.sendProgramToEditBuffer(testing::sampleProgram(), "Morph Step", true);
    EXPECT_EQ(e.stores.program.currentName(), padName("Morph Step"));
    EXPECT_EQ(e.log.with("editor.name").back(), "editor.name [Morph Step      ]");
}

// Offline, neither mode sends anything, yet the program is still loaded into part 0's buffer
// because a reload was asked for.
TEST(ProgramStore, SendProgramOfflineSendsNothingButStillReloads) {
    for (const int comboMode : {0, 1}) {
        Editor e;
        e.state().offlineEditing = true;
        e.state().comboMode = comboMode;
        e.stores.program.sendProgramToEditBuffer(testing::sampleProgram(), "X", true);
        EXPECT_TRUE(e.port.sent.empty());
        EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[0]), testing::sampleProgram());
    }
}

TEST(ProgramStore, ASentProgramKeepsItsOwnNameOverTheCurrentSlots) {
    Editor e;
    e.state().currentProgramBank = 1;
    e.state().currentProgramSlot = 4;
    e.data.programBanks[1][4].name = padName("Stored Name");
    e.stores.program.sendProgramToEditBuffer(initialProgram().data, "Initial Program", true);
    EXPECT_EQ(e.stores.program.currentName(), padName("Initial Program"));
    // The given name is also kept as part 0's edit name.
    EXPECT_EQ(e.data.editName[0], padName("Initial Program"));
}

TEST(ProgramStore, ReceivedDumpsByLength) {
    const std::string program = testing::sampleProgram(1);
    Bytes slotDump = bankDump(1, 11, program);
    Bytes editDump = msg::editBufferDump(program);
    Bytes slotNoEnd(slotDump.begin(), slotDump.end() - 1);
    Bytes tooLong = slotDump;
    // The byte inserted inside the message makes it 229 bytes long.
    tooLong.insert(tooLong.begin() + 10, 0);

    struct Case {
        const char* what;
        Bytes message;
        bool applied;
        bool storedInSlot;
    };
    // A slot dump stores the program in its bank slot and selects that slot, while an edit buffer
    // dump only fills the current part; the 227-byte dump is completed and taken, and 229 bytes
    // change nothing and draw no thumbnails.
    const Case cases[] = {
        {"bank slot dump", slotDump, true, true},
        {"edit buffer dump", editDump, true, false},
        {"227 bytes completed with F7", slotNoEnd, true, true},
        {"229 bytes", tooLong, false, false},
    };
    for (const Case& c : cases) {
        Editor e;
        e.state().displayOnly = true;
        e.stores.program.receiveProgramDump(c.message);
        EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[0]) == program, c.applied) << c.what;
        EXPECT_EQ(e.data.programBanks[1][11].data == program, c.storedInSlot) << c.what;
        EXPECT_EQ(e.state().currentProgramSlot, c.storedInSlot ? 11 : 0) << c.what;
        EXPECT_EQ(e.state().currentProgramBank, c.storedInSlot ? 1 : 0) << c.what;
        EXPECT_EQ(e.log.with("editor.thumbnail").size(), c.applied ? 12U + 3U : 0U) << c.what;
        // Nothing goes out with the default model.
        EXPECT_TRUE(e.port.sent.empty()) << c.what;
    }
}

// In Combo mode a received dump fills only the current part, here part 3, and leaves part 0 at
// zero.
TEST(ProgramStore, ReceivedDumpAppliesToTheCurrentPartOnly) {
    Editor e;
    e.enterComboMode(3);
    e.state().displayOnly = true;
    e.stores.program.receiveProgramDump(msg::editBufferDump(testing::sampleProgram()));
    EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[3]), testing::sampleProgram());
    EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[0]), std::string(kProgramDataSize, '\0'));
    EXPECT_TRUE(e.port.sent.empty());
}

// With the Veltrix model a received dump is followed by a name request, for the dump's own bank
// and slot after a slot dump, and for the selected bank and slot after an edit buffer dump.
TEST(ProgramStore, MonoModelAsksForTheNameAfterEveryDump) {
    for (const bool fromSlot : {true, false}) {
        Editor e;
        e.state().instrumentModel = InstrumentModel::Veltrix;
        e.state().currentProgramBank = 2;
        e.state().currentProgramSlot = 7;
        e.state().displayOnly = true;
        e.stores.program.receiveProgramDump(fromSlot
                                                ? bankDump(3, 100, testing::sampleProgram())
                                                : msg::editBufferDump(testing::sampleProgram()));
        const Bytes expected = fromSlot ? msg::requestName(3, 100) : msg::requestName(2, 7);
        EXPECT_EQ(e.port.sent, std::vector<Bytes>{expected});
    }
}

TEST(ProgramStore, AReceivedProgramShowsTheNameItsSlotHas) {
    struct Case {
        const char* what;
        bool fromSlot;
        std::string stored; // the name bank B slot 12 holds
        std::vector<std::string> shown;
    };
    // Bank 1 slot 11 is labelled B012; its name is shown, padded to 16 characters, whenever it
    // holds text, and a name made only of spaces, or no name at all, shows nothing.
    const Case cases[] = {
        {"edit buffer, named slot",
         false,
         "Warm Bass       ",
         {"editor.slot [  B012] [Warm Bass       ]"}},
        {"slot dump, named slot", true, "Warm Bass", {"editor.slot [  B012] [Warm Bass       ]"}},
        {"edit buffer, blank slot", false, std::string(16, ' '), {}},
        {"edit buffer, slot never named", false, "", {}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.state().currentProgramBank = 1;
        e.state().currentProgramSlot = 11;
        e.data.programBanks[1][11].name = c.stored;
        e.state().displayOnly = true;
        e.stores.program.receiveProgramDump(c.fromSlot
                                                ? bankDump(1, 11, testing::sampleProgram())
                                                : msg::editBufferDump(testing::sampleProgram()));
        EXPECT_EQ(e.log.with("editor.slot"), c.shown) << c.what;
        if (!c.shown.empty()) {
            EXPECT_EQ(e.stores.program.currentName(), "Warm Bass       ") << c.what;
        }
    }
}

TEST(ProgramStore, DumpsDuringABulkReceiveGoToTheBanks) {
    Editor e;
    e.views.bulkReceive = &e.bulkReceive;
    e.state().bulkTransfer = true;
    e.state().instrumentModel = InstrumentModel::Veltrix;
    e.state().displayOnly = true;
    // During a bulk receive a slot dump goes straight to its bank slot and the bulk window, and
    // the selection, the edit buffer and the other windows are left alone.
    e.stores.program.receiveProgramDump(bankDump(2, 5, testing::sampleProgram()));
    // An edit buffer dump arriving in the middle of the job is dropped.
    e.stores.program.receiveProgramDump(msg::editBufferDump(testing::sampleProgram(9)));
    EXPECT_EQ(e.data.programBanks[2][5].data, testing::sampleProgram());
    EXPECT_EQ(e.log.lines, std::vector<std::string>{"bulk.program 2 5"});
    EXPECT_EQ(e.state().currentProgramBank, 0);
    EXPECT_EQ(e.data.editBuffers[0][1], 0);
    EXPECT_TRUE(e.port.sent.empty()); // no name request inside a job: the job asks
}

TEST(ProgramStore, ReceivedNames) {
    struct Case {
        const char* what;
        Bytes message;
        std::string stored;
    };
    // A name made of 0x7F bytes counts as unset and is stored as PROGRAM followed by the slot
    // label, padded to 16 characters, and a name message without F7 is still taken.
    const Case cases[] = {
        {"a name", nameMessage(1, 11, "Warm Bass       "), "Warm Bass       "},
        {"unset name", nameMessage(1, 11, std::string(16, '\x7F')), "PROGRAM B-012   "},
        {"without F7",
         [] {
             Bytes m = nameMessage(1, 11, "Warm Bass       ");
             m.pop_back();
             return m;
         }(),
         "Warm Bass       "},
    };
    for (const Case& c : cases) {
        Editor e;
        e.stores.program.receiveProgramName(c.message);
        EXPECT_EQ(e.data.programBanks[1][11].name, c.stored) << c.what;
        EXPECT_EQ(e.log.lines,
                  (std::vector<std::string>{"sndb.row 1 11 [" + c.stored + "]",
                                            "editor.slot [  B012] [" + c.stored + "]"}))
            << c.what;
    }

    Editor e;
    Bytes shortName = nameMessage(1, 11, "Warm Bass       ");
    // Removing a byte from the middle leaves the message too short, so it is dropped without any
    // update.
    shortName.erase(shortName.begin() + 9);
    e.stores.program.receiveProgramName(shortName);
    EXPECT_TRUE(e.log.lines.empty());
    EXPECT_EQ(e.data.programBanks[1][11].name, "");

    Editor bulk;
    bulk.views.bulkReceive = &bulk.bulkReceive;
    bulk.state().bulkTransfer = true;
    bulk.stores.program.receiveProgramName(nameMessage(3, 127, "Last One        "));
    EXPECT_EQ(bulk.data.programBanks[3][127].name, "Last One        ");
    // During a bulk receive the bulk window is told instead of the Program editor.
    EXPECT_EQ(bulk.log.lines,
              (std::vector<std::string>{"sndb.row 3 127 [Last One        ]", "bulk.name 3 127"}));
}

// The record's name is padded to 16 characters and the bank row is redrawn; when online, the slot
// dump goes out first and the name message second.
TEST(ProgramStore, WriteToSlotStoresRenamesAndSendsUnlessOffline) {
    for (const bool offline : {false, true}) {
        Editor e;
        e.state().offlineEditing = offline;
        ProgramRecord r;
        r.data = testing::sampleProgram();
        r.name = "Short";
        e.stores.program.writeProgramToSlot(r, 3, 127);
        EXPECT_EQ(e.data.programBanks[3][127].data, r.data);
        EXPECT_EQ(e.data.programBanks[3][127].name, "Short           ");
        EXPECT_TRUE(e.log.has("sndb.row 3 127 [Short           ]"));
        if (offline) {
            EXPECT_TRUE(e.port.sent.empty());
        } else {
            ASSERT_EQ(e.port.sent.size(), 2U);
            EXPECT_EQ(e.port.sent[0], bankDump(3, 127, r.data));
            EXPECT_EQ(e.port.sent[0].size(), msglen::kProgramDump);
            EXPECT_EQ(e.port.sent[1], nameMessage(3, 127, "Short           "));
        }
    }
}

TEST(ProgramStore, RenameKeepsSixteenCharacters) {
    Editor e;
    // A name longer than 16 characters is cut to 16 before it is stored and sent.
    e.stores.program.renameProgramSlot("A Very Long Program Name", 0, 4);
    EXPECT_EQ(e.data.programBanks[0][4].name, "A Very Long Prog");
    EXPECT_EQ(e.port.sent, std::vector<Bytes>{nameMessage(0, 4, "A Very Long Prog")});
    EXPECT_TRUE(e.log.has("sndb.row 0 4 [A Very Long Prog]"));
}

TEST(ProgramStore, ANameWithBytesSysExCannotCarryGoesOutWithQuestionMarks) {
    // Kept as typed in the editor; only the wire gets the stand-ins, so an F7 cannot cut the
    // message short.
    const std::string typed = "Caf\xE9\xF7"
                              "Bass";
    const Bytes expected = {0xF0, 1,   0x20, 1,   17,  0,   4,   'C', 'a', 'f', '?', '?',
                            'B',  'a', 's',  's', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF7};
    {
        Editor e;
        e.stores.program.renameProgramSlot(typed, 0, 4);
        EXPECT_EQ(e.data.programBanks[0][4].name, padName(typed));
        EXPECT_EQ(e.port.sent, std::vector<Bytes>{expected});
    }
    {
        Editor e;
        ProgramRecord r;
        r.data = std::string(kProgramDataSize, '\x11');
        r.name = typed;
        // writeProgramToSlot sends the same substituted name as its second message.
        e.stores.program.writeProgramToSlot(r, 0, 4);
        ASSERT_EQ(e.port.sent.size(), 2U);
        EXPECT_EQ(e.port.sent[1], expected);
    }
}

// Step pointers always go to the Program editor, and to the sequencer only while it is open, with
// the editor updated first on each call.
TEST(Views, StepPointersGoToTheProgramEditorAndAnOpenSequencer) {
    for (const bool sequencerOpen : {true, false}) {
        Editor e;
        e.sequencer.open = sequencerOpen;
        e.views.showStepPointers(true);
        e.views.moveStepPointers(7);
        e.views.showStepPointers(false);
        std::vector<std::string> expected = {"editor.pointer shown 1", "editor.pointer 7",
                                             "editor.pointer shown 0"};
        if (sequencerOpen) {
            expected = {"editor.pointer shown 1", "seq.pointer shown 1",    "editor.pointer 7",
                        "seq.pointer 7",          "editor.pointer shown 0", "seq.pointer shown 0"};
        }
        EXPECT_EQ(e.log.lines, expected);
    }
}

} // namespace
} // namespace veltrix
