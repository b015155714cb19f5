#pragma once

// Runs the built veltrix-syx and keeps what it printed, and writes the files it is run on with
// the editor's own writers.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"
#include "sim/simulated_instrument.h"
#include "tests/unit/files/test_support.h"

namespace veltrix::test {

struct SyxRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The executable with these arguments, run in the folder so that files are named as a user
// names them; standard output and error are kept apart. Standard output goes to `outTo`
// instead when one is given (it is then not kept).
inline SyxRun runSyx(const TempFolder& dir, const std::vector<std::string>& args,
                     const std::filesystem::path& outTo = {}) {
    std::string command = "cd " + quoted(dir.path().string()) + " && " + quoted(VELTRIX_SYX_PATH);
    for (const auto& a : args) {
        command += " " + quoted(a);
    }
    const auto out = dir / ".stdout";
    const auto err = dir / ".stderr";
    command += " >" + quoted((outTo.empty() ? out : outTo).string()) + " 2>" +
               quoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    SyxRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = fileText(out);
    run.err = fileText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Every Program, Combo and user Wave Shape in range and named, as the simulated instrument
// holds them ("Sim Program B005").
inline std::unique_ptr<InstrumentData> demoData() {
    auto data = std::make_unique<InstrumentData>();
    SimulatedInstrument().copyMemoryTo(*data);
    return data;
}

} // namespace veltrix::test

#include <gtest/gtest.h>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/library_files.h"
#include "files/single_files.h"
#include "files/template_files.h"
#include "instrument/messages.h"

namespace veltrix::test {

// A Main Settings dump of the mono Veltrix: 16 values, each as low and high nibble.
inline Bytes veltrixMainSettingsDump() {
    Bytes m{kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, opcode::kMainSettingsDump};
    for (int i = 0; i < kMainSettingsVeltrix; ++i) {
        m.push_back(static_cast<std::uint8_t>(i % 16));
        m.push_back(0);
    }
    m.push_back(kSysExEnd);
    return m;
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// One file of every kind the editor reads, written by its own writers into a scratch folder.
class SyxTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = demoData();
        const auto& banks = data->programBanks;
        write("all.qvl", buildAllDataFile(*data));
        write("veltr.dat", buildAllDataFile(*data));
        write("veltrc.dat", buildComboSection(data->comboBanks));
        write("bank.qbp", buildProgramBankFile(banks[1], 1));
        Bytes raw;
        for (const auto& r : banks[0]) {
            raw.insert(raw.end(), r.data.begin(), r.data.end());
        }
        write("raw.qbp", raw);
        write("combos.qbc", buildComboBankFile(data->comboBanks[2], 2));
        write("waves.qwb", buildWaveBankFile(data->waveShapes));
        Bytes factory;
        for (int k = 0; k < kFactoryWaveCount; ++k) {
            const auto& w = data->waveShapes[kFirstUserWave + k % kUserWaveCount];
            factory.insert(factory.end(), w.begin(), w.end());
        }
        write("waverom.dat", factory);
        write("mix.syx", joined({msg::programDump(3, 4, banks[3][4].data),
                                 msg::programName(3, 4, banks[3][4].name),
                                 msg::waveDump(100, data->waveShapes[100]),
                                 veltrixMainSettingsDump(), msg::parameterChange(66, 120)}));
        write("lead.qvp", *buildSingleProgramFile(banks[0][2].data, "lead.qvp"));
        write("lead226.qvp", *buildSingleProgramFile(banks[0][2].data, "lead.syx"));
        write("combo.qvc", *buildSingleComboFile(data->comboBanks[0][0].data, "combo.qvc"));
        CategoryNames categories;
        for (int c = 0; c < kCategoryCount; ++c) {
            categories[c] = "Category " + std::to_string(c);
        }
        categories[7] = "Basses";
        std::vector<ProgramRecord> records{banks[0][0], banks[0][1], banks[2][9]};
        records[1].category = "7";
        write("lib.qlr", buildLibraryFile(categories, records, records.size()));
        write("progs.qls", buildProgramsFile(records));
        write("shapes.qwt", buildWaveTemplateFile({{padName("Soft Saw"), data->waveShapes[96]},
                                                   {padName("Hollow"), data->waveShapes[97]}}));
        write("seqs.qsq",
              buildSequenceTemplateFile({sequenceTemplateFromProgram("Arp Up", banks[0][0].data),
                                         sequenceTemplateFromProgram("Gate", banks[0][1].data)}));
    }

    void write(const std::string& name, const Bytes& bytes) { writeBytes(dir / name, bytes); }
    [[nodiscard]] std::string path(const std::string& name) const { return (dir / name).string(); }
    [[nodiscard]] Bytes bytesOf(const std::string& name) const { return readBytes(dir / name); }
    // Copies a fixture under another name.
    void copy(const std::string& from, const std::string& to) { write(to, bytesOf(from)); }

    SyxRun syx(const std::vector<std::string>& args,
               const std::filesystem::path& outTo = {}) const {
        return runSyx(dir, args, outTo);
    }

    TempFolder dir;
    std::unique_ptr<InstrumentData> data;
};

} // namespace veltrix::test
