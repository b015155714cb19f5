/*
 * Checks every named file against the catalogue of the model asked for, or else the one the file
 * indicates. Files come through forEachReadableFile, which refuses ambiguous ones and records
 * unreadable ones. Each problem becomes a line "FILE: where: what", or in JSON mode an entry that
 * also carries its damage. A clean file gets a summary of what was checked. All output is written
 * once at the end, and the status is the worst of all files.
 */
#include "commands.h"
#include "files/file_check.h"
#include "syx_input.h"
#include "syx_json.h"

namespace veltrix::syx {

namespace {

using json = nlohmann::ordered_json;

// Example: messages counting 3 and 1, 128 Programs, no Combos and nothing else give "4 messages,
// 128 Programs checked". Zero counts are left out, and all zeros give "nothing to check".
std::string checkedText(const FileContents& c) {
    std::string t;
    const auto add = [&t](std::size_t n, std::string_view one, std::string_view more) {
        if (n > 0) {
            t += (t.empty() ? "" : ", ") + std::to_string(n) + " " +
                 std::string(n == 1 ? one : more);
        }
    };
    std::size_t messages = 0;
    for (const auto& m : c.messages) {
        // Each entry stands for m.count messages, so the total is their sum, not the number of
        // entries.
        messages += static_cast<std::size_t>(m.count);
    }
    add(messages, "message", "messages");
    add(c.programs.size(), "Program", "Programs");
    add(c.combos.size(), "Combo", "Combos");
    add(c.waves.size(), "Wave Shape", "Wave Shapes");
    add(c.sequences.size(), "sequence template", "sequence templates");
    return t.empty() ? "nothing to check" : t + " checked";
}

} // namespace

int runValidate(const ValidateOptions& options) {
    std::string text;
    json document = json::array();
    const auto validate = [&](Input& in) {
        // The false passed to forEachReadableFile refuses ambiguous files, so contents is always
        // set here.
        const FileContents& c = *in.contents;
        const Catalogue catalogue = catalogueFor(modelOption(options.model), c.model);
        const auto problems = checkFile(c, in.bytes, catalogue);
        if (options.json) {
            json list = json::array();
            for (const auto& p : problems) {
                list.push_back({{"where", p.where}, {"problem", p.what}, {"damage", p.damage}});
            }
            document.push_back({{"file", in.shown}, {"problems", list}});
        } else {
            for (const auto& p : problems) {
                text += in.shown + ": " + p.where + ": " + p.what + "\n";
            }
            if (problems.empty()) {
                text += in.shown + ": no problems (" + checkedText(c) + ")\n";
            }
        }
        // Any problem makes this file report kExitFound. forEachReadableFile keeps the worst
        // status across files.
        return problems.empty() ? kExitOk : kExitFound;
    };
    const int status =
        forEachReadableFile(options.files, false, options.json ? &document : nullptr, validate);
    // Collecting the output first means unreadable files, already reported on standard error, come
    // before it. In JSON mode those files also appear as error entries.
    writeOut(options.json ? jsonText(document) : text);
    return status;
}

} // namespace veltrix::syx
