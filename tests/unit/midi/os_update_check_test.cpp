/*
 * Tests checkOsUpdate, which reads a whole file and either accepts it as an operating-system
 * update or refuses it with one sentence naming the problem. The helpers build good and broken
 * files around buildOsUpdateFile: cut short inside or between messages, a flipped data bit, a
 * stray byte, another maker's message, a picture and Program dumps. Given a model and a part, the
 * check also refuses a mismatch. Given no model, an accepted file reports what it describes, its
 * size and its message count.
 */
#include "midi/os_update_check.h"

#include <gtest/gtest.h>

#include "instrument/messages.h"

namespace veltrix {
namespace {

Bytes payload(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Values modulo 128 keep every byte below 0x80, so no payload byte can be taken for a
        // status byte such as a SysEx start or end.
        b[i] = static_cast<std::uint8_t>((i * 37 + 11) % 128);
    }
    return b;
}

Bytes validUpdate() {
    // 3000 payload bytes in 200-byte blocks make 15 blocks; with the one message before them, the
    // file holds 16.
    return buildOsUpdateFile(InstrumentModel::PolyVeltrix, UpdatePart::Pic, 5, 3, payload(3000));
}

Bytes png() {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'};
    b.resize(400, 0xF0); // whatever follows, it must not be taken for SysEx
    return b;
}

Bytes programFile() {
    ProgramRecord p;
    Bytes b = msg::programDump(0, 5, p.data);
    const Bytes name = msg::programName(0, 5, std::string(kNameLength, ' '));
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

Bytes truncated() {
    Bytes b = validUpdate();
    // Dropping 100 bytes, less than one block message, cuts into the last message and removes its
    // end byte.
    b.resize(b.size() - 100);
    return b;
}

Bytes lastBlockCutOff() {
    // A download that stopped exactly between two messages: every message whole, one missing.
    Bytes b = validUpdate();
    // One whole block message: 200 data bytes plus the framing each block carries.
    const std::size_t lastBlock = 200 + osupdate::kBlockOverhead;
    b.resize(b.size() - lastBlock);
    return b;
}

Bytes checksumError() {
    Bytes b = validUpdate();
    b[osupdate::kHeaderSize + 300] ^= 0x01; // a data byte of the second block
    return b;
}

Bytes otherMaker() {
    return {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
}

Bytes strayByte() {
    Bytes b = validUpdate();
    // Inserted right after the header, so it sits between two whole messages.
    b.insert(b.begin() + osupdate::kHeaderSize, 0x33);
    return b;
}

Bytes undescribedFamilyFile() {
    // One message with a Veltrix's leading bytes but a layout the check has no description for. It
    // is accepted undescribed as a single message.
    Bytes b = {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, 0x72};
    const Bytes data = payload(900);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(kSysExEnd);
    return b;
}

TEST(OsUpdateCheck, RefusesWhatIsNotAnUpdateForThisInstrumentAndSaysWhy) {
    struct Case {
        const char* what;
        Bytes file;
        InstrumentModel instrument;
        UpdatePart expected;
        bool accepted;
        std::string reason;
    };
    const Case cases[] = {
        {"valid update", validUpdate(), InstrumentModel::PolyVeltrix, UpdatePart::Pic, true, ""},
        {"PNG renamed .syx", png(), InstrumentModel::PolyVeltrix, UpdatePart::Pic, false,
         "It is not a SysEx file: it is a PNG picture."},
        {"Program dump", programFile(), InstrumentModel::PolyVeltrix, UpdatePart::Pic, false,
         "It holds Veltrix Program dumps, not an operating-system update."},
        {"other model's update", validUpdate(), InstrumentModel::Veltrix, UpdatePart::Pic, false,
         "It is the update for the Poly-Veltrix; the editor is set to the Veltrix."},
        {"PIC file where DSP was asked", validUpdate(), InstrumentModel::PolyVeltrix,
         UpdatePart::Dsp, false, "It is the PIC update; the DSP update was asked for."},
        {"truncated inside a message", truncated(), InstrumentModel::PolyVeltrix, UpdatePart::Pic,
         false, "It is truncated: message 16 (from byte 2939) has no end."},
        {"truncated between messages", lastBlockCutOff(), InstrumentModel::PolyVeltrix,
         UpdatePart::Pic, false, "It is truncated: it announces 15 blocks and holds 14."},
        {"checksum error", checksumError(), InstrumentModel::PolyVeltrix, UpdatePart::Pic, false,
         "It is damaged: block 2 of 15 fails its checksum."},
        {"another maker's SysEx", otherMaker(), InstrumentModel::PolyVeltrix, UpdatePart::Pic,
         false, "Message 1 is not a Veltrix message: it is meant for another instrument."},
        {"stray byte between messages", strayByte(), InstrumentModel::PolyVeltrix, UpdatePart::Pic,
         false, "It is damaged: byte 13 (33) lies outside any SysEx message."},
        {"empty file",
         {},
         InstrumentModel::PolyVeltrix,
         UpdatePart::Pic,
         false,
         "The file is empty."},
        {"Veltrix SysEx of a layout not known here", undescribedFamilyFile(),
         InstrumentModel::Veltrix, UpdatePart::Dsp, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case differs from a good file in one way, so the reason must name that one fault.
        const OsUpdateCheck check = checkOsUpdate(c.file, c.instrument, c.expected);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.reason, c.reason);
    }
}

TEST(OsUpdateCheck, AnAcceptedUpdateTellsWhatItHolds) {
    struct Case {
        Bytes file;
        bool described;
        InstrumentModel model;
        UpdatePart part;
        int major;
        int minor;
        std::size_t messages;
    };
    // With 100 as the last argument, 1000 payload bytes come out as 11 messages, against 16 for
    // 3000 bytes at the default.
    const Case cases[] = {
        {validUpdate(), true, InstrumentModel::PolyVeltrix, UpdatePart::Pic, 5, 3, 16},
        {buildOsUpdateFile(InstrumentModel::Veltrix, UpdatePart::Dsp, 3, 12, payload(1000), 100),
         true, InstrumentModel::Veltrix, UpdatePart::Dsp, 3, 12, 11},
        {undescribedFamilyFile(), false, InstrumentModel::Veltrix, UpdatePart::Pic, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // Without an expected instrument, the file's own model and part are reported rather than
        // checked.
        const OsUpdateCheck check = checkOsUpdate(c.file, std::nullopt);
        ASSERT_TRUE(check.accepted) << check.reason;
        EXPECT_EQ(check.described, c.described);
        EXPECT_EQ(check.bytes, c.file.size());
        EXPECT_EQ(check.messages, c.messages);
        // An undescribed file reports only its size and message count; its model, part and version
        // are not compared.
        if (c.described) {
            EXPECT_EQ(check.model, c.model);
            EXPECT_EQ(check.part, c.part);
            EXPECT_EQ(check.major, c.major);
            EXPECT_EQ(check.minor, c.minor);
        }
    }
}

} // namespace
} // namespace veltrix
