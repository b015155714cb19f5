/*
 * Tests the saved-state format of a held sound and how the engine treats a state it refuses. Every
 * kind of sound must survive encodeState and decodeState unchanged, both directly and through one
 * engine's saveState restored into another. Spoilt states must be refused with a refusal naming
 * the reason. After a refusal the engine holds nothing, sends nothing, and saves the refused bytes
 * back unchanged until a hold, a restore or a fetch gives it a new sound. Header changes are
 * re-signed with resign, so that the check under test refuses them and not the checksum.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plugin/core/recall_engine.h"
#include "plugin/core/recall_sound.h"
#include "recall_rig.h"

namespace veltrix::recall {
namespace {

// Step 7 is odd, so i*7 runs through all 256 byte values before repeating. For seed 10 the bytes
// start 310 % 256 = 54, then 61, 68, and values at and above 0x80 get round-tripped too.
std::string pattern(std::size_t size, int seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        s[i] = static_cast<char>((seed * 31 + static_cast<int>(i) * 7) % 256);
    }
    return s;
}

RecallSound fullCombo() {
    std::array<HeldProgram, kPartCount> parts;
    for (int i = 0; i < kPartCount; ++i) {
        parts[static_cast<std::size_t>(i)] = {pattern(kProgramDataSize, 10 + i),
                                              "Part " + std::to_string(i + 1)};
    }
    std::string combo = pattern(kComboDataSize, 3);
    // The name field inside the Combo data is overwritten, so the name is read from where the
    // Combo keeps it.
    combo.replace(kComboNameOffset, kNameLength, padName("Split Pad"));
    return comboSound(combo, parts);
}

struct KindCase {
    const char* what;
    RecallSound sound;
};

std::vector<KindCase> kindCases() {
    RecallSound partial = fullCombo();
    // Emptying parts 1 and 3 leaves a Combo holding only two parts, so the encoding of absent
    // parts is checked as well.
    partial.parts[1] = {};
    partial.parts[3] = {};
    return {
        {"mono Program", programSound(InstrumentModel::Veltrix, pattern(192, 1), "Fat Bass")},
        {"Poly Program", programSound(InstrumentModel::PolyVeltrix, pattern(192, 2), "Glass Keys")},
        {"Combo with all four parts", fullCombo()},
        {"Combo with two parts", partial},
    };
}

TEST(RecallState, EveryKindRoundTripsByteForByte) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.what);
        const Bytes saved = encodeState(c.sound);
        const StateResult back = decodeState(saved);
        ASSERT_TRUE(back.sound.has_value()) << back.refusal;
        EXPECT_EQ(*back.sound, c.sound);
        // Re-encoding the decoded sound must give the same bytes, so decoding drops nothing that
        // encoding writes.
        EXPECT_EQ(encodeState(*back.sound), saved);

        // Through the engine, as a host saves a project and restores it into a new instance.
        RecallEngine first;
        first.hold(c.sound, "");
        RecallEngine second;
        // A fresh engine stands for a new plugin instance; it gets only the bytes the first engine
        // saved.
        ASSERT_TRUE(second.restoreState(first.saveState()));
        EXPECT_EQ(second.saveState(), saved);
        EXPECT_EQ(second.view().checksum, first.view().checksum);
    }
}

TEST(RecallState, NothingHeldSavesNothingAndRestoresToNothing) {
    EXPECT_TRUE(encodeState(RecallSound{}).empty());
    RecallEngine engine;
    EXPECT_TRUE(engine.restoreState({}));
    EXPECT_FALSE(engine.view().holding);
}

// The last kChecksumSize bytes get the CRC-32 of everything before them, lowest byte first: a CRC
// of 0x11223344 is written as 44 33 22 11.
void resign(Bytes& b) {
    const std::size_t end = b.size() - state::kChecksumSize;
    const std::uint32_t crc = crc32(b.data(), end);
    for (int i = 0; i < 4; ++i) {
        b[end + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

TEST(RecallState, DamagedNewerAndForeignStatesAreRefusedAndNothingIsHeld) {
    const Bytes good = encodeState(fullCombo());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* says;
    };
    // The cut-short and extra-byte cases are not re-signed, yet their refusal must say "damaged"
    // rather than "checksum". Every case after them changes one header byte and re-signs, so only
    // that byte can cause the refusal.
    const std::vector<Case> cases = {
        {"a payload byte changed", [](Bytes& b) { b[40] ^= 0x10; }, "checksum"},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 9); }, "damaged"},
        {"a byte too many", [](Bytes& b) { b.push_back(0); }, "damaged"},
        {"too short for a header", [](Bytes& b) { b.resize(6); }, "not a Veltrix recall"},
        {"another plugin's state", [](Bytes& b) { b[0] = 'X'; }, "not a Veltrix recall"},
        {"a newer format",
         [](Bytes& b) {
             b[4] = 2;
             resign(b);
         },
         "newer version"},
        {"a kind this plugin cannot hold",
         [](Bytes& b) {
             b[6] = 7;
             resign(b);
         },
         "cannot hold"},
        {"a Combo for the mono model",
         [](Bytes& b) {
             b[7] = static_cast<std::uint8_t>(InstrumentModel::Veltrix);
             resign(b);
         },
         "mono Veltrix"},
        {"an unknown model",
         [](Bytes& b) {
             b[7] = 99;
             resign(b);
         },
         "model"},
        {"a part listed that is not there",
         [](Bytes& b) {
             // This overwrites the first byte after the header and the Combo data, the one the
             // case treats as the list of parts. The state's length then no longer fits what is
             // listed.
             b[state::kHeaderSize + kComboDataSize] = 0x1F;
             resign(b);
         },
         "wrong length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes spoilt = good;
        c.spoil(spoilt);
        const StateResult r = decodeState(spoilt);
        EXPECT_FALSE(r.sound.has_value());
        EXPECT_NE(r.refusal.find(c.says), std::string::npos) << r.refusal;

        // The engine already holds a sound and has SendOnPlay on, so the empty sink at the end
        // shows that the refusal also dropped the old sound.
        testing::RecallRig rig;
        rig.engine.hold(programSound(InstrumentModel::PolyVeltrix, pattern(192, 5), "Old"), "");
        rig.engine.setControl(Control::SendOnPlay, 1.0F);
        EXPECT_FALSE(rig.engine.restoreState(spoilt));
        EXPECT_FALSE(rig.engine.view().holding);
        // The refused bytes are what the next save gives, so a host saving the project does not
        // lose them.
        EXPECT_EQ(rig.engine.saveState(), spoilt);
        EXPECT_NE(rig.engine.view().status.find(r.refusal), std::string::npos);
        rig.playing = true;
        // Five playing blocks, a Send press and fifty more blocks give both SendOnPlay and Send
        // their chance to write.
        rig.run(5);
        rig.press(Control::Send);
        rig.run(50);
        EXPECT_TRUE(rig.sink.events.empty());
    }
}

// A project saved by a newer plugin and opened here, then saved again, keeps the newer sound
// until the musician puts another sound in.
TEST(RecallState, ARefusedStateIsSavedBackUnchangedUntilANewSoundIsHeld) {
    Bytes newer = encodeState(fullCombo());
    // The version byte is raised and the state re-signed, so the refusal is "newer version" and
    // not a checksum failure.
    newer[4] = 2;
    resign(newer);
    const RecallSound other = programSound(InstrumentModel::PolyVeltrix, pattern(192, 9), "New");
    struct Case {
        const char* what;
        std::function<void(RecallEngine&)> next;
        Bytes saves; // what the next save gives
    };
    const std::vector<Case> cases = {
        {"nothing done", [](RecallEngine&) {}, newer},
        {"a sound held", [&](RecallEngine& e) { e.hold(other, ""); }, encodeState(other)},
        {"a good state restored", [&](RecallEngine& e) { e.restoreState(encodeState(other)); },
         encodeState(other)},
        {"an empty state restored", [](RecallEngine& e) { e.restoreState({}); }, Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecallEngine engine;
        EXPECT_FALSE(engine.restoreState(newer));
        EXPECT_FALSE(engine.view().holding);
        c.next(engine);
        EXPECT_EQ(engine.saveState(), c.saves);
        RecallEngine reopened;
        // A reopened engine accepts the saved bytes exactly when they are not the refused newer
        // state. An empty state counts as accepted, as the test above it shows.
        EXPECT_EQ(reopened.restoreState(engine.saveState()), c.saves != newer);
    }
}

TEST(RecallState, ASoundFetchedAfterARefusedStateReplacesIt) {
    Bytes damaged = encodeState(fullCombo());
    // Flipping one payload bit without re-signing makes the checksum refuse the state.
    damaged[30] ^= 0x01;
    testing::RecallRig rig;
    EXPECT_FALSE(rig.engine.restoreState(damaged));
    rig.press(Control::Fetch);
    rig.runUntilIdle();
    // The fetch from the simulated instrument replaced the refused state, so the save now decodes
    // to the fetched Program.
    const StateResult now = decodeState(rig.engine.saveState());
    ASSERT_TRUE(now.sound.has_value()) << now.refusal;
    EXPECT_EQ(now.sound->kind, SoundKind::Program);
}

} // namespace
} // namespace veltrix::recall
