/*
 * Reads a file from disk and turns each non-empty Program and Combo in it into a labelled sound
 * the plugin can hold. recogniseFile may name several file kinds for the bytes; each is tried in
 * turn with readFileContents, and the first kind that yields at least one sound is returned.
 * Programs that have a bank are indexed by bank and slot, so each Combo part can carry the Program
 * it plays when the same file holds it; other parts stay empty. When no kind yields a sound, the
 * last reader's refusal is given, or a general one.
 */
#include "sound_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "files/file_contents.h"
#include "files/file_kind.h"

namespace veltrix::recall {

namespace {

// Strips trailing blanks and NULs so a padded 16-character name shows as its text, e.g. "Fat Bass"
// followed by eight blanks becomes "Fat Bass".
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) {
        s.pop_back();
    }
    return s;
}

} // namespace

FileSounds readSoundsFromFile(const std::string& path) {
    FileSounds out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.refusal = "The file cannot be opened.";
        return out;
    }
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Recognition gets only the file's own name, without its folder, together with its bytes.
    const std::string fileName = std::filesystem::path(path).filename().string();
    const FileRecognition recognition = recogniseFile(fileName, bytes);
    if (recognition.kinds.empty()) {
        out.refusal = "This is not a file of the Veltrix editor.";
        return out;
    }
    // Keeps the reason from the most recent kind that could not be read, so the final refusal
    // reports the last attempt.
    std::string lastRefusal;
    for (const FileKind kind : recognition.kinds) {
        auto contents = readFileContents(kind, path, bytes);
        if (!contents) {
            lastRefusal = contents.refusal().text;
            continue;
        }
        // A file that does not state its model is taken as Poly-Veltrix.
        const InstrumentModel model = contents->model.model.value_or(InstrumentModel::PolyVeltrix);
        // The pointers point into contents->programs, so the map is only valid within this pass
        // over one file kind.
        std::map<std::pair<int, int>, const ProgramRecord*> bySlot;
        for (const FileProgram& p : contents->programs) {
            if (p.record.isEmpty()) {
                continue;
            }
            // A Program without a bank cannot be found by a Combo part, but it is still listed as
            // a sound.
            if (p.bank) {
                bySlot[{*p.bank, p.index}] = &p.record;
            }
            out.sounds.push_back({p.label + " " + trimmed(p.record.name),
                                  programSound(model, p.record.data, p.record.name)});
        }
        for (const FileCombo& c : contents->combos) {
            if (c.record.isEmpty()) {
                continue;
            }
            std::array<HeldProgram, kPartCount> parts;
            for (int i = 0; i < kPartCount; ++i) {
                // Each part's settings follow the previous part's; e.g. part 2 (i = 1) reads its
                // bank at kComboSettingsPerPart + combo::kProgramBank.
                const auto settings = static_cast<std::size_t>(i * kComboSettingsPerPart);
                // Casting through unsigned char keeps byte values above 127 non-negative so they
                // match the map's keys.
                const int bank =
                    static_cast<unsigned char>(c.record.data[settings + combo::kProgramBank]);
                const int slot =
                    static_cast<unsigned char>(c.record.data[settings + combo::kProgramSlot]);
                const auto found = bySlot.find({bank, slot});
                if (found != bySlot.end()) {
                    parts[static_cast<std::size_t>(i)] = {found->second->data, found->second->name};
                }
            }
            RecallSound sound = comboSound(c.record.data, parts);
            out.sounds.push_back({"Combo " + c.label + " " + sound.shownName(), std::move(sound)});
        }
        // Later file kinds are not tried once one has given any sound.
        if (!out.sounds.empty()) {
            return out;
        }
    }
    out.refusal = lastRefusal.empty() ? "The file holds no Program and no Combo." : lastRefusal;
    return out;
}

} // namespace veltrix::recall
