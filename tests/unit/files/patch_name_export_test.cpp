/*
 * Tests the two patch-name text exports and the display cut. namedBanks gives every slot of every
 * Program bank its own name, so each exported line can be checked by content. crlfLines splits the
 * text on CR LF and fails the test on a missing final CR LF or an early bare LF. The golden tests
 * check the header, the group lines and Program lines at computed indices; the other tests check
 * NUL bytes, which banks and slots each format leaves out, and the 32000-character display limit.
 */
#include "files/patch_name_export.h"

#include <gtest/gtest.h>

#include <sstream>

namespace veltrix {
namespace {

// Bank L slot s is named "L-s" (slot 1-based), padded to 16.
ProgramBanks namedBanks() {
    ProgramBanks banks;
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            banks[b][s].name =
                padName(std::string(1, static_cast<char>('A' + b)) + "-" + std::to_string(s + 1));
        }
    }
    return banks;
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A tail without CR LF is reported and ends the split, so its last piece is not returned.
        const std::size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "text must end with CR LF";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    // If the first LF does not sit right after the first CR, a bare LF came earlier; only the
    // first LF is checked.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "bare LF in text";
    return lines;
}

TEST(CubaseScript, GoldenLines) {
    const auto lines = crlfLines(cubasePatchNameScript(namedBanks()));
    const std::vector<std::string> head = {
        "[cubase parse file]",
        "[parser version 0001]",
        "",
        "[creators first name]Wyndhollow Veltrix SoundEditor",
        "[creators last name]https://veltrix-soundeditor.example/",
        "[device manufacturer]Ombrel Instruments",
        "[device name]Ombrel Veltrix",
        "[script name]Ombrel Veltrix",
        "[script version]version 1.00",
        "",
        "[define patchnames]",
        "",
        "[mode] Programs",
        "[g1] Programs A",
        "[g2]        A001 - A025",
        "[p3, 0, 0, 0] A001  A-1             ",
        "[p3, 1, 0, 0] A002  A-2             ",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    // 13 header lines, then per bank one [g1], four [g2] and 100 Programs; then [end].
    ASSERT_EQ(lines.size(), 13U + 3U * 105U + 1U);
    // Bank A starts at 13 with [g1]; one [g2] and 25 Programs take 26 lines, so the second [g2] is
    // at 13 + 27. Unlike the first [g2] line, it has no padding.
    EXPECT_EQ(lines[13 + 27], "[g2] A026 - A050");
    EXPECT_EQ(lines[13 + 28], "[p3, 25, 0, 0] A026  A-26            ");
    EXPECT_EQ(lines[13 + 105], "[g1] Programs B");
    // The last line of bank B is Program 100, at 13 + 2 × 105 − 1, and the last field is bank
    // index 1.
    EXPECT_EQ(lines[13 + 2 * 105 - 1], "[p3, 99, 0, 1] B100  B-100           ");
    // Within bank C, [g2] lines fall at 1, 27, 53 and 79, so the fourth is at 13 + 210 + 79.
    EXPECT_EQ(lines[13 + 2 * 105 + 79], "[g2] C076 - C100");
    EXPECT_EQ(lines.back(), "[end]");
}

TEST(CakewalkFile, GoldenLines) {
    const auto lines = crlfLines(cakewalkInstrumentFile(namedBanks()));
    const std::string rule = "; " + std::string(70, '-');
    const std::vector<std::string> head = {rule,
                                           "",
                                           "",
                                           ".Patch Names",
                                           "",
                                           "[Ombrel Veltrix Program Bank A]",
                                           "0=A001 A-1             "};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    const std::vector<std::string> tail = {
        "127=C128 C-128           ",
        "",
        "",
        rule,
        "",
        "",
        ".Instrument Definitions",
        "",
        "[Ombrel Veltrix Programs]",
        "Patch[0]=Ombrel Veltrix Program Bank A",
        "Patch[1]=Ombrel Veltrix Program Bank B",
        "Patch[2]=Ombrel Veltrix Program Bank C",
        "[Ombrel Veltrix Multies]",
        "Patch[4192]=Ombrel Veltrix Multi Bank",
        "",
        "",
    };
    // 5 head lines, 130 lines for each of 3 banks, 1 line, then the 13 tail lines: 409 in all.
    ASSERT_EQ(lines.size(), 5U + 3U * 130U + 1U + 13U);
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()),
              tail);
    EXPECT_EQ(lines[5 + 130], "[Ombrel Veltrix Program Bank B]");
    // Slot index 100 of bank B is 101 lines after its header; the key is 0-based and the shown
    // number 1-based.
    EXPECT_EQ(lines[5 + 130 + 101], "100=B101 B-101           ");
}

TEST(PatchNameExport, ZeroBytesBecomeBlanksAndBankDIsLeftOut) {
    ProgramBanks banks = namedBanks();
    // Each NUL byte in the name becomes a space in both formats.
    banks[0][0].name = std::string("Ze\0ro", 5) + std::string(11, '\0');
    banks[3][0].name = padName("ONLY-IN-D");
    // Slot 111 lies past 100: the Cubase script lists only the first 100 slots of a bank, while
    // the Cakewalk file lists all 128.
    banks[2][110].name = padName("C-BEYOND-100");
    const std::string cubase = cubasePatchNameScript(banks);
    const std::string cakewalk = cakewalkInstrumentFile(banks);
    for (const auto* text : {&cubase, &cakewalk}) {
        EXPECT_EQ(text->find('\0'), std::string::npos);
        EXPECT_NE(text->find(" Ze ro           \r\n"), std::string::npos);
        EXPECT_EQ(text->find("ONLY-IN-D"), std::string::npos);
    }
    EXPECT_EQ(cubase.find("C-BEYOND-100"), std::string::npos);
    EXPECT_NE(cakewalk.find("110=C111 C-BEYOND-100"), std::string::npos);
}

TEST(PatchNameExport, DisplayCutsAt32000Characters) {
    const std::string text = cakewalkInstrumentFile(namedBanks());
    ASSERT_LT(text.size(), 32000U);
    EXPECT_EQ(patchTextForDisplay(text), text);

    const std::string exact(32000, 'x');
    EXPECT_EQ(patchTextForDisplay(exact), exact);
    const std::string longer = std::string(32000, 'x') + "yz";
    // Text longer than 32000 characters is cut at 32000 and followed by CR LF and a marker line.
    EXPECT_EQ(patchTextForDisplay(longer),
              std::string(32000, 'x') + "\r\n--------------Cut--------------");
}

} // namespace
} // namespace veltrix
