/*
 * Tests reading and writing Program collections: library files with a 1024-byte block of 32-byte
 * category names followed by 230-byte records, plain programs files of 208-byte records, loading a
 * phantom bank, importing from each file kind, the category check, and telling the kind from the
 * file name. Builders and parsers are checked against each other and against fixed offsets.
 * Parsers take a cap on records and report a refusal with a reason, an offset and a text.
 * libraryRecords gives each test seeded random records.
 */
#include "files/library_files.h"

#include <gtest/gtest.h>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "instrument/messages.h"
#include "test_support.h"

namespace veltrix {
namespace {

std::vector<ProgramRecord> libraryRecords(int count, unsigned seed) {
    test::RandomBytes rnd(seed);
    std::vector<ProgramRecord> out;
    for (int i = 0; i < count; ++i) {
        ProgramRecord r = rnd.program();
        r.category = std::to_string(i * 7 % 32);
        out.push_back(r);
    }
    return out;
}

TEST(LibraryFile, ThreeRecordsRoundTripAtTheirOffsets) {
    CategoryNames names;
    names[0] = "Bass";
    names[1] = std::string(40, 'L'); // cut to 32
    // The trailing space is kept, and on reading the name comes back space-padded to 32 bytes.
    names[31] = "Pads ";
    const auto records = libraryRecords(3, 1);
    // The count is passed apart from the vector; three records give 1024 + 3 × 230 = 1714 bytes.
    const Bytes file = buildLibraryFile(names, records, records.size());
    ASSERT_EQ(file.size(), 1024U + 690U);

    const std::string text = toString(file);
    // A short category name is padded with spaces to 32 bytes.
    EXPECT_EQ(text.substr(0, 32), "Bass" + std::string(28, ' '));
    EXPECT_EQ(text.substr(32, 32), std::string(32, 'L'));
    // Record 1 starts at 1024 + 230. Inside a record: the name takes 16 bytes, the data takes 192
    // bytes at +16, a fixed 21-byte run starts at +208, and the category is one byte at +229.
    const std::size_t second = 1024 + 230;
    EXPECT_EQ(text.substr(second, 16), records[1].name);
    EXPECT_EQ(text.substr(second + 16, 192), records[1].data);
    EXPECT_EQ(text.substr(second + 208, 21), "nnnnnmmmmmoxxxxxyyyyy");
    // Category "7" is stored as the byte value 7, not as text.
    EXPECT_EQ(static_cast<int>(file[second + 229]), 7);

    // The cap of 100 is above three, so every record comes back.
    const auto lib = parseLibraryFile(file, 100);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->records, records);
    // Category names are read back as the stored 32 bytes, padding included, not trimmed.
    EXPECT_EQ(lib->categories[0], "Bass" + std::string(28, ' '));
    EXPECT_EQ(lib->categories[31], "Pads" + std::string(28, ' '));
    EXPECT_EQ(lib->categories[1], std::string(32, 'L'));
}

TEST(LibraryFile, PartialTailsCapacityAndShortFiles) {
    const auto records = libraryRecords(3, 2);
    Bytes file = buildLibraryFile({}, records, records.size());
    // 1024 + 500 holds two whole records (460 bytes) and 40 bytes of the third; the partial tail
    // is dropped without a refusal.
    file.resize(1024 + 500);
    const auto two = parseLibraryFile(file, 100);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->records, std::vector<ProgramRecord>(records.begin(), records.begin() + 2));

    // A cap of 1 stops after the first record even though two are whole.
    const auto capped = parseLibraryFile(file, 1);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->records.size(), 1U);

    // A count of 2 writes only the first two records: 1024 + 2 × 230.
    EXPECT_EQ(buildLibraryFile({}, records, 2).size(), 1024U + 460U);
}

