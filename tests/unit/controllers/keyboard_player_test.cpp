/*
 * Tests the keyboard player, which plays notes from computer keys and an on-screen piano through
 * the rig's sender. Note keys add to an octave base set by the octave keys. Other keys step
 * velocity and channel within limits, or call window and transport hooks. Each note it starts is
 * remembered with its channel, so that a release, a pointer move without a button, releaseAll or
 * panic ends it exactly once. The last test sends a panic through a timed link to a simulated
 * instrument that is storing a Program.
 */
#include <gtest/gtest.h>

#include "instrument/messages.h"
#include "midi/scheduler.h"
#include "note_pairs.h"
#include "play_rig.h"
#include "sim/timed_link.h"

namespace veltrix::testing {
namespace {

TEST(KeyboardPlayer, EachNoteKeyPlaysItsNoteFromOctaveTwo) {
    // At the starting octave base the note keys run chromatically from 48. A press sends a note-on
    // at velocity 100 on the rig's channel, and a release sends a note-off with velocity 0.
    const std::pair<int, int> keys[] = {{'X', 48}, {'D', 49}, {'C', 50}, {'F', 51}, {'V', 52},
                                        {'B', 53}, {'H', 54}, {'N', 55}, {'J', 56}, {'M', 57},
                                        {'K', 58}, {188, 59}, {190, 60}};
    for (const auto& [key, note] : keys) {
        PlayRig rig;
        rig.channel = 2;
        EXPECT_TRUE(rig.play.player.keyPressed(key));
        EXPECT_TRUE(rig.play.player.keyReleased(key));
        const std::vector<Bytes> expected = {shortMessage(0x92, note, 100),
                                             shortMessage(0x82, note, 0)};
        EXPECT_EQ(rig.sent(), expected) << "key " << key;
    }
}

TEST(KeyboardPlayer, OctaveKeysMoveTheBaseAndSayWhere) {
    const std::pair<int, const char*> keys[] = {
        {'Q', "Octave -2"}, {'W', "Octave -1"}, {'E', "Octave 0"},
        {'R', "Octave 1"},  {'T', "Octave 2"},  {'Y', "Octave 3"},
        {'U', "Octave 4"},  {'I', "Octave 5"},  {'O', "Octave 6"}};
    PlayRig rig;
    int base = 0;
    // Q to O set the base from 0 in steps of 12, so O leaves it at 96 and X then plays 96, shown
    // as C6. The starting note 48 reads as C2, since the octave shown is note / 12 − 2.
    for (const auto& [key, text] : keys) {
        rig.play.player.keyPressed(key);
        EXPECT_EQ(rig.editor.status.fieldA, text);
        EXPECT_EQ(rig.play.player.octaveBase(), base);
        base += 12;
    }
    EXPECT_TRUE(rig.sent().empty()) << "an octave key plays nothing";
    rig.play.player.keyPressed('X');
    EXPECT_EQ(rig.sent().back(), shortMessage(0x90, 96, 100));
    EXPECT_EQ(rig.editor.status.fieldA, "Play Chn: 1 Key: C6 Vel: 100");
}

TEST(KeyboardPlayer, AutoRepeatNeverRetriggersAndTheReleaseEndsTheNoteItStarted) {
    PlayRig rig;
    // Repeated presses while the key is held send only the first note-on.
    for (int i = 0; i < 10; ++i) {
        rig.play.player.keyPressed('X');
    }
    ASSERT_EQ(rig.sent().size(), 1U);
    // Octave and channel change while the key is held; its release still ends its own note.
    rig.play.player.keyPressed('O');
    // Key 106 steps the channel up by one.
    rig.play.player.keyPressed(106);
    rig.play.player.keyReleased('X');
    // The release uses the note and channel stored at the press: 48 on channel 0, not 96 on
    // channel 1.
    EXPECT_EQ(rig.sent().back(), shortMessage(0x80, 48, 0));
    rig.play.player.keyPressed('X');
    EXPECT_EQ(rig.sent().back(), shortMessage(0x91, 96, 100)) << "pressed again: a new note";
    rig.play.player.keyReleased('X');
    rig.play.player.keyReleased('X');
    EXPECT_EQ(rig.sent().size(), 4U) << "a second release sends nothing";
}

TEST(KeyboardPlayer, VelocityAndChannelKeysStayWithinTheirLimits) {
    struct Case {
        int start;
        int key;
        int presses;
        int expected;
    };
    // Key 107 raises velocity by 5 and key 109 lowers it by 5. A step that would leave the range
    // is skipped, so 125 stays 125 while 121 still reaches 126, and 3 stays 3 while 5 reaches 0.
    const Case velocity[] = {{100, 107, 5, 125}, {100, 107, 8, 125}, {121, 107, 1, 126},
                             {3, 109, 1, 3},     {5, 109, 1, 0},     {100, 109, 3, 85}};
    for (const Case& c : velocity) {
        PlayRig rig;
        rig.velocity = c.start;
        for (int i = 0; i < c.presses; ++i) {
            rig.play.player.keyPressed(c.key);
        }
        EXPECT_EQ(rig.velocity, c.expected) << c.start << " key " << c.key;
        EXPECT_EQ(rig.editor.status.fieldA, "Note Velocity: " + std::to_string(c.expected));
    }
    // Key 106 raises the channel and key 111 lowers it, held within 0..15. The status shows the
    // channel counted from one.
    const Case channel[] = {{15, 106, 1, 15}, {0, 111, 1, 0}, {0, 106, 3, 3}, {5, 111, 2, 3}};
    for (const Case& c : channel) {
        PlayRig rig;
        rig.channel = c.start;
        int slider = -1;
        rig.play.player.hooks().channelChanged = [&slider](int ch) { slider = ch; };
        for (int i = 0; i < c.presses; ++i) {
            rig.play.player.keyPressed(c.key);
        }
        EXPECT_EQ(rig.channel, c.expected);
        EXPECT_EQ(slider, c.expected) << "the channel slider follows";
        EXPECT_EQ(rig.editor.status.fieldA, "Play Chn: " + std::to_string(c.expected + 1));
    }
}

TEST(KeyboardPlayer, SpaceSilencesEveryChannelAndEachControlChangeShowsInFieldC) {
    PlayRig rig;
    EXPECT_TRUE(rig.play.player.keyPressed(32));
    ASSERT_EQ(rig.sent().size(), 16U);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(rig.sent()[static_cast<std::size_t>(n)], shortMessage(0xB0 + n, 123, 0));
    }
    // The field shows the last control change as status, controller and value in unpadded hex:
    // 0xBF, 123 as 7B, then 0.
    EXPECT_EQ(rig.fieldC, "CC# BF 7B 0");
    rig.play.sender.send(0xB0, 1, 127);
    EXPECT_EQ(rig.fieldC, "CC# B0 1 7F");
}

TEST(KeyboardPlayer, WindowAndTransportKeysReachTheirHooks) {
    PlayRig rig;
    std::vector<std::string> calls;
    KeyboardPlayer::Hooks& h = rig.play.player.hooks();
    auto record = [&calls](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    h.openJoystick = record("joystick");
    h.togglePiano = record("piano");
    h.addSnapshot = record("add snapshot");
    h.viewSnapshots = record("view snapshots");
    h.sequencerStart = record("start");
    h.sequencerReset = record("reset");
    h.sequencerStop = record("stop");
    h.sequencerContinue = record("continue");
    // Keys 113, 114, 118 and 119 reach their window and snapshot hooks without status text. Keys
    // 120 to 123 drive the sequencer and report it.
    const std::pair<int, const char*> status[] = {{113, ""},
                                                  {114, ""},
                                                  {118, ""},
                                                  {119, ""},
                                                  {120, "Seqencer START"},
                                                  {121, "Seqencer RESET"},
                                                  {122, "Seqencer STOP"},
                                                  {123, "Seqencer CONTINUE"}};
    for (const auto& [key, text] : status) {
        rig.editor.status.fieldA.clear();
        EXPECT_TRUE(rig.play.player.keyPressed(key));
        EXPECT_EQ(rig.editor.status.fieldA, text) << key;
    }
    const std::vector<std::string> expected = {"joystick",       "piano",   "add snapshot",
                                               "view snapshots", "start",   "reset",
                                               "stop",           "continue"};
    EXPECT_EQ(calls, expected);
    // Keys the player has no use for are left to the window.
    EXPECT_FALSE(rig.play.player.keyPressed('A'));
    EXPECT_FALSE(rig.play.player.keyPressed(37));
    EXPECT_FALSE(rig.play.player.keyReleased('A'));
}

TEST(KeyboardPlayer, PianoDragSoundsEachKeyOnceUntilThePointerMovesWithoutAButton) {
    PlayRig rig;
    rig.channel = 1;
    // Dragging again over the key already sounding does nothing, so the five moves sound 48, 50
    // and 52 once each.
    for (int key : {48, 48, 50, 50, 52}) {
        rig.play.player.pianoDraggedOver(key);
    }
    EXPECT_EQ(rig.editor.status.fieldA, " Key: E2");
    rig.play.player.pianoDraggedOver(50); // back to an earlier key: it plays again
    const std::vector<int> sounding = {48, 50, 52, 50};
    EXPECT_EQ(rig.play.player.soundingPianoKeys(), sounding);
    // Moving the pointer with no button ends every sounding key in the order they were played.
    rig.play.player.pianoHovered();
    const std::vector<Bytes> expected = {shortMessage(0x91, 48, 100), shortMessage(0x91, 50, 100),
                                         shortMessage(0x91, 52, 100), shortMessage(0x91, 50, 100),
                                         shortMessage(0x81, 48, 0),   shortMessage(0x81, 50, 0),
                                         shortMessage(0x81, 52, 0),   shortMessage(0x81, 50, 0)};
    EXPECT_EQ(rig.sent(), expected);
    EXPECT_TRUE(rig.play.player.soundingPianoKeys().empty());
}

TEST(KeyboardPlayer, TheSoundingListKeepsAtMost750Keys) {
    PlayRig rig;
    for (int i = 0; i < 800; ++i) {
        rig.play.player.pianoDraggedOver(i % 2 == 0 ? 60 : 61);
    }
    // Alternating keys would add 800 entries, but the list stops at kMaxSoundingPianoKeys.
    EXPECT_EQ(rig.play.player.soundingPianoKeys().size(), kMaxSoundingPianoKeys);
}

// A channel change while piano keys sound must not strand them: each key ends on the channel
// it was played on.
TEST(KeyboardPlayer, PianoKeysEndOnTheChannelTheyWerePlayedOn) {
    PlayRig rig;
    rig.channel = 0;
    rig.play.player.pianoDraggedOver(60);
    rig.play.player.setChannel(5);
    rig.play.player.pianoDraggedOver(62);
    rig.play.player.keyPressed(106); // channel key: 7
    rig.play.player.pianoDraggedOver(64);
    // Each note-off goes out on the channel stored with its key: 0, 5 and 6.
    rig.play.player.pianoHovered();
    const std::vector<Bytes> expected = {shortMessage(0x90, 60, 100), shortMessage(0x95, 62, 100),
                                         shortMessage(0x96, 64, 100), shortMessage(0x80, 60, 0),
                                         shortMessage(0x85, 62, 0),   shortMessage(0x86, 64, 0)};
    EXPECT_EQ(rig.sent(), expected);
}

// The list of sounding keys is bounded; the key that makes room must be ended, or its note
// would sound with nothing left to end it.
TEST(KeyboardPlayer, AFullSoundingListEndsTheKeyItDropsAndEveryNoteEnds) {
    PlayRig rig;
    for (int i = 0; i < 800; ++i) {
        rig.play.player.setChannel(i / 100);
        // The channel changes every 100 drags, from 0 to 7, and notes cycle through 60, 61 and a
        // spread from 62. The keys dropped from the full list therefore carry varied notes and
        // channels.
        rig.play.player.pianoDraggedOver(i % 3 == 0 ? 60 : (i % 3 == 1 ? 61 : 62 + i % 50));
    }
    EXPECT_EQ(rig.play.player.soundingPianoKeys().size(), kMaxSoundingPianoKeys);
    rig.play.player.pianoHovered();
    // unendedNotes finds any note-on without a later matching note-off on its channel. None
    // remain, so the keys dropped from the full list were ended as they went.
    EXPECT_TRUE(unendedNotes(rig.sent()).empty());
}

// When the application loses the keyboard, or the piano is hidden, no release will come:
// whatever the player started ends, each note on its own channel, and only once.
TEST(KeyboardPlayer, ReleaseAllEndsEveryHeldKeyAndSoundingPianoKey) {
    PlayRig rig;
    rig.channel = 1;
    rig.play.player.keyPressed('X');
    rig.play.player.keyPressed('O'); // octave 6
    // After O the base is 96, so C plays 98 while X still holds 48.
    rig.play.player.keyPressed('C');
    rig.play.player.setChannel(9);
    rig.play.player.pianoDraggedOver(30);
    rig.play.player.releaseAll();
    const std::vector<Bytes> expected = {shortMessage(0x91, 48, 100), shortMessage(0x91, 98, 100),
                                         shortMessage(0x99, 30, 100), shortMessage(0x81, 48, 0),
                                         shortMessage(0x81, 98, 0),   shortMessage(0x89, 30, 0)};
    EXPECT_EQ(rig.sent(), expected);
    // These releases come after releaseAll, find nothing held and send nothing.
    rig.play.player.keyReleased('X');
    rig.play.player.keyReleased('C');
    rig.play.player.releaseAll();
    EXPECT_EQ(rig.sent(), expected) << "nothing is ended twice";
    rig.play.player.keyPressed('X');
    // X now plays from the current base 96 on channel 9.
    EXPECT_EQ(rig.sent().back(), shortMessage(0x99, 96, 100)) << "the key plays again";
}

// Builds the expected panic: All Sound Off, All Notes Off and Reset All Controllers on all 16
// channels. Then, on the play channel only, it adds a centred pitch bend (LSB 0, MSB 64), channel
// pressure 0 and controllers 1 and 2 at 0.
std::vector<Bytes> panicMessages(int channel) {
    std::vector<Bytes> out;
    for (int n = 0; n < 16; ++n) {
        out.push_back(shortMessage(0xB0 + n, 123, 0));
        out.push_back(shortMessage(0xB0 + n, 120, 0));
        out.push_back(shortMessage(0xB0 + n, 121, 0));
    }
    out.push_back(shortMessage(0xE0 + channel, 0, 64));
    out.push_back(Bytes{static_cast<std::uint8_t>(0xD0 + channel), 0});
    out.push_back(shortMessage(0xB0 + channel, 1, 0));
    out.push_back(shortMessage(0xB0 + channel, 2, 0));
    return out;
}

TEST(KeyboardPlayer, PanicSilencesEveryChannelAndPutsThePlayChannelsControllersAtRest) {
    for (int channel : {0, 6, 15}) {
        PlayRig rig;
        rig.channel = channel;
        int panicked = 0;
        rig.play.player.hooks().panicked = [&panicked] { ++panicked; };
        rig.play.player.keyPressed('X');
        rig.play.player.pianoDraggedOver(70);
        // The earlier note-ons are cleared, so only the panic is compared.
        rig.sent().clear();
        rig.play.player.panic();
        EXPECT_EQ(rig.sent(), panicMessages(channel)) << channel;
        EXPECT_EQ(panicked, 1);
        EXPECT_TRUE(rig.play.player.soundingPianoKeys().empty());
        // The key released after the panic has nothing left to end.
        rig.play.player.keyReleased('X');
        // The count is unchanged because the panic already dropped the held X.
        EXPECT_EQ(rig.sent().size(), panicMessages(channel).size());
    }
}

// The panic goes out at once, message after message; behind the instrument's cable it must
// still arrive whole, even while the instrument is busy storing a Program written to a slot.
TEST(KeyboardPlayer, PanicArrivesWholeBehindTheCableWhileTheInstrumentStores) {
    ManualScheduler scheduler;
    SimulatedInstrument instrument(InstrumentModel::PolyVeltrix);
    TimedLink link(instrument, scheduler);
    PlayRig rig;
    rig.channel = 3;
    // A Program dump of kProgramDataSize zero bytes goes first, so the panic follows while the
    // instrument stores it.
    link.fromEditor(msg::programDump(0, 5, std::string(kProgramDataSize, '\0')));
    rig.play.player.panic();
    for (const Bytes& m : rig.sent()) {
        link.fromEditor(m);
    }
    scheduler.runUntilIdle(1000);
    // The link must drain with no message or byte lost and the dump stored once.
    EXPECT_TRUE(link.idle());
    EXPECT_EQ(link.counters().messagesLost, 0);
    EXPECT_EQ(link.counters().bytesLost, 0);
    EXPECT_EQ(link.counters().dumpsStored, 1);
}

} // namespace
} // namespace veltrix::testing
