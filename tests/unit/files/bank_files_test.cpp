/*
 * Checks the readers and writers of Program, Combo and wave shape bank files, both in SysEx
 * message form and as raw concatenated records, and the scanner that picks Program dumps and names
 * out of arbitrary SysEx bytes. Expected bytes are built with the msg builders, so these tests fix
 * layout, slot placement and naming. The closing tests feed arbitrary bytes and names with bytes
 * above seven bits. They show that readers store only whole records and that a refused target is
 * left as it was.
 */
#include "files/bank_files.h"

#include <gtest/gtest.h>

#include "instrument/codec.h"
#include "instrument/messages.h"
#include "test_support.h"

namespace veltrix {
namespace {

using test::RandomBytes;

// Fills every slot from a seeded generator, so the same seed gives the same bank.
ProgramBank randomBank(unsigned seed) {
    RandomBytes rnd(seed);
    ProgramBank bank;
    for (auto& r : bank) {
        r = rnd.program();
    }
    return bank;
}

// Joins byte blocks in order, to build files of several messages.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(ProgramBankFile, SavedBankLoadsIntoAnotherBankUnchanged) {
    const ProgramBank source = randomBank(1);
    const Bytes file = buildProgramBankFile(source, 2);
    ASSERT_EQ(file.size(), kProgramBankFileSize);
    // Slot 5: its dump then its name message, with bank byte 2 and slot byte 4.
    const std::size_t at = 4 * (228 + 24);
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 228),
              msg::programDump(2, 4, source[4].data));
    EXPECT_EQ(Bytes(file.begin() + at + 228, file.begin() + at + 252),
              msg::programName(2, 4, source[4].name));

    ProgramBank target = randomBank(2);
    // The target starts out with other random data, so equality shows that every slot and every
    // name was overwritten.
    ASSERT_TRUE(loadProgramBankFile(file, target, bankScanNaming(0)));
    EXPECT_EQ(target, source);
}

TEST(ProgramBankFile, RawBankGivesBlankNames) {
    RandomBytes rnd(3);
    const Bytes raw = rnd.bytes(kRawProgramBankSize);
    ProgramBank target = randomBank(4);
    // Raw data is 192 bytes per slot with no names, so each name becomes sixteen spaces.
    ASSERT_TRUE(loadProgramBankFile(raw, target, bankScanNaming(1)));
    for (int s = 0; s < kSlotsPerBank; ++s) {
        EXPECT_EQ(target[s].data, std::string(raw.begin() + 192 * s, raw.begin() + 192 * (s + 1)));
        EXPECT_EQ(target[s].name, std::string(16, ' '));
    }
}

TEST(ProgramBankFile, ScanChangesOnlyTheSlotsItFindsAndNamesThem) {
    RandomBytes rnd(5);
    const std::string d5 = rnd.text(192);
    const std::string d9 = rnd.text(192);
    // The bank byte says D; the user's choice of bank B decides.
    const Bytes syx = concat({msg::programDump(3, 5, d5), msg::programDump(3, 9, d9)});
    const ProgramBank before = randomBank(6);
    ProgramBank target = before;
    // Each dump goes to the slot given by its slot byte, while the bank letter for default names
    // comes from the naming argument. With bank B, index 5 is named SYSEX B-006: one-based and
    // padded to 16.
    const ScanResult r = scanSysExPrograms(syx, target, bankScanNaming(1));
    EXPECT_EQ(r.loaded, 2);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        if (s == 5 || s == 9) {
            continue;
        }
        ASSERT_EQ(target[s], before[s]) << s;
    }
    EXPECT_EQ(target[5].data, d5);
    EXPECT_EQ(target[5].name, "SYSEX B-006     ");
    EXPECT_EQ(target[9].data, d9);
    EXPECT_EQ(target[9].name, "SYSEX B-010     ");
}

