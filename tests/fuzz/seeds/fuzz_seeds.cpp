// Writes the seed corpus of every fuzz target, one folder each, from the editor's own writers
// and the simulated instrument's replies: real files and real messages, from which the fuzzer
// mutates its way into every branch. Usage: fuzz_seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "controllers/controller_setup.h"
#include "controllers/joystick_controls.h"
#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/library_files.h"
#include "files/single_files.h"
#include "files/template_files.h"
#include "instrument/codec.h"
#include "instrument/messages.h"
#include "sim/simulated_instrument.h"
#include "tests/fuzz/fuzz_records.h"
#include "tests/fuzz/message_rig.h"

using namespace veltrix;

namespace {

using Corpus = std::map<std::string, std::vector<Bytes>>;

// Concatenates the parts in the order given, so join({name, dump}) puts the name first.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Puts the encoded settings ahead of the message bytes, the layout every message and
// message_sequence seed here shares.
Bytes prefixed(const fuzz::MessageSettings& settings, const Bytes& rest) {
    const auto head = settings.bytes();
    Bytes out(head.begin(), head.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

InstrumentData& filledData() {
    // Allocated once on the first call and never destroyed, so the reference stays valid until
    // exit. The banks are refilled on every call.
    static InstrumentData& data = *new InstrumentData();
    for (int b = 0; b < kProgramBankCount; ++b) {
        data.programBanks[b] = fuzz::fullProgramBank();
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        data.comboBanks[b] = fuzz::fullComboBank();
    }
    data.waveShapes = fuzz::fullWaveShapes();
    return data;
}

// Everything the instrument sends: its replies to every request and its panel's knob moves,
// for both models.
std::vector<Bytes> instrumentMessages(InstrumentModel model) {
    // Collects everything the simulator sends through its sender, replies and panel changes alike,
    // in the order they are sent.
    std::vector<Bytes> sent;
    SimulatedInstrument sim(model);
    sim.setSender([&sent](const Bytes& m) { sent.push_back(m); });
    for (const Bytes& request :
         {msg::requestEditBuffer(), msg::requestProgram(1, 5), msg::requestName(1, 5),
          msg::requestMainSettings(), msg::requestCombo(0, 2), msg::requestWave(100),
          msg::deviceInquiry()}) {
        // Each request may add one or more replies to sent.
        sim.receive(request);
    }
    // Panel actions after the requests, so the seeds also hold messages the instrument sends
    // unasked.
    sim.turnParameter(22, 64);
    sim.changeStep(3, 101);
    sim.changeMainSetting(4, 9);
    sim.pressMode(1);
    sim.pressPart(2);
    sim.changeCombo(1, 6, 40);
    sim.changeCombo(4, 0, 'Z');
    return sent;
}

void messageSeeds(Corpus& corpus) {
    const std::vector<Bytes> shortMessages = {{0xF8},          {0xFA},        {0xFB},       {0xFC},
                                              {0x90, 60, 100}, {0x80, 60, 0}, {0xB3, 7, 99}};
    // Two passes: mono uses the Veltrix model with combo mode off, the other uses PolyVeltrix with
    // combo mode on.
    for (bool mono : {false, true}) {
        fuzz::MessageSettings settings;
        settings.mono = mono;
        settings.comboMode = !mono;
        settings.part = 1;
        const auto messages =
            instrumentMessages(mono ? InstrumentModel::Veltrix : InstrumentModel::PolyVeltrix);
        Bytes sequence;
        for (const Bytes& m : messages) {
            // Each message becomes a seed of its own, and its framed form is also appended to one
            // sequence seed for the pass.
            corpus["message"].push_back(prefixed(settings, m));
            const Bytes framed = fuzz::frameMessage(m, 1, false);
            sequence.insert(sequence.end(), framed.begin(), framed.end());
        }
        corpus["message_sequence"].push_back(prefixed(settings, sequence));

        // A bulk receive's replies, clocks with the sequencer running, and keyboard playing.
        fuzz::MessageSettings bulk = settings;
        bulk.bulkTransfer = true;
        bulk.bulkJob = bulkjob::kProgramBankA;
        Bytes replies;
        // Slots 0 to 2, each a dump followed by its name, sent while the settings say a bulk
        // receive of Program bank A is running.
        for (int slot = 0; slot < 3; ++slot) {
            for (const Bytes& m : {msg::programDump(0, slot, fuzz::fullProgramBank()[slot].data),
                                   msg::programName(0, slot, "Bulk Sound      ")}) {
                const Bytes framed = fuzz::frameMessage(m, 0, false);
                replies.insert(replies.end(), framed.begin(), framed.end());
            }
        }
        corpus["message_sequence"].push_back(prefixed(bulk, replies));
        fuzz::MessageSettings live = settings;
        live.clockSensing = true;
        live.polyThru = true;
        live.keyboardActive = true;
        live.monitor = true;
        Bytes playing;
        for (const Bytes& m : shortMessages) {
            corpus["message"].push_back(prefixed(live, m));
            // Every short message is framed twice, once with keyboard false and once with true.
            for (bool keyboard : {false, true}) {
                const Bytes framed = fuzz::frameMessage(m, 0, keyboard);
                playing.insert(playing.end(), framed.begin(), framed.end());
            }
        }
        corpus["message_sequence"].push_back(prefixed(live, playing));
    }
}

void codecSeeds(Corpus& corpus) {
    // Three sizes, each filled with i * 37 cut to a byte (i = 7 gives 259, stored as 3) and seeded
    // both unpacked and packed.
    for (std::size_t size : {80, 192, 256}) {
        Bytes data(size);
        for (std::size_t i = 0; i < size; ++i) {
            data[i] = static_cast<std::uint8_t>(i * 37);
        }
        corpus["codec"].push_back(data);
        corpus["codec"].push_back(pack(data));
    }
}

void fileSeeds(Corpus& corpus) {
    InstrumentData& data = filledData();
    const Bytes all = buildAllDataFile(data);
    // The all-data file cut to its length without Combos; automatic_file also gets a copy one byte
    // short.
    const Bytes withoutCombos(all.begin(),
                              all.begin() + static_cast<std::ptrdiff_t>(kAllDataWithoutCombosSize));
    corpus["all_data"] = {all, withoutCombos};
    corpus["automatic_file"] = {all, withoutCombos, Bytes(all.begin(), all.end() - 1)};

    const ProgramBank& programs = fuzz::fullProgramBank();
    const Bytes programBank = buildProgramBankFile(programs, 1);
    Bytes rawPrograms;
    // Only the data fields, concatenated with no names or headers.
    for (const auto& r : programs) {
        rawPrograms.insert(rawPrograms.end(), r.data.begin(), r.data.end());
    }
    // A slot-9 dump with byte 6 overwritten, giving the readers a message to skip. It is reused in
    // the combo_bank seed.
    Bytes badSlot = msg::programDump(0, 9, programs[9].data);
    badSlot[6] = 0x81;
    // A name before its dump, the altered message, a dump from another bank, and three stray bytes
    // at the end.
    const Bytes someDumps = join({msg::programName(2, 4, "Named First     "),
                                  msg::programDump(2, 4, programs[4].data),
                                  badSlot,
                                  msg::programDump(3, 7, programs[7].data),
                                  {0x00, 0xF0, 0x01}});
    corpus["program_bank"] = {programBank, rawPrograms, someDumps};
    // The first 2000 bytes of a bank file, cut off inside the file.
    corpus["sysex_scan"] = {someDumps, Bytes(programBank.begin(), programBank.begin() + 2000)};

    const ComboBank& combos = fuzz::fullComboBank();
    Bytes rawCombos;
    for (const auto& c : combos) {
        rawCombos.insert(rawCombos.end(), c.data.begin(), c.data.end());
    }
    corpus["combo_bank"] = {buildComboBankFile(combos, 2), rawCombos,
                            join({msg::comboDump(0, 3, combos[3].data), badSlot})};

    Bytes rawWaves;
    // Only the waves from kFirstUserWave onward go into the raw bank.
    for (int k = kFirstUserWave; k < kWaveCount; ++k) {
        rawWaves.insert(rawWaves.end(), data.waveShapes[k].begin(), data.waveShapes[k].end());
    }
    const Bytes waveBank = buildWaveBankFile(data.waveShapes);
    corpus["wave_bank"] = {waveBank, rawWaves};

    const std::string& program = programs[5].data;
    const Bytes dump = msg::programDump(0, 5, program);
    const Bytes name = msg::programName(0, 5, "Single Sound    ");
    // Both saved forms are dereferenced without a check. A bare dump and a dump with its name in
    // either order follow, so a name before or after the data is covered.
    corpus["single_program"] = {*buildSingleProgramFile(program, "p.qvp"),
                                *buildSingleProgramFile(program, "p.syx"), dump, join({dump, name}),
                                join({name, dump})};
    const std::string& combo = combos[6].data;
    corpus["single_combo"] = {*buildSingleComboFile(combo, "c.qvc"),
                              *buildSingleComboFile(combo, "c.syx"), msg::comboDump(1, 6, combo)};

    CategoryNames categories;
    for (int c = 0; c < kCategoryCount; ++c) {
        categories[c] = "Category " + std::to_string(c);
    }
    // The first three Programs, with categories "0", "11" and "22".
    std::vector<ProgramRecord> records(programs.begin(), programs.begin() + 3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].category = std::to_string(i * 11);
    }
    Bytes library = buildLibraryFile(categories, records, records.size());
    // The library file with its last 40 bytes removed.
    const Bytes partial(library.begin(), library.end() - 40);
    corpus["library"] = {library, partial};
    // The built file, plus an empty input.
    corpus["programs_file"] = {buildProgramsFile(records), {}};

    std::vector<WaveTemplate> waves;
    // Three templates taken from the first user waves, named "Wave 0" to "Wave 2".
    for (int k = 0; k < 3; ++k) {
        waves.push_back(
            {padName("Wave " + std::to_string(k)), data.waveShapes[kFirstUserWave + k]});
    }
    corpus["wave_templates"] = {buildWaveTemplateFile(waves), waveBank, rawWaves};
    std::vector<SequenceTemplate> sequences;
    for (int k = 0; k < 3; ++k) {
        sequences.push_back(
            sequenceTemplateFromProgram("Seq " + std::to_string(k), programs[k].data));
    }
    corpus["sequence_templates"] = {buildSequenceTemplateFile(sequences)};
}

void settingsSeeds(Corpus& corpus) {
    Settings settings;
    settings.cubasePath = "/music/Cubase/Scripts/patchnames/Poly Veltrix .txt";
    settings.cakewalkPath = "C:\\Cakewalk\\Ombrel Veltrix.ins";
    settings.morpherController = 30;
    settings.playVelocity = 100;
    for (int c = 0; c < kCategoryCount; ++c) {
        // Category names and a recent path hold "é" as UTF-8, so non-ASCII text reaches the
        // settings readers.
        settings.categoryNames[c] = "Caf\xC3\xA9 " + std::to_string(c);
    }
    settings.recentAllData()[0] = "/home/\xC3\xA9l\xC3\xA9onore/Sons/all.qvl";
    settings.recentLibrary()[0] = "/lib/one.qlr";
    const std::string text = settingsFileText(settings);
    corpus["settings"] = {Bytes(text.begin(), text.end())};
    // The first 200 bytes of the settings text, which relies on the text being at least that long.
    corpus["recent_files"] = {Bytes(text.begin(), text.begin() + 200)};
}

// The files above under a name of their kind (the first byte picks it), and a raw bank and a
// SysEx stream under a name that tells nothing, so recognising by content is reached too. The
// all-data file is left out: its reader has its own target, and checking its 512 Programs
// would slow every mutation of it a hundredfold.
void contentsSeeds(Corpus& corpus) {
    // Each seed is one name byte followed by the file's bytes.
    const auto named = [&corpus](std::uint8_t name, const Bytes& file) {
        Bytes seed{name};
        seed.insert(seed.end(), file.begin(), file.end());
        corpus["file_contents"].push_back(seed);
    };
    constexpr std::uint8_t kNoName = 14;
    // The indexes refer to seeds fileSeeds stored, so this must run after it: program_bank[2] is
    // the SysEx mix, and single_program[3] is a dump followed by its name.
    named(3, corpus["program_bank"][0]);
    named(4, corpus["combo_bank"][0]);
    named(5, corpus["wave_bank"][0]);
    named(7, corpus["program_bank"][2]);
    named(8, corpus["single_program"][0]);
    named(9, corpus["single_combo"][0]);
    named(10, corpus["library"][0]);
    named(11, corpus["programs_file"][0]);
    named(12, corpus["wave_templates"][0]);
    named(13, corpus["sequence_templates"][0]);
    named(kNoName, corpus["program_bank"][1]);
    named(kNoName, corpus["single_program"][3]);
}

// Controller setups as the setup window saves them, and the joystick's controller names as the
// window creates them and as a user writes them.
void controllerSeeds(Corpus& corpus) {
    // Value-initialized, so every row not set here keeps its zero state. Rows 0, 1 and 127 are
    // set.
    ControllerSetupRows rows{};
    rows[0] = {1, 0, {17, 0, 0, 0}, true};
    rows[1] = {74, 15, {1, 192, 129, 64}, false};
    rows[127] = {127, 3, {0, 0, 0, 192}, true};
    const Bytes setup = controllerSetupBytes(rows);
    // A filled setup, an all-default setup, and the filled one cut one byte short.
    corpus["controller_setup"] = {setup, controllerSetupBytes({}),
                                  Bytes(setup.begin(), setup.end() - 1)};
    const std::string created = joycntFileText();
    // Mixes CRLF and bare LF line ends and ends with a UTF-8 name, as hand-written text might.
    const std::string own = "Cutoff\r\nResonance\r\nDecay\nEnv \xC3\xA9\r\n";
    corpus["joycnt"] = {Bytes(created.begin(), created.end()), Bytes(own.begin(), own.end())};
}

// Writes each seed to FOLDER/target/seed-N in binary. It stops with false at the first failed
// write, leaving files already written in place; create_directories throws if it cannot create a
// folder.
bool writeCorpus(const std::filesystem::path& folder, const Corpus& corpus) {
    for (const auto& [target, seeds] : corpus) {
        const auto dir = folder / target;
        std::filesystem::create_directories(dir);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(dir / ("seed-" + std::to_string(i)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[i].data()),
                      static_cast<std::streamsize>(seeds[i].size()));
            if (!out) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Exits with 2 on wrong usage and 1 on a failed write. contentsSeeds must follow fileSeeds, whose
// seeds it reads.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    Corpus corpus;
    messageSeeds(corpus);
    codecSeeds(corpus);
    fileSeeds(corpus);
    contentsSeeds(corpus);
    settingsSeeds(corpus);
    controllerSeeds(corpus);
    if (!writeCorpus(argv[1], corpus)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
