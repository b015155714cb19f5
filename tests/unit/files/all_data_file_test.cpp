/*
 * Checks the whole-instrument data file: its exact layout, its round trip, the shorter form
 * without Combos, the refusal of other sizes, and the automatic save files read at start-up and
 * written at exit. Seeded random contents make a lost or shifted byte show up. Targets are filled
 * with different random data before loading, so a field left unwritten is caught. The damaged-file
 * test fixes the clock to one local time, so the timestamped names of kept copies can be checked
 * exactly.
 */
#include "files/all_data_file.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "test_support.h"

namespace veltrix {
namespace {

using test::TempFolder;

// The comparison covers only shapes from kFirstUserWave on, because the wave section is 8192
// bytes, 32 shapes of 256. Rebuilding from the loaded data must give the same bytes, which shows
// that no field was dropped.
TEST(AllDataFile, RoundTripRestoresEveryProgramWaveAndComboByteForByte) {
    InstrumentData source;
    test::fillRandom(source, 11);
    const Bytes file = buildAllDataFile(source);
    ASSERT_EQ(file.size(), kAllDataFileSize);

    InstrumentData loaded;
    ASSERT_TRUE(applyAllDataFile(file, loaded));
    EXPECT_EQ(loaded.programBanks, source.programBanks);
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        EXPECT_EQ(loaded.waveShapes[w], source.waveShapes[w]) << w;
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        EXPECT_EQ(loaded.comboBanks[b], source.comboBanks[b]) << b;
    }
    EXPECT_EQ(buildAllDataFile(loaded), file);
}

TEST(AllDataFile, SectionsSitAtTheirOffsets) {
    InstrumentData data;
    data.programBanks[1][2].data = std::string(kProgramDataSize, 'P');     // bank B slot 3
    data.programBanks[3][127].name = "LAST NAME";                          // bank D slot 128
    data.waveShapes[kFirstUserWave + 5] = std::string(kWaveDataSize, 'W'); // shape 102
    data.comboBanks[2][1].data = std::string(kComboDataSize, 'C');         // Combo C002
    const Bytes file = buildAllDataFile(data);

    // Copies len bytes of the built file, starting at offset.
    const auto at = [&file](std::size_t offset, std::size_t len) {
        return std::string(file.begin() + static_cast<long>(offset),
                           file.begin() + static_cast<long>(offset + len));
    };
    // Programs fill the file from 0 at 192 bytes each, bank after bank of 128. User shapes start
    // at 98304 (4 x 128 x 192) at 256 bytes each. Names start at 106496 at 16 bytes each, so bank
    // D slot 128 is name 3 x 128 + 127 = 511. Combos start at 114688 at 80 bytes each.
    EXPECT_EQ(at((128 + 2) * 192, 192), std::string(192, 'P'));
    EXPECT_EQ(at(98304 + 5 * 256, 256), std::string(256, 'W'));
    EXPECT_EQ(at(106496 + 511 * 16, 16), "LAST NAME       ");
    EXPECT_EQ(at(114688 + (256 + 1) * 80, 80), std::string(80, 'C'));
    // A slot never filled still takes its full width: zero data, blank name.
    EXPECT_EQ(at(0, 192), std::string(192, '\0'));
    EXPECT_EQ(at(106496, 16), std::string(16, ' '));
}

TEST(AllDataFile, FileWithoutCombosLeavesCombosAndOtherSizesAreRefused) {
    InstrumentData source;
    test::fillRandom(source, 3);
    Bytes file = buildAllDataFile(source);

    InstrumentData loaded;
    test::fillRandom(loaded, 4);
    const auto combosBefore = loaded.comboBanks;
    // Cutting the built file to the shorter size leaves a file that ends before the Combo section.
    // Its Programs load, and the target keeps its own Combos.
    file.resize(kAllDataWithoutCombosSize);
    ASSERT_TRUE(applyAllDataFile(file, loaded));
    EXPECT_EQ(loaded.programBanks, source.programBanks);
    EXPECT_EQ(loaded.comboBanks, combosBefore);

    // Zero and the sizes one byte either side of each accepted size are refused. The target's
    // Programs stay as they were, and programsOfAllDataFile gives nothing.
    for (std::size_t size : {std::size_t{0}, kAllDataFileSize - 1, kAllDataFileSize + 1,
                             kAllDataWithoutCombosSize - 1, kAllDataWithoutCombosSize + 1}) {
        InstrumentData untouched;
        test::fillRandom(untouched, 5);
        const auto programs = untouched.programBanks;
        EXPECT_FALSE(applyAllDataFile(Bytes(size, 0x55), untouched)) << size;
        EXPECT_EQ(untouched.programBanks, programs) << size;
        EXPECT_TRUE(programsOfAllDataFile(Bytes(size, 0x55)).empty()) << size;
    }
}

TEST(AutomaticSaveFiles, WrittenAtExitAndReadBackAtStart) {
    TempFolder dir;
    InstrumentData source;
    test::fillRandom(source, 21);
    ASSERT_TRUE(writeAutomaticSaveFiles(dir.path(), source));
    const Bytes all = buildAllDataFile(source);
    EXPECT_EQ(test::readBytes(dir / "veltr.dat"), all);
    // The second file is the tail of the full file from kComboSectionOffset, which is the Combo
    // section alone.
    EXPECT_EQ(test::readBytes(dir / "veltrc.dat"),
              Bytes(all.begin() + kComboSectionOffset, all.end()));

    InstrumentData loaded;
    readAutomaticSaveFile(dir / "veltr.dat", loaded);
    EXPECT_EQ(buildAllDataFile(loaded), buildAllDataFile(source));
}

// Start-up with an unusable automatic file: every record initial, user Wave Shapes copied from
// factory shapes 1 to 32. A file without Combos keeps its Programs but initialises the Combos.
TEST(AutomaticSaveFiles, UnusableFileInitialisesEverything) {
    TempFolder dir;
    InstrumentData source;
    test::fillRandom(source, 8);
    Bytes full = buildAllDataFile(source);

    struct Case {
        const char* what;
        std::optional<std::size_t> size; // nothing: no file at all
        bool keepsPrograms;
    };
    // Missing, empty and one-byte-short files reset everything. A file of the no-Combos size keeps
    // its Programs but still gets initial Combos, which the Combo loop below checks in all four
    // cases. The target is filled with random data first, so a reset record cannot match by
    // chance.
    for (const Case& c :
         {Case{"missing", std::nullopt, false}, Case{"one byte short", kAllDataFileSize - 1, false},
          Case{"empty", 0, false}, Case{"without Combos", kAllDataWithoutCombosSize, true}}) {
        const auto file = dir / "veltr.dat";
        std::filesystem::remove(file);
        if (c.size) {
            test::writeBytes(file, Bytes(full.begin(), full.begin() + static_cast<long>(*c.size)));
        }
        InstrumentData data;
        test::fillRandom(data, 99);
        readAutomaticSaveFile(file, data);
        if (c.keepsPrograms) {
            EXPECT_EQ(data.programBanks, source.programBanks) << c.what;
        } else {
            for (const auto& bank : data.programBanks) {
                for (const auto& r : bank) {
                    ASSERT_EQ(r, initialProgram()) << c.what;
                }
            }
            // User shape k must equal factory shape k, since each user shape is a copy of a
            // factory shape.
            for (int k = 0; k < kUserWaveCount; ++k) {
                ASSERT_EQ(data.waveShapes[kFirstUserWave + k], data.waveShapes[k]) << c.what;
            }
        }
        for (int b = 0; b < kComboBankCount; ++b) {
            for (const auto& r : data.comboBanks[b]) {
                ASSERT_EQ(r, initialCombo()) << c.what;
            }
        }
    }
}

// A damaged automatic file would be overwritten at exit with the initial banks: it is kept
// beside under a dated name first, and the user is told once.
TEST(AutomaticSaveFiles, ADamagedFileIsKeptBesideUnderADatedName) {
    TempFolder dir;
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 15;
    when.tm_hour = 14;
    when.tm_min = 30;
    when.tm_sec = 5;
    when.tm_isdst = -1;
    // mktime reads the fields as local time, and tm_isdst -1 lets it decide on daylight saving.
    // The expected names therefore carry this same clock reading as date digits and
    // hour-minute-second digits.
    const auto now = std::chrono::system_clock::from_time_t(std::mktime(&when));
    const auto file = dir / "veltr.dat";
    const Bytes damaged(kAllDataFileSize - 1, 0x42);

    struct Case {
        const char* what;
        std::function<void()> make;
        std::string keptAs;
        FileRefusal::Reason reason;
    };
    // A second damaged file in the same second is kept with suffix -2 and a third with -3, so the
    // earlier copies stay. A folder at the file's path is refused as Unreadable rather than
    // WrongSize, and it is moved aside all the same.
    const std::vector<Case> cases = {
        {"one byte short", [&] { test::writeBytes(file, damaged); },
         "veltr.dat.damaged-20240315-143005", FileRefusal::Reason::WrongSize},
        {"damaged again in the same second", [&] { test::writeBytes(file, damaged); },
         "veltr.dat.damaged-20240315-143005-2", FileRefusal::Reason::WrongSize},
        {"not a file that can be read", [&] { std::filesystem::create_directory(file); },
         "veltr.dat.damaged-20240315-143005-3", FileRefusal::Reason::Unreadable},
    };
    for (const auto& c : cases) {
        c.make();
        InstrumentData data;
        test::fillRandom(data, 5);
        const AutomaticFileOutcome outcome = readAutomaticSaveFile(file, data, now);
        EXPECT_EQ(outcome.state, AutomaticFileOutcome::State::Damaged) << c.what;
        EXPECT_EQ(outcome.why.reason, c.reason) << c.what;
        EXPECT_EQ(outcome.keptAs, dir / c.keptAs) << c.what;
        // The damaged file is moved rather than left in place: nothing remains at the original
        // path, and the banks start from initial records.
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        EXPECT_EQ(data.programBanks[1][7], initialProgram()) << c.what;
        EXPECT_EQ(automaticFileNotice(outcome), " veltr.dat was damaged (" + outcome.why.text +
                                                    "); kept as " + c.keptAs +
                                                    "; the banks start with initial values");
    }
    // The first kept copy still holds the damaged bytes unchanged.
    EXPECT_EQ(test::readBytes(dir / "veltr.dat.damaged-20240315-143005"), damaged);

    // The write at exit leaves the kept copies alone; a missing file is no damage.
    InstrumentData data;
    ASSERT_TRUE(writeAutomaticSaveFiles(dir.path(), data));
    EXPECT_EQ(test::readBytes(dir / "veltr.dat.damaged-20240315-143005"), damaged);
    std::filesystem::remove(file);
    const AutomaticFileOutcome missing = readAutomaticSaveFile(file, data, now);
    EXPECT_EQ(missing.state, AutomaticFileOutcome::State::Missing);
    EXPECT_EQ(automaticFileNotice(missing), "");
    // veltr.dat was written at exit and then removed, so the folder holds the three kept copies
    // and veltrc.dat. Reading the missing file created nothing.
    EXPECT_EQ(dir.entries().size(), 4U); // the three kept ones and veltrc.dat
}

} // namespace
} // namespace veltrix
