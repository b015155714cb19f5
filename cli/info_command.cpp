/*
 * Describes each input file: its kind, form, size, model, message counts, and the labels and names
 * of its Programs, Combos, Wave Shapes and sequence templates. The description is text, or one
 * JSON array for all files. runInfo hands every readable file to a callback that appends either
 * infoText's lines to one string or infoJson's object to the array, and writes the whole result
 * once at the end. A file whose kind cannot be settled has no contents and is described only by
 * its ambiguity.
 */
#include <charconv>

#include "commands.h"
#include "files/file_io.h"
#include "syx_input.h"
#include "syx_json.h"

namespace veltrix::syx {

namespace {

using json = nlohmann::ordered_json;

// Parses the record's category text as a decimal number. When the file carries category names and
// the number is in [0, kCategoryCount), that name is shown; otherwise the result is "category "
// followed by the raw text.
std::string categoryName(const FileContents& c, const ProgramRecord& r) {
    int number = 0;
    std::from_chars(r.category.data(), r.category.data() + r.category.size(), number);
    if (c.categories && number >= 0 && number < kCategoryCount) {
        return shownName((*c.categories)[static_cast<std::size_t>(number)]);
    }
    return "category " + r.category;
}

// Gives the model with the reason the file gave for it, or a fixed phrase when the file names no
// model.
std::string modelText(const ModelHint& hint) {
    if (!hint.model) {
        return "not told by the file";
    }
    return std::string(modelName(*hint.model)) + " (" + hint.reason + ")";
}

// Writes four spaces, the label, two spaces and the name, then "  (note)" when a note is given.
void listTextLine(std::string& t, const std::string& label, const std::string& name,
                  std::string_view note = {}) {
    t += "    ";
    t += label;
    t += "  ";
    t += name;
    if (!note.empty()) {
        t += "  (";
        t += note;
        t += ')';
    }
    t += '\n';
}

void infoText(std::string& t, const Input& in) {
    t += in.shown + ": ";
    if (!in.contents) {
        t += ambiguityText(in) + "\n";
        return;
    }
    const FileContents& c = *in.contents;
    t += std::string(fileKindName(c.kind));
    // The form is added only when it is known.
    if (!c.form.empty()) {
        t += ", " + c.form;
    }
    t += ", " + std::to_string(in.bytes.size()) + " bytes\n";
    t += "  model: " + modelText(c.model) + "\n";
    if (!c.messages.empty()) {
        t += "  messages:";
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            t += (i == 0 ? " " : ", ") + std::to_string(c.messages[i].count) + " x " +
                 c.messages[i].kind;
        }
        t += '\n';
    }
    if (c.categories) {
        t += "  categories: " + std::to_string(kCategoryCount) + "\n";
    }
    // A file of kind Programs gets its count line even when it holds no Programs.
    if (!c.programs.empty() || c.kind == FileKind::Programs) {
        t += "  Programs: " + std::to_string(c.programs.size()) + "\n";
    }
    for (const auto& p : c.programs) {
        std::string note;
        // Notes are checked in order and the first match wins: a record without data, a record
        // whose name is not in the file, then the category when the file has category names.
        if (p.record.isEmpty()) {
            note = "name only";
        } else if (!p.hasName) {
            note = "no name in the file";
        } else if (c.categories) {
            note = categoryName(c, p.record);
        }
        listTextLine(t, p.label, shownName(p.record.name), note);
    }
    if (!c.combos.empty()) {
        t += "  Combos: " + std::to_string(c.combos.size()) + "\n";
    }
    for (const auto& combo : c.combos) {
        listTextLine(t, combo.label, shownName(combo.record.name));
    }
    if (!c.waves.empty()) {
        t += "  Wave Shapes: " + std::to_string(c.waves.size());
        // Only wave templates carry names. Other wave files show just a range made of the labels
        // of the first and last entries as stored.
        const bool named = c.kind == FileKind::WaveTemplates;
        if (!named) {
            t += " (" + c.waves.front().label + ".." + c.waves.back().label + ")";
        }
        t += '\n';
        for (const auto& w : c.waves) {
            if (named) {
                listTextLine(t, w.label, shownName(w.name));
            }
        }
    }
    if (c.kind == FileKind::SequenceTemplates) {
        t += "  sequence templates: " + std::to_string(c.sequences.size()) + "\n";
        for (std::size_t i = 0; i < c.sequences.size(); ++i) {
            listTextLine(t, "template " + std::to_string(i + 1), shownName(c.sequences[i].name));
        }
    }
}

json programJson(const FileContents& c, const FileProgram& p) {
    json j{{"label", p.label},
           {"name", shownName(p.record.name)},
           {"hasData", !p.record.isEmpty()},
           {"nameInFile", p.hasName}};
    if (p.bank) {
        // The bank becomes a letter and the slot is counted from 1, so index 0 of bank 1 is bank
        // "B", slot 1.
        j["bank"] = std::string(1, static_cast<char>('A' + *p.bank));
        j["slot"] = p.index + 1;
    }
    if (c.categories) {
        j["category"] = categoryName(c, p.record);
    }
    return j;
}

json infoJson(const Input& in) {
    json j{{"file", in.shown}, {"size", in.bytes.size()}};
    // For an ambiguous file, the candidate kind ids and the ambiguity text stand in for contents.
    if (!in.contents) {
        json kinds = json::array();
        for (FileKind k : in.recognition.kinds) {
            kinds.push_back(fileKindId(k));
        }
        j["ambiguous"] = kinds;
        j["note"] = ambiguityText(in);
        return j;
    }
    const FileContents& c = *in.contents;
    j["kind"] = fileKindId(c.kind);
    j["kindName"] = fileKindName(c.kind);
    // A missing form or model is written as JSON null rather than left out, so a recognised file
    // always has these keys.
    j["form"] = c.form.empty() ? json(nullptr) : json(c.form);
    j["recognisedBy"] = in.recognition.byName ? "name" : "content";
    j["model"] = c.model.model ? json(modelName(*c.model.model)) : json(nullptr);
    if (c.model.model) {
        j["modelReason"] = c.model.reason;
    }
    // Message counts keyed by message kind, written only for files in SysEx form.
    if (c.sysExForm) {
        json messages = json::object();
        for (const auto& m : c.messages) {
            messages[m.kind] = m.count;
        }
        j["messages"] = messages;
    }
    if (c.categories) {
        json cats = json::array();
        for (const auto& name : *c.categories) {
            cats.push_back(shownName(name));
        }
        j["categories"] = cats;
    }
    // The programs, combos and waves arrays are written even when they are empty.
    json programs = json::array();
    for (const auto& p : c.programs) {
        programs.push_back(programJson(c, p));
    }
    j["programs"] = programs;
    json combos = json::array();
    for (const auto& combo : c.combos) {
        combos.push_back({{"label", combo.label}, {"name", shownName(combo.record.name)}});
    }
    j["combos"] = combos;
    json waves = json::array();
    for (const auto& w : c.waves) {
        json wave{{"label", w.label}};
        if (c.kind == FileKind::WaveTemplates) {
            wave["name"] = shownName(w.name);
        }
        waves.push_back(wave);
    }
    j["waves"] = waves;
    if (c.kind == FileKind::SequenceTemplates) {
        json seqs = json::array();
        for (const auto& s : c.sequences) {
            seqs.push_back({{"name", shownName(s.name)}, {"tempo", s.tempo}});
        }
        j["sequenceTemplates"] = seqs;
    }
    return j;
}

} // namespace

int runInfo(const InfoOptions& options) {
    std::string text;
    json document = json::array();
    // Text or JSON is gathered for all files and written once. The document pointer is null when
    // JSON is off, and the callback returns kExitOk for every file, so the status comes from
    // forEachReadableFile.
    const int status = forEachReadableFile(options.files, true, options.json ? &document : nullptr,
                                           [&](Input& in) {
                                               if (options.json) {
                                                   document.push_back(infoJson(in));
                                               } else {
                                                   infoText(text, in);
                                               }
                                               return kExitOk;
                                           });
    writeOut(options.json ? jsonText(document) : text);
    return status;
}

} // namespace veltrix::syx