// The editor never saves a library without a record, so a file too short for one is no
// library: its category names would be whatever the bytes are.
TEST(LibraryFile, AFileWithoutOneWholeRecordIsRefusedAsTooShort) {
    // The minimum is 1254 = 1024 + 230. Each size below it, 1253 included, is refused as TooShort,
    // and the text names the size.
    for (const auto& [file, size] :
         std::vector<std::pair<Bytes, std::size_t>>{{Bytes(1253, 'Z'), 1253},
                                                    {Bytes(1024, ' '), 1024},
                                                    {Bytes(1023, ' '), 1023},
                                                    {{}, 0}}) {
        const auto lib = parseLibraryFile(file, 100);
        ASSERT_FALSE(lib) << size;
        EXPECT_EQ(lib.refusal().reason, FileRefusal::Reason::TooShort);
        EXPECT_EQ(lib.refusal().text, "the file is too short: " + std::to_string(size) +
                                          " bytes, at least 1254 needed");
    }
    // 1254 bytes are accepted whatever their content.
    EXPECT_TRUE(parseLibraryFile(Bytes(1254, 'Z'), 100));
}

TEST(ProgramsFile, RoundTripAndWholeRecordsOnly) {
    const auto records = libraryRecords(5, 3);
    std::vector<ProgramRecord> plain;
    for (auto r : records) {
        // Programs files hold no category, and the parsed records compare equal only with the
        // category cleared.
        r.category.clear();
        plain.push_back(r);
    }
    Bytes file = buildProgramsFile(plain);
    // Each record is a 16-byte name plus 192 data bytes = 208, with no header.
    ASSERT_EQ(file.size(), 5U * 208U);
    EXPECT_EQ(toString(file).substr(208, 16), plain[1].name);
    EXPECT_EQ(*parseProgramsFile(file, 128), plain);
    // One byte fewer leaves four whole records, and the partial fifth is ignored.
    file.pop_back();
    EXPECT_EQ(parseProgramsFile(file, 128)->size(), 4U);
    EXPECT_EQ(parseProgramsFile(file, 2)->size(), 2U);
    // An empty bank saves as an empty file; some bytes but no whole record are no bank.
    EXPECT_TRUE(parseProgramsFile({}, 128)->empty());
    // Unlike zero bytes, 207 bytes are some bytes but less than one record, so they are refused.
    EXPECT_EQ(parseProgramsFile(Bytes(207, 'x'), 128).refusal().reason,
              FileRefusal::Reason::TooShort);
}

TEST(PhantomBankFile, EmptySlotsAreSkippedAndLaterProgramsMoveUp) {
    test::RandomBytes rnd(4);
    ProgramBank bank;
    for (auto& r : bank) {
        r = rnd.program();
    }
    // filledPrograms drops these two empty slots, which leaves 126 records.
    bank[0] = ProgramRecord{};
    bank[2] = ProgramRecord{};
    const Bytes file = buildProgramsFile(filledPrograms(bank));
    EXPECT_EQ(file.size(), 126U * 208U);

    ProgramBank loaded;
    for (auto& r : loaded) {
        r = rnd.program();
    }
    // Loading closes the gaps: file record i goes to slot i, so bank[1] lands in slot 0, and the
    // two slots past the end are cleared despite their random content.
    ASSERT_TRUE(loadPhantomBankFile(file, ProgramFileKind::Programs, 'A', loaded));
    EXPECT_EQ(loaded[0], bank[1]);
    EXPECT_EQ(loaded[1], bank[3]);
    EXPECT_EQ(loaded[125], bank[127]);
    EXPECT_EQ(loaded[126], ProgramRecord{});
    EXPECT_EQ(loaded[127], ProgramRecord{});
}

TEST(PhantomBankFile, BankFilesUseTheBankLetterAndOtherKindsLoadNothing) {
    test::RandomBytes rnd(5);
    const std::string d = rnd.text(192);
    ProgramBank loaded;
    loaded[9] = rnd.program();
    // A dump for slot index 4 gets a name built from the bank letter and the 1-based slot,
    // "C-005".
    ASSERT_TRUE(
        loadPhantomBankFile(msg::programDump(0, 4, d), ProgramFileKind::SysEx, 'C', loaded));
    EXPECT_EQ(loaded[4].data, d);
    EXPECT_EQ(loaded[4].name, "PROGRAM C-005   ");
    EXPECT_EQ(loaded[9], ProgramRecord{}); // the bank is emptied first

    const ProgramBank before = loaded;
    // A library file cannot be loaded as a phantom bank; the call returns false and leaves the
    // bank unchanged.
    EXPECT_FALSE(loadPhantomBankFile(Bytes(208, 1), ProgramFileKind::Library, 'C', loaded));
    EXPECT_EQ(loaded, before);
}