TEST(ProgramBankFile, ScanEdgeCases) {
    RandomBytes rnd(7);
    const std::string d = rnd.text(192);
    struct Case {
        const char* what;
        Bytes file;
        std::vector<int> loadedSlots;
        std::string nameOfSlot1;
        int skipped = 0;
        std::size_t firstSkippedAt = 0;
    };
    const Bytes dump1 = msg::programDump(0, 1, d);
    const Bytes name1 = msg::programName(0, 1, "Named Sound     ");
    // A name may come before its dump. A trailing start byte with no end, junk outside messages,
    // and a message missing its last byte add nothing. Messages of other lengths are passed over
    // without counting as skipped.
    const std::vector<Case> cases = {
        {"name before dump", concat({name1, dump1}), {1}, "Named Sound     "},
        {"bytes after the last F7", concat({dump1, {0xF0, 1, 2, 3}}), {1}, "SYSEX A-002     "},
        {"junk between messages",
         concat({{0x00, 0xF7, 0x12}, dump1, {0x55}}),
         {1},
         "SYSEX A-002     "},
        {"message cut short", Bytes(dump1.begin(), dump1.end() - 1), {}, ""},
        {"other lengths skipped",
         concat({msg::requestEditBuffer(), msg::comboDump(0, 1, rnd.text(80))}),
         {},
         ""},
        {"slot byte out of range skips that message and the scan goes on",
         concat({dump1,
                 [&] {
                     // Byte 6 holds the slot, and 0x80 puts it out of range. This dump starts at
                     // offset 228, just after the first one, which is the offset reported.
                     Bytes m = msg::programDump(0, 2, d);
                     m[6] = 0x80;
                     return m;
                 }(),
                 [&] {
                     // The slot 3 name message gets 0xF0, a SysEx start byte, as its slot byte.
                     // Only the dumps for slots 1 and 3 load.
                     Bytes m = msg::programName(0, 3, "Lost Name       ");
                     m[6] = 0xF0;
                     return m;
                 }(),
                 msg::programDump(0, 3, d)}),
         {1, 3},
         "SYSEX A-002     ",
         2,
         228},
    };
    for (const auto& c : cases) {
        ProgramBank target{};
        const ScanResult scan = scanSysExPrograms(c.file, target, bankScanNaming(0));
        EXPECT_EQ(scan.skipped, c.skipped) << c.what;
        if (c.skipped > 0) {
            EXPECT_EQ(scan.firstSkipped.reason, FileRefusal::Reason::BadMessage) << c.what;
            EXPECT_EQ(scan.firstSkipped.at, c.firstSkippedAt) << c.what;
            // The expected text can be fixed because only the last case skips anything.
            EXPECT_EQ(scan.firstSkipped.text,
                      "bad message at offset 228 (slot byte 128 out of range)");
        }
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const bool expected =
                std::find(c.loadedSlots.begin(), c.loadedSlots.end(), s) != c.loadedSlots.end();
            // The target starts empty, so a slot counts as loaded only if it now holds full
            // 192-byte data.
            ASSERT_EQ(target[s].data.size() == 192, expected) << c.what << " slot " << s;
        }
        if (!c.loadedSlots.empty()) {
            EXPECT_EQ(target[1].data, d) << c.what;
            EXPECT_EQ(target[1].name, c.nameOfSlot1) << c.what;
        }
    }
}

TEST(ProgramBankFile, IncompleteBankIsNotComplete) {
    ProgramBank bank = randomBank(8);
    EXPECT_TRUE(isProgramBankComplete(bank));
    // One byte missing from the last slot is enough to make the bank incomplete.
    bank[127].data.pop_back();
    EXPECT_FALSE(isProgramBankComplete(bank));
}

TEST(DefaultNames, PrefixBankLetterAndSlot) {
    // The prefix and the bank letter come from the naming argument, and the slot is one-based in
    // three digits. Without a letter, the hyphen stays.
    EXPECT_EQ(defaultProgramName(bankScanNaming(1), 5), "SYSEX B-006     ");
    EXPECT_EQ(defaultProgramName(programScanNaming('A'), 127), "PROGRAM A-128   ");
    EXPECT_EQ(defaultProgramName(programScanNaming(std::nullopt), 0), "PROGRAM -001    ");
}

