// Files that are not what their names promise: every reader must stay inside the bytes it was
// given, store only whole records, and refuse a huge file by its size before reading it.

#include <gtest/gtest.h>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/file_commands.h"
#include "files/file_io.h"
#include "files/library_files.h"
#include "files/single_files.h"
#include "files/template_files.h"
#include "instrument/messages.h"
#include "test_support.h"

namespace veltrix {
namespace {

// A field is either empty or a full record, never a part of one.
bool wholeOrEmpty(const std::string& s, std::size_t size) {
    return s.empty() || s.size() == size;
}

// The sizes are the file sizes the readers recognise, together with neighbours one byte off, so
// both exact and near-miss lengths meet every reader.
TEST(HostileInput, EveryReaderTakesAnyBytes) {
    test::RandomBytes rnd(1);
    const std::vector<std::size_t> sizes = {
        0,    1,    7,    80,   98,    100,   192,   226,    228,    252,    272,    1023,
        1024, 1253, 8192, 9600, 10240, 24576, 32256, 114687, 114688, 145407, 145408, 145409};
    for (std::size_t size : sizes) {
        for (int round = 0; round < 3; ++round) {
            Bytes file = rnd.bytes(size);
            // Start and end bytes are sprinkled at random steps of 1 to 120 bytes so the SysEx
            // scanners see many broken and nested messages.
            for (std::size_t i = 0; i < file.size(); i += 1 + rnd.next() % 120) {
                file[i] = (rnd.next() & 1) != 0 ? kSysExStart : kSysExEnd;
            }
            InstrumentData data;
            // Applying an all-data file succeeds exactly when the size is an all-data size,
            // whatever the content.
            EXPECT_EQ(applyAllDataFile(file, data), isAllDataFileSize(size));
            for (const auto& r : programsOfAllDataFile(file)) {
                ASSERT_EQ(r.data.size(), 192U);
            }
            if (const auto p = readSingleProgramFile(file, "x.syx")) {
                ASSERT_EQ(p->data.size(), 192U);
                ASSERT_EQ(p->name.size(), 16U);
            }
            if (const auto c = readSingleComboFile(file, "x.qvc")) {
                ASSERT_EQ(c->data.size(), 80U);
            }
            if (const auto lib = parseLibraryFile(file, 50)) {
                for (const auto& r : lib->records) {
                    ASSERT_EQ(r.data.size(), 192U);
                }
            }
            if (const auto templates = parseWaveTemplateFile(file)) {
                for (const auto& t : *templates) {
                    ASSERT_TRUE(wholeOrEmpty(t.wave, 256) && t.name.size() == 16);
                }
            }
            const auto sequences = parseSequenceTemplateFile(file);
            // Any bytes parse as sequence templates, one per 86 bytes, with the remainder dropped:
            // 1023 bytes give 11, and sizes below 86 give none.
            EXPECT_EQ(sequences ? sequences->size() : 0, size / 86);
            for (auto kind :
                 {ProgramFileKind::SysEx, ProgramFileKind::Programs, ProgramFileKind::AllData}) {
                if (const auto imported = importablePrograms(file, kind, 1000)) {
                    for (const auto& r : imported->records) {
                        ASSERT_EQ(r.data.size(), 192U);
                    }
                }
            }
            ProgramBank phantom;
            // A known record in slot 5 shows whether a refused load wrote anything into the bank.
            phantom[5] = ProgramRecord{std::string(192, 'k'), "Kept            ", "", 0, 0};
            const ProgramBank before = phantom;
            if (!loadPhantomBankFile(file, ProgramFileKind::SysEx, 'A', phantom)) {
                ASSERT_EQ(phantom, before);
            }
            for (const auto& r : phantom) {
                ASSERT_TRUE(wholeOrEmpty(r.data, 192));
            }
        }
    }
}

TEST(HostileInput, HugeFileIsRefusedBySizeWithoutBeingRead) {
    test::TempFolder dir;
    const auto huge = dir / "huge.syx";
    { std::ofstream(huge) << "x"; }
    // The file is extended without writing data, so the test needs no real disk space, and only
    // its size can be used to refuse it.
    std::filesystem::resize_file(huge, std::uintmax_t{2} * 1024 * 1024 * 1024); // sparse 2 GB
    EXPECT_FALSE(readWholeFile(huge, kMaxOpenEndedFileSize));
    EXPECT_FALSE(readAllDataFile(huge));
    // Reading a prefix is still allowed, and it returns exactly the bytes asked for.
    const auto prefix = readFilePrefix(huge, 1024);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->size(), 1024U);

    InstrumentData data;
    CategoryNames categories;
    FileCommandHooks hooks;
    int dialogs = 0;
    // Odd calls pick the huge file and even calls cancel, so a command that reopens the dialog
    // after refusing it ends there.
    hooks.chooseFile = [&](const FileDialogRequest&) -> std::optional<std::filesystem::path> {
        return ++dialogs % 2 == 1 ? std::optional(huge) : std::nullopt;
    };
    FileCommands commands(data, categories, hooks);
    const auto before = data.programBanks;
    EXPECT_FALSE(commands.loadProgramBank(0));
    EXPECT_FALSE(commands.loadComboBank(0));
    EXPECT_FALSE(commands.loadAllDataFromPath(huge));
    EXPECT_EQ(commands.importIntoLibrary(0), 0);
    EXPECT_EQ(data.programBanks, before);
}

TEST(HostileInput, MissingAndFolderPathsReadAsNothing) {
    test::TempFolder dir;
    // A folder counts as no file: it has no size, and neither read returns bytes.
    EXPECT_FALSE(fileSize(dir / "none"));
    EXPECT_FALSE(fileSize(dir.path()));
    EXPECT_FALSE(readWholeFile(dir.path(), 100));
    EXPECT_FALSE(readFilePrefix(dir / "none", 100));
}

} // namespace
} // namespace veltrix