TEST(LibraryImport, EachKindDeliversItsPrograms) {
    test::RandomBytes rnd(6);
    InstrumentData all;
    test::fillRandom(all, 7);
    const auto fromAll =
        importablePrograms(buildAllDataFile(all), ProgramFileKind::AllData, 20000)->records;
    // 4 banks of 128 come out bank by bank, then slot by slot, so bank 1 slot 5 is at 128 + 5.
    ASSERT_EQ(fromAll.size(), 512U);
    EXPECT_EQ(fromAll[0], all.programBanks[0][0]);
    EXPECT_EQ(fromAll[128 + 5], all.programBanks[1][5]);
    EXPECT_EQ(fromAll[511], all.programBanks[3][127]);
    // An all-data file must have its exact size; one byte short is refused as WrongSize.
    EXPECT_EQ(importablePrograms(Bytes(kAllDataFileSize - 1, 0), ProgramFileKind::AllData, 20000)
                  .refusal()
                  .reason,
              FileRefusal::Reason::WrongSize);

    // 24576 = 128 × 192 bytes of raw data without names, so each record gets a default name
    // without a bank letter.
    const Bytes raw = rnd.bytes(24576);
    const auto fromRaw = importablePrograms(raw, ProgramFileKind::ProgramBank, 20000)->records;
    ASSERT_EQ(fromRaw.size(), 128U);
    EXPECT_EQ(fromRaw[0].name, "PROGRAM -001    ");
    EXPECT_EQ(fromRaw[127].data, toString(Bytes(raw.end() - 192, raw.end())));

    const std::string d7 = rnd.text(192);
    const std::string d2 = rnd.text(192);
    Bytes syx = msg::programDump(0, 7, d7);
    const Bytes second = msg::programDump(0, 2, d2);
    syx.insert(syx.end(), second.begin(), second.end());
    // A bank file's messages fill their slots; a .syx file is a collection (below).
    const auto fromBank = importablePrograms(syx, ProgramFileKind::ProgramBank, 20000)->records;
    ASSERT_EQ(fromBank.size(), 2U); // slot order, not file order
    // The dump for slot index 2 comes first although it was written second, and its name carries
    // the 1-based slot 3.
    EXPECT_EQ(fromBank[0].data, d2);
    EXPECT_EQ(fromBank[0].name, "PROGRAM -003    ");
    EXPECT_EQ(fromBank[1].data, d7);

    EXPECT_EQ(importablePrograms(raw, ProgramFileKind::ProgramBank, 10)->records.size(), 10U);
    // The Other kind succeeds with no records, while SysEx with no dumps is refused with a text.
    EXPECT_TRUE(importablePrograms(raw, ProgramFileKind::Other, 20000)->records.empty());
    EXPECT_EQ(importablePrograms(Bytes(5000, ' '), ProgramFileKind::SysEx, 20000).refusal().text,
              "no Program dumps in the file");
}