TEST(ComboBankFile, RoundTripRawFormAndScan) {
    RandomBytes rnd(9);
    ComboBank source;
    for (auto& c : source) {
        c = rnd.combo();
    }
    const Bytes file = buildComboBankFile(source, 1);
    ASSERT_EQ(file.size(), kComboBankFileSize);
    // Combo dumps are 100 bytes each and carry the bank byte passed in. The raw form is each
    // slot's 80 data bytes back to back, and both forms load all 128 slots.
    EXPECT_EQ(Bytes(file.begin() + 100 * 7, file.begin() + 100 * 8),
              msg::comboDump(1, 7, source[7].data));

    ComboBank target;
    EXPECT_EQ(loadComboBankFile(file, target)->loaded, 128);
    EXPECT_EQ(target, source);

    Bytes raw;
    for (const auto& c : source) {
        raw.insert(raw.end(), c.data.begin(), c.data.end());
    }
    ComboBank fromRaw;
    EXPECT_EQ(loadComboBankFile(raw, fromRaw)->loaded, 128);
    EXPECT_EQ(fromRaw, source);

    // One dump among other messages: only its slot changes and takes its name from the data.
    ComboBank partial = source;
    const std::string d = rnd.text(80);
    // The 24-byte Program name message is passed over. The dump lands in slot 3, and its name is
    // the last 16 of its 80 data bytes.
    ASSERT_TRUE(loadComboBankFile(
        concat({msg::programName(0, 3, "xxxxxxxxxxxxxxxx"), msg::comboDump(2, 3, d)}), partial));
    EXPECT_EQ(partial[3].data, d);
    EXPECT_EQ(partial[3].name, d.substr(64));
    EXPECT_EQ(partial[2], source[2]);
}

TEST(WaveBankFile, RoundTripBothFormsAndRefusedSizes) {
    RandomBytes rnd(10);
    WaveShapes waves;
    for (auto& w : waves) {
        w = rnd.text(256);
    }
    const Bytes file = buildWaveBankFile(waves);
    ASSERT_EQ(file.size(), kWaveBankFileSize);
    // The file holds 32 messages of 300 bytes, the last one for shape 127. Byte 5 of the first
    // message carries 96, the first user shape number.
    EXPECT_EQ(Bytes(file.begin() + 300 * 31, file.end()), msg::waveDump(127, waves[127]));
    EXPECT_EQ(file[300 * 0 + 5], 96);

    WaveShapes loaded{};
    ASSERT_TRUE(loadWaveBankFile(file, loaded));
    for (int w = 0; w < kWaveCount; ++w) {
        // Only user shapes are set, and the factory shapes stay empty.
        EXPECT_EQ(loaded[w], w >= kFirstUserWave ? waves[w] : "") << w;
    }

    Bytes raw;
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        raw.insert(raw.end(), waves[w].begin(), waves[w].end());
    }
    WaveShapes fromRaw{};
    ASSERT_TRUE(loadWaveBankFile(raw, fromRaw));
    EXPECT_EQ(fromRaw, loaded);

    // The refused sizes are zero and one byte either side of the raw size 8192 and the message
    // size 9600. Each refusal leaves the shapes untouched.
    for (std::size_t size : {0UL, 8191UL, 8193UL, 9599UL, 9601UL}) {
        WaveShapes untouched = waves;
        EXPECT_FALSE(loadWaveBankFile(rnd.bytes(size), untouched)) << size;
        EXPECT_EQ(untouched, waves);
    }

    waves[100].clear();
    // A single empty user shape makes the user bank incomplete.
    EXPECT_FALSE(isUserWaveBankComplete(waves));
}

