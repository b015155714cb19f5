/*
 * Drives the comparison between the editor's tables and the instrument's memory fetched into
 * ScratchMemory. compareItems turns a choice into the ordered list of FetchItems to fetch;
 * differingSlots then walks that list against the editor's InstrumentData and keeps only the slots
 * that differ, and differenceText and itemsText phrase the results. Each row is then settled with
 * takeFromInstrument, which copies the instrument's record into the editor's tables and bank
 * windows, or with sendToInstrument, which writes the editor's record through the stores. After a
 * send, readBackInto copies a fresh fetch of those items into the compare's scratch memory.
 */
#include "midi/instrument_compare.h"

#include <algorithm>

#include "instrument/messages.h"
#include "midi/midi_backend.h"

namespace veltrix {

namespace {

void addProgramBank(std::vector<FetchItem>& out, int bank) {
    for (int s = 0; s < kSlotsPerBank; ++s) {
        out.push_back({FetchKind::Program, bank, s});
    }
}
void addPrograms(std::vector<FetchItem>& out) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        addProgramBank(out, b);
    }
}
void addCombos(std::vector<FetchItem>& out) {
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            out.push_back({FetchKind::Combo, b, s});
        }
    }
}
// Only user Wave Shapes, from kFirstUserWave up to but not including kWaveCount; the slot is the
// wave number and the bank is always 0.
void addWaves(std::vector<FetchItem>& out) {
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        out.push_back({FetchKind::Wave, 0, w});
    }
}

// An empty wave counts as kWaveDataSize zero bytes, so an empty side is compared, or sent, as a
// silent wave of full size.
std::string silentIfEmpty(const std::string& wave) {
    return wave.empty() ? std::string(kWaveDataSize, '\0') : wave;
}

// 1 and "Program" give "1 Program"; 3 gives "3 Programs".
std::string plural(int n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

} // namespace

std::vector<FetchItem> compareItems(const CompareChoice& choice, InstrumentModel model) {
    std::vector<FetchItem> out;
    const bool poly = model == InstrumentModel::PolyVeltrix;
    switch (choice.what) {
    case CompareWhat::ProgramBank:
        // An out-of-range bank is clamped: -2 gives bank 0, and a bank too large gives the last
        // one.
        addProgramBank(out, std::clamp(choice.bank, 0, kProgramBankCount - 1));
        break;
    case CompareWhat::AllPrograms:
        addPrograms(out);
        break;
    case CompareWhat::Combos:
        // On a model other than the Poly-Veltrix this choice yields an empty list.
        if (poly) {
            addCombos(out);
        }
        break;
    case CompareWhat::WaveShapes:
        addWaves(out);
        break;
    case CompareWhat::Everything:
        addPrograms(out);
        if (poly) {
            addCombos(out);
        }
        addWaves(out);
        break;
    }
    return out;
}

std::vector<SlotDifference> differingSlots(const InstrumentData& editor,
                                           const ScratchMemory& instrument,
                                           const std::vector<FetchItem>& items) {
    std::vector<SlotDifference> out;
    for (const FetchItem& i : items) {
        SlotDifference d{i, {}, {}, 0, false};
        switch (i.kind) {
        case FetchKind::Program: {
            const ProgramRecord& mine = editor.programBanks[i.bank][i.slot];
            const ProgramRecord& theirs = instrument.program(i.bank, i.slot);
            // Both names are padded before comparing, so names differing only in padding count as
            // equal.
            d.editorName = padName(mine.name);
            d.instrumentName = padName(theirs.name);
            d.nameDiffers = d.editorName != d.instrumentName;
            // With both records full, every differing data byte counts; if exactly one is empty,
            // all kProgramDataSize count; if both are empty the count stays 0 and only the name
            // can make a row.
            const bool bothFull = !mine.isEmpty() && !theirs.isEmpty();
            d.differing = 0;
            if (bothFull) {
                for (std::size_t c = 0; c < kProgramDataSize; ++c) {
                    d.differing += mine.data[c] != theirs.data[c] ? 1 : 0;
                }
            } else if (mine.isEmpty() != theirs.isEmpty()) {
                d.differing = kProgramDataSize;
            }
            break;
        }
        case FetchKind::Combo: {
            const ComboRecord& mine = editor.comboBanks[i.bank][i.slot];
            const ComboRecord& theirs = instrument.combo(i.bank, i.slot);
            d.editorName = padName(mine.name);
            d.instrumentName = padName(theirs.name);
            d.nameDiffers = d.editorName != d.instrumentName;
            if (!mine.isEmpty() && !theirs.isEmpty()) {
                // Only the bytes before kComboNameOffset are counted; the name is compared
                // separately above.
                for (std::size_t c = 0; c < kComboNameOffset; ++c) {
                    d.differing += mine.data[c] != theirs.data[c] ? 1 : 0;
                }
            } else if (mine.isEmpty() != theirs.isEmpty()) {
                d.differing = kComboNameOffset;
            }
            break;
        }
        case FetchKind::Wave: {
            const auto mine = waveSamples(silentIfEmpty(editor.waveShapes[i.slot]));
            const auto theirs = waveSamples(silentIfEmpty(instrument.wave(i.slot)));
            for (std::size_t p = 0; p < mine.size(); ++p) {
                d.differing += mine[p] != theirs[p] ? 1 : 0;
            }
            break;
        }
        }
        // Slots equal in data and name produce no row.
        if (d.differing > 0 || d.nameDiffers) {
            out.push_back(std::move(d));
        }
    }
    return out;
}

