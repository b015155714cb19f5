// Program bank files the editor writes hold names as the instrument stores them, so the checker
// that `veltrix-syx validate` runs finds nothing to report, whatever the names in the banks hold;
// the names the editor keeps in its banks stay as they were given.

#include <gtest/gtest.h>

#include <algorithm>

#include "files/bank_files.h"
#include "files/file_check.h"
#include "files/file_contents.h"
#include "instrument/catalogue.h"
#include "instrument/name_characters.h"

namespace veltrix {
namespace {

const char* const kNames[] = {
    "Warm Pad", "~Signs #2~", "Caf\xE9 Strings", "Lead\tTone", "Split\xF7Here", "Bell\x7F",
};

// Every parameter at its minimum but one, so the Program is a sound and in range.
std::string programData(const Catalogue& catalogue, int seed) {
    std::string d(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramParameterCount; ++i) {
        d[static_cast<std::size_t>(i)] = static_cast<char>(catalogue.minimum(i));
    }
    d[static_cast<std::size_t>(seed % kProgramParameterCount)] = static_cast<char>(
        std::min(catalogue.maximum(seed % kProgramParameterCount), catalogue.minimum(seed) + 1));
    return d;
}

TEST(StoredNameFiles, ProgramBankFilesOfOddNamesPassTheChecker) {
    const Catalogue catalogue;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        ProgramBank programs{};
        for (int s = 0; s < kSlotsPerBank; ++s) {
            programs[static_cast<std::size_t>(s)] = {
                programData(catalogue, s), padName(name), {}, 0, 0};
        }
        const Bytes file = buildProgramBankFile(programs, 1);
        const auto contents = readFileContents(FileKind::ProgramBank, "bank.qbp", file);
        ASSERT_TRUE(contents);
        for (const FileProblem& p : checkFile(*contents, file, catalogue)) {
            ADD_FAILURE() << p.where << ": " << p.what;
        }
        EXPECT_EQ(programs[5].name, padName(name));
    }
}

TEST(StoredNameFiles, TheStoredFormOfAName) {
    const struct {
        std::string given;
        std::string stored;
    } cases[] = {
        {"Warm Pad", "Warm Pad        "},
        {"~Signs #2~", "~Signs #2~      "},
        {"Caf\xE9 Strings", "Caf? Strings    "},
        {"Lead\tTone", "Lead?Tone       "},
        {"Bell\x7F", "Bell\x7F           "},
        {"A name that is far too long", "A name that is f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameAsStored(c.given), c.stored) << c.given;
        EXPECT_EQ(storedNameNotice(c.given).empty(), padName(c.given) == c.stored) << c.given;
    }
}

} // namespace
} // namespace veltrix