// A collection: dumps of any slots, repeated slots, edit-buffer dumps, names after some of
// them, and damage between. Every dump is one entry, in file order.
TEST(LibraryImport, ASysExCollectionGivesEveryDumpWithTheNameThatFollowsIt) {
    test::RandomBytes rnd(8);
    std::vector<std::string> data;
    for (int i = 0; i < 200; ++i) {
        data.push_back(rnd.text(kProgramDataSize));
    }
    Bytes syx;
    auto append = [&syx](const Bytes& m) { syx.insert(syx.end(), m.begin(), m.end()); };
    for (int i = 0; i < 200; ++i) {
        // All 200 dumps target slot index 5 with cycling first arguments, yet each one is kept as
        // its own entry, not merged by slot.
        append(msg::programDump(i % 4, 5, data[static_cast<std::size_t>(i)])); // all to slot 6
        // Names follow only the even dumps; the odd entries get a default name numbered by their
        // place in the file, as entry 1 gets -002.
        if (i % 2 == 0) {
            append(msg::programName(i % 4, 5, padName("Sound " + std::to_string(i))));
        }
    }
    append(msg::programName(0, 0, padName("orphan name"))); // after a name: names nothing
    Bytes broken = msg::editBufferDump(data[0]);
    broken[2] = 0x21; // another instrument's message of the same length
    append(broken);
    append(msg::editBufferDump(data[1]));
    append(msg::programName(0, 0, padName("From edit")));

    const auto got = importablePrograms(syx, ProgramFileKind::SysEx, 20000);
    ASSERT_TRUE(got);
    // 200 Program dumps plus the one intact edit-buffer dump make 201; the altered edit-buffer
    // message is the one skipped.
    ASSERT_EQ(got->records.size(), 201U);
    EXPECT_EQ(got->records[0].data, data[0]);
    EXPECT_EQ(got->records[0].name, padName("Sound 0"));
    EXPECT_EQ(got->records[1].data, data[1]);
    EXPECT_EQ(got->records[1].name, "PROGRAM -002    ");
    EXPECT_EQ(got->records[198].name, padName("Sound 198"));
    EXPECT_EQ(got->records[199].data, data[199]);
    EXPECT_EQ(got->records[200].data, data[1]);
    // The edit-buffer dump takes the name message that follows it.
    EXPECT_EQ(got->records[200].name, padName("From edit"));
    EXPECT_EQ(got->scan.loaded, 201);
    EXPECT_EQ(got->scan.skipped, 1);

    EXPECT_EQ(importablePrograms(syx, ProgramFileKind::SysEx, 10)->records.size(), 10U);
}

// A category byte the window has no place for: the editor refuses the whole file, so a load
// changes nothing.
TEST(LibraryFile, ACategoryAbove31IsRefused) {
    auto records = libraryRecords(3, 9);
    records[2].category = "32";
    const auto lib = parseLibraryFile(buildLibraryFile({}, records, records.size()), 100);
    ASSERT_TRUE(lib); // read as stored, so tools can say which entries are wrong
    // categoryRefusal points at the first category byte out of range: 1024 + 2 × 230 + 229, with
    // the record numbered from 1 in the text.
    const auto why = categoryRefusal(*lib);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->reason, FileRefusal::Reason::BadMessage);
    EXPECT_EQ(why->at, 1024U + 2 * 230 + 229);
    EXPECT_NE(why->text.find("record 3 has category 32"), std::string::npos);
    records[2].category = "31";
    // 31 is accepted, so 32 is the lowest value refused.
    EXPECT_FALSE(categoryRefusal(*parseLibraryFile(buildLibraryFile({}, records, 3), 100)));
}

// Only the last four characters count, in any case: ".qlrx" ends in "qlrx", and "qlr" has no dot,
// so both are Other.
TEST(ProgramFileKind, LastFourCharactersInAnyCase) {
    EXPECT_EQ(programFileKind("/a/b.QLR"), ProgramFileKind::Library);
    EXPECT_EQ(programFileKind("b.qls"), ProgramFileKind::Programs);
    EXPECT_EQ(programFileKind("b.Qbp"), ProgramFileKind::ProgramBank);
    EXPECT_EQ(programFileKind("b.syx"), ProgramFileKind::SysEx);
    EXPECT_EQ(programFileKind("b.qvl"), ProgramFileKind::AllData);
    EXPECT_EQ(programFileKind("b.qlrx"), ProgramFileKind::Other);
    EXPECT_EQ(programFileKind("qlr"), ProgramFileKind::Other);
}

} // namespace
} // namespace veltrix