std::string differenceText(const SlotDifference& d) {
    // A row with no differing data exists only because its name differs.
    if (d.differing == 0) {
        return "name only";
    }
    const char* unit = d.item.kind == FetchKind::Program ? "parameter"
                       : d.item.kind == FetchKind::Combo ? "setting"
                                                         : "point";
    // A Program row with 3 differing parameters and a different name reads "3 parameters and the
    // name".
    return plural(d.differing, unit) + (d.nameDiffers ? " and the name" : "");
}

std::string itemsText(const std::vector<FetchItem>& items) {
    int programs = 0;
    int combos = 0;
    int waves = 0;
    for (const FetchItem& i : items) {
        programs += i.kind == FetchKind::Program ? 1 : 0;
        combos += i.kind == FetchKind::Combo ? 1 : 0;
        waves += i.kind == FetchKind::Wave ? 1 : 0;
    }
    std::vector<std::string> parts;
    if (programs > 0) {
        parts.push_back(plural(programs, "Program"));
    }
    if (combos > 0) {
        parts.push_back(plural(combos, "Combo"));
    }
    if (waves > 0) {
        parts.push_back(plural(waves, "Wave Shape"));
    }
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // The first part gets no separator, the last gets " and ", the others ", ": 128 Programs,
        // 384 Combos and 32 Wave Shapes join as "128 Programs, 384 Combos and 32 Wave Shapes".
        out += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
    }
    return out;
}

void takeFromInstrument(EditorContext& context, Stores& stores, const ScratchMemory& instrument,
                        const FetchItem& item) {
    InstrumentData& data = context.data;
    switch (item.kind) {
    case FetchKind::Program: {
        ProgramRecord& slot = data.programBanks[item.bank][item.slot];
        const ProgramRecord& theirs = instrument.program(item.bank, item.slot);
        // Data and padded name are copied separately; a Combo below copies the whole record.
        slot.data = theirs.data;
        slot.name = padName(theirs.name);
        if (context.views.programBank != nullptr) {
            context.views.programBank->setRowName(item.bank, item.slot, slot.name);
        }
        return;
    }
    case FetchKind::Combo: {
        ComboRecord& slot = data.comboBanks[item.bank][item.slot];
        slot = instrument.combo(item.bank, item.slot);
        if (context.views.comboBank != nullptr) {
            context.views.comboBank->setRowName(item.bank, item.slot, slot.name);
        }
        return;
    }
    case FetchKind::Wave: {
        const std::string& wave = instrument.wave(item.slot);
        // The editor's wave table is indexed by wave number, unlike the scratch waves, which start
        // at kFirstUserWave.
        data.waveShapes[static_cast<std::size_t>(item.slot)] = wave;
        // The thumbnail is drawn from the working wave; the one being edited comes back after.
        const std::string working = stores.wave.waveDataOfWorkingWave();
        stores.wave.loadWorkingWave(wave);
        stores.wave.drawThumbnail(item.slot);
        stores.wave.loadWorkingWave(working);
        if (WaveEditorView* editor = context.views.openWaveEditor()) {
            editor->redrawSmallDisplay(item.slot);
        }
        return;
    }
    }
}

bool sendToInstrument(EditorContext& context, Stores& stores, const FetchItem& item) {
    const MidiOutputPort* out = context.outgoing.output();
    // Checked before anything is written, so false means nothing was sent.
    if (context.state().offlineEditing || out == nullptr || !out->isOpen()) {
        return false;
    }
    InstrumentData& data = context.data;
    switch (item.kind) {
    case FetchKind::Program:
        stores.program.writeProgramToSlot(data.programBanks[item.bank][item.slot], item.bank,
                                          item.slot);
        return true;
    case FetchKind::Combo:
        stores.combo.writeComboToSlot(data.comboBanks[item.bank][item.slot], item.bank, item.slot);
        return true;
    case FetchKind::Wave:
        stores.wave.sendWaveShape(
            silentIfEmpty(data.waveShapes[static_cast<std::size_t>(item.slot)]), item.slot);
        return true;
    }
    // Reached only for a kind value outside the three enumerators.
    return false;
}

void readBackInto(ScratchMemory& instrument, const ScratchMemory& readBack,
                  const std::vector<FetchItem>& items) {
    for (const FetchItem& item : items) {
        const auto bank = static_cast<std::size_t>(item.bank);
        const auto slot = static_cast<std::size_t>(item.slot);
        switch (item.kind) {
        case FetchKind::Program:
            instrument.programs[bank][slot] = readBack.programs[bank][slot];
            break;
        case FetchKind::Combo:
            instrument.combos[bank][slot] = readBack.combos[bank][slot];
            break;
        case FetchKind::Wave: {
            // Scratch waves start at the first user wave: slot kFirstUserWave maps to index 0.
            const auto wave = static_cast<std::size_t>(item.slot - kFirstUserWave);
            instrument.waves[wave] = readBack.waves[wave];
            break;
        }
        }
    }
}

} // namespace veltrix
