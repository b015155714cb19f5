/*
 * Checks the names command. MIDNAM output is read back with Python's XML parser, so the check
 * covers what a parser sees as well as the text. The Cubase and Cakewalk formats must equal the
 * editor's own exporters exactly. The output file follows the no-overwrite rule of convert. The
 * expected names come from the demo data, where each slot is named after its label, such as Sim
 * Program B001.
 */
#include "files/patch_name_export.h"
#include "syx_support.h"

namespace veltrix::test {
namespace {

class NamesTest : public SyxTest {
protected:
    // What a real XML parser reads from a MIDNAM document: per PatchBank its name, the count
    // of Patch elements, and the first and last patch as Number|Name|ProgramChange.
    std::vector<std::string> parsedBanks(const std::string& file) {
        // The script is written into the scratch folder on each call. It asserts the root element
        // and prints one line per PatchBank, with fields separated by semicolons.
        const auto script = dir / "read_midnam.py";
        writeBytes(script, toBytes(R"(import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'MIDINameDocument'
for bank in root.findall('./MasterDeviceNames/ChannelNameSet/PatchBank'):
    patches = bank.findall('./PatchNameList/Patch')
    show = lambda p: '|'.join((p.get('Number'), p.get('Name'), p.get('ProgramChange')))
    print(bank.get('Name'), len(patches), show(patches[0]), show(patches[-1]), sep=';')
)"));
        const auto out = dir / "parsed.txt";
        // The parser's output and errors both go to parsed.txt, so on a nonzero status the failure
        // shows Python's own message.
        const std::string command = "python3 " + quoted(script.string()) + " " +
                                    quoted((dir / file).string()) + " >" + quoted(out.string()) +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << fileText(out);
        return lines(fileText(out));
    }
};

TEST_F(NamesTest, MidnamParsesWith128PatchesPerBank) {
    ASSERT_EQ(syx({"names", "all.qvl", "--format", "midnam", "-o", "all.midnam"}).status, 0);
    // Each bank has 128 patches numbered by slot label, with program change 0 for the first and
    // 127 for the last.
    EXPECT_EQ(
        parsedBanks("all.midnam"),
        (std::vector<std::string>{
            "Ombrel Veltrix Program Bank A;128;A001|Sim Program A001|0;A128|Sim Program A128|127",
            "Ombrel Veltrix Program Bank B;128;B001|Sim Program B001|0;B128|Sim Program B128|127",
            "Ombrel Veltrix Program Bank C;128;C001|Sim Program C001|0;C128|Sim Program C128|127",
            "Ombrel Veltrix Program Bank D;128;D001|Sim Program D001|0;D128|Sim Program "
            "D128|127"}));
}

TEST_F(NamesTest, NamesWithMarkupCharactersStayValidXml) {
    ProgramBank bank = data->programBanks[2];
    // The ampersand, angle brackets and both quote marks must be escaped in the document so the
    // parser returns them unchanged.
    bank[0].name = padName("A&B <x> \"q\" 'z'");
    // The tab and NUL become "?" in the stored name. The trailing padding up to kNameLength does
    // not appear in the parsed name, which ends "Tab?Zero?".
    bank[127].name = std::string("Tab\tZero") + std::string(1, '\0') + "       ";
    bank[127].name.resize(kNameLength, ' ');
    // The file holds the names as the instrument stores them: characters it cannot hold are "?".
    write("odd.qbp", buildProgramBankFile(bank, 2));
    ASSERT_EQ(syx({"names", "odd.qbp", "--format", "midnam", "-o", "odd.midnam"}).status, 0);
    EXPECT_EQ(parsedBanks("odd.midnam"),
              std::vector<std::string>{"Ombrel Veltrix Program Bank C;128;C001|A&B <x> \"q\" "
                                       "'z'|0;C128|Tab?Zero?|127"});
}

TEST_F(NamesTest, HostFormatsAreTheEditorsOwn) {
    // Both texts must equal the editor's exporters for the same banks, character for character.
    EXPECT_EQ(syx({"names", "all.qvl", "--format", "cubase"}).out,
              cubasePatchNameScript(data->programBanks));
    EXPECT_EQ(syx({"names", "all.qvl", "--format", "cakewalk"}).out,
              cakewalkInstrumentFile(data->programBanks));

    const auto reabank = lines(syx({"names", "bank.qbp", "--format", "reabank"}).out);
    // Three header lines come before the 128 program lines, so reabank[3] is slot 0 and
    // reabank[130] is slot 127.
    ASSERT_EQ(reabank.size(), 3U + 128U);
    // The second number is the bank index: 1 for bank B.
    EXPECT_EQ(reabank[2], "Bank 0 1 Ombrel Veltrix Program Bank B");
    EXPECT_EQ(reabank[3], "0 Sim Program B001");
    EXPECT_EQ(reabank[130], "127 Sim Program B128");

    // A raw bank names no bank and has no names: listed as the bank asked for, by slot label.
    const auto raw = lines(syx({"names", "raw.qbp", "--format", "reabank", "--bank", "C"}).out);
    ASSERT_EQ(raw.size(), 3U + 128U);
    EXPECT_EQ(raw[2], "Bank 0 2 Ombrel Veltrix Program Bank C");
    EXPECT_EQ(raw[3], "0 C001");
}

TEST_F(NamesTest, OutputFileIsNotOverwrittenWithoutForce) {
    write("names.reabank", Bytes{'o', 'l', 'd'});
    const SyxRun run = syx({"names", "bank.qbp", "--format", "reabank", "-o", "names.reabank"});
    // The refused run leaves status 1 and keeps the old content.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(bytesOf("names.reabank"), (Bytes{'o', 'l', 'd'}));
    ASSERT_EQ(
        syx({"names", "bank.qbp", "--format", "reabank", "-o", "names.reabank", "--force"}).status,
        0);
    // The expected text is the editor's reabank writer run on banks whose names are all blank
    // except bank B, copied from the demo data, with only the second of the four flags set.
    EXPECT_EQ(toString(bytesOf("names.reabank")), reabankFile(
                                                      [&] {
                                                          ProgramBanks banks;
                                                          for (auto& b : banks) {
                                                              for (auto& r : b) {
                                                                  r.name.assign(kNameLength, ' ');
                                                              }
                                                          }
                                                          banks[1] = data->programBanks[1];
                                                          return banks;
                                                      }(),
                                                      {false, true, false, false}));
}

} // namespace
} // namespace veltrix::test