TEST(FactoryWaveFile, ExactSizeLoadsOtherwiseEveryShapeIsSilent) {
    test::TempFolder dir;
    RandomBytes rnd(12);
    const Bytes rom = rnd.bytes(kFactoryWaveFileSize);
    const auto file = dir / "waverom.dat";
    for (std::optional<std::size_t> size :
         {std::optional<std::size_t>{}, std::optional<std::size_t>{kFactoryWaveFileSize},
          std::optional<std::size_t>{kFactoryWaveFileSize - 1},
          std::optional<std::size_t>{kFactoryWaveFileSize + 1}}) {
        std::filesystem::remove(file);
        if (size) {
            Bytes b = rom;
            // Growing the file pads it with 7s, so a long file differs from the exact one only in
            // its size.
            b.resize(*size, 7);
            test::writeBytes(file, b);
        }
        WaveShapes waves;
        readFactoryWaveShapes(file, waves);
        const bool loads = size && *size == kFactoryWaveFileSize;
        // With the exact size, each factory shape is its own 256-byte slice of the file; otherwise
        // each is 256 zero bytes. User shapes are left empty either way.
        for (int k = 0; k < kFactoryWaveCount; ++k) {
            ASSERT_EQ(waves[k],
                      loads ? std::string(rom.begin() + 256 * k, rom.begin() + 256 * (k + 1))
                            : std::string(256, '\0'))
                << k;
        }
        EXPECT_TRUE(waves[kFirstUserWave].empty());
    }
}

// Whatever bytes a file holds, the readers stay inside them and only ever store whole records.
TEST(BankReaders, AnyBytesGiveWholeRecordsOrNothing) {
    RandomBytes rnd(13);
    // The sizes include zero, lengths around a 24-byte name message and a 228-byte dump, and
    // several whole-file sizes with their neighbours.
    for (std::size_t size : {0UL, 1UL, 23UL, 24UL, 100UL, 227UL, 228UL, 229UL, 9600UL, 10240UL,
                             24576UL, 32255UL, 32256UL, 40000UL}) {
        for (int round = 0; round < 20; ++round) {
            Bytes file = rnd.bytes(size);
            // Sprinkle message bounds so the scanners find spans of many lengths.
            for (std::size_t i = 0; i < file.size(); i += 1 + rnd.next() % 300) {
                file[i] = (rnd.next() & 1) != 0 ? kSysExStart : kSysExEnd;
            }
            // A refused file leaves its target as it was.
            ProgramBank programs{};
            if (!loadProgramBankFile(file, programs, bankScanNaming(0))) {
                ASSERT_EQ(programs, ProgramBank{});
            }
            for (const auto& r : programs) {
                ASSERT_TRUE(r.data.empty() || r.data.size() == 192);
                ASSERT_TRUE(r.name.empty() || r.name.size() == 16);
            }
            ComboBank combos{};
            if (!loadComboBankFile(file, combos)) {
                ASSERT_EQ(combos, ComboBank{});
            }
            for (const auto& c : combos) {
                ASSERT_TRUE(c.data.empty() || (c.data.size() == 80 && c.name == c.data.substr(64)));
            }
            WaveShapes waves{};
            if (!loadWaveBankFile(file, waves)) {
                ASSERT_EQ(waves, WaveShapes{});
            }
            for (const auto& w : waves) {
                ASSERT_TRUE(w.empty() || w.size() == 256);
            }
        }
    }
}

} // namespace
} // namespace veltrix

namespace veltrix {
namespace {

TEST(ProgramBankFile, NameBytesAboveSevenBitsCannotBreakTheFile) {
    test::RandomBytes rnd(14);
    ProgramBank source;
    for (auto& r : source) {
        r = rnd.program();
    }
    // Bytes 0xE9, 0xF7 and 0xF0 lie above seven bits, and the last two are the SysEx end and start
    // bytes. Each arrives as '?', and the 15-character name is padded to 16 with spaces.
    source[3].name = std::string("Caf\xE9 \xF7\xF0 Lead") + "   ";
    ProgramBank loaded{};
    ASSERT_TRUE(loadProgramBankFile(buildProgramBankFile(source, 0), loaded, bankScanNaming(0)));
    EXPECT_EQ(loaded[3].name, "Caf? ?? Lead    ");
    // Every other slot loads intact, so those bytes did not cut any message short.
    for (int s = 0; s < kSlotsPerBank; ++s) {
        ASSERT_EQ(loaded[s].data, source[s].data) << s;
        if (s != 3) {
            ASSERT_EQ(loaded[s].name, source[s].name) << s;
        }
    }
}

} // namespace
} // namespace veltrix
